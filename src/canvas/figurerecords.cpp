// Reading and writing single fields of the figure Label and url records.
#include "canvas/figurerecords.h"

#include "core/textroutines.h"
#include "platform/helper/klvdll.h"

#include <QLocale>
#include <cmath>

namespace {

// The characters no field may hold: they split records (",", ";", chr(127), chr(255)) or
// separate the program's other lists (chr(129), chr(141)).
const QString RefusedRecordCharacters = RecordSeparatorCharacters();

// For the additional items and quantities fields only commas and the characters 0x7F and 0xFF are
// removed; everything else, NUL included, is kept. All other fields go through RecordSafeText.
QString fieldSafe(int32_t field, const QString &value)
{
    if (field == LabelField::AdditionalItems || field == LabelField::AdditionalQuantities) {
        QString list = value;
        list.remove(QChar(','));
        list.remove(QChar(0x7F));
        list.remove(QChar(0xFF));
        return list;
    }
    return RecordSafeText(value);
}

} // namespace

// Commas and semicolons are always kept. Every other refused character and NUL is dropped, in
// order, so "a,b;c" passes through unchanged.
QString UrlSafeText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (c == u',' || c == u';' || (!RefusedRecordCharacters.contains(c) && c != QChar(0)))
            result += c;
    return result;
}

// Drops every refused character and NUL and keeps the rest in its order.
QString RecordSafeText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (!RefusedRecordCharacters.contains(c) && c != QChar(0))
            result += c;
    return result;
}

// NaN and infinities are written as "0". The C locale always writes '.' as the decimal point, and
// the shortest round-trip form gives 0.1 as "0.1".
QString RecordNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

QString GetLabelField(const engine::Figure &figure, int32_t field)
{
    return GetDelimitedField(figure.Label(), field, LabelDelimiter);
}

QString GetUrlField(const engine::Figure &figure, int32_t field)
{
    return GetDelimitedField(figure.url(), field, UrlDelimiter);
}

double GetLabelValue(const engine::Figure &figure, int32_t field)
{
    return GETVALUEFROMSTRINGBYPOSITION(figure.Label(), field, LabelDelimiter);
}

double GetUrlValue(const engine::Figure &figure, int32_t field)
{
    return GETVALUEFROMSTRINGBYPOSITION(figure.url(), field, UrlDelimiter);
}

// Field numbers start at 1, and a field below 1 is ignored. The whole Label is read, the cleaned
// field is set into it, and the Label is written back.
void SetLabelField(engine::Figure &figure, int32_t field, const QString &value)
{
    if (field < 1)
        return;
    QString label = figure.Label();
    SetDelimitedField(label, field, fieldSafe(field, value), LabelDelimiter);
    figure.setLabel(label);
}

// The number is written through RecordNumber, so NaN is stored as "0".
void SetLabelField(engine::Figure &figure, int32_t field, double value)
{
    SetLabelField(figure, field, RecordNumber(value));
}

// Url fields keep commas and semicolons; see UrlSafeText.
void SetUrlField(engine::Figure &figure, int32_t field, const QString &value)
{
    if (field < 1)
        return;
    QString url = figure.url();
    SetDelimitedField(url, field, UrlSafeText(value), UrlDelimiter);
    figure.setUrl(url);
}

void SetUrlField(engine::Figure &figure, int32_t field, double value)
{
    SetUrlField(figure, field, RecordNumber(value));
}

// Each field is followed by the delimiter, the last one too, so two fields give a, delimiter, b,
// delimiter. An empty list gives "". Label fields are cleaned by their 1-based position, as
// SetLabelField does.
QString BuildRecord(const QStringList &fields, const QString &delimiter)
{
    QString record;
    for (int i = 0; i < fields.size(); ++i)
        record +=
            (delimiter == LabelDelimiter ? fieldSafe(i + 1, fields[i]) : UrlSafeText(fields[i])) +
            delimiter;
    return record;
}

// Tool codes 12 to 14 give wire variants 1 to 3. The kind field holds the negated tool code, so
// rectangle tool 3 is stored as -3, which ClassifyFigureKind reads as a drawing-tool figure.
QString BuildDrawnFigureLabel(const DrawnFigureLabel &v)
{
    int32_t variant = WireVariant::None;
    if (v.ToolCode >= 12 && v.ToolCode <= 14)
        variant = v.ToolCode - 11;
    const auto n = [](int32_t value) { return QString::number(value); };
    return BuildRecord({n(v.MainCategory), n(v.SubCategory), n(-v.ToolCode), n(variant),
                        n(v.InteractType), n(1), n(1), n(0), n(0), n(0), n(0), n(v.ScaleReference),
                        QString(), QString(), n(0), v.LibraryText, TrimBlanks(v.NodeText),
                        n(v.HatchScalePercent)},
                       LabelDelimiter);
}

// Eight delimiters: a url record whose fields are all empty.
QString BuildDrawnFigureUrl()
{
    return UrlDelimiter.repeated(8);
}

// Order matters. Wire kinds are tested before the negative check, so wire tool kinds count as
// wires. A blank kind field and kind 0 give None. A stud wall outline kind that fails
// ISOBJECTAWALL falls through to Symbol when it is positive.
FigureKindClass ClassifyFigureKind(const QString &label)
{
    const QString kindText =
        GetDelimitedField(label, LabelField::KindCode, LabelDelimiter).trimmed();
    if (kindText.isEmpty())
        return FigureKindClass::None;
    const int32_t kind =
        RoundToLong(GETVALUEFROMSTRINGBYPOSITION(label, LabelField::KindCode, LabelDelimiter));
    if (kind == KindCode::Wire || IsWireToolKind(kind))
        return FigureKindClass::Wire;
    if (kind < 0)
        return FigureKindClass::DrawingTool;
    if (kind == KindCode::SmartBlock)
        return FigureKindClass::SmartBlock;
    if (kind == KindCode::GraphicObject)
        return FigureKindClass::GraphicObject;
    if (kind == KindCode::StudWallOutline && ISOBJECTAWALL(label))
        return FigureKindClass::StudWallOutline;
    if (kind > 0)
        return FigureKindClass::Symbol;
    return FigureKindClass::None;
}

// toInt needs whole-number text, so "-12.0" gives false here even though ClassifyFigureKind rounds
// it.
bool IsWireToolLabel(const QString &label)
{
    bool ok = false;
    const int32_t kind =
        GetDelimitedField(label, LabelField::KindCode, LabelDelimiter).trimmed().toInt(&ok);
    return ok && IsWireToolKind(kind);
}

// A stored variant from Curved to Sweeping wins. Otherwise it comes from the kind as -kind - 11,
// so kind -13 gives 2, matching the variant BuildDrawnFigureLabel writes for tool 13.
int32_t GetWireVariant(const QString &label)
{
    if (ClassifyFigureKind(label) != FigureKindClass::Wire)
        return WireVariant::None;
    const int32_t variant =
        RoundToLong(GETVALUEFROMSTRINGBYPOSITION(label, LabelField::WireVariant, LabelDelimiter));
    if (variant >= WireVariant::Curved && variant <= WireVariant::Sweeping)
        return variant;
    const int32_t kind =
        RoundToLong(GETVALUEFROMSTRINGBYPOSITION(label, LabelField::KindCode, LabelDelimiter));
    return IsWireToolKind(kind) ? -kind - 11 : WireVariant::None;
}

// Besides needing more than two fields, a blank main category does not match, even when the value
// read from it would round to the ruler category.
bool IsRulerFigure(const engine::Figure &figure)
{
    return CountDelimitedFields(figure.Label(), LabelDelimiter) > 2 &&
           RoundToLong(GetLabelValue(figure, LabelField::MainCategory)) ==
               KindCode::RulerCategory &&
           !GetLabelField(figure, LabelField::MainCategory).trimmed().isEmpty();
}

// Both texts are emptied first, so a figure that is not a smart block returns 0 with empty texts.
int32_t GetSmartBlockItemInfo(const engine::Figure &figure, QString &text1, QString &text2)
{
    text1.clear();
    text2.clear();
    if (RoundToLong(GetLabelValue(figure, LabelField::KindCode)) != KindCode::SmartBlock)
        return 0;
    text1 = GetLabelField(figure, LabelField::Description);
    text2 = GetLabelField(figure, LabelField::CategoryText);
    return RoundToLong(GetLabelValue(figure, LabelField::SmartBlockValue));
}
