// The library data file: byte layout of the records laid out from the offset tables, the
// record readers against damaged and hostile files, and the layout merge.
#include "libraries/libraryfiles.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Writes little-endian values at the offsets the file format gives, independently of the code
// under test.
struct Bytes
{
    // Holds a zero-filled buffer of a fixed size, so every byte that no setter touches stays zero.
    // The expected files below rely on this for their gaps and reserved tails.
    QByteArray b;
    explicit Bytes(int size) : b(size, '\0') {}
    // Stores the value in little-endian order at the offset, whatever the byte order of the host.
    void i32(int off, int32_t v) { qToLittleEndian(v, b.data() + off); }
    void f32(int off, float v) { std::memcpy(b.data() + off, &v, 4); }
    void f64(int off, double v) { std::memcpy(b.data() + off, &v, 8); }
    // Fills the whole field with blanks, then copies the text over its start, so a short text ends
    // up padded with spaces up to the field width.
    void text(int off, int width, const QByteArray &t)
    {
        std::memset(b.data() + off, ' ', size_t(width));
        std::memcpy(b.data() + off, t.constData(), size_t(t.size()));
    }
};

// Gives each field a value other than its default, so a field that is dropped or moved shows up as
// a mismatch. LibraryText is 155 characters, which fills its 155-byte field exactly.
SymbolRecord fullRecord(const QString &name)
{
    SymbolRecord r;
    r.SymbolVersion = 1.5f;
    r.MainCategory = 1;
    r.SubCategory = 4;
    r.ItemType = 2;
    r.Mode = 3;
    r.SortOrder = 20;
    r.SymbolName = name;
    r.CategoryText = QStringLiteral("Receptacles");
    r.Description = QStringLiteral("Duplex Receptacle 20 A");
    r.InfoField12 = 12;
    r.KeypadScale = 0.75f;
    r.KeypadRotation = 90;
    r.LastSizeIndex = 2;
    r.IsDynamic = 1;
    r.InteractType = 2.5f; // halves go to the even neighbour
    r.BitNumber = 1;
    r.DimensionSizeString = QStringLiteral("1,0,0,0,0,A,1,2,,,0,0,0");
    r.SizeText = QStringLiteral("size");
    r.Value1Label = QStringLiteral("Width");
    r.Value2Label = QStringLiteral("Depth");
    r.Value1Minimum = 1.25;
    r.Value1Maximum = 48;
    r.Value2Minimum = 2;
    r.Value2Maximum = 96.5;
    r.ViewCount = 0;
    r.LibraryText = QString(155, u'L');
    return r;
}

// Builds the record from fixed offsets: six 4-byte numbers (0–23), three 50-byte texts, eight
// 4-byte numbers (174–201), a 5000-byte text, three 50-byte texts, four doubles (5352–5383), a
// count and a 155-byte text ending at 5543. InteractType is written as the whole number 2 at
// offset 194.
QByteArray expectedRecord(const QByteArray &name)
{
    Bytes e(SymbolRecordBytes);
    e.f32(0, 1.5f);
    e.i32(4, 1);
    e.i32(8, 4);
    e.i32(12, 2);
    e.i32(16, 3);
    e.i32(20, 20);
    e.text(24, 50, name);
    e.text(74, 50, "Receptacles");
    e.text(124, 50, "Duplex Receptacle 20 A");
    e.i32(174, 12);
    e.f32(178, 0.75f);
    e.i32(182, 90);
    e.i32(186, 2);
    e.i32(190, 1);
    e.i32(194, 2);
    e.i32(198, 1);
    e.text(202, 5000, "1,0,0,0,0,A,1,2,,,0,0,0");
    e.text(5202, 50, "size");
    e.text(5252, 50, "Width");
    e.text(5302, 50, "Depth");
    e.f64(5352, 1.25);
    e.f64(5360, 48);
    e.f64(5368, 2);
    e.f64(5376, 96.5);
    e.i32(5384, 0);
    e.text(5388, 155, QByteArray(155, 'L'));
    return e.b; // the reserved tail stays zero
}

// Leaves every other layout field at its default, so the bytes these fields do not cover must come
// out zero.
LibraryLayout sampleLayout()
{
    LibraryLayout l;
    l.SubCellSize = 6;
    l.PopupOffsetPixels = 40;
    l.MainCellSize = 9;
    l.CaptionTextHeight = 0.9;
    l.CellsBottom = 2.5;
    l.CaptionY = 1;
    l.MainSymbolScale = 0.85;
    return l;
}

// The layout takes 60 bytes. Bytes 12–19 and 56–59 are not set here, so they stay zero.
QByteArray expectedLayout()
{
    Bytes e(LibraryLayoutBytes);
    e.f64(0, 6);
    e.i32(8, 40);
    e.i32(20, 9);
    e.f64(24, 0.9);
    e.f64(32, 2.5);
    e.f64(40, 1);
    e.f64(48, 0.85);
    return e.b;
}

// If the file cannot be opened, this returns an empty array, which then fails any comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A failed ASSERT here only leaves this helper. The test that called it keeps running.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class LibraryFiles : public ::testing::Test
{
protected:
    // Each test gets a fresh temporary directory, which is removed when the fixture is destroyed.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

} // namespace

// The file is a 20-byte header, then 5579 bytes per record, then the 60-byte layout. One record
// gives 20 + 5579 + 60 = 5659 bytes.
TEST_F(LibraryFiles, DataFilesOfOneAndTwoRecordsMatchTheOffsetTables)
{
    const QString name50 = QString(50, u'N');
    const QString one = path("Lib_1_4_2.dat");
    ASSERT_TRUE(WriteLibraryDataFile(one, 1234, 5678, {fullRecord(name50)}, sampleLayout()).ok());
    Bytes header(20);
    // The header holds a fixed double, then the record count, then the two numbers passed to the
    // writer.
    header.f64(0, 12345.54321);
    header.i32(8, 1);
    header.i32(12, 1234);
    header.i32(16, 5678);
    EXPECT_EQ(readAll(one), header.b + expectedRecord(QByteArray(50, 'N')) + expectedLayout());

    const QString two = path("two.dat");
    ASSERT_TRUE(
        WriteLibraryDataFile(two, 1, 2, {fullRecord("A"), fullRecord("B")}, sampleLayout()).ok());
    const QByteArray bytes = readAll(two);
    // 20 + 60 = 80 bytes of header and layout, plus 2 × 5579 for the records.
    ASSERT_EQ(bytes.size(), 80 + 2 * 5579);
    EXPECT_EQ(bytes.mid(20 + 5579, 5579), expectedRecord("B"));
    EXPECT_EQ(bytes.right(60), expectedLayout());

    SymbolRecord back;
    // Record numbers start at 1, so 2 selects the second record, "B".
    ASSERT_TRUE(ReadLibrarySymbolRecord(two, 2, back).ok());
    SymbolRecord want = fullRecord("B");
    want.InteractType = 2; // stored as a whole number
    EXPECT_EQ(back, want);
    LibraryLayout layout;
    EXPECT_EQ(ReadLibraryLayoutRecord(two, layout), 0);
    EXPECT_EQ(layout, sampleLayout());
}

TEST_F(LibraryFiles, InteractTypeRoundsHalvesToEven)
{
    // Covers halves rounded to the even neighbour (2.5 → 2, 3.5 → 4, −0.5 → 0) and a plain
    // round-down (1.4 → 1).
    for (const auto &[value, stored] : {std::pair{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {1.4f, 1}}) {
        SymbolRecord r = fullRecord("X");
        r.InteractType = value;
        QByteArray bytes;
        ASSERT_TRUE(EncodeSymbolRecord(r, bytes).ok());
        EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 194), stored) << value;
    }
}

TEST_F(LibraryFiles, TextsAreTrimmedAndRefusedWhenTheyDoNotFit)
{
    SymbolRecord r = fullRecord("X");
    QByteArray bytes;
    r.Description = QString(50, u'd');
    // Exactly 50 characters fills the field with no padding. One more character is refused with
    // error −1.
    ASSERT_TRUE(EncodeSymbolRecord(r, bytes).ok());
    EXPECT_EQ(bytes.mid(124, 50), QByteArray(50, 'd'));
    r.Description = QString(51, u'd');
    EXPECT_EQ(EncodeSymbolRecord(r, bytes).ErrorNumber, -1);
    r.Description = QStringLiteral("Snow \u2603"); // no Windows-1252 byte
    EXPECT_FALSE(EncodeSymbolRecord(r, bytes).ok());
    r.Description = QStringLiteral("ok");
    r.Value1Maximum = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(EncodeSymbolRecord(r, bytes).ok());

    // A text stored with leading blanks reads back without them.
    r = fullRecord("X");
    ASSERT_TRUE(EncodeSymbolRecord(r, bytes).ok());
    const QByteArray lead = QByteArray("   Lead").leftJustified(50, ' ');
    std::memcpy(bytes.data() + 74, lead.constData(), 50);
    // Leading blanks are dropped on read. The full 155-character LibraryText keeps its length.
    EXPECT_EQ(DecodeSymbolRecord(bytes).CategoryText, QStringLiteral("Lead"));
    EXPECT_EQ(DecodeSymbolRecord(bytes).LibraryText.size(), 155);
}

// Record numbers 0 and 3 fall outside a two-record file and give −3.
TEST_F(LibraryFiles, RecordReadersStayInsideTheFile)
{
    const QString file = path("lib.dat");
    ASSERT_TRUE(
        WriteLibraryDataFile(file, 1, 2, {fullRecord("A"), fullRecord("B")}, sampleLayout()).ok());
    const QByteArray good = readAll(file);
    SymbolRecord r = fullRecord("untouched");
    const SymbolRecord before = r;

    EXPECT_EQ(ReadLibrarySymbolRecord(file, 3, r).ErrorNumber, -3);
    EXPECT_EQ(ReadLibrarySymbolRecord(file, 0, r).ErrorNumber, -3);

    struct Case
    {
        const char *what;
        QByteArray bytes;
        int32_t n;
        int32_t code;
    };
    // The remaining cases corrupt the count at offset 8. Claiming 3 gives −5, because the file
    // holds only two records. The largest int32 count gives −4, and a count of 0 gives −2.
    QByteArray claimsThree = good;
    qToLittleEndian<int32_t>(3, claimsThree.data() + 8);
    QByteArray huge = good;
    qToLittleEndian<int32_t>(2147483647, huge.data() + 8);
    QByteArray none = good;
    qToLittleEndian<int32_t>(0, none.data() + 8);
    // A file under 8 bytes, or one whose leading bytes are not the header double, such as a PNG
    // signature, gives −1.
    const Case cases[] = {
        {"empty", QByteArray(), 1, -1},
        {"under 8 bytes", good.left(5), 1, -1},
        {"truncated in record 2", good.left(20 + 5579 + 100), 2, -5},
        {"claims one more", claimsThree, 3, -5},
        {"claims 2^31-1", huge, 2000000000, -4},
        {"count 0", none, 1, -2},
        {"a PNG", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, 'x'), 1, -1},
    };
    // Every failure must name the file in its text and leave the output record as it was.
    for (const Case &c : cases) {
        writeAll(file, c.bytes);
        const ErrorResult e = ReadLibrarySymbolRecord(file, c.n, r);
        EXPECT_EQ(e.ErrorNumber, c.code) << c.what;
        EXPECT_TRUE(e.ErrorText.contains(file)) << c.what << ": " << e.ErrorText.toStdString();
        EXPECT_EQ(r, before) << c.what;
    }
    LibraryLayout layout = sampleLayout();
    // Thirty bytes do not even hold the header and a record, so the layout read fails with −1. A
    // missing file gives −1 too.
    writeAll(file, good.left(30));
    EXPECT_EQ(ReadLibraryLayoutRecord(file, layout), -1);
    EXPECT_EQ(ReadLibraryLayoutRecord(path("missing.dat"), layout), -1);
}

TEST_F(LibraryFiles, WritingARecordBeyondTheFileWritesNothing)
{
    const QString file = path("lib.dat");
    ASSERT_TRUE(WriteLibraryDataFile(file, 1, 2, {fullRecord("A")}, sampleLayout()).ok());
    const QByteArray before = readAll(file);
    // Record 2 does not exist in a one-record file, so the write returns −5 and the file is left
    // byte for byte as it was.
    EXPECT_EQ(WriteLibrarySymbolRecord(file, 2, fullRecord("B")), -5);
    EXPECT_EQ(readAll(file), before);
    // A file cut off 100 bytes into record 1 is refused in the same way.
    writeAll(file, before.left(20 + 100));
    EXPECT_EQ(WriteLibrarySymbolRecord(file, 1, fullRecord("B")), -5);

    writeAll(file, before);
    SymbolRecord r = fullRecord("A");
    r.LastSizeIndex = 7;
    // A record that fits is overwritten in place: the new value reads back and the file length
    // does not change.
    EXPECT_EQ(WriteLibrarySymbolRecord(file, 1, r), 0);
    SymbolRecord back;
    ASSERT_TRUE(ReadLibrarySymbolRecord(file, 1, back).ok());
    EXPECT_EQ(back.LastSizeIndex, 7);
    EXPECT_EQ(readAll(file).size(), before.size());
}

TEST_F(LibraryFiles, MergeTakesTheLargerMainCellAndTheSecondOnATie)
{
    // Both layouts have MainCellSize 9, so the tie goes to b. The result takes b's CaptionY 7 and
    // b's default ExtraValue 0, not a's 10.
    LibraryLayout a = sampleLayout(), b = sampleLayout();
    a.ExtraValue = 10;
    b.CaptionY = 7;
    const LibraryLayout tie = MergeLibraryLayouts(a, b);
    EXPECT_EQ(tie.CaptionY, 7);
    EXPECT_EQ(tie.SubCellSize, 6.0);
    EXPECT_EQ(tie.ExtraValue, 0);
    EXPECT_EQ(tie.PopupOffsetPixels, 40);
    // Once a's MainCellSize is larger, a is taken whole, including its CaptionY of 1.
    a.MainCellSize = 12;
    EXPECT_EQ(MergeLibraryLayouts(a, b).MainCellSize, 12);
    EXPECT_EQ(MergeLibraryLayouts(a, b).CaptionY, a.CaptionY);
}

TEST_F(LibraryFiles, HeaderCheckRefusesLibrariesWhoseDrawingsChanged)
{
    const QString keypad = path("Lib_1_4_2_lib.vdf"), cache = path("Lib_1_4_2_cache.vdf");
    writeAll(keypad, QByteArray(100, 'k'));
    writeAll(cache, QByteArray(70, 'c'));
    const QString data = path("Lib_1_4_2.dat");
    // The numbers 100 and 70 match the byte lengths of the keypad and cache files written above.
    ASSERT_TRUE(WriteLibraryDataFile(data, 100, 70, {fullRecord("A")}, sampleLayout()).ok());
    LibraryDataHeader h;
    ASSERT_TRUE(CheckLibraryDataFile(data, keypad, cache, &h).ok());
    EXPECT_EQ(h.Count, 1);
    // A cache that has grown by one byte no longer matches the stored 70, so the check fails and
    // names the cache file.
    writeAll(cache, QByteArray(71, 'c'));
    const ErrorResult changed = CheckLibraryDataFile(data, keypad, cache);
    EXPECT_FALSE(changed.ok());
    EXPECT_TRUE(changed.ErrorText.contains(cache));
    writeAll(cache, QByteArray(70, 'c'));
    QByteArray bytes = readAll(data);
    // The header and files still agree, but a length of 80 + 5579 + 1 is not a whole number of
    // records.
    writeAll(data, bytes + "x"); // a length other than 80 + 5,579 x C
    EXPECT_FALSE(CheckLibraryDataFile(data, keypad, cache).ok());
}
