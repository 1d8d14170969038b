// Undo, selection, clipboard, alignment and graphic-object commands as the command handler
// calls them, and the editing state the command states read. Copy, paste, delete, align and
// graphic objects wait for their part of editing.
#include "editing/editcommands.h"

#include "canvas/drawingtools.h"
#include "canvas/textboxselection.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/copypaste.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"

// This returns a reference into the current project, so assigning through it changes that
// project's counter directly.
int32_t &UndoStepPosition()
{
    return CurrentProject().UndoStepPosition;
}

// The selection is cleared and the current tool ended before the window selection, so only the
// figures picked here remain selected. Without currentLayerOnly, the category's sub category 0
// layer is searched, and for category 1 so are sub categories 1 to 5.
void SelectAll(bool currentLayerOnly, const QString &filter)
{
    engine::Document &doc = ProjectDocument();
    const QRectF extents = doc.Extents();
    ClearSelection(1);
    EndCurrentTool(true);
    const TreeSelection tree = CurrentTreeSelection();
    QStringList layers;
    if (currentLayerOnly) {
        layers << GetCategoryLayerName(tree.Category, tree.SubCategory);
    } else {
        layers << GetCategoryLayerName(tree.Category, 0);
        if (tree.Category == 1)
            for (int32_t sub = 1; sub <= 5; ++sub)
                layers << GetCategoryLayerName(1, sub);
    }
    // The window selection is skipped only when the extents are empty and have neither width nor
    // height, as in a drawing with no figures. The selection-change steps still run in that case.
    if (!extents.isEmpty() || extents.width() > 0 || extents.height() > 0)
        SelectInWindow(doc, layers, QStringLiteral("C"), extents.left(), extents.top(),
                       extents.right(), extents.bottom(), filter, WorkingSelectionName);
    RunSelectionChangeSteps(tree.Category, tree.SubCategory, 0);
}

// The project document is the source and the copy drawing the target. PasteProcedure below passes
// them in the opposite order.
int32_t CopySelection(const QString &selectionName)
{
    return CopySelection(ProjectDocument(), CopyDrawing(), selectionName);
}
void PasteProcedure(int32_t category, int32_t subCategory)
{
    PasteProcedure(CopyDrawing(), ProjectDocument(), category, subCategory);
}

// This counts items under the working selection's name in the project document, which is what the
// command states enable against.
int32_t WorkingSelectionCount()
{
    return CountSelectionItems(ProjectDocument(), WorkingSelectionName);
}
bool CanUndo()
{
    return UndoableStepCount() > 0;
}
bool CanRedo()
{
    return RedoableStepCount() > 0;
}
QString UndoStepCaption()
{
    return UndoStepCaptionText();
}
QString RedoStepCaption()
{
    return RedoStepCaptionText();
}
bool CopyDrawingHasFigures()
{
    // The property object alone is nothing to paste.
    return CopyDrawing().Figures().count() > 1;
}
void NotifyEditStateChanged()
{
    NotifyMainWindowEditStateChanged();
}
