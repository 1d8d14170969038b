// The background image editor's tool steps on a 3000 x 2000 picture: one move, one
// proportional size step and one 1-degree turn, each with the canvas painted again.
#include "background/backgroundimages.h"
#include "background/backgroundrecord.h"
#include "background/frmbackgroundimageeditor.h"
#include "document/categorylayers.h"
#include "document/pagemodel.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "platform/engine/figures.h"
#include "platform/engine/imagetable.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// A plan-like picture: rooms and labels on white.
QImage planPicture()
{
    QImage image(3000, 2000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 6));
    // Sixty rectangles on a 10-column grid. i % 10 picks the column at a 290-pixel pitch and i /
    // 10 picks the row at a 320-pixel pitch. The last room, i = 59, starts at (2650, 1640) and
    // with its 270 x 300 size ends at (2920, 1940), inside the 3000 x 2000 picture.
    for (int i = 0; i < 60; ++i)
        p.drawRect(QRect(40 + (i % 10) * 290, 40 + (i / 10) * 320, 270, 300));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 28));
    for (int i = 0; i < 60; ++i)
        p.drawText(QPoint(70 + (i % 10) * 290, 100 + (i / 10) * 320),
                   QStringLiteral("Room %1").arg(i));
    return image;
}

void BM_EditorToolStep(benchmark::State &state)
{
    // Reset before building so pages and figures from an earlier argument's run don't leak into
    // this setup. Each Arg calls this function anew, and the reset at the end clears up after it.
    CurrentProject().Reset();
    PageInfo &info = DocumentPageInfo()[1];
    // Assigning a fresh PageInfo clears every field an earlier run set, before only the fields
    // below are filled in.
    info = PageInfo();
    info.PAGECOLUMNS = info.PAGEROWS = 1;
    info.PAPERORIENTATION = 1;
    info.PAPERINDEX = GETPAPERINDEXFROMPAPERNAME(QStringLiteral("Letter"));
    info.PAPERWIDTH = 8.5f;
    info.PAPERHEIGHT = 11.0f;
    info.TOPMARGIN = info.BOTTOMMARGIN = info.LEFTMARGIN = info.RIGHTMARGIN = 0.5f;
    // The page is created first and its rectangles collected second, both before the editor is set
    // up for page 1.
    CreateCategoryPages(1, ProjectDocument());
    CollectPageRects(1, CurrentPageRects(), ProjectDocument());

    BackgroundImageEditorState s;
    frmBackgroundImageEditor editor(s);
    editor.Setup(1);
    // The figure is added to the editor's own state document, s.Document. The cast holds because
    // it was created as ObjectKind::Image.
    auto *image = static_cast<engine::ImageFigure *>(
        s.Document->AddFigure(engine::CreateFigure(engine::ObjectKind::Image)));
    image->setDefinition(
        engine::ImageDefinition::fromImage(QStringLiteral("plan.png"), planPicture()));
    // The layer is added to the document before the image is assigned to it.
    s.Document->Layers().Add(BackgroundImageLayerName);
    image->setLayerName(BackgroundImageLayerName);
    image->setLabel(BackgroundImageLabel(1, 1, 1));
    image->setInsertionPoint({0.5, 0.5});
    image->setHeight(10);
    image->setRotation(0.3);
    image->setShowGrips(true);
    image->setHighLight(engine::DisplayState::Selected);
    editor.SetControls();
    editor.setGeometry(0, 0, 1400, 900);
    // Showing the widget and processing events lets it take its 1400 x 900 geometry before
    // ZoomExtents fits the view. The first repaint then draws the canvas before timing starts.
    editor.show();
    QApplication::processEvents();
    editor.VDPro1->ZoomExtents();
    editor.VDPro1->repaint();

    const int tool = int(state.range(0));
    // grow flips every iteration, so steps alternate their argument: for rotation, +1 then -1,
    // turning back every second step instead of accumulating a turn.
    bool grow = true;
    for (auto _ : state) {
        switch (tool) {
        case 0:
            editor.MoveImage(grow ? 2 : 1);
            break;
        case 1:
            editor.SizeImage(grow ? 1 : 2, true);
            break;
        default:
            editor.RotateImage(grow ? 1 : -1, -1);
            break;
        }
        grow = !grow;
        editor.VDPro1->repaint(); // the step is done when the canvas shows it
    }
    editor.hide();
    CurrentProject().Reset();
}
// state.range(0) selects the tool: 0 moves, 1 sizes, anything else rotates. Real time is measured
// so the painting counts in full.
BENCHMARK(BM_EditorToolStep)
    ->ArgName("move0_size1_rotate2")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication is constructed, since the platform plugin is chosen then;
    // offscreen lets widgets show and paint without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
