// How a single-precision number becomes text wherever one is shown or written out: prices and
// totals of the reports, the item lists, the record editor and the properties panel.
#pragma once

#include <QLocale>
#include <QString>

// The shortest text of at most 7 significant digits that stands for the value: the shortest
// text that reads back to the same Single when that has 7 digits or fewer, otherwise the value
// rounded to 7 digits (6 x 0.12 computed in single precision gives "0.72", not "0.71999997").
// Plain notation for magnitudes from 1e-5 up to 1e7, "1.5e+07" style beyond; a "." point, no
// grouping; 0 is "0". NaN and infinities give "nan", "inf" and "-inf".
QString SingleText(float value);
// The same digits with the locale's decimal point and minus sign (no grouping).
QString SingleText(float value, const QLocale &locale);
