// State the inventory windows share with their callers: the item handed in and out of the
// Inventory Selection and the record editor, and whether one of those windows is open (the main
// window's keys are ignored meanwhile).
#pragma once

#include "inventory/inventoryrecord.h"

ProjectItem &EditedProjectItem();
bool &RecordEditorOpen();
