// Drawing files: full round trips, handles and order, refusal of damaged files, and
// saves that never lose the previous file.
#include "enginetestutil.h"
#include "platform/engine/binarystream.h"
#include "platform/engine/documentfile.h"
#include "platform/engine/fieldtable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace engine;
using namespace enginetest;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class DocumentFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString picture = writePicture(dir, QStringLiteral("logo.png"), 40, 20);
};

} // namespace

TEST_F(DocumentFileTest, EveryFigureKindAndMemberRoundTrips)
{
    auto doc = makeRichDocument(picture);
    // The picture must live in the drawing: its source file goes at once.
    ASSERT_TRUE(QFile::remove(picture));
    const QString path = dir.filePath(QStringLiteral("plan.vdf"));
    ASSERT_TRUE(doc->Save(path, 100).ok());
    EXPECT_FALSE(doc->modified());

    Document back;
    const ErrorResult r = back.Open(path);
    ASSERT_TRUE(r.ok()) << r.ErrorText.toStdString();
    EXPECT_FALSE(back.modified());
    ASSERT_EQ(back.Figures().count(), doc->Figures().count());
    for (int i = 0; i < doc->Figures().count(); ++i) {
        Figure *a = doc->Figures().item(i);
        const Figure *b = back.Figures().item(i);
        // Every member comes back but the grips, which belong to a selection.
        EXPECT_FALSE(b->ShowGrips()) << i;
        a->setShowGrips(false);
        EXPECT_EQ(memberDifference(*a, *b), QString()) << i;
        EXPECT_EQ(a->GetBoundingBox(), b->GetBoundingBox()) << a->Type().toStdString();
    }

    // Tables.
    EXPECT_TRUE(back.Layers().FindName(QStringLiteral("walls"))->Locked());
    EXPECT_EQ(back.Layers().FindName(QStringLiteral("WALLS"))->PenColor(),
              FigureColor::fromIndex(5));
    EXPECT_TRUE(back.Layers().FindName(QStringLiteral("Properties"))->Frozen());
    const TextStyle *notes = back.TextStyles().FindName(QStringLiteral("NOTES"));
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->FontName(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(notes->flags(), 1024 | 4);
    const DimStyle *dim = back.DimStyles().FindName(QStringLiteral("dimstyle_1"));
    ASSERT_TRUE(dim);
    EXPECT_EQ(dim->TextStyleName(), QStringLiteral("Notes"));
    EXPECT_DOUBLE_EQ(dim->TextHeight(), 0.3);
    EXPECT_DOUBLE_EQ(dim->ArrowSize(), 0.2);
    EXPECT_EQ(dim->DimLineColor(), qRgb(1, 2, 3));
    EXPECT_EQ(dim->ExtLineColor(), qRgb(4, 5, 6));
    EXPECT_EQ(dim->TextColor(), qRgb(7, 8, 9));
    EXPECT_EQ(dim->OptionFlags(), 3);
    EXPECT_EQ(dim->ColorIndex(), 42);
    EXPECT_EQ(back.Blocks().count(), BlockTable::ReservedCount + 1);
    const Block *block = back.Blocks().item(BlockTable::ReservedCount);
    EXPECT_EQ(block->name(), QStringLiteral("Outlet"));
    EXPECT_EQ(block->BasePoint(), QPointF(0.5, 0.5));
    ASSERT_EQ(block->Figures().count(), 1);
    EXPECT_EQ(block->Figures().item(0)->Label(), QStringLiteral("part"));
    EXPECT_EQ(back.palette(), doc->palette());
    EXPECT_EQ(back.defaults(), doc->defaults());

    // The embedded picture.
    auto def = back.Images().FindName(picture);
    ASSERT_TRUE(def);
    EXPECT_EQ(def->pixelWidth(), 40);
    EXPECT_EQ(def->pixelHeight(), 20);
    EXPECT_EQ(def->image().pixel(0, 0), qRgb(255, 0, 0));
    const QString exported = dir.filePath(QStringLiteral("again.bmp"));
    EXPECT_TRUE(def->SaveToFile(exported, 100).ok());
    EXPECT_EQ(QImage(exported).size(), QSize(40, 20));
    for (const auto &f : back.Figures())
        if (auto *image = figure_cast<ImageFigure>(f.get())) {
            EXPECT_EQ(image->definition(), def);
            EXPECT_EQ(image->Display(), ImageFigure::DisplayPicture);
        }
}

TEST_F(DocumentFileTest, HandlesAndDrawOrderSurviveAndNewHandlesStayUnique)
{
    Document doc;
    QStringList handles;
    for (int i = 0; i < 50; ++i) {
        Figure *f = doc.AddFigure(CreateFigure(ObjectKind::Line));
        f->setLabel(QString::number(i));
        handles << f->handle();
    }
    doc.Figures().MoveToBack(doc.Figures().item(30));
    doc.Figures().Delete(doc.Figures().item(10));
    QStringList order;
    for (const auto &f : doc.Figures())
        order << f->handle();
    EXPECT_EQ(QSet<QString>(order.begin(), order.end()).size(), order.size());
    for (const QString &h : order)
        EXPECT_FALSE(h.contains(','));

    const QString path = dir.filePath(QStringLiteral("order.vdf"));
    ASSERT_TRUE(doc.Save(path).ok());
    Document back;
    ASSERT_TRUE(back.Open(path).ok());
    QStringList backOrder;
    for (const auto &f : back.Figures())
        backOrder << f->handle();
    EXPECT_EQ(backOrder, order);
    EXPECT_EQ(back.FindFromHandle(order[5])->Label(), doc.FindFromHandle(order[5])->Label());
    // A figure added after opening never takes a handle already used, even a deleted one's.
    const QString fresh = back.AddFigure(CreateFigure(ObjectKind::Line))->handle();
    EXPECT_FALSE(handles.contains(fresh));
}

TEST_F(DocumentFileTest, ExtendedPropertiesOfEveryGroupCodeRoundTrip)
{
    Document doc;
    Figure *rect = doc.AddFigure(CreateFigure(ObjectKind::Rect));
    rect->setLayerName(QStringLiteral("PROPERTIES"));
    rect->setLabel(QStringLiteral("INFO#1"));
    auto &x = rect->XProperties();
    x.Add(QStringLiteral("NAME"), 1000, QString(QString(QChar(255)) + "a" + QChar(255) + "b"));
    x.Add(QStringLiteral("SCALE"), 1040, 0.1 + 0.2);
    x.Add(QStringLiteral("SMALL"), 1070, -32768);
    x.Add(QStringLiteral("DESIGNPLATFORM"), 1071, 1);
    x.Add(QStringLiteral("ORIGIN"), 1010, QVariant::fromValue(Point3{1e-9, -1e9, 0.5}));
    // The code stays; values of another kind are converted to it.
    x.FindName(QStringLiteral("designplatform"))->setValue(QStringLiteral("2"));
    x.FindName(QStringLiteral("SCALE"))->setValue(7);
    const QString path = dir.filePath(QStringLiteral("x.vdf"));
    ASSERT_TRUE(doc.Save(path).ok());
    Document back;
    ASSERT_TRUE(back.Open(path).ok());
    const auto &y = back.Figures().item(0)->XProperties();
    ASSERT_EQ(y.count(), 5);
    EXPECT_EQ(y.item(0)->value().toString(), x.item(0)->value().toString());
    EXPECT_EQ(y.item(1)->groupCode(), 1040);
    EXPECT_EQ(y.item(1)->value(), QVariant(7.0));
    EXPECT_EQ(y.item(2)->value(), QVariant(-32768));
    EXPECT_EQ(y.item(3)->groupCode(), 1071);
    EXPECT_EQ(y.item(3)->value(), QVariant(2));
    EXPECT_EQ(y.item(4)->value().value<Point3>(), (Point3{1e-9, -1e9, 0.5}));
}

TEST_F(DocumentFileTest, OpeningNeverRewritesTheFile)
{
    auto doc = makeRichDocument(picture);
    const QString path = dir.filePath(QStringLiteral("lib.vdf"));
    ASSERT_TRUE(doc->Save(path, 307).ok());
    const QByteArray before = readAll(path);
    const QDateTime stamp = QFileInfo(path).lastModified();
    Document back;
    ASSERT_TRUE(back.Open(path).ok());
    back.Figures().item(0)->setLabel(QStringLiteral("changed in memory"));
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QFileInfo(path).lastModified(), stamp);
}

TEST_F(DocumentFileTest, NothingOpensSelected)
{
    // Figures selected when the drawing was saved (highlighted, a text box with its grips),
    // beside a hidden one, whose display state is its own.
    Document doc;
    std::vector<Figure *> f;
    for (int i = 0; i < 3; ++i) {
        auto l = CreateFigure(ObjectKind::Line);
        figure_cast<LineFigure>(l.get())->setEndPoint({1.0 + i, 1});
        f.push_back(doc.AddFigure(std::move(l)));
    }
    f[0]->setHighLight(DisplayState::Selected);
    f[1]->setHighLight(DisplayState::Selected);
    f[1]->setShowGrips(true);
    f[2]->setHighLight(DisplayState::Hidden);
    // A file of this version leaves the selection out; one written before kept it.
    QByteArray kept = DocumentFile::encode(Document()).mid(DocumentFile::HeaderSize);
    kept.chop(2); // the end record
    for (const Figure *figure : f) {
        QByteArray payload;
        BinaryWriter(payload).varint(uint64_t(int(figure->kind())));
        encodeFigureHandle(figure->handle(), payload);
        encodeFigureFields(*figure, payload);
        kept += char(7);
        BinaryWriter(kept).shortBytes(payload);
    }
    const QByteArray files[] = {
        DocumentFile::encode(doc),
        DocumentFile::wrap(kept + QByteArray("\0\0", 2), false, DocumentFile::FormatVersion)};
    for (const QByteArray &file : files) {
        Document back;
        const ErrorResult r = DocumentFile::decode(file, back);
        ASSERT_TRUE(r.ok()) << r.ErrorText.toStdString();
        ASSERT_EQ(back.Figures().count(), 3);
        for (int i = 0; i < 3; ++i) {
            const Figure *b = back.Figures().item(i);
            EXPECT_EQ(b->HighLight(), i == 2 ? DisplayState::Hidden : DisplayState::Drawn) << i;
            EXPECT_FALSE(b->ShowGrips()) << i;
        }
    }
}

TEST_F(DocumentFileTest, SavedBytesAreStableAcrossSaveAndOpen)
{
    auto doc = makeRichDocument(picture);
    const QString a = dir.filePath(QStringLiteral("a.vdf")),
                  b = dir.filePath(QStringLiteral("b.vdf"));
    ASSERT_TRUE(doc->Save(a).ok());
    Document back;
    ASSERT_TRUE(back.Open(a).ok());
    ASSERT_TRUE(back.Save(b).ok());
    EXPECT_EQ(readAll(a), readAll(b));
}

TEST_F(DocumentFileTest, CompressedBodiesReadBack)
{
    auto doc = makeRichDocument(picture);
    Document back;
    ASSERT_TRUE(DocumentFile::decode(DocumentFile::encode(*doc, true), back).ok());
    EXPECT_EQ(back.Figures().count(), doc->Figures().count());
}

TEST_F(DocumentFileTest, DamagedInputsAreRefusedAndLeaveTheDocumentAsItWas)
{
    auto doc = makeRichDocument(picture);
    const QByteArray good = DocumentFile::encode(*doc);
    const QByteArray goodCompressed = DocumentFile::encode(*doc, true);

    struct Case
    {
        QString name;
        QByteArray bytes;
        int code;
        QString words;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", QByteArray(), FileError::EndOfFile, "empty"});
    cases.push_back({"foreign", QByteArray("%PDF-1.4 not a drawing at all........"),
                     FileError::UnsupportedType, "not a drawing"});
    QByteArray wrongMagic = good;
    wrongMagic[0] = 'X';
    cases.push_back({"wrong magic", wrongMagic, FileError::UnsupportedType, "not a drawing"});
    // A newer file that says only a newer reader can read it.
    QByteArray newer = good;
    newer[8] = char(DocumentFile::FormatVersion + 1);
    newer[14] = char(DocumentFile::FormatVersion + 1);
    cases.push_back({"newer version", newer, FileError::NewerFormat, "newer version"});
    cases.push_back({"header only", good.left(DocumentFile::HeaderSize - 3), FileError::EndOfFile,
                     "cut short"});
    cases.push_back({"extra bytes", good + "xyz", FileError::UnsupportedType, "extra bytes"});
    // Truncated at many offsets.
    for (qsizetype cut : {qsizetype(8), qsizetype(DocumentFile::HeaderSize),
                          qsizetype(DocumentFile::HeaderSize + 1), good.size() / 7, good.size() / 3,
                          good.size() / 2, good.size() - 5, good.size() - 1})
        cases.push_back({QStringLiteral("truncated at %1").arg(cut), good.left(cut),
                         cut < 8 ? FileError::UnsupportedType : FileError::EndOfFile, "cut short"});
    // Flipped bytes across the body: the checksum catches every one.
    for (int i = 1; i <= 12; ++i) {
        QByteArray flipped = good;
        const qsizetype at =
            DocumentFile::HeaderSize + (good.size() - DocumentFile::HeaderSize) * i / 13;
        flipped[at] = char(flipped[at] ^ 0x5a);
        cases.push_back({QStringLiteral("flipped at %1").arg(at), flipped,
                         FileError::UnsupportedType, "checksum"});
    }
    QByteArray flippedZip = goodCompressed;
    flippedZip[flippedZip.size() / 2] = char(flippedZip[flippedZip.size() / 2] ^ 0xff);
    cases.push_back({"flipped compressed", flippedZip, FileError::UnsupportedType, "checksum"});

    for (const Case &c : cases) {
        Document target;
        target.AddFigure(CreateFigure(ObjectKind::Line))->setLabel(QStringLiteral("keep me"));
        target.setModified(false);
        const QString path = dir.filePath(QStringLiteral("bad.vdf"));
        writeAll(path, c.bytes);
        const ErrorResult r = target.Open(path);
        EXPECT_FALSE(r.ok()) << c.name.toStdString();
        EXPECT_EQ(r.ErrorNumber, c.code) << c.name.toStdString();
        EXPECT_EQ(target.FileErrorCode(), c.code) << c.name.toStdString();
        EXPECT_TRUE(r.ErrorText.contains(c.words))
            << c.name.toStdString() << ": " << r.ErrorText.toStdString();
        EXPECT_TRUE(r.ErrorText.contains(QStringLiteral("bad.vdf")));
        ASSERT_EQ(target.Figures().count(), 1) << c.name.toStdString();
        EXPECT_EQ(target.Figures().item(0)->Label(), QStringLiteral("keep me"));
        EXPECT_FALSE(target.modified());
    }
}

// Bodies that pass the checksum but lie inside must be refused without harm.
TEST_F(DocumentFileTest, ForgedBodiesWithValidChecksumsAreRefused)
{
    Document one;
    one.AddFigure(CreateFigure(ObjectKind::Line))->setLabel(QStringLiteral("x"));
    const QByteArray body = DocumentFile::encode(one).mid(DocumentFile::HeaderSize);
    const QByteArray end("\0\0", 2);
    ASSERT_TRUE(body.endsWith(end));
    const QByteArray records = body.left(body.size() - 2);

    struct Case
    {
        const char *name;
        QByteArray file;
        int code;
        const char *words;
    };
    // A record whose length runs past the end of the body.
    QByteArray hugeLength = records + QByteArray("\x07\xff\xff\xff\x7f", 5);
    // A text inside a figure claiming more bytes than its record holds.
    QByteArray hugeText = records + QByteArray("\x07\x04\x03\x1a\x7f\x41", 6) + end;
    // A figure member of a wire type nobody can skip.
    QByteArray badWire = records + QByteArray("\x07\x02\x03\xed", 4) + end;
    QByteArray zipBomb("\xff\xff\xff\xff", 4);
    zipBomb += QByteArray(64, 'x');
    const Case cases[] = {
        {"record past the end", DocumentFile::wrap(hugeLength, false), FileError::UnsupportedType,
         "past the end"},
        {"text past its record", DocumentFile::wrap(hugeText, false), FileError::UnsupportedType,
         "VDLINE"},
        {"unknown wire type", DocumentFile::wrap(badWire, false), FileError::UnsupportedType,
         "VDLINE"},
        {"impossible compressed size", DocumentFile::wrap(zipBomb, true), FileError::OutOfMemory,
         "too large"},
        {"no end mark", DocumentFile::wrap(records, false), FileError::UnsupportedType,
         "end of the drawing"},
        {"bytes after the end mark", DocumentFile::wrap(body + "x", false),
         FileError::UnsupportedType, "after the end mark"},
    };
    for (const Case &c : cases) {
        Document doc;
        const ErrorResult r = DocumentFile::decode(c.file, doc);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.ErrorNumber, c.code) << c.name;
        EXPECT_TRUE(r.ErrorText.contains(QLatin1String(c.words)))
            << c.name << ": " << r.ErrorText.toStdString();
    }
}

TEST_F(DocumentFileTest, MissingFilesAndFoldersGiveTheirCodes)
{
    Document doc;
    ErrorResult r = doc.Open(dir.filePath(QStringLiteral("none.vdf")));
    EXPECT_EQ(r.ErrorNumber, FileError::NotFound);
    r = doc.Open(dir.path());
    EXPECT_EQ(r.ErrorNumber, FileError::AccessDenied);
    EXPECT_TRUE(r.ErrorText.contains(QStringLiteral("folder")));
    r = doc.Save(dir.filePath(QStringLiteral("no/such/folder/x.vdf")));
    EXPECT_EQ(r.ErrorNumber, FileError::BadPath);
    EXPECT_EQ(doc.FileErrorCode(), FileError::BadPath);
    r = doc.Save(dir.path());
    EXPECT_FALSE(r.ok());
}

// Saves with the file size limited to `limit` bytes, so the write fails part way whatever
// the user's rights.
static ErrorResult SaveUnderFileSizeLimit(Document &doc, const QString &path, qint64 limit)
{
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = rlim_t(limit);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const ErrorResult r = doc.Save(path);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    return r;
}

// A small drawing fits the file's write buffer: the failure must still be seen before the
// new file replaces the old one.
TEST_F(DocumentFileTest, FailedSaveOfASmallDrawingKeepsThePreviousFile)
{
    Document doc;
    doc.AddFigure(CreateFigure(ObjectKind::Circle));
    const QString path = dir.filePath(QStringLiteral("small.vdf"));
    ASSERT_TRUE(doc.Save(path).ok());
    const QByteArray before = readAll(path);
    for (int i = 0; i < 20; ++i)
        doc.AddFigure(CreateFigure(ObjectKind::Line))->setLabel(QStringLiteral("a few more"));
    const ErrorResult r = SaveUnderFileSizeLimit(doc, path, before.size() + 16);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(readAll(path), before);
}

TEST_F(DocumentFileTest, FailedSaveKeepsThePreviousFile)
{
    Document doc;
    doc.AddFigure(CreateFigure(ObjectKind::Circle));
    const QString path = dir.filePath(QStringLiteral("plan.vdf"));
    ASSERT_TRUE(doc.Save(path).ok());
    const QByteArray before = readAll(path);
    for (int i = 0; i < 2000; ++i)
        doc.AddFigure(CreateFigure(ObjectKind::Line))->setLabel(QStringLiteral("grows the file"));
    const ErrorResult r = SaveUnderFileSizeLimit(doc, path, before.size() + 1000);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.ErrorText.contains(QStringLiteral("Saving the drawing")));
    EXPECT_NE(doc.FileErrorCode(), 0);
    EXPECT_TRUE(doc.modified());
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"logo.png", "plan.vdf"}));
}
