// Symbol default items: "Default Inventory Database.dat", one 952-byte record per default item
// of a symbol kind (a 32-byte head, then the item), and their attaching to a newly placed symbol.
#pragma once

#include "inventory/inventoryrecord.h"
#include "platform/errorresult.h"

#include <QFile>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Figure;
}

struct SymbolDefaultHead
{
    float HeadVersion = 1.0f;
    int32_t SymbolSubCategory = 0; // 0 marks a free record
    int32_t SymbolItemType = 0;
    int32_t SymbolSubItemType = 0;
    int32_t DefaultKind = 0; // 0 main item, 1 additional item
    int32_t DefaultQuantity = 0;
    int32_t HeadReserved1 = 0;
    int32_t HeadReserved2 = 0;
};
static_assert(sizeof(SymbolDefaultHead) == 32);

constexpr int32_t SymbolDefaultHeadSize = 32;
constexpr int32_t SymbolDefaultRecordSize = SymbolDefaultHeadSize + ProjectItemSize; // 952

// Every routine takes an open file or none; with none it opens Globals().SymbolDefaultDbFile
// itself (created empty when missing) and closes it before it returns.
// Null when it cannot be opened, with the reason in `error`.
std::unique_ptr<QFile> OpenSymbolDefaultFile(ErrorResult *error = nullptr);

int32_t ReadSymbolDefaultRecord(QFile *file, int32_t n, SymbolDefaultHead &head, ProjectItem &item);
// The first matching record from `first` on; 0 when none; -1 when `first` is 0 or less, the
// file holds no complete record or a read fails.
int32_t FindSymbolDefaultRecord(QFile *file, int32_t subCategory, int32_t itemType,
                                int32_t subItemType, int32_t kind, int32_t first);
int32_t FindSymbolDefaultItem(QFile *file, int32_t subCategory, int32_t itemType,
                              int32_t subItemType, int32_t kind, int32_t first,
                              const ProjectItem &item);
// The kind's additional records and their quantities as ";"-lists; 0, or -1.
int32_t FindDefaultInventoryRecords(QFile *file, int32_t subCategory, int32_t itemType,
                                    int32_t subItemType, QString &records, QString &quantities);
// (upper bound - 1) plus the kind's records whose item is not in `items` from element 1.
int32_t CountSymbolDefaultItemsAfterAdd(QFile *file, int32_t subCategory, int32_t itemType,
                                        int32_t subItemType, const std::vector<ProjectItem> &items);
// Writes record n (0 or less appends, n becoming the new number); n, or -1 with the reason in
// `error`. A record added at the end that does not fit whole (a full disk) is taken off again.
int32_t WriteSymbolDefaultRecord(QFile *file, int32_t &n, int32_t subCategory, int32_t itemType,
                                 int32_t subItemType, int32_t kind, int32_t quantity,
                                 const ProjectItem &item, ErrorResult *error = nullptr);
// Removes the kind's records of that kind (only those equal to `item` with `match`), keeping
// the others in order; the shorter file replaces the old one through a temporary file, so a
// failure leaves it as it was. 0, or -1 with the reason in `error`.
int32_t DeleteSymbolDefaultRecords(QFile *file, int32_t subCategory, int32_t itemType,
                                   int32_t subItemType, int32_t kind, bool match,
                                   const ProjectItem &item, ErrorResult *error = nullptr);

// Gives a new symbol its kind's default items: Label fields 15, 19 and 20 name project items,
// found or appended. 0, or -1 when the file cannot be opened or a record cannot be read.
int32_t AttachDefaultInventory(engine::Figure *figure);
