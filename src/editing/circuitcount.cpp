// The one count of circuit members: which kinds are wires and symbols, and the pass over a
// sub category's layer that paste, delete, undo and the circuit list share.
#include "editing/circuitcount.h"

#include "canvas/figurerecords.h"
#include "document/categorylayers.h"
#include "document/projectdocument.h"
#include "document/propertystore.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "platform/engine/xproperty.h"
#include "platform/helper/delimitedfieldview.h"

#include <algorithm>

namespace {

int32_t KindOfLabel(const QString &label)
{
    return DelimitedFieldView(label, LabelField::KindCode, LabelDelimiter).trimmed().toInt();
}

engine::Figure *CircuitList(engine::Document &document, int32_t subCategory)
{
    return GetMainPropertyObject(document, GetCircuitPropertiesId(subCategory));
}

bool HasCircuits(engine::Document &document, int32_t subCategory)
{
    const engine::Figure *list = CircuitList(document, subCategory);
    return list && list->XProperties().count() > 0;
}

} // namespace

bool IsCircuitCategory(int32_t mainCategory, int32_t subCategory)
{
    return mainCategory == 1 && (subCategory == 4 || subCategory == 5);
}

CircuitMember CircuitMemberOfKind(int32_t kind)
{
    if ((kind >= 250 && kind <= KindCode::Wire) || IsWireToolKind(kind))
        return CircuitMember::Wire;
    if (kind >= 1 && kind <= 244)
        return CircuitMember::Symbol;
    return CircuitMember::None;
}

CircuitMember CircuitMemberOf(const engine::Figure &figure)
{
    const engine::ObjectKind k = figure.kind();
    if (k != engine::ObjectKind::Polyline && k != engine::ObjectKind::Insert)
        return CircuitMember::None;
    return CircuitMemberOfKind(KindOfLabel(figure.Label()));
}

QHash<QString, CircuitMemberCounts> CountCircuitMembers(const engine::Document &document,
                                                        int32_t subCategory)
{
    QHash<QString, CircuitMemberCounts> counts;
    const QString layer = GetCategoryLayerName(1, subCategory);
    for (const auto &f : document.Figures()) {
        if (f->LayerName().compare(layer, Qt::CaseInsensitive) != 0)
            continue;
        const CircuitMember member = CircuitMemberOf(*f);
        if (member == CircuitMember::None)
            continue;
        const QString &label = f->Label();
        // Large plans read two fields of every figure on a layer: no Label is split or copied.
        CircuitMemberCounts &c =
            counts[DelimitedFieldView(label, LabelField::CircuitName, LabelDelimiter)
                       .trimmed()
                       .toString()
                       .toUpper()];
        const int32_t kind = KindOfLabel(label);
        ++c.ByKind[size_t(kind > 0 ? kind : KindCode::Wire)];
        ++(member == CircuitMember::Wire ? c.Wires : c.Symbols);
    }
    return counts;
}

void SetCircuitRecordText(QString &text, int32_t field, const QString &value)
{
    // Split by hand: the ID in the last field keeps its blanks as typed.
    QStringList fields = text.split(CircuitDelimiter, Qt::KeepEmptyParts);
    if (text.isEmpty())
        fields.clear();
    while (fields.size() < field)
        fields << QString();
    fields[field - 1] = value;
    text = fields.join(CircuitDelimiter);
}

void RecountCircuits(engine::Document &document, const std::vector<int32_t> &subCategories)
{
    std::vector<int32_t> subs;
    for (int32_t s : subCategories)
        if (IsCircuitCategory(1, s) && std::find(subs.begin(), subs.end(), s) == subs.end())
            subs.push_back(s);
    for (int32_t sub : subs) {
        if (!HasCircuits(document, sub))
            continue;
        // Counting never makes a record: only the listed circuits are written.
        const QHash<QString, CircuitMemberCounts> counts = CountCircuitMembers(document, sub);
        const engine::XPropertyList &props = CircuitList(document, sub)->XProperties();
        for (int i = 0; i < props.count(); ++i) {
            engine::XProperty *p = props.item(i);
            const CircuitMemberCounts c = counts.value(p->name().trimmed().toUpper());
            QString text = p->valueText();
            SetCircuitRecordText(text, 1, QString::number(c.Wires));
            SetCircuitRecordText(text, 2, QString::number(c.Symbols));
            if (text != p->valueText())
                p->setValue(text);
        }
    }
}

std::vector<int32_t> CircuitSubCategoriesOfHandles(engine::Document &document,
                                                   const QStringList &handles)
{
    // Members are counted by the layer they are on, so the layer says which counts they touch.
    const QString layers[] = {GetCategoryLayerName(1, 4), GetCategoryLayerName(1, 5)};
    bool touched[] = {false, false};
    for (const QString &h : handles) {
        if (touched[0] && touched[1])
            break;
        const engine::Figure *f = h.isEmpty() ? nullptr : document.FindFromHandle(h);
        if (!f) {
            // Gone (an erased figure) or a circuit record: its circuit is not known here.
            touched[0] = touched[1] = true;
            break;
        }
        for (int i = 0; i < 2; ++i)
            if (!touched[i] && f->LayerName().compare(layers[i], Qt::CaseInsensitive) == 0)
                touched[i] = true;
    }
    std::vector<int32_t> subs;
    for (int i = 0; i < 2; ++i)
        if (touched[i])
            subs.push_back(4 + i);
    return subs;
}

void RecountCircuitsAfterStep(const UndoStepChange &change)
{
    engine::Document &document = change.Document ? *change.Document : ProjectDocument();
    // A drawing without circuits has nothing to count: no step pays for the look-ups.
    if (!HasCircuits(document, 4) && !HasCircuits(document, 5))
        return;
    RecountCircuits(document, CircuitSubCategoriesOfHandles(document, change.Handles));
}
