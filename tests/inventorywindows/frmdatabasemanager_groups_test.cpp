// The Inventory Manager's groups panel driven with real events on a small Database folder and a
// private Inventory Groups folder: creating groups (names that cannot name a file refused),
// dropping items on the main and additional items, quantities of several rows, rename,
// duplicate, delete, and Go To.
#include "core/colortable.h"
#include "document/versioninfo.h"
#include "inventory/inventorylists.h"
#include "inventory/inventorywindowstate.h"
#include "inventorywindows/frmdatabasemanager.h"
#include "inventorywindows/groupitemlist.h"
#include "inventorywindowstestutil.h"
#include "support/messageanswerer.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace inventorytest;
using namespace windowtest;

namespace {

QByteArray Records(const QVector<InventoryRecord> &records)
{
    QByteArray bytes;
    for (const InventoryRecord &r : records)
        bytes += QByteArray(RecordBytes(r), InventoryRecordSize);
    return bytes;
}

QString Name(const ProjectItem &item)
{
    return FixedText(item.Name);
}

// Drops what a drag from the item list carries onto the target, as the window receives it.
bool Drop(QWidget *target, QMimeData *carried)
{
    std::unique_ptr<QMimeData> data(carried);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents();
    return true;
}

class GroupsPanelTest : public ::testing::Test
{
protected:
    GroupsPanelTest()
    {
        BuildColorTable();
        WriteBytes(db.Path("LIGHTS.kvc"),
                   QByteArray("Recessed").leftJustified(CategoryNameWidth, ' '));
        WriteBytes(db.Path("LIGHTS_RECESSED.kvi"),
                   Records({MakeRecord(25, "Can 6", 21), MakeRecord(25, "Can 4", 22),
                            MakeRecord(25, "Can 8", 23)}));
        WriteBytes(db.Path("RECEPTACLES.kvi"),
                   Records({MakeRecord(36, "Duplex 15 A", 11), MakeRecord(36, "Duplex 20 A", 12),
                            MakeRecord(36, "GFCI 20 A", 13)}));
    }

    void Open(frmDatabaseManager &w)
    {
        w.Setup(0, QString());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
    }

    void ChooseCategory(frmDatabaseManager &w, const QString &path)
    {
        ASSERT_EQ(w.SelectCategoryPath(path, true), 0);
        QApplication::processEvents();
    }

    QStringList Rows(const frmDatabaseManager &w) const
    {
        QStringList rows;
        for (int i = 0; i < w.ctlistGroups[1]->count(); ++i)
            rows << w.ctlistGroups[1]->item(i)->text();
        return rows;
    }

    DatabaseFolderFixture db;
    GroupsFolderFixture groups{db.Home()};
    testsupport::ScopedOverride<float> percent{VersionInfoGlobals().RetailCostPercent, 0.0f};
    testsupport::ScopedOverride<bool> editorOpen{RecordEditorOpen(), false};
};

} // namespace

TEST_F(GroupsPanelTest, NewGroupRefusesNamesThatCannotNameAFileAndTakenNames)
{
    WriteGroup(QStringLiteral("Kitchen"), ProjectItem(), {});
    MessageAnswerer answers;
    frmDatabaseManager w;
    Open(w);
    ASSERT_EQ(w.ctlistGroups[0]->count(), 1);
    EXPECT_TRUE(w.GroupButtons[0][1]->isEnabled());
    EXPECT_FALSE(w.GroupButtons[0][4]->isEnabled()); // nothing selected yet
    struct Case
    {
        const char *Typed;
        const char *Created; // the group made, or none
        const char *Message; // part of the refusal
    } cases[] = {
        {"../evil", nullptr, "cannot begin with"}, // "/" cannot be typed; ".." stays
        {".hidden", nullptr, "cannot begin with"},
        {"Kitchen", nullptr, "'Kitchen' already exists"},
        {"a/b\\c:d*e?", "abcde", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed);
        answers.Texts.clear();
        InputAnswerer input({QString::fromLatin1(c.Typed)});
        Click(w.cttbGroups[0], w.GroupButtons[0][1]);
        if (c.Created) {
            EXPECT_TRUE(answers.Texts.isEmpty());
            ASSERT_NE(w.ctlistGroups[0]->currentItem(), nullptr);
            EXPECT_EQ(w.ctlistGroups[0]->currentItem()->text(), QString::fromLatin1(c.Created));
            EXPECT_EQ(w.lblMainInventoryText->text(), MainInventoryNotSelected);
        } else {
            ASSERT_EQ(answers.Texts.size(), 1);
            EXPECT_TRUE(answers.Texts[0].contains(QString::fromLatin1(c.Message)))
                << answers.Texts[0].toStdString();
            // Refused, the name box came back (and was closed).
            EXPECT_EQ(input.Captions, QStringList(2, QStringLiteral("New Inventory Group")));
        }
    }
    EXPECT_EQ(groups.Files(), (QStringList{"Kitchen.dbg", "abcde.dbg"}));
    // After a refusal the box opens empty again, not with the name just refused.
    {
        InputAnswerer input({QStringLiteral("Kitchen"), QStringLiteral("Pantry")});
        Click(w.cttbGroups[0], w.GroupButtons[0][1]);
        EXPECT_EQ(input.Starts, QStringList(2, QString()));
    }
    EXPECT_EQ(groups.Files(), (QStringList{"Kitchen.dbg", "Pantry.dbg", "abcde.dbg"}));
    // Nothing landed beside the folder or above it.
    EXPECT_TRUE(QDir(db.Home())
                    .entryList({"*evil*", "*.dbg", "*hidden*"}, QDir::AllEntries | QDir::Hidden)
                    .isEmpty());
    EXPECT_TRUE(
        QDir(groups.Folder())
            .entryList({"*evil*", ".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .isEmpty());
}

TEST_F(GroupsPanelTest, DropsSetTheMainItemAndRaiseTheQuantityOfAnItemDroppedAgain)
{
    WriteGroup(QStringLiteral("Kitchen"), ProjectItem(), {});
    MessageAnswerer answers({{QStringLiteral("Main Inventory Item"), 1}}); // No
    frmDatabaseManager w;
    Open(w);
    ChooseCategory(w, QStringLiteral("RECEPTACLES"));
    ClickRow(w.ctList1, 0);
    ASSERT_EQ(w.SelectedItemRow(), 0);
    // No group selected: nothing takes the item.
    EXPECT_FALSE(Drop(w.picMainInventory, w.CreateItemDragData()));

    ClickRow(w.ctlistGroups[0], 0);
    EXPECT_EQ(w.lblMainInventoryText->text(), MainInventoryNotSelected);
    EXPECT_EQ(w.lblTotalAdditionalItems->text(), QStringLiteral("Total Items: 0"));
    EXPECT_FALSE(w.GroupButtons[1][1]->isEnabled());
    EXPECT_EQ(w.picMainInventory->palette().color(QPalette::Window), QColor(255, 255, 230));

    // Onto a group without a main item: set without a question.
    ClickRow(w.ctList1, 0);
    ASSERT_TRUE(Drop(w.picMainInventory, w.CreateItemDragData()));
    EXPECT_TRUE(answers.Titles.isEmpty());
    EXPECT_EQ(Name(ReadGroup("Kitchen")[1]), QStringLiteral("Duplex 15 A"));
    EXPECT_TRUE(w.lblMainInventoryText->text().contains(QStringLiteral("Duplex 15 A")));
    EXPECT_TRUE(w.GroupButtons[1][1]->isEnabled() && w.GroupButtons[1][2]->isEnabled());
    // Onto one that has a main item: the question, and No keeps it.
    ClickRow(w.ctList1, 2);
    ASSERT_TRUE(Drop(w.lblMainInventoryText->parentWidget(), w.CreateItemDragData()));
    EXPECT_EQ(answers.Titles, QStringList{QStringLiteral("Main Inventory Item")});
    EXPECT_EQ(Name(ReadGroup("Kitchen")[1]), QStringLiteral("Duplex 15 A"));

    // The additional items: a second drop of the same item raises its quantity.
    QWidget *extra = w.ctlistGroups[1]->viewport();
    ClickRow(w.ctList1, 1);
    ASSERT_TRUE(Drop(extra, w.CreateItemDragData()));
    ASSERT_TRUE(Drop(extra, w.CreateItemDragData()));
    ClickRow(w.ctList1, 2);
    ASSERT_TRUE(Drop(extra, w.CreateItemDragData()));
    EXPECT_EQ(w.ctlistGroups[1]->currentRow(), 1);
    ClickRow(w.ctList1, 1);
    ASSERT_TRUE(Drop(extra, w.CreateItemDragData()));
    EXPECT_EQ(w.ctlistGroups[1]->currentRow(), 0);
    const QVector<ProjectItem> saved = ReadGroup("Kitchen");
    ASSERT_EQ(saved.size(), 4);
    EXPECT_EQ(Name(saved[2]), QStringLiteral("Duplex 20 A"));
    EXPECT_EQ(saved[2].Quantity, 3);
    EXPECT_EQ(saved[2].RecordId, 12);
    EXPECT_EQ(FixedText(saved[2].DataFileName), QStringLiteral("RECEPTACLES.kvi"));
    EXPECT_EQ(saved[3].Quantity, 1);
    const QStringList rows = Rows(w);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("3\n")) && rows[0].contains("Duplex 20 A"));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("1\n")) && rows[1].contains("GFCI 20 A"));
    // The total counts rows, not quantities.
    EXPECT_EQ(w.lblTotalAdditionalItems->text(), QStringLiteral("Total Items: 2"));
}

TEST_F(GroupsPanelTest, AFailedWriteAfterADropIsReportedAndThePanelShowsTheFile)
{
    WriteGroup(QStringLiteral("Kitchen"), Item(36, "Duplex 15 A", 11, "RECEPTACLES.kvi"), {});
    frmDatabaseManager w;
    Open(w);
    ChooseCategory(w, QStringLiteral("RECEPTACLES"));
    ClickRow(w.ctlistGroups[0], 0);
    ClickRow(w.ctList1, 2);
    // While the question is open the group's file turns into a folder, so the write fails.
    QStringList titles;
    SetUseOwnMessageBox(true);
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<frmMsgBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        titles << box->windowTitle();
        if (box->windowTitle() == QStringLiteral("Main Inventory Item")) {
            QFile::remove(groups.Path("Kitchen"));
            QDir().mkpath(groups.Path("Kitchen") + QStringLiteral("/blocked"));
        }
        QTest::mouseClick(box->Command1[0], Qt::LeftButton);
    });
    answer.start(5);
    ASSERT_TRUE(Drop(w.picMainInventory, w.CreateItemDragData()));
    answer.stop();
    SetUseOwnMessageBox(false);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Main Inventory Item"),
                                   QStringLiteral("Inventory Group")}));
    // What is shown is what the file gives, never the change that was not saved.
    EXPECT_FALSE(w.lblMainInventoryText->text().contains(QStringLiteral("GFCI")));
}

TEST_F(GroupsPanelTest, QuantityOfSeveralRowsAndZeroDeletesThem)
{
    WriteGroup(QStringLiteral("Panel"), ProjectItem(),
               {Item(36, "Duplex 15 A", 11, "RECEPTACLES.kvi", 2),
                Item(36, "Duplex 20 A", 12, "RECEPTACLES.kvi", 2),
                Item(36, "GFCI 20 A", 13, "RECEPTACLES.kvi", 5)});
    MessageAnswerer answers; // Yes
    frmDatabaseManager w;
    Open(w);
    ClickRow(w.ctlistGroups[0], 0);
    ClickRow(w.ctlistGroups[1], 0);
    ClickRow(w.ctlistGroups[1], 2, Qt::ControlModifier);
    EXPECT_FALSE(w.GroupButtons[2][1]->isEnabled()); // go to wants one row
    ASSERT_TRUE(w.GroupButtons[2][2]->isEnabled());
    {
        InputAnswerer input({QStringLiteral("7")});
        Click(w.cttbGroups[2], w.GroupButtons[2][2]);
        EXPECT_EQ(input.Starts, QStringList{QStringLiteral("5")}); // the current row's quantity
    }
    QVector<ProjectItem> saved = ReadGroup("Panel");
    ASSERT_EQ(saved.size(), 5);
    EXPECT_EQ(saved[2].Quantity, 7);
    EXPECT_EQ(saved[3].Quantity, 2);
    EXPECT_EQ(saved[4].Quantity, 7);
    EXPECT_TRUE(w.ctlistGroups[1]->item(0)->isSelected() &&
                w.ctlistGroups[1]->item(2)->isSelected());
    EXPECT_EQ(w.ctlistGroups[1]->currentRow(), 2);

    // The current row's own quantity changes nothing.
    const QByteArray before = ReadBytes(groups.Path("Panel"));
    ClickRow(w.ctlistGroups[1], 1, Qt::ControlModifier);
    {
        InputAnswerer input({QStringLiteral("2")});
        Click(w.cttbGroups[2], w.GroupButtons[2][2]);
    }
    EXPECT_EQ(ReadBytes(groups.Path("Panel")), before);
    EXPECT_TRUE(answers.Titles.isEmpty());

    // 0 asks, and Yes removes the selected rows.
    ClickRow(w.ctlistGroups[1], 0);
    ClickRow(w.ctlistGroups[1], 2, Qt::ControlModifier);
    {
        InputAnswerer input({QStringLiteral("0")});
        Click(w.cttbGroups[2], w.GroupButtons[2][2]);
    }
    ASSERT_EQ(answers.Texts.size(), 1);
    EXPECT_TRUE(answers.Texts[0].startsWith(QStringLiteral("Entering a value of zero")));
    saved = ReadGroup("Panel");
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(Name(saved[2]), QStringLiteral("Duplex 20 A"));
    EXPECT_EQ(Rows(w).size(), 1);
}

TEST_F(GroupsPanelTest, RenameDuplicateAndDeleteWorkOnTheRightFiles)
{
    WriteGroup(QStringLiteral("Attic"), Item(36, "Duplex 15 A", 11, "RECEPTACLES.kvi"),
               {Item(36, "GFCI 20 A", 13, "RECEPTACLES.kvi", 2)});
    WriteGroup(QStringLiteral("Basement"), ProjectItem(), {});
    const QByteArray attic = ReadBytes(groups.Path("Attic"));
    MessageAnswerer answers; // Yes
    frmDatabaseManager w;
    Open(w);
    ClickRow(w.ctlistGroups[0], 0);

    // A taken name is refused and the box comes back; a free one renames.
    {
        InputAnswerer input({QStringLiteral("Basement"), QStringLiteral("Cellar")});
        Click(w.cttbGroups[0], w.GroupButtons[0][2]);
        // Asked again, the box holds the group's own name, not the one refused.
        EXPECT_EQ(input.Starts, QStringList(2, QStringLiteral("Attic")));
        EXPECT_EQ(input.Captions.value(0), QStringLiteral("ChangeInventory Group Name"));
    }
    EXPECT_EQ(answers.Titles, QStringList{QStringLiteral("Inventory Group Name")});
    EXPECT_EQ(groups.Files(), (QStringList{"Basement.dbg", "Cellar.dbg"}));
    EXPECT_EQ(ReadBytes(groups.Path("Cellar")), attic);
    EXPECT_EQ(w.ctlistGroups[0]->currentRow(), 0);

    // Duplicate: a taken name is refused and the box opens empty again.
    ClickRow(w.ctlistGroups[0], 1);
    {
        InputAnswerer input({QStringLiteral("Basement"), QStringLiteral("Cellar Copy")});
        Click(w.cttbGroups[0], w.GroupButtons[0][3]);
        EXPECT_EQ(input.Starts, QStringList(2, QString()));
    }
    EXPECT_EQ(ReadBytes(groups.Path("Cellar Copy")), attic);
    ASSERT_NE(w.ctlistGroups[0]->currentItem(), nullptr);
    EXPECT_EQ(w.ctlistGroups[0]->currentItem()->text(), QStringLiteral("Cellar Copy"));
    EXPECT_EQ(Rows(w).size(), 1);

    // Delete: that file only, and the row at its place is chosen.
    answers.Titles.clear();
    Click(w.cttbGroups[0], w.GroupButtons[0][4]);
    EXPECT_EQ(answers.Titles, QStringList{QStringLiteral("Delete Item")});
    EXPECT_EQ(groups.Files(), (QStringList{"Basement.dbg", "Cellar.dbg"}));
    EXPECT_EQ(w.ctlistGroups[0]->currentItem()->text(), QStringLiteral("Cellar"));
    // Deleting the last groups empties the display.
    Click(w.cttbGroups[0], w.GroupButtons[0][4]);
    Click(w.cttbGroups[0], w.GroupButtons[0][4]);
    EXPECT_TRUE(groups.Files().isEmpty());
    EXPECT_EQ(w.ctlistGroups[0]->count(), 0);
    EXPECT_TRUE(w.lblMainInventoryText->text().isEmpty());
    EXPECT_EQ(w.ctlistGroups[1]->count(), 0);
    EXPECT_FALSE(w.GroupButtons[0][2]->isEnabled());
}

TEST_F(GroupsPanelTest, GoToLandsOnTheItemInItsCategory)
{
    WriteGroup(QStringLiteral("Lights"), Item(25, "Can 8", 23, "LIGHTS_RECESSED.kvi"),
               {Item(36, "Duplex 20 A", 12, "RECEPTACLES.kvi", 4),
                Item(36, "Gone", 99, "MISSING.kvi"), Item(36, "Sneaky", 11, "../RECEPTACLES.kvi")});
    MessageAnswerer answers;
    frmDatabaseManager w;
    Open(w);
    ClickRow(w.ctlistGroups[0], 0);
    ASSERT_TRUE(w.GroupButtons[1][1]->isEnabled());

    Click(w.cttbGroups[1], w.GroupButtons[1][1]);
    EXPECT_EQ(w.CurrentCategoryPath, QStringLiteral("LIGHTS_RECESSED"));
    ASSERT_NE(w.ctList1->currentItem(), nullptr);
    EXPECT_EQ(w.ctList1->indexOfTopLevelItem(w.ctList1->currentItem()), 2);

    ClickRow(w.ctlistGroups[1], 0);
    Click(w.cttbGroups[2], w.GroupButtons[2][1]);
    EXPECT_EQ(w.CurrentCategoryPath, QStringLiteral("RECEPTACLES"));
    ASSERT_NE(w.ctList1->currentItem(), nullptr);
    EXPECT_EQ(w.ctList1->indexOfTopLevelItem(w.ctList1->currentItem()), 1);
    EXPECT_TRUE(answers.Titles.isEmpty());

    // A file that is gone, or a name that leaves the Database folder, is no link.
    for (int row : {1, 2}) {
        answers.Titles.clear();
        ClickRow(w.ctlistGroups[1], row);
        Click(w.cttbGroups[2], w.GroupButtons[2][1]);
        EXPECT_EQ(answers.Titles, QStringList{QStringLiteral("Quick Link Error")});
        EXPECT_EQ(w.CurrentCategoryPath, QStringLiteral("RECEPTACLES"));
    }
}
