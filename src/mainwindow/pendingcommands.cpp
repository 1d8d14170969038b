// Placeholders for the second half of the shell; see pendingcommands.h.
#include "mainwindow/pendingcommands.h"


void UpdateEditCommandStates() {}
void ExecuteToolbarButton(int32_t) {}
void ExecuteSelectByObjectType() {}
void InsertSmartBlockAtCursor() {}
void ExecuteViewProjectToolsHelpCommand(int32_t) {}
void ExecuteOptionsCommand(int32_t) {}
