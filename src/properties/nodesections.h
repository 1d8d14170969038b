// The sections of the properties panel for tree nodes and kinds of items: layer control, the
// library organizer, the Smart Block's description and edit button, and the plain command
// button; with what their controls do.
#pragma once

#include "properties/sectionsetters.h"

#include <QString>
#include <cstdint>

class PropertiesPanelWidgets;

// Code 0 hides; only code 1 fills and places. A state below 0 hides its check box; "Locked"
// and "Show Wires" stand at the left of the free place when the other one is hidden.
int32_t SetLayerControlSection(int32_t code, int32_t visibleState, int32_t lockedState,
                               int32_t showWiresState, bool visible, OptPixel left = {},
                               OptPixel top = {});
// Any code but 0 and -1 shows organizer box `organizer` (1 to 5) with the row whose code
// string is `idText` (else "ALL", else none) and places the section.
int32_t SetLibraryOrganizerSection(int32_t code, int32_t organizer, const QString &idText,
                                   bool visible, OptPixel left = {}, OptPixel top = {});
// Any code but 0 and -1 shows the description, with "Edit Smart Block..." when asked.
int32_t SetSmartBlockSection(int32_t code, const QString &description, int32_t showEditButton,
                             bool visible, OptPixel left = {}, OptPixel top = {});
// Code 0 hides; only code 1 fills (caption, tag) and places.
int32_t SetCommandButtonSection(int32_t code, const QString &caption, int32_t tagNumber,
                                bool visible, OptPixel left = {}, OptPixel top = {});

// Puts the library's five organizer boxes into the Library Organizer section in place of the
// panel's own empty ones, and connects the layer check boxes and the Smart Block button.
void ConnectNodeSections(PropertiesPanelWidgets &w);

// The editing access level that allows changes of circuits and organizers.
bool OrganizerEditingAllowed();
