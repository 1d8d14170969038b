// Delimited fields, character sets, arrays, numbers, angles and Windows-1252 texts.
#include "core/textencoding.h"
#include "core/textroutines.h"
#include "platform/helper/delimitedfieldview.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace {

// This is the character for byte 255. It serves as a one-character delimiter in the cases below.
const QString FF = Chr(255);

TEST(DelimitedFields, CountAndGetFollowEveryDelimiter)
{
    struct Case
    {
        QString text;
        int32_t n;
        QString delimiter;
        int32_t count;
        QString field;
    };
    // Fields are numbered from 1. An empty text has no fields, but "," has two empty ones. A field
    // number of 0 or below, or one past the count, reads as empty. An empty delimiter makes the
    // whole text one field. With "::", the text "a:::b" splits at the first "::", which leaves
    // ":b" as field 2.
    const Case cases[] = {
        {"a,,c", 2, ",", 3, ""},
        {"a,b", 3, ",", 2, ""},
        {"a,b", 1, ",", 2, "a"},
        {"", 1, ",", 0, ""},
        {",", 2, ",", 2, ""},
        {"a,b", 0, ",", 2, ""},
        {"a::b::c", 2, "::", 3, "b"},
        {"5" + FF + "2" + FF + "7", 3, FF, 3, "7"},
        {"5" + FF + "2" + FF + "7", 4, FF, 3, ""},
        {"a;b", 1, ",", 1, "a;b"},
        {"a,", 2, ",", 2, ""},
        {"a,b", -1, ",", 2, ""},
        {"", 0, ",", 0, ""},
        {"a:::b", 2, "::", 2, ":b"},
        {"a,b", 1, "", 1, "a,b"},
        {"a,b", 2, "", 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " field " + std::to_string(c.n));
        EXPECT_EQ(CountDelimitedFields(c.text, c.delimiter), c.count);
        EXPECT_EQ(GetDelimitedField(c.text, c.n, c.delimiter), c.field);
        // Read in place, the field and whether it exists agree with the copy and the count.
        EXPECT_EQ(DelimitedFieldView(c.text, c.n, c.delimiter).toString(), c.field);
        // A value is found only for 1 <= n <= count. This is how the second field of "a,,c", which
        // exists but is empty, differs from a third field of "a,b", which does not exist.
        EXPECT_EQ(FindDelimitedField(c.text, c.n, c.delimiter).has_value(),
                  c.n >= 1 && c.count >= c.n);
    }
}

TEST(DelimitedFields, SetMakesTheFieldExistAndKeepsEarlierFields)
{
    struct Case
    {
        QString text;
        int32_t n;
        QString value;
        QString delimiter;
        QString expected;
    };
    // Setting a field past the end pads the record with empty fields: "a,b" with field 4 set to
    // "x" gains an empty third field, giving "a,b,,x". The return value is the new length of the
    // text.
    const Case cases[] = {
        {"a,b", 4, "x", ",", "a,b,,x"},
        {"a,b", 1, "x", ",", "x,b"},
        {"", 1, "x", ",", "x"}, // an empty record gets exactly one field
        {"", 3, "x", ",", ",,x"},
        {"  a,b  ", 2, "z", ",", "a,z"}, // blanks at the ends are trimmed first
        {"a,b,c", 2, "", ",", "a,,c"},
        {"a", 3, "x", "::", "a::::x"},
        {"0" + FF + "0", 5, "9", FF, "0" + FF + "0" + FF + FF + FF + "9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " field " + std::to_string(c.n));
        QString text = c.text;
        EXPECT_EQ(SetDelimitedField(text, c.n, c.value, c.delimiter), c.expected.size());
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(GetDelimitedField(text, c.n, c.delimiter), c.value);
        // Setting never drops a field. The new count is the larger of n and the count of the
        // trimmed original, so "a,b" with field 4 set has 4 fields.
        EXPECT_EQ(CountDelimitedFields(text, c.delimiter),
                  std::max(CountDelimitedFields(TrimBlanks(c.text), c.delimiter), c.n));
    }
    QString text = "a";
    // A field number of 0 is refused with -1, and the text is left untouched.
    EXPECT_EQ(SetDelimitedField(text, 0, "x", ","), -1);
    EXPECT_EQ(text, "a");
}

TEST(DelimitedFields, ReplaceNeedsAnExistingField)
{
    QString text;
    // Unlike SetDelimitedField, replacing never pads. A missing field gives -1 and leaves the text
    // as it was, and a replaced field returns the new length: 4 for "a,xy".
    EXPECT_EQ(ReplaceDelimitedField(text, 1, "x", ","), -1);
    EXPECT_EQ(text, "");
    text = "a,b";
    EXPECT_EQ(ReplaceDelimitedField(text, 3, "x", ","), -1);
    EXPECT_EQ(text, "a,b");
    EXPECT_EQ(ReplaceDelimitedField(text, 2, "xy", ","), 4);
    EXPECT_EQ(text, "a,xy");
}

TEST(DelimitedFields, RemoveRebuildsWithoutLeadingEmptyFields)
{
    struct Case
    {
        QString text;
        int32_t n;
        int16_t result;
        QString expected;
    };
    // The result is 1 when a field was removed and 0 otherwise. In ",a,,b", removing field 2 ("a")
    // leaves "", "", "b", and rebuilding drops the leading empty fields, so "b" remains.
    const Case cases[] = {
        {",a,,b", 2, 1, "b"},
        {"a,b,c", 2, 1, "a,c"},
        {"a,b,c", 1, 1, "b,c"},
        {"a,b,c", 3, 1, "a,b"},
        {"a,b,c", 9, 0, "a,b,c"},
        {",a,b", 9, 0, ",a,b"}, // nothing removed: the text stays as it was
        {"", 1, 0, ""},
        {"a", 1, 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " field " + std::to_string(c.n));
        QString text = c.text;
        EXPECT_EQ(RemoveDelimitedField(text, c.n, ","), c.result);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(TextRoutines, CharacterSetsTrimAndNul)
{
    // Digits pass alongside the given characters. The result is the 1-based position of the first
    // character outside them ('a' in "12a." is at 3), or 0 when there is none.
    EXPECT_EQ(FirstCharOutsideSet("12.5", "."), 0);
    EXPECT_EQ(FirstCharOutsideSet("12a.", "."), 3);
    EXPECT_EQ(FirstCharOutsideSet("", ""), 0);
    // Mode 2 keeps only characters in the set, and mode 1 removes them. A NUL is dropped in both
    // modes, even when the set lists it.
    EXPECT_EQ(FilterCharacters("a1b2", 2, "0123456789"), "12");
    EXPECT_EQ(FilterCharacters("a1b2", 1, "0123456789"), "ab");
    const QString withNul = QString("a") + QChar(0) + "b";
    EXPECT_EQ(FilterCharacters(withNul, 1, ""), "ab");
    EXPECT_EQ(FilterCharacters(withNul, 2, QString("ab") + QChar(0)), "ab");
    // The text is cut at its first NUL. A text without one comes back whole.
    EXPECT_EQ(TextBeforeNul(withNul), "a");
    EXPECT_EQ(TextBeforeNul("abc"), "abc");
    // Only blanks are trimmed: a tab or a no-break space is part of the text.
    EXPECT_EQ(TrimBlanks("  a b  "), "a b");
    EXPECT_EQ(TrimBlanks("\ta\u00A0"), "\ta\u00A0");
}

TEST(TextRoutines, ArraysKeepThePlaceholderAtIndexZero)
{
    // Index 0 holds a placeholder, so appending returns the new item's index, starting at 1, and 0
    // can mean not found.
    QStringList names{""};
    EXPECT_EQ(AppendStringToArray("ABC", names), 1);
    EXPECT_EQ(AppendStringToArray("abc", names), 2);
    // With true, case must match. With false, "abc" first meets "ABC" at index 1, and "Abc" with
    // true finds nothing.
    EXPECT_EQ(FindStringInArray("abc", names, true), 2);
    EXPECT_EQ(FindStringInArray("abc", names, false), 1);
    EXPECT_EQ(FindStringInArray("Abc", names, true), 0);
    EXPECT_EQ(FindStringInArray("", names, true), 0); // the placeholder reads as not found
    QList<int32_t> numbers{0};
    EXPECT_EQ(AppendLongToArray(numbers, 7), 1);
    EXPECT_EQ(numbers.last(), 7);
    QString a = "a", b = "b";
    SwapVariants(a, b);
    EXPECT_EQ(a + b, "ba");
}

TEST(TextRoutines, WholeNumbersRoundHalvesToEven)
{
    // Halves go to the even neighbour (2.5 to 2, 3.5 to 4, -0.5 to 0). Values past the 32-bit
    // range clamp to its ends, and NaN gives 0.
    const std::pair<double, int32_t> longs[] = {{2.5, 2},
                                                {3.5, 4},
                                                {-2.5, -2},
                                                {2.4999, 2},
                                                {-0.5, 0},
                                                {1e20, 2147483647},
                                                {-1e20, std::numeric_limits<int32_t>::min()},
                                                {std::nan(""), 0}};
    for (const auto &[value, expected] : longs)
        EXPECT_EQ(RoundToLong(value), expected) << value;
    // The integer version clamps to the 16-bit range, so 40000 becomes 32767, and it also sends
    // halves to even: -12.5 gives -12.
    EXPECT_EQ(RoundToInteger(40000.0), 32767);
    EXPECT_EQ(RoundToInteger(-12.5), -12);
    // There are 72 points to an inch, so 0.5 inch is 36 points. Half a point rounds down to 0, and
    // one and a half points rounds up to 2, each to the even neighbour.
    EXPECT_EQ(InchesToPoints(0.5), 36);
    EXPECT_EQ(InchesToPoints(0.5 / 72), 0);
    EXPECT_EQ(InchesToPoints(1.5 / 72), 2);
    EXPECT_NEAR(PointsToInches(8), 0.1111111, 1e-7);
}

TEST(TextRoutines, ScaleFactorZeroMeansNoScaling)
{
    // The factor is the first value divided by the second. A zero in either place gives 0 instead
    // of dividing.
    EXPECT_DOUBLE_EQ(GetScaleRatioFactor(1, 48), 1.0 / 48);
    EXPECT_EQ(GetScaleRatioFactor(0, 48), 0);
    EXPECT_EQ(GetScaleRatioFactor(1, 0), 0);

    struct Call
    {
        int32_t system = -1, format = -1, mode = -1, precision = -1;
        double inches = -1;
    } call;
    // The formatter records what it is called with and returns the inches as text. This lets the
    // test see the length after scaling.
    const LengthFormatter formatter = [&call](int32_t system, int32_t format, int32_t mode,
                                              double inches, int32_t precision, int32_t) {
        call = {system, format, mode, precision, inches};
        return QString::number(inches);
    };
    LengthTextSettings settings;
    settings.MeasurementSystem = 1;
    settings.DisplayFormat[0] = 3;
    settings.DisplayFormat[1] = 7;
    settings.FractionMode = 1;
    settings.Accuracy[0] = 128;
    settings.Accuracy[1] = 3;
    settings.ScaleFactor = 1.0 / 48;
    // With scaling asked for and a non-zero factor, the second slots of DisplayFormat and Accuracy
    // are used, and the length is divided by the factor: 2 / (1/48) = 96.
    EXPECT_EQ(FormatLengthText(2, true, settings, formatter), "96");
    EXPECT_EQ(call.system, 1);
    EXPECT_EQ(call.format, 7);
    EXPECT_EQ(call.mode, 1);
    EXPECT_EQ(call.precision, 3);
    EXPECT_EQ(FormatLengthText(2, false, settings, formatter), "2");

    settings = {};
    settings.DisplayFormat[0] = 3;
    settings.Accuracy[0] = 128;
    // A factor of 0 skips scaling even when scaling is asked for. The first slots (format 3,
    // precision 128) are used instead.
    EXPECT_EQ(FormatLengthText(2, true, settings, formatter), "2"); // factor 0: unscaled
    EXPECT_EQ(call.format, 3);
    EXPECT_EQ(call.precision, 128);
}

TEST(TextRoutines, AnglesBetweenDegreesAndRadians)
{
    const double pi = std::numbers::pi;
    // Radians become degrees rounded to two places, keeping the sign: 0.1 gives 5.73 and 1.0 gives
    // 57.3. Whole turns fall away, so 5π/2 gives 90. Just under a full turn rounds to 360 and
    // wraps to 0.
    const std::pair<double, double> normalized[] = {
        {pi / 2, 90},     {-pi / 4, -45},     {2 * pi, 0}, {-2 * pi, 0},
        {5 * pi / 2, 90}, {2 * pi - 1e-6, 0}, {0.1, 5.73}, {1.0, 57.3},
    };
    for (const auto &[radians, degrees] : normalized) {
        const double result = NormalizeAngle(radians);
        EXPECT_DOUBLE_EQ(result, degrees) << radians;
        // A zero result must never be negative zero, which matters for the -2π case.
        EXPECT_FALSE(std::signbit(result) && degrees == 0) << radians;
    }
    EXPECT_DOUBLE_EQ(RoundDistance(90), pi / 2);
    EXPECT_DOUBLE_EQ(RoundDistance(-45), -pi / 4);
    // The degrees are rounded to eight places before converting, so 22.123456789 is taken as
    // 22.12345679.
    EXPECT_DOUBLE_EQ(RoundDistance(22.123456789), 22.12345679 * pi / 180);
    EXPECT_DOUBLE_EQ(NormalizeAngle(RoundDistance(22.5)), 22.5);
}

TEST(TextEncoding, EveryByteSurvivesARoundTrip)
{
    // All 256 byte values must decode to 256 characters and encode back to the same bytes, with ok
    // left true.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    const QString text = DecodeWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    bool ok = false;
    EXPECT_EQ(EncodeWindows1252(text, &ok), all);
    EXPECT_TRUE(ok);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(Asc(Chr(i)), i);
}

TEST(TextEncoding, MeaningOfBytesAndDelimiters)
{
    EXPECT_EQ(DecodeWindows1252("MM\xB2"), QString::fromUtf8("MM²"));
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("MM²")), QByteArray("MM\xB2"));
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("€ “x”")), QByteArray("\x80 \x93x\x94"));
    EXPECT_EQ(Chr(128), QString::fromUtf8("€"));
    // Chr maps these four byte values to the delimiter constants, and a value past 255 gives an
    // empty text.
    EXPECT_EQ(Chr(127), QString(QChar(Delimiter127)));
    EXPECT_EQ(Chr(129), QString(QChar(Delimiter129)));
    EXPECT_EQ(Chr(141), QString(QChar(Delimiter141)));
    EXPECT_EQ(Chr(255), QString(QChar(Delimiter255)));
    EXPECT_EQ(Chr(256), "");
    bool ok = true;
    // A character with no Windows-1252 byte becomes one '?', and the emoji counts once though it
    // spans two UTF-16 units. Any such character sets ok to false.
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("a中😀b"), &ok), QByteArray("a??b"));
    EXPECT_FALSE(ok);
    // U+0080 is not what byte 0x80 decodes to, since that is the euro sign. So U+0080 has no byte
    // and is written as '?'.
    EXPECT_EQ(EncodeWindows1252(QString(QChar(0x80))), QByteArray("?")); // no byte of its own
}

} // namespace
