// Tests of the page selection grid: rows built from the page information, ticks written into the
// selection bits, captions, Select All, the remembered highlight and the preview's zoom limits.
#include "core/registry.h"
#include "document/project.h"
#include "output/pageselectiongrid.h"
#include "support/testsupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

struct GridFixture : ::testing::Test
{
    void SetUp() override
    {
        // Only categories 1 to 6 are filled; index 0 of the page-information set is left alone
        // here and in TearDown.
        for (int c = 1; c <= 6; ++c) {
            PageInfo &info = DocumentPageInfo()[size_t(c)];
            info = PageInfo{};
            info.PAGECOLUMNS = 1;
            info.PAGEROWS = 1;
            info.PAPERORIENTATION = 1;
            info.PAPERWIDTH = 8.5f;
            info.PAPERHEIGHT = 11.0f;
        }
        // Category 1 gets a 3 x 3 grid (nine pages) and category 4 a 2 x 2 grid (four pages).
        // Every other category has one page. The page counts asserted below come from these
        // values.
        DocumentPageInfo()[1].PAGECOLUMNS = 3;
        DocumentPageInfo()[1].PAGEROWS = 3;
        DocumentPageInfo()[4].PAGECOLUMNS = 2;
        DocumentPageInfo()[4].PAGEROWS = 2;
    }
    void TearDown() override
    {
        for (int c = 1; c <= 6; ++c)
            DocumentPageInfo()[size_t(c)] = PageInfo{};
        // Ticking a page marks the open project modified, as the first test checks, so the flag is
        // cleared for the next test.
        CurrentProject().Document().setModified(false);
    }
    testsupport::ScopedHome home;
    testsupport::ScopedOverride<PageInfoSet> pages{DocumentPageInfo()};
};

} // namespace

// Page n of a category is bit n of its selection word, so bit 0 is never used. With default
// options (empty braces), ticks go into EXPORTSELECTIONBITS and PAGESELECTIONBITS stays 0.
TEST_F(GridFixture, RowsFollowThePageGridAndTicksSetTheExportBits)
{
    // Bit 3 is the third of category 4's four pages. It must show as ticked once FirstActivation
    // builds the rows.
    DocumentPageInfo()[4].EXPORTSELECTIONBITS = 1 << 3;
    int commandUpdates = 0;
    PageSelectionGrid grid({});
    grid.MainCommandStateChanged = [&] { ++commandUpdates; };
    grid.FirstActivation();

    // A strip is 14 pixels plus 25 per page: 9 pages give 239 and 1 page gives 39. Each cell is 23
    // wide with a 2-pixel gap, so cell 2 starts at 8 + 25 = 33. Its check box sits 5 pixels in, at
    // x 38.
    EXPECT_EQ(grid.pageStrip(1)->width(), 239);
    EXPECT_EQ(grid.pageStrip(2)->width(), 39);
    EXPECT_EQ(grid.pageCell(1, 1)->geometry(), QRect(8, 6, 23, 35));
    EXPECT_EQ(grid.pageCell(1, 2)->x(), 33);
    EXPECT_EQ(grid.pageCheckBox(1, 2)->pos(), QPoint(38, 23));
    // Category 1 has only nine pages, so asking for page 10 gives no cell.
    EXPECT_EQ(grid.pageCell(1, 10), nullptr);
    EXPECT_TRUE(grid.pageCheckBox(4, 3)->isChecked());
    EXPECT_EQ(grid.pagesSelectedLabel(4)->text(), "1 Page Selected");
    // The total covers every category. Here only category 4's one tick is counted, and the caption
    // uses the singular for one page.
    EXPECT_EQ(grid.totalPagesSelectedLabel()->text(), "Selected Pages: 1");
    EXPECT_GE(commandUpdates, 1);

    // The grid is shown so the mouse click reaches the check box.
    grid.show();
    // Category 2 has one page, so ticking it sets bit 1 and fills the whole row. The row's button
    // then reads Clear All, and the total rises from 1 to 2.
    QTest::mouseClick(grid.pageCheckBox(2, 1), Qt::LeftButton);
    EXPECT_EQ(DocumentPageInfo()[2].EXPORTSELECTIONBITS, 1 << 1);
    EXPECT_EQ(DocumentPageInfo()[2].PAGESELECTIONBITS, 0);
    EXPECT_EQ(grid.selectAllButton(2)->text(), "Clear All");
    EXPECT_EQ(grid.totalPagesSelectedLabel()->text(), "Selected Pages: 2");
    EXPECT_TRUE(CurrentProject().Document().modified());
}

TEST_F(GridFixture, SelectAllTicksTheWholeRowAndClearAllUnticksIt)
{
    PageSelectionGrid grid({});
    grid.FirstActivation();
    grid.show();
    // On category 1's nine pages, Select All sets bits 1 to 9, giving 0x3fe. A second click on the
    // same button, now Clear All, empties the word.
    QTest::mouseClick(grid.selectAllButton(1), Qt::LeftButton);
    EXPECT_EQ(DocumentPageInfo()[1].EXPORTSELECTIONBITS, 0x3fe);
    EXPECT_EQ(grid.selectAllButton(1)->text(), "Clear All");
    EXPECT_EQ(grid.pagesSelectedLabel(1)->text(), "9 Pages Selected");
    QTest::mouseClick(grid.selectAllButton(1), Qt::LeftButton);
    EXPECT_EQ(DocumentPageInfo()[1].EXPORTSELECTIONBITS, 0);
    EXPECT_EQ(grid.pagesSelectedLabel(1)->text(), "0 Pages Selected");
    EXPECT_EQ(grid.selectAllButton(1)->text(), "Select All");
}

TEST_F(GridFixture, BitsAboveThePageCountCountInTheCaptions)
{
    // Bit 5 lies beyond category 2's single page. It is set in both words; with Print ticks the
    // grid reads the page-selection bits.
    DocumentPageInfo()[2].EXPORTSELECTIONBITS = (1 << 1) | (1 << 5);
    PageSelectionGridOptions options;
    options.ticks = PageSelectionGridOptions::Ticks::Print;
    DocumentPageInfo()[2].PAGESELECTIONBITS = (1 << 1) | (1 << 5);
    PageSelectionGrid grid(options);
    grid.FirstActivation();
    // The caption counts every set bit, so the stray bit 5 makes "2 Pages Selected". The button
    // still offers Select All.
    EXPECT_EQ(grid.pagesSelectedLabel(2)->text(), "2 Pages Selected");
    EXPECT_EQ(grid.selectAllButton(2)->text(), "Select All");
}

TEST_F(GridFixture, RememberedPageIsHighlightedAndOutOfRangeValuesFallBack)
{
    struct Case
    {
        const char *category, *page;
        int wantCategory, wantPage;
    };
    // Each case gives the stored category/page and the expected result. 4/3 is kept. Pages 0 and
    // 10 fall outside category 4's four pages and fall back to page 1. Category 9 lands on the
    // last category, 6, at page 1. With nothing stored, the result is category 1, page 1.
    for (const Case &c : {Case{"4", "3", 4, 3}, Case{"4", "0", 4, 1}, Case{"4", "10", 4, 1},
                          Case{"9", "2", 6, 1}, Case{"", "", 1, 1}}) {
        WriteRegistryValue("Export Settings", "Page Highlight Category", c.category);
        WriteRegistryValue("Export Settings", "Page Highlight Page Number", c.page);
        QList<QPair<int, int>> filled;
        // A new grid per case makes FirstActivation read the registry again. It must fill the
        // preview exactly once and paint the chosen cell light blue.
        PageSelectionGrid grid({});
        grid.FillPreview = [&](int cat, int page) { filled.append({cat, page}); };
        grid.FirstActivation();
        EXPECT_EQ(grid.HighlightedCategory(), c.wantCategory) << c.category << "/" << c.page;
        EXPECT_EQ(grid.HighlightedPage(), c.wantPage) << c.category << "/" << c.page;
        ASSERT_EQ(filled.size(), 1);
        EXPECT_EQ(grid.pageCell(c.wantCategory, c.wantPage)->palette().color(QPalette::Window),
                  QColor(190, 235, 255));
    }
}

TEST_F(GridFixture, ClickingACellHighlightsItOnceAndRemembersIt)
{
    PageSelectionGrid grid({});
    int fills = 0;
    grid.FillPreview = [&](int, int) { ++fills; };
    grid.FirstActivation();
    grid.show();
    // The click lands at (10, 5) inside page 5's cell of category 1. It moves the highlight there,
    // stores "5" in the registry and repaints the old cell 1 white.
    QTest::mouseClick(grid.pageCell(1, 5), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(grid.HighlightedPage(), 5);
    EXPECT_EQ(ReadRegistryValue("Export Settings", "Page Highlight Page Number"), "5");
    EXPECT_EQ(grid.pageCell(1, 1)->palette().color(QPalette::Window), QColor(Qt::white));
    // Clicking the already highlighted cell must not refill the preview, so the count stays at 2.
    QTest::mouseClick(grid.pageCell(1, 5), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(fills, 2); // page 1 at activation, then page 5 once
}

TEST_F(GridFixture, ZoomOutStopsAtTheExtentsAndZoomInAtOne)
{
    PageSelectionGrid grid({});
    grid.resize(900, 500);
    grid.show();
    // Category 1's paper rectangles give ZoomExtents something to fit. The fitted view size is
    // then set as the grid's zoom-out limit.
    AddPreviewPaperRectangles(grid.preview()->document(), 1, false);
    grid.preview()->ZoomExtents();
    grid.ExtentsViewSize = grid.preview()->ViewSize();
    const double extents = grid.ExtentsViewSize;
    // Button 2 zooms out, and it stops at once because the view is already at the extents. Button
    // 1 zooms in by dividing the view size by 1.2.
    QTest::mouseClick(grid.zoomButton(2), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(grid.preview()->ViewSize(), extents);
    QTest::mouseClick(grid.zoomButton(1), Qt::LeftButton);
    EXPECT_NEAR(grid.preview()->ViewSize(), extents / 1.2, 1e-9);
    // Forty zoom-ins are more than enough to reach the floor, and the view size stops at exactly
    // 1.0. Forty zoom-outs then stop exactly at the extents.
    for (int i = 0; i < 40; ++i)
        grid.ZoomToolbarClick(1);
    EXPECT_DOUBLE_EQ(grid.preview()->ViewSize(), 1.0);
    for (int i = 0; i < 40; ++i)
        grid.ZoomToolbarClick(2);
    EXPECT_DOUBLE_EQ(grid.preview()->ViewSize(), extents);
}

TEST_F(GridFixture, PreviewPaperRectanglesStandBehindThePage)
{
    engine::Document document;
    document.AddFigure(std::make_unique<engine::LineFigure>());
    DocumentPageInfo()[1].LEFTMARGIN = 0.5f;
    DocumentPageInfo()[1].TOPMARGIN = 0.25f;
    DocumentPageInfo()[1].RIGHTMARGIN = 0.5f;
    DocumentPageInfo()[1].BOTTOMMARGIN = 0.75f;
    // The two rectangles go in front of the existing line: paper at item 0, work area at item 1,
    // line at item 2. The rectangles are therefore drawn first, behind the page.
    AddPreviewPaperRectangles(document, 1, false);
    ASSERT_EQ(document.Figures().count(), 3);
    auto *paper = engine::figure_cast<engine::RectFigure>(document.Figures().item(0));
    auto *work = engine::figure_cast<engine::RectFigure>(document.Figures().item(1));
    ASSERT_TRUE(paper && work);
    // The paper starts at minus the left and top margins, (-0.5, -0.25), so the work area's corner
    // stays at the origin. It is the full 8.5 x 11 sheet with a solid fill of colour index 255.
    EXPECT_EQ(paper->InsertionPoint(), QPointF(-0.5, -0.25));
    EXPECT_DOUBLE_EQ(paper->width(), 8.5);
    EXPECT_DOUBLE_EQ(paper->height(), 11.0);
    EXPECT_EQ(paper->FillMode(), engine::FillModes::Solid);
    EXPECT_EQ(paper->FillColor().ColorIndex(), 255);
    EXPECT_EQ(work->InsertionPoint(), QPointF(0, 0));
    // Work area: 8.5 - 0.5 - 0.5 = 7.5 wide and 11 - 0.25 - 0.75 = 10 high, on the PAPER layer.
    EXPECT_DOUBLE_EQ(work->width(), 7.5);
    EXPECT_DOUBLE_EQ(work->height(), 10.0);
    EXPECT_EQ(work->LayerName(), "PAPER");
}
