// Report lines: the open project's inventory items counted into one line per distinct item
// (equal name, manufacturer, model, type and costs) with the summed quantity of every symbol,
// wire and project-level entry that names it.
#pragma once

#include "inventory/inventoryrecord.h"
#include "platform/engine/document.h"

#include <QString>
#include <cstdint>
#include <vector>

struct ReportLine
{
    QString Name;         // the item's Name, shown as "Description"
    QString Manufacturer; // "" for "Various"
    QString Model;
    QString Type;
    float MyCost = 0;
    float RetailCost = 0; // through the project's retail-cost rule
    int32_t Quantity = 0;
};

// Element 0 is a placeholder that is never laid out; lines 1..n in the order their item was
// first met.
using ReportLineList = std::vector<ReportLine>;

// The first line from 1 whose texts and costs equal the item's; -1 when none. (Line 0 is never
// matched, so an item with empty texts and no costs still gets a line of its own.)
int32_t FindReportLine(const ReportLineList &lines, const ProjectItem &item);
// Appends a line for the item with quantity 0; its index.
int32_t AddReportLine(ReportLineList &lines, const ProjectItem &item);

// Empties the list to the placeholder and counts the document: the symbols and wires on the
// Power, Structured and Appliances layers whose sub category is shown, last figure first (main
// item 1 each, additional items by their quantities), then the project-level list. Smart Blocks,
// graphic objects and drawn figures are not counted; indexes outside the project inventory are
// skipped; a missing or unreadable quantity counts 0 and is logged. Layer states are not
// touched.
void CountProjectInventory(engine::Document &document, ReportLineList &lines);
