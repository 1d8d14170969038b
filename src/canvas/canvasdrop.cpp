// Dropping library files on the canvas: the checks that refuse a drop, the insertion of a
// graphic object or Smart Block at the drop point, and the view's drag events.
#include "canvas/canvasdrop.h"

#include "canvas/canvasinput.h"
#include "canvas/drawingtools.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/versioninfo.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <optional>

namespace {

// Takes library files dropped on the canvas and inserts them. An event filter on the view takes
// every drag, and on a drop reads the path from the program's own MIME type and hands it to
// DropLibraryItem. DropLibraryItem keeps the main window disabled for the whole drop. It refuses
// with a message when the project is view-only, when the second window's tab is neither 1 nor 2,
// or when CheckLibraryDropPath finds a fault. Otherwise it clears the selection, ends the running
// tool and calls the loader slot for the tab. The new figure is found as the document's last
// figure when the count grew, and is then selected before the panel, edit commands and view are
// refreshed.
const QString LibraryExtension = QStringLiteral("vdf");

// The main window is enabled again however the drop ends.
struct WindowDisabled
{
    // Built first in DropLibraryItem, so every early return, the refusals included, enables the
    // window again through the destructor.
    WindowDisabled() { SetMainWindowEnabled(false); }
    ~WindowDisabled() { SetMainWindowEnabled(true); }
};

// The folder a dropped file must lie in. The test override is used when set; otherwise tab 1 maps
// to the graphic-object folder and any other tab to the Smart Block folder.
QString TabFolder(int32_t tab)
{
    if (CanvasDropOverride().LibraryFolder)
        return CanvasDropOverride().LibraryFolder(tab);
    return tab == 1 ? Settings().GraphicObjectFolder : Settings().SmartBlockFolder;
}

// Message caption: tab 2 is Smart Blocks, and every other tab, including those refused as neither
// kind, is captioned as graphic objects.
QString Title(int32_t tab)
{
    return tab == 2 ? QStringLiteral("Insert A Smart Block")
                    : QStringLiteral("Insert A Graphic Object");
}

// Shows the text as an exclamation message box and returns the same text as a bad-input result, so
// a caller can refuse in a single return.
ErrorResult Refuse(int32_t tab, const QString &text)
{
    ShowMessage(text, MsgFlags::Exclamation, Title(tab));
    return ErrorResult::badInput(text);
}

// A loader's failure names the file and its cause; one that said why itself (a newer file)
// leaves no text and gets no second message.
ErrorResult LoadFailed(int32_t tab, const QString &kind, const QString &fileName,
                       const ErrorResult &e)
{
    if (e.ErrorText.isEmpty())
        return e;
    // For example, kind "Smart Block", file "Desk.vdf" and cause "bad header" give: The Smart
    // Block "Desk.vdf" could not be inserted: bad header.
    return Refuse(
        tab,
        QStringLiteral("The %1 \"%2\" could not be inserted: %3").arg(kind, fileName, e.ErrorText));
}

// What a drag offers when it is a library file dragged inside the program; nothing for
// anything else (an empty path is refused by the drop's own checks).
std::optional<QString> OfferedPath(const QMimeData *data, const QObject *source)
{
    // Qt gives no drag source for drags that begin outside this application, so a missing source
    // rejects the drop even when it carries our format.
    if (!source || !data || !data->hasFormat(LibraryItemMimeType()))
        return std::nullopt;
    // The payload is the UTF-8 path written by MakeLibraryItemMimeData.
    return QString::fromUtf8(data->data(LibraryItemMimeType()));
}

// Event filter parented to the view, so the view frees it.
class DropFilter : public QObject
{
public:
    explicit DropFilter(engine::DrawingView *view) : QObject(view), m_view(view) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            // Taken so that a drop of anything else can say why it is refused.
            static_cast<QDropEvent *>(event)->acceptProposedAction();
            // Returning true keeps the view from handling the drag itself.
            return true;
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            e->acceptProposedAction();
            // The drop position comes in widget pixels; figures are placed in drawing units.
            const QPointF point = m_view->pixelToWorld(e->position());
            const std::optional<QString> path = OfferedPath(e->mimeData(), e->source());
            if (!path) {
                // Desktop files, and our type offered by another program, are not trusted.
                const int32_t tab = CallHook(CanvasDropSeam().SecondWindowTab);
                Refuse(tab, QStringLiteral("Only graphic objects and Smart Blocks dragged from "
                                           "the program's library panels can be dropped on the "
                                           "drawing."));
                return true;
            }
            // The result is not used here; any refusal has already been shown by DropLibraryItem.
            DropLibraryItem(m_view, *path, point);
            return true;
        }
        default:
            // Other events go on to the view unchanged.
            return false;
        }
    }

private:
    engine::DrawingView *m_view;
};

} // namespace

QString LibraryItemMimeType()
{
    return QStringLiteral("application/x-kelvane-library-item");
}

QMimeData *MakeLibraryItemMimeData(const QString &path)
{
    // The caller owns the returned object; a QDrag takes it over once it is set as the drag's
    // data.
    auto *data = new QMimeData;
    data->setData(LibraryItemMimeType(), path.toUtf8());
    return data;
}

CanvasDropSlots &CanvasDropSeam()
{
    // One shared set of slots, built on first use and empty until a higher layer assigns them.
    static CanvasDropSlots hooks;
    return hooks;
}

CanvasDropOverrides &CanvasDropOverride()
{
    static CanvasDropOverrides overrides;
    return overrides;
}

QString CheckLibraryDropPath(const QString &path, const QString &folder)
{
    // A path of only whitespace counts as empty.
    if (path.trimmed().isEmpty())
        return QStringLiteral("No library file was dropped.");
    const QFileInfo root(folder);
    // A blank folder, or one that is not an existing directory, refuses every drop for that tab.
    if (folder.trimmed().isEmpty() || !root.isDir())
        return QStringLiteral("The library folder \"%1\" does not exist.").arg(folder);
    const QFileInfo file(path);
    if (!file.exists())
        return QStringLiteral("The file \"%1\" does not exist.").arg(path);
    if (file.isDir())
        return QStringLiteral("\"%1\" is a folder, not a library file.").arg(path);
    // The comparison ignores case, so "Chair.VDF" passes, while "chair.vdf.bak" fails because only
    // the last suffix ("bak") is compared.
    if (file.suffix().compare(LibraryExtension, Qt::CaseInsensitive) != 0)
        return QStringLiteral("\"%1\" is not a library file.").arg(path);
    // Links and ".." resolved: the file itself must lie inside the folder.
    const QString inside = root.canonicalFilePath() + QLatin1Char('/');
    // The trailing slash keeps a sibling such as "/lib/blocks2/x.vdf" from passing as inside
    // "/lib/blocks". The exists check above has already ruled out a missing file, whose canonical
    // path would be empty.
    if (!file.canonicalFilePath().startsWith(inside))
        return QStringLiteral("\"%1\" is not in the library folder \"%2\".").arg(path, folder);
    // An empty string is the go-ahead.
    return {};
}

ErrorResult DropLibraryItem(engine::DrawingView *view, const QString &path, const QPointF &point)
{
    // Held for the whole function, so the window stays disabled through the loader and any dialogs
    // it shows.
    WindowDisabled disabled;
    CanvasDropSlots &hooks = CanvasDropSeam();
    const int32_t tab = CallHook(hooks.SecondWindowTab);
    // With no view the result is a plain error, without a message box.
    if (!view)
        return ErrorResult::badInput(QStringLiteral("There is no drawing to drop on."));
    // An edit lock level below 2 means the project can only be viewed, the same threshold
    // DecideMouseDown uses.
    if (CurrentVersionInfo().EDITLOCKLEVEL < 2)
        return Refuse(tab, QStringLiteral("This project can only be viewed: nothing can be "
                                          "inserted into it."));
    if (tab != 1 && tab != 2)
        return Refuse(tab, QStringLiteral("Only graphic objects and Smart Blocks can be dropped "
                                          "on the drawing."));
    // Every path check runs before the selection or the tool is touched, so a refused drop leaves
    // the drawing as it was.
    const QString why = CheckLibraryDropPath(path, TabFolder(tab));
    if (!why.isEmpty())
        return Refuse(tab, why);

    // An unset loader slot refuses the drop with a message instead of doing nothing.
    if (tab == 2 ? !hooks.LoadSmartBlockFile : !hooks.LoadGraphicObjectProcedure)
        return Refuse(tab, tab == 2 ? QStringLiteral("Smart Blocks cannot be inserted yet.")
                                    : QStringLiteral("Graphic objects cannot be inserted yet."));

    const QFileInfo file(path);
    // The loaders take the folder and the bare file name separately.
    const QString folder = file.absolutePath();
    const QString fileName = file.fileName();
    // The selection is emptied first so that only the new figure ends up selected. The running
    // tool is ended with false, as CanvasMouseDown does for the measurement tools.
    CallHook(CanvasInputSeam().ClearSelection, 1);
    EndCurrentTool(false);
    engine::Document &document = view->document();
    // The figure joins the project tree's chosen node.
    const TreeSelection &tree = CurrentTreeSelection();
    const int32_t mainCategory = tree.Category, subCategory = tree.SubCategory;
    const MainWindowInterface *window = CurrentMainWindow();
    // Without a main window the node text is empty.
    const QString nodeText = window ? window->SelectedTreeNodeText() : QString();

    if (tab == 2) {
        const QString layer = GetCategoryLayerName(mainCategory, subCategory);
        // The count taken before the load shows whether the loader added a figure; only then is
        // the last figure taken as the new block.
        const int before = document.Figures().count();
        const ErrorResult e = hooks.LoadSmartBlockFile(Title(tab), folder, fileName, layer,
                                                       mainCategory, subCategory, nodeText);
        if (!e.ok())
            return LoadFailed(tab, QStringLiteral("Smart Block"), fileName, e);
        engine::Figure *block =
            document.Figures().count() > before ? document.Figures().last() : nullptr;
        // Only an insert figure is moved; a block of any other kind keeps the position the loader
        // gave it.
        if (auto *insert = engine::figure_cast<engine::InsertFigure>(block)) {
            // Centred on the drop point.
            const QRectF box = insert->GetBoundingBox();
            // For example, a 40 by 20 box dropped at (100, 50) gets the insertion point (80, 40).
            insert->setInsertionPoint({point.x() - box.width() / 2, point.y() - box.height() / 2});
        }
        if (block) {
            // Two calls, each one half of a new-figure undo step (kind 1), make up the whole step.
            for (int half = 0; half < 2; ++half)
                CallHook(hooks.AddUndoStep, QStringLiteral("Insert Smart Block"), 1, block);
            CallHook(CanvasInputSeam().AddToSelection, block);
        }
    } else {
        const int before = document.Figures().count();
        // The loader places the graphic object at the drop point itself, with showMessages and ask
        // both false.
        const ErrorResult e =
            hooks.LoadGraphicObjectProcedure(folder, fileName, false, false, point.x(), point.y());
        if (!e.ok())
            return LoadFailed(tab, QStringLiteral("graphic object"), fileName, e);
        // The figure is selected only when the loader really added one.
        if (document.Figures().count() > before)
            CallHook(CanvasInputSeam().AddToSelection, document.Figures().last());
    }
    // The panel is set up for the tree node's category as it was read before the load.
    CallHook(hooks.SetupPropertiesForSelection, mainCategory, subCategory);
    CallHook(hooks.UpdateEditCommandStates);
    view->Redraw();
    return ErrorResult::success();
}

void ConnectCanvasDrop(engine::DrawingView *view)
{
    if (!view)
        return;
    // Without this Qt delivers no drag events to the view, and the filter would see none.
    view->setAcceptDrops(true);
    view->installEventFilter(new DropFilter(view));
}
