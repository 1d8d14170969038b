// The properties panel's set-up; it waits for the panel (docs/pending.md).
#include "properties/selectionproperties.h"

void ResetSelectionProperties(int32_t) {}

int32_t SelectionToSetupCode(int32_t, int32_t, int32_t, int32_t, const QString &)
{
    return -1;
}

void SetupPropertiesWindow(int32_t, const QString &, bool) {}
void RefreshPropertiesPanel() {}

void SetRotateToolbarImages(bool) {}

void PreloadPropertiesInventoryRows(int32_t, int32_t) {}
