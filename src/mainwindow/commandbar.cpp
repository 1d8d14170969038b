// The menu bar's entries as data, and the command handler's gate and guards.
#include "mainwindow/commandbar.h"

CommandBar::CommandBar(QObject *parent) : QObject(parent) {}

// Keeps only the catalogue's menu-bar commands, in catalogue order. `m_index` maps each id to its
// position in `m_entries`. Because `emplace` keeps an existing key, a repeated id resolves to its
// first entry. Every entry starts enabled and unchecked, except id 277, which is checked when
// `createAllLogs` is 1.
void CommandBar::Build(int32_t createAllLogs)
{
    m_entries.clear();
    m_index.clear();
    for (const CommandDefinition &d : CommandCatalogue()) {
        if (!IsMenuBarCommand(d))
            continue;
        MenuEntry e;
        e.Id = d.Id;
        e.Parent = d.Parent;
        e.Kind = d.Kind;
        e.Caption = d.Caption;
        e.GroupStart = d.GroupStart;
        e.Visible = !d.HiddenAtStart;
        e.Checked = d.Id == 277 && createAllLogs == 1;
        m_index.emplace(e.Id, m_entries.size());
        m_entries.push_back(e);
    }
}

// The returned pointer points into `m_entries`, so it lasts only until the next `Build` clears and
// refills the vector.
MenuEntry *CommandBar::FindEntry(int32_t id)
{
    const auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

const MenuEntry *CommandBar::FindEntry(int32_t id) const
{
    const auto it = m_index.find(id);
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

// This and the following setters ignore unknown ids. They emit `EntryChanged` only when the stored
// value really changes, so setting a value twice signals once.
void CommandBar::SetEnabled(int32_t id, bool enabled)
{
    if (MenuEntry *e = FindEntry(id); e && e->Enabled != enabled) {
        e->Enabled = enabled;
        emit EntryChanged(id);
    }
}

void CommandBar::SetVisible(int32_t id, bool visible)
{
    if (MenuEntry *e = FindEntry(id); e && e->Visible != visible) {
        e->Visible = visible;
        emit EntryChanged(id);
    }
}

void CommandBar::SetChecked(int32_t id, bool checked)
{
    if (MenuEntry *e = FindEntry(id); e && e->Checked != checked) {
        e->Checked = checked;
        emit EntryChanged(id);
    }
}

void CommandBar::SetCaption(int32_t id, const QString &caption)
{
    if (MenuEntry *e = FindEntry(id); e && e->Caption != caption) {
        e->Caption = caption;
        emit EntryChanged(id);
    }
}

void CommandBar::SetParameter(int32_t id, const QString &parameter)
{
    if (MenuEntry *e = FindEntry(id); e && e->Parameter != parameter) {
        e->Parameter = parameter;
        emit EntryChanged(id);
    }
}

// A null entry passes whenever the window is enabled.
bool CommandGateAllows(bool mainWindowEnabled, const MenuEntry *entry)
{
    return mainWindowEnabled && (!entry || entry->Enabled);
}

// Example: id 134 needs both the Edit menu and entry 132 enabled. Id 114 needs only entry 113.
std::vector<int32_t> CommandGuardEntries(int32_t id)
{
    using namespace CommandId;
    if (id == 110)
        return {FileMenu, 110};
    if (id == 114)
        return {113};
    if (id >= 133 && id <= 136)
        return {EditMenu, 132};
    if (id == 138 || id == 140 || id == 141 || id == 142 || id == 144)
        return {EditMenu};
    if ((id >= 147 && id <= 151) || (id >= 153 && id <= 161))
        return {ZoomMenu};
    if (id == 164)
        return {ReportsMenu};
    if (id == 242)
        return {ToolsMenu};
    return {};
}

// A needed entry that is absent from the bar stops the command just as a disabled one does.
bool CommandGuardAllows(int32_t id, const CommandBar &bar)
{
    for (int32_t needed : CommandGuardEntries(id)) {
        const MenuEntry *e = bar.FindEntry(needed);
        if (!e || !e->Enabled)
            return false;
    }
    return true;
}

bool GuardStopSkipsFocusReturn(int32_t id)
{
    return id == 164 || id == 242;
}
