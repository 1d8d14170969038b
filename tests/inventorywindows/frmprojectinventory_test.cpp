// The Project Inventory's exchange with the item files: only a bare item file of the Database
// folder is ever read or written (a watched folder sees nothing outside it touched), a missing
// file is reported as not found and never created, and the flags lead to their messages.
#include "core/colortable.h"
#include "core/versionrecord.h"
#include "document/versioninfo.h"
#include "editing/undohistory.h"
#include "inventory/fieldvalues.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorywindowstate.h"
#include "inventory/itemeditorrows.h"
#include "inventory/projectinventory.h"
#include "inventorywindows/frmdatabaserecord.h"
#include "inventorywindows/frmprojectinventory.h"
#include "inventorywindowstestutil.h"
#include "platform/engine/figure.h"
#include "support/messageanswerer.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace inventorytest;
using namespace windowtest;

namespace {

// Every open, read, write, creation or removal of a file directly in a folder.
class FolderWatch
{
public:
    explicit FolderWatch(const QString &folder) : m_fd(inotify_init1(IN_NONBLOCK))
    {
        inotify_add_watch(m_fd, folder.toLocal8Bit().constData(),
                          IN_OPEN | IN_ACCESS | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_TO);
    }
    ~FolderWatch() { close(m_fd); }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // The files touched since the last call (folders aside).
    QStringList Touched()
    {
        QStringList names;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
                if (!(e->mask & IN_ISDIR) && e->len > 0)
                    names << QString::fromLocal8Bit(e->name);
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        names.removeDuplicates();
        return names;
    }

private:
    int m_fd;
};

QByteArray Record(int32_t type, const QString &name, int32_t id, float myCost)
{
    InventoryRecord r = MakeRecord(type, name, id);
    SetInventoryFieldValue(r, type, 14, myCost);
    return QByteArray(RecordBytes(r), InventoryRecordSize);
}

class ProjectInventoryFilesTest : public ::testing::Test
{
protected:
    ProjectInventoryFilesTest()
    {
        BuildColorTable();
        WriteBytes(db.Path("RECEPTACLES.kvi"), Record(36, "Inside", 11, 2));
        // The same record beside the Database folder, where no project may send a write.
        WriteBytes(db.Home() + QStringLiteral("/x.kvi"), Record(36, "Outside", 11, 2));
        WriteBytes(db.Home() + QStringLiteral("/abs.kvi"), Record(36, "Outside", 11, 2));
        ProjectInventory() = {ProjectItem(), Item(36, "Inside", 11, "RECEPTACLES.kvi"),
                              Item(36, "Up", 11, "../x.kvi"),
                              Item(36, "Absolute", 11, db.Home() + QStringLiteral("/abs.kvi")),
                              Item(36, "Gone", 11, "GONE.kvi")};
        for (std::size_t i = 1; i < ProjectInventory().size(); ++i)
            SetInventoryFieldValue(ProjectInventory()[i], 36, 14, 9.5);
        CurrentVersionInfo().INVENTORYINDEXSTRING = QStringLiteral("1;2;3;4");
        CurrentVersionInfo().INVENTORYQUANTITYSTRING = QStringLiteral("1;1;1;1");
    }

    void Choose(frmProjectInventory &w, std::initializer_list<int> rows)
    {
        w.ctlistItems->clearSelection();
        for (int r : rows)
            w.ctlistItems->topLevelItem(r)->setSelected(true);
    }

    DatabaseFolderFixture db;
    testsupport::ScopedOverride<std::vector<ProjectItem>> inventory{ProjectInventory()};
    testsupport::ScopedOverride<VersionInfo> version{CurrentVersionInfo()};
    testsupport::ScopedOverride<float> percent{VersionInfoGlobals().RetailCostPercent, 0.0f};
    testsupport::ScopedOverride<bool> editorOpen{RecordEditorOpen(), false};
};

} // namespace

TEST_F(ProjectInventoryFilesTest, OnlyBareItemFilesOfTheDatabaseFolderAreReadOrWritten)
{
    frmProjectInventory w;
    w.Setup();
    ASSERT_EQ(w.ctlistItems->topLevelItemCount(), 4);
    const QByteArray outside = ReadBytes(db.Home() + QStringLiteral("/x.kvi"));
    FolderWatch watch(db.Home());

    Choose(w, {1, 2});
    EXPECT_EQ(w.UpdateDatabaseFromItems(), ProjectUpdateFlag::AccessError);
    EXPECT_EQ(w.UpdateItemsFromDatabase(), ProjectUpdateFlag::AccessError);
    EXPECT_EQ(watch.Touched(), QStringList());
    EXPECT_EQ(FixedText(ProjectInventory()[2].Name), QStringLiteral("Up")); // not replaced

    // The inside item goes both ways.
    Choose(w, {0});
    EXPECT_EQ(w.UpdateDatabaseFromItems(), 0);
    InventoryRecord written;
    ErrorResult r;
    {
        DatabaseFile f = OpenDatabaseFile(db.Path("RECEPTACLES.kvi"), FileAccess::Read,
                                          FileShare::Read, FileCreation::OpenExisting, r);
        ASSERT_TRUE(f && ReadInventoryRecord(*f, 1, written).ok());
    }
    EXPECT_FLOAT_EQ(GetInventoryFieldValue(written, 36, 14).toFloat(), 9.5f);
    WriteBytes(db.Path("RECEPTACLES.kvi"), Record(36, "Inside", 11, 3.25f));
    EXPECT_EQ(w.UpdateItemsFromDatabase(), 0);
    EXPECT_FLOAT_EQ(GetInventoryFieldValue(ProjectInventory()[1], 36, 14).toFloat(), 3.25f);

    // A missing item file: not found, and reading never creates it.
    Choose(w, {3});
    EXPECT_EQ(w.UpdateItemsFromDatabase(), ProjectUpdateFlag::NotFound);
    EXPECT_FALSE(QFileInfo::exists(db.Path("GONE.kvi")));

    // The tool bar shows the flags as their messages.
    MessageAnswerer answers; // Yes
    Choose(w, {1});
    w.UpdateProjectInventoryCommands();
    Click(w.cttbToolbar, w.ToolbarButtons[12]);
    Choose(w, {3});
    w.UpdateProjectInventoryCommands();
    Click(w.cttbToolbar, w.ToolbarButtons[12]);
    Choose(w, {1});
    w.UpdateProjectInventoryCommands();
    Click(w.cttbToolbar, w.ToolbarButtons[14]);
    EXPECT_EQ(answers.Titles,
              (QStringList{"Update Selected Items", "Update Error", "Update Selected Items",
                           "Database Item Not Found", "Update The Database", "Update Error"}));
    EXPECT_EQ(watch.Touched().filter(QStringLiteral(".kvi")), QStringList());
    EXPECT_EQ(ReadBytes(db.Home() + QStringLiteral("/x.kvi")), outside);
}

TEST_F(ProjectInventoryFilesTest, ListShowsCostsLegendAndCommandStates)
{
    // A row without My Cost is pale red and brings the legend; Manufacturer "Various" shows empty.
    SetInventoryFieldValue(ProjectInventory()[4], 36, 14, 0.0);
    SetInventoryFieldValue(ProjectInventory()[1], 36, 2, QStringLiteral("various"));
    frmProjectInventory w;
    w.Setup();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(w.picLegend->isVisible());
    EXPECT_EQ(w.ctlistItems->topLevelItem(3)->background(1).color(), QColor(255, 235, 235));
    EXPECT_EQ(w.ctlistItems->topLevelItem(0)->background(1).color(), QColor(240, 255, 240));
    EXPECT_EQ(w.ctlistItems->topLevelItem(3)->text(5), QStringLiteral("$0.00"));
    EXPECT_EQ(w.ctlistItems->topLevelItem(0)->text(2), QString());
    EXPECT_EQ(w.ctlistItems->topLevelItem(0)->text(5), QStringLiteral("$9.50"));
    EXPECT_EQ(FormatProjectCost(1234567.125), QStringLiteral("$1,234,567.125"));

    // Two rows: edit off, the rest on; a refill keeps the selected rows.
    ClickRow(w.ctlistItems, 0);
    ClickRow(w.ctlistItems, 2, Qt::ControlModifier);
    EXPECT_FALSE(w.ToolbarButtons[8]->isEnabled());
    for (int position : {1, 3, 4, 6, 10, 12, 14})
        EXPECT_TRUE(w.ToolbarButtons[std::size_t(position)]->isEnabled()) << position;
    w.FillProjectInventoryList();
    EXPECT_EQ(w.GetSelectedRows(), (QList<int32_t>{0, 2}));
    ClickRow(w.ctlistItems, 1);
    EXPECT_TRUE(w.ToolbarButtons[8]->isEnabled());
}

// The project-level lists pair by position, an empty entry going with its quantity; a delete
// prunes the entries nothing uses and renumbers what the undo history holds, so an undo brings
// back the same item.
TEST_F(ProjectInventoryFilesTest, DeletePrunesAndEmptyEntriesGoWithTheirQuantities)
{
    CurrentVersionInfo().INVENTORYINDEXSTRING = QStringLiteral(";1;;2;3");
    CurrentVersionInfo().INVENTORYQUANTITYSTRING = QStringLiteral("8;1;9;2;3");
    const ProjectLevelItems read = ProjectLevelItems::Read();
    EXPECT_EQ(read.Indexes, (QList<int32_t>{1, 2, 3}));
    EXPECT_EQ(read.Quantities, (QList<int32_t>{1, 2, 3}));

    // A deleted symbol that carried item 4 waits in the undo history.
    testsupport::ScopedOverride<UndoHistoryState> history{UndoHistory()};
    std::unique_ptr<engine::Figure> symbol = engine::CreateFigure(engine::ObjectKind::Insert);
    QStringList fields(20);
    fields[0] = QStringLiteral("1");
    fields[1] = QStringLiteral("4");
    fields[2] = QStringLiteral("40");
    fields[14] = QStringLiteral("4");
    fields[15] = QStringLiteral("RECEPTACLES");
    symbol->setLabel(fields.join(u','));
    UndoRecord record;
    record.TypeName = QStringLiteral("VDINSERT");
    record.Figure = symbol->record();
    UndoHistory().Records.push_back(record);

    frmProjectInventory w;
    w.Setup();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.ctlistItems->topLevelItemCount(), 3);
    EXPECT_EQ(w.ctlistItems->topLevelItem(1)->text(0).trimmed(), QStringLiteral("2"));
    ClickRow(w.ctlistItems, 1);
    {
        MessageAnswerer yes;
        QTest::keyClick(w.ctlistItems, Qt::Key_Delete);
        EXPECT_EQ(yes.Titles, QStringList{QStringLiteral("Delete Items")});
    }
    // Item 2 ("Up") went; "Absolute" and "Gone" moved down and are named by their new indexes.
    ASSERT_EQ(ProjectInventoryCount(), 3);
    EXPECT_EQ(FixedText(ProjectInventory()[2].Name), QStringLiteral("Absolute"));
    EXPECT_EQ(CurrentVersionInfo().INVENTORYINDEXSTRING, QStringLiteral("1;2"));
    EXPECT_EQ(CurrentVersionInfo().INVENTORYQUANTITYSTRING, QStringLiteral("1;3"));
    std::unique_ptr<engine::Figure> back = engine::CreateFigure(engine::ObjectKind::Insert);
    ASSERT_TRUE(back->restore(UndoHistory().Records.back().Figure).ok());
    EXPECT_EQ(back->Label().section(u',', 14, 14), QStringLiteral("3"));
    EXPECT_EQ(FixedText(ProjectInventory()[3].Name), QStringLiteral("Gone"));
}

// The one edit of a project item, from the panel and from this window: the panel's form offers
// the database write-back, the list's does not; either way Save writes the entry back and
// Cancel leaves it whole.
TEST_F(ProjectInventoryFilesTest, OneEditOfAProjectItemInEachForm)
{
    struct Case
    {
        const char *what;
        ProjectItemEditForm form;
        bool save;
        bool databaseButtonsShown;
    };
    const Case cases[] = {
        {"panel, saved", ProjectItemEditForm::Panel, true, true},
        {"panel, cancelled", ProjectItemEditForm::Panel, false, true},
        {"list, saved", ProjectItemEditForm::List, true, false},
        {"list, cancelled", ProjectItemEditForm::List, false, false},
    };
    for (const Case &c : cases) {
        const ProjectItem before = ProjectInventory()[1];
        const ProjectItem chosenElsewhere = ProjectInventory()[4];
        EditedProjectItem() = chosenElsewhere;
        bool shown[2] = {};
        bool wasOpen = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto *e = qobject_cast<frmDatabaseRecord *>(QApplication::activeModalWidget());
            if (!e)
                return;
            timer.stop();
            wasOpen = RecordEditorOpen();
            shown[0] = e->Command1[2]->isVisible();
            shown[1] = e->ctcmdUpdateInfo->isVisible();
            // My Cost (field 14) among the number rows.
            int number = 0;
            for (const EditorRow &row : ItemEditorRows(e->SetupType)) {
                if (row.Kind != EditorRowKind::Number)
                    continue;
                if (row.FieldCode == 14) {
                    QLineEdit *box = e->ctNEdit1[number];
                    box->selectAll();
                    QTest::keyClick(box, Qt::Key_Delete);
                    QTest::keyClicks(box, QStringLiteral("12.25"));
                    break;
                }
                ++number;
            }
            QTest::mouseClick(e->Command1[c.save ? 0 : 1], Qt::LeftButton);
        });
        timer.start(10);
        const ProjectItemEditResult r = EditProjectItem(nullptr, 1, c.form);
        EXPECT_TRUE(wasOpen) << c.what << ": the canvas keys rest while the editor is open";
        EXPECT_FALSE(RecordEditorOpen()) << c.what;
        EXPECT_EQ(shown[0], c.databaseButtonsShown) << c.what;
        EXPECT_EQ(shown[1], c.databaseButtonsShown) << c.what;
        EXPECT_EQ(r.Saved, c.save) << c.what;
        const bool same = std::memcmp(&before, &ProjectInventory()[1], sizeof(ProjectItem)) == 0;
        EXPECT_EQ(same, !c.save) << c.what;
        if (c.form == ProjectItemEditForm::List)
            EXPECT_EQ(std::memcmp(&EditedProjectItem(), &chosenElsewhere, sizeof(ProjectItem)), 0)
                << c.what << ": the item chosen before stays chosen";
        ProjectInventory()[1] = before;
    }
}
