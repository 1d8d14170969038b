// Opening the record editor on a copy of a project item for the Project Inventory.
#pragma once

#include "inventory/inventoryrecord.h"

class QWidget;

// Edits the item in the record editor ("Edit Inventory Item", the item's type and the main
// category of its item file); true when the user saved, `item` then holds the new values.
bool EditProjectItemRecord(QWidget *parent, ProjectItem &item);
