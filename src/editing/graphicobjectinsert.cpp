// Graphic object insert and explode.
#include "editing/graphicobjectinsert.h"

#include "canvas/canvasviews.h"
#include "core/hooks.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "editing/selection.h"
#include "platform/engine/document.h"

GraphicObjectSteps &GraphicObjectHooks()
{
    static GraphicObjectSteps steps;
    return steps;
}

void InsertGraphicObject()
{
    ClearSelection(0);
    CallHook(SelectAllHooks().EndCurrentTool);
    const GraphicObjectSteps &steps = GraphicObjectHooks();
    if (!steps.LoadGraphicObjectProcedure)
        return;
    const QString folder = steps.GraphicObjectFolder ? steps.GraphicObjectFolder() : QString();
    engine::Document &doc = ProjectDocument();
    const int count = doc.Figures().count();
    const ErrorResult result =
        steps.LoadGraphicObjectProcedure(folder, QString(), true, true, -9999, -9999);
    // The loader shows its own messages; a cancelled or failed load adds nothing.
    if (!result.ok() || doc.Figures().count() <= count)
        return;
    AddObjectToSelectionSet(doc, doc.Figures().item(doc.Figures().count() - 1),
                            QStringLiteral("0"));
    const TreeSelection tree = CurrentTreeSelection();
    RunSelectionChangeSteps(tree.Category, tree.SubCategory, 10201);
    NotifyEditStateChanged();
    RedrawCanvas();
}
