// The report page layout plan: columns, rows with their prices, the simple report's Material
// line, totals and tax boxes, page numbers and the nine-page limit.
#include "reports/reportlayout.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QString Ellipsis = QStringLiteral("...");

// A zero quantity gives an empty string, so `Text` draws nothing for it. Any other quantity gets
// US English digit grouping, so 12345 becomes "12,345".
QString QuantityText(int32_t quantity)
{
    if (quantity == 0)
        return QString();
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(quantity);
}

bool IsLabourLine(const ReportLine &line)
{
    // The match is a case-insensitive substring test, so "Labor" and "ELABORATE" both count as
    // labour.
    return line.Name.toUpper().contains(QLatin1String("LABOR"));
}

// The whole layout run: geometry, columns and the page being filled.
class Planner
{
public:
    // `ComputeColumns` must run last because it reads `b` and `itemized`. UW and UH are the page
    // size less a margin on each side. `hH` and `hI` are the row heights of the header and item
    // fonts.
    Planner(const ReportLineList &lines, const ReportSettings &s, const ReportTextMeasure &measure,
            const std::optional<QSizeF> &header)
        : m_lines(lines), m_s(s), m_measure(measure), m_header(header)
    {
        const ReportPageGeometry g = GetPageDimension(s.Paper);
        W = g.W, H = g.H, L = g.L, T = g.T;
        UW = W - 2 * L;
        UH = H - 2 * T;
        hH = measure(ReportFont::Header, QStringLiteral("^_")).height();
        hI = measure(ReportFont::Item, QStringLiteral("^_")).height();
        b = s.ShowBorder ? 1.0 / 16 : 0;
        Z = s.IncludePageNumbers ? hH + 1.0 / 8 : 0;
        // The y axis starts at 0 at the page top and goes negative downward. With H = 11, T = 0.5
        // and Z = 0.3, rows stop at `yB` = -10.2, and that keeps a band free for the page number.
        yB = -H + T + Z;
        itemized = s.ReportType == 1;
        ComputeColumns();
    }

    // The steps run in this order: totals first, then the first page, the rows, the simple
    // report's Material line and the totals block. Page numbers come last because the page count
    // is known only at the end.
    ReportLayoutPlan Run()
    {
        m_plan.PageWidth = W;
        m_plan.PageHeight = H;
        const ReportCostSettings costs = m_s.costs();
        m_plan.Totals = ComputeReportTotals(m_lines, costs);
        const int decimals = ReportPriceDecimals(costs);

        if (!NewPage())
            return Overflow();
        y -= 1.0 / 32;
        double material = 0;
        for (size_t n = 1; n < m_lines.size(); ++n) {
            const ReportLine &line = m_lines[n];
            const bool labour = IsLabourLine(line);
            const double u = ReportUnitPrice(line, costs);
            const double t = ReportLineTotal(line, costs);
            // Every non-labour line adds to the material sum, even when the simple report does not
            // draw it.
            if (!labour)
                material += t;
            // The simple report draws labour lines one by one and gathers everything else into a
            // single Material row.
            if (!itemized && !labour)
                continue;
            // A new page starts when one more item row, plus 1/16 of clearance, would reach the
            // bottom limit `yB`.
            if (yB + 1.0 / 16 >= y - hI) {
                if (!NewPage())
                    return Overflow();
                y -= 1.0 / 32;
            }
            y -= hI + 1.0 / 32;
            Cell(0, QuantityText(line.Quantity), w[0] - b - 1.0 / 16, C[0], 6, m_s.TextColor);
            Cell(1, line.Manufacturer, w[1] - 0.25, E[1], 0, m_s.TextColor);
            Cell(2, line.Model, w[2] - 0.25, E[2], 0, m_s.TextColor);
            Cell(3, line.Name, w[3] - 0.25, E[3], 0, m_s.TextColor);
            Cell(4, line.Type, w[4] - 0.25, E[4], 0, m_s.TextColor);
            Cell(6, FormatReportPrice(u, decimals), w[6] - 0.25, E[7] - 1.0 / 8, 2,
                 m_s.TotalsColor);
            Cell(7, FormatReportPrice(t, decimals), w[7] - 1.0 / 16 - b, E[8] - b, 2,
                 m_s.TotalsColor);
        }
        // The material sum is always rounded to 2 decimals, whatever the price-decimals setting
        // is.
        m_plan.MaterialSum = RoundReportAmount(material, 2);
        if (!itemized) {
            y -= hI + 1.0 / 32;
            if (yB + 1.0 / 16 >= y - hI) {
                if (!NewPage())
                    return Overflow();
                y -= hI + 1.0 / 32;
            }
            Text(ReportFont::Item, Fit(ReportFont::Item, w[3] - 0.25, QStringLiteral("Material")),
                 {E[3], y}, 0, m_s.TextColor);
            Text(ReportFont::Item,
                 Fit(ReportFont::Item, w[7] - 1.0 / 16 - b,
                     FormatReportPrice(m_plan.MaterialSum, 2)),
                 {E[8] - b, y}, 2, m_s.TotalsColor);
        }
        if (!PlaceTotals())
            return Overflow();
        // The "Page i of n" text is written into every PageNumber primitive, which `NewPage`
        // created empty. With three pages, the second one reads "Page 2 of 3".
        const QString count = QString::number(m_plan.Pages.size());
        for (size_t i = 0; i < m_plan.Pages.size(); ++i)
            for (ReportPrimitive &p : m_plan.Pages[i].items)
                if (p.kind == ReportPrimitive::Kind::PageNumber)
                    p.text = QStringLiteral("Page ") + QString::number(i + 1) +
                             QStringLiteral(" of ") + count;
        return std::move(m_plan);
    }

private:
    // Slot 5 is never shown, and the simple report shows only Description and Total Price. Each
    // shown sampled column takes the wider of its item sample and its title, plus padding, capped
    // at UW / N; for example, UW = 7.5 and N = 2 give a cap of 3.75. Description has no sample and
    // takes whatever width is left. E[k] is the left edge of column k plus 1/16, E[8] is the right
    // margin, and C[k] is a column centre.
    void ComputeColumns()
    {
        std::array<bool, 8> shown{};
        if (itemized) {
            for (int k = 0; k < 8; ++k)
                shown[k] = k != 5 && m_s.Columns[k] != 0;
        } else {
            shown[3] = shown[7] = true;
        }
        m_shown = shown;
        const int N = int(std::count(shown.begin(), shown.end(), true));
        struct Sample
        {
            int slot;
            const char *item, *title;
        };
        static const Sample samples[] = {{0, " 99,999 ", "Qty"},
                                         {1, "manufacturers name", " Manufacturer "},
                                         {2, "model number 123", " Model Number "},
                                         {4, "type description", " Type "},
                                         {6, "$999,999.00", " Unit Price "},
                                         {7, "$999,999.00", " Total Price "}};
        w.fill(0);
        for (const Sample &sample : samples) {
            if (!shown[sample.slot] || N == 0)
                continue;
            const double add = sample.slot == 6 ? 1.0 / 8 : b + 1.0 / 16;
            const double wi =
                m_measure(ReportFont::Item, QString::fromLatin1(sample.item)).width() + add;
            const double wt =
                m_measure(ReportFont::Header, QString::fromLatin1(sample.title)).width() + add;
            w[sample.slot] = std::min(std::max(wi, wt), UW / N);
        }
        if (shown[3])
            w[3] = UW - (w[0] + w[1] + w[2] + w[4] + w[5] + w[6] + w[7]);
        E[0] = L + b;
        double sum = L;
        for (int k = 1; k <= 7; ++k) {
            sum += w[k - 1];
            E[k] = sum + 1.0 / 16;
        }
        E[8] = W - L;
        C[0] = L + w[0] / 2;
        for (int k = 1; k <= 7; ++k)
            C[k] = E[k] - 1.0 / 16 + w[k] / 2;
    }

    QString Fit(ReportFont font, double width, const QString &text) const
    {
        return FitTextToWidth(m_measure, font, width, text);
    }

    ReportPagePlan &Page() { return m_plan.Pages.back(); }

    // An empty Text primitive is skipped, but an empty PageNumber primitive is kept so that `Run`
    // can fill it in later.
    void Text(ReportFont font, const QString &text, QPointF at, int justify, int color,
              ReportPrimitive::Kind kind = ReportPrimitive::Kind::Text)
    {
        if (text.isEmpty() && kind == ReportPrimitive::Kind::Text)
            return; // an empty cell draws nothing
        ReportPrimitive p;
        p.kind = kind;
        p.p1 = at;
        p.text = text;
        p.font = font;
        p.justify = justify;
        p.colorIndex = color;
        Page().items.push_back(std::move(p));
    }

    void Cell(int slot, const QString &text, double width, double x, int justify, int color)
    {
        if (m_shown[slot])
            Text(ReportFont::Item, Fit(ReportFont::Item, width, text), {x, y}, justify, color);
    }

    // The returned index lets `PlaceTotals` move the Total Price separator after it has been
    // drawn.
    size_t Line(QPointF a, QPointF c)
    {
        ReportPrimitive p;
        p.kind = ReportPrimitive::Kind::Line;
        p.p1 = a;
        p.p2 = c;
        p.colorIndex = 1;
        Page().items.push_back(std::move(p));
        return Page().items.size() - 1;
    }

    // A complete new page (number, header, titles, rules, border); false past the ninth.
    bool NewPage()
    {
        // Adding a page fails once `MaxReportPages` pages exist, and the caller then turns the
        // plan into an overflow result.
        if (m_plan.Pages.size() >= size_t(MaxReportPages))
            return false;
        m_plan.Pages.emplace_back();
        const size_t n = m_plan.Pages.size();
        y = -T;
        if (m_s.IncludePageNumbers)
            Text(ReportFont::Header, QString(), {E[8] - b, -H + T}, 2, m_s.HeaderTextColor,
                 ReportPrimitive::Kind::PageNumber);
        // With `HeaderFirstPage` set, the header goes only on page 1; otherwise it goes on every
        // page. A header rejected on page 1 stays off all pages.
        if (m_header && !m_headerRejected && (n == 1 || !m_s.HeaderFirstPage)) {
            const double bw = m_header->width(), bh = m_header->height();
            // A header wider than the usable width is scaled down to fit it. For example, bw = 10
            // and UW = 7.5 give s = 0.75. It is rejected when its scaled height is more than three
            // quarters of UH.
            const double s = bw > UW && bw > 0 ? UW / bw : 1;
            if (n == 1 && bh * s > 0.75 * UH) {
                m_headerRejected = true;
                m_plan.HeaderTooLarge = true;
            } else {
                ReportPrimitive p;
                p.kind = ReportPrimitive::Kind::Header;
                p.scale = s;
                // The header is centred horizontally, with p1 at its lower-left corner and p2
                // holding its scaled size. Rows then start 0.5 below it.
                p.p1 = QPointF((W - bw * s) / 2, -T - bh * s);
                p.p2 = QPointF(bw * s, bh * s);
                Page().items.push_back(p);
                Page().hasHeader = true;
                y -= bh * s + 0.5;
            }
        }
        y -= hH;
        Y0 = y;
        static const char *titles[] = {"Qty", "Manufacturer", "Model",      "Description", "Type",
                                       "",    "Unit Price",   "Total Price"};
        for (int k = 0; k < 8; ++k)
            if (m_shown[k])
                Text(ReportFont::Header,
                     Fit(ReportFont::Header, w[k], QString::fromLatin1(titles[k])), {C[k], Y0}, 6,
                     m_s.HeaderTextColor);
        Line({L, Y0}, {W - L, Y0});
        // The separator index is reset on each page, so `PlaceTotals` only ever adjusts the one on
        // the last page, which is where `Page()` points.
        m_totalSeparator = -1;
        if (m_s.ShowBorder) {
            Line({L, Y0}, {L, yB});
            for (int k : {1, 2, 3, 4, 6, 7}) {
                // The Total Price separator is always drawn in the simple report, and only when
                // its column shows in the itemized one.
                const bool drawn = k == 7 ? (!itemized || m_shown[7]) : (itemized && m_shown[k]);
                if (!drawn)
                    continue;
                const size_t index = Line({E[k] - 1.0 / 16, Y0}, {E[k] - 1.0 / 16, yB});
                if (k == 7)
                    m_totalSeparator = int(index);
            }
            Line({W - L, Y0}, {W - L, yB});
            Line({L, yB}, {W - L, yB});
        }
        return true;
    }

    bool PlaceTotals()
    {
        // Bottom up: the total lowest, above it the tax and the sub total when they show.
        std::vector<ReportTotalLine> lines = PrintedReportTotalLines(m_plan.Totals, m_s.costs());
        // After the reverse, index 0 is the total, and text k sits k slots above `yB`.
        std::reverse(lines.begin(), lines.end());
        std::vector<QString> texts;
        const double cut = UW - b - 1.0 / 16;
        for (const ReportTotalLine &line : lines)
            texts.push_back(
                Fit(ReportFont::Item, cut, line.Caption + FormatReportPrice(line.Amount)));
        double widest = 0;
        for (const QString &text : texts)
            if (!text.isEmpty())
                widest = std::max(widest, m_measure(ReportFont::Item, text).width());
        // `a` is the width of the totals block measured in from the right edge. The itemized
        // report widens it to the nearest column edge on its left. The simple report uses the
        // whole Total Price column when the text fits; otherwise it moves that column's separator
        // left to the block's edge.
        double a = widest + b + 1.0 / 16;
        if (itemized) {
            for (int k = 7; k >= 0; --k)
                if (E[k] < E[8] - a) {
                    a = E[8] - E[k] + 1.0 / 16;
                    break;
                }
        } else if (E[8] - a > E[7] - 1.0 / 16) {
            a = E[8] - E[7];
        } else if (m_s.ShowBorder && m_totalSeparator >= 0) {
            ReportPrimitive &sep = Page().items[size_t(m_totalSeparator)];
            sep.p1.setX(E[8] - a);
            sep.p2.setX(E[8] - a);
        }
        const double slot = hI + 1.0 / 8;
        for (int k = int(texts.size()) - 1; k >= 0; --k) {
            // Before each totals line is placed, a new page starts if there is not room for it
            // above the bottom limit.
            if (yB + hI + 1.0 / 8 > y - 1.0 / 16) {
                if (!NewPage())
                    return false;
            }
            if (m_s.ShowBorder) {
                ReportPrimitive box;
                box.kind = ReportPrimitive::Kind::Box;
                box.p1 = QPointF(E[8] - a, yB + k * slot);
                box.p2 = QPointF(a, slot);
                box.colorIndex = 1;
                Page().items.push_back(box);
            }
            // The boxes and texts are placed at fixed heights from `yB`, while `y` only tracks the
            // space they use.
            Text(ReportFont::Item, texts[size_t(k)], {E[8] - b, yB + 1.0 / 16 + k * slot}, 2,
                 m_s.TotalsColor);
            y -= hI + 1.0 / 32;
        }
        if (m_s.ShowBorder)
            Line({E[8] - a, Y0}, {E[8] - a, yB});
        return true;
    }

    // An overflow keeps one empty page and the flag, and the totals computed earlier are left in
    // the plan.
    ReportLayoutPlan Overflow()
    {
        m_plan.Pages.assign(1, ReportPagePlan());
        m_plan.TooManyPages = true;
        return std::move(m_plan);
    }

    const ReportLineList &m_lines;
    const ReportSettings &m_s;
    const ReportTextMeasure &m_measure;
    std::optional<QSizeF> m_header;
    ReportLayoutPlan m_plan;
    double W = 0, H = 0, L = 0, T = 0, UW = 0, UH = 0, hH = 0, hI = 0, b = 0, Z = 0, yB = 0;
    double y = 0, Y0 = 0;
    bool itemized = false;
    bool m_headerRejected = false;
    int m_totalSeparator = -1;
    std::array<bool, 8> m_shown{};
    std::array<double, 8> w{}, C{};
    std::array<double, 9> E{};
};

} // namespace

ReportPageGeometry GetPageDimension(const PageInfo &paper)
{
    ReportPageGeometry g;
    // Orientation 2 swaps width with height and the top margin with the left margin. For example,
    // 8.5 by 11 becomes W = 11 and H = 8.5.
    if (paper.PAPERORIENTATION == 2) {
        g.W = paper.PAPERHEIGHT;
        g.H = paper.PAPERWIDTH;
        g.L = paper.TOPMARGIN;
        g.T = paper.LEFTMARGIN;
    } else {
        g.W = paper.PAPERWIDTH;
        g.H = paper.PAPERHEIGHT;
        g.L = paper.LEFTMARGIN;
        g.T = paper.TOPMARGIN;
    }
    return g;
}

QString FitTextToWidth(const ReportTextMeasure &measure, ReportFont font, double width,
                       const QString &text)
{
    if (text.trimmed().isEmpty())
        return QString();
    if (measure(font, text).width() <= width)
        return text;
    // The longest start that fits with "..." after it (widths grow with the length).
    qsizetype low = 0, high = text.size() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (measure(font, text.left(mid) + Ellipsis).width() <= width)
            low = mid;
        else
            high = mid - 1;
    }
    // When not even one character fits with the ellipsis, the result is empty.
    return low == 0 ? QString() : text.left(low) + Ellipsis;
}

ReportLayoutPlan PlanReportPages(const ReportLineList &lines, const ReportSettings &settings,
                                 const ReportTextMeasure &measure,
                                 const std::optional<QSizeF> &headerSize)
{
    // The Planner lives only for this call, so the references it holds stay valid while `Run`
    // moves the plan out.
    return Planner(lines, settings, measure, headerSize).Run();
}

QString PageBlockTooLargeText()
{
    return QStringLiteral("The selected page block is too large for the current page size. Select "
                          "a larger page size or select a smaller page block.\n\nThe page block "
                          "will not be displayed on the report.");
}

QString TooManyPagesText()
{
    return QStringLiteral("The report being generated exceeds the maximum nine pages allowed.\n\n"
                          "You may need to select a larger page size or reduce the font size "
                          "used, or select a smaller page header if one is being used.");
}
