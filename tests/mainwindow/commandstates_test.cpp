// The command-state rules over their edge cases, and the states on the menu bar, the toolbar
// and the key bindings right after a change (no menu has to open first).
#include "core/settings.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/versioninfo.h"
#include "editing/editcommands.h"
#include "mainwindow/commandstates.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projectstate.h"
#include "platform/engine/figure.h"
#include "platform/engine/selection.h"
#include "support/testsupport.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Baseline summary for the rule cases: a project is open with one page in the current category and
// one floor plan page, every other field left at its default.
CommandStateSummary OpenProject()
{
    CommandStateSummary s;
    s.ProjectOpen = true;
    s.CurrentCategoryPageCount = 1;
    s.FloorPlanPageCount = 1;
    return s;
}

// An entry with no state, or with Enabled unset, counts as disabled.
bool Enabled(const CommandStates &states, int32_t id)
{
    const CommandEntryState *e = states.Find(id);
    return e && e->Enabled.value_or(false);
}
// A missing entry counts as hidden, but an entry whose Visible is unset counts as visible.
bool Visible(const CommandStates &states, int32_t id)
{
    const CommandEntryState *e = states.Find(id);
    return e && e->Visible.value_or(true);
}

TEST(CommandStateRules, NoProjectLeavesNewOpenAndHelp)
{
    // A default summary means no project is open: only ids 100, 109 and 9 stay enabled.
    const CommandStates s = ComputeCommandStates(CommandStateSummary{});
    for (int32_t id : {100, 109, 9})
        EXPECT_TRUE(Enabled(s, id)) << id;
    for (int32_t id : {2, 3, 4, 5, 6, 7, 8, 110, 111, 112, 113, 118, 290, 124, 127, 128, 130})
        EXPECT_FALSE(Enabled(s, id)) << id;
    // Of toolbar positions 1 to 35, every one that has a state must be enabled exactly when it is
    // position 1 or 2; positions without a state are skipped.
    for (int32_t p = 1; p <= 35; ++p)
        if (const auto b = s.ToolbarButton(p)) {
            EXPECT_EQ(*b, p <= 2) << "button " << p;
        }
}

TEST(CommandStateRules, EditCasesOnMenuAndToolbar)
{
    // Each case applies its change to the baseline, then lists the expected enabled entries,
    // toolbar buttons and visibility; an empty list checks nothing of that kind.
    struct Case
    {
        const char *name;
        std::function<void(CommandStateSummary &)> change;
        std::vector<std::pair<int32_t, bool>> entries; // id, enabled
        std::vector<std::pair<int32_t, bool>> buttons; // position, enabled
        std::vector<std::pair<int32_t, bool>> visible; // id, visible
    };
    const Case cases[] = {
        {"one figure selected",
         [](auto &s) { s.SelectionCount = s.SelectionItemCount = 1; },
         {{128, true}, {129, true}, {131, true}, {140, true}, {132, false}, {130, false}},
         {{7, true}, {8, true}, {10, true}, {21, true}, {9, false}},
         {}},
        {"editing level below 2 never edits",
         [](auto &s) {
             s.SelectionCount = s.SelectionItemCount = 3;
             // With three figures selected and figures to paste, an EditLockLevel of 1 still turns
             // off every edit entry and button listed.
             s.EditLockLevel = 1;
             s.CopyDrawingHasFigures = true;
         },
         {{128, false}, {129, false}, {130, false}, {131, false}, {140, false}},
         {{7, false}, {8, false}, {9, false}, {10, false}, {21, false}},
         {}},
        {"a selected ruler",
         [](auto &s) {
             s.SelectionCount = s.SelectionItemCount = 2;
             // Setting SelectedRuler to 0 is enough to turn cut, copy and the other entries off
             // with two items selected.
             s.SelectedRuler = 0;
         },
         {{128, false}, {129, false}, {131, false}, {140, false}, {132, false}},
         {{21, false}},
         {}},
        {"one multi-line text box counts once",
         [](auto &s) {
             // Four figures make up a single item here; entry 132 follows the item count, as the
             // next case turns it on with two items.
             s.SelectionCount = 4;
             s.SelectionItemCount = 1;
         },
         {{132, false}},
         {},
         {}},
        {"two items align",
         [](auto &s) { s.SelectionCount = s.SelectionItemCount = 2; },
         {{132, true}},
         {},
         {}},
        {"paste stays with an empty selection",
         [](auto &s) { s.CopyDrawingHasFigures = true; },
         {{130, true}, {128, false}},
         {{9, true}},
         {}},
        {"explode only one graphic object",
         [](auto &s) {
             s.SelectionCount = s.SelectionItemCount = 1;
             // Entry 142 shows for exactly one selected graphic object; the next case, with two,
             // hides it.
             s.SelectionGraphicObjectCount = 1;
         },
         {},
         {},
         {{142, true}}},
        {"two graphic objects",
         [](auto &s) { s.SelectionGraphicObjectCount = 2; },
         {},
         {},
         {{142, false}}},
        {"empty current layer, figures elsewhere on the floor plan",
         [](auto &s) {
             s.TreeSubCategory = 4;
             // Figures in the category but none on the current layer: 127 stays on while 126 is
             // hidden and 137 shown.
             s.CategoryFigureCount = 5;
         },
         {{127, true}},
         {},
         {{126, false}, {137, true}}},
        {"figures on the current layer",
         [](auto &s) {
             s.TreeSubCategory = 4;
             s.CurrentLayerFigureCount = 2;
             s.CategoryFigureCount = 5;
         },
         {{127, true}, {126, true}},
         {},
         {{126, true}, {137, true}}},
        {"another page category hides the floor-plan entries",
         [](auto &s) {
             // Category 2 hides 126 and 137 even though figures exist.
             s.TreeCategory = 2;
             s.CurrentLayerFigureCount = 2;
             s.CategoryFigureCount = 2;
         },
         {{127, true}},
         {},
         {{126, false}, {137, false}}},
        {"nothing drawn", [](auto &) {}, {{127, false}}, {}, {{137, false}}},
        {"undo without steps; redo after a new step",
         [](auto &s) { s.CanUndo = true; },
         {{124, true}, {125, false}},
         {},
         {}},
        {"no pages: no snippet",
         [](auto &s) { s.CurrentCategoryPageCount = 0; },
         {{138, false}},
         {},
         {}},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh baseline, so no change carries over into the next.
        CommandStateSummary summary = OpenProject();
        c.change(summary);
        const CommandStates s = ComputeCommandStates(summary);
        for (const auto &[id, on] : c.entries)
            EXPECT_EQ(Enabled(s, id), on) << c.name << ": entry " << id;
        for (const auto &[p, on] : c.buttons)
            EXPECT_EQ(s.ToolbarButton(p).value_or(!on), on) << c.name << ": button " << p;
        for (const auto &[id, on] : c.visible)
            EXPECT_EQ(Visible(s, id), on) << c.name << ": visible " << id;
    }
}

TEST(CommandStateRules, CaptionsFollowTheHistoryAndTheLayer)
{
    CommandStateSummary summary = OpenProject();
    summary.CanUndo = summary.CanRedo = true;
    summary.UndoStepCaption = QStringLiteral("Move");
    summary.RedoStepCaption = QStringLiteral("Delete");
    summary.CurrentLayerFigureCount = 1;
    summary.SubCategoryDescription = QStringLiteral("Power");
    summary.FloorPlanPageCount = 2;
    // Only page 2 of two has an image, so 291 offers adding one to page 1, 292 edits page 2, and
    // 293 is hidden.
    summary.FloorPlanPageHasImage[2] = true;
    const CommandStates s = ComputeCommandStates(summary);
    // Find and the optional fields are dereferenced directly, so these entries must exist and have
    // their caption or visibility set.
    EXPECT_EQ(*s.Find(124)->Caption, QStringLiteral("Undo Move"));
    EXPECT_EQ(*s.Find(125)->Caption, QStringLiteral("Redo Delete"));
    EXPECT_EQ(*s.Find(126)->Caption, QStringLiteral("Select All On Current 'Power' Layer"));
    EXPECT_EQ(*s.Find(291)->Caption, QStringLiteral("Add Image To Page 1..."));
    EXPECT_EQ(*s.Find(292)->Caption, QStringLiteral("Edit Page 2 Image..."));
    EXPECT_FALSE(*s.Find(293)->Visible);
    EXPECT_TRUE(*s.Find(154)->Visible);
    EXPECT_FALSE(*s.Find(155)->Visible);
}

// The state the window tests change, put back on every path.
struct WindowTestState
{
    testsupport::ScopedHome home;
    testsupport::ScopedOverride<ProgramSettings> settings{Settings()};
    testsupport::ScopedOverride<VersionInfo> version{CurrentVersionInfo()};
    testsupport::ScopedOverride<TreeSelection> tree{CurrentTreeSelection()};
    // Members are destroyed in reverse order, so this runs first: a new empty document and
    // document commands off, before the tree selection, version, settings and home are put back.
    testsupport::ScopeExit clear{[] {
        ProjectDocument().New();
        EnableDocumentCommands(false);
    }};
};

TEST(CommandStatesWindow, SelectAllAndUndoWorkRightAfterTheChange)
{
    WindowTestState state;
    frmMain w;
    w.BuildMenu();
    std::vector<int32_t> ran;
    // Commands are recorded instead of run, so a key press can be checked by the id it reaches.
    w.SetCommandBranchRunner([&](int32_t id) { ran.push_back(id); });
    ProjectDocument().New();
    // Level 2 is the lowest level the rules above let edit.
    CurrentVersionInfo().EDITLOCKLEVEL = 2;
    CurrentTreeSelection() = TreeSelection{1, 0};
    EnableDocumentCommands(true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The window must be active for the key clicks below to reach its shortcuts.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // Nothing drawn: Ctrl+A is refused by the gate.
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    // Select All is off with nothing drawn, so Ctrl+A reaches no command.
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(w.ToolbarButton[7]->isEnabled());

    // A figure is drawn and selected; the editing state says so, no menu opens.
    auto f = engine::CreateFigure(engine::ObjectKind::Line);
    f->setLayerName(QStringLiteral("FLOORPLAN"));
    f->setLabel(QStringLiteral("1,0,-1"));
    engine::Figure *line = ProjectDocument().AddFigure(std::move(f));
    ProjectDocument().Selections().Add(QStringLiteral("0"))->AddItem(line);
    // Pushes the new state to the menu entries, toolbar and shortcuts at once; the checks that
    // follow need no menu to open.
    NotifyEditStateChanged();
    EXPECT_TRUE(w.commandbarMainMenu->FindEntry(127)->Enabled);
    EXPECT_TRUE(w.commandbarMainMenu->FindEntry(128)->Enabled);
    EXPECT_TRUE(w.ToolbarButton[7]->isEnabled());
    EXPECT_TRUE(w.MenuAction(128)->isEnabled());
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_X, Qt::ControlModifier);
    // Ctrl+A ran 127 and Ctrl+X ran 128, in that order.
    EXPECT_EQ(ran, (std::vector<int32_t>{127, 128}));

    // The project closes: only New, Open and Help remain.
    EnableDocumentCommands(false);
    ran.clear();
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(w.ToolbarButton[1]->isEnabled());
    EXPECT_FALSE(w.ToolbarButton[3]->isEnabled());
}

} // namespace
