// Connects the project tree's choice to the selection and the paste (the node a pasted figure
// joins), the turning keys to the adjustable dimension, the dragged
// symbol to the walls, and the toolbar's cursor buttons to the canvas.
#include "canvas/canvasdrop.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "core/frmcustomsymbolsize.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "editing/editinghooks.h"
#include "editing/rotateselection.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "libraries/mainlibraryview.h"
#include "mainwindow/pendingcommands.h"
#include "mainwindow/projecttree.h"
#include "plan/objectkinds.h"
#include "plan/rulers.h"
#include "plan/rulersnap.h"
#include "plan/walls.h"
#include "plan/wallsnapping.h"
#include "plan/wallsnaptable.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "properties/selectionproperties.h"

namespace {

// A lone symbol dragged near a wall turns to it when its kind asks for it.
void TurnToWallWhileDragged(engine::Figure *figure)
{
    if (!figure)
        return;
    const WallSnapInfo &info = WallSnapEntryForLabel(figure->Label());
    if (info.RotateFlag != 0)
        RotateSymbolToWall(figure, info, QString());
}

// After the drop a wall snaps to the walls near it; a symbol whose kind asks for it is spaced
// from the one wall in reach.
void SnapAfterDrop(engine::Figure *figure)
{
    if (!figure)
        return;
    if (IsWallFigure(figure)) {
        SnapWallToWalls(figure);
        return;
    }
    const WallSnapInfo &info = WallSnapEntryForLabel(figure->Label());
    if (info.SnapFlag == 0)
        return;
    QStringList walls;
    if (FindWallsNearSymbol(figure, info.DetectionDistance, info.PlacementMode, walls) == 1)
        SpaceSymbolFromWall(figure, ProjectDocument().FindFromHandle(walls.value(1)), info);
}

} // namespace

void InstallTreeAndToolHooks()
{
    // The tree follows the working selection; choosing a node (or a library cell) empties it.
    SelectionChangeSeam().SyncTreeToSelection = SyncTreeToSelection;

    // Paste, snippet paste and explode put their figures into the chosen node; a floor plan
    // refuses figures of another category.
    EditingSlots &editing = EditingSeam();
    editing.AddCategoryTreeNodes = AddCategoryTreeNodes;
    editing.IncompatibleCategoryText = [](engine::Document &copy, const QString &layer,
                                          const QString &circuit) {
        return GetIncompatibleCategoryText(copy, layer, circuit, -1);
    };
    editing.TurnToWallWhileDragged = TurnToWallWhileDragged;
    editing.SnapAfterDrop = SnapAfterDrop;
}

// The remaining connections: the ruler grids after a zoom, the steps after a ruler's selection,
// the command states after a drop, the project's length format and the symbol samples of the
// custom size dialog, the live mouse and key state.
void InstallRemainingHooks()
{
    CanvasViewSeam().UpdateRulerGridVisibility = [](double factor) {
        UpdateRulerGridVisibility(factor);
    };
    CanvasDropSeam().UpdateEditCommandStates = UpdateEditCommandStates;
    ProjectLengthSettingsSlot() = [] { return ProjectLengthSettings(CurrentProjectInfo()); };
    SubLibraryPanelDocumentSlot() = []() -> const engine::Document * {
        MainLibraryPanel *keypad = Keypad();
        SubLibraryPopup *popup = keypad ? keypad->popup() : nullptr;
        return popup && popup->view() ? &popup->view()->document() : nullptr;
    };
}
