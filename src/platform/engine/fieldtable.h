// Per-kind field tables: one descriptor per member of a figure kind (name, type, file id,
// read, write), driving member access by name, the member list, copying, the file
// encoding and figure records.
#pragma once

#include "platform/engine/enginetypes.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <vector>

namespace engine {

class Figure;
class BinaryReader;

// How a stored member travels in the file: the low three bits of its key byte.
namespace Wire {
constexpr int Varint = 0; // integers (zigzag), flags, colours
constexpr int Real = 1;   // 8 bytes
constexpr int Bytes = 2;  // a length, then that many bytes (texts, vertex lists, properties)
constexpr int Point = 3;  // 16 bytes
} // namespace Wire

enum class FieldType : uint8_t { Real, Int, Bool, Text, Point, Color, Vertices, Derived };

// File ids of the members every kind has; a kind's own members use KindFieldBase and up.
namespace CommonField {
constexpr int HandleNumber = 1; // the usual upper-case hex handle, as a number
constexpr int HandleText = 2;   // any other handle
constexpr int HighLight = 16;   // the display state
constexpr int ShowGrips = 17;
constexpr int XProperty = 18; // one per extended property, in order
constexpr int KindFieldBase = 19;
constexpr int MaxId = 30; // ids fit five bits of the key byte
} // namespace CommonField

struct FieldDesc
{
    const char *name = ""; // as memberNames() lists it
    FieldType type = FieldType::Derived;
    int id = 0;         // file id; 0 for members that are not stored (derived)
    bool listed = true; // false for aliases such as "PenColor.ColorIndex"
    QVariant (*get)(const Figure &) = nullptr;
    bool (*set)(Figure &, const QVariant &) = nullptr; // nullptr = read only
    // Stored members only.
    bool (*isDefault)(const Figure &) = nullptr; // equal to the kind's default (bitwise for reals)
    void (*reset)(Figure &) = nullptr;           // back to the kind's default, no notification
    void (*copy)(Figure &, const Figure &) = nullptr;
    void (*write)(const Figure &, QByteArray &) = nullptr; // the value, without key
    bool (*read)(Figure &, BinaryReader &) = nullptr;      // false: a bad or non-finite value
    int wire() const;
};

struct KindFields
{
    ObjectKind kind{};
    std::vector<FieldDesc> fields;         // common members first, in memberNames() order
    std::vector<const FieldDesc *> stored; // by ascending id
    std::array<const FieldDesc *, 32> byId{};
    QHash<QString, const FieldDesc *> byName; // lower-case names
    QStringList names;                        // listed names
    const FieldDesc *find(const QString &lowerName) const { return byName.value(lowerName); }
};

// The table of a factory kind; nullptr for any other kind.
const KindFields *fieldsOf(ObjectKind kind);

} // namespace engine

namespace engine {

// The compact member encoding shared by drawing files and figure records: for each stored
// member that differs from its kind's default, a key byte (id << 3 | wire) and the value;
// then each extended property. The handle is not part of it. Without `selection` the selection
// state (the highlight of a selected figure, its grips) is left out, as a drawing file does.
void encodeFigureFields(const Figure &figure, QByteArray &out, bool selection = true);
// The handle as a key and value (a number when it is the usual upper-case hex).
void encodeFigureHandle(const QString &handle, QByteArray &out);
// Reads keys and values until the reader's end into `figure`, which should hold its kind's
// defaults. Members of unknown id are skipped and counted in `unknown`. False with `fault`
// set for bad data (a non-finite number names the member).
bool decodeFigureFields(Figure &figure, BinaryReader &in, QString *fault, int *unknown);
// Copies stored members (every one, or only the common ones) and the extended properties.
void copyFigureFields(Figure &to, const Figure &from, bool commonOnly);
// A detached copy of the figure without the program's records (Label, url, tool tip), for an
// output's copy that never reads them: a plain figure's copy then needs no room for texts.
std::unique_ptr<Figure> CopyWithoutRecords(const Figure &figure);

// While one lives on this thread, short texts that decodeFigureFields reads again (layer,
// style and block names, labels and urls repeated over thousands of figures) share the string
// read first: an opened drawing holds about one copy of each instead of one per figure. The
// bytes read must outlive it. Scopes nest; the innermost is used.
class SharedTextScope
{
public:
    SharedTextScope();
    ~SharedTextScope();
    SharedTextScope(const SharedTextScope &) = delete;
    SharedTextScope &operator=(const SharedTextScope &) = delete;
    struct Pool;
    // The innermost scope's texts on this thread; nullptr outside any.
    static Pool *current();

private:
    std::unique_ptr<Pool> m_pool;
    SharedTextScope *m_outer;
};

} // namespace engine

namespace engine {
// A figure colour as one varint: mode in the low two bits, index or RGB above.
uint64_t packFigureColor(const FigureColor &color);
bool unpackFigureColor(uint64_t value, FigureColor &color);
} // namespace engine
