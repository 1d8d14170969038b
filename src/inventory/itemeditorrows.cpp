// The record editor's rows of every item type, written as one line a type and read once.
#include "inventory/itemeditorrows.h"

#include "platform/helper/klvdll.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <cstddef>

namespace {

// Where a text field lies in InventoryRecord and how many characters it holds, so texts can be
// read and written by position T1 to T20 without naming the member.
struct TextFieldInfo
{
    std::size_t Offset;
    int32_t Width;
};

// Builds one entry from a member of InventoryRecord: its offset, and its size in bytes as the
// width. A change to a member's declared size therefore changes the width here too.
#define TEXT_FIELD(member)                                                                         \
    TextFieldInfo                                                                                  \
    {                                                                                              \
        offsetof(InventoryRecord, member), int32_t(sizeof(InventoryRecord::member))                \
    }
// Indexed by the number after "T". Entry 0 is an unused placeholder so that T1 (Description) is
// element 1 and T20 (Text2) element 20, which is why the array holds 21 entries and the readers
// below check 1 to 20.
const std::array<TextFieldInfo, 21> TextFields = {
    TextFieldInfo{0, 0}, TEXT_FIELD(Description), TEXT_FIELD(Name),    TEXT_FIELD(Text30a),
    TEXT_FIELD(Text30b), TEXT_FIELD(Text25a),     TEXT_FIELD(Text25b), TEXT_FIELD(Text25c),
    TEXT_FIELD(Text20a), TEXT_FIELD(Text20b),     TEXT_FIELD(Text20c), TEXT_FIELD(Text20d),
    TEXT_FIELD(Text20e), TEXT_FIELD(Text15a),     TEXT_FIELD(Text15b), TEXT_FIELD(Text15c),
    TEXT_FIELD(Text15d), TEXT_FIELD(Text15e),     TEXT_FIELD(Text10a), TEXT_FIELD(Text10b),
    TEXT_FIELD(Text2)};
#undef TEXT_FIELD

// The catalogue: how a caption is always entered. A "~" marks a type's variant of a caption.
EditorRow CatalogueRow(const QString &key)
{
    // Starts as a plain text row with no check. At most one of the branches below makes it a
    // number or list row or gives it a check code.
    EditorRow row;
    // The two helpers set the kind together with its parameters, so a number row always gets its
    // digits and decimals and a list row its list name and width.
    auto number = [&row](int32_t digits, int32_t decimals) {
        row.Kind = EditorRowKind::Number;
        row.Digits = digits;
        row.Decimals = decimals;
    };
    auto list = [&row](const QString &name, int32_t width) {
        row.Kind = EditorRowKind::List;
        row.ListName = name;
        row.ListWidth = width;
    };
    // Field codes of the list columns, by caption without its colon. "Size" and "Wire Size" share
    // one code, and a caption missing here gets code 0.
    static const QHash<QString, int32_t> codes = {{"Item Name", 1},
                                                  {"Manufacturer", 2},
                                                  {"Model", 3},
                                                  {"Color", 4},
                                                  {"Type", 5},
                                                  {"SEER Rating", 6},
                                                  {"BTU's", 7},
                                                  {"Volts", 8},
                                                  {"Amps", 9},
                                                  {"Watts", 10},
                                                  {"Height", 11},
                                                  {"Width", 12},
                                                  {"Length", 13},
                                                  {"My Cost", 14},
                                                  {"Retail Cost", 15},
                                                  {"Size", 17},
                                                  {"Wire Size", 17},
                                                  {"Decibels", 18},
                                                  {"Display Type", 19},
                                                  {"Sensitivity", 20},
                                                  {"Output", 21},
                                                  {"Diameter", 22},
                                                  {"VA", 23},
                                                  {"Resolution", 24},
                                                  {"Capacity", 25},
                                                  {"Poles", 26},
                                                  {"Interrupting Capacity", 27},
                                                  {"Material", 28},
                                                  {"Rating", 29},
                                                  {"HP", 30},
                                                  {"Gas Type", 31},
                                                  {"Flow Rate", 32},
                                                  {"Speed", 33},
                                                  {"KVA", 34},
                                                  {"Gallons", 35},
                                                  {"Number Of Nozzles", 36},
                                                  {"Phases", 37},
                                                  {"Range", 38},
                                                  {"RPM", 39},
                                                  {"Frame", 40},
                                                  {"Number Of Ports", 41},
                                                  {"Baud Rate", 42},
                                                  {"Cubic Volume", 43},
                                                  {"Number Of Holes", 44},
                                                  {"Number Of Lines", 45},
                                                  {"Number Of Terminals", 46},
                                                  {"Number Of Rows", 47},
                                                  {"Number Of Pairs", 48},
                                                  {"Temperature Range", 49},
                                                  {"Number Of Conductors", 50},
                                                  {"Conductor Type", 51},
                                                  {"Conductor Material", 52},
                                                  {"Depth", 54},
                                                  {"Number Of Phones", 55},
                                                  {"Thickness", 56},
                                                  {"Noise", 57},
                                                  {"Coil Volts", 58},
                                                  {"Issue Date", 59},
                                                  {"Expiration Date", 60},
                                                  {"Number", 61},
                                                  {"Status", 62},
                                                  {"Contact Name", 63},
                                                  {"Contact Phone", 64},
                                                  {"Location", 65}};
    // A trailing "~" picks the type's variant of the caption. For example, "Volts~" gives the
    // caption "Volts:" and the code of "Volts", but makes a text row with check "2" instead of the
    // usual number row of 3 digits and 2 decimals.
    const bool variant = key.endsWith(u'~');
    const QString name = variant ? key.chopped(1) : key;
    row.Caption = name + u':';
    row.FieldCode = codes.value(name, 0);
    // Digits before the point and decimals for number rows. Decimals of -1 leave the box's default
    // places, as for "HP" and "Baud Rate".
    static const QHash<QString, std::pair<int, int>> numbers = {{"SEER Rating", {3, 0}},
                                                                {"BTU's", {5, 0}},
                                                                {"Volts", {3, 2}},
                                                                {"Coil Volts", {3, 2}},
                                                                {"Amps", {3, 4}},
                                                                {"Watts", {5, 2}},
                                                                {"Phases", {1, 0}},
                                                                {"Poles", {1, 0}},
                                                                {"Interrupting Capacity", {6, 2}},
                                                                {"HP", {5, -1}},
                                                                {"Baud Rate", {7, -1}},
                                                                {"RPM", {5, 0}},
                                                                {"Decibels", {5, 0}},
                                                                {"VA", {5, 0}},
                                                                {"KVA", {5, 0}},
                                                                {"Number Of Ports", {3, 0}},
                                                                {"Number Of Lines", {3, 0}},
                                                                {"Number Of Phones", {3, 0}},
                                                                {"Number Of Nozzles", {3, 0}},
                                                                {"Number Of Conductors", {3, 0}},
                                                                {"Number Of Terminals", {4, 0}},
                                                                {"Number Of Rows", {4, 0}},
                                                                {"Number Of Pairs", {4, 0}},
                                                                {"Gallons", {4, 0}},
                                                                {"Number Of Holes", {2, 0}},
                                                                {"My Cost", {5, 4}},
                                                                {"Retail Cost", {5, 4}}};
    // List rows: the selection list's name and the width of its entries.
    static const QHash<QString, std::pair<QString, int>> lists = {
        {"Manufacturer", {"Manufacturer", 30}},
        {"Color", {"Color", 15}},
        {"Gas Type", {"Gas Type", 10}},
        {"Material", {"Material", 25}},
        {"Display Type", {"Display Type", 15}},
        {"Temperature Range", {"Temperature Range", 15}},
        {"Conductor Material", {"Conductor Material", 25}},
        {"Conductor Type", {"Conductor Type", 15}},
        {"Status", {"Status", 20}}};
    // Captions whose text is checked as a measurement (code "3") when they are not a variant.
    static const QStringList measurements = {"Height",    "Width",    "Length",       "Depth",
                                             "Thickness", "Diameter", "Cubic Volume", "Size"};
    // Variants are decided first and never fall through to the tables. So "Capacity~" becomes a
    // 2-digit whole number while plain "Capacity", found in no table, stays unchecked text.
    // Likewise "Rating~" becomes the "Rating" list of width 10, and plain "Rating" stays text.
    if (variant) {
        if (name == u"Volts")
            row.CheckCode = QStringLiteral("2");
        else if (name == u"Capacity")
            number(2, 0);
        else if (name == u"Rating")
            list(QStringLiteral("Rating"), 10);
        // "Size~" is the plain text variant: no check.
    } else if (numbers.contains(name)) {
        number(numbers.value(name).first, numbers.value(name).second);
    } else if (lists.contains(name)) {
        list(lists.value(name).first, lists.value(name).second);
    } else if (measurements.contains(name)) {
        row.CheckCode = QStringLiteral("3");
    } else if (name == u"Wire Size") {
        row.CheckCode = QStringLiteral("4");
    }
    return row;
}

// Parses a field reference such as "S4" (Single, index 4), "L1" or "T13". The first letter picks
// the kind, and any letter other than T or L is taken as Single; the text must not be empty.
ItemFieldRef ParseField(const QString &text)
{
    ItemFieldRef f;
    const QChar k = text.at(0);
    f.FieldKind = k == u'T'   ? ItemFieldRef::Text
                  : k == u'L' ? ItemFieldRef::Long
                              : ItemFieldRef::Single;
    // toInt gives 0 for digits it cannot read, so a malformed reference ends with index 0, which
    // every reader and writer below refuses.
    f.Index = int8_t(text.mid(1).toInt());
    return f;
}

// One line a type: head ("C" with Color, "N" without, or the type's own head as rows), the
// further rows, then the My Cost and Retail Cost fields.
const char *const TypeRows[65] = {
    "",
    "C|SEER Rating=L1,BTU's=L2,Volts=S1,Amps=S2,Watts=S3,Height=T8,Width=T9,Length=T10|S4,S5",
    "C|Volts=S1,Amps=S2,Watts=S3,Height=T8,Width=T9,Length=T10|S4,S5",
    "C|Height=T8,Width=T9,Length=T10|S1,S2",
    "C|BTU's=L1,Gas Type=T18,Volts=S1,Amps=S2,Watts=S3,Height=T8,Width=T9,Length=T10|S4,S5",
    "C|Capacity=T14,Height=T8,Width=T9,Length=T10|S1,S2",
    "C|Capacity=T14,Volts=S1,Amps=S2,Watts=S3,Height=T8,Width=T9,Length=T10|S4,S5",
    "C|Capacity=T14,BTU's=L1,Gas Type=T18,Volts=S1,Amps=S2,Watts=S3,Height=T8,Width=T9,"
    "Length=T10|S4,S5",
    "C|BTU's=L1,Height=T8,Width=T9,Length=T10|S1,S2",
    "C|BTU's=L1,Volts=S1,Amps=S2,Watts=S3,Height=T8,Width=T9,Length=T10|S4,S5",
    "Item Name=T2,Manufacturer=T3,Model=T4,Color=T13|Capacity=T14,Volts=S1,Amps=S2,Watts=S3,"
    "Height=T8,Width=T9,Length=T10|S4,S5",
    "C|Display Type=T14,Size=T6,Volts=S1,Amps=S2,Watts=S3,Height=T8,Width=T9,Length=T10|S4,S5",
    "C|Watts=S1|S2,S3",
    "C|Size=T6|S1,S2",
    "N|Poles=L1,Interrupting Capacity=S1,Volts~=T18,Amps=S2|S3,S4",
    "C|Material=T6,Size=T7|S1,S2",
    "C|Rating=T18,Volts=S1,Amps=S2|S3,S4",
    "C|Flow Rate=T14,Speed=T8,Volts=S1,Amps=S2,Watts=S3,Height=T9,Width=T10,Length=T11|S4,S5",
    "N|Size=T6|S1,S2",
    "N|Material=T6,Size=T7,Length=T8|S1,S2",
    "N||S1,S2",
    "N|Material=T6,Size=T7,Length=T8|S1,S2",
    "C|Material=T6,Size=T7,Cubic Volume=T8|S1,S2",
    "C|Material=T6,Size=T7,Height=T8,Width=T9,Length=T10|S1,S2",
    "Item Name=T2||S1,S2",
    "C|Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "C|Size=T6,Phases=L1,Interrupting Capacity=S1,Volts~=T18,Amps=S2,Height=T8,Width=T9,"
    "Length=T10|S3,S4",
    "N|Material=T6,Size=T7|S1,S2",
    "C|HP=S1,RPM=L1,Frame=T18,Phases=L2,Volts=S2,Amps=S3,Height=T8,Width=T9,Length=T10|S4,S5",
    "C|Size=T6,Decibels=L1,Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "N|Size=T6,Flow Rate=T13,Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "N|VA=L1,Volts=S1,Amps=S2|S3,S4",
    "C|Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "C|Number Of Ports=L1,Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "C|VA=L1,Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "N|Size=T6,Flow Rate=T13,Volts=S1,Amps=S2|S3,S4",
    "C|Volts=S1,Amps=S2|S3,S4",
    "C|Size=T6,Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "C|Resolution=T14,Volts=S1,Amps=S2|S3,S4",
    "C|Material=T6,HP=S1,Capacity~=L1,Gallons=S2,Number Of Nozzles=L2,Volts=S3,Amps=S4,"
    "Watts=S5,Depth=T8,Width=T9,Length=T10|S6,S7",
    "N|Material=T6,Size=T7,Volts=S1,Amps=S2,Watts=S3,Height=T8,Width=T9,Length=T10|S4,S5",
    "N|Volts=S1,Amps=S2,Watts=S3,Height=T8,Width=T9,Length=T10|S4,S5",
    "N|Material=T6,Size=T7,Number Of Holes=L1|S1,S2",
    "C|Size=T5,Volts=S1,Amps=S2,Watts=S3,Height=T8,Width=T9,Length=T10|S4,S5",
    "C|Poles=L1,Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "C|Poles=L1,Temperature Range=T8,Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "C|Material=T6,Volts=S1,Amps=S2,Watts=S3,Height=T8,Width=T9,Length=T10|S4,S5",
    "C|Number Of Lines=L1|S1,S2",
    "N|Display Type=T13,Number Of Lines=L1,Number Of Phones=L2,Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "N|Display Type=T13,Number Of Lines=L1,Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "N||S1,S2",
    "C|Display Type=T14,Resolution=T15,Size=T16,Volts=S1,Amps=S2,Watts=S3,Height=T8,Width=T9,"
    "Length=T10|S4,S5",
    "C|Material=T6|S1,S2",
    "C|Rating~=T18,Wire Size=T6,Number Of Conductors=L1,Conductor Type=T14,"
    "Conductor Material=T7,Volts=S1,Amps=S2|S3,S4",
    "C|Material=T6,Height=T8,Width=T9,Length=T10,Thickness=T11|S1,S2",
    "C|HP=S1,Volts=S2,Amps=S3,Watts=S4|S5,S6",
    "C|Baud Rate=L1,Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "C|Number Of Terminals=L1,Number Of Rows=L2,Number Of Pairs=L3,Depth=T8,Width=T9,"
    "Length=T10|S1,S2",
    "C|Sensitivity=T14,Output=T15,Noise=T16,Volts=S1,Amps=S2,Diameter=T8,Height=T9,Width=T10,"
    "Length=T11|S3,S4",
    "N|KVA=L1,Volts=S1,Amps=S2|S3,S4",
    "C|Range=T6,Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "N|Size~=T6,Rating=T18,Poles=L1,Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "N|Rating=T18,Volts=S1,Amps=S2,Watts=S3|S4,S5",
    "N|Poles=L1,Coil Volts=S1,Volts=S2,Amps=S3,Watts=S4|S5,S6",
    "Item Name=T2,Type=T5|Number=T3,Issue Date=T4,Expiration Date=T8,Location=T9,"
    "Contact Name=T10,Contact Phone=T11,Status=T12|S1,S2",
};

// Expands one TypeRows line, "head|rows|cost,retail", into rows in editor order; the type must be
// 1 to 64. For "C|Watts=S1|S2,S3", the head "C" gives Item Name T2, Manufacturer T3, Model T4,
// Color T13 and Type T5. Watts on S1 follows as a number of 5 digits and 2 decimals, then My Cost
// on S2 and Retail Cost on S3, eight rows in all.
QVector<EditorRow> BuildRows(int32_t itemType)
{
    QVector<EditorRow> rows;
    // Every line must hold exactly two bars, since parts 0, 1 and 2 are read without a check. An
    // empty middle part ("N||S1,S2") gives a type with only the head and the prices.
    const QStringList parts = QString::fromLatin1(TypeRows[itemType]).split(u'|');
    QStringList entries;
    // "C" and "N" are shorthand for the common heads: the same fields with or without Color. Any
    // other head is itself a comma list of captions and fields, such as a head made of "Item
    // Name=T2" alone, with no Type row.
    if (parts.at(0) == u"C")
        entries << "Item Name=T2"
                << "Manufacturer=T3"
                << "Model=T4"
                << "Color=T13"
                << "Type=T5";
    else if (parts.at(0) == u"N")
        entries << "Item Name=T2"
                << "Manufacturer=T3"
                << "Model=T4"
                << "Type=T5";
    else
        entries << parts.at(0).split(u',');
    // Skipped when empty, since splitting "" gives one empty entry and thus a row with no caption.
    if (!parts.at(1).isEmpty())
        entries << parts.at(1).split(u',');
    // The prices part must hold two fields. The price captions are added here so that every type
    // ends with My Cost and Retail Cost, the two rows IsPrice tests by field code.
    const QStringList prices = parts.at(2).split(u',');
    entries << QStringLiteral("My Cost=") + prices.at(0)
            << QStringLiteral("Retail Cost=") + prices.at(1);
    for (const QString &entry : entries) {
        // Each entry is "Caption=Field". The caption part, "~" included, goes to the catalogue,
        // and the part after "=" goes to ParseField.
        const qsizetype eq = entry.indexOf(u'=');
        EditorRow row = CatalogueRow(entry.left(eq));
        row.Field = ParseField(entry.mid(eq + 1));
        // Wire's Color row holds the insulation colour, whose list column says so.
        if (itemType == 53 && row.FieldCode == 4)
            row.FieldCode = 53;
        // A number row over a Single (the hot tub's Gallons) keeps the decimals the field holds.
        if (row.Kind == EditorRowKind::Number && row.Field.FieldKind == ItemFieldRef::Single &&
            row.Decimals == 0)
            row.Decimals = -1;
        rows.append(row);
    }
    return rows;
}

// Reads the index-th of a run of four-byte numbers starting at byte offset `base` in the record:
// index 1 reads at base, index 3 at base + 8. Copying the bytes with memcpy reads a value at any
// offset without casting the record's storage to T.
template <typename T> T ReadNumber(const InventoryRecord &record, std::size_t base, int index)
{
    T value;
    std::memcpy(&value, reinterpret_cast<const char *>(&record) + base + std::size_t(index - 1) * 4,
                4);
    return value;
}

} // namespace

// Builds the rows of all 64 types on the first call and leaves element 0 empty. A function-local
// static is initialised once, even with concurrent first calls, and the returned reference stays
// valid for the life of the program.
const QVector<EditorRow> &ItemEditorRows(int32_t itemType)
{
    static const std::array<QVector<EditorRow>, 65> all = [] {
        std::array<QVector<EditorRow>, 65> a;
        for (int32_t t = 1; t <= 64; ++t)
            a[std::size_t(t)] = BuildRows(t);
        return a;
    }();
    // A type outside 1 to 64 gets this shared empty list rather than an element out of range.
    static const QVector<EditorRow> none;
    return itemType >= 1 && itemType <= 64 ? all[std::size_t(itemType)] : none;
}

// Linear scan of the type's rows that returns the first match. The pointer refers into the static
// table of ItemEditorRows, so it stays valid after the call.
const EditorRow *FindEditorRow(int32_t itemType, const QString &caption)
{
    // Brings the wanted caption to the table's form: " my cost " becomes "my cost:", which matches
    // "My Cost:" under the case-insensitive compare. A caption already ending in ":" gets no
    // second colon.
    QString wanted = caption.trimmed();
    if (!wanted.endsWith(u':'))
        wanted += u':';
    for (const EditorRow &row : ItemEditorRows(itemType))
        if (row.Caption.compare(wanted, Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

// The range check keeps index 0 and anything above 20 off the array; the placeholder at 0 would
// give 0 anyway.
int32_t ItemTextFieldWidth(int32_t index)
{
    return index >= 1 && index <= 20 ? TextFields[std::size_t(index)].Width : 0;
}

// A field of another kind, or an index outside T1 to T20, reads as "" without touching the record.
QString ReadItemText(const InventoryRecord &record, ItemFieldRef field)
{
    if (field.FieldKind != ItemFieldRef::Text || field.Index < 1 || field.Index > 20)
        return {};
    const TextFieldInfo &info = TextFields[std::size_t(field.Index)];
    // FixedText is given the field's own width, so it reads no further than this field's bytes.
    return FixedText(reinterpret_cast<const char *>(&record) + info.Offset, info.Width);
}

// Only L1 to L10 are read; another kind or index gives 0, which cannot be told apart from a stored
// 0.
int32_t ReadItemLong(const InventoryRecord &record, ItemFieldRef field)
{
    if (field.FieldKind != ItemFieldRef::Long || field.Index < 1 || field.Index > 10)
        return 0;
    // Long1 is the first of the consecutive four-byte whole numbers, so L3 is read 8 bytes after
    // it.
    return ReadNumber<int32_t>(record, offsetof(InventoryRecord, Long1), field.Index);
}

// Same as the Long reader, over the singles starting at Single1; a wrong kind or index gives 0.
float ReadItemSingle(const InventoryRecord &record, ItemFieldRef field)
{
    if (field.FieldKind != ItemFieldRef::Single || field.Index < 1 || field.Index > 10)
        return 0;
    return ReadNumber<float>(record, offsetof(InventoryRecord, Single1), field.Index);
}

// A write to a field of another kind, or out of range, is ignored and leaves the record unchanged.
void WriteItemText(InventoryRecord &record, ItemFieldRef field, const QString &text)
{
    if (field.FieldKind != ItemFieldRef::Text || field.Index < 1 || field.Index > 20)
        return;
    const TextFieldInfo &info = TextFields[std::size_t(field.Index)];
    // SetFixedText is handed the field's width along with its offset, so the text is fitted to
    // this field alone.
    SetFixedText(reinterpret_cast<char *>(&record) + info.Offset, info.Width, text);
}

void WriteItemLong(InventoryRecord &record, ItemFieldRef field, int32_t value)
{
    if (field.FieldKind != ItemFieldRef::Long || field.Index < 1 || field.Index > 10)
        return;
    // Copies the four bytes of the value into slot Index of the run starting at Long1, the mirror
    // of ReadNumber.
    std::memcpy(reinterpret_cast<char *>(&record) + offsetof(InventoryRecord, Long1) +
                    std::size_t(field.Index - 1) * 4,
                &value, 4);
}

void WriteItemSingle(InventoryRecord &record, ItemFieldRef field, float value)
{
    if (field.FieldKind != ItemFieldRef::Single || field.Index < 1 || field.Index > 10)
        return;
    // The same for the singles starting at Single1; the copy length of 4 matches the four-byte
    // slots that ReadNumber reads.
    std::memcpy(reinterpret_cast<char *>(&record) + offsetof(InventoryRecord, Single1) +
                    std::size_t(field.Index - 1) * 4,
                &value, 4);
}

// Accepts "<number> <unit>", where the number is made of digits, "." and "/", and the unit is AWG,
// MCM, MM², MM2 or "square millimeters", in any letter case.
bool IsValidWireSize(const QString &text)
{
    QString t = text;
    // Commas are dropped first, so "1,000 MCM" is read as "1000 MCM".
    t.remove(u',');
    if (t.trimmed().isEmpty())
        return false;
    // Double spaces are halved once; splitting with SkipEmptyParts drops any empty words that
    // remain.
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    const QStringList words = t.trimmed().split(u' ', Qt::SkipEmptyParts);
    // A number alone, like "10", is refused, because a unit must follow.
    if (words.size() < 2)
        return false;
    // toUpper lets "awg" and "mm²" compare equal to "AWG" and "MM²".
    const QString unit = words[1].toUpper();
    if (unit == QStringLiteral("SQUARE")) {
        if (words.size() < 3 || words[2].toUpper() != QStringLiteral("MILLIMETERS"))
            return false;
    } else if (unit != QStringLiteral("AWG") && unit != QStringLiteral("MM²") &&
               unit != QStringLiteral("MM2") && unit != QStringLiteral("MCM")) {
        return false;
    }
    // Only the first word is checked character by character. Words after the unit, such as
    // "copper" in "10 AWG copper", are not examined.
    for (QChar c : words[0])
        if (!c.isDigit() && c != u'.' && c != u'/')
            return false;
    // The counts run over the whole text, units included. "4/0 AWG" has one "/" and passes, while
    // "1.5.2 mm2" gets through the character check but has two points and fails.
    return t.count(u'.') <= 1 && t.count(u'/') <= 1;
}

// An empty or blank value passes under every code, so a row may be left empty. Only codes "3" and
// "4" test anything here; every other code, "2" included, passes.
bool ItemTextPassesCheck(const QString &checkCode, const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    // The text is passed through SEPARATEMEASUREMENTSINTEXTSTRING and then
    // CONVERTTEXTSTRINGVALUETOINCHES, and the value passes when that gives a nonzero result.
    if (checkCode == QStringLiteral("3"))
        return CONVERTTEXTSTRINGVALUETOINCHES(SEPARATEMEASUREMENTSINTEXTSTRING(text)) != 0;
    if (checkCode == QStringLiteral("4"))
        return IsValidWireSize(text);
    return true;
}
