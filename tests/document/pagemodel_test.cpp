// Tests of the page model: grid arithmetic, paper and work-area rectangles, page counts and
// draw order.
#include "document/categorylayers.h"
#include "document/pagemodel.h"
#include "document/propertystore.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"

#include <gtest/gtest.h>

using engine::Document;

namespace {

// Sets a category's record to a grid of a paper slot in an orientation with given margins.
void setPages(int32_t category, int32_t columns, int32_t rows, int32_t paperSlot,
              int32_t orientation, float top = 0.5f, float bottom = 0.5f, float left = 0.5f,
              float right = 0.5f)
{
    PageInfo &info = DocumentPageInfo()[size_t(category)];
    info = PageInfo();
    info.PAGECOLUMNS = columns;
    info.PAGEROWS = rows;
    info.PAPERORIENTATION = orientation;
    info.PAPERINDEX = paperSlot;
    // Width and height are taken for orientation 1 whatever orientation is stored. The model swaps
    // them itself for orientation 2, as the PageWorkSize checks show.
    info.PAPERWIDTH = float(GETPAPERINFOWIDTH(paperSlot, 1));
    info.PAPERHEIGHT = float(GETPAPERINFOHEIGHT(paperSlot, 1));
    info.TOPMARGIN = top;
    info.BOTTOMMARGIN = bottom;
    info.LEFTMARGIN = left;
    info.RIGHTMARGIN = right;
}

// Returns the first figure carrying the label, as a rectangle, or null when no figure has it.
const engine::RectFigure *findLabel(const Document &doc, const QString &label)
{
    for (const auto &f : doc.Figures())
        if (f->Label() == label)
            return engine::figure_cast<const engine::RectFigure>(f.get());
    return nullptr;
}

// Page info, page rectangles and the page model are process-wide. The fixture restores all three
// so that each test starts from the same state.
class PageModelTest : public ::testing::Test
{
protected:
    void SetUp() override { saved = DocumentPageInfo(); }
    void TearDown() override
    {
        DocumentPageInfo() = saved;
        // One default rectangle is kept: entry 0, which stands for no page.
        CurrentPageRects().assign(1, PageRect());
        PageModel() = PageModelState();
    }
    PageInfoSet saved;
};

} // namespace

// Covers all six categories, both orientations, two paper sizes and an empty 0x0 grid. The margins
// are unequal (top 1, bottom 0.5, left 0.25, right 0.75) so that a swapped margin would show.
TEST_F(PageModelTest, RectanglesAndWorkAreasForCategoriesGridsPapersAndOrientations)
{
    const int32_t letter = GETPAPERINDEXFROMPAPERNAME(QStringLiteral("Letter"));
    const int32_t legal = GETPAPERINDEXFROMPAPERNAME(QStringLiteral("Legal"));
    ASSERT_GE(letter, 0);
    ASSERT_GE(legal, 0);
    struct Case
    {
        int32_t category, columns, rows, paper, orientation;
    } cases[] = {
        {1, 3, 3, letter, 1}, {1, 3, 3, letter, 2}, {2, 1, 9, legal, 1}, {3, 9, 1, legal, 2},
        {4, 2, 2, letter, 2}, {5, 1, 1, letter, 1}, {6, 2, 3, legal, 1}, {6, 0, 0, letter, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "category " << c.category << ", " << c.columns << "x" << c.rows
                     << ", paper " << c.paper << ", orientation " << c.orientation);
        Document doc;
        setPages(c.category, c.columns, c.rows, c.paper, c.orientation, 1.0f, 0.5f, 0.25f, 0.75f);
        // The paper size is taken in the case's orientation, so orientation 2 swaps width and
        // height.
        const double pw = GETPAPERINFOWIDTH(c.paper, c.orientation);
        const double ph = GETPAPERINFOHEIGHT(c.paper, c.orientation);
        CreateCategoryPages(c.category, doc);
        // Each page adds two rectangles: the paper and its work area.
        EXPECT_EQ(doc.Figures().count(), 2 * c.columns * c.rows);
        std::vector<PageRect> rects;
        CollectPageRects(c.category, rects, doc);
        // Entry 0 is a placeholder, so page n sits at index n.
        ASSERT_EQ(rects.size(), size_t(c.columns * c.rows + 1));
        for (int32_t page = 1; page <= c.columns * c.rows; ++page) {
            int32_t column = 0, row = 0;
            // Column and row map back to the same page number.
            GetPageColumnRow(c.category, page, column, row);
            EXPECT_EQ(GetPageNumber(c.category, column, row), page);
            const PageRect &r = rects[size_t(page)];
            // Columns run to the right and rows run downward. For Letter portrait in a 3x3 grid,
            // page 5 is column 2, row 2, spanning x 8.5 to 17 and y -11 to 0.
            EXPECT_DOUBLE_EQ(r.x1, (column - 1) * pw);
            EXPECT_DOUBLE_EQ(r.x2, column * pw);
            EXPECT_DOUBLE_EQ(r.y1, -(row - 1) * ph); // row 1 spans 0 to H, row 2 -H to 0
            EXPECT_DOUBLE_EQ(r.y2, r.y1 + ph);
            const engine::RectFigure *paper = findLabel(doc, PaperLabel(row, column, page));
            const engine::RectFigure *work = findLabel(doc, WorkRectLabel(row, column, page));
            ASSERT_TRUE(paper && work);
            EXPECT_EQ(paper->LayerName(), GetCategoryPaperLayerName(c.category));
            EXPECT_EQ(paper->FillMode(), engine::FillModes::Solid);
            EXPECT_EQ(paper->PenColor().ColorIndex(), 254);
            EXPECT_EQ(work->FillMode(), engine::FillModes::None);
            EXPECT_EQ(work->PenColor().ColorIndex(), 0);
            // The top margin offsets the work area's lower edge.
            EXPECT_DOUBLE_EQ(work->InsertionPoint().x(), r.x1 + 0.25);
            EXPECT_DOUBLE_EQ(work->InsertionPoint().y(), r.y1 + 1.0);
            // The work width is the paper width less the left and right margins, 0.25 + 0.75. The
            // work height is the paper height less the top and bottom margins, 1 + 0.5.
            EXPECT_DOUBLE_EQ(work->width(), pw - 1.0);
            EXPECT_DOUBLE_EQ(work->height(), ph - 1.5);
            // FindPageRect gives a nonzero result for each existing page and 0 for the page after
            // the last.
            EXPECT_NE(FindPageRect(c.category, page, doc), 0);
        }
        EXPECT_EQ(FindPageRect(c.category, c.columns * c.rows + 1, doc), 0);
    }
}

TEST_F(PageModelTest, LetterGridPageFiveAndWorkSizes)
{
    // All four margins are 0.5 here.
    setPages(1, 3, 3, GETPAPERINDEXFROMPAPERNAME(QStringLiteral("Letter")), 1);
    Document doc;
    CreateCategoryPages(1, doc);
    std::vector<PageRect> rects;
    CollectPageRects(1, rects, doc);
    EXPECT_DOUBLE_EQ(rects[5].x1, 8.5);
    EXPECT_DOUBLE_EQ(rects[5].y1, -11);
    EXPECT_DOUBLE_EQ(rects[5].x2, 17);
    EXPECT_DOUBLE_EQ(rects[5].y2, 0);
    // Portrait Letter work width: 8.5 - 0.5 - 0.5 = 7.5.
    EXPECT_DOUBLE_EQ(PageWorkSize(1, PageSize::WorkArea, PageSize::Width), 7.5);
    DocumentPageInfo()[1].PAPERORIENTATION = 2;
    // Orientation 2 swaps the paper to 11 wide and 8.5 high, so the work height becomes 8.5 - 1 =
    // 7.5.
    EXPECT_DOUBLE_EQ(PageWorkSize(1, PageSize::Paper, PageSize::Width), 11);
    EXPECT_DOUBLE_EQ(PageWorkSize(1, PageSize::Paper, PageSize::Height), 8.5);
    EXPECT_DOUBLE_EQ(PageWorkSize(1, PageSize::WorkArea, PageSize::Height), 7.5);
    DocumentPageInfo()[1].PAPERORIENTATION = 0; // never read: the height both ways
    EXPECT_DOUBLE_EQ(PageWorkSize(1, PageSize::Paper, PageSize::Width), 11);
    DocumentPageInfo()[1].LEFTMARGIN = 20;
    // A left margin of 20 leaves a negative width, which is reported as 0.
    EXPECT_DOUBLE_EQ(PageWorkSize(1, PageSize::WorkArea, PageSize::Width), 0);
}

TEST_F(PageModelTest, RowsAndColumnsOfAPageNeverDivideByZero)
{
    // A 0x0 grid has no pages, so every page maps to row and column 0 rather than dividing by a
    // zero column count.
    setPages(2, 0, 0, 0, 1);
    PageModel().CurrentCategory = 2;
    EXPECT_EQ(GetPageRow(5), 0);
    EXPECT_EQ(GetPageColumn(5), 0);
    setPages(2, 3, 2, 0, 1);
    // With 3 columns, pages 1 to 3 fill row 1, so page 5 is row 2, column 2 and page 6 is row 2,
    // column 3.
    EXPECT_EQ(GetPageRow(5), 2);
    EXPECT_EQ(GetPageColumn(5), 2);
    EXPECT_EQ(GetPageColumn(6), 3);
    // Page 0 is no page, so its row is 0.
    EXPECT_EQ(GetPageRow(0), 0);
    // A record holding a grid of more than nine pages counts as none.
    DocumentPageInfo()[2].PAGECOLUMNS = 100000;
    EXPECT_EQ(GetPageRow(5), 0);
    std::vector<PageRect> rects;
    Document doc;
    // A 100000x2 grid exceeds nine pages, so CollectPageRects yields only entry 0.
    CollectPageRects(2, rects, doc);
    EXPECT_EQ(rects.size(), 1u);
}

TEST_F(PageModelTest, SetPageCountRebuildsTheCategoryAndRefusesMoreThanNinePages)
{
    Document doc;
    CreatePageInfoProperties(doc, GetCategoryPropertiesId(3));
    ReadPageInfo(GetCategoryPropertiesId(3), DocumentPageInfo()[3], doc);
    // A drawing figure that every rebuild must keep.
    doc.AddFigure(engine::CreateFigure(engine::ObjectKind::Line)); // a drawing figure
    // The arguments are rows, columns and category, as the stored record read back below shows.
    // Nine pages plus entry 0 give 10 rectangles.
    EXPECT_EQ(SetPageCount(3, 3, 3, doc), 0);
    EXPECT_EQ(CurrentPageRects().size(), 10u);
    const int before = doc.Figures().count();
    // Ten pages and a negative count are both refused with -1, leaving the figures and the record
    // as they were.
    EXPECT_EQ(SetPageCount(2, 5, 3, doc), -1);
    EXPECT_EQ(SetPageCount(-1, 2, 3, doc), -1);
    EXPECT_EQ(doc.Figures().count(), before);
    EXPECT_EQ(DocumentPageInfo()[3].pageCount(), 9);

    DocumentPageInfo()[3].PAGESELECTIONBITS = 0x3FE;
    // Shrinking to two pages clears page bits 3 to 9, so 0x3FE becomes 0x6, and the stored object
    // receives the new 2x1 grid.
    EXPECT_EQ(SetPageCount(2, 1, 3, doc), 0);
    EXPECT_EQ(DocumentPageInfo()[3].PAGESELECTIONBITS, 0x6);
    PageInfo stored;
    ReadPageInfo(GetCategoryPropertiesId(3), stored, doc);
    EXPECT_EQ(stored.PAGEROWS, 2);
    EXPECT_EQ(stored.PAGECOLUMNS, 1);
    EXPECT_EQ(doc.Figures().count(), 1 + 1 + 4); // property object, line, two pages

    // A 0x0 grid removes every page but keeps the property object and the line, leaving only entry
    // 0 among the rectangles.
    EXPECT_EQ(SetPageCount(0, 0, 3, doc), 0);
    EXPECT_EQ(doc.Figures().count(), 2);
    EXPECT_EQ(CurrentPageRects().size(), 1u);
}

// Figures are added out of order: a drawing figure first, then the pages, a background image and a
// property object.
TEST_F(PageModelTest, OrderPageLayersPutsPropertiesPaperImagesAndWorkAreasBehind)
{
    setPages(1, 2, 1, GETPAPERINDEXFROMPAPERNAME(QStringLiteral("Letter")), 1);
    Document doc;
    auto addOn = [&doc](const QString &layer, const QString &label) {
        auto f = engine::CreateFigure(engine::ObjectKind::Rect);
        f->setLayerName(layer);
        f->setLabel(label);
        doc.AddFigure(std::move(f));
    };
    addOn(QStringLiteral("WALLS"), QStringLiteral("1,1,1,1,"));
    CreateCategoryPages(1, doc);
    addOn(BackgroundImageLayerName, QStringLiteral("BACKGROUNDIMAGE_1_1_1"));
    CreatePropertyObject(doc, QStringLiteral("PROJECTINFOPROPERTIES"));
    OrderPageLayers(doc);
    QStringList order;
    for (const auto &f : doc.Figures())
        order << f->Label();
    // The expected order is property objects, paper, background images, work areas and then
    // drawing figures, with pages keeping their relative order within each group.
    EXPECT_EQ(order, (QStringList{"PROJECTINFOPROPERTIES", "PAPER_1_1_1", "PAPER_1_2_2",
                                  "BACKGROUNDIMAGE_1_1_1", "PAPERWORKRECT_1_1_1",
                                  "PAPERWORKRECT_1_2_2", "1,1,1,1,"}));
    // Entry n stays page n after the reordering.
    std::vector<PageRect> rects;
    CollectPageRects(1, rects, doc);
    // Page 2 is column 2, whose left edge lies one Letter width across, at 8.5.
    EXPECT_DOUBLE_EQ(rects[2].x1, 8.5);
}

TEST_F(PageModelTest, LetterPageOfASeparateDrawingAndPaperLabels)
{
    Document doc;
    // A separate drawing gets a single unnumbered paper and work area, with the paper at 0,0 in
    // Letter size.
    CreateLetterPage(doc);
    ASSERT_EQ(doc.Figures().count(), 2);
    EXPECT_EQ(doc.Figures().item(0)->Label(), QStringLiteral("PAPER"));
    EXPECT_EQ(doc.Figures().item(1)->Label(), QStringLiteral("PAPERWORKRECT"));
    EXPECT_EQ(doc.Figures().item(0)->GetBoundingBox(), QRectF(0, 0, 8.5, 11));
    // Kind 1 marks a work-area label. It is matched without regard to case and with or without the
    // row-column-page suffix, while other labels and null give 0.
    EXPECT_EQ(GetPaperLabelKind(doc.Figures().item(1)), 1);
    auto f = engine::CreateFigure(engine::ObjectKind::Line);
    f->setLabel(QStringLiteral("paperworkrect_1_1_1"));
    EXPECT_EQ(GetPaperLabelKind(f.get()), 1);
    f->setLabel(QStringLiteral("1,0,-1,"));
    EXPECT_EQ(GetPaperLabelKind(f.get()), 0);
    EXPECT_EQ(GetPaperLabelKind(nullptr), 0);

    PageViewSet views;
    views[3] = PageView{1, 2, 30};
    // Every entry goes back to a default view, whose size is NoPageView.
    ClearPageViews(views);
    EXPECT_EQ(views[3], PageView());
    EXPECT_EQ(views[3].ViewSize, NoPageView);
}
