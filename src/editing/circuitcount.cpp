// The one count of circuit members: which kinds are wires and symbols, and the pass over a
// sub category's layer that paste, delete, undo and the circuit list share.
#include "editing/circuitcount.h"

#include "canvas/figurerecords.h"
#include "document/categorylayers.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"

namespace {

int32_t KindOfLabel(const QString &label)
{
    return LabelFieldInPlace(label, LabelField::KindCode).trimmed().toInt();
}

} // namespace

CircuitMember CircuitMemberOfKind(int32_t kind)
{
    if ((kind >= 250 && kind <= KindCode::Wire) || IsWireToolKind(kind))
        return CircuitMember::Wire;
    if (kind >= 1 && kind <= 244)
        return CircuitMember::Symbol;
    return CircuitMember::None;
}

// Large plans read two fields of every figure on a layer: no Label is split or copied.
QStringView LabelFieldInPlace(const QString &label, int n)
{
    const QChar comma = LabelDelimiter.at(0);
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype at = label.indexOf(comma, start);
        if (at < 0)
            return {};
        start = at + 1;
    }
    const qsizetype end = label.indexOf(comma, start);
    return QStringView(label).mid(start, end < 0 ? label.size() - start : end - start);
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
        CircuitMemberCounts &c = counts
            [LabelFieldInPlace(label, LabelField::CircuitName).trimmed().toString().toUpper()];
        const int32_t kind = KindOfLabel(label);
        ++c.ByKind[size_t(kind > 0 ? kind : KindCode::Wire)];
        ++(member == CircuitMember::Wire ? c.Wires : c.Symbols);
    }
    return counts;
}
