// Which categories hold circuits, what a figure counts as in its circuit's record (a wire, a
// symbol or nothing), the one count of circuit members, and the one recount of the records
// that follows every step of the undo history.
#pragma once

#include "editing/undohistory.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace engine {
class Document;
class Figure;
} // namespace engine

enum class CircuitMember { None, Wire, Symbol };

// Floor plans' power (sub category 4) and structured wiring (5) hold circuits.
bool IsCircuitCategory(int32_t mainCategory, int32_t subCategory);

// By the kind code of Label field 3: 250 to 254 and a wire still carrying its drawing tool's
// code (-12 curved, -13 straight, -14 sweeping) are wires, 1 to 244 symbols, the rest nothing.
CircuitMember CircuitMemberOfKind(int32_t kind);
// The same for a figure: only polylines (wires) and block references (symbols) are members.
CircuitMember CircuitMemberOf(const engine::Figure &figure);

// Members of one circuit: wires, symbols, and both by kind code (index 1 to 254; a wire still
// carrying its tool's code counts as 254, the kind it keeps once drawn).
struct CircuitMemberCounts
{
    int32_t Wires = 0;
    int32_t Symbols = 0;
    std::vector<int32_t> ByKind = std::vector<int32_t>(255, 0);
};

// Every circuit of the sub category, in one pass over the figures on its layer, keyed by the
// trimmed, upper-case circuit name of Label field 17.
QHash<QString, CircuitMemberCounts> CountCircuitMembers(const engine::Document &document,
                                                        int32_t subCategory);

// Sets field `field` (from 1) of a circuit record's text (fields separated by chr(255)),
// keeping every other character as it is.
void SetCircuitRecordText(QString &text, int32_t field, const QString &value);

// Sets the wire and symbol counts of every circuit of the given sub categories from their
// members, one pass over each layer; counting never creates a record.
void RecountCircuits(engine::Document &document, const std::vector<int32_t> &subCategories);
// The circuit sub categories whose layers the figures of the given handles are on; both when a
// handle names no figure of the drawing (an erased figure, a circuit record).
std::vector<int32_t> CircuitSubCategoriesOfHandles(engine::Document &document,
                                                   const QStringList &handles);
// What follows every step of the undo history: the circuits it touched are counted again. The
// composition root adds it to UndoRestoreSeam().StepListeners.
void RecountCircuitsAfterStep(const UndoStepChange &change);
