// The states of the floor-plan sub categories and circuits (shown, locked, wires shown): the
// readers by kind key, making a category or circuit usable again, and showing or hiding the
// figures of one circuit. The states live in the document's property objects.
#pragma once

#include "editing/circuitcount.h"
#include "platform/engine/document.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// State bits, counted from 0.
namespace CategoryStateBit {
constexpr int32_t Visible = 0;
constexpr int32_t Locked = 1;
constexpr int32_t ShowWires = 2; // circuits only
} // namespace CategoryStateBit

// A kind of figure: main category, sub category, item type, wire or tool type and a name (a
// description or a circuit name).
struct ObjectKindKey
{
    int32_t MainCategory = 0;
    int32_t SubCategory = 0;
    int32_t ItemType = 0;
    int32_t SubItemType = 0;
    QString Name;
    bool operator==(const ObjectKindKey &) const = default;
};

// IsCircuitCategory: which sub categories hold circuits.

// Field 1 of property "1" of the sub category's property object; 0 when it is missing.
int32_t ReadSubCategoryStateBits(engine::Document &document, int32_t mainCategory,
                                 int32_t subCategory);
void WriteSubCategoryStateBits(engine::Document &document, int32_t mainCategory,
                               int32_t subCategory, int32_t bits);

// The circuits of sub category 4 or 5, in list order, with surrounding blanks removed.
QStringList CircuitNames(engine::Document &document, int32_t subCategory);
// The stored name of the circuit whose name matches `name` as a whole word, trimmed and
// ignoring case ("Kitchen" never matches "Kitchen 2"); "" when there is none.
QString FindCircuitName(engine::Document &document, int32_t subCategory, const QString &name);
// Field 3 of the circuit's record; -1 when there is no such circuit.
int32_t ReadCircuitStateBits(engine::Document &document, int32_t subCategory, const QString &name);
// Writes field 3 of the circuit's record; false when there is no such circuit.
bool WriteCircuitStateBits(engine::Document &document, int32_t subCategory, const QString &name,
                           int32_t bits);

// The readers by key: 2 when the key's sub category is 0 (callers treat it as not hidden);
// else the bit of the circuit named by the key (a name that is no circuit reads the sub
// category, as the tree falls back to the sub-category node). A shown circuit inside a hidden
// sub category reads 0 and sets `*mixed` to -1 (never cleared here).
int32_t IsCategoryVisible(engine::Document &document, const ObjectKindKey &key,
                          int32_t *mixed = nullptr);
int32_t IsCategoryLocked(engine::Document &document, const ObjectKindKey &key,
                         int32_t *mixed = nullptr);
// Bit 2 of a circuit; 0 for a key that names no circuit, 2 for sub category 0.
int32_t IsCircuitShowingWires(engine::Document &document, const ObjectKindKey &key);

// The state bits of every sub category and circuit, read in one pass over the document, for
// routines that ask about many figures (a property lookup scans the whole drawing). Reads as
// the readers above do.
class CategoryStateSnapshot
{
public:
    explicit CategoryStateSnapshot(engine::Document &document);
    int32_t IsCategoryVisible(const ObjectKindKey &key, int32_t *mixed = nullptr) const;
    int32_t IsCategoryLocked(const ObjectKindKey &key, int32_t *mixed = nullptr) const;

private:
    int32_t Bit(const ObjectKindKey &key, int32_t bit, int32_t *mixed) const;
    std::array<int32_t, 6> m_subBits{};                // floor-plan sub categories 1 to 5
    std::array<QHash<QString, int32_t>, 6> m_circuits; // upper-case trimmed names
};

// Makes the category or circuit of the key shown (request bit 0), unlocked (bit 1) and, for a
// circuit, showing its wires (bit 2); turns the sub category on as well when it was off. 0
// when nothing had to change, -1 otherwise.
int32_t ApplyLayerStateBits(engine::Document &document, const ObjectKindKey &key, int32_t request);

// Shows or hides the figures on the layer whose Label field 17 names the circuit (trimmed,
// ignoring case): hidden when not visible; wires shown only with `showWires`.
void SetCircuitMembersVisibility(engine::Document &document, const QString &layerName,
                                 const QString &circuitName, bool visible, bool showWires);
