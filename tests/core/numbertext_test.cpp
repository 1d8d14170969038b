// Singles as text: the shortest form of at most seven significant digits, in the C locale and
// with a locale's decimal point.
#include "core/numbertext.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(SingleText, ShortestFormOfAtMostSevenDigits)
{
    const float computed = 6 * 0.12f; // 0.71999997 as the shortest text that reads back
    const float third = 1.0f / 3.0f;
    struct Case
    {
        float value;
        const char *text;
    } cases[] = {
        {computed, "0.72"},
        {0.12f, "0.12"},
        {0.1f, "0.1"},
        {third, "0.3333333"},
        {2.0f / 3.0f, "0.6666667"},
        {1.235f, "1.235"},
        {12.5f, "12.5"},
        {-8.25f, "-8.25"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {1500.0f, "1500"},
        {1000000.0f, "1000000"},
        {9999999.0f, "9999999"},
        {99999.99f, "99999.99"},
        {9.9999999f, "10"}, // rounded to seven digits it carries into the next power of ten
        {16777216.0f, "1.677722e+07"},
        {1e7f, "1e+07"},
        {0.00001f, "0.00001"},
        {0.000001f, "1e-06"},
        {0.0001234f, "0.0001234"},
        {1e-20f, "1e-20"},
        {std::numeric_limits<float>::infinity(), "inf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SingleText(c.value), QLatin1String(c.text)) << c.text;
}

TEST(SingleText, ReadsBackToTheSameSingleWhenSevenDigitsHoldIt)
{
    for (float v : {0.12f, 19.99f, 1234.567f, 0.0625f, 3.14159f, 85.0f, 0.001f})
        EXPECT_EQ(SingleText(v).toFloat(), v) << v;
}

TEST(SingleText, TakesTheLocalesDecimalPointAndNoGrouping)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(SingleText(6 * 0.12f, german), QStringLiteral("0,72"));
    EXPECT_EQ(SingleText(-1234.5f, german), QStringLiteral("-1234,5"));
    EXPECT_EQ(SingleText(1e-20f, german), QStringLiteral("1e-20"));
    EXPECT_EQ(SingleText(1234.5f, QLocale::c()), QStringLiteral("1234.5"));
}

} // namespace
