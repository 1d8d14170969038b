// The drawing tools' connections: their canvas input and view slots, and the routines of the
// editing layer, the properties panel and the main window they call.
#include "canvas/drawingtools.h"
#include "canvas/figureinprogress.h"
#include "core/mainwindowinterface.h"
#include "document/projecthooks.h"
#include "editing/editcommands.h"
#include "editing/undohistory.h"
#include "plan/symbolplacement.h"
#include "properties/selectionproperties.h"

void InstallToolHooks()
{
    // A figure under way when the project closes is finished first.
    SetFigureInProgressFinisher(FinishDrawingToolFigure);

    DrawingToolSlots &tools = DrawingToolSeam();
    tools.AddUndoStep = [](const QString &what, int32_t kind, engine::Figure *figure,
                           int32_t &group) { return AddUndoStep(what, kind, figure, group); };
    tools.ResetSelectionProperties = ResetSelectionProperties;
    // FinishWireFigure, CountSweepingWire (circuits) and RemoveSymbolCursor (placement) are
    // filled by their own wiring.
    tools.SymbolPlacementInteractType = [] {
        const SymbolPlacementState &s = CurrentSymbolPlacement();
        return s.ToolInteractType != 0 ? s.ToolInteractType : int32_t(s.InteractType);
    };
    tools.SymbolLibraryText = [] { return CurrentSymbolPlacement().LibraryText; };

    // An access level change ends the tool.
    ProjectLifecycleSeam().EndCurrentTool = EndCurrentTool;
    ProjectLifecycleSeam().RegisterToolStyles = RegisterDrawingToolStyles;
}
