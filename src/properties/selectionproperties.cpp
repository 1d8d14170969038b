// The properties panel's set-up for the selection; the selection's gathering and its setup
// code wait for the selection state (docs/pending.md).
#include "properties/selectionproperties.h"

#include "properties/propertiespanel.h"

void ResetSelectionProperties(int32_t) {}

int32_t SelectionToSetupCode(int32_t, int32_t, int32_t, int32_t, const QString &)
{
    return -1;
}

int64_t PanelSelectionIdOf(const QString &)
{
    // Until the selection state counts its gatherings every call rebuilds.
    return 0;
}

void SetupPropertiesWindow(int32_t setupCode, const QString &selectionName, bool force)
{
    SetupPropertiesPanel(setupCode, PanelSelectionIdOf(selectionName), force);
}

void RefreshPropertiesPanel()
{
    int32_t category = 0;
    SetupPropertiesPanel(GetCurrentSetupCode(category), PanelRecordSelectionId(), true);
}

void SetRotateToolbarImages(bool) {}

void PreloadPropertiesInventoryRows(int32_t, int32_t) {}
