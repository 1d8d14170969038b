// Every slot through which a lower layer reaches a higher one is filled by the program's own
// composition, or waits for a subsystem still to come and is listed in docs/pending.md with it.
// The table below names each slot and what it is: a slot added to a table, a slot left empty by
// mistake, a row in docs/pending.md for a slot that is filled, all fail here.
#include "background/backgroundimageeditorstate.h"
#include "background/scaleratio.h"
#include "canvas/canvasdrop.h"
#include "canvas/canvasinput.h"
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
#include "plan/symbolplacement.h"
#include "plan/wallopenings.h"
#include "properties/inventorysection.h"
#include "properties/propertiespanel.h"
#include "reports/reportservices.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

namespace {

// Filled: the composition fills it. Pending: empty until its subsystem comes (docs/pending.md
// names it).
enum class Expect { Filled, Pending };
// A one-letter name keeps each row of the table short.
constexpr Expect F = Expect::Filled;
// No slot waits today; one that does is marked P.
[[maybe_unused]] constexpr Expect P = Expect::Pending;

// One slot. `table` is the accessor's text with "()", `name` is the member's name (empty for a
// single slot), and `filled` says whether the slot held a routine when the row was built.
struct SlotRow
{
    std::string table;
    std::string name;
    bool filled;
    Expect expect;
};

// Counts a table's slots by dividing its size by the size of one std::function<void()>. The count
// is right only when every member is such a function; a table of three of them gives 3. Seams
// works out StartupSlots and UndoRestoreSlots by hand because their listener vectors break this.
template <typename T> constexpr size_t SlotsIn()
{
    return sizeof(T) / sizeof(std::function<void()>);
}

// The macro turns table and member into text, so a row reads "CanvasInputSeam()" and
// "SetRulerSnap". bool(table().member) tests the std::function at the moment the row is built.
#define HOOK(table, member, expect)                                                                \
    SlotRow                                                                                        \
    {                                                                                              \
#table "()", #member, bool(table().member), expect                                         \
    }

// The rows are built anew on every call, so a call made after ResetProgramHooks or after a single
// installer shows the states of that moment. The first test compares the number of rows for each
// table with its SlotsIn count, so a member added to a table without a row here fails.
std::vector<SlotRow> AllSlots()
{
    return {
        // The canvas's mouse and key input.
        HOOK(CanvasInputSeam, SetRulerSnap, F),
        HOOK(CanvasInputSeam, IsPointOnRuler, F),
        HOOK(CanvasInputSeam, IsRulerVisible, F),
        HOOK(CanvasInputSeam, ShowCanvasContextMenu, F),
        HOOK(CanvasInputSeam, RecordEditorOpen, F),
        HOOK(CanvasInputSeam, SelectPropertiesTab, F),
        HOOK(CanvasInputSeam, SymbolPlacementSelected, F),
        HOOK(CanvasInputSeam, SymbolCursorFollows, F),
        HOOK(CanvasInputSeam, AddNewSymbol, F),
        HOOK(CanvasInputSeam, MoveNewSymbol, F),
        HOOK(CanvasInputSeam, OpenSmartBlockEditor, F),
        HOOK(CanvasInputSeam, ClearSelection, F),
        HOOK(CanvasInputSeam, AddToSelection, F),
        HOOK(CanvasInputSeam, ToggleInSelection, F),
        HOOK(CanvasInputSeam, SelectWindow, F),
        HOOK(CanvasInputSeam, SelectionChanged, F),
        HOOK(CanvasInputSeam, DragGrip, F),
        HOOK(CanvasInputSeam, MoveSelectionWithMouse, F),
        HOOK(CanvasInputSeam, RotateSelectionWithMouse, F),
        HOOK(CanvasInputSeam, InsertPolylineVertex, F),
        HOOK(CanvasInputSeam, DeletePolylineVertex, F),
        HOOK(CanvasInputSeam, DeleteSelection, F),
        HOOK(CanvasInputSeam, RotateWithKey, F),
        HOOK(CanvasInputSeam, MoveSelectionWithKey, F),
        HOOK(CanvasInputSeam, RulerSelected, F),
        // The drawing tools.
        HOOK(DrawingToolSeam, AddUndoStep, F),
        HOOK(DrawingToolSeam, FinishWireFigure, F),
        HOOK(DrawingToolSeam, ApplyScaleRatio, F),
        HOOK(DrawingToolSeam, DynamicSymbolSizeMeasured, F),
        HOOK(DrawingToolSeam, RemoveSymbolCursor, F),
        HOOK(DrawingToolSeam, SymbolPlacementInteractType, F),
        HOOK(DrawingToolSeam, SymbolLibraryText, F),
        HOOK(DrawingToolSeam, SetScaleRatioCalculatorText, F),
        HOOK(DrawingToolSeam, SetScaleRatioCalculatorCaption, F),
        // Editing of the selection.
        HOOK(EditingSeam, GetSelectedRulerIndex, F),
        HOOK(EditingSeam, IsRulerLocked, F),
        HOOK(EditingSeam, TurnToWallWhileDragged, F),
        HOOK(EditingSeam, SnapAfterDrop, F),
        HOOK(EditingSeam, RescaleEntities, F),
        HOOK(EditingSeam, AddCategoryTreeNodes, F),
        HOOK(EditingSeam, IncompatibleCategoryText, F),
        HOOK(EditingSeam, IsCategoryVisible, F),
        HOOK(EditingSeam, IsCategoryLocked, F),
        HOOK(EditingSeam, IsCircuitShowingWires, F),
        HOOK(EditingSeam, ApplyLayerStateBits, F),
        HOOK(EditingSeam, SetScaleSliderAndCaption, F),
        HOOK(EditingSeam, RenderPdfPageForImage, F),
        HOOK(EditingSeam, GetRulerSetting, F),
        HOOK(EditingSeam, SetRulerSizeText, F),
        HOOK(EditingSeam, SelectionSpansCategories, F),
        // Turning.
        HOOK(RotateSeam, SymbolPlacementPending, F),
        HOOK(RotateSeam, RotateSymbolCursor, F),
        // After every change of the working selection.
        HOOK(SelectionChangeSeam, SyncTreeToSelection, F),
        HOOK(SelectionChangeSeam, SelectionToSetupCode, F),
        HOOK(SelectionChangeSeam, SetupPropertiesWindow, F),
        // Undo and redo.
        HOOK(UndoRestoreSeam, RestoreCircuitRecord, F),
        SlotRow{"UndoRestoreSeam()", "StepListeners", !UndoRestoreSeam().StepListeners.empty(), F},
        // The main window's commands.
        // Pages.
        HOOK(PageSettingsSeam, ChoosePaper, F),
        HOOK(PageSettingsSeam, RebuildRulersForPaper, F),
        HOOK(PageSettingsSeam, ZoomExtents, F),
        HOOK(PageSelectorSeam, ZoomToPageRect, F),
        HOOK(PageSelectorSeam, BackgroundImagePanel, F),
        HOOK(PageSelectorSeam, DrawingToolOrSymbolActive, F),
        HOOK(PageSelectorSeam, ShowCanvasToolTip, F),
        HOOK(PageSelectorSeam, HideCanvasToolTip, F),
        // The scale ratio.
        HOOK(ScaleRatioSeam, ShowScaleRatioStatus, F),
        // The properties panel's inventory section.
        HOOK(InventorySectionSeam, SelectInventoryItem, F),
        HOOK(InventorySectionSeam, BrowseInventoryGroup, F),
        HOOK(InventorySectionSeam, EditProjectItem, F),
        // The project's life cycle.
        HOOK(ProjectLifecycleSeam, ClearSubLibrarySymbols, F),
        HOOK(ProjectLifecycleSeam, ClearProjectInventory, F),
        HOOK(ProjectLifecycleSeam, ResetSelectionProperties, F),
        HOOK(ProjectLifecycleSeam, ClearProjectTree, F),
        HOOK(ProjectLifecycleSeam, ClearMainLibrary, F),
        HOOK(ProjectLifecycleSeam, SetupPropertiesWindow, F),
        HOOK(ProjectLifecycleSeam, RefreshPropertiesPanel, F),
        HOOK(ProjectLifecycleSeam, LoadLibraryOrganizerList, F),
        HOOK(ProjectLifecycleSeam, StoreRulerPositions, F),
        HOOK(ProjectLifecycleSeam, SaveRulerSettings, F),
        HOOK(ProjectLifecycleSeam, AddCategoryTreeNodes, F),
        HOOK(ProjectLifecycleSeam, EnableDocumentCommands, F),
        HOOK(ProjectLifecycleSeam, ResetUndoHistory, F),
        HOOK(ProjectLifecycleSeam, BuildTreeFromDocument, F),
        HOOK(ProjectLifecycleSeam, LoadProjectInventory, F),
        HOOK(ProjectLifecycleSeam, RemoveInvalidSymboldbInfoArrayIndexs, F),
        HOOK(ProjectLifecycleSeam, LoadRulerSettings, F),
        HOOK(ProjectLifecycleSeam, BuildPageRuler, F),
        HOOK(ProjectLifecycleSeam, BuildFloorPlanRuler, F),
        HOOK(ProjectLifecycleSeam, ShowScaleRatioStatus, F),
        HOOK(ProjectLifecycleSeam, SelectionToSetupCode, F),
        HOOK(ProjectLifecycleSeam, SelectFloorPlanTreeNode, F),
        HOOK(ProjectLifecycleSeam, UpdateEditCommandStates, F),
        HOOK(ProjectLifecycleSeam, RefreshSelectionTextBoxes, F),
        HOOK(ProjectLifecycleSeam, AddObjectToSelectionSet, F),
        HOOK(ProjectLifecycleSeam, ChangeDrawOrder, F),
        HOOK(ProjectLifecycleSeam, GetVisibleRulerSetting, F),
        HOOK(ProjectLifecycleSeam, SetVisibleRuler, F),
        HOOK(ProjectLifecycleSeam, UpdateRulerMenuChecks, F),
        HOOK(ProjectLifecycleSeam, FillSelectByObjectTypeList, F),
        HOOK(ProjectLifecycleSeam, SetRulerSnap, F),
        HOOK(ProjectLifecycleSeam, CleanProjectFigures, F),
        HOOK(ProjectLifecycleSeam, PruneProjectInventory, F),
        HOOK(ProjectLifecycleSeam, SaveProjectInventory, F),
        HOOK(ProjectLifecycleSeam, DeleteRuler, F),
        HOOK(ProjectLifecycleSeam, GetPreviousNonRulerEntity, F),
        HOOK(ProjectLifecycleSeam, WriteSelectionAtRest, F),
        HOOK(ProjectLifecycleSeam, GetCurrentSetupCode, F),
        HOOK(ProjectLifecycleSeam, SetPageCountLabels, F),
        HOOK(ProjectLifecycleSeam, ResetPropertiesScrollPosition, F),
        HOOK(ProjectLifecycleSeam, UpdatePropertiesScrollBar, F),
        HOOK(ProjectLifecycleSeam, DeletePageBackgroundImages, F),
        HOOK(ProjectLifecycleSeam, AlignBackgroundImagesWithPages, F),
        HOOK(ProjectLifecycleSeam, CanvasView, F),
        HOOK(ProjectLifecycleSeam, RedrawCanvas, F),
        HOOK(ProjectLifecycleSeam, SavePageView, F),
        HOOK(ProjectLifecycleSeam, EndCurrentTool, F),
        HOOK(ProjectLifecycleSeam, RegisterToolStyles, F),
        // Start-up's steps.
        HOOK(StartupSeam, ClearOrganizerLists, F),
        HOOK(StartupSeam, SetInventoryCategoryNames, F),
        HOOK(StartupSeam, InitializeCategoryTable, F),
        HOOK(StartupSeam, InitLibraryLayout, F),
        HOOK(StartupSeam, InitializeDrawingToolValues, F),
        HOOK(StartupSeam, BuildHatchPatternTable, F),
        HOOK(StartupSeam, LoadPenStyleTable, F),
        HOOK(StartupSeam, ApplyKeptSettings, F),
        HOOK(StartupSeam, SetRotateToolbarImages, F),
        HOOK(StartupSeam, AssignMissingRecordIds, F),
        HOOK(StartupSeam, CreateMainWindow, F),
        HOOK(StartupSeam, BuildSecondaryWindowToolbar, F),
        HOOK(StartupSeam, EraseProjectInfo, F),
        HOOK(StartupSeam, SetMruMenuLineWriter, F),
        HOOK(StartupSeam, SetMruMenuLines, F),
        HOOK(StartupSeam, SetNewProjectMruMenuLines, F),
        HOOK(StartupSeam, RecentFileDisplayName, F),
        HOOK(StartupSeam, EnableDocumentCommands, F),
        HOOK(StartupSeam, InitializeDrawingToolCursor, F),
        HOOK(StartupSeam, SetScaleRatioCalculatorCaption, F),
        HOOK(StartupSeam, MergeDefaultWallSnapInfo, F),
        HOOK(StartupSeam, SetPanelControlsForeColor, F),
        HOOK(StartupSeam, PreloadPropertiesInventoryRows, F),
        HOOK(StartupSeam, SetEditMenuCaptions, F),
        HOOK(StartupSeam, SetMainLibraryColors, F),
        HOOK(StartupSeam, SetSubLibraryColors, F),
        HOOK(StartupSeam, ResetSelectionProperties, F),
        HOOK(StartupSeam, SetDefaultSymbolListFormats, F),
        HOOK(StartupSeam, LoadWallSnapInfo, F),
        HOOK(StartupSeam, SetRulerSnap, F),
        HOOK(StartupSeam, BuildSymbolLibraries, F),
        HOOK(StartupSeam, LoadFileProcedure, F),
        HOOK(StartupSeam, ResetProjectState, F),
        HOOK(StartupSeam, LoadDefaultNewProject, F),
        HOOK(StartupSeam, SetCurrentProjectFile, F),
        HOOK(StartupSeam, CurrentProjectFile, F),
        HOOK(StartupSeam, SetProjectFileVersion, F),
        HOOK(StartupSeam, DrawPageSelector, F),
        HOOK(StartupSeam, DrawPageOutline, F),
        HOOK(StartupSeam, PlacePageSelectThumbnails, F),
        HOOK(StartupSeam, UpdateRulerMenuChecks, F),
        HOOK(StartupSeam, SetKeyboardHookMonitoring, F),
        HOOK(StartupSeam, GetImportNewDatabasePath, F),
        HOOK(StartupSeam, SetImportNewDatabasePath, F),
        HOOK(StartupSeam, ImportInventory, F),
        HOOK(StartupSeam, ImportQuickLinks, F),
        // Rulers, placement, circuits.
        // The properties panel.
        HOOK(PropertiesPanelSeam, BackgroundImagePanel, F),
        HOOK(PropertiesPanelSeam, SetBackgroundImageSectionEnabled, F),
        HOOK(PropertiesPanelSeam, SetupPropertiesFromTreeNode, F),
        HOOK(PropertiesPanelSeam, ChosenTreeNode, F),
        HOOK(PropertiesPanelSeam, ChooseParentTreeNode, F),
        HOOK(PropertiesPanelSeam, LayerControlChanged, F),
        HOOK(SymbolPlacementSeam, AttachDefaultInventory, F),
        HOOK(SymbolPlacementSeam, ApplySymbolPenSize, F),
        HOOK(CircuitTreeSeam, AddCircuitNode, F),
        HOOK(CircuitTreeSeam, SelectSubCategoryNode, F),
        HOOK(CircuitTreeSeam, SelectedNodeText, F),
        HOOK(CircuitTreeSeam, SelectedNodeTag, F),
        HOOK(CircuitTreeSeam, SetSelectedNodeText, F),
        HOOK(CircuitTreeSeam, DuplicateSelectedNode, F),
        HOOK(CircuitTreeSeam, RemoveSelectedNode, F),
        HOOK(CircuitTreeSeam, RenameCircuitNode, F),
        HOOK(CircuitTreeSeam, RemoveCircuitNode, F),
        HOOK(CircuitTreeSeam, RefreshCategoryNodes, F),
        HOOK(CircuitTreeSeam, SetupPanelForSelection, F),
        HOOK(NewCircuitDialogSeam, OrganizerNames, F),
        HOOK(NewCircuitDialogSeam, OrganizerCodes, F),
        HOOK(NewCircuitDialogSeam, OpenLibraryManager, F),
        // Libraries, graphic objects, snippets, text boxes, drops and views.
        HOOK(LibraryPanelSeam, SetupDrawingToolProperties, F),
        HOOK(LibraryPanelSeam, SetupPlacementProperties, F),
        HOOK(LibraryPanelSeam, SelectedTreeNode, F),
        HOOK(GraphicObjectInsertSeam, LoadGraphicObjectProcedure, F),
        HOOK(GraphicObjectFileSeam, SelectedTreeNode, F),
        HOOK(SnippetSeam, FindCircuitIndex, F),
        HOOK(SnippetSeam, CountCircuitsInCategory, F),
        HOOK(SnippetSeam, MaxCircuitsInCategory, F),
        HOOK(SnippetSeam, AddCircuit, F),
        HOOK(SnippetSeam, TurnTargetOn, F),
        HOOK(SnippetSeam, RefreshCategoryNodes, F),
        HOOK(TextBoxSeam, AddUndoStep, F),
        HOOK(CanvasDropSeam, SecondWindowTab, F),
        HOOK(CanvasDropSeam, LoadGraphicObjectProcedure, F),
        HOOK(CanvasDropSeam, LoadSmartBlockFile, F),
        HOOK(CanvasDropSeam, AddUndoStep, F),
        HOOK(CanvasDropSeam, SetupPropertiesForSelection, F),
        HOOK(CanvasDropSeam, UpdateEditCommandStates, F),
        HOOK(CanvasViewSeam, TakePreviewOff, F),
        HOOK(CanvasViewSeam, PutPreviewBack, F),
        HOOK(CanvasViewSeam, UpdateRulerGridVisibility, F),
    };
}

// Single slots: a routine each.
std::vector<SlotRow> SingleSlots()
{
    // These accessors return a single routine each and have no member name, so their ids end in a
    // space, such as "ReportPaperDialogSlot() ".
    return {
        {"BuildCurvedWireSlot()", "", bool(BuildCurvedWireSlot()), F},
        {"CircuitIdColorPickerSlot()", "", bool(CircuitIdColorPickerSlot()), F},
        {"TileDragMainCategorySlot()", "", bool(TileDragMainCategorySlot()), F},
        {"ProjectLengthSettingsSlot()", "", bool(ProjectLengthSettingsSlot()), F},
        {"SubLibraryPanelDocumentSlot()", "", bool(SubLibraryPanelDocumentSlot()), F},
        {"BackgroundImageEditorRunnerSlot()", "", bool(BackgroundImageEditorRunnerSlot()), F},
        {"ReportPaperDialogSlot()", "", bool(ReportPaperDialogSlot()), F},
    };
}

// Every seam: its accessor, the header that declares it, and for a table how many slots its
// type holds (0 for a single slot).
struct Seam
{
    // The accessor's text. It must match a SlotRow's `table` exactly for the count check and the
    // owners' prefix match to find its rows.
    std::string table;
    // The path from the source root. The layers test checks that this file contains the accessor's
    // text.
    std::string header;
    size_t count = 0;
};
// The same stringizing as HOOK. The count comes from SlotsIn, so this macro fits only tables made
// of std::function<void()> members.
#define SEAM(table, type, header)                                                                  \
    Seam                                                                                           \
    {                                                                                              \
#table "()", header, SlotsIn < type>()                                                     \
    }

// Entries without a count are single slots. They keep count 0, which the count check skips, but
// they still appear in the header check and in the layers table. StartupSlots drops its two
// listener vectors from the count. UndoRestoreSlots drops its one vector and then adds 1, because
// AllSlots lists StepListeners as one row.
std::vector<Seam> Seams()
{
    return {
        // Less the two listener lists, which are no single slots.
        {"StartupSeam()", "src/core/startup.h",
         (sizeof(StartupSlots) - 2 * sizeof(std::vector<std::function<void()>>)) /
             sizeof(std::function<void()>)},
        {"ProjectLengthSettingsSlot()", "src/core/frmcustomsymbolsize.h"},
        {"SubLibraryPanelDocumentSlot()", "src/core/frmcustomsymbolsize.h"},
        SEAM(ProjectLifecycleSeam, ProjectLifecycleSlots, "src/document/projecthooks.h"),
        SEAM(PageSettingsSeam, PageSettingsSlots, "src/document/pagesettings.h"),
        SEAM(PageSelectorSeam, PageSelectorSlots, "src/document/pageselector.h"),
        SEAM(CanvasInputSeam, CanvasInputSlots, "src/canvas/canvasinput.h"),
        SEAM(DrawingToolSeam, DrawingToolSlots, "src/canvas/drawingtools.h"),
        SEAM(TextBoxSeam, TextBoxSlots, "src/canvas/textboxes.h"),
        SEAM(CanvasDropSeam, CanvasDropSlots, "src/canvas/canvasdrop.h"),
        SEAM(CanvasViewSeam, CanvasViewSlots, "src/canvas/canvasviews.h"),
        {"BuildCurvedWireSlot()", "src/canvas/textboxselection.h"},
        SEAM(EditingSeam, EditingSlots, "src/editing/editinghooks.h"),
        SEAM(RotateSeam, RotateSlots, "src/editing/rotateselection.h"),
        SEAM(SelectionChangeSeam, SelectionChangeSlots, "src/editing/selection.h"),
        // Less the listener list, counted as one row.
        {"UndoRestoreSeam()", "src/editing/undohistory.h",
         (sizeof(UndoRestoreSlots) -
          sizeof(std::vector<std::function<void(const UndoStepChange &)>>)) /
                 sizeof(std::function<void()>) +
             1},
        SEAM(GraphicObjectInsertSeam, GraphicObjectInsertSlots,
             "src/editing/graphicobjectinsert.h"),
        SEAM(SnippetSeam, SnippetSlots, "src/editing/snippethooks.h"),
        SEAM(PropertiesPanelSeam, PropertiesPanelSlots, "src/properties/propertiespanel.h"),
        SEAM(SymbolPlacementSeam, SymbolPlacementSlots, "src/plan/symbolplacement.h"),
        SEAM(CircuitTreeSeam, CircuitTreeSlots, "src/plan/circuits.h"),
        SEAM(NewCircuitDialogSeam, NewCircuitDialogSlots, "src/plan/frmnewcircuit.h"),
        {"CircuitIdColorPickerSlot()", "src/plan/frmcircuitidproperties.h"},
        SEAM(LibraryPanelSeam, LibraryPanelSlots, "src/libraries/librarypanels.h"),
        SEAM(GraphicObjectFileSeam, GraphicObjectFileSlots, "src/libraries/graphicobjects.h"),
        {"TileDragMainCategorySlot()", "src/libraries/librarytilepanels.h"},
        {"BackgroundImageEditorRunnerSlot()", "src/background/backgroundimageeditorstate.h"},
        SEAM(ScaleRatioSeam, ScaleRatioSlots, "src/background/scaleratio.h"),
        {"ReportPaperDialogSlot()", "src/reports/reportservices.h"},
        SEAM(InventorySectionSeam, InventorySectionSlots, "src/properties/inventorysection.h"),
    };
}

// Each slot, filled or not: "Table() Slot" (a single slot: "Table() ").
std::map<std::string, bool> SlotStates()
{
    // Ids are "Table() Slot". The std::map keeps them sorted and makes two state maps comparable
    // with ==. A row listed twice keeps only its last state.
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
    // The file is found through the source tree. When it cannot be opened, that is reported as a
    // bad row and no slot counts as pending.
    QFile file(testsupport::sourcePath(QStringLiteral("docs/pending.md")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        badRows << QStringLiteral("docs/pending.md cannot be read");
        return {};
    }
    // `table` matches a routine cell such as "`EditingSeam()`: `IsRulerLocked`, `SnapAfterDrop`".
    // Group 1 is the accessor and group 2 the rest, from which `name` takes each backticked word:
    // here two slots of EditingSeam().
    static const QRegularExpression table(QStringLiteral("^`(\\w+\\(\\))`:(.*)$"));
    static const QRegularExpression name(QStringLiteral("`(\\w+)`"));
    std::vector<PendingSlot> found;
    // A line that does not start with '|' ends a table. A row with fewer than four cells, a "waits
    // for" header or a separator row whose first cell starts with '-' marks a table as begun.
    // After that, every row of four or more cells is read as a pending row, whatever table it is
    // in.
    bool inTable = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.startsWith(u'|')) {
            inTable = false;
            continue;
        }
        // Splitting "| 9 | `X()`: `Y` | note |" on '|' gives five cells: an empty one, " 9 ", the
        // routine cell, " note " and another empty one. So cells[1] is the waits cell and cells[2]
        // the routine cell.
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
        // A row whose routine cell names no accessor is passed over quietly, after its waits cell
        // has been checked.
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
    // Each table's rows are counted by accessor. listed[s.table] reads 0 for a table with no rows
    // at all, so a row too many or too few both show as a count mismatch.
    std::vector<SlotRow> rows = AllSlots();
    std::map<std::string, size_t> listed;
    for (const SlotRow &r : rows)
        ++listed[r.table];
    for (const Seam &s : Seams())
        if (s.count > 0) {
            EXPECT_EQ(listed[s.table], s.count)
                << s.table << ": a slot is missing from the table of this test";
        }
    // Single slots join only after the count check, since they have no table count to match.
    for (const SlotRow &r : SingleSlots())
        rows.push_back(r);

    QStringList badRows;
    const std::vector<PendingSlot> pending = PendingSlots(badRows);
    // Bad rows fail the test but do not stop it, so the slot checks below still report.
    EXPECT_TRUE(badRows.isEmpty()) << badRows.join(u'\n').toStdString();
    std::set<std::string> pendingNames;
    for (const PendingSlot &p : pending)
        pendingNames.insert(p.table + " " + p.name);

    std::set<std::string> known;
    // Each slot is checked in both directions against docs/pending.md. A Filled slot must hold a
    // routine and be absent from the file. A Pending slot must be empty and listed there.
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
        }
    }
    // Checks the other way round: each slot the file names must be one of the rows, so a name
    // misspelled in the file fails.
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
    // Each installer runs alone on hooks reset just before it, and the filled slots are credited
    // to its name. The hooks are left as the last installer set them, so callers run
    // InstallProgramHooks afterwards. A listener list shows up only where SlotStates has a row for
    // it, as it has for StepListeners.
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
    // One line for each id that has more than one owner, with the owners in installer order. The
    // lines follow the map's order of ids.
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

// The path is taken from the source root. An unreadable file gives an empty string, so a contains
// check on it fails and a table comparison shows the whole expected table.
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
    // Has one row per entry of Seams(), in that order. The fillers are the owners of every id that
    // starts with the accessor's text and a space; rfind(…, 0) == 0 tests the prefix. The std::set
    // gives each name once, sorted. A seam that nothing fills reads "(nothing yet)".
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

    // Each slot filled by the whole install must be filled by exactly one part running alone. A
    // slot filled only when the parts run together fails the loop below.
    const std::map<std::string, std::vector<std::string>> owners =
        SlotOwners(ProgramHookInstallers());
    EXPECT_TRUE(FilledTwice(owners).isEmpty()) << FilledTwice(owners).join(u'\n').toStdString();
    for (const auto &[id, filled] : installed)
        EXPECT_EQ(filled, owners.count(id) != 0) << id << ": filled only by the parts together";

    // Installing twice gives the same program: no list grows, no slot changes.
    InstallProgramHooks();
    const size_t lists[] = {StartupSeam().InitializeGlobalValues.size(),
                            StartupSeam().MainWindowCreated.size(),
                            UndoRestoreSeam().StepListeners.size()};
    InstallProgramHooks();
    EXPECT_EQ(StartupSeam().InitializeGlobalValues.size(), lists[0]);
    EXPECT_EQ(StartupSeam().MainWindowCreated.size(), lists[1]);
    EXPECT_EQ(UndoRestoreSeam().StepListeners.size(), lists[2]);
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

// The table under test is held by a ScopedOverride while this runs. Only First and Second fill
// RestoreCircuitRecord, so exactly one line is expected. Other only adds a listener, which makes
// StepListeners its slot alone and so not reported. The hooks are installed again at the end
// because SlotOwners leaves them as the last installer set them.
TEST(CompositionCheck, ASlotFilledByTwoPartsIsReported)
{
    testsupport::ScopedOverride<UndoRestoreSlots> undo{UndoRestoreSeam()};
    const std::vector<HookInstaller> twice{
        {"First",
         [] {
             UndoRestoreSeam().RestoreCircuitRecord = [](auto &, int32_t, int32_t) {
                 return ErrorResult();
             };
         }},
        {"Second",
         [] {
             UndoRestoreSeam().RestoreCircuitRecord = [](auto &, int32_t, int32_t) {
                 return ErrorResult();
             };
         }},
        {"Other", [] { UndoRestoreSeam().StepListeners.push_back([](const UndoStepChange &) {}); }},
    };
    EXPECT_EQ(FilledTwice(SlotOwners(twice)),
              QStringList{"UndoRestoreSeam() RestoreCircuitRecord is filled by First and Second"});
    InstallProgramHooks();
}

TEST(CompositionCheck, TheLayersDocumentNamesEverySeamAndWhoFillsIt)
{
    // The text searched for includes "()", so the header must contain, for example,
    // "StartupSeam()".
    for (const Seam &s : Seams())
        EXPECT_TRUE(ReadSource(s.header).contains(QString::fromStdString(s.table)))
            << s.header << " declares no " << s.table;
    // The expected table comes from running the installers alone, and the program is installed
    // again afterwards. The section between the two markers must equal it exactly, and a failure
    // prints the text it should hold.
    const QString expected = SeamTable(SlotOwners(ProgramHookInstallers()));
    InstallProgramHooks();
    const QString doc = ReadSource("docs/layers.md");
    const QString begin =
        QStringLiteral("<!-- seams: checked by tests/app/composition_test.cpp -->\n");
    // The span read starts after the whole begin marker, newline included, and stops just before
    // the end marker.
    const qsizetype from = doc.indexOf(begin);
    const qsizetype to = doc.indexOf(QStringLiteral("<!-- end of seams -->"));
    ASSERT_TRUE(from >= 0 && to > from) << "docs/layers.md has no seam table";
    EXPECT_EQ(doc.mid(from + begin.size(), to - from - begin.size()), expected)
        << "docs/layers.md, the seam table should read:\n"
        << expected.toStdString();
}

namespace {

// The overrides: where a test puts its stand-in for the program's own dialog, message box or
// system call. Each is a routine or a table of its own, never a seam's slot, and the
// composition fills none of them: a slot that a higher layer fills is a seam.
struct Override
{
    // The accessor may carry its class, as "frmProjectSplash::OpenUrlOverride()". Only the part
    // after the last ':' is searched for in its header.
    std::string accessor;
    std::string header;
};

// The order here is the order of rows the override table in docs/layers.md must have.
std::vector<Override> Overrides()
{
    return {
        {"StartupEnvironmentOverride()", "src/core/startup.h"},
        {"ProjectFileDialogOverride()", "src/document/projectfiles.h"},
        {"frmProjectSplash::OpenUrlOverride()", "src/document/projectsplash.h"},
        {"frmVersionInfo::ChooseLogoFileOverride()", "src/document/frmversioninfo.h"},
        {"PageSettingsOverride()", "src/document/pagesettings.h"},
        {"CanvasDropOverride()", "src/canvas/canvasdrop.h"},
        {"EditingOverride()", "src/editing/editinghooks.h"},
        {"SnippetOverride()", "src/editing/snippethooks.h"},
        {"SymbolPlacementOverride()", "src/plan/symbolplacement.h"},
        {"LibraryPanelOverride()", "src/libraries/librarypanels.h"},
        {"GraphicObjectFileOverride()", "src/libraries/graphicobjects.h"},
        {"SmartBlockFileDialogOverride()", "src/libraries/smartblockfiles.h"},
        {"SmartBlockMessageOverride()", "src/libraries/smartblockfiles.h"},
        {"TileFileOfKindOverride()", "src/libraries/librarytilepanels.h"},
        {"WidgetUnderPointerOverride()", "src/libraries/mainlibraryview.h"},
        {"ScaleRatioOverride()", "src/background/scaleratio.h"},
        {"ImageSourceDialogOverride()", "src/background/imagesources.h"},
        {"BackgroundImageEditorMeasurementOverride()", "src/background/frmbackgroundimageeditor.h"},
        {"ReportCsvFileDialogOverride()", "src/reports/reportservices.h"},
        {"ReportColorPickerOverride()", "src/reports/reportservices.h"},
        {"ExportOpenFolderOverride()", "src/output/exportrun.h"},
        {"ContextMenuOverride()", "src/mainwindow/contextmenu.h"},
    };
}

} // namespace

TEST(CompositionCheck, OverridesAreDeclaredListedAndLeftToTheProgramsOwn)
{
    QString expected = QStringLiteral("| override | declared in |\n|---|---|\n");
    for (const Override &o : Overrides()) {
        // The routine's own name, without its class.
        const QString accessor = QString::fromStdString(o.accessor).section(u':', -1);
        const QString name = accessor.left(accessor.size() - 2);
        // The header must contain the accessor with its parentheses.
        EXPECT_TRUE(ReadSource(o.header).contains(accessor))
            << o.header << " declares no " << o.accessor;
        // Any whole-word mention of the bare name in a .cpp under src/app fails, not only an
        // assignment to it.
        for (const QString &file : QDir(testsupport::sourcePath(QStringLiteral("src/app")))
                                       .entryList({QStringLiteral("*.cpp")}, QDir::Files))
            EXPECT_FALSE(ReadSource("src/app/" + file.toStdString())
                             .contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name))))
                << "src/app/" << file.toStdString() << " fills " << o.accessor
                << ": what the composition fills is a seam";
        expected += QStringLiteral("| `%1` | %2 |\n")
                        .arg(QString::fromStdString(o.accessor), QString::fromStdString(o.header));
    }
    // The same marker comparison as for the seam table, against the rows built above in the order
    // of Overrides().
    const QString doc = ReadSource("docs/layers.md");
    const QString begin =
        QStringLiteral("<!-- overrides: checked by tests/app/composition_test.cpp -->\n");
    const qsizetype from = doc.indexOf(begin);
    const qsizetype to = doc.indexOf(QStringLiteral("<!-- end of overrides -->"));
    ASSERT_TRUE(from >= 0 && to > from) << "docs/layers.md has no override table";
    EXPECT_EQ(doc.mid(from + begin.size(), to - from - begin.size()), expected)
        << "docs/layers.md, the override table should read:\n"
        << expected.toStdString();
}
