// The document property store: lookup of property objects and typed reads and writes of their
// extended properties.
#include "document/propertystore.h"

#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/textroutines.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"

#include <QLocale>

using engine::Figure;
using engine::GroupCode::Int16;
using engine::GroupCode::Int32;
using engine::GroupCode::Point;
using engine::GroupCode::Real;
using engine::GroupCode::Text;

namespace {

// A log index of 0 or below writes nothing, so callers that keep the default index never touch the
// activity log.
void logTo(int32_t logIndex, const QString &text)
{
    if (logIndex > 0)
        WriteActivityLog(logIndex, text);
}

QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Numbers become text in the C locale, shortest form.
QString valueAsText(const QVariant &value)
{
    // Doubles and floats are written in the C locale, so the decimal sign is always a point
    // whatever the user's locale, and in the shortest form that reads back as the same number, so
    // 0.1 is written as "0.1".
    switch (value.typeId()) {
    case QMetaType::Double:
        return QLocale::c().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Float:
        return QLocale::c().toString(double(value.toFloat()), 'g', QLocale::FloatingPointShortest);
    default:
        break;
    }
    // A Point3 becomes its three numbers joined by commas: {1, 2.5, 0} gives "1,2.5,0". Every
    // other kind uses QVariant's own conversion to text.
    if (value.typeId() == qMetaTypeId<engine::Point3>()) {
        const engine::Point3 p = value.value<engine::Point3>();
        return valueAsText(p.x) + ',' + valueAsText(p.y) + ',' + valueAsText(p.z);
    }
    return value.toString();
}

// A list of up to three numbers becomes the engine's three-value array.
QVariant asPoint(const QVariant &value)
{
    // Only a QVariantList is converted and every other value is returned unchanged. Missing
    // entries stay 0 and entries after the third are ignored, so [4, 5] becomes {4, 5, 0}.
    if (value.typeId() != QMetaType::QVariantList)
        return value;
    const QVariantList list = value.toList();
    double v[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < list.size(); ++i)
        v[i] = list[i].toDouble();
    return QVariant::fromValue(engine::Point3{v[0], v[1], v[2]});
}

int groupCodeFor(const QVariant &value, int32_t field)
{
    // A field above 0 means the value is stored as one field of delimited text, so the property
    // must be text whatever kind of value is given.
    if (field > 0)
        return Text;
    switch (value.typeId()) {
    case QMetaType::QString:
        return Text;
    case QMetaType::Int:
        return Int32;
    case QMetaType::Double:
        return Real;
    case QMetaType::Short:
        return Int16;
    // A list is given the point code because asPoint turns such a list into a Point3 before it is
    // stored.
    case QMetaType::QVariantList:
        return Point;
    default:
        break;
    }
    if (value.typeId() == qMetaTypeId<engine::Point3>())
        return Point;
    return Text; // the engine's default for other kinds
}

double asNumber(const QVariant &value)
{
    // Text is read through GETVALUEFROMSTRINGBYPOSITION at position 1. Any other value that does
    // not convert to a double counts as 0.
    if (value.typeId() == QMetaType::QString)
        return GETVALUEFROMSTRINGBYPOSITION(value.toString(), 1, QStringLiteral("\x01"));
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : 0.0;
}

} // namespace

Figure *GetMainPropertyObject(engine::Document &document, const QString &id, int32_t logIndex)
{
    // The id is trimmed and upper-cased once here. Each label is trimmed and upper-cased when it
    // is compared, so stored labels in any case still match.
    const QString wanted = id.trimmed().toUpper();
    logTo(logIndex, QStringLiteral("   - Get Main Property Object Procedure Entered"));
    logTo(logIndex, QStringLiteral("      - Property ID: ") + wanted);
    logTo(logIndex, QStringLiteral("      - Iterate figures of layer ") + PropertiesLayerName);
    // The figures are walked in place, in drawing order, without a selection of the layer's
    // figures: opening a project looks up dozens of properties in a drawing of any size.
    // Figures share their layer names' strings, so the name is compared when the string
    // changes.
    Figure *found = nullptr;
    // These hold the last layer string seen, by its data pointer and length, and onLayer holds the
    // result of the last real name comparison. The size starting at -1 forces a real comparison on
    // the first figure.
    const QChar *lastLayer = nullptr;
    qsizetype lastLayerSize = -1;
    bool onLayer = false;
    int i = 0;
    for (const auto &f : document.Figures()) {
        const QString &layer = f->LayerName();
        // A changed pointer or length triggers a full comparison. A different pointer that holds
        // equal text still compares equal, only more slowly.
        if (layer.constData() != lastLayer || layer.size() != lastLayerSize) {
            lastLayer = layer.constData();
            lastLayerSize = layer.size();
            onLayer = layer == PropertiesLayerName;
        }
        if (!onLayer)
            continue;
        // i counts only the figures on the properties layer and numbers the log lines.
        logTo(logIndex, QStringLiteral("         - Layer found: (%1) %2").arg(i++).arg(layer));
        logTo(logIndex, QStringLiteral("         - Comparing Property Id: ") + f->Label());
        // The first match in drawing order wins, so a figure later in the order with the same id
        // is never returned.
        if (f->Label().trimmed().toUpper() == wanted) {
            logTo(logIndex, QStringLiteral("         - Property Id Found"));
            found = f.get();
            break;
        }
    }
    logTo(logIndex, QStringLiteral("   - Exit Procedure"));
    return found;
}

QVariant GetXpropFromPropertyObject(const Figure *object, const QString &name, int32_t field,
                                    const QString &delimiter, int32_t logIndex)
{
    logTo(logIndex, QStringLiteral("   - Get Xprop From Property Object Procedure Entered"));
    logTo(logIndex, QStringLiteral("      - Xprop Name: ") + name);
    logTo(logIndex, QStringLiteral("      - Valid Rect: ") + trueFalse(object != nullptr));
    // The empty result has the kind the caller asked for. A field read always yields a QString, so
    // toString needs no validity check. Field 0 yields an invalid QVariant, so isValid tells a
    // missing property from an empty one.
    const QVariant empty = field > 0 ? QVariant(QString()) : QVariant();
    if (!object) {
        logTo(logIndex, QStringLiteral("   - Exiting procedure"));
        return empty;
    }
    logTo(logIndex, QStringLiteral("      - Searching for xprop"));
    const engine::XProperty *property = object->XProperties().FindName(name.trimmed());
    if (!property) {
        logTo(logIndex, QStringLiteral("   - Exit Procedure"));
        return empty;
    }
    logTo(logIndex, QStringLiteral("      - Found: ") + valueAsText(property->value()));
    logTo(logIndex, QStringLiteral("      - Returning value"));
    QVariant result;
    if (field > 0) {
        // The stored value is turned into text before the field is taken, so a number or a point
        // can also be split. For example, the point {1, 2, 3} with field 2 and "," gives "2".
        result = GetDelimitedField(valueAsText(property->value()), field, delimiter);
        logTo(logIndex, QStringLiteral("         - Parsed Value: ") + result.toString());
    } else {
        result = property->value();
        logTo(logIndex, QStringLiteral("         - NonParsed Value: ") + valueAsText(result));
    }
    logTo(logIndex, QStringLiteral("   - Exit Procedure"));
    return result;
}

void SetXpropValue(Figure *figure, const QString &name, const QVariant &value, bool add,
                   int32_t field, const QString &delimiter)
{
    if (!figure)
        return;
    const QString trimmed = name.trimmed();
    engine::XProperty *property = figure->XProperties().FindName(trimmed);
    bool created = false;
    // A new property takes its group code from the value and field of this first write. Later
    // writes never change that code.
    if (!property) {
        auto made = std::make_unique<engine::XProperty>();
        made->setName(trimmed);
        made->setGroupCode(groupCodeFor(value, field));
        property = figure->XProperties().Add(std::move(made));
        created = true;
    }
    // Field writes apply only to a text property. With field > 0 on a property of any other code,
    // the value goes through the whole-value path below.
    if (field > 0 && property->groupCode() == Text) {
        QString text = property->valueText();
        QString newValue;
        if (add) {
            // With add, the old field is read as a number, the new value is added, and the sum is
            // written in the C locale. For example, field 2 of "1,2.5,3" plus 1 becomes "1,3.5,3".
            const double sum =
                GETVALUEFROMSTRINGBYPOSITION(text, field, delimiter) + asNumber(value);
            newValue = valueAsText(sum);
        } else {
            newValue = valueAsText(value);
        }
        // SetDelimitedField edits the copy in place, and the whole text is then stored back.
        SetDelimitedField(text, field, newValue, delimiter);
        property->setValue(text);
        return;
    }
    QVariant newValue = asPoint(value);
    // A property made by this call has no old value to add to, so with add the given value is
    // simply stored.
    if (add && !created) {
        // Points are added coordinate by coordinate, and a plain number adds to x only: {1, 2, 3}
        // plus 4 gives {5, 2, 3}.
        if (property->groupCode() == Point) {
            const engine::Point3 old = property->valuePoint();
            const engine::Point3 given = newValue.typeId() == qMetaTypeId<engine::Point3>()
                                             ? newValue.value<engine::Point3>()
                                             : engine::Point3{asNumber(newValue), 0, 0};
            newValue = QVariant::fromValue(
                engine::Point3{old.x + given.x, old.y + given.y, old.z + given.z});
        } else {
            // Every other code adds as real numbers: the old value from valueReal plus the new
            // value read through asNumber.
            newValue = property->valueReal() + asNumber(newValue);
        }
    }
    property->setValue(newValue);
}

QString GetSubCategoryPropertiesId(int32_t mainCategory, int32_t subCategory)
{
    return QStringLiteral("SUBCATEGORYPROPERTIES_%1_%2").arg(mainCategory).arg(subCategory);
}

QString GetCircuitPropertiesId(int32_t subCategory)
{
    return QStringLiteral("CIRCUITPROPERTIES_") + QString::number(subCategory);
}

QString GetCategoryPropertiesId(int32_t category)
{
    // Any category outside 1 to 6 gives an empty string.
    switch (category) {
    case 1:
        return QStringLiteral("FLOORPLANPROPERTIES");
    case 2:
        return QStringLiteral("DOCUMENTPROPERTIES");
    case 3:
        return QStringLiteral("INVOICEPROPERTIES");
    case 4:
        return QStringLiteral("ESTIMATEPROPERTIES");
    case 5:
        return QStringLiteral("INVENTORYPROPERTIES");
    case 6:
        return QStringLiteral("LABELPROPERTIES");
    default:
        return QString();
    }
}

float ReadBlockVersionNumber(const engine::Block &block)
{
    for (const auto &figure : block.Figures()) {
        // Both the layer and the label are upper-cased before they are compared, but neither is
        // trimmed. Only the first figure in the block that matches both is read.
        if (figure->LayerName().toUpper() != PropertiesLayerName ||
            figure->Label().toUpper() != QStringLiteral("VERSION NUMBER"))
            continue;
        // The number is the figure's text (a text figure), else its url.
        const auto *text = engine::figure_cast<const engine::TextFigure>(figure.get());
        const QString held = text ? text->TextString() : figure->url();
        // The held text is trimmed and read as a number from position 1. A block with no matching
        // figure gives 0.
        return float(GETVALUEFROMSTRINGBYPOSITION(held.trimmed(), 1, QStringLiteral("\x01")));
    }
    return 0.0f;
}

Figure *CreatePropertyObject(engine::Document &document, const QString &id)
{
    std::unique_ptr<Figure> figure = engine::CreateFigure(engine::ObjectKind::Rect);
    figure->setLayerName(PropertiesLayerName);
    // The label is stored trimmed and upper-cased, which is the form GetMainPropertyObject
    // compares against.
    figure->setLabel(id.trimmed().toUpper());
    // The properties layer is added to the document's layers before the figure is appended to the
    // document.
    document.Layers().Add(PropertiesLayerName);
    return document.AddFigure(std::move(figure));
}
