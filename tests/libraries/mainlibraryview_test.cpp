// The keypad, its pop-up and the sizes list after the panel that hosts them changes size: the
// pointer over a cell highlights that cell where it is painted, the pop-up stands over it and
// the sizes list beside the symbol under the pointer. Checked on the painted pixels.
#include "core/globals.h"
#include "document/versioninfo.h"
#include "libraries/librarybuild.h"
#include "libraries/librarypanels.h"
#include "libraries/mainlibrarysymbols.h"
#include "libraries/mainlibraryview.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"
#include "symbolfixture.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A symbol drawing as the library build reads it, with three fixed sizes.
void WriteSymbol(const QString &folder, const QString &file, int item, int sort)
{
    QStringList us;
    for (const char *caption : {"Small", "Medium", "Large"})
        us << QStringLiteral("0,%1,1,2,\",\",0,0,0").arg(QLatin1String(caption));
    WriteFixtureSymbol(folder, file, item, sort, QStringLiteral("S%1_%2").arg(item).arg(sort),
                       QStringLiteral("Symbol %1 %2").arg(item).arg(sort),
                       QStringLiteral("3,0,0,0,%1,%1").arg(us.join(u',')));
}

// The highlight box is filled with a tint of magenta over the background: no symbol or
// caption uses it.
bool IsHighlightTint(QRgb p)
{
    return qRed(p) - qGreen(p) > 60 && qBlue(p) - qGreen(p) > 60;
}

// The columns (or rows) of the view's painted picture that show the highlight fill: first and
// last, -1 when none. Read from what the widget paints, not from the view's own arithmetic.
std::pair<int, int> PaintedHighlight(engine::DrawingView *view, bool rows)
{
    const QImage image = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int first = -1, last = -1;
    const int along = rows ? image.height() : image.width();
    const int across = rows ? image.width() : image.height();
    for (int i = 0; i < along; ++i)
        for (int j = 0; j < across; ++j) {
            const QRgb p = rows ? image.pixel(j, i) : image.pixel(i, j);
            if (IsHighlightTint(p)) {
                if (first < 0)
                    first = i;
                last = i;
                break;
            }
        }
    return {first, last};
}

class KeypadAfterResize : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    testsupport::ScopedOverride<GlobalValues> globals{Globals()};
    testsupport::ScopedOverride<VersionInfo> version{CurrentVersionInfo()};
    testsupport::ScopedOverride<LibraryViewState> state{MainLibraryView()};
    testsupport::ScopedOverride<LibraryPanelSlots> services{LibraryPanelSeam()};
    testsupport::ScopedOverride<std::function<QWidget *()>> under{WidgetUnderPointerOverride()};
    QString libraries = dir.filePath(QStringLiteral("Libraries"));
    QWidget window;
    QWidget *panel = nullptr;

    void SetUp() override
    {
        const QString power = dir.filePath(QStringLiteral("Symbols/Power"));
        QDir().mkpath(power);
        QDir().mkpath(libraries);
        Globals().LibrariesFolder = libraries;
        Globals().ProgramFilesFolder = dir.path();
        Globals().SymbolsFolder = dir.filePath(QStringLiteral("Symbols"));
        CurrentVersionInfo().EDITLOCKLEVEL = 2;
        // Eight cells 'A' .. 'H'; the sub library of 'C' holds 14 symbols, so its pop-up scrolls.
        for (int item = 'A'; item <= 'H'; ++item)
            WriteSymbol(power, QStringLiteral("s%1.vdf").arg(item), item, 1);
        for (int k = 2; k <= 14; ++k)
            WriteSymbol(power, QStringLiteral("c%1.vdf").arg(k), 'C', k);
        LibraryBuildOptions o;
        o.SymbolsFolder = Globals().SymbolsFolder;
        o.LibrariesFolder = libraries;
        o.LogPath = dir.filePath(QStringLiteral("log.txt"));
        o.Folders[4][1] = QStringLiteral("Power");
        ASSERT_TRUE(BuildSymbolLibraryFiles(o).Result.ok());
        window.resize(900, 700);
        panel = new QWidget(&window);
        panel->setGeometry(0, 600, 300, 60);
        WidgetUnderPointerOverride() = [] { return nullptr; };
        InstallLibraryPanels(panel, nullptr, nullptr);
        keypad().view()->setPaletteEntry(254, 255, 0, 255);
        keypad().popup()->view()->setPaletteEntry(254, 255, 0, 255);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        delete Keypad();
        EXPECT_TRUE(unexpected.Texts.isEmpty()) << unexpected.Texts.join('\n').toStdString();
    }
    MessageAnswerer unexpected; // no message is expected
    MainLibraryPanel &keypad() { return *Keypad(); }
    void settle() { QApplication::processEvents(); }
};

TEST_F(KeypadAfterResize, PointerOverEachCellHighlightsTheCellPaintedThere)
{
    struct Case
    {
        const char *name;
        QSize before; // the panel's size when the keypad is shown
        QSize after;  // its size when the pointer comes
        bool hidden;  // the window is hidden while the panel changes size
    };
    const Case cases[] = {
        {"wider", {300, 60}, {820, 60}, false},
        {"taller strip", {820, 60}, {820, 90}, false},
        {"lower strip", {820, 90}, {820, 40}, false},
        {"wider and taller", {300, 45}, {860, 80}, false},
        {"while hidden", {300, 60}, {840, 75}, true},
        {"narrower, scrolling", {820, 60}, {260, 70}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        panel->resize(c.before);
        settle();
        keypad().Show(1, 4);
        keypad().Arrange(QStringLiteral("ABCDEFGH"), 0);
        settle();
        if (c.hidden)
            window.hide();
        panel->resize(c.after);
        settle();
        if (c.hidden) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        engine::DrawingView *view = keypad().view();
        ASSERT_EQ(keypad().size(), c.after);
        EXPECT_EQ(view->height(), c.after.height());
        // Sweep the visible part of the strip: the painted highlight lies under the pointer,
        // one cell wide, and the positions follow each other from the left.
        const double cellPixels = MainLibraryLayout().MainCellSize / view->PixelSize();
        // The part of the strip between the scroll buttons (when they show) is what the
        // pointer can reach.
        const int buttons = keypad().scrollButton(0)->isVisible() ? KeypadScrollButtonWidth : 0;
        const int from = std::max(0, buttons - keypad().strip()->x());
        const int to = std::min(view->width(), keypad().width() - buttons - keypad().strip()->x());
        int last = 0, seen = 0;
        for (int x = from + 3; x < to; x += std::max(5, int(cellPixels / 3))) {
            const QPoint at(x, view->height() / 2);
            QTest::mouseMove(view, at);
            settle();
            const int b = MainLibraryView().HoveredPosition;
            if (b == 0)
                continue; // on a border or past the last cell
            const auto [left, right] = PaintedHighlight(view, false);
            ASSERT_GE(left, 0) << "no highlight painted at " << x;
            EXPECT_LE(left - 1, x) << "position " << b;
            EXPECT_GE(right + 1, x) << "position " << b;
            EXPECT_NEAR(right - left + 1, cellPixels, 3);
            // Position b is painted as the b-th cell from the strip's left edge.
            EXPECT_NEAR(left, (b - 1) * cellPixels, 2);
            EXPECT_GE(b, last);
            last = b;
            ++seen;
        }
        EXPECT_GT(seen, 1);
        keypad().CloseAll();
    }
}

TEST_F(KeypadAfterResize, PopupStandsOverTheCellAndTheSizesListBesideTheSymbol)
{
    panel->resize(300, 60);
    settle();
    keypad().Show(1, 4);
    keypad().Arrange(QStringLiteral("ABCDEFGH"), 0);
    panel->setGeometry(20, 560, 820, 90);
    settle();
    engine::DrawingView *view = keypad().view();
    const double cellPixels = MainLibraryLayout().MainCellSize / view->PixelSize();
    // The middle of position 3 (item type 'C'), as painted.
    const QPoint at(int(2.5 * cellPixels), view->height() / 2);
    QTest::mouseMove(view, at);
    settle();
    ASSERT_EQ(MainLibraryView().HoveredItemType, 'C');
    const auto [left, right] = PaintedHighlight(view, false);
    keypad().PopupTick();
    SubLibraryPopup &popup = *keypad().popup();
    ASSERT_TRUE(popup.isVisible());
    // The column is centred over the painted cell and stands on the panel's top edge.
    const int cellLeft = view->mapTo(&window, QPoint(left, 0)).x();
    const int cellRight = view->mapTo(&window, QPoint(right, 0)).x();
    EXPECT_NEAR(popup.x() + popup.width() / 2.0, (cellLeft + cellRight) / 2.0, 3);
    EXPECT_EQ(popup.y() + popup.height(), panel->y());

    // Each symbol of the column under the pointer is the one highlighted there; symbol 1 lowest.
    engine::DrawingView *column = popup.view();
    const int rows = PopupVisibleRows;
    ASSERT_EQ(column->height(), rows * 40);
    for (int k : {1, 2, 7, 12}) {
        SCOPED_TRACE(k);
        const QPoint p(column->width() / 2, column->height() - (k - 1) * 40 - 20);
        QTest::mouseMove(column, p);
        settle();
        EXPECT_EQ(MainLibraryView().HoveredSymbol, k);
        const auto [top, bottom] = PaintedHighlight(column, true);
        ASSERT_GE(top, 0);
        EXPECT_LE(top - 1, p.y());
        EXPECT_GE(bottom + 1, p.y());
        // Its sizes list opens beside the column at the symbol's top edge.
        popup.SizesTick();
        SymbolSizesList &sizes = *keypad().sizes();
        ASSERT_TRUE(sizes.isVisible());
        EXPECT_EQ(sizes.x(), popup.x() + popup.width());
        EXPECT_NEAR(sizes.y(), column->mapTo(&window, QPoint(0, top)).y(), 3);
    }
}

} // namespace
