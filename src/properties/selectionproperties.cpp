// The properties panel's set-up for the gathered selection and its forced refresh.
#include "properties/selectionproperties.h"

#include "properties/propertiespanel.h"

void SetupPropertiesWindow(int32_t setupCode, const QString &, bool force)
{
    SetupPropertiesPanel(setupCode, CurrentSelection().SelectionId, force);
}

void RefreshPropertiesPanel()
{
    int32_t category = 0;
    SetupPropertiesPanel(GetCurrentSetupCode(category), CurrentSelection().SelectionId, true);
}

void SetRotateToolbarImages(bool) {}

void PreloadPropertiesInventoryRows(int32_t, int32_t) {}
