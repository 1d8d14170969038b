// Library files dragged from the program's library panels and dropped on the canvas: a
// graphic object lands at the drop point, a Smart Block centred on it.
#pragma once

#include "platform/errorresult.h"

#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>

class QMimeData;

namespace engine {
class DrawingView;
class Figure;
} // namespace engine

// The MIME type of a library file dragged inside the program; its data is the file's full
// path (UTF-8), a ".vdf" file of the shown library's folder.
QString LibraryItemMimeType();
// The data a library panel puts on its drag for the file at `path`.
QMimeData *MakeLibraryItemMimeData(const QString &path);

// Routines of higher layers that a drop calls; an empty slot does nothing (the loaders then
// refuse the drop with a message).
struct CanvasDropSlots
{
    // The tab of the second window: 1 graphic objects, 2 Smart Blocks, else nothing to drop.
    std::function<int32_t()> SecondWindowTab;
    // Inserts the graphic object file at (x, y) as the drawing's last figure.
    std::function<ErrorResult(const QString &folder, const QString &fileName, bool showMessages,
                              bool ask, double x, double y)>
        LoadGraphicObjectProcedure;
    // Inserts the Smart Block file on the layer as the drawing's last figure.
    std::function<ErrorResult(const QString &caption, const QString &folder,
                              const QString &fileName, const QString &layerName,
                              int32_t mainCategory, int32_t subCategory, const QString &nodeText)>
        LoadSmartBlockFile;
    // One half of an undo step for a figure (kind 1: a new figure).
    std::function<void(const QString &caption, int32_t kind, engine::Figure *figure)> AddUndoStep;
    // The properties panel set up for the working selection of the node's category.
    std::function<void(int32_t mainCategory, int32_t subCategory)> SetupPropertiesForSelection;
    std::function<void()> UpdateEditCommandStates;
};
CanvasDropSlots &CanvasDropSeam();

// A stand-in a test may put in place of the settings' library folders.
struct CanvasDropOverrides
{
    // The library folder of a tab; empty slot: the settings' graphic-object and Smart Block
    // folders.
    std::function<QString(int32_t tab)> LibraryFolder;
};
CanvasDropOverrides &CanvasDropOverride();

// Why a drop is refused, checked before anything changes: "" when it may go ahead. `path`
// must be an existing ".vdf" file inside `folder` (no "..", no link leading out).
QString CheckLibraryDropPath(const QString &path, const QString &folder);

// Inserts the library file at `path` at the drop point `point` (drawing units) on the view's
// document; a refusal or a failed load is shown as a message naming the file and returned.
// The main window is enabled again on every path.
ErrorResult DropLibraryItem(engine::DrawingView *view, const QString &path, const QPointF &point);

// Lets the view take drags of library files from inside the program; call once where the
// canvas is made.
void ConnectCanvasDrop(engine::DrawingView *view);
