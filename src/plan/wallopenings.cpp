// Wall openings: shortening or splitting a wall where a door or window stands, worked out in
// the wall's own frame so that no other figure moves.
#include "plan/wallopenings.h"

#include "core/textroutines.h"
#include "editing/undohistory.h"
#include "plan/walls.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/selection.h"

#include <QPainterPath>
#include <charconv>

using engine::Figure;
using engine::PolylineFigure;

namespace {

// std::to_chars with no format writes the shortest text that reads back to the same double, such
// as "120" or "0.1"; 32 bytes hold any such text.
QString shortestText(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// A given callback is called with group 0, which asks for a new group; otherwise the step goes to
// AddUndoStep. The group id either one gives back is not used.
void recordUndoWith(const WallUndoStep &record, const QString &caption, int32_t kind,
                    Figure *figure)
{
    if (record) {
        record(caption, kind, figure, 0);
        return;
    }
    int32_t group = 0;
    AddUndoStep(caption, kind, figure, group);
}

// The wall's frame: its direction along +x.
struct WallFrame
{
    QTransform toFrame, fromFrame;
    // Both rotations are about the origin, so fromFrame undoes toFrame exactly and the wall's
    // direction maps onto +x.
    explicit WallFrame(double theta)
    {
        toFrame.rotateRadians(-theta);
        fromFrame.rotateRadians(theta);
    }
};

// Sets vertices of the polyline given in the frame, keeping each one's frame y.
void setFrameX(PolylineFigure &wall, const WallFrame &frame, std::initializer_list<int> indexes,
               double x)
{
    std::vector<engine::PolyVertex> vertices = wall.VertexList();
    for (int i : indexes) {
        if (i < 0 || size_t(i) >= vertices.size())
            continue;
        // Only the frame x changes, so the vertex slides along the wall and the wall's thickness
        // stays as it was.
        const QPointF p = frame.toFrame.map(vertices[size_t(i)].point);
        vertices[size_t(i)].point = frame.fromFrame.map(QPointF(x, p.y()));
    }
    wall.setVertexList(vertices);
}

// The length is the spread of all vertices' frame x divided by WallScaleFactor. A span of 240 with
// factor 2 writes "120" into label field 12.
void writeLength(PolylineFigure &wall, const WallFrame &frame)
{
    double x1 = 0, x2 = 0;
    bool first = true;
    for (const engine::PolyVertex &v : wall.VertexList()) {
        const double x = frame.toFrame.map(v.point).x();
        x1 = first ? x : std::min(x1, x);
        x2 = first ? x : std::max(x2, x);
        first = false;
    }
    QString label = wall.Label();
    SetDelimitedField(label, 12, shortestText((x2 - x1) / WallScaleFactor()), QStringLiteral(","));
    wall.setLabel(label);
}

} // namespace

int32_t CutWallOpening(Figure *wallFigure, Figure *symbol, const QString &selectionName, int32_t,
                       double, const WallUndoStep &record)
{
    const auto recordUndo = [&record](const QString &caption, int32_t kind, Figure *figure) {
        recordUndoWith(record, caption, kind, figure);
    };
    auto *wall = engine::figure_cast<PolylineFigure>(wallFigure);
    // Both figures must be in the same document. Nothing else is checked before they join the
    // selection, so they join it even when no cut follows.
    if (!wall || !symbol || !wall->document() || symbol->document() != wall->document())
        return 0;
    engine::Document &document = *wall->document();
    engine::Selection *selection = document.Selections().Add(selectionName);
    selection->AddItem(wall);
    selection->AddItem(symbol);

    // The frame comes from the label's angle field, not from the vertices.
    const WallFrame frame(LabelAngle(*wall));
    double w1 = 0, w2 = 0;
    bool first = true;
    for (const engine::PolyVertex &v : wall->VertexList()) {
        const double x = frame.toFrame.map(v.point).x();
        w1 = first ? x : std::min(w1, x);
        w2 = first ? x : std::max(w2, x);
        first = false;
    }
    // The symbol's outline is mapped into the frame, so s1 and s2 are its extent along the wall.
    const QRectF symbolBox = frame.toFrame.map(symbol->path()).boundingRect();
    const double s1 = symbolBox.left(), s2 = symbolBox.right();
    // Overlap along the wall comes first: a symbol past the wall's end never lengthens it.
    if (!(s1 < w2 && s2 > w1))
        return 0;
    // Take a wall running from 0 to 100. A symbol from 40 to 60 is inside. One from 80 to 120
    // covers the end and moves vertices 1 and 2 to 80. One from -20 to 30 covers the start and
    // moves vertices 0, 3 and 4 to 30. One from -10 to 110 overlaps both ends and changes nothing.
    // Vertices 0, 3 and 4 are taken as the start and 1 and 2 as the far end, as in the five-vertex
    // outline CreateWallFromRect builds.
    const bool inside = w1 < s1 && w2 > s2;
    const bool coversEnd = !inside && w1 < s1;
    const bool coversStart = !inside && !coversEnd && w2 > s2;
    if (!inside && !coversEnd && !coversStart)
        return 0;

    const QString resize = QStringLiteral("Resize Wall");
    // The wall is recorded before it changes and again after, so undo can restore its old
    // vertices.
    recordUndo(resize, 0, wall);
    if (inside) {
        // The copy is taken before the wall is moved, so it still spans the whole wall. The wall
        // becomes the piece from s2 onward and the copy the piece up to s1.
        std::unique_ptr<Figure> copy = wall->Copy();
        setFrameX(*wall, frame, {0, 4, 3}, s2);
        writeLength(*wall, frame);
        recordUndo(resize, 0, wall);
        auto *section = engine::figure_cast<PolylineFigure>(copy.get());
        setFrameX(*section, frame, {1, 2}, s1);
        writeLength(*section, frame);
        // The document takes ownership of the section; `added` is the pointer used from here on.
        Figure *added = document.AddFigure(std::move(copy));
        selection->AddItem(added);
        const QString addSection = QStringLiteral("Add Wall Section");
        recordUndo(addSection, 1, added);
        recordUndo(addSection, 1, added);
    } else if (coversEnd) {
        setFrameX(*wall, frame, {1, 2}, s1);
        writeLength(*wall, frame);
        recordUndo(resize, 0, wall);
    } else {
        setFrameX(*wall, frame, {0, 4, 3}, s2);
        writeLength(*wall, frame);
        recordUndo(resize, 0, wall);
    }
    return 1;
}
