// Recent projects and templates: order, duplicates, the four and five limits, display names of
// the templates folder, compaction, menu lines, and the round trip through the settings file.
#include "core/globals.h"
#include "core/settings.h"
#include "document/recentfiles.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Fixture members are built before SetUp runs, so savedSettings and savedGlobals take Settings()
// and Globals() as they were before SetUp overwrites them.
class RecentFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Default settings give empty lists: four blank project slots and five blank template
        // slots, as the later name checks show.
        Settings() = ProgramSettings{};
        Globals().NewProjectTemplatesFolder = "/home/u/Kelvane/New Project Templates";
        // Records each caption the list code writes, keyed by menu command id, so a test can see
        // which lines were rewritten; TearDown clears the writer so nothing calls into this
        // fixture's lambda after it is gone.
        SetMruMenuLineWriter([this](int32_t id, const QString &caption) { menu[id] = caption; });
    }
    void TearDown() override { SetMruMenuLineWriter({}); }
    // Descriptions in slot order, with an empty string for each unused slot.
    static QStringList names(std::span<const MruEntry> list)
    {
        QStringList result;
        for (const MruEntry &e : list)
            result << e.Description;
        return result;
    }

    testsupport::ScopedOverride<ProgramSettings> savedSettings{Settings()};
    testsupport::ScopedOverride<GlobalValues> savedGlobals{Globals()};
    std::map<int32_t, QString> menu;
};

TEST_F(RecentFiles, ProjectsMoveToTheTopAndTheOldestDropsOut)
{
    auto &projects = Settings().RecentProjects;
    AddRecentFile(projects, "/jobs", "Kitchen.vdf");
    // An entry holds the description (folder plus base name without extension), the folder and the
    // file name.
    EXPECT_EQ(projects[0], (MruEntry{"/jobs/Kitchen", "/jobs", "Kitchen.vdf"}));
    // Project lines use ids 119 to 122, one per slot, numbered from 1.
    EXPECT_EQ(menu[119], "1 - /jobs/Kitchen");

    menu.clear();
    AddRecentFile(projects, "/jobs", "Kitchen.vdf"); // already on top: nothing rewritten
    EXPECT_TRUE(menu.empty());
    EXPECT_EQ(names(projects), QStringList({"/jobs/Kitchen", "", "", ""}));

    for (const char *name : {"A.vdf", "B.vdf", "C.vdf", "D.vdf"})
        AddRecentFile(projects, "/jobs", name);
    // Four slots only: after four more files, Kitchen drops off the end.
    EXPECT_EQ(names(projects), QStringList({"/jobs/D", "/jobs/C", "/jobs/B", "/jobs/A"}));

    // Entry 2 moves to 0 unchanged, 0 and 1 move down.
    AddRecentFile(projects, "/JOBS", "b.VDF");
    // Folder and name compare without case; B moves to the top while its stored file name keeps
    // the original "B.vdf".
    EXPECT_EQ(names(projects), QStringList({"/jobs/B", "/jobs/D", "/jobs/C", "/jobs/A"}));
    EXPECT_EQ(projects[0].FileName, "B.vdf");
    // Same folder and base name, other extension: one entry.
    AddRecentFile(projects, "/jobs", "C.bak");
    EXPECT_EQ(names(projects), QStringList({"/jobs/C", "/jobs/B", "/jobs/D", "/jobs/A"}));
    // The existing entry is reused as it was, so the file name stays "C.vdf" rather than taking
    // the new extension.
    EXPECT_EQ(projects[0].FileName, "C.vdf");

    const std::vector<MruMenuLine> lines = RecentProjectMenuLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], (MruMenuLine{122, "4 - /jobs/A"}));
    EXPECT_EQ(menu[122], "4 - /jobs/A");
}

TEST_F(RecentFiles, TemplatesKeepFiveAndUseBareNamesInTheTemplatesFolder)
{
    const QString templates = Globals().NewProjectTemplatesFolder;
    RememberRecentFile(true, templates, "default new project.VDF"); // never listed
    EXPECT_EQ(names(Settings().RecentTemplates), QStringList({"", "", "", "", ""}));

    // The trailing slash and the upper-cased folder below still count as the templates folder,
    // giving bare names; Office is the sixth template and drops out of five slots.
    RememberRecentFile(true, templates + "/", "Office.vdf");
    RememberRecentFile(true, "/jobs", "Shop.vdf");
    for (const char *name : {"T1.vdf", "T2.vdf", "T3.vdf", "T4.vdf"})
        RememberRecentFile(true, templates.toUpper(), name);
    EXPECT_EQ(names(Settings().RecentTemplates),
              QStringList({"T4", "T3", "T2", "T1", "/jobs/Shop"}));
    // Template lines use ids 103 to 107.
    EXPECT_EQ(menu[103], "1 - T4");
    EXPECT_EQ(menu[107], "5 - /jobs/Shop");
    EXPECT_TRUE(names(Settings().RecentProjects).join("").isEmpty());

    RememberRecentFile(false, templates, "Office.vdf"); // a project goes to the projects
    EXPECT_EQ(Settings().RecentProjects[0].Description, "Office");
}

TEST_F(RecentFiles, CompactionAndLineNumbering)
{
    auto &t = Settings().RecentTemplates;
    t[0] = {"A", "/t", "A.vdf"};
    t[2] = {"C", "/t", "C.vdf"};
    t[4] = {"E", "/t", "E.vdf"};
    // Compacting a copy leaves t with its gaps for the menu-line calls that follow.
    std::array<MruEntry, 5> copy = t;
    CompactMruList(copy);
    EXPECT_EQ(names(copy), QStringList({"A", "C", "E", "", ""}));

    // Numbered by position or by lines written; lines of incomplete entries are skipped.
    t[2].Folder.clear();
    // C's line is dropped because its folder is empty; ids always follow the slot, while the
    // number shown follows the slot (5) or the count of lines written (2).
    EXPECT_EQ(MruMenuLines(t, 103, false),
              (std::vector<MruMenuLine>{{103, "1 - A"}, {107, "5 - E"}}));
    EXPECT_EQ(MruMenuLines(t, 103, true),
              (std::vector<MruMenuLine>{{103, "1 - A"}, {107, "2 - E"}}));

    // This compacts t in place, so E moves to slot 2 and id 105; C stays in the list though its
    // line is still skipped.
    SetNewProjectMruMenuLines();
    EXPECT_EQ(names(t), QStringList({"A", "C", "E", "", ""}));
    EXPECT_EQ(menu, (std::map<int32_t, QString>{{103, "1 - A"}, {105, "2 - E"}}));
    menu.clear();
    SetNewProjectMruMenuLinesByPosition();
    EXPECT_EQ(menu, (std::map<int32_t, QString>{{103, "1 - A"}, {105, "3 - E"}}));

    // Long display names are shortened in the caption, never in the list.
    const QString deep = "/a/very/long/folder/name/that/goes/on/and/on/and/on";
    AddRecentFile(Settings().RecentProjects, deep, "Site.vdf");
    EXPECT_EQ(Settings().RecentProjects[0].Description, deep + "/Site");
    // The caption is cut to at most 54 characters but keeps the file's own name at its end, while
    // the description above stays whole.
    EXPECT_LE(menu[119].size(), 54);
    EXPECT_TRUE(menu[119].endsWith("Site"));
}

TEST_F(RecentFiles, ListsRoundTripThroughTheSettings)
{
    testsupport::ScopedHome home;
    ProgramSettings written;
    // The same globals go to both save and load, so the templates folder used for bare names
    // matches on each side.
    GlobalValues globals = Globals();
    auto &projects = written.RecentProjects;
    for (const char *name : {"A.vdf", "B.vdf", "C.vdf", "D.vdf", "E.vdf"})
        AddRecentFile(projects, "/jobs/site one", name);
    // Five files through four slots leave E, D, C, B; adding C again moves it to the top, giving
    // C, E, D, B.
    AddRecentFile(projects, "/jobs/site one", "C.vdf");
    AddRecentFile(written.RecentTemplates, globals.NewProjectTemplatesFolder, "Office.vdf");
    AddRecentFile(written.RecentTemplates, "/elsewhere", "Shop.vdf");
    SaveSettings(written, globals);

    ProgramSettings read;
    LoadSettings(read, globals);
    EXPECT_EQ(read.RecentProjects, written.RecentProjects);
    EXPECT_EQ(names(read.RecentProjects), QStringList({"/jobs/site one/C", "/jobs/site one/E",
                                                       "/jobs/site one/D", "/jobs/site one/B"}));
    EXPECT_EQ(read.RecentTemplates, written.RecentTemplates);
    // Shop pushed Office down to slot 1, and Office keeps its bare description because it lies in
    // the templates folder.
    EXPECT_EQ(read.RecentTemplates[1],
              (MruEntry{"Office", globals.NewProjectTemplatesFolder, "Office.vdf"}));
}

} // namespace
