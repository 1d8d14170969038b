// Building the background image editor's document from the project's floor-plan page.
#include "background/imageeditordocument.h"

#include "background/backgroundimages.h"
#include "background/backgroundrecord.h"
#include "background/imagesources.h"
#include "canvas/figurerecords.h"
#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/pathroutines.h"
#include "document/categorylayers.h"
#include "document/pagemodel.h"
#include "document/propertystore.h"
#include "plan/rulers.h"
#include "platform/engine/block.h"
#include "platform/engine/figures.h"
#include "platform/engine/imagetable.h"
#include "platform/engine/styles.h"
#include "platform/pdf/pdfreader.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Puts a blank line between a message and the path that follows it.
const QString NewLines = QStringLiteral("\r\n\r\n");

QString tempFolder()
{
    // The program's temp folder is used only when it names an existing directory; otherwise the
    // system temp path is used.
    QString folder = Globals().TempFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return folder;
}

// Restores the cursor on every way out of its scope, including each early break in
// CreateDocumentPage.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The layers whose figures the editor copies: the floor plan's own, the sub categories that are
// switched on in the project, and the background images.
QSet<QString> copiedLayers(engine::Document &project)
{
    // Names are upper-cased here and compared upper-cased in CreateDocumentPage, so layer matching
    // ignores case.
    QSet<QString> layers{GetCategoryLayerName(1, 0).toUpper(), BackgroundImageLayerName.toUpper()};
    static const char *const logLines[] = {"Wall", "Appliance", "Plumbing", "Power", "Structured"};
    // Sub categories 1 to 5 pair with logLines[sub - 1]. A negative state counts as no state, and
    // a layer is copied only when its Shown bit is set.
    for (int32_t sub = 1; sub <= 5; ++sub) {
        LogDetail(QStringLiteral("    - Get %1 Property").arg(QLatin1String(logLines[sub - 1])));
        const int32_t bits = ReadSubCategoryLayerState(sub, 0, project);
        if (bits >= 0 && (bits & (1 << LayerStateBit::Shown)))
            layers.insert(GetCategoryLayerName(1, sub).toUpper());
    }
    return layers;
}

void copyBlocks(engine::Document &editor, const engine::Document &project)
{
    // The first two entries are the engine's own.
    for (int i = 2; i < project.Blocks().count(); ++i) {
        const engine::Block *block = project.Blocks().item(i);
        // Missing entries and ruler blocks are skipped, so the editor gets no ruler blocks.
        if (!block || GetRulerIndexOfBlock(block->name()) != -1)
            continue;
        engine::Block *copy = editor.CopyBlockFrom(project, block->name());
        if (!copy)
            continue;
        // Only the editor's copy is changed: figures whose label value 11 is nonzero are hidden
        // there, and the project's block keeps its display state.
        for (int k = 0; k < copy->Figures().count(); ++k) {
            engine::Figure *f = copy->Figures().item(k);
            if (GetLabelValue(*f, 11) != 0)
                f->setHighLight(engine::DisplayState::Hidden);
        }
    }
}

void copyStyles(engine::Document &editor, const engine::Document &project)
{
    // Every text style and dimension style is copied by name, so copied figures that refer to them
    // find them in the editor.
    for (int i = 0; i < project.TextStyles().count(); ++i)
        editor.CopyTextStyleFrom(project, project.TextStyles().item(i)->name());
    for (int i = 0; i < project.DimStyles().count(); ++i)
        editor.CopyDimStyleFrom(project, project.DimStyles().item(i)->name());
}

// Reads the picture of the source: the file itself, or the recorded page of a PDF rendered at
// the recorded DPI. Returns the message for a failure ("" and a null picture: nothing made).
QString loadSource(const BackgroundImageEditorState &state,
                   std::shared_ptr<engine::ImageDefinition> &picture)
{
    const QString path = state.PRV_RetSourceImagePath.trimmed();
    LogDetail(QStringLiteral("    - PRV_RetSourceImagePath = ") + path);
    // A missing path returns the not-found message. A path that exists but is no regular file
    // returns "" with a null picture, which CreateDocumentPage reports as ImageAddErrorText.
    if (!PathExists(path)) {
        LogDetail(QStringLiteral("    - File Doesn't Exist"));
        return SourceNotFoundText(path);
    }
    // A folder, pipe or device named in the project could block or never end: only regular
    // files are opened.
    if (!pdf::IsRegularFile(path)) {
        LogDetail(QStringLiteral("    - DIR doesn't exist"));
        return QString();
    }
    ErrorResult error;
    if (IsPdfPath(path)) {
        LogDetail(QStringLiteral("    - Source Is PDF"));
        pdf::PdfReader reader;
        // Opening the reader only confirms that the file reads as a PDF; a failure here gives the
        // PDF source message.
        if (!reader.Open(path))
            return PdfSourceErrorText(path);
        const QString folder = tempFolder();
        // The page is rendered into a temporary bitmap that is loaded and then deleted. After a
        // failed render, the bitmap is deleted only if it was written.
        const QString bitmap = JoinPath(folder, UniqueFileName(folder, QStringLiteral(".bmp")));
        if (RenderPdfPageToImage(path, state.PRV_RetSourceImagePDFPageNumber,
                                 state.PRV_RetSourceImageDPI, bitmap) != 0) {
            if (QFileInfo::exists(bitmap))
                DeleteFileProcedure(bitmap);
            return PdfPageExportErrorText;
        }
        picture = engine::ImageDefinition::fromFile(bitmap, &error);
        DeleteFileProcedure(bitmap);
    } else {
        LogDetail(QStringLiteral("    - Source Is NOT PDF"));
        picture = engine::ImageDefinition::fromFile(path, &error);
    }
    // A picture without positive pixel sizes is dropped, so the caller treats it like a failed
    // load and avoids dividing by a zero width.
    if (picture && (picture->pixelWidth() <= 0 || picture->pixelHeight() <= 0))
        picture.reset();
    return QString();
}

} // namespace

// The two fixed messages; the other two take the path and are built by the functions below.
const QString PdfPageExportErrorText =
    QStringLiteral("An error occurred while exporting the PDF document's page as an image.");
const QString ImageAddErrorText =
    QStringLiteral("An error occurred while adding the image to the document.");

QString SourceNotFoundText(const QString &path)
{
    return QStringLiteral("The background image's source file could not be found.") + NewLines +
           path;
}

QString PdfSourceErrorText(const QString &path)
{
    return QStringLiteral("An error occurred while loading the background image's PDF source "
                          "file.") +
           NewLines + path;
}

// Order and flags: the paper layer is locked; the background image layer stays unlocked so it can
// be edited; the floor plan's layer and sub-category layers 1 to 5 are locked; the properties
// layer is locked and frozen.
std::vector<EditorLayerState> EditorDocumentLayers()
{
    return {
        {GetCategoryPaperLayerName(1), true, false}, {BackgroundImageLayerName, false, false},
        {GetCategoryLayerName(1, 0), true, false},   {GetCategoryLayerName(1, 1), true, false},
        {GetCategoryLayerName(1, 2), true, false},   {GetCategoryLayerName(1, 3), true, false},
        {GetCategoryLayerName(1, 4), true, false},   {GetCategoryLayerName(1, 5), true, false},
        {PropertiesLayerName, true, true},
    };
}

void AddPageRectangles(engine::Document &editor, int32_t category, const PageRect &page)
{
    // An out-of-range category is clamped to 0 to LastPageCategory, so the page table is always
    // indexed validly.
    const PageInfo &info = DocumentPageInfo()[size_t(std::clamp(category, 0, LastPageCategory))];
    const QString layer = GetCategoryPaperLayerName(1);
    auto *work = static_cast<engine::RectFigure *>(
        editor.AddFigure(engine::CreateFigure(engine::ObjectKind::Rect)));
    work->setLayerName(layer);
    // The work area starts at the page's x1 and y1 corner, shifted by the left and top margins.
    work->setInsertionPoint(QPointF(page.x1 + info.LEFTMARGIN, page.y1 + info.TOPMARGIN));
    work->setWidth(PageWorkSize(category, PageSize::WorkArea, PageSize::Width));
    work->setHeight(PageWorkSize(category, PageSize::WorkArea, PageSize::Height));
    work->setLabel(QStringLiteral("PAPERWORKRECT"));
    work->setFillMode(engine::FillModes::None);
    work->setPenColor(engine::FigureColor::fromIndex(0));
    work->setPenStyle(0);
    editor.Figures().MoveToBack(work);

    auto *paper = static_cast<engine::RectFigure *>(
        editor.AddFigure(engine::CreateFigure(engine::ObjectKind::Rect)));
    paper->setLayerName(layer);
    paper->setInsertionPoint(QPointF(page.x1, page.y1));
    paper->setWidth(PageWorkSize(category, PageSize::Paper, PageSize::Width));
    paper->setHeight(PageWorkSize(category, PageSize::Paper, PageSize::Height));
    paper->setFillMode(engine::FillModes::Solid);
    paper->setFillColor(engine::FigureColor::fromIndex(255));
    paper->setPenColor(engine::FigureColor::fromIndex(255));
    paper->setPenStyle(0);
    // The paper rectangle goes to the back last, so it ends up behind the work rectangle, which
    // sits behind everything else.
    editor.Figures().MoveToBack(paper);
}

QString CreateDocumentPage(BackgroundImageEditorState &state, engine::Document &project)
{
    LogLine(QStringLiteral("  - CreateDocumentPage Start"));
    WaitCursor wait;
    int32_t column = 0, row = 0;
    // The page's column and row identify its background image in both the project and the editor.
    GetPageColumnRow(1, state.PageNumber, column, row);
    LogDetail(QStringLiteral("    - Page Col/Row: %1/%2").arg(column).arg(row));
    QString result;

    // The page's figures on the copied layers, crossing its rectangle. The project is only
    // read, so its layer states and the image's display state stay as they are; the page's
    // image is taken even when it is hidden.
    std::vector<PageRect> rects;
    CollectPageRects(1, rects, project);
    PageRect page = state.PageRectangle;
    // PageNumber indexes the collected rectangles directly. Page 0 or a number past the end keeps
    // the rectangle already held in state, and that rectangle is then written back.
    if (state.PageNumber > 0 && size_t(state.PageNumber) < rects.size())
        page = rects[size_t(state.PageNumber)];
    state.PageRectangle = page;
    // The project's image is found before filtering, so it is kept below even when it is not
    // drawn.
    engine::ImageFigure *projectImage = GetBackgroundImageObject(project, row, column);
    const QSet<QString> layers = copiedLayers(project);
    std::vector<engine::Figure *> figures;
    // Normalizing the rectangle gives it a positive size even when the page's corners are stored
    // in reverse.
    for (engine::Figure *f : project.FiguresIn(
             QRectF(QPointF(page.x1, page.y1), QPointF(page.x2, page.y2)).normalized())) {
        if (!layers.contains(f->LayerName().toUpper()))
            continue;
        if (!f->isDrawn() && f != projectImage)
            continue;
        figures.push_back(f);
    }

    engine::Document &editor = *state.Document;
    LogDetail(QStringLiteral("    - New Active Document"));
    // New clears the editor each time, so a rebuild never keeps figures from an earlier page.
    editor.New();
    for (const EditorLayerState &entry : EditorDocumentLayers()) {
        engine::Layer *layer = editor.Layers().Add(entry.Name);
        layer->setLocked(entry.Locked);
        layer->setFrozen(entry.Frozen);
    }
    AddPageRectangles(editor, 1, page);

    // Each break jumps to the layer purge below, so the purge and the exit log run on success, on
    // an empty page and on every failure.
    do {
        // With no figures on the page, the editor holds only the layers and page rectangles, and
        // the result stays "".
        if (figures.empty())
            break;
        LogDetail(QStringLiteral("    - Add Blocks"));
        copyBlocks(editor, project);
        copyStyles(editor, project);
        LogDetail(QStringLiteral("    - Entities Count: %1").arg(int(figures.size()) - 1));
        for (engine::Figure *f : figures) {
            engine::Figure *copy = editor.CopyFigureFrom(*f);
            if (!copy)
                continue;
            // Copies are drawn without grips even when the original was hidden, as the project's
            // image may be.
            copy->setHighLight(engine::DisplayState::Drawn);
            copy->setShowGrips(false);
        }

        engine::ImageFigure *image = GetBackgroundImageObject(editor, row, column);
        if (!image) {
            LogDetail(QStringLiteral("    - VDImage is nothing"));
            break;
        }
        BackgroundImageRecord record;
        // When the image's url holds no record, the clipped picture stays as the image: its url
        // becomes the source path with 96 DPI, and the result stays "".
        if (!ParseBackgroundImageRecord(image->url(), record)) {
            // The older record held only the path: the clipped picture stays the image.
            LogDetail(QStringLiteral("    - Older Type"));
            state.PRV_RetSourceImagePath = image->url();
            state.PRV_RetSourceImageDPI = 96;
            break;
        }
        state.PRV_RetSourceImagePath = record.SourceImagePath.trimmed();
        state.PRV_RetSourceImagePDFPageNumber = record.SourceImagePDFPageNumber;
        state.PRV_RetSourceImageDPI = record.SourceImageDPI;
        LogDetail(QStringLiteral("    - SourceImagePath = ") + state.PRV_RetSourceImagePath);
        // The clipped copy is deleted and unused image definitions are purged before the source is
        // loaded at full size.
        editor.DeleteFigure(image);
        editor.Purge(QStringLiteral("IMAGES"));
        // A record with an empty path leaves the editor without an image and reports
        // ImageAddErrorText.
        if (state.PRV_RetSourceImagePath.isEmpty()) {
            result = ImageAddErrorText;
            break;
        }

        std::shared_ptr<engine::ImageDefinition> picture;
        result = loadSource(state, picture);
        if (!result.isEmpty())
            break;
        if (!picture) {
            LogDetail(QStringLiteral("    - Error adding image"));
            result = ImageAddErrorText;
            break;
        }
        auto *source = static_cast<engine::ImageFigure *>(
            editor.AddFigure(engine::CreateFigure(engine::ObjectKind::Image)));
        source->setDefinition(picture);
        source->setLabel(BackgroundImageLabel(row, column, state.PageNumber));
        source->setPenColor(engine::FigureColor::fromRgb(qRgb(255, 255, 255)));
        source->setPenStyle(5);
        source->setLayerName(BackgroundImageLayerName);
        source->setHighLight(engine::DisplayState::Drawn);
        // Height follows the recorded width at the picture's pixel aspect. With width 8 and a 1200
        // by 900 picture, the height is 8 × 900 / 1200 = 6.
        source->setHeight(record.SourceImageWidth * picture->pixelHeight() / picture->pixelWidth());
        source->setWidth(record.SourceImageWidth);
        source->setRotation(record.SourceImageRotation);
        source->setInsertionPoint(QPointF(record.SourceImageX, record.SourceImageY));
        // The record is refreshed from what the figure reports before it is stored in the url, so
        // the two agree.
        record.SourceImageX = source->InsertionPoint().x();
        record.SourceImageY = source->InsertionPoint().y();
        record.SourceImageWidth = source->width();
        record.SourceImageRotation = source->Rotation();
        source->setUrl(FormatBackgroundImageRecord(record));
        OrderPageLayers(editor);
    } while (false);

    LogDetail(QStringLiteral("    - Purge Layers"));
    // Runs on every path through the build above.
    editor.Purge(QStringLiteral("LAYERS"));
    LogLine(QStringLiteral("  - CreateDocumentPage Exit"));
    return result;
}
