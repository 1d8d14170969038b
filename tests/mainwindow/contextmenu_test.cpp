// The canvas context menu: entries by page, ruler and category, and the chosen entry running
// through the main command handler's gate.
#include "core/settings.h"
#include "document/pagemodel.h"
#include "document/pagerects.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/versioninfo.h"
#include "mainwindow/contextmenu.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projectstate.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "support/testsupport.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Returns the first entry whose Id matches, or nullptr when none does; the checks below
// dereference the result directly for ids they expect the builder to produce.
const ContextMenuEntry *Find(const std::vector<ContextMenuEntry> &entries, int32_t id)
{
    for (const ContextMenuEntry &e : entries)
        if (e.Id == id)
            return &e;
    return nullptr;
}

// The summary stands for an open project whose category holds 3 figures on its current layer, with
// sub-category "Power" and 2 pages. Only the last case, page 2 with a ruler shown, expects entries
// 145 and 146, so they need both a page number above 0 and a ruler.
TEST(ContextMenuEntries, ByPageRulerAndCategory)
{
    CommandStateSummary s;
    s.ProjectOpen = true;
    s.CategoryFigureCount = 3;
    s.CurrentLayerFigureCount = 3;
    s.SubCategoryDescription = QStringLiteral("Power");
    s.CurrentCategoryPageCount = 2;
    struct Case
    {
        int32_t page;
        bool ruler;
        bool rulerEntries;
    };
    for (const Case c : {Case{0, true, false}, Case{2, false, false}, Case{2, true, true}}) {
        const auto entries = BuildCanvasContextMenuEntries(s, c.page, c.ruler);
        EXPECT_EQ(Find(entries, 145) != nullptr, c.rulerEntries) << c.page << c.ruler;
        EXPECT_EQ(Find(entries, 146) != nullptr, c.rulerEntries) << c.page << c.ruler;
    }
    // On page 1 in the default tree category, entry 126 takes the sub-category description into
    // its caption. Entries 128 and 130 stay disabled because SelectionCount is 0 and
    // CopyDrawingHasFigures is false.
    auto entries = BuildCanvasContextMenuEntries(s, 1, false);
    EXPECT_TRUE(Find(entries, 126)->Visible);
    EXPECT_EQ(Find(entries, 126)->Caption, QStringLiteral("Select All On Current 'Power' Layer"));
    EXPECT_TRUE(Find(entries, 137)->Visible);
    EXPECT_FALSE(Find(entries, 128)->Enabled); // nothing selected
    EXPECT_FALSE(Find(entries, 130)->Enabled); // nothing copied

    s.TreeCategory = 3; // not the floor plan
    entries = BuildCanvasContextMenuEntries(s, 1, false);
    EXPECT_FALSE(Find(entries, 126)->Visible);
    EXPECT_FALSE(Find(entries, 137)->Visible);
    EXPECT_TRUE(Find(entries, 127)->Enabled);

    // Two selected items and a copied drawing with figures are enough to enable 128 to 132 and 140
    // together.
    s.SelectionCount = s.SelectionItemCount = 2;
    s.CopyDrawingHasFigures = true;
    entries = BuildCanvasContextMenuEntries(s, 1, false);
    for (int32_t id : {128, 129, 130, 131, 132, 140})
        EXPECT_TRUE(Find(entries, id)->Enabled) << id;
}

// Members are destroyed in reverse order, so `clear` runs after the window `w` is gone and before
// the ScopedOverride members and the home are torn down.
class ContextMenuWindow : public ::testing::Test
{
protected:
    testsupport::ScopedHome home;
    testsupport::ScopedOverride<ProgramSettings> settings{Settings()};
    testsupport::ScopedOverride<TreeSelection> tree{CurrentTreeSelection()};
    testsupport::ScopedOverride<std::vector<PageRect>> rects{CurrentPageRects()};
    testsupport::ScopedOverride<std::function<QAction *(QMenu &)>> runner{ContextMenuOverride()};
    // Leaves a new document with document commands disabled, so that state does not carry over
    // into the next test.
    testsupport::ScopeExit clear{[] {
        ProjectDocument().New();
        EnableDocumentCommands(false);
    }};
    frmMain w;
    // Ids that reached the command branch runner, in the order they ran.
    std::vector<int32_t> ran;

    void SetUp() override
    {
        w.BuildMenu();
        // The runner only records ids, so a chosen entry that passes the gate shows up in `ran`
        // without doing its work.
        w.SetCommandBranchRunner([this](int32_t id) { ran.push_back(id); });
        ProjectDocument().New();
        // Index 0 is an empty rect; page 1 covers x 0 to 10 and page 2 covers x 10 to 20, both 8
        // high. So (5, 4) falls on page 1, (15, 4) on page 2 and (25, 4) on no page.
        CurrentPageRects() = {PageRect{}, PageRect{0, 0, 10, 8}, PageRect{10, 0, 20, 8}};
        EnableDocumentCommands(true);
    }
    // Opens the menu at (x, y) and picks the action whose id is `pick` (0: none).
    QStringList Open(double x, double y, int32_t pick)
    {
        QStringList shown;
        // Takes the place of running the menu: it lists the ids of visible, non-separator actions
        // and returns the action whose data equals `pick`. A nullptr return means nothing was
        // chosen.
        ContextMenuOverride() = [&](QMenu &menu) -> QAction * {
            QAction *chosen = nullptr;
            for (QAction *a : menu.actions()) {
                if (a->isSeparator())
                    continue;
                // Hidden actions are left out of `shown` but can still be returned as `chosen`
                // when their id matches.
                if (a->isVisible())
                    shown << QString::number(a->data().toInt());
                if (a->data().toInt() == pick)
                    chosen = a;
            }
            return chosen;
        };
        ShowCanvasContextMenu(x, y);
        return shown;
    }
};

TEST_F(ContextMenuWindow, RulerEntriesOnlyOnAPageWithARulerShown)
{
    EXPECT_EQ(PageNumberAt(15, 4), 2);
    EXPECT_EQ(PageNumberAt(25, 4), 0);
    // With no ruler inserts registered, even a click on page 1 offers no 145.
    EXPECT_FALSE(Open(5, 4, 0).contains("145"));
    // The page ruler is hidden, the floor-plan ruler shown.
    engine::Document &doc = ProjectDocument();
    // Two block references are placed at (3, 3); the first is hidden, so only the second counts as
    // a shown ruler.
    auto *page = engine::figure_cast<engine::InsertFigure>(
        doc.AddBlockReference(QStringLiteral("RULER0"), QPointF(3, 3)));
    auto *floorPlan = engine::figure_cast<engine::InsertFigure>(
        doc.AddBlockReference(QStringLiteral("RULER1"), QPointF(3, 3)));
    ASSERT_TRUE(page && floorPlan);
    page->setHighLight(engine::DisplayState::Hidden);
    RulerInserts() = {ProjectFigureRef(page), ProjectFigureRef(floorPlan)};
    // Clears the ruler list when the test ends, so other tests start with no rulers.
    const testsupport::ScopeExit forget{[] { RulerInserts() = {}; }};
    EXPECT_FALSE(Open(25, 4, 0).contains("145")); // off any page
    // Choosing 145 on page 2 moves the shown ruler to (width, 0), where width is the paper work
    // width of the tree's current category.
    const QStringList shown = Open(15, 4, 145);
    EXPECT_TRUE(shown.contains("145"));
    // The visible ruler goes to the second page's edge; the hidden one stays.
    const double width =
        PageWorkSize(CurrentTreeSelection().Category, PageSize::Paper, PageSize::Width);
    EXPECT_EQ(floorPlan->InsertionPoint(), QPointF(width, 0));
    EXPECT_EQ(page->InsertionPoint(), QPointF(3, 3));
}

TEST_F(ContextMenuWindow, EntriesRunThroughTheMainHandlersGate)
{
    Open(5, 4, 141); // always enabled
    EXPECT_EQ(ran, (std::vector<int32_t>{141}));
    ran.clear();
    // Cut is disabled with nothing selected: choosing it runs nothing.
    Open(5, 4, 128);
    EXPECT_TRUE(ran.empty());
    // With the Edit menu disabled no menu opens at all.
    w.commandbarMainMenu->SetEnabled(2, false);
    EXPECT_TRUE(Open(5, 4, 141).isEmpty());
    EXPECT_TRUE(ran.empty());
}

} // namespace
