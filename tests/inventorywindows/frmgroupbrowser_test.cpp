// The inventory group browser with real events: which groups it lists for a category, a limit
// and "DONOTSHOWMAININVENTORY", what a choice returns, and its placement and divider after a
// restart.
#include "core/colortable.h"
#include "document/versioninfo.h"
#include "inventory/inventorywindowstate.h"
#include "inventorywindows/frmgroupbrowser.h"
#include "inventorywindows/groupitemlist.h"
#include "inventorywindowstestutil.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <gtest/gtest.h>

using namespace inventorytest;
using namespace windowtest;

namespace {

// Each test gets three groups in a private Inventory Groups folder: Duplex Kit with its main item
// in RECEPTACLES_DUPLEX.kvi, Light Kit with a recessed light as its main item, and Service Call
// with no main item and additional items of quantity 1 and 40.
class GroupBrowserTest : public ::testing::Test
{
protected:
    GroupBrowserTest()
    {
        BuildColorTable();
        WriteGroup(QStringLiteral("Duplex Kit"),
                   Item(36, "Duplex 15 A", 11, "RECEPTACLES_DUPLEX.kvi"),
                   {Item(36, "Box", 14, "RECEPTACLES.kvi", 2)});
        WriteGroup(QStringLiteral("Light Kit"), Item(25, "Can 6", 21, "LIGHTS_RECESSED.kvi"), {});
        WriteGroup(QStringLiteral("Service Call"), ProjectItem(),
                   {Item(36, "Permit", 31, "RECEPTACLES.kvi", 1),
                    Item(36, "Trenching", 32, "RECEPTACLES.kvi", 40)});
    }

    // Runs the dialog modally as its callers do while `drive` works it.
    QString Run(frmInventoryGroupBrowser &b, const QString &category, bool withoutMain,
                int32_t limit, const std::function<void()> &drive, QStringList *listed = nullptr)
    {
        // The zero-delay timer fires only once exec runs its event loop, so the lambda works the
        // dialog while it is modal; exec cannot return before the lambda ends, which keeps
        // everything it captures by reference alive.
        b.Setup(category, withoutMain, limit);
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitForWindowExposed(&b);
            if (listed)
                for (int i = 0; i < b.ctlistGroups[0]->count(); ++i)
                    *listed << b.ctlistGroups[0]->item(i)->text();
            drive();
            // Closing a dialog that is still open ends exec when drive chose nothing, leaving
            // PRV_RetValue empty.
            if (b.isVisible())
                b.close();
        });
        b.exec();
        return b.PRV_RetValue;
    }

    // db is declared first so it is built first; groups reads its home folder in its initializer.
    DatabaseFolderFixture db;
    GroupsFolderFixture groups{db.Home()};
    testsupport::ScopedOverride<float> percent{VersionInfoGlobals().RetailCostPercent, 0.0f};
    // The editor-open flag starts false so the test can see the browser raise it while shown and
    // drop it after.
    testsupport::ScopedOverride<bool> editorOpen{RecordEditorOpen(), false};
};

} // namespace

TEST_F(GroupBrowserTest, ListsTheGroupsThatSuitTheCallerAndReturnsTheChosenPath)
{
    struct Case
    {
        const char *Category;
        bool WithoutMain;
        int32_t Limit;
        QStringList Listed;
    } cases[] = {
        // The Project Inventory: exactly the groups without a main item.
        {"DONOTSHOWMAININVENTORY", true, 0, {"Service Call"}},
        // A symbol's category: groups whose main item lies under it, and those without one.
        {"RECEPTACLES", true, 40, {"Duplex Kit", "Service Call"}},
        {"RECEPTACLES", false, 40, {"Duplex Kit"}},
        {"RECEPTACLES", true, 1, {"Duplex Kit"}},
    };
    // Each case only reads a fresh dialog, so Select stays disabled and nothing is returned;
    // Service Call, listed at limit 40, is dropped by limit 1 and by without-main false.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Category);
        frmInventoryGroupBrowser b;
        QStringList listed;
        bool selectEnabled = true;
        const QString chosen = Run(
            b, QString::fromLatin1(c.Category), c.WithoutMain, c.Limit,
            [&] { selectEnabled = b.cmdSelect->isEnabled(); }, &listed);
        EXPECT_EQ(listed, c.Listed);
        EXPECT_FALSE(selectEnabled); // until a group is chosen
        EXPECT_TRUE(chosen.isEmpty());
    }

    // Choosing shows the group read only; "Select Item" returns its file.
    frmInventoryGroupBrowser b;
    QString main, total;
    QStringList rows;
    bool editorFlag = false;
    // Row 1 here is Service Call: it has no main item, so the label reads not selected, its two
    // additional items make the total, and its Trenching row starts with quantity 40 and a line
    // break.
    const QString chosen = Run(b, QStringLiteral("RECEPTACLES"), true, 40, [&] {
        editorFlag = RecordEditorOpen();
        ClickRow(b.ctlistGroups[0], 1);
        main = b.lblMainInventoryText->text();
        total = b.lblTotalAdditionalItems->text();
        for (int i = 0; i < b.ctlistGroups[1]->count(); ++i)
            rows << b.ctlistGroups[1]->item(i)->text();
        QTest::mouseClick(b.cmdSelect, Qt::LeftButton);
    });
    EXPECT_TRUE(editorFlag);
    EXPECT_FALSE(RecordEditorOpen());
    EXPECT_EQ(main, MainInventoryNotSelected);
    EXPECT_EQ(total, QStringLiteral("Total Items: 2"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("40\n")) && rows[1].contains("Trenching"));
    EXPECT_EQ(chosen, groups.Path("Service Call"));

    // A double click chooses too; the close box after a choice returns nothing.
    frmInventoryGroupBrowser twice;
    // The single click selects row 0, Duplex Kit; the wait lets the double click's choice finish
    // before Run closes whatever is still open.
    EXPECT_EQ(Run(twice, QStringLiteral("RECEPTACLES"), true, 40,
                  [&] {
                      QListWidget *list = twice.ctlistGroups[0];
                      const QPoint at = list->visualItemRect(list->item(0)).center();
                      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                      QTest::qWait(50);
                  }),
              groups.Path("Duplex Kit"));
    frmInventoryGroupBrowser closed;
    // A picked row followed by the close box returns no path.
    EXPECT_TRUE(Run(closed, QStringLiteral("RECEPTACLES"), true, 40, [&] {
                    ClickRow(closed.ctlistGroups[0], 0);
                    closed.close();
                }).isEmpty());
}

TEST_F(GroupBrowserTest, PlacementAndDividerComeBackAfterARestart)
{
    QRect placed;
    int divider = 0;
    {
        // The inner block destroys the first dialog before the second is made, so the second sees
        // only what the first left stored.
        frmInventoryGroupBrowser b;
        Run(b, QStringLiteral("DONOTSHOWMAININVENTORY"), true, 0, [&] {
            // Narrower than the window allows is widened to 400 pixels.
            b.resize(300, 450);
            QApplication::processEvents();
            EXPECT_EQ(b.width(), 400);
            b.move(b.x() + 17, b.y() + 11);
            b.resize(520, 470);
            QApplication::processEvents();
            // setSizes does not emit splitterMoved, so the test emits it by hand, as a drag of the
            // divider to 90 pixels would.
            b.WindowDividerGroups->setSizes({90, 300});
            emit b.WindowDividerGroups->splitterMoved(90, 1);
            QApplication::processEvents();
            placed = b.geometry();
            divider = b.WindowDividerGroups->sizes().value(0);
        });
    }
    // A second dialog in the same process stands for the restart.
    frmInventoryGroupBrowser again;
    QRect restored;
    int restoredDivider = 0;
    Run(again, QStringLiteral("DONOTSHOWMAININVENTORY"), true, 0, [&] {
        restored = again.geometry();
        restoredDivider = again.WindowDividerGroups->sizes().value(0);
    });
    EXPECT_EQ(restored.size(), placed.size());
    EXPECT_EQ(restored.topLeft(), placed.topLeft());
    EXPECT_EQ(restoredDivider, divider);
}
