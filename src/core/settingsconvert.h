// How setting texts become numbers: the leading number of a text (never fails) and the full
// conversion (fails on a text that is not a number). Numbers are read in the C locale.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The number at the start of the text: blanks, an optional sign, digits with an optional
// decimal point. A text without such a number gives 0.
double LeadingNumber(const QString &text);

// The whole text (surrounding blanks aside) as a number; nothing when it is not one.
std::optional<double> ConvertNumber(const QString &text);

// To the nearest whole number, halves to the even neighbour; nothing when out of range.
std::optional<int32_t> TryRoundToLong(double value);

// LeadingNumber taken to the nearest whole number (out of range: the nearest end).
int32_t LeadingWholeNumber(const QString &text);
