// The menu bar's entries as data (`CommandBar`): caption, visibility, enabled state, check mark
// and parameter of every command, looked up by id. The command handler's gate and guards read
// it; the menu widgets only mirror it.
#pragma once

#include "mainwindow/commandtable.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct MenuEntry
{
    int32_t Id = 0;
    int32_t Parent = 0;
    CommandKind Kind = CommandKind::Button;
    QString Caption;
    bool GroupStart = false;
    bool Visible = true;
    bool Enabled = true;
    bool Checked = false;
    QString Parameter; // the combo box 137 keeps its filter list here
};

class CommandBar : public QObject
{
    Q_OBJECT
public:
    explicit CommandBar(QObject *parent = nullptr);

    // Removes every entry, then adds the menu bar's entries of the catalogue in their state
    // right after the menu bar is built (recent-file entries hidden, all else shown and
    // enabled, "Create All Logs" checked when `createAllLogs` is 1).
    void Build(int32_t createAllLogs);

    // The entry with that id anywhere in the bar, shown or hidden; null when there is none.
    MenuEntry *FindEntry(int32_t id);
    const MenuEntry *FindEntry(int32_t id) const;
    const std::vector<MenuEntry> &Entries() const { return m_entries; }

    void SetEnabled(int32_t id, bool enabled);
    void SetVisible(int32_t id, bool visible);
    void SetChecked(int32_t id, bool checked);
    void SetCaption(int32_t id, const QString &caption);
    void SetParameter(int32_t id, const QString &parameter);

signals:
    // An entry's state changed; the menu widgets follow it.
    void EntryChanged(int32_t id);

private:
    std::vector<MenuEntry> m_entries;
    std::unordered_map<int32_t, size_t> m_index;
};

// The handler's gate: a command runs only while the main window is enabled, and only when no
// entry was passed or the passed entry is enabled. Visibility is not looked at.
bool CommandGateAllows(bool mainWindowEnabled, const MenuEntry *entry);

// The guards some commands have on top of the gate: every named menu or sub-menu entry must be
// enabled. True for commands without a guard.
bool CommandGuardAllows(int32_t id, const CommandBar &bar);
// The menus and entries a command's guard needs enabled (empty without a guard).
std::vector<int32_t> CommandGuardEntries(int32_t id);
// Commands whose stopped guard also skips the focus return to the canvas.
bool GuardStopSkipsFocusReturn(int32_t id);
