// Routines of the main window that its command handler, panes and other files call: the
// command states, the toolbar, select by object type and the branches of the View, Project,
// Tools, Help and Options commands. The Smart Block insertion still does nothing.
#pragma once

#include "document/project.h" // CurrentTreeSelection

#include <cstdint>

// Enables and shows the edit commands from the working selection and the copy drawing.
void UpdateEditCommandStates();
// The click handler of the main toolbar's button at `position`.
void ExecuteToolbarButton(int32_t position);
// Command 137: selects by the chosen (or remembered) object type.
void ExecuteSelectByObjectType();
// Command 144: loads a Smart Block file and places it centred on the cursor (waits for the
// Smart Block files, docs/pending.md).
void InsertSmartBlockAtCursor();
// The branches of the Zoom, Reports, Libraries, Background Image, Project, Tools and Help
// commands, and of the Options commands.
void ExecuteViewProjectToolsHelpCommand(int32_t id);
void ExecuteOptionsCommand(int32_t id);
