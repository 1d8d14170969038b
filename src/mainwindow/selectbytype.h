// Select All By Object Type (command 137): the layer set of a page category, the figure count
// on a set of layers, the list of the kinds drawn on the current page category with the filter
// each entry keeps, and the command that selects by the chosen or remembered entry (Ctrl+E).
#pragma once

#include "plan/objectkinds.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QComboBox;

// Layer names of a category (0: every category) and sub category (-1 every floor-plan sub
// category, 0 only "FLOORPLAN", 1 to 5 that sub category's layer).
QStringList ListObjectTypesInDocument(int32_t category, int32_t subCategory);
// Figures of the canvas document on the given layers (names ignoring case).
int32_t CountFiguresOnLayers(const QStringList &layerNames);

struct SelectByTypeEntry
{
    QString Text;
    QString Filter; // main, sub, item type, wire or tool type (0 any), name ("All" any)
};
struct SelectByTypeList
{
    std::vector<SelectByTypeEntry> Entries; // sorted by text
    int32_t SelectedIndex = 0;              // from 1; 0 when none
    // The filter texts of all entries, joined by ";".
    QString FilterList() const;
};
// Builds the list from a kind list (entry 0 the placeholder) and the remembered choice. Each
// entry keeps its own filter, so a name holding "," or ";" cannot shift any fields.
SelectByTypeList BuildSelectByObjectTypeList(const ObjectKindList &kinds,
                                             const QString &rememberedChoice);

// Fills a combo box of command 137 (the menu bar's, or the context menu's) for the current
// tree category; empties the remembered choice when no entry has its text.
void FillSelectByObjectTypeCombo(QComboBox *combo);
// Selects the figures of the entry at `index` (from 1) of that combo box's list.
void SelectByObjectTypeEntry(QComboBox *combo, int32_t index);
