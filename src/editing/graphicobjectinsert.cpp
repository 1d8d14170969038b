// Graphic object insert and explode.
#include "editing/graphicobjectinsert.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/textboxmaintenance.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "editing/namedselections.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

// The slot lives in a function-local static shared by all callers. While
// LoadGraphicObjectProcedure is unset, InsertGraphicObject does nothing beyond clearing the
// selection and ending the tool.
GraphicObjectInsertSlots &GraphicObjectInsertSeam()
{
    static GraphicObjectInsertSlots steps;
    return steps;
}

// The loader receives an empty file name, so it asks for the file, and x and y of -9999, so it
// places the object at the page's centre.
void InsertGraphicObject()
{
    ClearSelection(0);
    EndCurrentTool(true);
    const GraphicObjectInsertSlots &steps = GraphicObjectInsertSeam();
    if (!steps.LoadGraphicObjectProcedure)
        return;
    const QString folder = Settings().GraphicObjectFolder;
    engine::Document &doc = ProjectDocument();
    // The figure count is taken before the load so that the loaded object can be told apart: it is
    // taken to be the newest figure, the last in the list.
    const int count = doc.Figures().count();
    const ErrorResult result =
        steps.LoadGraphicObjectProcedure(folder, QString(), true, true, -9999, -9999);
    // The loader shows its own messages; a cancelled or failed load adds nothing.
    if (!result.ok() || doc.Figures().count() <= count)
        return;
    AddObjectToSelectionSet(doc, doc.Figures().item(doc.Figures().count() - 1),
                            WorkingSelectionName);
    const TreeSelection tree = CurrentTreeSelection();
    RunSelectionChangeSteps(tree.Category, tree.SubCategory, 10201);
    NotifyEditStateChanged();
    RedrawCanvas();
}

// Only the last figure of the working selection is exploded, and only when it is a block reference
// whose block still exists in the document.
void ExplodeGraphicObject()
{
    engine::Document &doc = ProjectDocument();
    engine::Selection *sel = doc.Selections().FindName(WorkingSelectionName);
    engine::Figure *insert = sel ? sel->last() : nullptr;
    if (!insert || insert->kind() != engine::ObjectKind::Insert)
        return;
    const QString block = insert->GetMember(QStringLiteral("BlockName")).toString();
    if (!doc.Blocks().FindName(block))
        return;
    const TreeSelection tree = CurrentTreeSelection();
    const QString layer = GetCategoryLayerName(tree.Category, tree.SubCategory);
    const QString node =
        SelectedTreeNodeTextOr(GETDESCRIPTIONFORCATEGORYTYPE(tree.Category, tree.SubCategory));
    const QString caption = QStringLiteral("Explode Graphic Object");
    // One step: undo puts the graphic object back where it was and takes its parts away.
    AddFiguresUndoStep(caption, UndoKind::Replaced, {insert});
    // AddFiguresUndoStep is called twice with the same caption: before the explode with the
    // insert, and after it with the parts.
    ClearSelection(0);
    std::vector<engine::Figure *> parts = doc.Explode(insert);
    // The temporary set is emptied first, so that RegroupTextBoxParts sees only this explode's
    // parts. It is deleted again before returning.
    engine::Selection *temp = doc.Selections().Add(QStringLiteral("temp_set"));
    temp->RemoveAll();
    const QString comma = QStringLiteral(",");
    for (engine::Figure *f : parts) {
        QString label = f->Label();
        // Parts whose Label has fewer than 3 fields are left unlabelled. Others take the current
        // category in field 1, the sub category in field 2 and the tree node text in field 17.
        if (CountDelimitedFields(label, comma) >= 3) {
            SetDelimitedField(label, 1, QString::number(tree.Category), comma);
            SetDelimitedField(label, 2, QString::number(tree.SubCategory), comma);
            SetDelimitedField(label, 17, node, comma);
            f->setLabel(label);
        }
        // The layer is created before being assigned. With an empty layer name, the parts keep the
        // layers they came out of the block with.
        if (!layer.isEmpty()) {
            doc.Layers().Add(layer);
            f->setLayerName(layer);
        }
        temp->AddItem(f);
    }
    RegroupTextBoxParts(doc, QStringLiteral("temp_set"));
    AddFiguresUndoStep(caption, UndoKind::Replaced, parts);
    // Only parts for which ISOBJECTPARTOFTEXTBOX returns 1 or less join the working selection.
    for (engine::Figure *f : parts)
        if (ISOBJECTPARTOFTEXTBOX(f->url()) <= 1)
            AddObjectToSelectionSet(doc, f, WorkingSelectionName);
    DeleteNamedSelection(doc, QStringLiteral("temp_set"));
    RunSelectionChangeSteps(tree.Category, tree.SubCategory, 10201);
    NotifyEditStateChanged();
    RedrawCanvas();
}
