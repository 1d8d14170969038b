// Every slot through which a lower layer reaches a higher one is filled by the program's own
// composition, or waits for a subsystem still to come and is listed in docs/pending.md with it.
// The table below names each slot and what it is: a slot added to a table, a slot left empty by
// mistake, a row in docs/pending.md for a slot that is filled, all fail here.
#include "canvas/canvasdrop.h"
#include "canvas/canvasinput.h"
#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/textboxes.h"
#include "canvas/textboxselection.h"
#include "composedprogram.h"
#include "core/frmcustomsymbolsize.h"
#include "core/updatecheck.h"
#include "document/pageselector.h"
#include "document/pagesettings.h"
#include "document/projecthooks.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "editing/graphicobjectinsert.h"
#include "editing/rotateselection.h"
#include "editing/selection.h"
#include "editing/snippethooks.h"
#include "editing/undohistory.h"
#include "libraries/graphicobjects.h"
#include "libraries/librarypanels.h"
#include "libraries/librarytilepanels.h"
#include "mainwindow/shellservices.h"
#include "plan/circuits.h"
#include "plan/frmcircuitidproperties.h"
#include "plan/frmnewcircuit.h"
#include "plan/rulers.h"
#include "plan/rulersection.h"
#include "plan/symbolplacement.h"
#include "plan/wallopenings.h"

#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

namespace {

// Filled: the composition fills it. Pending: empty until its subsystem comes (docs/pending.md
// names it). OwnDefault: empty on purpose: the lower layer then does the program's own thing
// (its dialog, its message box, the view's own point), and a test may put its own in.
enum class Expect { Filled, Pending, OwnDefault };
constexpr Expect F = Expect::Filled, P = Expect::Pending, D = Expect::OwnDefault;

struct SlotRow
{
    std::string table;
    std::string name;
    bool filled;
    Expect expect;
};

struct TableSize
{
    std::string table;
    size_t slots; // std::function members the type holds
};

template <typename T> constexpr size_t SlotsIn()
{
    return sizeof(T) / sizeof(std::function<void()>);
}

#define SLOT(table, member, expect)                                                                \
    SlotRow                                                                                        \
    {                                                                                              \
#table "()", #member, bool(table().member), expect                                         \
    }
#define SIZE(table, type)                                                                          \
    TableSize                                                                                      \
    {                                                                                              \
#table "()", SlotsIn < type>()                                                             \
    }

std::vector<SlotRow> AllSlots()
{
    return {
        // The canvas's mouse and key input.
        SLOT(CanvasInput, DrawRubberBand, F),
        SLOT(CanvasInput, ZoomWindow, F),
        SLOT(CanvasInput, GetPageAtPoint, F),
        SLOT(CanvasInput, ZoomToPageRect, F),
        SLOT(CanvasInput, UpdatePageStatusText, F),
        SLOT(CanvasInput, HideMouseInfoBox, F),
        SLOT(CanvasInput, HideOverlay, F),
        SLOT(CanvasInput, RestoreOverlay, F),
        SLOT(CanvasInput, PositionMouseInfoBox, F),
        SLOT(CanvasInput, SetRulerSnap, F),
        SLOT(CanvasInput, IsPointOnRuler, F),
        SLOT(CanvasInput, IsRulerVisible, F),
        SLOT(CanvasInput, ShowCanvasContextMenu, F),
        SLOT(CanvasInput, EditMenuEnabled, F),
        SLOT(CanvasInput, MainMenuExecute, F),
        SLOT(CanvasInput, RecordEditorOpen, P),
        SLOT(CanvasInput, SelectPropertiesTab, F),
        SLOT(CanvasInput, SymbolPlacementSelected, F),
        SLOT(CanvasInput, SymbolCursorFollows, F),
        SLOT(CanvasInput, EndCurrentTool, F),
        SLOT(CanvasInput, StartDrawingTool, F),
        SLOT(CanvasInput, CommitDrawingToolClick, F),
        SLOT(CanvasInput, FinishDrawingToolFigure, F),
        SLOT(CanvasInput, StartMeasurement, F),
        SLOT(CanvasInput, UpdateDrawingToolPreview, F),
        SLOT(CanvasInput, AddNewSymbol, F),
        SLOT(CanvasInput, MoveNewSymbol, F),
        SLOT(CanvasInput, OpenSmartBlockEditor, F),
        SLOT(CanvasInput, ClearSelection, F),
        SLOT(CanvasInput, AddToSelection, F),
        SLOT(CanvasInput, ToggleInSelection, F),
        SLOT(CanvasInput, SelectWindow, F),
        SLOT(CanvasInput, SelectionChanged, F),
        SLOT(CanvasInput, DragGrip, F),
        SLOT(CanvasInput, MoveSelectionWithMouse, F),
        SLOT(CanvasInput, RotateSelectionWithMouse, F),
        SLOT(CanvasInput, InsertPolylineVertex, F),
        SLOT(CanvasInput, DeletePolylineVertex, F),
        SLOT(CanvasInput, DeleteSelection, F),
        SLOT(CanvasInput, RotateWithKey, F),
        SLOT(CanvasInput, MoveSelectionWithKey, F),
        SLOT(CanvasInput, SwitchWallAlignment, F),
        SLOT(CanvasInput, WallLengthDialog, F),
        SLOT(CanvasInput, CopyCommandEnabled, F),
        SLOT(CanvasInput, RulerSelected, F),
        SLOT(CanvasInput, GeneralSectionVisible, P),
        // The drawing tools.
        SLOT(DrawingToolHooks, AddUndoStep, F),
        SLOT(DrawingToolHooks, FinishWireFigure, F),
        SLOT(DrawingToolHooks, CountSweepingWire, F),
        SLOT(DrawingToolHooks, ApplyScaleRatio, P),
        SLOT(DrawingToolHooks, DynamicSymbolSizeMeasured, F),
        SLOT(DrawingToolHooks, RemoveSymbolCursor, F),
        SLOT(DrawingToolHooks, SymbolPlacementInteractType, F),
        SLOT(DrawingToolHooks, SymbolLibraryText, F),
        SLOT(DrawingToolHooks, ResetSelectionProperties, F),
        SLOT(DrawingToolHooks, SetupPropertiesFromTreeNode, F),
        SLOT(DrawingToolHooks, SetPropertiesLabelText, P),
        SLOT(DrawingToolHooks, SetRotationCaption, P),
        SLOT(DrawingToolHooks, SetScaleRatioCalculatorText, P),
        SLOT(DrawingToolHooks, ShowStatusText, F),
        SLOT(DrawingToolHooks, TextInput, P),
        SLOT(DrawingToolHooks, SelectedTreeSubCategory, F),
        SLOT(DrawingToolHooks, SelectedTreeNodeText, F),
        SLOT(DrawingToolHooks, AskYesNo, D),
        SLOT(DrawingToolHooks, AskWallLength, D),
        SLOT(DrawingToolHooks, DisableCopyCommand, F),
        // Editing of the selection.
        SLOT(EditingHooks, GetSelectedRulerIndex, F),
        SLOT(EditingHooks, IsRulerLocked, F),
        SLOT(EditingHooks, TurnToWallWhileDragged, F),
        SLOT(EditingHooks, SnapAfterDrop, F),
        SLOT(EditingHooks, RescaleEntities, P),
        SLOT(EditingHooks, GatherSelectionProperties, P),
        SLOT(EditingHooks, ResetSelectionProperties, F),
        SLOT(EditingHooks, AddCategoryTreeNodes, F),
        SLOT(EditingHooks, SelectedTreeNodeText, F),
        SLOT(EditingHooks, IncompatibleCategoryText, F),
        SLOT(EditingHooks, CursorPoint, D),
        SLOT(EditingHooks, MessageBoxShowing, F),
        SLOT(EditingHooks, LeftButtonDown, F),
        SLOT(EditingHooks, KeyDown, F),
        SLOT(EditingHooks, IsCategoryVisible, F),
        SLOT(EditingHooks, IsCategoryLocked, F),
        SLOT(EditingHooks, IsCircuitShowingWires, F),
        SLOT(EditingHooks, ApplyLayerStateBits, F),
        SLOT(EditingHooks, SelectionScaleMode, P),
        SLOT(EditingHooks, SetSizeCaption, P),
        SLOT(EditingHooks, SetImageFileCaption, P),
        SLOT(EditingHooks, SetScaleSliderAndCaption, P),
        SLOT(EditingHooks, ChoosePictureFile, D),
        SLOT(EditingHooks, RenderPdfPageForImage, P),
        SLOT(EditingHooks, GetRulerSetting, F),
        SLOT(EditingHooks, SetRulerSizeText, F),
        // Turning.
        SLOT(RotateHooks, DimensionToolActive, F),
        SLOT(RotateHooks, AdjustableDimensionPreview, F),
        SLOT(RotateHooks, RotateDimensionPreview, F),
        SLOT(RotateHooks, SymbolPlacementPending, F),
        SLOT(RotateHooks, RotateSymbolCursor, F),
        SLOT(RotateHooks, AddRotationOffset, P),
        SLOT(RotateHooks, ShowRotation, P),
        // After every change of the working selection.
        SLOT(SelectionChangeHooks, GatherSelectionProperties, P),
        SLOT(SelectionChangeHooks, SyncTreeToSelection, F),
        SLOT(SelectionChangeHooks, SelectionToSetupCode, F),
        SLOT(SelectionChangeHooks, SetupPropertiesWindow, F),
        // Undo and redo.
        SLOT(UndoRestoreHooks, RestoreCircuitRecord, F),
        SLOT(UndoRestoreHooks, RecountCircuits, F),
        SLOT(UndoRestoreHooks, EndCurrentTool, F),
        SLOT(UndoRestoreHooks, SetupPropertiesFromTreeNode, F),
        SLOT(SelectAllHooks, EndCurrentTool, F),
        // The main window's commands.
        SLOT(Shell, IsRulerVisible, F),
        SLOT(Shell, GetSelectedRulerIndex, F),
        SLOT(Shell, AlignRuler, F),
        SLOT(Shell, SelectRulerForProperties, F),
        SLOT(Shell, ClearSelection, F),
        SLOT(Shell, EndCurrentTool, F),
        SLOT(Shell, SetCanvasCursorSize, F),
        SLOT(Shell, ShowLibraryPanelTab, F),
        SLOT(Shell, EditCircuitIdFont, F),
        SLOT(Shell, ReformatDimensionTexts, P),
        SLOT(Shell, ApplyWallFillType, F),
        SLOT(Shell, ShowObjectSnapInfoSetup, F),
        SLOT(Shell, OpenUrl, D),
        // Pages.
        SLOT(PageSettingsServices, ChoosePaper, P),
        SLOT(PageSettingsServices, ChoosePageGrid, D),
        SLOT(PageSettingsServices, RebuildRulersForPaper, F),
        SLOT(PageSettingsServices, SetPageInfoSection, P),
        SLOT(PageSettingsServices, ZoomExtents, F),
        SLOT(PageSelectorServices, ZoomToPageRect, F),
        SLOT(PageSelectorServices, BackgroundImagePanel, P),
        SLOT(PageSelectorServices, DrawingToolOrSymbolActive, F),
        SLOT(PageSelectorServices, ShowCanvasToolTip, F),
        SLOT(PageSelectorServices, HideCanvasToolTip, F),
        SLOT(PageSelectorServices, ShowStatusText, F),
        // The project's life cycle.
        SLOT(ProjectLifecycle, ClearSubLibrarySymbols, F),
        SLOT(ProjectLifecycle, ClearProjectInventory, F),
        SLOT(ProjectLifecycle, ResetSelectionProperties, F),
        SLOT(ProjectLifecycle, ClearProjectTree, F),
        SLOT(ProjectLifecycle, ClearMainLibrary, F),
        SLOT(ProjectLifecycle, SetupPropertiesWindow, F),
        SLOT(ProjectLifecycle, RefreshPropertiesPanel, F),
        SLOT(ProjectLifecycle, LoadLibraryOrganizerList, F),
        SLOT(ProjectLifecycle, StoreRulerPositions, F),
        SLOT(ProjectLifecycle, SaveRulerSettings, F),
        SLOT(ProjectLifecycle, AddCategoryTreeNodes, F),
        SLOT(ProjectLifecycle, EnableDocumentCommands, F),
        SLOT(ProjectLifecycle, ResetUndoHistory, F),
        SLOT(ProjectLifecycle, BuildTreeFromDocument, F),
        SLOT(ProjectLifecycle, LoadProjectInventory, F),
        SLOT(ProjectLifecycle, RemoveInvalidSymboldbInfoArrayIndexs, F),
        SLOT(ProjectLifecycle, LoadRulerSettings, F),
        SLOT(ProjectLifecycle, BuildPageRuler, F),
        SLOT(ProjectLifecycle, BuildFloorPlanRuler, F),
        SLOT(ProjectLifecycle, ShowScaleRatioStatus, F),
        SLOT(ProjectLifecycle, SelectionToSetupCode, F),
        SLOT(ProjectLifecycle, SelectFloorPlanTreeNode, F),
        SLOT(ProjectLifecycle, UpdateEditCommandStates, F),
        SLOT(ProjectLifecycle, RefreshSelectionTextBoxes, F),
        SLOT(ProjectLifecycle, AddObjectToSelectionSet, F),
        SLOT(ProjectLifecycle, ChangeDrawOrder, F),
        SLOT(ProjectLifecycle, GetVisibleRulerSetting, F),
        SLOT(ProjectLifecycle, SetVisibleRuler, F),
        SLOT(ProjectLifecycle, UpdateRulerMenuChecks, F),
        SLOT(ProjectLifecycle, FillSelectByObjectTypeList, F),
        SLOT(ProjectLifecycle, SetRulerSnap, F),
        SLOT(ProjectLifecycle, CleanProjectFigures, F),
        SLOT(ProjectLifecycle, PruneProjectInventory, F),
        SLOT(ProjectLifecycle, SaveProjectInventory, F),
        SLOT(ProjectLifecycle, DeleteRuler, F),
        SLOT(ProjectLifecycle, GetPreviousNonRulerEntity, F),
        SLOT(ProjectLifecycle, GetCurrentSetupCode, F),
        SLOT(ProjectLifecycle, SetPageCountLabels, F),
        SLOT(ProjectLifecycle, ResetPropertiesScrollPosition, F),
        SLOT(ProjectLifecycle, UpdatePropertiesScrollBar, F),
        SLOT(ProjectLifecycle, DeletePageBackgroundImages, F),
        SLOT(ProjectLifecycle, AlignBackgroundImagesWithPages, F),
        SLOT(ProjectLifecycle, CanvasView, F),
        SLOT(ProjectLifecycle, RedrawCanvas, F),
        SLOT(ProjectLifecycle, SavePageView, F),
        SLOT(ProjectLifecycle, EndCurrentTool, F),
        SLOT(ProjectLifecycle, RegisterToolStyles, F),
        // Start-up's steps.
        SLOT(StartupSteps, ClearOrganizerLists, F),
        SLOT(StartupSteps, SetInventoryCategoryNames, F),
        SLOT(StartupSteps, InitializeCategoryTable, F),
        SLOT(StartupSteps, InitLibraryLayout, F),
        SLOT(StartupSteps, InitializeDrawingToolValues, F),
        SLOT(StartupSteps, BuildHatchPatternTable, F),
        SLOT(StartupSteps, LoadPenStyleTable, F),
        SLOT(StartupSteps, ApplyKeptDrawingToolSettings, F),
        SLOT(StartupSteps, SetRotateToolbarImages, F),
        SLOT(StartupSteps, AssignMissingRecordIds, F),
        SLOT(StartupSteps, CreateMainWindow, F),
        SLOT(StartupSteps, BuildSecondaryWindowToolbar, F),
        SLOT(StartupSteps, EraseProjectInfo, F),
        SLOT(StartupSteps, SetMruMenuLineWriter, F),
        SLOT(StartupSteps, SetMruMenuLines, F),
        SLOT(StartupSteps, SetNewProjectMruMenuLines, F),
        SLOT(StartupSteps, RecentFileDisplayName, F),
        SLOT(StartupSteps, EnableDocumentCommands, F),
        SLOT(StartupSteps, InitializeDrawingToolCursor, F),
        SLOT(StartupSteps, SetScaleRatioCalculatorCaption, F),
        SLOT(StartupSteps, MergeDefaultWallSnapInfo, F),
        SLOT(StartupSteps, SetPanelControlsForeColor, F),
        SLOT(StartupSteps, PreloadPropertiesInventoryRows, F),
        SLOT(StartupSteps, SetEditMenuCaptions, F),
        SLOT(StartupSteps, SetMainLibraryColors, F),
        SLOT(StartupSteps, SetSubLibraryColors, F),
        SLOT(StartupSteps, ResetSelectionProperties, F),
        SLOT(StartupSteps, SetDefaultSymbolListFormats, F),
        SLOT(StartupSteps, LoadWallSnapInfo, F),
        SLOT(StartupSteps, SetRulerSnap, F),
        SLOT(StartupSteps, BuildSymbolLibraries, F),
        SLOT(StartupSteps, LoadFileProcedure, F),
        SLOT(StartupSteps, ResetProjectState, F),
        SLOT(StartupSteps, LoadDefaultNewProject, F),
        SLOT(StartupSteps, SetCurrentProjectFile, F),
        SLOT(StartupSteps, CurrentProjectFile, F),
        SLOT(StartupSteps, SetProjectFileVersion, F),
        SLOT(StartupSteps, DrawPageSelector, F),
        SLOT(StartupSteps, DrawPageOutline, F),
        SLOT(StartupSteps, PlacePageSelectThumbnails, F),
        SLOT(StartupSteps, UpdateRulerMenuChecks, F),
        SLOT(StartupSteps, SetKeyboardHookMonitoring, F),
        SLOT(StartupSteps, GetImportNewDatabasePath, F),
        SLOT(StartupSteps, SetImportNewDatabasePath, F),
        SLOT(StartupSteps, ImportInventory, F),
        SLOT(StartupSteps, ImportQuickLinks, F),
        // Rulers, placement, circuits.
        SLOT(RulerHooksSlots, SetRulerToolbarStates, F),
        SLOT(RulerHooksSlots, SpaceKeyDown, F),
        SLOT(RulerHooksSlots, SelectionChanged, F),
        SLOT(RulerSectionHookSlots, SetRotationAndPositionEnabled, P),
        SLOT(RulerSectionHookSlots, SetSizeButtonsEnabled, P),
        SLOT(RulerSectionHookSlots, ClearSymbolCursorFlags, P),
        SLOT(RulerSectionHookSlots, SetRulerPropertiesButtonPressed, P),
        SLOT(SymbolPlacementServices, Message, D),
        SLOT(SymbolPlacementServices, HideCanvasPointer, F),
        SLOT(SymbolPlacementServices, SelectedTreeNodeText, F),
        SLOT(SymbolPlacementServices, AttachDefaultInventory, P),
        SLOT(SymbolPlacementServices, ApplySymbolPenSize, P),
        SLOT(SymbolPlacementServices, CircuitSymbolPlaced, D),
        SLOT(CircuitTree, AddCircuitNode, F),
        SLOT(CircuitTree, SelectSubCategoryNode, F),
        SLOT(CircuitTree, SelectedNodeText, F),
        SLOT(CircuitTree, SelectedNodeTag, F),
        SLOT(CircuitTree, SetSelectedNodeText, F),
        SLOT(CircuitTree, DuplicateSelectedNode, F),
        SLOT(CircuitTree, RemoveSelectedNode, F),
        SLOT(CircuitTree, RenameCircuitNode, F),
        SLOT(CircuitTree, RemoveCircuitNode, F),
        SLOT(CircuitTree, RefreshCategoryNodes, F),
        SLOT(CircuitTree, ShowCircuitName, F),
        SLOT(CircuitTree, SetupPanelForSelection, F),
        SLOT(CircuitTree, Redraw, F),
        SLOT(NewCircuitDialog, OrganizerNames, F),
        SLOT(NewCircuitDialog, OrganizerCodes, F),
        SLOT(NewCircuitDialog, OpenLibraryManager, F),
        // Libraries, graphic objects, snippets, text boxes, drops and views.
        SLOT(LibraryPanels, BeginSymbolPlacement, F),
        SLOT(LibraryPanels, RemoveSymbolCursor, F),
        SLOT(LibraryPanels, EndCurrentTool, F),
        SLOT(LibraryPanels, ShowDrawingToolPrompt, F),
        SLOT(LibraryPanels, SetupDrawingToolProperties, F),
        SLOT(LibraryPanels, ClearSelection, F),
        SLOT(LibraryPanels, ReturnFocusToCanvas, F),
        SLOT(LibraryPanels, SelectedTreeNode, F),
        SLOT(LibraryPanels, MouseButtonDown, D),
        SLOT(LibraryPanels, ReadRememberedSize, F),
        SLOT(LibraryPanels, WriteRememberedSize, F),
        SLOT(LibraryPanels, RunCustomSizeDialog, D),
        SLOT(LibraryPanels, ShowMessage, F),
        SLOT(GraphicObjectHooks, LoadGraphicObjectProcedure, F),
        SLOT(GraphicObjectHooks, GraphicObjectFolder, F),
        SLOT(GraphicObjectServices, ChooseFile, F),
        SLOT(GraphicObjectServices, EnableMainWindow, F),
        SLOT(GraphicObjectServices, SelectedTreeNode, F),
        SLOT(GraphicObjectServices, RedrawCanvas, F),
        SLOT(GraphicObjectServices, Message, D),
        SLOT(GraphicObjectServices, PasteSnippetItems, F),
        SLOT(SnippetHooks, FindCircuitIndex, F),
        SLOT(SnippetHooks, CountCircuitsInCategory, F),
        SLOT(SnippetHooks, MaxCircuitsInCategory, F),
        SLOT(SnippetHooks, AddCircuit, F),
        SLOT(SnippetHooks, TurnTargetOn, F),
        SLOT(SnippetHooks, RefreshCategoryNodes, F),
        SLOT(SnippetHooks, ViewCenter, D),
        SLOT(TextBoxServices, AddUndoStep, F),
        SLOT(CanvasDropServices, SecondWindowTab, F),
        SLOT(CanvasDropServices, LibraryFolder, D),
        SLOT(CanvasDropServices, SelectedTreeNode, F),
        SLOT(CanvasDropServices, LoadGraphicObjectProcedure, F),
        SLOT(CanvasDropServices, LoadSmartBlockFile, F),
        SLOT(CanvasDropServices, AddUndoStep, F),
        SLOT(CanvasDropServices, SetupPropertiesForSelection, F),
        SLOT(CanvasDropServices, UpdateEditCommandStates, F),
        SLOT(CanvasViewServices, TakePreviewOff, F),
        SLOT(CanvasViewServices, PutPreviewBack, F),
        SLOT(CanvasViewServices, UpdateRulerGridVisibility, F),
        SLOT(CanvasOverlayServices, ZKeyHeld, F),
    };
}

// Single slots: a routine each.
std::vector<SlotRow> SingleSlots()
{
    return {
        {"WallUndoStepHook()", "", bool(WallUndoStepHook()), F},
        {"BuildCurvedWireHook()", "", bool(BuildCurvedWireHook()), F},
        {"CircuitIdColorPicker()", "", bool(CircuitIdColorPicker()), F},
        {"TileDragMainCategory()", "", bool(TileDragMainCategory()), F},
        {"EditStateChangedHook()", "", bool(EditStateChangedHook()), F},
        {"UpdateButtonChangedHook()", "", bool(UpdateButtonChangedHook()), F},
        {"ProjectLengthSettingsHook()", "", bool(ProjectLengthSettingsHook()), F},
        {"SubLibraryPanelDocumentHook()", "", bool(SubLibraryPanelDocumentHook()), F},
    };
}

std::vector<TableSize> TableSizes()
{
    return {SIZE(CanvasInput, CanvasInputServices),
            SIZE(DrawingToolHooks, DrawingToolHookSlots),
            SIZE(EditingHooks, EditingSteps),
            SIZE(RotateHooks, RotateSteps),
            SIZE(SelectionChangeHooks, SelectionChangeSteps),
            SIZE(UndoRestoreHooks, UndoHooks),
            SIZE(SelectAllHooks, SelectAllSteps),
            SIZE(Shell, ShellServices),
            SIZE(PageSettingsServices, PageSettingsHooks),
            SIZE(PageSelectorServices, PageSelectorHooks),
            SIZE(ProjectLifecycle, ProjectHooks),
            // Less the list of initialisers, which is no single slot.
            {"StartupSteps()",
             SlotsIn<StartupStepRoutines>() -
                 sizeof(std::vector<std::function<void()>>) / sizeof(std::function<void()>)},
            SIZE(RulerHooksSlots, RulerHooks),
            SIZE(RulerSectionHookSlots, RulerSectionHooks),
            SIZE(SymbolPlacementServices, SymbolPlacementHooks),
            SIZE(CircuitTree, CircuitTreeHooks),
            SIZE(NewCircuitDialog, NewCircuitDialogHooks),
            SIZE(LibraryPanels, LibraryPanelServices),
            SIZE(GraphicObjectHooks, GraphicObjectSteps),
            SIZE(GraphicObjectServices, GraphicObjectFileHooks),
            SIZE(SnippetHooks, SnippetPasteSteps),
            SIZE(TextBoxServices, TextBoxHooks),
            SIZE(CanvasDropServices, CanvasDropHooks),
            SIZE(CanvasViewServices, CanvasViewHooks),
            SIZE(CanvasOverlayServices, CanvasOverlayHooks)};
}

struct PendingSlot
{
    std::string table;
    std::string name;
    int subsystem = 0;
};

// The rows of docs/pending.md whose routine cell names slots: "`Table()`: `Slot`, `Slot`".
std::vector<PendingSlot> PendingSlots(QStringList &badRows)
{
    QFile file(QStringLiteral(KELVANE_TEST_DATA "/../../docs/pending.md"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        badRows << QStringLiteral("docs/pending.md cannot be read");
        return {};
    }
    static const QRegularExpression table(QStringLiteral("^`(\\w+\\(\\))`:(.*)$"));
    static const QRegularExpression name(QStringLiteral("`(\\w+)`"));
    std::vector<PendingSlot> slots;
    bool inTable = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.startsWith(u'|')) {
            inTable = false;
            continue;
        }
        const QStringList cells = line.split(u'|');
        if (cells.size() < 4 || cells[1].trimmed() == QLatin1String("waits for") ||
            cells[1].trimmed().startsWith(u'-')) {
            inTable = true;
            continue;
        }
        if (!inTable)
            continue;
        // Every row waits for one of the subsystems still to come.
        const QStringList waits = cells[1].split(u',');
        int first = 0;
        for (const QString &w : waits) {
            const int n = w.trimmed().toInt();
            if (n < 8 || n > 13)
                badRows << QStringLiteral("waits for no subsystem 8-13: ") + line;
            if (!first)
                first = n;
        }
        const QRegularExpressionMatch m = table.match(cells[2].trimmed());
        if (!m.hasMatch())
            continue;
        auto it = name.globalMatch(m.captured(2));
        while (it.hasNext())
            slots.push_back(
                {m.captured(1).toStdString(), it.next().captured(1).toStdString(), first});
    }
    return slots;
}

TEST_F(ComposedProgram, EverySlotIsFilledOrWaitsForItsSubsystem)
{
    std::vector<SlotRow> rows = AllSlots();
    std::map<std::string, size_t> listed;
    for (const SlotRow &r : rows)
        ++listed[r.table];
    for (const TableSize &t : TableSizes())
        EXPECT_EQ(listed[t.table], t.slots)
            << t.table << ": a slot is missing from the table of this test";
    for (const SlotRow &r : SingleSlots())
        rows.push_back(r);

    QStringList badRows;
    const std::vector<PendingSlot> pending = PendingSlots(badRows);
    EXPECT_TRUE(badRows.isEmpty()) << badRows.join(u'\n').toStdString();
    std::set<std::string> pendingNames;
    for (const PendingSlot &p : pending)
        pendingNames.insert(p.table + " " + p.name);

    std::set<std::string> known;
    for (const SlotRow &r : rows) {
        const std::string id = r.table + " " + r.name;
        known.insert(id);
        const bool listedPending = pendingNames.count(id) != 0;
        switch (r.expect) {
        case Expect::Filled:
            EXPECT_TRUE(r.filled) << id << " is left empty";
            EXPECT_FALSE(listedPending) << id << " is filled but docs/pending.md lists it";
            break;
        case Expect::Pending:
            EXPECT_FALSE(r.filled) << id << " is filled: mark it so here and in docs/pending.md";
            EXPECT_TRUE(listedPending) << id << " is empty and missing from docs/pending.md";
            break;
        case Expect::OwnDefault:
            EXPECT_FALSE(r.filled) << id << " is filled: mark it so here";
            EXPECT_FALSE(listedPending) << id << " waits for nothing";
            break;
        }
    }
    for (const PendingSlot &p : pending)
        EXPECT_TRUE(known.count(p.table + " " + p.name))
            << "docs/pending.md names " << p.table << " " << p.name << ", which is no slot";
}

} // namespace
