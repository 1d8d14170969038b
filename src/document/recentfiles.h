// The recent projects and recent templates (`Settings().RecentProjects`, `RecentTemplates`):
// keeping each list in order and the captions of their menu lines. The lists themselves are
// read and written with the other settings (core/settings.h, sections "MRUs" and
// "New Project Template MRUs").
#pragma once

#include "core/settings.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// Command ids of the first menu line of each list.
constexpr int32_t kFirstRecentProjectCommand = 119;  // 119 to 122
constexpr int32_t kFirstRecentTemplateCommand = 103; // 103 to 107

// The name every list keys its entries by: the base name for a file of the new-project
// templates folder, else the folder joined with the base name.
QString RecentFileDisplayName(const QString &folder, const QString &fileName);

// Puts the file at the top of the list (entry 0): a file not yet listed pushes the others
// down and the last one out; a listed file moves up with its entry unchanged. The list's menu
// lines are rewritten unless the file already was entry 0.
void AddRecentFile(std::span<MruEntry> list, const QString &folder, const QString &fileName);

// What opening or saving does with the file: a project goes to RecentProjects; a template to
// RecentTemplates, except the default template "Default New Project.vdf" (any case).
void RememberRecentFile(bool asTemplate, const QString &folder, const QString &fileName);

// Moves filled entries in front of free ones, keeping their order.
void CompactMruList(std::span<MruEntry> list);

// One menu line: its command id and caption.
struct MruMenuLine
{
    int32_t CommandId = 0;
    QString Caption;
    bool operator==(const MruMenuLine &) const = default;
};
// The lines of the filled entries of a list (display name, folder and file name all set).
// Numbered by the entry's position (k + 1), or with `countWritten` by the lines written so
// far, so the numbers have no gaps.
std::vector<MruMenuLine> MruMenuLines(std::span<const MruEntry> list, int32_t firstCommandId,
                                      bool countWritten);
// The menu lines of the two lists as they are now; the main window shows these.
std::vector<MruMenuLine> RecentProjectMenuLines();
std::vector<MruMenuLine> RecentTemplateMenuLines();

// Where menu lines go: the main window sets the caption of the entry with the command id and
// shows it when the caption is not empty. Without a writer the lines are only computed.
using MruMenuLineWriter = std::function<void(int32_t commandId, const QString &caption)>;
void SetMruMenuLineWriter(MruMenuLineWriter writer);

// Compact the list, then write its menu lines (lines of free entries are left as they are).
void SetMruMenuLines();
void SetNewProjectMruMenuLines();
// Like SetNewProjectMruMenuLines, numbering each line by its entry's position.
void SetNewProjectMruMenuLinesByPosition();
