// The canvas context menu, built from the command table's captions and the command-state
// summary, so its entries are enabled exactly as the menu bar's are.
#include "mainwindow/contextmenu.h"

#include "document/pagemodel.h"
#include "document/pagerects.h"
#include "document/project.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projectstate.h"
#include "mainwindow/selectbytype.h"
#include "plan/rulers.h"
#include "plan/rulersnap.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

namespace {

// The caption as stored in the command table, access-key ampersands included; empty when the id is
// unknown.
QString CaptionOf(int32_t id)
{
    const CommandDefinition *d = FindCommandDefinition(id);
    return d ? d->Caption : QString();
}

} // namespace

// Empty by default. When a callable is stored, ShowCanvasContextMenu passes it the finished menu
// and acts on the action it returns instead of showing the menu at the cursor.
std::function<QAction *(QMenu &menu)> &ContextMenuOverride()
{
    static std::function<QAction *(QMenu &)> runner;
    return runner;
}

// Builds the entries in display order from the same summary as the menu bar's states, and uses the
// same EditRuleAllows rule for Cut, Copy, Delete and Save As Snippet.
std::vector<ContextMenuEntry> BuildCanvasContextMenuEntries(const CommandStateSummary &s,
                                                            int32_t pageNumber, bool rulerShown)
{
    std::vector<ContextMenuEntry> e;
    const bool floorPlan = s.TreeCategory == 1;
    const int32_t layerCount = s.CurrentLayerFigureCount;
    const int32_t n = layerCount > 0 ? layerCount : s.CategoryFigureCount;
    const bool editRule = EditRuleAllows(s);
    // Always enabled, but hidden unless the layer has figures on a floor plan, so the caption with
    // the layer's description is not shown for an empty layer.
    e.push_back({126,
                 QStringLiteral("Select All On Current '") + s.SubCategoryDescription +
                     QStringLiteral("' Layer"),
                 true,
                 true,
                 layerCount > 0 && floorPlan,
                 {}});
    e.push_back({127, QStringLiteral("Select All"), false, n > 0, true, {}});
    e.push_back(
        {137, QStringLiteral("Select All By Object Type"), false, true, n > 0 && floorPlan, {}});
    e.push_back({128, QStringLiteral("Cu&t"), true, editRule, true, {}});
    e.push_back({129, QStringLiteral("&Copy"), false, editRule, true, {}});
    e.push_back({130,
                 QStringLiteral("&Paste"),
                 false,
                 s.CopyDrawingHasFigures && s.EditLockLevel == 2,
                 true,
                 {}});
    e.push_back({131, QStringLiteral("&Delete"), true, editRule, true, {}});
    // The sub-menu's enabled state covers its four children, which are themselves always enabled;
    // it needs more than one item and no ruler selected.
    ContextMenuEntry align{132,  QStringLiteral("Object Alignment"),
                           true, s.SelectionItemCount > 1 && s.SelectedRuler < 0,
                           true, {}};
    for (int32_t id = 133; id <= 136; ++id)
        align.Children.push_back({id, CaptionOf(id), false, true, true, {}});
    e.push_back(align);
    e.push_back({138,
                 QStringLiteral("Insert A Snippet..."),
                 true,
                 s.CurrentCategoryPageCount >= 1,
                 true,
                 {}});
    e.push_back({140, QStringLiteral("Save As Snippet..."), false, editRule, true, {}});
    e.push_back({141, QStringLiteral("Insert A Graphic Object..."), true, true, true, {}});
    e.push_back({143,
                 QStringLiteral("Save As Graphic Object..."),
                 false,
                 true,
                 s.SelectionCount > 0 && s.SelectionAllDrawingItems,
                 {}});
    e.push_back({142,
                 QStringLiteral("Explode Graphic Object"),
                 false,
                 true,
                 s.SelectionGraphicObjectCount == 1,
                 {}});
    e.push_back({144, QStringLiteral("Insert A Smart Block..."), true, true, true, {}});
    // The ruler entries appear only for a click inside a page while a ruler is shown.
    if (pageNumber > 0 && rulerShown) {
        e.push_back({145, QStringLiteral("Align Ruler To The Page's Edge"), true, true, true, {}});
        e.push_back(
            {146, QStringLiteral("Align Ruler To The Page's Margin"), false, true, true, {}});
    }
    return e;
}

int32_t PageNumberAt(double x, double y)
{
    const std::vector<PageRect> &rects = CurrentPageRects();
    // Index 0 is skipped, so the result is the page's position in the list. Corners are ordered
    // with min and max, so x1 = 10 and x2 = 0 still contain x = 5. Edges count as inside, and 0
    // means no page.
    for (size_t n = 1; n < rects.size(); ++n) {
        const PageRect &r = rects[n];
        if (x >= std::min(r.x1, r.x2) && x <= std::max(r.x1, r.x2) && y >= std::min(r.y1, r.y2) &&
            y <= std::max(r.y1, r.y2))
            return int32_t(n);
    }
    return 0;
}

void ExecuteContextMenuCommand(int32_t id, int32_t pageNumber)
{
    frmMain *w = MainWindowShell().Window;
    if (!w)
        return;
    // These ids run through the main window's menu handler, the same path as the menu bar; 132 (a
    // sub-menu) and 137 (handled by its combo box) fall through and do nothing.
    if ((id >= 126 && id <= 131) || (id >= 133 && id <= 136) || id == 138 ||
        (id >= 140 && id <= 144)) {
        w->MainMenuExecute(id);
        return;
    }
    if (id == 145 || id == 146) {
        if (pageNumber <= 0)
            return;
        // Ruler 0 wins when both are shown; with neither, nothing is aligned. Row and column are
        // made zero-based, and the last argument is 0 for the edge and 1 for the margin.
        const int32_t ruler = IsRulerVisible(0) ? 0 : (IsRulerVisible(1) ? 1 : -1);
        if (ruler < 0)
            return;
        AlignRuler(ruler, GetPageRow(pageNumber) - 1, GetPageColumn(pageNumber) - 1,
                   id == 145 ? 0 : 1);
    }
}

void ShowCanvasContextMenu(double x, double y)
{
    frmMain *w = MainWindowShell().Window;
    if (!w || !w->isEnabled())
        return;
    const CommandBar *bar = w->commandbarMainMenu;
    // No menu opens while the command bar's entry 2 is disabled; if the bar has no such entry, the
    // menu still opens.
    if (const MenuEntry *edit = bar->FindEntry(2); edit && !edit->Enabled)
        return;
    const int32_t page = PageNumberAt(x, y);
    const bool rulerShown = IsRulerVisible(0) || IsRulerVisible(1);
    const std::vector<ContextMenuEntry> entries =
        BuildCanvasContextMenuEntries(CurrentCommandStateSummary(), page, rulerShown);

    QMenu menu(w);
    menu.setObjectName(QStringLiteral("ContextMenu"));
    menu.setTitle(QStringLiteral("Context Menu"));
    menu.setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    QComboBox *combo = nullptr;
    // Takes itself as a parameter so the generic lambda can recurse into sub-menus. Hidden entries
    // add nothing, and a separator is added only when the target menu already has actions, so a
    // group start never comes first in a menu.
    auto addEntry = [&](QMenu &into, const ContextMenuEntry &e, auto &self) -> void {
        if (!e.Visible)
            return;
        if (e.GroupStart && !into.actions().isEmpty())
            into.addSeparator();
        if (!e.Children.empty()) {
            QMenu *sub = into.addMenu(e.Caption);
            sub->setEnabled(e.Enabled);
            sub->menuAction()->setData(e.Id);
            for (const ContextMenuEntry &c : e.Children)
                self(*sub, c, self);
            return;
        }
        // Select All By Object Type becomes a label and a combo box inside a QWidgetAction;
        // picking a row selects by that row's index plus one and closes the menu without
        // triggering an action, so exec then returns no action.
        if (e.Id == 137) {
            auto *holder = new QWidget(&into);
            auto *row = new QHBoxLayout(holder);
            row->setContentsMargins(24, 2, 8, 2);
            row->addWidget(new QLabel(e.Caption, holder));
            combo = new QComboBox(holder);
            combo->setObjectName(QStringLiteral("ContextSelectByObjectType"));
            combo->setMinimumWidth(200);
            row->addWidget(combo, 1);
            auto *action = new QWidgetAction(&into);
            action->setDefaultWidget(holder);
            action->setData(e.Id);
            into.addAction(action);
            QObject::connect(combo, &QComboBox::activated, &into, [&menu, combo](int index) {
                SelectByObjectTypeEntry(combo, index + 1);
                menu.close();
            });
            return;
        }
        QAction *a = into.addAction(e.Caption);
        a->setData(e.Id);
        a->setEnabled(e.Enabled);
    };
    for (const ContextMenuEntry &e : entries)
        addEntry(menu, e, addEntry);
    // The combo is filled only after every entry is added; there is only one 137 entry, so there
    // is at most one combo.
    if (combo)
        FillSelectByObjectTypeCombo(combo);

    QAction *chosen =
        ContextMenuOverride() ? ContextMenuOverride()(menu) : menu.exec(QCursor::pos());
    // An override may return a disabled action; only enabled ones run, with the page under the
    // click passed on for the ruler commands.
    if (chosen && chosen->isEnabled())
        ExecuteContextMenuCommand(chosen->data().toInt(), page);
}
