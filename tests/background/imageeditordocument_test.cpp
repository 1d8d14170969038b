// The editor's document built from the project: locked reference layers, the page's rectangles,
// the copied figures, the source reloaded at full size, the four error texts, and a project
// that is the same afterwards.
#include "background/imageeditordocument.h"
#include "editorfixture.h"
#include "platform/engine/selection.h"

#include <QDir>
#include <sys/stat.h>

using namespace backgroundtest;

namespace {

class EditorDocumentTest : public EditorProject
{
protected:
    // Layer name -> frozen, locked of the project.
    QMap<QString, QPair<bool, bool>> layerStates() const
    {
        QMap<QString, QPair<bool, bool>> states;
        for (int i = 0; i < doc().Layers().count(); ++i) {
            const engine::Layer *l = doc().Layers().item(i);
            states.insert(l->name(), {l->Frozen(), l->Locked()});
        }
        return states;
    }
    int countOnLayer(engine::Document &d, const QString &layer) const
    {
        int n = 0;
        for (const auto &f : d.Figures())
            n += f->LayerName().compare(layer, Qt::CaseInsensitive) == 0;
        return n;
    }
};

} // namespace

TEST_F(EditorDocumentTest, CopiesThePageAsALockedReferenceUnderTheFullSource)
{
    clipped->setHighLight(engine::DisplayState::Hidden); // a hidden image is edited all the same
    doc().Layers().FindName(QStringLiteral("WALLS"))->setFrozen(true);
    const auto before = layerStates();
    const int selections = doc().Selections().count();

    BackgroundImageEditorState s = freshState();
    ASSERT_EQ(CreateDocumentPage(s, doc()), QString());
    engine::Document &e = *s.Document;

    // Layers in order, with their locks; the unused ones purged.
    QStringList names;
    for (int i = 0; i < e.Layers().count(); ++i)
        names << e.Layers().item(i)->name();
    for (const EditorLayerState &entry : EditorDocumentLayers()) {
        const engine::Layer *layer = e.Layers().FindName(entry.Name);
        if (entry.Name == QLatin1String("PLUMBING") || entry.Name == QLatin1String("FLOORPLAN") ||
            entry.Name == QLatin1String("APPLIANCES") ||
            entry.Name == QLatin1String("STRUCTURED") ||
            entry.Name == QLatin1String("PROPERTIES")) {
            EXPECT_EQ(layer, nullptr) << entry.Name.toStdString();
            continue;
        }
        ASSERT_NE(layer, nullptr) << entry.Name.toStdString();
        EXPECT_EQ(layer->Locked(), entry.Locked) << entry.Name.toStdString();
        EXPECT_FALSE(layer->Frozen());
    }
    EXPECT_TRUE(e.Layers().FindName(QStringLiteral("WALLS"))->Locked());

    // The paper at the very back; the work-area frame drawn over the image.
    ASSERT_GE(e.Figures().count(), 2);
    auto *paper = engine::figure_cast<engine::RectFigure>(e.Figures().item(0));
    engine::RectFigure *work = nullptr;
    for (const auto &f : e.Figures())
        if (f->Label() == QLatin1String("PAPERWORKRECT"))
            work = engine::figure_cast<engine::RectFigure>(f.get());
    ASSERT_TRUE(paper && work);
    EXPECT_GT(e.Figures().indexOf(work), e.Figures().indexOf(GetBackgroundImageObject(e, 1, 1)));
    EXPECT_EQ(paper->InsertionPoint(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(paper->width(), 8.5);
    EXPECT_EQ(paper->FillMode(), engine::FillModes::Solid);
    EXPECT_EQ(work->Label(), QStringLiteral("PAPERWORKRECT"));
    EXPECT_EQ(work->InsertionPoint(), QPointF(0.5, 0.5));
    EXPECT_DOUBLE_EQ(work->width(), 7.5);
    EXPECT_DOUBLE_EQ(work->height(), 10);

    // The walls on the page (also from a frozen layer: the switch decides), the symbol with its
    // block; not the switched-off plumbing nor what lies off the page.
    EXPECT_EQ(countOnLayer(e, QStringLiteral("WALLS")), 1);
    EXPECT_EQ(countOnLayer(e, QStringLiteral("PLUMBING")), 0);
    EXPECT_EQ(countOnLayer(e, QStringLiteral("POWER")), 1);
    EXPECT_NE(e.Blocks().FindName(QStringLiteral("OUTLET")), nullptr);

    // The source at full size where the record placed it, not the clipped picture.
    engine::ImageFigure *image = GetBackgroundImageObject(e, 1, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(countOnLayer(e, BackgroundImageLayerName), 1);
    EXPECT_EQ(image->definition()->pixelWidth(), 300);
    EXPECT_EQ(image->definition()->pixelHeight(), 200);
    EXPECT_EQ(image->InsertionPoint(), QPointF(1, 2));
    EXPECT_DOUBLE_EQ(image->width(), 6);
    EXPECT_DOUBLE_EQ(image->height(), 4);
    EXPECT_NEAR(image->Rotation(), M_PI / 6, 1e-12);
    EXPECT_EQ(image->HighLight(), engine::DisplayState::Drawn);
    BackgroundImageRecord reread;
    ASSERT_TRUE(ParseBackgroundImageRecord(image->url(), reread));
    BackgroundImageRecord stored; // as the project's url held it
    ASSERT_TRUE(ParseBackgroundImageRecord(FormatBackgroundImageRecord(record), stored));
    EXPECT_EQ(reread, stored);
    EXPECT_EQ(s.PRV_RetSourceImagePath, source);
    EXPECT_EQ(s.PRV_RetSourceImageDPI, 200);
    EXPECT_EQ(s.PRV_RetSourceImagePDFPageNumber, 1);

    // The project is as it was.
    EXPECT_EQ(layerStates(), before);
    EXPECT_EQ(clipped->HighLight(), engine::DisplayState::Hidden);
    EXPECT_EQ(doc().Selections().count(), selections);
    EXPECT_FALSE(doc().modified());
}

TEST_F(EditorDocumentTest, ReportsEachSourceFailureAndOpensWithoutAnImage)
{
    writePdf(file("one.pdf"), 1, {8.5, 11});
    ASSERT_TRUE(quarters(20, 20).save(file("picture.pdf"), "PNG"));
    QDir().mkpath(file("folder.png"));
    ASSERT_EQ(::mkfifo(file("pipe.png").toLocal8Bit().constData(), 0600), 0);

    struct Case
    {
        QString path;
        int32_t page;
        QString result;
    };
    const Case cases[] = {
        {file("gone.png"), 1, SourceNotFoundText(file("gone.png"))},
        {file("picture.pdf"), 1, PdfSourceErrorText(file("picture.pdf"))},
        {file("one.pdf"), 4, PdfPageExportErrorText},
        {file("folder.png"), 1, SourceNotFoundText(file("folder.png"))},
        // Not a regular file: refused before it is opened (reading a pipe would block).
        {file("pipe.png"), 1, ImageAddErrorText},
        {QStringLiteral("  "), 1, ImageAddErrorText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        BackgroundImageRecord r = record;
        r.SourceImagePath = c.path;
        r.SourceImagePDFPageNumber = c.page;
        clipped->setUrl(FormatBackgroundImageRecord(r));
        BackgroundImageEditorState s = freshState();
        EXPECT_EQ(CreateDocumentPage(s, doc()), c.result);
        EXPECT_EQ(GetBackgroundImageObject(*s.Document, 1, 1), nullptr);
    }
    EXPECT_TRUE(SourceNotFoundText(QStringLiteral("x")).endsWith(QStringLiteral("\r\n\r\nx")));

    // A good PDF page renders at the recorded DPI.
    BackgroundImageRecord r = record;
    r.SourceImagePath = file("one.pdf");
    r.SourceImageDPI = 96;
    clipped->setUrl(FormatBackgroundImageRecord(r));
    BackgroundImageEditorState s = freshState();
    ASSERT_EQ(CreateDocumentPage(s, doc()), QString());
    engine::ImageFigure *image = GetBackgroundImageObject(*s.Document, 1, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->definition()->pixelWidth(), 816);
    EXPECT_EQ(image->definition()->pixelHeight(), 1056);
    EXPECT_TRUE(QDir(Globals().TempFolder).entryList(QDir::Files).isEmpty());
}

TEST_F(EditorDocumentTest, AnOlderRecordKeepsTheClippedPictureAndAnEmptyPageOnlyItsRectangles)
{
    clipped->setUrl(source);
    BackgroundImageEditorState s = freshState();
    ASSERT_EQ(CreateDocumentPage(s, doc()), QString());
    engine::ImageFigure *image = GetBackgroundImageObject(*s.Document, 1, 1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->definition()->pixelWidth(), 40); // the clipped picture itself
    EXPECT_EQ(s.PRV_RetSourceImagePath, source);
    EXPECT_EQ(s.PRV_RetSourceImageDPI, 96);

    // Nothing on the page: the rectangles alone, no image, the DPI left to the editor.
    Grid(2, 1);
    BackgroundImageEditorState empty = freshState();
    empty.PageNumber = 2;
    GetPageColumnRow(1, 2, empty.PageColumn, empty.PageRow);
    empty.PRV_RetSourceImageDPI = 0;
    ASSERT_EQ(CreateDocumentPage(empty, doc()), QString());
    EXPECT_EQ(empty.Document->Figures().count(), 2);
    EXPECT_EQ(empty.PRV_RetSourceImageDPI, 0);
    EXPECT_EQ(empty.PageRectangle.x1, 8.5);
}
