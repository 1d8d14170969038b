// The inventory record layouts: fixed-width texts, clearing and the record <-> item conversion.
#include "inventory/inventoryrecord.h"

#include "core/textencoding.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

InventoryRecord::InventoryRecord()
{
    // Zeroes the whole record, then blanks the span from Description up to Long1, so every text
    // field from Description through Text2 starts as spaces while ItemType, RecordVersion, the
    // Longs, Quantity, RecordId and the Singles stay 0.
    std::memset(static_cast<void *>(this), 0, sizeof(InventoryRecord));
    std::memset(Description, ' ',
                offsetof(InventoryRecord, Long1) - offsetof(InventoryRecord, Description));
}

ProjectItem::ProjectItem()
{
    // The InventoryRecord constructor has already cleared the inherited part by the time this body
    // runs; only the added fields are set here.
    std::memset(DataFileName, ' ', sizeof DataFileName);
    std::memset(ReservedLong, 0, sizeof ReservedLong);
    std::memset(ReservedSingle, 0, sizeof ReservedSingle);
    std::memset(ReservedText, ' ', sizeof ReservedText);
}

namespace {

void ZeroIfNotFinite(float &value)
{
    if (!std::isfinite(value))
        value = 0;
}

} // namespace

void ZeroNonFiniteNumbers(InventoryRecord &record)
{
    // Only floats can hold NaN or an infinity, so RecordVersion and the ten Singles are checked;
    // the Longs need no check.
    ZeroIfNotFinite(record.RecordVersion);
    for (float *single :
         {&record.Single1, &record.Single2, &record.Single3, &record.Single4, &record.Single5,
          &record.Single6, &record.Single7, &record.Single8, &record.Single9, &record.Single10})
        ZeroIfNotFinite(*single);
}

void ZeroNonFiniteNumbers(ProjectItem &item)
{
    // The base part is checked first, then the five reserved Singles the item adds.
    ZeroNonFiniteNumbers(static_cast<InventoryRecord &>(item));
    for (float &single : item.ReservedSingle)
        ZeroIfNotFinite(single);
}

QString FixedText(const char *field, int32_t width)
{
    // The search is bounded by the width, so a full field needs no terminator. For example, with
    // width 10 and bytes "AB  " followed by a 0 at index 4, length is 4, and the trim loops leave
    // start 0 and length 2.
    const char *end = static_cast<const char *>(std::memchr(field, 0, size_t(width)));
    int32_t length = end ? int32_t(end - field) : width;
    int32_t start = 0;
    while (start < length && field[start] == ' ')
        ++start;
    while (length > start && field[length - 1] == ' ')
        --length;
    // ASCII bytes read the same in Latin-1 and Windows-1252, so the cheaper Latin-1 decoding is
    // used unless a byte is 0x80 or above.
    bool plain = true; // the usual case: ASCII only, no decoding table needed
    for (int32_t i = start; i < length; ++i)
        plain = plain && static_cast<unsigned char>(field[i]) < 0x80;
    const QByteArray bytes = QByteArray::fromRawData(field + start, length - start);
    const QString text = plain ? QString::fromLatin1(bytes) : DecodeWindows1252(bytes);
    // Blanks other than ' ' (tabs) count as blanks too when trimming.
    return text.trimmed();
}

void SetFixedTextUntrimmed(char *field, int32_t width, const QString &text)
{
    // The text is encoded before it is cut, so the cut is in bytes. With width 5, "ABCDEFG" stores
    // "ABCDE" and "AB" stores "AB" plus three blanks; n never exceeds the width, so the padding
    // length is never negative.
    const QByteArray bytes = EncodeWindows1252(text);
    const int32_t n = std::min<int32_t>(width, int32_t(bytes.size()));
    std::memcpy(field, bytes.constData(), size_t(n));
    std::memset(field + n, ' ', size_t(width - n));
}

void SetFixedText(char *field, int32_t width, const QString &text)
{
    SetFixedTextUntrimmed(field, width, text.trimmed());
}

bool FitsFixedText(int32_t width, const QString &text)
{
    // The text is trimmed and encoded the same way SetFixedText stores it, so a true result means
    // that call will not cut anything.
    return EncodeWindows1252(text.trimmed()).size() <= width;
}

void ClearInventoryRecord(InventoryRecord &record)
{
    // RecordId and Text2 are saved before the reset and put back after it. Every other field takes
    // the constructor's blank state.
    const int32_t id = record.RecordId;
    char text2[2];
    std::memcpy(text2, record.Text2, 2);
    record = InventoryRecord();
    record.RecordId = id;
    std::memcpy(record.Text2, text2, 2);
}

void ClearProjectItem(ProjectItem &item)
{
    // Unlike ClearInventoryRecord, Text2 is not kept here; only RecordId survives.
    const int32_t id = item.RecordId;
    item = ProjectItem();
    item.RecordId = id;
}

ProjectItem RecordToProjectItem(const InventoryRecord &record, const QString &dataFileName)
{
    ProjectItem item;
    // Only the InventoryRecord part is assigned. The reserved fields keep the blanks and zeros the
    // ProjectItem constructor gave them.
    static_cast<InventoryRecord &>(item) = record;
    SetFixedText(item.DataFileName, dataFileName);
    return item;
}

InventoryRecord ProjectItemToRecord(const ProjectItem &item)
{
    // The copy holds only the base part; DataFileName and the reserved fields are dropped.
    return static_cast<const InventoryRecord &>(item);
}
