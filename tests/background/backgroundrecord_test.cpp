// The background image's Label and url: building and reading them, numbers, DPI options.
#include "background/backgroundrecord.h"

#include <gtest/gtest.h>

// A label parses only with the exact prefix and exactly three numbers. Surrounding spaces are
// trimmed, and a number outside the 32-bit range makes the whole label invalid.
TEST(BackgroundRecord, LabelsAreBuiltAndReadBack)
{
    EXPECT_EQ(BackgroundImageLabel(2, 3, 6), QStringLiteral("BACKGROUNDIMAGE_2_3_6"));
    struct Case
    {
        const char *label;
        bool valid;
        int32_t row, column, page;
    };
    // The last case accepts both 32-bit extremes and reads the page 1.9 as 1.
    const Case cases[] = {
        {"BACKGROUNDIMAGE_2_3_6", true, 2, 3, 6},
        {"  BACKGROUNDIMAGE_1_1_1 ", true, 1, 1, 1},
        {"BACKGROUNDIMAGE_1_2", false, 0, 0, 0},     // short: no page
        {"BACKGROUNDIMAGE_1_2_3_4", false, 0, 0, 0}, // too many parts
        {"PAPER_1_1_1", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        // Numbers beyond the 32-bit range (a damaged figure) make no label of a page.
        {"BACKGROUNDIMAGE_10000000000_1_1", false, 0, 0, 0},
        {"BACKGROUNDIMAGE_1_-3000000000_1", false, 0, 0, 0},
        {"BACKGROUNDIMAGE_1_1_2147483648", false, 0, 0, 0},
        {"BACKGROUNDIMAGE_2147483647_-2147483648_1.9", true, 2147483647, -2147483648, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The outputs start at -1, so the expected zeros show that a failed parse writes 0 into
        // all three.
        int32_t row = -1, column = -1, page = -1;
        EXPECT_EQ(ParseBackgroundImageLabel(QString::fromLatin1(c.label), row, column, page),
                  c.valid);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(page, c.page);
    }
}

TEST(BackgroundRecord, NumbersAreWrittenPlainAndShort)
{
    // Numbers are written in fixed notation with no exponent and no trailing zeros, up to 15
    // significant digits. So 1/3 gives fifteen 3s, 1e-7 gives "0.0000001", and 2e12 is written out
    // in full.
    const std::pair<double, const char *> cases[] = {
        {0, "0"},
        {5, "5"},
        {-2, "-2"},
        {0.5, "0.5"},
        {1.25, "1.25"},
        {-0.125, "-0.125"},
        {1.0 / 3, "0.333333333333333"},
        {123456789.5, "123456789.5"},
        {1e-7, "0.0000001"},
        {2.0e12, "2000000000000"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(FormatRecordNumber(value), QString::fromLatin1(text)) << value;
}

TEST(BackgroundRecord, UrlsSurvivePathsWithCommasAndOldFormsAreInvalid)
{
    BackgroundImageRecord record;
    record.SourceImagePath = QStringLiteral("/home/me/Plans, 2nd floor/site plan, rev 3.pdf");
    record.SourceImageX = 0.5;
    record.SourceImageY = -10.75;
    record.SourceImageWidth = 7.5;
    record.SourceImageRotation = 0.785398163397448;
    record.SourceImagePDFPageNumber = 3;
    record.SourceImageDPI = 200;
    // The path is written verbatim, commas and all, so reading must take the last six fields as
    // numbers and everything before them as the path.
    const QString url = FormatBackgroundImageRecord(record);
    EXPECT_EQ(url, QStringLiteral("/home/me/Plans, 2nd floor/site plan, rev 3.pdf,0.5,-10.75,7.5,"
                                  "0.785398163397448,3,200"));
    BackgroundImageRecord back;
    ASSERT_TRUE(ParseBackgroundImageRecord(url, back));
    // The round trip must give back an equal record, rotation digits included.
    EXPECT_EQ(back, record);

    struct Case
    {
        const char *url;
        bool valid;
        const char *path;
        double x, width;
        int32_t page, dpi;
    };
    // Spaces around the fields are trimmed. A non-numeric y ("x") still leaves the record valid.
    // Fewer than seven fields is invalid, and the whole text then stays as the path, with x and
    // width 0, page 1 and DPI 150.
    const Case cases[] = {
        {"C:\\plans\\a.png,1,2,3,0,1,96", true, "C:\\plans\\a.png", 1, 3, 1, 96},
        {" /a b/c.png , 1.5 , x , 2 , 0 , 2 , 150", true, "/a b/c.png", 1.5, 2, 2, 150},
        {"/plans/old.png", false, "/plans/old.png", 0, 0, 1, 150}, // the older form: path only
        {"/p.png,1,2,3,4,5", false, "/p.png,1,2,3,4,5", 0, 0, 1, 150},
        {"", false, "", 0, 0, 1, 150},
        // A page or DPI beyond the 32-bit range reads as 0, which is no page and no DPI.
        {"/p.pdf,1,2,3,0,10000000000,150", true, "/p.pdf", 1, 3, 0, 150},
        {"/p.pdf,1,2,3,0,2,-99999999999", true, "/p.pdf", 1, 3, 2, 0},
        // The edges: the largest page reads, one more does not.
        {"/p.pdf,1,2,3,0,2147483647.9,2147483648", true, "/p.pdf", 1, 3, 2147483647, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        BackgroundImageRecord r;
        // Page and DPI values outside the 32-bit range read as 0 without making the record
        // invalid; 2147483647.9 reads as the largest page.
        EXPECT_EQ(ParseBackgroundImageRecord(QString::fromLatin1(c.url), r), c.valid);
        EXPECT_EQ(r.SourceImagePath, QString::fromLatin1(c.path));
        EXPECT_DOUBLE_EQ(r.SourceImageX, c.x);
        EXPECT_DOUBLE_EQ(r.SourceImageWidth, c.width);
        EXPECT_EQ(r.SourceImagePDFPageNumber, c.page);
        EXPECT_EQ(r.SourceImageDPI, c.dpi);
    }
}

TEST(BackgroundRecord, DpiTakesTheNearestOptionNeverZeroAndPdfPathsByTheirEnding)
{
    // Zero or negative values give 96, and anything above 300 gives 300. In between, the nearest
    // option wins: 120 is 24 from 96 but 30 from 150, while 125 is 25 from 150 and 29 from 96.
    const std::pair<double, int32_t> dpis[] = {{0, 96},    {-5, 96},   {96, 96},   {120, 96},
                                               {125, 150}, {149, 150}, {175, 150}, {226, 250},
                                               {300, 300}, {600, 300}};
    for (const auto &[value, option] : dpis)
        EXPECT_EQ(NearestDpiOption(value), option) << value;
    // The ".pdf" ending is matched regardless of case and must end the path; ".pdfx" does not
    // count.
    EXPECT_TRUE(IsPdfPath(QStringLiteral("/a/plan.PDF")));
    EXPECT_TRUE(IsPdfPath(QStringLiteral("/a/plan.pdf")));
    EXPECT_FALSE(IsPdfPath(QStringLiteral("/a/plan.pdfx")));
    EXPECT_FALSE(IsPdfPath(QStringLiteral("/a/plan.png")));
}
