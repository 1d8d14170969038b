// The entry checks of the panel: the general validator with its fault codes, wildcard patterns,
// and the ranges of angles, percentages, bulges and point sizes.
#include "properties/filledits.h"
#include "properties/rotationedits.h"
#include "properties/scaleedits.h"
#include "properties/styleedits.h"

#include <gtest/gtest.h>

// Each row feeds ValidateEntry its arguments in the order of the Case fields, then checks both the
// returned code and the text written through the message pointer. The table shows these rules: a
// maxLength of 0 sets no limit, characters in extra are allowed besides digits, and any lets every
// character through to the pattern check. With any set, even a second decimal point passes, as
// "1.5." shows.
TEST(ValidateEntry, FaultCodesAndMessages)
{
    struct Case
    {
        const char *text;
        int maxLength;
        // A pattern such as "*." refuses anything left of the point, so "x.txt" fails with code 8
        // while ".txt" passes.
        const char *extra, *patterns;
        // "1.5" with "." in extra still gets code 3 while decimal is off, and "1.5." gets code 4
        // once it is on; range switches on the maximum and minimum checks.
        bool any, decimal, range;
        double maximum, minimum;
        // Zero means the entry passed; each nonzero code pairs with the message in the same row.
        int code;
        const char *message;
    };
    const Case cases[] = {
        {"12345", 4, "", "", false, false, false, 0, 0, 1,
         "The entry cannot have more than 4 characters."},
        {"12345", 0, "", "", false, false, false, 0, 0, 0, ""},
        {"ab", 0, "", "", false, false, false, 0, 0, 2,
         "The entry can only contain numeric characters."},
        {"-5", 0, "-", "", false, false, false, 0, 0, 0, ""},
        {"1.5", 0, ".", "", false, false, false, 0, 0, 3,
         "The entry cannot contain a decimal point."},
        {"1.5.", 0, ".", "", false, true, false, 0, 0, 4, "Only one decimal point is allowed."},
        {"1.5.", 0, "", "", true, true, false, 0, 0, 0, ""},
        {"101", 4, "", "", false, false, true, 100, 0, 5, "The number cannot be greater than 100."},
        {"2", 4, "", "", false, false, true, 100, 2.5, 6, "The number cannot be less than 2.5."},
        {"a/b", 0, "", "/", true, false, false, 0, 0, 7,
         "The entry cannot contain this character."},
        {"x.txt", 0, "", "*.", true, true, false, 0, 0, 8,
         "The entry cannot have any characters to the left."},
        {".txt", 0, "", "*.", true, true, false, 0, 0, 0, ""},
        {"x.txt", 0, "", ".*", true, true, false, 0, 0, 10,
         "The entry cannot have any characters to the right."},
        {"ab-c", 0, "",
         "?"
         "?-",
         true, false, false, 0, 0, 9,
         "The entry cannot have a specific number of characters to the left."},
        {"a-c", 0, "",
         "?"
         "?-",
         true, false, false, 0, 0, 0, ""},
        {"a-bc", 0, "",
         "-?"
         "?",
         true, false, false, 0, 0, 11,
         "The entry cannot have a specific number of characters to the right."},
        // Each occurrence is examined: the second "-" has two characters on its right.
        {"-a-bc", 0, "",
         "-?"
         "?",
         true, false, false, 0, 0, 11,
         "The entry cannot have a specific number of characters to the right."},
        // The length comes first, the patterns before the characters.
        {"a/b/c", 3, "", "/", false, false, false, 0, 0, 1,
         "The entry cannot have more than 3 characters."},
        {"a/", 0, "", "/", false, false, false, 0, 0, 7,
         "The entry cannot contain this character."},
    };
    for (const Case &c : cases) {
        // Preset so that a passing row proves ValidateEntry writes the empty message itself rather
        // than leaving old text in place.
        QString message = QStringLiteral("stale");
        EXPECT_EQ(ValidateEntry(QString::fromLatin1(c.text), c.maxLength,
                                QString::fromLatin1(c.extra), QString::fromLatin1(c.patterns),
                                c.any, c.decimal, c.range, c.maximum, c.minimum, &message),
                  c.code)
            << c.text << " " << c.patterns;
        EXPECT_EQ(message, QString::fromLatin1(c.message)) << c.text;
    }
}

// ParseEntryPattern splits a pattern by index: 0 gives the literal core, 1 the count of '?' before
// it and 2 the count after it, with -1 where that side has a '*'. A lone "*" yields 0 on both
// sides, and in "*?x" the '*' outweighs the '?' beside it, so the lead is -1 rather than 1.
TEST(ValidateEntry, PatternsTakenApart)
{
    struct Case
    {
        const char *pattern, *core;
        int lead, trail;
    };
    const Case cases[] = {
        {"??ab*", "ab", 2, -1}, {"*", "", 0, 0},     {"ab", "ab", 0, 0},
        {"*?x", "x", -1, 0},    {"x???", "x", 0, 3},
    };
    for (const Case &c : cases) {
        const QString p = QString::fromLatin1(c.pattern);
        EXPECT_EQ(ParseEntryPattern(p, 0).toString(), QString::fromLatin1(c.core)) << c.pattern;
        EXPECT_EQ(ParseEntryPattern(p, 1).toInt(), c.lead) << c.pattern;
        EXPECT_EQ(ParseEntryPattern(p, 2).toInt(), c.trail) << c.pattern;
    }
}

// Each check yields an EntryCheck holding ok and a message, computed when the table is built. Both
// angle checks take 359.99 and refuse 360; only the rotation check takes negatives.
// CheckPercentEntry takes the value and then its bounds, which the message repeats.
// ApplyBulgeEntry reads text: 1.5 lies inside 0 to 100 yet is refused with the range message,
// while an empty entry passes.
TEST(EntryRanges, AnglesPercentagesAndBulges)
{
    struct Case
    {
        const char *what;
        EntryCheck check;
        bool ok;
        const char *message;
    };
    const Case cases[] = {
        {"rotation 359.99", CheckRotateEntry(359.99), true, ""},
        {"rotation -359.99", CheckRotateEntry(-359.99), true, ""},
        {"rotation 360", CheckRotateEntry(360), false, "Valid angles are -359.99 to 359.99."},
        {"hatch angle 0", CheckHatchAngleEntry(0), true, ""},
        {"hatch angle 359.99", CheckHatchAngleEntry(359.99), true, ""},
        {"hatch angle 360", CheckHatchAngleEntry(360), false, "Valid angles are 0 to 359.99."},
        {"hatch angle -1", CheckHatchAngleEntry(-1), false, "Valid angles are 0 to 359.99."},
        {"percent 0", CheckPercentEntry(0, 1, 100), false,
         "Valid percentage values are from 1 to 100"},
        {"percent 1200", CheckPercentEntry(1200, 10, 1000), false,
         "Valid percentage values are from 10 to 1000"},
        {"percent 150", CheckPercentEntry(150, 10, 1000), true, ""},
        {"bulge 101", ApplyBulgeEntry(QStringLiteral("101")), false,
         "Valid bulge entries are 0 to 100 percent."},
        {"bulge 1.5", ApplyBulgeEntry(QStringLiteral("1.5")), false,
         "Valid bulge entries are 0 to 100 percent."},
        {"bulge -1", ApplyBulgeEntry(QStringLiteral("-1")), false,
         "Valid bulge entries are 0 to 100 percent."},
        {"bulge empty", ApplyBulgeEntry(QString()), true, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.check.ok, c.ok) << c.what;
        EXPECT_EQ(c.check.message, QString::fromLatin1(c.message)) << c.what;
    }
    // With false, -90 folds up a full turn to 270; with true it stays negative; blank text reads
    // as 0.
    EXPECT_EQ(RotateEntryAngle(QStringLiteral("-90"), false), 270);
    EXPECT_EQ(RotateEntryAngle(QStringLiteral("-90"), true), -90);
    EXPECT_EQ(RotateEntryAngle(QStringLiteral(" "), false), 0);
    // BulgeCaptionText takes a fraction, 0.5 showing as 50 Percent; a negative gives no caption.
    EXPECT_EQ(BulgeCaptionText(0.5), "50 Percent");
    EXPECT_EQ(BulgeCaptionText(-1), "");
    // RotationCaptionText rounds 33.333 to two decimals and adds the degree sign U+00B0; -999
    // gives an empty caption.
    EXPECT_EQ(RotationCaptionText(33.333), QStringLiteral("33.33") + QChar(0xB0));
    EXPECT_EQ(RotationCaptionText(-999), "");
    EXPECT_EQ(FillAngleCaptionText(45), QStringLiteral("45") + QChar(0xB0));
}

// PointSizeKeyAllowed takes the current text, the typed key and whether it is a control key.
// Digits and '.' pass, letters and '-' do not, and a seventh character is refused: "12345" still
// takes a '1', "123456" does not.
TEST(EntryRanges, PointSizeFilter)
{
    struct Case
    {
        const char *text;
        char key;
        bool control, allowed;
    };
    const Case cases[] = {
        {"12", '5', false, true},      {"12", '.', false, true},
        {"12", 'a', false, false},     {"12", '-', false, false},
        {"123456", '1', false, false}, {"123456", 0, true, true}, // Backspace and Enter always pass
        {"12345", '1', false, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PointSizeKeyAllowed(QString::fromLatin1(c.text), QChar(c.key), c.control),
                  c.allowed)
            << c.text << " " << c.key;
    // PointSizeText takes inches: 12 times roughly 1/72 shows as "12", and zero gives empty text.
    EXPECT_EQ(PointSizeText(12 * 0.013888889), "12");
    EXPECT_EQ(PointSizeText(0), "");
    EXPECT_EQ(PenSizeToSliderPosition(0.2), 4);
    EXPECT_EQ(PenSizeToSliderPosition(0.125), 2) << "halves go to the even position";
}
