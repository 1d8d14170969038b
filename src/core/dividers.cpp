// Divider drags: an outline follows the mouse while the left button is held; on release the
// caller learns how far the divider moved and lays its window out again.
#include "core/dividers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

DividerDrag::DividerDrag(Qt::Orientation dividerOrientation, const QRect &divider, int least,
                         int greatest, const QPoint &mouseStart)
    : m_orientation(dividerOrientation), m_divider(divider), m_least(std::min(least, greatest)),
      m_greatest(std::max(least, greatest)),
      m_offset(dividerOrientation == Qt::Horizontal ? mouseStart.y() - divider.top()
                                                    : mouseStart.x() - divider.left()),
      m_outline(divider)
{
}

QRect DividerDrag::moveTo(const QPoint &mouse)
{
    // The divider's edge, not the mouse, is kept between the limits, so that a grab in the
    // middle of the divider moves it exactly as far as one at its edge.
    if (m_orientation == Qt::Horizontal) {
        const int top = std::clamp(mouse.y() - m_offset, m_least, m_greatest);
        m_outline.moveTop(top);
    } else {
        const int left = std::clamp(mouse.x() - m_offset, m_least, m_greatest);
        m_outline.moveLeft(left);
    }
    return m_outline;
}

int32_t DividerDrag::distance() const
{
    return m_orientation == Qt::Horizontal ? m_outline.top() - m_divider.top()
                                           : m_outline.left() - m_divider.left();
}

namespace {

// The rectangle drawn over the window during a drag: a one-pixel frame, dark with a light
// dash over it, so that it shows on any background.
class DividerOutline : public QWidget
{
public:
    explicit DividerOutline(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("dividerOutline"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(r);
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.drawRect(r);
    }
};

class DividerDragSession : public QObject
{
public:
    DividerDragSession(QWidget *window, const DividerDrag &drag, DividerDragFinished finished)
        : QObject(window), m_window(window), m_drag(drag), m_finished(std::move(finished))
    {
        setObjectName(QStringLiteral("dividerDragSession"));
        m_outline = new DividerOutline(window);
        m_outline->setGeometry(m_drag.outline());
        m_outline->raise();
        m_outline->show();
        qApp->installEventFilter(this);
    }
    ~DividerDragSession() override { qApp->removeEventFilter(this); }

    DividerOutline *outline() const { return m_outline; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (m_done)
            return false;
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (!(me->buttons() & Qt::LeftButton)) {
                finish(); // the release went elsewhere
                return false;
            }
            const QPoint pos = m_window->mapFromGlobal(me->globalPosition().toPoint());
            const QRect r = m_drag.moveTo(pos);
            if (r != m_outline->geometry())
                m_outline->setGeometry(r);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() != Qt::LeftButton)
                return true;
            m_drag.moveTo(m_window->mapFromGlobal(me->globalPosition().toPoint()));
            finish();
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true; // other buttons do nothing while dragging
        default:
            return false;
        }
    }

private:
    void finish()
    {
        m_done = true;
        qApp->removeEventFilter(this);
        delete m_outline;
        m_outline = nullptr;
        const int32_t distance = m_drag.distance();
        DividerDragFinished finished = std::move(m_finished);
        deleteLater();
        if (finished)
            finished(distance);
    }

    QWidget *m_window;
    DividerDrag m_drag;
    DividerDragFinished m_finished;
    DividerOutline *m_outline = nullptr;
    bool m_done = false;
};

void StartDrag(QWidget *window, Qt::Orientation orientation, const QRect &divider, int least,
               int greatest, const QPoint &mouseStart, DividerDragFinished finished)
{
    if (!window) {
        if (finished)
            finished(0);
        return;
    }
    // One drag at a time per window.
    auto *old = window->findChild<QObject *>(QStringLiteral("dividerDragSession"),
                                             Qt::FindDirectChildrenOnly);
    if (auto *session = static_cast<DividerDragSession *>(old)) {
        delete session->outline();
        delete session;
    }
    new DividerDragSession(window, DividerDrag(orientation, divider, least, greatest, mouseStart),
                           std::move(finished));
}

} // namespace

void DragHorizontalDivider(QWidget *window, int left, int top, int width, int height, int leastTop,
                           int greatestTop, const QPoint &mouseStart, DividerDragFinished finished)
{
    StartDrag(window, Qt::Horizontal, QRect(left, top, width, height), leastTop, greatestTop,
              mouseStart, std::move(finished));
}

void DragVerticalDivider(QWidget *window, int left, int top, int width, int height, int leastLeft,
                         int greatestLeft, const QPoint &mouseStart, DividerDragFinished finished)
{
    // The outline never reaches below the window's inner area.
    if (window && top + height > window->height())
        height = std::max(0, window->height() - top);
    StartDrag(window, Qt::Vertical, QRect(left, top, width, height), leastLeft, greatestLeft,
              mouseStart, std::move(finished));
}

QWidget *ActiveDividerOutline(QWidget *window)
{
    return window ? window->findChild<QWidget *>(QStringLiteral("dividerOutline")) : nullptr;
}
