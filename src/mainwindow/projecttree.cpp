// The project tree. Waiting for the main window's project tree: does nothing yet (listed in
// docs/pending.md).
#include "mainwindow/projecttree.h"

void ClearProjectTree() {}
