// Report prices, totals, the lines that show them and the money format.
#include "reports/reporttotals.h"

#include "core/numbertext.h"
#include "inventory/fieldvalues.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Builds the location, then " Tax @ ", the rate, "%:", and `tail`. The printed and CSV lines pass
// different tails.
QString TaxCaption(const QString &location, const ReportCostSettings &settings, const QString &tail)
{
    return location + QStringLiteral(" Tax @ ") + SingleText(settings.TaxValue) +
           QStringLiteral("%:") + tail;
}

// A stored Single price as the decimal it was entered as: the shortest text that reads back to the
// same Single, so that 123456.78 stays 123456.78 at three decimals (the Single holds 123456.78125).
double StoredPrice(float price)
{
    // to_chars on a float writes the shortest text that reads back to the same float; from_chars
    // then reads that text as a double. If the parse fails, `value` keeps double(price).
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, price);
    double value = double(price);
    std::from_chars(buffer, written.ptr, value);
    return value;
}

} // namespace

double RoundReportAmount(double value, int decimals)
{
    // Uses nearbyint under the current rounding mode, which by default rounds halves to even. For
    // example, 0.125 at 2 decimals becomes 12.5, then 12, then 0.12.
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

int ReportPriceDecimals(const ReportCostSettings &settings)
{
    return settings.CostAccuracy == 0 ? 2 : 3;
}

double ReportUnitPrice(const ReportLine &line, const ReportCostSettings &settings)
{
    // CostType 1 uses MyCost; any other value uses the retail cost that CalculateRetailCost
    // derives from both prices.
    const float price =
        settings.CostType == 1 ? line.MyCost : CalculateRetailCost(line.MyCost, line.RetailCost);
    return RoundReportAmount(StoredPrice(price), ReportPriceDecimals(settings));
}

double ReportLineTotal(const ReportLine &line, const ReportCostSettings &settings)
{
    // Multiplies by the already rounded unit price and rounds again, so 3 × 0.33 gives 0.99.
    return RoundReportAmount(double(line.Quantity) * ReportUnitPrice(line, settings),
                             ReportPriceDecimals(settings));
}

ReportTotals ComputeReportTotals(const ReportLineList &lines, const ReportCostSettings &settings)
{
    // Summed in whole units of the last decimal shown, so that the lines add up exactly to the
    // sub total whatever their number and size; then to the cent, halves to even.
    const int decimals = ReportPriceDecimals(settings);
    const double scale = std::pow(10.0, decimals);
    long long units = 0;
    // The sum starts at index 1, so element 0 is never counted.
    for (size_t n = 1; n < lines.size(); ++n)
        units += std::llround(ReportLineTotal(lines[n], settings) * scale);
    long long cents = units;
    // Each pass drops one decimal using floor division, so `rest` stays in 0..9 even for negative
    // sums. For example, 12345 (12.345) gives down 1234 and rest 5, which is even, so the result
    // is 12.34. 12355 gives 1235, odd, so 1236 (12.36). -12345 gives down -1235 and rest 5, odd,
    // so -1234.
    for (int d = decimals; d > 2; --d) {
        const long long down = cents >= 0 ? cents / 10 : -((-cents + 9) / 10);
        const long long rest = cents - down * 10;
        cents = down + (rest > 5 || (rest == 5 && down % 2 != 0) ? 1 : 0);
    }
    ReportTotals totals;
    totals.SubTotal = double(cents) / 100.0;
    // Tax is always computed on the sub total and rounded to cents. The total adds it only when
    // IncludeTax is set.
    totals.Tax = RoundReportAmount(totals.SubTotal * double(settings.TaxValue) / 100.0, 2);
    totals.Total = RoundReportAmount(totals.SubTotal + (settings.IncludeTax ? totals.Tax : 0), 2);
    return totals;
}

QString ReportAmountText(double amount, int decimals)
{
    // Trailing zeros and a trailing dot are removed, so 12.50 gives "12.5" and 3.000 gives "3". A
    // negative amount that rounds to zero ("-0.00") ends as "-0" and is returned as "0".
    QString text = QString::number(amount, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString FormatReportPrice(double amount, int decimals)
{
    // Uses US English grouping, so 1234.5 at 2 decimals gives "$1,234.50". The minus sign appears
    // only when some nonzero digit is shown, so -0.001 at 2 decimals gives "$0.00".
    const QString digits =
        QLocale(QLocale::English, QLocale::UnitedStates).toString(std::fabs(amount), 'f', decimals);
    const bool negative = amount < 0 && std::any_of(digits.begin(), digits.end(),
                                                    [](QChar c) { return c >= u'1' && c <= u'9'; });
    return (negative ? QStringLiteral("-$") : QStringLiteral("$")) + digits;
}

std::vector<ReportTotalLine> PrintedReportTotalLines(const ReportTotals &totals,
                                                     const ReportCostSettings &settings)
{
    // With tax off or a zero rate, the printed report shows only the Total line. The CSV lines
    // below always include Sub Total and Total Cost, plus the tax line whenever IncludeTax is set,
    // even at a zero rate.
    if (!settings.IncludeTax || settings.TaxValue == 0)
        return {{QStringLiteral("Total: "), totals.Total}};
    return {{QStringLiteral("Sub Total: "), totals.SubTotal},
            {TaxCaption(settings.TaxLocation, settings, QStringLiteral(" ")), totals.Tax},
            {QStringLiteral("Total: "), totals.Total}};
}

std::vector<ReportTotalLine> CsvReportTotalLines(const ReportTotals &totals,
                                                 const ReportCostSettings &settings)
{
    std::vector<ReportTotalLine> lines{{QStringLiteral("Sub Total: "), totals.SubTotal}};
    if (settings.IncludeTax)
        lines.push_back(
            {TaxCaption(settings.TaxLocation.trimmed(), settings, QString()), totals.Tax});
    lines.push_back({QStringLiteral("Total Cost:"), totals.Total});
    return lines;
}
