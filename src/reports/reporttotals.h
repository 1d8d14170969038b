// The report's money: the settings that decide the prices, a line's unit and total price, the
// sub total, tax and total, the lines that show them under the items, and the one way an amount
// is written ("$1,234.50"). The printed report and the CSV file both take them from here.
#pragma once

#include "reports/reportlines.h"

#include <QString>
#include <cstdint>
#include <vector>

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

// `value` to `decimals` decimals, halves to even.
double RoundReportAmount(double value, int decimals);
// The decimals of unit and line prices: 2, or 3 for the finer cost accuracy.
int ReportPriceDecimals(const ReportCostSettings &settings);

// A line's unit price: My Cost (cost type 1) or the retail price, taken from the stored Single
// into double precision and rounded to the accuracy's decimals with halves to even.
double ReportUnitPrice(const ReportLine &line, const ReportCostSettings &settings);
// Quantity times unit price, rounded to the same decimals.
double ReportLineTotal(const ReportLine &line, const ReportCostSettings &settings);
// The sub total is the exact sum of the line totals as they are shown (lines 1..n), to the cent.
ReportTotals ComputeReportTotals(const ReportLineList &lines, const ReportCostSettings &settings);

// A unit price or line total as a spreadsheet reads it: plain decimal text with at most
// `decimals` decimals, no exponent and no grouping ("9.36", "0.3", "99999990").
QString ReportAmountText(double amount, int decimals);

// "$1,234.50" (or "$1,234.500" with three decimals): currency sign, thousands grouped; a minus
// in front only when the digits shown are not all 0.
QString FormatReportPrice(double amount, int decimals = 2);

// One line under the items: its caption and the amount written after it.
struct ReportTotalLine
{
    QString Caption;
    double Amount = 0;
};
// The printed report's lines, top to bottom: "Sub Total: " and "<location> Tax @ <value>%: "
// when the report includes a tax that is not 0, then "Total: ".
std::vector<ReportTotalLine> PrintedReportTotalLines(const ReportTotals &totals,
                                                     const ReportCostSettings &settings);
// The CSV file's rows, top to bottom: "Sub Total: ", "<location> Tax @ <value>%:" when the report
// includes tax, then "Total Cost:".
std::vector<ReportTotalLine> CsvReportTotalLines(const ReportTotals &totals,
                                                 const ReportCostSettings &settings);
