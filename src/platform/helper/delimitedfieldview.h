// One field of a delimited text read in place, for loops that check a field of many records
// (every figure's Label when a plan opens) without splitting or copying each record. Inline,
// since those loops run once per figure.
#pragma once

#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <optional>

// Field n (from 1) as a view into the text, or nothing when the text has fewer than n fields
// or n is below 1 (an empty text has none). Delimiters are found as splitting finds them: left
// to right, not overlapping; an empty delimiter leaves the text one field.
inline std::optional<QStringView> FindDelimitedField(QStringView text, int32_t n,
                                                     QStringView delimiter)
{
    if (n < 1 || text.isEmpty() || (delimiter.isEmpty() && n > 1))
        return std::nullopt;
    if (delimiter.isEmpty())
        return text;
    // A one-character delimiter (the Label's comma) is found by a plain scan: Qt's search
    // costs a library call a field, more than the few characters between two commas.
    const auto next = [&](qsizetype from) -> qsizetype {
        if (delimiter.size() != 1)
            return text.indexOf(delimiter, from);
        const auto at = std::find(text.begin() + from, text.end(), delimiter.front());
        return at == text.end() ? -1 : at - text.begin();
    };
    qsizetype start = 0;
    for (int32_t field = 1; field < n; ++field) {
        const qsizetype at = next(start);
        if (at < 0)
            return std::nullopt;
        start = at + delimiter.size();
    }
    const qsizetype end = next(start);
    return text.mid(start, end < 0 ? text.size() - start : end - start);
}

// Field n (from 1) as a view into the text; empty when the text is empty, has fewer than n
// fields or n is below 1.
inline QStringView DelimitedFieldView(QStringView text, int32_t n, QStringView delimiter)
{
    return FindDelimitedField(text, n, delimiter).value_or(QStringView());
}
