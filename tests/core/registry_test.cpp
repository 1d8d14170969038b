// Reading and writing single settings values in the user's settings file.
#include "core/registry.h"
#include "core/settingsconvert.h"
#include "platform/registry/settingsstore.h"
#include "support/testsupport.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Each test gets its own ScopedHome; settingsFile() builds the expected settings-file path under
// its path().
class RegistryTest : public ::testing::Test
{
protected:
    testsupport::ScopedHome m_home;
    // Used to check from outside whether the settings file exists and to open it raw with
    // QSettings.
    QString settingsFile() const
    {
        return m_home.path() + QStringLiteral("/.config/Tarvik Software/Kelvane 4.0.ini");
    }
};

// A stored value of only blanks counts as missing. Defaults are turned into trimmed text: an int
// as decimal, a double in its shortest form (1500.0 → "1500", 0.0069444445 keeps all its digits),
// a bool as "True"/"False", and an invalid QVariant as "".
TEST_F(RegistryTest, MissingOrBlankValuesGiveTheDefaultAsTrimmedText)
{
    SettingsStore().setValue(QStringLiteral("Settings"), QStringLiteral("Blank"),
                             QStringLiteral("   "));
    struct Case
    {
        const char *Name;
        QVariant Default;
        const char *Expected;
    };
    const Case cases[] = {
        {"Blank", QVariant(QStringLiteral("x")), "x"},
        {"Missing", QVariant(215), "215"},
        {"Missing", QVariant(0.25), "0.25"},
        {"Missing", QVariant(1500.0), "1500"},
        {"Missing", QVariant(0.0069444445), "0.0069444445"},
        {"Missing", QVariant(true), "True"},
        {"Missing", QVariant(false), "False"},
        {"Missing", QVariant(QStringLiteral("  Arial  ")), "Arial"},
        {"Missing", QVariant(), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            ReadRegistryValue(QStringLiteral("Settings"), QString::fromLatin1(c.Name), c.Default),
            QString::fromLatin1(c.Expected))
            << c.Name << " " << c.Expected;
}

// A stored value that has content is returned untrimmed. Both LeadingNumber and ConvertNumber
// accept the surrounding blanks and give 45.
TEST_F(RegistryTest, PaddedValueReadsBackWithItsBlanks)
{
    SettingsStore().setValue(QStringLiteral("Settings"), QStringLiteral("Keyboard R Rotate Value"),
                             QStringLiteral(" 45 "));
    const QString text = ReadRegistryValue(QStringLiteral("Settings"),
                                           QStringLiteral("Keyboard R Rotate Value"), 10);
    EXPECT_EQ(text, QStringLiteral(" 45 "));
    EXPECT_EQ(LeadingNumber(text), 45.0);
    EXPECT_EQ(ConvertNumber(text), 45.0);
}

// The section, name and value are trimmed on write, so the value is found under "Settings"/"Logo
// Path" both directly and through ReadRegistryValue. The write also creates the file at
// settingsFile().
TEST_F(RegistryTest, WriteTrimsSectionNameAndValue)
{
    WriteRegistryValue(QStringLiteral(" Settings "), QStringLiteral(" Logo Path "),
                       QStringLiteral("  x  "));
    EXPECT_EQ(SettingsStore().value(QStringLiteral("Settings"), QStringLiteral("Logo Path")),
              QStringLiteral("x"));
    EXPECT_EQ(ReadRegistryValue(QStringLiteral("Settings"), QStringLiteral("Logo Path")),
              QStringLiteral("x"));
    EXPECT_TRUE(QFile::exists(settingsFile()));
}

// Section and key are matched without regard to case on both read and write.
TEST_F(RegistryTest, NamesAreFoundRegardlessOfCase)
{
    WriteRegistryValue(QStringLiteral("Circuit Id Text"), QStringLiteral("Border Color"),
                       QStringLiteral("3"));
    EXPECT_EQ(
        ReadRegistryValue(QStringLiteral("CIRCUIT ID TEXT"), QStringLiteral("border color"), 1),
        QStringLiteral("3"));
    // A write under another spelling replaces the value instead of adding a second one.
    WriteRegistryValue(QStringLiteral("circuit id text"), QStringLiteral("BORDER COLOR"),
                       QStringLiteral("4"));
    EXPECT_EQ(ReadRegistryValue(QStringLiteral("Circuit Id Text"), QStringLiteral("Border Color")),
              QStringLiteral("4"));
    // The raw file has exactly one group and one key, each in the first spelling written. This
    // shows the second write reused the existing entry instead of adding a new one.
    QSettings raw(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(raw.childGroups(), QStringList{QStringLiteral("Circuit Id Text")});
    raw.beginGroup(QStringLiteral("Circuit Id Text"));
    EXPECT_EQ(raw.childKeys(), QStringList{QStringLiteral("Border Color")});
}

// Reading a missing value creates no file. Once a write has created the file, reading a missing
// section or key still adds neither.
TEST_F(RegistryTest, ReadingCreatesNothing)
{
    EXPECT_EQ(ReadRegistryValue(QStringLiteral("Settings"), QStringLiteral("All Users"), 0),
              QStringLiteral("0"));
    EXPECT_FALSE(QFile::exists(settingsFile()));

    WriteRegistryValue(QStringLiteral("Settings"), QStringLiteral("Logo Path"),
                       QStringLiteral("x"));
    EXPECT_EQ(ReadRegistryValue(QStringLiteral("Language"), QStringLiteral("Display"), 1),
              QStringLiteral("1"));
    EXPECT_FALSE(SettingsStore().hasSection(QStringLiteral("Language")));
    EXPECT_FALSE(
        SettingsStore().value(QStringLiteral("Settings"), QStringLiteral("All Users")).has_value());
}

// LeadingNumber reads the longest numeric prefix and gives 0 when there is none: "12abc" → 12,
// "1.2.3" → 1.2, "1,5" → 1, and "1e3" → 1 because the exponent is not taken. ConvertNumber needs
// the whole trimmed text to be a number, accepts an exponent ("1e3" → 1000), and otherwise gives
// an empty optional.
TEST(SettingsConvert, LeadingNumberAndConversion)
{
    struct Case
    {
        const char *Text;
        double Leading;
        std::optional<double> Converted;
    };
    const Case cases[] = {
        {"45", 45, 45},    {" 45 ", 45, 45},   {"-5", -5, -5}, {"2.5", 2.5, 2.5},
        {"12abc", 12, {}}, {"abc", 0, {}},     {"", 0, {}},    {"+.5", 0.5, 0.5},
        {"1,5", 1, {}},    {"1.2.3", 1.2, {}}, {"-", 0, {}},   {"1e3", 1, 1000},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LeadingNumber(QString::fromLatin1(c.Text)), c.Leading) << c.Text;
        EXPECT_EQ(ConvertNumber(QString::fromLatin1(c.Text)), c.Converted) << c.Text;
    }
    // Halves round to the even neighbour (2.5 → 2, 3.5 → 4, -2.5 → -2). 1e12 lies outside the
    // accepted range and gives nullopt. LeadingWholeNumber clamps a too-large prefix to
    // 2147483647.
    EXPECT_EQ(TryRoundToLong(2.5), 2);
    EXPECT_EQ(TryRoundToLong(3.5), 4);
    EXPECT_EQ(TryRoundToLong(-2.5), -2);
    EXPECT_EQ(TryRoundToLong(1e12), std::nullopt);
    EXPECT_EQ(LeadingWholeNumber(QStringLiteral("99999999999")), 2147483647);
}

} // namespace
