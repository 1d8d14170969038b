// The properties panel as the selection, the drawing tools and a new project set it up.
#pragma once

#include "properties/selectionstate.h"
#include "properties/setupcodes.h"

#include <QString>
#include <cstdint>

void SetupPropertiesWindow(int32_t setupCode, const QString &selectionName, bool force);
void RefreshPropertiesPanel();

void SetRotateToolbarImages(bool counterClockwise);
// Creates the inventory rows of the panel: `rows` items of `fieldsPerRow` fields each.
void PreloadPropertiesInventoryRows(int32_t rows, int32_t fieldsPerRow);
