// The drawing tools' connections: the undo history and the symbol placement they call.
#include "canvas/drawingtools.h"
#include "canvas/figureinprogress.h"
#include "core/mainwindowinterface.h"
#include "document/projecthooks.h"
#include "editing/editcommands.h"
#include "editing/undohistory.h"
#include "plan/symbolplacement.h"

void InstallToolHooks()
{
    // A figure under way when the project closes is finished first.
    SetFigureInProgressFinisher(FinishDrawingToolFigure);

    DrawingToolSlots &tools = DrawingToolSeam();
    tools.AddUndoStep = [](const QString &what, int32_t kind, engine::Figure *figure,
                           int32_t &group) { return AddUndoStep(what, kind, figure, group); };
    // FinishWireFigure (circuits) and RemoveSymbolCursor (placement) are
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
