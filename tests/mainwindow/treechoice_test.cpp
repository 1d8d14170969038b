// Choosing a node of the project tree while a library symbol is being placed: the symbol's
// cursor goes, whether the user clicks the node or the program chooses it.
#include "core/globals.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projecttree.h"
#include "plan/libraryfixture.h"
#include "plan/plantestutil.h"
#include "plan/symbolplacement.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class TreeChoice : public ::testing::Test
{
protected:
    testsupport::ScopedHome home;
    QTemporaryDir libraries;
    testsupport::ScopedOverride<GlobalValues> globals{Globals()};
    testsupport::ScopedOverride<TreeSelection> tree{CurrentTreeSelection()};
    testsupport::ScopedOverride<SymbolPlacementState> placement{CurrentSymbolPlacement()};
    testsupport::ScopeExit clear{[] {
        RemoveSymbolCursor();
        ProjectDocument().New();
    }};
    frmMain w;

    void SetUp() override
    {
        ProjectDocument().New();
        plantest::MakePlan(ProjectDocument());
        BuildTreeFromDocument();
        AddCategoryTreeNodes();
        Globals().LibrariesFolder = libraries.path();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.TreeView1->expandAll();
    }
    // A receptacle being placed: its cursor exists.
    void StartPlacing()
    {
        const QString name = walltest::writeLibrary(libraries.path(), 4, 2, {{"Duplex"}});
        SymbolPlacementState &s = CurrentSymbolPlacement();
        s = SymbolPlacementState();
        s.LibraryName = name;
        s.MainCategory = 1;
        s.SubCategory = 4;
        s.ItemType = 2;
        s.BlockName = QStringLiteral("Duplex");
        s.SubLibraryIndex = 1;
        s.Placing = true;
        BeginSymbolPlacement(s, 10, 10, 1, 0, 0);
        ASSERT_NE(SymbolCursor(), nullptr);
    }
};

} // namespace

TEST_F(TreeChoice, ChoosingANodeRemovesTheSymbolCursor)
{
    QTreeWidgetItem *floorPlans = w.TreeView1->topLevelItem(0);
    QTreeWidgetItem *walls = floorPlans->child(0);
    QTreeWidgetItem *power = floorPlans->child(3);
    // The user clicks another node.
    StartPlacing();
    w.TreeView1->setCurrentItem(power);
    StartPlacing();
    QTest::mouseClick(w.TreeView1->viewport(), Qt::LeftButton, {},
                      w.TreeView1->visualItemRect(walls).center());
    ASSERT_EQ(w.TreeView1->currentItem(), walls);
    EXPECT_EQ(SymbolCursor(), nullptr);
    EXPECT_FALSE(CurrentSymbolPlacement().Placing);
    EXPECT_EQ(CurrentSymbolPlacement().SubLibraryIndex, 0);
    EXPECT_EQ(CurrentTreeSelection().SubCategory, 1);

    // The program chooses the first node (a project opened or reset).
    StartPlacing();
    SelectFloorPlanTreeNode();
    EXPECT_EQ(SymbolCursor(), nullptr);
    EXPECT_FALSE(CurrentSymbolPlacement().Placing);
}
