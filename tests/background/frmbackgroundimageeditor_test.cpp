// The Background Image Editor driven with the mouse and keys on a project with a background:
// what it opens with, each tool button's geometry, held buttons, dragging, grips, Ctrl+R, the
// labels, the display areas, Remove + Ok, and a Cancel that leaves the project as it was.
#include "background/frmbackgroundimageeditor.h"
#include "background/imageeditorgeometry.h"
#include "core/registry.h"
#include "editorfixture.h"
#include "platform/engine/view.h"
#include "support/messageanswerer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

using namespace backgroundtest;

namespace {

// Adds, for page 1, a fresh editor state and helpers that open the window and turn world points
// into view pixels.
class EditorWindowTest : public EditorProject
{
protected:
    void SetUp() override
    {
        EditorProject::SetUp();
        // Built after the project setup, because freshState reads the current page rectangles and
        // page info.
        state = freshState();
    }

    // The fixed geometry keeps pixel sizes the same from run to run. Waiting until the window is
    // exposed makes the mouse events reach a mapped view. EXPECT is used because ASSERT cannot
    // return from a function that returns a value.
    std::unique_ptr<frmBackgroundImageEditor> open()
    {
        auto editor = std::make_unique<frmBackgroundImageEditor>(state);
        editor->Setup(1);
        editor->setGeometry(40, 40, 1000, 760);
        editor->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
        return editor;
    }

    static QPoint pixel(frmBackgroundImageEditor &e, QPointF world)
    {
        // toPoint rounds to the nearest pixel, so a press can land up to half a pixel from the
        // world point.
        return e.VDPro1->worldToPixel(world).toPoint();
    }
    // The world point the view reports for the pixel nearest to `world`.
    static QPointF snapped(frmBackgroundImageEditor &e, QPointF world)
    {
        return e.VDPro1->pixelToWorld(QPointF(pixel(e, world)));
    }

    BackgroundImageEditorState state;
};

// Each axis is compared on its own, with the same tolerance.
void expectNear(QPointF a, QPointF b, double tolerance)
{
    EXPECT_NEAR(a.x(), b.x(), tolerance);
    EXPECT_NEAR(a.y(), b.y(), tolerance);
}

} // namespace

TEST_F(EditorWindowTest, OpensWithTheReferenceLockedAndTheFullSource)
{
    auto e = open();
    engine::ImageFigure *image = e->Image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->definition()->pixelWidth(), 300);
    EXPECT_EQ(image->HighLight(), engine::DisplayState::Selected);
    EXPECT_TRUE(image->ShowGrips());
    EXPECT_TRUE(state.Document->Layers().FindName(QStringLiteral("WALLS"))->Locked());
    // Every button is read right after Setup, before any input.
    EXPECT_TRUE(e->ImageIncluded);
    EXPECT_TRUE(e->Command1[0]->isEnabled());
    EXPECT_EQ(e->lblFileName->text(), QStringLiteral("plan.png"));
    EXPECT_EQ(e->lblAngle->text(), QString::fromUtf8("Angle:  30°"));
    EXPECT_TRUE(e->ctoptBackgroundImageDPI[2]->isChecked()); // "200" from the record
    EXPECT_TRUE(e->cttbBackgroundImagePosition->isEnabled());
    // ZoomButtons[3] steps back to the previous view, as the zoom test shows. With no earlier view
    // it starts disabled.
    EXPECT_FALSE(e->ZoomButtons[3]->isEnabled());
    // The first showing zooms to the extents: the whole page is in view.
    EXPECT_TRUE(e->VDPro1->visibleArea().contains(QRectF(0, 0, 8.5, 11)));
    // A press on the locked walls away from the image does nothing.
    const QPointF before = image->InsertionPoint();
    QTest::mousePress(e->VDPro1, Qt::LeftButton, {}, pixel(*e, {7, 9.8}));
    QTest::mouseMove(e->VDPro1, pixel(*e, {7.5, 10.5}));
    QTest::mouseRelease(e->VDPro1, Qt::LeftButton, {}, pixel(*e, {7.5, 10.5}));
    // Checking both the image and the wall shows that the drag moved neither the image nor the
    // locked figure.
    EXPECT_EQ(image->InsertionPoint(), before);
    EXPECT_EQ(wall->InsertionPoint(), QPointF(1, 1));
}

TEST_F(EditorWindowTest, EachToolButtonChangesTheImageAsItSays)
{
    auto e = open();
    engine::ImageFigure *image = e->Image();
    // Every row is measured against this starting placement.
    const ImagePlacement start = PlacementOf(*image);
    // The move and size buttons step by one view pixel, so the step shrinks as the view zooms in.
    const double px = e->VDPro1->PixelSize();
    const QPointF centre = PlacementBox(start).center();
    using Check = std::function<void(const ImagePlacement &)>;
    auto movedBy = [start](QPointF d) {
        return [start, d](const ImagePlacement &p) {
            expectNear(p.Insertion, start.Insertion + d, 1e-12);
            EXPECT_EQ(p.Width, start.Width);
        };
    };
    // A NaN side is not checked. The world y axis points up (Move Up adds to y), so QRectF::top(),
    // the smaller y, is the image's bottom edge.
    auto boxAt = [](double left, double right, double bottom, double top) {
        return [=](const ImagePlacement &p) {
            const QRectF box = PlacementBox(p);
            if (!std::isnan(left)) {
                EXPECT_NEAR(box.left(), left, 1e-9);
            }
            if (!std::isnan(right)) {
                EXPECT_NEAR(box.right(), right, 1e-9);
            }
            if (!std::isnan(bottom)) {
                EXPECT_NEAR(box.top(), bottom, 1e-9);
            }
            if (!std::isnan(top)) {
                EXPECT_NEAR(box.bottom(), top, 1e-9);
            }
        };
    };
    // A turn keeps the bounding box's centre where it was, so the image turns about its centre.
    auto turnedTo = [centre](double degrees) {
        return [=](const ImagePlacement &p) {
            EXPECT_NEAR(NormalizeAngle(p.Rotation), degrees, 1e-9);
            expectNear(PlacementBox(p).center(), centre, 1e-9);
        };
    };
    const double nan = std::nan("");
    struct Row
    {
        const char *name;
        QToolButton *button;
        Check check;
    };
    // Each Rotate button moves to the next multiple of its step beyond the current angle. From 30,
    // the steps 15, 22.5 and 45 all reach 45, and 90 reaches 90. Rotate 1 gives 31.
    const Row rows[] = {
        {"Move Left", e->PositionButtons[0], movedBy({-px, 0})},
        {"Move Right", e->PositionButtons[1], movedBy({px, 0})},
        {"Move Up", e->PositionButtons[2], movedBy({0, px})},
        {"Move Down", e->PositionButtons[3], movedBy({0, -px})},
        // Letter, margins 0.5: the editor's work area is 0.5 .. 8 by 0.5 .. 10.5.
        {"Lower Left", e->AlignButtons[0], boxAt(0.5, nan, 0.5, nan)},
        {"Upper Left", e->AlignButtons[1], boxAt(0.5, nan, nan, 10.5)},
        {"Upper Right", e->AlignButtons[2], boxAt(nan, 8, nan, 10.5)},
        {"Lower Right", e->AlignButtons[3], boxAt(nan, 8, 0.5, nan)},
        {"Page Centre", e->AlignButtons[4],
         [](const ImagePlacement &p) {
             expectNear(PlacementBox(p).center(), {4.25, 5.5}, 1e-9);
         }},
        {"Increase", e->SizeButtons[0],
         [&](const ImagePlacement &p) {
             EXPECT_NEAR(p.Width, start.Width + px, 1e-12);
             EXPECT_NEAR(p.Height, start.Height + px * start.Height / start.Width, 1e-12);
             EXPECT_EQ(p.Insertion, start.Insertion);
         }},
        {"Decrease", e->SizeButtons[1],
         [&](const ImagePlacement &p) { EXPECT_NEAR(p.Width, start.Width - px, 1e-12); }},
        {"Fit Width", e->SizeButtons[3],
         [&](const ImagePlacement &p) {
             EXPECT_NEAR(PlacementBox(p).width(), 7.5, 1e-9);
             EXPECT_NEAR(p.Width / p.Height, 1.5, 1e-12);
             EXPECT_EQ(p.Insertion, start.Insertion);
         }},
        {"Fit Height", e->SizeButtons[4],
         [&](const ImagePlacement &p) { EXPECT_NEAR(PlacementBox(p).height(), 10, 1e-9); }},
        {"Rotate 1", e->RotateButtons[0], turnedTo(31)},
        {"Rotate 15", e->RotateButtons[1], turnedTo(45)},
        {"Rotate 22.5", e->RotateButtons[2], turnedTo(45)},
        {"Rotate 45", e->RotateButtons[3], turnedTo(45)},
        {"Rotate 90", e->RotateButtons[4], turnedTo(90)},
        {"Rotate 180", e->RotateButtons[5], turnedTo(180)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Resetting before each click keeps the rows independent of one another.
        ApplyPlacement(*image, start);
        QTest::mouseClick(row.button, Qt::LeftButton);
        row.check(PlacementOf(*image));
        // Labels follow.
        EXPECT_EQ(e->lblAngle->text(), AngleLabelText(image));
        EXPECT_EQ(e->lblPosition[0]->text(), PositionLabelTexts(image, state.PageRectangle, {})[0]);
        EXPECT_EQ(e->lblSize[1]->text(), SizeLabelTexts(image, {})[1]);
    }

    // The other direction: back to the previous grid line.
    QTest::mouseClick(e->RotateButtons[7], Qt::LeftButton);
    EXPECT_EQ(e->RotationDirection(), -1);
    ApplyPlacement(*image, start);
    QTest::mouseClick(e->RotateButtons[4], Qt::LeftButton);
    turnedTo(0)(PlacementOf(*image));
    // The second click sets the direction forward again.
    QTest::mouseClick(e->RotateButtons[7], Qt::LeftButton);
    EXPECT_EQ(e->RotationDirection(), 1);

    // Set Degrees: in range turns to the angle; out of range says so and turns nothing.
    ApplyPlacement(*image, start);
    e->cteditBackgroundImageRotate->setText(QStringLiteral("-12.5"));
    QTest::mouseClick(e->ctcmdBackgroundImageRotateSetDegrees, Qt::LeftButton);
    turnedTo(-12.5)(PlacementOf(*image));
    e->cteditBackgroundImageRotate->setText(QStringLiteral("45"));
    // Return in the edit box applies the angle just as the button does, and the window stays open.
    QTest::keyClick(e->cteditBackgroundImageRotate, Qt::Key_Return);
    turnedTo(45)(PlacementOf(*image));
    EXPECT_TRUE(e->isVisible());
    {
        // Collects the title and text of the message the editor shows.
        MessageAnswerer answers;
        // 360 lies outside −359.99 .. 359.99, so the angle stays at 45.
        e->cteditBackgroundImageRotate->setText(QStringLiteral("360"));
        QTest::mouseClick(e->ctcmdBackgroundImageRotateSetDegrees, Qt::LeftButton);
        EXPECT_EQ(answers.Titles, QStringList{QStringLiteral("Valid Angles")});
        turnedTo(45)(PlacementOf(*image));
        ASSERT_EQ(answers.Texts.size(), 1);
        EXPECT_EQ(answers.Texts[0].trimmed().toStdString(), "Valid angles are -359.99 to 359.99.");
    }

    // Custom width and height keep the proportions; a cancel changes nothing.
    std::optional<double> answer = 3.0;
    int32_t expectedType = 22;
    testsupport::ScopedOverride<EditorMeasurementAsk> ask(
        BackgroundImageEditorMeasurementOverride(), [&](int32_t type, double initial) {
            EXPECT_EQ(type, expectedType);
            EXPECT_GT(initial, 0);
            return answer;
        });
    ApplyPlacement(*image, start);
    QTest::mouseClick(e->ctcmdBackgroundImageSetWidth, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(image->width(), 3);
    // A width of 3 at ratio 1.5 gives a height of 2. A height of 3 then gives a width of 4.5.
    EXPECT_DOUBLE_EQ(image->height(), 2);
    expectedType = 23;
    QTest::mouseClick(e->ctcmdBackgroundImageSetHeight, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(image->height(), 3);
    EXPECT_DOUBLE_EQ(image->width(), 4.5);
    // An empty answer acts as a cancel, so the width stays at 4.5.
    answer.reset();
    expectedType = 22;
    QTest::mouseClick(e->ctcmdBackgroundImageSetWidth, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(image->width(), 4.5);
}

TEST_F(EditorWindowTest, ZoomButtonsAndTheWheelStayWithinTheLimits)
{
    auto e = open();
    engine::DrawingView *v = e->VDPro1;
    const double extents = v->ViewSize();
    // One zoom in divides the view size by 1.15, and one zoom out multiplies it back.
    QTest::mouseClick(e->ZoomButtons[0], Qt::LeftButton);
    EXPECT_NEAR(v->ViewSize(), extents / 1.15, 1e-9);
    EXPECT_TRUE(e->ZoomButtons[3]->isEnabled());
    QTest::mouseClick(e->ZoomButtons[1], Qt::LeftButton);
    EXPECT_NEAR(v->ViewSize(), extents, 1e-9);
    // Previous twice returns.
    QTest::mouseClick(e->ZoomButtons[3], Qt::LeftButton);
    EXPECT_NEAR(v->ViewSize(), extents / 1.15, 1e-9);
    QTest::mouseClick(e->ZoomButtons[3], Qt::LeftButton);
    EXPECT_NEAR(v->ViewSize(), extents, 1e-9);

    // The wheel: toward the user zooms in, away zooms out.
    const QPointF at(v->width() / 2, v->height() / 2);
    auto wheel = [&](int delta) {
        QWheelEvent event(at, v->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(v, &event);
    };
    wheel(-120);
    EXPECT_NEAR(v->ViewSize(), extents / 1.15, 1e-9);
    wheel(120);
    EXPECT_NEAR(v->ViewSize(), extents, 1e-9);

    // At a limit nothing happens.
    v->setViewSize(ZoomInLimit * v->height());
    const double least = v->ViewSize();
    QTest::mouseClick(e->ZoomButtons[0], Qt::LeftButton);
    EXPECT_EQ(v->ViewSize(), least);
    v->setViewSize(ZoomOutLimit * v->height());
    const double most = v->ViewSize();
    QTest::mouseClick(e->ZoomButtons[1], Qt::LeftButton);
    EXPECT_EQ(v->ViewSize(), most);
    // ZoomButtons[2] returns to the first extents, within a relative 1e-9.
    QTest::mouseClick(e->ZoomButtons[2], Qt::LeftButton);
    EXPECT_NEAR(v->ViewSize(), extents, extents * 1e-9);
}

TEST_F(EditorWindowTest, AHeldButtonRepeatsAtAFixedPaceAndStopsOnRelease)
{
    auto e = open();
    engine::ImageFigure *image = e->Image();
    // Zoomed far in the step is tiny; the pace stays fixed all the same.
    e->VDPro1->setViewSize(0.01);
    const double px = e->VDPro1->PixelSize();
    const double x0 = image->InsertionPoint().x();
    QTest::mousePress(e->PositionButtons[1], Qt::LeftButton);
    EXPECT_NEAR(image->InsertionPoint().x() - x0, px, 1e-12); // one step at the press
    QTest::qWait(300);
    EXPECT_NEAR(image->InsertionPoint().x() - x0, px, 1e-12); // no repeat before half a second
    QTest::qWait(500);
    QTest::mouseRelease(e->PositionButtons[1], Qt::LeftButton);
    // The button is held about 0.8 s. That gives 1 step at the press, 1 at 0.5 s, then one every
    // 0.04 s for about 0.3 s, roughly 9 in all. The bounds of 3 .. 12 allow for timer jitter.
    const int steps = int(std::lround((image->InsertionPoint().x() - x0) / px));
    // 1 at the press, 1 after 0.5 s, then every 0.04 s for about 0.3 s.
    EXPECT_GE(steps, 3);
    EXPECT_LE(steps, 12);
    const double released = image->InsertionPoint().x();
    QTest::qWait(200);
    EXPECT_EQ(image->InsertionPoint().x(), released);

    // A held rotate button repeats too, and stops.
    const double r0 = NormalizeAngle(image->Rotation());
    QTest::mousePress(e->RotateButtons[4], Qt::LeftButton);
    QTest::qWait(500); // 0.35 s, then every 0.3 s
    QTest::mouseRelease(e->RotateButtons[4], Qt::LeftButton);
    const double turned = NormalizeAngle(image->Rotation());
    EXPECT_NE(turned, r0);
    // Each Rotate 90 step lands on a multiple of 90, so the remainder is exactly 0.
    EXPECT_EQ(std::fmod(turned, 90.0), 0.0);
    QTest::qWait(400);
    EXPECT_EQ(NormalizeAngle(image->Rotation()), turned);
}

TEST_F(EditorWindowTest, DraggingMovesTheImageAndShiftLocksTheAxis)
{
    auto e = open();
    engine::ImageFigure *image = e->Image();
    // The expected moves are given in pixels and scaled by px. Screen y points down, so the
    // expected y is negated.
    const double px = e->VDPro1->PixelSize();
    const QPointF centre = PlacementBox(PlacementOf(*image)).center();
    struct Drag
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        QPoint by;        // pixels
        QPointF expected; // pixels moved along x and y (screen y down)
    };
    // With Shift the move keeps only the larger axis. On a tie it keeps the horizontal one.
    const Drag drags[] = {
        {"free", {}, {30, -20}, {30, -20}},
        {"Shift, diagonal tie: horizontal", Qt::ShiftModifier, {20, 20}, {20, 0}},
        {"Shift, mostly vertical", Qt::ShiftModifier, {5, 25}, {0, 25}},
    };
    for (const Drag &d : drags) {
        SCOPED_TRACE(d.name);
        const QPointF before = image->InsertionPoint();
        // The drag starts at the image's centre, so the press hits the image body and not a grip.
        const QPoint from = pixel(*e, centre);
        QTest::mousePress(e->VDPro1, Qt::LeftButton, d.modifiers, from);
        QTest::mouseMove(e->VDPro1, from + d.by / 2);
        QTest::mouseMove(e->VDPro1, from + d.by);
        QTest::mouseRelease(e->VDPro1, Qt::LeftButton, d.modifiers, from + d.by);
        const QPointF moved = image->InsertionPoint() - before;
        EXPECT_NEAR(moved.x(), d.expected.x() * px, px * 1e-6);
        EXPECT_NEAR(moved.y(), -d.expected.y() * px, px * 1e-6);
        EXPECT_EQ(e->lblPosition[0]->text(), PositionLabelTexts(image, state.PageRectangle, {})[0]);
        EXPECT_EQ(e->lblPosition[1]->text(), PositionLabelTexts(image, state.PageRectangle, {})[1]);
    }
}

TEST_F(EditorWindowTest, EachGripOfATurnedImageKeepsTheOppositeCorner)
{
    auto e = open();
    engine::ImageFigure *image = e->Image();
    const ImagePlacement start = PlacementOf(*image);
    ASSERT_NEAR(NormalizeAngle(start.Rotation), 30, 1e-9);
    for (int grip : {0, 1}) {
        SCOPED_TRACE(grip);
        ApplyPlacement(*image, start);
        const auto corners = PlacementCorners(start);
        // Grip 0 sits on corners[0] and keeps corners[2]. Grip 1 sits on corners[2] and keeps
        // corners[0].
        const QPointF fixed = grip == 0 ? corners[2] : corners[0];
        const QPoint from = pixel(*e, grip == 0 ? corners[0] : corners[2]);
        // Outward along the turned height: the image grows.
        const QPoint to = from + (grip == 0 ? QPoint(-10, 30) : QPoint(10, -30));
        QTest::mousePress(e->VDPro1, Qt::LeftButton, {}, from);
        QTest::mouseMove(e->VDPro1, from + (to - from) / 2);
        QTest::mouseMove(e->VDPro1, to);
        // Until the release the image keeps its size; the labels show the new one.
        EXPECT_EQ(PlacementOf(*image), start);
        const QString shownWidth = e->lblSize[0]->text();
        QTest::mouseRelease(e->VDPro1, Qt::LeftButton, {}, to);
        const ImagePlacement after = PlacementOf(*image);
        const auto moved = PlacementCorners(after);
        expectNear(grip == 0 ? moved[2] : moved[0], fixed, 1e-9);
        EXPECT_GT(after.Height, start.Height);
        // A grip resize keeps the 1.5 ratio and the 30-degree turn.
        EXPECT_NEAR(after.Width / after.Height, 1.5, 1e-12);
        EXPECT_DOUBLE_EQ(after.Rotation, start.Rotation);
        EXPECT_EQ(e->lblSize[0]->text(), shownWidth);
        EXPECT_TRUE(image->ShowGrips());
    }
    // A press on a grip and a release without moving changes nothing.
    ApplyPlacement(*image, start);
    const QPoint grip = pixel(*e, PlacementCorners(start)[2]);
    // A click is a press and a release at the same pixel, so nothing is dragged.
    QTest::mouseClick(e->VDPro1, Qt::LeftButton, {}, grip);
    EXPECT_EQ(PlacementOf(*image), start);
}

TEST_F(EditorWindowTest, CtrlRDragTurnsAboutTheCentre)
{
    auto e = open();
    engine::ImageFigure *image = e->Image();
    const ImagePlacement start = PlacementOf(*image);
    const QPointF centre = PlacementBox(start).center();
    // Pressed on a grip, Ctrl+R still turns.
    const QPointF grip = PlacementCorners(start)[2];
    const QPoint from = pixel(*e, grip);
    // Angles are measured from the world point of the pixel actually pressed, so pixel rounding
    // does not skew the expected turn.
    const QPointF pressWorld = snapped(*e, grip);
    // A quarter turn of the cursor about the centre.
    const QPointF d = pressWorld - centre;
    // (−dy, dx) turns the offset a quarter turn counterclockwise, so the result is about 30 + 90 =
    // 120.
    const QPoint to = pixel(*e, centre + QPointF(-d.y(), d.x()));
    const QPointF toWorld = e->VDPro1->pixelToWorld(QPointF(to));
    // R is held down with Ctrl during the drag, which makes the drag turn the image even though it
    // starts on a grip.
    QTest::keyPress(e->VDPro1, Qt::Key_R);
    QTest::mousePress(e->VDPro1, Qt::LeftButton, Qt::ControlModifier, from);
    QTest::mouseMove(e->VDPro1, to);
    QTest::mouseRelease(e->VDPro1, Qt::LeftButton, Qt::ControlModifier, to);
    QTest::keyRelease(e->VDPro1, Qt::Key_R);
    const double expected =
        30 + DirectionDegrees(centre, toWorld) - DirectionDegrees(centre, pressWorld);
    // The first check, against the exact snapped points, is tight. The 1-degree check allows for
    // the rounded target pixel. Adding 360 before fmod puts the sum in 0 .. 360.
    EXPECT_NEAR(NormalizeAngle(image->Rotation()), std::fmod(expected + 360, 360), 0.02);
    EXPECT_NEAR(NormalizeAngle(image->Rotation()), 120, 1);
    expectNear(PlacementBox(PlacementOf(*image)).center(), centre, 1e-9);
    EXPECT_DOUBLE_EQ(image->height(), start.Height);
    EXPECT_EQ(e->lblAngle->text(), AngleLabelText(image));
}

TEST_F(EditorWindowTest, DisplayAreasFreezeTheirLayersAndAreRemembered)
{
    {
        auto e = open();
        engine::LayerTable &layers = state.Document->Layers();
        // Checkbox indices follow the sub category numbers used in the fixture: 1 is walls, 3 is
        // plumbing and 4 is power.
        QCheckBox *walls = e->ctchkBackgroundImageLayers[1];
        QCheckBox *plumbing = e->ctchkBackgroundImageLayers[3];
        EXPECT_TRUE(walls->isEnabled());
        EXPECT_TRUE(walls->isChecked());
        EXPECT_FALSE(plumbing->isEnabled()); // switched off: not copied, no layer
        QTest::mouseClick(walls, Qt::LeftButton);
        EXPECT_TRUE(layers.FindName(QStringLiteral("WALLS"))->Frozen());
        QTest::mouseClick(walls, Qt::LeftButton);
        EXPECT_FALSE(layers.FindName(QStringLiteral("WALLS"))->Frozen());
        // Clicking a third time leaves WALLS unchecked, and this is the state the close stores.
        QTest::mouseClick(walls, Qt::LeftButton);
        // Option 4 gives a DPI of 300 and unchecks the record's 200.
        QTest::mouseClick(e->ctoptBackgroundImageDPI[4], Qt::LeftButton);
        EXPECT_EQ(state.PRV_RetSourceImageDPI, 300);
        EXPECT_FALSE(e->ctoptBackgroundImageDPI[2]->isChecked());
        e->close(); // the close box counts as Cancel
        EXPECT_TRUE(state.PRV_Cancel);
    }
    // On close the editor writes every checkbox, the DPI and the window size to this section, even
    // though it was cancelled.
    const QString section = BackgroundImageEditorSection;
    EXPECT_EQ(ReadRegistryValue(section, QStringLiteral("WALLS Checkbox")),
              QStringLiteral("False"));
    // The disabled plumbing box is stored as True.
    EXPECT_EQ(ReadRegistryValue(section, QStringLiteral("PLUMBING Checkbox")),
              QStringLiteral("True"));
    EXPECT_EQ(ReadRegistryValue(section, QStringLiteral("DPI")), QStringLiteral("300"));
    EXPECT_FALSE(ReadRegistryValue(section, QStringLiteral("Form Width")).isEmpty());

    // A fresh state is needed because the closed editor wrote into the old one.
    state = freshState();
    auto again = open();
    // The reopened editor reads WALLS unchecked and freezes that layer at once.
    EXPECT_FALSE(again->ctchkBackgroundImageLayers[1]->isChecked());
    EXPECT_TRUE(state.Document->Layers().FindName(QStringLiteral("WALLS"))->Frozen());
    EXPECT_TRUE(again->ctchkBackgroundImageLayers[4]->isChecked());
}

TEST_F(EditorWindowTest, RemoveAndOkTakesThePagesImageAway)
{
    // SetBackgroundImageProcedure runs the editor through this slot, so the lambda drives the
    // window and then presses Ok (Command1[0]).
    testsupport::ScopedOverride<BackgroundImageEditorRunnerFn> runner(
        BackgroundImageEditorRunnerSlot(), [](BackgroundImageEditorState &s) {
            frmBackgroundImageEditor e(s);
            e.Setup(s.PageNumber);
            e.show();
            QTest::mouseClick(e.ctcmdBackgroundImageClear, Qt::LeftButton);
            EXPECT_EQ(e.Image(), nullptr);
            EXPECT_EQ(e.lblFileName->text(), QStringLiteral("<No Image Loaded>"));
            EXPECT_FALSE(e.cttbAlign->isEnabled());
            EXPECT_EQ(e.lblAngle->text(), QStringLiteral("Angle:"));
            ASSERT_TRUE(e.Command1[0]->isEnabled());
            QTest::mouseClick(e.Command1[0], Qt::LeftButton);
        });
    SetBackgroundImageProcedure(1);
    // After Ok the page has no background image left, and the document is marked modified.
    EXPECT_EQ(GetBackgroundImageObject(doc(), 1, 1), nullptr);
    EXPECT_TRUE(doc().modified());
}

TEST_F(EditorWindowTest, OkPlacesTheClippedImageWithTheNewRecord)
{
    testsupport::ScopedOverride<BackgroundImageEditorRunnerFn> runner(
        BackgroundImageEditorRunnerSlot(), [](BackgroundImageEditorState &s) {
            frmBackgroundImageEditor e(s);
            e.Setup(s.PageNumber);
            e.show();
            // Starting from 30, this goes forward to 90, the π/2 checked below.
            QTest::mouseClick(e.RotateButtons[4], Qt::LeftButton); // 30 -> 90
            QTest::mouseClick(e.AlignButtons[0], Qt::LeftButton);
            QTest::mouseClick(e.Command1[0], Qt::LeftButton);
        });
    SetBackgroundImageProcedure(1);
    engine::ImageFigure *image = GetBackgroundImageObject(doc(), 1, 1);
    ASSERT_NE(image, nullptr);
    BackgroundImageRecord r;
    // The new record is read back from the image's url.
    ASSERT_TRUE(ParseBackgroundImageRecord(image->url(), r));
    EXPECT_EQ(r.SourceImagePath, source);
    EXPECT_NEAR(r.SourceImageRotation, M_PI / 2, 1e-9);
    EXPECT_EQ(r.SourceImageDPI, 200);
    // Turned a quarter and put in the lower-left corner: the box starts at (0.5, 0.5).
    EXPECT_NEAR(image->InsertionPoint().x(), 0.5, 1e-9);
    EXPECT_NEAR(image->InsertionPoint().y(), 0.5, 1e-9);
}

TEST_F(EditorWindowTest, CancelLeavesTheProjectAsItWas)
{
    // A lock and a freeze are set beforehand. Cancel must restore them, along with the lock that
    // the editor puts on WALLS.
    doc().Layers().FindName(QStringLiteral("POWER"))->setLocked(true);
    doc().Layers().FindName(QStringLiteral("PLUMBING"))->setFrozen(true);
    const QString before = file("before.vdf"), after = file("after.vdf");
    // The project is saved before the run, and its bytes are compared afterwards.
    ASSERT_TRUE(doc().Save(before).ok());
    doc().setModified(false);
    testsupport::ScopedOverride<BackgroundImageEditorRunnerFn> runner(
        BackgroundImageEditorRunnerSlot(), [](BackgroundImageEditorState &s) {
            frmBackgroundImageEditor e(s);
            e.Setup(s.PageNumber);
            e.show();
            QTest::mouseClick(e.PositionButtons[0], Qt::LeftButton);
            QTest::mouseClick(e.RotateButtons[5], Qt::LeftButton);
            QTest::mouseClick(e.ctchkBackgroundImageLayers[1], Qt::LeftButton);
            QTest::mouseClick(e.ctcmdBackgroundImageClear, Qt::LeftButton);
            // Command1[1] cancels after a move, a turn, a freeze and a Remove.
            QTest::mouseClick(e.Command1[1], Qt::LeftButton);
        });
    SetBackgroundImageProcedure(1);
    EXPECT_FALSE(doc().modified());
    ASSERT_TRUE(doc().Save(after).ok());
    QFile a(before), b(after);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // Identical saved files show that none of the edits reached the document.
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_TRUE(doc().Layers().FindName(QStringLiteral("POWER"))->Locked());
    EXPECT_TRUE(doc().Layers().FindName(QStringLiteral("PLUMBING"))->Frozen());
    EXPECT_FALSE(doc().Layers().FindName(QStringLiteral("WALLS"))->Frozen());
}

TEST_F(EditorWindowTest, PlacementNumbersBeyondTheIntRangeArePassedOver)
{
    const QString section = BackgroundImageEditorSection;
    // The placement an editor sets up before any bad value is stored.
    FormPlacement defaults;
    {
        frmBackgroundImageEditor editor(state);
        editor.Setup(1);
        defaults = editor.Placement;
    }
    // A damaged settings file: each number has no 32-bit value, except the top.
    WriteRegistryValue(section, QStringLiteral("Form Width"), QStringLiteral("99999999999"));
    WriteRegistryValue(section, QStringLiteral("Form Height"), QStringLiteral("-3000000000"));
    WriteRegistryValue(section, QStringLiteral("Form Left"), QStringLiteral("2147483648"));
    WriteRegistryValue(section, QStringLiteral("Form Maximized"), QStringLiteral("4294967297"));
    WriteRegistryValue(section, QStringLiteral("Form Top"), QStringLiteral("1800"));
    state = freshState();
    frmBackgroundImageEditor editor(state);
    editor.Setup(1);
    EXPECT_EQ(editor.Placement.Width, defaults.Width);
    EXPECT_EQ(editor.Placement.Height, defaults.Height);
    EXPECT_EQ(editor.Placement.Left, defaults.Left);
    // A Maximized of 0, not 1, shows that the value was passed over rather than cut down.
    EXPECT_EQ(editor.Placement.Maximized, 0);
    // 1800 fits in 32 bits, so it is kept.
    EXPECT_EQ(editor.Placement.Top, 1800);
}
