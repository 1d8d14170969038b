// The layouts of the properties panel: for every setup code of drawn figures, rulers, pages,
// Smart Blocks, graphic objects, floor-plan layers, circuits, symbols and wires, its title and
// the sections it stacks with the values they show.
#pragma once

#include "properties/panelstack.h"

#include <QString>
#include <cstdint>

struct PanelLayoutChoice;

// Fills `choice` for a setup code the layouts know; false for any other code.
bool LayoutForSetupCode(int32_t setupCode, PanelLayoutChoice &choice);

// The title of a layer node: the layer's text with " (Currently Locked)" (ColorTable entry 26)
// while it is shown and locked, " (Currently Invisible)" (entry 13) while it is hidden.
QString LayerStateTitle(const QString &title, bool visible, bool locked, int32_t &colorEntry);

// The wall rows' quick values: captions and values (inches) as the label rows take them.
QString WallSizeQuickCaptions();
QString WallSizeQuickValues();
QString WallLengthQuickCaptions();
QString WallLengthQuickValues();
