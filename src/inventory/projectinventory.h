// The project inventory: the items a project uses, kept in memory while it is open and
// stored in the document's "SYMBOLDBINFOPROPERTIES" object only while it is saved.
#pragma once

#include "inventory/inventoryrecord.h"
#include "platform/errorresult.h"

#include <QString>
#include <cstdint>
#include <vector>

// Element 0 always exists and never holds an item; an item's element number is its index.
std::vector<ProjectItem> &ProjectInventory();
// The upper bound N (0 for an empty project inventory).
int32_t ProjectInventoryCount();

// Adds a copy as element N + 1 and returns N + 1.
int32_t AppendProjectItem(const ProjectItem &item);
// The first index from `first` (at least 1: element 0 never holds an item) up to the array's
// upper bound whose element equals the item; -1 when none, as every finder says "not found".
int32_t FindProjectItem(const ProjectItem &item, const std::vector<ProjectItem> &items,
                        int32_t first = 1);
// Removes element n (1 to N) and moves the later ones down; the new upper bound, or -1 with
// nothing changed when n is out of range. References are not touched.
int32_t DeleteProjectItem(int32_t n);
bool IsValidProjectItem(const ProjectItem &item);
// Same item whatever its quantity, record id, file or the case and trailing blanks of its texts.
bool ProjectItemsEqual(const ProjectItem &a, const ProjectItem &b);

// True when a carrier of the drawing, the project-level list, the undo history or the copy
// drawing names the index.
bool IsProjectItemUsed(int32_t index);
// Adds d to every reference that is s or higher (drawing, project-level list, undo history
// and copy drawing alike, so that undo and paste keep naming the same items).
void ShiftProjectItemReferences(int32_t first, int32_t delta);
// Deletes every unreferenced entry and renumbers the references.
void PruneProjectInventory();
// Removes every reference above N from the project-level list and the drawing's carriers.
void RemoveInvalidSymboldbInfoArrayIndexs(int32_t logIndex);

// The stored form.
int32_t CountProjectItemProperties();
ProjectItem ReadProjectItemProperty(int32_t n);
void WriteProjectItemProperty(int32_t n, ProjectItem &item);
// A file name a stored item may link to: a bare "*.kvi" name (or none).
bool IsBareItemFileName(const QString &name);

ErrorResult LoadProjectInventory();
void SaveProjectInventory();
void ClearProjectInventory();
