// Which subsystem fills each slot of the lower layers. The slots keep the routines' names, so a
// reader of start-up or of opening a project finds each step where it always was.
#include "app/composition.h"

#include "background/backgroundimages.h"
#include "canvas/canvasinput.h"
#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtooldefaults.h"
#include "canvas/drawingtools.h"
#include "canvas/hatchpatterns.h"
#include "canvas/keyhook.h"
#include "canvas/mouseinfo.h"
#include "canvas/textboxmaintenance.h"
#include "canvas/textboxselection.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/settings.h"
#include "core/startup.h"
#include "document/pageselector.h"
#include "document/pagesettings.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "document/projecthooks.h"
#include "document/projectinfo.h"
#include "document/recentfiles.h"
#include "editing/canvasediting.h"
#include "editing/editinghooks.h"
#include "editing/selectionhistory.h"
#include "inventory/inventorystartup.h"
#include "inventory/projectinventory.h"
#include "libraries/librarybuild.h"
#include "libraries/librarypanels.h"
#include "libraries/libraryrebuild.h"
#include "libraries/mainlibrarysymbols.h"
#include "mainwindow/contextmenu.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/pendingcommands.h"
#include "mainwindow/projectstate.h"
#include "mainwindow/projecttree.h"
#include "mainwindow/shellservices.h"
#include "mainwindow/toolbar.h"
#include "mainwindow/windowsetup.h"
#include "output/frmpaperselection.h"
#include "plan/categorytable.h"
#include "plan/frmobjectsnapinfosetup.h"
#include "plan/rulerdrawings.h"
#include "plan/rulers.h"
#include "plan/rulersection.h"
#include "plan/rulersnap.h"
#include "plan/wallopenings.h"
#include "plan/walls.h"
#include "plan/wallsnaptable.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "properties/propertiespanel.h"
#include "properties/selectionproperties.h"

#include <QAction>
#include <QLabel>

namespace {

void InstallStartupSteps()
{
    StartupStepRoutines &s = StartupSteps();
    s = StartupStepRoutines();
    s.InitializeGlobalValues = {InitializeWallSnapTable, InitializeMainLibrarySymbols,
                                InitializeProjectGlobalValues};

    s.ClearOrganizerLists = ClearOrganizerLists;
    s.SetInventoryCategoryNames = SetInventoryCategoryNames;
    s.InitializeCategoryTable = InitializeCategoryTable;
    s.InitLibraryLayout = InitLibraryLayout;
    s.InitializeDrawingToolValues = InitializeDrawingToolValues;
    s.BuildHatchPatternTable = BuildHatchPatternTable;
    s.LoadPenStyleTable = LoadPenStyleTable;
    s.ApplyKeptDrawingToolSettings = [] {
        const DrawingToolDefaults &kept = Settings().DrawingTools;
        ApplyDrawingToolSettings(
            kept, HatchScaleForSlider(kept.FillHatchScalePercent, kept.FillHatchName));
    };
    s.SetRotateToolbarImages = SetRotateToolbarImages;
    s.AssignMissingRecordIds = AssignMissingRecordIds;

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
    s.SetMainLibraryColors = SetMainLibraryColors;
    s.SetSubLibraryColors = SetSubLibraryColors;
    s.ResetSelectionProperties = ResetSelectionProperties;
    s.SetDefaultSymbolListFormats = SetDefaultSymbolListFormats;
    s.LoadWallSnapInfo = LoadWallSnapInfo;
    s.SetRulerSnap = SetRulerSnap;

    // Start-up rebuilds directly, clears the flag on success and tells the outcome.
    s.BuildSymbolLibraries = RebuildSymbolLibraries;
    s.LoadFileProcedure = [](bool templateMode, QString &folder, QString &fileName, bool showErrors,
                             bool showDialog) {
        return LoadFileProcedure(templateMode, folder, fileName, showErrors, showDialog);
    };
    s.ResetProjectState = ResetProjectState;
    s.LoadDefaultNewProject = LoadDefaultNewProject;
    s.SetCurrentProjectFile = [](const QString &name) { CurrentProjectFile() = name; };
    s.CurrentProjectFile = [] { return CurrentProjectFile(); };
    s.SetProjectFileVersion = [](float version) { CurrentVersionInfo().FILEVERSION = version; };

    s.DrawPageSelector = DrawPageSelector;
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

void InstallProjectLifecycle()
{
    ProjectHooks &h = ProjectLifecycle();
    h = ProjectHooks();
    h.ClearSubLibrarySymbols = ClearSubLibrarySymbols;
    h.ClearProjectInventory = ClearProjectInventory;
    h.ResetSelectionProperties = ResetSelectionProperties;
    h.ClearProjectTree = ClearProjectTree;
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
    h.SelectFloorPlanTreeNode = SelectFloorPlanTreeNode;
    h.UpdateEditCommandStates = UpdateEditCommandStates;
    h.RefreshSelectionTextBoxes = [](const QString &selection, bool redraw) {
        RefreshSelectionTextBoxes(selection, redraw);
    };
    h.AddObjectToSelectionSet = [](engine::Figure *figure, const QString &selection) {
        AddObjectToSelectionSet(ProjectDocument(), figure, selection);
    };
    h.ChangeDrawOrder = ChangeDrawOrder;
    h.GetVisibleRulerSetting = GetVisibleRulerSetting;
    h.SetVisibleRuler = SetVisibleRuler;
    h.UpdateRulerMenuChecks = UpdateRulerMenuChecks;
    h.FillSelectByObjectTypeList = FillSelectByObjectTypeList;
    h.SetRulerSnap = SetRulerSnap;
    h.CleanProjectFigures = [](engine::Document &document, QStringList *removed) {
        return CleanProjectFigures(document, removed);
    };

    h.PruneProjectInventory = PruneProjectInventory;
    h.SaveProjectInventory = SaveProjectInventory;
    h.DeleteRuler = DeleteRuler;
    h.GetPreviousNonRulerEntity = GetPreviousNonRulerEntity;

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

void InstallPageSelectorServices()
{
    PageSelectorHooks &p = PageSelectorServices();
    p = PageSelectorHooks();
    p.ZoomToPageRect = ZoomToPageRect;
    p.DrawingToolOrSymbolActive = [] { return ActiveDrawingTool().toolCode != 0; };
    p.ShowCanvasToolTip = ShowCanvasToolTip;
    p.HideCanvasToolTip = HideCanvasToolTip;
    PageSettingsServices().ZoomExtents = ZoomExtents;
    PageSettingsServices().ChoosePaper = ChoosePaperForCategory;
    // A new paper changes the page rectangles the rulers were built on.
    PageSettingsServices().RebuildRulersForPaper = [] {
        if (GetRulerSetting(0, 3).toInt() != 0)
            BuildPageRuler(QString());
        if (GetRulerSetting(1, 3).toInt() != 0)
            BuildFloorPlanRuler(QString());
        SetVisibleRuler(GetVisibleRulerSetting(), false);
    };
    p.ShowStatusText = [](const QString &text) {
        QWidget *window = MainWindowWidget();
        if (QLabel *pane =
                window ? window->findChild<QLabel *>(QStringLiteral("lblStatus0")) : nullptr) {
            pane->setText(text);
            pane->repaint();
        }
    };
}

} // namespace

// The canvas's mouse and key handlers reach the views, the rulers and the main window.
static void InstallCanvasInputServices()
{
    CanvasInputServices &io = CanvasInput();
    constexpr double None = -9999999;
    io.DrawRubberBand = [](const QPointF &from) {
        return DrawRubberBand(from.x(), from.y(), None, None, None, None);
    };
    io.ZoomWindow = [](const QPointF &a, const QPointF &b) {
        engine::DrawingView *view = CanvasView();
        if (!view)
            return;
        const QPointF centre = view->ViewCenter();
        PreviousView() = {centre.x(), centre.y(), view->ViewSize()};
        view->ZoomWindow(a, b);
        if (MainWindowInterface *window = CurrentMainWindow())
            window->SetCommandEnabled(151, true);
    };
    io.GetPageAtPoint = GetPageAtPoint;
    io.ZoomToPageRect = ZoomToPageRect;
    io.UpdatePageStatusText = UpdatePageStatusText;
    io.HideMouseInfoBox = HideMouseInfoBox;
    io.PositionMouseInfoBox = PositionMouseInfoBox;
    // The middle-button wait takes the preview and the crosshair off and puts them back.
    io.HideOverlay = [] {
        CallHook(CanvasViewServices().TakePreviewOff);
        if (CrosshairCursor().drawn)
            EraseCrosshairMarker(false);
    };
    io.RestoreOverlay = [] {
        CallHook(CanvasViewServices().PutPreviewBack);
        if (engine::DrawingView *view = CanvasView()) {
            const QPointF p = view->CursorPoint();
            DrawCrosshairMarker(p.x(), p.y(), false);
        }
    };
    io.SetRulerSnap = SetRulerSnap;
    io.IsPointOnRuler = IsPointOnRuler;
    io.IsRulerVisible = IsRulerVisible;
    io.RulerSelected = [] { return GetSelectedRulerIndex() >= 0; };
    io.ShowCanvasContextMenu = [](int32_t) {
        if (engine::DrawingView *view = CanvasView()) {
            const QPointF p = view->CursorPoint();
            ShowCanvasContextMenu(p.x(), p.y());
        }
    };
    const auto commandEnabled = [](int32_t id) {
        frmMain *w = dynamic_cast<frmMain *>(CurrentMainWindow());
        QAction *a = w ? w->MenuAction(id) : nullptr;
        return a && a->isEnabled();
    };
    io.EditMenuEnabled = [commandEnabled] { return commandEnabled(2); };
    io.CopyCommandEnabled = [commandEnabled] { return commandEnabled(129); };
    io.SelectPropertiesTab = [] { SelectSecondWindowTab(QStringLiteral("Properties")); };

    RulerHooksSlots().SpaceKeyDown = [] { return SpaceKeyDown(); };
    // The key hook keeps the held keys: Z held when a band starts makes it a zoom window.
    CanvasOverlayServices().ZKeyHeld = [] { return GETKEYSTATE('Z') != 0; };
}

static void InstallEditingHooks()
{
    InstallCanvasEditingServices();
    SelectionChangeSteps &steps = SelectionChangeHooks();
    steps.GatherSelectionProperties = GatherSelectionProperties;
    steps.SelectionToSetupCode = SelectionToSetupCode;
    steps.SetupPropertiesWindow = SetupPropertiesWindow;
    EditingHooks().GatherSelectionProperties = GatherSelectionProperties;
    WallUndoStepHook() = [](const QString &what, int32_t kind, engine::Figure *figure,
                            int32_t group) { return AddUndoStep(what, kind, figure, group); };
}

// The main window's commands reach the rulers and walls; the rulers reach its toolbar.
void InstallShellServices()
{
    ShellServices &shell = Shell();
    shell.IsRulerVisible = IsRulerVisible;
    shell.GetSelectedRulerIndex = GetSelectedRulerIndex;
    shell.AlignRuler = AlignRuler;
    shell.SelectRulerForProperties = [](int32_t) {
        if (SelectVisibleRuler())
            ShowRulerOptionsForSelection();
    };
    shell.ApplyWallFillType = [](bool filled) {
        ApplyWallFillType(ProjectDocument(), filled ? 1 : 0);
        RedrawCanvas();
    };
    shell.ShowObjectSnapInfoSetup = ExecuteWallSnapSettingsCommand;

    RulerHooksSlots().SetRulerToolbarStates = [](bool page, bool floorPlan, bool select) {
        frmMain *w = dynamic_cast<frmMain *>(CurrentMainWindow());
        if (!w)
            return;
        if (QAction *a = w->ToolbarButton[31])
            a->setChecked(page);
        if (QAction *a = w->ToolbarButton[32])
            a->setChecked(floorPlan);
        if (QAction *a = w->ToolbarButton[33])
            a->setEnabled(select);
    };
}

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
void InstallScaleRatioHooks();

void InstallProgramHooks()
{
    InstallStartupSteps();
    InstallProjectLifecycle();
    InstallEditingHooks();
    InstallCanvasInputServices();
    InstallSelectionEditHooks();
    InstallPasteTargetHooks();
    InstallShellServices();
    InstallPageSelectorServices();
    InstallCircuitHooks();
    InstallPlacementHooks();
    InstallToolHooks();
    InstallTextHooks();
    InstallLibraryPanelHooks();
    InstallSmartBlockHooks();
    InstallSnippetHooks();
    InstallTreeAndToolHooks();
    InstallRemainingHooks();
    InstallBackgroundImageHooks();
    InstallScaleRatioHooks();
}
