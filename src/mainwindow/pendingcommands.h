// Routines of the main window that its command handler and panes call but that are built with
// the second half of the shell (command states, toolbar, project tree, the view, project,
// tools, help and options commands, select by object type). Each does nothing for now.
#pragma once

#include "document/project.h" // CurrentTreeSelection

#include <cstdint>

// Enables and shows the edit commands from the working selection and the copy drawing.
void UpdateEditCommandStates();
// The click handler of the main toolbar's button at `position`.
void ExecuteToolbarButton(int32_t position);
// Command 137: selects by the chosen (or remembered) object type.
void ExecuteSelectByObjectType();
// Command 144: loads a Smart Block file and places it centred on the cursor.
void InsertSmartBlockAtCursor();
// The branches of the Zoom, Reports, Libraries, Background Image, Project, Tools and Help
// commands, and of the Options commands.
void ExecuteViewProjectToolsHelpCommand(int32_t id);
void ExecuteOptionsCommand(int32_t id);
