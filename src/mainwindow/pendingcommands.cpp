// Routines of the shell that reach several subsystems at once; see pendingcommands.h.
#include "mainwindow/pendingcommands.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "core/mainwindowinterface.h"
#include "core/settings.h"
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "libraries/smartblockfiles.h"
#include "mainwindow/frmmain.h"
#include "platform/engine/view.h"

#include <QCoreApplication>
#include <QTreeWidget>

namespace {

// Returns the current tree node's text, or an empty string when there is no window, no tree or no
// current item. The result is passed to the Smart Block loader as the node text.
QString SelectedTreeNodeText()
{
    frmMain *w = MainWindowShell().Window;
    if (!w || !w->TreeView1 || !w->TreeView1->currentItem())
        return {};
    return w->TreeView1->currentItem()->text(0);
}

// The scratch drawing the main window's file loads share; each use empties it first.
engine::Document &ScratchDocument()
{
    static engine::Document scratch;
    return scratch;
}

} // namespace

void InsertSmartBlockAtCursor()
{
    QCoreApplication::processEvents();
    ClearSelection(1);
    EndCurrentTool(false);
    const TreeSelection node = CurrentTreeSelection();
    engine::Document &document = ProjectDocument();
    // The window stays disabled through the file dialog and the load. No return comes before the
    // re-enable at the end, so it is re-enabled whether or not the load succeeds.
    SetMainWindowEnabled(false);
    QString fullPath;
    const ErrorResult loaded = LoadSmartBlockFile(
        document, &ScratchDocument(), MainWindowWidget(), QStringLiteral("Insert A Smart Block"),
        Settings().SmartBlockFolder, Settings().SmartBlockFileName,
        GetCategoryLayerName(node.Category, node.SubCategory), node.Category, node.SubCategory,
        SelectedTreeNodeText(), 1, true, fullPath, true);
    if (loaded.ok()) {
        // After a successful load, the inserted figure is taken as the last figure of the
        // document. PlaceSmartBlockAtCursor does nothing if that figure is not an insert
        // reference.
        engine::Figure *figure = document.Figures().last();
        engine::DrawingView *view = CanvasView();
        // With no canvas view, the block is centred on (0, 0).
        PlaceSmartBlockAtCursor(document, figure, view ? view->CursorPoint() : QPointF());
        RunSelectionChangeSteps(node.Category, node.SubCategory, 0);
        UpdateEditCommandStates();
        RedrawCanvas();
    }
    SetMainWindowEnabled(true);
}

void PlaceSmartBlockAtCursor(engine::Document &document, engine::Figure *figure,
                             const QPointF &cursor)
{
    auto *reference = engine::figure_cast<engine::InsertFigure>(figure);
    if (!reference)
        return;
    const QRectF box = reference->GetBoundingBox();
    // The insertion point is moved back by half the box's width and height. For example, a 40 by
    // 20 box at cursor (100, 50) gets the insertion point (80, 40).
    reference->setInsertionPoint(
        QPointF(cursor.x() - box.width() / 2, cursor.y() - box.height() / 2));
    reference->Update();
    // Both AddUndoStep calls below are given this same group variable, which starts at zero.
    int32_t group = 0;
    AddUndoStep(QStringLiteral("Insert Smart Block"), UndoKind::Created, reference, group);
    AddUndoStep(QStringLiteral("Insert Smart Block"), UndoKind::Created, reference, group);
    AddObjectToSelectionSet(document, reference, WorkingSelectionName);
}
