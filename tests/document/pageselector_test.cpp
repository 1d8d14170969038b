// The page selectors (drawings, highlight, hover, clicks), the page status text, the page
// count dialog and the page count and paper commands.
#include "core/fonthelpers.h"
#include "core/settings.h"
#include "document/categorylayers.h"
#include "document/frmsetpagecount.h"
#include "document/pagemodel.h"
#include "document/pageselector.h"
#include "document/pagesettings.h"
#include "document/project.h"
#include "document/projectinfo.h"
#include "document/propertystore.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "projectfiletestutil.h"
#include "support/fakemainwindow.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fills a category record with a Letter grid, the same margin on all sides and the portrait paper
// size, with the orientation stored apart from the size.
void setPages(int32_t category, int32_t columns, int32_t rows, int32_t orientation = 1,
              float margin = 0.5f)
{
    const int32_t letter = GETPAPERINDEXFROMPAPERNAME(QStringLiteral("Letter"));
    PageInfo &info = DocumentPageInfo()[size_t(category)];
    info = PageInfo();
    info.PAGECOLUMNS = columns;
    info.PAGEROWS = rows;
    info.PAPERORIENTATION = orientation;
    info.PAPERINDEX = letter;
    info.PAPERWIDTH = float(GETPAPERINFOWIDTH(letter, 1));
    info.PAPERHEIGHT = float(GETPAPERINFOHEIGHT(letter, 1));
    info.TOPMARGIN = info.BOTTOMMARGIN = info.LEFTMARGIN = info.RIGHTMARGIN = margin;
}

// Returns every figure on the layer, in draw order.
std::vector<engine::Figure *> onLayer(engine::Document &document, const QString &layer)
{
    std::vector<engine::Figure *> found;
    for (const auto &f : document.Figures())
        if (f->LayerName() == layer)
            found.push_back(f.get());
    return found;
}

// Boxes (layer "0" with a row-and-column Label) in draw order.
std::vector<engine::RectFigure *> boxes(engine::DrawingView &view)
{
    // Captions and any other layer-0 figures without a label are left out.
    std::vector<engine::RectFigure *> found;
    for (engine::Figure *f : onLayer(view.document(), QStringLiteral("0")))
        if (!f->Label().isEmpty())
            found.push_back(engine::figure_cast<engine::RectFigure>(f));
    return found;
}

QRgb fillOf(engine::DrawingView &view, const QString &handle)
{
    // The handle must name an existing figure, because the lookup result is not checked for null.
    return view.document().FindFromHandle(handle)->FillColor().rgb();
}

// Registers two 400x200 views as selectors 0 and 1 and makes category 1 current in both the tree
// selection and the page model. Teardown unregisters the views and restores the global page state.
class PageSelectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedInfo = DocumentPageInfo();
        for (int i = 0; i < 2; ++i) {
            views[i] = std::make_unique<engine::DrawingView>();
            views[i]->resize(400, 200);
            SetPageSelectView(i, views[i].get());
        }
        CurrentTreeSelection().Category = 1;
        PageModel().CurrentCategory = 1;
    }
    void TearDown() override
    {
        SetPageSelectView(0, nullptr);
        SetPageSelectView(1, nullptr);
        DocumentPageInfo() = savedInfo;
        CurrentPageRects().assign(1, PageRect());
        PageModel() = PageModelState();
        CurrentTreeSelection() = TreeSelection();
    }
    PageInfoSet savedInfo;
    std::unique_ptr<engine::DrawingView> views[2];
    // The seam overrides put the hook tables back after each test, so a lambda that a test
    // installs does not outlive it.
    testsupport::ScopedOverride<PageSelectorSlots> hooks{PageSelectorSeam()};
    testsupport::ScopedOverride<PageSettingsSlots> settingsHooks{PageSettingsSeam()};
};

} // namespace

// Boxes are labelled "row,column" and listed in row-major draw order. Each box matches the paper
// size in the record's orientation.
TEST_F(PageSelectorTest, GridsAreDrawnAsLabelledBoxesWithOneInchGaps)
{
    struct Case
    {
        int32_t columns, rows, orientation;
        QStringList labels;
        bool oneRow;
        double boxWidth, boxHeight;
    };
    // A single column is laid out as one row, so a 1x3 grid draws three boxes side by side,
    // labelled by row.
    const Case cases[] = {
        {1, 1, 1, {"1,1"}, true, 8.5, 11},
        {1, 3, 1, {"1,1", "2,1", "3,1"}, true, 8.5, 11}, // one column drawn as one row
        {3, 3, 1, {"1,1", "1,2", "1,3", "2,1", "2,2", "2,3", "3,1", "3,2", "3,3"}, false, 8.5, 11},
        {0, 0, 1, {}, true, 0, 0},
        {2, 1, 2, {"1,1", "1,2"}, true, 11, 8.5}, // landscape Letter
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.labels.join(' ').toStdString());
        setPages(1, c.columns, c.rows, c.orientation);
        // Draws selector 0 without the highlight.
        DrawPageSelector(0, 1, -1, 0);
        const auto found = boxes(*views[0]);
        QStringList labels;
        for (auto *box : found)
            labels << box->Label();
        EXPECT_EQ(labels, c.labels);
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_DOUBLE_EQ(found[i]->width(), c.boxWidth);
            EXPECT_DOUBLE_EQ(found[i]->height(), c.boxHeight);
            if (c.oneRow) {
                // In one row, box i starts at i times (width + 1), so for Letter the boxes start
                // at 0, 9.5 and 19.
                EXPECT_DOUBLE_EQ(found[i]->InsertionPoint().x(), double(i) * (c.boxWidth + 1));
            }
            // Each box's url names its caption "Page k".
            auto *caption = engine::figure_cast<engine::TextFigure>(
                views[0]->document().FindFromHandle(found[i]->url()));
            ASSERT_NE(caption, nullptr);
            // Captions count from 1 in draw order.
            EXPECT_EQ(caption->TextString(), QStringLiteral("Page %1").arg(i + 1));
            EXPECT_TRUE(found[i]->GetBoundingBox().contains(caption->GetBoundingBox()));
        }
        if (c.rows == 3 && c.columns == 3) {
            // The second row starts one box height plus a one-inch gap lower, at -12.
            EXPECT_DOUBLE_EQ(found[3]->InsertionPoint().y(), -(11.0 + 1));
        }
        // With the highlight: the hidden outline and, last, its hidden caption.
        DrawPageSelector(1, 1, -1, 1);
        engine::Document &doc = views[1]->document();
        // The highlight adds exactly two figures at the end, so an empty grid leaves only those
        // two.
        ASSERT_GE(doc.Figures().count(), 2);
        const engine::Figure *last = doc.Figures().last();
        const engine::Figure *outline = doc.Figures().item(doc.Figures().count() - 2);
        EXPECT_EQ(last->LayerName(), QStringLiteral("HIGHLIGHT"));
        EXPECT_EQ(outline->Label(), QStringLiteral("OUTLINE BORDER"));
        EXPECT_FALSE(last->isDrawn());
        EXPECT_FALSE(outline->isDrawn());
        if (c.labels.isEmpty()) {
            EXPECT_EQ(doc.Figures().count(), 2);
        }
    }
}

// A grid of 3 columns by 2 rows, which is six pages.
TEST_F(PageSelectorTest, HighlightFollowsTheOutlineAndIsEmptyUntilTheFirstChoice)
{
    setPages(1, 3, 2);
    DrawPageSelector(1, 1, -1, 1);
    int32_t row = -1, column = -1;
    // No page is highlighted until an outline has been drawn.
    EXPECT_EQ(HighlightPageSelectPage(1, row, column), 0);

    // GetPageInfoString gives the handle of a page's box, and drawing the outline on that handle
    // highlights the page.
    DrawPageOutline(1, GetPageInfoString(1, 5));
    EXPECT_EQ(HighlightPageSelectPage(1, row, column), 5);
    // In a three-column grid, page 5 is row 2, column 2.
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 2);
    engine::Document &doc = views[1]->document();
    const auto *outline =
        engine::figure_cast<engine::RectFigure>(doc.Figures().item(doc.Figures().count() - 2));
    const auto *box =
        engine::figure_cast<engine::RectFigure>(doc.FindFromHandle(GetPageInfoString(1, 5)));
    EXPECT_TRUE(outline->isDrawn());
    // The outline is placed at the box's insertion point.
    EXPECT_EQ(outline->InsertionPoint(), box->InsertionPoint());

    EXPECT_EQ(GetPageInfoString(1, 7), QString()); // beyond the grid
    // Page 7 lies past the sixth page, so its handle is empty, and drawing the outline with an
    // empty handle hides both the outline and its caption.
    DrawPageOutline(1, GetPageInfoString(1, 7));
    EXPECT_FALSE(outline->isDrawn());
    EXPECT_FALSE(doc.Figures().last()->isDrawn());

    // Selector 0 has no outline: nothing happens there.
    DrawPageSelector(0, 1, -1, 0);
    DrawPageOutline(0, GetPageInfoString(0, 1));
    EXPECT_EQ(HighlightPageSelectPage(0, row, column), 0);
    // An unknown handle must be ignored.
    SetPageBoxColors(0, QStringLiteral("no such handle"), PageBoxState::Pressed);
}

// Needs a shown, exposed view, because hover comes from real mouse-move events.
TEST_F(PageSelectorTest, HoverFollowsRealMovesAndGoesWhenThePointerLeavesTheBoxes)
{
    setPages(1, 3, 1);
    engine::DrawingView &view = *views[0];
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    DrawPageSelector(0, 1, -1, 0);
    const auto found = boxes(view);
    ASSERT_EQ(found.size(), 3u);
    const auto centre = [&](int i) {
        return view.worldToPixel(found[size_t(i)]->GetBoundingBox().center()).toPoint();
    };
    QTest::mouseMove(&view, centre(1));
    EXPECT_EQ(PageSelectHoveredBox(0), found[1]->handle());
    // The hovered box is filled light blue and the others white. The tooltip names the box's page,
    // with a leading space.
    EXPECT_EQ(fillOf(view, found[1]->handle()), qRgb(220, 240, 255));
    EXPECT_EQ(PageSelectToolTipText(), QStringLiteral(" Click To Display Page 2"));
    QTest::mouseMove(&view, centre(2));
    EXPECT_EQ(fillOf(view, found[2]->handle()), qRgb(220, 240, 255));
    // Moving to box 3 moves the hover fill there and returns box 2 to white.
    EXPECT_EQ(fillOf(view, found[1]->handle()), qRgb(255, 255, 255));

    // Into the gap between boxes: the timer resets the hovered box.
    const QPointF gap(found[2]->GetBoundingBox().right() + 0.5,
                      found[2]->GetBoundingBox().center().y());
    // Half an inch past box 3 lies inside the one-inch gap, over no box.
    QTest::mouseMove(&view, view.worldToPixel(gap).toPoint());
    // The hover is cleared by a timer rather than by the move itself, so the check polls for up to
    // 500 ms.
    QTRY_COMPARE_WITH_TIMEOUT(PageSelectHoveredBox(0), QString(), 500);
    EXPECT_EQ(fillOf(view, found[2]->handle()), qRgb(255, 255, 255));
    EXPECT_EQ(PageSelectToolTipText(), QString());
}

TEST_F(PageSelectorTest, TheQuickPageDisplayKeepsTheClickedPageHighlighted)
{
    setPages(1, 3, 1);
    std::vector<int32_t> zoomed;
    // Records each page a click asks the canvas to zoom to, in place of the real zoom.
    PageSelectorSeam().ZoomToPageRect = [&](int32_t page) { zoomed.push_back(page); };
    engine::DrawingView &view = *views[0];
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    DrawPageSelector(0, 1, -1, 0);
    const auto found = boxes(view);
    ASSERT_EQ(found.size(), 3u);
    const auto centre = [&](int i) {
        return view.worldToPixel(found[size_t(i)]->GetBoundingBox().center()).toPoint();
    };
    const QPoint gap = view.worldToPixel(QPointF(found[2]->GetBoundingBox().right() + 0.5,
                                                 found[2]->GetBoundingBox().center().y()))
                           .toPoint();
    // The three fills a box can show: normal, hovered and pressed.
    const QRgb normal = qRgb(255, 255, 255), hovered = qRgb(220, 240, 255),
               pressed = qRgb(100, 140, 255);
    const auto fills = [&] {
        std::vector<QRgb> f;
        for (const auto *box : found)
            f.push_back(fillOf(view, box->handle()));
        return f;
    };
    // Moves into the gap and waits for the hover timer to clear the hovered box.
    const auto leave = [&] {
        QTest::mouseMove(&view, gap);
        QTRY_COMPARE_WITH_TIMEOUT(PageSelectHoveredBox(0), QString(), 500);
    };

    QTest::mouseMove(&view, centre(1));
    // A left click on box 2 zooms to page 2 and leaves that box in the pressed fill after release.
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(1));
    EXPECT_EQ(zoomed, std::vector<int32_t>{2});
    EXPECT_EQ(fills(), (std::vector<QRgb>{normal, pressed, normal}));
    // Pointing at another page, leaving the boxes and coming back keep page 2 marked.
    QTest::mouseMove(&view, centre(2));
    // The pressed box keeps its fill while another box shows the hover.
    EXPECT_EQ(fills(), (std::vector<QRgb>{normal, pressed, hovered}));
    leave();
    EXPECT_EQ(fills(), (std::vector<QRgb>{normal, pressed, normal}));
    QTest::mouseMove(&view, centre(1));
    // Returning the pointer to the pressed box shows the pressed fill, not the hover fill.
    EXPECT_EQ(fills(), (std::vector<QRgb>{normal, pressed, normal}));

    // Another click moves the mark; a right click, which shows no page, leaves it.
    QTest::mouseMove(&view, centre(2));
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(2));
    QTest::mouseMove(&view, centre(0));
    // The right click on box 1 neither zooms nor moves the mark.
    QTest::mouseClick(&view, Qt::RightButton, {}, centre(0));
    leave();
    // Only the two left clicks zoomed, to pages 2 and 3.
    EXPECT_EQ(zoomed, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(fills(), (std::vector<QRgb>{normal, normal, pressed}));

    // A new drawing (another category, another page count) starts unmarked.
    DrawPageSelector(0, 1, -1, 0);
    // After the redraw, no box keeps the pressed fill.
    for (const auto *box : boxes(view))
        EXPECT_EQ(fillOf(view, box->handle()), normal);
}

// On selector 1, which is drawn with the highlight, releasing the button returns the box to the
// hover fill, and the outline marks the page instead.
TEST_F(PageSelectorTest, AClickPressesTheBoxAndZoomsTheCanvasToItsPage)
{
    setPages(1, 2, 2);
    std::vector<int32_t> zoomed;
    PageSelectorSeam().ZoomToPageRect = [&](int32_t page) { zoomed.push_back(page); };
    engine::DrawingView &view = *views[1];
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    DrawPageSelector(1, 1, -1, 1);
    const auto found = boxes(view);
    ASSERT_EQ(found.size(), 4u);
    const QPoint at = view.worldToPixel(found[2]->GetBoundingBox().center()).toPoint();
    const QPointF viewBefore = view.ViewCenter();
    QTest::mousePress(&view, Qt::LeftButton, {}, at);
    // The box shows the pressed fill while the button is down.
    EXPECT_EQ(fillOf(view, found[2]->handle()), qRgb(100, 140, 255));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, at);
    EXPECT_EQ(fillOf(view, found[2]->handle()), qRgb(220, 240, 255));
    // The third box of a 2x2 grid (row 2, column 1) is page 3, both for the zoom and for the
    // highlight.
    EXPECT_EQ(zoomed, std::vector<int32_t>{3});
    int32_t row = 0, column = 0;
    EXPECT_EQ(HighlightPageSelectPage(1, row, column), 3);
    EXPECT_EQ(view.ViewCenter(), viewBefore); // the selector never pans

    // A right click highlights but does not zoom; the wheel never changes the view.
    QTest::mouseClick(&view, Qt::RightButton, {}, at);
    EXPECT_EQ(zoomed.size(), 1u);
    // A wheel step of 120, one notch, sent straight to the view.
    const double size = view.ViewSize();
    QWheelEvent wheel(QPointF(at), view.mapToGlobal(QPointF(at)), {}, {0, 120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_DOUBLE_EQ(view.ViewSize(), size);
}

// Page rectangle 1 spans 0 to 8.5 by 0 to 11. With a top margin of 1 and other margins of 0.5, the
// work area spans x 0.5 to 8 and y 1 to 10.5, and only points inside it add a position.
TEST_F(PageSelectorTest, StatusTextMeasuresFromTheDrawnWorkArea)
{
    setPages(1, 1, 1);
    DocumentPageInfo()[1].TOPMARGIN = 1.0f; // the work area's lower edge is 1 above the paper's
    CurrentPageRects().assign(2, PageRect());
    CurrentPageRects()[1] = {0, 0, 8.5, 11};
    testsupport::ScopedOverride<ProjectInfo> info(CurrentProjectInfo());
    struct Case
    {
        int32_t system;
        double x, y;
        QString text;
    };
    // The position is measured from the work area's top-left corner: x 1.5 - 0.5 = 1 inch and y
    // 10.5 - 9.5 = 1 inch. In millimetres, 25.4 is shown as 25 under the default display formats.
    const Case cases[] = {
        {0, 20, 20, "Page: 1"},  // off the paper
        {0, 0.25, 5, "Page: 1"}, // in the left margin
        {0, 4, 0.75, "Page: 1"}, // below the work area (inside the top margin's offset)
        {0, 1.5, 9.5, "Page: 1   ( 1 Inch, 1 Inch)"}, // work area top is 1 + 9.5 = 10.5
        {1, 1.5, 9.5, "Page: 1   ( 25 Millimeters, 25 Millimeters)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        CurrentProjectInfo() = ProjectInfo(); // the default display formats
        CurrentProjectInfo().MEASUREMENTSCALE = c.system;
        const QString text = PageStatusText(1, c.x, c.y);
        EXPECT_EQ(text.toStdString(), c.text.toStdString());
    }
    // Page 0, and a page with no rectangle, give only the page number.
    EXPECT_EQ(PageStatusText(0, 1, 1), QStringLiteral("Page: 0"));
    EXPECT_EQ(PageStatusText(5, 1, 1), QStringLiteral("Page: 5")); // no such rectangle

    QStringList tips;
    // Catches the texts that the window's status fields receive.
    testsupport::FakeMainWindow window;
    PageSelectorSeam().ShowCanvasToolTip = [&](const QString &t) { tips << t; };
    // The status text goes to the first field, and the tooltip names the page and gives its zoom
    // hint.
    UpdatePageStatusText(1, 20, 20);
    EXPECT_EQ(window.StatusTexts[0], QStringLiteral("Page: 1"));
    EXPECT_EQ(tips, QStringList{"Page 1 Paper  (Double Click The Paper To Zoom To This Page)"});
    PageSelectorSeam().DrawingToolOrSymbolActive = [] { return true; };
    UpdatePageStatusText(1, 20, 20);
    EXPECT_EQ(tips.size(), 1); // no page tip while a tool is active
}

// Counts 0 and 1 offer no layouts, and a prime count such as 5 offers only vertical and
// horizontal. A count of 6 adds its two two-factor grids.
TEST(PageCountDialog, LayoutsAndGrids)
{
    EXPECT_TRUE(PageLayoutItems(0).isEmpty());
    EXPECT_TRUE(PageLayoutItems(1).isEmpty());
    EXPECT_EQ(PageLayoutItems(5), (QStringList{"Vertically", "Horizontally"}));
    EXPECT_EQ(PageLayoutItems(6), (QStringList{"Vertically", "Horizontally", "2 Rows x 3 Columns",
                                               "3 Rows x 2 Columns"}));
    struct Case
    {
        int32_t count, layout, rows, columns;
    };
    // Layout 0 gives count rows by 1 column, and layout 1 gives 1 row by count columns. For 6,
    // layout 2 gives 2x3 and layout 3 gives 3x2, matching the list items. A layout a count does
    // not offer (2 for 5, 3 for 9) and a count of 0 give 0x0, while count 1 with layout -1 gives
    // 1x1.
    const Case cases[] = {{1, -1, 1, 1}, {5, 1, 1, 5},  {5, 0, 5, 1}, {6, 3, 3, 2},
                          {6, 2, 2, 3},  {4, 2, 2, 2},  {8, 3, 4, 2}, {9, 2, 3, 3},
                          {5, 2, 0, 0},  {0, -1, 0, 0}, {9, 3, 0, 0}};
    for (const Case &c : cases) {
        int32_t rows = -1, columns = -1;
        PageGridFromLayout(c.count, c.layout, rows, columns);
        EXPECT_EQ(rows, c.rows) << c.count << " " << c.layout;
        EXPECT_EQ(columns, c.columns) << c.count << " " << c.layout;
    }
}

// Setup takes rows then columns. The count box shows their product and the layout box the matching
// entry; for one page or none, the layout box and its description are disabled.
TEST(PageCountDialog, ShowsTheGridAndGivesBackTheChoice)
{
    struct Case
    {
        int32_t rows, columns;
        QString count, layout;
        bool layoutEnabled;
    };
    const Case cases[] = {{3, 3, "9", "3 Rows x 3 Columns", true},
                          {1, 5, "5", "Horizontally", true},
                          {3, 1, "3", "Vertically", true},
                          {3, 2, "6", "3 Rows x 2 Columns", true},
                          {1, 1, "1", "", false},
                          {0, 0, "", "", false}};
    for (const Case &c : cases) {
        frmSetPageCount dialog;
        dialog.Setup(c.rows, c.columns);
        EXPECT_EQ(dialog.ctComboPageCount->currentText(), c.count);
        EXPECT_EQ(dialog.ctcomboLayout->currentText(), c.layout);
        EXPECT_EQ(dialog.ctcomboLayout->isEnabled(), c.layoutEnabled);
        EXPECT_EQ(dialog.lblDescription1->isEnabled(), c.layoutEnabled);
        dialog.show();
        // Command1[0] accepts: the dialog is not cancelled and hands back the grid, or 0x0 when no
        // count was shown.
        QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
        EXPECT_FALSE(dialog.PRV_Cancel);
        EXPECT_EQ(dialog.PRV_RowNumber, c.count.isEmpty() ? 0 : c.rows);
        EXPECT_EQ(dialog.PRV_ColNumber, c.count.isEmpty() ? 0 : c.columns);
    }

    frmSetPageCount dialog;
    dialog.Setup(1, 1);
    // Index 5 is a count of 6. Changing the count refills the layouts and selects the first one.
    dialog.ctComboPageCount->setCurrentIndex(5); // "6": the layouts of six, the first chosen
    EXPECT_EQ(dialog.ctcomboLayout->currentText(), QStringLiteral("Vertically"));
    // Index 3 of the layouts for six is 3 Rows x 2 Columns.
    dialog.ctcomboLayout->setCurrentIndex(3);
    dialog.show();
    QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    EXPECT_EQ(dialog.PRV_RowNumber, 3);
    EXPECT_EQ(dialog.PRV_ColNumber, 2);
}

// Lays out a title bar option the way the style would for this window, then checks that the
// caption, in the caption font, fits the label area without being elided.
TEST(PageCountDialog, ItsTitleBarShowsTheWholeCaption)
{
    frmSetPageCount dialog;
    dialog.Setup(1, 1);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // A title bar as wide as the window, laid out by the style, with the caption in the font
    // window captions use.
    QStyleOptionTitleBar bar;
    bar.initFrom(&dialog);
    bar.text = dialog.windowTitle();
    bar.titleBarFlags = dialog.windowFlags() | Qt::WindowSystemMenuHint;
    bar.subControls = QStyle::SC_All;
    bar.rect = QRect(0, 0, dialog.width(),
                     dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &dialog));
    const QRect label = dialog.style()->subControlRect(QStyle::CC_TitleBar, &bar,
                                                       QStyle::SC_TitleBarLabel, &dialog);
    EXPECT_EQ(QFontMetrics(CaptionFont()).elidedText(bar.text, Qt::ElideMiddle, label.width()),
              QStringLiteral("Set Number Of Pages"));
}

TEST(PageCountDialog, EscapeAndTheCloseBoxCancel)
{
    frmSetPageCount escaped;
    escaped.Setup(2, 2);
    escaped.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&escaped));
    // Escape cancels the dialog and hides it.
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_TRUE(escaped.PRV_Cancel);
    EXPECT_FALSE(escaped.isVisible());

    frmSetPageCount closed;
    closed.Setup(2, 2);
    closed.show();
    // Closing the window also counts as cancel.
    closed.close();
    EXPECT_TRUE(closed.PRV_Cancel);
}

// Category 1 is the one the selector shows, as set in SetUp.
TEST_F(PageSelectorTest, FewerFloorPlansKeepTheHighlightOnTheLastPage)
{
    engine::Document doc;
    CreatePageInfoProperties(doc, GetCategoryPropertiesId(1));
    setPages(1, 3, 2);
    CreateCategoryPages(1, doc);
    DrawPageSelector(1, 1, -1, 1);
    // Highlights page 5 of six.
    DrawPageOutline(1, GetPageInfoString(1, 5));
    int zoomedOut = 0;
    PageSettingsSeam().ZoomExtents = [&] { ++zoomedOut; };
    // Shrinking to two pages moves the highlight to the last remaining page, 2, and zooms to the
    // extents exactly once.
    ASSERT_EQ(ApplyPageCount(1, 1, 2, doc), 0);
    int32_t row = 0, column = 0;
    EXPECT_EQ(HighlightPageSelectPage(1, row, column), 2);
    EXPECT_EQ(zoomedOut, 1);
    EXPECT_EQ(DocumentPageInfo()[1].pageCount(), 2);

    // Fewer invoices never move the floor-plan highlight.
    CreatePageInfoProperties(doc, GetCategoryPropertiesId(4));
    setPages(4, 3, 3);
    DrawPageOutline(1, GetPageInfoString(1, 2));
    // Category 4 is not the category shown, so changing its page count leaves the highlight on
    // page 2.
    ASSERT_EQ(ApplyPageCount(4, 1, 1, doc), 0);
    EXPECT_EQ(HighlightPageSelectPage(1, row, column), 2);
}

TEST_F(PageSelectorTest, ANewPaperAsksBeforeDeletingOversizedBackgroundImages)
{
    testsupport::ScopedHome home;
    engine::Document doc;
    CreatePageInfoProperties(doc, GetCategoryPropertiesId(1));
    setPages(1, 1, 1);
    CreateCategoryPages(1, doc);
    // Adds an image on the background layer at 0.5,0.5 and returns its handle.
    const auto addImage = [&](double w, double h) {
        auto made = engine::CreateFigure(engine::ObjectKind::Image);
        auto *image = engine::figure_cast<engine::ImageFigure>(made.get());
        image->setLayerName(BackgroundImageLayerName);
        image->setInsertionPoint({0.5, 0.5});
        image->setHeight(h);
        image->setWidth(w);
        return doc.AddFigure(std::move(made))->handle();
    };
    // The tall image is 13.5 high and the short one 9.
    const QString big = addImage(7, 13.5), small = addImage(7, 9);

    PaperChoice legal;
    legal.PaperIndex = GETPAPERINDEXFROMPAPERNAME(QStringLiteral("Legal"));
    legal.PaperName = QStringLiteral("Legal");
    legal.PaperWidth = 8.5;
    legal.PaperHeight = 14;
    legal.Orientation = 1;
    legal.LeftMargin = legal.RightMargin = legal.TopMargin = legal.BottomMargin = 0.5;
    // The Legal work area is 8.5 - 1 = 7.5 by 14 - 1 = 13, so only the 13.5-high image exceeds it.
    EXPECT_EQ(CountOversizedBackgroundImages(7.5, 13, doc), 1);

    {
        // Answers button 1 to the delete question, and the paper choice is then abandoned with
        // nothing changed.
        MessageAnswerer no({{QStringLiteral("Delete Background Images"), 1}});
        EXPECT_FALSE(ApplyPaperChoice(1, legal, doc));
        ASSERT_EQ(no.Titles, QStringList{"Delete Background Images"});
        EXPECT_TRUE(
            no.Texts[0].contains(QStringLiteral("Do you wish to continue to use the selected")))
            << no.Texts[0].toStdString();
    }
    EXPECT_NE(doc.FindFromHandle(big), nullptr);
    // The record keeps the values setPages gave it: no paper name and the Letter height.
    EXPECT_EQ(DocumentPageInfo()[1].PAPERNAME, QString());
    EXPECT_FLOAT_EQ(DocumentPageInfo()[1].PAPERHEIGHT, 11.0f);

    {
        // Answering button 0 deletes the oversized image, keeps the other one and applies Legal.
        MessageAnswerer yes({{QStringLiteral("Delete Background Images"), 0}});
        EXPECT_TRUE(ApplyPaperChoice(1, legal, doc));
    }
    EXPECT_EQ(doc.FindFromHandle(big), nullptr);
    EXPECT_NE(doc.FindFromHandle(small), nullptr);
    EXPECT_EQ(DocumentPageInfo()[1].PAPERNAME, QStringLiteral("Legal"));
    EXPECT_FLOAT_EQ(DocumentPageInfo()[1].PAPERHEIGHT, 14.0f);
    // The category's page rectangles are rebuilt at the Legal height.
    ASSERT_EQ(CurrentPageRects().size(), 2u);
    EXPECT_DOUBLE_EQ(CurrentPageRects()[1].y2 - CurrentPageRects()[1].y1, 14.0);

    // Invoices carry no background images: no question.
    CreatePageInfoProperties(doc, GetCategoryPropertiesId(4));
    setPages(4, 1, 1);
    MessageAnswerer none;
    // Category 4 applies the paper without showing any message.
    EXPECT_TRUE(ApplyPaperChoice(4, legal, doc));
    EXPECT_TRUE(none.Titles.isEmpty());
}
