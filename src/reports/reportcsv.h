// The report as a comma-separated file for a spreadsheet: every counted line with all seven
// columns, then the sub total, the tax (when the report includes it) and the total.
#pragma once

#include "platform/errorresult.h"
#include "reports/reportlines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// The report settings that decide the prices.
struct ReportCostSettings
{
    int32_t CostType = 2;     // 1 unit price from My Cost, 2 from Retail Cost
    int32_t CostAccuracy = 0; // 0 two decimals, otherwise three
    bool IncludeTax = false;
    QString TaxLocation;
    float TaxValue = 0; // percent
};

struct ReportTotals
{
    double SubTotal = 0; // to the cent, halves to even
    double Tax = 0;
    double Total = 0; // with the tax only when the report includes it
};

// A line's unit price: My Cost (cost type 1) or the retail price, rounded to the accuracy's
// decimals with halves to even, in single precision as stored prices are.
float ReportUnitPrice(const ReportLine &line, const ReportCostSettings &settings);
// Quantity times unit price.
float ReportLineTotal(const ReportLine &line, const ReportCostSettings &settings);
// Lines 1..n summed in double precision.
ReportTotals ComputeReportTotals(const ReportLineList &lines, const ReportCostSettings &settings);
// "$1,234.50": currency sign, thousands grouped, two decimals.
QString FormatReportAmount(double amount);
// "<location> Tax @ <value>%:".
QString ReportTaxLabel(const ReportCostSettings &settings);

// One record: every field between double quotes (a quote inside doubled), separated by commas,
// followed by `tail`.
QString QuoteCsvField(const QStringList &fields, const QString &tail);
// A text cell as a spreadsheet must show it: one beginning with "=", "+", "-" or "@" gets an
// apostrophe in front, so it is never taken for a formula.
QString CsvText(const QString &text);

// The whole file in the Windows-1252 code page, every record ending with CR LF.
QByteArray ReportCsvBytes(const ReportLineList &lines, const ReportCostSettings &settings);
// Writes the file through a temporary one, so a failed write leaves an older file whole.
ErrorResult WriteReportCsv(const QString &path, const ReportLineList &lines,
                           const ReportCostSettings &settings);
