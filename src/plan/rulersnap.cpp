// The ruler grid by zoom, the tick snap while the pointer is over a shown ruler, and aligning a
// ruler to a page. All of it is display state: the modified flag is kept as it was.
#include "plan/rulersnap.h"

#include "canvas/canvasviews.h"
#include "canvas/keyhook.h"
#include "core/mainwindowinterface.h"
#include "core/propertiespanelinterface.h"
#include "document/pagemodel.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "plan/rulers.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"

#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <cmath>

namespace {

engine::InsertFigure *Insert(int32_t ruler)
{
    if (ruler < 0 || ruler > 1)
        return nullptr;
    return engine::figure_cast<engine::InsertFigure>(RulerInserts()[size_t(ruler)].get());
}

// Paper spacing of the ruler's ticks: the floor-plan ruler's real-world tick at the scale.
double ComputePaperTickSpacing(int32_t ruler, const QString &settings)
{
    const int32_t system = RulerMeasurementSystem();
    double t = ReadRulerOption(settings, 15, system).toFloat();
    if (ruler == 1) {
        // The drawing raised a tick below the minimum; the snap follows the drawing.
        t = std::max(t, double(GetFloorPlanRulerMinimumTick(system, RulerScaleFactor())));
        t = BuildingToPaperLength(t, RulerScaleFactor());
    }
    return t;
}

// What every mouse move needs of a ruler: its size and tick spacing on paper. Reading them means
// parsing measurement texts, so they are kept until the settings, the measurement system, the
// scale or the tree category's paper change.
struct RulerGeometry
{
    QString Settings;
    int32_t System = -1;
    double Factor = 0;
    int32_t Category = 0;
    PageInfo Paper;
    double Width = 0, Height = 0, Spacing = 0;
};

const RulerGeometry &GeometryOf(int32_t ruler, const QString &settings)
{
    static RulerGeometry cache[2];
    RulerGeometry &g = cache[ruler & 1];
    const int32_t system = RulerMeasurementSystem();
    const double factor = RulerScaleFactor();
    const int32_t category = CurrentTreeSelection().Category;
    const PageInfo paper = category >= FirstPageCategory && category <= LastPageCategory
                               ? DocumentPageInfo()[size_t(category)]
                               : PageInfo();
    const bool samePaper = paper.PAPERWIDTH == g.Paper.PAPERWIDTH &&
                           paper.PAPERHEIGHT == g.Paper.PAPERHEIGHT &&
                           paper.PAPERORIENTATION == g.Paper.PAPERORIENTATION;
    if (g.Settings == settings && g.System == system && g.Factor == factor &&
        g.Category == category && samePaper)
        return g;
    g.Settings = settings;
    g.System = system;
    g.Factor = factor;
    g.Category = category;
    g.Paper = paper;
    GetRulerSize(ruler, settings, g.Width, g.Height);
    g.Spacing = ComputePaperTickSpacing(ruler, settings);
    return g;
}

double PaperTickSpacing(int32_t ruler, const QString &settings)
{
    return GeometryOf(ruler, settings).Spacing;
}

// Judges the grid again once a resize of the canvas has run: a bigger canvas draws the same
// view with smaller pixels. A project opened while the window was still hidden is zoomed on a
// canvas that gets its real size only later, when the window shows. Queued, so that the burst
// of resizes of one layout is judged once, on the final size.
class CanvasViewWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && !m_pending) {
            m_pending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_pending = false;
                    UpdateRulerGridVisibility(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_pending = false;
};

// The grid follows every change of the canvas's view (wheel, zoom commands, pan, extents) and
// of its size: one watcher sits on whichever view is the canvas now.
void WatchCanvasView()
{
    static QPointer<engine::DrawingView> watched;
    static QPointer<CanvasViewWatcher> watcher;
    engine::DrawingView *view = CanvasView();
    if (view == watched.data() && watcher)
        return;
    delete watcher.data();
    watched = view;
    if (!view)
        return;
    watcher = new CanvasViewWatcher(view);
    view->installEventFilter(watcher);
    QObject::connect(view, &engine::DrawingView::ViewChanged, watcher,
                     [] { UpdateRulerGridVisibility(0); });
}

void ShowSnapState(const engine::Document &doc)
{
    ShowSnapStatus(doc.snap().on);
}

} // namespace

bool IsRulerGridDisplayable(int32_t ruler, double zoomFactor)
{
    const engine::InsertFigure *insert = Insert(ruler);
    const QString settings = insert ? insert->url() : QString();
    if (ReadRulerOption(settings, 5, RulerMeasurementSystem()).toInt() == 0)
        return false;
    const double s = PaperTickSpacing(ruler, settings);
    const engine::DrawingView *view = CanvasView();
    if (!view)
        return true; // nothing draws it, so nothing is too dense
    double p = view->PixelSize();
    // A zoom by the factor shrinks a pixel's drawing length by it.
    if (zoomFactor != 0 && std::isfinite(zoomFactor) && zoomFactor > 0)
        p /= zoomFactor;
    return p > 0 && s / p > 6.0;
}

bool UpdateRulerGridVisibility(double zoomFactor)
{
    WatchCanvasView();
    engine::Document &doc = ProjectDocument();
    const bool modified = doc.modified();
    engine::Layer *layers[2] = {doc.Layers().FindName(QStringLiteral("RULERGRID_0")),
                                doc.Layers().FindName(QStringLiteral("RULERGRID_1"))};
    if (!layers[0] || !layers[1])
        return false;
    bool changed = false;
    int32_t shown = IsRulerVisible(0) ? 0 : IsRulerVisible(1) ? 1 : -1;
    for (int32_t n : {0, 1}) {
        if (n == shown) {
            const bool frozen = !IsRulerGridDisplayable(n, zoomFactor);
            if (layers[n]->Frozen() != frozen) {
                layers[n]->setFrozen(frozen);
                changed = true;
            }
        } else {
            layers[n]->setFrozen(true);
        }
    }
    doc.setModified(modified);
    return changed;
}

void SetRulerSnap(int32_t mode)
{
    engine::Document &doc = ProjectDocument();
    const bool modified = doc.modified();
    const bool space = SpaceKeyDown();
    const int32_t ruler = mode == 2 ? 0 : mode == 3 ? 1 : -1;
    const engine::InsertFigure *insert = Insert(ruler);
    engine::SnapSettings snap = doc.snap();
    if (ruler < 0 || space || !insert) {
        snap.on = false;
        snap.angle = 0;
    } else {
        const double s = PaperTickSpacing(ruler, insert->url());
        snap.on = true;
        snap.spacing = QPointF(s, s);
        snap.base = insert->InsertionPoint();
        snap.angle = insert->Rotation();
    }
    if (!(snap == doc.snap())) {
        const bool turned = snap.angle != doc.snap().angle;
        doc.setSnap(snap);
        // The crosshair follows the snap angle.
        if (turned)
            if (engine::DrawingView *view = CanvasView())
                view->Refresh();
    }
    doc.setModified(modified);
    ShowSnapState(doc);
}

int32_t IsPointOnRuler(int32_t ruler, double x, double y)
{
    const engine::InsertFigure *insert = Insert(ruler);
    if (!insert || !std::isfinite(x) || !std::isfinite(y))
        return 0;
    const RulerGeometry &g = GeometryOf(ruler, insert->url());
    const double W = g.Width, H = g.Height;
    // Into the ruler's own frame: origin at its insertion point, axes along its rotation.
    const QPointF d = QPointF(x, y) - insert->InsertionPoint();
    const double c = std::cos(insert->Rotation()), s = std::sin(insert->Rotation());
    const double u = d.x() * c + d.y() * s, v = -d.x() * s + d.y() * c;
    const bool inX = u >= 0 && u <= W, inY = v >= 0 && v <= H;
    const bool left = u >= -1 && u < 0, below = v >= -1 && v < 0;
    if (inX && inY)
        return 1;
    if (left && inY)
        return 3;
    if (inX && below)
        return 4;
    if (left && below)
        return 5;
    return 0;
}

int32_t UpdateRulerSnapAt(const QPointF &point)
{
    int32_t mode = 0;
    if (IsRulerVisible(0) && IsPointOnRuler(0, point.x(), point.y()) == 1)
        mode = 2;
    else if (IsRulerVisible(1) && IsPointOnRuler(1, point.x(), point.y()) == 1)
        mode = 3;
    SetRulerSnap(mode);
    return mode;
}

engine::Figure *FigureAtThroughRulers(const QPointF &point, double tolerance)
{
    engine::Document &doc = ProjectDocument();
    engine::Figure *found = doc.FigureAt(point, tolerance);
    const int32_t ruler = GetRulerIndexOfInsert(found);
    if (ruler < 0 || !IsRulerVisible(ruler) || IsPointOnRuler(ruler, point.x(), point.y()) != 1)
        return found;
    // Inside the area the ruler is not in the way: look again without it and its grid.
    const bool modified = doc.modified();
    engine::Figure *parts[2] = {RulerInserts()[size_t(ruler)], RulerGridInserts()[size_t(ruler)]};
    int states[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        if (parts[i]) {
            states[i] = parts[i]->HighLight();
            parts[i]->setHighLight(engine::DisplayState::Hidden);
        }
    found = doc.FigureAt(point, tolerance);
    for (int i = 0; i < 2; ++i)
        if (parts[i])
            parts[i]->setHighLight(states[i]);
    doc.setModified(modified);
    return found;
}

void AlignRuler(int32_t ruler, int32_t row, int32_t column, int32_t mode)
{
    engine::InsertFigure *insert = Insert(ruler);
    if (!insert || (mode != 0 && mode != 1))
        return;
    engine::Document &doc = ProjectDocument();
    const bool modified = doc.modified();
    const int32_t category = CurrentTreeSelection().Category;
    const double W = PageWorkSize(category, PageSize::Paper, PageSize::Width);
    const double H = PageWorkSize(category, PageSize::Paper, PageSize::Height);
    // Pages run right by column and down by row; this is the page's lower-left corner.
    QPointF corner(W * column, -(H * row));
    if (mode == 1 && category >= FirstPageCategory && category <= LastPageCategory) {
        // The work area is drawn with the top margin under its lower edge.
        const PageInfo &info = DocumentPageInfo()[size_t(category)];
        corner += QPointF(info.LEFTMARGIN, info.TOPMARGIN);
    }
    {
        engine::ChangeBatch batch(&doc);
        for (engine::Figure *f :
             {RulerInserts()[size_t(ruler)].get(), RulerGridInserts()[size_t(ruler)].get()}) {
            if (auto *i = engine::figure_cast<engine::InsertFigure>(f)) {
                i->setRotation(0);
                i->setInsertionPoint(corner);
                i->Update();
            }
        }
    }
    doc.setModified(modified);
    // The panel's Rotation section shows the ruler turned back to 0.
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->ShowRotation(0);
    RedrawCanvas();
}
