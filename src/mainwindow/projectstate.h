// What the main window shows of an opened project: tree, document commands, status.
#pragma once

void BuildTreeFromDocument();
void AddCategoryTreeNodes();
void SelectFloorPlanTreeNode();
void EnableDocumentCommands(bool enabled);
void ShowScaleRatioStatus();
void FillSelectByObjectTypeList();
