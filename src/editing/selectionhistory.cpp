// Selection sets, draw order and the undo history. The history and draw-order changes wait for
// the editing subsystem (docs/pending.md); adding to a named selection works now.
#include "editing/selectionhistory.h"

#include "document/projectdocument.h"
#include "platform/engine/selection.h"

void ResetUndoHistory() {}

void AddObjectToSelectionSet(engine::Figure *figure, const QString &selectionName)
{
    if (engine::Selection *s = ProjectDocument().Selections().FindName(selectionName))
        s->AddItem(figure);
}

void ChangeDrawOrder(engine::Document &, int32_t, const QString &) {}
