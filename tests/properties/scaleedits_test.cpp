// Scaling from the panel: a slider drag is one step, a typed scale one step, the base scale a
// symbol keeps, the scale reference, bulges of arcs and sweeping wires, and the two scaling
// routines.
#include "editfixture.h"
#include "platform/helper/klvdll.h"
#include "properties/scaleedits.h"

using namespace edittest;

// Exercises the panel's scaling edits on figures made by the shared edit fixture, checking
// geometry, label fields and undo steps after each call. The slider test depends on order: values
// applied during a drag hold the undo state at 1 until ScaleSliderReleased returns it to 0, and
// the whole drag must end as one Scale step. The bulge and headroom tests work through the working
// selection by name once select has filled it.
class ScaleEdits : public EditTest
{
};

TEST_F(ScaleEdits, ADragIsOneStepFromFirstChangeToRelease)
{
    auto *s = Symbol(0);
    s->setXscale(2);
    s->setYscale(2);
    select({s});
    const QByteArray before = Saved();
    // Each value is a percentage of the scale held when the drag began: the last, 150, of the base
    // 2 gives 3.
    for (int v : {110, 120, 130, 150})
        ApplyScaleSliderValue(v);
    EXPECT_EQ(ScaleSliderUndoState(), 1);
    ScaleSliderReleased();
    EXPECT_EQ(ScaleSliderUndoState(), 0);
    EXPECT_DOUBLE_EQ(s->Xscale(), 3) << "the base scale 2 stored first, then 150 percent of it";
    EXPECT_EQ(GetDelimitedField(s->Label(), 18, QStringLiteral(",")), "2");
    // The whole drag, four values and the release, is one undoable step captioned Scale.
    ExpectOneStep(QStringLiteral("Scale"), before);
    // A typed scale is refused outside the slider's range and changes nothing.
    const EntryCheck refused = ApplyTypedScale(1200, 10, 1000);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "Valid percentage values are from 10 to 1000");
    EXPECT_EQ(UndoableStepCount(), 1);
}

TEST_F(ScaleEdits, ScaleReferenceGoesToItsFieldByKind)
{
    auto *r = Rect();
    auto *block = Symbol(5);
    block->setLabel(QStringLiteral("1,0,10101,0,0,0,0,0,0,100,,0,Smart Block"));
    select({r, block});
    // The reference goes to field 12 of the rectangle's label but to field 15 of the block's,
    // leaving the block's field 12 at 0.
    ApplyScaleReference(1);
    EXPECT_EQ(GetDelimitedField(r->Label(), 12, QStringLiteral(",")), "1");
    EXPECT_EQ(GetDelimitedField(block->Label(), 15, QStringLiteral(",")), "1");
    EXPECT_EQ(GetDelimitedField(block->Label(), 12, QStringLiteral(",")), "0");
    // Both figures change in one step with a group caption.
    EXPECT_TRUE(UndoStepCaptionText().startsWith("Group Scale Type Change"));
}

TEST_F(ScaleEdits, BulgesChangeOnlyArcsAndSweepingWiresAtOneSegment)
{
    auto *arc = Arc(0.1);
    auto *wire = Add<engine::PolylineFigure>(2, QStringLiteral("1,4,254,3,1,0,0,0,0,0,0,0,Wire"));
    wire->appendVertex({0, 0}, 0.2);
    wire->appendVertex({5, 0});
    auto *polyline =
        Add<engine::PolylineFigure>(2, QStringLiteral("1,0,-2,0,1,0,0,0,0,0,0,0,Poly"));
    polyline->appendVertex({0, 0}, 0.3);
    polyline->appendVertex({5, 0}, 0.4);
    polyline->appendVertex({5, 5});
    auto *straight =
        Add<engine::PolylineFigure>(2, QStringLiteral("1,4,254,2,1,0,0,0,0,0,0,0,Wire"));
    straight->appendVertex({0, 0});
    straight->appendVertex({5, 0});
    // Of the four figures only the arc and the wire with a bulged first segment change, so 2 is
    // returned; the three-vertex polyline and the straight wire keep their bulges.
    select({polyline, arc, wire, straight});
    EXPECT_DOUBLE_EQ(GetSelectionBulge(WorkingSelectionName), 0.1) << "read where it is set";
    EXPECT_EQ(SetSelectionBulge(0.5, WorkingSelectionName), 2);
    EXPECT_DOUBLE_EQ(arc->GetBulge(BulgeSegment), 0.5);
    EXPECT_DOUBLE_EQ(wire->GetBulge(BulgeSegment), 0.5);
    EXPECT_DOUBLE_EQ(polyline->GetBulge(0), 0.3);
    EXPECT_DOUBLE_EQ(polyline->GetBulge(1), 0.4);
    EXPECT_DOUBLE_EQ(straight->GetBulge(0), 0);
    EXPECT_DOUBLE_EQ(GetSelectionBulge(WorkingSelectionName), 0.5);
    select({polyline});
    // With only the polyline selected there is no bulge to read, and -1 comes back.
    EXPECT_EQ(GetSelectionBulge(WorkingSelectionName), -1);
}

TEST_F(ScaleEdits, HeadroomAndScalingAboutTheCentre)
{
    // An unknown selection name returns the limit unchanged, while an empty working selection
    // returns 0.
    EXPECT_EQ(GetScaleHeadroom(QStringLiteral("missing"), true, 10), 10);
    EXPECT_EQ(GetScaleHeadroom(WorkingSelectionName, true, 10), 0);
    auto *a = Symbol(0), *b = Symbol(5);
    a->setXscale(2);
    b->setXscale(7);
    select({a, b});
    // With scales 2 and 7 and an upper limit of 10, 3 is left, the limit less the larger scale.
    EXPECT_DOUBLE_EQ(GetScaleHeadroom(WorkingSelectionName, true, 10), 3);
    EXPECT_DOUBLE_EQ(GetScaleHeadroom(WorkingSelectionName, false, 0.1), 0.1);
    EXPECT_DOUBLE_EQ(GetScaleHeadroom(WorkingSelectionName, false, 5), 3);

    auto *r = Rect(2);
    const QPointF centre = r->GetBoundingBox().center();
    // The rectangle doubles to 8 by 4 about its centre, so it began at 4 by 2 and its centre stays
    // put.
    ScaleFigureAboutCentre(r, 2);
    EXPECT_DOUBLE_EQ(r->width(), 8);
    EXPECT_DOUBLE_EQ(r->height(), 4);
    EXPECT_EQ(r->GetBoundingBox().center(), centre);
    auto *c = Add<engine::CircleFigure>(5, QStringLiteral("1,0,-4"));
    c->setCenterPoint({3, 3});
    c->setRadius(1);
    // The circle's radius doubles from 1 to 2 while its centre stays at (3, 3).
    ScaleFigureAboutCentre(c, 2);
    EXPECT_DOUBLE_EQ(c->Radius(), 2);
    EXPECT_EQ(c->CenterPoint(), QPointF(3, 3));
    // line holds the new arc's record before scaling; the arc is the last figure, and the
    // comparison after shows its record unchanged.
    const QByteArray line = Arc()->record().data;
    ScaleFigureAboutCentre(
        static_cast<engine::Figure *>(doc().Figures().item(doc().Figures().count() - 1)), 2);
    EXPECT_EQ(doc().Figures().item(doc().Figures().count() - 1)->record().data, line);
}
