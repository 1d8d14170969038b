// Path texts: joining, shortening for display, paths stored with "\" separators,
// file-name case and wildcard patterns. Paths use "/" and have no drive part.
#pragma once

#include <QString>
#include <cstdint>

// Folder and name, both trimmed, joined with exactly one "/": none is added after a folder
// that ends in "/", and one leading "/" of the name is dropped. An empty folder gives "/name".
QString JoinPath(const QString &folder, const QString &name);

// A path stored with Windows separators: every "\" becomes "/". Paths written by
// this program pass unchanged.
QString NormalizeStoredPath(const QString &path);

// The path of an existing file or folder whose name differs from `path` only in letter case,
// component by component (an exact match always wins); `path` itself when there is none.
// Data files are opened through this, so "lights_can.kvi" finds "LIGHTS_Can.kvi".
QString ResolveFileNameCase(const QString &path);

// The path shortened to at most `maxChars` characters for display: middle folders give way to
// "..." and the file name is kept as long as it fits.
QString CompactPath(const QString &path, int32_t maxChars);

// The caption of a recent-file menu entry: number + " - " + the path shortened to 50.
QString FormatMruCaption(int32_t number, const QString &path);

// True when the name matches the pattern, ignoring case: "*" any run of characters, "?" one
// character; "*.*" matches every name, also one without a dot.
bool WildcardMatch(const QString &name, const QString &pattern);

// True when the text holds "*" or "?".
bool HasWildcards(const QString &text);

// True when the name names a file inside its folder: not blank, no "/" or "\\" and no "..",
// so joined to a folder it can lead nowhere else.
bool IsPlainFileName(const QString &name);
// The message for a name IsPlainFileName refuses.
QString InvalidFileNameText(const QString &name);

// Makes the folder of the running program the current folder.
void SetProgramFolderCurrent();
