// The properties panel's set-up; it waits for the panel (docs/pending.md).
#include "properties/selectionproperties.h"

void SetupPropertiesWindow(int32_t, const QString &, bool) {}
void RefreshPropertiesPanel() {}

void SetRotateToolbarImages(bool) {}

void PreloadPropertiesInventoryRows(int32_t, int32_t) {}
