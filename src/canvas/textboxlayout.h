// The text of a multi-line text box broken into the lines its frame shows: words separated by
// the character 141, paragraphs by CR LF, a word wider than the frame cut at its edge, lines
// one line height apart, and what does not fit the height dropped.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The character that separates words in a text box's prepared text.
inline constexpr char16_t WordSeparator = 141;

// Typed or pasted text as a text box keeps it: the characters the program's records use as
// separators (NUL, 127, 129, 141, 255) are dropped, letters beyond them stay; every line break
// (LF, CR, CR LF, U+2028, U+2029) becomes CR LF.
QString CleanTextBoxText(const QString &text);

// Marks the words for the layout: the first blank of every run of blanks becomes the
// character 141, except blanks that begin a line, which stay part of its first word.
QString EncodeTextSpaces(const QString &text);

// The width of a text in drawing units.
using TextWidthMeasure = std::function<double(const QString &)>;

// The longest start of `text` no wider than `width`, never splitting a character (a surrogate
// pair, a letter and its accents); "" when not even the first character fits.
QString LongestFittingPrefix(const QString &text, double width, const TextWidthMeasure &measure);

struct TextBoxLayoutResult
{
    QStringList Lines;     // line 1 first; empty when not even one line fits
    bool FitsOne = false;  // the frame is at least one line high
    bool Overflow = false; // text was dropped at the bottom
};

// Breaks the prepared text (EncodeTextSpaces) into lines for a frame `width` wide and
// `height` high, lines `lineHeight` apart.
TextBoxLayoutResult BreakTextBoxLines(const QString &prepared, double width, double height,
                                      double lineHeight, const TextWidthMeasure &measure);

// How far the block of `lineCount` lines moves down from the top for the vertical alignment
// (0 top, 1 middle, 2 bottom) in a frame `height` high.
double TextBoxVerticalShift(int32_t alignment, int32_t lineCount, double lineHeight, double height);
// The x of the lines for the horizontal justification (6 centre, 2 right, else left).
double TextBoxLineX(int32_t horJustify, double left, double width);
