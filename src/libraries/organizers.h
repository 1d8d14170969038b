// Library organizers: the file "Library Organizer.dat" of 250-byte records, the organizer code
// string (one character per item type), and the id-and-text lists that tie list rows to them.
#pragma once

#include "platform/errorresult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

constexpr int32_t OrganizerRecordBytes = 250;
constexpr int32_t OrganizerItemTypeSlots = 100;
constexpr int32_t OrganizerNameWidth = 30;
// Item types above this cannot be stored: they would be the field separator of circuit records.
constexpr int16_t OrganizerMaxItemType = 254;
// The marker of a valid record, stored as the Single nearest to 12345.54321.
constexpr float OrganizerMarker = 12345.54321f;

struct LibraryOrganizerRecord
{
    int32_t MainCategory = 0;
    int32_t SubCategory = 0;
    QString OrganizerName; // trailing blanks dropped when read
    double Reserved38 = 0;
    std::array<int16_t, OrganizerItemTypeSlots> ItemTypes{};
    float Marker = 0;
    bool operator==(const LibraryOrganizerRecord &) const = default;
};

// "Library Organizer.dat" in the program-files folder.
QString LibraryOrganizerFilePath();

// The record in its file form; a name longer than 30 bytes or outside Windows-1252, or an item
// type above 254, is refused.
// NUL characters of the name become blanks.
ErrorResult EncodeLibraryOrganizerRecord(const LibraryOrganizerRecord &record, QByteArray &bytes);
LibraryOrganizerRecord DecodeLibraryOrganizerRecord(const QByteArray &bytes);

// Record n (from 1): -1 "Bad Library Organizer Record Number." for n outside 1..count, -2 "The
// record information is not valid." for a record without the marker or with an item type above
// 254; a system failure gives its number. A missing file has no records.
ErrorResult ReadLibraryOrganizerRecord(const QString &path, int32_t n,
                                       LibraryOrganizerRecord &record);
// Writes record n; n of 0 or below (or count + 1) appends; a number beyond count + 1 is refused
// with "Bad Library Organizer Record Number.". The caller sets the marker. The file is rewritten
// through a temporary file.
ErrorResult WriteLibraryOrganizerRecord(const QString &path, int32_t n,
                                        const LibraryOrganizerRecord &record);
// Removes record n, moving the later ones down; -1 "Record number out of range." for n outside
// 1..count, nothing changed.
ErrorResult DeleteLibraryOrganizerRecord(const QString &path, int32_t n);
// The number of the first record of (main, sub) whose name equals `name` (both trimmed, letter
// case ignored; the marker is not tested); 0 none or an empty file; -1 on a failure (`error`).
int32_t FindLibraryOrganizerRecord(const QString &path, int32_t mainCategory, int32_t subCategory,
                                   const QString &name, ErrorResult &error);
// Cuts a file to `size` bytes: a negative size does nothing; a file shorter than the size gives
// -1 "Invalid file size." and stays as it is.
ErrorResult TruncateFile(const QString &path, qint64 size);

// The characters whose codes are the item types, up to the first that is 0 or below.
QString ItemTypesToCodeString(const std::array<int16_t, OrganizerItemTypeSlots> &itemTypes);
// The item types of a code string (at most 100), zeros after them.
std::array<int16_t, OrganizerItemTypeSlots> CodeStringToItemTypes(const QString &codes);

// One organizer of a category as a panel shows it.
struct OrganizerEntry
{
    int32_t RecordNumber = 0;
    QString Name; // trimmed
    QString CodeString;
};
// The valid organizers of (main, sub) in file order (records with an item type above 254 are
// skipped).
ErrorResult ReadCategoryOrganizers(const QString &path, int32_t mainCategory, int32_t subCategory,
                                   QList<OrganizerEntry> &entries);

// Two parallel lists from 0: ids and texts. An empty list holds one placeholder (id 0, "").
struct IdTextList
{
    QList<int32_t> Ids{0};
    QStringList Texts{QString()};
};
void ClearIdTextList(IdTextList &list);
// Adds the text with the smallest free positive id; returns the id.
int32_t AddIdTextListEntry(IdTextList &list, const QString &text);
// Position of the id, -1 when absent (the placeholder's id 0 is never found).
int32_t FindIdTextListEntry(const IdTextList &list, int32_t id);
int32_t NextFreeIdTextListId(const IdTextList &list);
// Removes the entry at the position; returns the highest position left.
int32_t RemoveIdTextListEntry(IdTextList &list, int32_t position);

// The code strings of the organizer boxes: 0 the circuit dialog's, 1 to 5 the floor-plan sub
// categories' boxes of the properties panel.
std::array<IdTextList, 6> &OrganizerLists();

// One row of an organizer list or combo: the name shown, its record number in the organizer
// file and the id of its code string in the box's IdTextList.
struct OrganizerRow
{
    QString Text;
    int32_t RecordNumber = 0;
    int32_t Id = 0;
};

// The first row whose id equals `id`, or -1.
int32_t FindListRowById(const QList<OrganizerRow> &rows, int32_t id);
// Where a text goes in rows kept in order (compared in capitals): before the first row that is
// not smaller; the end when none. The caller inserts it there.
int32_t InsertListRowSorted(const QStringList &rows, const QString &text);
// The first row whose code string (its entry in `list`, found by the row's id) equals `codes`;
// when none matches and `takeAll` is set, the row whose text, trimmed and in capitals, is
// "ALL"; else -1.
int32_t FindOrganizerListEntry(const QList<OrganizerRow> &rows, const IdTextList &list,
                               const QString &codes, bool takeAll);
