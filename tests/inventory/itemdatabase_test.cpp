// The item file with its quick links and the inventory groups, changed without a window: links
// that keep pointing at the same items after a duplicate or a delete, files that cannot be opened
// or written left as they were, and the group commands' name checks and item changes.
#include "inventory/inventorygroups.h"
#include "inventory/itemdatabase.h"
#include "inventorytestutil.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace inventorytest;

// Lets googletest print QString values in failed expectations, since googletest uses a PrintTo
// overload declared for the value's type.
void PrintTo(const QString &text, std::ostream *out);

namespace {

const QString Lights = QStringLiteral("LIGHTS_CAN.kvi");
const QString Wire = QStringLiteral("WIRE.kvi");

// One type 36 item record as file bytes, taken at exactly InventoryRecordSize, so joining several
// gives an item file whose records are numbered from 1 in order.
QByteArray Item(const QString &name, int32_t id)
{
    return QByteArray(RecordBytes(MakeRecord(36, name, id)), InventoryRecordSize);
}

// A Database folder with three lights (ids 4, 7, 9) and links to each of them, a divider, a link
// into another file and a second link to the middle light.
class ItemDatabaseFiles : public ::testing::Test
{
protected:
    DatabaseFolderFixture db;

    void SetUp() override
    {
        // Record 1 is id 4, record 2 is id 7 and record 3 is id 9; the tests below refer to
        // records by these numbers.
        WriteBytes(db.Path(Lights), Item("Can A", 4) + Item("Can B", 7) + Item("Can C", 9));
        // Links 1, 2, 5 and 6 point into the lights, link 3 has no target and -1 as its number,
        // and link 4 names record 2 of WIRE.kvi, which must not follow changes to the lights.
        WriteBytes(db.Path(QStringLiteral("QuickLink.dat")),
                   Link("A", Lights, 1) + Link("B", Lights, 2) + Link("Tools", QString(), -1) +
                       Link("W", Wire, 2) + Link("C", Lights, 3) + Link("B again", Lights, 2));
    }

    // "name#id" of every record of the lights.
    QStringList Items() const
    {
        QStringList out;
        QFile f(db.Path(Lights));
        QVector<InventoryRecord> records;
        if (f.open(QIODevice::ReadOnly) && ReadAllInventoryRecords(f, records).ok())
            for (const InventoryRecord &r : records)
                out.append(FixedText(r.Name) + u'#' + QString::number(r.RecordId));
        return out;
    }

    // "text>n" of every link.
    QStringList Links() const
    {
        QStringList out;
        QFile f(db.Path(QStringLiteral("QuickLink.dat")));
        QVector<QuickLinkRecord> links;
        if (f.open(QIODevice::ReadOnly) && ReadAllQuickLinks(f, links).ok())
            for (const QuickLinkRecord &l : links)
                out.append(l.Text() + u'>' + QString::number(l.LinkRecordNumber));
        return out;
    }

    ItemDatabase Opened()
    {
        ItemDatabase items(db.Folder(), Lights);
        ItemDatabase::Part failed{};
        EXPECT_TRUE(items.Open(failed).ok());
        return items;
    }
};

} // namespace

TEST_F(ItemDatabaseFiles, DuplicateGivesTheCopyANewIdAndTheLinksFollowTheirItems)
{
    ItemDatabase items = Opened();
    bool inserted = false;
    // Duplicating record 2 (Can B, id 7) inserts the copy right after it as record 3 with id 10,
    // one above the highest id 9, and pushes Can C to record 4.
    ASSERT_TRUE(items.DuplicateItem(2, inserted).ok());
    EXPECT_TRUE(inserted);
    items.Close();
    EXPECT_EQ(Items(), QStringList({"Can A#4", "Can B#7", "Can B#10", "Can C#9"}));
    // Only the links into the lights behind record 2 move; the other file's and the divider stay.
    EXPECT_EQ(Links(), QStringList({"A>1", "B>2", "Tools>-1", "W>2", "C>4", "B again>2"}));
}

TEST_F(ItemDatabaseFiles, DeleteTakesEveryLinkToTheItemAndMovesTheOnesBehind)
{
    ItemDatabase items = Opened();
    QList<int32_t> removed;
    ErrorResult links;
    // Deleting record 2 (id 7) takes out both links to it, "B" and "B again", and renumbers "C"
    // from 3 to 2.
    ASSERT_TRUE(items.DeleteItem(2, removed, links).ok());
    EXPECT_TRUE(links.ok());
    items.Close();
    EXPECT_EQ(Items(), QStringList({"Can A#4", "Can C#9"}));
    EXPECT_EQ(Links(), QStringList({"A>1", "Tools>-1", "W>2", "C>2"}));
    // Each number as it was when its link went: record 2, then the last one (6, now 5).
    EXPECT_EQ(removed, QList<int32_t>({2, 5}));

    // A record that is not there is refused and changes nothing.
    const QByteArray before = ReadBytes(db.Path(Lights));
    items = Opened();
    EXPECT_FALSE(items.DeleteItem(7, removed, links).ok());
    // The list is emptied even though the call fails, so it holds none of the numbers from the
    // earlier delete.
    EXPECT_TRUE(removed.isEmpty());
    items.Close();
    EXPECT_EQ(ReadBytes(db.Path(Lights)), before);
}

TEST_F(ItemDatabaseFiles, OpenSaysWhichFileDidNotOpen)
{
    struct Case
    {
        const char *what;
        std::function<void()> spoil;
        ItemDatabase::Part failed;
    } cases[] = {
        {"item file missing", [&] { QFile::remove(db.Path(Lights)); }, ItemDatabase::Part::Items},
        {"item file is a folder",
         [&] {
             QFile::remove(db.Path(Lights));
             // A folder under the file's name leaves a path that exists but cannot be opened as a
             // file.
             QDir().mkpath(db.Path(Lights));
         },
         ItemDatabase::Part::Items},
        {"quick links are a folder",
         [&] {
             QFile::remove(db.Path(QStringLiteral("QuickLink.dat")));
             QDir().mkpath(db.Path(QStringLiteral("QuickLink.dat")));
         },
         ItemDatabase::Part::QuickLinks},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp already ran once before the test body; calling it again writes both files anew for
        // each case, undoing what the previous case spoiled.
        SetUp();
        c.spoil();
        ItemDatabase items(db.Folder(), Lights);
        ItemDatabase::Part failed{};
        const ErrorResult r = items.Open(failed);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.ErrorText.isEmpty());
        EXPECT_EQ(failed, c.failed);
        // Nothing can be changed through what did not open.
        bool inserted = true;
        // inserted starts true so the check shows that a failed DuplicateItem sets it false rather
        // than leaving it alone.
        EXPECT_FALSE(items.DuplicateItem(1, inserted).ok());
        EXPECT_FALSE(inserted);
        // Removes the folders the spoiling made, so the next SetUp can write plain files at those
        // paths again.
        QDir(db.Path(Lights)).removeRecursively();
        QDir(db.Path(QStringLiteral("QuickLink.dat"))).removeRecursively();
    }
}

TEST_F(ItemDatabaseFiles, AFullDiskLeavesBothFilesAsTheyWere)
{
    const QByteArray items = ReadBytes(db.Path(Lights));
    const QByteArray links = ReadBytes(db.Path(QStringLiteral("QuickLink.dat")));
    {
        ItemDatabase database = Opened();
        // Under this limit every change below must fail, the delete included; the block closes the
        // database before both files are read again and compared with the bytes taken above.
        testsupport::ScopedFileSizeLimit full(10);
        bool inserted = true;
        EXPECT_FALSE(database.DuplicateItem(1, inserted).ok());
        EXPECT_FALSE(inserted);
        QList<int32_t> removed;
        ErrorResult linkResult;
        EXPECT_FALSE(database.DeleteItem(1, removed, linkResult).ok());
        ProjectItem item = RecordToProjectItem(MakeRecord(36, QStringLiteral("New"), 0), Lights);
        RecordIdPool pool;
        EXPECT_FALSE(database.AddItem(item, pool).ok());
    }
    EXPECT_EQ(ReadBytes(db.Path(Lights)), items);
    EXPECT_EQ(ReadBytes(db.Path(QStringLiteral("QuickLink.dat"))), links);
}

TEST_F(ItemDatabaseFiles, AddAppendsAndReplaceWritesOnlyTheRecordTheUserOpened)
{
    // The lights are never opened here: AddItem and ReplaceItem work on a database that only holds
    // the folder and the file name.
    ItemDatabase lights(db.Folder(), Lights);
    RecordIdPool pool;
    // The pool holds every id already in the lights plus 0, and the appended item receives 10.
    pool.Add(QList<int32_t>{0, 4, 7, 9});
    ProjectItem item = RecordToProjectItem(MakeRecord(36, QStringLiteral("Can D"), 0), Lights);
    ASSERT_TRUE(lights.AddItem(item, pool).ok());
    EXPECT_EQ(item.RecordId, 10);

    ProjectItem edited = RecordToProjectItem(MakeRecord(36, QStringLiteral("Can B2"), 7), Lights);
    // Record 2 holds id 7, the same id as the edit, so it is replaced in place while the appended
    // Can D stays record 4.
    ASSERT_TRUE(lights.ReplaceItem(2, edited).ok());
    EXPECT_EQ(Items(), QStringList({"Can A#4", "Can B2#7", "Can C#9", "Can D#10"}));

    // Record 3 holds another item now (id 9): the edit of id 7 is refused there.
    const QByteArray before = ReadBytes(db.Path(Lights));
    const ErrorResult r = lights.ReplaceItem(3, edited);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.ErrorText,
              QStringLiteral("The record was changed or removed since it was opened."));
    EXPECT_EQ(ReadBytes(db.Path(Lights)), before);

    // A new file is made for the first item; a replace never makes one.
    ItemDatabase wire(db.Folder(), Wire);
    EXPECT_FALSE(wire.ReplaceItem(1, edited).ok());
    EXPECT_FALSE(QFileInfo::exists(db.Path(Wire)));
    ASSERT_TRUE(wire.AddItem(item, pool).ok());
    EXPECT_EQ(QFileInfo(db.Path(Wire)).size(), InventoryRecordSize);
}

TEST_F(ItemDatabaseFiles, QuickLinksInsertMoveRenameAndDelete)
{
    // An empty item file name: only the quick link file is opened and changed.
    ItemDatabase links(db.Folder(), QString());
    ASSERT_TRUE(links.OpenQuickLinks().ok());
    QuickLinkRecord divider;
    divider.SetText(QStringLiteral("Lamps"));
    divider.LinkRecordNumber = QuickLinkDivider;
    int32_t p = 1;
    ASSERT_TRUE(links.InsertQuickLink(p, divider).ok());
    ASSERT_TRUE(links.MoveQuickLink(1, 3).ok());
    ASSERT_TRUE(links.SetQuickLinkText(4, QStringLiteral("Tools and more")).ok());
    // After the insert there are seven links and link 7 is "B again"; once it is gone only six
    // remain, so the same delete is refused.
    ASSERT_TRUE(links.DeleteQuickLink(7).ok());
    EXPECT_FALSE(links.DeleteQuickLink(7).ok());
    links.Close();
    EXPECT_EQ(Links(), QStringList({"B>2", "Lamps>-1", "A>1", "Tools and more>-1", "W>2", "C>3"}));
}

namespace {

class InventoryGroupFiles : public ::testing::Test
{
protected:
    DatabaseFolderFixture db;
    // Declared after db because its initializer calls db.Home(); members are built in declaration
    // order, so the groups folder sits in the same temporary home for the test's lifetime.
    testsupport::ScopedOverride<QString> groups{Settings().InventoryGroupsFolder,
                                                db.Home() + QStringLiteral("/Inventory Groups")};

    static ProjectItem Light(const QString &name, int32_t id)
    {
        return RecordToProjectItem(MakeRecord(36, name, id), Lights);
    }
};

} // namespace

TEST_F(InventoryGroupFiles, NewNamesAreCheckedBeforeAnyFileIsWritten)
{
    // Kitchen exists first so that "kitchen " can hit the duplicate check: the name is compared
    // with the trailing blank dropped and letter case aside.
    ASSERT_TRUE(InventoryGroup::Create(QStringLiteral("Kitchen")).ok());
    const struct
    {
        const char *name;
        const char *message; // the start of it
    } refused[] = {
        {"  ", ""},
        {"a/b", ""},
        {"..", ""},
        {"kitchen ", "The inventory group 'kitchen' already exists. Please select another name."},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        const ErrorResult r = InventoryGroup::CheckNewName(QString::fromLatin1(c.name));
        EXPECT_EQ(r.ErrorNumber, ErrorCode::BadInput);
        EXPECT_FALSE(r.ErrorText.isEmpty());
        EXPECT_TRUE(r.ErrorText.startsWith(QString::fromLatin1(c.message)));
        EXPECT_FALSE(InventoryGroup::Create(QString::fromLatin1(c.name)).ok());
        EXPECT_FALSE(InventoryGroup(QStringLiteral("Kitchen")).CopyTo(c.name).ok());
        EXPECT_FALSE(InventoryGroup(QStringLiteral("Kitchen")).RenameTo(c.name).ok());
    }
    EXPECT_EQ(QDir(Settings().InventoryGroupsFolder).entryList(QDir::Files),
              QStringList({"Kitchen.dbg"}));
}

TEST_F(InventoryGroupFiles, CopyRenameAndRemoveWorkOnExactlyThatGroup)
{
    InventoryGroup kitchen(QStringLiteral("Kitchen"));
    // Items starts with two entries ahead of the added items, and AddItem's rows count from
    // Items[2], so the group holds three entries with Can B last.
    kitchen.Items.resize(2);
    kitchen.SetMainItem(Light(QStringLiteral("Can A"), 4));
    int32_t row = -1;
    ASSERT_TRUE(kitchen.AddItem(Light(QStringLiteral("Can B"), 7), row).ok());
    ASSERT_TRUE(kitchen.Write().ok());

    ASSERT_TRUE(kitchen.CopyTo(QStringLiteral("Bath")).ok());
    InventoryGroup bath(QStringLiteral("Bath"));
    ASSERT_TRUE(bath.Read().ok());
    ASSERT_EQ(bath.Items.size(), 3);
    EXPECT_EQ(FixedText(bath.Items[2].Name), QStringLiteral("Can B"));

    ASSERT_TRUE(bath.RenameTo(QStringLiteral("Hall")).ok());
    ASSERT_TRUE(InventoryGroup(QStringLiteral("hall")).Remove().ok()); // letter case aside
    // Removing a group that has no file still succeeds.
    EXPECT_TRUE(InventoryGroup(QStringLiteral("Gone")).Remove().ok());
    EXPECT_EQ(QDir(Settings().InventoryGroupsFolder).entryList(QDir::Files),
              QStringList({"Kitchen.dbg"}));

    // A group that cannot be read is not copied, and says so.
    WriteBytes(InventoryGroupPath(QStringLiteral("Broken")), QByteArray("not a group"));
    InventoryGroup broken(QStringLiteral("Broken"));
    const ErrorResult r = broken.Read();
    EXPECT_EQ(r.ErrorText, QStringLiteral("There was an error reading the inventory group file."));
    // A failed read leaves Items empty, and CopyTo then refuses without creating the target file.
    EXPECT_TRUE(broken.Items.isEmpty());
    EXPECT_FALSE(broken.CopyTo(QStringLiteral("Copy")).ok());
    EXPECT_FALSE(QFileInfo::exists(InventoryGroupPath(QStringLiteral("Copy"))));
}

TEST_F(InventoryGroupFiles, ItemsAddUpAndAFailedWriteKeepsTheFile)
{
    InventoryGroup group(QStringLiteral("Kitchen"));
    // ClearMainItem on a fresh group leaves no main item; added items still go from Items[2] on,
    // so the first row is 0.
    group.ClearMainItem();
    EXPECT_FALSE(group.HasMainItem());
    int32_t row = -1;
    ASSERT_TRUE(group.AddItem(Light(QStringLiteral("Can A"), 4), row).ok());
    EXPECT_EQ(row, 0);
    ASSERT_TRUE(group.AddItem(Light(QStringLiteral("Can B"), 7), row).ok());
    EXPECT_EQ(row, 1);
    // Adding an item already listed raises its quantity and returns its existing row instead of
    // adding an entry.
    ASSERT_TRUE(group.AddItem(Light(QStringLiteral("Can A"), 4), row).ok()); // one more of it
    EXPECT_EQ(row, 0);
    EXPECT_EQ(group.Items.size(), 4);
    EXPECT_EQ(group.Items[2].Quantity, 2);
    // Rows 5 and -1 are out of range and skipped; row 1 is Items[3], Can B.
    group.SetQuantity({1, 5, -1}, 6);
    EXPECT_EQ(group.Items[3].Quantity, 6);
    ASSERT_TRUE(group.Write().ok());
    const QByteArray saved = ReadBytes(InventoryGroupPath(QStringLiteral("Kitchen")));

    // Removing row 0 takes Can A out, returns the count removed, and moves Can B up to Items[2].
    EXPECT_EQ(group.RemoveRows({0}), 1);
    ASSERT_EQ(group.Items.size(), 3);
    EXPECT_EQ(FixedText(group.Items[2].Name), QStringLiteral("Can B"));
    {
        testsupport::ScopedFileSizeLimit full(10);
        const ErrorResult r = group.Write();
        EXPECT_EQ(r.ErrorText, QStringLiteral("An error occurred while trying to save the "
                                              "inventory group file. The file was not saved."));
    }
    EXPECT_EQ(ReadBytes(InventoryGroupPath(QStringLiteral("Kitchen"))), saved);

    // 999 additional items at the most; one more of an item already there still counts up.
    group.Items.resize(1001);
    for (qsizetype i = 3; i < group.Items.size(); ++i)
        group.Items[i] = Light(QString::number(i), int32_t(100 + i));
    EXPECT_FALSE(group.AddItem(Light(QStringLiteral("Can C"), 9), row).ok());
    EXPECT_EQ(group.Items.size(), 1001);
    ASSERT_TRUE(group.AddItem(Light(QStringLiteral("Can B"), 7), row).ok());
    EXPECT_EQ(row, 0);
}
