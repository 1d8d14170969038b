// The file dialog's rules that need no window: file types of a filter string, the default
// extension, matching a typed name against the listed files, the name OK returns, the OK
// state, the divider's range and the "Browser" settings.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// One entry of the dialog's file type list.
struct FileTypeEntry
{
    QString Description;
    QString Pattern; // as written in the filter, ";" between several patterns
};
// The pairs of a filter string in order; an unpaired last field is dropped.
std::vector<FileTypeEntry> ParseFileTypes(const QString &filter);
// The entry (from 0) whose pattern contains `defaultFilter`, ignoring case; 0 when none does
// or the filter is blank, -1 when there are no entries.
int DefaultFileTypeIndex(const std::vector<FileTypeEntry> &types, const QString &defaultFilter);
// The name filters the file list applies for a pattern text: "*.*" lists every file.
QStringList ListPatterns(const QString &pattern);

// The default extension, without a dot, for a default filter or a chosen pattern: the trimmed
// text after the last "." of its last pattern, or the whole text without a "."; "" for a blank
// text and for an extension that holds a wildcard ("*", "*.*"), so nothing like ".*" is ever
// appended to a name.
QString DefaultExtensionOf(const QString &filterText);

// The listed item a typed name selects: the typed text, left-trimmed, compared ignoring case
// with the start of each listed name; -1 when none begins with it or the text is blank.
// An item named exactly as typed wins, then one named as typed + "." + the default extension,
// then the first that begins with the text, so "Plan" never picks "Plan 2.vdf" over "Plan.vdf".
int MatchTypedName(const QString &typed, const QStringList &listedNames, const QString &defaultExt);

// The name after the default extension rule: "." + extension is appended to a non-blank name
// without a "."; with `mustUseDefaultExt`, also to a name that does not end in "." + extension
// (ignoring case). The result is trimmed.
QString ApplyDefaultExtension(const QString &name, const QString &defaultExt,
                              bool mustUseDefaultExt);

// A typed name that holds a folder ("/" in it): an absolute path is taken as given, a relative
// one from the chosen folder ("." and ".." resolved). `Folder` is empty for a plain name, which
// goes into the chosen folder.
struct TypedPath
{
    QString Folder;
    QString Name;
};
TypedPath SplitTypedPath(const QString &chosenFolder, const QString &typed);

// Whether OK is enabled.
struct OkStateInput
{
    int DisplayItems = 3;          // 1 folders, 2 files, 3 both
    bool HasCurrentFolder = false; // folders only
    bool MustExist = false;        // flag 4096
    int SelectedCount = 0;
    QString Name;
    bool CanReturnEmpty = false;
};
bool ComputeOkEnabled(const OkStateInput &in);

// The divider's range in pixels: from the folder view's top + 75 down to the lowest top that
// keeps 75 pixels of file list above the bars and buttons.
struct DividerRange
{
    int Lowest = 0;  // smallest top
    int Highest = 0; // largest top
};
DividerRange ComputeDividerRange(int folderTop, int innerHeight, int buttonHeight,
                                 int nameBarHeight, int typeBarHeight);
// The divider's top after a resize: at most `height` - 250.
int DividerTopAfterResize(int dividerTop, int height);

// The "Browser" section.
struct BrowserSettings
{
    int FormWidth = 10785; // twips
    int FormHeight = 10065;
    int ViewStyle = 1;   // 1 to 5; 0 presses no button
    int DividerTop = -1; // pixels; -1: not stored, half-way in the range
    std::array<int, 4> ColumnWidths{300, 100, 200, 200};
};
BrowserSettings ReadBrowserSettings();
void WriteBrowserWindowSettings(const BrowserSettings &s, bool withDivider);
void WriteBrowserColumnWidths(const std::array<int, 4> &widths);
std::array<int, 4> ReadBrowserColumnWidths();
