// A setter that stores a new value and reports a change only when the value differs, so that
// writing the same value never marks the document as modified.
#pragma once

#include <QPointF>
#include <cmath>

namespace engine {
inline bool isFiniteValue(double v)
{
    return std::isfinite(v);
}
inline bool isFiniteValue(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}
} // namespace engine

#define ENGINE_CHANGE_SETTER(Class, fn, type, field)                                               \
    void Class::fn(type v)                                                                         \
    {                                                                                              \
        if (field == v)                                                                            \
            return;                                                                                \
        field = v;                                                                                 \
        changed();                                                                                 \
    }

// The same for geometry (points, lengths, angles, scales): a value that is not finite is
// refused and changes nothing.
#define ENGINE_GEOMETRY_SETTER(Class, fn, type, field)                                             \
    void Class::fn(type v)                                                                         \
    {                                                                                              \
        if (!engine::isFiniteValue(v) || field == v)                                               \
            return;                                                                                \
        field = v;                                                                                 \
        changed();                                                                                 \
    }
