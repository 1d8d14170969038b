// Joining, stored-path conversion, file-name case, display shortening and wildcards.
#include "core/pathroutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates an empty file at path. The ASSERT inside this helper ends only the helper, not the
// calling test, so a failed create shows up as a later lookup mismatch as well.
void Touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

// The cases pin the joining rule. Blanks around both parts are trimmed, and one trailing separator
// of the folder and one leading separator of the name merge into a single "/". An empty folder
// still gives a leading "/" ("" + "Temp" → "/Temp"), and an empty name leaves the trailing "/".
TEST(PathRoutines, JoinPathUsesExactlyOneSeparator)
{
    struct Case
    {
        QString folder, name, expected;
    };
    const Case cases[] = {
        {"/data/", "/x.vdf", "/data/x.vdf"},
        {"/data", "//x", "/data//x"}, // only one leading separator of the name is dropped
        {"/a", "/b", "/a/b"},
        {"/a", "b", "/a/b"},
        {" /a/ ", "  b ", "/a/b"},
        {"", "Temp", "/Temp"},
        {"/a", "", "/a/"},
        {"rel", "x", "rel/x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.expected)
            << c.folder.toStdString() << " + " << c.name.toStdString();
}

// Backslashes become forward slashes, and a path that already uses slashes passes through
// unchanged.
TEST(PathRoutines, StoredWindowsPathsReadWithSlashes)
{
    EXPECT_EQ(NormalizeStoredPath("C:\\Data\\Plans\\x.vdf"), "C:/Data/Plans/x.vdf");
    EXPECT_EQ(NormalizeStoredPath("/home/u/x.vdf"), "/home/u/x.vdf");
}

// The folder holds both "a.txt" and "A.txt", so a case-blind lookup alone would be ambiguous for
// those names. A name that matches no file, and the empty string, come back exactly as given.
TEST(PathRoutines, DataFileNamesResolveRegardlessOfCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Inventory"));
    Touch(dir.filePath("Inventory/LIGHTS_Can.kvi"));
    Touch(dir.filePath("Inventory/a.txt"));
    Touch(dir.filePath("Inventory/A.txt"));
    const QString actual = dir.filePath("Inventory/LIGHTS_Can.kvi");
    EXPECT_EQ(ResolveFileNameCase(dir.filePath("inventory/lights_can.KVI")), actual);
    EXPECT_EQ(ResolveFileNameCase(actual), actual);
    // An exact match wins over a name that differs in case only.
    EXPECT_EQ(ResolveFileNameCase(dir.filePath("Inventory/A.txt")),
              dir.filePath("Inventory/A.txt"));
    const QString missing = dir.filePath("inventory/none.kvi");
    EXPECT_EQ(ResolveFileNameCase(missing), missing);
    EXPECT_EQ(ResolveFileNameCase(""), "");
}

// With a limit of 50 the short path is left whole. FormatMruCaption puts "N - " in front, which is
// 4 characters for a one-digit N, and compacts the path to 50, so the long caption is 54
// characters long.
TEST(PathRoutines, CompactPathKeepsTheFileNameWithinTheLimit)
{
    const QString shortPath = "/home/u/plan.vdf";
    EXPECT_EQ(CompactPath(shortPath, 50), shortPath);
    EXPECT_EQ(FormatMruCaption(1, shortPath), "1 - /home/u/plan.vdf");

    const QString longPath = "/home/someone/Documents/Tarvik Software/Kelvane 4.0/Projects/"
                             "Smith Residence/plan.vdf";
    // For every limit, down to 0, the result must fit. The file name and an ellipsis are only
    // required from a limit of 14 upward, so smaller limits check the length alone.
    for (int limit : {50, 20, 13, 10, 4, 3, 0}) {
        const QString compact = CompactPath(longPath, limit);
        EXPECT_LE(compact.size(), limit) << limit;
        if (limit >= 14) {
            EXPECT_TRUE(compact.endsWith("/plan.vdf")) << compact.toStdString();
            EXPECT_TRUE(compact.contains("...")) << compact.toStdString();
        }
    }
    const QString caption = FormatMruCaption(4, longPath);
    EXPECT_TRUE(caption.startsWith("4 - /home/"));
    EXPECT_EQ(caption.size(), 4 + 50);
}

// The cases fix the matching rules. Case is ignored. "?" takes exactly one character, so "a*?c"
// fails on "ac". "*" takes any run, including an empty one. Square brackets are literal. "*.*"
// matches a name without a dot. The whole name must match, so "ab" does not match "a".
TEST(PathRoutines, WildcardsIgnoreCaseAndStarDotStarMatchesAll)
{
    struct Case
    {
        QString name, pattern;
        bool matches;
    };
    const Case cases[] = {
        {"plan.VDF", "*.vdf", true},
        {"plan", "*.*", true},
        {"a.kvc", "*.kv?", true},
        {"a.kvcx", "*.kvc", false},
        {"abc", "a*c", true},
        {"ac", "a*?c", false},
        {"", "*", true},
        {"x[1].vdf", "x[1].*", true},
        {"ab", "a", false},
        {"aXbXc", "a*b*c", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WildcardMatch(c.name, c.pattern), c.matches)
            << c.name.toStdString() << " ~ " << c.pattern.toStdString();
    EXPECT_TRUE(HasWildcards("*.vdf"));
    EXPECT_FALSE(HasWildcards("plan.vdf"));
}

// The working folder is moved away first so the call has something to change. The comparison uses
// the canonical form of the program folder.
TEST(PathRoutines, ProgramFolderBecomesCurrent)
{
    const QString before = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    SetProgramFolderCurrent();
    EXPECT_EQ(QDir::currentPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    // EXPECT does not return early, so this restore always runs and later tests see the original
    // working folder.
    QDir::setCurrent(before);
}

} // namespace
