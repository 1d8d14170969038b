// Text, delimited-field, array, unit and angle routines.
#include "core/textroutines.h"

#include "platform/helper/delimitedfieldview.h"
#include "platform/helper/klvdll.h"

#include <QCursor>
#include <cmath>
#include <limits>
#include <numbers>

QString TrimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

QString TextBeforeNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// --- Delimited fields ----------------------------------------------------------------------

namespace {

// The fields of a text; an empty text has none, an empty delimiter leaves the text whole.
QStringList SplitFields(const QString &text, const QString &delimiter)
{
    if (text.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return {text};
    return text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

} // namespace

int32_t CountDelimitedFields(const QString &text, const QString &delimiter)
{
    return PARSECOUNTDLL(text, delimiter);
}

QString GetDelimitedField(const QString &text, int32_t n, const QString &delimiter)
{
    const QStringView field = DelimitedFieldView(text, n, delimiter);
    // The whole text keeps sharing its data.
    if (!text.isEmpty() && field.size() == text.size())
        return text;
    return field.toString();
}

int32_t ReplaceDelimitedField(QString &text, int32_t n, const QString &value,
                              const QString &delimiter)
{
    QStringList fields = SplitFields(text, delimiter);
    if (n < 1 || n > fields.size())
        return -1;
    fields[n - 1] = value;
    text = fields.join(delimiter);
    return static_cast<int32_t>(text.size());
}

int32_t SetDelimitedField(QString &text, int32_t n, const QString &value, const QString &delimiter)
{
    if (n < 1 || delimiter.isEmpty())
        return -1;
    text = TrimBlanks(text);
    const int32_t count = CountDelimitedFields(text, delimiter);
    if (count < n) {
        // Each added delimiter adds one field; an empty text becomes its first field, so it
        // needs one delimiter less (otherwise "" would become "x," for field 1). The whole
        // delimiter is added, so that a longer delimiter also makes the field exist.
        const int32_t missing = text.isEmpty() ? n - 1 : n - count;
        for (int32_t i = 0; i < missing; ++i)
            text += delimiter;
        if (text.isEmpty()) { // n is 1 and the text was empty: field 1 is the whole text
            text = value;
            return static_cast<int32_t>(text.size());
        }
    }
    return ReplaceDelimitedField(text, n, value, delimiter);
}

int16_t RemoveDelimitedField(QString &text, int32_t n, const QString &delimiter)
{
    const QStringList fields = SplitFields(text, delimiter);
    if (n < 1 || n > fields.size())
        return 0;
    QString rebuilt;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i == n - 1)
            continue;
        if (!rebuilt.isEmpty())
            rebuilt += delimiter;
        rebuilt += fields[i];
    }
    text = rebuilt;
    return 1;
}

// --- Characters and sets -------------------------------------------------------------------

int32_t FirstCharOutsideSet(const QString &text, const QString &set)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if ((c >= u'0' && c <= u'9') || set.contains(c))
            continue;
        return static_cast<int32_t>(i + 1);
    }
    return 0;
}

QString FilterCharacters(const QString &text, int32_t mode, const QString &set)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c.isNull())
            continue;
        if (set.contains(c) == (mode == 2))
            result += c;
    }
    return result;
}

// --- Arrays --------------------------------------------------------------------------------

int32_t AppendStringToArray(const QString &text, QStringList &array)
{
    array.append(text);
    return static_cast<int32_t>(array.size() - 1);
}

int32_t AppendLongToArray(QList<int32_t> &array, int32_t value)
{
    array.append(value);
    return static_cast<int32_t>(array.size() - 1);
}

int32_t FindStringInArray(const QString &text, const QStringList &array, bool exact)
{
    const QString wanted = exact ? text : text.toUpper();
    for (qsizetype i = 0; i < array.size(); ++i) {
        if ((exact ? array[i] : array[i].toUpper()) == wanted)
            return static_cast<int32_t>(i);
    }
    return 0;
}

// --- Numbers and units ---------------------------------------------------------------------

namespace {

template <typename Int> Int RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // std::nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(value);
    if (rounded <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(rounded);
}

// The value rounded to a number of decimals through its text, as the display does.
double RoundThroughText(double value, int decimals)
{
    return QString::number(value, 'f', decimals).toDouble();
}

} // namespace

int32_t RoundToLong(double value)
{
    return RoundHalfEven<int32_t>(value);
}

int16_t RoundToInteger(double value)
{
    return RoundHalfEven<int16_t>(value);
}

int32_t InchesToPoints(double inches)
{
    return RoundToLong(inches * 72.0);
}

double PointsToInches(int32_t points)
{
    return points / 72.0;
}

double GetScaleRatioFactor(double numerator, double denominator)
{
    if (numerator == 0 || denominator == 0)
        return 0;
    return numerator / denominator;
}

QString FormatLengthText(double inches, bool divideByScale, const LengthTextSettings &settings,
                         const LengthFormatter &formatter)
{
    // A factor of 0 means the project has no scale ratio: the length is shown unscaled.
    if (divideByScale && settings.ScaleFactor != 0)
        inches /= settings.ScaleFactor;
    const int32_t system = settings.MeasurementSystem == 1 ? 1 : 0;
    const int32_t mode = settings.FractionMode == 1 ? 1 : 0;
    if (!formatter)
        return QString();
    return formatter(system, settings.DisplayFormat[system], mode, inches, settings.Accuracy[mode],
                     0);
}

double RoundDistance(double degrees)
{
    return RoundThroughText(degrees, 8) * (std::numbers::pi / 180.0);
}

double NormalizeAngle(double radians)
{
    if (!std::isfinite(radians))
        return 0;
    // Whole turns are dropped, so a full turn reads 0 and 450 degrees read 90.
    double degrees = RoundThroughText(std::fabs(radians) * (180.0 / std::numbers::pi), 2);
    degrees = RoundThroughText(std::fmod(degrees, 360.0), 2);
    return (radians < 0 && degrees != 0) ? -degrees : degrees;
}

// --- Window helpers ------------------------------------------------------------------------

void RefreshMouseCursor()
{
    QCursor::setPos(QCursor::pos());
}
