// The rules that enable, show and caption the commands of the menu bar, the main toolbar and the
// canvas context menu: one pure function of a summary of the project, the selection, the copy
// drawing and the undo history, so every surface shows the same states at every moment.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

struct CommandStateSummary
{
    bool ProjectOpen = false;
    int32_t EditLockLevel = 2; // 2 full editing
    // What the project's access levels allow (the Edit menu, Print, Export).
    bool EditMenuAllowed = true;
    bool PrintAllowed = true;
    bool ExportAllowed = true;
    int32_t SelectionCount = 0;     // figures in the working selection
    int32_t SelectionItemCount = 0; // the same with each multi-line text box counted once
    int32_t SelectedRuler = -1;     // 0 page ruler, 1 floor-plan ruler, -1 none
    bool SelectionAllDrawingItems = false;
    int32_t SelectionGraphicObjectCount = 0; // 0 as soon as one figure is no graphic object
    bool CopyDrawingHasFigures = false;
    int32_t CurrentCategoryPageCount = 0;
    int32_t FloorPlanPageCount = 0;
    int32_t TreeCategory = 1;
    int32_t TreeSubCategory = 0;
    QString SubCategoryDescription;      // of the tree's (category, sub category)
    int32_t CurrentLayerFigureCount = 0; // figures on the layer of the tree's choice
    int32_t CategoryFigureCount = 0;     // figures on all layers of the tree's category
    bool CanUndo = false;
    bool CanRedo = false;
    QString UndoStepCaption;
    QString RedoStepCaption;
    std::array<bool, 10> FloorPlanPageHasImage{}; // pages 1 to 9
    bool ZoomPreviousAvailable = false;
};

struct CommandEntryState
{
    int32_t Id = 0;
    std::optional<bool> Enabled;
    std::optional<bool> Visible;
    std::optional<QString> Caption;
};

struct CommandStates
{
    std::vector<CommandEntryState> Entries;
    std::vector<std::pair<int32_t, bool>> ToolbarEnabled; // position, enabled
    const CommandEntryState *Find(int32_t id) const;
    std::optional<bool> ToolbarButton(int32_t position) const;
};

// Every state the rules set for the summary: document commands, edit commands, the Edit menu's
// counts and captions, the Zoom and Background Image entries and the toolbar buttons.
CommandStates ComputeCommandStates(const CommandStateSummary &summary);

// The editing rule of Cut, Copy, Delete and Save As Snippet: full editing, at least one figure
// selected, no ruler selected.
bool EditRuleAllows(const CommandStateSummary &summary);
