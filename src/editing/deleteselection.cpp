// Deleting the figures of a named selection as one undo step, whole text boxes included.
#include "canvas/canvasviews.h"
#include "canvas/figurerecords.h"
#include "canvas/textboxselection.h"
#include "core/activitylog.h"
#include "core/mainwindowinterface.h"
#include "core/propertiespanelinterface.h"
#include "core/textroutines.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"

// The slots live in a function-local static built on the first call, so every caller shares one
// set, and each slot stays empty until the program assigns it.
EditingSlots &EditingSeam()
{
    static EditingSlots steps;
    return steps;
}

// Shared the same way as EditingSeam: one static set, with empty members until a test fills them.
EditingOverrides &EditingOverride()
{
    static EditingOverrides overrides;
    return overrides;
}

namespace {

// The caption is the first figure's kind text plus " Delete" only when the named selection counts
// exactly one item and the engine selection is not empty; every other case reads "Group Delete".
QString DeleteCaption(engine::Document &doc, const QString &name, engine::Selection *sel)
{
    return CountSelectionItems(doc, name) == 1 && sel->count() > 0
               ? GetObjectKindText(sel->first()) + QStringLiteral(" Delete")
               : QStringLiteral("Group Delete");
}

} // namespace

// The figures are deleted between two AddSelectionUndoStep calls: the first records the selection
// before the deletion and the second after it, giving the two halves of one undo step. Redraw, the
// edit-state notice and the exit log run even when the selection is missing or empty.
void DeleteSelection(const QString &selectionName)
{
    WriteActivityLog(1, QString());
    WriteActivityLog(1, QStringLiteral("Delete Procedure"));
    engine::Document &doc = ProjectDocument();
    engine::Selection *sel = doc.Selections().FindName(selectionName);
    if (sel && sel->count() > 0) {
        AddSelectionUndoStep(DeleteCaption(doc, selectionName, sel), UndoKind::Deleted, sel);
        const int32_t count = sel->count();
        // The bar appears only for 21 or more figures, and each StepProgressBar call advances it
        // by 100 / count, capped at 100. For example, 40 figures give steps of 2.5, and the 40
        // calls below fill it.
        const bool progress = count >= 21;
        if (progress)
            ShowProgressBar(QStringLiteral("Deleting Items..."), std::min(100.0, 100.0 / count));
        // The pointers are read from the selection by index before anything is deleted, so the
        // engine is handed the whole list at once.
        std::vector<engine::Figure *> doomed;
        doomed.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i)
            doomed.push_back(sel->item(i));
        // One pass over the figure list however many go.
        doc.DeleteFigures(doomed);
        if (progress)
            for (int32_t i = 0; i < count; ++i)
                StepProgressBar(false);
        // The step's listeners recount the circuits the deletion touched.
        AddSelectionUndoStep(DeleteCaption(doc, selectionName, sel), UndoKind::Deleted, sel);
        // The panel and the selection-change steps are reset to nothing selected, because the
        // deleted figures may have been what they showed.
        if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
            panel->ResetSelectionProperties(0);
        const TreeSelection tree = CurrentTreeSelection();
        RunSelectionChangeSteps(tree.Category, tree.SubCategory, 0);
        if (progress)
            HideProgressBar();
    }
    RedrawCanvas();
    NotifyEditStateChanged();
    WriteActivityLog(1, QStringLiteral("Exit delete procedure"));
}
