// The Inventory Manager's item commands, quick link commands and menu bar, driven with real
// events on a small Database folder: the item file, "QuickLink.dat" and the open search results
// are checked after every command.
#include "core/colortable.h"
#include "core/inputdialogs.h"
#include "document/versioninfo.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorylists.h"
#include "inventory/inventorytestutil.h"
#include "inventory/inventorywindowstate.h"
#include "inventorywindows/frmdatabasemanager.h"
#include "inventorywindows/frmdatabaserecord.h"
#include "support/messageanswerer.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace inventorytest;

// Declared so that gtest, which looks up PrintTo for a printed type, can show QString values in
// assertion failure messages.
void PrintTo(const QString &text, std::ostream *out);

namespace {

// Returns the raw bytes of one record, exactly InventoryRecordSize long, so several results can be
// concatenated with + into the contents of an item file.
QByteArray Item(const QString &name, int32_t id)
{
    InventoryRecord r = MakeRecord(36, name, id);
    r.Single1 = 120;
    return QByteArray(RecordBytes(r), InventoryRecordSize);
}

// Names and ids of the records of an item file.
QStringList FileItems(const QString &path)
{
    QStringList out;
    QFile f(path);
    // A file that cannot be opened yields an empty list, so a comparison against expected names
    // fails plainly instead of aborting the test.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QVector<InventoryRecord> records;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only return from functions
    // returning void; a failed read is reported and whatever records were read are still returned.
    EXPECT_TRUE(ReadAllInventoryRecords(f, records).ok());
    for (const InventoryRecord &r : records)
        out.append(FixedText(r.Name));
    return out;
}

// "text>target#n" of every link of "QuickLink.dat".
QStringList FileLinks(const QString &path)
{
    QStringList out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QVector<QuickLinkRecord> links;
    EXPECT_TRUE(ReadAllQuickLinks(f, links).ok());
    for (const QuickLinkRecord &l : links)
        out.append(l.Text().section(u',', 0, 0) + u'>' + l.Target() + u'#' +
                   QString::number(l.LinkRecordNumber));
    return out;
}

// Keeps only the part of each row's text before the first comma, the same cut FileLinks makes, so
// list rows and file links compare directly.
QStringList ListTexts(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text().section(u',', 0, 0));
    return out;
}

// Column 0 of each top-level row, the item name shown in the list.
QStringList RowNames(QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out.append(list->topLevelItem(i)->text(0));
    return out;
}

// Acts on each record editor that opens, in turn: the function gets the editor and works it
// with real events (it must end it).
class EditorDriver
{
public:
    // Polls every 10 ms for a modal frmDatabaseRecord and hands each newly opened one the next
    // step. The steps run inside the editor's own modal loop, so each must close its editor or the
    // command that opened it never returns. Once the steps run out, further editors are left
    // untouched.
    explicit EditorDriver(QList<std::function<void(frmDatabaseRecord &)>> steps)
        : m_steps(std::move(steps))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *editor = qobject_cast<frmDatabaseRecord *>(QApplication::activeModalWidget());
            // The "driven" property marks an editor already handed a step, so later ticks while
            // that same editor is still open do not start another step on it.
            if (!editor || m_steps.isEmpty() || editor->property("driven").toBool())
                return;
            editor->setProperty("driven", true);
            // Counts editors handed a step; tests compare it with the number of editors the
            // command should have opened.
            ++Opened;
            m_steps.takeFirst()(*editor);
        });
        // The timer starts at construction, so the driver must exist before the command that opens
        // the editor.
        m_timer.start(10);
    }
    int Opened = 0;

private:
    QList<std::function<void(frmDatabaseRecord &)>> m_steps;
    QTimer m_timer;
};

class TextAnswerer
{
public:
    // Polls every 5 ms for a modal frmTextInput and answers it by replacing its text with the next
    // answer and clicking Command1[0]. Each tick that finds a box uses up one answer; the tests
    // create it in a block so the timer dies with the block.
    explicit TextAnswerer(QStringList answers) : m_answers(std::move(answers))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<frmTextInput *>(QApplication::activeModalWidget());
            if (!box || m_answers.isEmpty())
                return;
            // Selecting all first makes the typed answer replace any text the box was opened with.
            box->Text1->selectAll();
            QTest::keyClicks(box->Text1, m_answers.takeFirst());
            QTest::mouseClick(box->Command1[0], Qt::LeftButton);
        });
        m_timer.start(5);
    }

private:
    QStringList m_answers;
    QTimer m_timer;
};

void TypeName(frmDatabaseRecord &e, const QString &name)
{
    // Selects the name field first so the new name replaces the current one rather than being
    // appended to it.
    e.Text1[0]->selectAll();
    QTest::keyClicks(e.Text1[0], name);
}

void Save(frmDatabaseRecord &e)
{
    QTest::mouseClick(e.Command1[0], Qt::LeftButton);
}

void ClickNode(QTreeWidget *tree, QTreeWidgetItem *node)
{
    // Scrolling first keeps the node's rectangle inside the viewport; a node scrolled out of view
    // would be missed by the click.
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

void ClickRow(QTreeWidget *list, int row, Qt::KeyboardModifiers mods = {})
{
    // x = 10 keeps the click inside the first column whatever the column widths; mods allows
    // Ctrl+click to add a row to the selection.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods,
                      QPoint(10, list->visualItemRect(list->topLevelItem(row)).center().y()));
}

void ClickLink(QListWidget *list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(10, list->visualItemRect(list->item(row)).center().y()));
}

void Press(QToolBar *bar, QAction *action)
{
    // Clicks the tool bar's button widget rather than triggering the action, so the command runs
    // the way a user would start it.
    QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
}

class ManagerCommandsTest : public ::testing::Test
{
protected:
    // Builds the Database folder each test starts from: three receptacles, two lights (one of them
    // also named "Duplex"), and three quick links. The third link has no target and number -1, the
    // same form the divider made later in the tests has.
    ManagerCommandsTest()
    {
        BuildColorTable();
        WriteBytes(db.Path("RECEPTACLES.kvi"),
                   Item("Duplex A", 11) + Item("Duplex B", 12) + Item("Duplex C", 13));
        WriteBytes(db.Path("LIGHTS.kvi"), Item("Duplex lamp", 21) + Item("Can", 22));
        WriteBytes(db.Path("QuickLink.dat"), Link("Lamp", "LIGHTS.kvi", 1) +
                                                 Link("C", "RECEPTACLES.kvi", 3) +
                                                 Link("Parts", QString(), -1));
    }

    void Open(frmDatabaseManager &w)
    {
        w.Setup(0, QString());
        w.show();
        // The window must be active, because the Return, Delete and Ctrl+Q key clicks go to the
        // focused widget of the active window.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Lets the window finish any pending work from Setup and show before the first click.
        QCoreApplication::processEvents();
    }

    void ChooseReceptacles(frmDatabaseManager &w)
    {
        // Clicking the tree node loads the category; the ASSERT confirms the window now shows
        // RECEPTACLES.
        ClickNode(w.Treedb, w.FindCategoryNode(5, nullptr, QStringLiteral("Receptacles")));
        ASSERT_EQ(w.CurrentCategoryPath, QStringLiteral("RECEPTACLES"));
    }

    QStringList SearchNumbers(frmDatabaseManager &w)
    {
        // Formats the window's search results as "file#record", the same target#number form
        // FileLinks uses.
        QStringList out;
        for (const SearchLink &l : w.SearchLinks)
            out.append(l.FileName + u'#' + QString::number(l.RecordNumber));
        return out;
    }

    DatabaseFolderFixture db;
    // Each override restores its global when the fixture is destroyed, so one test's settings
    // never leak into the next.
    testsupport::ScopedOverride<float> percent{VersionInfoGlobals().RetailCostPercent, 20.0f};
    testsupport::ScopedOverride<bool> editorOpen{RecordEditorOpen(), false};
    testsupport::ScopedOverride<ProjectItem> edited{EditedProjectItem(), ProjectItem()};
};

} // namespace

TEST_F(ManagerCommandsTest, ItemCommandsKeepLinksAndSearchResultsInStep)
{
    // The answerer records every message box's title and text; the tests check both.
    MessageAnswerer answers; // Yes to every question
    frmDatabaseManager w;
    Open(w);
    ChooseReceptacles(w);
    // Typing into the search box and pressing Return runs the search; "Duplex" matches one light
    // and all three receptacles.
    QTest::keyClicks(w.txtSearch, QStringLiteral("Duplex"));
    QTest::keyClick(w.txtSearch, Qt::Key_Return);
    ASSERT_EQ(SearchNumbers(w), (QStringList{"LIGHTS.kvi#1", "RECEPTACLES.kvi#1",
                                             "RECEPTACLES.kvi#2", "RECEPTACLES.kvi#3"}));
    const QString items = db.Path("RECEPTACLES.kvi"), links = db.Path("QuickLink.dat");

    // One row of the table: an action, then the expected item file, link file, search results,
    // list rows and selected row after it.
    struct Step
    {
        const char *What;
        std::function<void()> Act;
        QStringList Items;  // the item file's names
        QStringList Links;  // "QuickLink.dat"
        QStringList Search; // the open search results
        QStringList Rows;   // the item list
        int Selected;       // the selected row
    };
    // Two editors are expected in this order: the first from the New step, the second from the
    // double-click edit step.
    EditorDriver editors({[](frmDatabaseRecord &e) {
                              EXPECT_EQ(e.windowTitle(), QStringLiteral("New Inventory Item"));
                              TypeName(e, QStringLiteral("Duplex D"));
                              Save(e);
                          },
                          [](frmDatabaseRecord &e) {
                              EXPECT_EQ(e.windowTitle(), QStringLiteral("Edit Inventory Item"));
                              EXPECT_EQ(e.Text1[0]->text(), QStringLiteral("Duplex A"));
                              TypeName(e, QStringLiteral("Duplex AA"));
                              Save(e);
                          }});
    const QStringList allSearch = {"LIGHTS.kvi#1", "RECEPTACLES.kvi#1", "RECEPTACLES.kvi#2",
                                   "RECEPTACLES.kvi#3"};
    // Duplicating row 0 inserts the copy as record 2, so records after it shift by one: link "C"
    // goes from #3 to #4, search hits #2 and #3 become #3 and #4, and #1 still points at the
    // original, since the copy is not a search hit.
    const Step steps[] = {
        {"new from the tool bar",
         [&] { Press(w.cttbItem, w.ItemButtons[1]); },
         {"Duplex A", "Duplex B", "Duplex C", "Duplex D"},
         {"Lamp>LIGHTS.kvi#1", "C>RECEPTACLES.kvi#3", "Parts>#-1"},
         allSearch,
         {"Duplex A", "Duplex B", "Duplex C", "Duplex D"},
         3},
        {"edit by double click",
         [&] {
             // The single click selects the row first; the double click that follows opens the
             // edit editor on it.
             ClickRow(w.ctList1, 0);
             QTest::mouseDClick(
                 w.ctList1->viewport(), Qt::LeftButton, {},
                 QPoint(10, w.ctList1->visualItemRect(w.ctList1->topLevelItem(0)).center().y()));
             QTest::qWait(200);
         },
         {"Duplex AA", "Duplex B", "Duplex C", "Duplex D"},
         {"Lamp>LIGHTS.kvi#1", "C>RECEPTACLES.kvi#3", "Parts>#-1"},
         allSearch,
         {"Duplex AA", "Duplex B", "Duplex C", "Duplex D"},
         0},
        {"duplicate the first from the menu",
         [&] { w.MenuCommand(43); },
         {"Duplex AA", "Duplex AA", "Duplex B", "Duplex C", "Duplex D"},
         {"Lamp>LIGHTS.kvi#1", "C>RECEPTACLES.kvi#4", "Parts>#-1"},
         {"LIGHTS.kvi#1", "RECEPTACLES.kvi#1", "RECEPTACLES.kvi#3", "RECEPTACLES.kvi#4"},
         {"Duplex AA", "Duplex AA", "Duplex B", "Duplex C", "Duplex D"},
         1},
        {"delete the linked item with the Delete key",
         [&] {
             // After the duplicate, row 3 is Duplex C, record 4, the target of link "C"; deleting
             // it must drop that link and the RECEPTACLES.kvi#4 search hit, leaving Duplex D
             // selected at row 3.
             ClickRow(w.ctList1, 3);
             QTest::keyClick(w.ctList1, Qt::Key_Delete);
         },
         {"Duplex AA", "Duplex AA", "Duplex B", "Duplex D"},
         {"Lamp>LIGHTS.kvi#1", "Parts>#-1"},
         {"LIGHTS.kvi#1", "RECEPTACLES.kvi#1", "RECEPTACLES.kvi#3"},
         {"Duplex AA", "Duplex AA", "Duplex B", "Duplex D"},
         3},
        {"delete two from the menu",
         [&] {
             ClickRow(w.ctList1, 0);
             // Ctrl+click adds row 2 (Duplex B, record 3) to the selection, so one Delete command
             // (47) removes records 1 and 3 together, along with both of their search hits.
             ClickRow(w.ctList1, 2, Qt::ControlModifier);
             w.MenuCommand(47);
         },
         {"Duplex AA", "Duplex D"},
         {"Lamp>LIGHTS.kvi#1", "Parts>#-1"},
         {"LIGHTS.kvi#1"},
         {"Duplex AA", "Duplex D"},
         0},
    };
    // SCOPED_TRACE tags every failure below with the step's description.
    for (const Step &s : steps) {
        SCOPED_TRACE(s.What);
        s.Act();
        EXPECT_EQ(FileItems(items), s.Items);
        EXPECT_EQ(FileLinks(links), s.Links);
        QStringList linkTexts;
        // The list rows show only each link's text, the part before '>'.
        for (const QString &l : s.Links)
            linkTexts.append(l.section(u'>', 0, 0));
        EXPECT_EQ(ListTexts(w.ctListQuickLinks), linkTexts);
        EXPECT_EQ(SearchNumbers(w), s.Search);
        // The visible search list must hold exactly as many rows as SearchLinks.
        EXPECT_EQ(w.ctListSearch->count(), s.Search.size());
        EXPECT_EQ(RowNames(w.ctList1), s.Rows);
        EXPECT_EQ(w.SelectedItemRow(), s.Selected);
        // Each row stores its 1-based record number under Qt::UserRole; after every insertion and
        // deletion the numbers must again run 1, 2, 3, ...
        for (int i = 0; i < w.ctList1->topLevelItemCount(); ++i)
            EXPECT_EQ(w.ctList1->topLevelItem(i)->data(0, Qt::UserRole).toInt(), i + 1);
    }
    EXPECT_EQ(editors.Opened, 2);
    // Every record keeps a distinct id; new ones came from the pool.
    QFile f(items);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<int32_t> ids;
    ASSERT_TRUE(CollectRecordIds(f, ids).ok());
    // Two records are left: the copy of Duplex AA and Duplex D.
    ASSERT_EQ(ids.size(), 2);
    // ids[0] is the copy; it must not reuse 11, the id of Duplex A, whose record was deleted in
    // the last step.
    EXPECT_TRUE(ids[0] > 0 && ids[0] != 11 && ids[0] != ids[1]); // the copy's own id
    // One "Delete Item" question for each Delete command, including the one that removed two rows.
    EXPECT_EQ(answers.Titles, (QStringList{"Delete Item", "Delete Item"}));
}

TEST_F(ManagerCommandsTest, AFailedWriteKeepsTheInputAndSaysWhy)
{
    MessageAnswerer answers;
    frmDatabaseManager w;
    Open(w);
    ChooseReceptacles(w);
    const QString items = db.Path("RECEPTACLES.kvi"), aside = db.Path("aside.bin");
    // Snapshot taken before the editor opens; the check at the end only proves the file was read.
    const QByteArray before = [&] {
        QFile f(items);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // While the editor is open the item file turns into one that refuses every write.
    EditorDriver editors({[&](frmDatabaseRecord &e) {
                              TypeName(e, QStringLiteral("Duplex Z"));
                              // The real file is moved aside and replaced by a symbolic link to
                              // /dev/full, on which every write fails for lack of space, so the
                              // save must fail.
                              ASSERT_TRUE(QFile::rename(items, aside));
                              ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), items));
                              Save(e);
                          },
                          [&](frmDatabaseRecord &e) {
                              // Back with what was typed; the file is mended, the save lands.
                              EXPECT_EQ(e.Text1[0]->text(), QStringLiteral("Duplex Z"));
                              // Removing the symbolic link and moving the real file back lets the
                              // second save succeed.
                              QFile::remove(items);
                              ASSERT_TRUE(QFile::rename(aside, items));
                              Save(e);
                          }});
    // Row 1 is Duplex B; ItemButtons[2] opens it for editing.
    ClickRow(w.ctList1, 1);
    Press(w.cttbItem, w.ItemButtons[2]);
    EXPECT_EQ(editors.Opened, 2);
    // Exactly one error box, although the editor opened twice.
    ASSERT_EQ(answers.Titles, QStringList{"File Error"});
    EXPECT_TRUE(answers.Texts[0].startsWith(
        QStringLiteral("The following error occurred while saving the record information in the "
                       "data file 'RECEPTACLES.kvi'")));
    // Duplex Z replaces Duplex B in place, in both the file and the list.
    EXPECT_EQ(FileItems(items), (QStringList{"Duplex A", "Duplex Z", "Duplex C"}));
    EXPECT_EQ(RowNames(w.ctList1), (QStringList{"Duplex A", "Duplex Z", "Duplex C"}));
    EXPECT_NE(before, QByteArray());

    // New Item whose file starts refusing writes while the editor is open: refused, the editor
    // comes back with the input, Cancel ends it and nothing is added.
    EditorDriver again({[&](frmDatabaseRecord &e) {
                            TypeName(e, QStringLiteral("Duplex N"));
                            ASSERT_TRUE(QFile::rename(items, aside));
                            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), items));
                            Save(e);
                        },
                        [](frmDatabaseRecord &e) {
                            EXPECT_EQ(e.Text1[0]->text(), QStringLiteral("Duplex N"));
                            QTest::mouseClick(e.Command1[1], Qt::LeftButton);
                        }});
    Press(w.cttbItem, w.ItemButtons[1]);
    EXPECT_EQ(again.Opened, 2);
    EXPECT_EQ(answers.Titles, (QStringList{"File Error", "File Error"}));
    // The cancelled new item adds no row.
    EXPECT_EQ(w.ctList1->topLevelItemCount(), 3);
    // Puts the real file back so its contents can be read; the failed save must have left it
    // unchanged.
    QFile::remove(items);
    ASSERT_TRUE(QFile::rename(aside, items));
    EXPECT_EQ(FileItems(items), (QStringList{"Duplex A", "Duplex Z", "Duplex C"}));
}

TEST_F(ManagerCommandsTest, QuickLinksAreMadeMovedEditedDeletedAndFollowed)
{
    MessageAnswerer answers;
    frmDatabaseManager w;
    Open(w);
    const QString links = db.Path("QuickLink.dat");
    // Nothing chosen: all six off.
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(w.QuickLinkButtons[std::size_t(i)]->isEnabled()) << i;
    // A link to an item, made with no link chosen, goes first; one made with the last link
    // chosen goes last. Items of two categories.
    ChooseReceptacles(w);
    // Row 1 is Duplex B; ItemButtons[4] makes a link to it, and with no link chosen the link lands
    // at row 0 with the text "Receptacles - Duplex B".
    ClickRow(w.ctList1, 1);
    Press(w.cttbItem, w.ItemButtons[4]);
    EXPECT_EQ(FileLinks(links).first(), QStringLiteral("Receptacles - Duplex B>RECEPTACLES.kvi#2"));
    EXPECT_EQ(w.ctListQuickLinks->currentRow(), 0);
    // Row 3 is now "Parts", the last link; command 44 then inserts the link to Can after it, at
    // row 4.
    ClickLink(w.ctListQuickLinks, 3);
    ClickNode(w.Treedb, w.FindCategoryNode(5, nullptr, QStringLiteral("Lights")));
    ClickRow(w.ctList1, 1);
    w.MenuCommand(44);
    EXPECT_EQ(FileLinks(links),
              (QStringList{"Receptacles - Duplex B>RECEPTACLES.kvi#2", "Lamp>LIGHTS.kvi#1",
                           "C>RECEPTACLES.kvi#3", "Parts>#-1", "Lights - Can>LIGHTS.kvi#2"}));
    EXPECT_EQ(w.ctListQuickLinks->currentRow(), 4);

    // A divider after the chosen link; Go To is off on it.
    ClickLink(w.ctListQuickLinks, 1);
    {
        TextAnswerer text({QStringLiteral("Devices")});
        Press(w.cttbQuickLinks, w.QuickLinkButtons[4]);
    }
    EXPECT_EQ(FileLinks(links)[2], QStringLiteral("Devices>#-1"));
    EXPECT_EQ(w.ctListQuickLinks->item(2)->text(), QStringLiteral("Devices"));
    ClickLink(w.ctListQuickLinks, 2);
    EXPECT_FALSE(w.QuickLinkButtons[1]->isEnabled());
    // Go To is off on a divider both on the tool bar and in the menu.
    EXPECT_FALSE(w.Command(51)->isEnabled());

    // Up and down, in the file and the list; the ends are off.
    Press(w.cttbQuickLinks, w.QuickLinkButtons[2]);
    EXPECT_EQ(ListTexts(w.ctListQuickLinks).mid(0, 3),
              (QStringList{"Receptacles - Duplex B", "Devices", "Lamp"}));
    EXPECT_EQ(FileLinks(links)[1], QStringLiteral("Devices>#-1"));
    w.MenuCommand(53);
    w.MenuCommand(53);
    EXPECT_EQ(FileLinks(links)[3], QStringLiteral("Devices>#-1"));
    EXPECT_EQ(w.ctListQuickLinks->currentRow(), 3);
    // Rows are now: Receptacles - Duplex B, Lamp, C, Devices, Parts, Lights - Can; Up is off on
    // row 0 and Down on row 5.
    ClickLink(w.ctListQuickLinks, 0);
    EXPECT_FALSE(w.QuickLinkButtons[2]->isEnabled());
    ClickLink(w.ctListQuickLinks, 5);
    EXPECT_FALSE(w.QuickLinkButtons[3]->isEnabled());

    // Edit the text: target and number stay.
    ClickLink(w.ctListQuickLinks, 2);
    {
        TextAnswerer text({QStringLiteral("Receptacle C")});
        Press(w.cttbQuickLinks, w.QuickLinkButtons[5]);
    }
    EXPECT_EQ(FileLinks(links)[2], QStringLiteral("Receptacle C>RECEPTACLES.kvi#3"));
    EXPECT_EQ(w.ctListQuickLinks->item(2)->text(), QStringLiteral("Receptacle C"));

    // Follow: an earlier item of its file is deleted first; the link still lands on Duplex C.
    ChooseReceptacles(w);
    // Deleting Duplex A, record 1, moves Duplex C from record 3 to 2; the link must follow it.
    ClickRow(w.ctList1, 0);
    Press(w.cttbItem, w.ItemButtons[7]);
    ASSERT_EQ(RowNames(w.ctList1), (QStringList{"Duplex B", "Duplex C"}));
    ClickNode(w.Treedb, w.FindCategoryNode(5, nullptr, QStringLiteral("Lights")));
    // The link is followed by double click from another category, so the window must switch back
    // to RECEPTACLES.
    ClickLink(w.ctListQuickLinks, 2);
    QTest::mouseDClick(
        w.ctListQuickLinks->viewport(), Qt::LeftButton, {},
        QPoint(10, w.ctListQuickLinks->visualItemRect(w.ctListQuickLinks->item(2)).center().y()));
    EXPECT_EQ(w.CurrentCategoryPath, QStringLiteral("RECEPTACLES"));
    ASSERT_GE(w.SelectedItemRow(), 0);
    EXPECT_EQ(w.ctList1->topLevelItem(w.SelectedItemRow())->text(0), QStringLiteral("Duplex C"));
    // The first link pointed at the deleted item's neighbour, Duplex B: it follows it too.
    ClickLink(w.ctListQuickLinks, 0);
    QTest::keyClick(w.ctListQuickLinks, Qt::Key_Return);
    EXPECT_EQ(w.ctList1->topLevelItem(w.SelectedItemRow())->text(0), QStringLiteral("Duplex B"));

    // Delete the last link with the Delete key: the new last row is chosen.
    const int last = w.ctListQuickLinks->count() - 1;
    const QStringList before = FileLinks(links);
    ClickLink(w.ctListQuickLinks, last);
    QTest::keyClick(w.ctListQuickLinks, Qt::Key_Delete);
    EXPECT_EQ(FileLinks(links), before.mid(0, last));
    EXPECT_EQ(w.ctListQuickLinks->currentRow(), last - 1);
    EXPECT_EQ(answers.Titles.last(), QStringLiteral("Delete Quick Link Item"));
}

TEST_F(ManagerCommandsTest, MenuHoldsEveryCommandAndFollowsTheWindow)
{
    MessageAnswerer answers;
    frmDatabaseManager w;
    Open(w);
    // Every menu command's id and caption, in menu order; an & marks the mnemonic letter of a
    // top-level menu.
    const struct
    {
        int32_t Id;
        const char *Caption;
    } table[] = {{1, "&File"},
                 {11, "Set Inventory Path..."},
                 {12, "Import"},
                 {13, "Inventory...."},
                 {14, "Quick Links...."},
                 {15, "E&xit"},
                 {3, "&Categories"},
                 {31, "New Sub Category"},
                 {32, "Rename Sub Category"},
                 {33, "Delete Sub Category"},
                 {4, "&Inventory"},
                 {41, "New Item"},
                 {43, "Duplicate The Selected Item"},
                 {44, "Create A Quick Link For The Selected Item"},
                 {45, "Add As Main Inventory To Selected Inventory Group"},
                 {46, "Add As Additional Inventory To Selected Inventory Group"},
                 {42, "Edit Item..."},
                 {47, "Delete Item..."},
                 {5, "&Quick Links"},
                 {51, "Go To The Selected Item"},
                 {52, "Move Item Up"},
                 {53, "Move Item Down"},
                 {54, "Add A Divider..."},
                 {55, "Edit..."},
                 {56, "Delete..."},
                 {6, "Search"},
                 {61, "Go To The Selected Item"},
                 {62, "Add As Main Inventory To Selected Inventory Group"},
                 {63, "Add As Additional Inventory To Selected Inventory Group"},
                 {64, "Start Search"},
                 {7, "&Groups"},
                 {71, "New Inventory Group"},
                 {72, "Rename The Selected Group"},
                 {73, "Duplicate The Selected Group"},
                 {74, "Delete The Selected Group"},
                 {80, "Main Inventory Item"},
                 {81, "Go To The Main Inventory Item"},
                 {82, "Delete The Main Inventory Item"},
                 {90, "Additional Inventory Items"},
                 {91, "Go To The Selected Inventory Item"},
                 {92, "Change The Quantity For The Selected Inventory Items"},
                 {93, "Delete The Selected Inventory Items"}};
    for (const auto &e : table) {
        // ASSERT before reading text, so a missing command stops the loop instead of dereferencing
        // null.
        ASSERT_NE(w.Command(e.Id), nullptr) << e.Id;
        EXPECT_EQ(w.Command(e.Id)->text(), QString::fromLatin1(e.Caption)) << e.Id;
    }
    // Menu order and groups: "Edit Item..." after the group commands, a line between items.
    QMenu *inventory = w.Command(4)->menu();
    QList<int> ids;
    int separators = 0;
    for (QAction *a : inventory->actions())
        a->isSeparator() ? void(++separators) : ids.append(a->data().toInt());
    EXPECT_EQ(ids, (QList<int>{41, 43, 44, 45, 46, 42, 47}));
    EXPECT_EQ(separators, 6);
    QMenu *extra = w.Command(90)->menu();
    EXPECT_EQ(extra->actions().size(), 3); // no lines inside the submenus

    // States follow the window: nothing chosen, the item commands but New are off and do nothing.
    ChooseReceptacles(w);
    EXPECT_TRUE(w.Command(41)->isEnabled());
    for (int32_t id : {42, 43, 44, 45, 46, 47, 51, 52, 53, 54, 55, 56}) {
        EXPECT_FALSE(w.Command(id)->isEnabled()) << id;
        w.Command(id)->trigger();
        w.MenuCommand(id);
    }
    EXPECT_TRUE(answers.Titles.isEmpty());
    EXPECT_EQ(FileItems(db.Path("RECEPTACLES.kvi")).size(), 3);
    EXPECT_EQ(FileLinks(db.Path("QuickLink.dat")).size(), 3);
    // Choosing a row turns on the item commands that need only an item.
    ClickRow(w.ctList1, 0);
    for (int32_t id : {42, 43, 44, 47})
        EXPECT_TRUE(w.Command(id)->isEnabled()) << id;
    EXPECT_FALSE(w.Command(45)->isEnabled()); // needs a chosen group

    // Ctrl+Q closes as Exit does.
    QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.PRV_Canceled);
}
