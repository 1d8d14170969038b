// Text and dimension styles are never changed in place: an edit reuses a matching style or adds
// one, so figures sharing a style keep it and going back and forth adds no more styles.
#include "editfixture.h"
#include "platform/helper/klvdll.h"
#include "properties/textedits.h"

#include <QFont>
#include <QFontMetrics>

using namespace edittest;

class TextEdits : public EditTest
{
};

TEST_F(TextEdits, ADimensionsFontChangeLeavesItsStyleSharersAlone)
{
    auto *a = Dimension(10), *b = Dimension(20);
    engine::DimStyle *shared = doc().DimStyles().FindName(QStringLiteral("Standard"));
    const QString sharedText = shared->TextStyleName();
    select({a});
    ApplyFontName(QStringLiteral("DejaVu Serif"));
    EXPECT_NE(a->StyleName(), b->StyleName());
    EXPECT_EQ(b->StyleName(), "Standard");
    EXPECT_EQ(shared->TextStyleName(), sharedText) << "the shared style is unchanged";
    const engine::DimStyle *own = doc().DimStyles().FindName(a->StyleName());
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->name().startsWith("DimStyle_"));
    EXPECT_EQ(doc().TextStyles().FindName(own->TextStyleName())->FontName(), "DejaVu Serif");
    // The second dimension given the same font finds the first one's style.
    select({b});
    ApplyFontName(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(b->StyleName(), a->StyleName());
}

TEST_F(TextEdits, GoingBackAndForthAddsAtMostTwoStyles)
{
    struct Case
    {
        const char *name;
        bool textBox;
    };
    for (const Case c : {Case{"text box", true}, Case{"dimension", false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.textBox)
            SelectTextBox(TextBox());
        else
            select({Dimension(10)});
        const int texts = doc().TextStyles().count(), dims = doc().DimStyles().count();
        for (int i = 0; i < 10; ++i)
            ApplyFontName(i % 2 ? QStringLiteral("Liberation Sans")
                                : QStringLiteral("DejaVu Serif"));
        EXPECT_LE(doc().TextStyles().count(), texts + 2);
        EXPECT_LE(doc().DimStyles().count(), dims + 2);
        EXPECT_EQ(UndoableStepCount(), 10);
        // The font it has already finds its style again and adds nothing.
        const int before = doc().TextStyles().count();
        ApplyFontName(QStringLiteral("Liberation Sans"));
        EXPECT_EQ(doc().TextStyles().count(), before);
        // Bold and back: a copy with the flag, then the style without it again.
        ApplyFontOption(0, true);
        const int bold = doc().TextStyles().count();
        ApplyFontOption(0, false);
        ApplyFontOption(0, true);
        EXPECT_EQ(doc().TextStyles().count(), bold);
    }
}

TEST_F(TextEdits, FontEditsOfADimensionSelectionLeaveOtherFiguresAlone)
{
    auto *d = Dimension(10);
    engine::Figure *box = TextBox();
    auto *r = Rect();
    const QByteArray boxRecord = box->record().data, rectRecord = r->record().data;
    select({d, box, r});
    ApplyFontName(QStringLiteral("DejaVu Serif"));
    ApplyFontSizeText(QStringLiteral("24"));
    ApplyFontOption(1, true);
    EXPECT_NE(d->StyleName(), "Standard");
    EXPECT_EQ(box->record().data, boxRecord);
    EXPECT_EQ(r->record().data, rectRecord);
}

TEST_F(TextEdits, DimensionDisplayAndReformatting)
{
    ProjectInfo &info = CurrentProjectInfo();
    info.MEASUREMENTSCALE = 0;
    info.DISPLAYFORMAT = {6, 3};
    info.DISPLAYFORMATACCURACY = {16, 3};
    info.SCALERATIO = {1, 48};
    info.ScaleFactor = ComputeScaleFactor(1, 48);
    auto *measured = Dimension(120), *own = Dimension(240);
    const QString expected =
        FormatLengthText(120, true, ProjectLengthSettings(info), GETFORMATEDTEXTFROMINCHES);
    select({own});
    ApplyTextChanges(QString(), QStringLiteral("Service entrance"));
    EXPECT_EQ(own->dimText(), "Service entrance");
    select({measured});
    ApplyDimensionDisplay(0, false, QString());
    EXPECT_EQ(measured->dimText(), expected);
    // A new display format: the measured text follows, the user's own text stays.
    info.DISPLAYFORMAT = {1, 3};
    EXPECT_EQ(ReformatDimensionTexts(doc()), 1);
    EXPECT_EQ(measured->dimText(),
              FormatLengthText(120, true, ProjectLengthSettings(info), GETFORMATEDTEXTFROMINCHES));
    EXPECT_NE(measured->dimText(), expected);
    EXPECT_EQ(own->dimText(), "Service entrance");
    // Display Text again shows the kept text.
    select({own});
    ApplyDimensionDisplay(0, false, QString());
    ApplyDimensionDisplay(1, false, QString());
    EXPECT_EQ(own->dimText(), "Service entrance");
}

TEST(FitTextToPixelWidth, ShortensOnlyWhatDoesNotFit)
{
    const QFont font(QStringLiteral("Liberation Sans"), 10);
    const QString text = QStringLiteral("Kitchen receptacles, east wall");
    const int width = QFontMetrics(font).horizontalAdvance(text);
    EXPECT_EQ(FitTextToPixelWidth(text, font, width), text);
    const QString fitted = FitTextToPixelWidth(text, font, width / 2);
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(fitted), width / 2);
    EXPECT_TRUE(fitted.contains(QChar(0x2026)));
    EXPECT_TRUE(fitted.startsWith(QStringLiteral("Kit")));
}
