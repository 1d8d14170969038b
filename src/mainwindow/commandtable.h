// The command vocabulary: one table of every command id with its place in the menu bar, its
// caption as stored, its kind, its group start and its key. The menu bar, the key bindings,
// the toolbar and the context menu are all built from it.
#pragma once

#include "core/commandids.h"

#include <QKeyCombination>
#include <QString>
#include <cstdint>
#include <vector>

enum class CommandKind { Menu, SubMenu, Button, ComboBox };

struct CommandDefinition
{
    int32_t Id = 0;
    int32_t Parent = 0; // 0 for a top-level menu; else the menu or sub-menu that holds it
    QString Caption;    // "&" marks the access key of the next letter
    CommandKind Kind = CommandKind::Button;
    bool GroupStart = false; // a separator line is drawn before it (never before a first entry)
    QKeyCombination Key;     // the menu bar's key binding; empty for none
    bool HiddenAtStart = false;
};

// Every command in menu order: each menu follows its predecessor, each entry its parent,
// sub-menus are followed by their own entries. The context-menu-only commands come last.
const std::vector<CommandDefinition> &CommandCatalogue();

// The definition of an id; null when the vocabulary has no such id.
const CommandDefinition *FindCommandDefinition(int32_t id);

// True when the id lives in the menu bar (everything but the context-menu-only commands).
bool IsMenuBarCommand(const CommandDefinition &definition);

struct KeyBinding
{
    QKeyCombination Key;
    int32_t CommandId = 0;
};
// The menu bar's key bindings, menu by menu in catalogue order.
std::vector<KeyBinding> MenuKeyBindings();
