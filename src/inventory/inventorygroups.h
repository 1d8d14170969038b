// Inventory group files ("<name>.dbg" in the Inventory Groups folder): a named set of an
// optional main item and additional items with quantities, read, written and listed.
#pragma once

#include "inventory/inventoryfiles.h"
#include "inventory/inventoryrecord.h"
#include "platform/errorresult.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

constexpr int32_t InventoryGroupHeaderSize = 28;
inline constexpr char InventoryGroupSignature[] = "KLV Inventory Group "; // 20 bytes

// 1 when the figure's category (trimmed, case aside) is the item's category path or begins it;
// 0 when either is empty or the path is shorter.
int32_t IsCategoryPrefix(const QString &figureCategory, const QString &itemCategoryPath);

// Why a typed group name cannot name a file ("" when it can): CheckInventoryName's faults as
// a message.
QString CheckInventoryGroupName(const QString &name);
// The file of a group name in the Inventory Groups folder.
QString InventoryGroupPath(const QString &name);

// Reads `count` records (0 = all) into elements 1.. of `items` (element 0 unused). A wrong
// signature, a negative count or a file too short for the records asked is refused with a
// message naming the file, and `items` is left as it was.
ErrorResult ReadInventoryGroupFile(const QString &path, QVector<ProjectItem> &items,
                                   int32_t count = 0);
// Writes elements 1.. of `items` through a temporary file, so the file holds exactly the new
// group. A main item without a file name is written cleared, its id 0. -2 when the Inventory
// Groups folder cannot be made.
ErrorResult WriteInventoryGroupFile(const QString &path, const QVector<ProjectItem> &items);
// Opens a file of the Inventory Groups folder, making the folder when it is missing.
DatabaseFile OpenInventoryGroupFile(const QString &fileName, FileAccess access, FileShare share,
                                    FileCreation creation, ErrorResult &result);
// Group names (element 0 empty) that suit the category: with a category, those whose main item
// lies under it (groups without a main item only with `includeWithoutMain`); with a limit above
// 0, only groups of at most that many additional items; an empty category with a limit lists
// none, an empty category without one lists every file of group length unread.
QStringList ListInventoryGroups(const QString &category, bool includeWithoutMain,
                                int32_t maxAdditionalItems);
