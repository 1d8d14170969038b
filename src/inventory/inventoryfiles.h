// The item files ("<CATEGORY PATH>.kvi" in the Database folder): opening, reading, writing,
// inserting, deleting and finding records, record ids, and the removal of marked group entries.
#pragma once

#include "inventory/inventoryrecord.h"
#include "platform/errorresult.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>

// An open inventory file; null when it did not open.
using DatabaseFile = std::unique_ptr<QFile>;

enum class FileAccess { Read, ReadWrite };
// Sharing is the callers' promise to each other (one window changes a file at a time); the
// files are opened the same way whatever is passed.
enum class FileShare { None, Read };
enum class FileCreation { OpenExisting, OpenAlways };

// Opens an inventory file after making sure the Database folder exists. The name's letter case
// is found on disk ("lights_can.kvi" opens "LIGHTS_Can.kvi"); a missing file is created only
// with OpenAlways. Failures come back in `result` with the system's reason and give null.
DatabaseFile OpenDatabaseFile(const QString &path, FileAccess access, FileShare share,
                              FileCreation creation, ErrorResult &result);
// The same for "QuickLink.dat", the sub-category name files and the selection lists.
DatabaseFile OpenQuickLinkFile(const QString &path, FileAccess access, FileShare share,
                               FileCreation creation, ErrorResult &result);
DatabaseFile OpenCategoryFile(const QString &path, FileAccess access, FileShare share,
                              FileCreation creation, ErrorResult &result);
DatabaseFile OpenSelectionListFile(const QString &path, FileAccess access, FileShare share,
                                   FileCreation creation, ErrorResult &result);

// ---- Fixed-record files (shared by every inventory file kind) ----------------------------------

// Whole records in the file; a trailing part of a record is not counted.
int32_t CountFixedRecords(QFile &file, int32_t width);
ErrorResult ReadFixedRecord(QFile &file, int32_t width, int32_t n, char *out);
// Record n (from 1) written; n of 0 or less appends and n becomes the new record's number.
ErrorResult WriteFixedRecord(QFile &file, int32_t width, int32_t &n, const char *record);
// The record becomes record p + 1, p limited to 0 .. count first (and returned).
ErrorResult InsertFixedRecord(QFile &file, int32_t width, int32_t &p, const char *record);
// Record n removed; the file becomes (count - 1) x width bytes long.
ErrorResult DeleteFixedRecord(QFile &file, int32_t width, int32_t n, const QString &title,
                              const QString &exitLine);
// Every whole record's bytes; a trailing part of a record is logged and left alone.
ErrorResult ReadAllFixedRecords(QFile &file, int32_t width, QByteArray &bytes);
// Replaces the file's contents through a temporary file and a rename, then reopens the file
// as it was opened; a failure leaves the old contents.
ErrorResult ReplaceFileContents(QFile &file, const QByteArray &bytes);

// ---- Item files
// ----------------------------------------------------------------------------------

// An item file's name as a quick link, a search hit or an item's data file name holds it, with
// only the blanks that pad it removed: item files are named with blanks ("CIRCUIT BREAKERS.kvi",
// "OUTLET BOXES_DEVICE BOXES.kvi"), so the blanks inside the name belong to it.
QString ItemFileNameOf(const QString &stored);

int32_t CountInventoryRecords(QFile &file);
ErrorResult ReadInventoryRecord(QFile &file, int32_t n, InventoryRecord &record);
ErrorResult WriteInventoryRecord(QFile &file, int32_t &n, const InventoryRecord &record);
ErrorResult InsertInventoryRecord(QFile &file, int32_t &p, const InventoryRecord &record);
ErrorResult DeleteInventoryRecord(QFile &file, int32_t n);
// Every record of the file, in order.
ErrorResult ReadAllInventoryRecords(QFile &file, QVector<InventoryRecord> &records);
// Number of the first record with the id, 0 when none (or when the file cannot be read).
int32_t FindRecordById(QFile &file, int32_t id);
// Appends the RecordId of every record to `ids`; on a failed read the ids so far stay.
ErrorResult CollectRecordIds(QFile &file, QList<int32_t> &ids);

// Ids for new records: positive and not among the ids given or handed out before.
class RecordIdPool
{
public:
    // `ids` follows the helper library's convention: element 0 is 0.
    RecordIdPool();
    void Add(int32_t id);
    void Add(const QList<int32_t> &ids);
    int32_t Next();
    const QList<int32_t> &Ids() const { return m_ids; }

private:
    QList<int32_t> m_ids;
    int32_t m_largest = 0;
};

// Gives every record of every "*.kvi" file of the folder that has no id (0 or less) one that
// no record of those files holds; set ids are left alone. With `showDoneMessage` it closes
// with "All inventory record numbers have been processed.".
ErrorResult AssignMissingRecordIds(const QString &folder, bool showDoneMessage);

// Removes the marked entries (indexes from 2 on; entry 1, the group's main item, stays and
// is cleared when it has no record id) from an item array whose element 0 is unused. Returns
// the number removed.
int32_t DeleteMarkedGroupItems(QVector<ProjectItem> &items, const QList<int32_t> &markedIndexes);

// The file name of a category path: the names upper-cased, joined by "_", with the extension.
QString CategoryPathFileName(const QStringList &path, const QString &extension);

// What keeps a sub-category or group name (trimmed) from being part of a file name of the
// inventory. The one check for names typed and names read from files (a name file, an import):
// a name that passes cannot lead a path out of its folder or split into two names.
enum class InventoryNameFault {
    None,
    Blank,
    Character, // one the name dialogs refuse ("_", ",", ";", / \ : * ? " < > |, character 0)
               // or a control character (tab, line feed, ...)
    Dots,      // ".." anywhere or a leading "."
};
InventoryNameFault CheckInventoryName(const QString &name);
// The same for every name of a category path, the main category's included.
InventoryNameFault CheckCategoryPath(const QStringList &path);
