// The text boxes of a Smart Block as a small form: box numbers, edit order, number boxes and
// boxes calculated from others (sum, product, percentage, difference, quotient, maximum,
// minimum), their evaluation order and formatting, and the relinking of boxes copied into
// another drawing.
#pragma once

#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

namespace engine {
class Document;
class Figure;
} // namespace engine

// The Smart Block fields of a text box primary's url, counted from 1.
namespace SmartBlockTextField {
constexpr int32_t Text = 4;
constexpr int32_t PreparedText = 5;
constexpr int32_t BoxNumber = 9;
constexpr int32_t EditOrder = 10;
constexpr int32_t ValueType = 11; // 1 or 2: number or currency box
constexpr int32_t CalculationKind = 12;
constexpr int32_t Sources = 13;
constexpr int32_t DecimalPlaces = 14;
constexpr int32_t Currency = 15;
} // namespace SmartBlockTextField

// One calculated box while the order is worked out.
struct CalculationOrderEntry
{
    int32_t BoxNumber = 0;
    QString Handle;
    bool Placed = false;
    QString Sources; // field 13 as written
    int32_t Kind = 0;
};

// One calculated box in evaluation order.
struct CalculatedTextBox
{
    QString TargetHandle;
    QString Sources; // source handles in list order; for kind 3 the handle, a comma, the percent
    int32_t Kind = 0;
    int32_t DecimalPlaces = 0;
    bool Currency = false;
};

// Appends `mark` to every handle a text box part's url names, so that the old handles of a
// box copied into another drawing can never equal a new one.
void MarkTextBoxLinks(engine::Document &document, const QString &mark);
// Relinks every text box whose parts were copied with marked links: the parts find their
// primary by its marked old handle and the links take the new handles.
void RelinkCopiedTextBoxes(engine::Document &document);

// The first primary text whose box number (field 9) is `number`; nullptr when none.
engine::Figure *FindSmartBlockTextBoxFigure(engine::Document &document, int32_t number);
// The highest edit order (field 10) among the primary texts; 0 when none.
int32_t GetHighestEditOrder(engine::Document &document);
// The first primary text whose edit order is `order`; nullptr when none.
engine::Figure *FindTextBoxByEditOrder(engine::Document &document, int32_t order);

// The work list: every primary, in figure order, with a calculation kind above 0 and sources.
std::vector<CalculationOrderEntry> BuildCalculationWorkList(engine::Document &document);
// Index of the first entry with that box number; -1 when none (a number 0 names none).
int32_t FindCalculatedBoxIndex(const std::vector<CalculationOrderEntry> &work, int32_t number);
// Orders the work list so that every box comes after the calculated boxes it reads. Boxes that
// read each other in a cycle are never ready: they come last with kind 0, so they show "".
std::vector<CalculatedTextBox> OrderCalculatedTextBoxes(engine::Document &document,
                                                        std::vector<CalculationOrderEntry> &work);

// A source box's number: "$" and "," removed, the leading number of the text (0 when none);
// `hasValue` when the trimmed text is not empty.
float ReadTextBoxNumber(const QString &text, bool &hasValue);
// A calculated value as shown: "-Overflow-" above 9 999 999, else grouped with the given
// decimal places in the current locale, "$" in front for currency.
QString FormatCalculatedValue(float value, int32_t decimalPlaces, bool currency);
// The text a calculated box shows ("" when it has no value).
QString CalculateTextBoxValue(engine::Document &document, const CalculatedTextBox &entry);
// Recomputes every calculated box except the one whose target is `skip`, in list order, and
// lays each out again.
void RecalculateTextBoxes(engine::Document &document, const std::vector<CalculatedTextBox> &boxes,
                          const QString &skip = QString());

// Puts a text into a text box (fields 4 and 5) and lays it out; `justify` >= 0 also sets the
// primary's horizontal justification.
void SetTextBoxText(engine::Document &document, engine::Figure *primary, const QString &text,
                    int32_t justify = -1);

// Checks of a number or currency box's entry.
enum class NumberEntryCheck { Accepted, OutOfRange, InvalidCharacters };
NumberEntryCheck CheckNumberEntry(const QString &text);
// The lock message of a calculated box: how many sources (comma elements of field 13).
QString LockedTextBoxMessage(const engine::Figure &primary);

// A text box of a Smart Block as the generator and the tests build one.
struct SmartBlockTextBoxLayout
{
    QRectF Frame; // lower-left corner and size, drawing units
    QString Text;
    double Height = 0.125;
    int32_t Number = 0;
    int32_t EditOrder = 0;
    int32_t ValueType = 0;
    int32_t Kind = 0;
    QString Sources;
    int32_t DecimalPlaces = 0;
    bool Currency = false;
    int32_t HorJustify = 0;
    bool Transparent = true; // background hidden
};
// Adds the background, frame and primary text of a Smart Block text box, linked and laid out;
// returns the primary.
engine::Figure *AddSmartBlockTextBox(engine::Document &document,
                                     const SmartBlockTextBoxLayout &box);
