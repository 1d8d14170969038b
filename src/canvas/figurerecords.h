// The two records every figure of the program carries: the comma-separated Label (what the
// figure is) and the url (fields separated by chr(127) that tie figures together).
#pragma once

#include "platform/engine/figure.h"

#include <QString>
#include <cstdint>

// Record separators. Text typed by a user never brings them into a record (RecordSafeText).
inline const QString LabelDelimiter = QStringLiteral(",");
inline const QString UrlDelimiter = QString(QChar(0x7F));
inline const QString ListDelimiter = QStringLiteral(";");     // fields 19 and 20
inline const QString CircuitDelimiter = QString(QChar(0xFF)); // circuit and sub-category records

// Label fields, counted from 1.
namespace LabelField {
constexpr int32_t MainCategory = 1;
constexpr int32_t SubCategory = 2;
constexpr int32_t KindCode = 3;
constexpr int32_t WireVariant = 4;
constexpr int32_t InteractType = 5;
constexpr int32_t PanelCode6 = 6;
constexpr int32_t PanelCode7 = 7;
constexpr int32_t SmartBlockValue = 8;
constexpr int32_t Angle = 9; // radians
constexpr int32_t SymbolScalePercent = 10;
constexpr int32_t WallThickness = 11;
constexpr int32_t ScaleReference = 12;
constexpr int32_t WallLength = 12; // a stud wall's outline keeps its length there
constexpr int32_t Description = 13;
constexpr int32_t CategoryText = 14;
constexpr int32_t MainInventoryItem = 15;
constexpr int32_t InventoryCategory = 16;
constexpr int32_t CircuitName = 17;
constexpr int32_t BlockScaleOrHatchScale = 18;
constexpr int32_t AdditionalItems = 19;
constexpr int32_t AdditionalQuantities = 20;
constexpr int32_t Count = 20;
} // namespace LabelField

// Kind codes of Label field 3 (negative codes are drawing tools 1 to 19).
namespace KindCode {
constexpr int32_t StudWallOutline = 1;
constexpr int32_t Wire = 254;
constexpr int32_t SmartBlock = 10101;
constexpr int32_t GraphicObject = 10201;
constexpr int32_t RulerCategory = 7; // Label field 1 of the two rulers
} // namespace KindCode

// Wire variants of Label field 4.
namespace WireVariant {
constexpr int32_t None = 0;
constexpr int32_t Curved = 1;
constexpr int32_t Straight = 2;
constexpr int32_t Sweeping = 3;
} // namespace WireVariant

// What a Label's kind code makes of a figure.
enum class FigureKindClass {
    None,
    DrawingTool,
    Wire,
    StudWallOutline,
    Symbol,
    SmartBlock,
    GraphicObject
};

// The text with the record separators , ; chr(127) chr(129) chr(141) chr(255) removed: the form
// in which user and library texts enter any record.
QString RecordSafeText(const QString &text);

// The text with chr(127) chr(129) chr(141) chr(255) removed: url fields keep commas and ";"
// (a text box keeps its text there as typed), never the url's own separator.
QString UrlSafeText(const QString &text);

// Field n (from 1) of a Label or url; "" when absent.
QString GetLabelField(const engine::Figure &figure, int32_t field);
QString GetUrlField(const engine::Figure &figure, int32_t field);
// Field n read as a number (its leading number; 0 when absent or no number).
double GetLabelValue(const engine::Figure &figure, int32_t field);
double GetUrlValue(const engine::Figure &figure, int32_t field);

// Sets one field, appending separators until it exists; the other fields keep their text.
// The value is made record-safe first, except that the ";" lists of fields 19 and 20 keep
// their ";" separators. A url value loses only the characters UrlSafeText removes.
void SetLabelField(engine::Figure &figure, int32_t field, const QString &value);
void SetLabelField(engine::Figure &figure, int32_t field, double value);
void SetUrlField(engine::Figure &figure, int32_t field, const QString &value);
void SetUrlField(engine::Figure &figure, int32_t field, double value);

// A record made by appending every field followed by the delimiter (Label fields made
// record-safe, url fields url-safe).
QString BuildRecord(const QStringList &fields, const QString &delimiter);

// What a drawing tool writes into the first Label of a figure it starts.
struct DrawnFigureLabel
{
    int32_t MainCategory = 0; // of the selected project-tree node (0 for the two measurements)
    int32_t SubCategory = 0;
    int32_t ToolCode = 0; // 1 to 19
    int32_t InteractType = 0;
    int32_t ScaleReference = 0;
    int32_t HatchScalePercent = 0;
    QString LibraryText; // of the current symbol placement
    QString NodeText;    // of the selected project-tree node
};
// The eighteen fields and a trailing comma ("1,1,-1,0,2,1,1,0,0,0,0,1,,,0,X,Walls,25,").
QString BuildDrawnFigureLabel(const DrawnFigureLabel &values);
// The first url of a drawn figure: eight separators.
QString BuildDrawnFigureUrl();

// Numbers in records: shortest text in the C locale.
QString RecordNumber(double value);

// The kind of a figure by its Label: -12, -13, -14 and 254 are wires, other negative codes
// drawing-tool figures, 1 with 1,1 in fields 1 and 2 a stud wall's outline, 10101 and 10201
// Smart Blocks and graphic objects, other positive codes symbols; 0 or an empty Label none.
FigureKindClass ClassifyFigureKind(const QString &label);
// A wire still carrying its drawing tool's code: -12 curved, -13 straight, -14 sweeping. Its
// first undo step makes it a wire for good (254).
constexpr bool IsWireToolKind(int32_t kind)
{
    return kind <= -12 && kind >= -14;
}
// Label field 3 of `label` is such a code.
bool IsWireToolLabel(const QString &label);
// The wire variant of a wire's Label: field 4, or from the tool code (-12 curved, -13 straight,
// -14 sweeping) when field 4 does not name one; 0 for figures that are no wire.
int32_t GetWireVariant(const QString &label);

// Field 1 is 7 (a ruler) and the record has more than two fields.
bool IsRulerFigure(const engine::Figure &figure);
// For a Smart Block (kind 10101): field 8 as a number with fields 13 and 14 as the two texts;
// else 0 and empty texts.
int32_t GetSmartBlockItemInfo(const engine::Figure &figure, QString &text1, QString &text2);
