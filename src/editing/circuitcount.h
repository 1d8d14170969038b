// What a figure counts as in its circuit's record (a wire, a symbol or nothing), and the one
// count of circuit members that paste, delete, undo and the circuit list share.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

namespace engine {
class Document;
class Figure;
} // namespace engine

enum class CircuitMember { None, Wire, Symbol };

// Label field n (from 1) read in place, untrimmed; empty when the Label has fewer fields. For
// the routines that read every figure of a large selection without splitting each Label.
QStringView LabelFieldInPlace(const QString &label, int n);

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
