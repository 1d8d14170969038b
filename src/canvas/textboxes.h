// Multi-line text boxes: four figures linked through their url records — a background
// rectangle, the frame the user drew, a primary text holding line 1 and the whole text, and a
// text per further line.
#pragma once

#include <QRectF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

struct DrawingToolState;

namespace engine {
class Document;
class Figure;
class RectFigure;
} // namespace engine

// The character between the fields of a text box part's url.
inline constexpr char16_t TextBoxFieldSeparator = 127;

// Adds the background, the frame (`frame`, not yet in a document) and the primary text to the
// document and links them; returns the primary. The text is cleaned of the record separators,
// and an empty or blank one becomes "Text Box" (`text` gets what was used). The lines are the
// layout's: the primary shows nothing until it runs.
engine::Figure *CreateTextBoxParts(engine::Document &document,
                                   std::unique_ptr<engine::RectFigure> frame,
                                   const DrawingToolState &settings, QString &text);

// Writes the link fields of the three parts; a non-empty link name also goes into their
// `Label` field 17; `clearLines` empties the primary's list of line texts.
void LinkTextBoxParts(engine::Figure *primary, engine::Figure *boundary, engine::Figure *background,
                      const QString &linkName, bool clearLines);

// The handle of the primary's background (field 7) or frame (field 2).
QString GetTextBoxLinkHandle(const engine::Figure *primary, bool background);

// The frame of the text box a part belongs to (`figure` becomes its primary); by id when the
// figures were copied into another document. Null for a figure that is no part, or a link to
// a figure that is gone.
engine::Figure *GetTextBoxFrameRect(engine::Document &document, engine::Figure *&figure, bool byId);
// The background of the text box a part belongs to (`figure` becomes its primary).
engine::Figure *GetTextBoxBackgroundRect(engine::Document &document, engine::Figure *&figure);

// Fills the text box of `figure` (any part; it becomes the primary) with its text: the lines
// the frame's width and height hold, one line height apart, aligned by the primary's
// justification and vertical alignment; a turned box is laid out straight and turned back.
// The old line texts (only those of this box) go first, so a second layout gives the same
// figures. By id when the figures were copied into another document. A missing part lays
// out nothing. The background never moves. No undo step.
void LayoutTextBox(engine::Document &document, engine::Figure *&figure, bool byId);

// Routines of higher layers that text box creation calls; an empty slot does nothing.
struct TextBoxSlots
{
    // One half of an undo step for a figure ("Add Text Box", kind 1 for a new figure); the
    // editing layer fills it.
    std::function<void(const QString &caption, int32_t kind, engine::Figure *figure)> AddUndoStep;
};
TextBoxSlots &TextBoxSeam();

// The circuit ID text box of a newly placed symbol on the main canvas: the text in the
// circuit ID font, framed 0.001 in larger than the text, 1/128 in left of the symbol's box
// (drawing units, y up) with the bottoms aligned, on the sub category's layer, the link name
// in Label field 17. Records one undo step and lays the box out; returns its primary, null
// when there is no canvas document.
engine::Figure *AddTextBox(const QRectF &symbolBox, const QString &text, int32_t subCategory,
                           const QString &linkName);
