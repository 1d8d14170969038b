// The start-up values of the shared tables.
#include "core/globals.h"
#include "document/pagerects.h"
#include "document/versioninfo.h"
#include "libraries/mainlibrarysymbols.h"
#include "plan/wallsnaptable.h"
#include "platform/helper/klvdll.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

// InitializeGlobalValues resets tables that later tests of this program read: they get back
// what they had.
struct KeptTables
{
    testsupport::ScopedOverride<GlobalValues> globals{Globals()};
    testsupport::ScopedOverride<std::vector<WallSnapInfo>> walls{WallSnapTable()};
    testsupport::ScopedOverride<std::vector<LibrarySymbolCell>> symbols{MainLibrarySymbols()};
    testsupport::ScopedOverride<std::vector<PageRect>> pages{CurrentPageRects()};
    testsupport::ScopedOverride<VersionInfo> version{CurrentVersionInfo()};
};

TEST(InitializeGlobalValues, SetsTheTablesAndLimits)
{
    const KeptTables kept;
    WallSnapTable().assign(3, WallSnapInfo{12345.54321, 1, 1, 5.0, 1, 2.0, {0.0, 1.0}});
    MainLibrarySymbols().assign(4, LibrarySymbolCell{7, 1});
    CurrentPageRects().assign(5, PageRect{0, 0, 8.5, 11});
    Globals().SymbolInsertDefaults[3].Angle = 90.0;

    InitializeGlobalValues();
    const GlobalValues &g = Globals();

    ASSERT_EQ(g.DrawingToolLibraryCodes.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(g.DrawingToolLibraryCodes[i].unicode(), 249 - i);
    EXPECT_EQ(g.UndoStepLimit, 25);

    for (const SymbolInsertDefault &entry : g.SymbolInsertDefaults) {
        EXPECT_EQ(entry.ColorIndex, 1);
        EXPECT_EQ(entry.Angle, 0.0);
    }
    EXPECT_EQ(g.SymbolInsertDefaults.size(), 31u);

    ASSERT_EQ(WallSnapTable().size(), size_t(GETHIGHESTOBJECTWALLSNAPINFOARRAYINDEX()) + 1);
    for (const WallSnapInfo &info : WallSnapTable()) {
        EXPECT_EQ(info.Marker, 0.0);
        EXPECT_EQ(info.RotateFlag, 0);
        EXPECT_EQ(info.PlacementMode, 0);
    }
    EXPECT_EQ(MainLibrarySymbols().size(), 1u);
    EXPECT_EQ(MainLibrarySymbols()[0].ItemType, 0);
    ASSERT_EQ(CurrentPageRects().size(), 1u);
    EXPECT_EQ(CurrentPageRects()[0].x2, 0.0);

    EXPECT_FLOAT_EQ(CurrentVersionInfo().FILEVERSION, 1.2f);
    EXPECT_EQ(CurrentVersionInfo().DESIGNPLATFORM, QStringLiteral("2"));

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
    int filled = 0;
    for (const auto &row : folders)
        for (const QString &folder : row)
            filled += folder.isEmpty() ? 0 : 1;
    EXPECT_EQ(filled, 12);
    for (const Entry &e : entries)
        EXPECT_EQ(folders[size_t(e.Sub)][size_t(e.Main)], QString::fromLatin1(e.Folder));
}

} // namespace
