// Which branch of the main window's command handler runs a command id, so that a test can
// tell that every command of the table reaches one.
#pragma once

#include <cstdint>

enum class CommandBranch {
    None,                // menus, sub-menus and ids the handler does not know
    Own,                 // a case of the handler itself
    Options,             // handed to ExecuteOptionsCommand
    ViewProjectToolsHelp // handed to ExecuteViewProjectToolsHelpCommand
};

// The branch the handler runs for `id`; kept beside the handler's switch in
// commanddispatch.cpp, whose cases it lists.
CommandBranch CommandBranchOf(int32_t id);
