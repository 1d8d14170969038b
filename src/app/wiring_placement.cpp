// Connects symbol placement and the graphic-object and snippet files to the canvas input, the
// view changes, the drawing tools, the rotation keys, the drop and the main window.
#include "canvas/canvasdrop.h"
#include "canvas/canvasinput.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "core/mainwindowinterface.h"
#include "core/settings.h"
#include "document/projectdocument.h"
#include "document/versioninfo.h"
#include "editing/graphicobjectinsert.h"
#include "editing/rotateselection.h"
#include "editing/snippetpaste.h"
#include "inventory/symboldefaults.h"
#include "libraries/graphicobjects.h"
#include "mainwindow/projecttree.h"
#include "plan/symbolplacement.h"
#include "platform/engine/view.h"
#include "properties/styleedits.h"

#include <QTreeWidget>

namespace {

bool SelectedTreeNode(int32_t &main, int32_t &sub, QString &text)
{
    MainWindowInterface *window = CurrentMainWindow();
    QTreeWidget *tree = window ? window->ProjectTree() : nullptr;
    QTreeWidgetItem *node = tree ? tree->currentItem() : nullptr;
    if (!node)
        return false;
    const TreeNodeKey key = ParseTreeNodeTag(TreeNodeTagOf(node));
    main = key.MainCategory;
    sub = key.SubCategory;
    text = node->text(0).trimmed();
    return true;
}

} // namespace

void InstallPlacementHooks()
{
    CanvasInputSlots &io = CanvasInputSeam();
    io.SymbolPlacementSelected = [] { return CurrentSymbolPlacement().Placing; };
    io.SymbolCursorFollows = [] { return SymbolPlacementUnderWay(); };
    io.MoveNewSymbol = [](const QPointF &p) { MoveNewSymbolTo(p); };
    io.AddNewSymbol = [](const QPointF &p) {
        int32_t main = 0, sub = 0;
        QString text;
        SelectedTreeNode(main, sub, text);
        AddNewSymbol(p.x(), p.y(), text);
    };

    // Zooms and pans take the cursor off and put it back at the pointer (after the drawing
    // tools' own preview).
    CanvasViewSlots &views = CanvasViewSeam();
    views.TakePreviewOff = [] {
        if (SymbolPlacementUnderWay())
            MoveNewSymbol(true);
    };
    views.PutPreviewBack = [] {
        if (SymbolPlacementUnderWay())
            MoveNewSymbol(false);
    };

    // Ending the tool (right click, Esc, another command, a tree node chosen) also ends a
    // placement.
    DrawingToolSeam().RemoveSymbolCursor = RemoveSymbolCursor;
    RotateSeam().SymbolPlacementPending = [] { return SymbolPlacementUnderWay(); };
    RotateSeam().RotateSymbolCursor = [](double step, int32_t, double, double) {
        RotateSymbolCursor(step);
    };

    SymbolPlacementSlots &placement = SymbolPlacementSeam();
    placement.AttachDefaultInventory = [](engine::InsertFigure *cursor) {
        AttachDefaultInventory(cursor);
    };
    placement.ApplySymbolPenSize = [](engine::InsertFigure *insert) {
        ApplySymbolPenSizeToInsert(insert, VersionInfoGlobals().SymbolsPointSize);
    };

    GraphicObjectFileSlots &files = GraphicObjectFileSeam();
    files.SelectedTreeNode = SelectedTreeNode;

    // The Edit menu's insert and a dropped file reach the same loader.
    GraphicObjectInsertSeam().LoadGraphicObjectProcedure =
        [](const QString &folder, const QString &name, bool show, bool ask, double x, double y) {
            QString f = folder, n = name;
            const ErrorResult r = LoadGraphicObjectProcedure(f, n, show, ask, x, y);
            if (r.ok())
                Settings().GraphicObjectFolder = f;
            return r;
        };
    CanvasDropSeam().LoadGraphicObjectProcedure = [](const QString &folder, const QString &name,
                                                     bool show, bool ask, double x, double y) {
        QString f = folder, n = name;
        return LoadGraphicObjectProcedure(f, n, show, ask, x, y);
    };
}
