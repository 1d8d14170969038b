// The library panels on fixture libraries: the keypad's cells, hovering, its pop-up and
// scrolling, the sizes list, what a click on a symbol starts, the organizer boxes and window,
// and the tile grid of the Graphic Objects panel.
#include "canvas/canvasinput.h"
#include "canvas/drawingtools.h"
#include "core/frmcustomsymbolsize.h"
#include "core/globals.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "libraries/frmlibrarymanager.h"
#include "libraries/frmlibrarysymbolselection.h"
#include "libraries/librarybuild.h"
#include "libraries/librarypanels.h"
#include "libraries/librarytilepanels.h"
#include "libraries/mainlibrarysymbols.h"
#include "libraries/mainlibraryview.h"
#include "libraries/organizers.h"
#include "plan/symbolplacement.h"
#include "plan/symbolsizes.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"
#include "symbolfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// A symbol drawing as the library build reads it.
void WriteSymbol(const QString &folder, const QString &file, const QString &name, int item,
                 int sort, const QString &sizes, int dynamic = 0, int mode = 0)
{
    // The description is always the name followed by " description"; the hover test reads it back
    // as "Sym66 description".
    WriteFixtureSymbol(folder, file, item, sort, name, name + QStringLiteral(" description"), sizes,
                       dynamic, mode);
}

// A size string of US entries (the metric ones copy them): caption, first, second, text.
QString Sizes(const QList<std::tuple<QString, double, double>> &entries, double custom = 0)
{
    // Each entry becomes "0,caption,first,second" followed by a fixed quoted field, two zeros and
    // the custom value. For example, Sizes({{"One", 1, 2}}) begins "1,0,0,0,0,One,1,2," and then
    // repeats the same entry.
    QStringList us;
    for (const auto &[caption, a, b] : entries)
        us << QStringLiteral("0,%1,%2,%3,\",\",0,0,%4").arg(caption).arg(a).arg(b).arg(custom);
    const QString body = us.join(u',');
    // The leading count is the number of entries in one half only, not in both halves together.
    // The body is inserted twice, so the second half matches the first entry for entry.
    return QStringLiteral("%1,0,0,0,%2,%2").arg(entries.size()).arg(body);
}

// Reads a whole file so a test can compare its bytes before and after a step, proving that the
// step wrote nothing.
QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Sets up a symbol library of 37 drawings in a temporary folder and installs the library panels on
// a window. The class shares its name with a global function, so its members reach that function
// as ::LibraryPanelSeam(). Inside the class, the bare name would mean the class itself.
class LibraryPanelSeam : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Members are constructed in declaration order, so these wrappers take hold of the globals
    // before SetUp changes them. They are destroyed in reverse order, so the window below goes
    // first.
    testsupport::ScopedOverride<GlobalValues> globals{Globals()};
    testsupport::ScopedOverride<LibraryViewState> view{MainLibraryView()};
    testsupport::ScopedOverride<LibraryPanelSlots> services{::LibraryPanelSeam()};
    testsupport::ScopedOverride<LibraryPanelOverrides> servicesOverrides{LibraryPanelOverride()};
    testsupport::ScopedOverride<SymbolPlacementState> placement{CurrentSymbolPlacement()};
    testsupport::ScopedOverride<std::function<QWidget *()>> under{WidgetUnderPointerOverride()};
    // This relies on dir being declared, and so constructed, before this member.
    QString libraries = dir.filePath("Libraries");
    QWidget window;
    QWidget *panel = nullptr;
    QWidget *outside = nullptr;
    QWidget *pointer = nullptr;
    // Read when the fixture is constructed, before SetUp sets the level to 2, so that TearDown can
    // put the original value back.
    int lockLevel = CurrentVersionInfo().EDITLOCKLEVEL;

    void SetUp() override
    {
        const QString power = dir.filePath("Symbols/Power");
        QDir().mkpath(power);
        QDir().mkpath(libraries);
        Globals().LibrariesFolder = libraries;
        Globals().ProgramFilesFolder = dir.path();
        Globals().SymbolsFolder = dir.filePath("Symbols");
        // The locked-project test lowers this to 1 to get a keypad that ignores hovering. Level 2
        // is the level at which the other tests see a working keypad.
        CurrentVersionInfo().EDITLOCKLEVEL = 2;
        // Entry 2 ("Large", 5 and 6) is the size the click test asks for, and it expects
        // FirstValue 5 and SecondValue 6.
        const QString three = Sizes({{"Small", 1, 2}, {"Medium", 3, 4}, {"Large", 5, 6}});
        // Item types 65 'A' ... 69 'E', and 32 (a blank) and 9 (a tab): one cell each.
        int n = 0;
        // n numbers the files s0.vdf to s6.vdf, one for each item type.
        for (int item : {65, 66, 67, 68, 69, 32, 9})
            WriteSymbol(power, QStringLiteral("s%1.vdf").arg(n++),
                        QStringLiteral("Sym%1").arg(item), item, 1, three);
        // 30 symbols of item type 70 for the pop-up's column.
        for (int k = 0; k < 30; ++k)
            WriteSymbol(power, QStringLiteral("f%1.vdf").arg(k), QStringLiteral("F%1").arg(k), 70,
                        k, three);
        // The build reads the drawings written above from the Power folder named in Folders[4][1].
        // It writes the Lib_1_4_<item> files (.dat, _lib.vdf, _cache.vdf) that the tests open. An
        // ASSERT failing in SetUp skips the test body.
        LibraryBuildOptions o;
        o.SymbolsFolder = Globals().SymbolsFolder;
        o.LibrariesFolder = libraries;
        o.LogPath = dir.filePath("log.txt");
        o.Folders[4][1] = QStringLiteral("Power");
        ASSERT_TRUE(BuildSymbolLibraryFiles(o).Result.ok());

        // The panel's top edge at y 500 is where the popup test expects the popup's bottom to sit.
        // outside is a widget away from both the panel and the popup, used as the thing under the
        // pointer once it has left.
        window.resize(800, 600);
        panel = new QWidget(&window);
        panel->setGeometry(0, 500, 300, 60);
        outside = new QWidget(&window);
        outside->setGeometry(400, 0, 50, 50);
        // The lambda captures this, so each call returns whatever the test last stored in pointer.
        // This lets the leave watches be driven without real mouse moves.
        WidgetUnderPointerOverride() = [this] { return pointer; };
        InstallLibraryPanels(panel, nullptr, nullptr);
        window.show();
    }
    void TearDown() override
    {
        // The keypad is deleted explicitly here, before the members are destroyed. The global
        // flags that tests set are reset so later tests start from rest.
        delete Keypad();
        CurrentVersionInfo().EDITLOCKLEVEL = lockLevel;
        SymbolPlacementStarting() = false;
        ActiveDrawingTool().toolCode = 0;
    }
    // There is no null check; Keypad() is valid only between SetUp and TearDown.
    MainLibraryPanel &keypad() { return *Keypad(); }
    // Points at the middle of keypad position b.
    void hover(int b)
    {
        // For example, with a cell size of 10, hover(2) points at x 15. KeypadPositionAtX maps any
        // x from 10 up to just below 20 to position 2.
        const double c = MainLibraryLayout().MainCellSize;
        keypad().HoverAt((b - 0.5) * c, 5);
    }
    // Collects the title and text of each message shown during a test, for checks such as the
    // "Library Error" one.
    MessageAnswerer answerer;
};

} // namespace

// KeypadPositionAtX gives floor(x / width) + 1 when that lies from 1 to the shown count, and 0
// otherwise. With width 10, x 39.9 gives 4, while x 40 would be 5, past 4 shown cells, so it gives
// 0. A huge x such as 1e12 also gives 0 rather than a wrapped position.
TEST(LibraryPanelLookUps, PositionsCellsAndTiles)
{
    struct XCase
    {
        double x;
        int32_t expected;
    };
    // Cell width 10, 4 cells shown.
    for (const XCase &c : std::initializer_list<XCase>{
             {-0.5, 0}, {0, 1}, {9.99, 1}, {10, 2}, {39.9, 4}, {40, 0}, {1e12, 0}})
        EXPECT_EQ(KeypadPositionAtX(c.x, 10, 4), c.expected) << c.x;
    // A cell width of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(KeypadPositionAtX(5, 0, 4), 0);

    // A column of 30 symbols, 12 in view with symbol 1 lowest: the view is 120 high, centred
    // at 60; scrolled up by 5 cells it shows symbols 6 to 17.
    struct YCase
    {
        double centre, y;
        int32_t expected;
    };
    for (const YCase &c : std::initializer_list<YCase>{{60, 5, 1},
                                                       {60, 119, 12},
                                                       {60, 121, 0},
                                                       {60, -1, 0},
                                                       {110, 55, 6},
                                                       {110, 45, 0},
                                                       {110, 169, 17}}) {
        // Worked case: with centre 110 and height 120, the view spans y 50 to 170. y 55 gives
        // floor(55 / 10) + 1 = 6, y 45 lies below the view and gives 0, and y 169 gives 17.
        EXPECT_EQ(SubLibraryCellAtY(c.centre, 120, 10, 30, 12, c.y), c.expected)
            << c.centre << " " << c.y;
    }

    // Tiles of 100 in 2 columns, 7 tiles; edges count to the tile before.
    struct TCase
    {
        int x, y, expected;
    };
    // The results follow (ceil(y / 100) - 1) * 2 + ceil(x / 100), and 0 is returned when the
    // column passes 2 or the index passes 7. So x 100 is column 1, x 101 is column 2, and x 0
    // gives column 0, hence no tile. (50, 350) is row 4, column 1, giving tile 7; (150, 350) would
    // be 8, past the count, so 0.
    for (const TCase &c : std::initializer_list<TCase>{{50, 50, 1},
                                                       {150, 50, 2},
                                                       {50, 150, 3},
                                                       {150, 350, 0},
                                                       {50, 350, 7},
                                                       {250, 50, 0},
                                                       {100, 50, 1},
                                                       {101, 50, 2},
                                                       {50, 100, 1},
                                                       {0, 50, 0}})
        EXPECT_EQ(TileIndexAtPoint(100, 2, 7, c.x, c.y), c.expected) << c.x << "," << c.y;

    // Both cases scale by 90 over the larger side: 200x100 becomes 0.45 * 100 = 45 high, and
    // 100x200 becomes 0.45 * 200 = 90 high.
    EXPECT_EQ(ThumbnailHeight(200, 100, 90), 45);
    EXPECT_EQ(ThumbnailHeight(100, 200, 90), 90);
}

// Four records are appended, one of them in sub category 5. Loading sub category 4 must leave that
// one out and sort the rest by name.
TEST(OrganizerRows, ComboRowsFollowNamesAndKeepTheirCodeStrings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Library Organizer.dat");
    auto add = [&](const QString &name, const QString &codes, int sub = 4) {
        LibraryOrganizerRecord r;
        r.MainCategory = 1;
        r.SubCategory = sub;
        r.OrganizerName = name;
        r.ItemTypes = CodeStringToItemTypes(codes);
        r.Marker = OrganizerMarker;
        ASSERT_TRUE(WriteLibraryOrganizerRecord(path, 0, r).ok());
    };
    add("b", "BB");
    add("a", "AA");
    add("other", "ZZ", 5);
    add("All", "CC");
    QList<OrganizerRow> rows;
    IdTextList list;
    ASSERT_TRUE(LoadLibraryOrganizerRows(path, 1, 4, true, rows, list).ok());
    QStringList texts;
    for (const OrganizerRow &r : rows)
        texts << r.Text;
    // "a", "All", "b" is a case-insensitive order. A plain code-point order would put "All" first.
    EXPECT_EQ(texts, (QStringList{"a", "All", "b"}));
    // Each row reaches its own code string through its id, whatever the file order.
    QStringList codes;
    for (const OrganizerRow &r : rows)
        codes << list.Texts[FindIdTextListEntry(list, r.Id)];
    EXPECT_EQ(codes, (QStringList{"AA", "CC", "BB"}));
    // "a" was the second record written, so record numbers count from 1 in file order.
    EXPECT_EQ(rows[0].RecordNumber, 2);
    EXPECT_EQ(FindListRowById(rows, rows[2].Id), 2);
    EXPECT_EQ(FindListRowById(rows, 99), -1);
    EXPECT_EQ(FindOrganizerListEntry(rows, list, "BB", false), 2);
    // With the last argument true, a code string that no row has falls back to row 1, the "All"
    // row. With false it gives -1.
    EXPECT_EQ(FindOrganizerListEntry(rows, list, "QQ", true), 1);
    EXPECT_EQ(FindOrganizerListEntry(rows, list, "QQ", false), -1);
    // "b" lands before "C" here. In code-point order 'C' sorts before 'b', so this shows the
    // comparison ignores case.
    EXPECT_EQ(InsertListRowSorted({"a", "C"}, "b"), 1);
    EXPECT_EQ(InsertListRowSorted({"a", "C"}, "d"), 2);
}

TEST_F(LibraryPanelSeam, OrderStringsShowCellsInTheirOrder)
{
    // The keypad loads main category 1, sub category 4, from the library built in SetUp.
    keypad().Show(1, 4);
    ASSERT_GT(MainLibraryLayout().MainCellSize, 0);
    struct Case
    {
        QString order;
        QList<int> types; // item types of positions 1, 2, ...
    };
    const std::vector<Case> cases{
        {"", {}},
        {"   ", {}},      // only blanks count as empty
        {" A", {32, 65}}, // yet a blank is item type 32
        {"BA", {66, 65}},
        {"AXC", {65, 67}},         // an unknown code is skipped
        {"ABA", {0, 66, 65}},      // a repeated code moves the cell; its first place stays empty
        {QString("\tA"), {9, 65}}, // a tab is item type 9
    };
    for (const Case &c : cases) {
        // The second argument is the strip's scroll position; 0 leaves it at the start.
        keypad().Arrange(c.order, 0);
        QList<int> shown;
        for (int b = 1; b <= MainLibraryView().ShownCells; ++b) {
            // 0 means an empty position. Any other value indexes MainLibrarySymbols, whose slot 0
            // is never a cell.
            const int cell = FindKeypadCellByPosition(b);
            shown << (cell ? MainLibrarySymbols()[cell].ItemType : 0);
        }
        EXPECT_EQ(shown, c.types) << c.order.toStdString();
        EXPECT_EQ(MainLibraryView().OrderString, c.order);
        // Hidden cells stay hidden.
        for (size_t i = 1; i < MainLibrarySymbols().size(); ++i) {
            const auto *f =
                keypad().view()->document().FindFromHandle(MainLibrarySymbols()[i].InsertHandle);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->isDrawn(), MainLibrarySymbols()[i].Position > 0);
        }
    }
}

TEST_F(LibraryPanelSeam, HoverHighlightsOpensThePopupAndTheLeaveWatchClosesAll)
{
    // "ABF" fills positions 1 to 3 with item types 65, 66 and 70. Position 4 exists only as a
    // place past the last cell.
    keypad().Show(1, 4);
    keypad().Arrange("ABF", 0);
    // Left of the strip, past the last cell: nothing.
    keypad().HoverAt(-1, 5);
    EXPECT_EQ(MainLibraryView().HighlightedCell, 0);
    hover(4);
    EXPECT_EQ(MainLibraryView().HighlightedCell, 0);
    EXPECT_FALSE(keypad().PopupTimer.isActive());

    hover(2);
    const LibraryViewState &v = MainLibraryView();
    EXPECT_EQ(v.HoveredPosition, 2);
    EXPECT_EQ(v.HighlightedPosition, 2);
    EXPECT_EQ(v.HoveredItemType, 66);
    EXPECT_EQ(MainLibrarySymbols()[v.HighlightedCell].ItemType, 66);
    EXPECT_EQ(v.HoveredDescription, QStringLiteral("Sym66 description"));
    // Figure 0 of the keypad's document is the highlight, and it becomes drawn on a hover.
    EXPECT_TRUE(keypad().view()->document().Figures().item(0)->isDrawn());
    EXPECT_TRUE(keypad().PopupTimer.isActive());
    // The test calls PopupTick and LeaveTick directly rather than waiting out these delays in
    // milliseconds.
    EXPECT_EQ(keypad().PopupTimer.interval(), 350);
    EXPECT_EQ(keypad().LeaveTimer.interval(), 2200);

    // The tick opens the popup for the hovered cell and loads its sub library, Lib_1_4_66, which
    // holds one symbol.
    keypad().PopupTick();
    EXPECT_TRUE(keypad().popup()->isVisible());
    EXPECT_EQ(v.SubLibraryName, QStringLiteral("Lib_1_4_66"));
    EXPECT_EQ(v.SymbolCount, 1);

    // Another cell closes the pop-up at once and opens its own after the delay.
    hover(3);
    EXPECT_FALSE(keypad().popup()->isVisible());
    EXPECT_EQ(v.HoveredItemType, 70);
    keypad().PopupTick();
    EXPECT_TRUE(keypad().popup()->isVisible());

    // The watch keeps everything while the pointer is on the pop-up, closes all once it left.
    pointer = keypad().popup()->view();
    keypad().LeaveTick();
    EXPECT_TRUE(keypad().LeaveTimer.isActive());
    EXPECT_TRUE(keypad().popup()->isVisible());
    pointer = outside;
    // Once the pointer is on outside, one tick closes the popup, clears the highlighted cell and
    // hides the highlight figure.
    keypad().LeaveTick();
    EXPECT_FALSE(keypad().popup()->isVisible());
    EXPECT_EQ(v.HighlightedCell, 0);
    EXPECT_FALSE(keypad().view()->document().Figures().item(0)->isDrawn());
}

TEST_F(LibraryPanelSeam, ALockedProjectShowsNoKeypadAndIgnoresHovering)
{
    keypad().Show(1, 4);
    keypad().Arrange("AB", 0);
    // The lock is lowered after the keypad was arranged, so even an existing keypad stops reacting
    // to hovering.
    CurrentVersionInfo().EDITLOCKLEVEL = 1;
    hover(1);
    EXPECT_EQ(MainLibraryView().HighlightedCell, 0);
    ClearMainLibrary();
    // With the lock at 1, Show loads nothing: there is no library name, and only the unused slot 0
    // remains.
    keypad().Show(1, 4);
    EXPECT_TRUE(MainLibraryView().KeypadLibraryName.isEmpty());
    EXPECT_EQ(MainLibrarySymbols().size(), 1u);
}

TEST_F(LibraryPanelSeam, PopupOfThirtySymbolsScrollsAndTwelveFitWithoutButtons)
{
    keypad().Show(1, 4);
    // Position 1 holds the one-symbol library 65 and position 2 the 30-symbol library 70.
    keypad().Arrange("AF", 0);
    hover(1);
    keypad().PopupTick();
    SubLibraryPopup &popup = *keypad().popup();
    EXPECT_FALSE(popup.scrollButton(0)->isVisibleTo(&popup));
    // Each symbol takes 40 pixels and the frame 8 more. One symbol fits, so no scroll buttons are
    // shown.
    EXPECT_EQ(popup.height(), 40 * 1 + 8);

    hover(2);
    keypad().PopupTick();
    ASSERT_TRUE(popup.isVisible());
    EXPECT_TRUE(popup.scrollButton(0)->isVisibleTo(&popup));
    // Thirty symbols need the buttons. Only 12 rows are shown, and the height grows by both
    // buttons.
    EXPECT_EQ(popup.height(), 40 * 12 + 8 + 2 * popup.scrollButton(0)->height());
    // The frame stands on the keypad panel's top edge.
    EXPECT_EQ(popup.y() + popup.height(), 500);
    // Symbol 1 is lowest; the down button cannot go further, the up button goes to 19..30.
    const double s = MainLibraryLayout().SubCellSize;
    // The lookup is computed from the popup view's current centre and height, so it follows every
    // scroll.
    auto cellAt = [&](double y) {
        return SubLibraryCellAtY(popup.view()->ViewCenter().y(), popup.view()->ViewSize(), s, 30,
                                 12, y);
    };
    EXPECT_EQ(cellAt(5), 1);
    const QPointF start = popup.view()->ViewCenter();
    // Direction 1 moves towards symbol 1. Symbol 1 is already lowest, so the view must not move.
    popup.Scroll(1);
    EXPECT_EQ(popup.view()->ViewCenter(), start);
    // The loop takes more steps than needed. The view has to stop at the top end rather than run
    // past it.
    for (int i = 0; i < 25; ++i)
        popup.Scroll(0);
    EXPECT_EQ(cellAt(295), 30);
    EXPECT_EQ(cellAt(185), 19);
    EXPECT_EQ(cellAt(175), 0);
}

TEST_F(LibraryPanelSeam, DamagedLibraryGivesAMessageAndNoPopup)
{
    keypad().Show(1, 4);
    keypad().Arrange("A", 0);
    // A single appended byte changes the cache file's length, and that is enough for the popup's
    // load to refuse it.
    QFile f(QDir(libraries).filePath("Lib_1_4_65_cache.vdf"));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("x");
    f.close();
    hover(1);
    keypad().PopupTick();
    EXPECT_FALSE(keypad().popup()->isVisible());
    ASSERT_EQ(answerer.Texts.size(), 1);
    EXPECT_EQ(answerer.Titles[0], QStringLiteral("Library Error"));
    EXPECT_TRUE(answerer.Texts[0].contains("Lib_1_4_65_cache.vdf"));
    // The failed load leaves the symbol count at 0 and does not keep the previous library's count.
    EXPECT_EQ(MainLibraryView().SymbolCount, 0);
}

TEST_F(LibraryPanelSeam, HeldScrollButtonStepsAfterDelaysAndStopsAtTheEnd)
{
    // Six cells do not fit 60 pixels, so the keypad shows its scroll buttons and the strip starts
    // just right of the left one.
    panel->resize(60, 60);
    keypad().resize(60, 60);
    keypad().Show(1, 4);
    keypad().Arrange("ABCDEF", 0);
    QWidget *strip = keypad().strip();
    ASSERT_TRUE(keypad().scrollButton(1)->isVisibleTo(&keypad()));
    EXPECT_EQ(strip->x(), KeypadScrollButtonWidth);
    // This is one cell's width in pixels, truncated to an int, and it is the distance of each
    // scroll step.
    const int cell =
        static_cast<int>(MainLibraryLayout().MainCellSize / keypad().view()->PixelSize());
    // A press steps once at once and then starts the repeat timer with a first delay of 300 ms.
    keypad().ScrollPress(1);
    EXPECT_EQ(strip->x(), KeypadScrollButtonWidth - cell);
    EXPECT_EQ(keypad().RepeatTimer.interval(), 300);
    keypad().RepeatTick();
    // After the first repeat, the delay drops to 150 ms for the following steps.
    EXPECT_EQ(keypad().RepeatTimer.interval(), 150);
    EXPECT_EQ(strip->x(), KeypadScrollButtonWidth - 2 * cell);
    // Twenty ticks are more than the strip can move. The extra ticks must leave it at its end
    // rather than push it further.
    for (int i = 0; i < 20; ++i)
        keypad().RepeatTick();
    // The strip's right edge stops at the right button.
    EXPECT_EQ(strip->x() + strip->width(), keypad().width() - KeypadScrollButtonWidth);
    // The scroll position kept in the view state always equals the strip's x, and that value is
    // what gets stored.
    EXPECT_EQ(MainLibraryView().ScrollPosition, strip->x());
    keypad().ScrollRelease();
    EXPECT_FALSE(keypad().RepeatTimer.isActive());
    // A stored position is applied as it is; a strip that fits has no buttons.
    keypad().Arrange("ABCDEF", -7);
    EXPECT_EQ(strip->x(), -7);
    keypad().Arrange("A", 0);
    // Once the strip fits, the buttons hide and the strip goes back to x 0, whatever position was
    // stored before.
    EXPECT_FALSE(keypad().scrollButton(0)->isVisibleTo(&keypad()));
    EXPECT_EQ(strip->x(), 0);
}

TEST_F(LibraryPanelSeam, SizesListMarksTheLastSizeAndMapsRowsToEntries)
{
    SymbolSizesList &list = *keypad().sizes();
    const QString sizes = Sizes({{"Small", 1, 2}, {"", 3, 4}, {"Large", 5, 6}});
    QString usList;
    // BuildSizeList gives 0 here and fills usList with the US entries.
    ASSERT_EQ(BuildSizeList(sizes, usList, 0), 0);
    // FillFixed returns the number of rows it made, 2. Its third argument, 2, names the last size
    // used, which gets underlined.
    EXPECT_EQ(list.FillFixed(usList, "Title", 2, 0), 2);
    // The entry without caption has no row, yet the rows keep their entries.
    EXPECT_EQ(list.RowEntries(), (QList<int32_t>{0, 2}));
    EXPECT_TRUE(list.list()->item(1)->font().underline());
    EXPECT_FALSE(list.list()->item(0)->font().underline());
    EXPECT_EQ(list.caption()->text(), QStringLiteral("Title"));
    // Near the right and bottom edges the list opens left of the pop-up and moves up.
    SubLibraryPopup &popup = *keypad().popup();
    // The popup is placed near the window's right and bottom edges (800 by 600), so there is no
    // room for the list to its right or below it.
    popup.setGeometry(780, 550, 46, 48);
    list.Place(popup);
    EXPECT_EQ(list.x(), 780 - list.width());
    // The list keeps at least 5 pixels between its bottom and the window's bottom edge.
    EXPECT_LE(list.y() + list.height(), 600 - 5);
    // Leaving the list for its watch clears the chosen row.
    list.list()->setCurrentRow(1);
    pointer = outside;
    // When the pointer is outside, one watch tick clears the chosen row to -1.
    list.LeaveTick();
    EXPECT_EQ(list.list()->currentRow(), -1);
}

TEST_F(LibraryPanelSeam, TheSizesListOfAProjectListsTheEntriesItsClicksPlace)
{
    // A door whose US entries (three widths, custom, drag) differ from its metric ones.
    const QString power = dir.filePath("Symbols/Power");
    // The US half has five entries: three door widths, then a custom entry and a drag entry, both
    // with -2 as their values. The metric half has one door width, custom and drag.
    const QString us = QStringLiteral("1,Door,4.5,28,\" Wall,\" Wide,1,0,0,"
                                      "1,Door,4.5,32,\" Wall,\" Wide,1,0,0,"
                                      "1,Door,4.5,36,\" Wall,\" Wide,1,0,0,"
                                      "1,Custom Size...,-2,-2,,,0,0,1,"
                                      "1,Drag Size,-2,-2,,,0,0,2");
    const QString metric = QStringLiteral("1,Door,3.937,31.4961,mm,mm,1,0,0,"
                                          "1,Custom Size...,-2,-2,,,0,0,1,"
                                          "1,Drag Size,-2,-2,,,0,0,2");
    // The last two arguments make the door dynamic and mode 1. Its item type 2 gives the file
    // Lib_1_4_2.dat.
    WriteSymbol(power, "door.vdf", "Door", 2, 1, "5,0,0,0," + us + "," + metric, 1, 1);
    // The library is built again so that the door joins the symbols from SetUp.
    LibraryBuildOptions o;
    o.SymbolsFolder = Globals().SymbolsFolder;
    o.LibrariesFolder = libraries;
    o.LogPath = dir.filePath("log.txt");
    o.Folders[4][1] = QStringLiteral("Power");
    ASSERT_TRUE(BuildSymbolLibraryFiles(o).Result.ok());
    testsupport::ScopedOverride<ProjectInfo> info{CurrentProjectInfo()};
    testsupport::ScopedOverride<DrawingToolState> tool{ActiveDrawingTool()};
    // The placement a click began: its symbol and sizes.
    const SymbolPlacementState &started = CurrentSymbolPlacement();
    ::LibraryPanelOverride().MouseButtonDown = [] { return false; };
    ::LibraryPanelOverride().RunCustomSizeDialog = [](frmCustomSymbolSize &dialog) {
        dialog.PRV_Canceled = false;
        dialog.PRV_ReturnValue0 = 6.5;
        dialog.PRV_ReturnValue1 = 40;
    };
    // Opens the door's sizes list as a pointer resting on it does, and clicks row `row`.
    const auto clickRow = [&](int row) {
        ActiveDrawingTool().toolCode = 0;
        keypad().Show(1, 4);
        // QChar(2) is the code of item type 2, so the keypad's only cell is the door.
        keypad().Arrange(QString(QChar(2)), 0);
        keypad().HoverAt(-10, 5); // the pointer comes from outside the cells each time
        hover(1);
        keypad().PopupTick();
        // This is set by hand, as the pointer resting on the popup's first symbol would set it,
        // before the sizes tick opens that symbol's list.
        MainLibraryView().HoveredSymbol = 1;
        keypad().popup()->SizesTick();
        QListWidget *list = keypad().sizes()->list();
        EXPECT_TRUE(keypad().sizes()->isVisible());
        // An empty result makes the ASSERT on the row count fail and print nothing, instead of
        // clicking a row that is not there.
        if (row >= list->count())
            return QStringList();
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        // The symbol cursor and placement of the previous click are dropped, so the checks below
        // only see this click.
        RemoveSymbolCursor();
        CurrentSymbolPlacement() = SymbolPlacementState();
        // The list lays out its items before visualItemRect is read, so the click lands on the
        // intended row.
        list->doItemsLayout();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        return rows;
    };
    struct Case
    {
        int scale; // 0 US, 1 metric
        int row;
        double first, second;
        int toolCode;
    };
    const Case cases[] = {
        {0, 0, 4.5, 28, 0},        {0, 2, 4.5, 36, 0}, {0, 3, 6.5, 40, 0}, {0, 4, 0, 0, 19},
        {1, 0, 3.937, 31.4961, 0}, {1, 1, 6.5, 40, 0}, {1, 2, 0, 0, 19},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " row " << c.row);
        // 0 selects the US entries and 1 the metric ones, so the same door lists 5 rows in one
        // case and 3 in the other.
        CurrentProjectInfo().MEASUREMENTSCALE = c.scale;
        const QStringList rows = clickRow(c.row);
        ASSERT_EQ(rows.size(), c.scale == 0 ? 5 : 3) << rows.join('|').toStdString();
        EXPECT_TRUE(rows.last().trimmed().startsWith(QStringLiteral("Drag Size")));
        EXPECT_EQ(ActiveDrawingTool().toolCode, c.toolCode);
        // The case whose tool code matches SymbolSizeTool takes this branch, where the click
        // starts no block.
        if (c.toolCode == SymbolSizeTool) {
            EXPECT_TRUE(started.BlockName.isEmpty()); // the drag tool places it
        } else {
            EXPECT_EQ(started.BlockName, QStringLiteral("Door"));
            EXPECT_DOUBLE_EQ(started.FirstValue, c.first);
            EXPECT_DOUBLE_EQ(started.SecondValue, c.second);
        }
        SymbolRecord r;
        // Every click writes its row to the door's record. The entry without a size, the drag one,
        // is stored as well.
        ASSERT_TRUE(ReadLibrarySymbolRecord(QDir(libraries).filePath("Lib_1_4_2.dat"), 1, r).ok());
        EXPECT_EQ(r.LastSizeIndex, c.row);
    }
}

TEST_F(LibraryPanelSeam, ClickOnASymbolStartsItAndRemembersTheSize)
{
    keypad().Show(1, 4);
    keypad().Arrange("A", 0);
    hover(1);
    keypad().PopupTick();
    // The data file holds the symbol records, whose last-size field is written. The _lib.vdf
    // drawing is read to show that a click leaves it untouched.
    const QString data = QDir(libraries).filePath("Lib_1_4_65.dat");
    const QByteArray keypadBytes = FileBytes(QDir(libraries).filePath("Lib_1_4_65_lib.vdf"));
    const SymbolPlacementState &started = CurrentSymbolPlacement();
    ::LibraryPanelOverride().MouseButtonDown = [] { return true; };
    MainLibraryView().HoveredSymbol = 1;
    // The arguments are symbol 1 and size entry 2, which is "Large" (5 by 6) in the sizes built by
    // SetUp.
    InsertSubLibrarySymbol(data, 1, 2, QString());
    EXPECT_EQ(started.BlockName, QStringLiteral("Sym65"));
    EXPECT_EQ(started.MainCategory, 1);
    EXPECT_EQ(started.SubCategory, 4);
    EXPECT_EQ(started.ItemType, 65);
    EXPECT_EQ(started.FirstValue, 5);
    EXPECT_EQ(started.SecondValue, 6);
    EXPECT_TRUE(LastLibrarySymbolStart().Placing);
    EXPECT_EQ(started.SubLibraryIndex, 1);
    // The placement-starting flag holds until the button comes up.
    EXPECT_TRUE(SymbolPlacementStarting());
    // The release goes to another widget. The events are processed so the flag can drop without a
    // click on the keypad.
    QTest::mouseRelease(outside, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(SymbolPlacementStarting());
    SymbolRecord r;
    ASSERT_TRUE(ReadLibrarySymbolRecord(data, 1, r).ok());
    EXPECT_EQ(r.LastSizeIndex, 2);
    EXPECT_EQ(FileBytes(QDir(libraries).filePath("Lib_1_4_65_lib.vdf")), keypadBytes);

    // A caption picks its entry; a symbol outside the library writes nothing and starts nothing.
    InsertSubLibrarySymbol(data, 1, 0, QStringLiteral(" medium "));
    ASSERT_TRUE(ReadLibrarySymbolRecord(data, 1, r).ok());
    EXPECT_EQ(r.LastSizeIndex, 1);
    const QByteArray before = FileBytes(data);
    RemoveSymbolCursor();
    CurrentSymbolPlacement() = SymbolPlacementState();
    // The library holds one symbol, so symbol numbers 2 and 0 lie outside it. Neither write nor
    // start may happen.
    InsertSubLibrarySymbol(data, 2, 0, QString());
    InsertSubLibrarySymbol(data, 0, 0, QString());
    EXPECT_EQ(FileBytes(data), before);
    EXPECT_TRUE(started.BlockName.isEmpty());
}

TEST_F(LibraryPanelSeam, ClickWithNothingHoveredStartsNothing)
{
    keypad().Show(1, 4);
    keypad().Arrange("A", 0);
    hover(1);
    keypad().PopupTick();
    MainLibraryView().HoveredSymbol = 0;
    // Choose with HoveredSymbol at 0 returns without starting a placement.
    keypad().popup()->Choose();
    EXPECT_TRUE(CurrentSymbolPlacement().BlockName.isEmpty());
}

class OrganizerWindow : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    testsupport::ScopedOverride<GlobalValues> globals{Globals()};
    QStringList told;
    QList<QMessageBox::StandardButton> answers;
    QStringList asked;

    void SetUp() override
    {
        Globals().ProgramFilesFolder = dir.path();
        Globals().LibrariesFolder = dir.path();
        Globals().DrawingToolLibraryCodes.clear();
        // The manager lists the libraries available in a sub category from the _lib.vdf file
        // names. Three empty files give rows for item types 2, 3 and 5.
        for (int item : {2, 3, 5})
            QFile(dir.filePath(QStringLiteral("Lib_1_4_%1_lib.vdf").arg(item)))
                .open(QIODevice::WriteOnly);
    }
    void wire(frmLibraryManager &w)
    {
        // The message boxes are replaced: Tell only records its text. Ask takes the next queued
        // answer and returns No once the queue is empty.
        w.Tell = [this](const QString &text, const QString &) { told << text; };
        w.Ask = [this](const QString &text, const QString &, QMessageBox::StandardButtons) {
            asked << text;
            return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
        };
    }
    void choose(frmLibraryManager &w, QList<int> rows)
    {
        // The selection is cleared first so that only the given rows are added.
        w.ctListAvailable->clearSelection();
        for (int r : rows)
            w.ctListAvailable->item(r)->setSelected(true);
        w.AddSelected();
    }
    QList<LibraryOrganizerRecord> records()
    {
        QList<LibraryOrganizerRecord> list;
        LibraryOrganizerRecord r;
        // Records are numbered from 1, and the loop stops at the first read that fails.
        for (int n = 1; ReadLibraryOrganizerRecord(LibraryOrganizerFilePath(), n, r).ok(); ++n)
            list << r;
        return list;
    }
};

TEST_F(OrganizerWindow, CreatesReordersOverwritesAndDeletes)
{
    frmLibraryManager w;
    wire(w);
    ASSERT_EQ(w.Setup(1, 4), 0);
    ASSERT_EQ(w.ctListAvailable->count(), 3);
    w.txtOrganizerName->setText("Kitchen");
    w.NameEdited();
    // Rows 0 and 2 are item types 2 and 5. Moving the second chosen one up by one gives the order
    // 5, 2.
    choose(w, {0, 2});
    w.ctListSelected->clearSelection();
    w.ctListSelected->item(1)->setSelected(true);
    w.MoveSelected(-1);
    EXPECT_EQ(w.ChosenItemTypes(), (QList<int32_t>{5, 2}));
    w.SaveClicked();
    ASSERT_EQ(records().size(), 1);
    // The code string is one character per item type, in the chosen order.
    EXPECT_EQ(ItemTypesToCodeString(records()[0].ItemTypes), QString(QChar(5)) + QChar(2));
    EXPECT_FALSE(w.Modified());

    w.ClearClicked();
    w.txtOrganizerName->setText("Bath");
    w.NameEdited();
    choose(w, {1});
    w.SaveClicked();
    ASSERT_EQ(records().size(), 2);

    // The same name in other case and blanks asks to overwrite; No keeps the file.
    w.txtOrganizerName->setText("  kitchen ");
    w.NameEdited();
    const QByteArray before = FileBytes(LibraryOrganizerFilePath());
    answers = {QMessageBox::No};
    // -2 is the result of declining the overwrite, and the file keeps every byte.
    EXPECT_EQ(w.SaveRecord(), -2);
    EXPECT_EQ(FileBytes(LibraryOrganizerFilePath()), before);
    answers = {QMessageBox::Yes};
    EXPECT_EQ(w.SaveRecord(), 0);
    ASSERT_EQ(records().size(), 2);
    // The record is replaced where it stood, as record 1, and it now holds the trimmed name as
    // typed.
    EXPECT_EQ(records()[0].OrganizerName, QStringLiteral("kitchen"));

    // Delete the current organizer.
    w.ShowOrganizer(w.ctListNames->count() - 1 == 0 ? 0 : 1);
    const int current = w.CurrentRow();
    ASSERT_GE(current, 0);
    answers = {QMessageBox::Yes};
    w.DeleteClicked();
    EXPECT_EQ(records().size(), 1);
    EXPECT_EQ(w.ctListNames->count(), 1);
}

TEST_F(OrganizerWindow, CancelAndFailedSavesKeepTheWindowAndItsChanges)
{
    frmLibraryManager w;
    wire(w);
    ASSERT_EQ(w.Setup(1, 4), 0);
    w.txtOrganizerName->setText("Kitchen");
    w.NameEdited();
    choose(w, {0});
    answers = {QMessageBox::Cancel};
    // Cancel on the save question keeps the window open and the changes unsaved.
    EXPECT_FALSE(w.CloseRequested());
    EXPECT_TRUE(w.Modified());
    // Yes with a blank name: the save fails, the window stays.
    w.txtOrganizerName->setText("   ");
    answers = {QMessageBox::Yes};
    // Yes tries to save a blank name. The save fails, so the window refuses to close and no record
    // is written.
    EXPECT_FALSE(w.CloseRequested());
    EXPECT_TRUE(records().isEmpty());
    answers = {QMessageBox::Cancel};
    w.ClearClicked();
    // Cancel on Clear's question keeps the chosen library.
    EXPECT_EQ(w.ctListSelected->count(), 1);
    answers = {QMessageBox::No};
    // No discards the changes and lets the window close.
    EXPECT_TRUE(w.CloseRequested());
}

TEST_F(OrganizerWindow, AVanishedLibraryIsDroppedOnSave)
{
    frmLibraryManager w;
    wire(w);
    ASSERT_EQ(w.Setup(1, 4), 0);
    w.txtOrganizerName->setText("All three");
    w.NameEdited();
    choose(w, {0, 1, 2});
    w.SaveClicked();
    // The library for item type 3 is removed after the organizer was saved with it.
    ASSERT_TRUE(QFile::remove(dir.filePath("Lib_1_4_3_lib.vdf")));
    frmLibraryManager again;
    wire(again);
    ASSERT_EQ(again.Setup(1, 4), 0);
    again.ShowOrganizer(0);
    // A new window drops the missing library from the chosen list and keeps 2 and 5 in their
    // order.
    EXPECT_EQ(again.ChosenItemTypes(), (QList<int32_t>{2, 5}));
    again.txtOrganizerName->setText("All three");
    again.NameEdited();
    answers = {QMessageBox::Yes};
    // Saving over the same name, with Yes to overwrite, writes the shortened code string.
    EXPECT_EQ(again.SaveRecord(), 0);
    ASSERT_EQ(records().size(), 1);
    EXPECT_EQ(ItemTypesToCodeString(records()[0].ItemTypes), QString(QChar(2)) + QChar(5));
}

TEST(LibraryTiles, SevenTilesInANarrowPanelScrollByRows)
{
    QTemporaryDir dir;
    testsupport::ScopedOverride<GlobalValues> globals{Globals()};
    const QString sub = dir.filePath("Graphic Objects/Doors");
    QDir().mkpath(sub);
    // Each tile needs a thumbnail and a .vdf with the same base name. The names d0 to d6 sort in
    // index order.
    for (int i = 0; i < 7; ++i) {
        QImage image(90, 45, QImage::Format_RGB32);
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(QDir(sub).filePath(QStringLiteral("d%1_Thumbnail.bmp").arg(i))));
        QFile(QDir(sub).filePath(QStringLiteral("d%1.vdf").arg(i))).open(QIODevice::WriteOnly);
    }
    // A thumbnail too large to be a thumbnail gets no tile.
    QImage huge(5000, 10, QImage::Format_RGB32);
    huge.fill(Qt::white);
    ASSERT_TRUE(huge.save(QDir(sub).filePath("big_Thumbnail.bmp")));
    QFile(QDir(sub).filePath("big.vdf")).open(QIODevice::WriteOnly);
    // A file lying directly in the folder is not shown.
    QFile(dir.filePath("Graphic Objects/top.vdf")).open(QIODevice::WriteOnly);

    QWidget host;
    host.resize(250, 300);
    LibraryTilePanel panel(TilePanelKind::GraphicObjects, &host);
    panel.resize(250, 300);
    host.show();
    panel.Load(dir.filePath("Graphic Objects"));
    // 250 pixels give 2 columns of 100-pixel tiles. Seven tiles need 4 rows, so the canvas is 400
    // high and taller than the panel, and the scroll bar shows.
    panel.Layout();
    EXPECT_EQ(panel.TileCount(), 7);
    EXPECT_EQ(panel.Columns(), 2);
    EXPECT_TRUE(panel.scrollBar()->isVisibleTo(&panel));
    EXPECT_EQ(panel.canvas()->height(), 400);
    // Scrolled down one row, then widened: the first tile in view stays in view.
    panel.scrollBar()->setValue(100);
    // With 3 columns, tile 3 lies in the first row, so the value that keeps it in view is 0.
    panel.resize(350, 300);
    EXPECT_EQ(panel.Columns(), 3);
    EXPECT_EQ(panel.scrollBar()->value(), 0);
    panel.resize(250, 300);
    panel.scrollBar()->setValue(100); // tiles 3 and 4 on top
    // With 1 column, tile 3 is in row 3, and its top is at 200.
    panel.resize(150, 300);
    EXPECT_EQ(panel.Columns(), 1);
    EXPECT_EQ(panel.scrollBar()->value(), 200); // tile 3 on top

    // Tiles count from 1, so tile 3 is the third file by name, d2.
    panel.HoverTile(3);
    EXPECT_TRUE(panel.highlight()->isVisibleTo(&panel));
    EXPECT_EQ(panel.toolTipName(), QStringLiteral("d2"));
    // No drag into main category 0.
    testsupport::ScopedOverride<std::function<int32_t()>> category{TileDragMainCategorySlot()};
    // The slot is overridden to report main category 0, and PressTile then refuses to begin a
    // drag.
    TileDragMainCategorySlot() = [] { return 0; };
    EXPECT_FALSE(panel.PressTile(3));
}

namespace {

// A data file alone: what a start reads.
void WriteRecords(const QString &path, const QList<SymbolRecord> &records)
{
    // Each call rewrites the file with just these records, so each case starts from one record.
    ASSERT_TRUE(WriteLibraryDataFile(path, 0, 0, records, LibraryLayout()).ok());
}

SymbolRecord Record(int main, int sub, int item, int mode, int dynamic, const QString &sizes)
{
    SymbolRecord r;
    r.SymbolVersion = 1;
    r.MainCategory = main;
    r.SubCategory = sub;
    r.ItemType = item;
    r.Mode = mode;
    r.SymbolName = QStringLiteral("Block");
    r.Description = QStringLiteral("Panel");
    r.IsDynamic = dynamic;
    r.DimensionSizeString = sizes;
    // The blanks around the text are trimmed in the start, where the test expects "Receptacles".
    r.CategoryText = QStringLiteral(" Receptacles ");
    return r;
}

} // namespace

TEST(LibrarySymbolStarts, WhatAClickStartsByKindOfSymbol)
{
    QTemporaryDir dir;
    // A start without the library's drawing says so; the placement is then left.
    MessageAnswerer answerer;
    testsupport::ScopedOverride<SymbolPlacementState> placement{CurrentSymbolPlacement()};
    const QString path = dir.filePath("Lib.dat");
    testsupport::ScopedOverride<LibraryViewState> view{MainLibraryView()};
    testsupport::ScopedOverride<LibraryPanelSlots> services{::LibraryPanelSeam()};
    testsupport::ScopedOverride<LibrarySymbolStart> last{LastLibrarySymbolStart()};
    testsupport::ScopedOverride<DrawingToolState> tool{ActiveDrawingTool()};
    ::LibraryPanelOverride().MouseButtonDown = [] { return false; };
    const QString plain = Sizes({{"One", 1, 2}});
    // Order field 3 (interact type of a tool), custom entries (first value below 0).
    const QString toolSizes = QStringLiteral("1,0,0,0,3,Tool,-1,0,,,0,0,0,3,Tool,-1,0,,,0,0,0");
    const QString custom2 = QStringLiteral("1,0,0,0,0,Drag,-2,0,,,0,0,2,0,Drag,-2,0,,,0,0,2");
    struct Case
    {
        const char *what;
        SymbolRecord record;
        int toolCode;    // of the active drawing tool afterwards
        int subCategory; // of the start
        bool placing;
        int interact;
    };
    // Each row pairs an item type and mode with the tool code, sub category, placing flag and
    // interact type that the start is expected to leave.
    const std::vector<Case> cases{
        {"fixed symbol", Record(1, 4, 2, 7, 0, plain), 0, 4, true, 0},
        {"wall", Record(1, 1, 1, 253, 0, plain), 15, 0, false, 0},
        {"curved wire", Record(1, 4, 254, 1, 0, plain), 12, 0, false, 0},
        {"straight wire", Record(1, 4, 254, 2, 0, plain), 13, 0, false, 0},
        {"sweeping wire", Record(1, 4, 254, 3, 0, plain), 14, 0, false, 0},
        {"drawing tool", Record(1, 0, 241, 5, 0, toolSizes), 5, 0, false, 3},
        {"drag-size entry", Record(1, 4, 9, 0, 1, custom2), 19, 4, false, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WriteRecords(path, {c.record});
        ActiveDrawingTool().toolCode = 0;
        ActiveDrawingTool().interactType = 0;
        LibraryViewState &v = MainLibraryView();
        // The click's library is taken from the view state, so these fields are set to match the
        // record before each start.
        v.MainCategory = c.record.MainCategory;
        v.SubCategory = c.record.SubCategory;
        v.ItemType = c.record.ItemType;
        v.SubLibraryName = QStringLiteral("Lib");
        InsertSubLibrarySymbol(path, 1, 0, QString());
        EXPECT_EQ(ActiveDrawingTool().toolCode, c.toolCode);
        EXPECT_EQ(LastLibrarySymbolStart().SubCategory, c.subCategory);
        EXPECT_EQ(LastLibrarySymbolStart().Placing, c.placing);
        EXPECT_EQ(ActiveDrawingTool().interactType, c.interact);
        // The start takes its library name from the view's SubLibraryName.
        EXPECT_EQ(LastLibrarySymbolStart().LibraryName, QStringLiteral("Lib"));
        // The placed symbol's Label carries the record's version and category text.
        EXPECT_EQ(LastLibrarySymbolStart().SymbolVersion, 1.0f);
        EXPECT_EQ(LastLibrarySymbolStart().CategoryText, QStringLiteral("Receptacles"));
    }
}

TEST(LibrarySymbolStarts, NumbersOfADamagedRecordBeyondTheIntRangeAreClamped)
{
    QTemporaryDir dir;
    // A start without the library's drawing says so; the placement is then left.
    MessageAnswerer answerer;
    testsupport::ScopedOverride<SymbolPlacementState> placement{CurrentSymbolPlacement()};
    const QString path = dir.filePath("Lib.dat");
    testsupport::ScopedOverride<LibraryViewState> view{MainLibraryView()};
    testsupport::ScopedOverride<LibraryPanelSlots> services{::LibraryPanelSeam()};
    testsupport::ScopedOverride<LibrarySymbolStart> last{LastLibrarySymbolStart()};
    testsupport::ScopedOverride<DrawingToolState> tool{ActiveDrawingTool()};
    ::LibraryPanelOverride().MouseButtonDown = [] { return false; };
    // Only the view fields the start reads are set; the record supplies the rest.
    MainLibraryView().MainCategory = 1;
    MainLibraryView().SubCategory = 4;
    MainLibraryView().ItemType = 7;
    struct Case
    {
        const char *what;
        int dynamic;
        double minimum;
        QString sizes;
        int32_t swap, interact;
    };
    // Values far beyond the 32-bit range end at INT32_MAX or INT32_MIN instead of wrapping. The
    // third case clamps the entry's order field, which becomes the interact type.
    const Case cases[] = {
        {"a dynamic symbol's minimum", 1, 1e300, QStringLiteral("1,0,0,0,0,a,1,2,,,0,0,0"),
         INT32_MAX, 0},
        {"a negative minimum", 1, -1e300, QStringLiteral("1,0,0,0,0,a,1,2,,,0,0,0"), INT32_MIN, 0},
        {"a fixed symbol's entry order", 0, 0, QStringLiteral("1,0,0,0,1e300,a,1,2,,,0,0,0"), 0,
         INT32_MAX},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SymbolRecord r = Record(1, 4, 7, 1, c.dynamic, c.sizes);
        r.Value1Minimum = c.minimum;
        WriteRecords(path, {r});
        ActiveDrawingTool().toolCode = 0;
        // The start is reset before each case, so every check reads this case's values and none
        // from the one before.
        LastLibrarySymbolStart() = LibrarySymbolStart();
        InsertSubLibrarySymbol(path, 1, 0, QString());
        EXPECT_EQ(LastLibrarySymbolStart().SizeSwap, c.swap);
        EXPECT_EQ(LastLibrarySymbolStart().ToolInteractType, c.interact);
        // The entry's first value, 1, is placed whatever the clamped fields hold.
        EXPECT_EQ(LastLibrarySymbolStart().FirstSize, 1);
    }
}

TEST(LibrarySymbolStarts, CustomSizeDialogStartsWithTheRememberedSizeOrNothing)
{
    QTemporaryDir dir;
    // A start without the library's drawing says so; the placement is then left.
    MessageAnswerer answerer;
    testsupport::ScopedOverride<SymbolPlacementState> placement{CurrentSymbolPlacement()};
    const QString path = dir.filePath("Lib.dat");
    testsupport::ScopedOverride<LibraryViewState> view{MainLibraryView()};
    testsupport::ScopedOverride<LibraryPanelSlots> services{::LibraryPanelSeam()};
    testsupport::ScopedOverride<LibrarySymbolStart> last{LastLibrarySymbolStart()};
    testsupport::ScopedOverride<DrawingToolState> tool{ActiveDrawingTool()};
    testsupport::ScopedOverride<GlobalValues> globals{Globals()};
    Globals().SymbolDynamicSizeFile = dir.filePath("Symbol Dynamic Size.dat");
    int32_t record = 0;
    // 4, 9 and 3 are the sub category, item type and mode; 24 and 36 are the remembered sizes. The
    // third test's record has the same three values, so its dialog uses this size.
    ASSERT_GT(WriteSymbolSizeRecord(Globals().SymbolDynamicSizeFile, record, 4, 9, 3, 24, 36), 0);
    const auto remembered = [] {
        double a = 0, b = 0;
        EXPECT_TRUE(ReadRememberedSymbolSize(4, 9, 3, a, b));
        return std::make_pair(a, b);
    };
    ActiveDrawingTool().toolCode = 0;
    const QString custom1 = QStringLiteral("1,0,0,0,0,Custom,-2,0,,,0,0,1,0,Custom,-2,0,,,0,0,1");
    WriteRecords(path, {Record(1, 4, 9, 3, 1, custom1)});
    MainLibraryView().MainCategory = 1;
    MainLibraryView().SubCategory = 4;
    MainLibraryView().ItemType = 9;
    ::LibraryPanelOverride().MouseButtonDown = [] { return false; };
    LastLibrarySymbolStart() = LibrarySymbolStart();
    QString title;
    bool cancel = true;
    ::LibraryPanelOverride().RunCustomSizeDialog = [&](frmCustomSymbolSize &dialog) {
        title = dialog.windowTitle();
        dialog.PRV_Canceled = cancel;
        dialog.PRV_ReturnValue0 = 30;
        dialog.PRV_ReturnValue1 = 40;
    };
    InsertSubLibrarySymbol(path, 1, 0, QString());
    // The title is built around the record's description, "Panel".
    EXPECT_EQ(title, QStringLiteral("Custom Panel Size"));
    EXPECT_TRUE(LastLibrarySymbolStart().BlockName.isEmpty());
    // A cancelled dialog starts nothing and leaves the remembered size as it was.
    EXPECT_EQ(remembered(), std::make_pair(24.0, 36.0));

    cancel = false;
    InsertSubLibrarySymbol(path, 1, 0, QString());
    EXPECT_EQ(LastLibrarySymbolStart().FirstSize, 30);
    EXPECT_EQ(LastLibrarySymbolStart().SecondSize, 40);
    EXPECT_TRUE(LastLibrarySymbolStart().Placing);
    // An accepted dialog both starts the placement and stores the new size for the next time.
    EXPECT_EQ(remembered(), std::make_pair(30.0, 40.0));

    // A value the user left as it was keeps the remembered one; it is never placed as a size.
    double given0 = 30, given1 = -999999;
    ::LibraryPanelOverride().RunCustomSizeDialog = [&](frmCustomSymbolSize &dialog) {
        dialog.PRV_Canceled = false;
        dialog.PRV_ReturnValue0 = given0;
        // A second value of -999999 is not used as a size. The start keeps the remembered 40, and
        // the file keeps it too.
        dialog.PRV_ReturnValue1 = given1;
    };
    InsertSubLibrarySymbol(path, 1, 0, QString());
    EXPECT_EQ(LastLibrarySymbolStart().FirstSize, 30);
    EXPECT_EQ(LastLibrarySymbolStart().SecondSize, 40); // remembered by the start before
    EXPECT_EQ(remembered(), std::make_pair(30.0, 40.0));
}

TEST_F(LibraryPanelSeam, ScrollPositionAndOrganizerChoiceGoIntoTheirOwnFields)
{
    // The project document is renewed on the way out, so the property objects made here do not
    // reach other tests.
    testsupport::ScopeExit clean([] { ProjectDocument().New(); });
    engine::Document &doc = ProjectDocument();
    doc.New();
    doc.Layers().Add(PropertiesLayerName);
    const QString sep(QChar(255));
    engine::Figure *sub = CreatePropertyObject(doc, GetSubCategoryPropertiesId(1, 4));
    // The property value is a list of fields joined by the character 255. The keypad's scroll
    // position goes into field 3 and the others stay as they were.
    SetXpropValue(sub, "1", QStringList{"7", "old", "0", "x"}.join(sep));
    engine::Figure *circuits = CreatePropertyObject(doc, GetCircuitPropertiesId(4));
    SetXpropValue(circuits, "Kitchen", QStringList{"a", "b", "c", "old", "0", "f"}.join(sep));
    // The tree choice names sub category 4. The later choices with -2 and -3 and a circuit name
    // make the organizer write into that circuit's value instead.
    LibraryTreeChoice node{1, 4, 3, QStringLiteral("Power"), true};
    ::LibraryPanelSeam().SelectedTreeNode = [&] { return node; };

    panel->resize(60, 60);
    keypad().resize(60, 60);
    keypad().Show(1, 4);
    keypad().Arrange("ABCDEF", 0);
    // A single press and release moves the strip by one cell. The release stores the new position
    // in the sub category's property.
    keypad().ScrollPress(1);
    keypad().ScrollRelease();
    const QString left = QString::number(keypad().strip()->x());
    EXPECT_EQ(GetXpropFromPropertyObject(sub, "1").toString(),
              QStringList({"7", "old", left, "x"}).join(sep));

    // The organizer box of sub category 4: rows in name order, each applying its own codes.
    const QString file = LibraryOrganizerFilePath();
    for (const auto &[name, codes] : {std::pair<QString, QString>{"zeta", "B"}, {"alpha", "CA"}}) {
        LibraryOrganizerRecord r;
        r.MainCategory = 1;
        r.SubCategory = 4;
        r.OrganizerName = name;
        r.ItemTypes = CodeStringToItemTypes(codes);
        r.Marker = OrganizerMarker;
        ASSERT_TRUE(WriteLibraryOrganizerRecord(file, 0, r).ok());
    }
    QComboBox *box = LibraryOrganizerCombo(4);
    ASSERT_NE(box, nullptr);
    testsupport::ScopeExit dropBox([box] { delete box; });
    // The box shows the organizers of sub category 4 sorted by name, so "alpha" is row 0.
    LoadLibraryOrganizerList(1, 4);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QStringLiteral("alpha"));
    node = {1, 4, -2, QStringLiteral("Kitchen"), true};
    // Choosing a row applies that organizer's code string as the keypad order and writes it into
    // field 4 of the chosen circuit's value.
    box->setCurrentIndex(0);
    EXPECT_EQ(MainLibraryView().OrderString, QStringLiteral("CA"));
    EXPECT_EQ(GetXpropFromPropertyObject(circuits, "Kitchen").toString(),
              QStringList({"a", "b", "c", "CA", "0", "f"}).join(sep));
    // A circuit without its record gets none made for it.
    node = {1, 4, -3, QStringLiteral("Garage"), true};
    // The order is applied even though "Garage" has no value of its own, and none is created for
    // it.
    box->setCurrentIndex(1);
    EXPECT_FALSE(GetXpropFromPropertyObject(circuits, "Garage").isValid());
    EXPECT_EQ(MainLibraryView().OrderString, QStringLiteral("B"));
}

TEST_F(LibraryPanelSeam, PickerOpensTheRememberedLibraryAndAcceptsADoubleClick)
{
    frmLibrarySymbolSelection picker;
    // The remembered name, with blanks and case set aside, finds the Type66 library, whose tree
    // text is padded with blanks.
    picker.Setup(4, QStringLiteral(" type66 "));
    picker.show();
    QTreeWidgetItem *current = picker.tree()->currentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(0), QStringLiteral("Type66      "));
    EXPECT_EQ(picker.SymbolCount(), 1);
    EXPECT_FALSE(picker.ScrollButtonsShown());
    // OK stays disabled until a symbol is chosen.
    EXPECT_FALSE(picker.okButton()->isEnabled());

    // The 30-symbol library opens at its top end.
    QTreeWidgetItem *thirty = nullptr;
    for (int i = 0; i < current->parent()->childCount(); ++i)
        if (current->parent()->child(i)->text(0).trimmed() == QStringLiteral("Type70"))
            thirty = current->parent()->child(i);
    ASSERT_NE(thirty, nullptr);
    picker.tree()->setCurrentItem(thirty);
    EXPECT_EQ(picker.SymbolCount(), 30);
    EXPECT_TRUE(picker.ScrollButtonsShown());
    // The 30-symbol column opens with its top end in view, so y 295 is symbol 30.
    picker.HoverAt(295);
    EXPECT_EQ(picker.HoveredSymbol(), 30);
    picker.ScrollColumn(1);
    picker.HoverAt(285);
    EXPECT_EQ(picker.HoveredSymbol(), 29);
    picker.ChooseHovered();
    EXPECT_TRUE(picker.okButton()->isEnabled());
    // The library index is the chosen symbol's number, and the path is the _lib.vdf of item type
    // 70.
    EXPECT_EQ(picker.PRV_LibraryIndex, 29);
    EXPECT_TRUE(picker.PRV_LibraryPath.endsWith(QStringLiteral("Lib_1_4_70_lib.vdf")));

    // A double click accepts after a moment, as OK does.
    bool cancel = false;
    emit picker.column()->DblClick(cancel);
    // The accept is delayed, so the test waits for the dialog to hide, up to 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !picker.isVisible(); }, 2000));
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_FALSE(picker.PRV_Cancelled);
    EXPECT_EQ(picker.PRV_SubCat, 4);
    EXPECT_EQ(picker.PRV_ItemType, 70);
}

TEST_F(LibraryPanelSeam, PickerCloseButtonCancelsWithoutAChoice)
{
    frmLibrarySymbolSelection picker;
    picker.Setup(4, QStringLiteral("Type66"));
    picker.show();
    picker.HoverAt(5);
    picker.ChooseHovered();
    // Closing the window counts as a cancel, even after a symbol was chosen, and it clears the sub
    // category to 0.
    picker.close();
    EXPECT_TRUE(picker.PRV_Cancelled);
    EXPECT_EQ(picker.PRV_SubCat, 0);
}

TEST_F(LibraryPanelSeam, PointerOverACellHighlightsThatCell)
{
    // The main window sizes the panel after it made the keypad, and again after the choice.
    panel->resize(100, 30);
    QApplication::processEvents();
    panel->resize(300, 60);
    QApplication::processEvents();
    keypad().Show(1, 4);
    keypad().Arrange("ABCDEF", 0);
    panel->resize(420, 80);
    QApplication::processEvents();
    engine::DrawingView *view = keypad().view();
    const double c = MainLibraryLayout().MainCellSize;
    for (int b : {2, 4}) {
        // The cell centre is turned into view pixels, so a real mouse move, not HoverAt, produces
        // the hover.
        const QPoint at = view->worldToPixel(QPointF((b - 0.5) * c, 5)).toPoint();
        QTest::mouseMove(view, at);
        QApplication::processEvents();
        EXPECT_EQ(MainLibraryView().HoveredPosition, b) << at.x();
        // The highlight is drawn where the pointer is.
        const QRectF box = view->document().Figures().item(0)->GetBoundingBox();
        // The highlight's left edge in pixels must lie at or before the pointer, and less than one
        // cell's pixel width before it.
        const double left = view->worldToPixel(QPointF(box.left(), 0)).x();
        EXPECT_LE(left, at.x());
        EXPECT_GT(left + c / view->PixelSize(), at.x());
    }
    // After all the resizes, the view's picture matches the widget's size in device pixels.
    EXPECT_EQ(view->picture().size(), view->size() * view->pixelRatio());
}
