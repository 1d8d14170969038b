// One field of a delimited text read in place, for loops that check a field of many records
// (every figure's Label when a plan opens) without splitting or copying each record. Inline,
// since those loops run once per figure.
#pragma once

#include <QStringView>
#include <cstdint>

namespace delimitedfields {

// Where field n (from 1) starts, or -1 when the text has fewer than n fields. Delimiters are
// found as splitting finds them: left to right, not overlapping. An empty text has no field,
// an empty delimiter leaves the text one field.
inline qsizetype FieldStart(QStringView text, int32_t n, QStringView delimiter)
{
    if (n < 1 || text.isEmpty() || (delimiter.isEmpty() && n > 1))
        return -1;
    qsizetype start = 0;
    for (int32_t field = 1; field < n; ++field) {
        const qsizetype at = text.indexOf(delimiter, start);
        if (at < 0)
            return -1;
        start = at + delimiter.size();
    }
    return start;
}

} // namespace delimitedfields

// Field n (from 1) as GetDelimitedField gives it, as a view into the text; empty when the
// text is empty, has fewer than n fields or n is below 1.
inline QStringView DelimitedFieldView(QStringView text, int32_t n, QStringView delimiter)
{
    const qsizetype start = delimitedfields::FieldStart(text, n, delimiter);
    if (start < 0)
        return {};
    const qsizetype end = delimiter.isEmpty() ? -1 : text.indexOf(delimiter, start);
    return text.mid(start, end < 0 ? text.size() - start : end - start);
}

// Whether the text has at least n fields as CountDelimitedFields counts them (an empty text
// has none), reading no further than the start of field n.
inline bool HasDelimitedFields(QStringView text, int32_t n, QStringView delimiter)
{
    return n < 1 || delimitedfields::FieldStart(text, n, delimiter) >= 0;
}
