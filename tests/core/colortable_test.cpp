// Colour table contents, colour splitting and the engine palette set-up.
#include "core/colortable.h"
#include "core/messagebox.h"
#include "platform/engine/view.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// The active palette's button colour in the program's integer form, which is the value that
// BuildColorTable stores in entries resolved at build time.
int32_t ButtonFaceRgb()
{
    return ValueFromColor(QApplication::palette().color(QPalette::Active, QPalette::Button));
}

} // namespace

TEST(ColorTable, SplitRgbTakesBytesFromLowToHigh)
{
    struct Case
    {
        int32_t colour;
        int32_t r, g, b;
    };
    // Red is the low byte, green the next one and blue the third, so 65535 gives 255, 255, 0 and
    // RgbValue(12, 34, 56) splits back into its own parts.
    const Case cases[] = {
        {0, 0, 0, 0},
        {255, 255, 0, 0},
        {65535, 255, 255, 0},
        {RgbValue(12, 34, 56), 12, 34, 56},
        {16777215, 255, 255, 255},
        {SystemColorReference(SystemColor::ButtonFace), 15, 0, 0}, // parts stay in 0..255
    };
    for (const Case &c : cases) {
        int32_t r = -1, g = -1, b = -1;
        SplitRgb(c.colour, r, g, b);
        EXPECT_EQ(r, c.r) << c.colour;
        EXPECT_EQ(g, c.g) << c.colour;
        EXPECT_EQ(b, c.b) << c.colour;
    }
}

TEST(ColorTable, SystemColorToRgbResolvesReferencesOnly)
{
    // Plain RGB values pass through unchanged; only system colour references are looked up in the
    // active application palette.
    EXPECT_EQ(SystemColorToRgb(255), 255);
    EXPECT_EQ(SystemColorToRgb(0), 0);
    EXPECT_EQ(SystemColorToRgb(SystemColorReference(SystemColor::ButtonFace)), ButtonFaceRgb());
    EXPECT_EQ(SystemColorToRgb(SystemColorReference(SystemColor::Highlight)),
              ValueFromColor(QApplication::palette().color(QPalette::Active, QPalette::Highlight)));
}

TEST(ColorTable, BuildFillsEntriesAndSwitchesOnOwnMessageBox)
{
    // Turning the own message box off first shows that BuildColorTable turns it back on.
    SetUseOwnMessageBox(false);
    // Filling every entry with 123 first proves that the build resets the entries it does not set
    // to 0 instead of leaving them alone.
    ColorTable().fill(123);
    BuildColorTable();
    const auto &t = ColorTable();
    const int32_t face = ButtonFaceRgb();
    // These entries hold the resolved button RGB, while entries 2, 3 and 7 keep unresolved
    // references that are only looked up when they are used.
    for (int i : {0, 1, 4, 5, 14, 15, 25})
        EXPECT_EQ(t[i], face) << i;
    EXPECT_EQ(t[2], SystemColorReference(SystemColor::ButtonFace));
    EXPECT_EQ(t[3], SystemColorReference(SystemColor::ButtonText));
    EXPECT_EQ(t[7], SystemColorReference(SystemColor::GrayText));
    for (int i : {19, 23, 35})
        EXPECT_EQ(t[i], SystemColorReference(SystemColor::Highlight)) << i;
    for (int i : {20, 24, 36})
        EXPECT_EQ(t[i], SystemColorReference(SystemColor::HighlightText)) << i;
    EXPECT_EQ(t[9], RgbValue(100, 100, 100));
    EXPECT_EQ(t[10], RgbValue(100, 130, 255));
    EXPECT_EQ(t[12], RgbValue(0, 0, 200));
    EXPECT_EQ(t[13], RgbValue(255, 210, 210));
    EXPECT_EQ(t[26], RgbValue(255, 255, 200));
    EXPECT_EQ(t[33], RgbValue(250, 250, 250));
    for (int i : {11, 16, 21, 31, 32})
        EXPECT_EQ(t[i], RgbValue(255, 255, 255)) << i;
    // Entries that are not set are black, whatever they held before.
    for (int i : {6, 8, 17, 18, 22, 27, 30, 34, 42, 45, 49})
        EXPECT_EQ(t[i], 0) << i;
    EXPECT_TRUE(UseOwnMessageBox());
    // ColorTableColor resolves the reference in entry 2 to a QColor; -1 and 50 lie outside the
    // table and give black.
    EXPECT_EQ(ColorTableColor(2),
              QApplication::palette().color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(ColorTableColor(-1), QColor(Qt::black));
    EXPECT_EQ(ColorTableColor(50), QColor(Qt::black));
}

TEST(ColorTable, BackgroundTextIsRgbInParentheses)
{
    // The parts are written red, green, blue, with commas and no blanks.
    EXPECT_EQ(BackColorText(RgbValue(255, 255, 255)), QStringLiteral("(255,255,255)"));
    EXPECT_EQ(BackColorText(0), QStringLiteral("(0,0,0)"));
    EXPECT_EQ(BackColorText(RgbValue(1, 2, 3)), QStringLiteral("(1,2,3)"));
    int r, g, b;
    EXPECT_TRUE(ParseBackColorText(QStringLiteral("(1,2,3)"), r, g, b));
    EXPECT_EQ(qRgb(r, g, b), qRgb(1, 2, 3));
    // The parser needs the parentheses and exactly three comma-separated numbers, each within
    // 0..255.
    for (const char *bad : {"", "1,2,3", "(1,2)", "(1,2,3,4)", "(256,0,0)", "(a,0,0)"})
        EXPECT_FALSE(ParseBackColorText(QString::fromLatin1(bad), r, g, b)) << bad;
}

namespace {

// A palette that records the order of its calls and refuses one entry.
class RecordingPalette : public PaletteArray
{
public:
    // Records each index it is asked for, including the refused one, and passes every other index
    // on to the base class so that Entries holds the colour.
    bool setPaletteEntry(int index, int red, int green, int blue) override
    {
        order.push_back(index);
        if (index == refuse)
            return false;
        return PaletteArray::setPaletteEntry(index, red, green, blue);
    }
    bool setBackgroundText(const QString &text) override
    {
        backgroundTexts.append(text);
        return PaletteArray::setBackgroundText(text);
    }
    std::vector<int> order;
    QStringList backgroundTexts;
    // -1 matches no index, so nothing is refused unless a test sets it.
    int refuse = -1;
};

} // namespace

TEST(ColorTable, ProgramPaletteSetsGreyRampWhiteAndCanvasBackground)
{
    BuildColorTable();
    ColorTable()[5] = RgbValue(10, 20, 30);
    RecordingPalette view;
    view.Entries[7] = qRgb(1, 1, 1);
    view.refuse = 3; // one refused entry does not stop the rest
    // The expected order is entries 1 to 9 without 7, then 254, which takes table entry 5; entry 7
    // is never asked for, so it keeps the value set above.
    SetVectorDrawPalette(view);
    EXPECT_EQ(view.order, (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 9, 254}));
    EXPECT_EQ(view.Entries[1], qRgb(0, 0, 0));
    EXPECT_EQ(view.Entries[2], qRgb(39, 39, 39));
    EXPECT_EQ(view.Entries[3], qRgb(0, 0, 0)); // refused
    EXPECT_EQ(view.Entries[6], qRgb(183, 183, 183));
    EXPECT_EQ(view.Entries[7], qRgb(1, 1, 1)); // engine's own
    EXPECT_EQ(view.Entries[8], qRgb(219, 219, 214));
    EXPECT_EQ(view.Entries[9], qRgb(255, 255, 255));
    EXPECT_EQ(view.Entries[254], qRgb(10, 20, 30));
    // The table is global, so it is rebuilt to keep the changed entry 5 out of later tests.
    BuildColorTable();
}

TEST(ColorTable, BackColorRoutinesGiveTextToEntryZero)
{
    RecordingPalette view;
    // Each back colour call sets entry 0 and passes the colour to setBackgroundText in
    // BackColorText form.
    SetVectorDrawBackColor(view, RgbValue(255, 255, 255));
    SetVectorDrawBackColor(view, 0);
    view.Entries[9] = qRgb(219, 100, 5);
    // Reads palette entry 9 and copies it both to entry 0 and to the background text.
    SetViewerBackColorFromPalette(view, 9);
    EXPECT_EQ(view.backgroundTexts, (QStringList{"(255,255,255)", "(0,0,0)", "(219,100,5)"}));
    EXPECT_EQ(view.Entries[0], qRgb(219, 100, 5));
}

TEST(ColorTable, EngineViewTakesTheProgramPaletteAndBackground)
{
    BuildColorTable();
    ColorTable()[5] = RgbValue(10, 20, 30);
    engine::DrawingView drawing;
    // The palette calls made through view land in drawing, which is how the same set-up routines
    // reach the engine view.
    ViewPalette view(drawing);
    SetVectorDrawPalette(view);
    SetVectorDrawBackColor(view, RgbValue(200, 210, 220));
    EXPECT_EQ(drawing.paletteEntry(2), qRgb(39, 39, 39));
    EXPECT_EQ(drawing.paletteEntry(254), qRgb(10, 20, 30));
    EXPECT_EQ(drawing.BackColor(), QColor(200, 210, 220));
    // Rebuilt so that the changed entry 5 does not leak into other tests.
    BuildColorTable();
}
