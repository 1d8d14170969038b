// The PDF page writer (fonts per text style, compound figures broken up in their place in the
// draw order, progress with Escape, document information) and the PDF figure writer.
#include "core/about.h"
#include "core/registry.h"
#include "core/updatecheck.h"
#include "output/exportpage.h"
#include "platform/engine/colours.h"
#include "platform/engine/hatchpatterns.h"
#include "platform/engine/renderer.h"
#include "platform/pdf/pdfwriter.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <cmath>

namespace {

QString ProgramVersionText()
{
    const ReleaseVersion v = ProgramReleaseVersion();
    return AboutVersionText(v.Major, v.Minor, v.Revision);
}

const QString PdfSection = QStringLiteral("PDF Export Settings");

bool isType(const engine::Figure &figure, engine::ObjectKind kind)
{
    return figure.kind() == kind;
}

// An RGB colour as an engine colour value (red in the low byte).
uint32_t colourValue(QRgb rgb)
{
    return uint32_t(qRed(rgb)) | uint32_t(qGreen(rgb)) << 8 | uint32_t(qBlue(rgb)) << 16;
}

void penSetup(pdf::PdfWriter &writer, const engine::Figure &figure,
              const engine::ColourResolver &colours)
{
    // The page was brought to points with its pens: the pen width is passed on unchanged.
    // Pen width 0 is the canvas's hairline: the thinnest line the viewer or printer draws.
    const double width = std::max(0.0, figure.PenWidth());
    writer.SetLineWidth(width);
    // The canvas draws thin pens with flat ends and wider ones with round ends.
    writer.SetLineCap(width * 96.0 / 72.0 >= 1.5 ? 1 : 0);
    writer.SetLineDash(engine::LineTypeDashes(figure.PenStyle()));
    double r, g, b;
    PdfColorFractions(colourValue(colours.penColour(figure)), r, g, b);
    writer.SetLineColor(r, g, b);
}

void fillSetup(pdf::PdfWriter &writer, const engine::Figure &figure,
               const engine::ColourResolver &colours)
{
    double r, g, b;
    PdfColorFractions(colourValue(colours.solidFillColour(figure)), r, g, b);
    writer.SetFillColor(r, g, b);
}

int shapeOption(const engine::Figure &figure)
{
    if (figure.FillMode() == 0)
        return pdf::ShapeOption::Outline;
    // A figure without a pen is filled only.
    return figure.PenStyle() == engine::PenStyles::Null ? pdf::ShapeOption::Fill
                                                        : pdf::ShapeOption::FillAndOutline;
}

double degrees(double radians)
{
    return radians * 180.0 / 3.14159265358979323846;
}

// The pattern a figure is filled with, or nullptr when its fill is not a pattern of lines
// (none, solid, a solid pattern name, or a highlight).
const engine::HatchPattern *fillPattern(const engine::Figure &figure)
{
    if (figure.FillMode() != engine::FillModes::Pattern)
        return nullptr;
    const QString &name = figure.HatchBlock();
    if (name.trimmed().isEmpty() || engine::IsSolidHatchName(name))
        return nullptr;
    return engine::FindHatchPattern(name);
}

// A figure filled with a pattern as the canvas draws it: the pattern's lines in the fill
// colour, thinnest pen, clipped to the outline; more lines than the canvas draws give a tint
// of that colour instead. Then the outline unless the pen is off. True when the figure's
// fill was a pattern (drawn here), false for the other fills, which the caller draws.
// `outlineOf` gives the figure's outline; it is asked for only when the figure has a pattern
// (most figures have none, and building an outline costs more than writing the figure).
template <typename Outline>
bool writePatternFill(pdf::PdfWriter &writer, const engine::Figure &figure,
                      const Outline &outlineOf, const engine::ColourResolver &colours)
{
    if (figure.FillMode() != engine::FillModes::Pattern)
        return false;
    const QString &name = figure.HatchBlock();
    if (name.trimmed().isEmpty() || engine::IsSolidHatchName(name))
        return false;
    const QPainterPath outline = outlineOf();
    if (const engine::HatchPattern *pattern = fillPattern(figure)) {
        double r, g, b;
        PdfColorFractions(colourValue(colours.fillColour(figure)), r, g, b);
        bool truncated = false;
        const std::vector<QLineF> lines =
            engine::HatchSegments(*pattern, outline.boundingRect(), figure.HatchScale(),
                                  figure.HatchAngle(), engine::MaxHatchSegments, &truncated);
        writer.BeginClip(outline);
        if (truncated) {
            // Half of the colour over white, as the canvas's tint shows it on paper.
            writer.SetFillColor((1 + r) / 2, (1 + g) / 2, (1 + b) / 2);
            writer.DrawPath(outline, pdf::ShapeOption::Fill);
        } else {
            writer.SetLineWidth(0);
            writer.SetLineCap(0);
            writer.SetSolidLine();
            writer.SetLineColor(r, g, b);
            writer.DrawLines(lines);
        }
        writer.EndClip();
    }
    // An unknown pattern fills nothing, as on the canvas.
    if (figure.PenStyle() != engine::PenStyles::Null) {
        penSetup(writer, figure, colours);
        writer.DrawPath(outline, pdf::ShapeOption::Outline);
    }
    return true;
}

} // namespace

QString PdfDashPattern(int penStyle)
{
    static const char *const patterns[] = {"100 20 15 20",
                                           "32 16 .75 16",
                                           "36 18",
                                           "18 9",
                                           "9 4.5",
                                           "34 17 34 17 .75 17",
                                           "18 8 18 8 .75 8",
                                           "72 36 72 36 .75 36",
                                           "56 10 7.5 10",
                                           "160 35 35 35",
                                           "17 9 .75 9",
                                           "72 36 .75 36",
                                           "18 9",
                                           "70 35",
                                           "36 18 .75 18 .75 18",
                                           "18 9 .5 9 .5 9",
                                           "64 36 .5 36 .5 36",
                                           ".5 18",
                                           ".5 9",
                                           ".5 36",
                                           "37 18.5",
                                           "100 15 15 15 15 15",
                                           "50 7 7 7 7 7",
                                           "170 35 35 35 35 35"};
    if (penStyle < 100 || penStyle > 123)
        return {};
    return QString::fromLatin1(patterns[penStyle - 100]);
}

void PdfColorFractions(uint32_t colour, double &red, double &green, double &blue)
{
    red = (colour & 0xff) / 255.0;
    green = ((colour >> 8) & 0xff) / 255.0;
    blue = ((colour >> 16) & 0xff) / 255.0;
}

double EngineAngleToDegrees(double radians)
{
    double value = std::round(std::abs(degrees(radians)) * 100.0) / 100.0;
    if (value >= 360.0)
        value = 0.0;
    return radians < 0 ? -value : value;
}

int GetPDFTextHorizontalAlignFromVDAlign(int horJustify)
{
    if (horJustify == 6)
        return 1;
    if (horJustify == 2)
        return 2;
    return 0;
}

int PdfFontList::FindCachedPdfFont(const QString &name) const
{
    if (lastId && name == lastName)
        return lastId;
    const QString wanted = name.trimmed();
    for (const auto &[id, entry] : entries)
        if (entry.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            lastName = name;
            lastId = id;
            return id;
        }
    return 0;
}

void WritePdfEntity(pdf::PdfWriter &writer, PdfFontList &fonts, const engine::Document &drawing,
                    const engine::Palette &palette, engine::Figure &figure, double offsetX,
                    double offsetY, bool embedFonts)
{
    const engine::ColourResolver colours(drawing, palette);
    WritePdfEntity(writer, fonts, drawing, colours, figure, offsetX, offsetY, embedFonts);
}

void WritePdfEntity(pdf::PdfWriter &writer, PdfFontList &fonts, const engine::Document &drawing,
                    const engine::ColourResolver &colours, engine::Figure &figure, double offsetX,
                    double offsetY, bool embedFonts)
{
    using engine::ObjectKind;
    // By the kind, which names the figure's class: no cast is tried in turn for each figure.
    const ObjectKind kind = figure.kind();
    if (kind == ObjectKind::Line) {
        auto *line = static_cast<engine::LineFigure *>(&figure);
        penSetup(writer, figure, colours);
        writer.DrawLine(line->StartPoint().x() + offsetX, line->StartPoint().y() + offsetY,
                        line->EndPoint().x() + offsetX, line->EndPoint().y() + offsetY);
    } else if (kind == ObjectKind::Circle) {
        auto *circle = static_cast<engine::CircleFigure *>(&figure);
        if (writePatternFill(
                writer, figure, [&] { return circle->path().translated(offsetX, offsetY); },
                colours))
            return;
        penSetup(writer, figure, colours);
        fillSetup(writer, figure, colours);
        writer.DrawCircle(circle->CenterPoint().x() + offsetX, circle->CenterPoint().y() + offsetY,
                          circle->Radius(), shapeOption(figure));
    } else if (isType(figure, ObjectKind::Rect)) {
        auto *rect = static_cast<engine::RectFigure *>(&figure);
        if (writePatternFill(
                writer, figure, [&] { return rect->path().translated(offsetX, offsetY); }, colours))
            return;
        penSetup(writer, figure, colours);
        fillSetup(writer, figure, colours);
        writer.DrawRotatedBox(rect->InsertionPoint().x() + offsetX,
                              rect->InsertionPoint().y() + offsetY, rect->width(), rect->height(),
                              degrees(rect->Rotation()), shapeOption(figure));
    } else if (kind == ObjectKind::Polyline) {
        auto *poly = static_cast<engine::PolylineFigure *>(&figure);
        // Only filled polylines reach here (the others are broken up): fill and outline.
        if (writePatternFill(
                writer, figure, [&] { return poly->path().translated(offsetX, offsetY); }, colours))
            return;
        penSetup(writer, figure, colours);
        fillSetup(writer, figure, colours);
        writer.DrawPath(poly->path().translated(offsetX, offsetY), shapeOption(figure));
    } else if (kind == ObjectKind::Arc) {
        auto *arc = static_cast<engine::ArcFigure *>(&figure);
        // The arc as the engine holds it: counter-clockwise from its start to its end angle.
        penSetup(writer, figure, colours);
        writer.DrawArc(arc->CenterPoint().x() + offsetX, arc->CenterPoint().y() + offsetY,
                       arc->Radius(), degrees(arc->StartAngle()), degrees(arc->EndAngle()));
    } else if (kind == ObjectKind::Text) {
        auto *text = static_cast<engine::TextFigure *>(&figure);
        if (text->TextString().isEmpty())
            return;
        // The text stands where the canvas draws it: its baseline start from the layout, so
        // both justifications and the width factor carry over. A left-aligned text on its
        // baseline starts at its insertion point and needs no measuring.
        const bool plain = text->HorJustify() == engine::HorJustify::Left &&
                           text->VerJustify() == engine::VerJustify::Baseline;
        engine::TextLayout layout;
        QString face;
        if (plain) {
            const engine::TextStyle *style = drawing.TextStyles().FindName(text->StyleName());
            face = style ? style->FontName() : text->fontFace();
            layout.text = text->TextString();
            layout.insertion = text->InsertionPoint();
            layout.rotation = text->Rotation();
            layout.widthFactor = text->width();
        } else {
            layout = text->layout();
            face = layout.font.family();
        }
        const bool bold = text->flag() & engine::TextStyleFlag::Bold;
        const bool italic = text->flag() & engine::TextStyleFlag::Italic;
        const QString name = pdf::PdfFontName(face, bold, italic);
        int id = fonts.FindCachedPdfFont(name);
        if (!id) {
            id = writer.AddTrueTypeFont(name, embedFonts);
            if (!id)
                return;
            fonts.CachePdfFont(name, id);
        }
        double r, g, b;
        PdfColorFractions(colourValue(colours.penColour(figure)), r, g, b);
        writer.SetTextColor(r, g, b);
        writer.SetTextAlign(0);
        writer.SelectFont(id);
        writer.SetTextSize(std::abs(text->height()));
        const double c = std::cos(layout.rotation), s = std::sin(layout.rotation);
        const QPointF o = layout.localOrigin;
        const QPointF at = layout.insertion + QPointF(o.x() * c - o.y() * s, o.x() * s + o.y() * c);
        if (!layout.text.contains(u'\t')) {
            writer.DrawRotatedText(at.x() + offsetX, at.y() + offsetY, degrees(layout.rotation),
                                   layout.text, layout.widthFactor);
            return;
        }
        // The canvas shows a tab as a blank up to the next tab stop of the text's own layout:
        // each piece between tabs starts where the canvas puts it.
        const engine::TextLayout shown = plain ? text->layout() : layout;
        const QFontMetricsF metrics(shown.font);
        const double across = shown.scale * layout.widthFactor;
        qsizetype from = 0;
        for (const QString &piece : layout.text.split(u'\t')) {
            const double x = metrics.horizontalAdvance(layout.text.left(from)) * across;
            writer.DrawRotatedText(at.x() + x * c + offsetX, at.y() + x * s + offsetY,
                                   degrees(layout.rotation), piece, layout.widthFactor);
            from += piece.size() + 1;
        }
    } else if (kind == ObjectKind::Image) {
        auto *image = static_cast<engine::ImageFigure *>(&figure);
        if (image->ImageFileName().trimmed().isEmpty() || !image->definition() ||
            image->Display() == engine::ImageFigure::DisplayNone)
            return;
        const int id = writer.AddImage(image->definition()->image());
        if (!id)
            return;
        writer.SelectImage(id);
        writer.DrawRotatedImage(image->InsertionPoint().x() + offsetX,
                                image->InsertionPoint().y() + offsetY, image->width(),
                                image->height(), degrees(image->Rotation()));
    }
}

namespace {

bool escapePressed(ExportState &state)
{
    if (state.ProcessEvents)
        state.ProcessEvents();
    return state.EscapeKeyPressed;
}

// Breaks every figure of one kind up into simple figures, in its place in the draw order;
// parts of the same kind (nested references) are broken up in turn. `partMade` (when set)
// hears of each part and the figure it came from.
bool explodePass(ExportState &state, engine::Document &drawing, engine::ObjectKind kind,
                 const PartMade &partMade)
{
    if (escapePressed(state))
        return false;
    engine::ChangeBatch batch(&drawing);
    bool any = false;
    for (const auto &f : drawing.Figures())
        if (f->kind() == kind) {
            any = true;
            break;
        }
    if (!any)
        return true;
    std::vector<engine::Figure *> order;
    order.reserve(size_t(drawing.Figures().count()) * 2);
    const engine::ColourResolver colours(drawing, state.palette);

    std::vector<engine::Figure *> doomed;
    std::function<void(engine::Figure *)> expand = [&](engine::Figure *figure) {
        // A filled polyline stays whole, so that its fill is written as the canvas shows it.
        if (figure->kind() != kind ||
            (kind == engine::ObjectKind::Polyline && figure->FillMode() != 0)) {
            order.push_back(figure);
            return;
        }
        std::vector<std::unique_ptr<engine::Figure>> parts;
        if (kind == engine::ObjectKind::Insert) {
            auto *insert = static_cast<engine::InsertFigure *>(figure);
            if (insert->BlockName().trimmed().isEmpty() || !insert->referencedBlock()) {
                order.push_back(figure);
                return;
            }
            // The parts that follow the reference take the colour the canvas gives them; the
            // others keep their own (by layer: their layer's, resolved as they are written).
            const engine::FigureColor reference =
                engine::FigureColor::fromRgb(colours.penColour(*insert));
            std::vector<const engine::Figure *> originals;
            for (const auto &f : insert->referencedBlock()->Figures())
                originals.push_back(f.get());
            // The reference goes with the others in one pass at the end: taken out one by one,
            // each would shift every figure behind it.
            doomed.push_back(figure);
            std::vector<engine::Figure *> made;
            for (auto &part : drawing.ExplodedParts(figure)) {
                made.push_back(drawing.AddFigure(std::move(part)));
                if (partMade && made.back())
                    partMade(*figure, *made.back());
            }
            for (size_t i = 0; i < made.size(); ++i) {
                engine::Figure *part = made[i];
                const engine::Figure &original = i < originals.size() ? *originals[i] : *part;
                if (engine::ColourResolver::FollowsReference(original.PenColor(),
                                                             original.LayerName()))
                    part->setPenColor(reference);
                if (IsFillableFigure(*part) && engine::ColourResolver::FollowsReference(
                                                   original.FillColor(), original.LayerName()))
                    part->setFillColor(reference);
                expand(part);
            }
            state.StepExportProgress();
            return;
        }
        if (kind == engine::ObjectKind::Dimension)
            parts = static_cast<engine::DimensionFigure *>(figure)->explodeParts();
        else if (kind == engine::ObjectKind::Ellipse) {
            auto poly = std::make_unique<engine::PolylineFigure>();
            poly->copyCommonFrom(*figure);
            poly->setFillMode(0);
            poly->setVertexList(static_cast<engine::EllipseFigure *>(figure)->sample(50));
            parts.push_back(std::move(poly));
        } else if (kind == engine::ObjectKind::Polyline)
            parts = static_cast<engine::PolylineFigure *>(figure)->explodeSegments();
        // The broken-up figure goes with the others in one pass at the end.
        doomed.push_back(figure);
        for (auto &part : parts) {
            engine::Figure *added = drawing.AddFigure(std::move(part));
            if (partMade && added)
                partMade(*figure, *added);
            expand(added);
        }
        state.StepExportProgress();
    };

    std::vector<engine::Figure *> originals;
    for (const auto &f : drawing.Figures())
        originals.push_back(f.get());
    for (engine::Figure *figure : originals)
        expand(figure);
    drawing.DeleteFigures(doomed);
    // One reorder, no figure taken out: every part stands where its figure stood.
    drawing.ReorderFigures(order);
    return true;
}

} // namespace

ErrorResult WritePdfPage(ExportState &state, engine::Document &drawing, int32_t category,
                         double offsetX, double offsetY, const QString &path)
{
    return WritePdfPage(state, drawing, category, offsetX, offsetY, path, nullptr);
}

ErrorResult WritePdfPage(ExportState &state, engine::Document &drawing, int32_t category,
                         double offsetX, double offsetY, const QString &path,
                         const PdfPageFigures *straight)
{
    const PartMade noHook;
    pdf::PdfWriter writer;
    PdfFontList fonts;
    writer.SetPageDimensions(72.0 * GetOrientedPaperValue(category, 1),
                             72.0 * GetOrientedPaperValue(category, 2));

    double weight = drawing.TextStyles().count() +
                    std::max(0, drawing.Blocks().count() - engine::BlockTable::ReservedCount);
    auto weigh = [&weight](const engine::FigureList &list) {
        for (const auto &f : list) {
            // A step for each figure broken up before the writing (polylines are broken up
            // while written).
            if (f->kind() == engine::ObjectKind::Insert ||
                f->kind() == engine::ObjectKind::Dimension ||
                f->kind() == engine::ObjectKind::Ellipse)
                weight += 1;
        }
    };
    for (int i = engine::BlockTable::ReservedCount; i < drawing.Blocks().count(); ++i)
        weigh(drawing.Blocks().item(i)->Figures());
    weigh(drawing.Figures());
    state.ExportProgressValue = 0;
    state.ExportProgressStep = 25.0 / std::max(1.0, weight);
    if (state.InitExportProgress)
        state.InitExportProgress(
            QStringLiteral("Exporting To PDF  ( press escape key to cancel ) "),
            state.ExportProgressStep);

    const bool embed = ReadRegistryInteger(PdfSection, QStringLiteral("Embed Fonts"), 0) == 1;
    for (const auto &style : drawing.TextStyles()) {
        const QString name = pdf::PdfFontName(style->FontName(), style->bold(), style->italic());
        if (!fonts.FindCachedPdfFont(name)) {
            const int id = writer.AddTrueTypeFont(name, embed);
            if (id)
                fonts.CachePdfFont(name, id);
        }
        state.StepExportProgress();
    }

    // Unfilled polylines are broken up as they are written (below): the same lines and arcs
    // in the same order, without adding tens of thousands of parts to the drawing first.
    for (engine::ObjectKind kind :
         {engine::ObjectKind::Insert, engine::ObjectKind::Dimension, engine::ObjectKind::Ellipse})
        if (!explodePass(state, drawing, kind, straight ? straight->partMade : noHook))
            return ErrorResult::failure(-10, {});
    if (escapePressed(state))
        return ErrorResult::failure(-10, {});

    // One resolver for the page: the layers it finds stay found for the next figure.
    const engine::ColourResolver colours(drawing, state.palette);
    const auto write = [&](engine::Figure &figure) {
        if (!figure.isDrawn())
            return;
        WritePdfEntity(writer, fonts, drawing, colours, figure, offsetX, offsetY, embed);
    };
    const int count = drawing.Figures().count() + (straight ? straight->count : 0);
    state.ExportProgressStep = 75.0 / std::max(1, count);
    // The pens set to black reach the preview as one change.
    engine::ChangeBatch batch(&drawing);
    const auto writeOne = [&](engine::Figure &figure) {
        if (figure.kind() == engine::ObjectKind::Polyline && figure.FillMode() == 0) {
            for (auto &part : static_cast<engine::PolylineFigure &>(figure).explodeSegments())
                write(*part);
        } else {
            write(figure);
        }
        state.StepExportProgress();
    };
    if (straight) {
        straight->walk(writeOne);
    } else {
        for (int i = 0; i < drawing.Figures().count(); ++i)
            writeOne(*drawing.Figures().item(i));
    }

    const QString creator = QStringLiteral("Kelvane v") + ProgramVersionText();

    writer.SetInformation(
        pdf::InfoField::Author,
        ReadRegistryValue(PdfSection, QStringLiteral("Author"), QString()).trimmed());
    writer.SetInformation(
        pdf::InfoField::Title,
        ReadRegistryValue(PdfSection, QStringLiteral("Title"), QString()).trimmed());
    writer.SetInformation(
        pdf::InfoField::Subject,
        ReadRegistryValue(PdfSection, QStringLiteral("Subject"), QString()).trimmed());
    writer.SetInformation(
        pdf::InfoField::Keywords,
        ReadRegistryValue(PdfSection, QStringLiteral("Keywords"), QString()).trimmed());
    writer.SetInformation(
        pdf::InfoField::Creator,
        ReadRegistryValue(PdfSection, QStringLiteral("Creator"), creator).trimmed());
    writer.SetInformation(pdf::InfoField::Producer,
                          ReadRegistryValue(PdfSection, QStringLiteral("Producer"),
                                            QStringLiteral("Tarvik Software, Inc"))
                              .trimmed());
    ErrorResult result;
    if (const ErrorResult saved = writer.SaveToFile(path); !saved.ok()) {
        result.ErrorText = QStringLiteral("An error occurred while trying to save the PDF file.") +
                           QStringLiteral("\n\n") +
                           QStringLiteral("If the PDF file is already open in another program then "
                                          "you will need to close it before you can save or "
                                          "overwrite the PDF file.");
        // The system's reason (a full disk, a folder without write permission) goes last.
        if (!saved.ErrorText.isEmpty())
            result.ErrorText += QStringLiteral("\n\n") + saved.ErrorText;
    }
    state.SetExportProgress(100, 0, {});
    return result;
}
