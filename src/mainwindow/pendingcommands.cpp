// Placeholders for the routines of the shell that wait for another subsystem; see
// pendingcommands.h.
#include "mainwindow/pendingcommands.h"

void InsertSmartBlockAtCursor() {}
