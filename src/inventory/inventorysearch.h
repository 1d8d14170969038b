// Searching item records by words, the base of the Inventory Manager's search.
#pragma once

#include "inventory/inventoryrecord.h"

#include <QString>
#include <QVector>
#include <cstdint>

// Indexes of the records whose Name or Description holds every blank-separated word of
// `words`, letter case aside, in record order. No words match nothing.
QVector<int32_t> FindRecordsByWords(const QVector<InventoryRecord> &records, const QString &words);
