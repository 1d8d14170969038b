// Figure records: taken, compared, restored in place and re-created at their old place,
// always giving back the same saved bytes.
#include "enginetestutil.h"
#include "platform/engine/documentfile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace engine;
using namespace enginetest;

namespace {

// Members are initialised in declaration order: the folder exists before the 40 by 20 picture is
// written into it, and the picture exists before the rich document uses it. Each test gets fresh
// copies of all three.
class FigureRecordTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString picture = writePicture(dir, QStringLiteral("logo.png"), 40, 20);
    std::unique_ptr<Document> doc = makeRichDocument(picture);
};

// Changes every kind of member: geometry, a common text, the layer and the properties.
void changeEverything(Figure &f)
{
    // The move changes every kind's geometry. Text and polyline figures also get changes of their
    // own.
    f.Move({0, 0}, {3.5, -2});
    f.setLabel(QStringLiteral("changed"));
    f.setLayerName(QStringLiteral("0"));
    f.setPenWidth(0);
    f.XProperties().RemoveAll();
    f.XProperties().Add(QStringLiteral("NEW"), 1071, 7);
    if (auto *t = figure_cast<TextFigure>(&f))
        t->setTextString(QString());
    if (auto *p = figure_cast<PolylineFigure>(&f))
        p->removeVertex(0);
}

} // namespace

TEST_F(FigureRecordTest, RecordChangeRestoreGivesIdenticalSavedBytesForEveryKind)
{
    // Whole-file bytes are compared as well as records, so a restore must leave nothing changed
    // anywhere in the document.
    const QByteArray before = DocumentFile::encode(*doc);
    for (int i = 0; i < doc->Figures().count(); ++i) {
        Figure *f = doc->Figures().item(i);
        const FigureRecord r = f->record();
        EXPECT_EQ(r.handle, f->handle());
        EXPECT_EQ(r.order, i);
        EXPECT_EQ(r.kind, f->kind());
        changeEverything(*f);
        // Both the record and the file have to differ, proving that changeEverything reached
        // stored data of this kind.
        EXPECT_NE(f->record(), r) << f->Type().toStdString();
        EXPECT_NE(DocumentFile::encode(*doc), before) << f->Type().toStdString();
        ASSERT_TRUE(f->restore(r).ok()) << f->Type().toStdString();
        EXPECT_EQ(f->record(), r) << f->Type().toStdString();
        EXPECT_EQ(DocumentFile::encode(*doc), before) << f->Type().toStdString();
    }
}

TEST_F(FigureRecordTest, DeletedFiguresComeBackAtTheirPlaceWithTheirHandle)
{
    const QByteArray before = DocumentFile::encode(*doc);
    // Taken and deleted from the back, so that each place is free again when it returns.
    std::vector<FigureRecord> records;
    // Top-level figures in draw order. The block's figure is appended last, so records.back() is
    // the block figure.
    for (const auto &f : doc->Figures())
        records.push_back(f->record());
    Block *outlet = doc->Blocks().FindName(QStringLiteral("Outlet"));
    records.push_back(outlet->Figures().item(0)->record());
    EXPECT_EQ(records.back().block, QStringLiteral("Outlet"));
    doc->DeleteFigure(outlet->Figures().item(0));
    for (int i = 3; i < 8; ++i)
        doc->DeleteFigure(doc->FindFromHandle(records[size_t(i)].handle));
    // Of the top-level records, records.size() - 1 in number, five were deleted.
    ASSERT_EQ(doc->Figures().count(), int(records.size()) - 1 - 5);
    EXPECT_FALSE(doc->FindFromHandle(records[4].handle));

    ErrorResult error;
    // The block figure comes back into the block named by its record.
    ASSERT_TRUE(doc->RestoreFigure(records.back(), &error)) << error.ErrorText.toStdString();
    // Rising order: once figures 3 to i-1 are back, place i exists again for figure i.
    for (int i = 3; i < 8; ++i) {
        Figure *f = doc->RestoreFigure(records[size_t(i)], &error);
        ASSERT_TRUE(f) << error.ErrorText.toStdString();
        EXPECT_EQ(f->handle(), records[size_t(i)].handle);
        EXPECT_EQ(f->record(), records[size_t(i)]);
    }
    // Identical bytes mean the handles, draw order and block contents all returned as they were.
    EXPECT_EQ(DocumentFile::encode(*doc), before);

    // A handle taken meanwhile is not stolen: the figure comes back with a new one.
    const FigureRecord r = doc->Figures().item(0)->record();
    Figure *copy = doc->RestoreFigure(r);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->handle(), r.handle);
    EXPECT_EQ(doc->Figures().indexOf(copy), 0);
}

TEST_F(FigureRecordTest, EqualRecordsMeanNothingChanged)
{
    Figure *f = doc->Figures().item(2);
    const FigureRecord r = f->record();
    EXPECT_EQ(f->record(), r);
    // Records compare by content, so writing the same value changes nothing.
    f->setLabel(f->Label()); // the same value: no change
    EXPECT_EQ(f->record(), r);
    const QString label = f->Label();
    f->setLabel(QStringLiteral("other"));
    EXPECT_NE(f->record(), r);
    f->setLabel(label);
    EXPECT_EQ(f->record(), r) << "changed and changed back";
    // fillCommon gave the figure extended properties, so item(0) exists.
    f->XProperties().item(0)->setValue(QStringLiteral("different"));
    EXPECT_NE(f->record(), r) << "an extended property";
    ASSERT_TRUE(f->restore(r).ok());
    // The record's order is the draw-order index, so moving the figure changes the record even
    // after restore.
    doc->Figures().MoveToFront(f);
    EXPECT_NE(f->record(), r) << "the draw order";
    EXPECT_NE(doc->Figures().item(3)->record(), doc->Figures().item(4)->record());
    // Two figures with the same members differ only by handle and place.
    auto a = CreateFigure(ObjectKind::Line), b = CreateFigure(ObjectKind::Line);
    EXPECT_EQ(a->record(), b->record());
    // Members at their default are not written, so a line with no changes has empty data.
    EXPECT_EQ(a->record().data, QByteArray()) << "every member at its default";
}

TEST_F(FigureRecordTest, BadRecordsAreRefusedAndChangeNothing)
{
    Figure *line = nullptr;
    for (const auto &f : doc->Figures())
        if (f->kind() == ObjectKind::Line)
            line = f.get();
    ASSERT_TRUE(line);
    const FigureRecord good = line->record();
    FigureRecord otherKind = good;
    otherKind.kind = ObjectKind::Circle;
    FigureRecord damaged = good;
    // Tags hold the field id above three low bits of wire type, as in fileformat_test's d->id << 3
    // | d->wire().
    damaged.data += char(19 << 3 | 3); // a point with no bytes
    FigureRecord notFinite = good;
    notFinite.data += char(19 << 3 | 3);
    const double xy[2] = {0, std::nan("")};
    // 16 bytes are two doubles in host byte order, and the second is NaN.
    notFinite.data.append(reinterpret_cast<const char *>(xy), 16);
    doc->setModified(false);
    for (const FigureRecord *bad : {&otherKind, &damaged, &notFinite}) {
        EXPECT_FALSE(line->restore(*bad).ok());
        EXPECT_EQ(line->record(), good);
    }
    EXPECT_FALSE(doc->modified());
    FigureRecord missingBlock = good;
    missingBlock.block = QStringLiteral("Nowhere");
    ErrorResult error;
    // A block missing from the document fails, and the message names it.
    EXPECT_FALSE(doc->RestoreFigure(missingBlock, &error));
    EXPECT_TRUE(error.ErrorText.contains(QLatin1String("Nowhere")));
    // Non-finite data is refused through RestoreFigure as well, with its own message.
    EXPECT_FALSE(doc->RestoreFigure(notFinite, &error));
    EXPECT_TRUE(error.ErrorText.contains(QLatin1String("not a finite number")));
}
