// Sized symbol blocks: their names, and the block the library build takes for a dynamic symbol.
#include "plan/symbolsizes.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <gtest/gtest.h>

TEST(SymbolSizes, SizedNamesReplaceDotsAndAddBothSizes)
{
    // Dots in the name and in each size become underscores, and the sizes follow in brackets
    // joined by x: "DOOR.A" at 36 and 6.5 gives "DOOR_A(36x6_5)".
    EXPECT_EQ(SizedSymbolBlockName("DOOR.A", 36, 6.5), "DOOR_A(36x6_5)");
    // A first size of zero or below drops the bracket entirely, leaving only the name with its
    // dots replaced, whatever the second size is.
    EXPECT_EQ(SizedSymbolBlockName("DOOR.A", 0, 6.5), "DOOR_A");
    EXPECT_EQ(SizedSymbolBlockName("Door", -2, 30), "Door");
}

TEST(SymbolSizes, SizedBlockDropsConstructionPartsAndKeepsOtherLayersAsDrawn)
{
    engine::Document source;
    engine::Block *block = source.Blocks().Add("Door.1");
    // Adds to the library block a 30-long line on the given layer, with the given text as its url;
    // the url decides whether the part counts as construction.
    auto part = [&](const QString &layer, const QString &url) {
        auto l = std::make_unique<engine::LineFigure>();
        l->setEndPoint({30, 0});
        l->setLayerName(layer);
        l->setUrl(url);
        block->Figures().Add(std::move(l));
    };
    part("0", "1");
    part("0", "-1,1,2,3,4"); // construction
    part("1", "2");
    part("0", "");
    engine::Document scratch;
    // The sized copy is built inside the scratch document, so the library block can be checked
    // afterwards against its own four parts.
    engine::Block *sized = BuildResizedSymbolBlock(scratch, *block, 4.5, 30);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(sized->name(), "Door_1(4_5x30)");
    ASSERT_EQ(sized->Figures().count(), 3); // the reference rectangle is gone too
    // The first kept part is the layer "0" line with url "1": a part on layer "0" comes out with
    // its pen colour set by block, while the layer "1" part keeps its layer.
    EXPECT_TRUE(sized->Figures().item(0)->PenColor().isByBlock());
    EXPECT_EQ(sized->Figures().item(1)->LayerName(), "1");
    EXPECT_EQ(block->Figures().count(), 4); // the library block is left as it was
}

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <limits>

namespace {

// One record as the size file holds it, made by hand.
QByteArray sizeRecord(int32_t sub, int32_t item, int32_t subItem, double first, double second)
{
    // Each record is 64 bytes, little-endian: a float 1.0 at offset 0, the three keys as 32-bit
    // integers at 4, 8 and 12, and the two sizes as doubles at 24 and 32; all other bytes stay
    // zero.
    QByteArray r(64, '\0');
    qToLittleEndian<float>(1.0f, r.data());
    qToLittleEndian<int32_t>(sub, r.data() + 4);
    qToLittleEndian<int32_t>(item, r.data() + 8);
    qToLittleEndian<int32_t>(subItem, r.data() + 12);
    qToLittleEndian<double>(first, r.data() + 24);
    qToLittleEndian<double>(second, r.data() + 32);
    return r;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, which no written record equals.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // The assertion returns only from this helper, so the calling test goes on after a failed
    // open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(SymbolSizeFile, FindsTheFirstRecordOfAKind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Symbol Dynamic Size.dat");
    // Record numbers start at 1; -1 means the file cannot be searched, whether it is absent or
    // holds no bytes.
    EXPECT_EQ(FindSymbolSizeRecord(path, 1, 2, 1), -1); // missing
    writeAll(path, QByteArray());
    EXPECT_EQ(FindSymbolSizeRecord(path, 1, 2, 1), -1); // empty
    // Two full 64-byte records are followed by 40 stray bytes, fewer than one record.
    writeAll(path, sizeRecord(1, 2, 1, 4.5, 30) + sizeRecord(1, 2, 3, 6.5, 36) +
                       QByteArray(40, '\x01')); // a partial last record is never read
    struct Case
    {
        int32_t sub, item, subItem, expected;
    } cases[] = {{1, 2, 1, 1}, {1, 2, 3, 2}, {1, 2, 0, 1}, {1, 3, 0, 0}, {2, 2, 1, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(FindSymbolSizeRecord(path, c.sub, c.item, c.subItem), c.expected)
            << c.sub << " " << c.item << " " << c.subItem;
    double a = -1, b = -1;
    // Reading record 2 returns 0 and fills both sizes from that record's two doubles.
    EXPECT_EQ(ReadSymbolSizeRecord(path, 2, a, b), 0);
    EXPECT_EQ(a, 6.5);
    EXPECT_EQ(b, 36);
    // Record 0, a negative number and record 3, which would be the 40 trailing bytes, all fail
    // with -1.
    for (int32_t n : {0, 3, -1})
        EXPECT_EQ(ReadSymbolSizeRecord(path, n, a, b), -1) << n;
}

TEST(SymbolSizeFile, SizesThatAreNoLengthCountAsNoneRemembered)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sizes.dat");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    writeAll(path, sizeRecord(1, 2, 1, nan, 30) + sizeRecord(1, 2, 2, 4.5, inf) +
                       sizeRecord(1, 2, 3, -4.5, 30));
    for (int32_t n = 1; n <= 3; ++n) {
        double a = -1, b = -1;
        // A NaN, an infinite or a negative size makes the read fail, and both outputs are set to 0
        // rather than left as they were.
        EXPECT_EQ(ReadSymbolSizeRecord(path, n, a, b), -1) << n;
        EXPECT_EQ(a, 0);
        EXPECT_EQ(b, 0);
    }
}

TEST(SymbolSizeFile, WritesRecordsByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sizes.dat");
    int32_t n = -1; // not found: appended, the file made
    // With n at -1 the record is appended, the file is created, and the new record number is
    // returned and also written back into n.
    EXPECT_EQ(WriteSymbolSizeRecord(path, n, 1, 2, 1, 4.5, 30), 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(readAll(path), sizeRecord(1, 2, 1, 4.5, 30));
    n = 0;
    // An n of 0 also appends, here as record 2.
    EXPECT_EQ(WriteSymbolSizeRecord(path, n, 1, 3, 2, 6.5, 36), 2);
    n = 1; // replaced in place
    EXPECT_EQ(WriteSymbolSizeRecord(path, n, 1, 2, 1, 6.5, 32), 1);
    EXPECT_EQ(readAll(path), sizeRecord(1, 2, 1, 6.5, 32) + sizeRecord(1, 3, 2, 6.5, 36));
    // A partial last record is overwritten by the next append.
    writeAll(path, sizeRecord(1, 2, 1, 4.5, 30) + QByteArray(10, '\x07'));
    n = 0;
    // The 10 stray bytes after record 1 do not count as a record, so the append writes record 2 at
    // offset 64 over them and the file ends at 128 bytes.
    EXPECT_EQ(WriteSymbolSizeRecord(path, n, 1, 2, 4, 4.5, 24), 2);
    EXPECT_EQ(readAll(path), sizeRecord(1, 2, 1, 4.5, 30) + sizeRecord(1, 2, 4, 4.5, 24));
    // A folder in the file's place: nothing written.
    n = 0;
    EXPECT_EQ(WriteSymbolSizeRecord(dir.path(), n, 1, 2, 1, 1, 1), -1);
}
