// The drawing file format: format-1 files still open whole, compact records, records a
// newer program wrote are skipped or refused by rule, and everything a fuzzer found in
// the old reader (numbers that are not finite, blocks that contain themselves, bodies
// that unpack without end, files that are no files) is refused with its own message.
#include "enginetestutil.h"
#include "platform/engine/binarystream.h"
#include "platform/engine/documentfile.h"
#include "platform/engine/fieldtable.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace engine;
using namespace enginetest;

namespace {

// Folder of stored fixture files and their expected listings.
const QString DataDir = testsupport::dataPath(QStringLiteral("engine/"));

// Returns an empty array when the file cannot be opened. Callers check for that with isEmpty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Body building blocks of the current format.
QByteArray record(uint8_t tag, const QByteArray &payload)
{
    // A record is one tag byte followed by the payload as BinaryWriter::shortBytes writes it.
    QByteArray out(1, char(tag));
    BinaryWriter(out).shortBytes(payload);
    return out;
}

QByteArray figureRecord(const Figure &f)
{
    QByteArray payload;
    // A figure record: the kind as a varint, then its fields as encodeFigureFields writes them,
    // under tag 7.
    BinaryWriter(payload).varint(uint64_t(int(f.kind())));
    encodeFigureFields(f, payload);
    return record(7, payload);
}

std::unique_ptr<Figure> reference(const QString &block, const QPointF &at = {})
{
    // An insert figure naming a block, placed at the given point.
    auto f = CreateFigure(ObjectKind::Insert);
    figure_cast<InsertFigure>(f.get())->setBlockName(block);
    figure_cast<InsertFigure>(f.get())->setInsertionPoint(at);
    return f;
}

std::unique_ptr<Figure> line(const QPointF &a, const QPointF &b)
{
    auto f = CreateFigure(ObjectKind::Line);
    figure_cast<LineFigure>(f.get())->setStartPoint(a);
    figure_cast<LineFigure>(f.get())->setEndPoint(b);
    return f;
}

QByteArray blockRecord(const QString &name, const std::vector<std::unique_ptr<Figure>> &figures)
{
    QByteArray payload;
    // A block record under tag 6: name, base point at the origin, then each figure as a nested
    // figure record.
    BinaryWriter w(payload);
    w.shortText(name);
    w.point({});
    for (const auto &f : figures)
        payload += figureRecord(*f);
    return record(6, payload);
}

// The records of an empty drawing (settings, layer 0, styles, reserved blocks), no end.
QByteArray emptyRecords()
{
    // Encodes an empty document and drops HeaderSize bytes of header and the last two bytes, the
    // end marker, so that records can be appended before fileOf adds a new end.
    Document empty;
    const QByteArray body = DocumentFile::encode(empty).mid(DocumentFile::HeaderSize);
    return body.left(body.size() - 2);
}

QByteArray fileOf(const QByteArray &records, quint32 version = DocumentFile::FormatVersion)
{
    // Appends two zero bytes as the end and wraps the body uncompressed, with the given version in
    // the header.
    return DocumentFile::wrap(records + QByteArray("\0\0", 2), false, version);
}

class FileFormatTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
};

} // namespace

TEST_F(FileFormatTest, FormatOneFixturesOpenWithEveryFigureAndMember)
{
    for (const char *name : {"v1-every-kind.vdf", "v1-every-kind-compressed.vdf", "v1-empty.vdf"}) {
        const QString path = DataDir + QLatin1String(name);
        const QString listing = QString::fromUtf8(
            readAll(DataDir + (QString::fromLatin1(name).startsWith(QLatin1String("v1-empty"))
                                   ? QStringLiteral("v1-empty.txt")
                                   : QStringLiteral("v1-every-kind.txt"))));
        ASSERT_FALSE(listing.isEmpty());
        Document doc;
        const ErrorResult r = doc.Open(path);
        ASSERT_TRUE(r.ok()) << name << ": " << r.ErrorText.toStdString();
        // The compressed and plain format-1 fixtures share one listing, so both must decode to the
        // same content.
        EXPECT_EQ(describeDocument(doc), listing) << name;
        EXPECT_FALSE(doc.modified());

        // Saved again it is written in the current format only, and holds the same.
        const QString again = dir.filePath(QStringLiteral("again.vdf"));
        ASSERT_TRUE(doc.Save(again).ok());
        const QByteArray bytes = readAll(again);
        // Offset 8 of the header holds the version that was written.
        EXPECT_EQ(quint8(bytes[8]), DocumentFile::FormatVersion);
        Document back;
        ASSERT_TRUE(back.Open(again).ok());
        EXPECT_EQ(describeDocument(back), listing) << name;
    }
}

TEST_F(FileFormatTest, MembersAtTheirDefaultsCostNextToNothing)
{
    Document empty, lines;
    // 1000 lines at varied coordinates. The size over an empty document, divided by 1000, is the
    // cost of one line.
    for (int i = 0; i < 1000; ++i)
        lines.AddFigure(line({i * 1.5, 2.25}, {i * 1.5 + 10, 7.5}));
    const qsizetype perLine =
        (DocumentFile::encode(lines).size() - DocumentFile::encode(empty).size()) / 1000;
    // Two points already take 32 bytes as four doubles, so under 48 leaves little room for writing
    // default members.
    EXPECT_LT(perLine, 48) << perLine;
}

// A later program may add records, kinds and members: this one opens the file without
// them and says what it skipped, unless the file says it needs a newer reader.
TEST_F(FileFormatTest, RecordsOfANewerProgramAreSkippedOrRefusedByRule)
{
    // A line record with an unknown field 29 holding a real, followed by the label field, which is
    // known.
    QByteArray unknownMember;
    BinaryWriter w(unknownMember);
    w.varint(3); // a line
    unknownMember.append(char(29 << 3 | Wire::Real));
    w.f64(1.5);
    unknownMember.append(char(3 << 3 | Wire::Bytes)); // and a label this program knows
    w.shortText(QStringLiteral("kept"));
    QByteArray unknownKind;
    // An unknown kind 44, followed by 7 filler bytes.
    BinaryWriter(unknownKind).varint(44);
    unknownKind += QByteArray(7, 'z');
    // Expected: tag 99 and kind 44 skipped, field 29 dropped while the line keeps its label, and
    // the plain line kept. That makes two figures and three notes.
    const QByteArray records = emptyRecords() + record(99, QByteArray(12, 'q')) +
                               record(7, unknownKind) + record(7, unknownMember) +
                               figureRecord(*line({0, 0}, {1, 1}));

    // The version passed to fileOf alone does not cause a refusal: a version one higher still
    // opens.
    for (quint32 version : {DocumentFile::FormatVersion, DocumentFile::FormatVersion + 1}) {
        Document doc;
        QStringList notes;
        const ErrorResult r = DocumentFile::decode(fileOf(records, version), doc, &notes);
        ASSERT_TRUE(r.ok()) << r.ErrorText.toStdString();
        ASSERT_EQ(doc.Figures().count(), 2);
        EXPECT_EQ(doc.Figures().item(0)->Label(), QStringLiteral("kept"));
        EXPECT_EQ(notes.size(), 3) << notes.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(notes.join(QLatin1Char(' ')).contains(QLatin1String("unknown kind 99")));
        EXPECT_TRUE(notes.join(QLatin1Char(' ')).contains(QLatin1String("unknown kind 44")));
    }

    // A file that needs a newer reader is refused with its own code.
    QByteArray needsNewer = fileOf(records, DocumentFile::FormatVersion + 1);
    // Byte 14 of the header decides refusal. Setting it above this reader's version makes Open
    // fail.
    needsNewer[14] = char(DocumentFile::FormatVersion + 1);
    const QString path = dir.filePath(QStringLiteral("newer.vdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(needsNewer);
    f.close();
    Document doc;
    const ErrorResult r = doc.Open(path);
    EXPECT_EQ(r.ErrorNumber, FileError::NewerFormat);
    // The document also keeps the code of its last file error.
    EXPECT_EQ(doc.FileErrorCode(), FileError::NewerFormat);
    EXPECT_TRUE(r.ErrorText.contains(QLatin1String("newer version"))) << r.ErrorText.toStdString();
}

// Every stored real and point of every kind, written as NaN or an infinity.
TEST_F(FileFormatTest, NumbersThatAreNotFiniteAreRefusedAsDamaged)
{
    const double bad[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
    int cases = 0;
    // For each stored Real, Point or Vertices field of each kind, a record sets only that field to
    // NaN, +∞ and -∞. Each must fail with UnsupportedType and a message naming the field.
    for (int kind : {2, 3, 5, 6, 8, 9, 10, 11, 17, 30, 31}) {
        const KindFields *fields = fieldsOf(ObjectKind(kind));
        for (const FieldDesc *d : fields->stored) {
            if (d->type != FieldType::Real && d->type != FieldType::Point &&
                d->type != FieldType::Vertices)
                continue;
            for (int v = 0; v < 3; ++v) {
                QByteArray payload;
                BinaryWriter w(payload);
                w.varint(uint64_t(kind));
                // The tag byte: the field id shifted by 3, with the field's wire type in the low
                // bits.
                payload.append(char(d->id << 3 | d->wire()));
                if (d->type == FieldType::Real) {
                    w.f64(bad[v]);
                } else if (d->type == FieldType::Point) {
                    w.point({1, bad[v]});
                } else { // a vertex list: a bad point, then (second run) a bad bulge
                    QByteArray list;
                    BinaryWriter l(list);
                    l.varint(2);
                    l.point({0, 0});
                    l.point({bad[v], 1});
                    l.varint(0);
                    w.shortBytes(list);
                }
                Document doc;
                const ErrorResult r =
                    DocumentFile::decode(fileOf(emptyRecords() + record(7, payload)), doc);
                const std::string what = QStringLiteral("%1 of %2 = %3")
                                             .arg(QLatin1String(d->name))
                                             .arg(kind)
                                             .arg(bad[v])
                                             .toStdString();
                EXPECT_EQ(r.ErrorNumber, FileError::UnsupportedType) << what;
                EXPECT_TRUE(r.ErrorText.contains(QLatin1String("not a finite number")) &&
                            r.ErrorText.contains(QLatin1String(d->name)))
                    << what << ": " << r.ErrorText.toStdString();
                ++cases;
            }
        }
    }
    // The floor makes sure the loops reached many fields. An empty field table would pass the
    // checks above with no cases.
    EXPECT_GT(cases, 150);

    // A bulge, the settings, a style and a block base point.
    QByteArray bulge;
    {
        BinaryWriter w(bulge);
        w.varint(2);
        bulge.append(char(20 << 3 | Wire::Bytes));
        QByteArray list;
        BinaryWriter l(list);
        l.varint(2);
        l.point({0, 0});
        l.point({1, 1});
        // The same vertex list, but with one bulge entry, at vertex 0, that is NaN.
        l.varint(1);
        l.varint(0);
        l.f64(std::nan(""));
        w.shortBytes(list);
    }
    QByteArray style;
    {
        // A style record under tag 3 whose real value is infinite.
        BinaryWriter w(style);
        w.shortText(QStringLiteral("S"));
        w.shortText(QStringLiteral("Liberation Sans"));
        w.f64(HUGE_VAL);
        w.zigzag(0);
    }
    QByteArray base;
    {
        BinaryWriter w(base);
        // A block record whose base point has a NaN coordinate.
        w.shortText(QStringLiteral("B"));
        w.point({std::nan(""), 0});
    }
    const QByteArray others[] = {record(7, bulge), record(3, style), record(6, base)};
    for (const QByteArray &r : others) {
        Document doc;
        const ErrorResult e = DocumentFile::decode(fileOf(emptyRecords() + r), doc);
        EXPECT_EQ(e.ErrorNumber, FileError::UnsupportedType);
        // Messages differ in wording between these record types, so either form is accepted.
        EXPECT_TRUE(e.ErrorText.contains(QLatin1String("not finite")) ||
                    e.ErrorText.contains(QLatin1String("not a finite")))
            << e.ErrorText.toStdString();
    }

    // Through Open the message names the file.
    const QString path = dir.filePath(QStringLiteral("nan.vdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fileOf(emptyRecords() + record(7, bulge)));
    f.close();
    Document doc;
    const ErrorResult r = doc.Open(path);
    // Open adds the file name to the decoder's message.
    EXPECT_TRUE(r.ErrorText.contains(QLatin1String("nan.vdf"))) << r.ErrorText.toStdString();
}

TEST_F(FileFormatTest, SettersRefuseNumbersThatAreNotFinite)
{
    QTemporaryDir pictures;
    const QString picture = writePicture(pictures, QStringLiteral("p.png"), 4, 4);
    const double bad[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
    for (int kind : {2, 3, 5, 6, 8, 9, 10, 11, 17, 30, 31}) {
        Document doc;
        // The figure is added to a document so the modified flag can show that refused writes
        // leave it unmarked. fillKind gives it values other than the defaults.
        Figure *f = doc.AddFigure(CreateFigure(kind));
        fillKind(*f, 1, picture);
        doc.setModified(false);
        for (const FieldDesc *d : fieldsOf(ObjectKind(kind))->stored) {
            if (d->type != FieldType::Real && d->type != FieldType::Point)
                continue;
            const QVariant before = f->GetMember(QLatin1String(d->name));
            for (double v : bad) {
                const QVariant value =
                    d->type == FieldType::Real ? QVariant(v) : QVariant(QPointF(v, 1));
                // Each bad value is refused and the member reads back as before.
                EXPECT_FALSE(f->SetMember(QLatin1String(d->name), value))
                    << f->Type().toStdString() << " " << d->name;
                EXPECT_EQ(f->GetMember(QLatin1String(d->name)), before) << d->name;
            }
        }
        EXPECT_FALSE(doc.modified()) << f->Type().toStdString();
    }
    // The typed setters refuse them too.
    LineFigure l;
    l.setStartPoint({1, 2});
    // Typed setters ignore a non-finite value instead of reporting it, so the start stays (1,2).
    l.setStartPoint({std::nan(""), 0});
    EXPECT_EQ(l.StartPoint(), QPointF(1, 2));
    PolylineFigure p;
    p.appendVertex({0, 0});
    // Appends with a non-finite point or bulge are dropped, leaving one vertex.
    p.appendVertex({HUGE_VAL, 0});
    p.appendVertex({1, 1}, std::nan(""));
    EXPECT_EQ(p.vertexCount(), 1);
    EXPECT_FALSE(p.SetBulge(0, -HUGE_VAL));
    EXPECT_FALSE(p.setVertex(0, {0, std::nan("")}));
    CircleFigure c;
    c.setRadius(2);
    c.setRadius(HUGE_VAL);
    c.setPenWidth(std::nan(""));
    // A NaN in the transform leaves the radius at 2, and the NaN pen width leaves the default 0.
    c.Transform(QTransform(std::nan(""), 0, 0, 1, 0, 0));
    EXPECT_EQ(c.Radius(), 2);
    EXPECT_EQ(c.PenWidth(), 0);
}

namespace {

// name labels failures. records builds what is appended after emptyRecords. code and words are the
// expected error number and message part.
struct NestingCase
{
    const char *name;
    std::function<QByteArray()> records;
    int code;
    const char *words;
};

} // namespace

TEST_F(FileFormatTest, BlocksThatContainThemselvesOrExpandWithoutBoundAreRefused)
{
    // The fold expression moves each argument into the vector; an initializer list's elements are
    // const, so unique_ptrs could not be moved out of one.
    auto figures = [](auto... f) {
        std::vector<std::unique_ptr<Figure>> v;
        (v.push_back(std::move(f)), ...);
        return v;
    };
    const NestingCase cases[] = {
        {"a block holding a reference to itself",
         [&]() -> QByteArray {
             return blockRecord("A", figures(line({0, 0}, {1, 1}), reference("a"), reference("A"),
                                             reference("A"))) +
                    figureRecord(*reference("A"));
         },
         FileError::UnsupportedType, "block \"A\" contains itself"},
        {"a loop through two blocks",
         [&]() -> QByteArray {
             // A refers to B and B refers back to A.
             return blockRecord("A", figures(reference("B"))) +
                    blockRecord("B", figures(line({0, 0}, {1, 1}), reference("A")));
         },
         FileError::UnsupportedType, "contains itself"},
        {"fifteen blocks each referencing the next three times",
         [&]() -> QByteArray {
             // Each level triples: B14 would unpack to 3^14 = 4,782,969 copies of the line. It
             // must be refused as too large instead of expanded.
             QByteArray r = blockRecord("B0", figures(line({0, 0}, {1, 1})));
             for (int i = 1; i < 15; ++i) {
                 const QString below = QStringLiteral("B%1").arg(i - 1);
                 r += blockRecord(
                     QStringLiteral("B%1").arg(i),
                     figures(reference(below), reference(below, {1, 0}), reference(below, {0, 1})));
             }
             return r + figureRecord(*reference("B14"));
         },
         FileError::OutOfMemory, "too large"},
        {"blocks nested seventy deep",
         [&]() -> QByteArray {
             // A single chain 70 deep with no top-level figure referencing it is still refused
             // while the blocks are read.
             QByteArray r = blockRecord("N0", figures(line({0, 0}, {1, 1})));
             for (int i = 1; i < 70; ++i)
                 r += blockRecord(QStringLiteral("N%1").arg(i),
                                  figures(reference(QStringLiteral("N%1").arg(i - 1))));
             return r;
         },
         FileError::OutOfMemory, "too large"},
    };
    for (const NestingCase &c : cases) {
        QElapsedTimer timer;
        timer.start();
        Document doc;
        const ErrorResult r = DocumentFile::decode(fileOf(emptyRecords() + c.records()), doc);
        EXPECT_EQ(r.ErrorNumber, c.code) << c.name;
        EXPECT_TRUE(r.ErrorText.contains(QLatin1String(c.words)))
            << c.name << ": " << r.ErrorText.toStdString();
        // Every case must be decided within 2 seconds, so the checks cannot walk the expansion
        // itself.
        EXPECT_LT(timer.elapsed(), 2000) << c.name;
    }
}

TEST_F(FileFormatTest, LegalNestingThreeDeepStillDraws)
{
    // Room holds two Panels, each Panel two Outlets, and each Outlet one line from (0,0) to (1,1).
    Document doc;
    Block *outlet = doc.Blocks().Add(QStringLiteral("Outlet"));
    outlet->Figures().Add(line({0, 0}, {1, 1}));
    Block *panel = doc.Blocks().Add(QStringLiteral("Panel"));
    panel->Figures().Add(reference("Outlet"));
    panel->Figures().Add(reference("Outlet", {5, 0}));
    Block *room = doc.Blocks().Add(QStringLiteral("Room"));
    room->Figures().Add(reference("Panel"));
    room->Figures().Add(reference("Panel", {0, 5}));
    doc.AddFigure(reference("Room", {100, 100}));
    const QString path = dir.filePath(QStringLiteral("nested.vdf"));
    ASSERT_TRUE(doc.Save(path).ok());
    Document back;
    ASSERT_TRUE(back.Open(path).ok());
    // The offsets reach 5 in x and y and the line adds 1, so the drawing spans (100,100) to
    // (106,106) and holds 2 × 2 = 4 line paths.
    EXPECT_EQ(back.Extents(), QRectF(QPointF(100, 100), QPointF(106, 106)));
    // Panel at (0,5) and Outlet at (5,0) put a line from (105,105) to (106,106), which passes
    // through this point.
    EXPECT_TRUE(back.FigureAt({105.5, 105.5}, 0.01));
    EXPECT_EQ(back.Figures().item(0)->path().toSubpathPolygons().size(), 4);
}

TEST_F(FileFormatTest, EditingCallsRefuseBlocksThatWouldContainThemselves)
{
    Document doc;
    Block *a = doc.Blocks().Add(QStringLiteral("A"));
    Block *b = doc.Blocks().Add(QStringLiteral("B"));
    EXPECT_TRUE(a->Figures().Add(reference("B")));
    // "a" names A regardless of case.
    EXPECT_FALSE(a->Figures().Add(reference("a"))) << "itself";
    EXPECT_FALSE(b->Figures().Add(reference("A"))) << "through another block";
    EXPECT_FALSE(b->Figures().Insert(0, reference("A")));
    auto *ref = figure_cast<InsertFigure>(b->Figures().Add(reference("C")));
    ASSERT_TRUE(ref);
    // Naming A would give B → A → B, so the setter keeps C and SetMember reports false. D names no
    // block and is accepted.
    ref->setBlockName(QStringLiteral("A"));
    EXPECT_EQ(ref->BlockName(), QStringLiteral("C"));
    EXPECT_FALSE(ref->SetMember(QStringLiteral("BlockName"), QStringLiteral("A")));
    EXPECT_TRUE(ref->SetMember(QStringLiteral("BlockName"), QStringLiteral("D")));
    // Renaming a block to a name referenced inside what it holds would close a loop.
    doc.Blocks().Add(QStringLiteral("E"));
    // A holds a reference to B and B's reference now names D, so renaming A to D would close B → D
    // → B.
    EXPECT_FALSE(doc.Blocks().Rename(QStringLiteral("A"), QStringLiteral("D")));
    EXPECT_TRUE(doc.Blocks().FindName(QStringLiteral("A")));
    EXPECT_TRUE(doc.Blocks().Rename(QStringLiteral("E"), QStringLiteral("F")));
    // A record naming a block that holds its own block.
    FigureRecord r = ref->record();
    Document other;
    Block *x = other.Blocks().Add(QStringLiteral("B"));
    other.Blocks().Add(QStringLiteral("D"))->Figures().Add(reference("B"));
    ErrorResult error;
    EXPECT_FALSE(other.RestoreFigure(r, &error));
    EXPECT_TRUE(error.ErrorText.contains(QLatin1String("contain itself")));
    EXPECT_EQ(x->Figures().count(), 0);
}

TEST_F(FileFormatTest, BodiesAndFilesTooLargeAreRefusedBeforeTheyAreRead)
{
    // Limits of 1 MiB for the unpacked body and 50 figures.
    DocumentFile::Limits small;
    small.maxBodyBytes = 1 << 20;
    small.maxFigures = 50;
    // A compressed body unpacking to far more than the cap (an inflation bomb).
    const QByteArray zeros(4 << 20, '\0');
    const QByteArray bomb = DocumentFile::wrap(qCompress(zeros, 9), true);
    // A body that claims little and unpacks to more.
    QByteArray liar = qCompress(zeros.left(200000), 9);
    liar[1] = 0;
    liar[2] = 0x10; // claims 4 096 bytes
    liar[3] = 0;
    Document many;
    // Sixty figures, over the cap of 50.
    for (int i = 0; i < 60; ++i)
        many.AddFigure(line({0, 0}, {double(i), 1}));
    struct Case
    {
        const char *name;
        QByteArray file;
        int code;
        const char *words;
    } cases[] = {
        {"inflation bomb", bomb, FileError::OutOfMemory, "too large"},
        {"size lie", DocumentFile::wrap(liar, true), FileError::UnsupportedType, "larger than"},
        {"too many figures", DocumentFile::encode(many), FileError::OutOfMemory, "too large"},
        {"plain body over the cap", fileOf(emptyRecords() + record(99, QByteArray(2 << 20, 'x'))),
         FileError::OutOfMemory, "too large"},
    };
    for (const Case &c : cases) {
        Document doc;
        const ErrorResult r = DocumentFile::decode(c.file, doc, nullptr, small);
        EXPECT_EQ(r.ErrorNumber, c.code) << c.name;
        EXPECT_TRUE(r.ErrorText.contains(QLatin1String(c.words)))
            << c.name << ": " << r.ErrorText.toStdString();
    }
    // Under the default limits, the same sixty figures, compressed, decode.
    EXPECT_TRUE(
        DocumentFile::decode(DocumentFile::encode(many, true), *std::make_unique<Document>()).ok());
}

TEST_F(FileFormatTest, WhatIsNoRegularFileIsRefusedUnopened)
{
    // Neither a pipe nor a link to an endless device is a regular file. Open must check that
    // before reading, and leaves the document's figure in place.
    const QString pipe = dir.filePath(QStringLiteral("pipe.vdf"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.vdf"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString &path : {pipe, zero}) {
        Document doc;
        doc.AddFigure(line({0, 0}, {1, 1}));
        const ErrorResult r = doc.Open(path); // a pipe would block here if it were opened
        EXPECT_EQ(r.ErrorNumber, FileError::AccessDenied) << path.toStdString();
        EXPECT_TRUE(r.ErrorText.contains(QLatin1String("not a regular file")))
            << r.ErrorText.toStdString();
        EXPECT_EQ(doc.Figures().count(), 1);
    }
}

// `KELVANE_FUZZ_SEEDS=<folder>` makes this write the drawings these tests build, as seeds
// for the reader's fuzz target (kept in fuzz/seeds).
TEST_F(FileFormatTest, WritesFuzzSeedsWhenAsked)
{
    // The seeds are written only when the variable names a folder. Otherwise this is skipped.
    const QString out = qEnvironmentVariable("KELVANE_FUZZ_SEEDS");
    if (out.isEmpty())
        GTEST_SKIP() << "KELVANE_FUZZ_SEEDS not set";
    QDir().mkpath(out);
    // An ASSERT inside this lambda returns only from the lambda, and the other seeds are still
    // written.
    auto put = [&](const QString &name, const QByteArray &bytes) {
        QFile f(QDir(out).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    QTemporaryDir pictures;
    auto rich = makeRichDocument(writePicture(pictures, QStringLiteral("p.png"), 3, 2));
    put(QStringLiteral("rich.vdf"), DocumentFile::encode(*rich));
    put(QStringLiteral("rich-compressed.vdf"), DocumentFile::encode(*rich, true));
    Document nested;
    nested.Blocks().Add(QStringLiteral("A"))->Figures().Add(line({0, 0}, {1, 1}));
    nested.Blocks().Add(QStringLiteral("B"))->Figures().Add(reference("A"));
    nested.Blocks().Add(QStringLiteral("C"))->Figures().Add(reference("B"));
    nested.AddFigure(reference("C"));
    put(QStringLiteral("nested.vdf"), DocumentFile::encode(nested));
    Document defaults;
    for (int kind : {2, 3, 5, 6, 8, 9, 10, 11, 17, 30, 31})
        defaults.AddFigure(CreateFigure(kind));
    put(QStringLiteral("defaults.vdf"), DocumentFile::encode(defaults));
    // A seed one version newer, with an unknown record, so the fuzz target starts from the
    // skipping path.
    put(QStringLiteral("newer.vdf"), fileOf(emptyRecords() + record(99, QByteArray(3, 'q')) +
                                                figureRecord(*line({0, 0}, {1, 2})),
                                            DocumentFile::FormatVersion + 1));
}
