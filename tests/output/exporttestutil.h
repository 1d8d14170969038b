// Helpers of the export tests: the sample project loaded as the open project, a private home
// and temporary folder, pages rendered through poppler and through the canvas's own renderer.
#pragma once

#include "core/globals.h"
#include "core/settings.h"
#include "datagen/shippeddata.h"
#include "document/pagemodel.h"
#include "document/project.h"
#include "document/projectfiles.h"
#include "output/exportpage.h"
#include "platform/engine/output.h"
#include "platform/engine/renderer.h"
#include "support/testsupport.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <poppler-qt6.h>

// The shipped files, generated once for the test program.
inline QString ShippedFolder()
{
    static QTemporaryDir dir;
    static const bool generated = [] {
        const ErrorResult r = GenerateShippedData(
            testsupport::sourcePath(QStringLiteral("data/projects")), dir.path());
        EXPECT_TRUE(r.ok()) << r.ErrorText.toStdString();
        return r.ok();
    }();
    (void)generated;
    return dir.path();
}

// The sample project as the open project, a private home, and a Temp folder of its own.
struct SampleProjectFixture : ::testing::Test
{
    void SetUp() override
    {
        QString folder = ShippedFolder() + "/documents/Tarvik Software/Kelvane 4.0/Project Samples";
        QString name = "Zazi Vorivavo colored wires.vdf";
        ASSERT_TRUE(LoadFileProcedure(false, folder, name, true, false).ok());
        Globals().TempFolder = work.filePath("Temp");
        Settings().ExportFolder = work.path();
    }
    void TearDown() override { ResetProjectState(); }

    // The paper rectangle of a page of the open project.
    static PageRect PageRectOf(int32_t category, int32_t page)
    {
        std::vector<PageRect> rects;
        CollectPageRects(category, rects, CurrentProject().Document());
        return size_t(page) < rects.size() ? rects[size_t(page)] : PageRect{};
    }

    testsupport::ScopedHome home;
    testsupport::ScopedOverride<GlobalValues> globals{Globals()};
    testsupport::ScopedOverride<ProgramSettings> settings{Settings()};
    QTemporaryDir work;
};

// An invoice page: a title, ruled table lines and right-aligned amounts.
inline void FillInvoicePage()
{
    engine::Document &doc = CurrentProject().Document();
    const PageRect r = SampleProjectFixture::PageRectOf(3, 1);
    const PageInfo &info = DocumentPageInfo()[3];
    const QPointF origin(r.x1 + info.LEFTMARGIN, r.y2 - info.TOPMARGIN);
    auto text = [&](const QString &s, double x, double y, int justify, double height) {
        auto t = std::make_unique<engine::TextFigure>();
        t->setTextString(s);
        t->setHeight(height);
        t->setHorJustify(justify);
        t->setInsertionPoint(origin + QPointF(x, -y));
        t->setLayerName("INVOICE");
        doc.AddFigure(std::move(t));
    };
    text("INVOICE 1042", 0, 0.5, 0, 0.3);
    const char *items[][2] = {{"20A GFCI receptacle", "$18.75"},
                              {"12/2 NM-B cable, 250 ft", "$112.40"},
                              {"Labor, 6.5 h", "$487.50"}};
    for (int k = 0; k < 3; ++k) {
        text(QString::fromLatin1(items[k][0]), 0.1, 1.3 + k * 0.35, 0, 0.14);
        text(QString::fromLatin1(items[k][1]), 7.0, 1.3 + k * 0.35, 2, 0.14);
        auto rule = std::make_unique<engine::LineFigure>();
        rule->setStartPoint(origin + QPointF(0, -(1.4 + k * 0.35)));
        rule->setEndPoint(origin + QPointF(7.2, -(1.4 + k * 0.35)));
        rule->setLayerName("INVOICE");
        doc.AddFigure(std::move(rule));
    }
    text("Total $618.65", 7.0, 2.6, 2, 0.2);
}

// The page as the canvas draws it: the export copy (before it is turned into points) rendered
// over the paper at `dpi`.
inline QImage CanvasPageImage(int32_t category, int32_t page, double dpi)
{
    ExportState state;
    state.ExportType = 4;
    engine::Document drawing;
    QString failure;
    BuildExportPage(state, drawing, false, category, page, {}, {}, failure);
    const PageInfo &info = DocumentPageInfo()[size_t(category)];
    // The preview's paper goes; the page is rendered on white.
    drawing.Figures().RemoveAt(0);
    drawing.Figures().RemoveAt(0);
    const double w = GetOrientedPaperValue(category, 1), h = GetOrientedPaperValue(category, 2);
    const QRectF paper(-info.LEFTMARGIN, -info.TOPMARGIN, w, h);
    // The canvas's renderer with dash lengths in true points at this resolution.
    QImage image(qRound(w * dpi), qRound(h * dpi), QImage::Format_RGB32);
    image.fill(Qt::white);
    engine::RenderOptions options;
    options.palette = &state.palette;
    options.deviceUnitsPerPoint = dpi / 72.0;
    engine::Renderer renderer(drawing, options);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(painter, paper, engine::FitRegionTransform(paper, QRectF(image.rect())));
    painter.end();
    return image;
}

inline QImage PdfPageImage(const QString &path, double dpi)
{
    auto doc = Poppler::Document::load(path);
    if (!doc)
        return {};
    doc->setRenderHint(Poppler::Document::Antialiasing, true);
    doc->setRenderHint(Poppler::Document::TextAntialiasing, true);
    return doc->page(0)->renderToImage(dpi, dpi).convertToFormat(QImage::Format_RGB32);
}

// Share of pixels that are not near white.
inline double InkShare(const QImage &image)
{
    long ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                ++ink;
    return image.isNull() ? 0 : double(ink) / double(image.width() * image.height());
}

// Share of pixels that differ clearly after both images are softened by a 3 x 3 box, so that
// anti-aliasing and half-pixel placement do not count.
inline double DifferingShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    auto gray = [](const QImage &image) {
        std::vector<int> g(size_t(image.width() * image.height()));
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                g[size_t(y * image.width() + x)] = qGray(line[x]);
        }
        return g;
    };
    const std::vector<int> ga = gray(a), gb = gray(b);
    const int w = a.width(), h = a.height();
    long differing = 0;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            int sa = 0, sb = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    sa += ga[size_t((y + dy) * w + x + dx)];
                    sb += gb[size_t((y + dy) * w + x + dx)];
                }
            if (std::abs(sa - sb) > 9 * 48)
                ++differing;
        }
    return double(differing) / double(w * h);
}
