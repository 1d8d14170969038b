// The ruler drawings: tick positions, lengths and labels of both rulers worked out by one
// window-free routine, and the builders that make the two blocks and inserts of a ruler.
#pragma once

#include <QPointF>
#include <QString>
#include <cstdint>
#include <vector>

// How a label is placed once its box is measured.
enum class RulerLabelAnchor {
    RightEnd,  // box's right end at Point.x, box's bottom at Point.y
    CentreTop, // box centred on Point.x, box's top at Point.y
    Fixed,     // box's lower left at Point, not measured
};

struct RulerTick
{
    double Position = 0; // along the axis, paper inches
    double Length = 0;   // away from the axis
};

struct RulerLabel
{
    QString Text;
    double Height = 0;
    RulerLabelAnchor Anchor = RulerLabelAnchor::Fixed;
    QPointF Point;   // in block coordinates
    int32_t Row = 0; // floor-plan ruler's bottom axis: 1 or 2
};

// One axis of a ruler: its ticks and labels (none when tick marks are off) and the grid
// positions (always every tick position).
struct RulerAxis
{
    std::vector<RulerTick> Ticks;
    std::vector<RulerLabel> Labels;
    std::vector<double> GridPositions;
};

// The positions k x spacing from 0 up to the length (position 0 always).
std::vector<double> RulerTickPositions(double length, double spacing);

// The page ruler's axis: spacing in paper inches, metric (mm/cm) or inch marks.
RulerAxis PageRulerAxis(double length, double spacing, bool metric, bool showTicks, bool vertical);
// The floor-plan ruler's axis: `tick` is the real-world increment in inches (already raised to
// the minimum), `paperSpacing` its length on paper.
RulerAxis FloorPlanRulerAxis(double length, double tick, double paperSpacing, int32_t system,
                             bool showTicks, bool vertical);

// The smallest real-world tick the floor-plan ruler takes at a scale factor (0: no scaling).
float GetFloorPlanRulerMinimumTick(int32_t system, double scaleFactor);

// (Re)build ruler 0 or 1 from a settings string; an empty text rebuilds from the ruler that
// exists. The new ruler is hidden; a selected ruler stays selected and keeps its draw-order
// place. The project's modified flag stays as it was.
void BuildPageRuler(const QString &settings);
void BuildFloorPlanRuler(const QString &settings);
// After the paper they size to changed (another page category, another paper): rebuilds each
// ruler whose Auto Size is on, then shows the ruler chosen in the settings.
void RebuildAutoSizeRulers();
