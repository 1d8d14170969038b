// The properties panel's set-up for the gathered selection and its forced refresh.
#include "properties/selectionproperties.h"

#include "properties/drawingtoolproperties.h"
#include "properties/inventorysection.h"
#include "properties/propertiespanel.h"

namespace {

// The values the panel was last built with for a selection of figures.
SelectionState &ShownSelection()
{
    static SelectionState shown;
    return shown;
}

} // namespace

void SetupPropertiesWindow(int32_t setupCode, const QString &, bool force)
{
    const SelectionState &current = CurrentSelection();
    int32_t category = 0;
    // A new gathering of figures that shows the same code and values leaves the panel as it
    // is, so a click on another of several equal figures rebuilds nothing.
    if (!force && current.HasItems && ShownSelection().HasItems &&
        setupCode == GetCurrentSetupCode(category) &&
        SelectionValuesEqual(current, ShownSelection())) {
        PropertiesPanelRecord() = MakePanelRecord(setupCode, current.SelectionId);
        return;
    }
    if (SetupPropertiesPanel(setupCode, current.SelectionId, force))
        ShownSelection() = current;
}

void RefreshPropertiesPanel()
{
    int32_t category = 0;
    SetupPropertiesPanel(GetCurrentSetupCode(category), CurrentSelection().SelectionId, true);
}

void SetRotateToolbarImages(bool) {}

void PreloadPropertiesInventoryRows(int32_t rows, int32_t fieldsPerRow)
{
    PreloadInventoryRows(rows, fieldsPerRow);
}
