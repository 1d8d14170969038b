// Which subsystem fills each slot of the lower layers. The slots keep the routines' names, so a
// reader of start-up or of opening a project finds each step where it always was.
#include "app/composition.h"

#include "background/backgroundimageeditorstate.h"
#include "background/backgroundimages.h"
#include "background/scaleratio.h"
#include "canvas/canvasdrop.h"
#include "canvas/canvasinput.h"
#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "canvas/hatchpatterns.h"
#include "canvas/keyhook.h"
#include "canvas/mouseinfo.h"
#include "canvas/textboxes.h"
#include "canvas/textboxmaintenance.h"
#include "canvas/textboxselection.h"
#include "core/commandids.h"
#include "core/frmcustomsymbolsize.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/updatecheck.h"
#include "document/pageselector.h"
#include "document/pagesettings.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "document/projecthooks.h"
#include "document/projectinfo.h"
#include "document/recentfiles.h"
#include "editing/canvasediting.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "editing/graphicobjectinsert.h"
#include "editing/rotateselection.h"
#include "editing/selection.h"
#include "editing/selectionhistory.h"
#include "editing/snippethooks.h"
#include "editing/undohistory.h"
#include "inventory/inventorystartup.h"
#include "inventory/inventorywindowstate.h"
#include "inventory/projectinventory.h"
#include "libraries/graphicobjects.h"
#include "libraries/librarybuild.h"
#include "libraries/librarypanels.h"
#include "libraries/libraryrebuild.h"
#include "libraries/librarytilepanels.h"
#include "libraries/mainlibrarysymbols.h"
#include "mainwindow/contextmenu.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/pendingcommands.h"
#include "mainwindow/projectstate.h"
#include "mainwindow/projecttree.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowsetup.h"
#include "output/frmpaperselection.h"
#include "plan/categorytable.h"
#include "plan/circuits.h"
#include "plan/frmcircuitidproperties.h"
#include "plan/frmnewcircuit.h"
#include "plan/frmobjectsnapinfosetup.h"
#include "plan/rulerdrawings.h"
#include "plan/rulers.h"
#include "plan/rulersection.h"
#include "plan/rulersnap.h"
#include "plan/symbolplacement.h"
#include "plan/wallopenings.h"
#include "plan/walls.h"
#include "plan/wallsnaptable.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "properties/inventorysection.h"
#include "properties/propertiespanel.h"
#include "properties/selectionproperties.h"
#include "reports/reportservices.h"

#include <QAction>
#include <QLabel>

namespace {

// Fills only the start-up table, and only the members named below; MainWindowCreated is left for
// the wiring files to append to.
void InstallStartupSteps()
{
    // A reference to the table StartupSeam returns, so every assignment below lands in that shared
    // table and not in a copy.
    StartupSlots &s = StartupSeam();
    // This slot takes three routines in one braced list rather than a single function: the wall
    // snap table, the main library symbols and the project's global values.
    s.InitializeGlobalValues = {InitializeWallSnapTable, InitializeMainLibrarySymbols,
                                InitializeProjectGlobalValues};

    s.ClearOrganizerLists = ClearOrganizerLists;
    s.SetInventoryCategoryNames = SetInventoryCategoryNames;
    s.InitializeCategoryTable = InitializeCategoryTable;
    s.InitLibraryLayout = InitLibraryLayout;
    s.InitializeDrawingToolValues = InitializeDrawingToolValues;
    s.BuildHatchPatternTable = BuildHatchPatternTable;
    s.LoadPenStyleTable = LoadPenStyleTable;
    // The kept hatch scale is not passed as stored. HatchScaleForSlider first turns the kept
    // percent and hatch name into the scale that ApplyDrawingToolSettings receives together with
    // the rest of the kept defaults.
    s.ApplyKeptSettings = [] {
        const DrawingToolDefaults &kept = Settings().DrawingTools;
        ApplyDrawingToolSettings(
            kept, HatchScaleForSlider(kept.FillHatchScalePercent, kept.FillHatchName));
        // Lengths are shown to 1/128 inch or three decimals whatever the settings file holds.
        CurrentProjectInfo().DISPLAYFORMATACCURACY = Settings().DisplayFormatAccuracy;
    };
    s.SetRotateToolbarImages = SetRotateToolbarImages;
    s.AssignMissingRecordIds = AssignMissingRecordIds;

    // Each call builds a fresh frmMain with new and the lambda keeps no pointer to it, so the
    // slot's caller holds the only one.
    s.CreateMainWindow = []() -> MainWindowInterface * { return new frmMain; };
    s.BuildSecondaryWindowToolbar = BuildSecondaryWindowToolbar;
    s.EraseProjectInfo = EraseProjectInfo;
    s.SetMruMenuLineWriter = SetMruMenuLineWriter;
    s.SetMruMenuLines = SetMruMenuLines;
    s.SetNewProjectMruMenuLines = SetNewProjectMruMenuLines;
    s.RecentFileDisplayName = RecentFileDisplayName;
    s.EnableDocumentCommands = EnableDocumentCommands;
    s.InitializeDrawingToolCursor = InitializeDrawingToolCursor;
    s.SetScaleRatioCalculatorCaption = SetScaleRatioCalculatorCaption;
    s.MergeDefaultWallSnapInfo = MergeDefaultWallSnapInfo;
    s.SetPanelControlsForeColor = SetPanelControlsForeColor;
    s.PreloadPropertiesInventoryRows = PreloadPropertiesInventoryRows;
    s.SetEditMenuCaptions = SetEditMenuCaptions;
    // SetMainLibraryColors: with the library panels (wiring_librarypanels).
    s.SetSubLibraryColors = SetSubLibraryColors;
    s.ResetSelectionProperties = ResetSelectionProperties;
    s.SetDefaultSymbolListFormats = SetDefaultSymbolListFormats;
    s.LoadWallSnapInfo = LoadWallSnapInfo;
    s.SetRulerSnap = SetRulerSnap;

    // Start-up rebuilds directly, clears the flag on success and tells the outcome.
    s.BuildSymbolLibraries = RebuildSymbolLibraries;
    // Forwards all five arguments unchanged. folder and fileName stay references, so whatever
    // LoadFileProcedure writes into them reaches the slot's caller.
    s.LoadFileProcedure = [](bool templateMode, QString &folder, QString &fileName, bool showErrors,
                             bool showDialog) {
        return LoadFileProcedure(templateMode, folder, fileName, showErrors, showDialog);
    };
    s.ResetProjectState = ResetProjectState;
    s.LoadDefaultNewProject = LoadDefaultNewProject;
    // Writes through the reference CurrentProjectFile returns, so the name is what the getter
    // below and every other reader of CurrentProjectFile see next.
    s.SetCurrentProjectFile = [](const QString &name) { CurrentProjectFile() = name; };
    // A lambda's deduced return type drops the reference, so this slot hands back a copy of the
    // current name; changing that copy leaves the project's name as it was.
    s.CurrentProjectFile = [] { return CurrentProjectFile(); };
    // Only the version number of the current version info changes; its other fields keep their
    // values.
    s.SetProjectFileVersion = [](float version) { CurrentVersionInfo().FILEVERSION = version; };

    s.DrawPageSelector = DrawPageSelector;
    // The slot gives a selector and a page number, but DrawPageOutline wants the page's info
    // string, so GetPageInfoString builds that string from the same pair first.
    s.DrawPageOutline = [](int32_t selector, int32_t page) {
        DrawPageOutline(selector, GetPageInfoString(selector, page));
    };
    s.PlacePageSelectThumbnails = PlacePageSelectThumbnails;
    s.UpdateRulerMenuChecks = UpdateRulerMenuChecks;
    s.SetKeyboardHookMonitoring = SetKeyboardHookMonitoring;

    s.GetImportNewDatabasePath = GetImportNewDatabasePath;
    s.SetImportNewDatabasePath = SetImportNewDatabasePath;
    s.ImportInventory = ImportInventoryAtStartup;
    s.ImportQuickLinks = ImportQuickLinksAtStartup;
}

// Most slots take the routine itself. Each lambda below adapts a call whose shape differs from the
// slot's, by supplying the project document or by wrapping the call.
void InstallProjectLifecycle()
{
    ProjectLifecycleSlots &h = ProjectLifecycleSeam();
    h.ClearSubLibrarySymbols = ClearSubLibrarySymbols;
    h.ClearProjectInventory = ClearProjectInventory;
    h.ResetSelectionProperties = ResetSelectionProperties;
    // ClearProjectTree and SelectFloorPlanTreeNode: with the circuit sections (wiring_circuits).
    h.ClearMainLibrary = ClearMainLibrary;
    h.SetupPropertiesWindow = SetupPropertiesWindow;
    h.RefreshPropertiesPanel = RefreshPropertiesPanel;
    h.LoadLibraryOrganizerList = LoadLibraryOrganizerList;
    h.StoreRulerPositions = StoreRulerPositions;
    h.SaveRulerSettings = SaveRulerSettings;
    h.AddCategoryTreeNodes = AddCategoryTreeNodes;
    h.EnableDocumentCommands = EnableDocumentCommands;
    h.ResetUndoHistory = ResetUndoHistory;

    h.BuildTreeFromDocument = BuildTreeFromDocument;
    h.LoadProjectInventory = LoadProjectInventory;
    h.RemoveInvalidSymboldbInfoArrayIndexs = RemoveInvalidSymboldbInfoArrayIndexs;
    h.LoadRulerSettings = LoadRulerSettings;
    h.BuildPageRuler = BuildPageRuler;
    h.BuildFloorPlanRuler = BuildFloorPlanRuler;
    h.ShowScaleRatioStatus = ShowScaleRatioStatus;
    h.SelectionToSetupCode = SelectionToSetupCode;
    h.UpdateEditCommandStates = UpdateEditCommandStates;
    h.RefreshSelectionTextBoxes = [](const QString &selection, bool redraw) {
        RefreshSelectionTextBoxes(selection, redraw);
    };
    // The slot carries no document, so every figure added this way goes into ProjectDocument()'s
    // selection set named by selection.
    h.AddObjectToSelectionSet = [](engine::Figure *figure, const QString &selection) {
        AddObjectToSelectionSet(ProjectDocument(), figure, selection);
    };
    h.ChangeDrawOrder = ChangeDrawOrder;
    h.GetVisibleRulerSetting = GetVisibleRulerSetting;
    h.SetVisibleRuler = SetVisibleRuler;
    h.UpdateRulerMenuChecks = UpdateRulerMenuChecks;
    h.FillSelectByObjectTypeList = FillSelectByObjectTypeList;
    h.SetRulerSnap = SetRulerSnap;
    // Forwards the document and the removed list pointer as given and returns CleanProjectFigures'
    // result unchanged.
    h.CleanProjectFigures = [](engine::Document &document, QStringList *removed) {
        return CleanProjectFigures(document, removed);
    };

    h.PruneProjectInventory = PruneProjectInventory;
    h.SaveProjectInventory = SaveProjectInventory;
    h.DeleteRuler = DeleteRuler;
    h.GetPreviousNonRulerEntity = GetPreviousNonRulerEntity;
    // Runs the caller's write inside the lifetime of a WorkingSelectionAtRest guard on the same
    // document.
    h.WriteSelectionAtRest = [](engine::Document &document,
                                const std::function<ErrorResult()> &write) {
        // The guard is built before write() is called and destroyed only after write's result has
        // been taken for return. The whole write therefore happens with the guard in place, even
        // when write returns early.
        const WorkingSelectionAtRest atRest(document);
        return write();
    };

    h.GetCurrentSetupCode = GetCurrentSetupCode;
    h.SetPageCountLabels = SetPageCountLabels;
    h.ResetPropertiesScrollPosition = ResetPropertiesScrollPosition;
    h.UpdatePropertiesScrollBar = UpdatePropertiesScrollBar;
    h.DeletePageBackgroundImages = DeletePageBackgroundImages;
    h.AlignBackgroundImagesWithPages = AlignBackgroundImagesWithPages;
    h.CanvasView = CanvasView;
    h.RedrawCanvas = RedrawCanvas;
    h.SavePageView = SavePageView;
}

// Fills four page selector slots and three members of the page settings table.
void InstallPageSelectorServices()
{
    PageSelectorSlots &p = PageSelectorSeam();
    p.ZoomToPageRect = ZoomToPageRect;
    // A tool code of zero stands for no active drawing tool or symbol. Any other code, positive or
    // negative, counts as active.
    p.DrawingToolOrSymbolActive = [] { return ActiveDrawingTool().toolCode != 0; };
    p.ShowCanvasToolTip = ShowCanvasToolTip;
    p.HideCanvasToolTip = HideCanvasToolTip;
    PageSettingsSeam().ZoomExtents = ZoomExtents;
    PageSettingsSeam().ChoosePaper = ChoosePaperForCategory;
    // A new paper changes the page rectangles the rulers were built on.
    PageSettingsSeam().RebuildRulersForPaper = RebuildAutoSizeRulers;
}

// The canvas's mouse and key handlers reach the views, the rulers and the main window.
void InstallCanvasInputServices()
{
    // InstallEditingHooks writes other members of this same table. The two sets do not overlap, so
    // neither installer overwrites the other whichever runs first.
    CanvasInputSlots &io = CanvasInputSeam();
    io.SetRulerSnap = SetRulerSnap;
    io.IsPointOnRuler = IsPointOnRuler;
    io.IsRulerVisible = IsRulerVisible;
    // A selected ruler index of -1, or any other negative value, means no ruler is selected.
    io.RulerSelected = [] { return GetSelectedRulerIndex() >= 0; };
    // The int32_t argument is ignored: the menu opens at the view's current cursor point instead.
    // When CanvasView returns null, no menu is shown.
    io.ShowCanvasContextMenu = [](int32_t) {
        if (engine::DrawingView *view = CanvasView()) {
            const QPointF p = view->CursorPoint();
            ShowCanvasContextMenu(p.x(), p.y());
        }
    };
    io.RecordEditorOpen = [] { return RecordEditorOpen(); };
    // The tab is chosen by its caption text, so renaming the Properties tab would stop this slot
    // from finding it.
    io.SelectPropertiesTab = [] { SelectSecondWindowTab(QStringLiteral("Properties")); };
}

// The canvas handlers' selection, vertex and delete steps are editing's; the steps after a
// selection change reach the properties panel.
void InstallEditingHooks()
{
    // Shares the canvas input table with InstallCanvasInputServices and fills only the selection,
    // vertex and delete members, none of which that installer sets.
    CanvasInputSlots &io = CanvasInputSeam();
    io.ClearSelection = ClearSelection;
    io.AddToSelection = AddToWorkingSelection;
    io.ToggleInSelection = ToggleInWorkingSelection;
    io.SelectWindow = SelectWindowOnCanvas;
    io.SelectionChanged = CanvasSelectionChanged;
    // Both vertex lambdas forward the figure with a point or a vertex index, and discard any
    // result.
    io.InsertPolylineVertex = [](engine::Figure *f, const QPointF &p) {
        InsertPolylineVertex(f, p);
    };
    io.DeletePolylineVertex = [](engine::Figure *f, int32_t v) { DeletePolylineVertex(f, v); };
    io.DeleteSelection = DeleteSelectionFromCanvas;
    // The selection change table gets the same two routines the project life cycle table receives
    // for those slot names.
    SelectionChangeSlots &steps = SelectionChangeSeam();
    steps.SelectionToSetupCode = SelectionToSetupCode;
    steps.SetupPropertiesWindow = SetupPropertiesWindow;
}

} // namespace

// Defined in the wiring files, such as wiring_background.cpp and wiring_circuits.cpp. They are
// declared here so the installer list below can name them.
void InstallSelectionEditHooks();
void InstallPasteTargetHooks();
void InstallCircuitHooks();
void InstallPlacementHooks();
void InstallToolHooks();
void InstallTextHooks();
void InstallLibraryPanelHooks();
void InstallSmartBlockHooks();
void InstallSnippetHooks();
void InstallTreeAndToolHooks();
void InstallRemainingHooks();
void InstallBackgroundImageHooks();
void InstallPropertiesPanelHooks();
void InstallScaleRatioHooks();
void InstallReportHooks();
void InstallInventorySectionHooks();

// Each table is replaced by a value-initialised object, which also drops routines the parts append
// to lists such as StartupSeam().MainWindowCreated and UndoRestoreSeam().StepListeners. Without
// this, a second install would push those listeners again and every main window or undo step would
// run them twice.
void ResetProgramHooks()
{
    // Every table the parts below fill, emptied; a slot no part fills stays as its layer left it.
    StartupSeam() = {};
    ProjectLifecycleSeam() = {};
    PageSelectorSeam() = {};
    PageSettingsSeam() = {};
    CanvasInputSeam() = {};
    CanvasViewSeam() = {};
    CanvasDropSeam() = {};
    TextBoxSeam() = {};
    DrawingToolSeam() = {};
    EditingSeam() = {};
    RotateSeam() = {};
    SelectionChangeSeam() = {};
    UndoRestoreSeam() = {};
    SnippetSeam() = {};
    GraphicObjectInsertSeam() = {};
    GraphicObjectFileSeam() = {};
    SymbolPlacementSeam() = {};
    CircuitTreeSeam() = {};
    NewCircuitDialogSeam() = {};
    LibraryPanelSeam() = {};
    BuildCurvedWireSlot() = {};
    CircuitIdColorPickerSlot() = {};
    TileDragMainCategorySlot() = {};
    ProjectLengthSettingsSlot() = {};
    SubLibraryPanelDocumentSlot() = {};
    BackgroundImageEditorRunnerSlot() = {};
    PropertiesPanelSeam() = {};
    ScaleRatioSeam() = {};
    ReportPaperDialogSlot() = {};
    InventorySectionSeam() = {};
}

// A function-local static, built once on the first call; every later call returns the same vector.
const std::vector<HookInstaller> &ProgramHookInstallers()
{
    // The order matters where two parts touch one table. For example, InstallCircuitHooks runs
    // before InstallBackgroundImageHooks, so the circuit sections' MainWindowCreated listener sits
    // ahead of the background-image section's in that list.
    static const std::vector<HookInstaller> installers{
        {"InstallStartupSteps", InstallStartupSteps},
        {"InstallProjectLifecycle", InstallProjectLifecycle},
        {"InstallEditingHooks", InstallEditingHooks},
        {"InstallCanvasInputServices", InstallCanvasInputServices},
        {"InstallSelectionEditHooks", InstallSelectionEditHooks},
        {"InstallPasteTargetHooks", InstallPasteTargetHooks},
        {"InstallPageSelectorServices", InstallPageSelectorServices},
        {"InstallCircuitHooks", InstallCircuitHooks},
        {"InstallPlacementHooks", InstallPlacementHooks},
        {"InstallToolHooks", InstallToolHooks},
        {"InstallTextHooks", InstallTextHooks},
        {"InstallLibraryPanelHooks", InstallLibraryPanelHooks},
        {"InstallSmartBlockHooks", InstallSmartBlockHooks},
        {"InstallSnippetHooks", InstallSnippetHooks},
        {"InstallTreeAndToolHooks", InstallTreeAndToolHooks},
        {"InstallRemainingHooks", InstallRemainingHooks},
        {"InstallBackgroundImageHooks", InstallBackgroundImageHooks},
        {"InstallPropertiesPanelHooks", InstallPropertiesPanelHooks},
        {"InstallScaleRatioHooks", InstallScaleRatioHooks},
        {"InstallReportHooks", InstallReportHooks},
        {"InstallInventorySectionHooks", InstallInventorySectionHooks},
    };
    return installers;
}

// Emptying first means each appended listener appears exactly once after the loop, however many
// times this is called. Each part then installs in the order ProgramHookInstallers lists.
void InstallProgramHooks()
{
    ResetProgramHooks();
    for (const HookInstaller &installer : ProgramHookInstallers())
        installer.Install();
}
