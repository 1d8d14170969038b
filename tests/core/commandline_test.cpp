// Command-line switches: /KEY=value pieces, matched regardless of case and blanks.
#include "core/commandline.h"

#include <gtest/gtest.h>

namespace {

class CommandLineTest : public ::testing::Test
{
protected:
    // The command line is process-wide, so it is cleared after each test.
    void TearDown() override { SetCommandLine(QString()); }
};

TEST_F(CommandLineTest, SwitchValues)
{
    struct Case
    {
        const char *Line;
        const char *Key;
        const char *Expected;
    };
    // Each case sets the whole line and asks for one key; a switch that is ignored or not present
    // gives an empty string. In the second case the blanks around the key, around the equals sign
    // and at the end are all dropped.
    const Case cases[] = {
        {"/logging level=2", "Logging Level", "2"},
        {"/Logging Level = 2 ", " LOGGING LEVEL ", "2"},
        {"/ScreenWidth=800/ScreenHeight=600", "ScreenWidth", "800"},
        {"/ScreenWidth=800/ScreenHeight=600", "ScreenHeight", "600"},
        {"/Updates", "Updates", ""},                 // no equals sign: ignored
        {"/Logging Level=1=2", "Logging Level", ""}, // two equals signs: ignored
        {"/ScreenWidth=1/2", "ScreenWidth", "1"},    // a value ends at the next slash
        {"/Updates=1 /Updates=0", "Updates", "1"},   // the first match wins
        {"/Updates=abc", "Updates", "ABC"},          // values come back in upper case
        {"Updates=1", "Updates", "1"},               // the text before the first slash counts
        {"/ScreenWidth=800", "Updates", ""},
        {"   ", "Updates", ""},
        {"", "Updates", ""},
    };
    for (const Case &c : cases) {
        SetCommandLine(QString::fromLatin1(c.Line));
        EXPECT_EQ(GetCommandLineSwitch(QString::fromLatin1(c.Key)), QString::fromLatin1(c.Expected))
            << c.Line << " / " << c.Key;
    }
}

TEST_F(CommandLineTest, ArgumentsAreJoinedWithBlanks)
{
    // The first argument, the program name, is dropped and the rest are joined with single blanks,
    // so a key split over two arguments, "/Logging" and "Level=2", is whole again.
    const QString line =
        CommandLineFromArguments({QStringLiteral("kelvane"), QStringLiteral("/Logging"),
                                  QStringLiteral("Level=2"), QStringLiteral("/Updates=1")});
    EXPECT_EQ(line, QStringLiteral("/Logging Level=2 /Updates=1"));
    SetCommandLine(line);
    EXPECT_EQ(GetCommandLineSwitch(QStringLiteral("Logging Level")), QStringLiteral("2"));
    EXPECT_EQ(GetCommandLineSwitch(QStringLiteral("Updates")), QStringLiteral("1"));
    // With only the program name the line is empty.
    EXPECT_EQ(CommandLineFromArguments({QStringLiteral("kelvane")}), QString());
}

TEST(LoggingLevelSwitch, ValueGivesLevel)
{
    struct Case
    {
        const char *Value;
        int32_t Level;
    };
    // An empty value or 1 gives -1, 2 or more gives 1, and 0, negatives and non-numbers give 0;
    // "2X" counts as 2, so letters after the leading number are ignored.
    const Case cases[] = {
        {"", -1}, {"1", -1}, {"2", 1}, {"7", 1}, {"0", 0}, {"-3", 0}, {"ABC", 0}, {"2X", 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LoggingLevelFromSwitch(QString::fromLatin1(c.Value)), c.Level) << c.Value;
}

} // namespace
