// The report CSV file: prices, totals and the quoting that keeps every field whole.
#include "reports/reportcsv.h"

#include "core/fileio.h"
#include "core/numbertext.h"
#include "core/textencoding.h"
#include "inventory/fieldvalues.h"

#include <QLocale>
#include <cmath>

namespace {

double RoundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(value * scale) / scale;
}

} // namespace

float ReportUnitPrice(const ReportLine &line, const ReportCostSettings &settings)
{
    const float price =
        settings.CostType == 1 ? line.MyCost : CalculateRetailCost(line.MyCost, line.RetailCost);
    return float(RoundHalfEven(double(price), settings.CostAccuracy == 0 ? 2 : 3));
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
    totals.SubTotal = RoundHalfEven(sum, 2);
    totals.Tax = RoundHalfEven(totals.SubTotal * double(settings.TaxValue) / 100.0, 2);
    totals.Total = RoundHalfEven(totals.SubTotal + (settings.IncludeTax ? totals.Tax : 0), 2);
    return totals;
}

QString FormatReportAmount(double amount)
{
    QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString digits = english.toString(std::fabs(amount), 'f', 2);
    return (amount < 0 && digits != QLatin1String("0.00") ? QStringLiteral("-$")
                                                          : QStringLiteral("$")) +
           digits;
}

QString ReportTaxLabel(const ReportCostSettings &settings)
{
    return settings.TaxLocation.trimmed() + QStringLiteral(" Tax @ ") +
           SingleText(settings.TaxValue) + QStringLiteral("%:");
}

QString QuoteCsvField(const QStringList &fields, const QString &tail)
{
    QStringList quoted;
    for (QString field : fields)
        quoted << u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return quoted.join(u',') + tail;
}

QString CsvText(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@");
    return !text.isEmpty() && formulaStarts.contains(text.at(0)) ? u'\'' + text : text;
}

QByteArray ReportCsvBytes(const ReportLineList &lines, const ReportCostSettings &settings)
{
    const QString end = QStringLiteral("\r\n");
    QString text = QuoteCsvField({QStringLiteral("Quantity"), QStringLiteral("Manufacturer"),
                                  QStringLiteral("Model"), QStringLiteral("Description"),
                                  QStringLiteral("Type"), QStringLiteral("Unit Price"),
                                  QStringLiteral("Total Price")},
                                 end);
    for (size_t n = 1; n < lines.size(); ++n) {
        const ReportLine &l = lines[n];
        text += QuoteCsvField({QString::number(l.Quantity), CsvText(l.Manufacturer),
                               CsvText(l.Model), CsvText(l.Name), CsvText(l.Type),
                               SingleText(ReportUnitPrice(l, settings)),
                               SingleText(ReportLineTotal(l, settings))},
                              end);
    }
    const ReportTotals totals = ComputeReportTotals(lines, settings);
    const auto totalRow = [&](const QString &label, double amount) {
        return QuoteCsvField({QString(), QString(), QString(), QString(), QString(), label,
                              FormatReportAmount(amount)},
                             end);
    };
    text += totalRow(QStringLiteral("Sub Total: "), totals.SubTotal);
    if (settings.IncludeTax)
        text += totalRow(ReportTaxLabel(settings), totals.Tax);
    text += totalRow(QStringLiteral("Total Cost:"), totals.Total);
    return EncodeWindows1252(text);
}

ErrorResult WriteReportCsv(const QString &path, const ReportLineList &lines,
                           const ReportCostSettings &settings)
{
    const ErrorResult r = WriteFileAtomically(path, ReportCsvBytes(lines, settings));
    if (!r.ok())
        return ErrorResult::failure(r.ErrorNumber, QStringLiteral("The report could not be saved "
                                                                  "as a CSV file: ") +
                                                       r.ErrorText);
    return r;
}
