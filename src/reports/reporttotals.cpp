// Report prices, totals, the lines that show them and the money format.
#include "reports/reporttotals.h"

#include "core/numbertext.h"
#include "inventory/fieldvalues.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

QString TaxCaption(const QString &location, const ReportCostSettings &settings, const QString &tail)
{
    return location + QStringLiteral(" Tax @ ") + SingleText(settings.TaxValue) +
           QStringLiteral("%:") + tail;
}

} // namespace

double RoundReportAmount(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

int ReportPriceDecimals(const ReportCostSettings &settings)
{
    return settings.CostAccuracy == 0 ? 2 : 3;
}

float ReportUnitPrice(const ReportLine &line, const ReportCostSettings &settings)
{
    const float price =
        settings.CostType == 1 ? line.MyCost : CalculateRetailCost(line.MyCost, line.RetailCost);
    return float(RoundReportAmount(double(price), ReportPriceDecimals(settings)));
}

float ReportLineTotal(const ReportLine &line, const ReportCostSettings &settings)
{
    return float(line.Quantity) * ReportUnitPrice(line, settings);
}

ReportTotals ComputeReportTotals(const ReportLineList &lines, const ReportCostSettings &settings)
{
    ReportTotals totals;
    double sum = 0;
    for (size_t n = 1; n < lines.size(); ++n)
        sum += double(ReportLineTotal(lines[n], settings));
    totals.SubTotal = RoundReportAmount(sum, 2);
    totals.Tax = RoundReportAmount(totals.SubTotal * double(settings.TaxValue) / 100.0, 2);
    totals.Total = RoundReportAmount(totals.SubTotal + (settings.IncludeTax ? totals.Tax : 0), 2);
    return totals;
}

QString FormatReportPrice(double amount, int decimals)
{
    const QString digits =
        QLocale(QLocale::English, QLocale::UnitedStates).toString(std::fabs(amount), 'f', decimals);
    const bool negative = amount < 0 && std::any_of(digits.begin(), digits.end(),
                                                    [](QChar c) { return c >= u'1' && c <= u'9'; });
    return (negative ? QStringLiteral("-$") : QStringLiteral("$")) + digits;
}

std::vector<ReportTotalLine> PrintedReportTotalLines(const ReportTotals &totals,
                                                     const ReportCostSettings &settings)
{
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
