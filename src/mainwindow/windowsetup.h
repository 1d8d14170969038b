// Command captions, the second toolbar and panel colours of the main window.
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <cstdint>

void SetEditMenuCaptions();
void BuildSecondaryWindowToolbar();
void SetPanelControlsForeColor(int32_t colour);
