// The main window's view of an opened project; waits for the project tree and command states
// (docs/pending.md).
#include "mainwindow/projectstate.h"

void BuildTreeFromDocument() {}
void AddCategoryTreeNodes() {}
void SelectFloorPlanTreeNode() {}
void EnableDocumentCommands(bool) {}
void ShowScaleRatioStatus() {}
void FillSelectByObjectTypeList() {}
