// The scale ratio: the dialog's presets and custom value in both measurement systems, which
// figures follow the drawing's scale, and a ratio change on a small plan.
#include "background/frmscaleratioselection.h"
#include "background/scaleratio.h"
#include "backgroundfixture.h"
#include "canvas/figurerecords.h"
#include "document/projectinfo.h"
#include "editing/undohistory.h"
#include "editing/undorestore.h"
#include "plan/wires.h"
#include "platform/engine/figures.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"
#include "support/messageanswerer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

using backgroundtest::BackgroundTest;
using testsupport::ScopedOverride;

class ScaleRatioTest : public BackgroundTest
{
protected:
    void SetUp() override
    {
        BackgroundTest::SetUp();
        SetRatio(48);
    }
    static void SetRatio(int32_t n, int32_t system = 0)
    {
        ProjectInfo &info = CurrentProjectInfo();
        info.MEASUREMENTSCALE = system;
        info.SCALERATIO = {1, n};
        info.ScaleFactor = ComputeScaleFactor(1, n);
    }
    // A figure of the given kind on a layer with a Label.
    template <typename T>
    static T *Add(engine::ObjectKind kind, const QString &layer, const QString &label)
    {
        auto *f = static_cast<T *>(doc().AddFigure(engine::CreateFigure(kind)));
        f->setLayerName(layer);
        f->setLabel(label);
        return f;
    }
    static engine::InsertFigure *AddInsert(const QString &layer, const QString &label)
    {
        if (!doc().Blocks().FindName(QStringLiteral("SQUARE"))) {
            auto square = engine::CreateFigure(engine::ObjectKind::Rect);
            static_cast<engine::RectFigure *>(square.get())->setWidth(1);
            static_cast<engine::RectFigure *>(square.get())->setHeight(1);
            doc().Blocks().Add(QStringLiteral("SQUARE"))->Figures().Add(std::move(square));
        }
        engine::InsertFigure *insert =
            doc().AddBlockReference(QStringLiteral("SQUARE"), QPointF(8, 4));
        insert->setLayerName(layer);
        insert->setLabel(label);
        return insert;
    }

    ScopedOverride<ProjectInfo> savedInfo{CurrentProjectInfo()};
    ScopedOverride<ScaleRatioSlots> savedHooks{ScaleRatioSeam()};
};

// Opens the dialog on the project's ratio, lets `act` work on it, presses OK and returns what
// the dialog gave back (-1 while it is still open).
int32_t RunDialog(const std::function<void(frmScaleRatioSelection &)> &act)
{
    frmScaleRatioSelection dialog;
    dialog.show();
    act(dialog);
    QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    QApplication::processEvents();
    return dialog.isVisible() ? -1 : dialog.PRV_RetScaleRatio;
}

TEST_F(ScaleRatioTest, EachPresetOpensChosenAndIsReturnedInBothSystems)
{
    const int32_t metric[] = {1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000};
    const int32_t us[] = {1, 2, 12, 24, 48, 64, 96, 128, 192, 256, 384, 768};
    for (int32_t system : {0, 1}) {
        for (int32_t i = 0; i < ScaleRatioPresetCount; ++i) {
            const int32_t n = system == 1 ? metric[i] : us[i];
            SCOPED_TRACE(testing::Message() << "system " << system << " option " << i);
            EXPECT_EQ(GetScaleRatioPreset(system, i).Ratio, n);
            // Opened on this ratio the option is chosen and the field is off; choosing the
            // next option gives that option's ratio.
            SetRatio(n, system);
            const int32_t next = (i + 1) % ScaleRatioPresetCount;
            const int32_t got = RunDialog([&](frmScaleRatioSelection &d) {
                EXPECT_EQ(d.ChosenOption(), i);
                EXPECT_FALSE(d.ctNEdit1->isEnabled());
                EXPECT_EQ(d.ctOptionBox[i]->text(), GetScaleRatioPreset(system, i).Caption);
                QTest::mouseClick(d.ctOptionBox[next], Qt::LeftButton, {}, QPoint(4, 4));
            });
            EXPECT_EQ(got, system == 1 ? metric[next] : us[next]);
        }
    }
    EXPECT_EQ(GetScaleRatioPreset(0, 2).Caption, QStringLiteral("1:12  (1'' = 1')"));
    EXPECT_EQ(GetScaleRatioPreset(0, 10).Caption, QStringLiteral("1:384 (1/32'' = 1')"));
    EXPECT_EQ(GetScaleRatioPreset(1, 2).Caption, QStringLiteral("1:5"));
}

TEST_F(ScaleRatioTest, TheCustomValueIsKeptBetween1And9999InBothSystems)
{
    struct Case
    {
        const char *typed;
        int32_t returned; // -1: refused, the dialog stays open
    } const cases[] = {{"0", -1}, {"1", 1}, {"9999", 9999}, {"10000", 1000}};
    for (int32_t system : {0, 1}) {
        // A ratio no option holds opens as the custom value.
        SetRatio(30, system);
        {
            frmScaleRatioSelection d;
            EXPECT_EQ(d.ChosenOption(), 12);
            EXPECT_TRUE(d.ctNEdit1->isEnabled());
            EXPECT_EQ(d.ctNEdit1->value(), 30);
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << "system " << system << " typed " << c.typed);
            MessageAnswerer answers;
            SetRatio(48, system);
            const int32_t got = RunDialog([&](frmScaleRatioSelection &d) {
                QTest::mouseClick(d.ctOptionBox[12], Qt::LeftButton, {}, QPoint(4, 4));
                ASSERT_TRUE(d.ctNEdit1->isEnabled());
                d.ctNEdit1->findChild<QLineEdit *>()->selectAll();
                QTest::keyClick(d.ctNEdit1->findChild<QLineEdit *>(), Qt::Key_Delete);
                QTest::keyClicks(d.ctNEdit1->findChild<QLineEdit *>(),
                                 QString::fromLatin1(c.typed));
            });
            EXPECT_EQ(got, c.returned);
            if (c.returned < 0) {
                ASSERT_EQ(answers.Texts.size(), 1);
                EXPECT_EQ(answers.Texts[0].trimmed(),
                          QStringLiteral("Please enter a value between 1 and 9999."));
                EXPECT_EQ(answers.Titles[0], QStringLiteral("Invalid Value"));
            } else {
                EXPECT_TRUE(answers.Texts.isEmpty());
            }
        }
    }
}

TEST_F(ScaleRatioTest, WhichFiguresFollowTheDrawingsScale)
{
    using K = engine::ObjectKind;
    struct Case
    {
        K kind;
        const char *label;
        bool scaled;
    } const cases[] = {
        {K::Insert, "1,2,500", true},                 // a placed symbol
        {K::Insert, "1,0,10101,,,,,,,,,,,,1", true},  // Smart Block at floor-plan scale
        {K::Insert, "1,0,10101,,,,,,,,,,,,0", false}, // ... at page scale
        {K::Insert, "1,0,10201,,,,,,,,,,,,1", true},  // graphic object, floor-plan scale
        {K::Insert, "2,0,10101,,,,,,,,,,,,1", true},  // Smart Block on a document page
        {K::Insert, "2,0,10201,,,,,,,,,,,,1", false}, // graphic object on a page: never
        {K::Insert, "2,0,500", false},                // a symbol on a page
        {K::Line, "1,1,1", true},                     // a wall
        {K::Text, "1,0,-5,,,,,,,,,1", true},          // text at floor-plan scale
        {K::Text, "1,0,-5,,,,,,,,,0", false},         // text at page scale
        {K::Text, "3,0,-5,,,,,,,,,1", true},          // on an estimate page
        {K::Text, "1,0,-5,,,,,,,,,x", false},         // no number reads as 0
        {K::Text, "", false},
    };
    for (const Case &c : cases) {
        auto f = engine::CreateFigure(c.kind);
        f->setLabel(QString::fromLatin1(c.label));
        EXPECT_EQ(IsScaledWithDrawing(*f), c.scaled) << c.label;
    }
}

TEST_F(ScaleRatioTest, From48To96HalvesWhatFollowsTheScaleAndEmptiesUndo)
{
    using K = engine::ObjectKind;
    auto *planText = Add<engine::TextFigure>(K::Text, QStringLiteral("FLOORPLAN"),
                                             QStringLiteral("1,0,-5,,,,,,,,,1"));
    planText->setInsertionPoint({10, 20});
    planText->setHeight(2);
    auto *pageText = Add<engine::TextFigure>(K::Text, QStringLiteral("FLOORPLAN"),
                                             QStringLiteral("1,0,-5,,,,,,,,,0"));
    pageText->setInsertionPoint({10, 20});
    pageText->setHeight(2);
    auto *dim = Add<engine::DimensionFigure>(K::Dimension, QStringLiteral("FLOORPLAN"),
                                             QStringLiteral("1,0,-10,,,,,,,,,1"));
    dim->setDefPoint1({0, 0});
    dim->setDefPoint2({12, 0});
    dim->setLinePosition({6, 2});
    engine::InsertFigure *symbol = AddInsert(QStringLiteral("POWER"), QStringLiteral("1,4,500"));
    engine::InsertFigure *graphic =
        AddInsert(QStringLiteral("DOCUMENT"), QStringLiteral("2,0,10201,,,,,,,,,,,,1"));
    // Figures off the category layers never change.
    auto *image = backgroundtest::addImage(doc(), QStringLiteral("1,0,0"), QString(), {2, 2}, 4, 3);
    auto *property = Add<engine::TextFigure>(K::Text, QStringLiteral("PROPERTIES"),
                                             QStringLiteral("1,0,-5,,,,,,,,,1"));
    property->setInsertionPoint({10, 20});

    // A step of both halves.
    for (int half = 0; half < 2; ++half) {
        int32_t group = 0;
        AddUndoStep(QStringLiteral("Add Text"), 1, planText, group);
    }
    ASSERT_GT(UndoableStepCount(), 0);
    int status = 0;
    ScaleRatioSeam().ShowScaleRatioStatus = [&] { ++status; };
    // The panel's Scale Ratio section shows the new ratio.
    QWidget frame;
    PropertiesPanelWidgets *panel = CreatePropertiesPanel(&frame);

    const QRectF imageBox = image->GetBoundingBox();
    ApplyScaleRatio(96);

    EXPECT_EQ(CurrentProjectInfo().SCALERATIO[1], 96);
    EXPECT_DOUBLE_EQ(CurrentProjectInfo().ScaleFactor, 1.0 / 96);
    EXPECT_NEAR(planText->InsertionPoint().x(), 5, 1e-9);
    EXPECT_NEAR(planText->InsertionPoint().y(), 10, 1e-9);
    EXPECT_NEAR(planText->height(), 1, 1e-9);
    EXPECT_EQ(pageText->InsertionPoint(), QPointF(10, 20));
    EXPECT_DOUBLE_EQ(pageText->height(), 2);
    EXPECT_NEAR(dim->DimLength(), 6, 1e-9);
    EXPECT_NEAR(symbol->Xscale(), 0.5, 1e-9);
    EXPECT_NEAR(symbol->InsertionPoint().x(), 4, 1e-9);
    EXPECT_DOUBLE_EQ(graphic->Xscale(), 1);
    EXPECT_EQ(graphic->InsertionPoint(), QPointF(8, 4));
    EXPECT_EQ(image->GetBoundingBox(), imageBox);
    EXPECT_EQ(property->InsertionPoint(), QPointF(10, 20));
    EXPECT_EQ(UndoableStepCount(), 0);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(panel->lblScaleRatio->text(), QStringLiteral("1:96"));

    // The same ratio again changes no figure but refreshes the displays.
    ApplyScaleRatio(96);
    EXPECT_NEAR(planText->height(), 1, 1e-9);
    EXPECT_EQ(status, 2);
}

TEST_F(ScaleRatioTest, RescalingAPasteOrAProjectWithoutARatio)
{
    auto *text = Add<engine::TextFigure>(engine::ObjectKind::Text, QStringLiteral("FLOORPLAN"),
                                         QStringLiteral("1,0,-5,,,,,,,,,1"));
    text->setInsertionPoint({8, 8});
    text->setHeight(4);
    auto *other = Add<engine::TextFigure>(engine::ObjectKind::Text, QStringLiteral("FLOORPLAN"),
                                          QStringLiteral("1,0,-5,,,,,,,,,1"));
    other->setHeight(4);
    // Only the selection's figures.
    engine::Selection *sel = doc().Selections().Add(QStringLiteral("pasted"));
    sel->AddItem(text);
    RescaleEntities(doc(), sel, 1.0 / 48, 1.0 / 24, false);
    EXPECT_NEAR(text->height(), 8, 1e-9);
    EXPECT_NEAR(text->InsertionPoint().x(), 16, 1e-9);
    EXPECT_DOUBLE_EQ(other->height(), 4);
    // A straight wire keeps its corners; a curved one is curved again around its moved
    // control points.
    auto wire = [](const QString &label) {
        auto *w = Add<engine::PolylineFigure>(engine::ObjectKind::Polyline, QStringLiteral("POWER"),
                                              label);
        w->setVertexList(QPolygonF{{0, 0}, {8, 0}, {8, 8}});
        CurveWireIfCurved(w, 0.5);
        return w;
    };
    engine::PolylineFigure *straight = wire(QStringLiteral("1,4,254,2,,,,,,,,1"));
    engine::PolylineFigure *curved = wire(QStringLiteral("1,4,254,1,,,,,,,,1"));
    const size_t curvedVertices = curved->VertexList().size();
    ASSERT_GT(curvedVertices, 3u);
    ApplyScaleRatio(24);
    ASSERT_EQ(straight->VertexList().size(), 3u);
    EXPECT_EQ(straight->VertexList()[2].point, QPointF(16, 16));
    for (const engine::PolyVertex &v : straight->VertexList())
        EXPECT_EQ(v.bulge, 0);
    EXPECT_EQ(curved->VertexList().size(), curvedVertices);
    EXPECT_EQ(curved->VertexList().back().point, QPointF(16, 16));

    // A project without a ratio has nothing to convert from: the figures stay as drawn.
    SetRatio(0);
    ApplyScaleRatio(96);
    EXPECT_DOUBLE_EQ(CurrentProjectInfo().ScaleFactor, 1.0 / 96);
    EXPECT_NEAR(text->height(), 16, 1e-9);
    EXPECT_EQ(CurrentProjectInfo().SCALERATIO[1], 96);
}

// A paste from a drawing at another scale rescales its selection: a selected curved wire shows
// its control polyline, which is scaled as it is and curved only when the wire is let go. Curved
// while still selected, its arc points would be taken for corners.
TEST_F(ScaleRatioTest, ASelectedCurvedWireIsRescaledAsItsControlPolyline)
{
    auto *wire = Add<engine::PolylineFigure>(engine::ObjectKind::Polyline, QStringLiteral("POWER"),
                                             QStringLiteral("1,4,254,1,,,,,,,,1"));
    wire->setVertexList(QPolygonF{{0, 0}, {8, 0}, {8, 8}});
    CurveWireIfCurved(wire, 0.5);
    RestoreWireControlPoints(wire); // as selecting it does
    engine::Selection *pasted = doc().Selections().Add(QStringLiteral("pasted"));
    pasted->AddItem(wire);
    RescaleEntities(doc(), pasted, 1.0 / 48, 1.0 / 24, false);
    EXPECT_EQ(wire->VertexList(),
              (std::vector<engine::PolyVertex>{{{0, 0}}, {{16, 0}}, {{16, 16}}}));

    CurveWireIfCurved(wire, 0.5); // let go
    auto expected = engine::CreateFigure(engine::ObjectKind::Polyline);
    expected->setLabel(wire->Label());
    engine::figure_cast<engine::PolylineFigure>(expected.get())
        ->setVertexList(QPolygonF{{0, 0}, {16, 0}, {16, 16}});
    CurveWireIfCurved(expected.get(), 0.5);
    EXPECT_EQ(wire->VertexList(),
              engine::figure_cast<engine::PolylineFigure>(expected.get())->VertexList());
    EXPECT_EQ(wire->url(), expected->url());
}

} // namespace
