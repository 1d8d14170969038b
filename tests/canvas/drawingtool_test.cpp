// The drawing tools as classes: one per code, and a tool driven through a context of its own
// (document, no view, an undo recorder) rather than the canvas's.
#include "canvas/drawingtool.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

namespace {

// The codes from LineTool to SymbolSizeTool are taken as one unbroken range. Each must find a tool
// reporting that same code, while 0, -1 and the code just past the range find none.
TEST(DrawingToolClasses, EveryCodeHasItsOwnTool)
{
    for (int32_t code = LineTool; code <= SymbolSizeTool; ++code) {
        const DrawingTool *tool = FindDrawingTool(code);
        ASSERT_NE(tool, nullptr) << code;
        EXPECT_EQ(tool->Code(), code);
    }
    for (int32_t code : {0, -1, SymbolSizeTool + 1})
        EXPECT_EQ(FindDrawingTool(code), nullptr) << code;
}

// Stands in for the undo history. Each step is kept as caption/kind with its figure, and a group
// id below 1 is replaced by 7 so later steps of the same action can reuse it.
class RecordingUndo : public DrawingToolUndo
{
public:
    void Record(const QString &caption, int32_t kind, engine::Figure *figure,
                int32_t &groupId) override
    {
        Steps << caption + QLatin1Char('/') + QString::number(kind);
        Figures.push_back(figure);
        if (groupId < 1)
            groupId = 7;
    }
    QStringList Steps;
    std::vector<engine::Figure *> Figures;
};

TEST(DrawingToolClasses, ALineCommitsIntoTheContextsDocumentAndRecorder)
{
    // The global seam is emptied except for a counting AddUndoStep. The count must stay 0, which
    // shows the tool records through the context's recorder instead.
    testsupport::ScopedOverride<DrawingToolSlots> slots{DrawingToolSeam(), {}};
    int32_t slotCalls = 0;
    DrawingToolSeam().AddUndoStep = [&](const QString &, int32_t, engine::Figure *, int32_t &) {
        return ++slotCalls;
    };
    engine::Document document;
    RecordingUndo undo;
    // The state is set as if the first click had landed at (1,1): phase 1 with a preview active.
    // The context has no view.
    testsupport::ScopedOverride<DrawingToolState> kept{ActiveDrawingTool(), DrawingToolState()};
    DrawingToolState &state = ActiveDrawingTool();
    state.toolCode = LineTool;
    state.interactType = 1;
    state.phase = state.previewActive = 1;
    state.startPoint = state.lastVertex = QPointF(1, 1);
    DrawingToolContext ctx{&document, nullptr, &undo, state};

    const DrawingTool *line = FindDrawingTool(LineTool);
    ASSERT_TRUE(line->Begin(ctx));
    line->Preview(ctx, 1, QPointF(3, 2));
    // Click takes no point, so the end it commits, (3,2), is set in the state first.
    state.lastCursorPoint = QPointF(3, 2);
    line->Click(ctx);

    ASSERT_EQ(document.Figures().count(), 1);
    const auto *added = engine::figure_cast<engine::LineFigure>(document.Figures().item(0));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->StartPoint(), QPointF(1, 1));
    EXPECT_EQ(added->EndPoint(), QPointF(3, 2));
    // One commit records two identical steps, and both name the new line.
    EXPECT_EQ(undo.Steps, (QStringList{"Line Creation/1", "Line Creation/1"}));
    EXPECT_EQ(undo.Figures, (std::vector<engine::Figure *>(2, document.Figures().item(0))));
    EXPECT_EQ(slotCalls, 0);
    EXPECT_EQ(state.phase, 0) << "the tool waits for the next line";
    EXPECT_EQ(state.toolCode, LineTool);
}

} // namespace
