// Start-up's reset of the program's tables reaches every subsystem's own tables.
#include "app/composition.h"
#include "core/startup.h"
#include "document/pagerects.h"
#include "document/versioninfo.h"
#include "libraries/mainlibrarysymbols.h"
#include "plan/wallsnaptable.h"
#include "platform/helper/klvdll.h"

#include <gtest/gtest.h>

namespace {

// Each table is first filled with values a reset would not leave: three snap rows, four symbol
// cells, five page rectangles, an older file version and an empty platform string. That way every
// assertion can tell a reset table from one left untouched.
TEST(InitializeProgramGlobalValues, ResetsTheTablesOfEverySubsystem)
{
    InstallProgramHooks();
    WallSnapTable().assign(3, WallSnapInfo{12345.54321, 1, 1, 5.0, 1, 2.0, {0.0, 1.0}});
    MainLibrarySymbols().assign(4, LibrarySymbolCell{7, 1});
    CurrentPageRects().assign(5, PageRect{0, 0, 8.5, 11});
    CurrentVersionInfo().FILEVERSION = 0.9f;
    CurrentVersionInfo().DESIGNPLATFORM.clear();

    InitializeProgramGlobalValues();

    // The snap table must end with one row per index from 0 through the highest index. ASSERT
    // stops the test before the loop when the size is wrong.
    ASSERT_EQ(WallSnapTable().size(), size_t(GETHIGHESTOBJECTWALLSNAPINFOARRAYINDEX()) + 1);
    for (const WallSnapInfo &info : WallSnapTable()) {
        EXPECT_EQ(info.Marker, 0.0);
        EXPECT_EQ(info.RotateFlag, 0);
        EXPECT_EQ(info.PlacementMode, 0);
    }
    // The symbol and page tables shrink to a single zeroed entry rather than being emptied.
    EXPECT_EQ(MainLibrarySymbols().size(), 1u);
    EXPECT_EQ(MainLibrarySymbols()[0].ItemType, 0);
    ASSERT_EQ(CurrentPageRects().size(), 1u);
    EXPECT_EQ(CurrentPageRects()[0].x2, 0.0);
    EXPECT_FLOAT_EQ(CurrentVersionInfo().FILEVERSION, 1.2f);
    EXPECT_EQ(CurrentVersionInfo().DESIGNPLATFORM, QStringLiteral("2"));
}

} // namespace
