// Command captions, the second toolbar and panel colours of the main window. Waits for its
// subsystem (docs/pending.md).
#include "mainwindow/windowsetup.h"

void SetEditMenuCaptions() {}

void BuildSecondaryWindowToolbar() {}

void SetPanelControlsForeColor(int32_t) {}
