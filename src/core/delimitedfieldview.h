// One field of a delimited text read in place, for loops that check a field of many records
// (every figure's Label when a plan opens) without splitting or copying each record.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// Field n (from 1) as GetDelimitedField gives it, as a view into the text; empty when the
// text has fewer than n fields or n is below 1.
QStringView DelimitedFieldView(const QString &text, int32_t n, const QString &delimiter);
