// The library panels as the program connects them: a drag-size start hands its symbol to the
// measuring tool, whose measured length goes through the custom size dialog and the size file
// into a symbol cursor at the first drag point; a tool started from a library sets the
// properties panel up for that tool.
#include "canvas/canvasinput.h"
#include "canvas/drawingtools.h"
#include "canvas/keyhook.h"
#include "core/frmcustomsymbolsize.h"
#include "core/globals.h"
#include "core/startup.h"
#include "libraries/librarypanels.h"
#include "libraries/librarytilepanels.h"
#include "libraries/mainlibrarysymbols.h"
#include "plan/frmnewcircuit.h"
#include "plan/libraryfixture.h"
#include "plan/symbolplacement.h"
#include "plan/symbolsizes.h"
#include "platform/engine/figures.h"
#include "properties/drawingtoolproperties.h"
#include "support/testsupport.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// SetUp calls this before assigning MouseButtonDown, so the override set there lies over whatever
// hooks this installs instead of being replaced by them.
void InstallLibraryPanelHooks();

namespace {

// Subcategory and item type shared by the written library, the symbol record, the view state and
// the size-file record; the size lookup at the end of each case finds the record written at its
// start only because all four agree.
constexpr int32_t Sub = 4, Item = 9;

// Builds a dynamic symbol in main category 1 under Sub and Item: `sizes` becomes its
// DimensionSizeString and `value1Minimum` its Value1Minimum, while its name and category text are
// what the placement checks and the dialog title read back.
SymbolRecord PanelRecord(const QString &sizes, float value1Minimum)
{
    SymbolRecord r;
    r.SymbolVersion = 1;
    r.MainCategory = 1;
    r.SubCategory = Sub;
    r.ItemType = Item;
    // The size-file records in the first test are written and looked up with this same value 3
    // beside Sub and Item.
    r.Mode = 3;
    r.SymbolName = QStringLiteral("Panel");
    r.Description = QStringLiteral("Panel");
    r.IsDynamic = 1;
    r.Value1Minimum = value1Minimum;
    r.Value1Label = QStringLiteral("Width");
    r.Value2Label = QStringLiteral("Depth");
    r.DimensionSizeString = sizes;
    r.CategoryText = QStringLiteral("Panels");
    return r;
}

class LibraryPanelWiring : public ::testing::Test
{
protected:
    // Declared first, so it is created before every override and destroyed after them; it holds
    // the libraries folder and the size file.
    QTemporaryDir dir;
    testsupport::ScopedOverride<GlobalValues> globals{Globals()};
    testsupport::ScopedOverride<LibraryPanelSlots> panels{LibraryPanelSeam()};
    testsupport::ScopedOverride<LibraryPanelOverrides> panelsOverrides{LibraryPanelOverride()};
    testsupport::ScopedOverride<DrawingToolSlots> tools{DrawingToolSeam()};
    testsupport::ScopedOverride<NewCircuitDialogSlots> circuitDialog{NewCircuitDialogSeam()};
    testsupport::ScopedOverride<StartupSlots> steps{StartupSeam()};
    testsupport::ScopedOverride<std::function<int32_t()>> tileDrag{TileDragMainCategorySlot()};
    testsupport::ScopedOverride<LibraryViewState> view{MainLibraryView()};
    testsupport::ScopedOverride<LibrarySymbolStart> last{LastLibrarySymbolStart()};
    testsupport::ScopedOverride<DrawingToolState> tool{ActiveDrawingTool()};
    testsupport::ScopedOverride<SymbolPlacementState> placement{CurrentSymbolPlacement()};
    testsupport::ScopedOverride<QString> panelRecord{PropertiesPanelRecord()};
    // `library` is the base name writeLibrary returns; `data` is that library's .dat file in the
    // temporary folder, rewritten by each Start.
    QString library, data;

    void SetUp() override
    {
        // Both paths point into the temporary folder, so the libraries and remembered sizes a test
        // writes stay inside it.
        Globals().LibrariesFolder = dir.path();
        Globals().SymbolDynamicSizeFile = dir.filePath("Symbol Dynamic Size.dat");
        library = walltest::writeLibrary(dir.path(), Sub, Item, {{QStringLiteral("Panel")}});
        data = dir.filePath(library + QStringLiteral(".dat"));
        InstallLibraryPanelHooks();
        LibraryPanelOverride().MouseButtonDown = [] { return false; };
        // The view names the same category, subcategory, item type and library as the data file,
        // with symbol 1 hovered, as the panel would hold them when that symbol is started.
        LibraryViewState &v = MainLibraryView();
        v.MainCategory = 1;
        v.SubCategory = Sub;
        v.ItemType = Item;
        v.SubLibraryName = library;
        v.HoveredSymbol = 1;
        // Cleared so the tool assertions after a start can only pass because of that start.
        ActiveDrawingTool().toolCode = 0;
    }
    // A placing case leaves a symbol cursor behind; it is removed before the overrides go.
    void TearDown() override { RemoveSymbolCursor(); }
    // Starts symbol 1 of the fixture library at its first size entry.
    void Start(const QString &sizes, float value1Minimum = 0)
    {
        // A fatal assertion in this helper returns only from Start, so the caller still goes on to
        // its own checks.
        ASSERT_TRUE(
            WriteLibraryDataFile(data, 0, 0, {PanelRecord(sizes, value1Minimum)}, LibraryLayout())
                .ok());
        InsertSubLibrarySymbol(data, 1, 0, QString());
    }
};

} // namespace

TEST_F(LibraryPanelWiring, AMeasuredSizePlacesTheSymbolTheDragSizeToolStartedWith)
{
    // With this size entry the start below switches to SymbolSizeTool instead of placing the
    // symbol at once.
    const QString dragEntry = QStringLiteral("1,0,0,0,0,Drag,-2,0,,,0,0,2,0,Drag,-2,0,,,0,0,2");
    struct Case
    {
        const char *what;
        float value1Minimum; // not 0: the tool exchanges the two sizes
        bool cancel;
        double chosen1, chosen2; // what the dialog gives back (-999999: left as offered)
        bool placed;
        double first, second;            // the cursor's sizes
        double remembered1, remembered2; // the size file afterwards
    };
    // Each case starts from remembered sizes 12 and 36 and a measured 48. Typing both gives 50 by
    // 20 for cursor and file; -999999 for the second takes the offered 36; a nonzero minimum puts
    // 20, 50 in the cursor while the file keeps 50, 20; a cancel places nothing and leaves 12, 36.
    const Case cases[] = {
        {"both typed", 0, false, 50, 20, true, 50, 20, 50, 20},
        {"second left as offered", 0, false, 50, -999999, true, 50, 36, 50, 36},
        {"sizes exchanged", 1, false, 50, 20, true, 20, 50, 50, 20},
        {"cancelled", 0, true, 50, 20, false, 0, 0, 12, 36},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cursor and size file are cleared so no earlier case's placement or remembered sizes
        // reach this one.
        RemoveSymbolCursor();
        QFile::remove(Globals().SymbolDynamicSizeFile);
        int32_t n = 0;
        ASSERT_GT(WriteSymbolSizeRecord(Globals().SymbolDynamicSizeFile, n, Sub, Item, 3, 12, 36),
                  0);
        ActiveDrawingTool().toolCode = 0;
        Start(dragEntry, c.value1Minimum);
        ASSERT_EQ(ActiveDrawingTool().toolCode, SymbolSizeTool);
        // Starting only arms the tool: nothing is placed and no cursor exists until a length is
        // measured.
        EXPECT_FALSE(CurrentSymbolPlacement().Placing);
        EXPECT_EQ(SymbolCursor(), nullptr);
        // Whatever starts later, the tool keeps the symbol it began with.
        LastLibrarySymbolStart() = LibrarySymbolStart();

        QString title;
        double offered1 = 0, offered2 = 0;
        bool busyMeanwhile = false;
        // Runs instead of showing the dialog: records its title and offered sizes, notes whether
        // canvas and key handling are both held busy while it is up, then sets the answer fields.
        LibraryPanelOverride().RunCustomSizeDialog = [&](frmCustomSymbolSize &dialog) {
            title = dialog.windowTitle();
            offered1 = MeasurementTextToInches(dialog.Text1[0]->text());
            offered2 = MeasurementTextToInches(dialog.Text1[1]->text());
            busyMeanwhile = CanvasEventBusy() && KeyCommandBusy();
            dialog.PRV_Canceled = c.cancel;
            dialog.PRV_ReturnValue0 = c.chosen1;
            dialog.PRV_ReturnValue1 = c.chosen2;
        };
        DrawingToolSeam().DynamicSymbolSizeMeasured(QPointF(20, 30), 48);
        EXPECT_EQ(title, QStringLiteral("Custom Panel Size"));
        // Both busy flags must be set during the dialog and cleared once it returns, in the
        // cancelled case too.
        EXPECT_TRUE(busyMeanwhile);
        EXPECT_FALSE(CanvasEventBusy());
        EXPECT_FALSE(KeyCommandBusy());
        // The measured length first, the kind's remembered second size beside it.
        EXPECT_DOUBLE_EQ(offered1, 48);
        EXPECT_DOUBLE_EQ(offered2, 36);

        const SymbolPlacementState &p = CurrentSymbolPlacement();
        EXPECT_EQ(p.Placing, c.placed);
        EXPECT_EQ(SymbolCursor() != nullptr, c.placed);
        if (c.placed) {
            EXPECT_EQ(p.BlockName, QStringLiteral("Panel"));
            EXPECT_EQ(p.LibraryName, library);
            EXPECT_EQ(p.SubCategory, Sub);
            // Version and category text go on into the placed symbol's Label.
            EXPECT_EQ(p.SymbolVersion, 1.0f);
            EXPECT_EQ(p.CategoryText, QStringLiteral("Panels"));
            EXPECT_DOUBLE_EQ(p.FirstValue, c.first);
            EXPECT_DOUBLE_EQ(p.SecondValue, c.second);
        }
        double a = 0, b = 0;
        const QString sizes = Globals().SymbolDynamicSizeFile;
        // Looks the record up again by Sub, Item and 3; a read result of 0 is the success this
        // assertion needs.
        ASSERT_EQ(ReadSymbolSizeRecord(sizes, FindSymbolSizeRecord(sizes, Sub, Item, 3), a, b), 0);
        EXPECT_DOUBLE_EQ(a, c.remembered1);
        EXPECT_DOUBLE_EQ(b, c.remembered2);
    }
}

TEST_F(LibraryPanelWiring, AToolStartedFromALibrarySetsThePanelUpForIt)
{
    PropertiesPanelRecord().clear();
    // A wall symbol starts the wall tool.
    SymbolRecord wall =
        PanelRecord(QStringLiteral("1,0,0,0,0,Wall,1,0,,,0,0,0,0,Wall,1,0,,,0,0,0"), 0);
    // Subcategory, item type and mode differ from the panel record and IsDynamic is cleared; the
    // view below moves to the same subcategory and item type.
    wall.SubCategory = 1;
    wall.ItemType = 1;
    wall.Mode = 253;
    wall.IsDynamic = 0;
    ASSERT_TRUE(WriteLibraryDataFile(data, 0, 0, {wall}, LibraryLayout()).ok());
    MainLibraryView().SubCategory = 1;
    MainLibraryView().ItemType = 1;
    InsertSubLibrarySymbol(data, 1, 0, QString());
    ASSERT_EQ(ActiveDrawingTool().toolCode, WallTool);
    // The exact record text and title the panel must show once the wall tool is armed from the
    // library.
    EXPECT_EQ(PropertiesPanelRecord(), QStringLiteral("15,0"));
    EXPECT_EQ(PropertiesPanelTitle(), QStringLiteral("New Wall"));
}
