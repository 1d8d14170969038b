// What the main window shows of an opened project: tree, document commands, command states,
// status.
#pragma once

#include "mainwindow/commandstates.h"

#include <cstdint>

class frmMain;

void BuildTreeFromDocument();
void AddCategoryTreeNodes();
void SelectFloorPlanTreeNode();
// Enables the commands that need an open project (nonzero) or leaves only New, Open and Help.
void EnableDocumentCommands(bool enabled);
bool ProjectCommandsEnabled();
void ShowScaleRatioStatus();
void FillSelectByObjectTypeList();

// The summary of project, selection, copy drawing and undo history the states follow.
CommandStateSummary CurrentCommandStateSummary();
void ApplyCommandStates(frmMain &window, const CommandStates &states);
// Refreshes a menu about to open (Edit 2: the object-type list; Options 7: its check marks)
// and the command states.
void UpdateMenuPopup(int32_t menuId);
