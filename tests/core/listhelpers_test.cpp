// List and combo look-ups, the font lists, the screen-size test and the midnight-safe wait.
#include "core/fonthelpers.h"
#include "core/listhelpers.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QListWidget>
#include <gtest/gtest.h>

TEST(ListHelpers, FindByTextIsTrimmedAndCaseBlind)
{
    QListWidget list;
    list.addItems({"Times", " Arial ", "", "arial"});
    QComboBox combo;
    combo.addItems({"Times", " Arial ", "", "arial"});
    struct Case
    {
        const char *text;
        int expected;
    };
    // The list holds "Times", " Arial ", "" and "arial". Text is trimmed and case is ignored, so "
    // arial " matches " Arial " at index 1; the first match wins over index 3. Blank text matches
    // the empty item at 2.
    const Case cases[] = {{"  arial ", 1}, {"ARIAL", 1}, {"", 2}, {"  ", 2}, {"Courier", -1}};
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(FindListItemByText(&list, text), c.expected) << c.text;
        EXPECT_EQ(FindComboItemByText(&combo, text), c.expected) << c.text;
        EXPECT_EQ(FindComboItemByTextInList(&combo, text), c.expected) << c.text;
    }
    QListWidget noEmpty;
    noEmpty.addItems({"Arial"});
    // Empty text with no empty item gives -1, as does a null list.
    EXPECT_EQ(FindListItemByText(&noEmpty, QString()), -1);
    EXPECT_EQ(FindListItemByText(nullptr, QStringLiteral("x")), -1);
}

TEST(ListHelpers, CountSelectedListItems)
{
    QListWidget list;
    list.setSelectionMode(QAbstractItemView::MultiSelection);
    list.addItems({"a", "b", "c", "d"});
    EXPECT_EQ(CountSelectedListItems(&list), 0);
    list.item(1)->setSelected(true);
    list.item(3)->setSelected(true);
    EXPECT_EQ(CountSelectedListItems(&list), 2);
}

TEST(ListHelpers, FontSizeListRunsFromTwoToSeventyTwo)
{
    QComboBox combo;
    FillFontSizeList(&combo);
    // The 41 items are 2 to 12 in steps of one (indices 0 to 10), then 14 to 72 in steps of two
    // (30 more items). That is why index 11 is 14 and 13 is never offered.
    ASSERT_EQ(combo.count(), 41);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("2"));
    EXPECT_EQ(combo.itemText(10), QStringLiteral("12"));
    EXPECT_EQ(combo.itemText(11), QStringLiteral("14"));
    EXPECT_EQ(combo.itemText(40), QStringLiteral("72"));
    EXPECT_EQ(combo.findText(QStringLiteral("13")), -1);
}

TEST(ListHelpers, FontNameListHoldsScalableFamiliesOnly)
{
    QComboBox combo;
    FillFontNameList(&combo);
    for (int i = 0; i < combo.count(); ++i)
        EXPECT_TRUE(QFontDatabase::isScalable(combo.itemText(i)))
            << combo.itemText(i).toStdString();
    QComboBox one;
    // An unknown family and an empty name both return 1 and add nothing, as the count of 0 below
    // shows.
    EXPECT_EQ(AddTrueTypeFontName(QStringLiteral("No Such Family Here"), &one), 1);
    EXPECT_EQ(AddTrueTypeFontName(QString(), &one), 1);
    EXPECT_EQ(one.count(), 0);
    EXPECT_DOUBLE_EQ(DialogFont().pointSizeF(), 9.75);
}

TEST(ListHelpers, ScreenTooSmallBelow1024By768)
{
    // Both sides must reach the limit; one pixel short in either width or height makes the screen
    // too small.
    EXPECT_FALSE(IsScreenTooSmall(QSize(1024, 768)));
    EXPECT_TRUE(IsScreenTooSmall(QSize(1023, 768)));
    EXPECT_TRUE(IsScreenTooSmall(QSize(1024, 767)));
    EXPECT_FALSE(IsScreenTooSmall(QSize(1920, 1080)));
}

TEST(ListHelpers, HasTimeElapsedCountsPastMidnightWith86399)
{
    // The start time is 10 seconds before midnight on an 86399 clock: 86399 - 86390 + 10 = 19,
    // which is below 20, and with 11 it reaches 20 and counts as elapsed.
    EXPECT_FALSE(HasTimeElapsed(86390.0f, 20.0f, 10.0f)); // 19 seconds counted
    EXPECT_TRUE(HasTimeElapsed(86390.0f, 20.0f, 11.0f));
    EXPECT_TRUE(HasTimeElapsed(100.0f, 5.0f, 105.0f));
    EXPECT_FALSE(HasTimeElapsed(100.0f, 5.0f, 104.5f));
    // With a zero wait, a start of now already counts as elapsed.
    EXPECT_TRUE(HasTimeElapsed(SecondsSinceMidnight(), 0.0f));
}
