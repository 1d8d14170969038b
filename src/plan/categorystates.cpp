// Category and circuit state bits kept in the property objects "SUBCATEGORYPROPERTIES_1_<s>"
// (property "1", field 1) and "CIRCUITPROPERTIES_<s>" (one property per circuit, field 3).
#include "plan/categorystates.h"

#include "canvas/figurerecords.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/propertystore.h"
#include "plan/circuits.h"
#include "platform/engine/figure.h"
#include "platform/engine/xproperty.h"
#include "platform/helper/klvdll.h"

namespace {

// The position of the state bits inside a circuit property's delimited value, shared by the direct
// readers, the writer and the snapshot so that all of them read the same field.
constexpr int32_t CircuitStateField = 3;

// Returns the first property of the sub category's circuit object whose trimmed name equals the
// trimmed `name`, ignoring case, so a whole name must match. It returns null when there is no
// object, when the name is blank or when nothing matches. FindCircuitName, ReadCircuitStateBits
// and WriteCircuitStateBits all find circuits through here.
engine::XProperty *FindCircuitProperty(engine::Document &document, int32_t subCategory,
                                       const QString &name)
{
    engine::Figure *object = GetMainPropertyObject(document, GetCircuitPropertiesId(subCategory));
    if (!object)
        return nullptr;
    // A blank name is turned away here, since it would otherwise match a property whose own name
    // trims to nothing.
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return nullptr;
    const engine::XPropertyList &list = object->XProperties();
    for (int i = 0; i < list.count(); ++i) {
        engine::XProperty *p = list.item(i);
        if (p->name().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return p;
    }
    return nullptr;
}

// The bit of the key, or 2 / the fallback rules of the readers.
int32_t ReadKeyBit(engine::Document &document, const ObjectKindKey &key, int32_t bit,
                   int32_t *mixed)
{
    if (key.SubCategory == 0)
        return 2;
    const int32_t subBits = ReadSubCategoryStateBits(document, key.MainCategory, key.SubCategory);
    const int32_t subBit = EXAMINEBIT(subBits, bit);
    // Only a named key in a circuit sub category goes on to the circuit record; every other key
    // answers with the sub category's own bit.
    if (!IsCircuitCategory(key.MainCategory, key.SubCategory) || key.Name.trimmed().isEmpty())
        return subBit;
    const int32_t circuitBits = ReadCircuitStateBits(document, key.SubCategory, key.Name);
    if (circuitBits < 0)
        return subBit; // no such circuit: the sub category's own state
    const int32_t circuitBit = EXAMINEBIT(circuitBits, bit);
    // For example, circuit bits 1 (shown) inside a sub category with bits 0 read 0 and set *mixed
    // to -1. ApplyLayerStateBits uses that flag to turn on the sub category rather than the
    // circuit. Only the Visible bit is combined this way; Locked reads the circuit bit alone.
    if (circuitBit == 1 && subBit == 0 && bit == CategoryStateBit::Visible) {
        if (mixed)
            *mixed = -1;
        return 0;
    }
    return circuitBit;
}

// Applies a request in place. Request bit Visible sets the shown bit, request bit Locked clears
// the locked bit, and every other bit is kept. ShowWires is left to the caller. For example, bits
// 2 (hidden, locked) with request 3 become bits 1.
void ApplyRequest(int32_t &bits, int32_t request)
{
    if (EXAMINEBIT(request, CategoryStateBit::Visible))
        SETBIT(bits, CategoryStateBit::Visible);
    if (EXAMINEBIT(request, CategoryStateBit::Locked))
        CLEARBIT(bits, CategoryStateBit::Locked);
}

// Read, change and write the sub category's bits, then hand the new bits to SetLayerState so the
// layer follows the stored state. The key's Name plays no part here.
void ApplySubCategoryRequest(engine::Document &document, const ObjectKindKey &key, int32_t request)
{
    int32_t bits = ReadSubCategoryStateBits(document, key.MainCategory, key.SubCategory);
    ApplyRequest(bits, request);
    WriteSubCategoryStateBits(document, key.MainCategory, key.SubCategory, bits);
    SetLayerState(key.MainCategory, key.SubCategory, bits, 0, document);
}

} // namespace

int32_t ReadSubCategoryStateBits(engine::Document &document, int32_t mainCategory,
                                 int32_t subCategory)
{
    const engine::Figure *object =
        GetMainPropertyObject(document, GetSubCategoryPropertiesId(mainCategory, subCategory));
    return int32_t(GETVALUEFROMSTRINGBYPOSITION(
        GetXpropFromPropertyObject(object, QStringLiteral("1")).toString(), 1, CircuitDelimiter));
}

void WriteSubCategoryStateBits(engine::Document &document, int32_t mainCategory,
                               int32_t subCategory, int32_t bits)
{
    engine::Figure *object =
        GetMainPropertyObject(document, GetSubCategoryPropertiesId(mainCategory, subCategory));
    // A missing property object is created first, so a first write is not lost. SetDelimitedField
    // replaces only field 1 of property "1" and keeps its other fields.
    if (!object)
        object =
            CreatePropertyObject(document, GetSubCategoryPropertiesId(mainCategory, subCategory));
    QString value = GetXpropFromPropertyObject(object, QStringLiteral("1")).toString();
    SetDelimitedField(value, 1, QString::number(bits), CircuitDelimiter);
    SetXpropValue(object, QStringLiteral("1"), value);
}

// Names come back in the property list's order, trimmed but with their stored case.
QStringList CircuitNames(engine::Document &document, int32_t subCategory)
{
    QStringList names;
    const engine::Figure *object =
        GetMainPropertyObject(document, GetCircuitPropertiesId(subCategory));
    if (!object)
        return names;
    const engine::XPropertyList &list = object->XProperties();
    for (int i = 0; i < list.count(); ++i)
        names << list.item(i)->name().trimmed();
    return names;
}

QString FindCircuitName(engine::Document &document, int32_t subCategory, const QString &name)
{
    const engine::XProperty *p = FindCircuitProperty(document, subCategory, name);
    return p ? p->name().trimmed() : QString();
}

int32_t ReadCircuitStateBits(engine::Document &document, int32_t subCategory, const QString &name)
{
    const engine::XProperty *p = FindCircuitProperty(document, subCategory, name);
    // -1, rather than 0, lets callers tell a missing circuit from a circuit whose bits are all
    // clear.
    if (!p)
        return -1;
    return int32_t(
        GETVALUEFROMSTRINGBYPOSITION(p->valueText(), CircuitStateField, CircuitDelimiter));
}

bool WriteCircuitStateBits(engine::Document &document, int32_t subCategory, const QString &name,
                           int32_t bits)
{
    // Unlike WriteSubCategoryStateBits, this creates nothing: an unknown circuit name leaves the
    // document unchanged.
    engine::XProperty *p = FindCircuitProperty(document, subCategory, name);
    if (!p)
        return false;
    // The record's ID field keeps its blanks as typed.
    QString value = p->valueText();
    SetCircuitRecordText(value, CircuitStateField, QString::number(bits));
    p->setValue(value);
    return true;
}

int32_t IsCategoryVisible(engine::Document &document, const ObjectKindKey &key, int32_t *mixed)
{
    return ReadKeyBit(document, key, CategoryStateBit::Visible, mixed);
}

int32_t IsCategoryLocked(engine::Document &document, const ObjectKindKey &key, int32_t *mixed)
{
    return ReadKeyBit(document, key, CategoryStateBit::Locked, mixed);
}

// This reads the circuit object of key.SubCategory without checking IsCircuitCategory. A name
// found there gives its bit 2, a name not found gives 0, and sub category 0 gives 2.
int32_t IsCircuitShowingWires(engine::Document &document, const ObjectKindKey &key)
{
    if (key.SubCategory == 0)
        return 2;
    const int32_t bits = ReadCircuitStateBits(document, key.SubCategory, key.Name);
    return bits < 0 ? 0 : EXAMINEBIT(bits, CategoryStateBit::ShowWires);
}

// Maps the upper-cased ids of floor-plan sub categories 1 to 5 and of circuit sub categories 4 and
// 5 to their numbers, then walks the figures once and reads only those on the properties layer.
// The arrays hold six entries so a sub category number indexes them directly; entry 0 stays
// unused.
CategoryStateSnapshot::CategoryStateSnapshot(engine::Document &document)
{
    QHash<QString, int32_t> subIds;
    QHash<QString, int32_t> circuitIds;
    for (int32_t sub = 1; sub <= 5; ++sub)
        subIds.insert(GetSubCategoryPropertiesId(1, sub).toUpper(), sub);
    for (int32_t sub : {4, 5})
        circuitIds.insert(GetCircuitPropertiesId(sub).toUpper(), sub);
    std::array<bool, 6> subFound{};
    std::array<bool, 6> circuitFound{};
    const engine::FigureList &figures = document.Figures();
    for (int i = 0; i < figures.count(); ++i) {
        const engine::Figure *f = figures.item(i);
        if (f->LayerName().compare(PropertiesLayerName, Qt::CaseInsensitive) != 0)
            continue;
        const QString id = f->Label().trimmed().toUpper();
        // The first object of an id counts, as for GetMainPropertyObject.
        if (const int32_t sub = subIds.value(id, 0); sub && !subFound[size_t(sub)]) {
            subFound[size_t(sub)] = true;
            m_subBits[size_t(sub)] = int32_t(GETVALUEFROMSTRINGBYPOSITION(
                GetXpropFromPropertyObject(f, QStringLiteral("1")).toString(), 1,
                CircuitDelimiter));
        } else if (const int32_t c = circuitIds.value(id, 0); c && !circuitFound[size_t(c)]) {
            circuitFound[size_t(c)] = true;
            const engine::XPropertyList &list = f->XProperties();
            for (int k = 0; k < list.count(); ++k) {
                const engine::XProperty *p = list.item(k);
                const QString name = p->name().trimmed().toUpper();
                // A name repeated within one circuit object keeps its first value, matching
                // FindCircuitProperty, which returns the first match.
                if (!m_circuits[size_t(c)].contains(name))
                    m_circuits[size_t(c)].insert(
                        name, int32_t(GETVALUEFROMSTRINGBYPOSITION(
                                  p->valueText(), CircuitStateField, CircuitDelimiter)));
            }
        }
    }
}

// Follows ReadKeyBit's rules using the cached values instead of property lookups.
int32_t CategoryStateSnapshot::Bit(const ObjectKindKey &key, int32_t bit, int32_t *mixed) const
{
    if (key.SubCategory == 0)
        return 2;
    // Only main category 1 with sub categories 1 to 5 has cached sub-category bits; any other key
    // reads its sub-category bit as 0.
    const bool floorPlanSub = key.MainCategory == 1 && key.SubCategory >= 1 && key.SubCategory <= 5;
    const int32_t subBit = floorPlanSub ? EXAMINEBIT(m_subBits[size_t(key.SubCategory)], bit) : 0;
    const QString name = key.Name.trimmed().toUpper();
    if (!IsCircuitCategory(key.MainCategory, key.SubCategory) || name.isEmpty())
        return subBit;
    const auto it = m_circuits[size_t(key.SubCategory)].constFind(name);
    if (it == m_circuits[size_t(key.SubCategory)].constEnd())
        return subBit;
    const int32_t circuitBit = EXAMINEBIT(it.value(), bit);
    if (circuitBit == 1 && subBit == 0 && bit == CategoryStateBit::Visible) {
        if (mixed)
            *mixed = -1;
        return 0;
    }
    return circuitBit;
}

int32_t CategoryStateSnapshot::IsCategoryVisible(const ObjectKindKey &key, int32_t *mixed) const
{
    return Bit(key, CategoryStateBit::Visible, mixed);
}

int32_t CategoryStateSnapshot::IsCategoryLocked(const ObjectKindKey &key, int32_t *mixed) const
{
    return Bit(key, CategoryStateBit::Locked, mixed);
}

int32_t ApplyLayerStateBits(engine::Document &document, const ObjectKindKey &key, int32_t request)
{
    // One `mixed` flag is shared by both reads, so a mixed state found by either of them sends the
    // call down the sub-category-only path.
    int32_t mixed = 0;
    const int32_t v = IsCategoryVisible(document, key, &mixed);
    const int32_t l = IsCategoryLocked(document, key, &mixed);
    const int32_t w = IsCircuitShowingWires(document, key);
    const bool wantVisible = EXAMINEBIT(request, CategoryStateBit::Visible);
    const bool wantUnlocked = EXAMINEBIT(request, CategoryStateBit::Locked);
    const bool wantWires = EXAMINEBIT(request, CategoryStateBit::ShowWires);
    // Returns 0 when every requested state already holds. A reading of 2 counts as holding, so a
    // key with sub category 0 and request 7 writes nothing.
    if ((!wantVisible || v != 0) && (!wantUnlocked || l != 1) && (!wantWires || w != 0))
        return 0;
    // The circuit is already shown and only its sub category is off, so only the sub category is
    // changed.
    if (mixed == -1) {
        ApplySubCategoryRequest(document, key, request);
        return -1;
    }
    const QString layer = GetCategoryLayerName(key.MainCategory, key.SubCategory);
    const int32_t circuitBits = IsCircuitCategory(key.MainCategory, key.SubCategory)
                                    ? ReadCircuitStateBits(document, key.SubCategory, key.Name)
                                    : -1;
    // Circuit path: add ShowWires when it is requested, apply the rest of the request, store the
    // bits, then set the circuit's figures to match the new Visible and ShowWires bits.
    if (circuitBits >= 0) {
        int32_t bits = circuitBits;
        if (wantWires)
            SETBIT(bits, CategoryStateBit::ShowWires);
        ApplyRequest(bits, request);
        WriteCircuitStateBits(document, key.SubCategory, key.Name, bits);
        SetCircuitMembersVisibility(document, layer, key.Name,
                                    EXAMINEBIT(bits, CategoryStateBit::Visible) == 1,
                                    EXAMINEBIT(bits, CategoryStateBit::ShowWires) == 1);
    } else {
        ApplySubCategoryRequest(document, key, request);
    }
    // The sub category above a circuit may still be off.
    ObjectKindKey sub = key;
    sub.Name.clear();
    if (IsCategoryVisible(document, sub) == 0)
        ApplySubCategoryRequest(document, sub, request);
    return -1;
}

void SetCircuitMembersVisibility(engine::Document &document, const QString &layerName,
                                 const QString &circuitName, bool visible, bool showWires)
{
    // A blank layer name changes nothing.
    const QString layer = layerName.trimmed();
    if (layer.isEmpty())
        return;
    const QString name = circuitName.trimmed().toUpper();
    engine::ChangeBatch batch(&document);
    engine::FigureList &figures = document.Figures();
    for (int i = 0; i < figures.count(); ++i) {
        engine::Figure *f = figures.item(i);
        if (f->LayerName().compare(layer, Qt::CaseInsensitive) != 0)
            continue;
        if (GetLabelField(*f, LabelField::CircuitName).trimmed().toUpper() != name)
            continue;
        // When the circuit is not visible, every member is hidden. When it is visible, wire
        // figures follow `showWires` and all other members are drawn.
        bool shown = visible;
        if (visible && ISOBJECTAWIRE(f->Label()) > 0)
            shown = showWires;
        f->setHighLight(shown ? engine::DisplayState::Drawn : engine::DisplayState::Hidden);
    }
}
