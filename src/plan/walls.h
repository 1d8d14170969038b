// Walls and symbols at walls: what makes a figure a wall, walls made from wall symbols, the
// "All Walls Are Filled" option, and turning and spacing a symbol against the walls near it.
#pragma once

#include "plan/wallsnaptable.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Document;
class Figure;
class PolylineFigure;
} // namespace engine

// The layer every wall lies on.
inline const QString WallsLayerName = QStringLiteral("WALLS");

// Drawing units per inch of the building: the project's scale factor, 1 without a ratio.
double WallScaleFactor();
// The drawing length of one screen pixel of the canvas; 0 without a canvas.
double WallPixelSize();

// A polyline on "WALLS" whose `Label` names the wall kind.
bool IsWallFigure(const engine::Figure *figure);
// A figure's `Label` field 9 (its angle in radians), 0 when blank.
double LabelAngle(const engine::Figure &figure);

// A polyline's vertices; for any other figure the corners P0..P3 of its unturned box laid
// out from its insertion point along its rotation (P0-P3 the start edge, P1-P2 the far edge).
std::vector<QPointF> GetFigureOutline(const engine::Figure &figure);
QPointF GetBoundingBoxMidpoint(const engine::Figure &figure);
// The list's point nearest to `point` (the first wins a tie) with its distance; nullopt and
// `distance` unchanged for an empty list.
std::optional<QPointF> FindNearestPoint(const QPointF &point, const std::vector<QPointF> &list,
                                        double &distance);

// A wall polyline made from a placed wall symbol (not yet in the drawing): its unturned box as
// five vertices, turned by the symbol's rotation, on "WALLS" with the symbol's `Label` and pen,
// filled when the project's wall fill type is set.
std::unique_ptr<engine::PolylineFigure> CreateWallFromRect(const engine::Figure &insert);
// Fills (nonzero) or empties every wall of the document.
void ApplyWallFillType(engine::Document &document, int32_t fillType);
// Command "All Walls Are Filled": switches the project's wall fill type and applies it to
// every wall of the canvas.
void ExecuteAllWallsFilledCommand();

// The walls within `detectionDistance` inches of the symbol's box: handles in elements 1 to n
// of `handles` (element 0 stays empty). Mode 1 relates the symbol to one wall (two different
// walls give 0); mode 2 to a wall at each end, the start edge's first. A distance of 0 never
// searches and leaves `handles` alone. The symbol itself is not changed.
int32_t FindWallsNearSymbol(engine::Figure *symbol, double detectionDistance, int32_t mode,
                            QStringList &handles);
// The same with the walls searched in `document` (a symbol cursor lives in a document of its
// own, the walls in the plan's).
int32_t FindWallsNearSymbol(engine::Figure *symbol, const engine::Document &document,
                            double detectionDistance, int32_t mode, QStringList &handles);
// Turns the symbol to the one wall near it by the record's side angles: the handle of that
// wall, or "" when none (Shift held, turning switched off, no single wall in reach, or the
// wall is `previousHandle`). A symbol already at its angle is left as it is.
QString RotateSymbolToWall(engine::Figure *symbol, const WallSnapInfo &info,
                           const QString &previousHandle);
QString RotateSymbolToWall(engine::Figure *symbol, const WallSnapInfo &info,
                           const QString &previousHandle, const engine::Document &document);
// Moves the symbol so that its corner nearest the wall stands the record's distance from the
// wall face, or so that the middle of its nearest edge lies on the wall's centre line
// ("Center In Wall"). 1 when it moved.
int32_t SpaceSymbolFromWall(engine::Figure *symbol, engine::Figure *wall, const WallSnapInfo &info);

// --- Geometry shared by the wall routines ---------------------------------------------------
namespace wallgeometry {
struct Segment
{
    QPointF a, b;
};
// The straight edges of a figure's outline (a polyline's segments, the closing one last).
std::vector<Segment> Edges(const engine::Figure &figure);
// Where the segment p1-p2 meets the edges, in edge order (a zero-length segment meets an edge
// it lies on).
std::vector<QPointF> Hits(const QPointF &p1, const QPointF &p2, const std::vector<Segment> &edges);
// The walls (other than `exclude`) whose boxes meet the area, in draw order.
std::vector<engine::Figure *> WallsIn(const engine::Document &document, const QRectF &area,
                                      const engine::Figure *exclude);
// The topmost drawn figure at the point other than `exclude`, as the figure-at-point query
// finds it.
engine::Figure *FigureAtExcept(const engine::Document &document, const QPointF &point,
                               double tolerance, const engine::Figure *exclude);
} // namespace wallgeometry
