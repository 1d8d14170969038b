// The properties panel while a drawing tool is active: the panel's record of what it shows and
// its title for the tool.
#pragma once

#include <QString>
#include <cstdint>

struct DrawingToolState;

// What the panel shows, as two comma fields: a setup code and the selection's id, or a tool
// code and its interact type ("10,7"). Empty before the panel is first set up.
QString &PropertiesPanelRecord();
// The panel's title text (the main window shows it with the tree node's category).
QString &PropertiesPanelTitle();

// The title for a tool: "New Line" ... "New Wall", "New Adjustable Dimension" for the
// dimension tool with interact type 7; "" for a code the panel does not know.
QString DrawingToolPanelTitle(int32_t toolCode, int32_t interactType);

// Sets the panel up for the active drawing tool. Nothing when it shows this tool with this
// interact type already, so what the user changed there stays.
void SetupDrawingToolProperties(int32_t toolCode, const DrawingToolState &tool);
