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

QString LongestFittingPrefix(const QString &text, double width, const TextWidthMeasure &measure)
{
    if (text.isEmpty() || FitsWidth(measure(text), width))
        return text;
    // Ends of the characters as a reader sees them (grapheme clusters).
    std::vector<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype p = finder.toNextBoundary(); p > 0; p = finder.toNextBoundary())
        ends.push_back(p);
    // Widths grow with the length: the longest fitting end by halving, not one measure per
    // removed character.
    qsizetype lo = 0, hi = qsizetype(ends.size()) - 1; // ends[hi] is the whole text: too wide
    qsizetype best = -1;
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (FitsWidth(measure(text.left(ends[size_t(mid)])), width)) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return best < 0 ? QString() : text.left(ends[size_t(best)]);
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
    const QStringList paragraphs = prepared.split(NewLine);
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString &paragraph = paragraphs[p];
        const QStringList words =
            paragraph.isEmpty() ? QStringList() : paragraph.split(QChar(WordSeparator));
        QString s;
        int inLine = 0;
        for (qsizetype k = 0; k < words.size(); ++k) {
            const QString &word = words[k];
            const QString candidate = inLine == 0 ? word : s + QLatin1Char(' ') + word;
            if (inLine == 0 || FitsWidth(measure(candidate), w)) {
                s = candidate;
                ++inLine;
                continue;
            }
            // The word does not fit: a line of one word is cut at the edge, then a new line.
            if (inLine == 1)
                s = LongestFittingPrefix(s, w, measure);
            lines.last() = s;
            if (!roomFor(int(lines.size()) + 1)) {
                result.Overflow = true;
                return result;
            }
            lines << QString();
            s = word;
            inLine = 1;
        }
        if (inLine == 1)
            s = LongestFittingPrefix(s, w, measure);
        lines.last() = s;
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
