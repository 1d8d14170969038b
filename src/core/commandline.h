// The program's command-line switches, written /KEY=value one after the other.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The value of the switch `key` (matched regardless of case and surrounding blanks), trimmed
// and in upper case; empty when the command line has no such switch. The first match wins.
QString GetCommandLineSwitch(const QString &key);

// The command line is the program's arguments after its name, joined with blanks.
QString CommandLineFromArguments(const QStringList &arguments);
// Replaces the command line read by GetCommandLineSwitch (by default the application's).
void SetCommandLine(const QString &commandLine);

// The logging level a "Logging Level" value selects: below 1 gives 0 (off), above 1 gives 1
// (detail lines), exactly 1 or an empty value -1 (normal).
int32_t LoggingLevelFromSwitch(const QString &value);
