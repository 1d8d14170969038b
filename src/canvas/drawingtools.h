// The drawing tools: their start values, pen styles, cursor and keyboard monitoring.
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <cstdint>

void InitializeDrawingToolValues();
void LoadPenStyleTable();
void InitializeDrawingToolCursor();
void SetScaleRatioCalculatorCaption(bool running);
// Switches the keyboard monitoring of the canvas on (1) or off (0).
void SetKeyboardHookMonitoring(int32_t on);
