// The start-up values of the shared tables.
#include "core/globals.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

// InitializeGlobalValues resets tables that later tests of this program read: they get back
// what they had.
struct KeptTables
{
    // Declared first in each test, so the shared tables it holds are put back when the test ends,
    // even after a failed ASSERT, and later tests do not see the values set here.
    testsupport::ScopedOverride<GlobalValues> globals{Globals()};
};

TEST(InitializeGlobalValues, SetsTheTablesAndLimits)
{
    const KeptTables kept;
    // A non-zero angle is planted before the call, so the loop below proves InitializeGlobalValues
    // overwrites every entry rather than relying on start-up values.
    Globals().SymbolInsertDefaults[3].Angle = 90.0;

    InitializeGlobalValues();
    const GlobalValues &g = Globals();

    ASSERT_EQ(g.DrawingToolLibraryCodes.size(), 10);
    // The codes run downwards: index 0 holds 249 and index 9 holds 240.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(g.DrawingToolLibraryCodes[i].unicode(), 249 - i);
    EXPECT_EQ(g.UndoStepLimit, 25);

    for (const SymbolInsertDefault &entry : g.SymbolInsertDefaults) {
        EXPECT_EQ(entry.ColorIndex, 1);
        EXPECT_EQ(entry.Angle, 0.0);
    }
    EXPECT_EQ(g.SymbolInsertDefaults.size(), 31u);

    // LastSubCategory is included in the loop; of all sub-categories only 4 and 5 get 99, and
    // every other one must stay 0.
    for (int sub = 0; sub <= LastSubCategory; ++sub)
        EXPECT_EQ(g.MaxCircuitsBySubCategory[size_t(sub)], (sub == 4 || sub == 5) ? 99 : 0) << sub;
}

TEST(InitializeGlobalValues, LibraryBuildFoldersHoldTheTwelveFolders)
{
    const KeptTables kept;
    InitializeGlobalValues();
    const auto &folders = Globals().LibraryBuildFolders;
    struct Entry
    {
        int Sub;
        int Main;
        const char *Folder;
    };
    const Entry entries[] = {
        {0, 1, "Floor Plans/Drawing Tools"},
        {1, 1, "Floor Plans/Walls"},
        {2, 1, "Floor Plans/Electrical Appliances"},
        {3, 1, "Floor Plans/Plumbing Fixtures"},
        {4, 1, "Floor Plans/Power"},
        {5, 1, "Floor Plans/Structured"},
        {0, 2, "Documents/Drawing Tools"},
        {0, 3, "Invoices/Drawing Tools"},
        {0, 4, "Estimates/Drawing Tools"},
        {0, 5, "Inventory/Drawing Tools"},
        {0, 6, "Labels/Drawing Tools"},
        {0, 11, "Smart Block Designer/Drawing Tools"},
    };
    // Counting every non-empty cell proves no folder exists beyond the twelve listed; the loop
    // below then checks each one exactly, indexed as folders[Sub][Main].
    int filled = 0;
    for (const auto &row : folders)
        for (const QString &folder : row)
            filled += folder.isEmpty() ? 0 : 1;
    EXPECT_EQ(filled, 12);
    for (const Entry &e : entries)
        EXPECT_EQ(folders[size_t(e.Sub)][size_t(e.Main)], QString::fromLatin1(e.Folder));
}

} // namespace
