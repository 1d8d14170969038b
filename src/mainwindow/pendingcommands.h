// Routines of the main window that its command handler, panes and other files call: the
// command states, the toolbar, select by object type and the branches of the View, Project,
// Tools, Help and Options commands, and the Smart Block insertion.
#pragma once

#include "document/project.h" // CurrentTreeSelection

#include <QPointF>
#include <cstdint>

namespace engine {
class Document;
class Figure;
} // namespace engine

// Enables and shows the edit commands from the working selection and the copy drawing.
void UpdateEditCommandStates();
// The click handler of the main toolbar's button at `position`.
void ExecuteToolbarButton(int32_t position);
// Command 137: selects by the chosen (or remembered) object type.
void ExecuteSelectByObjectType();
// Command 144: loads a Smart Block file chosen in the file dialog and places it centred on the
// cursor, selected, as one "Insert Smart Block" undo step.
void InsertSmartBlockAtCursor();
// Centres an inserted Smart Block reference on the cursor, records its insertion as one undo
// step and adds it to the working selection.
void PlaceSmartBlockAtCursor(engine::Document &document, engine::Figure *figure,
                             const QPointF &cursor);
// The branches of the Zoom, Reports, Libraries, Background Image, Project, Tools and Help
// commands, and of the Options commands.
void ExecuteViewProjectToolsHelpCommand(int32_t id);
void ExecuteOptionsCommand(int32_t id);
