// The menu bar and its key bindings, built from the command table; the menu widgets follow
// the entries' state in the command bar.
#include "core/settings.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projectstate.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QWidgetAction>

namespace {

// The caption with its key shown in the menu's shortcut column.
QString DisplayText(const MenuEntry &entry)
{
    // Builds the menu bar from commandbarMainMenu's entries, keeping one QAction per entry id in
    // m_actions and one QMenu per menu id in m_menus, and binds the command keys as window
    // shortcuts. Entries are visited in the bar's order and a child finds its parent through
    // m_menus, so a parent's entry has to come before its children. Menu choices, the combo's
    // activation and the keys all end in ExecuteMenuCommand with the entry found by id.
    // UpdateMenuAction copies an entry's caption, visibility, enabled state and check onto its
    // action, after each entry is built and after each button choice.
    const CommandDefinition *d = FindCommandDefinition(entry.Id);
    // An entry without a definition, or with an empty key, shows only its caption.
    if (!d || d->Key == QKeyCombination())
        return entry.Caption;
    // The tab puts the key in the menu's shortcut column; this text only shows the key, and the
    // binding itself is the QShortcut made below.
    return entry.Caption + QLatin1Char('\t') +
           QKeySequence(d->Key).toString(QKeySequence::NativeText);
}

} // namespace

void frmMain::BuildMenu()
{
    QMenuBar *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("commandbarMainMenu"));
    bar->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    setMenuBar(bar);
    // setMenuBar deletes any previous bar with its actions and menus, so the maps are emptied
    // before they are filled again.
    m_actions.clear();
    m_menus.clear();
    commandbarMainMenu->Build(Settings().CreateAllLogs);

    for (const MenuEntry &e : commandbarMainMenu->Entries()) {
        const int32_t id = e.Id;
        QMenu *parent = e.Parent ? m_menus[e.Parent] : nullptr;
        // A separator is added only when the parent already has items, so a group at the top of a
        // menu gets no leading separator.
        if (parent && e.GroupStart && !parent->actions().isEmpty())
            parent->addSeparator();
        QAction *action = nullptr;
        switch (e.Kind) {
        case CommandKind::Menu:
        case CommandKind::SubMenu: {
            QMenu *menu = parent ? parent->addMenu(e.Caption) : bar->addMenu(e.Caption);
            menu->setObjectName(QStringLiteral("menu%1").arg(id));
            m_menus[id] = menu;
            // Only top-level menus bring their entries up to date as they open.
            if (!parent)
                connect(menu, &QMenu::aboutToShow, this, [id] { UpdateMenuPopup(id); });
            action = menu->menuAction();
            break;
        }
        case CommandKind::ComboBox: {
            // Combo box and button entries are added to their parent menu, so they need one.
            auto *widgetAction = new QWidgetAction(parent);
            auto *holder = new QWidget;
            auto *row = new QHBoxLayout(holder);
            row->setContentsMargins(24, 2, 8, 2);
            row->addWidget(new QLabel(e.Caption, holder));
            SelectByObjectTypeCombo = new QComboBox(holder);
            SelectByObjectTypeCombo->setObjectName(QStringLiteral("ctComboSelectByObjectType"));
            SelectByObjectTypeCombo->setMinimumWidth(200);
            row->addWidget(SelectByObjectTypeCombo, 1);
            widgetAction->setDefaultWidget(holder);
            parent->addAction(widgetAction);
            // activated fires on a user's choice only, not when the index is set by code.
            connect(SelectByObjectTypeCombo, &QComboBox::activated, this,
                    [this, id] { ExecuteMenuCommand(commandbarMainMenu->FindEntry(id)); });
            action = widgetAction;
            break;
        }
        case CommandKind::Button:
            action = parent->addAction(e.Caption);
            connect(action, &QAction::triggered, this, [this, id] {
                ExecuteMenuCommand(commandbarMainMenu->FindEntry(id));
                UpdateMenuAction(id); // the entry's check mark, not Qt's toggle, is shown
            });
            break;
        }
        // The id stored in the action maps it back to its command.
        action->setData(id);
        m_actions[id] = action;
        UpdateMenuAction(id);
    }

    // The key bindings act while the main window is active; each one runs through the
    // handler's gate like a menu choice.
    for (const KeyBinding &k : MenuKeyBindings()) {
        auto *shortcut = new QShortcut(QKeySequence(k.Key), this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setObjectName(QStringLiteral("key%1").arg(k.CommandId));
        const int32_t id = k.CommandId;
        connect(shortcut, &QShortcut::activated, this, [this, id] { MainMenuExecute(id); });
    }
    bar->setProperty("built", true);
}

void frmMain::UpdateMenuAction(int32_t id)
{
    const auto it = m_actions.find(id);
    const MenuEntry *e = commandbarMainMenu->FindEntry(id);
    if (it == m_actions.end() || !e)
        return;
    QAction *a = it->second;
    // A combo box entry keeps its widget's label; only its visibility and enabled state follow the
    // entry.
    if (e->Kind == CommandKind::Menu || e->Kind == CommandKind::SubMenu)
        a->setText(e->Caption);
    else if (e->Kind == CommandKind::Button)
        a->setText(DisplayText(*e));
    a->setVisible(e->Visible);
    a->setEnabled(e->Enabled);
    if (e->Kind == CommandKind::Button) {
        // Checkability follows the check, so an unchecked button shows no check box.
        a->setCheckable(e->Checked);
        a->setChecked(e->Checked);
    }
}

QAction *frmMain::MenuAction(int32_t id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QMenu *frmMain::MenuOf(int32_t id) const
{
    const auto it = m_menus.find(id);
    return it == m_menus.end() ? nullptr : it->second;
}

void frmMain::MainMenuExecute(int32_t id)
{
    // Keys take the same path as menu choices.
    ExecuteMenuCommand(commandbarMainMenu->FindEntry(id));
}
