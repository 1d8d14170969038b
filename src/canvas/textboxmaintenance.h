// Text boxes: keeping a project's figures and text boxes whole.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace engine {
class Document;
class Figure;
class Selection;
struct SelectionFilter;
} // namespace engine

// The clean-up after opening: deletes figures whose Label is blank or misses one of fields
// 1 to 3, and lines of text boxes whose primary is gone or does not list them; returns how
// many; the handle and Label of each deleted figure go into `removed`.
int32_t CleanProjectFigures(engine::Document &document, QStringList *removed = nullptr);

// Takes the lines of text boxes out of a selection: all of them, or only those of the primary
// with that handle.
void RemoveTextBoxLinesFromSelection(engine::Selection *selection,
                                     const QString &primaryHandle = QString());

// Links anew the text boxes of a named selection whose figures were just made in part order
// (background, frame, primary, lines), as a paste or an explode makes them. Only figures of
// the selection are read or changed. The first form works on the main canvas's document.
void RegroupTextBoxParts(const QString &selectionName);
void RegroupTextBoxParts(engine::Document &document, const QString &selectionName);

// Links anew one text box whose figures were copied into `document`: its parts still name
// the old primary's handle, which the primary keeps as its id.
void CopyTextBoxToDocument(engine::Document &document, engine::Figure *primary);

// Deletes the lines of the primary's text box (those it lists that are its own lines);
// returns how many names its list held, 0 for no primary or an empty list.
int32_t FindTextBoxPrimaryOfLine(engine::Figure *primary);

// Deletes a whole text box: its lines, frame, background and the primary itself. Links naming
// figures that are not parts of this box leave those figures alone.
void DeleteTextBox(engine::Document &document, engine::Figure *primary);

// The highest number in url field `urlField` among the primaries that pass the filter; 0 when
// none.
int32_t GetHighestTextBoxNumber(engine::Document &document, int32_t urlField,
                                const engine::SelectionFilter &filter);
// The handle of the first primary text whose url field 9 is `number`; "" when none.
QString FindSmartBlockTextBox(engine::Document &document, int32_t number);
