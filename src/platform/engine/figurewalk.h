// Walking many figures: a figure and the record read with it lie apart in memory, so a long
// walk asks for both a few places ahead instead of waiting on each in turn.
#pragma once

#include <algorithm>

namespace engine {

// Call at the top of step i of a walk over count figures. at(k) gives figure k (may be null);
// reach(figure) gives the address of what the walk reads with it (its Label, its url).
template <class At, class Reach>
inline void PrefetchFigureWalk(int i, int count, At at, Reach reach)
{
    constexpr int Ahead = 8;
    if (i == 0)
        for (int k = 0; k < std::min(count, 2 * Ahead); ++k)
            __builtin_prefetch(at(k));
    if (i + 2 * Ahead < count)
        __builtin_prefetch(at(i + 2 * Ahead));
    if (i + Ahead < count)
        if (const auto *figure = at(i + Ahead))
            __builtin_prefetch(reach(figure));
}

} // namespace engine
