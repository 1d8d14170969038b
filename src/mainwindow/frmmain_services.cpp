// frmMain's side of the main-window interface: command entries, panes and status panes as the
// rest of the program asks for them.
#include "mainwindow/frmmain.h"
#include "platform/engine/view.h"

#include <QAction>
#include <QLabel>

namespace {

QWidget *PaneWidget(const frmMain &w, MainWindowPane pane)
{
    switch (pane) {
    case MainWindowPane::ProjectTree:
        return w.picTreeView;
    case MainWindowPane::Canvas:
        return w.VDPro1 ? static_cast<QWidget *>(w.VDPro1) : nullptr;
    case MainWindowPane::CanvasContainer:
        return w.picVdPro;
    case MainWindowPane::Properties:
        return w.picProperties;
    }
    return nullptr;
}

} // namespace

void frmMain::ClearStatusPanes()
{
    for (QLabel *label : lblStatus)
        if (label)
            label->clear();
}

bool frmMain::HasCommand(int32_t id) const
{
    return commandbarMainMenu->FindEntry(id) != nullptr;
}

QString frmMain::CommandCaption(int32_t id) const
{
    const MenuEntry *entry = commandbarMainMenu->FindEntry(id);
    return entry ? entry->Caption : QString();
}

void frmMain::SetCommandEnabled(int32_t id, bool enabled)
{
    // A zoom that stored a previous view offers Zoom Previous from then on, on the menu, F12
    // and toolbar button 22 alike; the command states keep it so.
    if (id == 151 && enabled && !ZoomPreviousAvailable) {
        ZoomPreviousAvailable = true;
        if (QAction *button = ToolbarButton[22])
            button->setEnabled(true);
    }
    commandbarMainMenu->SetEnabled(id, enabled);
}

void frmMain::SetCommandCaption(int32_t id, const QString &caption)
{
    commandbarMainMenu->SetCaption(id, caption);
}

void frmMain::SetCommandVisible(int32_t id, bool visible)
{
    commandbarMainMenu->SetVisible(id, visible);
}

void frmMain::SetCommandChecked(int32_t id, bool checked)
{
    commandbarMainMenu->SetChecked(id, checked);
}

void frmMain::SetPaneVisible(MainWindowPane pane, bool visible)
{
    if (QWidget *w = PaneWidget(*this, pane))
        w->setVisible(visible);
}

bool frmMain::PaneVisible(MainWindowPane pane) const
{
    QWidget *w = PaneWidget(*this, pane);
    return w && w->isVisible();
}

void frmMain::SetDividerPositions(int32_t vertical0, int32_t vertical1, int32_t horizontal0)
{
    DividerPositions dividers = m_dividers;
    dividers.Vertical0 = vertical0;
    dividers.Vertical1 = vertical1;
    dividers.Horizontal0 = horizontal0;
    m_dividers = dividers;
}
