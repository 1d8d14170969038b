// The Project Inventory on the sample project with the shipped inventory: Project > "Additional
// Inventory For This Project..." opens it; items and a group are added through the Inventory
// Selection and the group browser, quantities changed, an item edited in the record editor,
// prices exchanged with the database, rows deleted, and the list survives a save and reopen.
#include "composedprogram.h"
#include "datagen/inventorydata.h"
#include "document/projectfiles.h"
#include "document/versioninfo.h"
#include "inventory/fieldvalues.h"
#include "inventory/inventoryfiles.h"
#include "inventory/itemeditorrows.h"
#include "inventory/projectinventory.h"
#include "inventorywindows/frmdatabasemanager.h"
#include "inventorywindows/frmdatabaserecord.h"
#include "inventorywindows/frmgroupbrowser.h"
#include "inventorywindows/frmprojectinventory.h"
#include "inventorywindows/inventorywindowstestutil.h"
#include "support/messageanswerer.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <optional>

using namespace windowtest;

namespace {

// Runs `act` once on the first modal window of type T that opens.
template <typename T> class OnModal
{
public:
    // A modal window blocks the caller inside its own event loop, so the action has to run from
    // this timer, which polls every 10 ms from within that loop; Done is read after the blocking
    // call to confirm the window actually appeared.
    explicit OnModal(std::function<void(T &)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
            // Other modal windows, such as message boxes, are skipped and polling goes on.
            if (!w || Done)
                return;
            // Done is set and the timer stopped before the action runs, because the action may
            // pump events or open windows that would fire the timeout again.
            Done = true;
            m_timer.stop();
            m_act(*w);
        });
        m_timer.start(10);
    }
    bool Done = false;

private:
    std::function<void(T &)> m_act;
    QTimer m_timer;
};

// Returns the first top-level row whose column 0 or column 1 equals the name, or -1 when none
// does.
int RowNamed(QTreeWidget *list, const QString &name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name || list->topLevelItem(i)->text(1) == name)
            return i;
    return -1;
}

// Chooses an item of a category in the Inventory Selection.
void ChooseItem(frmDatabaseManager &selection, const QString &category, const QString &name)
{
    selection.SelectCategoryPath(category, true);
    // Lets the item list fill for the chosen category before it is searched.
    QApplication::processEvents();
    const int row = RowNamed(selection.ctList1, name);
    // On failure the ASSERT returns from this function, so Select is never clicked and the message
    // names the missing item.
    ASSERT_GE(row, 0) << name.toStdString();
    ClickRow(selection.ctList1, row);
    QTest::mouseClick(selection.cmdSelect, Qt::LeftButton);
}

// The record of an item file with the id, and writing it back.
InventoryRecord DatabaseRecord(const QString &file, int32_t id)
{
    // Opens the file read-only; if it fails to open, a default-constructed record is returned.
    ErrorResult r;
    DatabaseFile f = OpenDatabaseFile(JoinPath(Settings().DatabaseFolder, file), FileAccess::Read,
                                      FileShare::Read, FileCreation::OpenExisting, r);
    InventoryRecord record;
    if (f)
        ReadInventoryRecord(*f, FindRecordById(*f, id), record);
    return record;
}

// Opens with no sharing for read-write and rewrites field code 14, the same field MyCost reads, in
// place.
void SetDatabaseMyCost(const QString &file, int32_t id, float cost)
{
    ErrorResult r;
    DatabaseFile f =
        OpenDatabaseFile(JoinPath(Settings().DatabaseFolder, file), FileAccess::ReadWrite,
                         FileShare::None, FileCreation::OpenExisting, r);
    ASSERT_TRUE(f);
    int32_t n = FindRecordById(*f, id);
    InventoryRecord record;
    ASSERT_TRUE(ReadInventoryRecord(*f, n, record).ok());
    ASSERT_TRUE(SetInventoryFieldValue(record, record.ItemType, 14, cost).ok());
    ASSERT_TRUE(WriteInventoryRecord(*f, n, record).ok());
}

float MyCost(const InventoryRecord &record)
{
    return GetInventoryFieldValue(record, record.ItemType, 14).toFloat();
}

QStringList Listed(const frmProjectInventory &w)
{
    QStringList rows;
    for (int i = 0; i < w.ctlistItems->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = w.ctlistItems->topLevelItem(i);
        rows << row->text(0) + u' ' + row->text(1) + u' ' + row->text(5) + u' ' + row->text(6);
    }
    return rows;
}

void Press(frmProjectInventory &w, int position)
{
    Click(w.cttbToolbar, w.ToolbarButtons[std::size_t(position)]);
}

// The first row gets a plain click, which replaces the selection; the rest are Ctrl-clicked so
// they are added to it.
void Choose(frmProjectInventory &w, std::initializer_list<int> rows)
{
    w.ctlistItems->clearSelection();
    for (int r : rows)
        ClickRow(w.ctlistItems, r, r == *rows.begin() ? Qt::NoModifier : Qt::ControlModifier);
}

// The running program on our starter inventory and groups, generated as the build makes them.
class ProjectInventoryProgram : public ComposedProgram
{
protected:
    void SetUp() override
    {
        ComposedProgram::SetUp();
        // Stops if the base setup already failed fatally, before generating anything.
        if (HasFatalFailure())
            return;
        const ErrorResult r = GenerateShippedInventory(
            testsupport::sourcePath(QStringLiteral("data/inventory")), m_generated.path());
        ASSERT_TRUE(r.ok()) << qPrintable(r.ErrorText);
        // The settings folders are redirected only after generation succeeds, which is why the
        // overrides sit in std::optional.
        m_database.emplace(Settings().DatabaseFolder, ShippedInventoryFolder(m_generated.path()));
        m_groups.emplace(Settings().InventoryGroupsFolder,
                         ShippedInventoryGroupsFolder(m_generated.path()));
    }
    void TearDown() override
    {
        // The overrides are dropped before the base teardown, so the settings are restored while
        // the program is still set up.
        m_groups.reset();
        m_database.reset();
        ComposedProgram::TearDown();
    }

private:
    QTemporaryDir m_generated;
    std::optional<testsupport::ScopedOverride<QString>> m_database, m_groups;
};

} // namespace

TEST_F(ComposedProgram, ProjectInventoryCommandOpensTheWindow)
{
    // Keeps modal windows open so that OnModal can find the window and close it itself.
    dismissModals = false;
    OnModal<frmProjectInventory> seen([](frmProjectInventory &w) { w.close(); });
    // Menu command 181 runs the Project Inventory command; seen.Done proves its window became
    // modal.
    window->MainMenuExecute(181);
    EXPECT_TRUE(seen.Done);
}

TEST_F(ProjectInventoryProgram, AddsCountsEditsExchangesAndKeepsItsList)
{
    dismissModals = false;
    ASSERT_TRUE(CurrentVersionInfo().INVENTORYINDEXSTRING.isEmpty());
    // Held in std::optional so that it can be destroyed later and replaced by a default answerer
    // that says Yes.
    std::optional<MessageAnswerer> answering;
    answering.emplace(QMap<QString, int>{{QStringLiteral("Delete Items"), 1}}); // No to deleting
    MessageAnswerer &answers = *answering;
    frmProjectInventory w(window);
    w.Setup();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(w.picLegend->isVisible());
    // With no rows, toolbar buttons 6 and 8 start disabled.
    EXPECT_FALSE(w.ToolbarButtons[6]->isEnabled() || w.ToolbarButtons[8]->isEnabled());

    // The same item twice: one row, quantity 2.
    for (int i = 0; i < 2; ++i) {
        // The OnModal must exist before Press, since Press blocks while the Inventory Selection is
        // open.
        OnModal<frmDatabaseManager> choose([](frmDatabaseManager &s) {
            ChooseItem(s, QStringLiteral("LABOR"), QStringLiteral("LABOR Service Call"));
        });
        Press(w, 3);
        ASSERT_TRUE(choose.Done);
    }
    // Choosing the same item twice merges it into one row instead of adding a second row.
    EXPECT_EQ(Listed(w), QStringList{"2 LABOR Service Call $40.00 $95.00"});
    // A group adds its additional items; its browser lists only groups without a main item.
    QStringList offered;
    OnModal<frmInventoryGroupBrowser> browse([&](frmInventoryGroupBrowser &b) {
        for (int i = 0; i < b.ctlistGroups[0]->count(); ++i)
            offered << b.ctlistGroups[0]->item(i)->text();
        ClickRow(b.ctlistGroups[0], int(offered.indexOf("Permit and Service Call")));
        QTest::mouseClick(b.cmdSelect, Qt::LeftButton);
    });
    Press(w, 4);
    ASSERT_TRUE(browse.Done);
    EXPECT_EQ(offered, (QStringList{"20 A Branch Circuit Home Run", "Permit and Service Call"}));
    // The group's service call joins the existing row, raising its quantity to 3, while the permit
    // is added as a new row.
    EXPECT_EQ(Listed(w), (QStringList{"3 LABOR Service Call $40.00 $95.00",
                                      "1 Electrical Permit Residential $150.00 $150.00"}));
    // Totals by hand: 3 x 40 + 150 and 3 x 95 + 150.
    EXPECT_DOUBLE_EQ(w.TotalCost, 270.0);
    EXPECT_DOUBLE_EQ(w.TotalRetail, 435.0);
    EXPECT_TRUE(w.lblTotals->text().contains(QStringLiteral("Total Cost: $270.00")));
    EXPECT_TRUE(w.lblTotals->text().contains(QStringLiteral("Total Retail: $435.00")));
    // Column 7 holds the item's details as a comma-separated list.
    const QStringList details = w.ctlistItems->topLevelItem(1)->text(7).split(", ");
    EXPECT_TRUE(details.contains(QStringLiteral("Status = Not Applied")))
        << w.ctlistItems->topLevelItem(1)->text(7).toStdString();

    // Quantity 0 asks; No changes nothing and leaves the project unmodified.
    ProjectDocument().setModified(false);
    const QString indexes = CurrentVersionInfo().INVENTORYINDEXSTRING;
    Choose(w, {0});
    {
        InputAnswerer input({QStringLiteral("0")});
        Press(w, 6);
        // Starts records the text the input box opened with, here the row's current quantity 3.
        EXPECT_EQ(input.Starts, QStringList{QStringLiteral("3")});
    }
    // A quantity of 0 leads to the Delete Items question, and with No the index string, the rows
    // and the modified flag all stay as they were.
    EXPECT_EQ(answers.Titles, QStringList{QStringLiteral("Delete Items")});
    EXPECT_EQ(CurrentVersionInfo().INVENTORYINDEXSTRING, indexes);
    EXPECT_EQ(w.ctlistItems->topLevelItemCount(), 2);
    EXPECT_FALSE(IsDocumentModified());
    // Several rows at once, starting empty when they differ.
    Choose(w, {0, 1});
    {
        InputAnswerer input({QStringLiteral("4")});
        Press(w, 6);
        // The selected quantities, 3 and 1, differ, so the box opens empty; the answer 4 is then
        // stored for both, giving "4;4".
        EXPECT_EQ(input.Starts, QStringList{QString()});
    }
    EXPECT_EQ(CurrentVersionInfo().INVENTORYQUANTITYSTRING, QStringLiteral("4;4"));
    EXPECT_TRUE(IsDocumentModified());

    // Edit in the record editor: the permit's My Cost.
    const ProjectItem permit = ProjectInventory()[std::size_t(
        w.ctlistItems->topLevelItem(1)->data(0, Qt::UserRole).toInt())];
    const int32_t permitId = permit.RecordId;
    const QString permitFile = FixedText(permit.DataFileName);
    Choose(w, {1});
    OnModal<frmDatabaseRecord> edit([](frmDatabaseRecord &e) {
        // Number boxes are counted only over Number rows, so the box for field 14 is found by its
        // position among them; if it is the third Number row, it is ctNEdit1[2].
        const QVector<EditorRow> &rows = ItemEditorRows(e.SetupType);
        int number = 0;
        for (const EditorRow &row : rows) {
            if (row.Kind != EditorRowKind::Number)
                continue;
            if (row.FieldCode == 14) {
                QLineEdit *box = e.ctNEdit1[number];
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Delete);
                QTest::keyClicks(box, QStringLiteral("160"));
                break;
            }
            ++number;
        }
        // Command1[0] closes the editor and keeps the edit.
        QTest::mouseClick(e.Command1[0], Qt::LeftButton);
    });
    Press(w, 8);
    ASSERT_TRUE(edit.Done);
    EXPECT_EQ(w.ctlistItems->topLevelItem(1)->text(5), QStringLiteral("$160.00"));

    // To the database: the permit's record takes the new cost.
    EXPECT_FLOAT_EQ(MyCost(DatabaseRecord(permitFile, permitId)), 150.0f);
    answers.Titles.clear();
    Press(w, 14);
    EXPECT_EQ(answers.Titles, QStringList{QStringLiteral("Update The Database")});
    EXPECT_FLOAT_EQ(MyCost(DatabaseRecord(permitFile, permitId)), 160.0f);
    // From the database after a price change there.
    SetDatabaseMyCost(
        QStringLiteral("LABOR.kvi"),
        ProjectInventory()[std::size_t(
                               w.ctlistItems->topLevelItem(0)->data(0, Qt::UserRole).toInt())]
            .RecordId,
        45.0f);
    Choose(w, {0});
    answers.Titles.clear();
    // Button 12 reads the selected items back from the database after asking once, so the row
    // picks up the 45 set directly in the file.
    Press(w, 12);
    EXPECT_EQ(answers.Titles, QStringList{QStringLiteral("Update Selected Items")});
    EXPECT_EQ(w.ctlistItems->topLevelItem(0)->text(5), QStringLiteral("$45.00"));
    // The total is now 4 x 45 + 4 x 160 = 820.
    EXPECT_DOUBLE_EQ(w.TotalCost, 4 * 45.0 + 4 * 160.0);

    // Add a third row and delete it again: the row above becomes current.
    {
        OnModal<frmDatabaseManager> choose([](frmDatabaseManager &s) {
            ChooseItem(s, QStringLiteral("LABOR"), QStringLiteral("LABOR Breaker Install"));
        });
        Press(w, 3);
    }
    ASSERT_EQ(w.ctlistItems->topLevelItemCount(), 3);
    // The No answerer is destroyed first, so only the Yes answerer is active while deleting.
    answering.reset();
    MessageAnswerer yes; // Yes to deleting
    Choose(w, {2});
    Press(w, 10);
    EXPECT_EQ(w.ctlistItems->topLevelItemCount(), 2);
    // Deleting the last row makes the row above it, row 1, current.
    EXPECT_EQ(w.ctlistItems->indexOfTopLevelItem(w.ctlistItems->currentItem()), 1);
    const QStringList before = Listed(w);
    w.close();

    // Saved and reopened: the same list.
    const QString folder = home.path();
    // The project is saved and loaded again, and a new window is built from the loaded project, so
    // its list and totals come from the file.
    ASSERT_TRUE(WriteProjectFile(folder, QStringLiteral("inventory test.vdf")).ok());
    ASSERT_TRUE(LoadVDFile(JoinPath(folder, QStringLiteral("inventory test.vdf")), 0).ok());
    frmProjectInventory reopened(window);
    reopened.Setup();
    EXPECT_EQ(Listed(reopened), before);
    EXPECT_DOUBLE_EQ(reopened.TotalCost, 4 * 45.0 + 4 * 160.0);
}
