// The PDF writers side by side on one 50 000-figure page (lines, circles, arcs in all
// quadrants, dashed polylines, texts in three fonts): QPainter on QPdfWriter through the
// engine's renderer, libharu, and our own content-stream writer (zlib and libdeflate), plus the
// program's whole page path (break-up passes included). Counters give the file size.
#include "core/globals.h"
#include "datagen/shippeddata.h"
#include "document/pageinfo.h"
#include "document/projectfiles.h"
#include "output/exportpage.h"
#include "platform/engine/document.h"
#include "platform/engine/output.h"
#include "platform/pdf/pdfwriter.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <hpdf.h>

namespace {

// Figure kinds cycle by i % 5, so the page holds 10 000 each of lines, circles, arcs, dashed
// polylines and texts.
constexpr int FigureCount = 50000;

// The page in inches (as a project holds it) or in points (as the PDF writers take it).
std::unique_ptr<engine::Document> makePage(double unit)
{
    auto doc = std::make_unique<engine::Document>();
    // This sets up three text styles: S0 with no flags, S1 bold and S2 italic. Texts refer to them
    // by name.
    const char *faces[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};
    for (int i = 0; i < 3; ++i) {
        engine::TextStyle *style = doc->TextStyles().Add(QStringLiteral("S%1").arg(i));
        style->setFontName(QString::fromLatin1(faces[i]));
        style->setFlags(i == 1   ? engine::TextStyleFlag::Bold
                        : i == 2 ? engine::TextStyleFlag::Italic
                                 : 0);
    }
    // The fixed seed makes every page identical across runs and across benchmarks, so file sizes
    // can be compared.
    unsigned seed = 12345;
    auto rnd = [&seed] {
        // This is a linear congruential step. Unsigned arithmetic makes it wrap modulo 2^32.
        seed = seed * 1103515245u + 12345u;
        // Bits 8 to 23 are divided by 65535, which gives a value from 0 to 1 inclusive.
        return double((seed >> 8) & 0xffff) / 65535.0;
    };
    // Points fall within x 0.5–8 and y 0.5–10.5 units, inside the 8.5 × 11 page. With unit 72, x
    // runs from 36 to 576 points.
    auto pt = [&] { return QPointF((0.5 + rnd() * 7.5) * unit, (0.5 + rnd() * 10) * unit); };
    for (int i = 0; i < FigureCount; ++i) {
        std::unique_ptr<engine::Figure> f;
        switch (i % 5) {
        case 0: {
            auto line = std::make_unique<engine::LineFigure>();
            line->setStartPoint(pt());
            line->setEndPoint(line->StartPoint() + QPointF(rnd() * unit, rnd() * unit));
            f = std::move(line);
            break;
        }
        case 1: {
            auto circle = std::make_unique<engine::CircleFigure>();
            circle->setCenterPoint(pt());
            circle->setRadius((0.02 + rnd() * 0.2) * unit);
            // Only odd-tens circles (i = 1, 11, 21, …) are filled, so half of the circles get fill
            // colour index 3.
            if (i % 10 == 1) {
                circle->setFillMode(1);
                circle->setFillColor(engine::FigureColor::fromIndex(3));
            }
            f = std::move(circle);
            break;
        }
        case 2: {
            auto arc = std::make_unique<engine::ArcFigure>();
            arc->setCenterPoint(pt());
            arc->setRadius((0.05 + rnd() * 0.3) * unit);
            // Both angles are random radians from 0 to 6.28. The start can therefore be greater
            // than the end.
            arc->setStartAngle(rnd() * 6.28);
            arc->setEndAngle(rnd() * 6.28);
            f = std::move(arc);
            break;
        }
        case 3: {
            auto poly = std::make_unique<engine::PolylineFigure>();
            QPointF p = pt();
            for (int k = 0; k < 4; ++k) {
                poly->appendVertex(p);
                p += QPointF(rnd() * 0.5 * unit, rnd() * 0.5 * unit);
            }
            // The pen style cycles through 100–123 with i % 24.
            poly->setPenStyle(100 + i % 24);
            f = std::move(poly);
            break;
        }
        default: {
            auto text = std::make_unique<engine::TextFigure>();
            text->setInsertionPoint(pt());
            text->setStyleName(QStringLiteral("S%1").arg(i % 3));
            // The text is plain ASCII, so the later Latin-1 conversion for libharu keeps every
            // character.
            text->setTextString(QStringLiteral("Outlet %1 GFCI").arg(i));
            text->setHeight(0.1 * unit);
            text->setRotation(rnd() * 6.28);
            f = std::move(text);
            break;
        }
        }
        // Pen colour indexes run from 1 to 7. Every third figure gets width 0.01, and the others
        // get 0.
        f->setPenColor(engine::FigureColor::fromIndex(1 + i % 7));
        f->setPenWidth(i % 3 == 0 ? 0.01 : 0);
        doc->AddFigure(std::move(f));
    }
    return doc;
}

void letterPage()
{
    // Only page 1's paper is set: 8.5 × 11 with orientation value 1. The writers that read page
    // info see this size.
    PageInfo &info = DocumentPageInfo()[1];
    info.PAPERWIDTH = 8.5f;
    info.PAPERHEIGHT = 11.0f;
    info.PAPERORIENTATION = 1;
}

// The temporary folder, and every file in it, is removed when the Files object goes out of scope
// at the end of the benchmark.
struct Files
{
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

void reportSize(benchmark::State &state, const QString &path)
{
    // This reports the size of the file written by the last iteration.
    state.counters["bytes"] = double(QFileInfo(path).size());
}

// Today's path: the engine's renderer painting on QPdfWriter.
void BM_QPdfWriterRenderer(benchmark::State &state)
{
    // With unit 1.0 the page is in inches, which matches the 8.5 × 11 export region.
    auto doc = makePage(1.0);
    Files files;
    const QString path = files.path("today.pdf");
    for (auto _ : state) {
        const ErrorResult r =
            engine::ExportRegionToPdf(*doc, path, QRectF(0, 0, 8.5, 11),
                                      QPageSize(QPageSize::Letter), QPageLayout::Portrait, 1.0);
        benchmark::DoNotOptimize(r.ErrorNumber);
    }
    reportSize(state, path);
}

// The simple figures of the page in points (polylines broken into lines and arcs).
std::vector<std::unique_ptr<engine::Figure>> simpleFigures(engine::Document &doc)
{
    // Each polyline contributes the parts that explodeSegments returns, and every other figure is
    // copied. The document's own figures are left untouched.
    std::vector<std::unique_ptr<engine::Figure>> out;
    for (const auto &f : doc.Figures()) {
        if (auto *poly = engine::figure_cast<engine::PolylineFigure>(f.get()))
            for (auto &part : poly->explodeSegments())
                out.push_back(std::move(part));
        else
            out.push_back(f->Copy());
    }
    return out;
}

// The handler keeps only the first error libharu reports. Both values become counters after the
// run, and they stay 0 if nothing failed.
unsigned long g_haruError = 0, g_haruDetail = 0;
void haruError(HPDF_STATUS error, HPDF_STATUS detail, void *)
{
    if (!g_haruError) {
        g_haruError = error;
        g_haruDetail = detail;
    }
}

void BM_Libharu(benchmark::State &state)
{
    // With unit 72 the page is in points, matching the 612 × 792 page below.
    auto doc = makePage(72.0);
    const auto figures = simpleFigures(*doc);
    Files files;
    const QString path = files.path("haru.pdf");
    // Font files are resolved once, outside timing. The flags ask for bold serif and italic mono,
    // matching styles S1 and S2.
    const QByteArray fontFiles[3] = {
        QFile::encodeName(pdf::FindFontFile(QStringLiteral("Liberation Sans"), false, false)),
        QFile::encodeName(pdf::FindFontFile(QStringLiteral("Liberation Serif"), true, false)),
        QFile::encodeName(pdf::FindFontFile(QStringLiteral("Liberation Mono"), false, true))};
    for (auto _ : state) {
        // A whole libharu document is created and freed in each iteration, so font loading and
        // compression are timed.
        HPDF_Doc pdfDoc = HPDF_New(haruError, nullptr);
        HPDF_SetCompressionMode(pdfDoc, HPDF_COMP_ALL);
        HPDF_Page page = HPDF_AddPage(pdfDoc);
        HPDF_Page_SetWidth(page, 612);
        HPDF_Page_SetHeight(page, 792);
        HPDF_Font fonts[3];
        for (int i = 0; i < 3; ++i)
            fonts[i] = HPDF_GetFont(
                pdfDoc, HPDF_LoadTTFontFromFile(pdfDoc, fontFiles[i].constData(), HPDF_TRUE),
                "WinAnsiEncoding");
        for (const auto &f : figures) {
            const QRgb c = doc->palette().rgb(f->PenColor().ColorIndex());
            HPDF_Page_SetRGBStroke(page, qRed(c) / 255.f, qGreen(c) / 255.f, qBlue(c) / 255.f);
            // Widths are in inches on the figures and are scaled by 72. A zero width is drawn at
            // 0.1 pt.
            HPDF_Page_SetLineWidth(page, f->PenWidth() > 0 ? f->PenWidth() * 72 : 0.1f);
            const auto dashes =
                QString(PdfDashPattern(f->PenStyle())).split(' ', Qt::SkipEmptyParts);
            // An empty dash string means a solid line, so any dash set by the previous figure is
            // cleared.
            if (dashes.isEmpty()) {
                HPDF_Page_SetDash(page, nullptr, 0, 0);
            } else {
                // Whole points only (and at most 8): ".75" cannot be given.
                HPDF_UINT16 pattern[8];
                HPDF_UINT n = 0;
                for (const QString &d : dashes)
                    if (n < 8)
                        pattern[n++] = HPDF_UINT16(std::max(1.0, std::round(d.toDouble())));
                HPDF_Page_SetDash(page, pattern, n, 0);
            }
            if (auto *line = engine::figure_cast<engine::LineFigure>(f.get())) {
                HPDF_Page_MoveTo(page, line->StartPoint().x(), line->StartPoint().y());
                HPDF_Page_LineTo(page, line->EndPoint().x(), line->EndPoint().y());
                HPDF_Page_Stroke(page);
            } else if (auto *circle = engine::figure_cast<engine::CircleFigure>(f.get())) {
                HPDF_Page_Circle(page, circle->CenterPoint().x(), circle->CenterPoint().y(),
                                 circle->Radius());
                HPDF_Page_Stroke(page);
            } else if (auto *arc = engine::figure_cast<engine::ArcFigure>(f.get())) {
                // Bearings: clockwise from the top.
                double a0 = 90 - arc->EndAngle() * 180 / M_PI,
                       a1 = 90 - arc->StartAngle() * 180 / M_PI;
                while (a1 <= a0)
                    a1 += 360;
                while (a1 - a0 >= 360) // libharu refuses a sweep of 360 or more
                    a1 -= 360;
                // This case is reached only when the sweep was exactly 360°, as when start equals
                // end. It is drawn as 359.99° instead.
                if (a1 <= a0)
                    a1 = a0 + 359.99;
                HPDF_Page_Arc(page, arc->CenterPoint().x(), arc->CenterPoint().y(), arc->Radius(),
                              a0, a1);
                HPDF_Page_Stroke(page);
            } else if (auto *text = engine::figure_cast<engine::TextFigure>(f.get())) {
                // The digit at the end of the style name picks the font: "S2" selects fonts[2].
                const int which = text->StyleName().right(1).toInt();
                HPDF_Page_BeginText(page);
                HPDF_Page_SetFontAndSize(page, fonts[which], text->height());
                const double r = text->Rotation();
                // The text matrix rotates by r radians about the insertion point.
                HPDF_Page_SetTextMatrix(page, std::cos(r), std::sin(r), -std::sin(r), std::cos(r),
                                        text->InsertionPoint().x(), text->InsertionPoint().y());
                HPDF_Page_ShowText(page, text->TextString().toLatin1().constData());
                HPDF_Page_EndText(page);
            }
        }
        HPDF_SetInfoAttr(pdfDoc, HPDF_INFO_AUTHOR, "Author");
        HPDF_SetInfoAttr(pdfDoc, HPDF_INFO_PRODUCER, "Tarvik Software, Inc");
        HPDF_SaveToFile(pdfDoc, QFile::encodeName(path).constData());
        HPDF_Free(pdfDoc);
    }
    reportSize(state, path);
    state.counters["error"] = double(g_haruError);
    state.counters["detail"] = double(g_haruDetail);
}

// Our writer fed figure by figure (the figure writer alone).
void ownWriter(benchmark::State &state, pdf::Compression compression, const char *name)
{
    // Page 1's paper is set as in BM_WritePdfPage. The figures use the same point coordinates as
    // in the libharu run.
    letterPage();
    auto doc = makePage(72.0);
    const auto figures = simpleFigures(*doc);
    Files files;
    const QString path = files.path(name);
    for (auto _ : state) {
        // A new writer and font list are used in each iteration. The font list is shared only by
        // the figures of that one page.
        pdf::PdfWriter writer;
        writer.setCompression(compression);
        writer.SetPageDimensions(612, 792);
        PdfFontList fonts;
        for (const auto &f : figures)
            WritePdfEntity(writer, fonts, *doc, doc->palette(), *f, 0, 0, true);
        // Information fields 1 to 6 all get the same text.
        for (int field = 1; field <= 6; ++field)
            writer.SetInformation(field, QStringLiteral("Info"));
        writer.SaveToFile(path);
    }
    reportSize(state, path);
}

void BM_OwnWriterZlib(benchmark::State &state)
{
    ownWriter(state, pdf::Compression::Zlib, "own-zlib.pdf");
}

void BM_OwnWriterLibdeflate(benchmark::State &state)
{
    // The Fast setting is the libdeflate compression this benchmark's name refers to.
    ownWriter(state, pdf::Compression::Fast, "own-libdeflate.pdf");
}

// The program's whole page writer: fonts, break-up passes, figures, information, save.
void BM_WritePdfPage(benchmark::State &state)
{
    letterPage();
    Files files;
    const QString path = files.path("page.pdf");
    ExportState exportState;
    for (auto _ : state) {
        // Building the page is kept out of the timing. A fresh document in each iteration means
        // every write starts from the same page.
        state.PauseTiming();
        auto doc = makePage(72.0);
        state.ResumeTiming();
        const ErrorResult r = WritePdfPage(exportState, *doc, 1, 0, 0, path);
        benchmark::DoNotOptimize(r.ErrorNumber);
    }
    reportSize(state, path);
}

// The sample project's pages, each built and written as a PDF file (all six categories).
void BM_ExportSamplePages(benchmark::State &state)
{
    // One temporary folder receives the generated sample data, and the other receives the written
    // pages and the temp folder.
    QTemporaryDir shipped, out;
    if (!GenerateShippedData(QStringLiteral(KELVANE_SOURCE_DIR "/data/projects"), shipped.path())
             .ok()) {
        state.SkipWithError("no sample");
        return;
    }
    QString folder = shipped.path() + "/documents/Tarvik Software/Kelvane 4.0/Project Samples";
    QString name = "Zazi Vorivavo colored wires.vdf";
    // The project is loaded once, outside timing. Each iteration then builds and writes pages from
    // it.
    if (!LoadFileProcedure(false, folder, name, false, false).ok()) {
        state.SkipWithError("sample not loaded");
        return;
    }
    Globals().TempFolder = out.filePath("Temp");
    ExportState exportState;
    engine::Document drawing;
    int written = 0;
    for (auto _ : state) {
        written = 0;
        // Categories 1 to 6 are each written to their own file. Only calls that return 0 are
        // counted as written.
        for (int c = 1; c <= 6; ++c) {
            QString failure;
            if (BuildExportPage(exportState, drawing, true, c, 1, out.path(),
                                QStringLiteral("page%1.PDF").arg(c), failure) == 0)
                ++written;
        }
    }
    // This takes the last iteration's count, which is from 0 to 6.
    state.counters["written"] = written;
}

// Every benchmark runs for at least two seconds.
BENCHMARK(BM_ExportSamplePages)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QPdfWriterRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Libharu)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OwnWriterZlib)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OwnWriterLibdeflate)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WritePdfPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is chosen before QApplication is built, so the run needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
