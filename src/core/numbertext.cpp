// Single-precision numbers as text: shortest form, at most 7 significant digits.
#include "core/numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int MaxDigits = 7;

// The significant digits (no leading or trailing zeros) and the decimal exponent of the first
// one, from a scientific text such as "7.1999997e-01".
void SplitScientific(const char *first, const char *last, std::string &digits, int &exponent)
{
    digits.clear();
    const char *p = first;
    for (; p != last && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    exponent = p != last ? std::atoi(std::string(p + 1, last).c_str()) : 0;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

} // namespace

QString SingleText(float value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    if (value == 0)
        return QStringLiteral("0");
    const float magnitude = std::fabs(value);
    char buffer[64];
    // The shortest digits that read back to the same Single; when they are too many, the value
    // rounded to seven.
    auto r =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    std::string digits;
    int exponent = 0;
    SplitScientific(buffer, r.ptr, digits, exponent);
    if (int(digits.size()) > MaxDigits) {
        r = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                          MaxDigits - 1);
        SplitScientific(buffer, r.ptr, digits, exponent);
    }
    std::string text = value < 0 ? "-" : "";
    const int count = int(digits.size());
    if (exponent < -5 || exponent >= MaxDigits) {
        text += digits[0];
        if (count > 1)
            text += '.' + digits.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        text += tail;
    } else if (exponent < 0) {
        text += "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (count <= exponent + 1) {
        text += digits + std::string(size_t(exponent + 1 - count), '0');
    } else {
        text += digits.substr(0, size_t(exponent + 1)) + '.' + digits.substr(size_t(exponent + 1));
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString SingleText(float value, const QLocale &locale)
{
    QString text = SingleText(value);
    if (!std::isfinite(value))
        return text;
    const QString point = locale.decimalPoint();
    const QString minus = locale.negativeSign();
    QString out;
    out.reserve(text.size() + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The exponent's own sign stays as written.
        if (c == u'.')
            out += point;
        else if (c == u'-' && i == 0)
            out += minus;
        else
            out += c;
    }
    return out;
}
