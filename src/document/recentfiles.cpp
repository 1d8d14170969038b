// The recent projects and recent templates: list order and menu lines.
#include "document/recentfiles.h"

#include "core/fileio.h"
#include "core/globals.h"
#include "core/pathroutines.h"

#include <algorithm>

namespace {

// Holds the one menu-line writer of the program. State builds a single function-local instance on
// first use.
struct RecentFilesState
{
    MruMenuLineWriter Writer;
};

RecentFilesState &State()
{
    static RecentFilesState state;
    return state;
}

QString WithoutTrailingSlash(QString path)
{
    // Trailing slashes are removed but a lone "/" is kept, so "C:/Templates//" and "C:/Templates"
    // compare equal.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

bool IsFree(const MruEntry &entry)
{
    // An entry counts as free when its display name is empty, whatever its folder and file name
    // hold.
    return entry.Description.isEmpty();
}

void WriteLines(const std::vector<MruMenuLine> &lines)
{
    if (!State().Writer)
        return;
    for (const MruMenuLine &line : lines)
        State().Writer(line.CommandId, line.Caption);
}

} // namespace

QString RecentFileDisplayName(const QString &folder, const QString &fileName)
{
    const QString base = cFileIO().GetBaseName(fileName);
    const QString templates = Globals().NewProjectTemplatesFolder;
    // The folders are compared ignoring case and trailing slashes. When the templates folder
    // setting is empty, every file gets its folder joined with its base name.
    if (!templates.isEmpty() &&
        WithoutTrailingSlash(folder.trimmed())
                .compare(WithoutTrailingSlash(templates.trimmed()), Qt::CaseInsensitive) == 0)
        return base;
    return JoinPath(folder, base);
}

void AddRecentFile(std::span<MruEntry> list, const QString &folder, const QString &fileName)
{
    if (list.empty())
        return;
    const QString display = RecentFileDisplayName(folder, fileName);
    const auto found = std::find_if(list.begin(), list.end(), [&](const MruEntry &e) {
        return e.Description.trimmed().compare(display, Qt::CaseInsensitive) == 0;
    });
    // A file that is already entry 0 moves nothing and rewrites no menu lines.
    if (found == list.begin())
        return;
    if (found == list.end()) {
        // A new file shifts every entry down by one and drops the last: [A,B,C,D] with E gives
        // [E,A,B,C]. A listed file is rotated to the front, and the entries before it move down
        // one: [A,B,C,D] with C gives [C,A,B,D].
        std::move_backward(list.begin(), list.end() - 1, list.end());
        list[0] = MruEntry{display, folder, fileName};
    } else {
        std::rotate(list.begin(), found, found + 1);
    }
    // The list is told apart by its size. Five entries are handled as the template list and any
    // other size as the project list.
    if (list.size() == 5)
        SetNewProjectMruMenuLines();
    else
        SetMruMenuLines();
}

void RememberRecentFile(bool asTemplate, const QString &folder, const QString &fileName)
{
    if (!asTemplate) {
        AddRecentFile(Settings().RecentProjects, folder, fileName);
        return;
    }
    // The name is compared trimmed and ignoring case.
    if (fileName.trimmed().compare(QStringLiteral("Default New Project.vdf"),
                                   Qt::CaseInsensitive) == 0)
        return;
    AddRecentFile(Settings().RecentTemplates, folder, fileName);
}

void CompactMruList(std::span<MruEntry> list)
{
    // Each pass moves a filled entry into the free slot before it, and passes repeat until one
    // moves nothing: [A,_,B,_,C] becomes [A,B,C,_,_].
    bool moved = true;
    while (moved) {
        moved = false;
        for (size_t k = 0; k + 1 < list.size(); ++k) {
            if (IsFree(list[k]) && !IsFree(list[k + 1])) {
                list[k] = list[k + 1];
                list[k + 1] = MruEntry{};
                moved = true;
            }
        }
    }
}

std::vector<MruMenuLine> MruMenuLines(std::span<const MruEntry> list, int32_t firstCommandId,
                                      bool countWritten)
{
    std::vector<MruMenuLine> lines;
    for (size_t k = 0; k < list.size(); ++k) {
        const MruEntry &e = list[k];
        if (e.Description.isEmpty() || e.Folder.isEmpty() || e.FileName.isEmpty())
            continue;
        // The command id always follows the entry's position; only the caption number changes. If
        // entry 1 lacks a folder, entry 2 gets command first+2 and caption number 3, or caption
        // number 2 with countWritten.
        const int32_t number =
            countWritten ? static_cast<int32_t>(lines.size()) + 1 : static_cast<int32_t>(k) + 1;
        lines.push_back(
            {firstCommandId + static_cast<int32_t>(k), FormatMruCaption(number, e.Description)});
    }
    return lines;
}

std::vector<MruMenuLine> RecentProjectMenuLines()
{
    return MruMenuLines(Settings().RecentProjects, kFirstRecentProjectCommand, false);
}

std::vector<MruMenuLine> RecentTemplateMenuLines()
{
    return MruMenuLines(Settings().RecentTemplates, kFirstRecentTemplateCommand, true);
}

void SetMruMenuLineWriter(MruMenuLineWriter writer)
{
    State().Writer = std::move(writer);
}

void SetMruMenuLines()
{
    CompactMruList(Settings().RecentProjects);
    WriteLines(RecentProjectMenuLines());
}

void SetNewProjectMruMenuLines()
{
    CompactMruList(Settings().RecentTemplates);
    WriteLines(RecentTemplateMenuLines());
}

void SetNewProjectMruMenuLinesByPosition()
{
    CompactMruList(Settings().RecentTemplates);
    WriteLines(MruMenuLines(Settings().RecentTemplates, kFirstRecentTemplateCommand, false));
}
