// Size lists of library symbols: one measurement system's list from the dimension size string,
// and reading its entries.
#include "libraries/sizelist.h"

#include <gtest/gtest.h>

namespace {
// Two US entries and one metric entry.
const QString Sizes = QStringLiteral("2,x,1,y,"
                                     "1,Door,4.5,30,\" Wall,\" Wide,1,0,0,"
                                     "0,Wide,6.5,36,\",\",2,12,0,"
                                     "1,Metric,3.94,31.5,mm,mm,1,0,0");
} // namespace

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
    const Case refused[] = {
        {QStringLiteral("   "), -1},
        {QString(), -1},
        {QStringLiteral("0,0,0"), -2},
        {Sizes + QStringLiteral(",extra"), -2},
        {QStringLiteral("5,0,0,0,1,a,1,1,,,0,0,0"), -2}}; // 5 US entries claimed
    for (const Case &c : refused) {
        list = QStringLiteral("unchanged");
        EXPECT_EQ(BuildSizeList(c.text, list, 0), c.code) << c.text.toStdString();
        EXPECT_EQ(list, QStringLiteral("unchanged"));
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
    ASSERT_EQ(ParseSizeEntry(1, list, e), 0);
    EXPECT_EQ(e.Header, 1);
    EXPECT_EQ(e.Caption, QStringLiteral("Wide"));
    EXPECT_EQ(e.FirstValue, 6.5);
    EXPECT_EQ(e.SecondValue, 36);
    EXPECT_EQ(e.FormatClass, 2);
    EXPECT_EQ(e.SmallLimit, 12);
    const SizeEntry before = e;
    EXPECT_EQ(ParseSizeEntry(2, list, e), -3);
    EXPECT_EQ(ParseSizeEntry(-1, list, e), -3);
    EXPECT_EQ(ParseSizeEntry(0, QString(), e), -1);
    EXPECT_EQ(ParseSizeEntry(0, QStringLiteral("1,a,b"), e), -2);
    EXPECT_EQ(e, before);

    EXPECT_EQ(FindSizeEntryByCaption(QStringLiteral("  wide "), list), 1);
    EXPECT_EQ(FindSizeEntryByCaption(QStringLiteral("none"), list), -1);
    EXPECT_EQ(FindSizeEntryByCaption(QStringLiteral("x"), QString()), -2);
    EXPECT_EQ(FindSizeEntryByCaption(QStringLiteral("x"), QStringLiteral("1,a")), -3);

    EXPECT_EQ(CountDelimitedRecords(list, 9), 2);
    EXPECT_EQ(CountDelimitedRecords(QString(), 9), 0);
    EXPECT_EQ(CountDelimitedRecords(list, 0), 0);
}
