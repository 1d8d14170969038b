// Closing the main window: the figure under way is finished, a changed project may be saved
// (or the close cancelled), then the settings and rulers are stored.
#include "canvas/drawingtooldefaults.h"
#include "canvas/figureinprogress.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "document/projectfiles.h"
#include "mainwindow/frmmain.h"
#include "plan/rulers.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"

#include <QCloseEvent>
#include <QSpinBox>

bool frmMain::QueryUnload()
{
    // The figure is finished first, so that the save below holds it.
    FinishFigureInProgress();
    return SaveChangesPromptAllows(
        QStringLiteral("The current drawing has been modified. Would you like to save the "
                       "changes before exiting?"),
        true);
}

void frmMain::UnloadMainWindow()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    ProgramSettings &s = Settings();
    s.VerticalDivider0 = m_dividers.Vertical0;
    s.VerticalDivider1 = m_dividers.Vertical1;
    s.HorizontalDivider0 = m_dividers.Horizontal0;
    StoreDrawingToolSettings(s.DrawingTools);
    if (PropertiesPanelWidgets *panel = CurrentPanelWidgets()) {
        s.DrawingTools.SetFillHatchAngle = panel->ctnFillAngle->value();
        s.DrawingTools.SetFillHatchScalePercent = panel->ctnFillScale->value();
    }
    // The file keeps its previous values after a failed write; the user hears of it here.
    if (const ErrorResult saved = SaveSettings(); !saved.ok())
        ShowMessage(QStringLiteral("The following error occurred while trying to save the "
                                   "program's settings:\r\n\r\n") +
                        saved.ErrorText +
                        QStringLiteral("\r\n\r\nThe settings changed in this session are "
                                       "not saved."),
                    MsgFlags::Exclamation, QStringLiteral("Error Saving Settings"));
    StoreRulerPositions(-1);
    SaveRulerSettings(0);
    SaveRulerSettings(1);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (!m_unloaded) {
        if (!QueryUnload()) {
            event->ignore();
            return;
        }
        UnloadMainWindow();
    }
    event->accept();
}
