// The ruler drawings: the tick layout of both rulers and the builders that put it straight into
// the ruler block and the grid block, then place the two inserts.
#include "plan/rulerdrawings.h"

#include "core/textroutines.h"
#include "document/modifiedflag.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "plan/rulers.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"

#include <algorithm>
#include <cmath>

namespace {

// Positions and fractions are compared within this, so that multiples of a single-precision
// spacing still land on whole inches and centimetres.
constexpr double Near = 1e-4;

bool IsNear(double a, double b)
{
    // Strictly less than Near, so a gap of exactly 1e-4 does not count as equal.
    return std::abs(a - b) < Near;
}

RulerLabel MakeLabel(const QString &text, double height, RulerLabelAnchor anchor, QPointF point,
                     int32_t row = 0)
{
    RulerLabel l;
    l.Text = text;
    l.Height = height;
    l.Anchor = anchor;
    l.Point = point;
    l.Row = row;
    return l;
}

RulerTick MakeTick(double position, double length)
{
    return RulerTick{position, length};
}

// Label of a whole unit: right end left of the vertical axis, centred under the bottom one.
RulerLabel UnitLabel(const QString &text, double position, double height, bool vertical)
{
    // Vertical: the text ends at x -0.29, 0.06 below the tick. Horizontal: the text is centred on
    // the tick with its top at y -0.29.
    return vertical
               ? MakeLabel(text, height, RulerLabelAnchor::RightEnd,
                           QPointF(-0.29, position - 0.06))
               : MakeLabel(text, height, RulerLabelAnchor::CentreTop, QPointF(position, -0.29));
}

} // namespace

// Positions run from 0 in steps of spacing. A spacing that is zero, negative, NaN or infinite, or
// a non-finite length, gives only 0. Length 10 with spacing 0.25: count = floor(40 + 1e-6) = 40,
// so 41 positions from 0 to 10. A negative length also gives only 0.
std::vector<double> RulerTickPositions(double length, double spacing)
{
    std::vector<double> positions;
    if (!(spacing > 0) || !std::isfinite(spacing) || !std::isfinite(length)) {
        positions.push_back(0.0);
        return positions;
    }
    // A position that reaches the length within rounding still counts.
    const double count = std::floor(length / spacing + 1e-6);
    // A damaged paper size in a project file must not ask for billions of ticks.
    constexpr int64_t MaxTicks = 100000;
    // At most MaxTicks + 1 positions are returned.
    const int64_t n = count > 0 ? int64_t(std::min(count, double(MaxTicks))) : 0;
    positions.reserve(size_t(n + 1));
    for (int64_t k = 0; k <= n; ++k)
        positions.push_back(double(k) * spacing);
    return positions;
}

RulerAxis PageRulerAxis(double length, double spacing, bool metric, bool showTicks, bool vertical)
{
    RulerAxis axis;
    axis.GridPositions = RulerTickPositions(length, spacing);
    // The metric ruler is always marked; the inch ruler only with tick marks on.
    if (!metric && !showTicks)
        return axis;
    axis.Ticks.reserve(axis.GridPositions.size());
    int32_t centimetre = 0;
    // Positions are inches. A whole centimetre gets a 0.25 tick and the next number from the
    // counter, a half centimetre 0.2, anything else 0.1. With 1 mm spacing, 10 mm is labelled "1".
    // The counter counts labels and is not derived from p.
    for (double p : axis.GridPositions) {
        if (metric) {
            const double mm = p * 25.4;
            if (IsNear(mm / 10.0, std::round(mm / 10.0))) {
                axis.Ticks.push_back(MakeTick(p, 0.25));
                axis.Labels.push_back(UnitLabel(QString::number(centimetre++), p, 0.09, vertical));
            } else if (IsNear(mm / 5.0, std::round(mm / 5.0))) {
                axis.Ticks.push_back(MakeTick(p, 0.2));
            } else {
                axis.Ticks.push_back(MakeTick(p, 0.1));
            }
            continue;
        }
        const double whole = std::round(p);
        // Adding Near before the floor keeps a p just below a whole inch from giving a fraction
        // near 1.
        const double f = p - std::floor(p + Near);
        // Spacing 0.125: 3.0 gets a 0.25 tick and label 3", 1.5 gets 0.2 and a fixed "1/2", 1.25
        // gets 0.15, and 1.375 gets 0.1.
        if (IsNear(p, whole)) {
            axis.Ticks.push_back(MakeTick(p, 0.25));
            axis.Labels.push_back(
                UnitLabel(QString::number(int64_t(whole)) + QLatin1Char('"'), p, 0.09, vertical));
        } else if (IsNear(f, 0.5)) {
            axis.Ticks.push_back(MakeTick(p, 0.2));
            axis.Labels.push_back(
                MakeLabel(QStringLiteral("1/2"), 0.06, RulerLabelAnchor::Fixed,
                          vertical ? QPointF(-0.34, p - 0.04) : QPointF(p - 0.04, -0.34)));
        } else if (IsNear(f, 0.25) || IsNear(f, 0.75)) {
            axis.Ticks.push_back(MakeTick(p, 0.15));
        } else {
            axis.Ticks.push_back(MakeTick(p, 0.1));
        }
    }
    return axis;
}

RulerAxis FloorPlanRulerAxis(double length, double tick, double paperSpacing, int32_t system,
                             bool showTicks, bool vertical)
{
    RulerAxis axis;
    axis.GridPositions = RulerTickPositions(length, paperSpacing);
    const bool metric = system == 1;
    if (!metric && !showTicks)
        return axis;
    // A label every N ticks, so labels stay about a quarter inch apart on paper.
    const int32_t every = paperSpacing > 0 ? RoundToLong(0.25 / paperSpacing) : 1;
    const double labelHeight = vertical ? (metric ? 0.07 : 0.06) : (metric ? 0.06 : 0.055);
    axis.Ticks.reserve(axis.GridPositions.size());
    int64_t sinceLabel = 0;
    int32_t row = 1;
    bool first = true;
    for (size_t k = 0; k < axis.GridPositions.size(); ++k) {
        const double p = axis.GridPositions[k];
        // sinceLabel is set to 1 at a label and grows by one per minor tick, so the next label
        // comes once every-1 minor ticks have passed. The first position is always labelled.
        const bool major = first || every <= 1 || sinceLabel >= every;
        if (!major) {
            axis.Ticks.push_back(MakeTick(p, 0.1));
            ++sinceLabel;
            continue;
        }
        first = false;
        sinceLabel = 1;
        // The label shows the building length k * tick, not the paper position p.
        QString text = GETFORMATEDTEXTFROMINCHES(system, 6, 0, double(k) * tick, metric ? 0 : 10);
        if (text.trimmed().isEmpty())
            text = metric     ? QStringLiteral("0 m")
                   : vertical ? QStringLiteral("0 Ft")
                              : QStringLiteral("0 FT");
        if (vertical) {
            axis.Ticks.push_back(MakeTick(p, 0.2));
            // Drops the text by 0.66 of its height, e.g. 0.0396 for a height of 0.06, so it sits
            // level with its tick.
            axis.Labels.push_back(MakeLabel(text, labelHeight, RulerLabelAnchor::RightEnd,
                                            QPointF(-0.22, p - 0.66 * labelHeight)));
        } else {
            // Horizontal labels alternate between rows 1 and 2: ticks of 0.2 and 0.4 with label
            // tops at -0.25 and -0.45, so neighbouring labels are staggered.
            axis.Ticks.push_back(MakeTick(p, 0.2 * row));
            axis.Labels.push_back(MakeLabel(text, labelHeight, RulerLabelAnchor::CentreTop,
                                            QPointF(p, -(0.05 + 0.2 * row)), row));
            row = row == 1 ? 2 : 1;
        }
    }
    return axis;
}

float GetFloorPlanRulerMinimumTick(int32_t system, double scaleFactor)
{
    const auto round7 = [](double v) { return std::round(v * 1e7) / 1e7; };
    // Values are rounded to 7 decimals before use. A zero, negative or non-finite factor is
    // treated as 1.
    double factor = round7(scaleFactor);
    // A project without a scale ratio draws at full size.
    if (!(factor > 0) || !std::isfinite(factor))
        factor = 1.0;
    if (system == 1) {
        const double least = MILLIMETERSTOINCHES(25.0);
        const double q = round7(least / 100.0);
        // Metric: one hundredth of 25 mm on paper, in building units, but never below 25 mm
        // itself.
        return float(std::max(round7(q / factor), least));
    }
    const double q = round7(1.0 / 384.0);
    // Imperial: the building length of 1/384 inch on paper, never below 0.25. At a factor of 1/192
    // this comes to about 0.5.
    return float(std::max(round7(q / factor), 0.25));
}

namespace {

// Adds figures to the two blocks of a ruler being built.
struct BlockWriter
{
    engine::Document &Doc;
    // Ticks, labels and the background strip go into Ruler. Grid lines go into Grid on GridLayer,
    // spanning Width or Height.
    engine::Block *Ruler;
    engine::Block *Grid;
    QString GridLayer;
    engine::FigureColor TickColor, TextColor, GridColor;
    double Width = 0, Height = 0;

    void Line(engine::Block *block, const QString &layer, const engine::FigureColor &color,
              QPointF a, QPointF b)
    {
        auto line = std::make_unique<engine::LineFigure>();
        line->setStartPoint(a);
        line->setEndPoint(b);
        line->setPenColor(color);
        line->setPenStyle(0);
        line->setPenWidth(0);
        line->setLayerName(layer);
        block->Figures().Add(std::move(line));
    }

    // The text is added before it is measured, and its corner points give its size. RightEnd moves
    // it left by its width. CentreTop moves it left by half its width and down by its height, so
    // its top lies on Point. Fixed uses Point unchanged.
    void Label(const RulerLabel &label)
    {
        auto text = std::make_unique<engine::TextFigure>();
        text->setTextString(label.Text);
        text->setStyleName(QStringLiteral("STANDARD"));
        text->setHeight(label.Height);
        text->setHorJustify(0);
        text->setVerJustify(engine::VerJustify::Bottom);
        text->setPenColor(TextColor);
        text->setLayerName(QStringLiteral("GENERAL"));
        engine::Figure *added = Ruler->Figures().Add(std::move(text));
        auto *t = engine::figure_cast<engine::TextFigure>(added);
        if (!t)
            return;
        QPointF at = label.Point;
        if (label.Anchor != RulerLabelAnchor::Fixed) {
            // Measured with the document's text style: the box's size decides the place.
            const std::vector<QPointF> c = t->cornerPoints();
            const double w = c[1].x() - c[0].x(), h = c[3].y() - c[0].y();
            at = label.Anchor == RulerLabelAnchor::RightEnd
                     ? QPointF(label.Point.x() - w, label.Point.y())
                     : QPointF(label.Point.x() - w / 2, label.Point.y() - h);
        }
        t->setInsertionPoint(at);
    }

    void Axis(const RulerAxis &axis, bool vertical)
    {
        // Ticks run from -Length to 0, outside the ruler area. Vertical ticks are horizontal lines
        // at y = Position.
        for (const RulerTick &tick : axis.Ticks) {
            if (vertical)
                Line(Ruler, QStringLiteral("GENERAL"), TickColor, {-tick.Length, tick.Position},
                     {0, tick.Position});
            else
                Line(Ruler, QStringLiteral("GENERAL"), TickColor, {tick.Position, -tick.Length},
                     {tick.Position, 0});
        }
        for (const RulerLabel &label : axis.Labels)
            Label(label);
        for (double p : axis.GridPositions) {
            if (vertical)
                Line(Grid, GridLayer, GridColor, {0.01, p}, {Width - 0.01, p});
            else
                Line(Grid, GridLayer, GridColor, {p, 0.01}, {p, Height - 0.01});
        }
    }
};

QString RulerLabelRecord(int32_t ruler, double rotation)
{
    // The ruler number goes in field 3 and the rotation, with 15 significant digits, in field 9.
    return QStringLiteral("7,1,%1,,,1,1,0,%2,0,1,0,,,0,0,0,0,")
        .arg(ruler)
        .arg(QString::number(rotation, 'g', 15));
}

void BuildRuler(int32_t ruler, QString settings)
{
    engine::Document &doc = ProjectDocument();
    KeepModifiedFlag keep(ProjectDocument());
    engine::ChangeBatch batch(&doc);
    const QString n = QString::number(ruler);
    const QString rulerBlock = QStringLiteral("RULER_") + n;
    const QString gridBlock = QStringLiteral("RULERGRID_") + n;
    const QString gridLayer = QStringLiteral("RULERGRID_") + n;
    // Saved here and written back once both inserts exist, so building a ruler leaves the active
    // layer as it was.
    const QString activeLayer = doc.defaults().activeLayer;
    doc.Layers().Add(gridLayer);
    doc.Layers().Add(QStringLiteral("GENERAL"));

    engine::Figure *anchor = nullptr;
    bool wasSelected = false;
    engine::Selection *working = doc.Selections().FindName(WorkingSelectionName);
    // When a ruler already exists, the figure before it in draw order is kept for placing the new
    // inserts. If the old insert led the working selection, the selection is emptied now and
    // refilled with the new inserts at the end.
    if (engine::Figure *old = RulerInserts()[size_t(ruler)]) {
        anchor = GetPreviousNonRulerEntity(old);
        if (working && working->count() > 0 && working->first() == old) {
            wasSelected = true;
            working->RemoveAll();
        }
        // With no settings given, the positions are stored first and the old insert's url is then
        // used as the settings, so a rebuild keeps every option.
        if (settings.trimmed().isEmpty()) {
            StoreRulerPositions(-1);
            settings = old->url();
        }
        engine::Figure *grid = RulerGridInserts()[size_t(ruler)];
        if (working) {
            working->RemoveItem(old);
            working->RemoveItem(grid);
        }
        doc.DeleteFigure(old);
        if (grid)
            doc.DeleteFigure(grid);
        // The slots are cleared because both figures were deleted just above.
        RulerInserts()[size_t(ruler)] = nullptr;
        RulerGridInserts()[size_t(ruler)] = nullptr;
    }

    const int32_t system = RulerMeasurementSystem();
    const double factor = RulerScaleFactor();
    double W = 0, H = 0;
    GetRulerSize(ruler, settings, W, H);
    const bool showTicks = ReadRulerOption(settings, 26, system).toInt() != 0;
    const bool solid = ReadRulerOption(settings, 4, system).toInt() != 0;

    RulerAxis vertical, horizontal;
    if (ruler == 0) {
        // The page ruler uses option 15 directly as its spacing in inches.
        const double t = ReadRulerOption(settings, 15, system).toFloat();
        vertical = PageRulerAxis(H, t, system == 1, showTicks, true);
        horizontal = PageRulerAxis(W, t, system == 1, showTicks, false);
    } else {
        double t = ReadRulerOption(settings, 15, system).toFloat();
        const float least = GetFloorPlanRulerMinimumTick(system, factor);
        // A tick below the minimum is raised. The text written into field 11 (metric) or 10 is
        // 0.1% above the minimum, so rounding in the text cannot fall under it.
        if (least > float(t)) {
            // The stored tick is raised so the panel shows what the ruler draws.
            const QString raised = FormatLengthText(double(least) * 1.001, false,
                                                    ProjectLengthSettings(CurrentProjectInfo()),
                                                    GETFORMATEDTEXTFROMINCHES);
            SetDelimitedField(settings, system == 1 ? 11 : 10, raised, QStringLiteral(","));
            t = least;
        }
        // Metric ticks grow by one millionth of themselves, e.g. 39.37 becomes 39.37003937.
        if (system == 1)
            t += t * 0.000001;
        // m is the paper length of one tick. It sets both the grid spacing and how often labels
        // fall, while t stays the building length used in label text.
        const double m = BuildingToPaperLength(t, factor);
        vertical = FloorPlanRulerAxis(H, t, m, system, showTicks, true);
        horizontal = FloorPlanRulerAxis(W, t, m, system, showTicks, false);
    }

    // Both blocks are deleted and recreated empty under the same names, so no figures from an
    // earlier build remain.
    doc.Blocks().Delete(rulerBlock);
    doc.Blocks().Delete(gridBlock);
    BlockWriter w{doc,
                  doc.Blocks().Add(rulerBlock, QPointF()),
                  doc.Blocks().Add(gridBlock, QPointF()),
                  gridLayer,
                  engine::FigureColor::fromIndex(ReadRulerOption(settings, 20, system).toInt()),
                  engine::FigureColor::fromIndex(ReadRulerOption(settings, 19, system).toInt()),
                  engine::FigureColor::fromIndex(ReadRulerOption(settings, 21, system).toInt()),
                  W,
                  H};

    // The strip is 0.5 wide for the page ruler and 1.0 for the floor-plan ruler.
    const double d = ruler == 0 ? 0.5 : 1.0;
    auto outline = std::make_unique<engine::PolylineFigure>();
    // An L-shaped band covering x from -d to 0 and y from -d to 0, reaching 0.2 past H and W.
    outline->setVertexList(QPolygonF(
        {{0, 0}, {0, H + 0.2}, {-d, H + 0.2}, {-d, -d}, {W + 0.2, -d}, {W + 0.2, 0}, {0, 0}}));
    outline->setClosed(true);
    outline->setFillMode(engine::FillModes::Solid);
    outline->setFillColor(
        engine::FigureColor::fromIndex(ReadRulerOption(settings, 18, system).toInt()));
    engine::FigureColor pen;
    pen.setText(QStringLiteral("0"));
    outline->setPenColor(pen);
    outline->setPenStyle(0);
    outline->setPenWidth(0);
    outline->setLayerName(QStringLiteral("GENERAL"));
    // The strip is filled only while both Solid Background and Show Tic Marks are on.
    outline->setHighLight(solid && showTicks ? engine::DisplayState::Drawn
                                             : engine::DisplayState::Hidden);
    w.Ruler->Figures().Add(std::move(outline));
    const engine::FigureColor edge = engine::FigureColor::fromIndex(1);
    // Each edge line is added before its axis, so within the block the order is: strip, vertical
    // edge, vertical ticks and labels, horizontal edge, then horizontal ticks and labels.
    w.Line(w.Ruler, QStringLiteral("GENERAL"), edge, {0, 0}, {0, H});
    w.Axis(vertical, true);
    w.Line(w.Ruler, QStringLiteral("GENERAL"), edge, {0, 0}, {W, 0});
    w.Axis(horizontal, false);

    const double x = ReadRulerOption(settings, 22, system).toDouble();
    const double y = ReadRulerOption(settings, 23, system).toDouble();
    const double rotation = ReadRulerOption(settings, 24, system).toDouble();
    const QString label = RulerLabelRecord(ruler, rotation);
    // Both inserts take the same position and rotation from options 22, 23 and 24. The ruler
    // insert is added hidden and the grid insert drawn.
    engine::InsertFigure *insert = doc.AddBlockReference(rulerBlock, QPointF(x, y), 1, 1, rotation,
                                                         engine::DisplayState::Hidden);
    engine::InsertFigure *grid = doc.AddBlockReference(gridBlock, QPointF(x, y), 1, 1, rotation,
                                                       engine::DisplayState::Drawn);
    insert->setLayerName(QStringLiteral("GENERAL"));
    grid->setLayerName(gridLayer);
    insert->setLabel(label);
    grid->setLabel(label);
    // The settings are kept on the ruler insert; a later rebuild with empty settings reads them
    // back from here.
    insert->setUrl(settings);
    RulerInserts()[size_t(ruler)] = insert;
    RulerGridInserts()[size_t(ruler)] = grid;
    doc.defaults().activeLayer = activeLayer;

    // With no earlier ruler, the new inserts keep the document's default order. Otherwise the
    // insert goes after the old neighbour and the grid right after the insert.
    if (anchor) {
        MoveEntityInDrawOrder(anchor, insert, true);
        MoveEntityInDrawOrder(insert, grid, true);
    }
    if (wasSelected && working) {
        working->AddItem(insert);
        working->AddItem(grid);
    }
}

} // namespace

void BuildPageRuler(const QString &settings)
{
    BuildRuler(0, settings);
}

void BuildFloorPlanRuler(const QString &settings)
{
    BuildRuler(1, settings);
}

void RebuildAutoSizeRulers()
{
    // Only rulers whose option 3 is not 0 are rebuilt. Each is passed empty settings, so it reuses
    // the settings stored on its insert.
    if (GetRulerSetting(0, 3).toInt() != 0)
        BuildPageRuler(QString());
    if (GetRulerSetting(1, 3).toInt() != 0)
        BuildFloorPlanRuler(QString());
    // Runs after both rebuilds so the visible-ruler setting applies to the new inserts.
    SetVisibleRuler(GetVisibleRulerSetting(), false);
}
