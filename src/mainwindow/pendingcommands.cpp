// Placeholders for the second half of the shell; see pendingcommands.h.
#include "mainwindow/pendingcommands.h"

TreeSelection &CurrentTreeSelection()
{
    static TreeSelection selection;
    return selection;
}

void UpdateEditCommandStates() {}
void ExecuteToolbarButton(int32_t) {}
void ExecuteSelectByObjectType() {}
void InsertSmartBlockAtCursor() {}
void ExecuteViewProjectToolsHelpCommand(int32_t) {}
void ExecuteOptionsCommand(int32_t) {}
