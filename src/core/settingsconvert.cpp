// How setting texts become numbers.
#include "core/settingsconvert.h"

#include <QLocale>
#include <cmath>
#include <limits>

double LeadingNumber(const QString &text)
{
    int i = 0;
    const int n = int(text.size());
    // Only spaces and tabs are skipped here; any other leading character, such as a newline or a
    // letter, ends the scan with no digits and gives 0.
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    QString number;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        number += text[i++];
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits = true;
            number += c;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    // A sign or point alone, as in "-" or ".", has no digits and gives 0 without calling the
    // converter.
    if (!digits)
        return 0.0;
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    // A digit run too long for a double is rejected or infinite, and either way gives 0.
    return ok && std::isfinite(value) ? value : 0.0;
}

std::optional<double> ConvertNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int32_t> TryRoundToLong(double value)
{
    const double rounded = std::nearbyint(value);
    // The range is checked after rounding, so 2147483647.4 rounds to the top value and fits, while
    // 2147483647.6 rounds past it and gives nothing.
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<int32_t>::min()) ||
        rounded > double(std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return int32_t(rounded);
}

int32_t LeadingWholeNumber(const QString &text)
{
    const double value = LeadingNumber(text);
    if (const auto whole = TryRoundToLong(value))
        return *whole;
    // LeadingNumber is always finite, so only out-of-range values reach here: "99999999999" gives
    // the largest int32_t and "-99999999999" the smallest.
    return value < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}
