// The Reports window's stored settings: the defaults of an empty section, every value at, below
// and above its range, unreadable values, the stored paper and its margin limits, and a save
// that reads back the same.
#include "core/registry.h"
#include "platform/helper/klvdll.h"
#include "reports/reportsettings.h"
#include "support/testsupport.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Screen size in pixels. The expected form position and size are 15 units per pixel, and the
// vertical divider is in pixels.
const ReportScreen Screen{1920, 1080};

} // namespace

TEST(ReportSettings, AnEmptySectionGivesTheDefaults)
{
    // The defaults are read right after a new ScopedHome, so the test expects the Reports section
    // to start empty under it.
    testsupport::ScopedHome home;
    const ReportSettings s = LoadReportSettings(Screen);
    // On this screen the form is three quarters of it, 21600 by 12150. Centred, that puts it at
    // left (28800 - 21600) / 2 = 3600 and top 2025, with the divider at 1520.
    EXPECT_EQ(s.FormWidth, int(0.75 * 1920 * 15));
    EXPECT_EQ(s.FormHeight, int(0.75 * 1080 * 15));
    EXPECT_EQ(s.FormLeft, (1920 * 15 - s.FormWidth) / 2);
    EXPECT_EQ(s.FormTop, (1080 * 15 - s.FormHeight) / 2);
    EXPECT_FALSE(s.FormMaximized);
    EXPECT_EQ(s.VerticalDivider1, 1920 - 400);
    EXPECT_EQ(s.ReportType, 0);
    EXPECT_EQ(s.Columns, (std::array<int32_t, 8>{1, 0, 0, 1, 0, 0, 1, 1}));
    EXPECT_EQ(s.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(s.HeaderFontName, QStringLiteral("Arial"));
    EXPECT_EQ(s.FontSize, 8);
    EXPECT_EQ(s.HeaderFontSize, 8);
    EXPECT_EQ(s.CostType, 2);
    EXPECT_EQ(s.CostAccuracyType, 0);
    EXPECT_EQ(s.IncludeTax, 0);
    EXPECT_EQ(s.IncludePageNumbers, 1);
    EXPECT_EQ(s.ShowBorder, 1);
    EXPECT_EQ(s.HeaderFirstPage, 1);
    // With no stored paper, the first paper of the paper table is used in orientation 1. Its text
    // opens with "(" like "(Legal, 8.5 x 14, Landscape)" below.
    EXPECT_EQ(s.Paper.PAPERNAME, GETPAPERINFONAME(0));
    EXPECT_FLOAT_EQ(s.Paper.PAPERWIDTH, float(GETPAPERINFOWIDTH(0, 1)));
    EXPECT_FLOAT_EQ(s.Paper.LEFTMARGIN, float(GETPAPERINFOLEFTMARGIN(0)));
    EXPECT_EQ(s.Paper.PAPERORIENTATION, 1);
    EXPECT_EQ(ReportPaperInfoText(s.Paper).left(1), QStringLiteral("("));
}

TEST(ReportSettings, EachValueAtBelowAndAboveItsRange)
{
    using Get = std::function<double(const ReportSettings &)>;
    struct Case
    {
        const char *name;
        const char *stored;
        Get get;
        double expected;
    };
    // Font sizes from 2 to 72 are kept. 1, 80 and unreadable text give 8, and so does 73 for the
    // header size.
    const Get fontSize = [](const ReportSettings &s) { return s.FontSize; };
    const Get headerSize = [](const ReportSettings &s) { return s.HeaderFontSize; };
    // Cost types 1 and 2 are kept; 0 and 3 give 2.
    const Get costType = [](const ReportSettings &s) { return s.CostType; };
    // Taxes from -99.999 to 99.999 are kept; 100, -100 and unreadable text give 0.
    const Get tax = [](const ReportSettings &s) { return s.TaxValue; };
    // Width loads in the units it is stored in, so 15000 stays 15000. It is clamped between 500 *
    // 15 = 7500 and the screen's 1920 * 15 = 28800, and height between 625 * 15 = 9375 and 16200.
    const Get width = [](const ReportSettings &s) { return s.FormWidth; };
    const Get height = [](const ReportSettings &s) { return s.FormHeight; };
    // Left and top keep at least 1800 units of the form on screen. Left is at most 28800 - 1800 =
    // 27000 and, with the default width, at least 1800 - 21600 = -19800; top is at most 16200 -
    // 1800 = 14400.
    const Get left = [](const ReportSettings &s) { return s.FormLeft; };
    const Get top = [](const ReportSettings &s) { return s.FormTop; };
    // The divider is kept between 1920 - 600 = 1320 and 1920 - 100 = 1820 pixels. Too small or
    // unreadable gives 1320, not the empty section's 1520.
    const Get divider = [](const ReportSettings &s) { return s.VerticalDivider1; };
    // Report type 7 falls back to 0, cost accuracy 5 to 1 and text colour 300 to 0, while "no"
    // reads as a border of 0.
    const Get type = [](const ReportSettings &s) { return s.ReportType; };
    const Get accuracy = [](const ReportSettings &s) { return s.CostAccuracyType; };
    const Get border = [](const ReportSettings &s) { return s.ShowBorder; };
    const Get color = [](const ReportSettings &s) { return s.TextColor; };
    const Case cases[] = {
        {"Font Size", "2", fontSize, 2},
        {"Font Size", "1", fontSize, 8},
        {"Font Size", "72", fontSize, 72},
        {"Font Size", "80", fontSize, 8},
        {"Font Size", "big", fontSize, 8},
        {"Header Font Size", "73", headerSize, 8},
        {"Header Font Size", "12", headerSize, 12},
        {"Cost Type", "1", costType, 1},
        {"Cost Type", "3", costType, 2},
        {"Cost Type", "0", costType, 2},
        {"Tax Value", "99.999", tax, 99.999f},
        {"Tax Value", "100", tax, 0},
        {"Tax Value", "-99.999", tax, -99.999f},
        {"Tax Value", "-100", tax, 0},
        {"Tax Value", "8.25", tax, 8.25f},
        {"Tax Value", "abc", tax, 0},
        {"Form Width", "99999999", width, 1920 * 15},
        {"Form Width", "100", width, 500 * 15},
        {"Form Width", "15000", width, 15000},
        {"Form Height", "100", height, 625 * 15},
        {"Form Height", "99999999", height, 1080 * 15},
        {"Form Left", "99999999", left, 1920 * 15 - 1800},
        {"Form Left", "-99999999", left, 1800 - int(0.75 * 1920 * 15)},
        {"Form Top", "99999999", top, 1080 * 15 - 1800},
        {"Vertical Divider 1", "100", divider, 1920 - 600},
        {"Vertical Divider 1", "1900", divider, 1920 - 100},
        {"Vertical Divider 1", "1500", divider, 1500},
        {"Vertical Divider 1", "x", divider, 1920 - 600},
        {"Report Type", "1", type, 1},
        {"Report Type", "7", type, 0},
        {"Cost Accuracy Type", "5", accuracy, 1},
        {"Show Border", "0", border, 0},
        {"Show Border", "no", border, 0},
        {"Text Color", "300", color, 0},
        {"Text Color", "12", color, 12},
    };
    for (const Case &c : cases) {
        // Made anew for each case, since the expected values assume only this case's value is
        // stored.
        testsupport::ScopedHome home;
        WriteRegistryValue(ReportsSection, QString::fromLatin1(c.name),
                           QString::fromLatin1(c.stored));
        EXPECT_DOUBLE_EQ(c.get(LoadReportSettings(Screen)), c.expected)
            << c.name << " = " << c.stored;
    }

    struct TextCase
    {
        const char *name;
        const char *stored;
        // A pointer to a QString member lets one loop check different text fields.
        QString ReportSettings::*field;
        const char *expected;
    };
    // A tax location of up to 20 characters is kept and a longer one gives empty text; a blank
    // font name gives Arial.
    const TextCase texts[] = {
        {"Tax Location", "12345678901234567890", &ReportSettings::TaxLocation,
         "12345678901234567890"},
        {"Tax Location", "123456789012345678901", &ReportSettings::TaxLocation, ""},
        {"Font Name", "   ", &ReportSettings::FontName, "Arial"},
        {"Header Font Name", "Liberation Serif", &ReportSettings::HeaderFontName,
         "Liberation Serif"},
    };
    for (const TextCase &c : texts) {
        testsupport::ScopedHome home;
        WriteRegistryValue(ReportsSection, QString::fromLatin1(c.name),
                           QString::fromLatin1(c.stored));
        EXPECT_EQ(LoadReportSettings(Screen).*c.field, QString::fromLatin1(c.expected))
            << c.name << " = " << c.stored;
    }
}

TEST(ReportSettings, TheStoredPaperAndItsMargins)
{
    // Writes a whole Legal page, 8.5 by 14 in orientation 2, with the paper index, left margin and
    // minimum X margin from the caller.
    const auto store = [](const QString &index, const QString &left, const QString &minX) {
        const QString &p = ReportsPageSection;
        WriteRegistryValue(p, QStringLiteral("Paper Name"), QStringLiteral("Legal"));
        WriteRegistryValue(p, QStringLiteral("Paper Width"), QStringLiteral("8.5"));
        WriteRegistryValue(p, QStringLiteral("Paper Height"), QStringLiteral("14"));
        WriteRegistryValue(p, QStringLiteral("Orientation"), QStringLiteral("2"));
        WriteRegistryValue(p, QStringLiteral("Paper Index"), index);
        WriteRegistryValue(p, QStringLiteral("Printer Name"), QStringLiteral("Office"));
        WriteRegistryValue(p, QStringLiteral("Margin Left"), left);
        WriteRegistryValue(p, QStringLiteral("Margin Right"), QStringLiteral("0.5"));
        WriteRegistryValue(p, QStringLiteral("Margin Top"), QStringLiteral("6"));
        WriteRegistryValue(p, QStringLiteral("Margin Bottom"), QStringLiteral("0.5"));
        WriteRegistryValue(p, QStringLiteral("Margin Minimum X"), minX);
        WriteRegistryValue(p, QStringLiteral("Margin Minimum Y"), QStringLiteral("0.25"));
    };
    {
        testsupport::ScopedHome home;
        store(QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("0.25"));
        // The thirds come from the stored 8.5 and 14 as written, not swapped for orientation 2.
        // The right margin of 0.5 is under its limit and kept.
        const PageInfo p = LoadReportSettings(Screen).Paper;
        EXPECT_EQ(p.PAPERNAME, QStringLiteral("Legal"));
        EXPECT_EQ(p.PAPERORIENTATION, 2);
        EXPECT_EQ(p.PRINTERNAME, QStringLiteral("Office"));
        EXPECT_FLOAT_EQ(p.LEFTMARGIN, 8.5f / 3); // cut to a third of the width
        EXPECT_FLOAT_EQ(p.TOPMARGIN, 14.0f / 3); // cut to a third of the height
        EXPECT_FLOAT_EQ(p.RIGHTMARGIN, 0.5f);
        EXPECT_EQ(ReportPaperInfoText(p), QStringLiteral("(Legal, 8.5 x 14, Landscape)"));
    }
    {
        testsupport::ScopedHome home;
        store(QStringLiteral("5"), QStringLiteral("0.5"), QStringLiteral("1"));
        EXPECT_FLOAT_EQ(LoadReportSettings(Screen).Paper.LEFTMARGIN, 1); // raised to the minimum
    }
    {
        // A paper index of 0 is no stored paper: the table's first paper and its margins.
        testsupport::ScopedHome home;
        store(QStringLiteral("0"), QStringLiteral("0.5"), QStringLiteral("0.25"));
        const PageInfo p = LoadReportSettings(Screen).Paper;
        EXPECT_EQ(p.PAPERNAME, GETPAPERINFONAME(0));
        EXPECT_TRUE(p.PRINTERNAME.isEmpty());
        EXPECT_EQ(p.PAPERORIENTATION, 1);
        EXPECT_FLOAT_EQ(p.TOPMARGIN, float(GETPAPERINFOTOPMARGIN(0)));
    }
}

TEST(ReportSettings, APaperSizeNoPaperHasIsNoStoredPaper)
{
    // Beyond a Single's range a size read as infinity and the layout placed nothing anywhere.
    struct Case
    {
        // Width and height as stored text; Stored tells whether the Banner paper should survive
        // loading.
        const char *Width, *Height;
        bool Stored;
    } cases[] = {
        {"8.5", "1e39", false}, {"1e39", "11", false}, {"3.5e38", "11", false},
        {"inf", "11", false},   {"8.5", "nan", false}, {"200.5", "11", false},
        {"8.5", "201", false},  {"200", "200", true},  {"1", "1", true},
    };
    // Sizes above 200, beyond float range, infinite or not a number give the table's first paper,
    // while 200 by 200 and 1 by 1 are kept.
    for (const Case &c : cases) {
        // Names the size in any failure message of this case.
        SCOPED_TRACE(std::string(c.Width) + " x " + c.Height);
        testsupport::ScopedHome home;
        const QString &p = ReportsPageSection;
        WriteRegistryValue(p, QStringLiteral("Paper Name"), QStringLiteral("Banner"));
        WriteRegistryValue(p, QStringLiteral("Paper Width"), QString::fromLatin1(c.Width));
        WriteRegistryValue(p, QStringLiteral("Paper Height"), QString::fromLatin1(c.Height));
        WriteRegistryValue(p, QStringLiteral("Orientation"), QStringLiteral("1"));
        // A non-zero index, so the stored paper is considered rather than the table's first.
        WriteRegistryValue(p, QStringLiteral("Paper Index"), QStringLiteral("256"));
        // An out-of-range left margin, which must still leave the loaded paper with a finite
        // margin.
        WriteRegistryValue(p, QStringLiteral("Margin Left"), QStringLiteral("1e39"));
        const PageInfo paper = LoadReportSettings(Screen).Paper;
        // Checked in every case, whichever paper is chosen.
        EXPECT_TRUE(std::isfinite(paper.PAPERWIDTH) && std::isfinite(paper.PAPERHEIGHT));
        EXPECT_TRUE(std::isfinite(paper.LEFTMARGIN));
        if (c.Stored) {
            EXPECT_EQ(paper.PAPERNAME, QStringLiteral("Banner"));
            EXPECT_EQ(paper.LEFTMARGIN, 0.0f); // beyond range: 0, then the limits
        } else {
            EXPECT_EQ(paper.PAPERNAME, GETPAPERINFONAME(0));
            EXPECT_FLOAT_EQ(paper.PAPERWIDTH, float(GETPAPERINFOWIDTH(0, 1)));
            EXPECT_FLOAT_EQ(paper.PAPERHEIGHT, float(GETPAPERINFOHEIGHT(0, 1)));
        }
    }
}

TEST(ReportSettings, WhatIsSavedReadsBackTheSame)
{
    testsupport::ScopedHome home;
    // Starts from the loaded defaults and changes only values inside the ranges above, so loading
    // does not clamp them. Examples are FormLeft 3000, a four-letter tax location, paper height 14
    // and a non-zero paper index.
    ReportSettings s = LoadReportSettings(Screen);
    s.ReportType = 1;
    s.Columns = {0, 1, 1, 1, 1, 0, 0, 1};
    s.TaxLocation = QStringLiteral("Ohio");
    s.TaxValue = 7.25f;
    s.IncludeTax = 1;
    s.FontName = QStringLiteral(" Liberation Serif ");
    s.HeaderFontSize = 14;
    s.TotalsColor = 5;
    s.HeaderBlockPath = QStringLiteral("/tmp/header.vdf");
    s.Paper.PAPERNAME = QStringLiteral("Legal");
    s.Paper.PAPERHEIGHT = 14;
    s.Paper.PAPERINDEX = 5;
    s.Paper.PAPERORIENTATION = 2;
    s.FormLeft = 3000;
    SaveReportSettings(s);
    // Only the font name differs on reading back, because its surrounding blanks are trimmed.
    ReportSettings expected = s;
    expected.FontName = QStringLiteral("Liberation Serif");
    EXPECT_TRUE(LoadReportSettings(Screen) == expected);
}
