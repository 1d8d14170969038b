// Item files and the fixed-record routines every inventory file kind shares.
#include "inventory/inventoryfiles.h"

#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "platform/helper/klvdll.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

// Logs at the magnitude of LoggingLevel, so a negative setting writes at the same level as its
// positive.
void LogInventory(const QString &text)
{
    WriteActivityLog(std::abs(LoggingLevel()), text, QString(), false, 1);
}

// Prefers the errno captured right after the failing call; when that call left errno at 0, a
// permissions error becomes EACCES and any other failure EIO, so the result always carries a
// nonzero number.
ErrorResult DeviceError(const QFileDevice &file, int savedErrno)
{
    int number = savedErrno;
    if (number == 0)
        number = file.error() == QFileDevice::PermissionsError ? EACCES : EIO;
    return ErrorResult::failure(number, GetWin32ErrorText(number));
}

// The folder test, not the result of CreateFolderIfMissing, decides whether to go on; when the
// folder exists afterwards, that result stays in `result` unless the open fails. The file is
// looked for before opening with OpenExisting because a read-write QFile open creates a missing
// file.
DatabaseFile OpenInventoryFile(const QString &path, FileAccess access, FileCreation creation,
                               ErrorResult &result)
{
    result = ErrorResult::success();
    const QString folder = Settings().DatabaseFolder;
    if (!IsFolder(folder)) {
        result = CreateFolderIfMissing(folder);
        if (!IsFolder(folder)) {
            result = ErrorResult::badInput(QStringLiteral("Unable to create the database folder."));
            return nullptr;
        }
    }
    const QString resolved = ResolveFileNameCase(path);
    if (creation == FileCreation::OpenExisting && !QFileInfo(resolved).isFile()) {
        result = ErrorResult::failure(ENOENT, GetWin32ErrorText(ENOENT));
        return nullptr;
    }
    auto file = std::make_unique<QFile>(resolved);
    // Written files are unbuffered: a failed write is seen at once and no part of it waits
    // in a buffer for a later flush (after the file was cut back to its old length).
    const QIODevice::OpenMode mode = access == FileAccess::Read
                                         ? QIODevice::OpenMode(QIODevice::ReadOnly)
                                         : QIODevice::ReadWrite | QIODevice::Unbuffered;
    // Cleared so that DeviceError sees only an errno set by this open.
    errno = 0;
    if (!file->open(mode)) {
        result = DeviceError(*file, errno);
        return nullptr;
    }
    return file;
}

} // namespace

// Only item file paths are trimmed; the other three open functions pass the path unchanged, and
// all four ignore the sharing argument.
DatabaseFile OpenDatabaseFile(const QString &path, FileAccess access, FileShare,
                              FileCreation creation, ErrorResult &result)
{
    return OpenInventoryFile(path.trimmed(), access, creation, result);
}

DatabaseFile OpenQuickLinkFile(const QString &path, FileAccess access, FileShare,
                               FileCreation creation, ErrorResult &result)
{
    return OpenInventoryFile(path, access, creation, result);
}

DatabaseFile OpenCategoryFile(const QString &path, FileAccess access, FileShare,
                              FileCreation creation, ErrorResult &result)
{
    return OpenInventoryFile(path, access, creation, result);
}

DatabaseFile OpenSelectionListFile(const QString &path, FileAccess access, FileShare,
                                   FileCreation creation, ErrorResult &result)
{
    return OpenInventoryFile(path, access, creation, result);
}

// ---- Fixed-record files -------------------------------------------------------------------------

int32_t CountFixedRecords(QFile &file, int32_t width)
{
    // Integer division leaves out a trailing partial record and the count is held to the int32
    // range: 1000 bytes of 300-byte records count 3. A width of 0 or less gives 0.
    return width > 0
               ? int32_t(std::min<qint64>(file.size() / width, std::numeric_limits<int32_t>::max()))
               : 0;
}

// Numbers run from 1; the offset (n - 1) x width is formed in 64 bits so a large record number
// cannot overflow. A short read is an error, and `out` may then hold part of a record.
ErrorResult ReadFixedRecord(QFile &file, int32_t width, int32_t n, char *out)
{
    if (n < 1 || n > CountFixedRecords(file, width))
        return ErrorResult::badInput(QStringLiteral("Database index number out of range."));
    errno = 0;
    if (!file.seek(qint64(n - 1) * width) || file.read(out, width) != width)
        return DeviceError(file, errno);
    return ErrorResult::success();
}

// With three records and n of 0, n becomes 4 and the record goes at offset 3 x width. The size is
// taken before writing so a failed append can be cut back to it.
ErrorResult WriteFixedRecord(QFile &file, int32_t width, int32_t &n, const char *record)
{
    if (n <= 0)
        n = CountFixedRecords(file, width) + 1;
    const qint64 size = file.size();
    errno = 0;
    if (!file.seek(qint64(n - 1) * width) || file.write(record, width) != width || !file.flush()) {
        const ErrorResult failed = DeviceError(file, errno);
        // A record added at the end that did not fit whole (a full disk) is taken off again,
        // so the file keeps its old length and every record stays whole.
        if (file.size() > size)
            file.resize(size);
        return failed;
    }
    return ErrorResult::success();
}

ErrorResult ReadAllFixedRecords(QFile &file, int32_t width, QByteArray &bytes)
{
    bytes.clear();
    const qint64 size = file.size();
    // The size rounded down to whole records: 1000 bytes at width 300 give 900, and the 100 left
    // are logged and not read. A width of 0 or less reads nothing.
    const qint64 whole = width > 0 ? size - size % width : 0;
    if (whole != size)
        LogInventory(QStringLiteral("    - Partial record ignored at the end of ") +
                     file.fileName());
    errno = 0;
    if (!file.seek(0))
        return DeviceError(file, errno);
    bytes = file.read(whole);
    if (bytes.size() != whole) {
        // Keep the whole records that did come.
        bytes.truncate(bytes.size() - bytes.size() % width);
        return DeviceError(file, errno);
    }
    return ErrorResult::success();
}

ErrorResult ReplaceFileContents(QFile &file, const QByteArray &bytes)
{
    // The read, write and unbuffered flags are saved before closing so the reopened file has the
    // same mode; it reopens on the new contents with its position at the start.
    const QIODevice::OpenMode mode =
        file.openMode() & (QIODevice::ReadOnly | QIODevice::WriteOnly | QIODevice::Unbuffered);
    const QString path = file.fileName();
    file.close();
    const ErrorResult written = WriteFileAtomically(path, bytes);
    errno = 0;
    // The write's error wins; a reopen error is reported only when the write itself succeeded.
    if (!file.open(mode))
        return written.ok() ? DeviceError(file, errno) : written;
    return written;
}

// Works on the whole records read, so p is clamped against those: with 3 records p of 7 becomes 3
// (appended as record 4) and p of -1 becomes 0 (it becomes record 1). A trailing partial record is
// not written back.
ErrorResult InsertFixedRecord(QFile &file, int32_t width, int32_t &p, const char *record)
{
    QByteArray bytes;
    if (ErrorResult r = ReadAllFixedRecords(file, width, bytes); !r.ok())
        return r;
    const int32_t count = int32_t(bytes.size() / width);
    p = std::clamp(p, 0, count);
    bytes.insert(qsizetype(p) * width, record, width);
    return ReplaceFileContents(file, bytes);
}

// The number is checked against the file's count before anything is read. Like an insert, the
// delete rewrites the file from the whole records only, and a failure logs its number and text
// before returning.
ErrorResult DeleteFixedRecord(QFile &file, int32_t width, int32_t n, const QString &title,
                              const QString &exitLine)
{
    LogInventory(QString());
    LogInventory(title);
    const int32_t count = CountFixedRecords(file, width);
    if (n < 1 || n > count)
        return ErrorResult::badInput(QStringLiteral("Invalid record number."));
    QByteArray bytes;
    ErrorResult r = ReadAllFixedRecords(file, width, bytes);
    if (r.ok()) {
        bytes.remove(qsizetype(n - 1) * width, width);
        r = ReplaceFileContents(file, bytes);
    }
    if (!r.ok()) {
        LogInventory(QStringLiteral("  - Error:"));
        LogInventory(QStringLiteral("    - Number: ") + QString::number(r.ErrorNumber));
        LogInventory(QStringLiteral("    - Desc: ") + r.ErrorText);
        return r;
    }
    LogInventory(exitLine);
    return ErrorResult::success();
}

// ---- Item files ---------------------------------------------------------------------------------

QString ItemFileNameOf(const QString &stored)
{
    return stored.trimmed();
}

int32_t CountInventoryRecords(QFile &file)
{
    return CountFixedRecords(file, InventoryRecordSize);
}

ErrorResult ReadInventoryRecord(QFile &file, int32_t n, InventoryRecord &record)
{
    // `record` is filled only after a whole record was read, so on failure it keeps its old
    // contents.
    char bytes[InventoryRecordSize];
    ErrorResult r = ReadFixedRecord(file, InventoryRecordSize, n, bytes);
    if (r.ok())
        RecordFromBytes(bytes, record);
    return r;
}

ErrorResult WriteInventoryRecord(QFile &file, int32_t &n, const InventoryRecord &record)
{
    return WriteFixedRecord(file, InventoryRecordSize, n, RecordBytes(record));
}

ErrorResult InsertInventoryRecord(QFile &file, int32_t &p, const InventoryRecord &record)
{
    return InsertFixedRecord(file, InventoryRecordSize, p, RecordBytes(record));
}

ErrorResult DeleteInventoryRecord(QFile &file, int32_t n)
{
    return DeleteFixedRecord(file, InventoryRecordSize, n,
                             QStringLiteral("Delete DB Item Record In File"),
                             QStringLiteral("Exit Delete DB item record in file"));
}

ErrorResult ReadAllInventoryRecords(QFile &file, QVector<InventoryRecord> &records)
{
    QByteArray bytes;
    const ErrorResult r = ReadAllFixedRecords(file, InventoryRecordSize, bytes);
    const qsizetype count = bytes.size() / InventoryRecordSize;
    // Sized to the whole records that arrived even when the read failed, so the records before the
    // failure come back with the error.
    records.resize(count);
    for (qsizetype i = 0; i < count; ++i)
        RecordFromBytes(bytes.constData() + i * InventoryRecordSize, records[i]);
    return r;
}

// The record id of record i (0-based) in a buffer of whole records.
static int32_t RecordIdAt(const QByteArray &bytes, qsizetype i)
{
    int32_t id;
    std::memcpy(&id,
                bytes.constData() + i * InventoryRecordSize + offsetof(InventoryRecord, RecordId),
                sizeof id);
    return id;
}

int32_t FindRecordById(QFile &file, int32_t id)
{
    QByteArray bytes;
    // A read error is ignored: the whole records that came are searched, and the first match gives
    // its number from 1.
    ReadAllFixedRecords(file, InventoryRecordSize, bytes);
    const qsizetype count = bytes.size() / InventoryRecordSize;
    for (qsizetype i = 0; i < count; ++i)
        if (RecordIdAt(bytes, i) == id)
            return int32_t(i + 1);
    return 0;
}

ErrorResult CollectRecordIds(QFile &file, QList<int32_t> &ids)
{
    QByteArray bytes;
    const ErrorResult r = ReadAllFixedRecords(file, InventoryRecordSize, bytes);
    const qsizetype count = bytes.size() / InventoryRecordSize;
    ids.reserve(ids.size() + count);
    for (qsizetype i = 0; i < count; ++i)
        ids.append(RecordIdAt(bytes, i));
    return r;
}

// Element 0 holds the placeholder 0 and m_largest starts at 0, so a pool given no ids hands out 1
// first.
RecordIdPool::RecordIdPool() : m_ids{0} {}

void RecordIdPool::Add(int32_t id)
{
    // Duplicates are kept in the list; an id of 0 or less never raises m_largest.
    m_ids.append(id);
    m_largest = std::max(m_largest, id);
}

void RecordIdPool::Add(const QList<int32_t> &ids)
{
    for (const int32_t id : ids)
        Add(id);
}

int32_t RecordIdPool::Next()
{
    // One above the largest id in use, as the helper library chooses; only when that runs out
    // does the helper search the whole list.
    const int32_t id = m_largest < std::numeric_limits<int32_t>::max()
                           ? m_largest + 1
                           : GETUNIQUERECORDID(m_ids.constData(), int32_t(m_ids.size() - 1));
    // Ids {0, 5, 12} give 13. The size passed to the helper leaves out element 0, and the id
    // handed out joins the pool so later calls take it into account.
    Add(id);
    return id;
}

ErrorResult AssignMissingRecordIds(const QString &folder, bool showDoneMessage)
{
    QStringList files;
    cFileIO().GetFolderContents(folder, QStringLiteral("*.kvi"), 0, files, 0);
    RecordIdPool pool;
    ErrorResult result;
    for (qsizetype f = 1; f < files.size(); ++f) {
        ErrorResult opened;
        DatabaseFile file = OpenDatabaseFile(JoinPath(folder, files.at(f)), FileAccess::ReadWrite,
                                             FileShare::Read, FileCreation::OpenAlways, opened);
        // A file that fails to open or read is passed over without a report; `result` holds only
        // the last write failure.
        if (!file)
            continue;
        QByteArray bytes;
        if (!ReadAllFixedRecords(*file, InventoryRecordSize, bytes).ok())
            continue;
        const qsizetype count = bytes.size() / InventoryRecordSize;
        // Every id of this file enters the pool before any missing one is chosen, so new ids are
        // picked with this file's ids and those of the files before it in the pool.
        for (qsizetype i = 0; i < count; ++i)
            pool.Add(RecordIdAt(bytes, i));
        bool changed = false;
        for (qsizetype i = 0; i < count; ++i) {
            char *at = bytes.data() + i * InventoryRecordSize + offsetof(InventoryRecord, RecordId);
            int32_t id;
            std::memcpy(&id, at, sizeof id);
            if (id > 0)
                continue;
            id = pool.Next();
            std::memcpy(at, &id, sizeof id);
            changed = true;
        }
        // Only ids change, each record keeps its size and place: one write over the old bytes,
        // and a write cut short leaves records that the next pass completes.
        if (changed) {
            errno = 0;
            if (!file->seek(0) || file->write(bytes) != bytes.size() || !file->flush())
                result = DeviceError(*file, errno);
        }
    }
    if (showDoneMessage)
        ShowMessage(QStringLiteral("All inventory record numbers have been processed."),
                    MsgFlags::Information, QStringLiteral("Record Numbers"));
    return result;
}

// Builds a new vector from the entries kept; entries 0 and 1 are never removed even when marked,
// and marked indexes name positions before the call. With 5 entries and marks {1, 3}, entry 3
// goes, 1 is returned and 4 entries stay.
int32_t DeleteMarkedGroupItems(QVector<ProjectItem> &items, const QList<int32_t> &markedIndexes)
{
    LogInventory(QString());
    LogInventory(QStringLiteral("Delete DB Item Record In Array"));
    int32_t removed = 0;
    QVector<ProjectItem> kept;
    kept.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A helper result of 0 or more counts as marked.
        const bool marked =
            i >= 2 && ISVALUEINLONGARRAY(
                          int32_t(i), std::span<const int32_t>(markedIndexes.constData(),
                                                               size_t(markedIndexes.size()))) >= 0;
        if (marked)
            ++removed;
        else
            kept.append(items.at(i));
    }
    items = std::move(kept);
    // Entry 1 is cleared in place when its record id is 0, whether or not anything was removed.
    if (items.size() > 1 && items[1].RecordId == 0)
        ClearProjectItem(items[1]);
    LogInventory(QStringLiteral("Exit Delete DB item record in array"));
    return removed;
}

// Checks run on the trimmed name in this order, so a name with both a refused character and ".."
// reports Character. Tab and line feed fall under Other_Control, and the line and paragraph
// separators are refused as well.
InventoryNameFault CheckInventoryName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return InventoryNameFault::Blank;
    const QString refused = GETCATEGORYNAMEINVALIDCHARACTERS();
    for (const QChar c : trimmed) {
        const QChar::Category kind = c.category();
        if (refused.contains(c) || kind == QChar::Other_Control || kind == QChar::Separator_Line ||
            kind == QChar::Separator_Paragraph)
            return InventoryNameFault::Character;
    }
    if (trimmed.contains(QLatin1String("..")) || trimmed.startsWith(u'.'))
        return InventoryNameFault::Dots;
    return InventoryNameFault::None;
}

InventoryNameFault CheckCategoryPath(const QStringList &path)
{
    for (const QString &name : path)
        if (const InventoryNameFault fault = CheckInventoryName(name);
            fault != InventoryNameFault::None)
            return fault;
    return InventoryNameFault::None;
}

QString CategoryPathFileName(const QStringList &path, const QString &extension)
{
    // Each name is trimmed and upper-cased but not checked: {"Lights", " can "} with ".kvi" gives
    // "LIGHTS_CAN.kvi". The extension is appended as given.
    QStringList names;
    for (const QString &name : path)
        names.append(name.trimmed().toUpper());
    return names.join(u'_') + extension;
}
