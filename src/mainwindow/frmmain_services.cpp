// frmMain's side of the main-window interface: command entries, panes and status panes as the
// rest of the program asks for them.
#include "core/statusnotice.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/pendingcommands.h"
#include "mainwindow/projecttree.h"
#include "mainwindow/toolbar.h"
#include "platform/engine/view.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

namespace {

// Answers the rest of the program's requests on the main window by forwarding them to the command
// bar, the built menu actions, the toolbar buttons, the status labels, the project tree and the
// canvas. Command state is kept by commandbarMainMenu and looked up by entry id, while
// IsCommandEnabled reads the QAction that the menu build made for that id. Pane requests map a
// MainWindowPane to its widget through PaneWidget; a null widget makes the setter do nothing and
// the query answer false. Calls that take an index check the toolbar and status arrays' bounds and
// null slots first. Status pane 3 shares state with the status notice, which ClearStatusPanes and
// any non-empty pane 3 text forget.
QWidget *PaneWidget(const frmMain &w, MainWindowPane pane)
{
    switch (pane) {
    case MainWindowPane::ProjectTree:
        return w.picTreeView;
    case MainWindowPane::Canvas:
        // A canvas that does not exist yet gives null, so the pane calls skip it.
        return w.VDPro1 ? static_cast<QWidget *>(w.VDPro1) : nullptr;
    case MainWindowPane::CanvasContainer:
        return w.picVdPro;
    case MainWindowPane::Properties:
        return w.picProperties;
    }
    // Reached only for a value outside the named cases; null makes the callers ignore it.
    return nullptr;
}

} // namespace

void frmMain::ClearStatusPanes()
{
    // The notice is forgotten with the texts, so a later empty text for pane 3 is no longer held
    // back by it.
    ForgetStatusNotice();
    for (QLabel *label : lblStatus)
        if (label)
            label->clear();
}

bool frmMain::HasCommand(int32_t id) const
{
    // An id the command bar does not hold answers false.
    return commandbarMainMenu->FindEntry(id) != nullptr;
}

QString frmMain::CommandCaption(int32_t id) const
{
    const MenuEntry *entry = commandbarMainMenu->FindEntry(id);
    // An unknown id gives an empty caption, the same as an entry whose caption is empty.
    return entry ? entry->Caption : QString();
}

void frmMain::SetCommandEnabled(int32_t id, bool enabled)
{
    // A zoom that stored a previous view offers Zoom Previous from then on, on the menu, F12
    // and toolbar button 22 alike; the command states keep it so.
    if (id == 151 && enabled && !ZoomPreviousAvailable) {
        // Set once and never cleared here, so a later disable of 151 changes only the menu entry
        // and leaves toolbar button 22 enabled.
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
    // An unknown or absent pane is ignored.
    if (QWidget *w = PaneWidget(*this, pane))
        w->setVisible(visible);
}

bool frmMain::PaneVisible(MainWindowPane pane) const
{
    QWidget *w = PaneWidget(*this, pane);
    // isVisible is true only when the widget and all its ancestors are shown, so a hidden parent
    // makes this false even after SetPaneVisible(true).
    return w && w->isVisible();
}

void frmMain::SetDividerPositions(int32_t vertical0, int32_t vertical1, int32_t horizontal0)
{
    // No limits are applied here, so callers pass positions that are already limited.
    DividerPositions dividers = m_dividers;
    dividers.Vertical0 = vertical0;
    dividers.Vertical1 = vertical1;
    dividers.Horizontal0 = horizontal0;
    m_dividers = dividers;
}

bool frmMain::IsCommandEnabled(int32_t id) const
{
    // Unlike HasCommand this reads the menu action, so before the menu is built, or for an id
    // without an action, the answer is false.
    const QAction *a = MenuAction(id);
    return a && a->isEnabled();
}

void frmMain::SetToolbarButtonChecked(int32_t position, bool checked)
{
    // The negative check comes before the size_t cast, so -1 is rejected instead of wrapping to a
    // huge index; null slots are skipped too.
    if (position >= 0 && size_t(position) < ToolbarButton.size() && ToolbarButton[position])
        ToolbarButton[position]->setChecked(checked);
}

void frmMain::SetToolbarButtonEnabled(int32_t position, bool enabled)
{
    if (position >= 0 && size_t(position) < ToolbarButton.size() && ToolbarButton[position])
        ToolbarButton[position]->setEnabled(enabled);
}

void frmMain::SetStatusText(int32_t pane, const QString &text, bool paintNow)
{
    // A pane outside lblStatus or a null label is ignored.
    if (pane < 0 || size_t(pane) >= lblStatus.size() || !lblStatus[pane])
        return;
    // A tool that ends empties pane 3; a notice there stays until a tool measures again.
    if (pane == 3) {
        // For example, an empty text while a notice shows is dropped, but a non-empty text
        // replaces the notice and forgets it.
        if (StatusNoticeShown() && text.isEmpty())
            return;
        ForgetStatusNotice();
    }
    lblStatus[pane]->setText(text);
    // repaint paints at once, so the text shows during long work before control returns to the
    // event loop.
    if (paintNow)
        lblStatus[pane]->repaint();
}

QTreeWidgetItem *frmMain::SelectedTreeNode() const
{
    return TreeView1 ? TreeView1->currentItem() : nullptr;
}

int32_t frmMain::SelectedTreeSubCategory() const
{
    return ParseTreeNodeTag(TreeNodeTagOf(SelectedTreeNode())).SubCategory;
}

QString frmMain::SelectedTreeNodeText() const
{
    const QTreeWidgetItem *node = SelectedTreeNode();
    // With nothing selected the text is empty; otherwise it is column 0 of the current item.
    return node ? node->text(0) : QString();
}

QPointF frmMain::CanvasCursorPoint() const
{
    // Without a canvas the answer is the point (0, 0).
    return VDPro1 ? VDPro1->CursorPoint() : QPointF();
}

QComboBox *frmMain::List(MainWindowList which)
{
    // The properties panel names its lists; until it exists there are none.
    switch (which) {
    case MainWindowList::LineSize:
        // findChild searches all descendants by object name, so a missing combo gives null.
        return findChild<QComboBox *>(QStringLiteral("ctcomboLineSize"));
    case MainWindowList::FontNames:
        return findChild<QComboBox *>(QStringLiteral("ctcomboPropertiesFontNames"));
    case MainWindowList::FontSizes:
        return findChild<QComboBox *>(QStringLiteral("ctcomboPropertiesFontSizes"));
    }
    return nullptr;
}

void frmMain::EditStateChanged()
{
    UpdateEditCommandStates();
}

void frmMain::UpdateButtonStateChanged()
{
    ShowUpdateButtonState(*this);
}
