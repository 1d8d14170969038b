// Field values by code, prices, record loading and record comparison.
#include "inventory/fieldvalues.h"

#include "core/pathroutines.h"
#include "core/settings.h"
#include "core/settingsconvert.h"
#include "core/textencoding.h"
#include "document/versioninfo.h"
#include "inventory/inventoryfiles.h"

#include <cmath>
#include <initializer_list>

namespace {

// Each slot macro records a member's byte offset in InventoryRecord and its width. Text width
// comes from the member's size; longs and singles are fixed at 4 bytes.
#define TEXT_SLOT(member)                                                                          \
    FieldSlot                                                                                      \
    {                                                                                              \
        SlotKind::Text, int32_t(offsetof(InventoryRecord, member)),                                \
            int32_t(sizeof(InventoryRecord::member))                                               \
    }
#define LONG_SLOT(member)                                                                          \
    FieldSlot                                                                                      \
    {                                                                                              \
        SlotKind::Long, int32_t(offsetof(InventoryRecord, member)), 4                              \
    }
#define SINGLE_SLOT(member)                                                                        \
    FieldSlot                                                                                      \
    {                                                                                              \
        SlotKind::Single, int32_t(offsetof(InventoryRecord, member)), 4                            \
    }

bool In(int32_t type, std::initializer_list<int32_t> types)
{
    for (const int32_t t : types)
        if (t == type)
            return true;
    return false;
}

// Treats Single1 onward as 4-byte values laid back to back: n = 1 is Single1's offset, and n = 3
// is 8 bytes further on.
int32_t SingleOffset(int32_t n)
{
    return int32_t(offsetof(InventoryRecord, Single1)) + (n - 1) * 4;
}

float ReadSingle(const InventoryRecord &record, int32_t offset)
{
    // A byte copy reads a float at any offset of the record without casting the record's memory to
    // float.
    float value;
    std::memcpy(&value, reinterpret_cast<const char *>(&record) + offset, 4);
    return value;
}

void WriteSingle(InventoryRecord &record, int32_t offset, float value)
{
    std::memcpy(reinterpret_cast<char *>(&record) + offset, &value, 4);
}

} // namespace

// The item type picks the single holding my cost, and retail is always the next one: type 12 gives
// Single2 and Single3, type 39 gives Single6 and Single7. An unlisted type returns false and
// leaves both outputs as the caller set them.
bool GetPricePairOffsets(int32_t itemType, int32_t &myCostOffset, int32_t &retailOffset)
{
    int32_t first = 0;
    if (In(itemType, {3, 5, 8, 13, 15, 18, 19, 20, 21, 22, 23, 24, 27, 42, 47, 50, 52, 54, 57, 64}))
        first = 1;
    else if (itemType == 12)
        first = 2;
    else if (In(itemType, {14, 16, 26, 31, 35, 36, 38, 53, 58, 59}))
        first = 3;
    else if (In(itemType, {1,  2,  4,  6,  7,  9,  10, 11, 17, 25, 28, 29, 30, 32, 33,
                           34, 37, 40, 41, 43, 44, 45, 46, 48, 49, 51, 56, 60, 61, 62}))
        first = 4;
    else if (In(itemType, {55, 63}))
        first = 5;
    else if (itemType == 39)
        first = 6;
    else
        return false;
    myCostOffset = SingleOffset(first);
    retailOffset = SingleOffset(first + 1);
    return true;
}

// Maps a field code and item type to the record slot holding that field. One code can point at
// different members for different types; code 8, for example, is Single1 for most types but
// Single3 for type 39.
FieldSlot GetInventoryFieldSlot(int32_t t, int32_t code)
{
    switch (code) {
    case 1:
        return TEXT_SLOT(Name);
    case 2:
        return TEXT_SLOT(Text30a);
    case 3:
        return TEXT_SLOT(Text30b);
    case 4:
        return TEXT_SLOT(Text15a);
    case 5:
        return TEXT_SLOT(Text25a);
    case 6:
        return LONG_SLOT(Long1);
    case 7:
        return t == 1 ? LONG_SLOT(Long2) : LONG_SLOT(Long1);
    case 8:
        if (In(t, {28, 55, 63}))
            return SINGLE_SLOT(Single2);
        if (t == 39)
            return SINGLE_SLOT(Single3);
        // Types 14 and 26 keep this value as text in Text10a, and reading takes the number at its
        // front.
        if (In(t, {14, 26}))
            return FieldSlot{SlotKind::LeadingNumber, int32_t(offsetof(InventoryRecord, Text10a)),
                             10};
        return SINGLE_SLOT(Single1);
    case 9:
        if (In(t, {28, 55, 63}))
            return SINGLE_SLOT(Single3);
        return t == 39 ? SINGLE_SLOT(Single4) : SINGLE_SLOT(Single2);
    case 10:
        if (t == 12)
            return SINGLE_SLOT(Single1);
        if (In(t, {55, 63}))
            return SINGLE_SLOT(Single4);
        return t == 39 ? SINGLE_SLOT(Single5) : SINGLE_SLOT(Single3);
    case 11:
        return In(t, {17, 58}) ? TEXT_SLOT(Text20b) : TEXT_SLOT(Text20a);
    case 12:
        return In(t, {17, 58}) ? TEXT_SLOT(Text20c) : TEXT_SLOT(Text20b);
    case 13:
        if (In(t, {19, 21}))
            return TEXT_SLOT(Text20a);
        return In(t, {17, 58}) ? TEXT_SLOT(Text20d) : TEXT_SLOT(Text20c);
    case 14:
    case 15: {
        // The Single4/Single5 defaults survive when GetPricePairOffsets does not know the type,
        // because it leaves its outputs alone on false. Code 14 is my cost and 15 is retail.
        int32_t myCost = SingleOffset(4), retail = SingleOffset(5);
        GetPricePairOffsets(t, myCost, retail);
        return FieldSlot{SlotKind::Single, code == 14 ? myCost : retail, 4};
    }
    case 16:
        return TEXT_SLOT(Description);
    case 17:
        if (In(t, {15, 19, 21, 22, 23, 27, 40, 42}))
            return TEXT_SLOT(Text25c);
        if (t == 43)
            return TEXT_SLOT(Text25a);
        return t == 51 ? TEXT_SLOT(Text15d) : TEXT_SLOT(Text25b);
    case 18:
        return LONG_SLOT(Long1);
    case 19:
        return In(t, {48, 49}) ? TEXT_SLOT(Text15a) : TEXT_SLOT(Text15b);
    case 20:
        return TEXT_SLOT(Text15b);
    case 21:
        return TEXT_SLOT(Text15c);
    case 23:
        return LONG_SLOT(Long1);
    case 24:
        return t == 51 ? TEXT_SLOT(Text15c) : TEXT_SLOT(Text15b);
    case 25:
        return t == 39 ? LONG_SLOT(Long1) : TEXT_SLOT(Text15b);
    case 26:
        return LONG_SLOT(Long1);
    case 27:
        return SINGLE_SLOT(Single1);
    case 28:
        return TEXT_SLOT(Text25b);
    case 29:
        return TEXT_SLOT(Text10a);
    case 30:
        return SINGLE_SLOT(Single1);
    case 31:
        return TEXT_SLOT(Text10a);
    case 34:
        return LONG_SLOT(Long1);
    case 35:
        return SINGLE_SLOT(Single2);
    case 36:
        return LONG_SLOT(Long2);
    case 37:
        return t == 28 ? LONG_SLOT(Long2) : LONG_SLOT(Long1);
    case 38:
        return TEXT_SLOT(Text25b);
    case 39:
    case 41:
    case 42:
    case 44:
    case 45:
    case 46:
    case 50:
        return LONG_SLOT(Long1);
    case 40:
        return TEXT_SLOT(Text10a);
    case 43:
        return TEXT_SLOT(Text20a);
    case 47:
        return LONG_SLOT(Long2);
    case 48:
        return LONG_SLOT(Long3);
    case 49:
        return TEXT_SLOT(Text20a);
    case 51:
        return TEXT_SLOT(Text15b);
    case 52:
        return TEXT_SLOT(Text25c);
    case 54:
        return TEXT_SLOT(Text20a);
    case 55:
        return LONG_SLOT(Long2);
    case 56:
        return TEXT_SLOT(Text20d);
    case 57:
        return TEXT_SLOT(Text15d);
    case 59:
        return TEXT_SLOT(Text30b);
    case 60:
        return TEXT_SLOT(Text20a);
    case 61:
        return TEXT_SLOT(Text30a);
    case 62:
        return TEXT_SLOT(Text20e);
    case 63:
        return TEXT_SLOT(Text20c);
    case 64:
        return TEXT_SLOT(Text20d);
    case 65:
        return TEXT_SLOT(Text20b);
    default: // 22, 32, 33, 53, 58 and unknown codes
        return FieldSlot{};
    }
}

QVariant GetInventoryFieldValue(const InventoryRecord &item, int32_t itemType, int32_t code)
{
    // Text comes back as a string, longs as int32 and singles as float.
    const FieldSlot slot = GetInventoryFieldSlot(itemType, code);
    const char *at = reinterpret_cast<const char *>(&item) + slot.Offset;
    switch (slot.Kind) {
    case SlotKind::Text:
        return FixedText(at, slot.Width);
    case SlotKind::Long: {
        int32_t value;
        std::memcpy(&value, at, 4);
        return QVariant::fromValue(value);
    }
    case SlotKind::Single:
        // Code 15 reports the effective retail: the stored retail if it is nonzero, else my cost
        // marked up by the configured percent. My cost 12.5, stored retail 0 and 30 percent give
        // 12.5 + 3.75 = 16.25.
        if (code == 15) {
            const FieldSlot myCost = GetInventoryFieldSlot(itemType, 14);
            return QVariant::fromValue(CalculateRetailCost(ReadSingle(item, myCost.Offset),
                                                           ReadSingle(item, slot.Offset)));
        }
        return QVariant::fromValue(ReadSingle(item, slot.Offset));
    case SlotKind::LeadingNumber:
        return QVariant::fromValue(LeadingNumber(FixedText(at, slot.Width)));
    case SlotKind::None:
        break;
    }
    // A code with no slot gives an empty QVariant.
    return QVariant();
}

ErrorResult SetInventoryFieldValue(InventoryRecord &item, int32_t itemType, int32_t code,
                                   const QVariant &value)
{
    const FieldSlot slot = GetInventoryFieldSlot(itemType, code);
    char *at = reinterpret_cast<char *>(&item) + slot.Offset;
    const auto number = [&value]() -> std::optional<double> {
        if (value.typeId() == QMetaType::QString)
            return ConvertNumber(value.toString());
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    };
    switch (slot.Kind) {
    case SlotKind::Text:
        SetFixedText(at, slot.Width, value.toString());
        break;
    case SlotKind::LeadingNumber:
        // Leading-number text is stored untrimmed, unlike plain text.
        SetFixedTextUntrimmed(at, slot.Width, value.toString());
        break;
    case SlotKind::Long: {
        const std::optional<double> d = number();
        // A long field needs a value TryRoundToLong accepts; otherwise the record stays unchanged
        // and "Type mismatch" is returned.
        const std::optional<int32_t> rounded = d ? TryRoundToLong(*d) : std::nullopt;
        if (!rounded)
            return ErrorResult::badInput(QStringLiteral("Type mismatch"));
        std::memcpy(at, &*rounded, 4);
        break;
    }
    case SlotKind::Single: {
        const std::optional<double> d = number();
        if (!d)
            return ErrorResult::badInput(QStringLiteral("Type mismatch"));
        // The double is narrowed to a float, so only single precision is kept.
        WriteSingle(item, slot.Offset, float(*d));
        break;
    }
    // A code with no slot is accepted and changes nothing.
    case SlotKind::None:
        break;
    }
    return ErrorResult::success();
}

void GetRecordPrices(const InventoryRecord &record, float &myCost, float &retailCost)
{
    // For a type without a price pair, both outputs keep whatever the caller passed in.
    int32_t first = 0, second = 0;
    if (!GetPricePairOffsets(record.ItemType, first, second))
        return;
    myCost = ReadSingle(record, first);
    retailCost = ReadSingle(record, second);
}

float CalculateRetailCost(float myCost, float retailCost, float retailCostPercent)
{
    // A nonzero stored retail always wins. The percent only fills in a zero retail, and a zero or
    // negative percent gives my cost unchanged.
    if (retailCost != 0.0f)
        return retailCost;
    if (retailCostPercent > 0.0f) {
        const float markup = myCost * (retailCostPercent / 100.0f);
        // Three decimals, a tie going to the even digit, as the single it is.
        const float rounded = std::nearbyint(markup * 1000.0f) / 1000.0f;
        return myCost + rounded;
    }
    return myCost;
}

float CalculateRetailCost(float myCost, float retailCost)
{
    return CalculateRetailCost(myCost, retailCost, VersionInfoGlobals().RetailCostPercent);
}

void ApplyRetailCost(ProjectItem &item)
{
    int32_t first = 0, second = 0;
    if (!GetPricePairOffsets(item.ItemType, first, second))
        return;
    // Writes the effective retail into the retail slot, so a zero retail is stored as the
    // marked-up cost.
    WriteSingle(item, second,
                CalculateRetailCost(ReadSingle(item, first), ReadSingle(item, second)));
}

ErrorResult LoadDatabaseRecord(const QString &fileName, int32_t n, ProjectItem &item,
                               InventoryRecord &record)
{
    const QString name = fileName.trimmed();
    // The %1 in this prefix is filled with "open" or "read", naming the stage that failed.
    const QString lead = QStringLiteral("The following error occurred while trying to %1 the "
                                        "data file '") +
                         name + QStringLiteral("': \r\n\r\n");
    // The name comes from project files: only a bare item-file name may pick a file.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') ||
        name.contains(QLatin1String("..")) ||
        !name.endsWith(QLatin1String(".kvi"), Qt::CaseInsensitive))
        return ErrorResult::badInput(lead.arg(QStringLiteral("open")) +
                                     QStringLiteral("The item file name is not valid."));
    ErrorResult opened;
    DatabaseFile file =
        OpenDatabaseFile(JoinPath(Settings().DatabaseFolder, name), FileAccess::Read,
                         FileShare::Read, FileCreation::OpenExisting, opened);
    if (!file)
        return ErrorResult::badInput(lead.arg(QStringLiteral("open")) + opened.ErrorText);
    // A record number of zero or less only checks that the file opens; item and record are left
    // untouched.
    if (n <= 0)
        return ErrorResult::success();
    if (ErrorResult r = ReadInventoryRecord(*file, n, record); !r.ok())
        return ErrorResult::badInput(lead.arg(QStringLiteral("read")) + r.ErrorText);
    // The record becomes a project item tagged with the trimmed file name, and its retail is then
    // filled in.
    item = RecordToProjectItem(record, name);
    ApplyRetailCost(item);
    return ErrorResult::success();
}

namespace {

// Texts equal after trailing blanks, letter case aside; leading blanks count.
bool TextsEqual(const char *a, const char *b, int32_t width)
{
    // Trailing blanks are dropped by shrinking each length, so "Oak  " and "OAK" match, while "
    // Oak" and "Oak" differ.
    int32_t la = width, lb = width;
    while (la > 0 && a[la - 1] == ' ')
        --la;
    while (lb > 0 && b[lb - 1] == ' ')
        --lb;
    if (la != lb)
        return false;
    bool ascii = true;
    for (int32_t i = 0; i < la; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        // ASCII bytes compare through tolower. The first byte at 0x80 or above stops the loop, and
        // both whole texts are then decoded as Windows-1252 and compared case-insensitively by Qt.
        if (ca >= 0x80 || cb >= 0x80) {
            ascii = false;
            break;
        }
        if (ca != cb && std::tolower(ca) != std::tolower(cb))
            return false;
    }
    if (ascii)
        return true;
    return DecodeWindows1252(QByteArray(a, la))
               .compare(DecodeWindows1252(QByteArray(b, lb)), Qt::CaseInsensitive) == 0;
}

} // namespace

bool InventoryRecordsEqual(const InventoryRecord &a, const InventoryRecord &b, bool comparePrices)
{
    // Type, version and the four longs must match exactly, with no case or blank tolerance.
    if (a.ItemType != b.ItemType || a.RecordVersion != b.RecordVersion || a.Long1 != b.Long1 ||
        a.Long2 != b.Long2 || a.Long3 != b.Long3 || a.Long4 != b.Long4)
        return false;
    int32_t first = 0, second = 0;
    // Singles 1 to 7 are compared only for types with a price pair; for other types none is
    // checked. With comparePrices false, the two price singles are skipped, so records differing
    // only in price still match.
    if (GetPricePairOffsets(a.ItemType, first, second)) {
        for (int32_t n = 1; n <= 7; ++n) {
            const int32_t offset = SingleOffset(n);
            if (!comparePrices && (offset == first || offset == second))
                continue;
            if (ReadSingle(a, offset) != ReadSingle(b, offset))
                return false;
        }
    }
// Each text member is compared over its full declared width, taken from sizeof.
#define SAME(member) TextsEqual(a.member, b.member, int32_t(sizeof a.member))
    return SAME(Text10a) && SAME(Text10b) && SAME(Text15a) && SAME(Text15b) && SAME(Text15c) &&
           SAME(Text15d) && SAME(Text15e) && SAME(Text20a) && SAME(Text20b) && SAME(Text20c) &&
           SAME(Text20d) && SAME(Text20e) && SAME(Text25a) && SAME(Text25b) && SAME(Text25c) &&
           SAME(Text30a) && SAME(Text30b) && SAME(Name) && SAME(Description);
#undef SAME
}

int32_t FindInventoryRecordInArray(const InventoryRecord &record,
                                   const QVector<InventoryRecord> &records, bool comparePrices)
{
    // A linear scan that returns the first equal record's index, or -1; with duplicates, the
    // earliest wins.
    for (qsizetype i = 0; i < records.size(); ++i)
        if (InventoryRecordsEqual(record, records.at(i), comparePrices))
            return int32_t(i);
    return -1;
}
