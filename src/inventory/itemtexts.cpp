// Price states, item list columns and rows, item descriptions and the search test.
#include "inventory/itemtexts.h"

#include "core/numbertext.h"
#include "core/textencoding.h"
#include "inventory/fieldvalues.h"
#include "inventory/itemeditorrows.h"
#include "inventory/itemtypes.h"

#include <QLocale>
#include <array>
#include <cmath>

namespace {

// Indexed directly by field code. Slot 0 is a placeholder, so the 66 entries cover codes 1 to 65,
// the same range as the field names.
const std::array<int16_t, 66> ColumnWidths = {
    0,   150, 100, 100, 75,  100, 75, 60,  60,  60,  60,  75,  75,  75,  75, 75,  250,
    75,  60,  75,  75,  75,  75,  60, 75,  75,  60,  120, 75,  60,  60,  60, 75,  75,
    60,  60,  75,  60,  100, 60,  60, 100, 75,  75,  100, 100, 75,  75,  75, 120, 120,
    120, 120, 100, 75,  110, 75,  75, 75,  120, 120, 150, 100, 150, 150, 200};

// The two rows of the type that hold its prices.
void PriceRows(int32_t itemType, const InventoryRecord &record, float &myCost, float &retail)
{
    // Both start at 0, so a type without a code 14 or 15 row reports that price as 0. A later row
    // with the same code overwrites an earlier one.
    myCost = retail = 0;
    for (const EditorRow &row : ItemEditorRows(itemType)) {
        if (row.FieldCode == 14)
            myCost = ReadItemSingle(record, row.Field);
        else if (row.FieldCode == 15)
            retail = ReadItemSingle(record, row.Field);
    }
}

QString RowValueText(const InventoryRecord &record, const EditorRow &row)
{
    // A None field yields an empty cell rather than a value read from the record.
    switch (row.Field.FieldKind) {
    case ItemFieldRef::Text:
        return ReadItemText(record, row.Field);
    case ItemFieldRef::Long:
        return QString::number(ReadItemLong(record, row.Field));
    case ItemFieldRef::Single:
        return FormatItemSingle(ReadItemSingle(record, row.Field));
    case ItemFieldRef::None:
        break;
    }
    return {};
}

// The description on one line: blanks trimmed (line breaks are not blanks), each CR LF one blank.
QString DescriptionColumn(const InventoryRecord &record)
{
    const char *field = record.Description;
    int32_t length = 0;
    // The field is a fixed-size byte array that need not end in NUL, so the scan stops at its size
    // as well as at the first zero byte.
    while (length < int32_t(sizeof(record.Description)) && field[length] != 0)
        ++length;
    int32_t start = 0;
    // Only spaces are trimmed, so a CR or LF at either end survives. For example, "  A\r\nB  "
    // becomes "A B", while a lone LF stays as it is.
    while (start < length && field[start] == ' ')
        ++start;
    while (length > start && field[length - 1] == ' ')
        --length;
    QString text = DecodeWindows1252(QByteArray(field + start, length - start));
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return text;
}

// The labelled parts of each described type: "Label" reads the editor row of that caption,
// "Label>Caption" one whose caption differs from its label.
const char *DescriptionParts(int32_t t)
{
    // nullptr makes Describe drop both the name and every labelled part. An empty string keeps the
    // name and only the three common labels, Manufacturer, Model and Type.
    switch (t) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 17:
        return "Volts";
    case 11:
    case 13:
    case 16:
    case 20:
    case 32:
    case 50:
        return "";
    case 12:
        return "Watts";
    case 14:
    case 26:
        return "Volts,Amps,Interrupting Capacity";
    case 15:
    case 22:
    case 27:
        return "Size,Material";
    case 18:
        return "Size";
    case 19:
        return "Material,Length";
    case 21:
    case 23:
        return "Material,Size";
    case 25:
        return "Volts,Watts";
    case 29:
        return "Size,Decibels,Volts";
    case 30:
        return "Size,Volts";
    case 31:
        return "VA,Volts";
    case 33:
        return "Ports>Number Of Ports";
    case 34:
        return "Volts,Amps";
    case 35:
        return "Flow Rate,Volts";
    case 36:
        return "Color,Volts,Amps";
    case 37:
        return "Color,Size,Volts,Amps,Watts";
    case 38:
        return "Color,Resolution,Volts,Amps";
    case 40:
        return "Material,Size,Volts,Amps";
    case 41:
        return "Volts,Amps,Watts";
    case 42:
        return "Material,Size,Holes>Number Of Holes";
    case 43:
        return "Size,Volts,Amps";
    case 44:
        return "Color,Poles,Volts,Amps";
    case 45:
        return "Color,Poles,Temperature Range,Volts,Amps";
    case 46:
        return "Color,Material,Volts,Amps";
    case 47:
        return "Color,Lines>Number Of Lines";
    case 48:
        return "Display Type,Lines>Number Of Lines,Phones>Number Of Phones,Volts";
    case 49:
        return "Display Type,Lines>Number Of Lines,Volts";
    case 51:
        return "Display Type,Resolution,Volts";
    case 52:
        return "Color,Material";
    case 53:
        return "Rating,Size>Wire Size,Number Of Conductors,Conductor Type,"
               "Material>Conductor Material";
    case 54:
        return "Material,Width,Length";
    case 55:
        return "HP,Volts,Amps";
    case 56:
        return "Baud Rate,Volts";
    case 57:
        return "Terminals>Number Of Terminals,Rows>Number Of Rows,Pairs>Number Of Pairs";
    case 58:
        return "Sensitivity";
    case 59:
        return "KVA,Volts";
    case 60:
        return "Color,Range,Volts,Amps,Watts";
    default:
        return nullptr; // 24, 28, 39 and types outside 1 to 60
    }
}

void AppendPart(QString &text, const ProjectItem &item, const QString &label,
                const QString &caption)
{
    const EditorRow *row = FindEditorRow(item.ItemType, caption);
    if (!row)
        return; // the type keeps no such value; another field must not stand in for it
    // An empty text value is left out. A number field is always written, even as 0.
    if (row->Field.FieldKind == ItemFieldRef::Text) {
        const QString value = ReadItemText(item, row->Field);
        if (!value.isEmpty())
            text += label + QStringLiteral(": ") + value + QStringLiteral(", ");
    } else {
        text += label + QStringLiteral(": ") + RowValueText(item, *row) + QStringLiteral(", ");
    }
}

QString Describe(const ProjectItem &item, const QStringList &categoryNames, bool groupBrowser)
{
    // Only the first category name, the main category, is used. An empty list leaves just " - ".
    QString text = (categoryNames.isEmpty() ? QString() : categoryNames.first().trimmed()) +
                   QStringLiteral(" - ");
    const int32_t t = item.ItemType;
    // In the group browser, type 22 gets no parts and, not being 24, no name either, which leaves
    // only the category.
    const char *parts = groupBrowser && t == 22 ? nullptr : DescriptionParts(t);
    // Type 24 has no labelled parts but still shows its name.
    if (parts || t == 24) {
        const QString name = FixedText(item.Name);
        if (!name.isEmpty())
            text += name + QStringLiteral(", ");
    }
    if (parts) {
        QStringList labels = {QStringLiteral("Manufacturer"), QStringLiteral("Model"),
                              QStringLiteral("Type")};
        if (*parts)
            labels += QString::fromLatin1(parts).split(u',');
        for (const QString &entry : labels) {
            // An entry like "Holes>Number Of Holes" prints "Holes" but looks up the editor row
            // captioned "Number Of Holes". An entry without '>' uses the same text for both.
            const qsizetype arrow = entry.indexOf(u'>');
            AppendPart(text, item, arrow < 0 ? entry : entry.left(arrow),
                       arrow < 0 ? entry : entry.mid(arrow + 1));
        }
    }
    // Every part ends in ", " and the prefix ends in " - ", so trimming leaves a ',' or '-' as the
    // last character, which chop removes. For example, "Lights - Lamp, Volts: 120, " ends as
    // "Lights - Lamp, Volts: 120".
    text = text.trimmed();
    text.chop(1);
    return text;
}

} // namespace

int32_t GetPriceState(float myCost, float retailCost)
{
    // My Cost decides first. (0, 7.5) gives 1 even though a retail price is set, (5, 0) gives 2
    // and (5, 7.5) gives 3.
    if (myCost <= 0)
        return 1;
    return retailCost != 0 ? 3 : 2;
}

QString FormatMoney(double value)
{
    // The cents of a single are shown as the single holds them, rounded to three places.
    const double rounded = std::round(std::abs(value) * 1000.0) / 1000.0;
    // The C locale omits group separators by default. Resetting the options turns them on, so
    // 1234.5 prints as "1,234.500" whatever the user's locale.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    QString digits = c.toString(rounded, 'f', 3);
    // The sign is added by hand because the digits come from the absolute value. A negative value
    // that rounds to 0.000 shows "$0.000" without a minus.
    return (value < 0 && rounded != 0 ? QStringLiteral("-$") : QStringLiteral("$")) + digits;
}

QString FormatPriceColumns(float myCost, float retailCost)
{
    return FormatMoney(myCost) + u'\n' + FormatMoney(CalculateRetailCost(myCost, retailCost));
}

QString FormatItemSingle(float value)
{
    return SingleText(value, QLocale());
}

int32_t ItemListColumnWidth(int32_t fieldCode)
{
    // Codes outside 1 to 65 would read past the table, so they give 0.
    return fieldCode >= 1 && fieldCode <= 65 ? ColumnWidths[std::size_t(fieldCode)] : 0;
}

QVector<ItemListColumn> ItemListColumns(int32_t itemType)
{
    QVector<ItemListColumn> columns;
    const QVector<EditorRow> &rows = ItemEditorRows(itemType);
    // A type without editor rows gets no columns. GetItemRowText gives such a type an empty cell
    // and the description.
    if (rows.isEmpty())
        return columns;
    auto add = [&columns](int32_t code) {
        columns.append({code, GetInventoryFieldName(code), ItemListColumnWidth(code)});
    };
    // Price rows are skipped here and added after the others. The two price columns and
    // Description therefore close the list, whatever order the editor keeps.
    for (const EditorRow &row : rows)
        if (!row.IsPrice())
            add(row.FieldCode);
    add(FieldCode::MyCost);
    add(FieldCode::RetailCost);
    add(FieldCode::Description);
    return columns;
}

QString GetItemRowText(int32_t itemType, const ProjectItem &item, int32_t &priceState)
{
    const QVector<EditorRow> &rows = ItemEditorRows(itemType);
    if (rows.isEmpty())
        return u'\n' + DescriptionColumn(item);
    QString text;
    // Cells follow the same row order and skip the same price rows as ItemListColumns, so the n-th
    // line lands in the n-th column. FormatPriceColumns supplies two lines, one for each price
    // column.
    for (const EditorRow &row : rows)
        if (!row.IsPrice())
            text += RowValueText(item, row) + u'\n';
    float myCost = 0, retail = 0;
    PriceRows(itemType, item, myCost, retail);
    text += FormatPriceColumns(myCost, retail) + u'\n' + DescriptionColumn(item);
    priceState = GetPriceState(myCost, retail);
    return text;
}

QString DescribeSearchResult(const ProjectItem &item, const QStringList &categoryNames)
{
    return Describe(item, categoryNames, false);
}

QString DescribeInventoryItem(const ProjectItem &item, const QStringList &categoryNames)
{
    return Describe(item, categoryNames, true);
}

bool RecordMatchesSearch(const QString &searchText, const InventoryRecord &r)
{
    // The search text is trimmed once, so spaces typed around it do not stop a text field from
    // matching.
    const QString text = searchText.trimmed();
    const QString fields[] = {
        FixedText(r.Description), FixedText(r.Text10a), FixedText(r.Text10b), FixedText(r.Text15a),
        FixedText(r.Text15b),     FixedText(r.Text15c), FixedText(r.Text15d), FixedText(r.Text15e),
        FixedText(r.Text20a),     FixedText(r.Text20b), FixedText(r.Text20c), FixedText(r.Text20d),
        FixedText(r.Text20e),     FixedText(r.Text25a), FixedText(r.Text25b), FixedText(r.Text25c),
        FixedText(r.Text30a),     FixedText(r.Text30b), FixedText(r.Name)};
    for (const QString &field : fields)
        if (field.contains(text, Qt::CaseInsensitive))
            return true;
    QString number = text;
    number.remove(u',');
    // The number test runs only when no text field matched. "1,200" becomes "1200", while "1.2.3",
    // "-5" and "12a" are rejected.
    if (number.isEmpty() || number.count(u'.') > 1)
        return false;
    for (const QChar c : number)
        if (!c.isDigit() && c != u'.')
            return false;
    const float value = number.toFloat();
    // A zero value is refused, so "0" or "0.00" can match only through the text fields.
    if (value == 0)
        return false;
    // Longs are compared after conversion to float and singles are compared exactly. So "120"
    // finds a Long of 120 or a Single of 120.0, and "1.1" finds a single only when it holds the
    // same float that toFloat returns.
    const int32_t longs[] = {r.Long1, r.Long2, r.Long3, r.Long4, r.Long5};
    for (const int32_t l : longs)
        if (float(l) == value)
            return true;
    const float singles[] = {r.Single1, r.Single2, r.Single3, r.Single4,
                             r.Single5, r.Single6, r.Single7};
    for (const float s : singles)
        if (s == value)
            return true;
    return false;
}
