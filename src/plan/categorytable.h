// The table of categories (CategoryTree): the page categories, the floor-plan sub categories and
// the circuit groups of power and structured wiring, with the texts the project tree shows.
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <array>
#include <cstdint>

struct CategoryTreeEntry
{
    int32_t Number = 0;
    int32_t Second = 0;
    std::array<int32_t, 4> Codes{}; // the last is the level code of a node's tag
    QString Description;
    QString LastText;
};

// The cell of (level 0 or 1, sub category 0 to 5, main category 1 to 6); an empty cell for any
// other index.
CategoryTreeEntry &CategoryTree(int32_t level, int32_t subCategory, int32_t mainCategory);

// Fills the table at start-up from the helper library's descriptions.
void InitializeCategoryTable();
