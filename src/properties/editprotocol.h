// How every editor of the properties panel applies a value: to the active drawing tool, else
// the symbol being placed, else the working selection as one undo step with a readable caption.
#pragma once

#include "document/projectdocument.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace engine {
class Document;
class Figure;
class Selection;
} // namespace engine

enum class EditTarget { Nothing, DrawingTool, SymbolCursor, Selection };

// The first target that applies: a drawing tool (code not 0), the symbol cursor (only for the
// editors that turn or size symbols), the working selection when it holds figures.
EditTarget CurrentEditTarget(bool symbolEditor = false);
// The working selection of the open project (nullptr when there is none).
engine::Selection *WorkingSelection();
bool SelectionHasItems();

// The editors and their undo captions.
enum class EditCaption {
    Color,
    LineStyle,
    PointSize,
    Opaque,
    ScaleType,
    Bulge,
    Scale,
    FontName,
    FontSize,
    FontOptions,
    HorizontalAlignment,
    VerticalAlignment,
    Text,
    Fill,
    HatchStyle,
    HatchScale,
    HatchAngle,
};
// The caption of an edit of the named selection: the kind text of its last figure and the
// editor's words for one item (a text box counts once), the group caption for several.
QString EditUndoCaption(EditCaption editor, engine::Document &document,
                        const QString &selectionName);

// One edit of the working selection: the first half of the undo step, `apply` on the
// selection, the canvas redrawn, the second half. Both halves are always recorded; a step that
// changed nothing is dropped by the history, so a cancelled or idle edit leaves no step.
// Returns what `apply` returned (0 without a selection).
int32_t EditWorkingSelection(EditCaption editor,
                             const std::function<int32_t(engine::Selection *)> &apply);
// The same with the step's kind (UndoKind): a change that replaces figures (a text box laid out
// anew) records its two halves as a replacement.
int32_t EditWorkingSelection(EditCaption editor, int32_t undoKind,
                             const std::function<int32_t(engine::Selection *)> &apply);

// Redraws the active tool's preview at its last mouse point (nothing before the first move).
void RedrawDrawingToolPreview();
// Every figure of a named selection of the project's drawing (empty when missing).
engine::Selection *NamedSelection(const QString &selectionName);
