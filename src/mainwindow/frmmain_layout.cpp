// The main window's layout: start-up layout, divider relayout, the resize handler, the divider
// drags and the focus return to the canvas.
#include "core/dividers.h"
#include "core/globals.h"
#include "document/pageselector.h"
#include "mainwindow/frmmain.h"
#include "platform/engine/view.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"

#include <QApplication>
#include <QFrame>
#include <QLayout>
#include <QProgressBar>
#include <QToolBar>

void frmMain::SetLayoutLimits(int screenWidthPixels)
{
    // These limits bound the right panel's width and the divider positions in the start-up, resize
    // and drag code.
    m_limits = LayoutLimitsForScreen(screenWidthPixels);
}

void frmMain::ApplyLayout()
{
    // Every rectangle comes from one calculation over the inner area's size, the divider
    // positions, the screen width and the metrics.
    const MainWindowLayout l =
        ComputeMainWindowLayout(Client->size(), m_dividers, Globals().ScreenWidthPixels, m_metrics);
    ctToolBar1->setGeometry(l.Toolbar);
    for (int i = 0; i < 4; ++i)
        PicStatus[i]->setGeometry(l.StatusPanes[i]);
    picProgressBar->setGeometry(l.ProgressBar);
    WindowDividerVertical[0]->setGeometry(l.Divider0);
    WindowDividerVertical[1]->setGeometry(l.Divider1);
    WindowDividerHorizontal->setGeometry(l.HorizontalDivider);
    picPageSelect->setGeometry(l.PageSelect);
    picPageSelect->setVisible(l.PageSelectVisible);
    picTreeView->setGeometry(l.Tree);
    picVdPro->setGeometry(l.Canvas);
    picTabBarContainer->setGeometry(l.TabBar);
    // The right-column panels move hidden, so that none paints in between.
    const bool propertiesShown = picProperties->isVisibleTo(Client);
    picProperties->hide();
    for (QWidget *panel : {picProperties, picGraphicObjectsLibrary, picSmartBlocksLibrary})
        panel->setGeometry(l.Panels);
    // Properties is restored to its visibility before the move; the two library panels keep
    // theirs.
    picProperties->setVisible(propertiesShown);
    SizePropertiesSections();
    picLibrary->setGeometry(l.Library);
    // Raised so the progress bar stays above the panes it overlaps.
    if (picProgressBar->isVisible())
        picProgressBar->raise();
}

void frmMain::SizePropertiesSections()
{
    PropertiesPanelWidgets *panel = CurrentPanelWidgets();
    if (!panel)
        return;
    // Sections reach past the container's right edge, so their right border never shows.
    const int sectionWidth = std::max(m_limits.RightPanelWidthMax, picProperties->width()) + 7;
    for (QObject *child : panel->Container->children())
        if (auto *section = qobject_cast<QWidget *>(child))
            section->resize(sectionWidth, section->height());
    // A shown scroll strip takes 22 pixels off the container's width.
    const int scrollWidth = panel->picvscrollProperties->isVisibleTo(picProperties) ? 22 : 0;
    panel->Container->resize(picProperties->width() - scrollWidth, panel->Container->height());
}

void frmMain::ResizeFormObjects()
{
    // Divider positions are clamped to the start-up limits before the first layout.
    m_dividers = StartupDividerPositions(m_dividers, Globals().ScreenWidthPixels, m_limits);
    ApplyLayout();
    for (QWidget *w :
         {static_cast<QWidget *>(picTreeView), picLibrary, picVdPro,
          static_cast<QWidget *>(ctToolBar1), static_cast<QWidget *>(WindowDividerVertical[0]),
          static_cast<QWidget *>(WindowDividerVertical[1]),
          static_cast<QWidget *>(WindowDividerHorizontal)})
        w->show();
}

// The relayout after any divider or window-size change; it also repaints the inner area.
void frmMain::ResizeAfterVerticalDividerMove()
{
    ApplyLayout();
    // The quick page display shows its whole page grid at its new size.
    if (picPageSelect->layout())
        picPageSelect->layout()->activate();
    if (engine::DrawingView *pages = PageSelectView(0); pages && pages->isVisible())
        pages->ZoomExtents();
    Client->update();
}

void frmMain::FormResize()
{
    // Skipped during start-up (tag set) and while minimised.
    if (!Tag.isEmpty() || isMinimized())
        return;
    // Dividers are refitted to the new inner-area size and limits before the relayout.
    m_dividers = ResizedDividerPositions(m_dividers, Client->size(), m_limits, m_metrics);
    ResizeAfterVerticalDividerMove();
}

void frmMain::WindowDividerVertical_MouseDown(int index, Qt::MouseButton button,
                                              Qt::KeyboardModifiers, QPoint pos)
{
    // Only a left press on divider 0 or 1 starts a drag.
    if (button != Qt::LeftButton || index < 0 || index > 1)
        return;
    const DragLimits limits =
        VerticalDividerDragLimits(index, m_dividers, Client->width(), m_limits);
    const QRect r = WindowDividerVertical[index]->geometry();
    // The callback holds a guarded pointer and returns if the window is gone by the time the drag
    // ends.
    QPointer<frmMain> self(this);
    DragVerticalDivider(Client, r.x(), r.y(), r.width(), r.height(), limits.Least, limits.Greatest,
                        pos, [self, index](int32_t distance) {
                            if (!self || distance == 0)
                                return;
                            DividerPositions d = self->m_dividers;
                            (index == 0 ? d.Vertical0 : d.Vertical1) += distance;
                            self->m_dividers = d;
                            self->ResizeAfterVerticalDividerMove();
                            self->ReturnFocusToCanvas();
                        });
}

void frmMain::WindowDividerHorizontal_MouseDown(int, Qt::MouseButton button, Qt::KeyboardModifiers,
                                                QPoint pos)
{
    if (button != Qt::LeftButton)
        return;
    // The horizontal divider's range comes from the inner area's height and the metrics.
    const DragLimits limits = HorizontalDividerDragLimits(Client->height(), m_metrics);
    const QRect r = WindowDividerHorizontal->geometry();
    QPointer<frmMain> self(this);
    DragHorizontalDivider(Client, r.x(), r.y(), r.width(), r.height(), limits.Least,
                          limits.Greatest, pos, [self](int32_t distance) {
                              if (!self || distance == 0)
                                  return;
                              // The distance moves the horizontal divider by that many pixels.
                              self->m_dividers.Horizontal0 += distance;
                              self->ResizeAfterVerticalDividerMove();
                              self->ReturnFocusToCanvas();
                          });
}

// Does nothing before the canvas exists; otherwise it focuses the canvas unless it already has
// focus.
void frmMain::ReturnFocusToCanvas()
{
    if (!VDPro1)
        return;
    if (QApplication::focusWidget() != VDPro1)
        VDPro1->setFocus(Qt::OtherFocusReason);
    // The shell records whichever widget holds the focus after the attempt.
    MainWindowShell().CanvasFocusWindow = QApplication::focusWidget();
}
