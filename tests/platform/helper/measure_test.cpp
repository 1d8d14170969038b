// Measurement formatter and parser: every display format of both systems, round trips through
// formatter and parser, and typed measurements.
#include "platform/helper/klvdll.h"
#include "qstringprint.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int32_t US = MeasurementSystem::US;
constexpr int32_t Metric = MeasurementSystem::Metric;
constexpr int32_t Fraction = PartialInchMode::Fraction;
constexpr int32_t Decimal = PartialInchMode::Decimal;

// Precision is the fraction denominator in US Fraction mode and the number of decimals in Decimal
// mode.
struct FormatCase
{
    int32_t System;
    int32_t Format;
    int32_t Mode;
    double Inches;
    int32_t Precision;
    const char *Expected;
};

class FormatterTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatterTest, GivesTheTextOfEachFormat)
{
    const FormatCase c = GetParam();
    EXPECT_EQ(GETFORMATEDTEXTFROMINCHES(c.System, c.Format, c.Mode, c.Inches, c.Precision, 0),
              QString::fromUtf8(c.Expected))
        << "system " << c.System << " format " << c.Format << " mode " << c.Mode << " inches "
        << c.Inches << " precision " << c.Precision;
}

// 10500 mm in inches, so the metric samples show 10 m 500 mm.
const double TenMeterHalf = 10500 / 25.4;

// One sample for each display format: US formats 0..13 and metric formats 0..7.
INSTANTIATE_TEST_SUITE_P(MenuSamples, FormatterTest,
                         ::testing::Values(
                             // The samples of the options menu: 126 inches and 10500 mm.
                             FormatCase{US, 0, Fraction, 126, 16, "10 Feet 6 Inches"},
                             FormatCase{US, 1, Fraction, 126, 16, "10 Ft. 6 In."},
                             FormatCase{US, 2, Fraction, 126, 16, "10 Ft 6 In"},
                             FormatCase{US, 3, Fraction, 126, 16, "10.5 Feet"},
                             FormatCase{US, 4, Decimal, 126, 3, "10.5 Ft."},
                             FormatCase{US, 5, Decimal, 126, 3, "10.5 Ft"},
                             FormatCase{US, 6, Fraction, 126, 16, "10' 6''"},
                             FormatCase{US, 7, Fraction, 126, 16, "10' - 6''"},
                             FormatCase{US, 8, Fraction, 126, 16, "10.5'"},
                             FormatCase{US, 9, Fraction, 126, 16, "126 Inches"},
                             FormatCase{US, 10, Fraction, 126, 16, "126 In."},
                             FormatCase{US, 11, Fraction, 126, 16, "126 In"},
                             FormatCase{US, 12, Fraction, 126, 16, "126''"},
                             FormatCase{US, 13, Fraction, 126, 16, "126"},
                             FormatCase{Metric, 0, Decimal, TenMeterHalf, 0,
                                        "10 Meters 500 Millimeters"},
                             FormatCase{Metric, 1, Decimal, TenMeterHalf, 0, "10 M, 500 mm"},
                             FormatCase{Metric, 2, Decimal, TenMeterHalf, 3, "10.5 Meters"},
                             FormatCase{Metric, 3, Decimal, TenMeterHalf, 3, "10.5 M"},
                             FormatCase{Metric, 4, Decimal, TenMeterHalf, 0, "10500 mm"},
                             FormatCase{Metric, 5, Decimal, TenMeterHalf, 0, "10500"},
                             FormatCase{Metric, 6, Fraction, TenMeterHalf, 0, "10.5 m"},
                             FormatCase{Metric, 7, Decimal, TenMeterHalf, 1, "1050 cm"}));

// Worked roundings: 5/64 at a denominator of 8 is 0.625/8, which rounds up to 1/8. 1/256 at 128 is
// exactly 0.5/128, which rounds to the even 0. 143.99 inches rounds to 144, which carries into 12
// feet with no inches shown.
INSTANTIATE_TEST_SUITE_P(
    FractionsDecimalsAndZero, FormatterTest,
    ::testing::Values(
        // Fractions reduce, fall to the denominator given, and round half to even.
        FormatCase{US, 6, Fraction, 150.5, 16, "12' 6 1/2''"},
        FormatCase{US, 9, Fraction, 150.5, 64, "150 1/2 Inches"},
        FormatCase{US, 12, Fraction, 3.0 + 5.0 / 64, 64, "3 5/64''"},
        FormatCase{US, 12, Fraction, 3.0 + 5.0 / 64, 8, "3 1/8''"},
        FormatCase{US, 12, Fraction, 0.0625, 32, "1/16''"},
        FormatCase{US, 12, Fraction, 1.0 / 256, 128, "0''"},
        FormatCase{US, 12, Fraction, 1.0 / 128 + 1.0 / 256, 64, "1/64''"}, // 0.75/64 rounds up
        FormatCase{US, 9, Fraction, 0.5, 2, "1/2 Inch"},
        FormatCase{US, 6, Fraction, 126.3, 10, "10' 6 3/10''"}, // floor-plan ruler labels
        FormatCase{US, 9, Fraction, 23.7, 0, "24 Inches"},
        FormatCase{US, 9, Fraction, 1, 2, "1 Inch"},
        FormatCase{US, 0, Fraction, 13, 16, "1 Foot 1 Inch"},
        FormatCase{US, 0, Fraction, 12, 16, "1 Foot"},
        FormatCase{US, 0, Fraction, 6.25, 16, "6 1/4 Inches"},
        FormatCase{US, 6, Fraction, 143.99, 16, "12'"}, // rounding carries into the feet
        FormatCase{US, 6, Fraction, 0, 16, "0'"}, FormatCase{US, 9, Fraction, 0, 16, "0 Inches"},
        FormatCase{US, 9, Fraction, 126.4, 0, "126 Inches"}, // precision 0: whole inches
        FormatCase{US, 9, Fraction, 2.5, 1, "2 Inches"},     // half to even
        FormatCase{US, 9, Fraction, 3.5, 1, "4 Inches"},
        FormatCase{US, 6, Decimal, 126.125, 2, "10' 6.12''"}, // 6.125 is exact: half to even
        FormatCase{US, 6, Decimal, 126.375, 2, "10' 6.38''"},
        FormatCase{US, 11, Decimal, 1.23456, 2, "1.23 In"},
        FormatCase{US, 11, Decimal, 1.5, 3, "1.5 In"}, FormatCase{US, 3, Decimal, 12, 3, "1 Foot"},
        FormatCase{US, 3, Fraction, 1, 128, "0.0833 Feet"}, // 1/128 inch needs 4 decimals
        FormatCase{US, 3, Fraction, 1, 0, "0.08 Feet"},
        FormatCase{Metric, 0, Decimal, 1000 / 25.4, 0, "1 Meter"},
        FormatCase{Metric, 0, Decimal, 1 / 25.4, 0, "1 Millimeter"},
        FormatCase{Metric, 1, Decimal, 0, 0, "0 M"}, FormatCase{Metric, 1, Fraction, 1, 0, "25 mm"},
        FormatCase{Metric, 4, Fraction, 1, 128, "25.4 mm"},
        FormatCase{Metric, 4, Decimal, 2, 3, "50.8 mm"},
        FormatCase{Metric, 6, Fraction, 0, 0, "0 m"},
        FormatCase{Metric, 6, Fraction, 500 / 25.4, 0, "0.5 m"}));

// The sign goes before the whole text. -0.001 rounds to zero and shows no sign. A format number
// outside the system's range, NaN or infinity gives empty text.
INSTANTIATE_TEST_SUITE_P(NegativeAndUnknown, FormatterTest,
                         ::testing::Values(FormatCase{US, 6, Fraction, -150.5, 16, "-12' 6 1/2''"},
                                           FormatCase{US, 3, Decimal, -126, 3, "-10.5 Feet"},
                                           FormatCase{Metric, 4, Decimal, -1 / 25.4, 0, "-1 mm"},
                                           FormatCase{US, 12, Fraction, -0.001, 16,
                                                      "0''"}, // no "-0"
                                           FormatCase{US, 14, Fraction, 12, 16, ""},
                                           FormatCase{US, -1, Fraction, 12, 16, ""},
                                           FormatCase{Metric, 8, Decimal, 12, 0, ""},
                                           FormatCase{US, 6, Fraction, NAN, 16, ""},
                                           FormatCase{US, 6, Fraction, INFINITY, 16, ""}));

// 1.2e9 inches / 12 is 1e8 feet, and 1e9 inches * 25.4 is 2.54e10 mm. At 4e12 inches, 8 decimals
// would pass 2^53 units, so the decimals are dropped.
TEST(Formatter, HugeLengthsStillGiveText)
{
    EXPECT_EQ(GETFORMATEDTEXTFROMINCHES(US, 6, Fraction, 1.2e9, 64, 0), "100000000'");
    EXPECT_EQ(GETFORMATEDTEXTFROMINCHES(Metric, 4, Decimal, 1e9, 2, 0), "25400000000 mm");
    // Precision gives way before exactness is lost; beyond 2^53 whole units there is no text.
    EXPECT_EQ(GETFORMATEDTEXTFROMINCHES(US, 11, Decimal, 4e12, 8, 0), "4000000000000 In");
    EXPECT_EQ(GETFORMATEDTEXTFROMINCHES(US, 9, Decimal, 1e300, 8, 0), "");
}

// ---- Round trips --------------------------------------------------------------------------

struct RoundTripCase
{
    int32_t System;
    int32_t Format;
    int32_t Mode;
    int32_t Precision;
    double Resolution; // inches the shown text can be off by, at most half of this
};

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(RoundTripTest, FormattedTextReadsBackToTheSameInches)
{
    const RoundTripCase c = GetParam();
    // The lengths include values on and between fraction steps, repeating thirds, negatives and
    // large values, so every precision has to round.
    const double lengths[] = {0,     1.0 / 64, 0.5, 1,      3.25,     11.99,
                              12,    12.0625,  126, 150.5,  1234.567, 1e5 + 1.0 / 3,
                              -0.75, -150.5,   -36, 100000, 9.8765,   2.0 / 3};
    for (const double inches : lengths) {
        const QString text =
            GETFORMATEDTEXTFROMINCHES(c.System, c.Format, c.Mode, inches, c.Precision, 0);
        ASSERT_FALSE(text.isEmpty()) << inches;
        // The metric plain-number format shows no unit, so the parser is told with 1 to read a
        // bare number as millimetres. Otherwise 0 reads it as inches.
        const int32_t bareSystem =
            c.System == Metric && c.Format == MetricDisplayFormat::PlainNumber ? 1 : 0;
        const double back =
            CONVERTTEXTSTRINGVALUETOINCHES(SEPARATEMEASUREMENTSINTEXTSTRING(text), bareSystem);
        // Formatting rounds to the nearest shown step, so reading back may be off by at most half
        // of that step.
        EXPECT_NEAR(back, inches, c.Resolution / 2 + 1e-9)
            << "format " << c.Format << " mode " << c.Mode << " text \"" << text.toStdString()
            << "\"";
        // The shown text is stable: formatting what was read gives the same text again.
        EXPECT_EQ(GETFORMATEDTEXTFROMINCHES(c.System, c.Format, c.Mode, back, c.Precision, 0),
                  text);
    }
}

// Resolution is the size in inches of one shown step for each system, format, mode and precision.
std::vector<RoundTripCase> allRoundTripCases()
{
    std::vector<RoundTripCase> cases;
    for (int32_t format = 0; format <= 13; ++format) {
        // These formats show decimal feet. In Fraction mode they need ceil(log10(12 *
        // denominator)) decimals to keep the fraction's fineness. A denominator of 16 gives
        // log10(192) = 2.28, so 3 decimals and a step of 12/1000 = 0.012 inch.
        const bool decimalFeet = format == 3 || format == 4 || format == 5 || format == 8;
        for (const int32_t denominator : {1, 2, 4, 8, 16, 32, 64, 128}) {
            const double resolution =
                decimalFeet ? 12.0 / std::pow(10.0, std::ceil(std::log10(12.0 * denominator)))
                            : 1.0 / denominator;
            cases.push_back({US, format, Fraction, denominator, resolution});
        }
        for (const int32_t decimals : {0, 1, 2, 3, 4}) {
            const double unit = decimalFeet ? 12 : 1;
            cases.push_back({US, format, Decimal, decimals, unit / std::pow(10.0, decimals)});
        }
    }
    // Metric step unit: metres for formats 2, 3 and 6, centimetres for 7, millimetres otherwise.
    for (int32_t format = 0; format <= 7; ++format) {
        const double unitMm = format == 2 || format == 3 || format == 6 ? 1000
                              : format == 7                             ? 10
                                                                        : 1;
        for (const int32_t decimals : {0, 1, 2, 3})
            cases.push_back(
                {Metric, format, Decimal, decimals, unitMm / std::pow(10.0, decimals) / 25.4});
        // In Fraction mode the metric precision acts as a fineness: 0 is whole millimetres, and
        // 128 checks 0.1 mm.
        cases.push_back({Metric, format, Fraction, 0, 1 / 25.4}); // ruler labels, mm fine
        cases.push_back({Metric, format, Fraction, 128, 0.1 / 25.4});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryFormatModeAndPrecision, RoundTripTest,
                         ::testing::ValuesIn(allRoundTripCases()));

// ---- Typed measurements -------------------------------------------------------------------

struct TypedCase
{
    const char *Text;
    double Inches;
    // 0 is a US measurement and 1 a metric one, as the cases show.
    int32_t System; // found system
};

class TypedInputTest : public ::testing::TestWithParam<TypedCase>
{
};

TEST_P(TypedInputTest, ReadsTheLength)
{
    const TypedCase c = GetParam();
    const QString text = QString::fromUtf8(c.Text);
    // Both outputs start at -5 so the test can tell that the parser wrote them.
    int32_t system = -5, parts = -5;
    const double inches =
        CONVERTTEXTSTRINGVALUETOINCHES(SEPARATEMEASUREMENTSINTEXTSTRING(text), 0, system, parts);
    EXPECT_NEAR(inches, c.Inches, 1e-9) << c.Text;
    EXPECT_EQ(system, c.System) << c.Text;
    EXPECT_GT(parts, 0) << c.Text;
    // The raw text reads the same as the separated one.
    EXPECT_NEAR(CONVERTTEXTSTRINGVALUETOINCHES(text), c.Inches, 1e-9) << c.Text;
}

INSTANTIATE_TEST_SUITE_P(
    WhatPeopleType, TypedInputTest,
    ::testing::Values(
        // The examples the program's own messages and dialogs give.
        TypedCase{"2 Feet 3 Inches", 27, 0}, TypedCase{"2' 3\"", 27, 0},
        TypedCase{"27.25 Inches", 27.25, 0}, TypedCase{"450 mm", 450 / 25.4, 1},
        TypedCase{"450 millimeters", 450 / 25.4, 1}, TypedCase{"1 Inch", 1, 0},
        TypedCase{"1\"", 1, 0}, TypedCase{"3 Inches", 3, 0}, TypedCase{"3\"", 3, 0},
        TypedCase{"3.25 Inches", 3.25, 0}, TypedCase{"150 millimeters", 150 / 25.4, 1},
        TypedCase{"1 cm", 10 / 25.4, 1}, TypedCase{"10 millimeters", 10 / 25.4, 1},
        // Ruler settings and tick entries.
        TypedCase{"12 Inches", 12, 0}, TypedCase{"31 Centimeters", 310 / 25.4, 1},
        TypedCase{"1/16 Inch", 0.0625, 0}, TypedCase{"1/8 Inch", 0.125, 0},
        TypedCase{"99 Inches", 99, 0}, TypedCase{"1 mm", 1 / 25.4, 1},
        TypedCase{"5 mm", 5 / 25.4, 1}, TypedCase{"5 Centimeters", 50 / 25.4, 1},
        TypedCase{"250 Centimeters", 2500 / 25.4, 1}, TypedCase{"100 Millimeters", 100 / 25.4, 1},
        TypedCase{"1 Millimeter", 1 / 25.4, 1}, TypedCase{"0.0625 Inches", 0.0625, 0},
        TypedCase{"0.104166666667 Inches", 0.104166666667, 0},
        // Other common forms.
        TypedCase{"12' 6 1/2\"", 150.5, 0}, TypedCase{"12'6-1/2\"", 150.5, 0},
        TypedCase{"12'-6\"", 150, 0}, TypedCase{"12' 6", 150, 0}, TypedCase{"6.5\"", 6.5, 0},
        TypedCase{"12'", 144, 0}, TypedCase{"1.25m", 1250 / 25.4, 1},
        TypedCase{"350 mm", 350 / 25.4, 1}, TypedCase{"350mm", 350 / 25.4, 1},
        TypedCase{"3 1/4", 3.25, 0}, TypedCase{"3", 3, 0}, TypedCase{".5", 0.5, 0},
        TypedCase{"-6\"", -6, 0}, TypedCase{"-12' 6\"", -150, 0}, TypedCase{"+2 ft", 24, 0},
        TypedCase{"10' - 6''", 126, 0}, TypedCase{"10 M, 500 mm", 10500 / 25.4, 1},
        TypedCase{"1 m 50 cm", 1500 / 25.4, 1}, TypedCase{"2 yd", 72, 0},
        TypedCase{"  7   FT.  ", 84, 0}, TypedCase{"5 ′ 4 ″", 64, 0},
        TypedCase{"1 Foot 1 Inch", 13, 0}, TypedCase{"3 5/64\"", 3 + 5.0 / 64, 0}));

// Each text is rejected whole, giving 0 inches, system -1 and no parts. This covers two bare
// numbers, units out of order or repeated, a dangling dash, a grouping comma and trailing words.
TEST(Parser, TextsThatAreNoMeasurementGiveZero)
{
    for (const char *text :
         {"", "   ", "abc", "12 apples", "1/0\"", "12 6", "6\" 2'", "2 ft 3 ft", "12'-", "1.2.3",
          "in", "'", "5 in 3", "1 m 50", "--5", "1,250 mm", "2x4", "12' 6\" extra"}) {
        // Both outputs start at 7 so the test sees them overwritten, even for empty text.
        int32_t system = 7, parts = 7;
        EXPECT_EQ(CONVERTTEXTSTRINGVALUETOINCHES(QString::fromUtf8(text), 0, system, parts), 0)
            << text;
        EXPECT_EQ(system, -1) << text;
        EXPECT_EQ(parts, 0) << text;
    }
}

TEST(Parser, NumbersAreReadInTheCLocaleWhateverTheProcessLocale)
{
    // The name is copied because a later setlocale call may overwrite the text the returned
    // pointer shows.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    // A locale with a decimal comma, when the machine has one.
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                          std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
    EXPECT_NEAR(CONVERTTEXTSTRINGVALUETOINCHES(QStringLiteral("6.5\"")), 6.5, 1e-12);
    EXPECT_DOUBLE_EQ(GETVALUEFROMSTRINGBYPOSITION(QStringLiteral("1,2.75"), 2, ","), 2.75);
    EXPECT_EQ(GETFORMATEDTEXTFROMINCHES(US, 11, Decimal, 2.75, 2, 0), "2.75 In");
    // The locale is restored before the skip, so later tests run in the original locale. The
    // checks above still ran in whichever locale was active.
    std::setlocale(LC_NUMERIC, old.c_str());
    if (!switched)
        GTEST_SKIP() << "no decimal-comma locale installed; checked in the C locale only";
}

// With 1, a bare 254 reads as millimetres, which is 10 inches. A number with its own unit ignores
// the argument.
TEST(Parser, BareNumbersAreMillimetresWhenAsked)
{
    EXPECT_NEAR(CONVERTTEXTSTRINGVALUETOINCHES(QStringLiteral("254"), 1), 10, 1e-12);
    EXPECT_NEAR(CONVERTTEXTSTRINGVALUETOINCHES(QStringLiteral("254"), 0), 254, 1e-12);
    EXPECT_NEAR(CONVERTTEXTSTRINGVALUETOINCHES(QStringLiteral("10 in"), 1), 10, 1e-12);
}

// The separated text has one space between each number and unit. The feet-to-inches dash and the
// comma are dropped, and '' becomes ".
TEST(Separator, PutsNumbersAndUnitsApart)
{
    EXPECT_EQ(SEPARATEMEASUREMENTSINTEXTSTRING(QStringLiteral("12'6\"")), "12' 6\"");
    EXPECT_EQ(SEPARATEMEASUREMENTSINTEXTSTRING(QStringLiteral("350mm")), "350 mm");
    EXPECT_EQ(SEPARATEMEASUREMENTSINTEXTSTRING(QStringLiteral("  2   Feet   3  Inches ")),
              "2 Feet 3 Inches");
    EXPECT_EQ(SEPARATEMEASUREMENTSINTEXTSTRING(QStringLiteral("10' - 6''")), "10' 6\"");
    EXPECT_EQ(SEPARATEMEASUREMENTSINTEXTSTRING(QStringLiteral("3-1/4\"")), "3 1/4\"");
    EXPECT_EQ(SEPARATEMEASUREMENTSINTEXTSTRING(QStringLiteral("-6in")), "-6 in");
    EXPECT_EQ(SEPARATEMEASUREMENTSINTEXTSTRING(QStringLiteral("10 M, 500 mm")), "10 M 500 mm");
    EXPECT_EQ(SEPARATEMEASUREMENTSINTEXTSTRING(QStringLiteral("1/16 Inch")), "1/16 Inch");
    // What is no measurement stays no measurement.
    EXPECT_EQ(SEPARATEMEASUREMENTSINTEXTSTRING(QStringLiteral("12 apples")), "12 apples");
    EXPECT_EQ(CONVERTTEXTSTRINGVALUETOINCHES(SEPARATEMEASUREMENTSINTEXTSTRING("12'-")), 0);
    EXPECT_EQ(SEPARATEMEASUREMENTSINTEXTSTRING(QString()), "");
    // Separating never makes a length of text that is none: a run of signs and separators
    // stays as typed.
    for (const char *text :
         {"--5", ",5", "-,5", "+-5", "- - 5", ",,12 Inches", "5 -- 3", "-+5 mm", ", 5"}) {
        const QString raw = QString::fromUtf8(text);
        ASSERT_EQ(CONVERTTEXTSTRINGVALUETOINCHES(raw), 0) << text << " reads as a length";
        EXPECT_EQ(CONVERTTEXTSTRINGVALUETOINCHES(SEPARATEMEASUREMENTSINTEXTSTRING(raw)), 0)
            << text << " became " << SEPARATEMEASUREMENTSINTEXTSTRING(raw).toStdString();
    }
}

// Both directions use the factor 25.4, and a round trip returns the value within 1e-12.
TEST(Conversions, InchesAndMillimetres)
{
    EXPECT_DOUBLE_EQ(INCHESTOMILLIMETERS(1), 25.4);
    EXPECT_DOUBLE_EQ(INCHESTOMILLIMETERS(-2), -50.8);
    EXPECT_DOUBLE_EQ(MILLIMETERSTOINCHES(25.4), 1);
    EXPECT_NEAR(MILLIMETERSTOINCHES(INCHESTOMILLIMETERS(8.27)), 8.27, 1e-12);
}

} // namespace
