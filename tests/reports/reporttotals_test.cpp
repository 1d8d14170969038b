// The report's money: prices by cost type and accuracy, totals to the cent with the tax only
// when included, the lines under the items on the page and in the CSV file, and the format.
#include "reports/reporttotals.h"

#include <gtest/gtest.h>

namespace {

// A report line with empty manufacturer, model and type texts.
ReportLine Line(const QString &name, float myCost, float retail, int32_t quantity)
{
    return ReportLine{name, {}, {}, {}, myCost, retail, quantity};
}

// Each total line becomes its caption followed by its amount in the report's money format;
// captions carry their own separator.
QStringList Texts(const std::vector<ReportTotalLine> &lines)
{
    QStringList out;
    for (const ReportTotalLine &l : lines)
        out << l.Caption + FormatReportPrice(l.Amount);
    return out;
}

} // namespace

TEST(ReportTotals, PricesAndTotals)
{
    struct Case
    {
        const char *what;
        // Braced in this order: cost type (1 my cost, 2 retail), accuracy (0 cents, 1 tenths of
        // cents), tax included, tax location and tax percent.
        ReportCostSettings settings;
        ReportLineList lines;
        float firstUnit;
        double subTotal, tax, total;
    };
    // Index 0 is an empty placeholder and is not priced; the worked prices use the two lines after
    // it.
    const ReportLineList two = {{}, Line("A", 1.125f, 2.3449f, 3), Line("B", 10, 19.995f, 1)};
    // Retail at cents: 2.3449 rounds to 2.34, times 3 is 7.02, and 19.995 rounds to 20.00, giving
    // 27.02. At tenths of cents, 2.345 * 3 + 19.995 = 27.03. My cost 1.125 halves to even as 1.12,
    // so 3.36 + 10 = 13.36. Tax at 8.25% of 27.02 is 2.229, which rounds to 2.23 and is added to
    // the total only when included.
    const Case cases[] = {
        {"retail, cents", {2, 0, false, {}, 0}, two, 2.34f, 27.02, 0, 27.02},
        {"my cost, cents (halves to even)", {1, 0, false, {}, 0}, two, 1.12f, 13.36, 0, 13.36},
        {"retail, tenths of cents", {2, 1, false, {}, 0}, two, 2.345f, 27.03, 0, 27.03},
        {"tax computed, not included", {2, 0, false, {}, 8.25f}, two, 2.34f, 27.02, 2.23, 27.02},
        {"tax included", {2, 0, true, {}, 8.25f}, two, 2.34f, 27.02, 2.23, 29.25},
        {"no lines", {2, 0, true, {}, 8.25f}, {{}}, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // The unit price is checked only when a line follows the placeholder.
        if (c.lines.size() > 1)
            EXPECT_FLOAT_EQ(ReportUnitPrice(c.lines[1], c.settings), c.firstUnit) << c.what;
        const ReportTotals t = ComputeReportTotals(c.lines, c.settings);
        EXPECT_NEAR(t.SubTotal, c.subTotal, 1e-9) << c.what;
        EXPECT_NEAR(t.Tax, c.tax, 1e-9) << c.what;
        EXPECT_NEAR(t.Total, c.total, 1e-9) << c.what;
    }
    // Without a decimals argument the format gives two decimals, matching the two-decimal cases of
    // OneMoneyFormat.
    EXPECT_EQ(FormatReportPrice(1234567.5), QStringLiteral("$1,234,567.50"));
    EXPECT_EQ(FormatReportPrice(0), QStringLiteral("$0.00"));
    EXPECT_EQ(FormatReportPrice(-3.1), QStringLiteral("-$3.10"));
}

TEST(ReportTotals, TheLinesUnderTheItemsShowTheComputedTotals)
{
    // My cost at cents: 10 * 3 = 30, and 0.125 halved to even as 0.12, times 7, is 0.84, so 30.84.
    // Tax at 8.875% of that is 2.737, shown as 2.74, for a total of 33.58.
    const ReportLineList lines = {{}, Line("A", 10, 99, 3), Line("B", 0.125f, 99, 7)};
    struct Case
    {
        const char *what;
        ReportCostSettings settings;
        QStringList printed, csv;
    };
    // The printed lines show only the total unless tax is included at a non-zero rate. The CSV
    // lists the tax line whenever tax is included, even at 0%, and trims the location, which the
    // printed caption keeps with its blanks.
    const Case cases[] = {
        {"no tax",
         {1, 0, false, QStringLiteral("NY"), 0},
         {"Total: $30.84"},
         {"Sub Total: $30.84", "Total Cost:$30.84"}},
        {"tax computed, not included",
         {1, 0, false, QStringLiteral("NY"), 8.875f},
         {"Total: $30.84"},
         {"Sub Total: $30.84", "Total Cost:$30.84"}},
        {"tax included at 0",
         {1, 0, true, QStringLiteral(" NY "), 0},
         {"Total: $30.84"},
         {"Sub Total: $30.84", "NY Tax @ 0%:$0.00", "Total Cost:$30.84"}},
        // The printed total is the computed one, each part rounded to the cent first.
        {"tax included",
         {1, 0, true, QStringLiteral(" NY "), 8.875f},
         {"Sub Total: $30.84", " NY  Tax @ 8.875%: $2.74", "Total: $33.58"},
         {"Sub Total: $30.84", "NY Tax @ 8.875%:$2.74", "Total Cost:$33.58"}},
    };
    for (const Case &c : cases) {
        const ReportTotals totals = ComputeReportTotals(lines, c.settings);
        EXPECT_EQ(Texts(PrintedReportTotalLines(totals, c.settings)), c.printed) << c.what;
        EXPECT_EQ(Texts(CsvReportTotalLines(totals, c.settings)), c.csv) << c.what;
    }
}

TEST(ReportTotals, OneMoneyFormat)
{
    // -0.001 rounds to zero at two decimals and loses its sign, but keeps it at three.
    const std::tuple<double, int, const char *> cases[] = {
        {1234567.5, 2, "$1,234,567.50"},
        {0, 2, "$0.00"},
        {-3.1, 2, "-$3.10"},
        {-0.001, 2, "$0.00"},
        {-0.001, 3, "-$0.001"},
        {2.3456, 3, "$2.346"},
    };
    for (const auto &[amount, decimals, text] : cases)
        EXPECT_EQ(FormatReportPrice(amount, decimals), QString::fromLatin1(text))
            << amount << " " << decimals;
}
