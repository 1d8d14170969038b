// The ';' lists of additional items: a figure's Label fields 19 and 20, and the project-level
// lists of the version information. Every reader pairs them here, so an entry means the same
// to the reports, the panel, the Project Inventory window and the routines that change them.
#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

// One entry: a project item index and, by position, its quantity.
struct PairedItem
{
    QStringView IndexText; // trimmed, never empty
    int32_t Index = 0;     // the index as a whole number (0 when the text holds none)
    QStringView Quantity;  // trimmed; empty when the quantity list has no text at this position
    bool Paired = false;   // the quantity list has an element at this position

    // The quantity as a number; nothing when it is empty or not a number.
    std::optional<double> QuantityNumber() const;
};

// Pairs the index list with the quantity list by position. An empty index entry is skipped
// together with the quantity at its position ("7;;3" with "1;9;2" gives 7 x 1 and 3 x 2; ";7"
// with ";4" gives 7 x 4). The views point into the two texts, which must outlive the result.
std::vector<PairedItem> PairItemLists(QStringView indexes, QStringView quantities);
