// Tests of the export page builder and the PDF page and figure writers on the sample project:
// the copy's rules, the project left as it was, the PDF read back with poppler and compared
// with the canvas's own drawing of the same page.
#include "canvas/textboxselection.h"
#include "core/registry.h"
#include "document/categorylayers.h"
#include "document/projectdocument.h"
#include "editing/selection.h"
#include "exporttestutil.h"
#include "plan/wires.h"
#include "platform/engine/hatchpatterns.h"
#include "platform/helper/klvdll.h"
#include "platform/pdf/pdfwriter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <zlib.h>

namespace {

// The two flags of a layer that an export must leave as they were.
struct LayerState
{
    bool frozen, locked;
    bool operator==(const LayerState &) const = default;
};

// The frozen and locked flags of every project layer in layer order, so comparing two lists shows
// any layer that changed.
std::vector<LayerState> layerStates()
{
    std::vector<LayerState> states;
    for (const auto &layer : CurrentProject().Document().Layers())
        states.push_back({layer->Frozen(), layer->Locked()});
    return states;
}

// Puts the figure on the named layer, hands it to the project document and returns the document's
// pointer to it.
engine::Figure *addToProject(std::unique_ptr<engine::Figure> figure, const QString &layer)
{
    figure->setLayerName(layer);
    return CurrentProject().Document().AddFigure(std::move(figure));
}

// A page of its own for the figure tests: floor-plan page 1 emptied of its figures.
void clearFloorPlanPage()
{
    // Figures are collected first and deleted together, so the loop never walks a list that it is
    // changing. IsCategoryLayerName with category 1 picks every floor-plan layer.
    engine::Document &doc = CurrentProject().Document();
    std::vector<engine::Figure *> gone;
    for (const auto &f : doc.Figures())
        if (IsCategoryLayerName(1, f->LayerName()))
            gone.push_back(f.get());
    doc.DeleteFigures(gone);
}

// Turns a position measured from page 1's corner into project coordinates by adding the page
// rectangle's x1 and y1. For example, (1,1) on a page at (20,30) gives (21,31).
QPointF onPage(double x, double y)
{
    const PageRect r = SampleProjectFixture::PageRectOf(1, 1);
    return QPointF(r.x1 + x, r.y1 + y);
}

// A path that a written page paints: its stroke colour, its lines and curves, and where it
// starts across.
struct PaintedPath
{
    // The stroke colour current when the path was painted, as an opaque RGB value.
    QRgb stroke = 0;
    // Counts of the path's "l" and "c" operators.
    int lines = 0, curves = 0;
    // The x operand of the path's first moveto.
    double x = 0;
    // One straight segment and no curves, the way a written line paints.
    bool isLine() const { return lines == 1 && curves == 0; }
    // Four Bézier curves and no straight segments, the way a written circle paints.
    bool isCircle() const { return lines == 0 && curves == 4; }
};

// The paths of a written page in the order it paints them, read from its content streams (the
// streams whose dictionary holds only their length and filter).
std::vector<PaintedPath> paintedPaths(const QString &file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    QByteArray content;
    // Matches only dictionaries that hold a Length followed by the FlateDecode filter. The
    // captured length is the number of packed bytes after the line end that follows "stream".
    static const QRegularExpression dictionary(
        QStringLiteral("<< /Length (\\d+)\\s+/Filter /FlateDecode>>\\s*stream\\r?\\n"));
    // Latin-1 keeps one character per byte, so the match offsets are byte offsets into pdf.
    for (auto it = dictionary.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QByteArray packed = pdf.mid(m.capturedEnd(), m.captured(1).toLongLong());
        // Each stream is inflated in 64 KiB pieces until zlib stops returning Z_OK. Any end other
        // than Z_STREAM_END fails the expectation, but the bytes gathered so far are kept.
        z_stream z{};
        EXPECT_EQ(inflateInit(&z), Z_OK);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
        z.avail_in = uInt(packed.size());
        char buffer[1 << 16];
        int rc = Z_OK;
        while (rc == Z_OK) {
            z.next_out = reinterpret_cast<Bytef *>(buffer);
            z.avail_out = sizeof buffer;
            rc = inflate(&z, Z_NO_FLUSH);
            content.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        }
        EXPECT_EQ(rc, Z_STREAM_END);
        inflateEnd(&z);
        // The newline keeps one stream's last operator apart from the next stream's first token.
        content.append('\n');
    }
    std::vector<PaintedPath> paths;
    std::vector<double> operands;
    QRgb stroke = qRgb(0, 0, 0);
    PaintedPath path;
    // Operators follow their operands in PDF content, so numbers pile up until the next word that
    // is not a number uses them.
    for (const QByteArray &word : content.simplified().split(' ')) {
        bool number = false;
        const double value = word.toDouble(&number);
        if (number) {
            operands.push_back(value);
            continue;
        }
        // RG sets the stroke colour from three fractions of 1. For example, "1 0 0 RG" gives
        // qRgb(255, 0, 0).
        if (word == "RG" && operands.size() >= 3)
            stroke =
                qRgb(qRound(operands[operands.size() - 3] * 255),
                     qRound(operands[operands.size() - 2] * 255), qRound(operands.back() * 255));
        else if (word == "m" && operands.size() >= 2 && path.lines + path.curves == 0)
            path.x = operands[operands.size() - 2];
        else if (word == "l")
            ++path.lines;
        else if (word == "c")
            ++path.curves;
        else if (word == "S" || word == "s" || word == "f" || word == "B" || word == "b") {
            path.stroke = stroke;
            paths.push_back(path);
            path = {};
        } else if (word == "n") { // a clip's path, not painted
            path = {};
        }
        // Operands belong to one operator, so every word that is not a number clears them, whether
        // or not it was recognised.
        operands.clear();
    }
    return paths;
}

} // namespace

using ExportPageTest = SampleProjectFixture;

TEST_F(ExportPageTest, PreviewBuildsTheCopyAndLeavesTheProjectAsItWas)
{
    engine::Document &project = CurrentProject().Document();
    engine::Layer *plumbing = project.Layers().FindName("PLUMBING");
    ASSERT_TRUE(plumbing);
    // Locking PLUMBING gives the layer states something that an export could wrongly undo.
    plumbing->setLocked(true);
    project.setModified(false);
    const auto before = layerStates();
    const int figuresBefore = project.Figures().count();

    ExportState state;
    engine::Document drawing;
    QString failure;
    // The false argument builds the page copy into drawing without writing it. Zero means success,
    // and no PDF appears in the folder.
    EXPECT_EQ(BuildExportPage(state, drawing, false, 1, 1, work.path(), "x.PDF", failure), 0);
    EXPECT_GT(drawing.Figures().count(), 2);
    EXPECT_TRUE(QDir(work.path()).entryList({"*.PDF"}).isEmpty());
    // The project's layer flags, figure count and modified flag come through the build unchanged.
    EXPECT_EQ(layerStates(), before);
    EXPECT_EQ(project.Figures().count(), figuresBefore);
    EXPECT_FALSE(project.modified());
    // The temp_print selection exists after the build but holds nothing, and the busy flag is
    // cleared.
    ASSERT_TRUE(project.Selections().FindName("temp_print"));
    EXPECT_EQ(project.Selections().FindName("temp_print")->count(), 0);
    EXPECT_FALSE(state.PageBuildBusy);
    // The preview stands on its paper: the two paper rectangles at the back.
    EXPECT_EQ(drawing.Figures().item(0)->LayerName(), "PAPER");
    EXPECT_EQ(drawing.Figures().item(1)->LayerName(), "PAPER");
    // No block in the copy has a name starting with RULER.
    for (int i = 0; i < drawing.Blocks().count(); ++i)
        EXPECT_FALSE(drawing.Blocks().item(i)->name().startsWith("RULER"))
            << drawing.Blocks().item(i)->name().toStdString();
}

TEST_F(ExportPageTest, EmptyPagesAndMissingPagesGiveTheirCodes)
{
    // With the floor-plan figures gone, the page holds only its paper.
    clearFloorPlanPage();
    ExportState state;
    engine::Document drawing;
    QString failure;
    // An empty page yields NothingOnPage and writes no file, though the copy still holds the two
    // paper rectangles.
    EXPECT_EQ(BuildExportPage(state, drawing, true, 1, 1, work.path(), "a.PDF", failure),
              ExportResultCode::NothingOnPage);
    EXPECT_FALSE(QFile::exists(work.filePath("a.PDF")));
    EXPECT_EQ(drawing.Figures().count(), 2); // the empty paper
    // Page 12 of the floor plan yields UnexpectedFailure.
    EXPECT_EQ(BuildExportPage(state, drawing, true, 1, 12, work.path(), "b.PDF", failure),
              ExportResultCode::UnexpectedFailure);
}

TEST_F(ExportPageTest, CopyRulesMapColoursDropFramesAndDoubleFilledOutlines)
{
    clearFloorPlanPage();
    // A red line carrying a label, a URL and a tooltip, which the copy must strip.
    auto red = std::make_unique<engine::LineFigure>();
    red->setStartPoint(onPage(1, 1));
    red->setEndPoint(onPage(2, 2));
    red->setPenColor(engine::FigureColor::fromIndex(1));
    red->setLabel("keep,out");
    red->setUrl(QString(QChar(0x7F)).repeated(8));
    red->setToolTip("tip");
    addToProject(std::move(red), "FLOORPLAN");
    // A rectangle whose URL marks it as a text box boundary; the copy leaves it out.
    auto frame = std::make_unique<engine::RectFigure>();
    frame->setInsertionPoint(onPage(3, 3));
    frame->setWidth(1);
    frame->setHeight(1);
    frame->setUrl(QStringLiteral("TEXTBOX BOUNDRY") + QChar(0x7F) + "1");
    addToProject(std::move(frame), "FLOORPLAN");
    // A filled rectangle with pen style 102, which the copy turns into a filled figure and a plain
    // outline.
    auto filled = std::make_unique<engine::RectFigure>();
    filled->setInsertionPoint(onPage(4, 4));
    filled->setWidth(1);
    filled->setHeight(0.5);
    filled->setFillMode(1);
    filled->setFillColor(engine::FigureColor::fromIndex(9));
    filled->setPenStyle(102);
    addToProject(std::move(filled), "FLOORPLAN");
    // A polyline with a wall label, which the copy turns into a filled rectangle and an outline.
    auto wall = std::make_unique<engine::PolylineFigure>();
    wall->appendVertex(onPage(1, 6));
    wall->appendVertex(onPage(5, 6));
    wall->setLabel("1,1,1,0,0,0,0,0,0,0,0.5,4");
    wall->setPenColor(engine::FigureColor::fromIndex(5));
    addToProject(std::move(wall), "WALLS");

    ExportState state;
    state.ExportType = 4;
    engine::Document drawing;
    QString failure;
    // An empty folder and name with the false argument build only the copy.
    ASSERT_EQ(BuildExportPage(state, drawing, false, 1, 1, {}, {}, failure), 0);
    std::vector<engine::Figure *> figures;
    for (const auto &f : drawing.Figures())
        if (f->LayerName() != "PAPER")
            figures.push_back(f.get());
    // The line, the filled rectangle and its outline, the wall and its outline.
    ASSERT_EQ(figures.size(), 5u);
    // Pen colour 1 comes out as colour 7.
    EXPECT_EQ(figures[0]->PenColor().ColorIndex(), 7);
    // The program's records stay behind.
    EXPECT_TRUE(figures[0]->Label().isEmpty());
    EXPECT_TRUE(figures[0]->url().isEmpty());
    EXPECT_TRUE(figures[0]->ToolTip().isEmpty());
    const PageInfo &info = DocumentPageInfo()[1];
    // Copied coordinates are shifted by the page's left margin. A start 1 across from the page
    // corner comes out at 1 less LEFTMARGIN.
    EXPECT_NEAR(static_cast<engine::LineFigure *>(figures[0])->StartPoint().x(),
                1 - info.LEFTMARGIN, 1e-9);
    EXPECT_EQ(figures[1]->FillMode(), 1);
    EXPECT_EQ(figures[1]->PenStyle(), 102);
    // The filled figure keeps its fill mode and pen style, but fill colour 9 comes out as 255. The
    // outline after it has neither a fill nor a pen style.
    EXPECT_EQ(figures[1]->FillColor().ColorIndex(), 255);
    EXPECT_EQ(figures[2]->FillMode(), 0);
    EXPECT_EQ(figures[2]->PenStyle(), 0);
    auto *wallRect = engine::figure_cast<engine::RectFigure>(figures[3]);
    ASSERT_TRUE(wallRect);
    EXPECT_EQ(wallRect->FillMode(), 1);
    EXPECT_EQ(wallRect->FillColor().ColorIndex(), 5);
    // A zero scale factor counts as 1. The wall runs 4 along x, from 1 to 5, so its rectangle is 4
    // by 0.5 times the scale, filled in the wall's pen colour 5.
    const double scale = CurrentProjectInfo().ScaleFactor ? CurrentProjectInfo().ScaleFactor : 1;
    EXPECT_NEAR(wallRect->width(), 4 * scale, 1e-9);
    EXPECT_NEAR(wallRect->height(), 0.5 * scale, 1e-9);
    EXPECT_EQ(figures[4]->FillMode(), 0);
}

TEST_F(ExportPageTest, PdfPageHasThePaperSizeAndTheInformationOfTheSettings)
{
    // The registry's title and author go into the PDF's information fields with their surrounding
    // blanks trimmed.
    WriteRegistryValue("PDF Export Settings", "Title", " Kitchen plan ");
    WriteRegistryValue("PDF Export Settings", "Author", "J. Sparks");
    for (int orientation : {1, 2}) {
        // Orientation 2 swaps the paper's width and height. The PDF size is in points, at 72 per
        // paper unit, so for example 8.5 by 11 becomes 612 by 792 points.
        DocumentPageInfo()[1].PAPERORIENTATION = orientation;
        ExportState state;
        engine::Document drawing;
        QString failure;
        const QString name = QStringLiteral("plan%1.PDF").arg(orientation);
        ASSERT_EQ(BuildExportPage(state, drawing, true, 1, 1, work.path(), name, failure), 0)
            << failure.toStdString();
        auto doc = Poppler::Document::load(work.filePath(name));
        ASSERT_TRUE(doc);
        const QSizeF size = doc->page(0)->pageSizeF();
        const double w = DocumentPageInfo()[1].PAPERWIDTH * 72.0,
                     h = DocumentPageInfo()[1].PAPERHEIGHT * 72.0;
        EXPECT_NEAR(size.width(), orientation == 2 ? h : w, 0.01);
        EXPECT_NEAR(size.height(), orientation == 2 ? w : h, 0.01);
        EXPECT_EQ(doc->info("Title"), "Kitchen plan");
        EXPECT_EQ(doc->info("Author"), "J. Sparks");
        EXPECT_EQ(doc->info("Producer"), "Tarvik Software, Inc");
        EXPECT_TRUE(doc->info("Creator").startsWith("Kelvane v"));
        // A finished write leaves the progress at 100.
        EXPECT_EQ(state.ExportProgressValue, 100);
    }
}

TEST_F(ExportPageTest, EscapeBeforeTheFiguresCancelsWithoutAFile)
{
    ExportState state;
    // An Escape press recorded before the build makes it return Cancelled without writing a file.
    state.EscapeKeyPressed = true;
    engine::Document drawing;
    QString failure;
    EXPECT_EQ(BuildExportPage(state, drawing, true, 1, 1, work.path(), "c.PDF", failure),
              ExportResultCode::Cancelled);
    EXPECT_FALSE(QFile::exists(work.filePath("c.PDF")));
}

TEST_F(ExportPageTest, UnwritablePdfGivesTheSaveText)
{
    ExportState state;
    engine::Document drawing;
    QString failure;
    // A folder that does not exist makes the write fail. The result is FailedWithText, with
    // failure starting with the save message and a blank line.
    EXPECT_EQ(BuildExportPage(state, drawing, true, 1, 1, work.filePath("no/such/folder"), "d.PDF",
                              failure),
              ExportResultCode::FailedWithText);
    EXPECT_TRUE(failure.startsWith("An error occurred while trying to save the PDF file.\n\n"));
}

TEST_F(ExportPageTest, PdfLooksLikeTheCanvas)
{
    // Fills the invoice page so that its comparison has figures to draw.
    FillInvoicePage();
    // The sample's floor plan and an invoice page.
    struct Case
    {
        int category;
        const char *what;
    };
    // The floor plan and an invoice page, each at 72 and 150 dpi. The poppler rendering of the PDF
    // may differ from the canvas's image in under 1% of its pixels.
    for (const Case &c : {Case{1, "floor plan"}, Case{3, "invoice"}}) {
        for (double dpi : {72.0, 150.0}) {
            const QImage canvas = CanvasPageImage(c.category, 1, dpi);
            ExportState state;
            engine::Document drawing;
            QString failure;
            const QString name = QStringLiteral("golden%1.PDF").arg(c.category);
            ASSERT_EQ(
                BuildExportPage(state, drawing, true, c.category, 1, work.path(), name, failure),
                0);
            const QImage pdf = PdfPageImage(work.filePath(name), dpi);
            const double share = DifferingShare(canvas, pdf);
            EXPECT_LT(share, 0.01) << c.what << " at " << dpi << " dpi";
            // A page drawn on white paper, not an empty or a covered one.
            EXPECT_GT(InkShare(canvas), 0.002) << c.what;
            EXPECT_LT(InkShare(canvas), 0.3) << c.what;
            // When the screenshots variable is set, one 72 dpi image goes to its folder: the
            // canvas and the PDF side by side, 10 pixels apart on dark grey.
            if (qEnvironmentVariableIsSet("KELVANE_SCREENSHOTS") && dpi == 72.0) {
                // The canvas's drawing (left) beside the PDF as poppler renders it (right).
                QImage pair(canvas.width() * 2 + 10, canvas.height(), QImage::Format_RGB32);
                pair.fill(Qt::darkGray);
                QPainter painter(&pair);
                painter.drawImage(0, 0, canvas);
                painter.drawImage(canvas.width() + 10, 0, pdf);
                painter.end();
                pair.save(qEnvironmentVariable("KELVANE_SCREENSHOTS") +
                          QStringLiteral("/canvas-and-pdf-%1.png").arg(c.category));
            }
            // On a mismatch both images are saved and the temporary folder is kept, so the
            // difference can be seen.
            if (share >= 0.01) {
                canvas.save(work.filePath(QStringLiteral("canvas%1.png").arg(c.category)));
                pdf.save(work.filePath(QStringLiteral("pdf%1.png").arg(c.category)));
                work.setAutoRemove(false);
                ADD_FAILURE() << "images kept in " << work.path().toStdString();
            }
        }
    }
}

TEST_F(ExportPageTest, EveryKindOfFigureLooksLikeTheCanvas)
{
    clearFloorPlanPage();
    engine::Document &project = CurrentProject().Document();
    // Each style is named after its face without spaces, for example LiberationSans for Liberation
    // Sans. The serif style is then made bold and the mono style italic.
    for (const char *face : {"Liberation Sans", "Liberation Serif", "Liberation Mono"}) {
        engine::TextStyle *style = project.TextStyles().Add(QString::fromLatin1(face).remove(' '));
        style->setFontName(QString::fromLatin1(face));
    }
    project.TextStyles().FindName("LiberationSerif")->setFlags(engine::TextStyleFlag::Bold);
    project.TextStyles().FindName("LiberationMono")->setFlags(engine::TextStyleFlag::Italic);
    // Arcs in every quadrant and across 0 degrees.
    const double quarter = M_PI / 2;
    // Start and end angles are in radians. The fifth arc crosses 0 from -0.5, and the last runs
    // from 5.5 past 2π round to 0.8.
    const double arcs[][2] = {{0, quarter},
                              {quarter, 2 * quarter},
                              {2 * quarter, 3 * quarter},
                              {3 * quarter, 4 * quarter},
                              {-0.5, 0.5},
                              {5.5, 0.8}};
    int i = 0;
    for (const auto &a : arcs) {
        auto arc = std::make_unique<engine::ArcFigure>();
        // Arc centres stand 1.1 apart along a row at height 1.
        arc->setCenterPoint(onPage(1 + i * 1.1, 1));
        arc->setRadius(0.4);
        arc->setStartAngle(a[0]);
        arc->setEndAngle(a[1]);
        arc->setPenWidth(0.02);
        addToProject(std::move(arc), "FLOORPLAN");
        ++i;
    }
    // Every dash of the table.
    for (int style = 100; style <= 123; ++style) {
        auto line = std::make_unique<engine::LineFigure>();
        // Lines stand 0.12 apart from height 2, one for each pen style from 100 to 123.
        line->setStartPoint(onPage(0.8, 2 + (style - 100) * 0.12));
        line->setEndPoint(onPage(7.5, 2 + (style - 100) * 0.12));
        line->setPenStyle(style);
        line->setPenWidth(0.01);
        addToProject(std::move(line), "FLOORPLAN");
    }
    // Texts in three fonts, rotated and aligned.
    const char *styles[] = {"LiberationSans", "LiberationSerif", "LiberationMono"};
    // Horizontal justify values 0, 6 and 2. Only the second text is middle aligned, and rotations
    // go 0, 0.6 and 1.2 radians.
    const int justify[] = {0, 6, 2};
    for (int k = 0; k < 3; ++k) {
        auto text = std::make_unique<engine::TextFigure>();
        text->setTextString(QStringLiteral("Panel %1 GFCI 20A").arg(k + 1));
        text->setStyleName(QString::fromLatin1(styles[k]));
        text->setHeight(0.2);
        text->setHorJustify(justify[k]);
        text->setVerJustify(k == 1 ? engine::VerJustify::Middle : engine::VerJustify::Bottom);
        text->setRotation(k * 0.6);
        text->setInsertionPoint(onPage(2 + k * 2.2, 6.5));
        addToProject(std::move(text), "FLOORPLAN");
    }
    // A filled circle, a rotated filled rectangle, a dimension, an ellipse.
    auto circle = std::make_unique<engine::CircleFigure>();
    circle->setCenterPoint(onPage(1.5, 8));
    circle->setRadius(0.4);
    circle->setFillMode(1);
    circle->setFillColor(engine::FigureColor::fromIndex(3));
    addToProject(std::move(circle), "FLOORPLAN");
    auto box = std::make_unique<engine::RectFigure>();
    box->setInsertionPoint(onPage(3, 7.8));
    box->setWidth(1.2);
    box->setHeight(0.5);
    box->setRotation(0.4);
    box->setFillMode(1);
    box->setFillColor(engine::FigureColor::fromIndex(5));
    addToProject(std::move(box), "FLOORPLAN");
    auto dimension = std::make_unique<engine::DimensionFigure>();
    dimension->setDefPoint1(onPage(5, 8));
    dimension->setDefPoint2(onPage(7, 8));
    dimension->setLinePosition(onPage(6, 8.5));
    addToProject(std::move(dimension), "FLOORPLAN");
    // A picture, and nested blocks.
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    const QString picturePath = work.filePath("picture.png");
    ASSERT_TRUE(picture.save(picturePath));
    auto image = std::make_unique<engine::ImageFigure>();
    image->setLayerName("FLOORPLAN");
    engine::Figure *placed = project.AddFigure(std::move(image));
    auto *imageFigure = static_cast<engine::ImageFigure *>(placed);
    // The picture file is set after the figure is in the project, and a failed load fails the
    // test.
    ASSERT_TRUE(imageFigure->setImageFileName(picturePath).ok());
    imageFigure->setInsertionPoint(onPage(1, 9));
    imageFigure->setHeight(0.5);
    imageFigure->setDisplay(engine::ImageFigure::DisplayPicture);
    // TEST_OUTER holds a reference to TEST_INNER and a circle. The inner line is coloured by
    // block, so its colour depends on the references around it, the outermost in pen colour 5.
    engine::Block *inner = project.Blocks().Add("TEST_INNER");
    auto innerLine = std::make_unique<engine::LineFigure>();
    innerLine->setStartPoint({0, 0});
    innerLine->setEndPoint({0.5, 0.5});
    innerLine->setPenColor(engine::FigureColor::byBlock());
    inner->Figures().Add(std::move(innerLine));
    engine::Block *outer = project.Blocks().Add("TEST_OUTER");
    auto ref = std::make_unique<engine::InsertFigure>();
    ref->setBlockName("TEST_INNER");
    outer->Figures().Add(std::move(ref));
    auto outerCircle = std::make_unique<engine::CircleFigure>();
    outerCircle->setRadius(0.3);
    outer->Figures().Add(std::move(outerCircle));
    engine::InsertFigure *insert = project.AddBlockReference("TEST_OUTER", onPage(5, 9.3));
    insert->setLayerName("FLOORPLAN");
    insert->setPenColor(engine::FigureColor::fromIndex(5));

    for (double dpi : {72.0, 150.0}) {
        const QImage canvas = CanvasPageImage(1, 1, dpi);
        ExportState state;
        engine::Document drawing;
        QString failure;
        // The same file name is rewritten at each resolution.
        ASSERT_EQ(BuildExportPage(state, drawing, true, 1, 1, work.path(), "all.PDF", failure), 0);
        const QImage pdf = PdfPageImage(work.filePath("all.PDF"), dpi);
        const double share = DifferingShare(canvas, pdf);
        EXPECT_LT(share, 0.01) << dpi << " dpi";
        // The ink share must be above 1%, a higher floor than the sample page test's, since this
        // page is filled with figures.
        EXPECT_GT(InkShare(canvas), 0.01);
        EXPECT_LT(InkShare(canvas), 0.3);
        if (share >= 0.01) {
            canvas.save(work.filePath("canvas-all.png"));
            pdf.save(work.filePath("pdf-all.png"));
            work.setAutoRemove(false);
            ADD_FAILURE() << "images kept in " << work.path().toStdString();
        }
    }
    auto doc = Poppler::Document::load(work.filePath("all.PDF"));
    ASSERT_TRUE(doc);
    // The first text must be written as text that poppler can extract, not as drawn outlines.
    const QString text = doc->page(0)->text(QRectF());
    EXPECT_TRUE(text.contains("Panel 1 GFCI 20A")) << text.toStdString();
}

// A tab in a text is the blank the canvas shows, up to the text's next tab stop: not a "?" or a
// missing glyph, and what follows it stands where the canvas draws it.
TEST_F(ExportPageTest, TabsInTextsAreTheBlanksTheCanvasShows)
{
    clearFloorPlanPage();
    engine::Document &project = CurrentProject().Document();
    // Three tabbed texts: one left aligned, one with justify 6, and one rotated 0.5 radians.
    struct Tabbed
    {
        const char *text;
        int justify;
        double rotation;
    } texts[] = {{"Panel\tGFCI 20A", 0, 0}, {"L1\tL2\tN", 6, 0}, {"Run\t12/2", 0, 0.5}};
    int k = 0;
    for (const Tabbed &t : texts) {
        auto text = std::make_unique<engine::TextFigure>();
        text->setTextString(QString::fromLatin1(t.text));
        text->setHeight(0.4);
        text->setHorJustify(t.justify);
        text->setRotation(t.rotation);
        // The texts step 1 across and 2.5 up, so none of them overlap.
        text->setInsertionPoint(onPage(1 + k, 2 + 2.5 * k));
        addToProject(std::move(text), "FLOORPLAN");
        ++k;
    }
    const double dpi = 72;
    const QImage canvas = CanvasPageImage(1, 1, dpi);
    ExportState state;
    engine::Document drawing;
    QString failure;
    ASSERT_EQ(BuildExportPage(state, drawing, true, 1, 1, work.path(), "tabs.PDF", failure), 0);
    const QImage pdf = PdfPageImage(work.filePath("tabs.PDF"), dpi);
    const double ink = InkShare(canvas);
    ASSERT_GT(ink, 0.001);
    // The allowance is a fifth of the canvas's ink share rather than a fixed share of the page, so
    // the mostly blank paper cannot carry a misplaced text.
    EXPECT_LT(DifferingShare(canvas, pdf), ink * 0.2);
    auto doc = Poppler::Document::load(work.filePath("tabs.PDF"));
    ASSERT_TRUE(doc);
    const QString written = doc->page(0)->text(QRectF());
    EXPECT_TRUE(written.contains("GFCI 20A")) << written.toStdString();
    // No question mark in the extracted text, so no tab was written as an unknown character.
    EXPECT_FALSE(written.contains(u'?')) << written.toStdString();
}

// Written pages break references (nested ones too), dimensions and ellipses up: the parts of
// each stand where it stood in the draw order, between the figures before and after it.
TEST_F(ExportPageTest, BrokenUpFiguresStandWhereTheyStood)
{
    clearFloorPlanPage();
    engine::Document &project = CurrentProject().Document();
    engine::Block *inner = project.Blocks().Add("TEST_INNER");
    auto innerLine = std::make_unique<engine::LineFigure>();
    innerLine->setEndPoint({0.5, 0.5});
    inner->Figures().Add(std::move(innerLine));
    engine::Block *outer = project.Blocks().Add("TEST_OUTER");
    auto ref = std::make_unique<engine::InsertFigure>();
    ref->setBlockName("TEST_INNER");
    outer->Figures().Add(std::move(ref));
    auto outerCircle = std::make_unique<engine::CircleFigure>();
    outerCircle->setRadius(0.3);
    outer->Figures().Add(std::move(outerCircle));

    // Adds a full-width floor-plan line at height y. Its colour index marks where the line falls
    // in the paint order.
    const auto line = [](double y, int colour) {
        auto l = std::make_unique<engine::LineFigure>();
        l->setStartPoint(onPage(1, y));
        l->setEndPoint(onPage(7, y));
        l->setPenColor(engine::FigureColor::fromIndex(colour));
        addToProject(std::move(l), "FLOORPLAN");
    };
    line(1, 2);
    // Two references to TEST_OUTER, at 2 and 4 across.
    for (int k = 0; k < 2; ++k) {
        auto insert = std::make_unique<engine::InsertFigure>();
        insert->setBlockName("TEST_OUTER");
        insert->setInsertionPoint(onPage(2 + 2 * k, 3));
        addToProject(std::move(insert), "FLOORPLAN");
    }
    line(4, 4);
    auto dimension = std::make_unique<engine::DimensionFigure>();
    dimension->setDefPoint1(onPage(2, 6));
    dimension->setDefPoint2(onPage(5, 6));
    dimension->setLinePosition(onPage(3, 6.5));
    addToProject(std::move(dimension), "FLOORPLAN");
    auto ellipse = std::make_unique<engine::EllipseFigure>();
    ellipse->setCenterPoint(onPage(4, 8));
    ellipse->setMajorLength(1);
    ellipse->setMinorLength(0.5);
    addToProject(std::move(ellipse), "FLOORPLAN");
    line(9, 3);

    ExportState state;
    engine::Document drawing;
    QString failure;
    // The dialog's drawing keeps the preview it shows: the written page is made apart.
    ASSERT_EQ(BuildExportPage(state, drawing, false, 1, 1, {}, {}, failure), 0);
    const int previewed = drawing.Figures().count();
    ASSERT_EQ(BuildExportPage(state, drawing, true, 1, 1, work.path(), "order.PDF", failure), 0);
    // Writing the page leaves the preview copy with the same number of figures.
    EXPECT_EQ(drawing.Figures().count(), previewed);
    const std::vector<PaintedPath> paths = paintedPaths(work.filePath("order.PDF"));
    // Palette colours are made opaque to compare with the qRgb values that paintedPaths records.
    const auto colour = [&state](int index) { return state.palette.rgb(index) | 0xff000000u; };
    // Paper, then the front line; the two references' line and circle each; the middle line.
    size_t front = 0;
    // Skips the paper's paths up to the first line in colour 2.
    while (front < paths.size() && paths[front].stroke != colour(2))
        ++front;
    // The front line needs six paths from it on: itself, a line and a circle for each reference,
    // and the colour-4 line.
    ASSERT_LT(front + 6, paths.size());
    EXPECT_TRUE(paths[front].isLine());
    for (size_t i : {front + 1, front + 3})
        EXPECT_TRUE(paths[i].isLine()) << i;
    for (size_t i : {front + 2, front + 4})
        EXPECT_TRUE(paths[i].isCircle()) << i;
    // The reference at 2 across paints before the one at 4.
    EXPECT_LT(paths[front + 1].x, paths[front + 3].x);
    EXPECT_EQ(paths[front + 5].stroke, colour(4));
    EXPECT_TRUE(paths[front + 5].isLine());
    // The dimension's parts and the ellipse's 50 segments, then the last line, last of all.
    EXPECT_GE(paths.size() - front - 6, 50u + 3u);
    EXPECT_EQ(paths.back().stroke, colour(3));
    EXPECT_TRUE(paths.back().isLine());
    // Colour 3 marks only the last path, so nothing broken up is painted after the last line.
    for (size_t i = front + 6; i + 1 < paths.size(); ++i)
        EXPECT_NE(paths[i].stroke, colour(3)) << i;
}

TEST_F(ExportPageTest, HatchPatternsAreLinesAsOnTheCanvasNotSolidFills)
{
    clearFloorPlanPage();
    // Whatever patterns the library holds: the first few that are not solid, one square each.
    QStringList names;
    // At most the first four patterns that are not solid are used. The library must hold at least
    // one.
    for (const QString &name : engine::HatchPatternNames())
        if (!engine::IsSolidHatchName(name) && names.size() < 4)
            names << name;
    ASSERT_FALSE(names.isEmpty());
    for (int k = 0; k < int(names.size()); ++k) {
        auto square = std::make_unique<engine::RectFigure>();
        square->setInsertionPoint(onPage(1 + 1.8 * k, 3));
        square->setWidth(1.5);
        square->setHeight(1.5);
        // Each pattern fills a 1.5-unit square at a sixteenth of its scale, in colour 1.
        square->setFillMode(engine::FillModes::Pattern);
        square->setHatchBlock(names[k]);
        square->setHatchScale(1.0 / 16);
        square->setFillColor(engine::FigureColor::fromIndex(1));
        addToProject(std::move(square), "FLOORPLAN");
    }
    const double dpi = 72;
    const QImage canvas = CanvasPageImage(1, 1, dpi);
    ExportState state;
    engine::Document drawing;
    QString failure;
    ASSERT_EQ(BuildExportPage(state, drawing, true, 1, 1, work.path(), "hatch.PDF", failure), 0);
    const QImage pdf = PdfPageImage(work.filePath("hatch.PDF"), dpi);
    ASSERT_EQ(pdf.size(), canvas.size());
    // The inside of each square (its outline left out): the same share of ink as the canvas
    // shows, wherever the pattern's lines happen to fall, and far from a solid fill.
    const double pageHeight = GetOrientedPaperValue(1, 2);
    int drawn = 0;
    for (int k = 0; k < int(names.size()); ++k) {
        const QRect inside(qRound((1.2 + 1.8 * k) * dpi), qRound((pageHeight - 4.3) * dpi),
                           qRound(1.1 * dpi), qRound(1.1 * dpi));
        const double onCanvas = InkShare(canvas.copy(inside));
        const double onPaper = InkShare(pdf.copy(inside));
        EXPECT_LT(onPaper, 0.6) << names[k].toStdString();
        // The PDF's ink inside a square must stay under 60% and within 40% of the canvas's share
        // plus 0.01.
        EXPECT_NEAR(onPaper, onCanvas, 0.4 * onCanvas + 0.01) << names[k].toStdString();
        // At least one square must show ink on the canvas; otherwise the comparisons above would
        // prove nothing.
        drawn += onCanvas > 0.02;
    }
    EXPECT_GT(drawn, 0) << "no pattern showed lines inside its square";
}

TEST(PdfFigureWriter, HelpersFollowTheirTables)
{
    // Pen styles 103 and 112 share a dash pattern, and styles 0 and 124 give none.
    EXPECT_EQ(PdfDashPattern(101), "32 16 .75 16");
    EXPECT_EQ(PdfDashPattern(103), PdfDashPattern(112));
    EXPECT_EQ(PdfDashPattern(0), "");
    EXPECT_EQ(PdfDashPattern(124), "");
    double r, g, b;
    // Colours are read with red in the lowest byte, so 255 is pure red and 16711680 (0xFF0000) is
    // pure blue.
    PdfColorFractions(255, r, g, b);
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(1.0, 0.0, 0.0));
    PdfColorFractions(16711680, r, g, b);
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(0.0, 0.0, 1.0));
    // Radians turn into degrees, and 2π folds to 0.
    EXPECT_DOUBLE_EQ(EngineAngleToDegrees(M_PI / 2), 90.0);
    EXPECT_DOUBLE_EQ(EngineAngleToDegrees(-M_PI / 4), -45.0);
    EXPECT_DOUBLE_EQ(EngineAngleToDegrees(2 * M_PI), 0.0);
    // Justify 6 maps to 1 and justify 2 to 2, while justify 1 maps to 0.
    EXPECT_EQ(GetPDFTextHorizontalAlignFromVDAlign(6), 1);
    EXPECT_EQ(GetPDFTextHorizontalAlignFromVDAlign(2), 2);
    EXPECT_EQ(GetPDFTextHorizontalAlignFromVDAlign(1), 0);
    PdfFontList fonts;
    fonts.CachePdfFont("Arial [Bold]", 3);
    // Cached fonts match ignoring case and surrounding blanks. An unknown name gives 0.
    EXPECT_EQ(fonts.FindCachedPdfFont(" arial [bold] "), 3);
    EXPECT_EQ(fonts.FindCachedPdfFont("Arial"), 0);
}

// A PDF page written with the whole plan selected is the page written with nothing selected:
// the sample's curved wires curved (selected, they show their straight control polylines) and
// its transparent text boxes without their backgrounds.
TEST_F(ExportPageTest, APdfPageOfASelectionDrawsTheFiguresAsTheyRest)
{
    // For this test the curved-wire slot builds wires with CurveWireIfCurved, so the sample's
    // curved wires are drawn curved.
    const testsupport::ScopedOverride<std::function<void(engine::Figure *, double)>> curve(
        BuildCurvedWireSlot(), CurveWireIfCurved);
    engine::Document &project = CurrentProject().Document();
    const auto written = [&](const QString &name) {
        ExportState state;
        engine::Document drawing;
        QString failure;
        EXPECT_EQ(BuildExportPage(state, drawing, true, 1, 1, work.path(), name, failure), 0)
            << failure.toStdString();
        return PdfPageImage(work.filePath(name), 72);
    };
    const QImage atRest = written(QStringLiteral("rest.PDF"));
    const QRectF all = project.Extents();
    // A window over the project's extents puts more than ten figures into the working selection.
    SelectInWindow(project, {}, QStringLiteral("C"), all.left(), all.top(), all.right(),
                   all.bottom(), {}, WorkingSelectionName);
    ASSERT_GT(CountSelectionItems(project, WorkingSelectionName), 10);
    const QImage selected = written(QStringLiteral("selected.PDF"));
    ASSERT_FALSE(atRest.isNull());
    // The images must match pixel for pixel. On failure the differing share is printed.
    EXPECT_TRUE(selected == atRest) << DifferingShare(selected, atRest);
    // Clears the working selection again, so later tests start with nothing selected.
    ClearSelection(0);
}
