// The text and dimension editors of the properties panel: font name, size and options, the
// alignment of text boxes, the text of a text box or a dimension, the dimension display, and
// the rule that a style in use is never changed in place (a copy is changed, then a matching
// style is reused or the copy added under a new name).
#pragma once

#include <QString>
#include <cstdint>

class QFont;

namespace engine {
class Document;
class TextStyle;
class DimStyle;
class Selection;
} // namespace engine

// The document's text style with the font name and flags of `wanted`, or `wanted` added under
// a new unique name. Returns the name used.
QString UseMatchingTextStyle(engine::Document &document, const engine::TextStyle &wanted);
// The document's dimension style matching `wanted`, or `wanted` added under a new "DimStyle_"
// name. Returns the name used.
QString UseMatchingDimStyle(engine::Document &document, const engine::DimStyle &wanted);

// The editors. Each goes to the active drawing tool (its own styles, changed directly; the
// dimension and wall tools' preview takes the resulting dimension style), else to the working
// selection as one undo step: its text boxes when the first figure is a text-box part (the
// primary texts change and the boxes are laid out again), its dimensions when the first figure
// is a dimension (other figures are left alone).
void ApplyFontName(const QString &fontName);
// The size in points (text that is no number gives 0), rounded to whole points.
void ApplyFontSizeText(const QString &pointsText);
// Option 0 bold, 1 italic, 2 underline, 3 strike out, switched on or off.
void ApplyFontOption(int32_t option, bool on);
// 0 left, 1 center, 2 right: the primary texts take 0, 6 or 2.
void ApplyHorizontalAlignment(int32_t option);
// 0 top, 1 center, 2 bottom: url field 3 of the primary texts.
void ApplyVerticalAlignment(int32_t option);
// Apply Text Changes: text boxes take `boxText`, dimensions `dimensionText` (one blank when
// empty) as their own text, shown at once. True when a dimension was switched to show its own
// text (the panel then shows "Display Text").
bool ApplyTextChanges(const QString &boxText, const QString &dimensionText);
// Display Measurement (0) or Display Text (1) for the selection's dimensions; while the panel's
// text is not applied yet (`pendingText` true) the dimensions take `dimensionText` too.
void ApplyDimensionDisplay(int32_t mode, bool pendingText, const QString &dimensionText);

// The measurement text of every dimension of the document (by the project's scale and length
// format); dimensions that show their own text keep it. Returns how many were written.
int32_t ReformatDimensionTexts(engine::Document &document);
// Adds the figures of a comma list of handles to the selection, drawn (display state 0);
// returns the number of handles.
int32_t AddTextBoxLinesToSelection(engine::Document &document, const QString &handles,
                                   engine::Selection *selection);
// The text shortened with an ellipsis in the middle to fit `pixels` in `font`; unchanged
// when it fits.
QString FitTextToPixelWidth(const QString &text, const QFont &font, int32_t pixels);
