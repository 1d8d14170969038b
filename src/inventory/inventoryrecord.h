// The inventory's two record layouts, InventoryRecord (560 bytes, the item files) and
// ProjectItem (920 bytes, items taken into projects, groups and symbol defaults), byte for byte.
#pragma once

#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "the inventory records are copied as they lie on disk (little-endian)");

// Texts are fixed-width fields of one Windows-1252 byte a character, blank-padded, with no
// terminator. The struct is the file record itself, so a read or write is one copy.
struct InventoryRecord
{
    int32_t ItemType;
    float RecordVersion;
    char Description[100];
    char Name[40];
    char Text30a[30];
    char Text30b[30];
    char Text25a[25];
    char Text25b[25];
    char Text25c[25];
    char Text20a[20];
    char Text20b[20];
    char Text20c[20];
    char Text20d[20];
    char Text20e[20];
    char Text15a[15];
    char Text15b[15];
    char Text15c[15];
    char Text15d[15];
    char Text15e[15];
    char Text10a[10];
    char Text10b[10];
    char Text2[2];
    int32_t Long1, Long2, Long3, Long4, Long5, Long6, Long7, Long8;
    int32_t Quantity;
    int32_t RecordId;
    float Single1, Single2, Single3, Single4, Single5, Single6, Single7, Single8, Single9, Single10;

    // Numbers 0, texts blank: the state of a record nobody has filled yet.
    InventoryRecord();
};
static_assert(sizeof(InventoryRecord) == 560);
static_assert(std::is_trivially_copyable_v<InventoryRecord>);
static_assert(offsetof(InventoryRecord, Text2) == 478 && offsetof(InventoryRecord, Long1) == 480 &&
              offsetof(InventoryRecord, RecordId) == 516 &&
              offsetof(InventoryRecord, Single1) == 520);

struct ProjectItem : InventoryRecord
{
    char DataFileName[200];
    int32_t ReservedLong[10];
    float ReservedSingle[5];
    char ReservedText[5][20];

    ProjectItem();
};
static_assert(sizeof(ProjectItem) == 920);
static_assert(std::is_trivially_copyable_v<ProjectItem>);

constexpr int32_t InventoryRecordSize = 560;
constexpr int32_t ProjectItemSize = 920;
constexpr float InventoryRecordVersion = 1.0f;

// ---- Texts of fixed width --------------------------------------------------------------------

// The text of a field: bytes up to the first byte 0 (a damaged field ends there), decoded
// from Windows-1252, leading and trailing blanks removed.
QString FixedText(const char *field, int32_t width);
// Stores the text trimmed, left-aligned, cut to the width and padded with blanks. A character
// without a Windows-1252 byte is stored as "?".
void SetFixedText(char *field, int32_t width, const QString &text);
// The same without trimming (the Volts text of breakers and load centers keeps its blanks).
void SetFixedTextUntrimmed(char *field, int32_t width, const QString &text);
// True when the trimmed text fits the width once encoded.
bool FitsFixedText(int32_t width, const QString &text);

template <std::size_t N> QString FixedText(const char (&field)[N])
{
    return FixedText(field, int32_t(N));
}
template <std::size_t N> void SetFixedText(char (&field)[N], const QString &text)
{
    SetFixedText(field, int32_t(N), text);
}

// ---- Clearing and conversions ------------------------------------------------------------------

// Type, version, the nineteen texts from Description to Text10b, the Longs, Quantity and the
// Singles cleared; RecordId and Text2 keep their values.
void ClearInventoryRecord(InventoryRecord &record);
// Every field cleared (all texts blank, numbers 0) except RecordId. A cleared item is not valid.
void ClearProjectItem(ProjectItem &item);
// A cleared item carrying every slot of the record and the trimmed file name.
ProjectItem RecordToProjectItem(const InventoryRecord &record, const QString &dataFileName);
InventoryRecord ProjectItemToRecord(const ProjectItem &item);

// A Single that is not finite (NaN, an infinity: a damaged disk or a hand edit) reads as 0. A NaN
// equals nothing, so such a record would never be found again and would be appended anew by
// every import and every placement.
void ZeroNonFiniteNumbers(InventoryRecord &record);
void ZeroNonFiniteNumbers(ProjectItem &item);

// Raw bytes as the files hold them, numbers that are not finite read as 0.
inline void RecordFromBytes(const char *bytes, InventoryRecord &record)
{
    std::memcpy(static_cast<void *>(&record), bytes, sizeof(InventoryRecord));
    ZeroNonFiniteNumbers(record);
}
inline void ItemFromBytes(const char *bytes, ProjectItem &item)
{
    std::memcpy(static_cast<void *>(&item), bytes, sizeof(ProjectItem));
    ZeroNonFiniteNumbers(item);
}
inline const char *RecordBytes(const InventoryRecord &record)
{
    return reinterpret_cast<const char *>(&record);
}
