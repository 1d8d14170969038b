// Floor-plan background images in the project document: lookup, replacement, visibility, the
// editing cycle and the images' response to page-grid changes.
#include "background/backgroundimages.h"

#include "background/backgroundimageeditorstate.h"
#include "background/backgroundpanel.h"
#include "background/backgroundrecord.h"
#include "canvas/canvasviews.h"
#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/mainwindowinterface.h"
#include "core/settingsconvert.h"
#include "document/categorylayers.h"
#include "document/pagemodel.h"
#include "document/pageselector.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/propertystore.h"
#include "plan/rulerdrawings.h"
#include "plan/rulers.h"
#include "platform/engine/figures.h"
#include "platform/engine/imagetable.h"
#include "platform/pdf/pdfreader.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>

namespace {

// The figures of the background-image layer, in draw order.
std::vector<engine::Figure *> backgroundLayerFigures(engine::Document &document)
{
    // Figures are matched by layer name without regard to case. The pointers stay owned by the
    // document and are only valid until those figures are deleted.
    std::vector<engine::Figure *> found;
    for (const auto &f : document.Figures())
        if (f->LayerName().compare(BackgroundImageLayerName, Qt::CaseInsensitive) == 0)
            found.push_back(f.get());
    return found;
}

// Restores the cursor on every way out of a scope, including the early error return in
// ApplyBackgroundImage.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Rebuilds the page ruler and the floor-plan ruler only when each one's setting at index 3 is on,
// then reapplies the visible ruler so that the rebuilt drawings show.
void rebuildRulersForNewImage()
{
    if (GetRulerSetting(0, 3).toBool())
        BuildPageRuler(QString());
    if (GetRulerSetting(1, 3).toBool())
        BuildFloorPlanRuler(QString());
    SetVisibleRuler(GetVisibleRulerSetting(), false);
}

} // namespace

// Stays empty until a runner is stored. SetBackgroundImageProcedure treats an empty runner as a
// cancelled editor.
BackgroundImageEditorRunnerFn &BackgroundImageEditorRunnerSlot()
{
    static BackgroundImageEditorRunnerFn runner;
    return runner;
}

engine::ImageFigure *GetBackgroundImageObject(engine::Document &document, int32_t row,
                                              int32_t column)
{
    LogDetail(QStringLiteral("  - GetBackGroundImageObject Start"));
    LogDetail(QStringLiteral("    - Row/Column :%1/%2").arg(row).arg(column));
    engine::ImageFigure *result = nullptr;
    const std::vector<engine::Figure *> figures = backgroundLayerFigures(document);
    // Walks from the end of the draw order and stops at the first match, so the latest image
    // claiming the page wins. A Label such as prefix_2_3_7 gives row 2 and column 3.
    for (auto it = figures.rbegin(); it != figures.rend() && !result; ++it) {
        engine::Figure *f = *it;
        if (!f->Label().startsWith(BackgroundImageLabelPrefix))
            continue;
        const QStringList parts = f->Label().split(QLatin1Char('_'));
        if (parts.size() < 3)
            continue;
        // RecordInteger yields an optional, and an empty optional never equals an int, so a row or
        // column part that cannot be read never matches.
        if (RecordInteger(parts[1]) == row && RecordInteger(parts[2]) == column)
            result = engine::figure_cast<engine::ImageFigure>(f);
    }
    if (result)
        LogDetail(QStringLiteral("    - Background image object found"));
    LogDetail(QStringLiteral("  - GetBackGroundImageObject Exit"));
    return result;
}

// Only image figures whose Label parses into exactly four parts count. The page is recomputed from
// column and row in the floor-plan grid rather than taken from the Label. Two images claiming one
// page give that page twice.
std::vector<int32_t> FloorPlanPagesWithBackgroundImages(engine::Document &document)
{
    std::vector<int32_t> pages;
    for (engine::Figure *f : backgroundLayerFigures(document)) {
        int32_t row = 0, column = 0, page = 0;
        if (f->kind() == engine::ObjectKind::Image &&
            ParseBackgroundImageLabel(f->Label(), row, column, page))
            pages.push_back(GetPageNumber(1, column, row));
    }
    return pages;
}

std::shared_ptr<engine::ImageDefinition> LoadClippedBitmap(const QString &path, ErrorResult *error)
{
    // `error` is only written when the caller passes a non-null pointer. Code 2 marks a missing or
    // non-regular file.
    if (!pdf::IsRegularFile(path)) {
        if (error)
            *error = ErrorResult::failure(
                2, QStringLiteral("Loading the background image \"%1\": the file does not exist "
                                  "or is no regular file.")
                       .arg(path));
        return nullptr;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error)
            *error =
                ErrorResult::invalidData(QStringLiteral("Loading the background image \"%1\": %2")
                                             .arg(path, reader.errorString()));
        return nullptr;
    }
    // The definition is named after the file path.
    return engine::ImageDefinition::fromImage(path, image);
}

bool RemoveBackgroundImage(engine::Document &document, int32_t row, int32_t column)
{
    // Only the one figure that GetBackgroundImageObject returns is deleted. Other figures claiming
    // the same page stay. Purge runs only after a deletion.
    engine::ImageFigure *image = GetBackgroundImageObject(document, row, column);
    if (!image)
        return false;
    document.DeleteFigure(image);
    document.Purge(QStringLiteral("IMAGES"));
    return true;
}

ErrorResult ApplyBackgroundImage(int32_t column, int32_t row, const QString &clippedImagePath,
                                 double clippedX, double clippedY, double clippedWidth,
                                 const QString &sourceImagePath, double sourceX, double sourceY,
                                 double sourceWidth, double sourceRotation, int32_t pdfPageNumber,
                                 int32_t dpi)
{
    // Always works on the project document. The button is disabled for the whole call and is
    // re-enabled on both the failure and the success path.
    engine::Document &document = ProjectDocument();
    SetBackgroundImageButtonEnabled(false);
    // The page number comes from the floor-plan grid (category 1) for the given column and row.
    const int32_t page = GetPageNumber(1, column, row);
    WaitCursor wait;

    // Load the new picture before the old image goes, so a bitmap that cannot be read leaves
    // the page as it was.
    ErrorResult error;
    std::shared_ptr<engine::ImageDefinition> picture = LoadClippedBitmap(clippedImagePath, &error);
    if (!picture) {
        SetBackgroundImageButtonEnabled(true);
        return error;
    }
    // The result is ignored, so a page that had no image simply gains one.
    RemoveBackgroundImage(document, row, column);

    auto owned = engine::CreateFigure(engine::ObjectKind::Image);
    // AddFigure hands back the figure that the document now owns. `owned` is empty after the move.
    auto *image = static_cast<engine::ImageFigure *>(document.AddFigure(std::move(owned)));
    image->setDefinition(picture);
    image->setLabel(BackgroundImageLabel(row, column, page));
    BackgroundImageRecord record;
    record.SourceImagePath = sourceImagePath;
    record.SourceImageX = sourceX;
    record.SourceImageY = sourceY;
    record.SourceImageWidth = sourceWidth;
    record.SourceImageRotation = sourceRotation;
    record.SourceImagePDFPageNumber = pdfPageNumber;
    record.SourceImageDPI = dpi;
    image->setUrl(FormatBackgroundImageRecord(record));
    image->setPenColor(engine::FigureColor::fromRgb(qRgb(255, 255, 255)));
    image->setPenStyle(5);
    document.Layers().Add(BackgroundImageLayerName);
    image->setLayerName(BackgroundImageLayerName);
    image->setHighLight(engine::DisplayState::Drawn);
    image->setRotation(0);
    // Height keeps the bitmap's aspect ratio: a 2000×1000 pixel picture given width 300 gets
    // height 150. A picture of zero pixel width leaves the height unset.
    image->setInsertionPoint(QPointF(clippedX, clippedY));
    if (picture->pixelWidth() > 0)
        image->setHeight(clippedWidth * picture->pixelHeight() / picture->pixelWidth());
    image->setWidth(clippedWidth);
    // After the figure is in place, the layers are reordered and the rulers rebuilt. The
    // floor-plan page info is written into the document before it is marked modified and redrawn.
    // Mode -2 then refreshes the panel for the highlighted page.
    OrderPageLayers(document);
    rebuildRulersForNewImage();
    WritePageInfo(GetCategoryPropertiesId(1), DocumentPageInfo()[1], document);
    document.setModified(true);
    RedrawCanvas();
    BackgroundImagePanel(-2, -1);
    ReturnFocusToCanvas();
    SetBackgroundImageButtonEnabled(true);
    return ErrorResult::success();
}

bool SetBackgroundImageVisible(int32_t row, int32_t column, bool visible)
{
    engine::Document &document = ProjectDocument();
    engine::ImageFigure *image = GetBackgroundImageObject(document, row, column);
    if (!image)
        return false;
    // The document is only marked modified on a real change, but the canvas is redrawn either way.
    const int state = visible ? engine::DisplayState::Drawn : engine::DisplayState::Hidden;
    if (image->HighLight() != state) {
        image->setHighLight(state);
        // The state is saved with the project, so hiding is a change to keep.
        document.setModified(true);
    }
    RedrawCanvas();
    return true;
}

void SetBackgroundImageProcedure(int32_t pageNumber)
{
    LogLine(QStringLiteral("SetBackgroundImageProcedure Enter"));
    LogLine(QStringLiteral("  - page: %1").arg(pageNumber));
    const PageInfo &info = DocumentPageInfo()[1];
    // A page outside 1..page count returns before the main window is touched, so nothing needs
    // restoring.
    if (pageNumber < 1 || pageNumber > info.pageCount()) {
        LogLine(QStringLiteral("SetBackgroundImageProcedure Exit"));
        return;
    }
    MainWindowInterface *window = CurrentMainWindow();
    // Keeps the window's prior enabled state so that it can be restored exactly. Without a window
    // it counts as enabled.
    const bool wasEnabled = window ? window->WindowEnabled() : true;
    SetMainWindowEnabled(false);

    BackgroundImageEditorState state;
    state.PageNumber = pageNumber;
    GetPageColumnRow(1, pageNumber, state.PageColumn, state.PageRow);
    LogLine(QStringLiteral("  - Col/Row: %1/%2").arg(state.PageColumn).arg(state.PageRow));
    std::vector<PageRect> floorPlanRects;
    CollectPageRects(1, floorPlanRects, ProjectDocument());
    // The rectangles are indexed by page number itself. A page at or beyond the vector's size
    // leaves PageRectangle at its default.
    if (size_t(pageNumber) < floorPlanRects.size())
        state.PageRectangle = floorPlanRects[size_t(pageNumber)];
    state.FloorPlanInfo = info;

    LogLine(QStringLiteral("  - Load editor"));
    LogLine(QStringLiteral("  - Show Form"));
    if (BackgroundImageEditorRunnerSlot())
        BackgroundImageEditorRunnerSlot()(state);
    else
        state.PRV_Cancel = true;
    LogLine(QStringLiteral("  - Selection Made / Form Unloading"));

    // An empty clipped path from the editor means "remove the page's image". Otherwise the result
    // is applied, and a failure to apply is only logged.
    if (!state.PRV_Cancel && state.PRV_RetError == 0) {
        if (state.PRV_RetClippedImagePath.isEmpty()) {
            if (RemoveBackgroundImage(ProjectDocument(), state.PageRow, state.PageColumn)) {
                ProjectDocument().setModified(true);
                RedrawCanvas();
            }
        } else {
            DrawPageOutline(1, GetPageInfoString(1, pageNumber));
            const ErrorResult applied = ApplyBackgroundImage(
                state.PageColumn, state.PageRow, state.PRV_RetClippedImagePath,
                state.PRV_RetClippedImageX, state.PRV_RetClippedImageY,
                state.PRV_RetClippedImageWidth, state.PRV_RetSourceImagePath,
                state.PRV_RetSourceImageX, state.PRV_RetSourceImageY, state.PRV_RetSourceImageWidth,
                state.PRV_RetSourceImageRotation, state.PRV_RetSourceImagePDFPageNumber,
                state.PRV_RetSourceImageDPI);
            if (!applied)
                LogLine(QStringLiteral("  - ") + applied.ErrorText);
            // Zooms to the extents when the page's rectangle cannot be found in the project
            // drawing.
            if (!FindPageRect(1, pageNumber, ProjectDocument()))
                ZoomExtents();
        }
    }
    // The clipped file is deleted whenever it exists, even after a cancel or an error. A
    // successful apply has already read the bitmap into memory, so the file is no longer needed.
    if (!state.PRV_RetClippedImagePath.isEmpty() &&
        QFileInfo::exists(state.PRV_RetClippedImagePath))
        DeleteFileProcedure(state.PRV_RetClippedImagePath);
    BackgroundImagePanel(-2, -1);
    SetMainWindowEnabled(wasEnabled);
    LogLine(QStringLiteral("SetBackgroundImageProcedure Exit"));
}

void DeletePageBackgroundImages()
{
    LogLine(QString());
    LogLine(QStringLiteral("Delete Page Background Images"));
    engine::Document &document = ProjectDocument();
    // Does not check the Label prefix. Any figure on the background layer is judged by its fourth
    // '_' part.
    const int32_t pages = DocumentPageInfo()[1].pageCount();
    std::vector<engine::Figure *> doomed;
    const std::vector<engine::Figure *> figures = backgroundLayerFigures(document);
    // Figures are only collected here and deleted afterwards in one call, so the pointers stay
    // valid while looping. With 6 pages, a Label ending _8 is deleted. A page of 0 or below is
    // kept.
    for (auto it = figures.rbegin(); it != figures.rend(); ++it) {
        const QString label = (*it)->Label().trimmed();
        const QStringList parts = label.split(QLatin1Char('_'));
        const std::optional<int32_t> page =
            parts.size() < 4 ? std::nullopt : RecordInteger(parts[3]);
        // A page number beyond any number is no page of the plan either.
        if (label.isEmpty() || !page || *page > pages)
            doomed.push_back(*it);
    }
    if (!doomed.empty()) {
        document.DeleteFigures(doomed);
        document.Purge(QStringLiteral("IMAGES"));
    }
    LogLine(QStringLiteral("Exit delete page background images"));
}

void AlignBackgroundImagesWithPages(const std::vector<PageRect> &oldPageRects)
{
    LogLine(QString());
    LogLine(QStringLiteral("Align Background Images With Pages"));
    engine::Document &document = ProjectDocument();
    const std::vector<PageRect> &newPageRects = CurrentPageRects();
    const PageInfo &info = DocumentPageInfo()[1];
    const std::vector<engine::Figure *> figures = backgroundLayerFigures(document);
    engine::ChangeBatch batch(&document);
    for (auto it = figures.rbegin(); it != figures.rend(); ++it) {
        auto *image = engine::figure_cast<engine::ImageFigure>(*it);
        if (!image)
            continue;
        const QString label = image->Label().trimmed();
        const QStringList parts = label.split(QLatin1Char('_'));
        BackgroundImageRecord record;
        // Only Labels of exactly four parts whose url parses as a full record are moved. Anything
        // else stays where it is.
        if (label.isEmpty() || parts.size() != 4 ||
            !ParseBackgroundImageRecord(image->url(), record))
            continue;
        const int32_t page = RecordInteger(parts[3]).value_or(0);
        // The page must index both the old and the new rectangle vectors.
        if (page < 1 || size_t(page) >= oldPageRects.size() || size_t(page) >= newPageRects.size())
            continue;
        const PageRect &oldRect = oldPageRects[size_t(page)];
        const PageRect &newRect = newPageRects[size_t(page)];
        const QPointF was = image->InsertionPoint();
        // Keeps the offset from the page's first corner: old x1 0, new x1 500 and image x 20 give
        // x 520. If the right edge then passes x2 minus RIGHTMARGIN (for example 820 > 800 − 10),
        // x becomes 800 − 300 − 10 = 490 for a width of 300. The top edge is treated the same way.
        // The left and bottom edges are not clamped.
        double x = newRect.x1 + (was.x() - oldRect.x1);
        double y = newRect.y1 + (was.y() - oldRect.y1);
        if (x + image->width() > newRect.x2 - info.RIGHTMARGIN)
            x = newRect.x2 - image->width() - info.RIGHTMARGIN;
        if (y + image->height() > newRect.y2 - info.TOPMARGIN)
            y = newRect.y2 - image->height() - info.TOPMARGIN;
        int32_t column = 0, row = 0;
        // The same page number may lie at a new row and column in the changed grid, so the Label
        // is rebuilt from the current grid.
        GetPageColumnRow(1, page, column, row);
        image->setInsertionPoint(QPointF(x, y));
        image->setLabel(BackgroundImageLabel(row, column, page));
        // Shifts the source coordinates by the same amount as the clipped image, so the source
        // stays aligned with it.
        record.SourceImageX += x - was.x();
        record.SourceImageY += y - was.y();
        image->setUrl(FormatBackgroundImageRecord(record));
    }
    LogLine(QStringLiteral("Exit align background images with pages"));
}
