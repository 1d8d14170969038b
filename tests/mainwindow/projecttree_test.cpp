// The project tree: tags, the nodes of a project with circuits A and B, the check boxes that
// hide a sub category (bits, layer, grey circuit texts) and the node that the selection
// highlights.
#include "document/project.h"
#include "document/projectdocument.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projecttree.h"
#include "plan/plantestutil.h"
#include "platform/engine/layer.h"
#include "platform/engine/selection.h"
#include "platform/helper/klvdll.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QPalette>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace plantest;

namespace {

TEST(TreeNodeTags, ParseTable)
{
    struct Case
    {
        const char *tag;
        TreeNodeKey key;
        bool ok;
    };
    // Each case is a tag and the key it should give. Fields past the fifth are dropped, as
    // "1,4,0,2,1,9" shows. Blanks around the numbers are ignored. Missing trailing fields become
    // zero. Any field that is not a whole number, such as "x" or "2.5", fails the parse.
    const Case cases[] = {
        {"3", {3, 0, 0, 0, 0}, true},
        {"1,4,0,2,1,9", {1, 4, 0, 2, 1}, true},
        {" 1 , 2 ", {1, 2, 0, 0, 0}, true},
        {"", {}, true},
        {"1,x,0", {}, false},
        {"1,4,0,2.5,1", {}, false},
    };
    for (const Case &c : cases) {
        // The key is prefilled with nines so each case shows what the parser writes. Every
        // expected key differs from the prefill, so a failed parse also resets the key to the
        // default rather than leaving it alone.
        TreeNodeKey key{9, 9, 9, 9, 9};
        const ErrorResult r = ParseTreeNodeTag(QString::fromUtf8(c.tag), key);
        EXPECT_EQ(r.ok(), c.ok) << c.tag;
        EXPECT_EQ(key, c.key) << c.tag;
        if (!c.ok) {
            // A failure always reports InvalidData, never some other code.
            EXPECT_EQ(r.ErrorNumber, ErrorCode::InvalidData) << c.tag;
        }
    }
    // TreeNodeTag joins five fields with commas and no blanks, the form ParseTreeNodeTag reads
    // back.
    EXPECT_EQ(TreeNodeTag(1, 4, 0, 2, 1), QStringLiteral("1,4,0,2,1"));
}

// Each test gets its own home folder and its own tree choice. The clean-up empties the project; it
// is declared before the window, so it runs after the window is destroyed.
class ProjectTree : public ::testing::Test
{
protected:
    testsupport::ScopedHome home;
    testsupport::ScopedOverride<TreeSelection> tree{CurrentTreeSelection()};
    testsupport::ScopeExit clear{[] { ProjectDocument().New(); }};
    frmMain w;

    // Builds the tree from a fresh sample plan. The tests below rely on the layout this gives: six
    // top-level nodes, with power as the fourth child of the first.
    void SetUp() override
    {
        ProjectDocument().New();
        MakePlan(ProjectDocument());
        BuildTreeFromDocument();
        AddCategoryTreeNodes();
    }
    // Power is the fourth child of the first top-level node, the floor-plans node.
    QTreeWidgetItem *Power() { return w.TreeView1->topLevelItem(0)->child(3); }
    // Searches every level of the tree for the exact text and returns the first match, or null
    // when nothing matches.
    QTreeWidgetItem *Node(const QString &text)
    {
        const auto found = w.TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Empties selection "0" and fills it with one new figure per label on the given layer. An
    // empty list leaves the selection empty.
    void Select(const std::vector<QString> &labels, const QString &layer = "POWER")
    {
        engine::Selection *sel = ProjectDocument().Selections().Add("0");
        sel->RemoveAll();
        for (const QString &l : labels)
            sel->AddItem(AddFigure(ProjectDocument(), layer, l));
    }
};

TEST_F(ProjectTree, NodesAndTags)
{
    QTreeWidget *t = w.TreeView1;
    ASSERT_EQ(t->topLevelItemCount(), 6);
    // The first category node is captioned with the category's description plus "s".
    EXPECT_EQ(t->topLevelItem(0)->text(0), GETDESCRIPTIONFORCATEGORYTYPE(1, 0) + "s");
    EXPECT_EQ(TreeNodeTagOf(t->topLevelItem(0)), QStringLiteral("1,0,0,0,0"));
    EXPECT_EQ(TreeNodeTagOf(t->topLevelItem(5)), QStringLiteral("6,0,0,0,0"));
    ASSERT_EQ(t->topLevelItem(0)->childCount(), 5);
    QTreeWidgetItem *power = Power();
    // Power's tag ends in 2. Its circuit children end in 1 and carry their circuit's number in the
    // fourth field: 1 for A and 2 for B.
    EXPECT_EQ(TreeNodeTagOf(power), QStringLiteral("1,4,0,0,2"));
    ASSERT_EQ(power->childCount(), 3);
    EXPECT_EQ(power->child(0)->text(0), QStringLiteral("A"));
    EXPECT_EQ(TreeNodeTagOf(power->child(0)), QStringLiteral("1,4,0,1,1"));
    EXPECT_EQ(TreeNodeTagOf(power->child(1)), QStringLiteral("1,4,0,2,1"));
    EXPECT_EQ(power->checkState(0), Qt::Checked);
    // The fifth sub category's first child is a node named "Network".
    EXPECT_EQ(t->topLevelItem(0)->child(4)->child(0)->text(0), QStringLiteral("Network"));
}

TEST_F(ProjectTree, UncheckingAndCheckingPower)
{
    engine::Document &doc = ProjectDocument();
    doc.setModified(false);
    const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    // Unchecking power clears bit 0 of sub category 4's state bits, freezes the POWER layer and
    // greys the circuit texts with the palette's disabled text colour. Checking the box again
    // reverses all three.
    Power()->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(EXAMINEBIT(ReadSubCategoryStateBits(doc, 1, 4), 0), 0);
    EXPECT_TRUE(doc.Layers().FindName("POWER")->Frozen());
    EXPECT_EQ(Power()->child(0)->foreground(0).color(), grey);
    EXPECT_EQ(Power()->checkState(0), Qt::Unchecked);

    Power()->setCheckState(0, Qt::Checked);
    EXPECT_EQ(EXAMINEBIT(ReadSubCategoryStateBits(doc, 1, 4), 0), 1);
    EXPECT_FALSE(doc.Layers().FindName("POWER")->Frozen());
    EXPECT_NE(Power()->child(0)->foreground(0).color(), grey);

    // A circuit's box hides only its own figures.
    engine::Figure *a = AddFigure(doc, "POWER", Label(1, 4, 2, 0, "Duplex", "A"));
    engine::Figure *b = AddFigure(doc, "POWER", Label(1, 4, 2, 0, "Duplex", "B"));
    // Unchecking circuit A clears bit 0 of A's circuit state bits and stops drawing A's figure,
    // while B's figure on the same layer stays drawn.
    Power()->child(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(EXAMINEBIT(ReadCircuitStateBits(doc, 4, "A"), 0), 0);
    EXPECT_FALSE(a->isDrawn());
    EXPECT_TRUE(b->isDrawn());
}

TEST_F(ProjectTree, SelectionHighlightsItsNode)
{
    struct Case
    {
        const char *name;
        std::vector<QString> labels;
        QString node;
    };
    const QString floorPlans = GETDESCRIPTIONFORCATEGORYTYPE(1, 0) + "s";
    const QString power = GETDESCRIPTIONFORCATEGORYTYPE(1, 4);
    // The highlighted node is the deepest node that all selected figures share. Two symbols of
    // circuit A give A, and a wall with a power symbol gives the floor-plans category. A symbol
    // and a wire of A differ in item type, so they give power. A circuit without a node gives
    // power, and so does "Kitchen", because it is only part of "Kitchen 2". "kitchen 2 " matches
    // despite its case and trailing blank.
    const Case cases[] = {
        {"symbols of circuit A", {Label(1, 4, 2, 0, "D", "A"), Label(1, 4, 2, 0, "D", "A")}, "A"},
        {"wall and power symbol", {Label(1, 1, 1), Label(1, 4, 2, 0, "D", "A")}, floorPlans},
        {"symbol and wire of A",
         {Label(1, 4, 2, 0, "D", "A"), Label(1, 4, 254, 2, "", "A")},
         power},
        {"a circuit without node", {Label(1, 4, 2, 0, "D", "Z")}, power},
        {"no whole-name match", {Label(1, 4, 2, 0, "D", "Kitchen")}, power},
        {"whole name", {Label(1, 4, 2, 0, "D", "kitchen 2 ")}, "Kitchen 2"},
    };
    for (const Case &c : cases) {
        // Select reuses selection "0", so each case replaces the figures of the one before.
        Select(c.labels);
        SyncTreeToSelection("0");
        ASSERT_NE(w.TreeView1->currentItem(), nullptr) << c.name;
        EXPECT_EQ(w.TreeView1->currentItem()->text(0), c.node) << c.name;
    }
    // Clearing the selection while circuit A is highlighted highlights power.
    Select({Label(1, 4, 2, 0, "D", "A")});
    SyncTreeToSelection("0");
    Select({});
    SyncTreeToSelection("0");
    EXPECT_EQ(w.TreeView1->currentItem()->text(0), power);
    // The program's highlight moved the tree's choice too.
    EXPECT_EQ(CurrentTreeSelection().Category, 1);
    EXPECT_EQ(CurrentTreeSelection().SubCategory, 4);
}

TEST_F(ProjectTree, AStoredHiddenSubCategoryOpensHidden)
{
    engine::Document &doc = ProjectDocument();
    // Stores state 0 for sub category 3 before the tree is rebuilt. The rebuilt tree then opens
    // with the third floor-plan child unchecked and the PLUMBING layer frozen, while WALLS stays
    // as it was.
    SetSubCategoryBits(doc, 3, 0);
    doc.setModified(false);
    ClearProjectTree();
    BuildTreeFromDocument();
    AddCategoryTreeNodes();
    EXPECT_EQ(w.TreeView1->topLevelItem(0)->child(2)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(doc.Layers().FindName("PLUMBING")->Frozen());
    EXPECT_FALSE(doc.Layers().FindName("WALLS")->Frozen());
    EXPECT_FALSE(doc.modified()); // building the tree changes nothing of the project
}

TEST_F(ProjectTree, FindNodeMatchesWholeNames)
{
    // FindOrAddTreeNode matches circuit names whole and ignoring case. A name that matches nothing
    // whole, such as "Kitchen", gives the sub category node. Category 0 gives null. An empty name
    // with sub category 0 gives the category's own node.
    EXPECT_EQ(FindOrAddTreeNode({1, 4, 0, 0, "KITCHEN 2"}), Node("Kitchen 2"));
    EXPECT_EQ(FindOrAddTreeNode({1, 4, 0, 0, "Kitchen"}), Power());
    EXPECT_EQ(FindOrAddTreeNode({0, 4, 0, 0, "A"}), nullptr);
    EXPECT_EQ(FindOrAddTreeNode({3, 0, 0, 0, {}}), w.TreeView1->topLevelItem(2));
    ClearProjectTree();
    EXPECT_EQ(w.TreeView1->topLevelItemCount(), 0);
    // Once the tree is cleared, a lookup returns null and adds no node.
    EXPECT_EQ(FindOrAddTreeNode({1, 4, 0, 0, "A"}), nullptr);
}

} // namespace
