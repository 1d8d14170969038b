// Library organizer records, code strings and id-and-text lists.
#include "libraries/organizers.h"

#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/pathroutines.h"
#include "core/textencoding.h"
#include "core/textroutines.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

// Writes T little-endian at the offset regardless of host byte order; memcpy avoids any alignment
// requirement. The caller must keep offset + sizeof(T) inside b.
template <typename T> void put(QByteArray &b, int offset, T value)
{
    T le = qToLittleEndian(value);
    std::memcpy(b.data() + offset, &le, sizeof(T));
}
// Reverse of put: reads sizeof(T) bytes at the offset as little-endian. The caller must make sure
// those bytes exist.
template <typename T> T get(const QByteArray &b, int offset)
{
    T v;
    std::memcpy(&v, b.constData() + offset, sizeof(T));
    return qFromLittleEndian(v);
}

ErrorResult readFile(const QString &path, QByteArray &bytes)
{
    QFile f(path);
    // Readers then see zero records, and writers start a new file.
    if (!f.exists()) {
        bytes.clear(); // a missing file counts as an empty one
        return ErrorResult::success();
    }
    if (!f.open(QIODevice::ReadOnly))
        return ErrorResult::failure(
            5, QStringLiteral("Cannot open \"%1\": %2").arg(path, f.errorString()));
    bytes = f.readAll();
    return ErrorResult::success();
}

int32_t recordCount(const QByteArray &bytes)
{
    // Whole records only: trailing bytes short of a full record are ignored, so two and a half
    // records' worth counts as 2.
    return int32_t(bytes.size() / OrganizerRecordBytes);
}

// Item types are one character of a code string, and circuit and sub-category records separate
// their fields with character 255: a larger item type would split such a record.
bool itemTypesFit(const std::array<int16_t, OrganizerItemTypeSlots> &itemTypes)
{
    // Zero and negative values pass; only values above OrganizerMaxItemType fail.
    return std::all_of(itemTypes.begin(), itemTypes.end(),
                       [](int16_t t) { return t <= OrganizerMaxItemType; });
}

} // namespace

QString LibraryOrganizerFilePath()
{
    return JoinPath(Globals().ProgramFilesFolder, QStringLiteral("Library Organizer.dat"));
}

ErrorResult EncodeLibraryOrganizerRecord(const LibraryOrganizerRecord &r, QByteArray &bytes)
{
    QString name = r.OrganizerName;
    // Null characters become blanks; the name must then encode to Windows-1252 and fit
    // OrganizerNameWidth bytes. bytes is left untouched on every error.
    name.replace(QChar(0), u' ');
    bool ok = true;
    const QByteArray encoded = EncodeWindows1252(name, &ok);
    if (!ok)
        return ErrorResult::badInput(
            QStringLiteral("The organizer name \"%1\" holds a character that cannot be stored.")
                .arg(name));
    if (encoded.size() > OrganizerNameWidth)
        return ErrorResult::badInput(
            QStringLiteral("The organizer name \"%1\" is longer than 30 characters.").arg(name));
    if (!itemTypesFit(r.ItemTypes))
        return ErrorResult::badInput(
            QStringLiteral("The organizer \"%1\" holds an item type above %2.")
                .arg(name)
                .arg(OrganizerMaxItemType));
    // Layout: main category at 0, sub category at 4, name at 8, Reserved38 at 38, item types as
    // 16-bit values from 46, marker at 246; all other bytes are zero.
    QByteArray b(OrganizerRecordBytes, '\0');
    put<int32_t>(b, 0, r.MainCategory);
    put<int32_t>(b, 4, r.SubCategory);
    // Shorter names are padded with blanks. Decode strips trailing blanks, so a name's own
    // trailing blanks do not survive a round trip.
    std::memset(b.data() + 8, ' ', OrganizerNameWidth);
    std::memcpy(b.data() + 8, encoded.constData(), size_t(encoded.size()));
    uint64_t reserved;
    // Reserved38 and Marker are copied as raw bytes, 8 and 4 of them, then stored little-endian.
    std::memcpy(&reserved, &r.Reserved38, 8);
    put<uint64_t>(b, 38, reserved);
    for (int i = 0; i < OrganizerItemTypeSlots; ++i)
        put<int16_t>(b, 46 + 2 * i, r.ItemTypes[size_t(i)]);
    uint32_t marker;
    std::memcpy(&marker, &r.Marker, 4);
    put<uint32_t>(b, 246, marker);
    bytes = b;
    return ErrorResult::success();
}

LibraryOrganizerRecord DecodeLibraryOrganizerRecord(const QByteArray &b)
{
    LibraryOrganizerRecord r;
    // Input shorter than one record gives a default record. The marker is not checked here; the
    // readers check it.
    if (b.size() < OrganizerRecordBytes)
        return r;
    r.MainCategory = get<int32_t>(b, 0);
    r.SubCategory = get<int32_t>(b, 4);
    QString name = DecodeWindows1252(b.mid(8, OrganizerNameWidth));
    while (name.endsWith(u' '))
        name.chop(1);
    r.OrganizerName = name;
    const uint64_t reserved = get<uint64_t>(b, 38);
    std::memcpy(&r.Reserved38, &reserved, 8);
    for (int i = 0; i < OrganizerItemTypeSlots; ++i)
        r.ItemTypes[size_t(i)] = get<int16_t>(b, 46 + 2 * i);
    const uint32_t marker = get<uint32_t>(b, 246);
    std::memcpy(&r.Marker, &marker, 4);
    return r;
}

ErrorResult ReadLibraryOrganizerRecord(const QString &path, int32_t n,
                                       LibraryOrganizerRecord &record)
{
    QByteArray bytes;
    if (ErrorResult e = readFile(path, bytes); !e.ok())
        return e;
    // Records are numbered from 1; any number in a missing or empty file is out of range. record
    // changes only on success.
    if (n < 1 || n > recordCount(bytes))
        return ErrorResult::badInput(QStringLiteral("Bad Library Organizer Record Number."));
    const LibraryOrganizerRecord r = DecodeLibraryOrganizerRecord(
        bytes.mid((n - 1) * OrganizerRecordBytes, OrganizerRecordBytes));
    // A wrong marker or an item type that is too large rejects the record as invalid data.
    if (r.Marker != OrganizerMarker || !itemTypesFit(r.ItemTypes))
        return ErrorResult::invalidData(QStringLiteral("The record information is not valid."));
    record = r;
    return ErrorResult::success();
}

ErrorResult WriteLibraryOrganizerRecord(const QString &path, int32_t n,
                                        const LibraryOrganizerRecord &record)
{
    QByteArray encoded;
    // Encoding first means a record that cannot be stored never touches the file.
    if (ErrorResult e = EncodeLibraryOrganizerRecord(record, encoded); !e.ok())
        return e;
    QByteArray bytes;
    if (ErrorResult e = readFile(path, bytes); !e.ok())
        return e;
    bytes.truncate(recordCount(bytes) * OrganizerRecordBytes); // whole records only
    const int32_t next = recordCount(bytes) + 1;
    // n of 0 or less appends, and so does n equal to the count plus 1. With 3 records, n 0 writes
    // record 4 and n 5 fails.
    if (n <= 0)
        n = next;
    // A number far beyond the file would make it as large in memory first.
    if (n > next)
        return ErrorResult::badInput(QStringLiteral("Bad Library Organizer Record Number."));
    if (n == next)
        bytes += encoded;
    else
        bytes.replace((n - 1) * OrganizerRecordBytes, OrganizerRecordBytes, encoded);
    // The file is replaced as a whole through WriteFileAtomically.
    return WriteFileAtomically(path, bytes);
}

ErrorResult DeleteLibraryOrganizerRecord(const QString &path, int32_t n)
{
    LogLine(QString());
    LogLine(QStringLiteral("Delete Library Organizer File Record"));
    QByteArray bytes;
    ErrorResult r = readFile(path, bytes);
    if (r.ok()) {
        const int32_t count = recordCount(bytes);
        if (n < 1 || n > count)
            return ErrorResult::badInput(QStringLiteral("Record number out of range."));
        bytes.truncate(count * OrganizerRecordBytes);
        // Every later record moves down one number.
        bytes.remove((n - 1) * OrganizerRecordBytes, OrganizerRecordBytes);
        r = WriteFileAtomically(path, bytes);
    }
    // Read and write failures are logged with their number and text before returning.
    if (!r.ok()) {
        LogLine(QStringLiteral("  - Error:"));
        LogLine(QStringLiteral("    - Number: ") + QString::number(r.ErrorNumber));
        LogLine(QStringLiteral("    - Desc: ") + r.ErrorText);
        return r;
    }
    LogLine(QStringLiteral("Exit delete library organizer file record"));
    return r;
}

// Returns -1 when the file cannot be read (error says why), 0 when nothing matches, and otherwise
// the first matching record number. Names are compared trimmed and case-insensitively; the marker
// is not checked.
int32_t FindLibraryOrganizerRecord(const QString &path, int32_t mainCategory, int32_t subCategory,
                                   const QString &name, ErrorResult &error)
{
    QByteArray bytes;
    error = readFile(path, bytes);
    if (!error.ok())
        return -1;
    const QString wanted = TrimBlanks(name).toUpper();
    for (int32_t n = 1; n <= recordCount(bytes); ++n) {
        const LibraryOrganizerRecord r = DecodeLibraryOrganizerRecord(
            bytes.mid((n - 1) * OrganizerRecordBytes, OrganizerRecordBytes));
        if (r.MainCategory == mainCategory && r.SubCategory == subCategory &&
            TrimBlanks(r.OrganizerName).toUpper() == wanted)
            return n;
    }
    return 0;
}

ErrorResult TruncateFile(const QString &path, qint64 size)
{
    // A negative size succeeds without touching anything.
    if (size < 0)
        return ErrorResult::success();
    QFile f(path);
    // ExistingOnly keeps a missing file from being created; it reports 2 when the file is absent
    // and 5 when it exists but cannot be opened.
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return ErrorResult::failure(
            f.exists() ? 5 : 2,
            QStringLiteral("Cannot open \"%1\": %2").arg(path, f.errorString()));
    // Only shrinking or keeping the size is allowed; a size larger than the file is rejected.
    if (f.size() < size)
        return ErrorResult::badInput(QStringLiteral("Invalid file size."));
    if (!f.resize(size))
        return ErrorResult::failure(5, f.errorString());
    return ErrorResult::success();
}

QString ItemTypesToCodeString(const std::array<int16_t, OrganizerItemTypeSlots> &itemTypes)
{
    QString codes;
    for (const int16_t t : itemTypes) {
        // The first zero or negative slot ends the code string, so no slot after it is read.
        if (t <= 0)
            break;
        codes += QChar(char16_t(t));
    }
    return codes;
}

std::array<int16_t, OrganizerItemTypeSlots> CodeStringToItemTypes(const QString &codes)
{
    std::array<int16_t, OrganizerItemTypeSlots> types{};
    // Characters beyond OrganizerItemTypeSlots are dropped, and the slots after the last character
    // stay zero.
    for (int i = 0; i < codes.size() && i < OrganizerItemTypeSlots; ++i)
        types[size_t(i)] = int16_t(codes.at(i).unicode());
    return types;
}

ErrorResult ReadCategoryOrganizers(const QString &path, int32_t mainCategory, int32_t subCategory,
                                   QList<OrganizerEntry> &entries)
{
    // Cleared first, so a read failure leaves the list empty.
    entries.clear();
    QByteArray bytes;
    if (ErrorResult e = readFile(path, bytes); !e.ok())
        return e;
    for (int32_t n = 1; n <= recordCount(bytes); ++n) {
        const LibraryOrganizerRecord r = DecodeLibraryOrganizerRecord(
            bytes.mid((n - 1) * OrganizerRecordBytes, OrganizerRecordBytes));
        // Records with a wrong marker, another category or an item type that is too large are
        // skipped without error.
        if (r.Marker != OrganizerMarker || r.MainCategory != mainCategory ||
            r.SubCategory != subCategory || !itemTypesFit(r.ItemTypes))
            continue;
        entries.append({n, TrimBlanks(r.OrganizerName), ItemTypesToCodeString(r.ItemTypes)});
    }
    return ErrorResult::success();
}

void ClearIdTextList(IdTextList &list)
{
    // The empty state is one placeholder entry with id 0 and empty text, never zero entries.
    list.Ids = {0};
    list.Texts = {QString()};
}

int32_t NextFreeIdTextListId(const IdTextList &list)
{
    // Smallest positive id not in use: ids {1, 2, 4} give 3.
    int32_t id = 1;
    while (list.Ids.contains(id))
        ++id;
    return id;
}

int32_t AddIdTextListEntry(IdTextList &list, const QString &text)
{
    const int32_t id = NextFreeIdTextListId(list);
    // The lone placeholder is overwritten instead of kept, and any other list gets the entry
    // appended. Ids and Texts must stay the same length.
    if (list.Ids.size() == 1 && list.Ids.at(0) == 0) {
        list.Ids[0] = id;
        list.Texts[0] = text;
    } else {
        list.Ids.append(id);
        list.Texts.append(text);
    }
    return id;
}

int32_t FindIdTextListEntry(const IdTextList &list, int32_t id)
{
    // Non-positive ids give -1, so the id-0 placeholder is never found.
    if (id <= 0)
        return -1;
    return int32_t(list.Ids.indexOf(id));
}

int32_t RemoveIdTextListEntry(IdTextList &list, int32_t position)
{
    // An out-of-range position changes nothing and returns the current last index.
    if (position < 0 || position >= list.Ids.size())
        return int32_t(list.Ids.size()) - 1;
    // Removing the only entry restores the placeholder instead of emptying the list.
    if (list.Ids.size() == 1) {
        ClearIdTextList(list);
        return 0;
    }
    list.Ids.removeAt(position);
    list.Texts.removeAt(position);
    return int32_t(list.Ids.size()) - 1;
}

std::array<IdTextList, 6> &OrganizerLists()
{
    // Six lists shared by every caller for the program's lifetime.
    static std::array<IdTextList, 6> lists;
    return lists;
}

int32_t FindListRowById(const QList<OrganizerRow> &rows, int32_t id)
{
    for (int32_t i = 0; i < rows.size(); ++i)
        if (rows[i].Id == id)
            return i;
    return -1;
}

int32_t InsertListRowSorted(const QStringList &rows, const QString &text)
{
    // Gives the insertion index for ascending, case-insensitive order, assuming rows are already
    // sorted. An equal text goes before its match: with rows "alpha" and "Delta", "beta" gives 1.
    const QString key = text.toUpper();
    for (int32_t i = 0; i < rows.size(); ++i)
        if (!(rows[i].toUpper() < key))
            return i;
    return static_cast<int32_t>(rows.size());
}

int32_t FindOrganizerListEntry(const QList<OrganizerRow> &rows, const IdTextList &list,
                               const QString &codes, bool takeAll)
{
    // The first row whose id maps to text exactly equal to codes wins, compared case-sensitively.
    for (int32_t i = 0; i < rows.size(); ++i) {
        const int32_t at = FindIdTextListEntry(list, rows[i].Id);
        if (at >= 0 && list.Texts[at] == codes)
            return i;
    }
    // Only with takeAll does a row titled "All", trimmed and in any case, serve as the fallback;
    // otherwise a miss gives -1.
    if (takeAll)
        for (int32_t i = 0; i < rows.size(); ++i)
            if (rows[i].Text.trimmed().toUpper() == QLatin1String("ALL"))
                return i;
    return -1;
}
