// Reading a Label field as a number without copying it (the field itself is read in place by
// DelimitedFieldView), for the routines that read every figure of a large selection.
#pragma once

#include "platform/helper/klvdll.h"

#include <QStringView>
#include <cmath>
#include <cstdint>

// A field's leading number, as GETVALUEFROMSTRINGBYPOSITION reads it (0 when there is none);
// plain decimals are read here, anything else by that routine.
inline double FieldNumber(QStringView field)
{
    field = field.trimmed();
    if (field.isEmpty())
        return 0;
    qsizetype i = 0;
    const bool negative = field[0] == u'-';
    if (negative || field[0] == u'+')
        ++i;
    uint64_t mantissa = 0;
    int digits = 0, decimals = 0;
    bool point = false;
    for (; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        if (c >= u'0' && c <= u'9') {
            mantissa = mantissa * 10 + (c - u'0');
            if (++digits > 15)
                break;
            if (point)
                ++decimals;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (i < field.size() || digits == 0)
        return GETVALUEFROMSTRINGBYPOSITION(field.toString(), 1, QString(QChar(1)));
    // An exact mantissa divided by an exact power of ten rounds once, as a full parse does.
    static constexpr double powers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double value = double(mantissa) / powers[decimals];
    return negative ? -value : value;
}

inline int32_t FieldWholeNumber(QStringView field)
{
    return static_cast<int32_t>(std::lrint(FieldNumber(field)));
}
