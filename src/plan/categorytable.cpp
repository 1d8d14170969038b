// The category table, filled once at start-up.
#include "plan/categorytable.h"

#include "platform/helper/klvdll.h"

namespace {

// The table is built on first use and shared by every call; its index order is level, sub
// category, then main category.
std::array<std::array<std::array<CategoryTreeEntry, 7>, 6>, 2> &Table()
{
    static std::array<std::array<std::array<CategoryTreeEntry, 7>, 6>, 2> table;
    return table;
}

} // namespace

// Any index outside level 0–1, sub 0–5, main 0–6 gets one shared static entry that is reset on
// each such call, so writes through it are lost; CategoryTree(0, 6, 1) lands here.
CategoryTreeEntry &CategoryTree(int32_t level, int32_t sub, int32_t main)
{
    static CategoryTreeEntry none;
    if (level < 0 || level > 1 || sub < 0 || sub > 5 || main < 0 || main > 6) {
        none = CategoryTreeEntry{};
        return none;
    }
    return Table()[size_t(level)][size_t(sub)][size_t(main)];
}

void InitializeCategoryTable()
{
    // Every cell is cleared first, so a second call rebuilds the table instead of keeping old
    // texts.
    Table() = {};
    for (int32_t main = 1; main <= 6; ++main) {
        CategoryTreeEntry &e = CategoryTree(0, 0, main);
        e.Number = main;
        e.Second = main == 1 ? 0 : (main == 2 ? 29 : 20);
        e.Description = GETDESCRIPTIONFORCATEGORYTYPE(main, 0) + QStringLiteral("s");
    }
    for (int32_t sub = 1; sub <= 5; ++sub) {
        CategoryTreeEntry &e = CategoryTree(0, sub, 1);
        e.Number = sub;
        e.Codes = {0, 1, 1, 2};
        e.Description = GETDESCRIPTIONFORCATEGORYTYPE(1, sub);
    }
    // Level 1 holds only the circuit groups of sub categories 4 and 5 under main category 1.
    for (int32_t sub : {4, 5}) {
        CategoryTreeEntry &e = CategoryTree(1, sub, 1);
        e.Number = 1;
        e.Codes = {0, 1, 1, 1};
        e.Description = QStringLiteral("Circuit");
    }
}
