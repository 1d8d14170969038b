// The properties panel as the selection, the drawing tools and a new project set it up.
#pragma once

#include <QString>
#include <cstdint>

void ResetSelectionProperties(int32_t mode);
int32_t SelectionToSetupCode(int32_t mainCategory, int32_t subCategory, int32_t kind,
                             int32_t number, const QString &selectionName);
void SetupPropertiesWindow(int32_t setupCode, const QString &selectionName, bool force);
void RefreshPropertiesPanel();
// The id of the selection's latest gathering (0 for none).
int64_t PanelSelectionIdOf(const QString &selectionName);

void SetRotateToolbarImages(bool counterClockwise);
// Creates the inventory rows of the panel: `rows` items of `fieldsPerRow` fields each.
void PreloadPropertiesInventoryRows(int32_t rows, int32_t fieldsPerRow);
