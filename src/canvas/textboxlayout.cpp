// Line breaking of text boxes.
#include "canvas/textboxlayout.h"

#include <QTextBoundaryFinder>
#include <cmath>
#include <vector>

namespace {

const QString NewLine = QStringLiteral("\r\n");

// A line as wide as its frame fits: widths that differ in their last bits (a frame width read
// back from a file, a box measured at another place) must not break it differently.
bool FitsWidth(double measured, double width)
{
    return measured <= width + 1e-9 * std::abs(width);
}

} // namespace

QString CleanTextBoxText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case 0:
        case 127:
        case 129:
        case 141:
        case 255:
            break;
        case u'\r':
            out += NewLine;
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            break;
        case u'\n':
        case 0x2028:
        case 0x2029:
            out += NewLine;
            break;
        default:
            out += QChar(c);
        }
    }
    return out;
}

QString EncodeTextSpaces(const QString &text)
{
    QString s = text;
    // Blanks that begin a line stay with its first word: marked while the runs are split.
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        if (s.at(i) == u'\n' && s.at(i + 1) == u' ') {
            for (qsizetype j = i + 1; j < s.size() && s.at(j) == u' '; ++j)
                s[j] = QChar(char16_t(129));
        }
    }
    bool inRun = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u' ') {
            if (!inRun)
                s[i] = QChar(WordSeparator);
            inRun = true;
        } else {
            inRun = false;
        }
    }
    s.replace(QChar(char16_t(129)), QLatin1Char(' '));
    return s;
}

namespace {

// The longest start of `text`, which is known to be wider than `width`, that fits. The ends of
// the characters are found only as far as needed, and the prefix grows by doubling before
// it is halved: a pasted 100 000-character word in a narrow frame costs a few short measures.
QString LongestFittingCut(const QString &text, double width, const TextWidthMeasure &measure)
{
    // Ends of the characters as a reader sees them (grapheme clusters).
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    std::vector<qsizetype> ends;
    const auto endOf = [&](size_t count) -> qsizetype { // end of the first `count` characters
        while (ends.size() < count) {
            const qsizetype p = finder.toNextBoundary();
            if (p <= 0)
                return -1;
            ends.push_back(p);
        }
        return ends[count - 1];
    };
    // Widths grow with the length: `good` characters fit, `bad` do not.
    size_t good = 0, bad = 0;
    for (size_t count = 1;; count *= 2) {
        const qsizetype end = endOf(count);
        if (end < 0 || end >= text.size()) {
            bad = ends.size(); // the whole text, too wide
            break;
        }
        if (!FitsWidth(measure(text.left(end)), width)) {
            bad = count;
            break;
        }
        good = count;
    }
    while (bad - good > 1) {
        const size_t mid = good + (bad - good) / 2;
        if (FitsWidth(measure(text.left(ends[mid - 1])), width))
            good = mid;
        else
            bad = mid;
    }
    return good == 0 ? QString() : text.left(ends[good - 1]);
}

} // namespace

QString LongestFittingPrefix(const QString &text, double width, const TextWidthMeasure &measure)
{
    if (text.isEmpty() || FitsWidth(measure(text), width))
        return text;
    return LongestFittingCut(text, width, measure);
}

TextBoxLayoutResult BreakTextBoxLines(const QString &prepared, double width, double height,
                                      double lineHeight, const TextWidthMeasure &measure)
{
    TextBoxLayoutResult result;
    const double w = std::abs(width), h = std::abs(height), v = lineHeight;
    if (!(v > 0) || h < v)
        return result;
    result.FitsOne = true;
    // Line k (0 is the first) lies v * (k + 1) below the top; it is added only when that is
    // not below the bottom.
    const auto roomFor = [&](int lineCount) { return v * lineCount <= h + 1e-9 * h; };
    QStringList &lines = result.Lines;
    lines << QString();
    // A line's width is estimated from its words, each measured once, with a blank's width
    // between them. Kerning across a blank and rounding make the estimate differ from the
    // measure of the whole line by a little per join, so the whole line is measured only when
    // the estimate is within that margin of the edge; afterwards it is the new base of the
    // estimate. A line of n words then costs n word measures and a few line measures, where
    // measuring every candidate line cost n^2 characters.
    const double blank = measure(QStringLiteral(" "));
    const double perJoin = 0.1 * v; // far above kerning across a blank, in the font's em
    const QStringList paragraphs = prepared.split(NewLine);
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString &paragraph = paragraphs[p];
        // The paragraph with its separators as blanks: a line is one slice of it.
        QString spaced = paragraph;
        spaced.replace(QChar(WordSeparator), QLatin1Char(' '));
        const QStringList words =
            paragraph.isEmpty() ? QStringList() : paragraph.split(QChar(WordSeparator));
        qsizetype lineStart = 0, lineEnd = 0; // the line's slice of `spaced`
        qsizetype wordStart = 0;              // where words[k] begins in `spaced`
        int inLine = 0;
        double base = 0; // the line's width measured, or estimated while joins > 0
        int joins = 0;   // words added since the line was last measured whole
        const auto lineText = [&] { return spaced.mid(lineStart, lineEnd - lineStart); };
        // A line of one word wider than the frame (its width is measured: `base`) is cut.
        const auto lineOrCut = [&] {
            return inLine == 1 && !FitsWidth(base, w) ? LongestFittingCut(lineText(), w, measure)
                                                      : lineText();
        };
        for (qsizetype k = 0; k < words.size(); ++k) {
            const QString &word = words[k];
            const qsizetype wordEnd = wordStart + word.size();
            const double wordWidth = measure(word);
            if (inLine == 0) {
                lineStart = wordStart;
                lineEnd = wordEnd;
                base = wordWidth;
                joins = 0;
                inLine = 1;
                wordStart = wordEnd + 1;
                continue;
            }
            const double estimate = base + blank + wordWidth;
            const double margin = perJoin * (joins + 1) + 1e-9 * (w + estimate);
            bool fits = estimate <= w - margin, measured = false;
            double lineWidth = estimate;
            if (!fits && estimate <= w + margin) {
                lineWidth = measure(spaced.mid(lineStart, wordEnd - lineStart));
                fits = FitsWidth(lineWidth, w);
                measured = true;
            }
            if (fits) {
                lineEnd = wordEnd;
                ++inLine;
                base = lineWidth;
                joins = measured ? 0 : joins + 1;
                wordStart = wordEnd + 1;
                continue;
            }
            // The word does not fit: a line of one word is cut at the edge, then a new line.
            lines.last() = lineOrCut();
            if (!roomFor(int(lines.size()) + 1)) {
                result.Overflow = true;
                return result;
            }
            lines << QString();
            lineStart = wordStart;
            lineEnd = wordEnd;
            base = wordWidth;
            joins = 0;
            inLine = 1;
            wordStart = wordEnd + 1;
        }
        lines.last() = lineOrCut();
        if (p + 1 < paragraphs.size()) {
            if (!roomFor(int(lines.size()) + 1)) {
                result.Overflow = true;
                return result;
            }
            lines << QString();
        }
    }
    return result;
}

double TextBoxVerticalShift(int32_t alignment, int32_t lineCount, double lineHeight, double height)
{
    const double H = std::abs(height);
    // The count is of the lines after the first, as the block's extra depth.
    const double L = lineHeight * lineCount;
    if (L >= H)
        return 0;
    if (alignment == 1)
        return (H - L - lineHeight) / 2;
    if (alignment == 2)
        return H - L - lineHeight;
    return 0;
}

double TextBoxLineX(int32_t horJustify, double left, double width)
{
    if (horJustify == 6)
        return left + std::abs(width) / 2;
    if (horJustify == 2)
        return left + std::abs(width);
    return left;
}
