// The report page layout with a fixed-width text measure (0.1 inch a character, lines 0.2 inch
// high) on Letter paper with half-inch margins: columns, rows and prices, the Material line,
// totals and tax, the header, cut texts, page breaks and the nine-page limit.
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "reports/reportlayout.h"
#include "reports/reportpreview.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every text is 0.1 inch a character and 0.2 inch high whatever its font, so widths in the cases
// can be counted by hand: "Receptacle" is exactly 1.0 inch.
QSizeF FixedMeasure(ReportFont, const QString &text)
{
    return QSizeF(0.1 * double(text.size()), 0.2);
}

// Letter paper, 8.5 by 11 with half-inch margins, leaves a work area from x 0.5 to 8.0, 7.5 inches
// wide and 10 high. Type 0 gives the simple report and 1 the itemized one, as the case names below
// show.
ReportSettings Letter(int32_t type = 1)
{
    ReportSettings s;
    s.ReportType = type;
    s.CostType = 1; // My Cost: no retail rule in the way
    s.Paper.PAPERNAME = QStringLiteral("Letter");
    s.Paper.PAPERWIDTH = 8.5f;
    s.Paper.PAPERHEIGHT = 11;
    s.Paper.PAPERORIENTATION = 1;
    s.Paper.PAPERINDEX = 1;
    s.Paper.TOPMARGIN = s.Paper.BOTTOMMARGIN = s.Paper.LEFTMARGIN = s.Paper.RIGHTMARGIN = 0.5f;
    return s;
}

// Puts the price in the my-cost field and leaves retail at 0, matching the CostType that Letter
// sets.
ReportLine Item(const QString &name, float cost, int32_t quantity, const QString &maker = {})
{
    return ReportLine{name, maker, QString(), QString(), cost, 0, quantity};
}

// The first entry is a default line that makes no row. Each item costs 1 with quantity 1, so a
// report of n rows totals $n.00.
ReportLineList Many(int count)
{
    ReportLineList lines(1);
    for (int i = 1; i <= count; ++i)
        lines.push_back(Item(QStringLiteral("Item %1").arg(i), 1, 1));
    return lines;
}

// Collects, in drawing order, the texts of text and page-number primitives only; boxes and headers
// are skipped.
QStringList Texts(const ReportPagePlan &page)
{
    QStringList texts;
    for (const ReportPrimitive &p : page.items)
        if (p.kind == ReportPrimitive::Kind::Text || p.kind == ReportPrimitive::Kind::PageNumber)
            texts << p.text;
    return texts;
}

QStringList AllTexts(const ReportLayoutPlan &plan)
{
    QStringList texts;
    for (const ReportPagePlan &page : plan.Pages)
        texts << Texts(page);
    return texts;
}

// Counts the primitives of one kind across every page of the plan.
int Count(const ReportLayoutPlan &plan, ReportPrimitive::Kind kind)
{
    int n = 0;
    for (const ReportPagePlan &page : plan.Pages)
        for (const ReportPrimitive &p : page.items)
            n += p.kind == kind;
    return n;
}

} // namespace

TEST(ReportLayout, ReportsAsTheyArePrinted)
{
    // The simple report lists the two Labor lines by name and folds the receptacle into Material;
    // "labor trim" has quantity 0, so its total is $0.00.
    ReportLineList mixed = {{},
                            Item(QStringLiteral("Labor, rough-in"), 45, 3),
                            Item(QStringLiteral("Duplex receptacle"), 1.125f, 4),
                            Item(QStringLiteral("labor trim"), 40, 0)};
    struct Case
    {
        const char *what;
        ReportLineList lines;
        int32_t type;
        int32_t accuracy;
        int32_t includeTax;
        float tax;
        QString location;
        QStringList expected; // every text of the report, in order
    };
    // 1.125 rounds half to even to $1.12, so four of them give $4.48 and the total is 135 + 0 +
    // 4.48 = 139.48. With three decimals the line is $4.500 and the total, still to cents,
    // $139.50. 8.25 % of 52.99 is 4.371675, shown as $4.37, for 57.36. A rate of 0 prints neither
    // Sub Total nor a tax line, even with tax included.
    const Case cases[] = {
        {"empty simple report",
         {{}},
         0,
         0,
         0,
         0,
         {},
         {"Page 1 of 1", "Description", "Total Price", "Material", "$0.00", "Total: $0.00"}},
        {"empty itemized report",
         {{}},
         1,
         0,
         0,
         0,
         {},
         {"Page 1 of 1", "Qty", "Description", "Unit Price", "Total Price", "Total: $0.00"}},
        {"simple: labour lines, then Material (halves to even)",
         mixed,
         0,
         0,
         0,
         0,
         {},
         {"Page 1 of 1", "Description", "Total Price", "Labor, rough-in", "$135.00", "labor trim",
          "$0.00", "Material", "$4.48", "Total: $139.48"}},
        {"itemized, two decimals; quantity 0 leaves Qty empty",
         mixed,
         1,
         0,
         0,
         0,
         {},
         {"Page 1 of 1", "Qty", "Description", "Unit Price", "Total Price", "3", "Labor, rough-in",
          "$45.00", "$135.00", "4", "Duplex receptacle", "$1.12", "$4.48", "labor trim", "$40.00",
          "$0.00", "Total: $139.48"}},
        {"itemized, three decimals; totals keep two",
         mixed,
         1,
         1,
         0,
         0,
         {},
         {"Page 1 of 1", "Qty", "Description", "Unit Price", "Total Price", "3", "Labor, rough-in",
          "$45.000", "$135.000", "4", "Duplex receptacle", "$1.125", "$4.500", "labor trim",
          "$40.000", "$0.000", "Total: $139.50"}},
        {"tax included at 0 shows no tax lines",
         {{}, Item(QStringLiteral("Wire"), 12.5f, 3)},
         1,
         0,
         1,
         0,
         QStringLiteral("TX"),
         {"Page 1 of 1", "Qty", "Description", "Unit Price", "Total Price", "3", "Wire", "$12.50",
          "$37.50", "Total: $37.50"}},
        {"tax 8.25 % by hand: 52.99 + 4.37",
         {{},
          Item(QStringLiteral("Wire"), 12.5f, 3),
          Item(QStringLiteral("Box"), 7.25f, 2),
          Item(QStringLiteral("Plate"), 0.99f, 1)},
         1,
         0,
         1,
         8.25f,
         QStringLiteral("TX"),
         {"Page 1 of 1",
          "Qty",
          "Description",
          "Unit Price",
          "Total Price",
          "3",
          "Wire",
          "$12.50",
          "$37.50",
          "2",
          "Box",
          "$7.25",
          "$14.50",
          "1",
          "Plate",
          "$0.99",
          "$0.99",
          "Sub Total: $52.99",
          "TX Tax @ 8.25%: $4.37",
          "Total: $57.36"}},
    };
    for (const Case &c : cases) {
        ReportSettings s = Letter(c.type);
        s.CostAccuracyType = c.accuracy;
        s.IncludeTax = c.includeTax;
        s.TaxValue = c.tax;
        s.TaxLocation = c.location;
        // No header size is passed, so no header is placed and no room is kept for one.
        const ReportLayoutPlan plan = PlanReportPages(c.lines, s, FixedMeasure, std::nullopt);
        EXPECT_EQ(plan.pageCount(), 1) << c.what;
        EXPECT_FALSE(plan.TooManyPages) << c.what;
        EXPECT_EQ(AllTexts(plan), c.expected) << c.what;
    }
}

TEST(ReportLayout, ColumnsShareTheWidthAndTotalsSitOnASeparator)
{
    ReportSettings s = Letter(1);
    // Eight column flags with the sixth off; seven column titles are expected below.
    s.Columns = {1, 1, 1, 1, 1, 0, 1, 1};
    // Half the usual width a character, so every title and cell text fits its column uncut.
    const auto narrow = [](ReportFont, const QString &text) {
        return QSizeF(0.05 * double(text.size()), 0.2);
    };
    const ReportLayoutPlan plan = PlanReportPages(
        {{}, Item(QStringLiteral("Receptacle"), 2, 1, QStringLiteral("Brightline"))}, s, narrow,
        std::nullopt);
    const QStringList texts = AllTexts(plan);
    for (const char *title : {"Qty", "Manufacturer", "Model", "Description", "Type", "Unit Price",
                              "Total Price", "Brightline", "Receptacle"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(title))) << title;
    // Every text lies within the work area, and the Total Price cell ends at its right edge
    // less the border.
    for (const ReportPrimitive &p : plan.Pages[0].items) {
        if (p.kind != ReportPrimitive::Kind::Text)
            continue;
        const double w = 0.05 * double(p.text.size());
        // Justify 2 places p1 at the text's right end and 6 at its centre; any other value places
        // it at the left end.
        const double left = p.justify == 2   ? p.p1.x() - w
                            : p.justify == 6 ? p.p1.x() - w / 2
                                             : p.p1.x();
        EXPECT_GE(left, 0.5 - 1e-9) << qPrintable(p.text);
        EXPECT_LE(left + w, 8.0 + 1e-9) << qPrintable(p.text);
        // The x beyond 7.5 singles out the Total Price cell from the Unit Price cell with the same
        // text. Its right end is the work area's edge, 8.0, less a 1/16-inch border.
        if (p.text == QLatin1String("$2.00") && p.justify == 2 && p.p1.x() > 7.5)
            EXPECT_DOUBLE_EQ(p.p1.x(), 8.0 - 1.0 / 16);
    }
    // The cells and the separator under the totals are drawn as boxes.
    EXPECT_GT(Count(plan, ReportPrimitive::Kind::Box), 0);
}

TEST(ReportLayout, TextsAreCutToTheirWidth)
{
    struct Case
    {
        const char *text;
        double width;
        const char *expected;
    };
    // At 0.1 inch a character, 10 characters fit in 1.0. At 0.99 the text is cut to 6 characters
    // plus "..." (0.9), and at 0.4 to one character plus "...". At 0.35 not even that fits, so
    // nothing is drawn. Blank and empty texts give an empty result.
    const Case cases[] = {
        {"Receptacle", 1.0, "Receptacle"},
        {"Receptacle", 0.99, "Recept..."},
        {"Receptacle", 0.4, "R..."},
        {"Receptacle", 0.35, ""},
        {"   ", 5, ""},
        {"", 5, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            FitTextToWidth(FixedMeasure, ReportFont::Item, c.width, QString::fromLatin1(c.text)),
            QString::fromLatin1(c.expected))
            << c.text << " " << c.width;

    // A long description in the report ends in "...".
    ReportSettings s = Letter(1);
    // Same column flags as above; the 200-character name is far wider than its column.
    s.Columns = {1, 1, 1, 1, 1, 0, 1, 1};
    const QString longName(200, u'x');
    const QStringList texts =
        AllTexts(PlanReportPages({{}, Item(longName, 1, 1)}, s, FixedMeasure, std::nullopt));
    bool cut = false;
    for (const QString &t : texts)
        cut |= t.startsWith(QLatin1String("xxx")) && t.endsWith(QLatin1String("..."));
    EXPECT_TRUE(cut);
}

TEST(ReportLayout, PagesBreakWhereTheRoomEndsAndStopAtNine)
{
    // 40 rows fit a page; the total needs the room of one more row.
    struct Case
    {
        int rows;
        int pages;
        bool tooMany;
        const char *lastTextOfLastPage;
    };
    // At 40 rows a page, nine pages hold 360 slots. 359 rows plus the total fill them exactly,
    // while 360 rows leave the total for a tenth page.
    const Case cases[] = {
        {39, 1, false, "Total: $39.00"},   // rows and total fit exactly
        {40, 2, false, "Total: $40.00"},   // only the total spills
        {41, 2, false, "Total: $41.00"},   // one row spills
        {359, 9, false, "Total: $359.00"}, // nine full pages
        {360, 1, true, nullptr},           // the total would need a tenth page
        {500, 1, true, nullptr},           // rows would need a tenth page
    };
    for (const Case &c : cases) {
        const ReportLayoutPlan plan =
            PlanReportPages(Many(c.rows), Letter(1), FixedMeasure, std::nullopt);
        EXPECT_EQ(plan.pageCount(), c.pages) << c.rows;
        EXPECT_EQ(plan.TooManyPages, c.tooMany) << c.rows;
        // A plan that runs past nine pages is cut to a single page with no items.
        if (c.tooMany) {
            EXPECT_TRUE(plan.Pages[0].items.empty()) << c.rows;
            continue;
        }
        EXPECT_EQ(Texts(plan.Pages.back()).last(), QString::fromLatin1(c.lastTextOfLastPage))
            << c.rows;
        // The page-number text carries the final count, checked here on the last page.
        EXPECT_EQ(Texts(plan.Pages.back()).first(), QStringLiteral("Page %1 of %1").arg(c.pages))
            << c.rows;
    }
    // Row 41 starts page 2 right under its titles.
    const ReportLayoutPlan two = PlanReportPages(Many(41), Letter(1), FixedMeasure, std::nullopt);
    EXPECT_TRUE(Texts(two.Pages[1]).contains(QStringLiteral("Item 41")));
    EXPECT_FALSE(Texts(two.Pages[0]).contains(QStringLiteral("Item 41")));
    EXPECT_TRUE(Texts(two.Pages[0]).contains(QStringLiteral("Item 40")));

    // A simple report whose Material line would spill past the ninth page also stops.
    ReportLineList labour(1);
    for (int i = 0; i < 360; ++i)
        labour.push_back(Item(QStringLiteral("Labor %1").arg(i), 1, 1));
    EXPECT_TRUE(PlanReportPages(labour, Letter(0), FixedMeasure, std::nullopt).TooManyPages);
}

TEST(ReportLayout, HeaderOnFirstOrEveryPageScaledAndCentred)
{
    struct Case
    {
        const char *what;
        QSizeF header;
        int32_t firstOnly;
        int headers;
        bool tooLarge;
        double scale;
    };
    // Ninety rows make three pages. The 15-inch header is scaled by 7.5 / 15 = 0.5 to fit the work
    // area. A 7.6-inch header is taller than three quarters of the 10-inch height (7.5), so it is
    // dropped and HeaderTooLarge is set.
    const Case cases[] = {
        {"first page only", {4, 1}, 1, 1, false, 1},
        {"every page", {4, 1}, 0, 3, false, 1},
        {"wider than the work area: scaled down", {15, 2}, 0, 3, false, 0.5},
        {"taller than three quarters: not shown", {4, 7.6}, 0, 0, true, 1},
    };
    for (const Case &c : cases) {
        ReportSettings s = Letter(1);
        s.HeaderFirstPage = c.firstOnly;
        const ReportLayoutPlan plan = PlanReportPages(Many(90), s, FixedMeasure, c.header);
        EXPECT_EQ(Count(plan, ReportPrimitive::Kind::Header), c.headers) << c.what;
        EXPECT_EQ(plan.HeaderTooLarge, c.tooLarge) << c.what;
        for (const ReportPagePlan &page : plan.Pages)
            for (const ReportPrimitive &p : page.items)
                if (p.kind == ReportPrimitive::Kind::Header) {
                    EXPECT_DOUBLE_EQ(p.scale, c.scale) << c.what;
                    const double w = c.header.width() * c.scale, h = c.header.height() * c.scale;
                    // The header is centred on the whole paper width, and its y is minus the top
                    // margin less its scaled height, so it hangs from the top margin.
                    EXPECT_DOUBLE_EQ(p.p1.x(), (8.5 - w) / 2) << c.what;
                    EXPECT_DOUBLE_EQ(p.p1.y(), -0.5 - h) << c.what;
                }
    }
    // A header takes room: the first page holds fewer rows.
    ReportSettings s = Letter(1);
    // 39 rows and the total fill a page exactly without a header, so the header's extra inch
    // pushes the report onto a second page.
    const ReportLayoutPlan with = PlanReportPages(Many(39), s, FixedMeasure, QSizeF(4, 1));
    EXPECT_EQ(with.pageCount(), 2);
}

TEST(ReportLayout, PagesAreDrawnIntoThePreviewDocument)
{
    // The header is a block named HEADER holding a 4 by 1 rectangle, which gives the header its
    // size.
    engine::Document preview;
    engine::Block *header = preview.Blocks().Add(QStringLiteral("HEADER"));
    auto frame = std::make_unique<engine::RectFigure>();
    frame->setWidth(4);
    frame->setHeight(1);
    header->Figures().Add(std::move(frame));

    ReportSettings s = Letter(1);
    s.HeaderFirstPage = 0;
    // Sixty rows need two pages, with the header on every page.
    const ReportBuildResult built =
        BuildReportPages(preview, Many(60), s, QStringLiteral("HEADER"), false);
    ASSERT_EQ(built.PageCount, 2);
    // Header references are indexed by page number from 1, and each is labelled and layered after
    // its page.
    ASSERT_NE(built.HeaderReferences[1], nullptr);
    ASSERT_NE(built.HeaderReferences[2], nullptr);
    EXPECT_EQ(built.HeaderReferences[2]->Label(), QStringLiteral("PAGE_2_HEADER"));
    EXPECT_EQ(built.HeaderReferences[2]->LayerName(), QStringLiteral("Page_2"));
    int papers = 0, texts = 0;
    for (int i = 0; i < preview.Figures().count(); ++i) {
        const engine::Figure *f = preview.Figures().item(i);
        // Counts rectangles labelled with the PAGE_ prefix, which are the page outlines; one per
        // page is expected.
        papers += f->Label().startsWith(QLatin1String("PAGE_")) && f->Type() == "VDRECT";
        if (auto *t = engine::figure_cast<const engine::TextFigure>(f)) {
            ++texts;
            EXPECT_TRUE(t->StyleName() == ReportHeaderTextStyle ||
                        t->StyleName() == ReportItemTextStyle);
        }
    }
    EXPECT_EQ(papers, 2);
    // Each of the 60 rows draws more than three texts in the itemized layout, and every text uses
    // either the header style or the item style.
    EXPECT_GT(texts, 60 * 3);
    // Pages after the first sit on their own frozen layers.
    EXPECT_TRUE(preview.Layers().FindName(QStringLiteral("Page_2"))->Frozen());

    // Too many pages leave the preview empty; the header block stays.
    const ReportBuildResult over = BuildReportPages(preview, Many(900), s, QString(), false);
    EXPECT_TRUE(over.TooManyPages);
    EXPECT_EQ(over.PageCount, 1);
    EXPECT_EQ(preview.Figures().count(), 0);
    EXPECT_NE(preview.Blocks().FindName(QStringLiteral("HEADER")), nullptr);
}
