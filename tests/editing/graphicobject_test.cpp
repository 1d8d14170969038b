// Graphic objects: insert through the libraries' loader, and explode into figures of the
// selected tree node as one undoable step.
#include "editing/editcommands.h"
#include "editing/graphicobjectinsert.h"
#include "planfixture.h"

using namespace editingtest;

class GraphicObjectTest : public PlanTest
{
public:
    engine::Figure *GraphicObject()
    {
        engine::Block *block = doc().Blocks().Add(QStringLiteral("GO_LAMP"));
        for (double y : {0.0, 1.0}) {
            auto *l = engine::figure_cast<engine::LineFigure>(
                block->Figures().Add(engine::CreateFigure(engine::ObjectKind::Line)));
            l->setStartPoint({0, y});
            l->setEndPoint({2, y});
            l->setLabel(MakeLabel({{1, "2"}, {2, "0"}, {3, "-1"}, {13, "Line"}}));
            l->setLayerName(QStringLiteral("DOCUMENT"));
        }
        engine::Figure *go = doc().AddBlockReference(QStringLiteral("GO_LAMP"), QPointF(5, 5));
        go->setLabel(MakeLabel({{1, "1"}, {2, "4"}, {3, "10201"}, {13, "Graphic Object"}}));
        go->setLayerName(GetCategoryLayerName(1, 4));
        return go;
    }
};

TEST_F(GraphicObjectTest, ExplodeGivesFiguresOfTheTreeNodeAsOneUndoableStep)
{
    engine::Figure *go = GraphicObject();
    const QString handle = go->handle();
    // The reference's index in the figure list; undo must restore it as well as the content.
    const int place = doc().Figures().indexOf(go);
    Select({go});
    const QByteArray before = Content();
    // After the explode, the reference is gone and its two lines are selected. Each is moved by
    // the insertion point, so its left edge is 0 + 5, and each takes the reference's layer and
    // label fields 1 and 2.
    ExplodeGraphicObject();
    EXPECT_EQ(doc().FindFromHandle(handle), nullptr);
    engine::Selection *s = Working();
    ASSERT_EQ(s->count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s->item(i)->LayerName(), GetCategoryLayerName(1, 4));
        EXPECT_EQ(Field(s->item(i), 1), QStringLiteral("1"));
        EXPECT_EQ(Field(s->item(i), 2), QStringLiteral("4"));
        EXPECT_NEAR(s->item(i)->GetBoundingBox().left(), 5, 1e-9);
    }
    EXPECT_EQ(UndoableStepCount(), 1);
    EXPECT_EQ(UndoStepCaptionText(), QStringLiteral("Explode Graphic Object (Power)"));
    const QByteArray after = Content();
    // Undo brings the reference back under its old handle and at its old index.
    UndoRedo(UndoStepPosition(), 0);
    EXPECT_EQ(Content(), before);
    ASSERT_TRUE(doc().FindFromHandle(handle));
    EXPECT_EQ(doc().Figures().indexOf(doc().FindFromHandle(handle)), place);
    UndoRedo(UndoStepPosition() + 1, 1);
    EXPECT_EQ(Content(), after);
}

TEST_F(GraphicObjectTest, InsertSelectsWhatTheLoaderAddedAndACancelChangesNothing)
{
    // Each pass rebuilds the fixture, so the cancelled pass cannot affect the loaded one.
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "loaded");
        TearDown();
        SetUp();
        testsupport::ScopedOverride<std::function<ErrorResult(const QString &, const QString &,
                                                              bool, bool, double, double)>>
            loader{GraphicObjectInsertSeam().LoadGraphicObjectProcedure,
                   [this, cancel](const QString &, const QString &, bool, bool, double, double) {
                       // The overriding loader either fails with badInput or adds one graphic
                       // object reference to the drawing.
                       if (cancel)
                           return ErrorResult::badInput(QStringLiteral("cancelled"));
                       GraphicObject();
                       return ErrorResult::success();
                   }};
        const int count = doc().Figures().count();
        InsertGraphicObject();
        // A cancel keeps the figure count and leaves the selection empty. A load adds one figure,
        // which becomes the only selected figure.
        EXPECT_EQ(doc().Figures().count(), cancel ? count : count + 1);
        EXPECT_EQ(Working()->count(), cancel ? 0 : 1);
    }
}
