// The project tree of the main window: the routines the project document calls.
#pragma once

// Removes all nodes of the project tree (TreeView1).
void ClearProjectTree();
