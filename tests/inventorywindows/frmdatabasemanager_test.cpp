// The Inventory Manager window driven with real events on a small Database folder: both modes,
// the tree and its sub-category commands, the item list's columns and price colours, the search
// with Go To and Stop Search, the selection mode's result, and the window's settings.
#include "core/colortable.h"
#include "core/inputdialogs.h"
#include "core/registry.h"
#include "core/settings.h"
#include "datagen/inventorydata.h"
#include "document/versioninfo.h"
#include "inventory/inventorylists.h"
#include "inventory/inventorytestutil.h"
#include "inventory/inventorywindowstate.h"
#include "inventory/itemtexts.h"
#include "inventorywindows/frmdatabasemanager.h"
#include "inventorywindows/groupitemlist.h"
#include "support/messageanswerer.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <cstring>
#include <gtest/gtest.h>

using namespace inventorytest;

// Readable failures.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Pads each name with blanks to CategoryNameWidth and joins them, giving the fixed-width layout of
// a .kvc names file. leftJustified keeps a longer name whole rather than cutting it, and toLatin1
// cannot carry characters outside Latin-1.
QByteArray Names(const QStringList &names)
{
    QByteArray bytes;
    for (const QString &n : names)
        bytes += n.leftJustified(CategoryNameWidth, u' ').toLatin1();
    return bytes;
}

QByteArray Record(int32_t type, const QString &name, float myCost, float retail,
                  const QString &manufacturer = QString())
{
    InventoryRecord r = MakeRecord(type, name);
    SetFixedText(r.Text30a, manufacturer);
    // Lights keep My Cost and Retail Cost in Single4 and Single5, receptacles in 3 and 4.
    if (type == 25) {
        r.Single1 = 120;
        r.Single4 = myCost;
        r.Single5 = retail;
    } else {
        r.Single3 = myCost;
        r.Single4 = retail;
    }
    return QByteArray(RecordBytes(r), InventoryRecordSize);
}

// Answers the next text input boxes with the given texts, in order.
class TextAnswerer
{
public:
    // Starts a 5 ms timer at construction that keeps polling for a text input box, so the answers
    // are in place before the command that opens the modal box runs. The timer is a member and
    // ends with the answerer, which is why each one sits in its own block around a single command.
    explicit TextAnswerer(QStringList answers) : m_answers(std::move(answers))
    {
        // Each tick looks only at the active modal widget. Any other dialog, such as a message
        // box, is left for MessageAnswerer, and once the answers run out any further boxes stay
        // open.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<frmTextInput *>(QApplication::activeModalWidget());
            if (!box || m_answers.isEmpty())
                return;
            Captions.append(box->windowTitle());
            // Selecting the box's text first makes the typed answer replace whatever the box
            // already holds, such as a refused name that is offered again.
            box->Text1->selectAll();
            QTest::keyClicks(box->Text1, m_answers.takeFirst());
            QTest::mouseClick(box->Command1[0], Qt::LeftButton);
        });
        m_timer.start(5);
    }
    // The caption of every box answered, in order, so a test can count how often the same question
    // was asked.
    QStringList Captions;

private:
    QStringList m_answers;
    QTimer m_timer;
};

QTreeWidgetItem *TopNode(frmDatabaseManager &w, const QString &name)
{
    return w.FindCategoryNode(5, nullptr, name);
}

// Clicks the widget the tool bar made for the action, so the command goes through the same mouse
// path as a user's click rather than a direct trigger.
void ClickButton(QToolBar *bar, QAction *action)
{
    QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
}

// Scrolls first because visualItemRect gives an empty rectangle for a row outside the viewport,
// and a click at its centre would miss.
void ClickNode(QTreeWidget *tree, QTreeWidgetItem *node)
{
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

void ClickRow(QTreeWidget *list, int row)
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    // Near the row's left end: its centre can lie beyond a narrow list's right edge.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(10, list->visualItemRect(item).center().y()));
}

// Each test gets a fresh Database folder from DatabaseFolderFixture holding Lights with Recessed
// and Track, Halo below Recessed, three recessed lights and one halo light, two receptacles and
// two quick links.
class InventoryManagerTest : public ::testing::Test
{
protected:
    InventoryManagerTest()
    {
        // The colour table is built before any window exists, since the list rows take their
        // backgrounds from it.
        BuildColorTable();
        WriteBytes(db.Path("LIGHTS.kvc"), Names({"Recessed", "Track"}));
        WriteBytes(db.Path("LIGHTS_RECESSED.kvc"), Names({"Halo"}));
        // Traced with the fixture's 20 percent: Can 6 has only a retail cost, 25, and shows it.
        // Can 4 has only My Cost, 10, so its retail becomes 10 * 1.2 = 12. Can 8 has both, 10 and
        // 12.5, and keeps 12.5. The first test checks these three cases.
        WriteBytes(db.Path("LIGHTS_RECESSED.kvi"), Record(25, "Can 6", 0, 25) +
                                                       Record(25, "Can 4", 10, 0) +
                                                       Record(25, "Can 8", 10, 12.5f));
        WriteBytes(db.Path("LIGHTS_RECESSED_HALO.kvi"), Record(25, "Halo 6", 5, 0));
        WriteBytes(db.Path("RECEPTACLES.kvi"),
                   Record(36, "Duplex 15 A", 1, 0, "Leviton") + Record(36, "Duplex 20 A", 2, 0));
        // The first link points at record 2 of LIGHTS_RECESSED.kvi, which is Can 4, and the second
        // at Halo's only record. Both files lie under Recessed, so deleting it empties the quick
        // link list.
        WriteBytes(db.Path("QuickLink.dat"), Link("Can 4", "LIGHTS_RECESSED.kvi", 2) +
                                                 Link("Halo", "LIGHTS_RECESSED_HALO.kvi", 1));
    }

    // Opens the window as its callers do, shown rather than run modally so the test can drive it.
    void Open(frmDatabaseManager &w, int32_t mode, const QString &filter = QString())
    {
        // Setup comes before show because it takes the mode and filter before the window appears.
        // processEvents then lets queued layout and selection work settle before the test inspects
        // widgets.
        w.Setup(mode, filter);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
    }

    DatabaseFolderFixture db;
    // The retail percentage and the record editor flag are globals, given known values here so the
    // price traces and the flag checks do not depend on other tests.
    testsupport::ScopedOverride<float> percent{VersionInfoGlobals().RetailCostPercent, 20.0f};
    // Starts false so the first test can see opening the window raise it and closing it drop it
    // again.
    testsupport::ScopedOverride<bool> editorOpen{RecordEditorOpen(), false};
};

} // namespace

TEST_F(InventoryManagerTest, ManagerModeListsCategoriesAndColoursPrices)
{
    // With no prepared answers this only records message boxes. The test ends by requiring that
    // none appeared.
    MessageAnswerer answers;
    frmDatabaseManager w;
    Open(w, 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Inventory Manager"));
    EXPECT_TRUE(RecordEditorOpen());
    EXPECT_TRUE(w.picframe[4]->isVisible());
    EXPECT_TRUE(w.cttbCategories->isVisible());
    EXPECT_TRUE(w.cttbItem->isVisible());
    EXPECT_FALSE(w.cmdSelect->isVisible());
    EXPECT_FALSE(w.cmdClose->isVisible());
    EXPECT_TRUE(w.ctOption1[0]->isVisible() && w.ctOption1[1]->isVisible());
    EXPECT_TRUE(w.Command(4)->isVisible());
    // The 58 main categories cannot come from the folder, which holds files only for Lights and
    // Receptacles.
    ASSERT_EQ(w.Treedb->topLevelItemCount(), 58);
    EXPECT_EQ(w.Treedb->topLevelItem(57)->text(0), QStringLiteral("Motor Starters"));

    // Expand Lights with Enter and choose Recessed.
    QTreeWidgetItem *lights = TopNode(w, "Lights");
    ClickNode(w.Treedb, lights);
    EXPECT_EQ(w.Treedb->currentItem(), lights);
    // The button arrays are indexed by each button's number on its bar, counted from 1, as the
    // table test at the end checks. Button 2 renames, and it stays disabled on a main category.
    EXPECT_FALSE(w.CategoryButtons[2]->isEnabled()); // main categories keep their names
    // Return on the current node expands it, which shows its two sub categories from LIGHTS.kvc.
    QTest::keyClick(w.Treedb, Qt::Key_Return);
    EXPECT_TRUE(lights->isExpanded());
    ASSERT_EQ(lights->childCount(), 2);
    QTreeWidgetItem *recessed = lights->child(0);
    EXPECT_EQ(recessed->child(0)->text(0), QStringLiteral("Halo"));
    ClickNode(w.Treedb, recessed);
    // The path joins the upper-cased names from the main category down with underscores. File
    // names are matched to it without regard to case, as the rename test shows.
    EXPECT_EQ(w.CurrentCategoryPath, QStringLiteral("LIGHTS_RECESSED"));
    EXPECT_TRUE(w.CategoryButtons[1]->isEnabled() && w.CategoryButtons[3]->isEnabled());

    // The columns of the lights' type and one row per record, coloured by price state.
    const QVector<ItemListColumn> columns = ItemListColumns(25);
    ASSERT_EQ(w.ctList1->columnCount(), columns.size());
    EXPECT_EQ(w.ctList1->headerItem()->text(5), QStringLiteral("Volts"));
    ASSERT_EQ(w.ctList1->topLevelItemCount(), 3);
    // The retail price sits in the second to last column of the type's column list.
    const int retail = int(columns.size()) - 2;
    struct Row
    {
        const char *Name, *Retail;
        QColor Colour;
    } rows[] = {{"Can 6", "$25.000", QColor(255, 235, 235)},
                {"Can 4", "$12.000", QColor(225, 255, 225)},
                {"Can 8", "$12.500", QColor(250, 255, 200)}};
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem *row = w.ctList1->topLevelItem(i);
        EXPECT_EQ(row->text(0), QString::fromLatin1(rows[i].Name));
        EXPECT_EQ(row->text(retail), QString::fromLatin1(rows[i].Retail));
        EXPECT_EQ(row->background(0).color(), rows[i].Colour) << i;
        // Each row carries its record number in the file, counted from 1, which is the number a
        // quick link or a search hit refers to.
        EXPECT_EQ(row->data(0, Qt::UserRole).toInt(), i + 1);
    }
    // The quick links are listed; a chosen row enables the item commands, except the two that
    // need a selected group.
    EXPECT_EQ(w.ctListQuickLinks->count(), 2);
    // Row 1 is Can 4.
    ClickRow(w.ctList1, 1);
    EXPECT_TRUE(w.ItemButtons[2]->isEnabled());
    EXPECT_TRUE(w.Command(47)->isEnabled());
    EXPECT_FALSE(w.ItemButtons[5]->isEnabled());

    // A category without an item file shows its columns and no rows, and no file appears.
    ClickNode(w.Treedb, lights->child(1));
    EXPECT_EQ(w.ctList1->topLevelItemCount(), 0);
    EXPECT_EQ(w.ctList1->columnCount(), columns.size());
    EXPECT_FALSE(QFile::exists(db.Path("LIGHTS_TRACK.kvi")));
    EXPECT_TRUE(answers.Titles.isEmpty());
    w.close();
    // Closing clears the editor flag that opening raised.
    EXPECT_FALSE(RecordEditorOpen());
}

TEST_F(InventoryManagerTest, SelectionModeHandsBackTheChosenItem)
{
    MessageAnswerer answers;
    {
        frmDatabaseManager w;
        // Mode 1 with a filter opens the window for picking an item from LIGHTS_RECESSED and the
        // categories below it only.
        Open(w, 1, "LIGHTS_RECESSED");
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Inventory Selection"));
        EXPECT_FALSE(w.picframe[4]->isVisible());
        EXPECT_FALSE(w.cttbCategories->isVisible());
        EXPECT_FALSE(w.cttbItem->isVisible());
        EXPECT_FALSE(w.ctOption1[0]->isVisible());
        EXPECT_EQ(w.picTitleBar2->width(), 110);
        EXPECT_TRUE(w.cmdSelect->isVisible());
        EXPECT_EQ(w.cmdClose->text(), QStringLiteral("Cancel"));
        // Each of these commands stays hidden in selection mode, while command 51 stays visible.
        for (int32_t id : {1, 3, 4, 6, 7, 52, 62})
            EXPECT_FALSE(w.Command(id)->isVisible()) << id;
        EXPECT_TRUE(w.Command(51)->isVisible());

        // Only the filter's subtree can be chosen; its ancestors show but stay disabled.
        QTreeWidgetItem *lights = TopNode(w, "Lights");
        // The filter's ancestors are expanded so the allowed subtree can be reached, but they stay
        // disabled, and so do the other main categories.
        EXPECT_TRUE(w.NodeDisabled(lights));
        EXPECT_TRUE(lights->isExpanded());
        EXPECT_TRUE(w.NodeDisabled(TopNode(w, "Receptacles")));
        EXPECT_FALSE(w.NodeDisabled(lights->child(0)->child(0)));
        // A click on a disabled node leaves the current node where it was, so the list keeps
        // Recessed's three rows.
        ClickNode(w.Treedb, TopNode(w, "Receptacles"));
        EXPECT_EQ(w.Treedb->currentItem(), lights->child(0));
        ASSERT_EQ(w.ctList1->topLevelItemCount(), 3);

        EXPECT_FALSE(w.cmdSelect->isEnabled());
        ClickRow(w.ctList1, 1);
        EXPECT_TRUE(w.cmdSelect->isEnabled());
        // Cleared first so the fields checked below can only have come from the selection.
        EditedProjectItem() = ProjectItem();
        QTest::mouseClick(w.cmdSelect, Qt::LeftButton);
        EXPECT_FALSE(w.PRV_Canceled);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(FixedText(EditedProjectItem().Name), QStringLiteral("Can 4"));
        EXPECT_EQ(FixedText(EditedProjectItem().DataFileName),
                  QStringLiteral("LIGHTS_RECESSED.kvi"));
        // 12 is the retail worked out for Can 4 (10 * 1.2), since its file stores a retail cost of
        // 0.
        EXPECT_FLOAT_EQ(EditedProjectItem().Single5, 12.0f); // the retail price applied
    }
    {
        // Without a filter the option pair shows; Esc cancels.
        frmDatabaseManager w;
        Open(w, 1);
        EXPECT_TRUE(w.ctOption1[1]->isVisible());
        // The menu bar offers the chosen view's popup: "Search" with Go To and Start Search.
        const auto shownMenus = [&w] {
            QStringList shown;
            for (QAction *a : w.commandbarMainMenu->actions())
                if (a->isVisible())
                    shown << a->text();
            return shown;
        };
        EXPECT_EQ(shownMenus(), QStringList{QStringLiteral("&Quick Links")});
        QTest::mouseClick(w.ctOption1[1], Qt::LeftButton);
        EXPECT_EQ(shownMenus(), QStringList{QStringLiteral("Search")});
        for (int32_t id : {61, 64})
            EXPECT_TRUE(w.Command(id)->isVisible()) << id;
        for (int32_t id : {62, 63})
            EXPECT_FALSE(w.Command(id)->isVisible()) << id;
        QTest::mouseClick(w.ctOption1[0], Qt::LeftButton);
        EXPECT_EQ(shownMenus(), QStringList{QStringLiteral("&Quick Links")});
        // Esc closes the window as a cancel, so PRV_Canceled is set and no item is handed back.
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.PRV_Canceled);
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_TRUE(answers.Titles.isEmpty());
}

TEST_F(InventoryManagerTest, SubCategoriesAreMadeRenamedAndDeletedWithTheirFiles)
{
    // The one prepared answer, 0 for Yes, is for the delete question asked later in this test.
    MessageAnswerer answers({{"Delete Sub Category", 0}}); // Yes
    frmDatabaseManager w;
    Open(w, 0);
    QTreeWidgetItem *lights = TopNode(w, "Lights");
    ClickNode(w.Treedb, lights);
    {
        // A name in use is refused and asked again with the answer kept.
        TextAnswerer input({"track", "Spot"});
        // "track" differs from Track only in case and is still refused. The box comes back and the
        // second answer, Spot, is taken, so two captions are recorded.
        ClickButton(w.cttbCategories, w.CategoryButtons[1]);
        EXPECT_EQ(input.Captions, QStringList({"New Sub Category", "New Sub Category"}));
    }
    EXPECT_EQ(answers.Texts.value(0).trimmed(),
              QStringLiteral("The category name 'track' is already being used."));
    ASSERT_EQ(lights->childCount(), 3);
    EXPECT_EQ(w.Treedb->currentItem()->text(0), QStringLiteral("Spot"));
    // A new sub category is appended at the end of its parent's names file and becomes the current
    // node.
    EXPECT_EQ(ReadBytes(db.Path("LIGHTS.kvc")), Names({"Recessed", "Track", "Spot"}));

    // Rename Recessed to Can: every file below it follows, and so do the quick links.
    ClickNode(w.Treedb, lights->child(0));
    {
        TextAnswerer input({"Can"});
        ClickButton(w.cttbCategories, w.CategoryButtons[2]);
    }
    EXPECT_EQ(lights->child(0)->text(0), QStringLiteral("Can"));
    EXPECT_EQ(w.CurrentCategoryPath, QStringLiteral("LIGHTS_CAN"));
    // The renamed level takes the name as typed, Can, while the deeper level keeps its stored
    // case, HALO. CurrentCategoryPath is upper-cased all the same.
    EXPECT_TRUE(QFile::exists(db.Path("LIGHTS_Can.kvi")));
    EXPECT_TRUE(QFile::exists(db.Path("LIGHTS_Can_HALO.kvi")));
    EXPECT_FALSE(QFile::exists(db.Path("LIGHTS_RECESSED.kvi")));
    EXPECT_EQ(ReadBytes(db.Path("LIGHTS.kvc")), Names({"Can", "Track", "Spot"}));
    // Found again in any letter case.
    EXPECT_EQ(w.SelectCategoryPath("LIGHTS_CAN_HALO.kvi", true), 0);
    EXPECT_EQ(w.ctList1->topLevelItemCount(), 1);
    EXPECT_EQ(w.SelectCategoryPath("LIGHTS_CAN_GONE.kvi", true), -1);
    // On a missing path the nearest existing category, Can, becomes current with its three items
    // listed.
    EXPECT_EQ(w.Treedb->currentItem(), lights->child(0));
    EXPECT_EQ(w.ctList1->topLevelItemCount(), 3);

    // Delete it with the Delete key: the question, then the files and links are gone.
    answers.Titles.clear();
    // Delete on the current node asks the same question as the command. It then removes the
    // subtree's files, its entry in the names file and any quick links into it.
    QTest::keyClick(w.Treedb, Qt::Key_Delete);
    EXPECT_EQ(answers.Titles, QStringList({"Delete Sub Category"}));
    EXPECT_EQ(lights->childCount(), 2);
    EXPECT_FALSE(QFile::exists(db.Path("LIGHTS_Can.kvi")));
    EXPECT_FALSE(QFile::exists(db.Path("LIGHTS_Can_HALO.kvi")));
    EXPECT_EQ(ReadBytes(db.Path("LIGHTS.kvc")), Names({"Track", "Spot"}));
    EXPECT_EQ(w.ctListQuickLinks->count(), 0);

    // Level 3 takes no further level.
    ClickNode(w.Treedb, lights->child(1));
    {
        TextAnswerer input({"A"});
        ClickButton(w.cttbCategories, w.CategoryButtons[1]);
    }
    {
        TextAnswerer input({"B"});
        ClickButton(w.cttbCategories, w.CategoryButtons[1]);
    }
    // Main categories are level 0, so B under Lights, Spot and A is level 3. There the new sub
    // category button and command 31 are disabled.
    EXPECT_EQ(frmDatabaseManager::NodeLevel(w.Treedb->currentItem()), 3);
    EXPECT_FALSE(w.CategoryButtons[1]->isEnabled());
    EXPECT_FALSE(w.Command(31)->isEnabled());
    // Adding B under A gave A a names file of its own.
    EXPECT_TRUE(QFile::exists(db.Path("LIGHTS_SPOT_A.kvc")));
}

TEST_F(InventoryManagerTest, NamesThatCouldLeaveTheFolderAreNeitherShownNorTaken)
{
    // A damaged, imported or hand-edited name file: a node's names become item file names.
    const QByteArray names = Names({"Recessed", "a/../../../outside/pwn", "..", "two\nlines",
                                    "tab\there", "Track", ".hidden"});
    WriteBytes(db.Path("LIGHTS.kvc"), names);
    // Names for a child of the hidden entry, which must not show either.
    WriteBytes(db.Path("LIGHTS_.HIDDEN.kvc"), Names({"Inner"}));
    frmDatabaseManager w;
    Open(w, 0);
    QTreeWidgetItem *lights = TopNode(w, "Lights");
    QStringList shown;
    for (int i = 0; i < lights->childCount(); ++i)
        shown << lights->child(i)->text(0);
    // Only the two plain names are shown. The others stay in the file unchanged, as the byte
    // comparison below confirms.
    EXPECT_EQ(shown, QStringList({"Recessed", "Track"}));

    // A typed name the box lets through ("." and ".." can be typed) is refused and asked again.
    ClickNode(w.Treedb, lights);
    {
        MessageAnswerer answers;
        // Two names are refused with a message each, and the third, Spot, is taken.
        TextAnswerer input({"..", ".x", "Spot"});
        ClickButton(w.cttbCategories, w.CategoryButtons[1]);
        EXPECT_EQ(input.Captions, QStringList(3, "New Sub Category"));
        ASSERT_EQ(answers.Texts.size(), 2);
        EXPECT_TRUE(answers.Texts[0].contains("The name '..' cannot be used for a sub category"));
        // The refusal message has a title of its own, which differs from the input box caption.
        EXPECT_EQ(answers.Titles.value(0), QStringLiteral("New Category Name"));
    }
    // Spot is appended after the refused names, which are kept byte for byte.
    EXPECT_EQ(ReadBytes(db.Path("LIGHTS.kvc")), names + Names({"Spot"}));
    EXPECT_FALSE(QDir(db.Home()).exists(QStringLiteral("outside")));

    // An import leaves such names out and says so.
    QString folder = db.Home() + QStringLiteral("/import");
    QDir().mkpath(folder);
    WriteBytes(folder + QStringLiteral("/LIGHTS.kvc"), Names({"Pendant", "../x"}));
    // ChooseFolder is replaced so no folder dialog opens. Returning true with chosen set acts as
    // the user's choice.
    w.ChooseFolder = [&folder](const QString &, const QString &, QString &chosen) {
        chosen = folder;
        return true;
    };
    // Yes asks for merged source files to be deleted.
    MessageAnswerer answers({{"Import Inventory", 0}}); // Yes: delete merged sources
    w.MenuCommand(13);
    ASSERT_EQ(answers.Titles, QStringList({"Import Inventory", "Import Results"}));
    // Pendant is merged and "../x" is left out and counted in the results message.
    EXPECT_TRUE(answers.Texts[1].contains("1 sub category name was left out"))
        << answers.Texts[1].toStdString();
    // This names file is expected to stay in the import folder although Yes was answered.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/LIGHTS.kvc"))); // kept
    // Pendant follows Spot, and the names already present are untouched.
    EXPECT_EQ(ReadBytes(db.Path("LIGHTS.kvc")), names + Names({"Spot", "Pendant"}));
}

TEST_F(InventoryManagerTest, SearchFindsHitsInOtherCategoriesAndGoesToThem)
{
    MessageAnswerer answers;
    frmDatabaseManager w;
    Open(w, 0);
    QTest::mouseClick(w.ctOption1[1], Qt::LeftButton);
    EXPECT_TRUE(w.ctListSearch->isVisible());
    EXPECT_TRUE(w.Command(6)->isVisible());
    // Start Search is button 4 of the search bar and stays disabled while the search box is empty.
    EXPECT_FALSE(w.SearchButtons[4]->isEnabled());
    QTest::keyClicks(w.txtSearch, "leviton");
    EXPECT_TRUE(w.SearchButtons[4]->isEnabled());
    // Return in the search box starts the search just as the button does.
    QTest::keyClick(w.txtSearch, Qt::Key_Return);
    ASSERT_EQ(w.ctListSearch->count(), 1);
    EXPECT_EQ(w.lblSearchResults->text(), QStringLiteral("1 Record found"));
    // The lower-case text matched the manufacturer field, so matching ignores case. A hit shows
    // the main category, the name and then field values.
    EXPECT_EQ(
        w.ctListSearch->item(0)->text(),
        QStringLiteral("RECEPTACLES - Duplex 15 A, Manufacturer: Leviton, Volts: 0, Amps: 0"));

    // Go To selects the hit's category and row.
    QTest::mouseClick(w.ctListSearch->viewport(), Qt::LeftButton, {},
                      w.ctListSearch->visualItemRect(w.ctListSearch->item(0)).center());
    // Go To, button 1, is enabled by a chosen hit.
    EXPECT_TRUE(w.SearchButtons[1]->isEnabled());
    ClickButton(w.cttbSearch, w.SearchButtons[1]);
    EXPECT_EQ(w.Treedb->currentItem(), TopNode(w, "Receptacles"));
    // Row 0 of the Receptacles list is Duplex 15 A, record 1, the hit's record.
    EXPECT_EQ(w.SelectedItemRow(), 0);

    // A number finds records in several files; no hit says so.
    w.txtSearch->setText("6");
    ClickButton(w.cttbSearch, w.SearchButtons[4]);
    EXPECT_EQ(w.lblSearchResults->text(), QStringLiteral("2 Records found"));
    w.txtSearch->setText("nothing like it");
    ClickButton(w.cttbSearch, w.SearchButtons[4]);
    // No hit also shows a "Search Results" message on top of the zero count.
    EXPECT_EQ(w.lblSearchResults->text(), QStringLiteral("0 Records found"));
    EXPECT_EQ(answers.Titles.value(0), QStringLiteral("Search Results"));
    EXPECT_EQ(answers.Texts.value(0).trimmed(), QStringLiteral("No matching records were found."));

    // A hit whose file went away since the search is reported, not followed.
    w.txtSearch->setText("halo");
    ClickButton(w.cttbSearch, w.SearchButtons[4]);
    ASSERT_EQ(w.ctListSearch->count(), 1);
    // The file is removed after the search, so its hit is still listed.
    QFile::remove(db.Path("LIGHTS_RECESSED_HALO.kvi"));
    w.ctListSearch->setCurrentRow(0);
    answers.Texts.clear();
    ClickButton(w.cttbSearch, w.SearchButtons[1]);
    // Go To checks the hit's file and reports it as missing instead of selecting anything.
    EXPECT_TRUE(
        answers.Texts.value(0).startsWith("This inventory file that this link is pointing"));
}

TEST_F(InventoryManagerTest, StopSearchEndsARunningSearchAndNothingReenters)
{
    MessageAnswerer answers;
    QByteArray many;
    // 2000 matching records make the search long enough to be interrupted.
    for (int i = 0; i < 2000; ++i)
        many += Record(36, QStringLiteral("Receptacle %1").arg(i), 1, 0);
    WriteBytes(db.Path("RECEPTACLES_BULK.kvi"), many);
    frmDatabaseManager w;
    Open(w, 0);
    // A small slice keeps the search running across many turns of the event loop, which the
    // single-shot timer below relies on to fire mid-search.
    w.SearchSlice = 50;
    QTest::mouseClick(w.ctOption1[1], Qt::LeftButton);
    w.txtSearch->setText("receptacle");
    bool sawRunning = false, categoriesOff = false;
    int startsDuringSearch = 0;
    // The zero-delay timer fires only once events are processed, which happens inside the search
    // started by the click below. It records the running state, tries two menu commands and then
    // clicks the same button again to stop.
    QTimer::singleShot(0, &w, [&] {
        sawRunning = w.Searching;
        categoriesOff = !w.picframe[0]->isEnabled();
        // Another command while searching is turned away.
        w.MenuCommand(13);
        w.MenuCommand(11);
        // Still searching after both commands shows that neither one ended the search or started
        // anything else.
        startsDuringSearch = w.Searching ? 1 : 0;
        EXPECT_EQ(w.SearchButtons[4]->toolTip(), QStringLiteral("Stop Search"));
        ClickButton(w.cttbSearch, w.SearchButtons[4]);
    });
    // This click returns only after the search has ended, here stopped by the timer's click.
    ClickButton(w.cttbSearch, w.SearchButtons[4]);
    EXPECT_TRUE(sawRunning);
    EXPECT_TRUE(categoriesOff);
    EXPECT_EQ(startsDuringSearch, 1);
    EXPECT_FALSE(w.Searching);
    EXPECT_GT(w.ctListSearch->count(), 0);
    // Some hits but fewer than 2000 shows the stop took effect before the end of the file.
    EXPECT_LT(w.ctListSearch->count(), 2000);
    EXPECT_EQ(w.SearchButtons[4]->toolTip(), QStringLiteral("Start Search"));
    EXPECT_TRUE(w.picframe[0]->isEnabled());

    // Closing during a search stops it and closes the window once it has ended.
    QTimer::singleShot(0, &w, [&] { QTest::keyClick(&w, Qt::Key_Escape); });
    ClickButton(w.cttbSearch, w.SearchButtons[4]);
    EXPECT_TRUE(w.PRV_Canceled);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(InventoryManagerTest, SettingsSurviveClosingAndADamagedSectionReadsAsDefaults)
{
    MessageAnswerer answers;
    {
        frmDatabaseManager w;
        Open(w, 0);
        // With nothing stored, the window opens maximized.
        EXPECT_TRUE(w.isMaximized()); // the first opening
        w.showNormal();
        w.setGeometry(40, 50, 900, 640);
        QCoreApplication::processEvents();
        // Sets the first pane to the given size and gives the rest to the second, so the
        // splitter's total stays the same.
        auto drag = [](QSplitter *divider, int first) {
            const QList<int> sizes = divider->sizes();
            divider->setSizes({first, sizes[0] + sizes[1] - first});
        };
        drag(w.WindowDividerVertical0, 180);
        drag(w.WindowDividerHorizontal0, 220);
        // The search view and the chosen category are stored too, and the second opening restores
        // them.
        QTest::mouseClick(w.ctOption1[1], Qt::LeftButton);
        ClickNode(w.Treedb, TopNode(w, "Receptacles"));
        w.close();
    }
    EXPECT_EQ(ReadRegistryValue("Database Manager", "Form Maximized"), QStringLiteral("0"));
    // Window sizes are stored at 15 per pixel: 900 * 15 = 13500. The divider position is stored in
    // pixels as set.
    EXPECT_EQ(ReadRegistryValue("Database Manager", "Form Width"), QStringLiteral("13500"));
    EXPECT_EQ(ReadRegistryValue("Database Manager", "Vertical Divider"), QStringLiteral("180"));
    {
        frmDatabaseManager w;
        Open(w, 0);
        EXPECT_FALSE(w.isMaximized());
        EXPECT_EQ(w.geometry(), QRect(40, 50, 900, 640));
        EXPECT_EQ(w.WindowDividerVertical0->sizes().value(0), 180);
        EXPECT_EQ(w.WindowDividerHorizontal0->sizes().value(0), 220);
        EXPECT_TRUE(w.ctListSearch->isVisible());
        EXPECT_EQ(w.Treedb->currentItem(), TopNode(w, "Receptacles"));
        w.close();
    }
    for (const char *name : {"Form Maximized", "Form Width", "Form Height", "Form Left", "Form Top",
                             "Vertical Divider", "Horizontal Divider"})
        WriteRegistryValue("Database Manager", name, "x1y");
    {
        frmDatabaseManager w;
        // Setup alone, without show, so the values read can be checked before any layout changes
        // them.
        w.Setup(0, QString());
        EXPECT_EQ(w.FormMaximized, 1);
        // Three quarters of the 1024 x 768 screen, centred.
        EXPECT_EQ(w.RestoredPlacement, (std::array<int32_t, 4>{1920, 1440, 11520, 8640}));
        // 1024 / 3 = 341 and 768 / 2 = 384 pixels.
        EXPECT_EQ(w.DividerVertical0, 1024 / 3);
        EXPECT_EQ(w.DividerHorizontal, 768 / 2);
    }
    // A stored size larger than the screen and a place off it are brought back.
    WriteRegistryValue("Database Manager", "Form Width", "99999");
    WriteRegistryValue("Database Manager", "Form Left", "30000");
    {
        frmDatabaseManager w;
        w.Setup(0, QString());
        // The width of 99999 is cut to the screen's 15360, and the left of 30000 is brought to
        // 15360 - 1800 = 13560.
        EXPECT_EQ(w.RestoredPlacement[2], 1024 * 15);
        EXPECT_EQ(w.RestoredPlacement[0], 1024 * 15 - 1800);
    }
}

TEST_F(InventoryManagerTest, ImportRefusesTheDatabaseFolderAndAsksBeforeDeleting)
{
    frmDatabaseManager w;
    Open(w, 0);
    // The Database folder itself is chosen first. It is refused with a message that names it, and
    // nothing else is asked.
    QString folder = db.Folder();
    w.ChooseFolder = [&folder](const QString &, const QString &, QString &chosen) {
        chosen = folder;
        return true;
    };
    {
        MessageAnswerer answers;
        w.MenuCommand(13);
        EXPECT_EQ(answers.Titles, QStringList({"Import Inventory"}));
        EXPECT_TRUE(answers.Texts.value(0).contains("Database folder"));
    }
    // Another folder: merged, and its files kept when the user says No.
    folder = db.Home() + QStringLiteral("/import");
    QDir().mkpath(folder);
    WriteBytes(folder + QStringLiteral("/RECEPTACLES.kvi"), Record(36, "Quad 20 A", 4, 0));
    {
        // No keeps the source files after merging.
        MessageAnswerer answers({{"Import Inventory", 1}}); // No
        w.MenuCommand(13);
        EXPECT_EQ(answers.Titles, QStringList({"Import Inventory", "Import Results"}));
        EXPECT_EQ(answers.Texts.value(1).trimmed(),
                  QStringLiteral("1 file was processed with 1 record added."));
    }
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/RECEPTACLES.kvi")));
    // Quad 20 A is appended to the two receptacles already there: 3 records.
    EXPECT_EQ(ReadBytes(db.Path("RECEPTACLES.kvi")).size(), 3 * InventoryRecordSize);
    {
        MessageAnswerer answers({{"Import Inventory", 0}}); // Yes
        WriteBytes(folder + QStringLiteral("/SWITCHES.kvi"), Record(44, "Toggle", 1, 0));
        // The import folder now holds RECEPTACLES.kvi again plus SWITCHES.kvi. Both are processed,
        // yet only one record is counted as added.
        w.MenuCommand(13);
        EXPECT_EQ(answers.Texts.value(1).trimmed(),
                  QStringLiteral("2 files were processed with 1 record added."));
    }
    // After Yes, the merged SWITCHES.kvi is gone from the import folder.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/SWITCHES.kvi")));
}

// On the shipped inventory, whose item files are named with blanks ("CIRCUIT BREAKERS.kvi"):
// every quick link, and a search hit in every item file, goes to its category and item.
TEST_F(InventoryManagerTest, ShippedQuickLinksAndSearchHitsGoToTheirItems)
{
    QTemporaryDir generated;
    // The shipped inventory is built from the source data into a temporary folder that is removed
    // with generated.
    const ErrorResult made = GenerateShippedInventory(
        testsupport::sourcePath(QStringLiteral("data/inventory")), generated.path());
    ASSERT_TRUE(made.ok()) << qPrintable(made.ErrorText);
    const QString folder = ShippedInventoryFolder(generated.path());
    // The Database folder setting is pointed at the generated inventory before the window opens.
    testsupport::ScopedOverride<QString> database(Settings().DatabaseFolder, folder);
    // The name of record n of an item file.
    const auto nameOf = [&folder](const QString &file, int32_t n) {
        const QByteArray bytes = ReadBytes(folder + u'/' + file);
        InventoryRecord r;
        if (n < 1 || qsizetype(n) * InventoryRecordSize > bytes.size())
            return QString();
        std::memcpy(&r, bytes.constData() + qsizetype(n - 1) * InventoryRecordSize,
                    InventoryRecordSize);
        return FixedText(r.Name);
    };
    MessageAnswerer answers;
    frmDatabaseManager w;
    Open(w, 0);
    // Where the window went: its category path and the chosen item's name.
    const auto landed = [&w]() -> QString {
        // Combines the upper-cased category path and the chosen row's name. With no chosen row the
        // name part is empty.
        const int row = w.SelectedItemRow();
        return w.CurrentCategoryPath.toUpper() + u'#' +
               (row >= 0 ? w.ctList1->topLevelItem(row)->text(0) : QString());
    };
    const auto place = [](const QString &file, const QString &item) -> QString {
        // The file name minus ".kvi", upper-cased, so a case difference between link targets and
        // category paths does not count as a miss.
        return file.chopped(4).toUpper() + u'#' + item;
    };

    QFile file(folder + QStringLiteral("/QuickLink.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QVector<QuickLinkRecord> links;
    ASSERT_TRUE(ReadAllQuickLinks(file, links).ok());
    // The list has one entry per link record, dividers included, so row i matches links[i].
    ASSERT_EQ(w.ctListQuickLinks->count(), links.size());
    int followed = 0;
    for (int i = 0; i < links.size(); ++i) {
        const QuickLinkRecord &link = links[i];
        if (link.IsDivider())
            continue;
        SCOPED_TRACE(qPrintable(link.Text()));
        QTest::mouseClick(
            w.ctListQuickLinks->viewport(), Qt::LeftButton, {},
            QPoint(10,
                   w.ctListQuickLinks->visualItemRect(w.ctListQuickLinks->item(i)).center().y()));
        ASSERT_TRUE(w.QuickLinkButtons[1]->isEnabled());
        ClickButton(w.cttbQuickLinks, w.QuickLinkButtons[1]);
        // Following a link must raise no message. The list is then cleared so one failure does not
        // carry over to the next link.
        EXPECT_EQ(answers.Texts, QStringList());
        answers.Texts.clear();
        const QString target = link.Target().trimmed();
        EXPECT_EQ(landed(), place(target, nameOf(target, link.LinkRecordNumber)));
        ++followed;
    }
    EXPECT_GT(followed, 0);

    // A hit in every item file: its first item, searched by its name.
    QTest::mouseClick(w.ctOption1[1], Qt::LeftButton);
    // Each item file is searched for the name of its first record.
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.kvi")}, QDir::Files)) {
        SCOPED_TRACE(qPrintable(name));
        const QString first = nameOf(name, 1);
        ASSERT_FALSE(first.isEmpty());
        w.txtSearch->setText(first);
        ClickButton(w.cttbSearch, w.SearchButtons[4]);
        int row = -1;
        // A name can match in several files. The hit wanted is the one for this file's record 1,
        // with the file name trimmed and compared without regard to case.
        for (int r = 0; r < w.SearchLinks.size() && row < 0; ++r)
            if (w.SearchLinks[r].FileName.trimmed().compare(name, Qt::CaseInsensitive) == 0 &&
                w.SearchLinks[r].RecordNumber == 1)
                row = r;
        ASSERT_GE(row, 0);
        w.ctListSearch->setCurrentRow(row);
        ClickButton(w.cttbSearch, w.SearchButtons[1]);
        EXPECT_EQ(answers.Texts, QStringList());
        answers.Texts.clear();
        EXPECT_EQ(landed(), place(name, first));
        // The hit names its main category with its blanks.
        EXPECT_TRUE(w.ctListSearch->item(row)->text().startsWith(
            name.chopped(4).section(u'_', 0, 0), Qt::CaseInsensitive))
            << qPrintable(w.ctListSearch->item(row)->text());
    }
    // A group's item is described by the category names of its file, blanks kept.
    ProjectItem boxed;
    ClearProjectItem(boxed);
    SetFixedText(boxed.DataFileName, QStringLiteral("OUTLET BOXES_DEVICE BOXES.kvi"));
    // The file name minus its extension is split at underscores, and blanks inside the names are
    // kept.
    EXPECT_EQ(GroupItemCategoryNames(boxed),
              (QStringList{QStringLiteral("OUTLET BOXES"), QStringLiteral("DEVICE BOXES")}));
}

TEST_F(InventoryManagerTest, EveryToolBarShowsItsButtonsFromTheTableInNumberOrder)
{
    MessageAnswerer answers;
    frmDatabaseManager w;
    Open(w, 0);
    // The group bars follow Groups in the enum, so their offset from Groups indexes cttbGroups.
    const auto bar = [&w](ManagerBar b) -> QToolBar * {
        switch (b) {
        case ManagerBar::Categories:
            return w.cttbCategories;
        case ManagerBar::Items:
            return w.cttbItem;
        case ManagerBar::QuickLinks:
            return w.cttbQuickLinks;
        case ManagerBar::Search:
            return w.cttbSearch;
        default:
            return w.cttbGroups[std::size_t(int(b) - int(ManagerBar::Groups))];
        }
    };
    const auto button = [&w](ManagerBar b, int32_t n) -> QAction * {
        const auto at = std::size_t(n);
        switch (b) {
        case ManagerBar::Categories:
            return w.CategoryButtons.at(at);
        case ManagerBar::Items:
            return w.ItemButtons.at(at);
        case ManagerBar::QuickLinks:
            return w.QuickLinkButtons.at(at);
        case ManagerBar::Search:
            return w.SearchButtons.at(at);
        default:
            return w.GroupButtons.at(std::size_t(int(b) - int(ManagerBar::Groups))).at(at);
        }
    };
    // value() gives 0 for a bar not yet seen, so each bar's first entry must be number 1.
    QHash<int, int32_t> last; // the last number seen on each bar
    for (const ManagerButtonEntry &e : InventoryManagerButtons()) {
        SCOPED_TRACE(e.Tip);
        // Numbers on each bar run without gaps in the table's order.
        EXPECT_EQ(e.Number, last.value(int(e.Bar)) + 1);
        last[int(e.Bar)] = e.Number;
        const QList<QAction *> actions = bar(e.Bar)->actions();
        ASSERT_GE(actions.size(), e.Number);
        // Button n is the bar's nth action, and the button array holds the same action at index n.
        QAction *action = actions.at(e.Number - 1);
        EXPECT_EQ(action, button(e.Bar, e.Number));
        EXPECT_EQ(action->toolTip(), QString::fromLatin1(e.Tip));
    }
    // Every button of every bar is in the table.
    for (ManagerBar b :
         {ManagerBar::Categories, ManagerBar::Items, ManagerBar::QuickLinks, ManagerBar::Search,
          ManagerBar::Groups, ManagerBar::GroupMainItem, ManagerBar::GroupItems})
        EXPECT_EQ(bar(b)->actions().size(), last.value(int(b)));
    // Without a chosen group only a new group can be made.
    EXPECT_TRUE(w.GroupButtons[0][1]->isEnabled());
    for (int g = 0; g < 3; ++g)
        for (int n = g == 0 ? 2 : 1; n <= 4; ++n)
            if (QAction *a = w.GroupButtons[std::size_t(g)][std::size_t(n)]) {
                EXPECT_FALSE(a->isEnabled());
            }
}
