// The mouse-information box, its prompt texts, the rest timer and the canvas's page tip.
#include "canvas/mouseinfo.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtool.h"
#include "canvas/drawingtools.h"
#include "core/settings.h"
#include "platform/engine/view.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace {

// Holds the one shared set of widgets for the current canvas. QPointer fields read null once Qt
// deletes their object, and `ensure()` checks this to rebuild.
struct MouseInfoWidgets
{
    QPointer<engine::DrawingView> view; // the canvas the widgets were made on
    QPointer<QWidget> box;
    QPointer<QLabel> label;
    QPointer<QTimer> rest;
    QPointer<QTimer> tip;
    QString tipText;
};
MouseInfoWidgets &widgets()
{
    static MouseInfoWidgets w;
    return w;
}

// These are declared ahead because `ensure()` connects the timers to them.
void onRestTimer();
void onTipTimer();

// Makes the box, its label and the timers on the current canvas (again after a new canvas).
MouseInfoWidgets *ensure()
{
    MouseInfoWidgets &w = widgets();
    engine::DrawingView *view = CanvasView();
    if (!view)
        return nullptr;
    // The set is rebuilt when the canvas view changed or the box is gone. The old box and timers
    // are deleted explicitly, so timers left on a replaced view stop firing; the label goes with
    // its parent box.
    if (w.view != view || !w.box) {
        delete w.box.data();
        delete w.rest.data();
        delete w.tip.data();
        w.view = view;
        w.box = new QWidget(view);
        w.box->setObjectName(QStringLiteral("picMouseInfo"));
        w.box->setAutoFillBackground(true);
        QPalette palette = w.box->palette();
        palette.setColor(QPalette::Window, QColor(255, 255, 192));
        palette.setColor(QPalette::WindowText, Qt::black);
        w.box->setPalette(palette);
        w.box->hide();
        w.label = new QLabel(w.box);
        w.label->setObjectName(QStringLiteral("lblMouseInfo"));
        w.label->setAttribute(Qt::WA_TranslucentBackground);
        w.rest = new QTimer(view);
        w.rest->setObjectName(QStringLiteral("timerMouseInfo"));
        // The box appears after the pointer rests for 500 ms, while the tip timer polls every 100
        // ms.
        w.rest->setInterval(500);
        // The view is the context object, so the connection ends when the view is deleted.
        QObject::connect(w.rest, &QTimer::timeout, view, onRestTimer);
        w.tip = new QTimer(view);
        w.tip->setObjectName(QStringLiteral("timerVDToolTip"));
        w.tip->setInterval(100);
        QObject::connect(w.tip, &QTimer::timeout, view, onTipTimer);
    }
    return &w;
}

// The timer stops itself, so the box shows once per start. Moving state 2 to 3 records that the
// once-prompt was seen, and `MouseInfoTipRuleAllows` then refuses restarts under setting 1.
void onRestTimer()
{
    MouseInfoWidgets *w = ensure();
    if (!w)
        return;
    w->rest->stop();
    w->box->show();
    w->box->raise();
    if (DrawingToolTipState() == 2)
        DrawingToolTipState() = 3;
}

bool pointerOverCanvas(const engine::DrawingView &view)
{
    return view.isVisible() && view.rect().contains(view.mapFromGlobal(QCursor::pos()));
}

// While the pointer is over the visible canvas the tip stays. Otherwise polling stops and the tip
// is hidden.
void onTipTimer()
{
    MouseInfoWidgets *w = ensure();
    if (!w || pointerOverCanvas(*w->view))
        return;
    w->tip->stop();
    HideCanvasToolTip();
}

} // namespace

// Drawing tools are looked up first, with `phase == 0` passed as the waiting-for-first-point flag.
// Codes 20 and 21 follow, and any other code gives an empty string.
QString DrawingToolPromptText(int32_t code, int32_t phase, int32_t interactType)
{
    if (const DrawingTool *tool = FindDrawingTool(code))
        return tool->Prompt(phase == 0, interactType);
    if (code == SymbolPlacementPromptCode)
        return QStringLiteral(
            "Left click to place the symbol in the diagram (right click or ESC to exit)");
    if (code == ZoomWindowPromptCode)
        return QStringLiteral("Hold the 'Z' key down to zoom to the outlined area");
    return QString(); // unknown codes
}

int32_t &DrawingToolTipState()
{
    static int32_t state = 0;
    return state;
}

// Setting 2 always allows, setting 1 allows until the state reaches 3, and any other value never
// allows.
bool MouseInfoTipRuleAllows()
{
    const int32_t setting = Settings().ShowDrawingToolTips;
    return setting == 2 || (setting == 1 && DrawingToolTipState() < 3);
}

void ShowDrawingToolPrompt(int32_t code)
{
    const DrawingToolState &tool = ActiveDrawingTool();
    int32_t &state = DrawingToolTipState();
    // With state 0, a tool code in phase 0 moves the state to 1. Once the tool reaches a later
    // phase and the prompt is set again, 1 becomes 2, so the next rest shows it and sets 3. Codes
    // 20 and 21 go straight to 2, and code 0 leaves the state alone.
    if (code != 0) {
        if (tool.phase != 0 && state == 1)
            state = 2;
        else if (tool.phase == 0 && state == 0)
            state = (code == SymbolPlacementPromptCode || code == ZoomWindowPromptCode) ? 2 : 1;
    }
    MouseInfoWidgets *w = ensure();
    if (code == 0) {
        HideMouseInfoBox();
        return;
    }
    if (!w)
        return;
    w->box->hide();
    w->label->setText(DrawingToolPromptText(code, tool.phase, tool.interactType));
    w->label->adjustSize();
    // The label sits at (5,2), so the box is 12 pixels wider and 6 taller than the label.
    w->box->resize(w->label->width() + 12, w->label->height() + 6);
    w->label->move(5, 2);
}

void RestartMouseInfoTimer(bool enable)
{
    MouseInfoWidgets *w = ensure();
    if (!w)
        return;
    // Any pointer movement hides the box before the rest count starts again.
    w->box->hide();
    w->rest->stop();
    if (enable)
        w->rest->start();
}

void HideMouseInfoBox()
{
    MouseInfoWidgets &w = widgets();
    if (w.box)
        w.box->hide();
    if (w.rest)
        w.rest->stop();
}

// Take pointer (790,20), a 100 x 30 box and an area 800 wide. Left is 805, which overflows and
// becomes 700. Top is -5, and -35 < 0, so top becomes 30. Left is clamped to 0 when the box is
// wider than the area.
QPoint MouseInfoBoxPosition(const QPoint &pointer, const QSize &box, int areaWidth)
{
    int left = pointer.x() + 15;
    if (left + box.width() > areaWidth)
        left = areaWidth - box.width();
    int top = pointer.y() - 25;
    if (top - box.height() < 0)
        top = box.height();
    return {std::max(0, left), top};
}

void PositionMouseInfoBox()
{
    MouseInfoWidgets *w = ensure();
    if (!w)
        return;
    w->box->move(MouseInfoBoxPosition(w->view->cursorPixel(), w->box->size(), w->view->width()));
}

QWidget *picMouseInfo()
{
    MouseInfoWidgets *w = ensure();
    return w ? w->box.data() : nullptr;
}

QLabel *lblMouseInfo()
{
    MouseInfoWidgets *w = ensure();
    return w ? w->label.data() : nullptr;
}

QTimer *timerMouseInfo()
{
    MouseInfoWidgets *w = ensure();
    return w ? w->rest.data() : nullptr;
}

QTimer *timerVDToolTip()
{
    MouseInfoWidgets *w = ensure();
    return w ? w->tip.data() : nullptr;
}

// The text is stored for `CanvasToolTipText` and drawn 12,18 pixels from the pointer only when the
// view is visible. The poll timer starts either way.
void ShowCanvasToolTip(const QString &text)
{
    MouseInfoWidgets *w = ensure();
    if (!w)
        return;
    w->tipText = text;
    if (w->view->isVisible())
        QToolTip::showText(w->view->mapToGlobal(w->view->cursorPixel() + QPoint(12, 18)), text,
                           w->view);
    w->tip->start();
}

// This uses `widgets()`, not `ensure()`, so hiding never creates widgets; `HideMouseInfoBox` does
// the same.
void HideCanvasToolTip()
{
    MouseInfoWidgets &w = widgets();
    w.tipText.clear();
    if (w.tip)
        w.tip->stop();
    QToolTip::hideText();
}

QString CanvasToolTipText()
{
    return widgets().tipText;
}
