// Text box line breaking with a fixed-width measure (one unit per character) and with a real
// font, the prepared text and the typed text's clean-up.
#include "canvas/textboxlayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

const TextWidthMeasure Fixed = [](const QString &s) { return double(s.size()); };
const QChar Sep(WordSeparator);

QString words(const char *text)
{
    return EncodeTextSpaces(QString::fromUtf8(text));
}

} // namespace

TEST(TextBoxLayout, LinesByTable)
{
    struct Case
    {
        const char *name;
        const char *text;
        double width, height;
        QStringList lines;
        bool overflow;
    };
    const Case cases[] = {
        {"three words, two per line", "aaa bbb ccc", 7, 10, {"aaa bbb", "ccc"}, false},
        {"a long word cut, next paragraph below", "abcdefghij\r\nxy", 4, 10, {"abcd", "xy"}, false},
        {"two breaks leave an empty line", "ab\r\n\r\ncd", 9, 10, {"ab", "", "cd"}, false},
        {"runs of blanks kept inside words", "ab   cd", 20, 10, {"ab   cd"}, false},
        {"blanks after a break stay", "ab\r\n  cd", 20, 10, {"ab", "  cd"}, false},
        {"overflow stops at the bottom", "aa bb cc dd", 2, 2.5, {"aa", "bb"}, true},
        {"paragraph past the bottom", "aa\r\nbb\r\ncc", 5, 2, {"aa", "bb"}, true},
        {"lower than one line", "aa", 5, 0.5, {}, false},
        {"a long word waits for the next line",
         "ab abcdefgh cd",
         5,
         10,
         {"ab", "abcde", "cd"},
         false},
        {"empty text is one empty line", "", 5, 10, {""}, false},
    };
    for (const Case &c : cases) {
        const TextBoxLayoutResult r = BreakTextBoxLines(words(c.text), c.width, c.height, 1, Fixed);
        EXPECT_EQ(r.Lines, c.lines) << c.name << ": " << r.Lines.join('|').toStdString();
        EXPECT_EQ(r.Overflow, c.overflow) << c.name;
    }
    EXPECT_FALSE(BreakTextBoxLines(words("aa"), 5, 0.5, 1, Fixed).FitsOne);
    EXPECT_TRUE(BreakTextBoxLines(words("aa"), 5, 1, 1, Fixed).FitsOne);
}

TEST(TextBoxLayout, ALineExactlyAsWideAsItsFrameStaysWhole)
{
    // Widths in tenths: n * 0.1 and n / 10.0 differ in their last bits for many n, as a frame
    // width read back from a file differs from the measure of the line it was made to hold.
    const TextWidthMeasure tenths = [](const QString &s) { return double(s.size()) * 0.1; };
    for (int n = 3; n <= 60; ++n) {
        const QString text = QString(n / 2, u'a') + Sep + QString(n - n / 2 - 1, u'b');
        const double frame = n / 10.0;
        const TextBoxLayoutResult whole = BreakTextBoxLines(text, frame, 10, 1, tenths);
        EXPECT_EQ(whole.Lines.size(), 1) << n;
        // Narrower by a real amount, it breaks; a long word is cut at the same place each time.
        EXPECT_EQ(BreakTextBoxLines(text, frame - 0.01, 10, 1, tenths).Lines.size(), 2) << n;
        EXPECT_EQ(LongestFittingPrefix(QString(n, u'c'), frame, tenths).size(), n) << n;
    }
}

TEST(TextBoxLayout, AlignmentShiftsAndLineX)
{
    // Three lines (two after the first) in five line heights: middle one line down, bottom two.
    EXPECT_DOUBLE_EQ(TextBoxVerticalShift(0, 2, 1, 5), 0);
    EXPECT_DOUBLE_EQ(TextBoxVerticalShift(1, 2, 1, 5), 1);
    EXPECT_DOUBLE_EQ(TextBoxVerticalShift(2, 2, 1, 5), 2);
    EXPECT_DOUBLE_EQ(TextBoxVerticalShift(2, 5, 1, 5), 0) << "a full box does not move";
    EXPECT_DOUBLE_EQ(TextBoxLineX(0, 10, 4), 10);
    EXPECT_DOUBLE_EQ(TextBoxLineX(6, 10, 4), 12);
    EXPECT_DOUBLE_EQ(TextBoxLineX(2, 10, -4), 14);
}

TEST(TextBoxLayout, EncodingMarksWordsAndKeepsBlanksThatBeginALine)
{
    EXPECT_EQ(EncodeTextSpaces("two  words"), QString("two") + Sep + " words");
    EXPECT_EQ(EncodeTextSpaces("a\r\n   b c"), QString("a\r\n   b") + Sep + "c");
    EXPECT_EQ(EncodeTextSpaces(" lead"), QString(Sep) + "lead");
    EXPECT_EQ(EncodeTextSpaces(""), "");
}

TEST(TextBoxLayout, TypedTextLosesRecordSeparatorsAndGetsOneKindOfLineBreak)
{
    const QString typed = QString::fromUtf8("a\x7f"
                                            "b") +
                          QChar(0x81) + QChar(0x8D) + QChar(0xFF) + QChar(0) +
                          QString::fromUtf8("c\nd\re\r\nf") + QChar(0x2028) + "g" + QChar(0x2029) +
                          QString::fromUtf8("Grüße € Ωμέγα 配電盤");
    EXPECT_EQ(CleanTextBoxText(typed),
              QString::fromUtf8("abc\r\nd\r\ne\r\nf\r\ng\r\nGrüße € Ωμέγα 配電盤"));
}

TEST(TextBoxLayout, CuttingNeverSplitsACharacterAndTakesFewMeasures)
{
    int measures = 0;
    const TextWidthMeasure counting = [&](const QString &s) {
        ++measures;
        return double(s.size());
    };
    const QString big(100000, QLatin1Char('x'));
    EXPECT_EQ(LongestFittingPrefix(big, 37, counting).size(), 37);
    EXPECT_LT(measures, 40) << "halving, not one measure per removed character";

    // An accent and a surrogate pair (an emoji) are one character each.
    const QString word =
        QString::fromUtf8("ae\xCC\x81") + QString::fromUtf8("\xF0\x9F\x94\x8C") + "z";
    EXPECT_EQ(LongestFittingPrefix(word, 2, Fixed), "a");
    EXPECT_EQ(LongestFittingPrefix(word, 3, Fixed), QString::fromUtf8("ae\xCC\x81"));
    EXPECT_EQ(LongestFittingPrefix(word, 4, Fixed), QString::fromUtf8("ae\xCC\x81"));
    EXPECT_EQ(LongestFittingPrefix(word, 5, Fixed),
              QString::fromUtf8("ae\xCC\x81\xF0\x9F\x94\x8C"));
    EXPECT_EQ(LongestFittingPrefix(QStringLiteral("abc"), 0.5, Fixed), "");
}

TEST(TextBoxLayout, RealFontsBreakWithinTheFrame)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(100);
    const QFontMetricsF metrics(font);
    const TextWidthMeasure real = [&](const QString &s) {
        return metrics.horizontalAdvance(s) / 100;
    };
    for (const char *text : {"Kitchen receptacles on a 20 A circuit", "Ωμέγα σύστημα φωτισμού",
                             "配電盤 主幹 分岐 回路", "Grüße € 1/2\" ø"}) {
        const TextBoxLayoutResult r = BreakTextBoxLines(words(text), 8, 20, 1, real);
        ASSERT_FALSE(r.Lines.isEmpty()) << text;
        for (const QString &line : r.Lines)
            EXPECT_LE(real(line), 8 + 1e-9) << text << ": " << line.toStdString();
        // Every word fits the frame, so nothing is cut: the lines hold the whole text.
        EXPECT_EQ(r.Lines.join(' ').remove(' '), QString::fromUtf8(text).remove(' ')) << text;
    }
}

// Lines are chosen as if every candidate line were measured whole, even where a line's width
// is not the sum of its words (a blank narrowed after some letters, as kerning does), while a
// long paragraph is measured about once per word, not once per word per line.
TEST(TextBoxLayout, WordWidthsGiveTheLinesOfWholeLineMeasuresInLinearWork)
{
    qsizetype measured = 0;
    const TextWidthMeasure kerned = [&](const QString &s) {
        measured += s.size();
        double w = double(s.size());
        for (qsizetype i = 0; i + 1 < s.size(); ++i)
            if (s.at(i) == u'A' && s.at(i + 1) == u' ')
                w -= 0.05;
        return w;
    };
    // The greedy rule stated plainly: a word joins the line when the whole line fits.
    const auto reference = [&](const QStringList &wordList, double width) {
        QStringList lines{wordList.value(0)};
        for (qsizetype k = 1; k < wordList.size(); ++k) {
            const QString candidate = lines.last() + ' ' + wordList[k];
            if (kerned(candidate) <= width)
                lines.last() = candidate;
            else
                lines << wordList[k];
        }
        return lines;
    };
    const char *const pool[] = {"A", "bb", "cccA", "dA", "eeeee", "ff"};
    QStringList wordList;
    for (int i = 0; i < 400; ++i)
        wordList << QString::fromLatin1(pool[(i * 7 + i / 3) % 6]);
    const QString text = wordList.join(' ');
    for (double width : {6.0, 9.9, 10.0, 12.95, 30.0, 2000.0}) {
        const TextBoxLayoutResult r =
            BreakTextBoxLines(EncodeTextSpaces(text), width, 1e6, 1, kerned);
        EXPECT_EQ(r.Lines, reference(wordList, width)) << "width " << width;
    }

    QStringList many;
    for (int i = 0; i < 4000; ++i)
        many << QStringLiteral("word");
    const QString paragraph = EncodeTextSpaces(many.join(' '));
    for (double width : {100.0, 1e6}) {
        measured = 0;
        BreakTextBoxLines(paragraph, width, 1e6, 1, kerned);
        EXPECT_LT(measured, 3 * paragraph.size()) << "width " << width;
    }
}
