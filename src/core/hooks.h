// Calling a routine that a higher layer fills in: a lower layer keeps a named slot
// (std::function) and calls it through CallHook, which does nothing for an empty slot.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

// Calls a slot when it is filled; an empty one does nothing and gives an empty value.
template <typename R, typename... Params, typename... Args>
R CallHook(const std::function<R(Params...)> &hook, Args &&...args)
{
    if (hook)
        return hook(std::forward<Args>(args)...);
    if constexpr (!std::is_void_v<R>)
        return R();
}
