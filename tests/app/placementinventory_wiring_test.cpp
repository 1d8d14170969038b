// Symbol placement as the program connects it: the cursor of a new symbol gets its kind's
// default items before it is placed.
#include "canvas/canvasdrop.h"
#include "canvas/canvasinput.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "core/globals.h"
#include "editing/graphicobjectinsert.h"
#include "editing/rotateselection.h"
#include "inventory/projectinventory.h"
#include "inventory/symboldefaults.h"
#include "libraries/graphicobjects.h"
#include "plan/symbolplacement.h"
#include "platform/engine/figures.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

void InstallPlacementHooks();

namespace {

TEST(PlacementInventoryWiring, TheCursorGetsItsKindsDefaultItems)
{
    QTemporaryDir dir;
    // Each ScopedOverride restores its slots when the test ends, so the hooks installed below do
    // not leak into other tests.
    testsupport::ScopedOverride<GlobalValues> globals{Globals()};
    testsupport::ScopedOverride<CanvasInputSlots> input{CanvasInputSeam()};
    testsupport::ScopedOverride<CanvasViewSlots> views{CanvasViewSeam()};
    testsupport::ScopedOverride<DrawingToolSlots> tools{DrawingToolSeam()};
    testsupport::ScopedOverride<RotateSlots> rotate{RotateSeam()};
    testsupport::ScopedOverride<SymbolPlacementSlots> placement{SymbolPlacementSeam()};
    testsupport::ScopedOverride<GraphicObjectFileSlots> files{GraphicObjectFileSeam()};
    testsupport::ScopedOverride<GraphicObjectInsertSlots> graphic{GraphicObjectInsertSeam()};
    testsupport::ScopedOverride<CanvasDropSlots> drop{CanvasDropSeam()};
    // Clears the project inventory on every exit path, including a failed ASSERT, while the call
    // below clears it before the test starts.
    testsupport::ScopeExit clear{[] { ClearProjectInventory(); }};
    // Points the default database at the temporary folder, so only the two records written here
    // exist.
    Globals().SymbolDefaultDbFile = dir.filePath("Default Inventory Database.dat");
    ClearProjectInventory();

    ProjectItem item;
    ClearProjectItem(item);
    item.ItemType = 5;
    item.RecordVersion = 1;
    SetFixedText(item.Description, QStringLiteral("Duplex receptacle 15 A"));
    int32_t n = 0;
    // The keys 4, 1, 2 match fields 1 to 3 of the cursor label below; the first write returns 1
    // and, with n reset, the second returns 2.
    ASSERT_EQ(WriteSymbolDefaultRecord(nullptr, n, 4, 1, 2, 0, 1, item), 1);
    SetFixedText(item.Description, QStringLiteral("Device box"));
    n = 0;
    ASSERT_EQ(WriteSymbolDefaultRecord(nullptr, n, 4, 1, 2, 1, 1, item), 2);

    InstallPlacementHooks();
    ASSERT_TRUE(SymbolPlacementSeam().AttachDefaultInventory);
    engine::InsertFigure cursor;
    // Only fields 0 to 3 and the two names carry values, so the fields checked below must have
    // been filled by AttachDefaultInventory.
    cursor.setLabel(QStringLiteral("1,4,1,2,,,,,,,,,Duplex Receptacle,Receptacles"));
    SymbolPlacementSeam().AttachDefaultInventory(&cursor);
    const QStringList fields = cursor.Label().split(u',');
    ASSERT_GE(fields.size(), 20);
    EXPECT_EQ(fields[14], "1");
    EXPECT_EQ(fields[18], "2");
    EXPECT_EQ(fields[19], "1");
    ASSERT_EQ(ProjectInventoryCount(), 2);
    // The second record written is found at index 2 of ProjectInventory(), after both defaults
    // were added to the project.
    EXPECT_EQ(FixedText(ProjectInventory()[2].Description), "Device box");
}

} // namespace
