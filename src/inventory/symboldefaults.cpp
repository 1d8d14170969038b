// Symbol default items and their attaching to new symbols.
#include "inventory/symboldefaults.h"

#include "core/activitylog.h"
#include "core/globals.h"
#include "core/textroutines.h"
#include "inventory/inventoryfiles.h"
#include "inventory/projectinventory.h"
#include "platform/engine/figure.h"
#include "platform/helper/klvdll.h"

#include <QStringList>
#include <cmath>
#include <cstring>

namespace {

// Commas separate a figure label's fields, and semicolons separate the entries within fields 19
// and 20.
const QString Comma = QStringLiteral(",");
const QString Semicolon = QStringLiteral(";");

// The given file, or one opened for the call and closed with this object.
struct FileUse
{
    // `own` holds the file only when this object opened it, so that file closes with the object. A
    // given file stays open and belongs to the caller.
    std::unique_ptr<QFile> own;
    QFile *file = nullptr;
    ErrorResult openError; // why the file did not open
    explicit FileUse(QFile *given)
    {
        if (given) {
            file = given;
        } else {
            // When the open fails, `file` is null and `openError` holds the reason.
            own = OpenSymbolDefaultFile(&openError);
            file = own.get();
        }
    }
    // Counts only whole records, so a partial record at the end is ignored. No file counts as 0.
    int32_t Count() const { return file ? int32_t(file->size() / SymbolDefaultRecordSize) : 0; }
};

// Record n, counted from 1, starts n-1 record sizes in: record 1 at byte 0, record 3 at two record
// sizes.
qint64 Offset(int32_t n)
{
    return qint64(n - 1) * SymbolDefaultRecordSize;
}

bool ReadAt(QFile *file, qint64 offset, void *data, qint64 size)
{
    // The seek must succeed and the read must return the full size; a short read counts as a
    // failure.
    return file->seek(offset) && file->read(static_cast<char *>(data), size) == size;
}

// A record belongs to a symbol when all three of its sub-category, item-type and sub-item-type
// numbers match.
bool Matches(const SymbolDefaultHead &head, int32_t s, int32_t t, int32_t u)
{
    return head.SymbolSubCategory == s && head.SymbolItemType == t && head.SymbolSubItemType == u;
}

// Scans from record `first` to the last one for a record with s, t, u and `kind`. When `item` is
// given, the stored item must also equal it under ProjectItemsEqual. Returns the record number, 0
// when none matches, or -1 for no file, an empty file, a `first` below 1, or a failed read.
int32_t FindRecord(QFile *given, int32_t s, int32_t t, int32_t u, int32_t kind, int32_t first,
                   const ProjectItem *item)
{
    FileUse use(given);
    const int32_t count = use.Count();
    if (!use.file || first <= 0 || count == 0)
        return -1;
    for (int32_t n = first; n <= count; ++n) {
        SymbolDefaultHead head;
        if (!ReadAt(use.file, Offset(n), &head, SymbolDefaultHeadSize))
            return -1;
        if (!Matches(head, s, t, u) || head.DefaultKind != kind)
            continue;
        if (!item)
            return n;
        ProjectItem stored;
        if (!ReadAt(use.file, Offset(n) + SymbolDefaultHeadSize, &stored, ProjectItemSize))
            return -1;
        ZeroNonFiniteNumbers(stored);
        if (ProjectItemsEqual(stored, *item))
            return n;
    }
    return 0;
}

// The project inventory index of a default item: the equal entry, or a new one.
int32_t ProjectIndexOf(const ProjectItem &item)
{
    // FindProjectItem returns -1 when the item is absent, and then the item is appended as N + 1.
    // Equal defaults therefore share one project inventory entry.
    const int32_t found = FindProjectItem(item, ProjectInventory(), 1);
    return found > 0 ? found : AppendProjectItem(item);
}

} // namespace

std::unique_ptr<QFile> OpenSymbolDefaultFile(ErrorResult *error)
{
    auto file = std::make_unique<QFile>(Globals().SymbolDefaultDbFile);
    // Unbuffered, as the item files: a failed write is seen at once and never flushed later.
    if (Globals().SymbolDefaultDbFile.isEmpty() ||
        !file->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        if (error)
            *error = ErrorResult::failure(
                -1, QStringLiteral("The symbol default items file \"%1\" cannot be opened: %2")
                        .arg(Globals().SymbolDefaultDbFile, file->errorString()));
        return nullptr;
    }
    // When a pointer is given, `error` is filled in both outcomes.
    if (error)
        *error = ErrorResult::success();
    return file;
}

int32_t ReadSymbolDefaultRecord(QFile *given, int32_t n, SymbolDefaultHead &head, ProjectItem &item)
{
    FileUse use(given);
    // n must lie between 1 and the record count. Otherwise the result is -1 and `head` and `item`
    // are left untouched.
    if (!use.file || n <= 0 || n > use.Count())
        return -1;
    if (!ReadAt(use.file, Offset(n), &head, SymbolDefaultHeadSize) ||
        !ReadAt(use.file, Offset(n) + SymbolDefaultHeadSize, &item, ProjectItemSize))
        return -1;
    ZeroNonFiniteNumbers(item);
    return 0;
}

int32_t FindSymbolDefaultRecord(QFile *file, int32_t s, int32_t t, int32_t u, int32_t kind,
                                int32_t first)
{
    return FindRecord(file, s, t, u, kind, first, nullptr);
}

int32_t FindSymbolDefaultItem(QFile *file, int32_t s, int32_t t, int32_t u, int32_t kind,
                              int32_t first, const ProjectItem &item)
{
    return FindRecord(file, s, t, u, kind, first, &item);
}

int32_t FindDefaultInventoryRecords(QFile *given, int32_t s, int32_t t, int32_t u, QString &records,
                                    QString &quantities)
{
    records.clear();
    quantities.clear();
    FileUse use(given);
    const int32_t count = use.Count();
    if (!use.file || count == 0)
        return -1;
    QStringList r, q;
    for (int32_t n = 1; n <= count; ++n) {
        SymbolDefaultHead head;
        if (!ReadAt(use.file, Offset(n), &head, SymbolDefaultHeadSize))
            return -1;
        // Only kind-1 records are collected. Matches at records 2 and 5 give records "2;5" and
        // their DefaultQuantity values in the same order. No file or an empty file returns -1 with
        // both strings cleared.
        if (Matches(head, s, t, u) && head.DefaultKind == 1) {
            r << QString::number(n);
            q << QString::number(head.DefaultQuantity);
        }
    }
    records = r.join(Semicolon);
    quantities = q.join(Semicolon);
    return 0;
}

int32_t CountSymbolDefaultItemsAfterAdd(QFile *given, int32_t s, int32_t t, int32_t u,
                                        const std::vector<ProjectItem> &items)
{
    FileUse use(given);
    const int32_t count = use.Count();
    if (!use.file || count == 0)
        return -1;
    int32_t total = int32_t(items.size()) - 2;
    for (int32_t n = 1; n <= count; ++n) {
        SymbolDefaultHead head;
        ProjectItem item;
        // Any record that cannot be read makes the whole count -1.
        if (ReadSymbolDefaultRecord(use.file, n, head, item) != 0)
            return -1;
        // A record of the symbol adds one only when its item is not yet in `items`.
        if (Matches(head, s, t, u) && FindProjectItem(item, items, 1) < 1)
            ++total;
    }
    return total;
}

int32_t WriteSymbolDefaultRecord(QFile *given, int32_t &n, int32_t s, int32_t t, int32_t u,
                                 int32_t kind, int32_t quantity, const ProjectItem &item,
                                 ErrorResult *error)
{
    FileUse use(given);
    if (!use.file) {
        if (error)
            *error = use.openError;
        return -1;
    }
    // An n of 0 or less appends at the record after the last whole one. n is updated, so the
    // caller learns where the record went.
    if (n <= 0)
        n = use.Count() + 1;
    SymbolDefaultHead head;
    head.SymbolSubCategory = s;
    head.SymbolItemType = t;
    head.SymbolSubItemType = u;
    head.DefaultKind = kind;
    head.DefaultQuantity = quantity;
    // The record is laid out as the head followed by the item, both copied raw.
    char record[SymbolDefaultRecordSize];
    std::memcpy(record, &head, SymbolDefaultHeadSize);
    std::memcpy(record + SymbolDefaultHeadSize, &item, ProjectItemSize);
    int32_t at = n;
    const ErrorResult written = WriteFixedRecord(*use.file, SymbolDefaultRecordSize, at, record);
    if (error)
        *error = written;
    // Returns n on success and -1 otherwise; `error` gets the write result either way when given.
    return written.ok() ? n : -1;
}

int32_t DeleteSymbolDefaultRecords(QFile *given, int32_t s, int32_t t, int32_t u, int32_t kind,
                                   bool match, const ProjectItem &item, ErrorResult *error)
{
    // The log is written at the absolute value of the logging level.
    const int32_t logIndex = std::abs(LoggingLevel());
    WriteActivityLog(logIndex, QString());
    WriteActivityLog(logIndex, QStringLiteral("Delete Symbol Default DB Item Record"));
    FileUse use(given);
    // Fills `error`, logs the number and text of the failure with the exit line, and returns -1.
    auto fail = [&](const ErrorResult &why) {
        if (error)
            *error = why;
        WriteActivityLog(logIndex, QStringLiteral("  - Error:"));
        WriteActivityLog(logIndex,
                         QStringLiteral("    - Number: ") + QString::number(why.ErrorNumber));
        WriteActivityLog(logIndex, QStringLiteral("    - Desc: ") + why.ErrorText);
        WriteActivityLog(logIndex, QStringLiteral("Exit delete symbol default db item record"));
        return -1;
    };
    if (error)
        *error = ErrorResult::success();
    if (!use.file)
        return fail(use.openError);
    QByteArray bytes;
    if (ErrorResult r = ReadAllFixedRecords(*use.file, SymbolDefaultRecordSize, bytes); !r.ok())
        return fail(r);
    // The kept records in their order; free records (sub category 0) go too.
    QByteArray kept;
    kept.reserve(bytes.size());
    for (qsizetype at = 0; at + SymbolDefaultRecordSize <= bytes.size();
         at += SymbolDefaultRecordSize) {
        SymbolDefaultHead head;
        ProjectItem stored;
        std::memcpy(&head, bytes.constData() + at, SymbolDefaultHeadSize);
        ItemFromBytes(bytes.constData() + at + SymbolDefaultHeadSize, stored);
        // Free records, those with sub category 0, always go. So do records of this symbol and
        // kind: all of them when `match` is false, or only those whose item equals `item` when it
        // is true.
        const bool remove =
            head.SymbolSubCategory == 0 || (Matches(head, s, t, u) && head.DefaultKind == kind &&
                                            (!match || ProjectItemsEqual(stored, item)));
        if (!remove)
            kept.append(bytes.constData() + at, SymbolDefaultRecordSize);
    }
    // Rewritten whole through a temporary file: a failure never leaves the records half moved.
    if (kept.size() != bytes.size())
        if (ErrorResult r = ReplaceFileContents(*use.file, kept); !r.ok())
            return fail(r);
    WriteActivityLog(logIndex, QStringLiteral("Exit delete symbol default db item record"));
    return 0;
}

int32_t AttachDefaultInventory(engine::Figure *figure)
{
    if (!figure)
        return -1;
    QString label = figure->Label();
    const auto number = [&](int32_t field) {
        // Fields 2, 3 and 4 of the label are rounded to the symbol's s, t and u.
        return int32_t(std::lround(GETVALUEFROMSTRINGBYPOSITION(label, field, Comma)));
    };
    const int32_t s = number(2), t = number(3), u = number(4);
    std::unique_ptr<QFile> file = OpenSymbolDefaultFile();
    if (!file)
        return -1;
    // One read of the whole file (a few hundred kilobytes at most) instead of a seek and read
    // per record: placing a symbol stays instant. An empty file, or one that cannot be read
    // whole, gives the symbol nothing, as a failed search does.
    const int32_t count = int32_t(file->size() / SymbolDefaultRecordSize);
    // The file has just been opened, so the read starts at the first record.
    const QByteArray bytes = file->read(qint64(count) * SymbolDefaultRecordSize);
    if (count == 0 || bytes.size() != qint64(count) * SymbolDefaultRecordSize)
        return 0;
    const auto head = [&bytes](int32_t n) {
        SymbolDefaultHead h;
        std::memcpy(&h, bytes.constData() + Offset(n), SymbolDefaultHeadSize);
        return h;
    };
    const auto itemOf = [&bytes](int32_t n) {
        ProjectItem item;
        ItemFromBytes(bytes.constData() + Offset(n) + SymbolDefaultHeadSize, item);
        return item;
    };
    bool changed = false;
    // The main item first, then the additional ones in file order, as new entries are added. A
    // damaged record (an item that fails the item checks) is passed over: it would become an
    // invalid project inventory entry.
    for (int32_t n = 1; n <= count; ++n) {
        // Uses the first valid kind-0 record as the main item; its project index goes into field
        // 15, and the loop stops there.
        const SymbolDefaultHead h = head(n);
        if (!Matches(h, s, t, u) || h.DefaultKind != 0)
            continue;
        const ProjectItem item = itemOf(n);
        if (!IsValidProjectItem(item))
            continue;
        SetDelimitedField(label, 15, QString::number(ProjectIndexOf(item)), Comma);
        changed = true;
        break;
    }
    QStringList indexes, quantities;
    // Every valid kind-1 record is collected in file order. Fields 19 and 20 get the project
    // indexes and quantities joined by ";", for example "4;7" and "2;1".
    for (int32_t n = 1; n <= count; ++n) {
        const SymbolDefaultHead h = head(n);
        if (!Matches(h, s, t, u) || h.DefaultKind != 1)
            continue;
        const ProjectItem item = itemOf(n);
        if (!IsValidProjectItem(item))
            continue;
        indexes << QString::number(ProjectIndexOf(item));
        quantities << QString::number(h.DefaultQuantity);
    }
    if (!indexes.isEmpty()) {
        SetDelimitedField(label, 19, indexes.join(Semicolon), Comma);
        SetDelimitedField(label, 20, quantities.join(Semicolon), Comma);
        changed = true;
    }
    // The label is set and the figure updated only when a field changed. The result is 0 even when
    // nothing matched.
    if (changed) {
        figure->setLabel(label);
        figure->Update();
    }
    return 0;
}
