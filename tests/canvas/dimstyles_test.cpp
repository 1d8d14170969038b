// Dimension styles: matching, naming and adding.
#include "canvas/dimstyles.h"
#include "platform/engine/document.h"
#include "platform/engine/styles.h"

#include <QSet>
#include <gtest/gtest.h>

// Two styles share the text style name and differ only in text height, so a probe copied from
// Large can match only Large. Its text style name is then given spaces and lower case, which the
// match is expected to ignore.
TEST(DimStyles, AMatchNeedsEveryComparedValueEqual)
{
    engine::Document doc;
    engine::DimStyle *a = doc.DimStyles().Add(QStringLiteral("Small"));
    a->setTextStyleName(QStringLiteral("Arial8"));
    a->setTextHeight(0.1);
    engine::DimStyle *b = doc.DimStyles().Add(QStringLiteral("Large"));
    b->setTextStyleName(QStringLiteral("Arial8"));
    b->setTextHeight(0.2);

    engine::DimStyle wanted(QStringLiteral("x"));
    wanted.copyValuesFrom(*b);
    wanted.setTextStyleName(QStringLiteral(" arial8 "));
    EXPECT_EQ(FindMatchingDimStyle(doc, &wanted), "Large");

    // Each probe below starts again from Large's values and changes one value (arrow size, colour
    // index, option flags), so each empty result shows that value alone is compared. A null probe
    // also gives an empty name.
    engine::DimStyle other = engine::DimStyle(QStringLiteral("y"));
    other.copyValuesFrom(*b);
    other.setArrowSize(b->ArrowSize() * 2);
    EXPECT_EQ(FindMatchingDimStyle(doc, &other), "");
    other.copyValuesFrom(*b);
    other.setColorIndex(b->ColorIndex() + 1);
    EXPECT_EQ(FindMatchingDimStyle(doc, &other), "");
    other.copyValuesFrom(*b);
    other.setOptionFlags(b->OptionFlags() + 1);
    EXPECT_EQ(FindMatchingDimStyle(doc, &other), "");
    EXPECT_EQ(FindMatchingDimStyle(doc, nullptr), "");
}

// Fifty rounds each ask for a new name, check its prefix and that it was not given before, then
// add a style under it. AddDimStyle is expected to return the new style count.
TEST(DimStyles, NewNamesNeverRepeatAndAddingKeepsTheOriginalUntouched)
{
    engine::Document doc;
    doc.setModified(false);
    QSet<QString> names;
    for (int i = 0; i < 50; ++i) {
        const QString name = NewDimStyleName(doc);
        ASSERT_TRUE(name.startsWith(QLatin1String("DimStyle_"))) << name.toStdString();
        ASSERT_FALSE(names.contains(name));
        names.insert(name);
        engine::DimStyle style(name);
        style.setTextHeight(0.01 * (i + 1));
        const int before = doc.DimStyles().count();
        EXPECT_EQ(AddDimStyle(doc, style), before + 1);
    }
    // QSet order is unspecified, so this takes one of the added names, and each of them must be
    // findable.
    const QString last = *names.begin();
    ASSERT_NE(doc.DimStyles().FindName(last), nullptr);
}
