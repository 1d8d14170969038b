// The main window's view of the open project: the summary the command states are computed
// from, applying them to the menu bar and the toolbar, and the menus' refresh as they open.
#include "mainwindow/projectstate.h"

#include "background/backgroundimages.h"
#include "document/accesslevels.h"
#include "document/categorylayers.h"
#include "document/pageinfo.h"
#include "document/pagerects.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "document/versioninfo.h"
#include "editing/editcommands.h"
#include "editing/mousesession.h"
#include "mainwindow/commandstates.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/options.h"
#include "mainwindow/pendingcommands.h"
#include "mainwindow/selectbytype.h"
#include "plan/rulers.h"
#include "platform/engine/figure.h"
#include "platform/engine/selection.h"
#include "platform/helper/klvdll.h"

#include <QAction>
#include <QHash>

namespace {

// Set only by EnableDocumentCommands. Read by the summary's ProjectOpen and by
// ProjectCommandsEnabled.
bool g_projectOpen = false;

// A figure counts as a graphic object when the third comma field of its Label parses to this code.
constexpr int32_t GraphicObjectKind = 10201;

// What the selection "0" holds: items (a text box once), all plain drawing items, graphic
// objects.
void ReadSelection(CommandStateSummary &s)
{
    const engine::Selection *selection =
        ProjectDocument().Selections().FindName(WorkingSelectionName);
    s.SelectionCount = WorkingSelectionCount();
    // When the named selection is missing or empty, the item count is simply the working selection
    // count, and the other counts keep their defaults.
    if (!selection || selection->count() == 0) {
        s.SelectionItemCount = s.SelectionCount;
        return;
    }
    int32_t items = 0;
    int32_t graphicObjects = 0;
    bool allGraphicObjects = true;
    bool allDrawing = true;
    // The kind code of each distinct Label is read once.
    QHash<QString, int32_t> kinds;
    for (int i = 0; i < selection->count(); ++i) {
        const engine::Figure *f = selection->item(i);
        // A figure with no url counts as part 0. Parts 0 and 1 count as items, so the other parts
        // of a text box add nothing.
        const int32_t part = f->url().isEmpty() ? 0 : ISOBJECTPARTOFTEXTBOX(f->url());
        if (part == 0 || part == 1)
            ++items; // a text box counts by its primary text only
        auto known = kinds.constFind(f->Label());
        if (known == kinds.constEnd())
            known =
                kinds.insert(f->Label(), int32_t(GETVALUEFROMSTRINGBYPOSITION(f->Label(), 3, ",")));
        const int32_t kind = known.value();
        if (kind == GraphicObjectKind)
            ++graphicObjects;
        else
            allGraphicObjects = false;
        // A part-0 figure clears allDrawing unless its kind lies in -11 to -1 and is not -8. For
        // example, kind -3 keeps the flag, while -8 or 5 clears it. Figures with a nonzero part
        // never clear it.
        if (!(kind < 0 && kind >= -11 && kind != -8) && part == 0)
            allDrawing = false;
    }
    // If the working selection count is zero or less, the named selection's own size is used
    // instead.
    if (s.SelectionCount <= 0)
        s.SelectionCount = selection->count();
    s.SelectionItemCount = items;
    // The graphic-object count is reported only when every figure is a graphic object. Any mix
    // gives 0.
    s.SelectionGraphicObjectCount = allGraphicObjects ? graphicObjects : 0;
    s.SelectionAllDrawingItems = allDrawing;
}

} // namespace

CommandStateSummary CurrentCommandStateSummary()
{
    CommandStateSummary s;
    s.ProjectOpen = g_projectOpen;
    const VersionInfo &version = CurrentVersionInfo();
    s.EditLockLevel = version.EDITLOCKLEVEL;
    const AccessLevelStates access = GetAccessLevelStates(version);
    s.EditMenuAllowed = EditMenuAllowed(version);
    s.PrintAllowed = access.PrintEnabled;
    s.ExportAllowed = access.ExportEnabled;
    ReadSelection(s);
    s.SelectedRuler = GetSelectedRulerIndex();
    s.CopyDrawingHasFigures = CopyDrawingHasFigures();
    // The count is the page rectangle count minus one, floored at zero. For example, 3 rectangles
    // give 2, and an empty list gives 0 rather than -1.
    s.CurrentCategoryPageCount = std::max<int32_t>(0, int32_t(CurrentPageRects().size()) - 1);
    s.FloorPlanPageCount = DocumentPageInfo()[1].pageCount();
    // The page number is used directly as the index. Pages outside 1 to 9 are ignored, so slot 0
    // is never set here.
    for (int32_t page : FloorPlanPagesWithBackgroundImages(ProjectDocument()))
        if (page >= 1 && page <= 9)
            s.FloorPlanPageHasImage[size_t(page)] = true;
    const TreeSelection &tree = CurrentTreeSelection();
    s.TreeCategory = tree.Category;
    s.TreeSubCategory = tree.SubCategory;
    s.SubCategoryDescription = GETDESCRIPTIONFORCATEGORYTYPE(tree.Category, tree.SubCategory);
    s.CurrentLayerFigureCount =
        CountFiguresOnLayers({GetCategoryLayerName(tree.Category, tree.SubCategory)});
    // Counts figures on all the layers of the object types listed for the tree's category, rather
    // than only the current sub-category layer counted above.
    s.CategoryFigureCount = CountFiguresOnLayers(ListObjectTypesInDocument(tree.Category, -1));
    s.CanUndo = CanUndo();
    s.CanRedo = CanRedo();
    s.UndoStepCaption = UndoStepCaption();
    s.RedoStepCaption = RedoStepCaption();
    // With no window, ZoomPreviousAvailable keeps its default.
    if (frmMain *w = MainWindowShell().Window)
        s.ZoomPreviousAvailable = w->ZoomPreviousAvailable;
    return s;
}

void ApplyCommandStates(frmMain &w, const CommandStates &states)
{
    CommandBar *bar = w.commandbarMainMenu;
    // Entries whose id the menu bar lacks are skipped. Each optional field is applied only when it
    // holds a value, so unset fields leave the bar as it is.
    for (const CommandEntryState &e : states.Entries) {
        if (!bar->FindEntry(e.Id))
            continue;
        if (e.Enabled)
            bar->SetEnabled(e.Id, *e.Enabled);
        if (e.Visible)
            bar->SetVisible(e.Id, *e.Visible);
        if (e.Caption)
            bar->SetCaption(e.Id, *e.Caption);
    }
    // Toolbar positions start at 1. Position 0, positions at or past the button list's size and
    // null actions are all skipped.
    for (const auto &[position, enabled] : states.ToolbarEnabled)
        if (position > 0 && position < int32_t(w.ToolbarButton.size()))
            if (QAction *a = w.ToolbarButton[size_t(position)])
                a->setEnabled(enabled);
}

void UpdateEditCommandStates()
{
    if (frmMain *w = MainWindowShell().Window)
        ApplyCommandStates(*w, ComputeCommandStates(CurrentCommandStateSummary()));
}

void EnableDocumentCommands(bool enabled)
{
    // The flag is set before the states are recomputed at the end, so the summary already sees the
    // new value.
    g_projectOpen = enabled;
    if (frmMain *w = MainWindowShell().Window) {
        // Enables or disables the library, VdPro and tree panes; missing panes are skipped.
        for (QWidget *pane : {w->picLibrary, w->picVdPro, w->picTreeView})
            if (pane)
                pane->setEnabled(enabled);
    }
    UpdateEditCommandStates();
}

bool ProjectCommandsEnabled()
{
    return g_projectOpen;
}

void UpdateMenuPopup(int32_t menuId)
{
    frmMain *w = MainWindowShell().Window;
    if (!w)
        return;
    // For menu 2, a disabled window returns early and skips even the state refresh. Other menu ids
    // only refresh the states.
    if (menuId == 2) {
        if (!w->isEnabled())
            return;
        FillSelectByObjectTypeList();
    } else if (menuId == 7) {
        SetOptionsMenu();
    }
    UpdateEditCommandStates();
}

void ShowScaleRatioStatus()
{
    if (frmMain *w = MainWindowShell().Window) {
        const ProjectInfo &info = CurrentProjectInfo();
        // Passes both scale ratio values of the open project to the window's status display.
        w->ShowScaleRatio(info.SCALERATIO[0], info.SCALERATIO[1]);
    }
}
