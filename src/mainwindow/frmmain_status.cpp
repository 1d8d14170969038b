// Status panes, window caption and the progress bar over status pane 0.
#include "mainwindow/frmmain.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>

// Shows the snap state in status pane 2 with its colour, the scale ratio in pane 1, the window
// title from a file name, and a progress bar placed over status pane 0. Texts and colours come
// from helper functions, and each label is repainted at once so it shows during long work.
// ShowProgress has to come before StepProgress, because it starts m_progress with the step size
// and resets the bar to zero; HideProgress hides the bar and schedules a repaint of the window.
void frmMain::ShowSnapStatus(bool on)
{
    lblStatus[2]->setText(SnapStatusText(on));
    QPalette p = lblStatus[2]->palette();
    p.setColor(QPalette::WindowText, SnapStatusColor(on));
    lblStatus[2]->setPalette(p);
    lblStatus[2]->repaint();
}

void frmMain::ShowScaleRatio(double first, double second)
{
    lblStatus[1]->setText(ScaleRatioStatusText(first, second));
    lblStatus[1]->repaint();
}

void frmMain::SetCaption(const QString &fileName)
{
    setWindowTitle(MainWindowCaptionText(fileName));
}

void frmMain::ShowProgress(const QString &caption, double step)
{
    SonicProBar1->setStyleSheet(QStringLiteral(
        "QProgressBar { background: rgb(33, 62, 148); border: none; color: white; }"
        "QProgressBar::chunk { background: rgb(74, 139, 233); width: 15px; margin: 0 1px; }"));
    SonicProBar1->setFormat(caption);
    SonicProBar1->setTextVisible(true);
    SonicProBar1->setValue(0);
    m_progress.Start(step);
    picProgressBar->raise();
    picProgressBar->show();
    picProgressBar->repaint();
}

void frmMain::StepProgress(bool refresh)
{
    SonicProBar1->setValue(m_progress.Step());
    if (refresh)
        SonicProBar1->repaint();
}

void frmMain::HideProgress()
{
    picProgressBar->hide();
    update();
}
