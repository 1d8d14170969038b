// The drawing tools' connections: their canvas input and view slots, and the routines of the
// editing layer, the properties panel and the main window they call.
#include "canvas/drawingtools.h"
#include "core/mainwindowinterface.h"
#include "document/projecthooks.h"
#include "editing/editcommands.h"
#include "editing/undohistory.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/shellservices.h"
#include "plan/symbolplacement.h"
#include "plan/wires.h"
#include "properties/selectionproperties.h"

#include <QLabel>

void InstallToolHooks()
{
    InstallDrawingToolCanvasSlots();

    DrawingToolHookSlots &tools = DrawingToolHooks();
    tools.AddUndoStep = [](const QString &what, int32_t kind, engine::Figure *figure,
                           int32_t &group) { return AddUndoStep(what, kind, figure, group); };
    tools.ResetSelectionProperties = ResetSelectionProperties;
    tools.FinishWireFigure = [](engine::Document &, engine::Figure *wire, int32_t code) {
        FinishWireFigure(code, wire);
    };
    tools.RemoveSymbolCursor = RemoveSymbolCursor;
    tools.SymbolPlacementInteractType = [] {
        const SymbolPlacementState &s = CurrentSymbolPlacement();
        return s.ToolInteractType != 0 ? s.ToolInteractType : int32_t(s.InteractType);
    };
    tools.SymbolLibraryText = [] { return CurrentSymbolPlacement().LibraryText; };
    tools.ShowStatusText = [](const QString &text) {
        if (auto *w = dynamic_cast<frmMain *>(CurrentMainWindow()))
            if (QLabel *pane = w->lblStatus[3])
                pane->setText(text);
    };

    // Every way out of the tool: the tree and toolbar (-1 sets the panel up again), Select All,
    // an undo or redo (the figure under way may be the one taken back), an access level change.
    Shell().EndCurrentTool = [](int32_t mode) { EndCurrentTool(mode != 0); };
    SelectAllHooks().EndCurrentTool = [] { EndCurrentTool(true); };
    UndoRestoreHooks().EndCurrentTool = [] { EndCurrentTool(false); };
    ProjectLifecycle().EndCurrentTool = EndCurrentTool;
    ProjectLifecycle().RegisterToolStyles = RegisterDrawingToolStyles;
}
