// The Library Organizer window's viewer and row order, driven by real mouse and key events on
// fixture libraries: a choice shows the library's column once, the column scrolls a cell at a
// time, and the Up and Down buttons reorder the chosen libraries and what is saved.
#include "core/globals.h"
#include "libraries/frmlibrarymanager.h"
#include "libraries/librarybuild.h"
#include "libraries/organizers.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "support/testsupport.h"
#include "symbolfixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A power symbol drawing of item type `item` as the library build reads it.
void WriteSymbol(const QString &folder, const QString &file, int item, int sort)
{
    WriteFixtureSymbol(folder, file, item, sort, QStringLiteral("S%1_%2").arg(item).arg(sort),
                       QStringLiteral("Symbol %1").arg(sort),
                       QStringLiteral("1,0,0,0,0,One,1,2,\",\",0,0,0,0,One,1,2,\",\",0,0,0"));
}

// Receptacles (item type 2) with 8 symbols, Switches (3) with 3, Ceiling Lights (4) with 1.
const QList<std::pair<int, int>> Libraries{{2, 8}, {3, 3}, {4, 1}};

class LibraryViewer : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    testsupport::ScopedOverride<GlobalValues> globals{Globals()};
    frmLibraryManager w;
    QStringList told, asked;

    void SetUp() override
    {
        const QString power = dir.filePath("Symbols/Power");
        QDir().mkpath(power);
        Globals().LibrariesFolder = dir.filePath("Libraries");
        Globals().ProgramFilesFolder = dir.path();
        Globals().SymbolsFolder = dir.filePath("Symbols");
        Globals().DrawingToolLibraryCodes.clear();
        QDir().mkpath(Globals().LibrariesFolder);
        for (const auto &[item, count] : Libraries)
            for (int k = 1; k <= count; ++k)
                WriteSymbol(power, QStringLiteral("s%1_%2.vdf").arg(item).arg(k), item, k);
        LibraryBuildOptions o;
        o.SymbolsFolder = Globals().SymbolsFolder;
        o.LibrariesFolder = Globals().LibrariesFolder;
        o.LogPath = dir.filePath("log.txt");
        o.Folders[4][1] = QStringLiteral("Power");
        ASSERT_TRUE(BuildSymbolLibraryFiles(o).Result.ok());

        w.Tell = [this](const QString &text, const QString &) { told << text; };
        w.Ask = [this](const QString &text, const QString &, QMessageBox::StandardButtons) {
            asked << text;
            return QMessageBox::Yes;
        };
        ASSERT_EQ(w.Setup(1, 4), 0);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_EQ(w.ctListAvailable->count(), 3);
    }

    static QListWidgetItem *Row(QListWidget *list, int item)
    {
        const QString name = GETSYMBOLITEMNAMEFROMTYPE(1, 4, item, 1);
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    // A plain click on the row of library `item`.
    static void Click(QListWidget *list, int item)
    {
        QListWidgetItem *row = Row(list, item);
        ASSERT_NE(row, nullptr) << item;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
    }
    // The first figure of the viewer's drawing carries a mark: a reload would lose it.
    void Mark() { w.VDSubLibrary->document().Figures().item(0)->setLabel("mark"); }
    bool Marked() const
    {
        const engine::Document &doc = w.VDSubLibrary->document();
        return doc.Figures().count() > 0 && doc.Figures().item(0)->Label() == "mark";
    }
    void AddAll()
    {
        w.ctListAvailable->selectAll();
        QTest::mouseClick(w.cmdAdd, Qt::LeftButton);
        ASSERT_EQ(w.ctListSelected->count(), 3);
    }
    QList<int32_t> SavedItemTypes()
    {
        LibraryOrganizerRecord r;
        if (!ReadLibraryOrganizerRecord(LibraryOrganizerFilePath(), 1, r).ok())
            return {};
        QList<int32_t> types;
        for (int16_t t : r.ItemTypes)
            if (t > 0)
                types << t;
        return types;
    }
};

} // namespace

TEST_F(LibraryViewer, AChosenLibraryShowsItsSymbolsOnce)
{
    EXPECT_FALSE(w.picSubLibrary->isVisible());
    EXPECT_TRUE(w.lblViewerCaption->text().isEmpty());
    struct Case
    {
        int item;
        int count;
        bool scrolls;
    };
    for (const Case &c : {Case{2, 8, true}, Case{3, 3, false}, Case{4, 1, false}}) {
        SCOPED_TRACE(c.item);
        Click(w.ctListAvailable, c.item);
        EXPECT_EQ(w.Viewer().SymbolCount, c.count);
        EXPECT_EQ(w.Viewer().SubLibraryName, GETLIBRARYNAMEFROMCATEGORIES(1, 4, c.item));
        EXPECT_EQ(w.lblViewerCaption->text(), GETSYMBOLITEMNAMEFROMTYPE(1, 4, c.item, 1));
        EXPECT_TRUE(w.picSubLibrary->isVisible());
        EXPECT_TRUE(w.VDSubLibrary->isVisible());
        EXPECT_EQ(w.cmdSubLibScroll[0]->isVisible(), c.scrolls);
        EXPECT_EQ(w.cmdSubLibScroll[1]->isVisible(), c.scrolls);
        // One cell wide; as many cells high as fit, six at most.
        EXPECT_EQ(w.VDSubLibrary->width(), OrganizerViewer::CellPixels);
        EXPECT_EQ(w.VDSubLibrary->height(), OrganizerViewer::CellPixels * std::min(c.count, 6));
        // The keypad drawing holds a box, then one figure per symbol.
        EXPECT_EQ(w.VDSubLibrary->document().Figures().count(), c.count + 1);
        // The same library again keeps the viewer as it is.
        Mark();
        Click(w.ctListAvailable, c.item);
        EXPECT_TRUE(Marked());
    }

    // The arrow keys move to a row and show its library; the list keeps the focus.
    Click(w.ctListAvailable, 4);
    ASSERT_EQ(w.ctListAvailable->currentRow(), 0);
    QTest::keyClick(w.ctListAvailable, Qt::Key_Down);
    EXPECT_EQ(w.ctListAvailable->currentRow(), 1);
    EXPECT_EQ(w.Viewer().SymbolCount, 8);
    QTest::keyClick(w.ctListAvailable, Qt::Key_Up);
    EXPECT_EQ(w.Viewer().SymbolCount, 1);
    EXPECT_TRUE(w.ctListAvailable->hasFocus());
}

TEST_F(LibraryViewer, ADamagedLibraryLeavesTheBoxEmpty)
{
    Click(w.ctListAvailable, 3);
    ASSERT_EQ(w.Viewer().SymbolCount, 3);
    // Two bytes short of its records: the header check refuses it.
    QFile data(QDir(Globals().LibrariesFolder)
                   .filePath(GETLIBRARYNAMEFROMCATEGORIES(1, 4, 2) + QStringLiteral(".dat")));
    ASSERT_TRUE(data.open(QIODevice::ReadWrite));
    ASSERT_TRUE(data.resize(data.size() - 2));
    data.close();
    Click(w.ctListAvailable, 2);
    EXPECT_EQ(w.Viewer().SymbolCount, 0);
    EXPECT_TRUE(w.Viewer().SubLibraryName.isEmpty());
    EXPECT_TRUE(w.picSubLibrary->isVisible());
    EXPECT_FALSE(w.VDSubLibrary->isVisible());
    EXPECT_EQ(w.VDSubLibrary->document().Figures().count(), 0);
    // A sound library shows again.
    Click(w.ctListAvailable, 3);
    EXPECT_EQ(w.Viewer().SymbolCount, 3);
    EXPECT_TRUE(w.VDSubLibrary->isVisible());
}

TEST_F(LibraryViewer, TheColumnScrollsOneCellAtATimeWithinItsSymbols)
{
    Click(w.ctListAvailable, 2);
    ASSERT_EQ(w.Viewer().SymbolCount, 8);
    const double s = OrganizerViewer::CellSide;
    const double start = w.VDSubLibrary->ViewCenter().y();
    EXPECT_DOUBLE_EQ(start, 3 * s); // symbols 1 to 6, symbol 1 lowest
    // Already at the first symbol: the lower button does nothing.
    QTest::mouseClick(w.cmdSubLibScroll[1], Qt::LeftButton);
    EXPECT_DOUBLE_EQ(w.VDSubLibrary->ViewCenter().y(), start);
    // Two cells up reach symbol 8; a third press stays.
    for (double expected : {start + s, start + 2 * s, start + 2 * s}) {
        QTest::mouseClick(w.cmdSubLibScroll[0], Qt::LeftButton);
        EXPECT_DOUBLE_EQ(w.VDSubLibrary->ViewCenter().y(), expected);
    }
    QTest::mouseClick(w.cmdSubLibScroll[1], Qt::LeftButton);
    EXPECT_DOUBLE_EQ(w.VDSubLibrary->ViewCenter().y(), start + s);

    // The wheel neither zooms nor moves the column.
    const double height = w.VDSubLibrary->ViewSize();
    const QPointF centre = w.VDSubLibrary->ViewCenter();
    const QPointF at(18, 18);
    QWheelEvent wheel(at, w.VDSubLibrary->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.VDSubLibrary, &wheel);
    EXPECT_DOUBLE_EQ(w.VDSubLibrary->ViewSize(), height);
    EXPECT_EQ(w.VDSubLibrary->ViewCenter(), centre);
}

TEST_F(LibraryViewer, UpAndDownMoveTheChosenRowsAndTheSavedOrder)
{
    AddAll();
    // The chosen list keeps the available list's name order: Ceiling Lights, Receptacles,
    // Switches.
    ASSERT_EQ(w.ChosenItemTypes(), (QList<int32_t>{4, 2, 3}));
    Click(w.ctListSelected, 3);
    ASSERT_EQ(w.Viewer().SymbolCount, 3);
    Mark();
    EXPECT_TRUE(w.cmdUp->isEnabled());
    EXPECT_FALSE(w.cmdDown->isEnabled());
    QTest::mouseClick(w.cmdUp, Qt::LeftButton);
    EXPECT_EQ(w.ChosenItemTypes(), (QList<int32_t>{4, 3, 2}));
    EXPECT_EQ(w.ctListSelected->currentRow(), 1);
    EXPECT_TRUE(w.ctListSelected->item(1)->isSelected());
    EXPECT_TRUE(w.Modified());
    EXPECT_TRUE(w.cmdSave->isEnabled());
    QTest::mouseClick(w.cmdUp, Qt::LeftButton);
    EXPECT_EQ(w.ChosenItemTypes(), (QList<int32_t>{3, 4, 2}));
    // At the top: Up is off and does nothing.
    EXPECT_FALSE(w.cmdUp->isEnabled());
    w.MoveSelected(-1);
    EXPECT_EQ(w.ChosenItemTypes(), (QList<int32_t>{3, 4, 2}));
    // Moving keeps the viewer's library and drawing.
    EXPECT_TRUE(Marked());

    // Two selected rows move down together and stay selected.
    QTest::mouseClick(w.ctListSelected->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      w.ctListSelected->visualItemRect(w.ctListSelected->item(1)).center());
    ASSERT_EQ(w.ctListSelected->selectedItems().size(), 2);
    QTest::mouseClick(w.cmdDown, Qt::LeftButton);
    EXPECT_EQ(w.ChosenItemTypes(), (QList<int32_t>{2, 3, 4}));
    EXPECT_TRUE(w.ctListSelected->item(1)->isSelected());
    EXPECT_TRUE(w.ctListSelected->item(2)->isSelected());
    EXPECT_FALSE(w.ctListSelected->item(0)->isSelected());
    EXPECT_FALSE(w.cmdDown->isEnabled());

    w.txtOrganizerName->setText("Kitchen");
    w.NameEdited();
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    EXPECT_EQ(SavedItemTypes(), (QList<int32_t>{2, 3, 4}));
    EXPECT_FALSE(w.Modified());

    // Loaded again, the organizer lists its libraries in the saved order.
    frmLibraryManager again;
    again.Tell = [](const QString &, const QString &) {};
    ASSERT_EQ(again.Setup(1, 4), 0);
    again.ShowOrganizer(0);
    EXPECT_EQ(again.ChosenItemTypes(), (QList<int32_t>{2, 3, 4}));
}

TEST_F(LibraryViewer, ShowingAnotherOrganizerOrClearingHidesTheViewer)
{
    AddAll();
    w.txtOrganizerName->setText("All");
    w.NameEdited();
    w.SaveClicked();
    Click(w.ctListSelected, 2);
    ASSERT_TRUE(w.picSubLibrary->isVisible());
    QTest::mouseClick(w.cmdClear, Qt::LeftButton);
    EXPECT_FALSE(w.picSubLibrary->isVisible());
    EXPECT_TRUE(w.lblViewerCaption->text().isEmpty());
    // The library chosen again after a clear shows again.
    Click(w.ctListAvailable, 2);
    EXPECT_TRUE(w.picSubLibrary->isVisible());
    EXPECT_EQ(w.Viewer().SymbolCount, 8);
    // Enter in the available list adds its current row.
    QTest::keyClick(w.ctListAvailable, Qt::Key_Return);
    EXPECT_EQ(w.ChosenItemTypes(), (QList<int32_t>{2}));
}

TEST_F(LibraryViewer, EnterInTheNameBoxSavesAndNothingElse)
{
    AddAll();
    w.txtOrganizerName->setFocus();
    QTest::keyClicks(w.txtOrganizerName, QStringLiteral("Kitchen"));
    QTest::keyClick(w.txtOrganizerName, Qt::Key_Return);
    EXPECT_EQ(SavedItemTypes(), (QList<int32_t>{4, 2, 3}));
    ASSERT_EQ(w.ctListNames->count(), 1);
    // No button of the window answers Enter: no delete question came.
    EXPECT_TRUE(asked.isEmpty());
    // Enter again saves again: only the overwrite question comes.
    QTest::keyClick(w.txtOrganizerName, Qt::Key_Return);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("The library organizer 'Kitchen'")));
    EXPECT_EQ(w.ctListNames->count(), 1);
    EXPECT_TRUE(w.isVisible());
}
