// The export page builder: copies a page of the project into the export drawing with the
// export's rules (no rulers, no text-box frames, colours mapped, walls as filled rectangles),
// and writes it as an image file, or as a PDF page straight from the project's figures.
#include "output/exportpage.h"

#include "canvas/figurerecords.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/pathroutines.h"
#include "document/categorylayers.h"
#include "document/pagemodel.h"
#include "document/project.h"
#include "document/projectinfo.h"
#include "editing/selection.h"
#include "output/pageselectiongrid.h"
#include "platform/engine/fieldtable.h"
#include "platform/engine/output.h"
#include "platform/helper/klvdll.h"

#include <cmath>
#include <exception>
#include <optional>

void ExportState::StepExportProgress()
{
    const double before = std::round(ExportProgressValue);
    ExportProgressValue = std::min(100.0, ExportProgressValue + ExportProgressStep);
    // The bar shows whole numbers: it is redrawn only when the shown value changes.
    if (std::round(ExportProgressValue) != before && ShowExportProgress)
        ShowExportProgress(std::round(ExportProgressValue));
}

double ExportState::SetExportProgress(double value, double addition, const QString &caption)
{
    if (!caption.isEmpty() && InitExportProgress)
        InitExportProgress(caption, ExportProgressStep);
    ExportProgressValue = value + addition;
    if (ShowExportProgress)
        ShowExportProgress(std::round(ExportProgressValue));
    return ExportProgressValue;
}

bool IsFillableFigure(const engine::Figure &figure)
{
    // "VDRECT", "VDCIRCLE", "VDARC", "VDELLIPSE" and "VDPOLYLINE", told by the kind.
    switch (figure.kind()) {
    case engine::ObjectKind::Rect:
    case engine::ObjectKind::Circle:
    case engine::ObjectKind::Arc:
    case engine::ObjectKind::Ellipse:
    case engine::ObjectKind::Polyline:
        return true;
    default:
        return false;
    }
}

double GetOrientedPaperValue(int32_t category, int32_t which)
{
    if (category < FirstPageCategory || category > LastPageCategory)
        return 0.0;
    const PageInfo &info = DocumentPageInfo()[size_t(category)];
    const bool landscape = info.PAPERORIENTATION == 2;
    if (which == 1)
        return landscape ? info.PAPERHEIGHT : info.PAPERWIDTH;
    if (which == 2)
        return landscape ? info.PAPERWIDTH : info.PAPERHEIGHT;
    return 0.0;
}

namespace {

// Colour index 1 exports as 7 and 9 as 255.
engine::FigureColor mapExportColor(const engine::FigureColor &color)
{
    if (color.mode() == engine::FigureColor::Mode::Index) {
        if (color.ColorIndex() == 1)
            return engine::FigureColor::fromIndex(7);
        if (color.ColorIndex() == 9)
            return engine::FigureColor::fromIndex(255);
    }
    return color;
}

// The copies come without the program's records (Label, url, tool tip): the colours.
void prepareCopy(engine::Figure &figure)
{
    figure.setPenColor(mapExportColor(figure.PenColor()));
    if (IsFillableFigure(figure))
        figure.setFillColor(mapExportColor(figure.FillColor()));
}

// Brings the picture of an image figure into the export drawing. The engine keeps pictures
// embedded, so no temporary bitmap is written; the export never touches a project file.
void bringImage(engine::Document &drawing, const engine::Document &project, engine::Figure &figure)
{
    auto *image = engine::figure_cast<engine::ImageFigure>(&figure);
    if (!image || image->ImageFileName().trimmed().isEmpty())
        return;
    if (auto definition = image->definition())
        drawing.Images().Add(definition);
    else
        drawing.CopyImageFrom(project, image->ImageFileName());
}

// Gives every layer of the project back its frozen and locked state, and empties "temp_print",
// on every way out of the builder.
class ProjectLayerStates
{
public:
    explicit ProjectLayerStates(engine::Document &document)
        : m_document(document), m_modified(document.modified())
    {
        for (const auto &layer : document.Layers())
            m_states.push_back({layer->name(), layer->Frozen(), layer->Locked()});
    }
    ~ProjectLayerStates()
    {
        if (engine::Selection *selection = m_document.Selections().FindName("temp_print"))
            selection->RemoveAll();
        for (const State &s : m_states)
            if (engine::Layer *layer = m_document.Layers().FindName(s.name)) {
                layer->setFrozen(s.frozen);
                layer->setLocked(s.locked);
            }
        // Freezing and thawing for the copy is no change of the project.
        m_document.setModified(m_modified);
    }
    ProjectLayerStates(const ProjectLayerStates &) = delete;
    ProjectLayerStates &operator=(const ProjectLayerStates &) = delete;

private:
    struct State
    {
        QString name;
        bool frozen, locked;
    };
    engine::Document &m_document;
    bool m_modified;
    std::vector<State> m_states;
};

void thaw(engine::Document &document, const QString &name)
{
    if (engine::Layer *layer = document.Layers().FindName(name)) {
        layer->setFrozen(false);
        layer->setLocked(false);
    }
}

class BusyFlag
{
public:
    explicit BusyFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }

private:
    bool &m_flag;
};

// Blocks (the first two of a drawing are the engine's own) and styles of the project in the
// export drawing, with the export's rules for the blocks' figures.
void copyBlocksAndStyles(const engine::Document &project, engine::Document &drawing)
{
    for (int i = engine::BlockTable::ReservedCount; i < project.Blocks().count(); ++i) {
        const engine::Block *source = project.Blocks().item(i);
        if (source->name().startsWith(QLatin1String("RULER_")) ||
            source->name().startsWith(QLatin1String("RULERGRID_")))
            continue;
        engine::Block *block = drawing.Blocks().Add(source->name(), source->BasePoint());
        if (!block)
            continue;
        for (const auto &item : source->Figures()) {
            const engine::Figure &figure = *item;
            if (figure.url().startsWith(QLatin1String("TEXTBOX BOUNDRY")))
                continue;
            if (GETVALUEFROMSTRINGBYPOSITION(figure.Label(), LabelField::WallThickness,
                                             QStringLiteral(",")) != 0)
                continue;
            auto copy = engine::CopyWithoutRecords(figure);
            prepareCopy(*copy);
            bringImage(drawing, project, *copy);
            const bool outline = IsFillableFigure(*copy) && copy->FillMode() != 0;
            std::unique_ptr<engine::Figure> second;
            if (outline) {
                second = copy->Copy();
                second->setPenStyle(0);
                second->setFillMode(0);
            }
            block->Figures().Add(std::move(copy));
            if (second)
                block->Figures().Add(std::move(second));
        }
        if (block->Figures().count() == 0)
            drawing.Blocks().Delete(block->name());
    }
    for (const auto &style : project.TextStyles())
        drawing.TextStyles().AddCopy(*style, style->name());
    for (const auto &style : project.DimStyles())
        drawing.DimStyles().AddCopy(*style, style->name());
}

// What one figure of the page becomes in the export: its copy without the program's records
// (a wall's filled rectangle), coloured for the export and moved so that the work area's
// corner is the origin, and for a filled figure its outline again, solid and unfilled.
struct ExportCopies
{
    std::unique_ptr<engine::Figure> copy, outline;
};

ExportCopies exportCopies(const engine::Figure &figure, bool wall, const engine::Document &project,
                          engine::Document &drawing, const QTransform &move, double scaleFactor)
{
    ExportCopies made;
    if (wall) {
        auto rect = std::make_unique<engine::RectFigure>();
        QPointF first;
        if (const auto *poly = engine::figure_cast<engine::PolylineFigure>(&figure);
            poly && poly->vertexCount() > 0)
            first = poly->vertex(0);
        rect->setInsertionPoint(first);
        const QString comma = QStringLiteral(",");
        rect->setWidth(GETVALUEFROMSTRINGBYPOSITION(figure.Label(), LabelField::WallLength, comma) *
                       scaleFactor);
        rect->setHeight(
            GETVALUEFROMSTRINGBYPOSITION(figure.Label(), LabelField::WallThickness, comma) *
            scaleFactor);
        rect->setRotation(GETVALUEFROMSTRINGBYPOSITION(figure.Label(), LabelField::Angle, comma));
        rect->setFillMode(engine::FillModes::Solid);
        engine::FigureColor fill;
        fill.setText(figure.PenColor().text());
        rect->setFillColor(fill);
        rect->setPenColor(figure.PenColor());
        rect->setLayerName(figure.LayerName());
        made.copy = std::move(rect);
    } else {
        // The program's records are emptied on the copies: they are not taken at all.
        made.copy = engine::CopyWithoutRecords(figure);
    }
    engine::Figure &copy = *made.copy;
    prepareCopy(copy);
    copy.setHighLight(engine::DisplayState::Drawn);
    copy.setShowGrips(false);
    copy.Transform(move);
    bringImage(drawing, project, copy);
    if (IsFillableFigure(copy) && copy.FillMode() != 0) {
        // The outline drawn again over the fill, solid and unfilled.
        made.outline = copy.Copy();
        made.outline->setPenStyle(0);
        made.outline->setFillMode(0);
    }
    return made;
}

// The layers whose figures a PDF page scales to points: the paper's and the category's.
QStringList pointLayers(int32_t category)
{
    QStringList layers{QStringLiteral("Paper")};
    if (category == 1)
        layers << BackgroundImageLayerName << QStringLiteral("FLOORPLAN") << QStringLiteral("POWER")
               << QStringLiteral("STRUCTURED") << QStringLiteral("WALLS")
               << QStringLiteral("APPLIANCES") << QStringLiteral("PLUMBING");
    else
        layers << GetCategoryLayerName(category, 0);
    return layers;
}

// One drawing unit becomes one point and the paper's corner the origin. A dimension keeps the
// text it shows; pens and hatch patterns, sized in drawing units, keep their width and spacing.
void toPoints(engine::Figure &figure, const QTransform &points)
{
    if (auto *dim = engine::figure_cast<engine::DimensionFigure>(&figure);
        dim && dim->dimText().isEmpty())
        dim->setDimText(dim->shownText());
    figure.Transform(points);
    figure.setPenWidth(figure.PenWidth() * 72);
    if (figure.FillMode() == engine::FillModes::Pattern)
        figure.setHatchScale(figure.HatchScale() * 72);
}

// How a figure of the page reaches a written PDF page.
enum class PdfWay : uint8_t {
    Left,     // a text box's frame: not exported
    Straight, // prepared and written on its own (lines, circles, arcs, rectangles, polylines)
    Wall,     // written straight as its filled rectangle
    Drawing,  // copied into the drawing, broken up there with its styles and blocks
};

PdfWay pdfWayOf(const engine::Figure &figure)
{
    const bool wall = ISOBJECTAWALL(figure.Label());
    // A text box's frame is left out (a wall's rectangle is never one).
    if (!wall && ISOBJECTPARTOFTEXTBOX(figure.url()) == 3)
        return PdfWay::Left;
    if (wall)
        return PdfWay::Wall;
    switch (figure.kind()) {
    case engine::ObjectKind::Line:
    case engine::ObjectKind::Circle:
    case engine::ObjectKind::Arc:
    case engine::ObjectKind::Rect:
    case engine::ObjectKind::Polyline:
        // Nothing of theirs refers to a style, a block or a picture of the drawing.
        return PdfWay::Straight;
    default:
        return PdfWay::Drawing;
    }
}

// The layer of the export drawing for a figure's layer name, made thawed and current when new,
// in the colour of the project's layer (figures drawn "by layer" keep the canvas's colour).
engine::Layer *exportLayer(engine::Document &drawing, const engine::Document &project,
                           const QString &name)
{
    engine::Layer *layer = drawing.Layers().FindName(name);
    if (!layer && (layer = drawing.Layers().Add(name))) {
        layer->setFrozen(false);
        layer->setLocked(false);
        drawing.defaults().activeLayer = layer->name();
    }
    if (const engine::Layer *own = project.Layers().FindName(name);
        own && layer && !(layer->PenColor() == own->PenColor()))
        layer->setPenColor(own->PenColor());
    return layer;
}

// A written PDF page, straight from the project: only the figures that refer to the drawing's
// styles, blocks or pictures, or are broken up (references, dimensions, ellipses, texts,
// images), are copied into a drawing of the page's own; every other figure is prepared on
// its own as it is written and goes at once. The page is the same as from a full copy, in
// the same draw order, without holding a second copy of every figure of the page.
int32_t writePdfStraight(ExportState &state, const engine::Document &project,
                         const engine::Selection &members, int32_t category, const PageRect &rect,
                         const QString &path, QString &failureText)
{
    const PageInfo &info = DocumentPageInfo()[size_t(category)];
    const double L = info.LEFTMARGIN, T = info.TOPMARGIN;
    const double scaleFactor =
        CurrentProjectInfo().ScaleFactor != 0 ? CurrentProjectInfo().ScaleFactor : 1.0;
    const QTransform move = QTransform::fromTranslate(-rect.x1 - L, -rect.y1 - T);
    QTransform points = QTransform::fromScale(72, 72);
    points *= QTransform::fromTranslate(72 * L, 72 * T);

    engine::Document drawing;
    drawing.setModified(false);
    std::optional<engine::ChangeBatch> batch;
    batch.emplace(&drawing);
    copyBlocksAndStyles(project, drawing);

    const int n = members.count();
    std::vector<PdfWay> ways(size_t(n), PdfWay::Left);
    // Which member each figure of the drawing stands for (its copies and, later, their parts).
    QHash<const engine::Figure *, int> memberOf;
    int straight = 0;
    const QString *lastLayer = nullptr;
    for (int i = 0; i < n; ++i) {
        const engine::Figure &member = *members.item(i);
        // A selected figure goes out as it rests: a curved wire curved, and one that rests
        // hidden (a transparent text box's background) left out as the page's window leaves it.
        const std::unique_ptr<engine::Figure> resting = RestingCopy(member);
        if (resting && !resting->isDrawn())
            continue;
        if (&member.LayerName() != lastLayer) {
            lastLayer = &member.LayerName();
            exportLayer(drawing, project, member.LayerName());
        }
        const engine::Figure &figure = resting ? *resting : member;
        const PdfWay way = ways[size_t(i)] = pdfWayOf(figure);
        if (way == PdfWay::Straight || way == PdfWay::Wall) {
            ++straight;
        } else if (way == PdfWay::Drawing) {
            ExportCopies made = exportCopies(figure, false, project, drawing, move, scaleFactor);
            memberOf.insert(drawing.AddFigure(std::move(made.copy)), i);
            if (made.outline)
                memberOf.insert(drawing.AddFigure(std::move(made.outline)), i);
        }
    }
    const QStringList layers = pointLayers(category);
    engine::Selection *temp =
        drawing.Selections().Add(QStringLiteral("Temp"), engine::SelectionFilter{layers, {}});
    for (int k = 0; k < temp->count(); ++k)
        toPoints(*temp->item(k), points);
    for (const auto &style : drawing.DimStyles()) {
        style->setTextHeight(style->TextHeight() * 72);
        style->setArrowSize(style->ArrowSize() * 72);
    }
    // What nothing refers to goes; the layers stay for the figures written straight.
    for (const char *table : {"BLOCKS", "TEXTSTYLES", "DIMSTYLES", "IMAGES"})
        drawing.Purge(QLatin1String(table));
    batch.reset();

    const QString tempFolder = Globals().TempFolder;
    if (!IsFolder(tempFolder) && !CreateFolderIfMissing(tempFolder).ok()) {
        failureText = QStringLiteral("Unable to create the temporary folder.");
        return ExportResultCode::FailedWithText;
    }

    PdfPageFigures page;
    page.count = straight;
    page.partMade = [&memberOf](const engine::Figure &from, const engine::Figure &part) {
        memberOf.insert(&part, memberOf.value(&from, -1));
    };
    page.walk = [&](const std::function<void(engine::Figure &)> &write) {
        // Whether a layer's figures are scaled to points, asked once for each layer's name.
        const QString *lastName = nullptr;
        bool scaled = false;
        const engine::FigureList &list = drawing.Figures();
        int next = 0;
        for (int i = 0; i < n; ++i) {
            const PdfWay way = ways[size_t(i)];
            if (way == PdfWay::Drawing) {
                while (next < list.count() && memberOf.value(list.item(next), -1) == i)
                    write(*list.item(next++));
                continue;
            }
            if (way == PdfWay::Left)
                continue;
            const engine::Figure &member = *members.item(i);
            const std::unique_ptr<engine::Figure> resting = RestingCopy(member);
            ExportCopies made = exportCopies(resting ? *resting : member, way == PdfWay::Wall,
                                             project, drawing, move, scaleFactor);
            if (&member.LayerName() != lastName) {
                lastName = &member.LayerName();
                scaled = false;
                for (const QString &name : layers)
                    scaled = scaled || name.compare(*lastName, Qt::CaseInsensitive) == 0;
            }
            for (engine::Figure *f : {made.copy.get(), made.outline.get()}) {
                if (!f)
                    continue;
                if (scaled)
                    toPoints(*f, points);
                write(*f);
            }
        }
        // Parts of the drawing that stand for no member (none are made) go last.
        while (next < list.count())
            write(*list.item(next++));
    };
    const ErrorResult result = WritePdfPage(state, drawing, category, 0, 0, path, &page);
    if (!result.ErrorText.isEmpty()) {
        failureText = result.ErrorText;
        return ExportResultCode::FailedWithText;
    }
    if (result.ErrorNumber == -10)
        return ExportResultCode::Cancelled;
    return result.ErrorNumber == 0 ? ExportResultCode::Written
                                   : ExportResultCode::UnexpectedFailure;
}

int32_t buildPage(ExportState &state, engine::Document &drawing, bool write, int32_t category,
                  int32_t page, const QString &folder, const QString &fileName,
                  QString &failureText)
{
    engine::Document &project = CurrentProject().Document();
    ProjectLayerStates restore(project);
    engine::Selection *tempPrint = project.Selections().Add(QStringLiteral("temp_print"));
    for (const auto &layer : project.Layers())
        layer->setFrozen(true);
    thaw(project, GetCategoryLayerName(category, 0));
    if (category == 1) {
        thaw(project, BackgroundImageLayerName);
        for (int32_t sub = 1; sub <= 5; ++sub) {
            const int32_t bits = ReadSubCategoryLayerState(sub, 0, project);
            if (bits >= 0 && EXAMINEBIT(bits, LayerStateBit::Shown))
                thaw(project, GetCategoryLayerName(1, sub));
        }
    }
    std::vector<PageRect> rects;
    CollectPageRects(category, rects, project);
    if (page < 1 || size_t(page) >= rects.size())
        throw std::runtime_error("no paper rectangle for the page");
    const PageRect rect = rects[size_t(page)];
    tempPrint->SelectCrossing(
        QRectF(QPointF(rect.x1, rect.y1), QPointF(rect.x2, rect.y2)).normalized());

    // A PDF page being written is not shown: it is written straight from the project, and the
    // dialog's drawing keeps the preview it holds.
    if (write && state.ExportType == 1 && tempPrint->count() > 0)
        return writePdfStraight(state, project, *tempPrint, category, rect,
                                JoinPath(folder, fileName), failureText);

    drawing.New();
    drawing.setModified(false);
    engine::Layer *properties = drawing.Layers().Add(QStringLiteral("PROPERTIES"));
    properties->setFrozen(true);
    engine::Layer *paperLayer = drawing.Layers().Add(QStringLiteral("PAPER"));
    paperLayer->setLocked(true);
    paperLayer->setFrozen(true);

    if (tempPrint->count() == 0) {
        paperLayer->setFrozen(false);
        AddPreviewPaperRectangles(drawing, category, false);
        if (state.ShowPreview)
            state.ShowPreview();
        return ExportResultCode::NothingOnPage;
    }

    const PageInfo &info = DocumentPageInfo()[size_t(category)];
    const double L = info.LEFTMARGIN, T = info.TOPMARGIN;
    // The copy reaches the preview as one change, not one for each of thousands of figures.
    std::optional<engine::ChangeBatch> batch;
    batch.emplace(&drawing);
    copyBlocksAndStyles(project, drawing);

    // Drawing units per real-world unit (the ratio's a / b): walls keep real lengths in their
    // Label.
    const double scaleFactor =
        CurrentProjectInfo().ScaleFactor != 0 ? CurrentProjectInfo().ScaleFactor : 1.0;
    const QTransform move = QTransform::fromTranslate(-rect.x1 - L, -rect.y1 - T);
    // Figures of a layer share its name's text: the layer is looked for when the text changes.
    const QString *lastLayer = nullptr;
    for (int i = 0; i < tempPrint->count(); ++i) {
        const engine::Figure &member = *tempPrint->item(i);
        // A selected figure goes out as it rests (see writePdfStraight).
        const std::unique_ptr<engine::Figure> resting = RestingCopy(member);
        if (resting && !resting->isDrawn())
            continue;
        if (&member.LayerName() != lastLayer) {
            lastLayer = &member.LayerName();
            exportLayer(drawing, project, member.LayerName());
        }
        const engine::Figure &figure = resting ? *resting : member;
        const bool wall = ISOBJECTAWALL(figure.Label());
        // A text box's frame is left out (a wall's rectangle is never one).
        if (!wall && ISOBJECTPARTOFTEXTBOX(figure.url()) == 3)
            continue;
        ExportCopies made = exportCopies(figure, wall, project, drawing, move, scaleFactor);
        drawing.AddFigure(std::move(made.copy));
        if (made.outline)
            drawing.AddFigure(std::move(made.outline));
    }

    paperLayer->setFrozen(false);
    AddPreviewPaperRectangles(drawing, category, false);

    if (state.ExportType == 1) {
        engine::Selection *temp = drawing.Selections().Add(
            QStringLiteral("Temp"), engine::SelectionFilter{pointLayers(category), {}});
        QTransform toPointsMatrix = QTransform::fromScale(72, 72);
        toPointsMatrix *= QTransform::fromTranslate(72 * L, 72 * T);
        for (int k = 0; k < temp->count(); ++k)
            toPoints(*temp->item(k), toPointsMatrix);
        // Dimension styles size their texts and arrows in drawing units: points now.
        for (const auto &style : drawing.DimStyles()) {
            style->setTextHeight(style->TextHeight() * 72);
            style->setArrowSize(style->ArrowSize() * 72);
        }
    }
    drawing.Purge(QStringLiteral("ALL"));
    batch.reset();
    if (state.ShowPreview)
        state.ShowPreview();

    if (!write)
        return ExportResultCode::Written;

    const QString tempFolder = Globals().TempFolder;
    if (!IsFolder(tempFolder) && !CreateFolderIfMissing(tempFolder).ok()) {
        failureText = QStringLiteral("Unable to create the temporary folder.");
        return ExportResultCode::FailedWithText;
    }
    // The preview's paper goes: the first two figures and the helper layers.
    for (int k = 0; k < 2 && drawing.Figures().count() > 0; ++k)
        drawing.Figures().RemoveAt(0);
    for (const QString &name : {QStringLiteral("PAPER"), QStringLiteral("PROPERTIES")}) {
        if (drawing.Layers().FindName(name)) {
            std::vector<engine::Figure *> on;
            const QString *last = nullptr;
            bool onLayer = false;
            for (const auto &f : drawing.Figures()) {
                if (&f->LayerName() != last) {
                    last = &f->LayerName();
                    onLayer = last->compare(name, Qt::CaseInsensitive) == 0;
                }
                if (onLayer)
                    on.push_back(f.get());
            }
            drawing.DeleteFigures(on);
            drawing.Layers().Remove(name);
        }
    }
    engine::OutputOptions options;
    options.palette = &state.palette;
    options.background = Qt::white;
    const ErrorResult saved = engine::ExportImage(drawing, JoinPath(folder, fileName),
                                                  state.ImageHeight, state.ImageQuality, options);
    return saved.ok() ? ExportResultCode::Written : ExportResultCode::ImageNotWritten;
}

} // namespace

int32_t BuildExportPage(ExportState &state, engine::Document &drawing, bool write, int32_t category,
                        int32_t page, const QString &folder, const QString &fileName,
                        QString &failureText)
{
    BusyFlag busy(state.PageBuildBusy);
    if (category < FirstPageCategory || category > LastPageCategory)
        return ExportResultCode::UnexpectedFailure;
    try {
        return buildPage(state, drawing, write, category, page, folder, fileName, failureText);
    } catch (const std::exception &) {
        return ExportResultCode::UnexpectedFailure;
    }
}
