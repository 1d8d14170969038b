// The View, Project, Tools and Help commands (ExecuteViewProjectToolsHelpCommand is declared
// with the other branches in pendingcommands.h) and the generated key reference.
#pragma once

#include <QString>

// Writes the key reference, made from the command table, as HTML into `folder`; returns its
// path, "" when it could not be written.
QString WriteShortcutKeyReference(const QString &folder);
