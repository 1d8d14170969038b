// The report as a comma-separated file for a spreadsheet: every counted line with all seven
// columns, then the sub total, the tax (when the report includes it) and the total.
#pragma once

#include "platform/errorresult.h"
#include "reports/reportlines.h"
#include "reports/reporttotals.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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
