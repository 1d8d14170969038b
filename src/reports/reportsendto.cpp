// Send To: the report pages copied into a page category of the project, built before the old
// figures go.
#include "reports/reportsendto.h"

#include "canvas/drawingtools.h"
#include "canvas/textboxes.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "document/categorylayers.h"
#include "document/pageinfo.h"
#include "document/pagemodel.h"
#include "document/pagerects.h"
#include "document/pageselector.h"
#include "document/projecthooks.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "editing/undohistory.h"
#include "libraries/smartblockfiles.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "platform/helper/klvdll.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The 18 fields and the final comma of a copied figure's Label.
QString CopiedLabel(int32_t category, int32_t kind, const QString &display)
{
    // For example, category 3, kind -1 and display "Invoices" give
    // "3,0,-1,0,1,1,1,0,0,1,0,0,,,0,,Invoices,1,".
    return QStringLiteral("%1,0,%2,0,1,1,1,0,0,1,0,0,,,0,,%3,1,")
        .arg(category)
        .arg(kind)
        .arg(display);
}

// Removes the temporary file on every path.
class TempFile
{
public:
    // An empty path makes the destructor remove nothing.
    explicit TempFile(QString path) : m_path(std::move(path)) {}
    ~TempFile()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// The page header of report page 1 made into a Smart Block of the project: its block name and
// the Label of the reference loading made (the reference itself is deleted).
ErrorResult MakeHeaderBlock(engine::Document &preview, const QString &description,
                            engine::Document &project, const QString &layer, int32_t category,
                            const QString &display, QString &blockName, QString &label)
{
    // A blank temp folder setting falls back to the system temp path. mkpath makes sure the folder
    // exists before the save.
    QString folder = Globals().TempFolder;
    if (folder.trimmed().isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    // The file is removed when `drawing` goes out of scope, so every return below, failures
    // included, deletes it.
    const TempFile drawing(UniqueFileName(folder, QStringLiteral(".vdf")));
    // The preview is saved and reopened as a separate document, so the deletes and the explode
    // below leave the preview untouched.
    ErrorResult r = preview.Save(drawing.path());
    if (!r.ok())
        return r;
    engine::Document scratch;
    r = scratch.Open(drawing.path());
    if (!r.ok())
        return r;
    std::vector<engine::Figure *> others;
    engine::Figure *header = nullptr;
    // Only the first figure labelled PAGE_1_HEADER is kept. Every other figure, including the
    // other pages' headers, is deleted.
    for (int i = 0; i < scratch.Figures().count(); ++i) {
        engine::Figure *f = scratch.Figures().item(i);
        if (f->Label() == QLatin1String("PAGE_1_HEADER") && !header)
            header = f;
        else
            others.push_back(f);
    }
    scratch.DeleteFigures(others);
    if (!header)
        return ErrorResult::invalidData(QStringLiteral("The page header is missing."));
    // The parts take the page layer frozen in the preview: thaw them for the block.
    scratch.Explode(header);
    for (int i = 0; i < scratch.Layers().count(); ++i)
        scratch.Layers().item(i)->setFrozen(false);
    scratch.Purge(QStringLiteral("ALL"));
    const QFileInfo info(drawing.path());
    // The block file goes into the temporary drawing's folder under its file name and is loaded
    // back from there into the project.
    r = WriteSmartBlockFile(scratch, info.absolutePath(), info.fileName(), description);
    if (!r.ok())
        return r;
    QString loadFolder = info.absolutePath(), loadName = info.fileName(), fullPath;
    // The figure count before the load lets the check below require exactly one new figure.
    const int before = project.Figures().count();
    r = LoadSmartBlockFile(project, nullptr, nullptr, QString(), loadFolder, loadName, layer,
                           category, 0, display, 1, false, fullPath, false);
    // A failed load adds nothing: the project's last figure is never taken for the header.
    if (!r.ok())
        return r;
    // Anything other than exactly one added figure is treated as a failed load.
    if (project.Figures().count() != before + 1)
        return ErrorResult::invalidData(QStringLiteral("The page header was not loaded."));
    auto *reference = engine::figure_cast<engine::InsertFigure>(
        project.Figures().item(project.Figures().count() - 1));
    if (!reference)
        return ErrorResult::invalidData(QStringLiteral("The page header was not loaded."));
    // Only the block name and the Label are kept. The loaded reference is deleted, and each page
    // gets its own reference later.
    blockName = reference->BlockName();
    label = reference->Label();
    project.DeleteFigure(reference);
    return ErrorResult::success();
}

} // namespace

QString ReportCategoryDisplayName(int32_t category)
{
    // The category's description comes first. When it is blank, 3 falls back to "Invoice", 5 to
    // "Inventory Item" and any other category to "Estimate". An "s" is then appended, e.g.
    // "Invoices".
    QString name = GETDESCRIPTIONFORCATEGORYTYPE(category, 0).trimmed();
    if (name.isEmpty())
        name = category == 3   ? QStringLiteral("Invoice")
               : category == 5 ? QStringLiteral("Inventory Item")
                               : QStringLiteral("Estimate");
    return name + u's';
}

ErrorResult SendReportPagesToCategory(int32_t category, engine::Document &preview,
                                      const ReportBuildResult &build,
                                      const ReportSettings &settings,
                                      const QString &headerDescription, engine::Document &project,
                                      bool confirm, bool &cancelled)
{
    cancelled = false;
    const QString layer = GetCategoryLayerName(category, 0);
    const QString display = ReportCategoryDisplayName(category);
    // Nothing of the project is touched when the build has too many pages or none.
    if (build.TooManyPages || build.PageCount < 1)
        return ErrorResult::badInput(QStringLiteral("The report has no pages to send."));

    std::vector<engine::Figure *> former;
    // The figures already on the category layer are gathered before anything is added, so the new
    // figures are never in this list.
    for (int i = 0; i < project.Figures().count(); ++i) {
        engine::Figure *f = project.Figures().item(i);
        if (f->LayerName().compare(layer, Qt::CaseInsensitive) == 0)
            former.push_back(f);
    }
    // The prompt appears only with `confirm` and only when old figures exist. Any answer but Yes
    // sets `cancelled` and returns success with the project unchanged.
    if (confirm && !former.empty()) {
        const QString prompt =
            QStringLiteral("The category '") + display +
            QStringLiteral("' already contains one or more items. If you send this report to '") +
            display +
            QStringLiteral("' the current items will be deleted first.\n\nDo you wish "
                           "to continue and delete the current items and send this "
                           "report to '") +
            display + QStringLiteral("'?");
        if (ShowMessage(prompt, MsgFlags::YesNo | MsgFlags::Question,
                        QStringLiteral("Delete Current Items")) != MsgResult::Yes) {
            cancelled = true;
            return ErrorResult::success();
        }
    }

    // 1. The header block, before anything of the project changes.
    QString blockName, headerLabel;
    // Only page 1's reference decides whether a block is made. When it is missing, undrawn or
    // hidden, blockName stays empty and no page gets a header.
    const engine::InsertFigure *firstHeader = build.HeaderReferences[1];
    if (firstHeader && firstHeader->isDrawn() && firstHeader->visible()) {
        const ErrorResult r = MakeHeaderBlock(preview, headerDescription, project, layer, category,
                                              display, blockName, headerLabel);
        // The error is returned before step 2, so no page figure has been added and no old figure
        // deleted.
        if (!r.ok())
            return ErrorResult::failure(r.ErrorNumber,
                                        QStringLiteral("The page header could not be added to '") +
                                            display + QStringLiteral("': ") + r.ErrorText);
    }

    // 2. The new figures.
    engine::ChangeBatch batch(&project);
    project.Layers().Add(layer);
    const double H = build.Plan.PageHeight;
    for (int32_t i = 1; i <= build.PageCount; ++i) {
        // Every preview page spans y -H..0. Page 1 moves up by H to 0..H, page 2 stays, and page 3
        // moves down to -2H..-H, stacking the pages downward.
        const double dy = (2 - i) * H;
        // Each page's header reference sits at its preview reference's insertion point moved by
        // the page's dy, and carries the Label the load produced.
        if (!blockName.isEmpty() && build.HeaderReferences[size_t(i)]) {
            const QPointF at = build.HeaderReferences[size_t(i)]->InsertionPoint() + QPointF(0, dy);
            if (engine::InsertFigure *ref = project.AddBlockReference(blockName, at)) {
                ref->setLayerName(layer);
                ref->setLabel(headerLabel);
            }
        }
        const QString pageLayer = ReportPageLayerName(i);
        for (int n = 0; n < preview.Figures().count(); ++n) {
            const engine::Figure *f = preview.Figures().item(n);
            // Only the page's own layer is copied. The paper and the header references, labelled
            // "PAGE_...", are skipped.
            if (f->LayerName().compare(pageLayer, Qt::CaseInsensitive) != 0 ||
                f->Label().startsWith(QLatin1String("PAGE_")))
                continue;
            // Lines and rectangles are copied as they are, with kind -1 or -3 in their Label, and
            // moved by dy.
            if (f->kind() == engine::ObjectKind::Line || f->kind() == engine::ObjectKind::Rect) {
                std::unique_ptr<engine::Figure> copy = f->Copy();
                copy->setLayerName(layer);
                copy->setLabel(CopiedLabel(
                    category, f->kind() == engine::ObjectKind::Line ? -1 : -3, display));
                copy->Move({0, 0}, {0, dy});
                project.AddFigure(std::move(copy));
            } else if (const auto *text = engine::figure_cast<const engine::TextFigure>(f)) {
                const QRectF box = text->GetBoundingBox();
                QPointF corner = text->InsertionPoint() + QPointF(0, dy);
                if (text->HorJustify() == engine::HorJustify::Right)
                    corner.rx() -= box.width();
                else if (text->HorJustify() == engine::HorJustify::Center)
                    corner.rx() -= box.width() / 2;
                auto frame = std::make_unique<engine::RectFigure>();
                frame->setInsertionPoint(corner);
                frame->setWidth(box.width() + 0.001);
                frame->setHeight(box.height() + 0.001);
                frame->setLayerName(layer);
                frame->setLabel(CopiedLabel(category, -7, display));
                DrawingToolState state;
                // The preview style of the same name, when found, gives the box its font values.
                // The height always comes from the text itself.
                auto style = std::make_shared<engine::TextStyle>(text->StyleName());
                if (const engine::TextStyle *own = preview.TextStyles().FindName(text->StyleName()))
                    style->copyValuesFrom(*own);
                style->setHeight(text->height());
                state.textStyle = style;
                state.textFlags = text->flag();
                // The text's colour index is passed as the fill colour of the tool state.
                state.fillColor = text->PenColor().ColorIndex();
                state.textHorizontalAlignment = text->HorJustify();
                state.penColor = 1;
                state.penStyle = 2;
                state.textBackgroundColor = 255;
                state.backgroundType = 1; // hidden
                QString content = text->TextString();
                engine::Figure *primary =
                    CreateTextBoxParts(project, std::move(frame), state, content);
                // The box is laid out only when CreateTextBoxParts returned its primary figure.
                if (primary)
                    LayoutTextBox(project, primary, false);
            }
        }
    }

    // 3. Only now the former figures go, and the pages take the report's paper and count.
    project.DeleteFigures(former);
    // The category's page info is overwritten with one column, one row per report page and the
    // report's paper and margins.
    PageInfo &info = DocumentPageInfo()[size_t(category)];
    const PageInfo &paper = settings.Paper;
    info.PAGECOLUMNS = 1;
    info.PAGEROWS = build.PageCount;
    info.PAPERORIENTATION = paper.PAPERORIENTATION;
    info.PAPERINDEX = paper.PAPERINDEX;
    info.PAPERNAME = paper.PAPERNAME;
    info.PAPERWIDTH = paper.PAPERWIDTH;
    info.PAPERHEIGHT = paper.PAPERHEIGHT;
    info.TOPMARGIN = paper.TOPMARGIN;
    info.BOTTOMMARGIN = paper.BOTTOMMARGIN;
    info.LEFTMARGIN = paper.LEFTMARGIN;
    info.RIGHTMARGIN = paper.RIGHTMARGIN;
    // The pages are deleted and recreated after the info is set, then ordered and measured.
    DeleteCategoryPages(category, project);
    CreateCategoryPages(category, project);
    OrderPageLayers(project);
    CollectPageRects(category, CurrentPageRects(), project);
    // The updated page info is written into the category's properties in the project.
    WritePageInfo(GetCategoryPropertiesId(category), info, project);
    DrawPageSelector(0, category, -1, 0);
    MarkProjectModified();
    // Undoing an older step would put figures back onto pages that were rebuilt.
    ResetUndoHistoryFor(QStringLiteral("the report replaced the pages of '") + display +
                        QStringLiteral("'."));
    // The canvas is redrawn last, after the pages, undo history and modified mark are settled.
    CallHook(ProjectLifecycleSeam().RedrawCanvas);
    return ErrorResult::success();
}
