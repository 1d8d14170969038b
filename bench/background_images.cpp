// Background images: a Letter PDF page rendered at 150 DPI and clipped to the page's image area,
// and opening a project with and without a 3000 x 2000 background bitmap.
#include "background/backgroundimages.h"
#include "background/backgroundrecord.h"
#include "background/clippedimage.h"
#include "background/imagesources.h"
#include "document/categorylayers.h"
#include "platform/engine/figures.h"
#include "platform/engine/imagetable.h"

#include <QApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// One temporary directory shared by every benchmark in the process. It is created on the first
// call, and files written into it stay there for later benchmarks and iterations until the static
// object is destroyed at exit.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A plan-like PDF page: rooms, walls and labels on Letter paper.
QString letterPlanPdf()
{
    const QString path = folder().filePath(QStringLiteral("plan.pdf"));
    // The PDF is written only once per process; later calls return the existing file.
    if (QFileInfo::exists(path))
        return path;
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    // At a resolution of 72, one unit is one point, so the Letter page spans 612 x 792 units. The
    // last room, i = 39, spans x 470 to 570 and y 635 to 710, inside the page.
    writer.setResolution(72);
    QPainter p(&writer);
    p.setPen(QPen(Qt::black, 3));
    for (int i = 0; i < 40; ++i)
        p.drawRect(QRectF(30 + (i % 5) * 110, 40 + (i / 5) * 85, 100, 75));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    for (int i = 0; i < 40; ++i)
        p.drawText(QPointF(40 + (i % 5) * 110, 60 + (i / 5) * 85),
                   QStringLiteral("Room %1").arg(i));
    return path;
}

void BM_RenderPdfPageAndClip(benchmark::State &state)
{
    const QString pdf = letterPlanPdf();
    const QString bitmap = folder().filePath(QStringLiteral("page.bmp"));
    for (auto _ : state) {
        // Each iteration renders page 1 again at 150 DPI; Letter at 150 DPI is 1275 x 1650 pixels.
        // A nonzero return is treated as failure. SkipWithError marks the run failed, but the rest
        // of this iteration still runs.
        if (RenderPdfPageToImage(pdf, 1, 150, bitmap) != 0)
            state.SkipWithError("render failed");
        // A fresh editor state per iteration, so clipping never starts from the previous
        // iteration's figure or paths.
        BackgroundImageEditorState s;
        s.PageNumber = s.PageRow = s.PageColumn = 1;
        // The page rectangle covers the whole 8.5 x 11 sheet. Left and top margins are set to 0.5,
        // matching the image's insertion point below.
        s.PageRectangle = PageRect{0, 0, 8.5, 11};
        s.FloorPlanInfo.PAPERWIDTH = 8.5f;
        s.FloorPlanInfo.PAPERHEIGHT = 11.0f;
        s.FloorPlanInfo.LEFTMARGIN = s.FloorPlanInfo.TOPMARGIN = 0.5f;
        // Matches the 150 DPI the page was rendered at.
        s.PRV_RetSourceImageDPI = 150;
        auto *image = static_cast<engine::ImageFigure *>(
            s.Document->AddFigure(engine::CreateFigure(engine::ObjectKind::Image)));
        if (!image->setImageFileName(bitmap).ok())
            state.SkipWithError("load failed");
        image->setLabel(BackgroundImageLabel(1, 1, 1));
        image->setLayerName(BackgroundImageLayerName);
        image->setHeight(10);
        image->setInsertionPoint(QPointF(0.5, 0.5));
        // SaveClippedImage signals success by returning 1.
        if (SaveClippedImage(s) != 1)
            state.SkipWithError("clip failed");
        // The clipped file is removed each iteration so outputs don't pile up in the shared
        // folder.
        QFile::remove(s.PRV_RetClippedImagePath);
    }
}
BENCHMARK(BM_RenderPdfPageAndClip)->Unit(benchmark::kMillisecond)->UseRealTime();

// A project-sized drawing (2 000 lines and texts), with or without a background bitmap of
// 3000 x 2000 pixels as the editing cycle stores it.
QString projectFile(bool withImage)
{
    // One cached file per variant, so the two variants never overwrite each other.
    const QString path =
        folder().filePath(withImage ? QStringLiteral("with.vdf") : QStringLiteral("without.vdf"));
    if (QFileInfo::exists(path))
        return path;
    engine::Document doc;
    // 2000 short lines on a 50-column grid: i % 50 gives columns 0 to 49, i / 50 gives rows 0 to
    // 39.
    for (int i = 0; i < 2000; ++i) {
        auto line = engine::CreateFigure(engine::ObjectKind::Line);
        auto *l = engine::figure_cast<engine::LineFigure>(line.get());
        l->setStartPoint(QPointF(i % 50, i / 50));
        l->setEndPoint(QPointF(i % 50 + 0.8, i / 50 + 0.3));
        doc.AddFigure(std::move(line));
    }
    if (withImage) {
        QImage picture(3000, 2000, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter p(&picture);
        p.setPen(QPen(Qt::black, 4));
        // Multiplying by 97 and 61 modulo 2800 and 1800 scatters the 300 rectangles. For example,
        // i = 10 lands at (970, 610) with size 160 x 110.
        for (int i = 0; i < 300; ++i)
            p.drawRect((i * 97) % 2800, (i * 61) % 1800, 150 + i % 50, 100 + i % 40);
        // Painting is ended before the save, so the painter no longer holds the image when it is
        // written.
        p.end();
        const QString bmp = folder().filePath(QStringLiteral("clipped.bmp"));
        picture.save(bmp, "BMP");
        // Kept as the editing cycle keeps a clipped bitmap.
        auto *image = static_cast<engine::ImageFigure *>(
            doc.AddFigure(engine::CreateFigure(engine::ObjectKind::Image)));
        // The figure's definition comes from the saved BMP through LoadClippedBitmap, not from the
        // in-memory picture.
        image->setDefinition(LoadClippedBitmap(bmp, nullptr));
        image->setLayerName(BackgroundImageLayerName);
        image->setLabel(BackgroundImageLabel(1, 1, 1));
        image->setHeight(10);
    }
    doc.Save(path);
    return path;
}

void BM_OpenProject(benchmark::State &state)
{
    // Arg 0 opens the file without the image; Args 1 and 2 share the file with it.
    const QString path = projectFile(state.range(0) != 0);
    // Indexed by state.range(0), so the order must match the Args 0, 1 and 2.
    const char *labels[] = {"without", "with a 3000 x 2000 background image",
                            "with the image, decoded"};
    for (auto _ : state) {
        engine::Document doc;
        if (!doc.Open(path).ok())
            state.SkipWithError("open failed");
        // DoNotOptimize keeps the counts from being discarded, so the open's results are used.
        benchmark::DoNotOptimize(doc.Figures().count());
        benchmark::DoNotOptimize(doc.Images().count());
        // Arg 2: also decode the picture, as the first paint of the canvas does.
        if (state.range(0) == 2 && doc.Images().count() > 0)
            benchmark::DoNotOptimize(doc.Images().item(0)->image().width());
    }
    state.SetLabel(labels[state.range(0)]);
    // File size in KiB, reported next to the timing.
    state.counters["file_kB"] = double(QFileInfo(path).size()) / 1024;
}
BENCHMARK(BM_OpenProject)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
