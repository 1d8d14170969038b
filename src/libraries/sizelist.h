// The size list of a library symbol: its dimension size string, the size list text of one
// measurement system, and the entries of that list.
#pragma once

#include <QString>
#include <cstdint>

// One entry of a size list: nine comma fields, with the list's header beside them.
struct SizeEntry
{
    double Order = 0;      // not 0: values and texts change places; tools: the interact type
    QString Caption;       // empty: the entry is not listed
    double FirstValue = 0; // inches; -1 no measure; below 0 a custom entry
    double SecondValue = 0;
    QString FirstText;  // written right after the first value
    QString SecondText; // written after the second value; empty hides it
    double FormatClass = 0;
    double SmallLimit = 0;
    double CustomMode = 0; // custom entries: 0 or 1 ask in a dialog, 2 drag on the canvas
    double Header = 0;     // the list's header field
    bool operator==(const SizeEntry &) const = default;
};

// The size list text of one measurement system (0 US, 1 metric, -1 the project's own) from a
// dimension size string:
// its header field and that system's entries. 0; -1 an empty string; -2 a field count that is
// not 4 + 9k, or a US entry count the string cannot hold. `list` is unchanged on failure.
int32_t BuildSizeList(const QString &dimensionSizeString, QString &list, int32_t system);
// Entry n (from 0). 0; -1 no fields; -2 fields after the header not a multiple of 9; -3 no
// such entry. `entry` is unchanged on failure.
int32_t ParseSizeEntry(int32_t n, const QString &list, SizeEntry &entry);
// The first entry whose caption, trimmed and in capitals, equals the caption the same way;
// -1 none; -2 no fields; -3 a field count not 1 + 9k.
int32_t FindSizeEntryByCaption(const QString &caption, const QString &list);
// (number of comma fields - 1) \ fields per record; 0 for an empty text.
int32_t CountDelimitedRecords(const QString &text, int32_t fieldsPerRecord);
