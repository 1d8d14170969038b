// Text styles: matching by font and flags, unique names, adding with the program's flag.
#include "canvas/textstyles.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/styles.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(TextStyles, FontAndFlagsMatchHeightsDoNot)
{
    engine::Document doc;
    engine::TextStyle *regular = doc.TextStyles().Add(QStringLiteral("R"));
    regular->setFontName(QStringLiteral("Arial"));
    regular->setFlags(1024);
    regular->setHeight(0.2);
    engine::TextStyle *bold = doc.TextStyles().Add(QStringLiteral("B"));
    bold->setFontName(QStringLiteral("Arial"));
    bold->setFlags(1026);

    engine::TextStyle wanted(QStringLiteral("x"));
    // Font names match ignoring case and surrounding blanks, and the height plays no part: 0.5 is
    // asked for and R, with 0.2, is found.
    wanted.setFontName(QStringLiteral(" arial "));
    wanted.setFlags(1024);
    wanted.setHeight(0.5);
    EXPECT_EQ(FindTextStyleByFont(doc, &wanted), "R");
    wanted.setFlags(1026);
    EXPECT_EQ(FindTextStyleByFont(doc, &wanted), "B");
    // Flags must match exactly, so 1028 finds no style and gives an empty name, as a null style
    // does.
    wanted.setFlags(1028);
    EXPECT_EQ(FindTextStyleByFont(doc, &wanted), "");
    EXPECT_EQ(FindTextStyleByFont(doc, nullptr), "");
}

TEST(TextStyles, AddedStylesCarryTheProgramFlagAndNoHeight)
{
    engine::Document doc;
    engine::TextStyle style(GetUniqueTextStyleName(doc));
    style.setFontName(QStringLiteral("DejaVu Sans"));
    style.setFlags(2);
    style.setHeight(0.3);
    const int before = doc.TextStyles().count();
    // The return value is the new number of styles.
    EXPECT_EQ(AddTextStyleToDocument(doc, style), before + 1);
    const engine::TextStyle *added = doc.TextStyles().FindName(style.name());
    ASSERT_NE(added, nullptr);
    // The stored copy gets flag 1024 added to the caller's 2, giving 1026, and its height is
    // stored as 0.
    EXPECT_EQ(added->flags(), 1026);
    EXPECT_EQ(added->height(), 0);
    EXPECT_EQ(style.flags(), 2) << "the caller's style is left alone";

    // Ten boxes in one font add one style: the second look-up finds the first.
    engine::TextStyle again(QStringLiteral("y"));
    again.setFontName(QStringLiteral("dejavu sans"));
    again.setFlags(1026);
    // A later look-up with the same font in another case and flags 1026 finds the added style, so
    // adding a style for every box is not needed.
    EXPECT_EQ(FindTextStyleByFont(doc, &again), style.name());

    QSet<QString> names;
    // Each name is added before the next one is asked for, so twenty calls must give twenty
    // different names.
    for (int i = 0; i < 20; ++i) {
        const QString name = GetUniqueTextStyleName(doc);
        EXPECT_FALSE(names.contains(name));
        names.insert(name);
        engine::TextStyle s(name);
        AddTextStyleToDocument(doc, s);
    }
}

TEST(TextStyles, MeasuringPutsTheTextBack)
{
    engine::Document doc;
    auto f = doc.CreateFigure(int(engine::ObjectKind::Text));
    auto *text = engine::figure_cast<engine::TextFigure>(f.get());
    text->setTextString(QStringLiteral("Kitchen"));
    text->setHeight(0.25);
    // Measuring must leave the figure's text as it was.
    const double h = MeasureTextHeight(*text);
    EXPECT_GT(h, 0.1);
    EXPECT_EQ(text->TextString(), "Kitchen");
}
