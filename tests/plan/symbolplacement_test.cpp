// Placing library symbols over a real canvas: the cursor follows the pointer on the overlay and
// never enters the plan; each click places one copy with its whole Label, one undo step each.
#include "canvas/canvasinput.h"
#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "core/globals.h"
#include "core/settings.h"
#include "document/categorylayers.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "editing/undohistory.h"
#include "plan/circuits.h"
#include "plan/symbolplacement.h"
#include "plan/wallsnaptable.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "support/fakemainwindow.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Library name shared by the cache file written below and by every Start(); the cache is saved as
// this name followed by "_cache.vdf", the same path AMissingCacheDrawingMakesNothing deletes.
const QString Library = QStringLiteral("1_4_1_Receptacles");

// The cache drawing of a fixture library: a fixed receptacle whose name holds a "." and a
// dynamic door whose jambs follow the wall and whose leaf follows the width.
void WriteCache(const QString &folder)
{
    engine::Document doc;
    // The "." in this block name is there on purpose: the placed copies' block is expected as
    // "Dup_lex", so the name is changed on import.
    engine::Block *fixed = doc.Blocks().Add("Dup.lex");
    auto circle = std::make_unique<engine::CircleFigure>();
    circle->setCenterPoint({3, 3});
    circle->setRadius(2);
    fixed->Figures().Add(std::move(circle));
    auto text = std::make_unique<engine::LineFigure>();
    text->setStartPoint({1, 3});
    text->setEndPoint({5, 3});
    fixed->Figures().Add(std::move(text));
    engine::Block *door = doc.Blocks().Add("Door");
    auto jamb = std::make_unique<engine::LineFigure>();
    // Only the end point is set, so the jamb runs from the origin down 4.5; its URL carries a part
    // code followed by resize rules in groups of four, which the block builder applies when it
    // sizes the door.
    jamb->setEndPoint({0, -4.5});
    jamb->setUrl("1,4,0,8,-1");
    door->Figures().Add(std::move(jamb));
    auto leaf = std::make_unique<engine::LineFigure>();
    leaf->setStartPoint({0, 0});
    leaf->setEndPoint({30, 0});
    // In the groups of four read by ParseResizeRules, rule 3 against reference 0 with selector 3
    // puts the part's right end on the reference rectangle's right edge, so a door asked for at
    // width 30 gets a 30-long leaf before scaling.
    leaf->setUrl("2,3,0,3,0");
    door->Figures().Add(std::move(leaf));
    ASSERT_TRUE(doc.Save(folder + "/" + Library + "_cache.vdf").ok());
}

// Every test runs against the single shared project document and a real DrawingView, with the
// program's global slots filled as the program fills them and restored by the ScopedOverride
// members.
class SymbolPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Globals().LibrariesFolder = m_home.path() + "/Libraries";
        QDir().mkpath(Globals().LibrariesFolder);
        WriteCache(Globals().LibrariesFolder);
        InitializeWallSnapTable();
        // Every expected size in the tests is this factor times the drawn size: Xscale 0.5, a
        // 30-wide door 15 wide, a 36 by 6.5 door 18 by 3.25.
        CurrentProjectInfo().ScaleFactor = 0.5;
        CurrentVersionInfo().EDITLOCKLEVEL = 2;
        ResetUndoHistory();
        ProjectDocument().New();
        ProjectDocument().setModified(false);
        // The view draws the shared project document, so figures the placement adds are the ones
        // Inserts() finds; the centre and size below keep the tests' points, between 10 and 75,
        // inside the 800 by 600 widget.
        m_view = std::make_unique<engine::DrawingView>(SharedProjectDocument());
        m_view->resize(800, 600);
        m_view->show();
        m_view->setViewCenter({50, 50});
        m_view->setViewSize(100);
        SetCanvasView(m_view.get());
        // A click beside any figure would start a rubber band that waits for the release a
        // test's click has not sent yet: the band ends where it starts.
        ConnectCanvasInputHandlers(m_view.get(), m_actions);
        // The slots as the program fills them.
        CanvasInputSlots &io = CanvasInputSeam();
        io.SymbolPlacementSelected = [] { return CurrentSymbolPlacement().Placing; };
        io.SymbolCursorFollows = [] { return SymbolPlacementUnderWay(); };
        io.MoveNewSymbol = [](const QPointF &p) { MoveNewSymbolTo(p); };
        // The click slot always passes the node "Kitchen"; SymbolsCountOnlyInCircuitsThatExist
        // calls AddNewSymbol itself to place a symbol on another node.
        io.AddNewSymbol = [](const QPointF &p) { AddNewSymbol(p.x(), p.y(), "Kitchen"); };
        DrawingToolSeam().RemoveSymbolCursor = RemoveSymbolCursor;
        m_window.TreeNodeText = QStringLiteral("Kitchen");
        // Messages are collected instead of shown and answered with 1, so a test can compare the
        // texts, such as "Error Reading Library".
        SymbolPlacementOverride().Message = [this](const QString &, int32_t, const QString &t) {
            Messages << t;
            return 1;
        };
    }
    void TearDown() override
    {
        RemoveSymbolCursor();
        // The registered canvas view is cleared before the view it points at is destroyed on the
        // next line, so nothing is left holding a dangling pointer.
        SetCanvasView(nullptr);
        m_view.reset();
        ProjectDocument().New();
        ResetUndoHistory();
    }
    // The pop-up's choice of a symbol, then its start at (x, y).
    void Start(const QString &block, bool dynamic, double first = 0, double second = 0,
               double percent = 0, double rotation = 0, int32_t itemType = 1,
               int32_t subItemType = 2)
    {
        SymbolPlacementState &s = CurrentSymbolPlacement();
        // Cleared first so nothing from an earlier Start leaks into this choice;
        // ANewChoiceReplacesTheCursorOfTheLastOne calls Start twice in one test.
        s = SymbolPlacementState{};
        s.LibraryName = Library;
        s.MainCategory = 1;
        s.SubCategory = dynamic ? 1 : 4;
        // A dynamic symbol ignores the itemType argument and is always type 3; the receptacle
        // takes the caller's types, which the wall test sets to 2 and 1.
        s.ItemType = dynamic ? 3 : itemType;
        s.SubItemType = subItemType;
        s.BlockName = block;
        s.Description = dynamic ? " Interior Door " : " Duplex Receptacle ";
        s.CategoryText = "Receptacles";
        s.LibraryText = "lib text";
        s.IsDynamic = dynamic ? 1 : 0;
        s.BitNumber = 1;
        s.InteractType = 1;
        s.SubLibraryIndex = 3;
        s.FirstValue = first;
        s.SecondValue = second;
        s.SymbolVersion = 2;
        s.Placing = true;
        BeginSymbolPlacement(s, 10, 10, 1, rotation, percent);
        // false shows the cursor at the pointer; ZoomAndPanKeepTheCursor passes true to take it
        // off before the view changes.
        MoveNewSymbol(false);
    }
    void MoveTo(const QPointF &p)
    {
        // The world point is turned into whole pixels before the move, so the cursor receives a
        // rounded point, not p itself.
        QTest::mouseMove(m_view.get(), m_view->worldToPixel(p).toPoint());
    }
    QPointF Snapped(const QPointF &p) const
    {
        // The world point the view gives back for the rounded pixel of p; positions are compared
        // with this, since a point such as (61.5, 42.25) need not fall on a whole pixel.
        return m_view->pixelToWorld(m_view->worldToPixel(p).toPoint());
    }
    void ClickAt(const QPointF &p, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(m_view.get(), b, {}, m_view->worldToPixel(p).toPoint());
    }
    static QPointF LowerLeft(const engine::Figure &f)
    {
        const QRectF box = f.GetBoundingBox();
        // QRectF's top() is its smallest y, so this is the corner with the smallest x and y, the
        // corner tests compare with the pointer's point.
        return {box.left(), box.top()};
    }
    // In the document's figure order, so back() and placed[1] are the latest copy placed in a
    // test.
    static std::vector<engine::InsertFigure *> Inserts()
    {
        std::vector<engine::InsertFigure *> list;
        for (const auto &f : ProjectDocument().Figures())
            if (auto *i = engine::figure_cast<engine::InsertFigure>(f.get()))
                list.push_back(i);
        return list;
    }
    // A wall of the plan from `start` along x, its right-hand face at y = start.y().
    static engine::Figure *AddWall(QPointF start, double length, double thickness)
    {
        auto w = std::make_unique<engine::PolylineFigure>();
        // A closed rectangle from start, first along x, then thickness along y: AddWall({20, 50},
        // 60, 3) spans x 20 to 80 and y 50 to 53.
        w->setVertexList(
            QPolygonF({start, start + QPointF(length, 0), start + QPointF(length, thickness),
                       start + QPointF(0, thickness), start}));
        w->setClosed(true);
        w->setLayerName("WALLS");
        // The label holds the sizes divided by 0.5, the ScaleFactor set in SetUp: a 60-long,
        // 3-thick wall is written with thickness 6 and length 120.
        w->setLabel(QStringLiteral("1,1,1,1,,,,,0,,%1,%2").arg(thickness / 0.5).arg(length / 0.5));
        ProjectDocument().Layers().Add("WALLS");
        return ProjectDocument().AddFigure(std::move(w));
    }
    // The walls, not the doors set into them (on the same layer).
    static int Walls()
    {
        int n = 0;
        for (const auto &f : ProjectDocument().Figures())
            n += f->LayerName() == "WALLS" && f->kind() == engine::ObjectKind::Polyline;
        return n;
    }
    static bool TempBlockAnywhere()
    {
        // The cursor's block lives in the cursor's own document; this checks that the project
        // document never receives it.
        return ProjectDocument().Blocks().FindName("_temp_cursor_symbol") != nullptr;
    }

    testsupport::ScopedHome m_home;
    // Members are destroyed in reverse order, after TearDown has run, so these overrides outlive
    // the view reset there.
    testsupport::ScopedOverride<GlobalValues> m_globals{Globals()};
    testsupport::ScopedOverride<ProgramSettings> m_settings{Settings()};
    testsupport::ScopedOverride<ProjectInfo> m_info{CurrentProjectInfo()};
    testsupport::ScopedOverride<VersionInfo> m_version{CurrentVersionInfo()};
    testsupport::ScopedOverride<CanvasInputSlots> m_io{CanvasInputSeam()};
    testsupport::FakeMainWindow m_window;
    testsupport::ScopedOverride<DrawingToolSlots> m_tools{DrawingToolSeam()};
    // The recount the program hangs on every undo step, which counts a placed symbol.
    testsupport::ScopedOverride<UndoRestoreSlots> m_undo{
        UndoRestoreSeam(), UndoRestoreSlots{{}, {RecountCircuitsAfterStep}}};
    testsupport::ScopedOverride<SymbolPlacementSlots> m_hooks{SymbolPlacementSeam()};
    testsupport::ScopedOverride<SymbolPlacementOverrides> m_hooksOverrides{
        SymbolPlacementOverride()};
    testsupport::ScopedOverride<SymbolPlacementState> m_state{CurrentSymbolPlacement()};
    std::unique_ptr<engine::DrawingView> m_view;
    QStringList Messages;
    struct StillBand : CanvasViewActions
    {
        // Returning the start point makes every rubber band empty, so a left click away from
        // figures returns at once instead of waiting.
        QPointF DrawRubberBand(const QPointF &from) override { return from; }
    } m_actions;
};

} // namespace

TEST_F(SymbolPlacementTest, TheCursorFollowsThePointerWithoutTouchingThePlan)
{
    // Taken before Start so the final check proves placing the cursor made no edit at all.
    const quint64 revision = ProjectDocument().revision();
    Start("Dup.lex", false);
    MoveTo({10, 10});
    QApplication::processEvents();
    // Counted once the first move has settled; the later moves must not add to it.
    const quint64 renders = m_view->RenderCount();
    ASSERT_TRUE(SymbolPlacementUnderWay());
    engine::InsertFigure *cursor = SymbolCursor();
    ASSERT_NE(cursor, nullptr);
    // The cursor belongs to a separate document, which is why the project document stays empty.
    EXPECT_NE(cursor->document(), &ProjectDocument());
    for (QPointF p : {QPointF(20, 30), QPointF(61.5, 42.25), QPointF(35, 70)}) {
        MoveTo(p);
        QApplication::processEvents();
        const QPointF at = Snapped(p);
        EXPECT_NEAR(LowerLeft(*cursor).x(), at.x(), 1e-9);
        EXPECT_NEAR(LowerLeft(*cursor).y(), at.y(), 1e-9);
        EXPECT_TRUE(CrosshairCursor().drawn);
    }
    // The cursor is a block reference of its own document, drawn on the overlay.
    EXPECT_EQ(m_view->overlay().count(), 3); // cursor, two crosshair lines
    EXPECT_EQ(cursor->Xscale(), 0.5);
    EXPECT_EQ(ProjectDocument().Figures().count(), 0);
    EXPECT_FALSE(TempBlockAnywhere());
    EXPECT_EQ(ProjectDocument().revision(), revision);
    EXPECT_FALSE(ProjectDocument().modified());
    EXPECT_EQ(m_view->RenderCount(), renders); // the plan's picture is never drawn again
}

TEST_F(SymbolPlacementTest, EachClickPlacesOneCopyWithTheCursorsLabel)
{
    Start("Dup.lex", false);
    // Read before any click: every placed copy must carry exactly this text.
    const QString label = SymbolCursor()->Label();
    const QStringList fields = label.split(',');
    // Field 13 shows the description without the spaces Start put round it, and field 17 holds
    // "Kitchen", the fake window's node text, since no click has yet run.
    ASSERT_EQ(fields.size(), 19);
    const QStringList expected{"1",
                               "4",
                               "1",
                               "2",
                               "1",
                               "1",
                               "1",
                               "2",
                               "0",
                               "100",
                               "0",
                               "0",
                               "Duplex Receptacle",
                               "Receptacles",
                               "0",
                               "lib text",
                               "Kitchen",
                               "0",
                               ""};
    EXPECT_EQ(fields, expected);
    ClickAt({20, 20});
    ClickAt({40, 25});
    const auto placed = Inserts();
    ASSERT_EQ(placed.size(), 2u);
    for (engine::InsertFigure *i : placed) {
        EXPECT_EQ(i->Label(), label);
        EXPECT_EQ(i->BlockName(), "Dup_lex"); // imported and named alike
        EXPECT_EQ(i->LayerName(), GetCategoryLayerName(1, 4));
        EXPECT_EQ(i->Xscale(), 0.5);
        EXPECT_TRUE(i->GetBoundingBox().isValid());
    }
    EXPECT_NEAR(LowerLeft(*placed[1]).x(), Snapped({40, 25}).x(), 1e-9);
    int blocks = 0;
    // Case-insensitive, so any import of the symbol under a changed case would also be counted;
    // both clicks must share the one block.
    for (const auto &b : ProjectDocument().Blocks())
        blocks += b->name().startsWith("Dup", Qt::CaseInsensitive);
    EXPECT_EQ(blocks, 1);
    EXPECT_TRUE(SymbolPlacementUnderWay()); // placing goes on
    // One undo step per click, named after the symbol; undo and redo take one copy each.
    ASSERT_EQ(UndoHistory().Steps.size(), 4u);
    EXPECT_TRUE(UndoHistory().Steps[0].Caption.startsWith("Add Duplex Receptacle"));
    // Going by the counts that follow, the second argument 0 undoes and 1 redoes the named step:
    // undoing 2 then 1 leaves one and then no copy, and redoing 1 then 2 brings both back.
    UndoRedo(2, 0);
    EXPECT_EQ(Inserts().size(), 1u);
    UndoRedo(1, 0);
    EXPECT_EQ(Inserts().size(), 0u);
    UndoRedo(1, 1);
    UndoRedo(2, 1);
    EXPECT_EQ(Inserts().size(), 2u);
}

TEST_F(SymbolPlacementTest, TurnsAndScalesCarryIntoThePlacedCopies)
{
    // A percent of 150 multiplies the 0.5 scale factor: 0.5 times 1.5 gives the Xscale 0.75, while
    // the label keeps 150 and 0.5 in separate fields.
    Start("Dup.lex", false, 0, 0, 150);
    engine::InsertFigure *cursor = SymbolCursor();
    EXPECT_EQ(GetLabelField(*cursor, LabelField::SymbolScalePercent), "150");
    EXPECT_EQ(GetLabelField(*cursor, LabelField::BlockScaleOrHatchScale), "0.5");
    EXPECT_DOUBLE_EQ(cursor->Xscale(), 0.75);
    MoveTo({30, 30});
    struct Case
    {
        double step, degrees;
    } cases[] = {{90, 90}, {90, 180}, {-45, 135}};
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(RotateSymbolCursor(c.step), c.degrees);
        EXPECT_NEAR(GetLabelValue(*cursor, LabelField::Angle), c.degrees * M_PI / 180, 1e-12);
        EXPECT_NEAR(LowerLeft(*cursor).x(), CrosshairCursor().x, 1e-9); // kept at the crosshair
        EXPECT_EQ(Globals().SymbolInsertDefaults[4].Angle, c.degrees);  // kept for the next one
    }
    ClickAt({30, 30});
    ASSERT_EQ(Inserts().size(), 1u);
    EXPECT_NEAR(Inserts()[0]->Rotation(), 135 * M_PI / 180, 1e-12);
    EXPECT_DOUBLE_EQ(Inserts()[0]->Xscale(), 0.75);
    EXPECT_EQ(GetLabelField(*Inserts()[0], LabelField::SymbolScalePercent), "150");
}

TEST_F(SymbolPlacementTest, DynamicSymbolsGetOneBlockPerSize)
{
    struct Size
    {
        double thickness, width;
        const char *block;
    } sizes[] = {{6.5, 36, "Door(6_5x36)"}, {4.5, 30, "Door(4_5x30)"}, {6.5, 36, "Door(6_5x36)"}};
    for (const Size &s : sizes) {
        Start("Door", true, s.thickness, s.width);
        EXPECT_NEAR(SymbolCursor()->GetBoundingBox().width(), s.width * 0.5, 1e-9);
        ClickAt({20, 20});
        // Ends this placement so the next Start begins fresh, and the copy just placed is the last
        // insert.
        RemoveSymbolCursor();
        const engine::InsertFigure *last = Inserts().back();
        EXPECT_EQ(last->BlockName(), s.block);
        const QRectF box = last->GetBoundingBox();
        EXPECT_NEAR(box.width(), s.width * 0.5, 1e-9) << s.block;
        EXPECT_NEAR(box.height(), s.thickness * 0.5, 1e-9) << s.block;
    }
    EXPECT_TRUE(ProjectDocument().Blocks().FindName("Door(6_5x36)"));
    EXPECT_TRUE(ProjectDocument().Blocks().FindName("Door(4_5x30)"));
    EXPECT_EQ(Inserts().size(), 3u);
}

TEST_F(SymbolPlacementTest, EndingThePlacementLeavesOnlyThePlacedSymbols)
{
    // NoButton stands for ending without a click, through RemoveSymbolCursor.
    for (Qt::MouseButton end : {Qt::RightButton, Qt::NoButton}) {
        ProjectDocument().setModified(false);
        Start("Dup.lex", false);
        MoveTo({25, 25});
        if (end == Qt::RightButton)
            ClickAt({25, 25}, Qt::RightButton);
        else
            RemoveSymbolCursor(); // Esc, another command, a tree node chosen
        EXPECT_FALSE(SymbolPlacementUnderWay());
        EXPECT_EQ(SymbolCursor(), nullptr);
        EXPECT_FALSE(CurrentSymbolPlacement().Placing);
        // Start set this to 3; ending the placement puts it back to 0.
        EXPECT_EQ(CurrentSymbolPlacement().SubLibraryIndex, 0);
        EXPECT_FALSE(TempBlockAnywhere());
        EXPECT_FALSE(ProjectDocument().modified());
        // The crosshair only; a right click ends the tool, which takes it off until the next move.
        EXPECT_EQ(m_view->overlay().count(), end == Qt::RightButton ? 0 : 2);
        EXPECT_EQ(Inserts().size(), 0u);
    }
}

TEST_F(SymbolPlacementTest, ANewChoiceReplacesTheCursorOfTheLastOne)
{
    Start("Dup.lex", false);
    MoveTo({30, 30});
    // No RemoveSymbolCursor between the two Starts: the overlay count of 3 shows the receptacle's
    // cursor was taken off, and the width 15 is the 30-wide door at 0.5.
    Start("Door", true, 4.5, 30); // chosen in the pop-up while the receptacle still follows
    MoveTo({40, 30});
    QApplication::processEvents();
    EXPECT_EQ(m_view->overlay().count(), 3);
    EXPECT_EQ(SymbolCursor()->BlockName(), "_temp_cursor_symbol");
    EXPECT_NEAR(SymbolCursor()->GetBoundingBox().width(), 15, 1e-9);
}

TEST_F(SymbolPlacementTest, AHeldPlusOrMinusKeyKeepsTheCursorStill)
{
    Start("Dup.lex", false);
    MoveTo({30, 30});
    const QPointF before = LowerLeft(*SymbolCursor());
    for (int32_t key : {107, 109, 187, 189}) { // numeric pad + and -, main = and -
        SetHeldKey(key, true);
        MoveTo({60, 45});
        SetHeldKey(key, false);
        // Compared exactly: while the key is held the cursor must not move at all, not merely move
        // less.
        EXPECT_EQ(LowerLeft(*SymbolCursor()), before) << key;
    }
    MoveTo({70, 50}); // released: it follows again
    // With the key released, the same kind of move shifts the cursor again.
    EXPECT_NE(LowerLeft(*SymbolCursor()), before);
}

TEST_F(SymbolPlacementTest, SymbolsCountOnlyInCircuitsThatExist)
{
    engine::Document &doc = ProjectDocument();
    // The circuit property object for category 4 is made before the circuit itself; only "Kitchen"
    // exists, so the two clicks count there.
    CreatePropertyObject(doc, GetCircuitPropertiesId(4));
    AddCircuit(doc, 4, "Kitchen", "", false);
    Start("Dup.lex", false);
    ClickAt({20, 20}); // the tree's node: "Kitchen"
    ClickAt({30, 20});
    // A node that names no circuit: its symbol is counted nowhere and makes no circuit. The
    // symbol carries the node it was chosen on, as the program places it.
    m_window.TreeNodeText = QStringLiteral("Nowhere");
    Start("Dup.lex", false);
    AddNewSymbol(40, 20, "Nowhere");
    CircuitRecord record;
    ASSERT_TRUE(ReadCircuitRecord(doc, 4, "Kitchen", record));
    // Two from the clicks; the symbol placed on "Nowhere" adds nothing, yet the three inserts show
    // it was placed.
    EXPECT_EQ(record.SymbolCount, 2);
    EXPECT_EQ(FindCircuitIndex(doc, 4, "Nowhere"), -1); // no circuit made for it
    EXPECT_EQ(CountCircuitsInCategory(doc, 4), 1);
    EXPECT_EQ(Inserts().size(), 3u);
}

TEST_F(SymbolPlacementTest, ZoomAndPanKeepTheCursor)
{
    Start("Dup.lex", false);
    MoveTo({30, 30});
    MoveNewSymbol(true); // off before the view changes
    m_view->ZoomScale(2);
    MoveNewSymbol(false); // back at the pointer
    EXPECT_TRUE(SymbolPlacementUnderWay());
    EXPECT_TRUE(CurrentSymbolPlacement().CursorDrawn);
    // The pointer's point after the zoom; the cursor must sit there, not at its point before the
    // zoom.
    const QPointF at = m_view->CursorPoint();
    EXPECT_NEAR(LowerLeft(*SymbolCursor()).x(), at.x(), 1e-9);
    EXPECT_EQ(m_view->overlay().count(), 3);
}

TEST_F(SymbolPlacementTest, AMissingCacheDrawingMakesNothing)
{
    QFile::remove(Globals().LibrariesFolder + "/" + Library + "_cache.vdf");
    Start("Dup.lex", false);
    EXPECT_EQ(Messages, QStringList{"Error Reading Library"});
    EXPECT_FALSE(SymbolPlacementUnderWay());
    EXPECT_EQ(SymbolCursor(), nullptr);
    ClickAt({20, 20});
    EXPECT_EQ(ProjectDocument().Figures().count(), 0);
    // Only the reserved blocks remain: the failed start imported nothing, and the later click
    // placed nothing.
    EXPECT_EQ(ProjectDocument().Blocks().count(), engine::BlockTable::ReservedCount);
    Messages.clear();
    Start("No Such Symbol", false); // a block the library lacks
    EXPECT_EQ(Messages, QStringList{"Error Reading Library"});
    EXPECT_FALSE(SymbolPlacementUnderWay());
}

TEST_F(SymbolPlacementTest, TheCursorTurnsToEachFaceOfAnInteriorWall)
{
    // The wall snap table is replaced for this test only and filled with its defaults.
    testsupport::ScopedOverride<std::vector<WallSnapInfo>> table{WallSnapTable()};
    FillDefaultWallSnapTable();
    Settings().AutoRotateObjectsToWall = true;
    AddWall({20, 50}, 60, 3);                  // faces at y 50 and 53
    Start("Dup.lex", false, 0, 0, 0, 0, 2, 1); // a receptacle: turns to one wall
    engine::InsertFigure *cursor = SymbolCursor();
    ASSERT_NE(cursor, nullptr);
    // The cursor is turned where it stands before it follows the pointer: two steps each.
    const auto hover = [this](QPointF p) {
        MoveTo(p);
        MoveTo(p + QPointF(0.5, 0));
    };
    // At y 46.5 the pointer is below the wall's face at y 50; at 54 it is above the face at 53.
    hover({40, 46.5}); // below the wall
    const double below = cursor->Rotation();
    hover({40, 54}); // across the wall, above it
    const double above = cursor->Rotation();
    // std::remainder folds the difference into -π to π, so a turn of π either way gives π after
    // abs: with below 0 and above π the value is π.
    EXPECT_NEAR(std::abs(std::remainder(above - below, 2 * M_PI)), M_PI, 1e-6)
        << "below " << below << ", above " << above;
    hover({40, 46.5});
    // Back below the wall, the cursor's angle is the first one again, up to a whole turn.
    EXPECT_NEAR(std::remainder(cursor->Rotation() - below, 2 * M_PI), 0, 1e-6);
}

TEST_F(SymbolPlacementTest, ADoorPlacedWithShiftStaysPutButStillCutsItsWall)
{
    testsupport::ScopedOverride<std::vector<WallSnapInfo>> table{WallSnapTable()};
    FillDefaultWallSnapTable();
    Settings().AutoRotateObjectsToWall = true;
    Settings().AutoSpaceObjectsFromWall = true;
    for (const bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift held" : "no Shift");
        // Each pass starts from a new document, so the wall is uncut and no door is left from the
        // pass before.
        ProjectDocument().New();
        AddWall({20, 50}, 60, 3);
        Start("Door", true, 4.5, 30);
        SetHeldKey(16, shift);
        // y 50.5 lies between the faces at 50 and 53, inside the wall, so the door is placed into
        // it.
        MoveTo({40, 50.5});
        ClickAt({40, 50.5});
        SetHeldKey(16, false);
        ASSERT_EQ(Inserts().size(), 1u);
        EXPECT_GT(Walls(), 1) << "the wall is cut at the door";
        if (shift) {
            // With the key held the copy lands on the pointer's own snapped point, yet the count
            // above still shows the wall was cut.
            EXPECT_NEAR(LowerLeft(*Inserts()[0]).x(), Snapped({40, 50.5}).x(), 1e-9);
            EXPECT_NEAR(LowerLeft(*Inserts()[0]).y(), Snapped({40, 50.5}).y(), 1e-9);
        }
        RemoveSymbolCursor();
    }
}
