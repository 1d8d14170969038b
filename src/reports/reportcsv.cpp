// The report CSV file: prices, totals and the quoting that keeps every field whole.
#include "reports/reportcsv.h"

#include "core/fileio.h"
#include "core/textencoding.h"

// Each field is copied, its inner quotes are doubled, and it is wrapped in quotes; the fields are
// then joined with commas and `tail` is appended. For example, {a"b, c} with tail CR LF gives
// "a""b","c" followed by CR LF, and an empty list gives only `tail`.
QString QuoteCsvField(const QStringList &fields, const QString &tail)
{
    QStringList quoted;
    // The loop variable is a copy, so `replace` never changes the caller's list.
    for (QString field : fields)
        quoted << u'"' + field.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return quoted.join(u',') + tail;
}

QString CsvText(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@");
    // An empty text is returned unchanged because `at(0)` needs at least one character. For
    // example, "-5" becomes "'-5" and "5-" stays as it is.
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
    const int decimals = ReportPriceDecimals(settings);
    // Entry 0 of `lines` is never written, the same as in the page layout planner.
    for (size_t n = 1; n < lines.size(); ++n) {
        const ReportLine &l = lines[n];
        text += QuoteCsvField({QString::number(l.Quantity), CsvText(l.Manufacturer),
                               CsvText(l.Model), CsvText(l.Name), CsvText(l.Type),
                               ReportAmountText(ReportUnitPrice(l, settings), decimals),
                               ReportAmountText(ReportLineTotal(l, settings), decimals)},
                              end);
    }
    // Each total row leaves the first five columns empty, puts the caption under Unit Price and
    // puts the amount under Total Price.
    for (const ReportTotalLine &total :
         CsvReportTotalLines(ComputeReportTotals(lines, settings), settings))
        text += QuoteCsvField({QString(), QString(), QString(), QString(), QString(), total.Caption,
                               FormatReportPrice(total.Amount)},
                              end);
    return EncodeWindows1252(text);
}

ErrorResult WriteReportCsv(const QString &path, const ReportLineList &lines,
                           const ReportCostSettings &settings)
{
    const ErrorResult r = WriteFileAtomically(path, ReportCsvBytes(lines, settings));
    // A failure keeps the error number from the write and puts a CSV-specific lead-in before its
    // text.
    if (!r.ok())
        return ErrorResult::failure(r.ErrorNumber, QStringLiteral("The report could not be saved "
                                                                  "as a CSV file: ") +
                                                       r.ErrorText);
    return r;
}
