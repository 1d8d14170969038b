// The command-state rules. Everything is computed from the summary at once, so the states
// follow every change of selection, history, copy drawing and project, not only a menu opening
// (Ctrl+Z and Ctrl+A work right after the change).
#include "mainwindow/commandstates.h"

#include "core/commandids.h"

namespace {

// Collects the states one rule at a time; each setter finds or creates the entry for its id or
// toolbar position, so a later call for the same id overrides an earlier one, and a field no rule
// sets stays unset.
class Builder
{
public:
    CommandStates States;
    void Enable(int32_t id, bool on) { Entry(id).Enabled = on; }
    void Show(int32_t id, bool on) { Entry(id).Visible = on; }
    void Caption(int32_t id, const QString &text) { Entry(id).Caption = text; }
    // Positions keep the order in which they were first set; a repeated position replaces its
    // value in place instead of adding a second pair.
    void Button(int32_t position, bool on)
    {
        for (auto &b : States.ToolbarEnabled)
            if (b.first == position) {
                b.second = on;
                return;
            }
        States.ToolbarEnabled.emplace_back(position, on);
    }

private:
    CommandEntryState &Entry(int32_t id)
    {
        for (CommandEntryState &e : States.Entries)
            if (e.Id == id)
                return e;
        // A new entry starts with all three fields unset; the returned reference is written
        // through at once, before the next push_back can grow the vector.
        States.Entries.push_back(CommandEntryState{id, {}, {}, {}});
        return States.Entries.back();
    }
};

} // namespace

// Linear search; null for an id no rule touched. The pointer points into Entries and holds only
// while that vector is unchanged.
const CommandEntryState *CommandStates::Find(int32_t id) const
{
    for (const CommandEntryState &e : Entries)
        if (e.Id == id)
            return &e;
    return nullptr;
}

// nullopt when no rule set the position.
std::optional<bool> CommandStates::ToolbarButton(int32_t position) const
{
    for (const auto &b : ToolbarEnabled)
        if (b.first == position)
            return b.second;
    return std::nullopt;
}

bool EditRuleAllows(const CommandStateSummary &s)
{
    return s.ProjectOpen && s.EditLockLevel == 2 && s.SelectionCount > 0 && s.SelectedRuler < 0;
}

CommandStates ComputeCommandStates(const CommandStateSummary &s)
{
    Builder b;
    const bool open = s.ProjectOpen;

    // The document commands.
    for (int32_t id : {109, 100, 9})
        b.Enable(id, true);
    for (int32_t id : {112, 111, 110, 3, 4, 6, 5, 290, 7, 8})
        b.Enable(id, open);
    b.Enable(2, open && s.EditMenuAllowed);
    b.Enable(118, open && s.PrintAllowed);
    b.Enable(113, open && s.ExportAllowed);
    b.Button(1, true);
    b.Button(2, true);
    for (int32_t p : {3, 7, 8, 9, 10, 14, 18, 19, 20, 21, 22, 26, 27, 31, 32, 33})
        b.Button(p, open);
    // These overwrite the values 14 and 22 got from the loop above, because Button replaces an
    // existing position; with no project every position in that list stays off.
    if (open) {
        b.Button(14, s.PrintAllowed);
        b.Button(22, s.ZoomPreviousAvailable);
    }

    // The edit commands.
    const bool editing = open && s.EditLockLevel == 2;
    const bool selectionRule = EditRuleAllows(s);
    for (int32_t id :
         {CommandId::Cut, CommandId::Copy, CommandId::Delete, CommandId::SaveAsSnippet})
        b.Enable(id, selectionRule);
    // Positions 7, 8, 10 and 21 were set to open above and are narrowed here to the selection
    // rule, as 9 is narrowed to the paste rule below.
    for (int32_t p : {7, 8, 10, 21})
        b.Button(p, selectionRule);
    const bool paste = editing && s.CopyDrawingHasFigures;
    b.Enable(130, paste);
    b.Button(9, paste);
    b.Enable(132, editing && s.SelectionItemCount > 1 && s.SelectedRuler < 0);
    b.Enable(138, open && s.CurrentCategoryPageCount >= 1);
    b.Show(143, open && s.SelectionCount > 0 && s.SelectionAllDrawingItems);
    b.Show(142, open && s.SelectionGraphicObjectCount == 1);

    // Undo, Redo and the Select All commands.
    b.Enable(124, open && s.CanUndo);
    b.Enable(125, open && s.CanRedo);
    // With CanUndo and a step caption of "Move" the caption is "Undo Move"; an empty step caption
    // or no undo gives plain "Undo".
    b.Caption(124, s.CanUndo && !s.UndoStepCaption.isEmpty()
                       ? QStringLiteral("Undo ") + s.UndoStepCaption
                       : QStringLiteral("Undo"));
    b.Caption(125, s.CanRedo && !s.RedoStepCaption.isEmpty()
                       ? QStringLiteral("Redo ") + s.RedoStepCaption
                       : QStringLiteral("Redo"));
    const bool floorPlan = s.TreeCategory == 1;
    const bool currentLayer = open && s.CurrentLayerFigureCount > 0 && floorPlan;
    b.Show(126, currentLayer);
    b.Enable(126, currentLayer);
    b.Caption(126, currentLayer ? QStringLiteral("Select All On Current '") +
                                      s.SubCategoryDescription + QStringLiteral("' Layer")
                                : QStringLiteral("Select All On Current Layer"));
    // Falls back to the whole category's count when the tree's layer is empty: a layer count of 0
    // with 5 figures in the category gives 5, so 127 stays enabled while 126 is hidden.
    const int32_t n =
        s.CurrentLayerFigureCount > 0 ? s.CurrentLayerFigureCount : s.CategoryFigureCount;
    b.Enable(127, open && n > 0);
    b.Show(137, open && n > 0 && floorPlan);
    b.Enable(137, open && n > 0 && floorPlan);

    // Zoom and Background Image entries follow the floor plans' page count.
    b.Enable(147, open);
    b.Enable(148, open);
    b.Enable(149, open);
    b.Enable(150, selectionRule);
    b.Enable(151, open && s.ZoomPreviousAvailable);
    // With FloorPlanPageCount 3, ids 153 to 155 and 291 to 293 are shown and the other six of each
    // are hidden; hidden ids get no caption. The image flags are read at indices 1 to 9, so index
    // 0 is unused.
    for (int32_t k = 1; k <= 9; ++k) {
        const bool has = s.FloorPlanPageCount >= k;
        b.Show(152 + k, has);
        b.Show(290 + k, has);
        if (has)
            b.Caption(290 + k, s.FloorPlanPageHasImage[size_t(k)]
                                   ? QStringLiteral("Edit Page %1 Image...").arg(k)
                                   : QStringLiteral("Add Image To Page %1...").arg(k));
    }
    return b.States;
}
