// Building and reading the Label and url of floor-plan background images.
#include "background/backgroundrecord.h"

#include "core/settingsconvert.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

QString BackgroundImageLabel(int32_t row, int32_t column, int32_t page)
{
    // Gives prefix_row_column_page, for example prefix_2_3_7 for row 2, column 3, page 7. The
    // parsers split on '_' and expect four parts, which holds only while the prefix has no
    // underscore.
    return BackgroundImageLabelPrefix + QStringLiteral("_%1_%2_%3").arg(row).arg(column).arg(page);
}

std::optional<int32_t> RecordInteger(const QString &text)
{
    // Truncates toward zero: 12.9 gives 12 and -3.7 gives -3. NaN and values outside the int32_t
    // range fail the test and give no value.
    const double value = std::trunc(LeadingNumber(text));
    // Checked before the cast: a value beyond the range has no int32_t.
    if (!(value >= double(std::numeric_limits<int32_t>::min()) &&
          value <= double(std::numeric_limits<int32_t>::max())))
        return std::nullopt;
    return int32_t(value);
}

bool ParseBackgroundImageLabel(const QString &label, int32_t &row, int32_t &column, int32_t &page)
{
    // The outputs are zeroed first and assigned only after all three parts parse, so they stay 0
    // on any failure.
    row = column = page = 0;
    const QString text = label.trimmed();
    // The prefix test ignores case, unlike GetBackgroundImageObject.
    if (!text.startsWith(BackgroundImageLabelPrefix, Qt::CaseInsensitive))
        return false;
    const QStringList parts = text.split(QLatin1Char('_'));
    if (parts.size() != 4)
        return false;
    const std::optional<int32_t> r = RecordInteger(parts[1]), c = RecordInteger(parts[2]),
                                 p = RecordInteger(parts[3]);
    if (!r || !c || !p)
        return false;
    row = *r;
    column = *c;
    page = *p;
    return true;
}

QString FormatRecordNumber(double value)
{
    // Non-finite values and zero both give "0".
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0)
        return QStringLiteral("0");
    // Digits before the point decide how many may follow it within 15 significant digits.
    const int whole = int(std::floor(std::log10(std::fabs(value)))) + 1;
    // Keeps 15 significant digits: for 123.456, whole is 3 and decimals is 12, and the trailing
    // zeros are trimmed to "123.456". For 0.001, whole is −2, so 17 decimals. Values of 1e15 or
    // more get none. The C locale keeps '.' as the separator, since the fields are joined with
    // commas.
    const int decimals = std::clamp(15 - whole, 0, 20);
    QString text = QLocale::c().toString(value, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // Tiny negative values can round to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString FormatBackgroundImageRecord(const BackgroundImageRecord &r)
{
    // The path comes first and may itself contain commas. The parser allows for that.
    return QStringList{r.SourceImagePath,
                       FormatRecordNumber(r.SourceImageX),
                       FormatRecordNumber(r.SourceImageY),
                       FormatRecordNumber(r.SourceImageWidth),
                       FormatRecordNumber(r.SourceImageRotation),
                       QString::number(r.SourceImagePDFPageNumber),
                       QString::number(r.SourceImageDPI)}
        .join(QLatin1Char(','));
}

bool ParseBackgroundImageRecord(const QString &url, BackgroundImageRecord &record)
{
    record = BackgroundImageRecord();
    QStringList fields = url.split(QLatin1Char(','));
    // With fewer than BackgroundImageRecordFields fields, the whole trimmed url becomes the path
    // and the numbers keep their defaults.
    if (fields.size() < BackgroundImageRecordFields) {
        record.SourceImagePath = url.trimmed();
        return false;
    }
    // The last six fields are the numbers. Everything before them is rejoined with commas as the
    // path, so commas in the path survive.
    const qsizetype first = fields.size() - 6;
    record.SourceImagePath = fields.mid(0, first).join(QLatin1Char(',')).trimmed();
    record.SourceImageX = LeadingNumber(fields[first]);
    record.SourceImageY = LeadingNumber(fields[first + 1]);
    record.SourceImageWidth = LeadingNumber(fields[first + 2]);
    record.SourceImageRotation = LeadingNumber(fields[first + 3]);
    // A PDF page or DPI that cannot be read becomes 0.
    record.SourceImagePDFPageNumber = RecordInteger(fields[first + 4]).value_or(0);
    record.SourceImageDPI = RecordInteger(fields[first + 5]).value_or(0);
    return true;
}

int32_t NearestDpiOption(double dpi)
{
    // Non-finite input gives the first option. The strict comparison lets an earlier option win a
    // tie.
    int32_t best = BackgroundImageDpiOptions.front();
    if (!std::isfinite(dpi))
        return best;
    for (int32_t option : BackgroundImageDpiOptions)
        if (std::fabs(option - dpi) < std::fabs(best - dpi))
            best = option;
    return best;
}

bool IsPdfPath(const QString &path)
{
    // Only the last four characters are compared, ignoring case.
    return path.right(4).toUpper() == QLatin1String(".PDF");
}
