// File and folder routines: tests, changes, atomic saves, unique names and cFileIO.
#include "core/fileio.h"
#include "core/textencoding.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// An ASSERT in this void helper only returns from the helper, so the calling test goes on after a
// failure.
void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    // The "<unreadable>" marker keeps a missing file from matching an expected empty content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A small folder: plan.vdf, a.kvc, B.KVC, c.kvi, notes.txt and the folder Sub.
class FileIOFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char *name : {"plan.vdf", "a.kvc", "B.KVC", "c.kvi", "notes.txt"})
            WriteBytes(path(name), QByteArray(name));
        ASSERT_TRUE(QDir(dir.path()).mkdir("Sub"));
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    QStringList names() const
    {
        // Hidden entries are listed too, so a temporary file left behind by a save would show; the
        // sorting is case-sensitive, so Sub comes before c.kvi.
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QTemporaryDir dir;
};

TEST_F(FileIOFolder, ExistenceTests)
{
    // An empty path is no folder, and a trailing slash is accepted.
    EXPECT_FALSE(IsFolder(""));
    EXPECT_TRUE(IsFolder("/"));
    EXPECT_TRUE(IsFolder(path("Sub")));
    EXPECT_TRUE(IsFolder(path("Sub/")));
    EXPECT_FALSE(IsFolder(path("plan.vdf")));
    EXPECT_FALSE(IsFolder(path("missing")));

    EXPECT_FALSE(PathExists("   "));
    // PathExists counts files only; it trims blanks and takes wildcards, matching regardless of
    // case, so "*.VDF" finds plan.vdf.
    EXPECT_FALSE(PathExists(path("Sub")));
    EXPECT_TRUE(PathExists(path("plan.vdf")));
    EXPECT_TRUE(PathExists("  " + path("plan.vdf") + " "));
    EXPECT_TRUE(PathExists(path("*.VDF")));
    EXPECT_FALSE(PathExists(path("*.pdf")));
    EXPECT_FALSE(PathExists(path("Su?"))); // folders never count
    EXPECT_FALSE(PathExists(path("missing")));

    cFileIO io;
    EXPECT_TRUE(io.FileExists(path("plan.vdf")));
    EXPECT_FALSE(io.FileExists(path("Sub")));
    EXPECT_FALSE(io.FileExists(path("missing")));
    EXPECT_FALSE(io.FileExists(""));
}

TEST_F(FileIOFolder, CanOpenForAppendSeesLocksAndNeverCreates)
{
    // The check only probes the file: a missing file gives ENOENT and is not created, and a folder
    // gives EISDIR.
    EXPECT_TRUE(CanOpenForAppend(path("plan.vdf")).ok());

    const ErrorResult missing = CanOpenForAppend(path("QuickLink.dat"));
    EXPECT_EQ(missing.ErrorNumber, ENOENT);
    EXPECT_FALSE(missing.ErrorText.isEmpty());
    EXPECT_FALSE(QFile::exists(path("QuickLink.dat")));

    EXPECT_EQ(CanOpenForAppend(path("Sub")).ErrorNumber, EISDIR);

    // A separate descriptor takes an exclusive, non-blocking flock; closing it releases the lock,
    // so the last check succeeds again.
    const int holder = ::open(QFile::encodeName(path("plan.vdf")).constData(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    const ErrorResult locked = CanOpenForAppend(path("plan.vdf"));
    EXPECT_FALSE(locked.ok());
    EXPECT_EQ(locked.ErrorText, "The file is locked.");
    ::close(holder);
    EXPECT_TRUE(CanOpenForAppend(path("plan.vdf")).ok());
}

TEST_F(FileIOFolder, DeleteFileProcedureDeletesMatchingFilesOnly)
{
    // A pattern that matches nothing, or a single missing file, counts as success; "*.kvc" removes
    // both a.kvc and B.KVC, so matching ignores case.
    EXPECT_TRUE(DeleteFileProcedure(path("*.pdf")).ok()); // nothing matches: success
    EXPECT_TRUE(DeleteFileProcedure(path("missing.vdf")).ok());
    EXPECT_TRUE(DeleteFileProcedure(path("*.kvc")).ok());
    EXPECT_EQ(names(), QStringList({"Sub", "c.kvi", "notes.txt", "plan.vdf"}));
    EXPECT_TRUE(DeleteFileProcedure(" " + path("plan.vdf") + " ").ok());
    EXPECT_FALSE(QFile::exists(path("plan.vdf")));
    EXPECT_TRUE(DeleteFileProcedure(path("*.*")).ok());
    EXPECT_EQ(names(), QStringList({"Sub"})); // folders are never deleted as files

    // A folder named directly is refused with EISDIR and stays in place.
    const ErrorResult folder = DeleteFileProcedure(path("Sub"));
    EXPECT_EQ(folder.ErrorNumber, EISDIR);
    EXPECT_TRUE(IsFolder(path("Sub")));
}

TEST(FileIO, DeleteFileProcedureReturnsTheSystemError)
{
    // A file that even the administrator cannot delete.
    if (!QFile::exists("/proc/version"))
        GTEST_SKIP() << "no /proc";
    // /proc/version cannot be removed even by root, and the result carries the system's own error
    // number with the matching text.
    const ErrorResult result = DeleteFileProcedure("/proc/version");
    EXPECT_FALSE(result.ok());
    EXPECT_GT(result.ErrorNumber, 0);
    EXPECT_EQ(result.ErrorText, GetWin32ErrorText(result.ErrorNumber));
}

TEST_F(FileIOFolder, RenameNeverReplacesATarget)
{
    // A rename can move a file into another folder.
    EXPECT_TRUE(RenameFile(path("plan.vdf"), path("Sub/moved.vdf")).ok());
    EXPECT_EQ(ReadBytes(path("Sub/moved.vdf")), "plan.vdf");
    EXPECT_FALSE(QFile::exists(path("plan.vdf")));

    // An existing target gives EEXIST, and both files keep their bytes.
    const ErrorResult taken = RenameFile(path("a.kvc"), path("c.kvi"));
    EXPECT_EQ(taken.ErrorNumber, EEXIST);
    EXPECT_EQ(ReadBytes(path("a.kvc")), "a.kvc");
    EXPECT_EQ(ReadBytes(path("c.kvi")), "c.kvi");

    EXPECT_EQ(RenameFile(path("missing"), path("other")).ErrorNumber, ENOENT);
}

TEST_F(FileIOFolder, CopyReplacesTheTargetOrLeavesItUntouched)
{
    EXPECT_TRUE(CopyOneFile(path("plan.vdf"), path("Sub/copy.vdf")).ok());
    EXPECT_EQ(ReadBytes(path("Sub/copy.vdf")), "plan.vdf");
    // A second copy replaces the target's contents.
    EXPECT_TRUE(CopyOneFile(path("notes.txt"), path("Sub/copy.vdf")).ok());
    EXPECT_EQ(ReadBytes(path("Sub/copy.vdf")), "notes.txt");

    // Failed copies: the old target stays byte for byte and no stray file is left.
    EXPECT_EQ(CopyOneFile(path("missing"), path("Sub/copy.vdf")).ErrorNumber, ENOENT);
    EXPECT_EQ(CopyOneFile(path("Sub"), path("Sub/copy.vdf")).ErrorNumber, EISDIR);
    EXPECT_EQ(ReadBytes(path("Sub/copy.vdf")), "notes.txt");
    // The listing proves that the failed copies left no temporary file in Sub.
    EXPECT_EQ(QDir(path("Sub")).entryList(QDir::Files | QDir::Hidden), QStringList({"copy.vdf"}));

    EXPECT_FALSE(CopyOneFile(path("plan.vdf"), path("nowhere/copy.vdf")).ok());
}

TEST_F(FileIOFolder, FailedSaveKeepsTheOldFile)
{
    const QByteArray old("old contents\r\nsecond line\r\n");
    WriteBytes(path("data.dat"), old);
    // The writer writes part of the data and then fails, yet the target keeps its old bytes, and
    // the writer's number and text come back unchanged.
    const ErrorResult failed = SaveFileAtomically(path("data.dat"), [](QIODevice &device) {
        device.write("half of the new con");
        return ErrorResult::failure(28, "No space left on device");
    });
    EXPECT_EQ(failed.ErrorNumber, 28);
    EXPECT_EQ(ReadBytes(path("data.dat")), old);
    // No file whose name extends data.dat with a further dot-part may remain.
    EXPECT_FALSE(names().join(',').contains(".dat.")) << names().join(',').toStdString();

    EXPECT_TRUE(WriteFileAtomically(path("data.dat"), "new").ok());
    EXPECT_EQ(ReadBytes(path("data.dat")), "new");

    const ErrorResult noFolder = WriteFileAtomically(path("nowhere/data.dat"), "x");
    EXPECT_FALSE(noFolder.ok());
    EXPECT_FALSE(noFolder.ErrorText.isEmpty());
}

TEST_F(FileIOFolder, CreateFolderMakesOneLevel)
{
    // A second call on an existing folder succeeds; a file in the way gives EEXIST and an empty
    // path ENOENT.
    EXPECT_TRUE(CreateFolderIfMissing(path("New")).ok());
    EXPECT_TRUE(IsFolder(path("New")));
    EXPECT_TRUE(CreateFolderIfMissing(path("New")).ok());
    EXPECT_EQ(CreateFolderIfMissing(path("plan.vdf")).ErrorNumber, EEXIST);
    EXPECT_EQ(CreateFolderIfMissing("").ErrorNumber, ENOENT);

    cFileIO io;
    QString description;
    // CreateFolder returns the error number and fills in the description, makes only one level,
    // and creates nothing when the parent is missing.
    EXPECT_EQ(io.CreateFolder(path("Other"), description), 0);
    EXPECT_TRUE(description.isEmpty());
    EXPECT_EQ(io.CreateFolder(path("Missing/Deeper"), description), ENOENT);
    EXPECT_FALSE(description.isEmpty());
    EXPECT_FALSE(IsFolder(path("Missing")));
}

TEST_F(FileIOFolder, UniqueNamesAreFreeAndShaped)
{
    // A folder that does not exist gives an empty name.
    EXPECT_EQ(UniqueFileName(path("missing"), ".tmp"), "");

    // Occupy the next ticks: the names handed out must skip them.
    const int64_t tick = NextUniqueTick();
    QSet<QString> taken;
    for (int64_t t = tick + 1; t <= tick + 20; ++t) {
        const QString name = QString::number(t) + ".tmp";
        WriteBytes(path(name), "x");
        taken.insert(name);
    }
    const QString first = UniqueFileName(dir.path(), ".tmp");
    const QString second = UniqueFileName(dir.path(), ".tmp");
    EXPECT_TRUE(QRegularExpression("^\\d+\\.tmp$").match(first).hasMatch()) << first.toStdString();
    EXPECT_NE(first, second);
    EXPECT_FALSE(taken.contains(first));
    EXPECT_FALSE(QFile::exists(path(first)));

    int asked = 0;
    // The predicate reports a candidate as taken while it returns true; it does so three times, so
    // the fourth candidate is returned. The extension and prefix are trimmed, and the prefix goes
    // before the digits.
    const QString image = GetUniqueTempName([&asked](const QString &) { return ++asked <= 3; },
                                            " png ", " img ", dir.path());
    EXPECT_EQ(asked, 4);
    EXPECT_TRUE(QRegularExpression("^img\\d+\\.png$").match(image).hasMatch())
        << image.toStdString();
    EXPECT_TRUE(
        QRegularExpression("^\\d+\\.bmp$").match(GetUniqueTempName({}, "bmp", "", "")).hasMatch());
}

TEST(FileIO, ErrorTexts)
{
    // 0 gives "", and unknown or negative codes give the unspecified text; the leading blank in
    // the text for 10 is part of the expected value.
    const std::pair<int32_t, QString> texts[] = {
        {0, ""},
        {2, "The file could not be found."},
        {10, " There was a hardware error."},
        {26, "The file is locked for writing and cannot be read."},
        {7, "An unspecified error occurred."},
        {-1, "An unspecified error occurred."},
    };
    for (const auto &[code, text] : texts)
        EXPECT_EQ(GetFileErrorText(code), text) << code;
    const QString system = GetWin32ErrorText(ENOENT);
    EXPECT_FALSE(system.isEmpty());
    // The system text is at most 255 characters.
    EXPECT_LE(system.size(), 255);
}

TEST(FileIO, PathPartsOfcFileIO)
{
    cFileIO io;
    struct Case
    {
        QString path, fileName, extension, baseName, parent;
    };
    // The path is trimmed, and so are the blanks around its folder parts. The extension follows
    // the last dot of the name only, so "/my.dir/file" has none. A dot file has an empty base, a
    // trailing dot gives an empty extension, "/" has no parent and a bare name has an empty
    // parent.
    const Case cases[] = {
        {"", "", "", "", ""},
        {"/srv/share/a.txt", "a.txt", "txt", "a", "/srv/share"},
        {"/Plans/site.vdf", "site.vdf", "vdf", "site", "/Plans"},
        {"/site.vdf", "site.vdf", "vdf", "site", "/"},
        {"/Plans/", "", "", "", "/"},
        {"/", "", "", "", ""},
        {"site.vdf", "site.vdf", "vdf", "site", ""},
        {"/my.dir/file", "file", "", "file", "/my.dir"},
        {"/p/plan.backup.vdf", "plan.backup.vdf", "vdf", "plan.backup", "/p"},
        {"/p/name.", "name.", "", "name", "/p"},
        {"/p/.profile", ".profile", "profile", "", "/p"},
        {"/ a /b.txt ", "b.txt", "txt", "b", "/a"},
        {"rel/dir/f.vdf", "f.vdf", "vdf", "f", "rel/dir"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(io.GetFileName(c.path), c.fileName);
        EXPECT_EQ(io.GetExtension(c.path), c.extension);
        EXPECT_EQ(io.GetBaseName(c.path), c.baseName);
        EXPECT_EQ(io.GetParentFolderName(c.path), c.parent);
    }
}

TEST_F(FileIOFolder, FolderContentsFollowPatternsAndKind)
{
    cFileIO io;
    QStringList list{""};
    // Patterns are split on commas with optional blanks and match regardless of case; names are
    // appended after the existing entries and the count covers only the names added. A fifth
    // argument of 1 lists folders instead of files.
    EXPECT_EQ(io.GetFolderContents(dir.path(), "*.kvc, *.kvi", 0, list, 0), 3);
    EXPECT_EQ(list, QStringList({"", "a.kvc", "B.KVC", "c.kvi"}));

    list = {""};
    EXPECT_EQ(io.GetFolderContents(dir.path(), "*.*", 0, list, 1), 1);
    EXPECT_EQ(list, QStringList({"", "Sub"}));

    list = {""};
    EXPECT_EQ(io.GetFolderContents(dir.path(), "*.kvc,a*", 0, list, 0), 3);
    EXPECT_EQ(list.count("a.kvc"), 2); // a name matching two patterns comes twice

    list = {"", "kept"};
    // A missing folder returns 1 and leaves the list as it was.
    EXPECT_EQ(io.GetFolderContents(path("missing"), "*.*", 0, list, 0), 1);
    EXPECT_EQ(list, QStringList({"", "kept"}));

    list = {};
    // An empty list first gets "" at index 0; a fourth argument of 1 makes each entry a
    // comma-separated line with the name first.
    EXPECT_EQ(io.GetFolderContents(dir.path(), "plan.vdf", 1, list, 0), 1);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], "");
    const QStringList columns = list[1].split(',');
    EXPECT_GE(columns.size(), 4);
    EXPECT_EQ(columns[0], "plan.vdf");
}

} // namespace

namespace {

TEST_F(FileIOFolder, TextFilesAreOneByteWithCrLfAndAcceptLf)
{
    // ² and € have the single Windows-1252 bytes 0xB2 and 0x80, and lines end in CR LF; the
    // literal is split after \xFF because b would otherwise be read as a further hex digit.
    const QStringList lines{QString::fromUtf8("Wire 12/2,MM²,€ 3"), "", "a" + Chr(255) + "b"};
    ASSERT_TRUE(WriteTextFileLines(path("items.csv"), lines).ok());
    EXPECT_EQ(ReadBytes(path("items.csv")), QByteArray("Wire 12/2,MM\xB2,\x80 3\r\n\r\na\xFF"
                                                       "b\r\n"));
    QStringList read;
    ASSERT_TRUE(ReadTextFileLines(path("items.csv"), read).ok());
    EXPECT_EQ(read, lines);

    // Reading accepts a bare LF and a last line with no terminator.
    WriteBytes(path("unix.txt"), "one\ntwo\r\nthree");
    ASSERT_TRUE(ReadTextFileLines(path("unix.txt"), read).ok());
    EXPECT_EQ(read, QStringList({"one", "two", "three"}));

    // A character the file cannot hold refuses the save; the old file stays.
    const ErrorResult refused = WriteTextFileLines(path("unix.txt"), {QString::fromUtf8("中")});
    EXPECT_EQ(refused.ErrorNumber, ErrorCode::BadInput);
    EXPECT_EQ(ReadBytes(path("unix.txt")), "one\ntwo\r\nthree");

    // A failed read leaves the output list empty instead of keeping the lines from the previous
    // read.
    EXPECT_FALSE(ReadTextFileLines(path("missing.txt"), read).ok());
    EXPECT_TRUE(read.isEmpty());
}

} // namespace
