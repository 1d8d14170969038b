// The wall-snap records: their bytes, reading with its clamps and refusals, loading at start-up,
// merging an update's defaults, and the shipped defaults.
#include "core/activitylog.h"
#include "plan/wallsnaptable.h"
#include "support/testsupport.h"
#include "walltestutil.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

using namespace walltest;

namespace {

// The defaults as a file of them reads back (the reading rules applied).
std::vector<WallSnapInfo> defaultsAsRead()
{
    // Reading changes some values, so each entry from 1 up is encoded and decoded again to give
    // what a file of the defaults loads as; entry 0 is kept as it is.
    std::vector<WallSnapInfo> table = DefaultWallSnapRecords();
    for (size_t n = 1; n < table.size(); ++n)
        DecodeWallSnapRecord(EncodeWallSnapRecord(DefaultWallSnapRecords()[n]), table[n]);
    return table;
}

// Turns hex text into bytes; spaces are dropped first, so an expected string may be written in
// groups.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Hand-made records: marker, rotate, snap, detection, mode, distance, angle 0, angle 1.
const char *const MarkerHex = "6ec0e787c51cc840";
// Hex text spliced into the expected bytes of the default rows in the defaults tests.
const char *const PiHex = "112d4454fb210940";

// One encoded record of the given values. The marker defaults to WallSnapMarker; any other marker
// gives a record that reading treats as damaged.
QByteArray record(int32_t rotate, int32_t snap, double detection, int32_t mode, double distance,
                  double a0, double a1, double marker = WallSnapMarker)
{
    WallSnapInfo r;
    r.Marker = marker;
    r.RotateFlag = rotate;
    r.SnapFlag = snap;
    r.DetectionDistance = detection;
    r.PlacementMode = mode;
    r.DistanceFromWall = distance;
    r.SideAngles = {a0, a1};
    return EncodeWallSnapRecord(r);
}

// Table index of the kind (1, sub, item, subItem), used to pick single default rows.
int32_t kindIndex(int sub, int item, int subItem = 1)
{
    return GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, sub, item, subItem);
}

} // namespace

TEST(WallSnapRecords, OneRecordOfKnownValuesHasItsBytes)
{
    WallEnvironment env;
    WallSnapInfo r;
    r.RotateFlag = 1;
    r.SnapFlag = 0;
    r.DetectionDistance = 6.5;
    r.PlacementMode = 2;
    r.DistanceFromWall = -999;
    r.SideAngles = {0, WallPi};
    // The fresh home has no owsi.dat, so writing record 1 leaves a file holding that record alone.
    ASSERT_TRUE(WriteWallSnapInfoRecord(1, r).ok());
    EXPECT_EQ(r.Marker, WallSnapMarker) << "the caller's copy gets the marker";
    const QByteArray expected = hex("6ec0e787c51cc840"
                                    "01000000"
                                    "00000000"
                                    "0000000000001a40"
                                    "02000000"
                                    "0000000000388fc0"
                                    "0000000000000000"
                                    "112d4454fb210940");
    EXPECT_EQ(readAll(env.owsiPath()).toHex(), expected.toHex());
}

TEST(WallSnapRecords, RecordThreeWrittenIntoATwoRecordFileAppendsIt)
{
    WallEnvironment env;
    // Two records take 104 bytes, 52 each. Writing record 3 must leave those bytes untouched and
    // add its own 52 at offset 104, giving 156.
    const QByteArray two = record(1, 1, 12, 1, 2, WallPi, 0) + record(0, 0, 0, 1, 0, 0, 0);
    ASSERT_TRUE(writeAll(env.owsiPath(), two));
    WallSnapInfo r;
    r.RotateFlag = 1;
    r.SnapFlag = 1;
    r.DetectionDistance = 6;
    r.PlacementMode = 2;
    r.DistanceFromWall = 2;
    ASSERT_TRUE(WriteWallSnapInfoRecord(3, r).ok());
    const QByteArray bytes = readAll(env.owsiPath());
    ASSERT_EQ(bytes.size(), 156);
    EXPECT_EQ(bytes.left(104), two);
    EXPECT_EQ(bytes.mid(104).toHex(), hex("6ec0e787c51cc840"
                                          "01000000"
                                          "01000000"
                                          "0000000000001840"
                                          "02000000"
                                          "0000000000000040"
                                          "0000000000000000"
                                          "0000000000000000")
                                          .toHex());
}

TEST(WallSnapRecords, ReadingAppliesTheClampsAndRefusesDamage)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool valid;
        WallSnapInfo expected;
    };
    const auto info = [](int32_t rotate, int32_t snap, double detection, int32_t mode,
                         double distance, double a0, double a1, double marker = WallSnapMarker) {
        WallSnapInfo r;
        r.Marker = marker;
        r.RotateFlag = rotate;
        r.SnapFlag = snap;
        r.DetectionDistance = detection;
        r.PlacementMode = mode;
        r.DistanceFromWall = distance;
        r.SideAngles = {a0, a1};
        return r;
    };
    // The reading rules these cases pin down: a detection of 30 is cut to 24 and -5 is raised to
    // 0. A distance of 40 is cut to 24 and -3 is raised to 0, but -999 is kept. Mode 0 becomes 2,
    // flags of -1 read as 1, and an angle of -pi/2 wraps to 3pi/2. A wrong marker, NaN or infinity
    // makes the record damaged, and its fields come back zero. A wrong marker is kept in Marker,
    // while NaN or infinity leaves Marker at 0.
    const Case cases[] = {
        {"detection 30", record(1, 1, 30, 1, 2, 0, 0), true, info(1, 1, 24, 1, 2, 0, 0)},
        {"detection -5", record(1, 1, -5, 1, 2, 0, 0), true, info(1, 1, 0, 1, 2, 0, 0)},
        {"distance -999", record(1, 1, 6, 2, -999, 0, 0), true, info(1, 1, 6, 2, -999, 0, 0)},
        {"distance -3", record(1, 1, 6, 1, -3, 0, 0), true, info(1, 1, 6, 1, 0, 0, 0)},
        {"distance 40", record(1, 1, 6, 1, 40, 0, 0), true, info(1, 1, 6, 1, 24, 0, 0)},
        {"mode 0 with marker", record(0, 0, 6, 0, 0, 0, 0), true, info(0, 0, 6, 2, 0, 0, 0)},
        {"no marker", record(1, 1, 6, 1, 2, 1, 1, 1.5), false, info(0, 0, 0, 0, 0, 0, 0, 1.5)},
        {"angle -pi/2", record(1, 0, 6, 1, 0, -WallPi / 2, 0), true,
         info(1, 0, 6, 1, 0, 3 * WallPi / 2, 0)},
        {"angle 3pi/2", record(1, 0, 6, 1, 0, 0, 3 * WallPi / 2), true,
         info(1, 0, 6, 1, 0, 0, 3 * WallPi / 2)},
        {"flag -1", record(-1, -1, 6, 1, 0, 0, 0), true, info(1, 1, 6, 1, 0, 0, 0)},
        {"NaN", record(1, 1, nan, 1, 0, 0, 0), false, info(0, 0, 0, 0, 0, 0, 0, 0)},
        {"infinity", record(1, 1, 6, 1, 0, inf, 0), false, info(0, 0, 0, 0, 0, 0, 0, 0)},
    };
    for (const Case &c : cases) {
        WallEnvironment env;
        ASSERT_TRUE(writeAll(env.owsiPath(), c.bytes));
        WallSnapInfo r;
        WallSnapFileHandle handle;
        // Starting from the opposite of the expected answer proves that the reader writes the
        // flag.
        bool valid = !c.valid;
        // The read succeeds even for a damaged record; damage shows only through the valid flag.
        ASSERT_TRUE(ReadWallSnapInfoRecord(1, r, 0, handle, &valid).ok()) << c.name;
        EXPECT_EQ(valid, c.valid) << c.name;
        EXPECT_EQ(r.RotateFlag, c.expected.RotateFlag) << c.name;
        EXPECT_EQ(r.SnapFlag, c.expected.SnapFlag) << c.name;
        EXPECT_EQ(r.DetectionDistance, c.expected.DetectionDistance) << c.name;
        EXPECT_EQ(r.PlacementMode, c.expected.PlacementMode) << c.name;
        EXPECT_EQ(r.DistanceFromWall, c.expected.DistanceFromWall) << c.name;
        EXPECT_DOUBLE_EQ(r.SideAngles[0], c.expected.SideAngles[0]) << c.name;
        EXPECT_DOUBLE_EQ(r.SideAngles[1], c.expected.SideAngles[1]) << c.name;
        EXPECT_EQ(r.Marker, c.expected.Marker) << c.name;
        EXPECT_FALSE(handle.file) << c.name << ": access 0 closes the file";
    }
}

TEST(WallSnapRecords, AShortFileEndsInsideOrBeforeARecord)
{
    WallEnvironment env;
    // The 52 bytes of record 1 are followed by only 8 more. Record 2 starts at 52 but ends short,
    // and record 3 would start at 104, past the 60-byte end.
    ASSERT_TRUE(writeAll(env.owsiPath(), record(1, 1, 6, 1, 2, 0, 0) + QByteArray(8, '\x01')));
    WallSnapInfo r;
    r.DetectionDistance = 5;
    WallSnapFileHandle handle;
    // A cut record gives error -2 and clears the whole record. An index past the end gives -1 and
    // leaves the caller's record alone, as the next read shows.
    const ErrorResult cut = ReadWallSnapInfoRecord(2, r, 0, handle);
    EXPECT_EQ(cut.ErrorNumber, -2) << "a cut-off last record is damaged, never read past the end";
    EXPECT_EQ(r, WallSnapInfo());
    r.DetectionDistance = 5;
    const ErrorResult beyond = ReadWallSnapInfoRecord(3, r, 0, handle);
    EXPECT_EQ(beyond.ErrorNumber, -1);
    EXPECT_EQ(beyond.ErrorText, QStringLiteral("Record index out of range."));
    EXPECT_EQ(r.DetectionDistance, 5) << "a record beyond the end is left as it was";
}

TEST(WallSnapRecords, OpenReadCloseThroughOneHandle)
{
    WallEnvironment env;
    ASSERT_TRUE(
        writeAll(env.owsiPath(), record(1, 1, 6, 1, 2, 0, 0) + record(0, 1, 9, 1, 3, 0, 0)));
    WallSnapFileHandle handle;
    WallSnapInfo r;
    // Access 1 opens the file in the handle. Access 2 reads through that open handle in any order,
    // record 2 before record 1, and access 3 closes the file and clears the handle.
    ASSERT_TRUE(ReadWallSnapInfoRecord(0, r, 1, handle).ok());
    ASSERT_TRUE(handle.file && handle.file->isOpen());
    ASSERT_TRUE(ReadWallSnapInfoRecord(2, r, 2, handle).ok());
    EXPECT_EQ(r.DetectionDistance, 9);
    ASSERT_TRUE(ReadWallSnapInfoRecord(1, r, 2, handle).ok());
    EXPECT_EQ(r.DetectionDistance, 6);
    EXPECT_TRUE(ReadWallSnapInfoRecord(0, r, 3, handle).ok());
    EXPECT_FALSE(handle.file);
}

TEST(WallSnapMerge, FiveDefaultsFillOnlyWhatThreeValidRecordsLack)
{
    WallEnvironment env;
    // Three valid records take 156 bytes; five defaults take 260.
    const QByteArray three =
        record(1, 1, 1, 1, 1, 0, 0) + record(1, 1, 2, 1, 2, 0, 0) + record(1, 1, 3, 1, 3, 0, 0);
    QByteArray five;
    for (int n = 1; n <= 5; ++n)
        five += record(0, 1, 10 + n, 1, 0, WallPi, 0);
    ASSERT_TRUE(writeAll(env.owsiPath(), three));
    ASSERT_TRUE(writeAll(env.defaultPath(), five));
    // Only records the file lacks or holds damaged take a default. Records 1 to 3 therefore stay,
    // defaults 4 and 5 are appended, and the default file is removed once merged.
    EXPECT_TRUE(MergeDefaultWallSnapInfo().ok());
    const QByteArray merged = readAll(env.owsiPath());
    ASSERT_EQ(merged.size(), 260);
    EXPECT_EQ(merged.left(156), three) << "valid records are never replaced";
    EXPECT_EQ(merged.mid(156), five.mid(156)) << "records 4 and 5 are appended";
    EXPECT_FALSE(QFileInfo::exists(env.defaultPath())) << "the default file goes after a merge";
}

TEST(WallSnapMerge, DamagedRecordsTakeTheDefaultAndA130ByteFileGivesTwoRecords)
{
    WallEnvironment env;
    const QByteArray valid = record(1, 1, 1, 1, 1, 0, 0);
    const QByteArray damaged = record(1, 1, 2, 1, 2, 0, 0, 99.0);
    ASSERT_TRUE(writeAll(env.owsiPath(), valid + damaged));
    const QByteArray defaults = record(0, 0, 7, 1, 0, 0, 0) + record(0, 0, 8, 1, 0, 0, 0);
    // The two records' 104 bytes plus 26 stray bytes make 130. Only whole 52-byte records count,
    // so the default file holds two records and the 26 bytes are dropped.
    ASSERT_TRUE(writeAll(env.defaultPath(), defaults + QByteArray(26, '\x7f')));
    // Record 1 is valid and kept; record 2 has marker 99, so default 2 replaces it.
    MergeDefaultWallSnapInfo();
    const QByteArray merged = readAll(env.owsiPath());
    ASSERT_EQ(merged.size(), 104) << "the last 26 bytes are no record";
    EXPECT_EQ(merged.left(52), valid);
    EXPECT_EQ(merged.mid(52), defaults.mid(52));
}

TEST(WallSnapMerge, AFailedMergeKeepsTheDefaultFileForTheNextStart)
{
    WallEnvironment env;
    // A folder at owsi.dat's path makes opening fail; the merge reports this once in a message box
    // and still returns ok.
    ASSERT_TRUE(QDir().mkpath(env.owsiPath())) << "a folder in the file's place cannot be opened";
    ASSERT_TRUE(writeAll(env.defaultPath(), record(1, 1, 6, 1, 0, 0, 0)));
    MessageAnswerer answers;
    EXPECT_TRUE(MergeDefaultWallSnapInfo().ok());
    EXPECT_EQ(answers.Titles, QStringList{QStringLiteral("Object Wall Snap Info, File Error")});
    EXPECT_TRUE(answers.Texts.value(0).contains(QStringLiteral("owsi.dat")));
    // The default file stays after a failed merge, so the merge can run again at the next start.
    EXPECT_TRUE(QFileInfo::exists(env.defaultPath()));
}

TEST(WallSnapLoad, DamagedRecordsKeepTheirDefaultsAndAreRewritten)
{
    WallEnvironment env;
    const QByteArray custom = record(1, 0, 9, 1, 5, 0, WallPi);
    const QByteArray noMarker = record(1, 1, 6, 1, 2, 0, 0, 4.0);
    // Record 1 is valid, record 2 has marker 4, and only 30 of record 3's 52 bytes are present, so
    // records 2 and 3 are both damaged.
    ASSERT_TRUE(writeAll(env.owsiPath(), custom + noMarker + record(1, 1, 3, 1, 0, 0, 0).left(30)));
    MessageAnswerer answers;
    EXPECT_TRUE(LoadWallSnapInfo().ok());
    ASSERT_EQ(answers.Titles, QStringList{QStringLiteral("Data File Error")});
    EXPECT_TRUE(answers.Texts[0].contains(QStringLiteral("owsi.dat")));
    // The single message names the file and lists the damaged records as "(2, 3)".
    EXPECT_TRUE(answers.Texts[0].contains(QStringLiteral("(2, 3)")));
    const std::vector<WallSnapInfo> defaults = defaultsAsRead();
    const std::vector<WallSnapInfo> &table = WallSnapTable();
    EXPECT_EQ(table[0], WallSnapInfo()) << "entry 0 stays zero";
    EXPECT_EQ(table[1].DetectionDistance, 9) << "a valid record is loaded as it is";
    EXPECT_EQ(table[2], defaults[2]);
    EXPECT_EQ(table[3], defaults[3]);
    // Kind (4,2) lies past the three records in the file, so its row comes from the defaults.
    const int32_t receptacle = kindIndex(4, 2);
    EXPECT_EQ(table[size_t(receptacle)], defaults[size_t(receptacle)])
        << "kinds the file lacks take their defaults: no kind silently stops turning";
    const QByteArray after = readAll(env.owsiPath());
    // The file is rewritten at its own length of three records: record 1 as it was, and records 2
    // and 3 as the encoded defaults. Kinds past its end are not added.
    ASSERT_EQ(after.size(), 156);
    EXPECT_EQ(after.left(52), custom);
    EXPECT_EQ(after.mid(52, 52), EncodeWallSnapRecord(defaults[2]));
    EXPECT_EQ(after.mid(104, 52), EncodeWallSnapRecord(defaults[3]));
}

TEST(WallSnapLoad, AFileThatCannotBeOpenedGivesOneMessageAndTheDefaults)
{
    WallEnvironment env;
    ASSERT_TRUE(QDir().mkpath(env.owsiPath()));
    MessageAnswerer answers;
    EXPECT_TRUE(LoadWallSnapInfo().ok());
    ASSERT_EQ(answers.Titles, QStringList{QStringLiteral("Data File Error")});
    EXPECT_TRUE(answers.Texts[0].startsWith(
        QStringLiteral("The following error occurred while opening the data file 'owsi.dat': ")));
    // When the file cannot be opened, the whole table is the defaults as read.
    EXPECT_EQ(WallSnapTable(), defaultsAsRead());
    EXPECT_TRUE(QFileInfo(env.owsiPath()).isDir()) << "nothing is written in its place";
}

TEST(WallSnapLoad, AValidFileLoadsQuietly)
{
    WallEnvironment env;
    // Every default record is written in full, so nothing is damaged or missing and no message may
    // appear.
    ASSERT_TRUE(WriteWallSnapRecordFile(env.owsiPath(), DefaultWallSnapRecords()).ok());
    MessageAnswerer answers;
    LoadWallSnapInfo();
    // Runs the event loop for 20 ms, so a message box shown late would still be caught before the
    // check.
    QTest::qWait(20);
    EXPECT_TRUE(answers.Titles.isEmpty());
    EXPECT_EQ(WallSnapTable(), defaultsAsRead());
}

TEST(WallSnapDefaults, GeneratedRowsOfADoorAndAReceptacle)
{
    const std::vector<WallSnapInfo> &defaults = DefaultWallSnapRecords();
    // One row for each index up to the highest kind index, entry 0 included.
    ASSERT_EQ(defaults.size(), size_t(GETHIGHESTOBJECTWALLSNAPINFOARRAYINDEX()) + 1);
    // The door and receptacle rows differ in mode, in distance, and in which side angle holds the
    // PiHex bytes.
    const QByteArray door = EncodeWallSnapRecord(defaults[size_t(kindIndex(1, 3, 1))]);
    EXPECT_EQ(door.toHex(), QByteArray(hex(MarkerHex) +
                                       hex("01000000"
                                           "01000000"
                                           "0000000000001840"
                                           "02000000"
                                           "0000000000388fc0"
                                           "0000000000000000") +
                                       hex(PiHex))
                                .toHex());
    const QByteArray receptacle = EncodeWallSnapRecord(defaults[size_t(kindIndex(4, 2))]);
    EXPECT_EQ(receptacle.toHex(), QByteArray(hex(MarkerHex) +
                                             hex("01000000"
                                                 "01000000"
                                                 "0000000000002840"
                                                 "01000000"
                                                 "0000000000000000") +
                                             hex(PiHex) + hex("0000000000000000"))
                                      .toHex());
}

TEST(WallSnapDefaults, WallDevicesSitOnTheFaceCeilingDevicesStayAndAppliancesStandOff)
{
    // The shipped defaults, by kind of device: what a user sees when placing one near a wall.
    struct Case
    {
        const char *what;
        int sub, item;
        bool turns;
        double distance;
    };
    // Wall devices such as a receptacle or switch turn and snap at a distance of 0. Ceiling
    // devices neither turn nor snap. Appliances and fixtures turn and stand 2 from the wall.
    const Case cases[] = {
        {"receptacle", 4, 2, true, 0},       {"switch", 4, 3, true, 0},
        {"ceiling light", 4, 4, false, 0},   {"ceiling fan", 4, 8, false, 0},
        {"smoke detector", 4, 17, false, 0}, {"refrigerator", 2, 2, true, 2},
        {"toilet", 3, 2, true, 2},           {"bathtub", 3, 3, true, 2},
    };
    const std::vector<WallSnapInfo> &defaults = DefaultWallSnapRecords();
    for (const Case &c : cases) {
        const WallSnapInfo &row = defaults[size_t(kindIndex(c.sub, c.item))];
        EXPECT_EQ(row.RotateFlag != 0, c.turns) << c.what;
        EXPECT_EQ(row.SnapFlag != 0, c.turns) << c.what;
        // The distance is checked only for kinds that turn.
        if (c.turns) {
            EXPECT_EQ(row.DistanceFromWall, c.distance) << c.what;
        }
    }
}

TEST(WallSnapDefaults, TheSourceNamesEveryKindOnce)
{
    QFile file(testsupport::sourcePath(QStringLiteral("data/wallsnap/defaults.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray source = file.readAll();
    std::vector<WallSnapInfo> table;
    // Parsing the shipped JSON must give exactly the compiled-in table, and every row from 1 up
    // must carry the marker.
    ASSERT_TRUE(ParseWallSnapDefaults(source, table).ok());
    EXPECT_EQ(table, DefaultWallSnapRecords()) << "the compiled-in table is the shipped source";
    for (size_t n = 1; n < table.size(); ++n)
        EXPECT_EQ(table[n].Marker, WallSnapMarker) << n;

    struct Case
    {
        const char *name;
        QByteArray from, to;
        const char *message;
    };
    // Each case edits one row of the source text. Changing a Meter row's kind from 30 to 29 gives
    // a kind that already has a row. Kind (1,5,40,1) is no known kind. A receptacle angle of 360,
    // where the source has 180, is refused with a message about the angles.
    const Case broken[] = {
        {"a kind twice", R"(    {"name": "Meter", "kind": [1, 4, 30, 1])",
         R"(    {"name": "Meter", "kind": [1, 4, 29, 1])", "has a row already"},
        {"unknown kind", R"("kind": [1, 5, 39, 1])", R"("kind": [1, 5, 40, 1])", "is not a kind"},
        {"angle out of range",
         R"("name": "Receptacle", "kind": [1, 4, 2, 1], "rotate": true, "snap": true, "walls": 1, "detection": 12, "distance": 0, "angles": [180, 0])",
         R"("name": "Receptacle", "kind": [1, 4, 2, 1], "rotate": true, "snap": true, "walls": 1, "detection": 12, "distance": 0, "angles": [360, 0])",
         "angles"},
    };
    for (const Case &c : broken) {
        QByteArray changed = source;
        // The edit must find its text, so a reworded source fails here instead of checking an
        // unchanged file.
        ASSERT_TRUE(changed.contains(c.from)) << c.name;
        changed.replace(c.from, c.to);
        std::vector<WallSnapInfo> t;
        const ErrorResult r = ParseWallSnapDefaults(changed, t);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_TRUE(r.ErrorText.contains(QLatin1String(c.message)))
            << c.name << ": " << r.ErrorText.toStdString();
    }
    QByteArray withoutLast = source;
    // Finds where the last row begins, at the comma before its opening brace.
    const int last = withoutLast.lastIndexOf(",\n    {");
    // Removes from that comma through the row's closing brace; the count is the brace's index
    // minus the start, plus 1. The last kind is then left without a row, which parsing reports.
    withoutLast.remove(last, withoutLast.indexOf('}', last + 2) - last + 1);
    std::vector<WallSnapInfo> t;
    const ErrorResult missing = ParseWallSnapDefaults(withoutLast, t);
    EXPECT_TRUE(missing.ErrorText.contains(QStringLiteral("has no row")))
        << missing.ErrorText.toStdString();
}

TEST(WallSnapDefaults, FillDefaultWallSnapTableStoresTrueFlagsAsMinusOne)
{
    WallEnvironment env;
    // The filled table keeps true flags as -1, unlike a record read from a file, where -1 reads as
    // 1. The marker is not touched and keeps its zero start.
    FillDefaultWallSnapTable();
    const WallSnapInfo &door = WallSnapTable()[size_t(kindIndex(1, 3, 1))];
    EXPECT_EQ(door.RotateFlag, -1);
    EXPECT_EQ(door.SnapFlag, -1);
    EXPECT_EQ(door.PlacementMode, 2);
    EXPECT_EQ(door.DistanceFromWall, CenterInWall);
    EXPECT_EQ(door.Marker, 0.0) << "the marker is left as it was";
}
