// Initial sizes, settings and colours of the main window's controls.
#include "core/colortable.h"
#include "core/settings.h"
#include "mainwindow/frmmain.h"
#include "platform/engine/view.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QTreeWidget>

namespace {

void SetBackground(QWidget *w, const QColor &colour)
{
    if (!w)
        return;
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

} // namespace

void frmMain::InitializeControls()
{
    m_metrics.LibraryHeight = 70;
    picLibrary->resize(picLibrary->width(), m_metrics.LibraryHeight);
    SetBackground(picLibrary, Qt::white);
    PropertiesPanelWidgets *panel = CurrentPanelWidgets();
    if (!panel)
        return;
    // The organizer boxes share one place; the panel shows one at a time.
    for (int i = 1; i <= 5; ++i)
        if (QComboBox *box = panel->ctComboLibraryOrganizer[i])
            box->setGeometry(TwipsToPixels(90), TwipsToPixels(450), TwipsToPixels(3795),
                             TwipsToPixels(285));
    panel->ctneditRotate->setValue(0);
    // The hatch entries start with what the user last typed into them.
    const DrawingToolDefaults &kept = Settings().DrawingTools;
    panel->ctnFillAngle->setValue(kept.SetFillHatchAngle);
    panel->ctnFillScale->setValue(kept.SetFillHatchScalePercent);
    // The tool bar in its pane at the corner, the title pane right of it.
    panel->ctToolBarProperties->move(2, 2);
    panel->picPropertiesToolBar->setGeometry(-2, -2, 36, 27);
    panel->picPropertiesTitle->setGeometry(panel->picPropertiesToolBar->width() - 3, -2,
                                           panel->picPropertiesTitle->width(),
                                           panel->picPropertiesToolBar->height());
    // The line-style sample only shows: it takes no mouse and no focus.
    panel->vdLineStyleSample->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->vdLineStyleSample->setFocusPolicy(Qt::NoFocus);
}

void frmMain::ApplyColors()
{
    for (QWidget *divider : {static_cast<QWidget *>(WindowDividerVertical[0]),
                             static_cast<QWidget *>(WindowDividerVertical[1]),
                             static_cast<QWidget *>(WindowDividerHorizontal)})
        SetBackground(divider, ColorTableColor(1));
    SetBackground(picTreeView, TreeView1->palette().color(QPalette::Base));
    SetBackground(picPageSelect, ColorTableColor(0));
    SetBackground(picPageSelectLabel, QApplication::palette().color(QPalette::Highlight));
    QPalette labelPalette = lblPageSelect->palette();
    labelPalette.setColor(QPalette::WindowText,
                          QApplication::palette().color(QPalette::HighlightedText));
    lblPageSelect->setPalette(labelPalette);
    SetBackground(picLibrary, Qt::white);
    SetBackground(picVdPro, ColorTableColor(5));
    if (VDPro1) {
        ViewPalette canvas(*VDPro1);
        SetVectorDrawPalette(canvas);
        const QColor back = ColorTableColor(5);
        SetVectorDrawBackColor(canvas, RgbValue(back.red(), back.green(), back.blue()));
    }
    for (QWidget *w : {picTabBarContainer, picProperties})
        SetBackground(w, ColorTableColor(0));
    // The properties panel: its tool bar and title panes and every section.
    if (PropertiesPanelWidgets *panel = CurrentPanelWidgets()) {
        SetBackground(panel->picPropertiesToolBar, ColorTableColor(0));
        SetBackground(panel->picPropertiesTitle, ColorTableColor(0));
        SetBackground(panel->Container, ColorTableColor(0));
        for (QObject *child : panel->Container->children())
            if (auto *section = qobject_cast<QWidget *>(child))
                SetBackground(section, ColorTableColor(0));
    }
    SetBackground(picGraphicObjectsLibrary, Qt::white);
    SetBackground(picSmartBlocksLibrary, Qt::white);
    if (QMenuBar *bar = menuBar(); bar && bar->property("built").toBool())
        SetBackground(bar, ColorTableColor(0));
}
