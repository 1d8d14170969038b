// Size lists of library symbols: one measurement system's list from the dimension size string,
// reading its entries, and captions padded to a width.
#include "document/projectinfo.h"
#include "libraries/sizelist.h"
#include "libraries/symbolsizecaptions.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {
// Two US entries and one metric entry.
const QString Sizes = QStringLiteral("2,x,1,y,"
                                     "1,Door,4.5,30,\" Wall,\" Wide,1,0,0,"
                                     "0,Wide,6.5,36,\",\",2,12,0,"
                                     "1,Metric,3.94,31.5,mm,mm,1,0,0");
} // namespace

// Tests the size-list helpers on the Sizes string. Sizes begins with four header fields, with
// entry counts in the first and third, followed by two US entries and one metric entry of nine
// fields each. BuildSizeList copies one system's entries into a list behind a leading field, or
// returns -1 for blank text and -2 for malformed text while leaving its output untouched. Project
// system -1 is checked against MEASUREMENTSCALE. The other tests cover ParseSizeEntry,
// FindSizeEntryByCaption, CountDelimitedRecords and PadTextToWidth.
TEST(SizeList, BuildsTheListOfOneSystem)
{
    QString list = QStringLiteral("unchanged");
    ASSERT_EQ(BuildSizeList(Sizes, list, 0), 0);
    EXPECT_EQ(list,
              QStringLiteral("1,1,Door,4.5,30,\" Wall,\" Wide,1,0,0,0,Wide,6.5,36,\",\",2,12,0"));
    ASSERT_EQ(BuildSizeList(Sizes, list, 1), 0);
    EXPECT_EQ(list, QStringLiteral("1,1,Metric,3.94,31.5,mm,mm,1,0,0"));

    struct Case
    {
        QString text;
        int32_t code;
    };
    // Blank and null text give -1. Too few fields, a trailing extra field, or a header claiming
    // five US entries where one is present give -2.
    const Case refused[] = {
        {QStringLiteral("   "), -1},
        {QString(), -1},
        {QStringLiteral("0,0,0"), -2},
        {Sizes + QStringLiteral(",extra"), -2},
        {QStringLiteral("5,0,0,0,1,a,1,1,,,0,0,0"), -2}}; // 5 US entries claimed
    for (const Case &c : refused) {
        list = QStringLiteral("unchanged");
        EXPECT_EQ(BuildSizeList(c.text, list, 0), c.code) << c.text.toStdString();
        // The output is reset before each case and must still read "unchanged", so a refused call
        // writes nothing.
        EXPECT_EQ(list, QStringLiteral("unchanged"));
    }
    // -1 is the project's own system: the rows a US project lists are the entries it places.
    testsupport::ScopedOverride<ProjectInfo> info{CurrentProjectInfo()};
    // Passing -1 must give the same list as passing the project's MEASUREMENTSCALE, for US (0) and
    // for metric (1).
    for (int scale : {0, 1}) {
        CurrentProjectInfo().MEASUREMENTSCALE = scale;
        QString own, chosen;
        ASSERT_EQ(BuildSizeList(Sizes, own, -1), 0);
        ASSERT_EQ(BuildSizeList(Sizes, chosen, scale), 0);
        EXPECT_EQ(own, chosen) << scale;
    }
    // 13 fields hold one entry; 12 do not.
    EXPECT_EQ(BuildSizeList(QStringLiteral("1,0,0,0,1,a,1,1,,,0,0,0"), list, 0), 0);
    EXPECT_EQ(BuildSizeList(QStringLiteral("1,0,0,0,1,a,1,1,,,0,0"), list, 0), -2);
}

TEST(SizeList, ParsesEntriesAndFindsCaptions)
{
    QString list;
    ASSERT_EQ(BuildSizeList(Sizes, list, 0), 0);
    SizeEntry e;
    // Entries are numbered from 0, so index 1 is the second US entry, "Wide".
    ASSERT_EQ(ParseSizeEntry(1, list, e), 0);
    EXPECT_EQ(e.Header, 1);
    EXPECT_EQ(e.Caption, QStringLiteral("Wide"));
    EXPECT_EQ(e.FirstValue, 6.5);
    EXPECT_EQ(e.SecondValue, 36);
    EXPECT_EQ(e.FormatClass, 2);
    EXPECT_EQ(e.SmallLimit, 12);
    // A copy is kept so the checks below can show that each failing parse leaves e as it was.
    const SizeEntry before = e;
    // The list holds two entries, so 2 and -1 are out of range (-3). An empty list gives -1 and
    // the malformed text "1,a,b" gives -2.
    EXPECT_EQ(ParseSizeEntry(2, list, e), -3);
    EXPECT_EQ(ParseSizeEntry(-1, list, e), -3);
    EXPECT_EQ(ParseSizeEntry(0, QString(), e), -1);
    EXPECT_EQ(ParseSizeEntry(0, QStringLiteral("1,a,b"), e), -2);
    EXPECT_EQ(e, before);

    // The caption match ignores surrounding blanks and letter case. No match gives -1, an empty
    // list -2 and a malformed list -3.
    EXPECT_EQ(FindSizeEntryByCaption(QStringLiteral("  wide "), list), 1);
    EXPECT_EQ(FindSizeEntryByCaption(QStringLiteral("none"), list), -1);
    EXPECT_EQ(FindSizeEntryByCaption(QStringLiteral("x"), QString()), -2);
    EXPECT_EQ(FindSizeEntryByCaption(QStringLiteral("x"), QStringLiteral("1,a")), -3);

    // With nine fields per record the list holds two records. An empty text or a record size of 0
    // gives 0.
    EXPECT_EQ(CountDelimitedRecords(list, 9), 2);
    EXPECT_EQ(CountDelimitedRecords(QString(), 9), 0);
    EXPECT_EQ(CountDelimitedRecords(list, 0), 0);
}

TEST(SizeCaptions, PaddingStopsBeforeOneMoreBlankWouldReachTheWidth)
{
    const QFontMetrics fm(QApplication::font());
    // The blank's width must be positive, because each later check measures room in blanks.
    const int blank = fm.horizontalAdvance(QLatin1Char(' '));
    ASSERT_GT(blank, 0);
    const QString texts[] = {QStringLiteral("Door"), QStringLiteral("Single Door 36 In"),
                             QString(2000, u'W') /* a caption far wider than any list */};
    for (const QString &text : texts) {
        const int own = fm.horizontalAdvance(text);
        // The widths range from 0 and the text's own width, where no blank fits, up to twice the
        // text's width.
        for (int width :
             {0, own, own + blank, own + 7 * blank + 1, own + 40 * blank, 2 * own + 9}) {
            for (int32_t alignment : {0, 1, 2}) {
                const QString padded = PadTextToWidth(text, width, alignment, fm);
                const std::string what = std::to_string(text.size()) + " in " +
                                         std::to_string(width) + ", alignment " +
                                         std::to_string(alignment);
                // Locates the original text inside the padded string, so the blanks before and
                // after it can be counted.
                const qsizetype at = padded.indexOf(text);
                ASSERT_GE(at, 0) << what;
                const qsizetype before = at, after = padded.size() - at - text.size();
                EXPECT_EQ(padded.trimmed(), text.trimmed()) << what;
                // No room for one more blank; the text with one blank fewer had room.
                EXPECT_LE(width, fm.horizontalAdvance(padded + QLatin1Char(' '))) << what;
                // Only when blanks were added: removing one from the padded side must leave room
                // for a blank again, which shows padding stops as late as possible.
                if (before + after > 0) {
                    const QString fewer = before > 0 ? padded.mid(1) : padded.chopped(1);
                    EXPECT_GT(width, fm.horizontalAdvance(fewer + QLatin1Char(' '))) << what;
                }
                // Right-aligned, centred (the odd blank after) or left-aligned.
                if (alignment == 0)
                    EXPECT_EQ(after, 0) << what;
                else if (alignment == 1)
                    EXPECT_TRUE(after == before || after == before + 1) << what;
                else
                    EXPECT_EQ(before, 0) << what;
            }
        }
    }
}
