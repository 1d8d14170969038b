// Typed sizes: each figure kind's new geometry, Label fields and undo caption as one step that
// undo and redo give back, the refusals, and the picture of images from files and PDF pages.
#include "core/frmcustomsymbolsize.h"
#include "core/globals.h"
#include "core/propertiespanelinterface.h"
#include "core/settings.h"
#include "document/projectinfo.h"
#include "editing/customsize.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "planfixture.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QtMath>

using namespace editingtest;
using testsupport::ScopedOverride;

namespace {

// Fixture for typed sizes. ScaleFactor is reset to 0 in both SetUp and TearDown, so a case that
// sets a scale ratio does not leak it into the next case or test.
class CustomSizeTest : public PlanTest
{
public:
    void SetUp() override
    {
        PlanTest::SetUp();
        CurrentProjectInfo().ScaleFactor = 0;
    }
    void TearDown() override
    {
        CurrentProjectInfo().ScaleFactor = 0;
        PlanTest::TearDown();
    }

    // Runs a command on the selection and checks that it made one step with the caption whose
    // undo gives back the figures before and whose redo those after.
    void ExpectOneUndoableStep(const std::function<void()> &run, const QString &caption)
    {
        const QByteArray before = Content();
        const int32_t steps = UndoableStepCount();
        run();
        EXPECT_EQ(UndoableStepCount(), steps + 1);
        EXPECT_EQ(UndoStepCaptionText(), caption);
        const QByteArray after = Content();
        // Without this check, a command that recorded a step but changed nothing would pass the
        // count and caption checks.
        EXPECT_NE(after, before);
        UndoRedo(UndoStepPosition(), 0);
        EXPECT_EQ(Content(), before) << "undo gives back the figures before";
        UndoRedo(UndoStepPosition() + 1, 1);
        EXPECT_EQ(Content(), after) << "redo gives back the figures after";
    }

    // Label fields 1 and 2 ("1", "4") match the layer's category (1, 4). Field 3 holds a per-kind
    // code: -4 here, -11 for Box, -10 for Dimension and -9 for Image.
    engine::Figure *Circle(const QPointF &centre, double radius)
    {
        auto *c = engine::figure_cast<engine::CircleFigure>(
            doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Circle)));
        c->setCenterPoint(centre);
        c->setRadius(radius);
        c->setLayerName(GetCategoryLayerName(1, 4));
        c->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "-4"}, {9, "0"}, {13, "Circle"}}));
        return c;
    }
    // A side × side square with its insertion point at (12, 0).
    engine::Figure *Box(double side)
    {
        auto *b = engine::figure_cast<engine::RectFigure>(
            doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Box)));
        b->setInsertionPoint({12, 0});
        b->setWidth(side);
        b->setHeight(side);
        b->setLayerName(GetCategoryLayerName(1, 4));
        b->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "-11"}, {9, "0"}, {13, "Box"}}));
        return b;
    }
    // A wall drawn with its thickness on the right of its direction.
    engine::Figure *FlippedWall()
    {
        engine::Figure *w = doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Polyline));
        auto *p = engine::figure_cast<engine::PolylineFigure>(w);
        for (QPointF v : {QPointF(0, 20), QPointF(4, 20), QPointF(4, 19.5), QPointF(0, 19.5)})
            p->appendVertex(v, 0);
        p->setClosed(true);
        w->setLayerName(GetCategoryLayerName(1, 1));
        w->setLabel(MakeLabel({{1, "1"}, {2, "1"}, {3, "1"}, {9, "0"}, {11, "0.5"}, {12, "4"}}));
        return w;
    }
    // A dimension as the dimension tool draws it: no description, the interact type in field 5
    // (1 measured between its points), the angle in field 9.
    engine::DimensionFigure *Dimension(QPointF p1, QPointF p2, QPointF position, double angle,
                                       int interact, const QString &url = QString())
    {
        auto *d = engine::figure_cast<engine::DimensionFigure>(
            doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Dimension)));
        // Only interact type 1 makes an aligned dimension (type 1) with no rotation. Every other
        // type keeps angle as its rotation.
        d->setDimType(interact == 1 ? 1 : 0);
        d->setRotation(interact == 1 ? 0 : angle);
        d->setDefPoint1(p1);
        d->setDefPoint2(p2);
        d->setLinePosition(position);
        d->setDimText(QStringLiteral("old"));
        d->setUrl(url);
        d->setLayerName(GetCategoryLayerName(1, 4));
        d->setLabel(MakeLabel({{1, "1"},
                               {2, "4"},
                               {3, "-10"},
                               {5, QString::number(interact)},
                               {9, QString::number(angle, 'g', 15)}}));
        return d;
    }
    // A graphic object: a block holding one figure, referenced at (20, 0).
    engine::InsertFigure *GraphicObject(const QString &name, std::unique_ptr<engine::Figure> part,
                                        const QString &floorPlanScale = QStringLiteral("0"))
    {
        doc().Blocks().Add(name)->Figures().Add(std::move(part));
        engine::InsertFigure *insert = doc().AddBlockReference(name, QPointF(20, 0));
        insert->setLayerName(GetCategoryLayerName(1, 4));
        insert->setLabel(MakeLabel(
            {{1, "1"}, {2, "4"}, {3, "10201"}, {10, "100"}, {13, "Logo"}, {15, floorPlanScale}}));
        return insert;
    }
    // Block contents need no layer or label; only the insert that references them carries those.
    static std::unique_ptr<engine::Figure> Rectangle(double w, double h)
    {
        auto f = engine::CreateFigure(engine::ObjectKind::Rect);
        auto *r = engine::figure_cast<engine::RectFigure>(f.get());
        r->setWidth(w);
        r->setHeight(h);
        return f;
    }
    // A vertical line has no horizontal extent, so a block built from it has zero width.
    static std::unique_ptr<engine::Figure> Upright(double h)
    {
        auto f = engine::CreateFigure(engine::ObjectKind::Line);
        auto *l = engine::figure_cast<engine::LineFigure>(f.get());
        l->setStartPoint({0, 0});
        l->setEndPoint({0, h});
        return f;
    }
    QString png(const QString &name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = QDir(home.path()).filePath(name);
        // A failed save is reported, but the path is still returned, so the test goes on and fails
        // later at the image check.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // A 2 × 1 image placed at (x, 30), labelled in category (1, 4).
    engine::ImageFigure *Image(double x)
    {
        auto *i = engine::figure_cast<engine::ImageFigure>(
            doc().AddFigure(engine::CreateFigure(engine::ObjectKind::Image)));
        i->setInsertionPoint({x, 30});
        i->setWidth(2);
        i->setHeight(1);
        i->setLayerName(GetCategoryLayerName(1, 4));
        i->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "-9"}, {9, "0"}, {13, "Image"}}));
        return i;
    }
};

engine::PolylineFigure *Poly(engine::Figure *f)
{
    return engine::figure_cast<engine::PolylineFigure>(f);
}

// Both coordinates must be within 1e-9; the streamed "x" or "y" tells which one failed.
void ExpectPoint(const QPointF &actual, const QPointF &expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << "y";
}

} // namespace

TEST_F(CustomSizeTest, WallsTakeThicknessOrLengthInBuildingUnitsAtTheScale)
{
    struct Case
    {
        const char *name;
        int command, row;
        double value, factor;
        bool flipped;
        QString caption;
        std::vector<QPointF> outline;
        int field;
        QString fieldValue;
    };
    // The typed value is in building units and is multiplied by ScaleFactor to get drawing units.
    // In the first case 4 × 0.25 gives a thickness of 1, and in the second 20 × 0.25 gives a
    // length of 5 from the start. A factor of 0 takes the value as typed (3). In the flipped wall,
    // 2 × 0.5 gives 1, growing toward smaller y (19.5 becomes 19). The label field keeps the typed
    // value, not the scaled one.
    const Case cases[] = {
        {"thickness by a preset",
         1,
         0,
         4,
         0.25,
         false,
         "Wall Width Change (Power)",
         {{0, 0}, {10, 0}, {10, 1}, {0, 1}},
         11,
         "4"},
        {"length moves the far end only",
         2,
         1,
         20,
         0.25,
         false,
         "Wall Height Change (Power)",
         {{0, 0}, {5, 0}, {5, 0.5}, {0, 0.5}},
         12,
         "20"},
        {"no scale ratio means no scaling",
         2,
         1,
         3,
         0,
         false,
         "Wall Height Change (Power)",
         {{0, 0}, {3, 0}, {3, 0.5}, {0, 0.5}},
         12,
         "3"},
        {"a wall drawn the other way thickens on its own side",
         1,
         0,
         2,
         0.5,
         true,
         "Wall Width Change (Power)",
         {{0, 20}, {4, 20}, {4, 19}, {0, 19}},
         11,
         "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The ratio is set after SetUp, because SetUp resets it to 0.
        CurrentProjectInfo().ScaleFactor = c.factor;
        engine::Figure *w = c.flipped ? FlippedWall() : wall;
        Select({w});
        ExpectOneUndoableStep([&] { CustomSizeProcedure(c.command, c.row, c.value); }, c.caption);
        // The fixture's wall is the first outline's shape before the change: (0, 0) to (10, 0),
        // 0.5 thick.
        for (int i = 0; i < 4; ++i)
            ExpectPoint(Poly(w)->vertex(i), c.outline[size_t(i)]);
        EXPECT_EQ(Field(w, c.field), c.fieldValue);
    }
}

TEST_F(CustomSizeTest, AWireSelectedWithAWallKeepsItsShape)
{
    Select({wall, wire});
    const auto wireBefore = Poly(wire)->VertexList();
    // With no scale ratio, 12 is taken as drawing units, so the wall's far end goes to (12, 0).
    // The wire in the same selection must keep every vertex, and the caption turns into a Group
    // caption because two kinds are selected.
    ExpectOneUndoableStep([] { CustomSizeProcedure(2, 1, 12); }, "Group Height Change (Power)");
    EXPECT_EQ(Poly(wire)->VertexList(), wireBefore);
    ExpectPoint(Poly(wall)->vertex(1), {12, 0});
}

TEST_F(CustomSizeTest, RectanglesBoxesLinesAndCirclesTakeTheirSize)
{
    struct Case
    {
        const char *name;
        std::function<std::vector<engine::Figure *>(CustomSizeTest &)> figures;
        int command, row;
        double value;
        QString caption;
        std::function<void(const std::vector<engine::Figure *> &)> check;
    };
    auto rect = [](engine::Figure *f) { return engine::figure_cast<engine::RectFigure>(f); };
    // In the leftward case a width of -2 typed as 4 becomes -4, so the sign that gives the
    // direction is kept. A rectangle width applied to a box and a rectangle together leaves the
    // box 1 × 1.
    const std::vector<Case> cases = {
        {"rectangle width keeps the hatch",
         [](CustomSizeTest &t) { return std::vector<engine::Figure *>{t.hatched}; }, 3, 0, 5,
         "Rectangle Width Change (Power)",
         [&](auto &f) {
             EXPECT_DOUBLE_EQ(rect(f[0])->width(), 5);
             EXPECT_DOUBLE_EQ(rect(f[0])->height(), 1);
             EXPECT_DOUBLE_EQ(f[0]->HatchAngle(), 0.5);
         }},
        {"rectangle height",
         [](CustomSizeTest &t) { return std::vector<engine::Figure *>{t.hatched}; }, 4, 1, 3,
         "Rectangle Height Change (Power)",
         [&](auto &f) {
             EXPECT_DOUBLE_EQ(rect(f[0])->width(), 2);
             EXPECT_DOUBLE_EQ(rect(f[0])->height(), 3);
         }},
        {"a rectangle drawn leftwards grows leftwards",
         [](CustomSizeTest &t) {
             engine::Figure *r = t.Rect(9, 0, -2, 1);
             r->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "-3"}, {13, "Rectangle"}}));
             return std::vector<engine::Figure *>{r};
         },
         3, 0, 4, "Rectangle Width Change (Power)",
         [&](auto &f) { EXPECT_DOUBLE_EQ(rect(f[0])->width(), -4); }},
        {"box size", [](CustomSizeTest &t) { return std::vector<engine::Figure *>{t.Box(1)}; }, 5,
         0, 2.5, "Box Size Change (Power)",
         [&](auto &f) {
             EXPECT_DOUBLE_EQ(rect(f[0])->width(), 2.5);
             EXPECT_DOUBLE_EQ(rect(f[0])->height(), 2.5);
         }},
        {"a box given a rectangle width stays square",
         [](CustomSizeTest &t) {
             return std::vector<engine::Figure *>{t.Box(1), t.hatched};
         },
         3, 0, 4, "Group Width Change (Power)",
         [&](auto &f) {
             EXPECT_DOUBLE_EQ(rect(f[0])->width(), 1);
             EXPECT_DOUBLE_EQ(rect(f[0])->height(), 1);
             EXPECT_DOUBLE_EQ(rect(f[1])->width(), 4);
         }},
        {"line length along its direction",
         [](CustomSizeTest &t) {
             // The line becomes (0, 8) to (3, 12), a vector (3, 4) of length 5. A length of 10
             // doubles that vector to (6, 8), so the end goes to (6, 16) while the start stays.
             t.line->SetMember(QStringLiteral("EndPoint"), QPointF(3, 12));
             return std::vector<engine::Figure *>{t.line};
         },
         7, 0, 10, "Line Length Change (Power)",
         [&](auto &f) {
             auto *l = engine::figure_cast<engine::LineFigure>(f[0]);
             ExpectPoint(l->StartPoint(), {0, 8});
             ExpectPoint(l->EndPoint(), {6, 16});
         }},
        {"a line length leaves a circle alone",
         [](CustomSizeTest &t) {
             return std::vector<engine::Figure *>{t.line, t.Circle({1, 1}, 0.5)};
         },
         7, 0, 2, "Group Length Change (Power)",
         [&](auto &f) {
             // The fixture line runs along x from (0, 8), so a length of 2 puts its end at (2, 8).
             ExpectPoint(engine::figure_cast<engine::LineFigure>(f[0])->EndPoint(), {2, 8});
             EXPECT_DOUBLE_EQ(engine::figure_cast<engine::CircleFigure>(f[1])->Radius(), 0.5);
         }},
        {"circle diameter",
         [](CustomSizeTest &t) {
             return std::vector<engine::Figure *>{t.Circle({1, 1}, 0.5)};
         },
         9, 0, 3, "Circle Diameter Change (Power)",
         [&](auto &f) {
             auto *c = engine::figure_cast<engine::CircleFigure>(f[0]);
             // A diameter of 3 gives a radius of 1.5 around the unchanged centre.
             EXPECT_DOUBLE_EQ(c->Radius(), 1.5);
             ExpectPoint(c->CenterPoint(), {1, 1});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The figures are built first and then added in order to an emptied selection, so the
        // indexes in check match the order that figures lists.
        const std::vector<engine::Figure *> figures = c.figures(*this);
        Working()->RemoveAll();
        for (engine::Figure *f : figures)
            AddObjectToSelectionSet(doc(), f, QStringLiteral("0"));
        ExpectOneUndoableStep([&] { CustomSizeProcedure(c.command, c.row, c.value); }, c.caption);
        c.check(figures);
    }
}

TEST_F(CustomSizeTest, DimensionsMeasureTheTypedLength)
{
    struct Case
    {
        const char *name;
        std::function<engine::DimensionFigure *(CustomSizeTest &)> dimension;
        int command;
        double value;
        QString caption;
        std::function<void(engine::DimensionFigure *)> check;
    };
    const double quarter = M_PI / 2;
    // Typed lengths move DefPoint2 along the measured direction and leave DefPoint1 in place. For
    // example, the aligned (0, 0)–(3, 4) of length 5 set to 10 moves DefPoint2 to (6, 8). The
    // dimension text is recomputed unless the url is "1", as in the typed-text case. Extension
    // lengths are measured from the dimension line at y 10, so a length of 2 puts both points at y
    // 8, and 0.5 puts point 1 at y 9.5.
    const std::vector<Case> cases = {
        {"a rotated dimension's length",
         [](CustomSizeTest &t) {
             return t.Dimension({0, 9}, {3, 9}, {0, 9.5}, 0, 0);
         },
         12, 5, "Dimension Length Change (Power)",
         [](engine::DimensionFigure *d) {
             ExpectPoint(d->DefPoint2(), {5, 9});
             EXPECT_NEAR(d->DimLength(), 5, 1e-9);
             EXPECT_NE(d->dimText(), QStringLiteral("old")) << "the text follows the length";
             EXPECT_FALSE(d->dimText().isEmpty());
         }},
        {"a dimension turned upright",
         [=](CustomSizeTest &t) {
             return t.Dimension({0, 0}, {0, 2}, {-1, 0}, quarter, 0);
         },
         12, 4, "Dimension Length Change (Power)",
         [](engine::DimensionFigure *d) {
             ExpectPoint(d->DefPoint2(), {0, 4});
             EXPECT_NEAR(d->DimLength(), 4, 1e-9);
         }},
        {"an aligned dimension's length",
         [](CustomSizeTest &t) {
             return t.Dimension({0, 0}, {3, 4}, {-0.4, 0.3}, 0, 1);
         },
         12, 10, "Dimension Length Change (Power)",
         [](engine::DimensionFigure *d) {
             ExpectPoint(d->DefPoint2(), {6, 8});
             EXPECT_NEAR(d->DimLength(), 10, 1e-9);
         }},
        {"a text the user typed stays",
         [](CustomSizeTest &t) {
             return t.Dimension({0, 9}, {3, 9}, {0, 9.5}, 0, 0, QStringLiteral("1"));
         },
         12, 5, "Dimension Length Change (Power)",
         [](engine::DimensionFigure *d) {
             EXPECT_NEAR(d->DimLength(), 5, 1e-9);
             EXPECT_EQ(d->dimText(), QStringLiteral("old"));
         }},
        {"both extension lines",
         [](CustomSizeTest &t) {
             return t.Dimension({0, 9}, {3, 8}, {0, 10}, 0, 0);
         },
         13, 2, "Dimension Line Change (Power)",
         [](engine::DimensionFigure *d) {
             ExpectPoint(d->DefPoint1(), {0, 8});
             ExpectPoint(d->DefPoint2(), {3, 8});
             EXPECT_NEAR(DimensionExtensionLineLength(d, 1), 2, 1e-9);
         }},
        {"extension line 1 only",
         [](CustomSizeTest &t) {
             return t.Dimension({0, 9}, {3, 8}, {0, 10}, 0, 0);
         },
         14, 0.5, "Extension Line #1 Change (Power)",
         [](engine::DimensionFigure *d) {
             ExpectPoint(d->DefPoint1(), {0, 9.5});
             ExpectPoint(d->DefPoint2(), {3, 8});
         }},
        {"extension line 2 of a turned dimension follows its slant",
         [](CustomSizeTest &t) {
             // The line is at 45°. DefPoint2 (4, 4) lies √2 from the dimension line through (-1,
             // 1). A length of √8 moves it a further √2 along (1, -1) to (5, 3), while DefPoint1
             // stays.
             return t.Dimension({0, 0}, {4, 4}, {-1, 1}, M_PI / 4, 0);
         },
         15, std::sqrt(8.0), "Extension Line #2 Change (Power)",
         [](engine::DimensionFigure *d) {
             ExpectPoint(d->DefPoint2(), {5, 3});
             EXPECT_NEAR(DimensionExtensionLineLength(d, 2), std::sqrt(8.0), 1e-9);
             ExpectPoint(d->DefPoint1(), {0, 0});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        engine::DimensionFigure *d = c.dimension(*this);
        Select({d});
        ExpectOneUndoableStep([&] { CustomSizeProcedure(c.command, 0, c.value); }, c.caption);
        c.check(d);
    }
}

TEST_F(CustomSizeTest, TextBoxesTakeTheSizeAndAreLaidOutAgain)
{
    // Row 0 sets the width and row 1 the height. Frame and background start 3 × 1, so the side
    // that is not typed must stay 1 or 3.
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        TearDown();
        SetUp();
        Select({primary});
        // Selecting the primary must bring in the box's line as well, or the line checks below
        // would test nothing.
        ASSERT_TRUE(Working()->contains(boxLine));
        const QString oldLine = boxLine->handle();
        const QString caption = row == 0 ? QStringLiteral("Text Box Width Change (Power)")
                                         : QStringLiteral("Text Box Height Change (Power)");
        const QByteArray before = Content();
        CustomSizeProcedure(16, row, 2.5);
        EXPECT_EQ(UndoStepCaptionText(), caption);
        for (engine::Figure *r : {frame, background}) {
            auto *rect = engine::figure_cast<engine::RectFigure>(r);
            EXPECT_DOUBLE_EQ(row == 0 ? rect->width() : rect->height(), 2.5);
            EXPECT_DOUBLE_EQ(row == 0 ? rect->height() : rect->width(), row == 0 ? 1 : 3);
        }
        // The layout replaced the box's lines: the selection holds the ones the primary names.
        const QStringList lines = GetDelimitedField(primary->url(), 6, UrlSep)
                                      .split(QLatin1Char(','), Qt::SkipEmptyParts);
        EXPECT_EQ(doc().FindFromHandle(oldLine), nullptr) << "the old line went";
        for (const QString &h : lines) {
            engine::Figure *l = doc().FindFromHandle(h);
            ASSERT_NE(l, nullptr);
            EXPECT_TRUE(Working()->contains(l));
        }
        const QByteArray after = Content();
        UndoRedo(UndoStepPosition(), 0);
        EXPECT_EQ(Content(), before);
        UndoRedo(UndoStepPosition() + 1, 1);
        EXPECT_EQ(Content(), after);
    }
}

// The block holds a 2 × 1 rectangle, so the scale is the typed size divided by that side and is
// applied to both axes. For example, a width of 4 gives 2 ("200.00") and a height of 0.5 gives
// 0.5. The turned case divides 3 by the unturned width to get 1.5. Floor-plan scale "1" converts
// 16 × 0.25 = 4 first, while page scale "0" ignores the ratio. A width of 30 would give 15, so the
// scale stops at 10 and one message naming 1000% is shown.
TEST_F(CustomSizeTest, GraphicObjectsScaleToTheSizeUpToTenTimes)
{
    struct Case
    {
        const char *name;
        int row;
        double value, factor;
        QString floorPlan;
        double rotation;
        double scale;
        QString percent;
        bool message;
    };
    const Case cases[] = {
        {"width", 0, 4, 0, "0", 0, 2, "200.00", false},
        {"height", 1, 0.5, 0, "0", 0, 0.5, "50.00", false},
        {"a turned object is sized unturned and keeps its turn", 0, 3, 0, "0", 0.7, 1.5, "150.00",
         false},
        {"floor-plan scale sizes in building lengths", 0, 16, 0.25, "1", 0, 2, "200.00", false},
        {"page scale ignores the ratio", 0, 4, 0.25, "0", 0, 2, "200.00", false},
        {"beyond ten times stops at 1000 %", 0, 30, 0, "0", 0, 10, "1000.00", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        CurrentProjectInfo().ScaleFactor = c.factor;
        engine::InsertFigure *go =
            GraphicObject(QStringLiteral("GO"), Rectangle(2, 1), c.floorPlan);
        go->setRotation(c.rotation);
        Select({go});
        MessageAnswerer answers;
        ExpectOneUndoableStep([&] { CustomSizeProcedure(18, c.row, c.value); },
                              "Logo Size Change (Power)");
        EXPECT_NEAR(go->Xscale(), c.scale, 1e-9);
        EXPECT_NEAR(go->Yscale(), c.scale, 1e-9);
        EXPECT_NEAR(go->Rotation(), c.rotation, 1e-12);
        EXPECT_EQ(Field(go, 10), c.percent);
        // Each sizing sets label field 18 to "1".
        EXPECT_EQ(Field(go, 18), QStringLiteral("1"));
        EXPECT_EQ(answers.Texts.size(), c.message ? 1 : 0);
        if (c.message && !answers.Texts.isEmpty()) {
            EXPECT_TRUE(answers.Texts[0].contains(QStringLiteral("1000%")));
        }
    }
}

TEST_F(CustomSizeTest, AGraphicObjectWithoutExtentIsSkipped)
{
    // A block holding only an upright line has no width, so a width cannot scale it.
    engine::InsertFigure *slim = GraphicObject(QStringLiteral("SLIM"), Upright(1));
    engine::InsertFigure *go = GraphicObject(QStringLiteral("GO"), Rectangle(2, 1));
    // Alone it changes nothing and records nothing.
    Select({slim});
    // The modified flag is cleared first, so the check below shows whether the refused command
    // marked the document.
    doc().setModified(false);
    const QByteArray before = Content();
    CustomSizeProcedure(18, 0, 4);
    EXPECT_EQ(Content(), before);
    EXPECT_EQ(UndoableStepCount(), 0);
    EXPECT_FALSE(doc().modified());
    // With another it stays while the other grows.
    Select({slim, go});
    // In the group the 2 × 1 object scales to 2 while the slim one keeps scale 1 and its untouched
    // "100".
    ExpectOneUndoableStep([] { CustomSizeProcedure(18, 0, 4); }, "Group Size Change (Power)");
    EXPECT_DOUBLE_EQ(slim->Xscale(), 1);
    EXPECT_EQ(Field(slim, 10), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(go->Xscale(), 2);
    // Its height can still be set.
    Select({slim});
    // The slim object's line is 1 high, so a height of 3 gives a Yscale of 3.
    ExpectOneUndoableStep([] { CustomSizeProcedure(18, 1, 3); }, "Logo Size Change (Power)");
    EXPECT_DOUBLE_EQ(slim->Yscale(), 3);
}

TEST_F(CustomSizeTest, FiguresOfOtherKindsChangeNothingAndRecordNoStep)
{
    struct Case
    {
        const char *name;
        int command;
        std::function<engine::Figure *(CustomSizeTest &)> figure;
    };
    // Each command number is paired with a figure of another kind. The command must leave the
    // bytes unchanged and record no step, not even an empty one.
    const std::vector<Case> cases = {
        {"wall size on a line", 1, [](CustomSizeTest &t) { return t.line; }},
        {"rectangle size on a text box's frame", 3, [](CustomSizeTest &t) { return t.primary; }},
        {"box size on a circle", 5,
         [](CustomSizeTest &t) {
             return t.Circle({0, 0}, 1);
         }},
        {"line length on a wall", 7, [](CustomSizeTest &t) { return t.wall; }},
        {"dimension length on a line", 12, [](CustomSizeTest &t) { return t.line; }},
        {"text box size on a rectangle", 16, [](CustomSizeTest &t) { return t.hatched; }},
        {"graphic object size on a wire", 18, [](CustomSizeTest &t) { return t.wire; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Select({c.figure(*this)});
        const QByteArray before = Content();
        CustomSizeProcedure(c.command, 0, 3);
        EXPECT_EQ(Content(), before);
        EXPECT_EQ(UndoableStepCount(), 0) << "no empty step";
    }
}

// Calling without a value opens the modal frmCustomSymbolSize, which blocks the call. A timer
// started beforehand polls every 5 ms until the dialog is the active modal widget, stops itself,
// then either presses Command1[1] or types 7 into Text1[0] and presses Command1[0].
TEST_F(CustomSizeTest, ACancelledDialogChangesNothingAndATypedValueApplies)
{
    SetUseOwnMessageBox(true);
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "ok");
        TearDown();
        SetUp();
        Select({line});
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<frmCustomSymbolSize *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer.stop();
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Line Length"));
            if (cancel) {
                QTest::mouseClick(dialog->Command1[1], Qt::LeftButton);
                return;
            }
            dialog->Text1[0]->clear();
            QTest::keyClicks(dialog->Text1[0], QStringLiteral("7"));
            QTest::mouseClick(dialog->Command1[0], Qt::LeftButton);
        });
        timer.start(5);
        const QByteArray before = Content();
        CustomSizeProcedure(7, 0);
        auto *l = engine::figure_cast<engine::LineFigure>(line);
        if (cancel) {
            EXPECT_EQ(Content(), before);
            EXPECT_EQ(UndoableStepCount(), 0);
        } else {
            // The line starts at (0, 8) along x, so a length of 7 puts its end at (7, 8).
            ExpectPoint(l->EndPoint(), {7, 8});
            EXPECT_EQ(UndoStepCaptionText(), QStringLiteral("Line Length Change (Power)"));
        }
    }
}

TEST_F(CustomSizeTest, TheLineWallToolSizeIsASettingWithoutAnUndoStep)
{
    // Settings().LineWallSize starts at 6 and is restored when the test ends.
    ScopedOverride<double> size(Settings().LineWallSize, 6);
    // The panel's first size caption shows the new size.
    struct Panel : PropertiesPanelInterface
    {
        std::vector<std::pair<int, QString>> captions;
        void SetPropertiesLabelText(int32_t row, const QString &text) override
        {
            captions.emplace_back(row, text);
        }
    } panel;
    ScopedPropertiesPanel panelGuard{&panel};
    // Command 17 writes the typed 4.5 into the setting and into row 0 of the panel caption, and
    // records no undo step.
    CustomSizeProcedure(17, 0, 4.5);
    EXPECT_DOUBLE_EQ(Settings().LineWallSize, 4.5);
    EXPECT_EQ(UndoableStepCount(), 0);
    ASSERT_EQ(panel.captions.size(), 1u);
    EXPECT_EQ(panel.captions[0].first, 0);
    EXPECT_TRUE(panel.captions[0].second.startsWith(u'4'))
        << panel.captions[0].second.toStdString();
}

TEST_F(CustomSizeTest, TheSelectedRulerTakesTheTypedSizeText)
{
    QStringList written;
    // Ruler 1 reports as selected, and each ruler setting reads back as its option number. The
    // writer records "ruler row text", so row 1 with 12 gives "1 1 12". With index -1 nothing is
    // written.
    ScopedOverride<std::function<int32_t()>> selected(EditingSeam().GetSelectedRulerIndex,
                                                      [] { return 1; });
    ScopedOverride<std::function<QVariant(int32_t, int32_t)>> read(
        EditingSeam().GetRulerSetting, [](int32_t, int32_t option) { return option * 1.0; });
    ScopedOverride<std::function<void(int32_t, int32_t, const QString &)>> write(
        EditingSeam().SetRulerSizeText, [&](int32_t ruler, int32_t row, const QString &text) {
            written << QStringLiteral("%1 %2 %3").arg(ruler).arg(row).arg(text);
        });
    CustomSizeProcedure(19, 1, 12);
    EXPECT_EQ(written, QStringList{QStringLiteral("1 1 12")});

    written.clear();
    ScopedOverride<std::function<int32_t()>> none(EditingSeam().GetSelectedRulerIndex,
                                                  [] { return -1; });
    CustomSizeProcedure(19, 0, 12);
    EXPECT_TRUE(written.isEmpty()) << "no ruler selected";
}

// Fixture for image commands. TempFolder points to a folder under home. ImageFolder and
// ImageBrowseFilter are saved so the test may change them. The picture chooser returns whatever
// choice holds. The overrides are unique_ptrs so they can be made after the base SetUp has created
// home, and TearDown releases them in reverse order before the base TearDown.
class CustomImageTest : public CustomSizeTest
{
public:
    void SetUp() override
    {
        CustomSizeTest::SetUp();
        temp = QDir(home.path()).filePath(QStringLiteral("temp"));
        QDir().mkpath(temp);
        keptTemp = std::make_unique<ScopedOverride<QString>>(Globals().TempFolder, temp);
        keptFolder = std::make_unique<ScopedOverride<QString>>(Settings().ImageFolder);
        keptFilter = std::make_unique<ScopedOverride<QString>>(Settings().ImageBrowseFilter);
        chosen = std::make_unique<ScopedOverride<
            std::function<QString(const QString &, const QString &, const QString &, QString &)>>>(
            EditingOverride().ChoosePictureFile,
            [this](const QString &, const QString &, const QString &, QString &) {
                return choice;
            });
    }
    void TearDown() override
    {
        chosen.reset();
        keptFilter.reset();
        keptFolder.reset();
        keptTemp.reset();
        CustomSizeTest::TearDown();
    }
    QStringList TempFiles() const
    {
        return QDir(temp).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    QString temp, choice;
    std::unique_ptr<ScopedOverride<QString>> keptTemp, keptFolder, keptFilter;
    std::unique_ptr<ScopedOverride<
        std::function<QString(const QString &, const QString &, const QString &, QString &)>>>
        chosen;
};

TEST_F(CustomImageTest, APictureFileGoesToEverySelectedImage)
{
    engine::ImageFigure *a = Image(0), *b = Image(5);
    Select({a, b});
    choice = png("plan.png", 20, 10);
    // Command 11 loads the chosen file into every selected image as one Group step, and then
    // remembers the file's folder in ImageFolder.
    ExpectOneUndoableStep([] { CustomSizeProcedure(11, 0); }, "Group Image Change (Power)");
    for (engine::ImageFigure *i : {a, b}) {
        EXPECT_EQ(i->SourceFileName(), choice);
        EXPECT_NE(i->definition(), nullptr);
    }
    EXPECT_EQ(Settings().ImageFolder, home.path());
}

TEST_F(CustomImageTest, APdfPageIsRenderedOnceAndItsBitmapGoesAfterwards)
{
    engine::ImageFigure *a = Image(0), *b = Image(5);
    Select({a, b});
    choice = QDir(home.path()).filePath(QStringLiteral("plan.pdf"));
    int renders = 0;
    ScopedOverride<std::function<int32_t(const QString &, const QString &)>> render(
        EditingSeam().RenderPdfPageForImage, [&](const QString &pdf, const QString &bitmap) {
            ++renders;
            EXPECT_EQ(pdf, choice);
            EXPECT_TRUE(bitmap.startsWith(temp));
            QImage page(30, 20, QImage::Format_RGB32);
            page.fill(Qt::white);
            return page.save(bitmap, "BMP") ? 0 : 3;
        });
    ExpectOneUndoableStep([] { CustomSizeProcedure(11, 0); }, "Group Image Change (Power)");
    // Two selected images cause one render, and both images share the resulting definition.
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(a->SourceFileName(), choice);
    ASSERT_NE(a->definition(), nullptr);
    EXPECT_EQ(a->definition(), b->definition()) << "both show the same page";
    EXPECT_TRUE(TempFiles().isEmpty()) << "the rendered bitmap is gone";
}

TEST_F(CustomImageTest, AFailedPdfLoadOrRenderStopsWithItsMessage)
{
    struct Case
    {
        const char *name;
        std::function<int32_t(const QString &, const QString &)> render;
        QString message;
    };
    // An empty function gives the same loading message as a return of 1. A return of 3 gives the
    // saving message, even when a partial "BM" file was written. A return of 2 shows no message.
    // The file name ends in ".PDF", so the extension is matched regardless of case.
    const std::vector<Case> cases = {
        {"no PDF reader", {}, "There was a problem loading this PDF file."},
        {"the file does not load", [](const QString &, const QString &) { return 1; },
         "There was a problem loading this PDF file."},
        {"the page cannot be saved",
         [](const QString &, const QString &bitmap) {
             QFile half(bitmap);
             half.open(QIODevice::WriteOnly);
             half.write("BM");
             return 3;
         },
         "There was a problem saving the image from the PDF file."},
        {"cancelled", [](const QString &, const QString &) { return 2; }, QString()},
    };
    // No fresh fixture is made per case, so each case adds another image and selects only that
    // one. The undo step count must therefore stay 0 across all cases.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        engine::ImageFigure *a = Image(0);
        Select({a});
        choice = QDir(home.path()).filePath(QStringLiteral("plan.PDF"));
        ScopedOverride<std::function<int32_t(const QString &, const QString &)>> render(
            EditingSeam().RenderPdfPageForImage, c.render);
        const QByteArray before = Content();
        MessageAnswerer answers;
        CustomSizeProcedure(11, 0);
        EXPECT_EQ(Content(), before);
        EXPECT_EQ(UndoableStepCount(), 0);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(answers.Texts.isEmpty());
        } else {
            ASSERT_EQ(answers.Texts.size(), 1);
            EXPECT_TRUE(answers.Texts[0].startsWith(c.message)) << answers.Texts[0].toStdString();
        }
        EXPECT_TRUE(TempFiles().isEmpty()) << "no half-written bitmap stays";
    }
}

TEST_F(CustomImageTest, APictureThatDoesNotLoadIsReported)
{
    engine::ImageFigure *a = Image(0);
    Select({a});
    // The file has a .png name but holds text, so loading it fails.
    choice = QDir(home.path()).filePath(QStringLiteral("broken.png"));
    QFile broken(choice);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no picture");
    broken.close();
    // The panel's first label row names the picture file: none after the failure.
    struct Panel : PropertiesPanelInterface
    {
        QStringList captions;
        void SetPropertiesLabelText(int32_t row, const QString &text) override
        {
            if (row == 0)
                captions << text;
        }
    } panel;
    ScopedPropertiesPanel panelGuard{&panel};
    MessageAnswerer answers;
    const QByteArray before = Content();
    CustomSizeProcedure(11, 0);
    EXPECT_EQ(Content(), before);
    EXPECT_EQ(UndoableStepCount(), 0);
    ASSERT_EQ(answers.Texts.size(), 1);
    EXPECT_EQ(answers.Texts[0].trimmed().toStdString(),
              "The image box encountered an error while loading the image file.");
    // Exactly one row 0 caption is written, and it is empty.
    EXPECT_EQ(panel.captions, QStringList{QString()});
}
