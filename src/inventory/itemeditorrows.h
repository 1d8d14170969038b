// The rows the record editor shows for each item type: caption, kind of input, the record field
// the row is bound to and the field code of the row's list column. The item list's columns, its
// row texts and the one-line descriptions all read the fields through this table.
#pragma once

#include "inventory/inventoryrecord.h"

#include <QString>
#include <QVector>
#include <cstdint>

// A field of the record by position: texts T1 (Description) to T20 (Text2), whole numbers L1
// (Long1) to L10 (RecordId), singles S1 to S10.
struct ItemFieldRef
{
    enum Kind : uint8_t { None, Text, Long, Single };
    Kind FieldKind = None;
    int8_t Index = 0;

    bool operator==(const ItemFieldRef &) const = default;
};

enum class EditorRowKind : uint8_t { Text, Number, List };

struct EditorRow
{
    QString Caption; // as shown, with its colon ("Item Name:")
    EditorRowKind Kind = EditorRowKind::Text;
    ItemFieldRef Field;    // where the row's value lives
    int32_t FieldCode = 0; // the field code of the row's list column
    QString CheckCode;     // text rows: "2" digits and one "/", "3" measurement, "4" wire size
    int32_t Digits = 0;    // number rows: digits before the point
    int32_t Decimals = 0;  // number rows: 0 whole numbers, -1 the box's default places
    QString ListName;      // list rows: the selection list
    int32_t ListWidth = 0; // list rows: width of its entries
    bool IsPrice() const { return FieldCode == 14 || FieldCode == 15; }
};

// The rows of an item type in editor order, ending with My Cost and Retail Cost; empty for a
// type outside 1 to 64.
const QVector<EditorRow> &ItemEditorRows(int32_t itemType);
// The first row of the type with the caption (colon optional, letter case aside); null if none.
const EditorRow *FindEditorRow(int32_t itemType, const QString &caption);

// True for a wire size such as "10 AWG", "4/0 awg", "2.5 mm²", "16 square millimeters".
bool IsValidWireSize(const QString &text);
// Whether a text row's value passes the row's check (`EditorRow::CheckCode`): "3" a measurement
// in any common format, "4" a wire size; an empty value and the other codes always pass.
bool ItemTextPassesCheck(const QString &checkCode, const QString &text);

// The width in characters of text field T1 to T20; 0 for another index.
int32_t ItemTextFieldWidth(int32_t index);
// A text field's value, trimmed; "" for another kind of field.
QString ReadItemText(const InventoryRecord &record, ItemFieldRef field);
int32_t ReadItemLong(const InventoryRecord &record, ItemFieldRef field);
float ReadItemSingle(const InventoryRecord &record, ItemFieldRef field);
// Store a value in the field (texts trimmed and cut to the field's width).
void WriteItemText(InventoryRecord &record, ItemFieldRef field, const QString &text);
void WriteItemLong(InventoryRecord &record, ItemFieldRef field, int32_t value);
void WriteItemSingle(InventoryRecord &record, ItemFieldRef field, float value);
