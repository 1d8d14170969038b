// Sub-category name files, and renaming or deleting a sub category with the files, quick links
// and project items that hang on it.
#include "inventory/inventoryfiles.h"
#include "inventory/inventorylists.h"
#include "inventory/inventorytestutil.h"
#include "inventory/itemfilesearch.h"
#include "inventory/projectinventory.h"
#include "inventory/subcategories.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

using namespace inventorytest;

namespace {

// Builds a name-file image the way the tests expect one: each name is padded with spaces to
// CategoryNameWidth, converted to Latin-1 and appended with no separator. So {"Recessed", "Track"}
// gives two fixed-width slots, 2 * CategoryNameWidth bytes in all.
QByteArray Names(const QStringList &names)
{
    QByteArray bytes;
    for (const QString &n : names)
        bytes += n.leftJustified(CategoryNameWidth, u' ').toLatin1();
    return bytes;
}

// Builds an item-file image of one InventoryRecordSize record per name, in the order given. Record
// numbers count from 1 in that order: the search test finds "Can 6" as record 1 of
// LIGHTS_RECESSED.kvi.
QByteArray Items(const QStringList &names)
{
    QByteArray bytes;
    for (const QString &n : names) {
        const InventoryRecord r = MakeRecord(25, n);
        bytes.append(RecordBytes(r), InventoryRecordSize);
    }
    return bytes;
}

// Each pair is a target file name and a record number. The record is copied raw,
// QuickLinkRecordSize bytes of the struct, the same way LinkTargets reads it back. The fixture's
// {"", -1} entry reads back as "-", a divider.
QByteArray Links(const QVector<std::pair<QString, int32_t>> &links)
{
    QByteArray bytes;
    for (const auto &[target, n] : links) {
        QuickLinkRecord r;
        r.SetText(QStringLiteral("link to ") + target);
        r.SetTarget(target);
        r.LinkRecordNumber = n;
        bytes.append(reinterpret_cast<const char *>(&r), QuickLinkRecordSize);
    }
    return bytes;
}

// Only whole records are decoded: the loop stops before any trailing bytes shorter than
// QuickLinkRecordSize. Dividers become "-" so tests can check that they keep their place among the
// targets.
QStringList LinkTargets(const QString &path)
{
    const QByteArray bytes = ReadBytes(path);
    QStringList targets;
    for (qsizetype i = 0; i + QuickLinkRecordSize <= bytes.size(); i += QuickLinkRecordSize) {
        QuickLinkRecord r;
        std::memcpy(static_cast<void *>(&r), bytes.constData() + i, QuickLinkRecordSize);
        targets.append(r.IsDivider() ? QStringLiteral("-") : r.Target());
    }
    return targets;
}

// Lists only plain files, sorted by name, so whole-folder comparisons do not depend on directory
// order and skip folders such as Temp.
QStringList Files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Lights > Recessed > Halo and Lights > Track, with items and links into each.
struct LightsFixture : DatabaseFolderFixture
{
    // Writes one name file per level that has children (.kvc) and item files (.kvi), with each
    // path joined by '_' in upper case. The last link's target is in lower case, so the rename
    // test also shows that targets are matched without regard to case.
    LightsFixture()
    {
        WriteBytes(Path("LIGHTS.kvc"), Names({"Recessed", "Track"}));
        WriteBytes(Path("LIGHTS_RECESSED.kvc"), Names({"Halo"}));
        WriteBytes(Path("LIGHTS_RECESSED.kvi"), Items({"Can 6", "Can 4"}));
        WriteBytes(Path("LIGHTS_RECESSED_HALO.kvi"), Items({"Halo 6"}));
        WriteBytes(Path("LIGHTS_TRACK.kvi"), Items({"Track head"}));
        WriteBytes(Path("QuickLink.dat"), Links({{"LIGHTS_RECESSED.kvi", 2},
                                                 {"", -1},
                                                 {"LIGHTS_TRACK.kvi", 1},
                                                 {"lights_recessed_halo.kvi", 1}}));
    }
};

} // namespace

TEST(SubCategories, NameFilesAreReadInFolderOrder)
{
    LightsFixture db;
    // A third name file, so the test can show that files come back in file-name order: LIGHTS,
    // LIGHTS_PENDANT, LIGHTS_RECESSED.
    WriteBytes(db.Path("LIGHTS_PENDANT.kvc"), Names({"Globe"}));
    const QVector<SubCategoryFile> files = ReadSubCategoryFiles(db.Folder());
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].Path, QStringList({"LIGHTS"}));
    EXPECT_EQ(files[0].Names, QStringList({"Recessed", "Track"}));
    // Path holds the segments of the file name split at '_'.
    EXPECT_EQ(files[1].Path, QStringList({"LIGHTS", "PENDANT"}));
    EXPECT_EQ(files[2].Names, QStringList({"Halo"}));

    bool duplicate = false;
    // The parent is given as "Lights" and still finds LIGHTS.kvc. The padded name is trimmed
    // before it is stored, as the final bytes show "Spot".
    ASSERT_TRUE(AddSubCategoryName(db.Folder(), {"Lights"}, "  Spot ", duplicate).ok());
    EXPECT_FALSE(duplicate);
    // "TRACK" matches the stored "Track" without regard to case. The call still succeeds but sets
    // duplicate and appends nothing, so the file ends with only three names.
    ASSERT_TRUE(AddSubCategoryName(db.Folder(), {"Lights"}, "TRACK", duplicate).ok());
    EXPECT_TRUE(duplicate);
    EXPECT_EQ(ReadBytes(db.Path("LIGHTS.kvc")), Names({"Recessed", "Track", "Spot"}));
}

TEST(SubCategories, RenameMovesEveryFileLinkAndProjectItem)
{
    LightsFixture db;
    // The project inventory is global state. It is cleared before the test and again on every
    // exit, including an early return from a failed ASSERT, so no other test sees this item.
    testsupport::ScopeExit clear([] { ClearProjectInventory(); });
    ClearProjectInventory();
    ProjectItem used = RecordToProjectItem(MakeRecord(25, "Halo 6"), "LIGHTS_RECESSED_HALO.kvi");
    AppendProjectItem(used);
    // Saved so the test can show that the moved file keeps its contents byte for byte.
    const QByteArray halo = ReadBytes(db.Path("LIGHTS_RECESSED_HALO.kvi"));

    // The new name is used as typed, "Can", while the unchanged segments stay upper case. Files
    // below the renamed level (…_HALO) move with it.
    ASSERT_TRUE(RenameSubCategoryFiles(db.Folder(), {"Lights", "Recessed"}, "Can").ok());
    EXPECT_EQ(Files(db.Folder()),
              QStringList({"LIGHTS.kvc", "LIGHTS_Can.kvc", "LIGHTS_Can.kvi", "LIGHTS_Can_HALO.kvi",
                           "LIGHTS_TRACK.kvi", "QuickLink.dat"}));
    EXPECT_EQ(ReadBytes(db.Path("LIGHTS_Can_HALO.kvi")), halo);
    EXPECT_EQ(ReadBytes(db.Path("LIGHTS.kvc")), Names({"Can", "Track"}));
    EXPECT_EQ(LinkTargets(db.Path("QuickLink.dat")),
              QStringList({"LIGHTS_Can.kvi", "-", "LIGHTS_TRACK.kvi", "LIGHTS_Can_HALO.kvi"}));
    // Index 1 is the single item appended above. Project items that name a moved file follow it.
    EXPECT_EQ(FixedText(ProjectInventory()[1].DataFileName), QStringLiteral("LIGHTS_Can_HALO.kvi"));

    // A change of letter case only goes through; the file found again in any case.
    ASSERT_TRUE(RenameSubCategoryFiles(db.Folder(), {"Lights", "CAN"}, "CAN").ok());
    EXPECT_TRUE(QFile::exists(db.Path("LIGHTS_CAN.kvi")));
    EXPECT_EQ(ReadBytes(db.Path("LIGHTS.kvc")), Names({"CAN", "Track"}));
}

TEST(SubCategories, RenameThatCannotFinishChangesNothing)
{
    LightsFixture db;
    const QStringList before = Files(db.Folder());
    const QByteArray links = ReadBytes(db.Path("QuickLink.dat"));

    // A stray file already holds one of the new names: refused before anything moves.
    WriteBytes(db.Path("lights_spot_halo.kvi"), Items({"Stray"}));
    const ErrorResult clash = RenameSubCategoryFiles(db.Folder(), {"Lights", "Recessed"}, "Spot");
    EXPECT_FALSE(clash.ok());
    EXPECT_TRUE(clash.ErrorText.contains("lights_spot_halo.kvi"));
    QFile::remove(db.Path("lights_spot_halo.kvi"));
    EXPECT_EQ(Files(db.Folder()), before);

    // The parent's name file cannot be written (the disk is full): the moved files go back
    // under their old names.
    {
        // While this limit is in force the rename has to fail. Afterwards, both the file list and
        // QuickLink.dat must match the snapshots taken before it.
        testsupport::ScopedFileSizeLimit full(10);
        EXPECT_FALSE(RenameSubCategoryFiles(db.Folder(), {"Lights", "Recessed"}, "Can").ok());
    }
    EXPECT_EQ(Files(db.Folder()), before);
    EXPECT_EQ(ReadBytes(db.Path("QuickLink.dat")), links);
}

TEST(SubCategories, DeleteTakesTheSubtreeAndItsLinks)
{
    LightsFixture db;
    QVector<int32_t> removed;
    // removed receives the positions of the deleted quick links: 1 and 4, the links into RECESSED
    // and RECESSED_HALO. The divider and the TRACK link stay.
    ASSERT_TRUE(DeleteSubCategoryFiles(db.Folder(), {"Lights", "Recessed"}, &removed).ok());
    EXPECT_EQ(Files(db.Folder()), QStringList({"LIGHTS.kvc", "LIGHTS_TRACK.kvi", "QuickLink.dat"}));
    EXPECT_EQ(ReadBytes(db.Path("LIGHTS.kvc")), Names({"Track"}));
    EXPECT_EQ(LinkTargets(db.Path("QuickLink.dat")), QStringList({"-", "LIGHTS_TRACK.kvi"}));
    EXPECT_EQ(removed, QVector<int32_t>({1, 4}));
    // Files are moved through a Temp folder on the way out, and that folder must be left empty
    // after a delete succeeds.
    EXPECT_TRUE(QDir(db.Path("Temp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // A failure after the files were moved aside puts them back.
    WriteBytes(db.Path("LIGHTS_TRACK.kvc"), Names({"Spot"}));
    testsupport::ScopedFileSizeLimit full(10);
    // The removed argument can be left out.
    EXPECT_FALSE(DeleteSubCategoryFiles(db.Folder(), {"Lights", "Track"}).ok());
    EXPECT_TRUE(QFile::exists(db.Path("LIGHTS_TRACK.kvi")));
    EXPECT_TRUE(QFile::exists(db.Path("LIGHTS_TRACK.kvc")));
}

TEST(SubCategories, NamesThatCouldLeaveTheFolderAreRefusedAndNothingIsWritten)
{
    LightsFixture db;
    QDir().mkpath(db.Home() + QStringLiteral("/outside")); // where an escaping path would land
    // Records every entry under Home, including the "outside" folder and hidden files, with its
    // size, then sorts the list. Any file that is created, removed or resized anywhere shows up as
    // a difference.
    const auto snapshot = [&db] {
        QStringList all;
        QDirIterator it(db.Home(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            all << path + u'=' + QString::number(QFileInfo(path).size());
        }
        all.sort();
        return all;
    };
    const QStringList before = snapshot();
    const QByteArray names = ReadBytes(db.Path("LIGHTS.kvc"));
    // Covers path separators and climbs, control characters, a leading dot, '_' (the segment
    // separator in file names), punctuation, empty and blank names, DEL, and a name refused only
    // for its length.
    const char *const refused[] = {"a/../../../outside/pwn",
                                   "../x",
                                   "..",
                                   "a/b",
                                   "a\\b",
                                   "two\nlines",
                                   "tab\there",
                                   ".hidden",
                                   "up..here",
                                   "a_b",
                                   "x;y",
                                   "x,y",
                                   "what?",
                                   "",
                                   "   ",
                                   "\x7f",
                                   "1234567890123456789012345678901"};
    for (const char *name : refused) {
        SCOPED_TRACE(name);
        const QString n = QString::fromLatin1(name);
        // CheckSubCategoryName returns the error text, and an empty result means the name is
        // accepted.
        EXPECT_TRUE(CheckSubCategoryName(n).contains("cannot be used for a sub category"));
        bool duplicate = false;
        const ErrorResult added = AddSubCategoryName(db.Folder(), {"Lights"}, n, duplicate);
        EXPECT_FALSE(added.ok());
        EXPECT_TRUE(added.ErrorText.contains("cannot be used for a sub category"));
        EXPECT_FALSE(duplicate);
        const ErrorResult renamed = RenameSubCategoryFiles(db.Folder(), {"Lights", "Recessed"}, n);
        EXPECT_TRUE(renamed.ErrorText.contains("cannot be used for a sub category"));
        // A path holding the name (from a damaged name file) is refused as well.
        if (CheckInventoryName(n) == InventoryNameFault::None)
            continue; // refused only for its length, which a path does not limit
        EXPECT_FALSE(AddSubCategoryName(db.Folder(), {"Lights", n}, "Spot", duplicate).ok());
        EXPECT_FALSE(RenameSubCategoryFiles(db.Folder(), {"Lights", n}, "Spot").ok());
        EXPECT_FALSE(DeleteSubCategoryFiles(db.Folder(), {"Lights", n}).ok());
    }
    // A character stored as "?" in a name file would not read back as typed.
    EXPECT_FALSE(CheckSubCategoryName(QStringLiteral("Ω Lamps")).isEmpty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(ReadBytes(db.Path("LIGHTS.kvc")), names);

    // Names a user types every day still go through.
    for (const char *name : {"Spot 6\xe9", "GFCI (Kitchen) #2", "Can-6 & Trim", "A.B"}) {
        SCOPED_TRACE(name);
        bool duplicate = false;
        EXPECT_TRUE(CheckSubCategoryName(QString::fromLatin1(name)).isEmpty());
        EXPECT_TRUE(
            AddSubCategoryName(db.Folder(), {"Lights"}, QString::fromLatin1(name), duplicate).ok());
    }
}

TEST(SubCategories, SearchRunsInSlicesAcrossFiles)
{
    LightsFixture db;
    // Matches records whose text contains "6": "Can 6" and "Halo 6", but not "Can 4" or "Track
    // head".
    InventoryFileSearch search(db.Folder(), "6");
    QVector<SearchHit> hits;
    int32_t steps = 0;
    // Step is asked to examine one record per call and returns false once every file is done. Hits
    // build up across calls.
    while (search.Step(1, hits))
        ++steps;
    EXPECT_GE(steps, 3); // one record a slice
    ASSERT_EQ(hits.size(), 2);
    // Files are searched in name order, so the RECESSED hit comes before RECESSED_HALO.
    EXPECT_EQ(hits[0].Link.FileName, QStringLiteral("LIGHTS_RECESSED.kvi"));
    EXPECT_EQ(hits[0].Link.RecordNumber, 1);
    EXPECT_EQ(hits[1].Link.FileName, QStringLiteral("LIGHTS_RECESSED_HALO.kvi"));
    EXPECT_TRUE(hits[1].Text.startsWith("LIGHTS - Halo 6"));
}
