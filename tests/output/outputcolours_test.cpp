// Every way a floor-plan page leaves the program draws what the canvas draws: the canvas's own
// picture, the exported PDF (read back with poppler), the exported image and the page printed
// on the private scheduler's PDF queue (poppler again), compared at fixed points of the shipped
// sample and of the same plan with its symbols at the pen size newly placed symbols get: walls
// maroon, symbols black, each circuit's wires in their colour, and the strokes equally wide.
#include "canvas/figurerecords.h"
#include "core/colortable.h"
#include "core/textroutines.h"
#include "exporttestutil.h"
#include "output/printing.h"
#include "platform/engine/colours.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "platform/printers/printers.h"
#include "properties/styleedits.h"
#include "support/cupsfixture.h"
#include "support/messageanswerer.h"

#include <QDir>
#include <QPainter>
#include <cmath>
#include <functional>

namespace {

constexpr double Dpi = 200;

// A point of the plan on a figure's ink, the direction across its stroke, and what it shows.
struct Probe
{
    QString what;
    QPointF at;     // drawing units
    QPointF across; // unit vector across the stroke, drawing units
    QRgb colour;
    bool solid; // a fill wider than the search window: its exact colour at the point
};

// A picture of the page and where a drawing point lands in it.
struct Output
{
    QString name;
    QImage image;
    std::function<QPointF(const QPointF &)> toPixel;
};

// The program's colours of the palette indexes the plan uses; the others are the engine's.
QRgb PaletteColour(int index)
{
    switch (index) {
    case 1:
        return qRgb(0, 0, 0);
    case 9:
        return qRgb(255, 255, 255);
    default:
        return engine::Palette().rgb(index);
    }
}

// How much of `colour` a pixel shows over white paper (1 = all of it), and what is left over
// that the colour does not explain.
void Coverage(QRgb seen, QRgb colour, double &share, double &residual)
{
    const double d[3] = {255.0 - qRed(seen), 255.0 - qGreen(seen), 255.0 - qBlue(seen)};
    const double e[3] = {255.0 - qRed(colour), 255.0 - qGreen(colour), 255.0 - qBlue(colour)};
    const double ee = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
    share = ee > 0 ? (d[0] * e[0] + d[1] * e[1] + d[2] * e[2]) / ee : 0;
    residual = std::hypot(d[0] - share * e[0], d[1] - share * e[1], d[2] - share * e[2]);
}

QRgb PixelAt(const QImage &image, QPoint p)
{
    if (!image.rect().contains(p))
        return qRgb(255, 255, 255);
    return image.pixel(p);
}

// The inked pixel nearest `pixel` (within `radius`) that shows most of `colour`.
QPoint InkNear(const QImage &image, QPointF pixel, QRgb colour, int radius = 4)
{
    QPoint best = pixel.toPoint();
    double bestScore = -1;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = pixel.toPoint() + QPoint(dx, dy);
            double share, residual;
            Coverage(PixelAt(image, p), colour, share, residual);
            const double score = std::min(share, 1.0) * 100 - residual - std::hypot(dx, dy);
            if (score > bestScore) {
                bestScore = score;
                best = p;
            }
        }
    return best;
}

// Pixels across the stroke through `from` that show at least half of `colour`.
double StrokeWidth(const QImage &image, QPoint from, QPointF across, QRgb colour)
{
    auto inked = [&](QPointF p) {
        double share, residual;
        Coverage(PixelAt(image, p.toPoint()), colour, share, residual);
        return share >= 0.5 && residual < 30;
    };
    double width = 1;
    for (int side : {-1, 1})
        for (double t = 0.5; t < 200 && inked(QPointF(from) + across * (side * t)); t += 0.5)
            width += 0.5;
    return width;
}

// Points along a figure's ink (a text's box), for keeping probes clear of other ink.
void AddSamples(const engine::Figure &f, const QTransform &t, std::vector<QPointF> &points)
{
    QPainterPath path;
    if (f.kind() == engine::ObjectKind::Text)
        path.addRect(f.GetBoundingBox());
    else
        path = f.path();
    if (path.isEmpty())
        return;
    for (int i = 0; i <= 60; ++i)
        points.push_back(t.map(path.pointAtPercent(i / 60.0)));
}

// A point on the first stroke of a symbol and the direction across it, where the reference
// places it: of the points along that stroke, the one farthest from the symbol's other figures
// and from the plan's other ink, so that every output shows that stroke alone there.
bool SymbolProbe(const engine::InsertFigure &insert, const std::vector<QPointF> &planInk,
                 Probe &probe)
{
    const engine::Block *block = insert.referencedBlock();
    if (!block)
        return false;
    const QTransform t = insert.blockTransform();
    const engine::Figure *stroke = nullptr;
    std::vector<QPointF> others = planInk;
    for (const auto &f : block->Figures()) {
        if (!stroke && f->kind() != engine::ObjectKind::Text && !f->path().isEmpty())
            stroke = f.get();
        else
            AddSamples(*f, t, others);
    }
    if (!stroke)
        return false;
    const QPainterPath path = stroke->path();
    double best = -1;
    for (double percent = 0.1; percent < 0.91; percent += 0.05) {
        const QPointF a = t.map(path.pointAtPercent(percent));
        double clear = 1e9;
        for (const QPointF &o : others)
            clear = std::min(clear, QLineF(a, o).length());
        if (clear <= best)
            continue;
        best = clear;
        const QPointF b = t.map(path.pointAtPercent(percent + 0.01));
        const QPointF along = (b - a) / std::max(QLineF(a, b).length(), 1e-12);
        probe.at = a;
        probe.across = QPointF(-along.y(), along.x());
    }
    return true;
}

// Fixed points of the open project's floor plan: the middle of every wall, a point on every
// symbol, a point on every wire and on the dimension line.
std::vector<Probe> PlanProbes()
{
    std::vector<Probe> probes;
    const engine::Document &doc = CurrentProject().Document();
    const QString comma = QStringLiteral(",");
    std::vector<QPointF> planInk; // walls, wires, texts
    for (const auto &f : doc.Figures())
        if (f->kind() != engine::ObjectKind::Insert &&
            !f->LayerName().contains(QLatin1String("PAPER"), Qt::CaseInsensitive))
            AddSamples(*f, QTransform(), planInk);
    for (const auto &f : doc.Figures()) {
        const QString label = f->Label();
        if (ISOBJECTAWALL(label)) {
            const auto *wall = engine::figure_cast<engine::PolylineFigure>(f.get());
            QPointF centre;
            for (int i = 0; i < 4; ++i)
                centre += wall->vertex(i) / 4;
            const double angle = GETVALUEFROMSTRINGBYPOSITION(label, LabelField::Angle, comma);
            probes.push_back({QStringLiteral("wall at (%1, %2)").arg(centre.x()).arg(centre.y()),
                              centre, QPointF(-std::sin(angle), std::cos(angle)),
                              PaletteColour(249), true});
        } else if (const auto *insert = engine::figure_cast<engine::InsertFigure>(f.get())) {
            Probe p{QStringLiteral("symbol %1").arg(GetDelimitedField(label, 13, comma)),
                    {},
                    {},
                    PaletteColour(1),
                    false};
            if (SymbolProbe(*insert, planInk, p))
                probes.push_back(p);
        } else if (GETVALUEFROMSTRINGBYPOSITION(label, LabelField::KindCode, comma) == 254) {
            const QPainterPath path = f->path();
            const QPointF a = path.pointAtPercent(0.5), b = path.pointAtPercent(0.51);
            const QPointF along = (b - a) / std::max(QLineF(a, b).length(), 1e-12);
            probes.push_back({QStringLiteral("wire of %1").arg(GetDelimitedField(label, 17, comma)),
                              a, QPointF(-along.y(), along.x()),
                              PaletteColour(f->PenColor().ColorIndex()), false});
        } else if (const auto *dim = engine::figure_cast<engine::DimensionFigure>(f.get())) {
            // A quarter along the dimension line, away from its text.
            const QPointF a = dim->DefPoint1() + (dim->DefPoint2() - dim->DefPoint1()) * 0.25;
            probes.push_back({QStringLiteral("dimension"), QPointF(a.x(), dim->LinePosition().y()),
                              QPointF(0, 1), PaletteColour(249), false});
        }
    }
    return probes;
}

class OutputColours : public SampleProjectFixture
{
protected:
    // Paper corner of page 1 (upper left) and the paper size, inches.
    QPointF paperCorner() const
    {
        const PageRect r = PageRectOf(1, 1);
        return QPointF(std::min(r.x1, r.x2), std::max(r.y1, r.y2));
    }
    QSizeF paperSize() const
    {
        const PageRect r = PageRectOf(1, 1);
        return QSizeF(std::abs(r.x2 - r.x1), std::abs(r.y2 - r.y1));
    }
    // A PDF page of the paper: a drawing point lands where it lies on the paper.
    std::function<QPointF(const QPointF &)> onPaper() const
    {
        const QPointF corner = paperCorner();
        return [corner](const QPointF &p) {
            return QPointF((p.x() - corner.x()) * Dpi, (corner.y() - p.y()) * Dpi);
        };
    }

    Output canvas()
    {
        engine::DrawingView view(CurrentProject().SharedDocument());
        ViewPalette palette(view);
        SetVectorDrawPalette(palette);
        view.setPixelRatio(1);
        const QSizeF paper = paperSize();
        view.resize(qRound(paper.width() * Dpi), qRound(paper.height() * Dpi));
        const QPointF corner = paperCorner();
        view.ZoomWindow(corner, corner + QPointF(paper.width(), -paper.height()));
        const QPointF origin = view.worldToPixel({0, 0});
        const QPointF ex = view.worldToPixel({1, 0}) - origin;
        const QPointF ey = view.worldToPixel({0, 1}) - origin;
        return {QStringLiteral("canvas"), view.picture().convertToFormat(QImage::Format_RGB32),
                [=](const QPointF &p) { return origin + ex * p.x() + ey * p.y(); }};
    }

    Output pdf()
    {
        ExportState state;
        engine::Document drawing;
        QString failure;
        EXPECT_EQ(BuildExportPage(state, drawing, true, 1, 1, work.path(), "plan.PDF", failure), 0)
            << failure.toStdString();
        auto doc = Poppler::Document::load(work.filePath("plan.PDF"));
        if (!doc)
            return {QStringLiteral("PDF"), {}, onPaper()};
        doc->setRenderHint(Poppler::Document::Antialiasing, true);
        return {QStringLiteral("PDF"),
                doc->page(0)->renderToImage(Dpi, Dpi).convertToFormat(QImage::Format_RGB32),
                onPaper()};
    }

    Output image()
    {
        // Where the exported image's area lies: the page copy as it is written, without the
        // preview's paper.
        ExportState state;
        state.ExportType = 4;
        engine::Document copy;
        QString failure;
        BuildExportPage(state, copy, false, 1, 1, {}, {}, failure);
        std::vector<engine::Figure *> paper;
        for (const auto &f : copy.Figures())
            if (f->LayerName().compare(QStringLiteral("PAPER"), Qt::CaseInsensitive) == 0)
                paper.push_back(f.get());
        copy.DeleteFigures(paper);
        QRectF area = copy.Extents();
        area.adjust(-area.width() * 0.01, -area.height() * 0.01, area.width() * 0.01,
                    area.height() * 0.01);
        state.ImageHeight = qRound(area.height() * Dpi);
        const QSize pixels(qRound(state.ImageHeight * area.width() / area.height()),
                           state.ImageHeight);
        const QTransform fit = engine::FitRegionTransform(area, QRectF(QPointF(0, 0), pixels));
        const PageInfo &info = DocumentPageInfo()[1];
        const PageRect r = PageRectOf(1, 1);
        const QPointF move(-std::min(r.x1, r.x2) - info.LEFTMARGIN,
                           -std::min(r.y1, r.y2) - info.TOPMARGIN);

        engine::Document drawing;
        EXPECT_EQ(BuildExportPage(state, drawing, true, 1, 1, work.path(), "plan.png", failure), 0)
            << failure.toStdString();
        return {QStringLiteral("image"),
                QImage(work.filePath("plan.png")).convertToFormat(QImage::Format_RGB32),
                [=](const QPointF &p) { return fit.map(p + move); }};
    }

    Output printed()
    {
        testsupport::CupsScheduler &cups = testsupport::SharedPrintQueues();
        if (!cups.ok()) {
            ADD_FAILURE() << cups.error().toStdString();
            return {QStringLiteral("print"), {}, onPaper()};
        }
        printers::ReconnectPrinters();
        cups.clearOutput();
        // The queue's paper of the page's size, without borders: the page prints where it
        // lies on its paper.
        PageInfo printer = DocumentPageInfo()[1];
        const auto queue = printers::DescribePrinter(testsupport::PdfQueueName);
        EXPECT_TRUE(queue);
        for (const printers::PrinterPaper &p :
             queue ? queue->Papers : QVector<printers::PrinterPaper>{})
            if (std::abs(p.Width - printer.PAPERWIDTH) < 0.01 &&
                std::abs(p.Height - printer.PAPERHEIGHT) < 0.01)
                printer.PAPERINDEX = p.Code;
        printer.PRINTERNAME = testsupport::PdfQueueName;
        printer.PAPERBININDEX = printers::AutomaticBin;
        printer.MINMARGINX = printer.MINMARGINY = 0;
        printer.LEFTMARGIN = printer.RIGHTMARGIN = printer.TOPMARGIN = printer.BOTTOMMARGIN = 0;
        SetPrinterPageInfo(1, printer);
        engine::Document page;
        PrintPageContext context;
        context.PageDocument = &page;
        context.ZoomExtents = [] { return 10.0; };
        MessageAnswerer answers; // no question is expected; none may hang the test
        EXPECT_EQ(PrintPage(PrintMode::Print, 1, 1, context, CurrentProject().Document()),
                  PrintResult::Printed);
        EXPECT_TRUE(answers.Titles.isEmpty()) << answers.Titles.join(", ").toStdString();
        const QStringList files = cups.waitForOutput(1);
        if (files.isEmpty()) {
            ADD_FAILURE() << "nothing was printed";
            return {QStringLiteral("print"), {}, onPaper()};
        }
        const auto pages = testsupport::ReadPrintedPdf(files.front(), Dpi);
        return {QStringLiteral("print"),
                pages.isEmpty() ? QImage()
                                : pages.front().Image.convertToFormat(QImage::Format_RGB32),
                onPaper()};
    }

    void compare(const QString &plan)
    {
        const std::vector<Probe> probes = PlanProbes();
        ASSERT_GE(probes.size(), 20u);
        std::vector<Output> outputs{canvas(), pdf(), image(), printed()};
        const QString shots = qEnvironmentVariable("KELVANE_SCREENSHOTS");
        for (const Output &out : outputs) {
            ASSERT_FALSE(out.image.isNull()) << out.name.toStdString();
            if (!shots.isEmpty())
                out.image.save(QDir(shots).filePath(plan + QLatin1Char('-') + out.name + ".png"));
        }
        const Output &reference = outputs.front();
        for (const Probe &probe : probes) {
            double canvasWidth = 0;
            for (const Output &out : outputs) {
                const QPointF at = out.toPixel(probe.at);
                QPointF across = out.toPixel(probe.at + probe.across) - at;
                across /= std::max(std::hypot(across.x(), across.y()), 1e-12);
                const QPoint ink =
                    probe.solid ? at.toPoint() : InkNear(out.image, at, probe.colour);
                const QRgb seen = PixelAt(out.image, ink);
                double share, residual;
                Coverage(seen, probe.colour, share, residual);
                const std::string where = QString(plan + QStringLiteral(", ") + out.name +
                                                  QStringLiteral(", ") + probe.what)
                                              .toStdString();
                if (probe.solid) {
                    EXPECT_LE(std::abs(qRed(seen) - qRed(probe.colour)) +
                                  std::abs(qGreen(seen) - qGreen(probe.colour)) +
                                  std::abs(qBlue(seen) - qBlue(probe.colour)),
                              36)
                        << where << ": shows " << QColor(seen).name().toStdString() << ", wanted "
                        << QColor(probe.colour).name().toStdString();
                } else {
                    EXPECT_TRUE(share > 0.4 && share < 1.15 && residual < 30)
                        << where << ": shows " << QColor(seen).name().toStdString() << ", wanted "
                        << QColor(probe.colour).name().toStdString();
                }
                const double width = StrokeWidth(out.image, ink, across, probe.colour);
                if (&out == &reference)
                    canvasWidth = width;
                else
                    EXPECT_LE(std::abs(width - canvasWidth), 2.0)
                        << where << ": " << width << " pixels wide, the canvas " << canvasWidth;
            }
        }
    }
};

} // namespace

TEST_F(OutputColours, EveryOutputShowsTheCanvasColoursAndPenWidths)
{
    compare(QStringLiteral("sample"));
}

TEST_F(OutputColours, NewlyPlacedSymbolsKeepTheirPenWidthInEveryOutput)
{
    // New symbols take the project's symbol pen size (0.2 of the symbol's own units), set on
    // their drawings as placement sets it.
    ASSERT_TRUE(ApplySymbolPenSize(0.2));
    compare(QStringLiteral("new-plan"));
}
