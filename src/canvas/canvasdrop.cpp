// Dropping library files on the canvas.
#include "canvas/canvasdrop.h"

#include <QMimeData>

QString LibraryItemMimeType()
{
    return QStringLiteral("application/x-kelvane-library-item");
}

QMimeData *MakeLibraryItemMimeData(const QString &path)
{
    auto *data = new QMimeData;
    data->setData(LibraryItemMimeType(), path.toUtf8());
    return data;
}

CanvasDropHooks &CanvasDropServices()
{
    static CanvasDropHooks hooks;
    return hooks;
}

QString CheckLibraryDropPath(const QString &, const QString &)
{
    return QStringLiteral("Dropping library files is not available yet.");
}

ErrorResult DropLibraryItem(engine::DrawingView *, const QString &, const QPointF &)
{
    return ErrorResult::badInput(QStringLiteral("Dropping library files is not available yet."));
}

void ConnectCanvasDrop(engine::DrawingView *) {}
