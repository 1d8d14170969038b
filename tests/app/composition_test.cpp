// Every slot through which a lower layer reaches a higher one is filled by the program's own
// composition, or waits for a subsystem still to come and is listed in docs/pending.md with it.
// The table below names each slot and what it is: a slot added to a table, a slot left empty by
// mistake, a row in docs/pending.md for a slot that is filled, all fail here.
#include "background/backgroundimageeditorstate.h"
#include "background/scaleratio.h"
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
#include "plan/circuits.h"
#include "plan/frmcircuitidproperties.h"
#include "plan/frmnewcircuit.h"
#include "plan/rulers.h"
#include "plan/rulersection.h"
#include "plan/symbolplacement.h"
#include "plan/wallopenings.h"
#include "properties/inventorysection.h"
#include "properties/propertiespanel.h"
#include "support/testsupport.h"

#include <QDir>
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

template <typename T> constexpr size_t SlotsIn()
{
    return sizeof(T) / sizeof(std::function<void()>);
}

#define HOOK(table, member, expect)                                                                \
    SlotRow                                                                                        \
    {                                                                                              \
#table "()", #member, bool(table().member), expect                                         \
    }

std::vector<SlotRow> AllSlots()
{
    return {
        // The canvas's mouse and key input.
        HOOK(CanvasInput, SetRulerSnap, F),
        HOOK(CanvasInput, IsPointOnRuler, F),
        HOOK(CanvasInput, IsRulerVisible, F),
        HOOK(CanvasInput, ShowCanvasContextMenu, F),
        HOOK(CanvasInput, RecordEditorOpen, F),
        HOOK(CanvasInput, SelectPropertiesTab, F),
        HOOK(CanvasInput, SymbolPlacementSelected, F),
        HOOK(CanvasInput, SymbolCursorFollows, F),
        HOOK(CanvasInput, AddNewSymbol, F),
        HOOK(CanvasInput, MoveNewSymbol, F),
        HOOK(CanvasInput, OpenSmartBlockEditor, F),
        HOOK(CanvasInput, ClearSelection, F),
        HOOK(CanvasInput, AddToSelection, F),
        HOOK(CanvasInput, ToggleInSelection, F),
        HOOK(CanvasInput, SelectWindow, F),
        HOOK(CanvasInput, SelectionChanged, F),
        HOOK(CanvasInput, DragGrip, F),
        HOOK(CanvasInput, MoveSelectionWithMouse, F),
        HOOK(CanvasInput, RotateSelectionWithMouse, F),
        HOOK(CanvasInput, InsertPolylineVertex, F),
        HOOK(CanvasInput, DeletePolylineVertex, F),
        HOOK(CanvasInput, DeleteSelection, F),
        HOOK(CanvasInput, RotateWithKey, F),
        HOOK(CanvasInput, MoveSelectionWithKey, F),
        HOOK(CanvasInput, RulerSelected, F),
        // The drawing tools.
        HOOK(DrawingToolHooks, AddUndoStep, F),
        HOOK(DrawingToolHooks, FinishWireFigure, F),
        HOOK(DrawingToolHooks, CountSweepingWire, F),
        HOOK(DrawingToolHooks, ApplyScaleRatio, F),
        HOOK(DrawingToolHooks, DynamicSymbolSizeMeasured, F),
        HOOK(DrawingToolHooks, RemoveSymbolCursor, F),
        HOOK(DrawingToolHooks, SymbolPlacementInteractType, F),
        HOOK(DrawingToolHooks, SymbolLibraryText, F),
        HOOK(DrawingToolHooks, ResetSelectionProperties, F),
        HOOK(DrawingToolHooks, SetupPropertiesFromTreeNode, F),
        HOOK(DrawingToolHooks, SetScaleRatioCalculatorText, F),
        HOOK(DrawingToolHooks, SetScaleRatioCalculatorCaption, F),
        HOOK(DrawingToolHooks, SelectedTreeSubCategory, F),
        HOOK(DrawingToolHooks, SelectedTreeNodeText, F),
        // Editing of the selection.
        HOOK(EditingHooks, GetSelectedRulerIndex, F),
        HOOK(EditingHooks, IsRulerLocked, F),
        HOOK(EditingHooks, TurnToWallWhileDragged, F),
        HOOK(EditingHooks, SnapAfterDrop, F),
        HOOK(EditingHooks, RescaleEntities, F),
        HOOK(EditingHooks, ResetSelectionProperties, F),
        HOOK(EditingHooks, AddCategoryTreeNodes, F),
        HOOK(EditingHooks, SelectedTreeNodeText, F),
        HOOK(EditingHooks, IncompatibleCategoryText, F),
        HOOK(EditingHooks, CursorPoint, D),
        HOOK(EditingHooks, MessageBoxShowing, F),
        HOOK(EditingHooks, LeftButtonDown, F),
        HOOK(EditingHooks, KeyDown, F),
        HOOK(EditingHooks, IsCategoryVisible, F),
        HOOK(EditingHooks, IsCategoryLocked, F),
        HOOK(EditingHooks, IsCircuitShowingWires, F),
        HOOK(EditingHooks, ApplyLayerStateBits, F),
        HOOK(EditingHooks, SelectionScaleMode, P),
        HOOK(EditingHooks, SetSizeCaption, P),
        HOOK(EditingHooks, SetImageFileCaption, P),
        HOOK(EditingHooks, SetScaleSliderAndCaption, P),
        HOOK(EditingHooks, ChoosePictureFile, D),
        HOOK(EditingHooks, RenderPdfPageForImage, F),
        HOOK(EditingHooks, GetRulerSetting, F),
        HOOK(EditingHooks, SetRulerSizeText, F),
        HOOK(EditingHooks, SelectionSpansCategories, F),
        // Turning.
        HOOK(RotateHooks, DimensionToolActive, F),
        HOOK(RotateHooks, AdjustableDimensionPreview, F),
        HOOK(RotateHooks, RotateDimensionPreview, F),
        HOOK(RotateHooks, SymbolPlacementPending, F),
        HOOK(RotateHooks, RotateSymbolCursor, F),
        // After every change of the working selection.
        HOOK(SelectionChangeHooks, SyncTreeToSelection, F),
        HOOK(SelectionChangeHooks, SelectionToSetupCode, F),
        HOOK(SelectionChangeHooks, SetupPropertiesWindow, F),
        // Undo and redo.
        HOOK(UndoRestoreHooks, RestoreCircuitRecord, F),
        HOOK(UndoRestoreHooks, RecountCircuits, F),
        // The main window's commands.
        // Pages.
        HOOK(PageSettingsServices, ChoosePaper, F),
        HOOK(PageSettingsServices, ChoosePageGrid, D),
        HOOK(PageSettingsServices, RebuildRulersForPaper, F),
        HOOK(PageSettingsServices, ZoomExtents, F),
        HOOK(PageSelectorServices, ZoomToPageRect, F),
        HOOK(PageSelectorServices, BackgroundImagePanel, F),
        HOOK(PageSelectorServices, DrawingToolOrSymbolActive, F),
        HOOK(PageSelectorServices, ShowCanvasToolTip, F),
        HOOK(PageSelectorServices, HideCanvasToolTip, F),
        HOOK(PageSelectorServices, ShowStatusText, F),
        // The scale ratio.
        HOOK(ScaleRatioHooks, RunScaleRatioDialog, D),
        HOOK(ScaleRatioHooks, AskReferenceDistance, D),
        HOOK(ScaleRatioHooks, RefreshScaleRatioSection, P),
        HOOK(ScaleRatioHooks, SetCalculatorButtonCaption, P),
        HOOK(ScaleRatioHooks, SetCalculatorResultText, P),
        HOOK(ScaleRatioHooks, ShowScaleRatioStatus, F),
        // The properties panel's inventory section.
        HOOK(InventorySectionHookSlots, SelectInventoryItem, F),
        HOOK(InventorySectionHookSlots, BrowseInventoryGroup, P),
        HOOK(InventorySectionHookSlots, EditProjectItem, F),
        // The project's life cycle.
        HOOK(ProjectLifecycle, ClearSubLibrarySymbols, F),
        HOOK(ProjectLifecycle, ClearProjectInventory, F),
        HOOK(ProjectLifecycle, ResetSelectionProperties, F),
        HOOK(ProjectLifecycle, ClearProjectTree, F),
        HOOK(ProjectLifecycle, ClearMainLibrary, F),
        HOOK(ProjectLifecycle, SetupPropertiesWindow, F),
        HOOK(ProjectLifecycle, RefreshPropertiesPanel, F),
        HOOK(ProjectLifecycle, LoadLibraryOrganizerList, F),
        HOOK(ProjectLifecycle, StoreRulerPositions, F),
        HOOK(ProjectLifecycle, SaveRulerSettings, F),
        HOOK(ProjectLifecycle, AddCategoryTreeNodes, F),
        HOOK(ProjectLifecycle, EnableDocumentCommands, F),
        HOOK(ProjectLifecycle, ResetUndoHistory, F),
        HOOK(ProjectLifecycle, BuildTreeFromDocument, F),
        HOOK(ProjectLifecycle, LoadProjectInventory, F),
        HOOK(ProjectLifecycle, RemoveInvalidSymboldbInfoArrayIndexs, F),
        HOOK(ProjectLifecycle, LoadRulerSettings, F),
        HOOK(ProjectLifecycle, BuildPageRuler, F),
        HOOK(ProjectLifecycle, BuildFloorPlanRuler, F),
        HOOK(ProjectLifecycle, ShowScaleRatioStatus, F),
        HOOK(ProjectLifecycle, SelectionToSetupCode, F),
        HOOK(ProjectLifecycle, SelectFloorPlanTreeNode, F),
        HOOK(ProjectLifecycle, UpdateEditCommandStates, F),
        HOOK(ProjectLifecycle, RefreshSelectionTextBoxes, F),
        HOOK(ProjectLifecycle, AddObjectToSelectionSet, F),
        HOOK(ProjectLifecycle, ChangeDrawOrder, F),
        HOOK(ProjectLifecycle, GetVisibleRulerSetting, F),
        HOOK(ProjectLifecycle, SetVisibleRuler, F),
        HOOK(ProjectLifecycle, UpdateRulerMenuChecks, F),
        HOOK(ProjectLifecycle, FillSelectByObjectTypeList, F),
        HOOK(ProjectLifecycle, SetRulerSnap, F),
        HOOK(ProjectLifecycle, CleanProjectFigures, F),
        HOOK(ProjectLifecycle, PruneProjectInventory, F),
        HOOK(ProjectLifecycle, SaveProjectInventory, F),
        HOOK(ProjectLifecycle, DeleteRuler, F),
        HOOK(ProjectLifecycle, GetPreviousNonRulerEntity, F),
        HOOK(ProjectLifecycle, GetCurrentSetupCode, F),
        HOOK(ProjectLifecycle, SetPageCountLabels, F),
        HOOK(ProjectLifecycle, ResetPropertiesScrollPosition, F),
        HOOK(ProjectLifecycle, UpdatePropertiesScrollBar, F),
        HOOK(ProjectLifecycle, DeletePageBackgroundImages, F),
        HOOK(ProjectLifecycle, AlignBackgroundImagesWithPages, F),
        HOOK(ProjectLifecycle, CanvasView, F),
        HOOK(ProjectLifecycle, RedrawCanvas, F),
        HOOK(ProjectLifecycle, SavePageView, F),
        HOOK(ProjectLifecycle, EndCurrentTool, F),
        HOOK(ProjectLifecycle, RegisterToolStyles, F),
        // Start-up's steps.
        HOOK(StartupSteps, ClearOrganizerLists, F),
        HOOK(StartupSteps, SetInventoryCategoryNames, F),
        HOOK(StartupSteps, InitializeCategoryTable, F),
        HOOK(StartupSteps, InitLibraryLayout, F),
        HOOK(StartupSteps, InitializeDrawingToolValues, F),
        HOOK(StartupSteps, BuildHatchPatternTable, F),
        HOOK(StartupSteps, LoadPenStyleTable, F),
        HOOK(StartupSteps, ApplyKeptDrawingToolSettings, F),
        HOOK(StartupSteps, SetRotateToolbarImages, F),
        HOOK(StartupSteps, AssignMissingRecordIds, F),
        HOOK(StartupSteps, CreateMainWindow, F),
        HOOK(StartupSteps, BuildSecondaryWindowToolbar, F),
        HOOK(StartupSteps, EraseProjectInfo, F),
        HOOK(StartupSteps, SetMruMenuLineWriter, F),
        HOOK(StartupSteps, SetMruMenuLines, F),
        HOOK(StartupSteps, SetNewProjectMruMenuLines, F),
        HOOK(StartupSteps, RecentFileDisplayName, F),
        HOOK(StartupSteps, EnableDocumentCommands, F),
        HOOK(StartupSteps, InitializeDrawingToolCursor, F),
        HOOK(StartupSteps, SetScaleRatioCalculatorCaption, F),
        HOOK(StartupSteps, MergeDefaultWallSnapInfo, F),
        HOOK(StartupSteps, SetPanelControlsForeColor, F),
        HOOK(StartupSteps, PreloadPropertiesInventoryRows, F),
        HOOK(StartupSteps, SetEditMenuCaptions, F),
        HOOK(StartupSteps, SetMainLibraryColors, F),
        HOOK(StartupSteps, SetSubLibraryColors, F),
        HOOK(StartupSteps, ResetSelectionProperties, F),
        HOOK(StartupSteps, SetDefaultSymbolListFormats, F),
        HOOK(StartupSteps, LoadWallSnapInfo, F),
        HOOK(StartupSteps, SetRulerSnap, F),
        HOOK(StartupSteps, BuildSymbolLibraries, F),
        HOOK(StartupSteps, LoadFileProcedure, F),
        HOOK(StartupSteps, ResetProjectState, F),
        HOOK(StartupSteps, LoadDefaultNewProject, F),
        HOOK(StartupSteps, SetCurrentProjectFile, F),
        HOOK(StartupSteps, CurrentProjectFile, F),
        HOOK(StartupSteps, SetProjectFileVersion, F),
        HOOK(StartupSteps, DrawPageSelector, F),
        HOOK(StartupSteps, DrawPageOutline, F),
        HOOK(StartupSteps, PlacePageSelectThumbnails, F),
        HOOK(StartupSteps, UpdateRulerMenuChecks, F),
        HOOK(StartupSteps, SetKeyboardHookMonitoring, F),
        HOOK(StartupSteps, GetImportNewDatabasePath, F),
        HOOK(StartupSteps, SetImportNewDatabasePath, F),
        HOOK(StartupSteps, ImportInventory, F),
        HOOK(StartupSteps, ImportQuickLinks, F),
        // Rulers, placement, circuits.
        HOOK(RulerHooksSlots, SetRulerToolbarStates, F),
        HOOK(RulerHooksSlots, SpaceKeyDown, F),
        HOOK(RulerHooksSlots, SelectionChanged, F),
        HOOK(RulerSectionHookSlots, SetRulerPropertiesButtonPressed, P),
        // The properties panel.
        HOOK(PropertiesPanelHookSlots, BackgroundImagePanel, F),
        HOOK(PropertiesPanelHookSlots, SetBackgroundImageSectionEnabled, F),
        HOOK(PropertiesPanelHookSlots, SetupPropertiesFromTreeNode, F),
        HOOK(PropertiesPanelHookSlots, ChosenTreeNode, F),
        HOOK(PropertiesPanelHookSlots, ChooseParentTreeNode, F),
        HOOK(PropertiesPanelHookSlots, GatherSelectionProperties, F),
        HOOK(SymbolPlacementServices, Message, D),
        HOOK(SymbolPlacementServices, HideCanvasPointer, F),
        HOOK(SymbolPlacementServices, SelectedTreeNodeText, F),
        HOOK(SymbolPlacementServices, AttachDefaultInventory, F),
        HOOK(SymbolPlacementServices, ApplySymbolPenSize, F),
        HOOK(SymbolPlacementServices, CircuitSymbolPlaced, D),
        HOOK(CircuitTree, AddCircuitNode, F),
        HOOK(CircuitTree, SelectSubCategoryNode, F),
        HOOK(CircuitTree, SelectedNodeText, F),
        HOOK(CircuitTree, SelectedNodeTag, F),
        HOOK(CircuitTree, SetSelectedNodeText, F),
        HOOK(CircuitTree, DuplicateSelectedNode, F),
        HOOK(CircuitTree, RemoveSelectedNode, F),
        HOOK(CircuitTree, RenameCircuitNode, F),
        HOOK(CircuitTree, RemoveCircuitNode, F),
        HOOK(CircuitTree, RefreshCategoryNodes, F),
        HOOK(CircuitTree, ShowCircuitName, F),
        HOOK(CircuitTree, SetupPanelForSelection, F),
        HOOK(CircuitTree, Redraw, F),
        HOOK(NewCircuitDialog, OrganizerNames, F),
        HOOK(NewCircuitDialog, OrganizerCodes, F),
        HOOK(NewCircuitDialog, OpenLibraryManager, F),
        // Libraries, graphic objects, snippets, text boxes, drops and views.
        HOOK(LibraryPanels, SetupDrawingToolProperties, F),
        HOOK(LibraryPanels, SelectedTreeNode, F),
        HOOK(LibraryPanels, MouseButtonDown, D),
        HOOK(LibraryPanels, RunCustomSizeDialog, D),
        HOOK(GraphicObjectHooks, LoadGraphicObjectProcedure, F),
        HOOK(GraphicObjectHooks, GraphicObjectFolder, F),
        HOOK(GraphicObjectServices, ChooseFile, F),
        HOOK(GraphicObjectServices, EnableMainWindow, F),
        HOOK(GraphicObjectServices, SelectedTreeNode, F),
        HOOK(GraphicObjectServices, RedrawCanvas, F),
        HOOK(GraphicObjectServices, Message, D),
        HOOK(GraphicObjectServices, PasteSnippetItems, F),
        HOOK(SnippetHooks, FindCircuitIndex, F),
        HOOK(SnippetHooks, CountCircuitsInCategory, F),
        HOOK(SnippetHooks, MaxCircuitsInCategory, F),
        HOOK(SnippetHooks, AddCircuit, F),
        HOOK(SnippetHooks, TurnTargetOn, F),
        HOOK(SnippetHooks, RefreshCategoryNodes, F),
        HOOK(SnippetHooks, ViewCenter, D),
        HOOK(TextBoxServices, AddUndoStep, F),
        HOOK(CanvasDropServices, SecondWindowTab, F),
        HOOK(CanvasDropServices, LibraryFolder, D),
        HOOK(CanvasDropServices, SelectedTreeNode, F),
        HOOK(CanvasDropServices, LoadGraphicObjectProcedure, F),
        HOOK(CanvasDropServices, LoadSmartBlockFile, F),
        HOOK(CanvasDropServices, AddUndoStep, F),
        HOOK(CanvasDropServices, SetupPropertiesForSelection, F),
        HOOK(CanvasDropServices, UpdateEditCommandStates, F),
        HOOK(CanvasViewServices, TakePreviewOff, F),
        HOOK(CanvasViewServices, PutPreviewBack, F),
        HOOK(CanvasViewServices, UpdateRulerGridVisibility, F),
        HOOK(CanvasOverlayServices, ZKeyHeld, F),
    };
}

// Single slots: a routine each.
std::vector<SlotRow> SingleSlots()
{
    return {
        {"BuildCurvedWireHook()", "", bool(BuildCurvedWireHook()), F},
        {"CircuitIdColorPicker()", "", bool(CircuitIdColorPicker()), F},
        {"TileDragMainCategory()", "", bool(TileDragMainCategory()), F},
        {"ProjectLengthSettingsHook()", "", bool(ProjectLengthSettingsHook()), F},
        {"SubLibraryPanelDocumentHook()", "", bool(SubLibraryPanelDocumentHook()), F},
        {"BackgroundImageEditorRunner()", "", bool(BackgroundImageEditorRunner()), F},
    };
}

// Every seam: its accessor, the header that declares it, and for a table how many slots its
// type holds (0 for a single slot).
struct Seam
{
    std::string table;
    std::string header;
    size_t count = 0;
};
#define SEAM(table, type, header)                                                                  \
    Seam                                                                                           \
    {                                                                                              \
#table "()", header, SlotsIn < type>()                                                     \
    }

std::vector<Seam> Seams()
{
    return {
        // Less the two listener lists, which are no single slots.
        {"StartupSteps()", "src/core/startup.h",
         (sizeof(StartupStepRoutines) - 2 * sizeof(std::vector<std::function<void()>>)) /
             sizeof(std::function<void()>)},
        {"ProjectLengthSettingsHook()", "src/core/frmcustomsymbolsize.h"},
        {"SubLibraryPanelDocumentHook()", "src/core/frmcustomsymbolsize.h"},
        SEAM(ProjectLifecycle, ProjectHooks, "src/document/projecthooks.h"),
        SEAM(PageSettingsServices, PageSettingsHooks, "src/document/pagesettings.h"),
        SEAM(PageSelectorServices, PageSelectorHooks, "src/document/pageselector.h"),
        SEAM(CanvasInput, CanvasInputServices, "src/canvas/canvasinput.h"),
        SEAM(DrawingToolHooks, DrawingToolHookSlots, "src/canvas/drawingtools.h"),
        SEAM(TextBoxServices, TextBoxHooks, "src/canvas/textboxes.h"),
        SEAM(CanvasDropServices, CanvasDropHooks, "src/canvas/canvasdrop.h"),
        SEAM(CanvasViewServices, CanvasViewHooks, "src/canvas/canvasviews.h"),
        SEAM(CanvasOverlayServices, CanvasOverlayHooks, "src/canvas/canvasoverlay.h"),
        {"BuildCurvedWireHook()", "src/canvas/textboxselection.h"},
        SEAM(EditingHooks, EditingSteps, "src/editing/editinghooks.h"),
        SEAM(RotateHooks, RotateSteps, "src/editing/rotateselection.h"),
        SEAM(SelectionChangeHooks, SelectionChangeSteps, "src/editing/selection.h"),
        SEAM(UndoRestoreHooks, UndoHooks, "src/editing/undohistory.h"),
        SEAM(GraphicObjectHooks, GraphicObjectSteps, "src/editing/graphicobjectinsert.h"),
        SEAM(SnippetHooks, SnippetPasteSteps, "src/editing/snippethooks.h"),
        SEAM(RulerHooksSlots, RulerHooks, "src/plan/rulers.h"),
        SEAM(RulerSectionHookSlots, RulerSectionHooks, "src/plan/rulersection.h"),
        SEAM(PropertiesPanelHookSlots, PropertiesPanelHooks, "src/properties/propertiespanel.h"),
        SEAM(SymbolPlacementServices, SymbolPlacementHooks, "src/plan/symbolplacement.h"),
        SEAM(CircuitTree, CircuitTreeHooks, "src/plan/circuits.h"),
        SEAM(NewCircuitDialog, NewCircuitDialogHooks, "src/plan/frmnewcircuit.h"),
        {"CircuitIdColorPicker()", "src/plan/frmcircuitidproperties.h"},
        SEAM(LibraryPanels, LibraryPanelServices, "src/libraries/librarypanels.h"),
        SEAM(GraphicObjectServices, GraphicObjectFileHooks, "src/libraries/graphicobjects.h"),
        {"TileDragMainCategory()", "src/libraries/librarytilepanels.h"},
        {"BackgroundImageEditorRunner()", "src/background/backgroundimageeditorstate.h"},
        SEAM(ScaleRatioHooks, ScaleRatioSlots, "src/background/scaleratio.h"),
        SEAM(InventorySectionHookSlots, InventorySectionHooks, "src/properties/inventorysection.h"),
    };
}

// Each slot, filled or not: "Table() Slot" (a single slot: "Table() ").
std::map<std::string, bool> SlotStates()
{
    std::map<std::string, bool> states;
    for (const std::vector<SlotRow> &rows : {AllSlots(), SingleSlots()})
        for (const SlotRow &r : rows)
            states[r.table + " " + r.name] = r.filled;
    return states;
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
    QFile file(testsupport::sourcePath(QStringLiteral("docs/pending.md")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        badRows << QStringLiteral("docs/pending.md cannot be read");
        return {};
    }
    static const QRegularExpression table(QStringLiteral("^`(\\w+\\(\\))`:(.*)$"));
    static const QRegularExpression name(QStringLiteral("`(\\w+)`"));
    std::vector<PendingSlot> found;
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
            found.push_back(
                {m.captured(1).toStdString(), it.next().captured(1).toStdString(), first});
    }
    return found;
}

TEST_F(ComposedProgram, EverySlotIsFilledOrWaitsForItsSubsystem)
{
    std::vector<SlotRow> rows = AllSlots();
    std::map<std::string, size_t> listed;
    for (const SlotRow &r : rows)
        ++listed[r.table];
    for (const Seam &s : Seams())
        if (s.count > 0)
            EXPECT_EQ(listed[s.table], s.count)
                << s.table << ": a slot is missing from the table of this test";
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

namespace {

// Which parts of the composition fill each slot, each part run alone on emptied tables.
std::map<std::string, std::vector<std::string>>
SlotOwners(const std::vector<HookInstaller> &installers)
{
    std::map<std::string, std::vector<std::string>> owners;
    for (const HookInstaller &installer : installers) {
        ResetProgramHooks();
        installer.Install();
        for (const auto &[id, filled] : SlotStates())
            if (filled)
                owners[id].push_back(installer.Name);
    }
    return owners;
}

// "Table() Slot is filled by A and B" for every slot more than one part fills: the later fill
// would overwrite or wrap the earlier one.
QStringList FilledTwice(const std::map<std::string, std::vector<std::string>> &owners)
{
    QStringList faults;
    for (const auto &[id, names] : owners)
        if (names.size() > 1) {
            QStringList who;
            for (const std::string &n : names)
                who << QString::fromStdString(n);
            faults << QString::fromStdString(id) + QStringLiteral(" is filled by ") +
                          who.join(QStringLiteral(" and "));
        }
    return faults;
}

QString ReadSource(const std::string &path)
{
    QFile file(testsupport::sourcePath(QString::fromStdString(path)));
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll())
                                                            : QString();
}

// The "How the layers call up" table: each seam, where it is declared and which parts of the
// composition fill it.
QString SeamTable(const std::map<std::string, std::vector<std::string>> &owners)
{
    QString text = QStringLiteral("| seam | declared in | filled by (src/app) |\n|---|---|---|\n");
    for (const Seam &s : Seams()) {
        std::set<std::string> fillers;
        for (const auto &[id, names] : owners)
            if (id.rfind(s.table + " ", 0) == 0)
                fillers.insert(names.begin(), names.end());
        QStringList who;
        for (const std::string &n : fillers)
            who << QStringLiteral("`%1`").arg(QString::fromStdString(n));
        text += QStringLiteral("| `%1` | %2 | %3 |\n")
                    .arg(QString::fromStdString(s.table), QString::fromStdString(s.header),
                         who.isEmpty() ? QStringLiteral("(nothing yet)") : who.join(u", "));
    }
    return text;
}

} // namespace

TEST_F(ComposedProgram, EachSlotIsFilledByOnePartOfTheCompositionAndByNothingElse)
{
    // What the running program holds: nothing after the composition filled a slot.
    const std::map<std::string, bool> running = SlotStates();
    InstallProgramHooks();
    const std::map<std::string, bool> installed = SlotStates();
    for (const auto &[id, filled] : running)
        EXPECT_EQ(filled, installed.at(id))
            << id
            << (filled ? " is filled outside the composition root"
                       : " is emptied outside the composition root");

    const std::map<std::string, std::vector<std::string>> owners =
        SlotOwners(ProgramHookInstallers());
    EXPECT_TRUE(FilledTwice(owners).isEmpty()) << FilledTwice(owners).join(u'\n').toStdString();
    for (const auto &[id, filled] : installed)
        EXPECT_EQ(filled, owners.count(id) != 0) << id << ": filled only by the parts together";

    // Installing twice gives the same program: no list grows, no slot changes.
    InstallProgramHooks();
    const size_t lists[] = {StartupSteps().InitializeGlobalValues.size(),
                            StartupSteps().MainWindowCreated.size()};
    InstallProgramHooks();
    EXPECT_EQ(StartupSteps().InitializeGlobalValues.size(), lists[0]);
    EXPECT_EQ(StartupSteps().MainWindowCreated.size(), lists[1]);
    EXPECT_EQ(SlotStates(), installed);

    // No part keeps what a slot held before to call it from its own fill.
    static const QRegularExpression wrap(
        QStringLiteral("\\[\\s*\\w+\\s*=\\s*\\w+\\(\\)\\.\\w+|=\\s*\\w+\\(\\)\\.\\w+;\\s*\\n\\s*"
                       "\\w+\\(\\)\\.\\w+\\s*=\\s*\\["));
    for (const QString &file : QDir(testsupport::sourcePath(QStringLiteral("src/app")))
                                   .entryList({QStringLiteral("*.cpp")}, QDir::Files))
        EXPECT_FALSE(ReadSource("src/app/" + file.toStdString()).contains(wrap))
            << "src/app/" << file.toStdString() << " wraps a slot's earlier filling";
}

TEST(CompositionCheck, ASlotFilledByTwoPartsIsReported)
{
    testsupport::ScopedOverride<UndoHooks> undo{UndoRestoreHooks()};
    const std::vector<HookInstaller> twice{
        {"First", [] { UndoRestoreHooks().RecountCircuits = [](const QStringList &) {}; }},
        {"Second", [] { UndoRestoreHooks().RecountCircuits = [](const QStringList &) {}; }},
        {"Other",
         [] {
             UndoRestoreHooks().RestoreCircuitRecord = [](const UndoRecord &, int32_t, int32_t) {
                 return ErrorResult();
             };
         }},
    };
    EXPECT_EQ(FilledTwice(SlotOwners(twice)),
              QStringList{"UndoRestoreHooks() RecountCircuits is filled by First and Second"});
    InstallProgramHooks();
}

TEST(CompositionCheck, TheLayersDocumentNamesEverySeamAndWhoFillsIt)
{
    for (const Seam &s : Seams())
        EXPECT_TRUE(ReadSource(s.header).contains(QString::fromStdString(s.table)))
            << s.header << " declares no " << s.table;
    const QString expected = SeamTable(SlotOwners(ProgramHookInstallers()));
    InstallProgramHooks();
    const QString doc = ReadSource("docs/layers.md");
    const QString begin =
        QStringLiteral("<!-- seams: checked by tests/app/composition_test.cpp -->\n");
    const qsizetype from = doc.indexOf(begin);
    const qsizetype to = doc.indexOf(QStringLiteral("<!-- end of seams -->"));
    ASSERT_TRUE(from >= 0 && to > from) << "docs/layers.md has no seam table";
    EXPECT_EQ(doc.mid(from + begin.size(), to - from - begin.size()), expected)
        << "docs/layers.md, the seam table should read:\n"
        << expected.toStdString();
}
