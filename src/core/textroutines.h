// Small routines for texts, delimited records, text and number arrays, units and angles
// that every subsystem uses.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>

// Blanks (spaces only) removed at both ends, as every routine here trims.
QString TrimBlanks(const QString &text);

// The text up to, not including, the first character of code 0; the whole text without one.
QString TextBeforeNul(const QString &text);

// --- Delimited fields ----------------------------------------------------------------------
// Fields are counted from 1. The delimiter may be any text and splits at every occurrence;
// an empty text has no fields, so "" has 0 fields, "a" 1 and "a," 2.

// The number of fields of the text (0 for an empty text; 1 for an empty delimiter).
int32_t CountDelimitedFields(const QString &text, const QString &delimiter);

// Field n; "" when the text has fewer than n fields or n is below 1.
QString GetDelimitedField(const QString &text, int32_t n, const QString &delimiter);

// Sets field n to the value and returns the text's new length; -1 and the text unchanged
// when it has fewer than n fields.
int32_t ReplaceDelimitedField(QString &text, int32_t n, const QString &value,
                              const QString &delimiter);

// Trims the text, adds empty fields until field n exists (so "" becomes "x" for field 1 and
// "a,b" becomes "a,b,,x" for field 4), then sets it. Returns the new length (-1 only for n below 1
// or an empty delimiter).
int32_t SetDelimitedField(QString &text, int32_t n, const QString &value, const QString &delimiter);

// Removes field n: the text is rebuilt from the other fields, a delimiter going before a field
// only when the rebuilt text is not empty yet, so empty fields at the front are dropped.
// Returns 1 when field n existed; 0 otherwise, with the text unchanged.
int16_t RemoveDelimitedField(QString &text, int32_t n, const QString &delimiter);

// --- Characters and sets -------------------------------------------------------------------

// Position (from 1) of the first character that is neither a digit 0-9 nor in the set;
// 0 when every character is.
int32_t FirstCharOutsideSet(const QString &text, const QString &set);

// Mode 2 keeps only the characters of the set; any other mode removes them. Characters of
// code 0 are always removed.
QString FilterCharacters(const QString &text, int32_t mode, const QString &set);

// --- Arrays: index 0 of the program's arrays is an empty placeholder -----------------------

// Appends the text; returns the new last index.
int32_t AppendStringToArray(const QString &text, QStringList &array);
int32_t AppendLongToArray(QList<int32_t> &array, int32_t value);

// The first index whose entry equals the text (both upper-cased unless `exact`); 0 when none,
// so that a match of the placeholder at index 0 also reads as "not found".
int32_t FindStringInArray(const QString &text, const QStringList &array, bool exact);

template <typename T> void SwapVariants(T &a, T &b)
{
    std::swap(a, b);
}

// --- Numbers and units ---------------------------------------------------------------------

// To the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4), limited to
// the type's range; not-a-number gives 0.
int32_t RoundToLong(double value);
int16_t RoundToInteger(double value);

// 72 points make an inch.
int32_t InchesToPoints(double inches);
double PointsToInches(int32_t points);

// numerator / denominator of a scale ratio a:b; 0 when either is 0 (no ratio set).
double GetScaleRatioFactor(double numerator, double denominator);

// The project's length display settings that FormatLengthText reads.
struct LengthTextSettings
{
    int32_t MeasurementSystem = 0; // 0 US, 1 metric
    int32_t DisplayFormat[2] = {}; // display format of the US (0) and the metric (1) system
    int32_t FractionMode = 0;      // partial-inch mode: 0 fractions, 1 decimals
    int32_t Accuracy[2] = {};      // precision of fractions (0) and of decimals (1)
    double ScaleFactor = 0;        // the scale ratio's factor; 0 when no ratio is set
};

// The helper library's length formatter: (system, display format, partial-inch mode, inches,
// precision, flag) -> text.
using LengthFormatter = std::function<QString(int32_t, int32_t, int32_t, double, int32_t, int32_t)>;

// The length as the user sees it: with `divideByScale`, first divided by the scale factor (a
// factor of 0 means no scaling); then formatted with the settings of the measurement system.
QString FormatLengthText(double inches, bool divideByScale, const LengthTextSettings &settings,
                         const LengthFormatter &formatter);

// Degrees to the drawing's angle unit (radians); the degrees are read to 8 decimals, so that
// 90 gives exactly a quarter turn.
double RoundDistance(double degrees);

// Radians to degrees with two decimals, whole turns dropped (360 reads 0); the sign is kept.
double NormalizeAngle(double radians);

// --- Window helpers ------------------------------------------------------------------------

// Puts the mouse pointer at its own position again, so the window under it refreshes the
// pointer's shape.
void RefreshMouseCursor();
