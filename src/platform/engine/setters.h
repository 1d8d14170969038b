// A setter that stores a new value and reports a change only when the value differs, so that
// writing the same value never marks the document as modified.
#pragma once

#define ENGINE_CHANGE_SETTER(Class, fn, type, field)                                               \
    void Class::fn(type v)                                                                         \
    {                                                                                              \
        if (field == v)                                                                            \
            return;                                                                                \
        field = v;                                                                                 \
        changed();                                                                                 \
    }
