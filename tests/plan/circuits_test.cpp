// Circuits: the record, the look-ups, add, rename, duplicate, delete and highlight with their
// undo steps, and counts that always equal a fresh recount.
#include "circuittestutil.h"
#include "core/globals.h"
#include "plan/categorystates.h"

using namespace circuittest;

namespace {

TEST(CircuitRecordText, ReadsAndWritesTheSixFields)
{
    // The separator between a record's six text fields: a string of the single character 0xFF, so
    // each case's text is built by joining the fields with it.
    const QString d = QString(QChar(0xFF));
    struct Case
    {
        QString text;
        CircuitRecord record;
    };
    // The first case fills every field. The second is the default record's text. The third shows
    // that a non-numeric first field reads as zero and that fields missing from a short text read
    // as zero or empty.
    const Case cases[] = {
        {"3" + d + "4" + d + "5" + d + "1;2" + d + "7" + d + "K-1", {3, 4, 5, "1;2", 7, "K-1"}},
        {"0" + d + "0" + d + "5" + d + d + "0" + d + " ", {0, 0, 5, "", 0, " "}},
        {"x" + d + "2", {0, 2, 0, "", 0, ""}}, // a short or damaged value reads zeros
    };
    // Each case is checked both ways: its text must read as its record, and writing that record
    // and reading it back must give the same record again.
    for (const Case &c : cases) {
        EXPECT_EQ(CircuitRecord::FromText(c.text), c.record) << c.text.toStdString();
        EXPECT_EQ(CircuitRecord::FromText(c.record.ToText()), c.record);
    }
    EXPECT_EQ(CircuitRecord().ToText(), "0" + d + "0" + d + "5" + d + d + "0" + d + " ");
}

TEST_F(CircuitTest, LookUpsIgnoreCaseButNotBlanks)
{
    // Of the pairs checked, only sub categories 4 and 5 of category 1 are circuit categories; sub
    // 3 and category 2 are not.
    EXPECT_TRUE(IsCircuitCategory(1, 4));
    EXPECT_TRUE(IsCircuitCategory(1, 5));
    EXPECT_FALSE(IsCircuitCategory(1, 3));
    EXPECT_FALSE(IsCircuitCategory(2, 4));
    // The fixture adds "Kitchen" and "Living Room" to sub 4, so the count is 2.
    EXPECT_EQ(CountCircuitsInCategory(doc(), 4), 2);
    // Sub 3 has no circuit list, and the count falls back to zero rather than failing.
    EXPECT_EQ(CountCircuitsInCategory(doc(), 3), 0); // no list
    // "Living Room" was added second, so its index is 1; the look-up matches the name in any case.
    EXPECT_EQ(FindCircuitIndex(doc(), 4, "LIVING room"), 1);
    // Blanks around the asked-for name are not trimmed, so " kitchen " misses the stored
    // "Kitchen".
    EXPECT_EQ(FindCircuitIndex(doc(), 4, " kitchen "), -1);
    // Look-ups stay inside one sub category: "Kitchen" lives in sub 4, not in sub 5.
    EXPECT_EQ(FindCircuitIndex(doc(), 5, "Kitchen"), -1);
    EXPECT_EQ(FindCircuitIndex(doc(), 3, "Kitchen"), -1);
    EXPECT_EQ(MaxCircuitsInCategory(4), 99);
    // The fixture's counts come from the members, names matched trimmed and in any case.
    EXPECT_EQ(Record(4, "Kitchen").WireCount, 3);
    // The fixture drew its four symbols under " kitchen ", and all of them count toward "Kitchen".
    EXPECT_EQ(Record(4, "Kitchen").SymbolCount, 4);
    EXPECT_EQ(Record(4, "Living Room").SymbolCount, 1);
    EXPECT_EQ(Record(5, "Network").WireCount, 1);
}

TEST_F(CircuitTest, AddMakesRecordNodeAndOneUndoStep)
{
    ::AddCircuit(doc(), 5, "  Office  ", "3;4", true);
    // The new name is stored trimmed, and it is appended after the existing "Network".
    EXPECT_EQ(CircuitNames(doc(), 5), (QStringList{"Network", "Office"}));
    // The record is found by "office" in lower case, and it holds the given codes "3;4" with the
    // default values in every other field.
    EXPECT_EQ(Record(5, "office"), (CircuitRecord{0, 0, 5, "3;4", 0, " "}));
    // n + 2 where n counted the circuits before this one.
    EXPECT_EQ(tree.Nodes[5].last(), "Office|1,5,0,3,1");
    // After an add, the selection falls on the sub category node, through the tree's
    // SelectSubCategoryNode slot, so its text is the sub category's description.
    EXPECT_EQ(tree.SelectedText, GETDESCRIPTIONFORCATEGORYTYPE(1, 5));
    EXPECT_TRUE(UndoStepCaptionText().startsWith("Add Circuit"));
    EXPECT_EQ(UndoableStepCount(), 1);

    // UndoRedo's first argument is the step number, and the second is 0 to undo or 1 to redo. Undo
    // removes both the record and the tree node.
    UndoRedo(1, 0);
    EXPECT_EQ(CircuitNames(doc(), 5), QStringList{"Network"});
    EXPECT_EQ(tree.Names(5), QStringList{"Network"});
    // The redo rebuilds the record with its codes as well as the node.
    UndoRedo(1, 1);
    EXPECT_EQ(Record(5, "Office"), (CircuitRecord{0, 0, 5, "3;4", 0, " "}));
    EXPECT_EQ(tree.Names(5), (QStringList{"Network", "Office"}));

    // Without recording nothing joins the history.
    ::AddCircuit(doc(), 5, "Lab", "", false);
    // The count stays at 1 because the last argument, false, records no undo step.
    EXPECT_EQ(UndoableStepCount(), 1);
}

TEST_F(CircuitTest, RenameChangesMembersRecordAndNodeAndUndoesAll)
{
    // A sorted snapshot of every figure and circuit record, for comparison after the undo.
    const auto before = Saved();
    // The old name is matched in any case: "kitchen" finds "Kitchen".
    RenameCircuit(doc(), 4, "kitchen", "Galley");
    EXPECT_EQ(CircuitNames(doc(), 4), (QStringList{"Galley", "Living Room"}));
    EXPECT_EQ(MemberNames(4).count("Galley"), 10); // 3 wires, 4 symbols, 3 text-box parts
    EXPECT_EQ(MemberNames(4).count("Kitchen"), 0);
    EXPECT_EQ(tree.Names(4), (QStringList{"Galley", "Living Room"}));
    EXPECT_EQ(Record(4, "Galley").WireCount, 3);
    EXPECT_TRUE(UndoStepCaptionText().startsWith("Circuit Name Change"));
    // A rename leaves selection set "0" empty.
    EXPECT_EQ(SelectionCount(), 0);
    const auto after = Saved();

    UndoRedo(1, 0);
    // An empty diff means that every member's label and every record are back exactly as they
    // were.
    EXPECT_EQ(Diff(Saved(), before), "");
    EXPECT_EQ(tree.Names(4), (QStringList{"Kitchen", "Living Room"}));
    UndoRedo(1, 1);
    EXPECT_EQ(Diff(Saved(), after), "");
    EXPECT_EQ(tree.Names(4), (QStringList{"Galley", "Living Room"}));

    // A circuit without members renames too, and stays one undo step.
    RenameCircuit(doc(), 5, "Network", "LAN");
    EXPECT_EQ(CircuitNames(doc(), 5), QStringList{"LAN"});
    // Step 2 is this rename: step 1 was the Kitchen rename, which is still applied.
    UndoRedo(2, 0);
    EXPECT_EQ(CircuitNames(doc(), 5), QStringList{"Network"});

    // A stored name with blanks (an older file's) comes back byte for byte.
    engine::XPropertyList &names =
        GetMainPropertyObject(doc(), GetCircuitPropertiesId(5))->XProperties();
    // The stored name gets surrounding blanks directly through the property list, so no undo step
    // is recorded for it.
    names.Rename(names.item(0)->name(), QStringLiteral(" Network  "));
    // The look-up "network" still finds the stored " Network  ", so the name is matched trimmed
    // and in any case.
    RenameCircuit(doc(), 5, "network", "LAN");
    EXPECT_EQ(names.item(0)->name(), QStringLiteral("LAN"));
    UndoRedo(2, 0); // the newest step: the earlier rename's redo part was dropped
    // The undo restores the stored name with its blanks, not a trimmed form of it.
    EXPECT_EQ(names.item(0)->name(), QStringLiteral(" Network  "));
}

TEST_F(CircuitTest, DuplicateCopiesMembersAndRecord)
{
    SetCircuitRecordField(doc(), 4, "Kitchen", 6, "K-1");
    // The tree's DuplicateSelectedNode slot appends the copy to the selected sub category and then
    // selects it, so Kitchen must be the selected node.
    tree.Select(4, "Kitchen");
    const int onLayer = CountOnLayer(4);
    const auto before = Saved();
    DuplicateCircuit(doc(), 4, "Kitchen", "Pantry");
    CircuitRecord copied = Record(4, "Kitchen");
    EXPECT_EQ(Record(4, "Pantry"), copied); // counts, state, codes and ID
    EXPECT_EQ(MemberNames(4).count("Pantry"), 10);
    // Ten new figures appear on the layer: 3 wires, 4 symbols and the 3 parts of the text box.
    EXPECT_EQ(CountOnLayer(4), onLayer + 10);
    EXPECT_EQ(tree.Nodes[4].last(), "Pantry|1,4,0,4,1");
    EXPECT_EQ(tree.SelectedText, "Pantry");
    EXPECT_TRUE(UndoStepCaptionText().startsWith("Duplicate Circuit"));
    EXPECT_EQ(SelectionCount(), 0);
    // The copied text box is a whole one, linked to its own parts.
    EXPECT_EQ(SelectCircuitObjects(doc(), 4, "Pantry", 2, "k-1"), 3);
    // The copied members must be counted exactly as a recount of the drawing counts them.
    ExpectCountsFresh();

    UndoRedo(1, 0);
    EXPECT_EQ(Diff(Saved(), before), "");
    EXPECT_EQ(tree.Names(4), (QStringList{"Kitchen", "Living Room"}));
    UndoRedo(1, 1);
    EXPECT_EQ(MemberNames(4).count("Pantry"), 10);
    EXPECT_EQ(Record(4, "Pantry").SymbolCount, 4);
    ExpectCountsFresh();
}

TEST_F(CircuitTest, DeleteTakesEverythingInOneStepAndUndoGivesItBack)
{
    tree.Select(4, "Kitchen");
    const auto before = Saved();
    // The name is matched in any case, so "KITCHEN" deletes "Kitchen".
    DeleteCircuit(doc(), 4, "KITCHEN");
    EXPECT_EQ(CircuitNames(doc(), 4), QStringList{"Living Room"});
    // Only Living Room's symbol remains on the layer: Kitchen's wires, symbols and text box parts
    // are all gone.
    EXPECT_EQ(MemberNames(4), QStringList{"Living Room"});
    EXPECT_EQ(tree.Names(4), QStringList{"Living Room"});
    EXPECT_EQ(tree.SelectedText, GETDESCRIPTIONFORCATEGORYTYPE(1, 4));
    EXPECT_TRUE(UndoStepCaptionText().startsWith("Delete Circuit"));
    const auto after = Saved();

    UndoRedo(1, 0);
    EXPECT_EQ(Diff(Saved(), before), ""); // figures in their draw-order places, records back
    // The restored node goes to the end of the list, after "Living Room", while the figures and
    // the record match the snapshot exactly.
    EXPECT_EQ(tree.Names(4), (QStringList{"Living Room", "Kitchen"}));
    UndoRedo(1, 1);
    EXPECT_EQ(Diff(Saved(), after), "");
    EXPECT_EQ(CircuitNames(doc(), 4), QStringList{"Living Room"});

    // A circuit that does not exist deletes nothing and records nothing.
    DeleteCircuit(doc(), 4, "Attic");
    EXPECT_EQ(UndoableStepCount(), 1);
}

TEST_F(CircuitTest, HighlightModesAndFilter)
{
    // The primary text of the ID text box gets the text "K-1 Lights" in its fourth link field; the
    // filter cases match against this text.
    SetUrlField(*IdText, 4, QStringLiteral("K-1 Lights"));
    struct Case
    {
        int sub;
        QString name;
        int mode;
        QString filter;
        int selected;
    };
    // Mode 0 selects symbols, mode 1 selects every member, and mode 2 selects the ID text box. The
    // filter is matched trimmed and in any case, so " lights " finds "K-1 Lights" and "Fan" finds
    // nothing. A circuit without a text box, or a name that does not exist, selects nothing.
    const Case cases[] = {
        {4, "kitchen", 0, "", 4},    // symbols only
        {4, " Kitchen ", 1, "", 10}, // everything, the text box whole
        {4, "Kitchen", 2, "", 3},    // its ID text box
        {4, "Kitchen", 2, " lights ", 3}, {4, "Kitchen", 2, "Fan", 0},
        {4, "Living Room", 2, "", 0},     {4, "Attic", 1, "", 0},
        {5, "network", 1, "", 1},         {5, "network", 0, "", 0}, // a wire is no symbol
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SelectCircuitObjects(doc(), c.sub, c.name, c.mode, c.filter), c.selected)
            << c.name.toStdString() << " mode " << c.mode << " filter " << c.filter.toStdString();
        // Selection set "0" holds exactly the count returned by each call. For example, the 3
        // after the 10 shows that each call replaces the earlier selection instead of adding to
        // it.
        EXPECT_EQ(SelectionCount(), c.selected);
    }
}

TEST_F(CircuitTest, CountsFollowDrawingDeletingAndUndo)
{
    // A wire of each tool finished into "Kitchen".
    WireTreeSelection kitchen{4, "Kitchen"};
    // Each tool's wire is labelled with the negated tool number as its kind, with variant 1 for
    // tool 12 and variant 2 for tool 13. A creation step is recorded both before and after the
    // finish.
    for (int tool : {12, 13}) {
        engine::PolylineFigure *w =
            Wire(4, "Kitchen", {{0, 30}, {3, 30}, {3, 33}}, -tool, tool == 12 ? 1 : 2);
        int32_t group = 0;
        AddUndoStep("Wire", UndoKind::Created, w, group);
        FinishWireFigure(doc(), tool, w, kitchen);
        group = 0;
        AddUndoStep("Wire", UndoKind::Created, w, group);
    }
    // The fixture's 3 wires plus these 2 make 5.
    EXPECT_EQ(Record(4, "Kitchen").WireCount, 5);
    ExpectCountsFresh();

    // A wire drawn with the sub category node selected counts nowhere and makes no record.
    engine::PolylineFigure *loose =
        Wire(4, GETDESCRIPTIONFORCATEGORYTYPE(1, 4), {{0, 0}, {1, 1}}, -13);
    // The circuit name here is the sub category's description, not a circuit name.
    FinishWireFigure(doc(), 13, loose, WireTreeSelection{4, GETDESCRIPTIONFORCATEGORYTYPE(1, 4)});
    // The loose wire created no record: sub 4 still holds two circuits.
    EXPECT_EQ(CountCircuitsInCategory(doc(), 4), 2);
    RecountCircuits(doc(), {4});
    // A recount does not create a record for the loose wire either.
    EXPECT_EQ(CountCircuitsInCategory(doc(), 4), 2);

    // Deleting, then undo and redo of each step: the counts stay a fresh recount.
    engine::Figure *symbol = nullptr;
    // Looks for one of the fixture's Kitchen symbols: kind code "3" is the Symbol helper's
    // default, and their stored name " kitchen " trims to "kitchen". The last match is kept.
    for (const auto &f : doc().Figures())
        if (GetLabelField(*f, LabelField::KindCode) == "3" &&
            GetLabelField(*f, LabelField::CircuitName).trimmed() == "kitchen")
            symbol = f.get();
    ASSERT_NE(symbol, nullptr);
    int32_t group = 0;
    // The Deleted step takes the figure before it is removed. A second step, with no figure,
    // follows the removal.
    AddUndoStep("Delete", UndoKind::Deleted, symbol, group);
    doc().DeleteFigures({symbol});
    group = 0;
    AddUndoStep("Delete", UndoKind::Deleted, nullptr, group);
    RecountCircuits(doc(), {4});
    // Four symbols less the deleted one leave 3.
    EXPECT_EQ(Record(4, "Kitchen").SymbolCount, 3);
    const int steps = UndoableStepCount();
    // Undoes every step from the newest to the oldest. The step listener recounts after each one,
    // so the counts must match a fresh recount every time.
    for (int step = steps; step >= 1; --step) {
        UndoRedo(step, 0);
        ExpectCountsFresh();
    }
    // With every step undone, only the fixture's own counts remain: 3 wires and 4 symbols.
    EXPECT_EQ(Record(4, "Kitchen").WireCount, 3);
    EXPECT_EQ(Record(4, "Kitchen").SymbolCount, 4);
    // Redoing from the oldest to the newest brings back both tool wires and the delete.
    for (int step = 1; step <= steps; ++step) {
        UndoRedo(step, 1);
        ExpectCountsFresh();
    }
    EXPECT_EQ(Record(4, "Kitchen").WireCount, 5);
    EXPECT_EQ(Record(4, "Kitchen").SymbolCount, 3);
}

// Whatever changes a circuit's members, the step that records it, and its undo and redo, leave
// every circuit record as a fresh count of the members finds it.
TEST_F(CircuitTest, EveryStepLeavesTheCountsOfTheMembers)
{
    // The node a pasted member joins.
    window.TreeNodeText = QStringLiteral("Kitchen");
    // Compares every circuit's stored wire and symbol counts with a live count of its members, for
    // sub categories 4 and 5.
    const auto expectCounted = [this](const std::string &what) {
        for (int sub : {4, 5}) {
            const QHash<QString, CircuitMemberCounts> members = CountCircuitMembers(doc(), sub);
            for (const QString &n : CircuitNames(doc(), sub)) {
                const CircuitRecord r = Record(sub, n);
                // Live counts are keyed by the trimmed upper-case name, so "Kitchen" looks up
                // "KITCHEN". A circuit with no members gets zero counts from value().
                const CircuitMemberCounts c = members.value(n.trimmed().toUpper());
                EXPECT_EQ(std::make_pair(r.WireCount, r.SymbolCount),
                          std::make_pair(c.Wires, c.Symbols))
                    << what << ", circuit " << n.toStdString();
            }
        }
    };
    // As the tools draw them: the figure, its creation step, then the wire tool's finish.
    struct Member
    {
        const char *kind;
        std::function<engine::Figure *()> draw;
    };
    // Each entry draws one member of Kitchen the way its tool would, and returns the figure so
    // that it can be selected afterwards.
    const Member members[] = {
        {"wire",
         [this] {
             engine::PolylineFigure *w =
                 Wire(4, QStringLiteral("Kitchen"), {{0, 70}, {2, 70}, {2, 72}}, -13);
             int32_t group = 0;
             AddUndoStep(QStringLiteral("Wire"), UndoKind::Created, w, group);
             AddUndoStep(QStringLiteral("Wire"), UndoKind::Created, w, group);
             FinishWireFigure(doc(), 13, w, WireTreeSelection{4, QStringLiteral("Kitchen")});
             return w;
         }},
        {"symbol",
         [this] {
             engine::Figure *s = Symbol(4, QStringLiteral("Kitchen"), 30);
             int32_t group = 0;
             AddUndoStep(QStringLiteral("Add Outlet"), UndoKind::Created, s, group);
             AddUndoStep(QStringLiteral("Add Outlet"), UndoKind::Created, s, group);
             return s;
         }},
    };
    // Empties selection set "0" and puts only f in it, so that the copy and the delete act on that
    // one figure.
    const auto selectOnly = [this](engine::Figure *f) {
        ClearSelection(0);
        AddObjectToSelectionSet(doc(), f, QStringLiteral("0"));
    };
    for (const Member &m : members) {
        const std::string kind = m.kind;
        const CircuitRecord before = Record(4, "Kitchen");
        engine::Figure *drawn = m.draw();
        expectCounted("draw " + kind);
        // The drawn member must have changed the record, meaning a count went up.
        EXPECT_NE(Record(4, "Kitchen"), before) << kind << " was not counted";

        selectOnly(drawn);
        // Exactly one figure must be copied, or the paste checks that follow would test nothing.
        ASSERT_EQ(CopySelection(doc(), CopyDrawing(), QStringLiteral("0")), 1) << kind;
        // The pasted member joins the circuit named by the window's TreeNodeText, which is set to
        // Kitchen above.
        PasteProcedure(CopyDrawing(), doc(), 1, 4);
        expectCounted("paste " + kind);

        selectOnly(drawn);
        DeleteSelection(QStringLiteral("0"));
        expectCounted("delete " + kind);

        // Undo takes the step at the current position; the redo that follows takes the one just
        // after it.
        UndoRedo(UndoStepPosition(), 0);
        expectCounted("undo of the delete of " + kind);
        UndoRedo(UndoStepPosition() + 1, 1);
        expectCounted("redo of the delete of " + kind);
        // The first undo takes the delete away again, and the second undoes the paste. The drawn
        // member stays in place, so the next member's checks start from a drawing that includes
        // it.
        UndoRedo(UndoStepPosition(), 0);
        UndoRedo(UndoStepPosition(), 0);
        expectCounted("undo of the paste of " + kind);
    }
}

TEST_F(CircuitTest, WireIntoCircuitWithHiddenWiresShowsThemOnce)
{
    // The record's state is set to 1 and the members' visibility is set to match, so the wires are
    // actually hidden in the drawing.
    WriteCircuitStateBits(doc(), 4, "Kitchen", 1); // shown, wires hidden
    SetCircuitMembersVisibility(doc(), GetCategoryLayerName(1, 4), "Kitchen", true, false);
    // The answerer collects every message box shown while it exists.
    MessageAnswerer answerer;
    // Two wires are drawn into the same circuit, but only the first one may show the message.
    for (int i = 0; i < 2; ++i) {
        engine::PolylineFigure *w = Wire(4, "Kitchen", {{0, 40}, {2, 40}}, -13);
        FinishWireFigure(doc(), 13, w, WireTreeSelection{4, "Kitchen"});
    }
    ASSERT_EQ(answerer.Texts.size(), 1);
    EXPECT_TRUE(answerer.Texts[0].startsWith("The 'Show Wires' option for this circuit"));
    // The finish changes the state from 1 to 5.
    EXPECT_EQ(Record(4, "Kitchen").StateBits, 5);
    // Both wires together cause a single refresh of the tree.
    EXPECT_EQ(tree.Refreshes, 1);
    for (const auto &f : doc().Figures()) {
        // The fixture's three wires carry kind 254, the Wire helper's default. Each one must now
        // be shown. The tool wires, of kind -13, are not checked.
        if (GetLabelField(*f, LabelField::KindCode) == "254" &&
            GetLabelField(*f, LabelField::CircuitName) == "Kitchen") {
            EXPECT_NE(f->HighLight(), engine::DisplayState::Hidden);
        }
    }
}

} // namespace
