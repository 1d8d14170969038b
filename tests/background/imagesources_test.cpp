// Picture and PDF page sources on files the test makes: what each gives, the page dialog only
// for a PDF of several pages, messages, and what a failure or Cancel leaves untouched.
#include "background/frmbackgroundimageeditor.h"
#include "background/frmpdfpageselect.h"
#include "background/imagesources.h"
#include "backgroundfixture.h"
#include "core/registry.h"
#include "platform/engine/picturelimits.h"
#include "support/messageanswerer.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <sys/stat.h>

using namespace backgroundtest;

namespace {

// Each test gets the same files: two pictures of different sides and formats, PDFs of one and of
// three landscape pages, a zero-byte picture, a PNG named .pdf, and two FIFOs that would block a
// reader.
class ImageSourcesTest : public BackgroundTest
{
protected:
    void SetUp() override
    {
        BackgroundTest::SetUp();
        ASSERT_TRUE(quarters(400, 300).save(file("plan.png")));
        ASSERT_TRUE(quarters(300, 400).save(file("photo.jpg"), "JPG", 95));
        writePdf(file("one.pdf"), 1, {8.5, 11});
        writePdf(file("three.pdf"), 3, {11, 8.5});
        QFile empty(file("empty.png"));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.close();
        ASSERT_TRUE(QFile::copy(file("plan.png"), file("picture.pdf")));
        ASSERT_EQ(mkfifo(file("pipe.pdf").toLocal8Bit().constData(), 0600), 0);
        ASSERT_EQ(mkfifo(file("pipe.png").toLocal8Bit().constData(), 0600), 0);
    }

    // A state for page 1 of a one-page grid, taking that page's rectangles and page info from the
    // fixture and a DPI of 96.
    BackgroundImageEditorState state()
    {
        BackgroundImageEditorState s;
        s.PageNumber = s.PageRow = s.PageColumn = 1;
        s.PageRectangle = CurrentPageRects()[1];
        s.FloorPlanInfo = DocumentPageInfo()[1];
        s.PRV_RetSourceImageDPI = 96;
        return s;
    }

    // Dialogs that choose `chosen` and, in the page dialog, step `nextClicks` pages on and
    // press OK (or Cancel).
    ImageSourceDialogs dialogs(const QString &chosen, int nextClicks = 0, bool cancel = false)
    {
        ImageSourceDialogs d;
        // The file chooser ignores its arguments and returns `chosen`; an empty string stands for
        // a Cancel in the tests below.
        d.ChooseFile = [chosen](const QString &, const QString &, const QString &, QString &) {
            return chosen;
        };
        // Counts each showing, so a test can check that the page dialog opens only for a PDF of
        // several pages; cmdPageSelect[1] steps a page on, Command1[0] is OK and Command1[1]
        // Cancel.
        d.ShowPdfPageDialog = [this, nextClicks, cancel](frmPDFPageSelect &dialog) {
            ++pageDialogs;
            dialog.show();
            for (int i = 0; i < nextClicks; ++i)
                QTest::mouseClick(dialog.cmdPageSelect[1], Qt::LeftButton);
            QTest::mouseClick(dialog.Command1[cancel ? 1 : 0], Qt::LeftButton);
        };
        return d;
    }

    int pageDialogs = 0;
};

// Files left in the temp folder; after every browse the tests expect none, so rendered pages must
// be removed on success and failure alike.
QStringList tempFiles()
{
    return QDir(Globals().TempFolder).entryList(QDir::Files);
}

} // namespace

TEST_F(ImageSourcesTest, RenderingAPdfPageGivesABitmapAtTheDpiOrAFailureCode)
{
    struct Case
    {
        const char *file;
        int32_t page, dpi, result;
        QSize size;
    };
    const Case cases[] = {
        {"one.pdf", 1, 150, 0, {1275, 1650}},                                // Letter at 150 DPI
        {"three.pdf", 3, 96, 0, {1056, 816}}, {"three.pdf", 4, 96, 2, {}},   // no such page
        {"empty.png", 1, 96, 1, {}},          {"picture.pdf", 1, 96, 1, {}}, // a PNG named .pdf
        {"pipe.pdf", 1, 96, 1, {}}, // refused before it is opened
        {"missing.pdf", 1, 96, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString out = Globals().TempFolder + QStringLiteral("/page.bmp");
        // Removed first so that a file from an earlier case cannot pass; a failure must leave
        // nothing, and a null QImage reports 0 by 0.
        QFile::remove(out);
        EXPECT_EQ(RenderPdfPageToImage(file(c.file), c.page, c.dpi, out), c.result);
        EXPECT_EQ(QImage(out).size(), c.size.isValid() ? c.size : QSize(0, 0));
    }
}

TEST_F(ImageSourcesTest, EachSourceGivesItsImageOrItsMessage)
{
    const QString loadFailure = QStringLiteral(
        "There was a problem loading the image file. The image could not be loaded.");
    const QString pdfFailure = QStringLiteral("There was a problem loading this PDF file.");
    struct Case
    {
        const char *file;
        int nextClicks;
        bool loaded;
        int32_t page;
        int dialogs;
        QString message;
        QSize pixels;
    };
    // PDFs render at the state's 96 DPI: one Next click on three.pdf selects page 2. The FIFOs
    // fail with the message of their extension, not by blocking.
    const Case cases[] = {
        {"plan.png", 0, true, 1, 0, {}, {400, 300}},
        {"photo.jpg", 0, true, 1, 0, {}, {300, 400}},
        {"one.pdf", 0, true, 1, 0, {}, {816, 1056}}, // no page dialog for one page
        {"three.pdf", 1, true, 2, 1, {}, {1056, 816}},
        {"empty.png", 0, false, 1, 0, loadFailure, {}},
        {"picture.pdf", 0, false, 1, 0, pdfFailure, {}},
        {"pipe.pdf", 0, false, 1, 0, pdfFailure, {}},
        {"pipe.png", 0, false, 1, 0, loadFailure, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        pageDialogs = 0;
        // Collects the texts of message boxes shown during this case only.
        MessageAnswerer answers;
        BackgroundImageEditorState s = state();
        // A marker that must survive any failure; a load sets the folder to that of the chosen
        // file.
        Settings().BackgroundImageFolder = QStringLiteral("/before");
        EXPECT_EQ(BrowseImage(s, dialogs(file(c.file), c.nextClicks)), c.loaded);
        EXPECT_EQ(pageDialogs, c.dialogs);
        EXPECT_EQ(answers.Texts.join('|').trimmed(), c.message);
        engine::ImageFigure *image = GetBackgroundImageObject(*s.Document, 1, 1);
        EXPECT_EQ(image != nullptr, c.loaded);
        EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
        if (!c.loaded) {
            EXPECT_TRUE(s.PRV_RetSourceImagePath.isEmpty());
            EXPECT_EQ(Settings().BackgroundImageFolder, QStringLiteral("/before"));
            continue;
        }
        EXPECT_EQ(s.PRV_RetSourceImagePath, file(c.file));
        EXPECT_EQ(s.PRV_RetSourceImagePDFPageNumber, c.page);
        EXPECT_EQ(Settings().BackgroundImageFolder, files);
        EXPECT_EQ(image->definition()->pixelWidth(), c.pixels.width());
        EXPECT_EQ(image->definition()->pixelHeight(), c.pixels.height());
        // Fitted to the page height less the top margins, at the upper-left margin corner.
        EXPECT_DOUBLE_EQ(image->height(), 10);
        EXPECT_EQ(image->InsertionPoint(), QPointF(0.5, 0.5));
        // The label and the stored record identify the image to the editor and the project; the
        // record keeps the source's path, width, page and DPI.
        EXPECT_EQ(image->Label(), QStringLiteral("BACKGROUNDIMAGE_1_1_1"));
        EXPECT_EQ(image->LayerName(), BackgroundImageLayerName);
        EXPECT_EQ(image->HighLight(), engine::DisplayState::Selected);
        BackgroundImageRecord record;
        ASSERT_TRUE(ParseBackgroundImageRecord(image->url(), record));
        EXPECT_EQ(record.SourceImagePath, file(c.file));
        EXPECT_NEAR(record.SourceImageWidth, image->width(), 1e-12);
        EXPECT_EQ(record.SourceImagePDFPageNumber, c.page);
        EXPECT_EQ(record.SourceImageDPI, 96);
    }
}

TEST_F(ImageSourcesTest, CancelAndFailuresLeaveTheSourceTheFolderAndThePreviousImage)
{
    BackgroundImageEditorState s = state();
    // Two Next clicks from page 1 load page 3, the image each failure below must leave in place.
    ASSERT_TRUE(BrowseImage(s, dialogs(file("three.pdf"), 2)));
    ASSERT_EQ(s.PRV_RetSourceImagePDFPageNumber, 3);
    engine::ImageFigure *before = GetBackgroundImageObject(*s.Document, 1, 1);
    Settings().BackgroundImageFolder = QStringLiteral("/kept");

    MessageAnswerer answers;
    struct Case
    {
        const char *file;
        bool cancelPage;
    };
    // An empty choice, a cancelled page dialog, an empty file and a picture named .pdf: only the
    // last two show a message.
    for (const Case &c : {Case{"", false}, Case{"three.pdf", true}, Case{"empty.png", false},
                          Case{"picture.pdf", false}}) {
        SCOPED_TRACE(c.file);
        const QString chosen = *c.file ? file(c.file) : QString();
        EXPECT_FALSE(BrowseImage(s, dialogs(chosen, 1, c.cancelPage)));
        EXPECT_EQ(s.PRV_RetSourceImagePath, file("three.pdf"));
        EXPECT_EQ(s.PRV_RetSourceImagePDFPageNumber, 3);
        EXPECT_EQ(Settings().BackgroundImageFolder, QStringLiteral("/kept"));
        EXPECT_EQ(GetBackgroundImageObject(*s.Document, 1, 1), before);
    }
    EXPECT_EQ(answers.Texts.size(), 2); // the empty file and the picture named .pdf

    // A picture after a PDF keeps the PDF's page number.
    ASSERT_TRUE(BrowseImage(s, dialogs(file("plan.png"))));
    // Loading a picture does not reset the stored PDF page number.
    EXPECT_EQ(s.PRV_RetSourceImagePDFPageNumber, 3);
}

// A PNG of a signature and a header only, claiming the given size.
QByteArray PngHeader(quint32 width, quint32 height)
{
    // The CRC-32 that PNG puts after each chunk, over its type and data.
    const auto crc = [](const QByteArray &bytes) {
        quint32 c = 0xffffffffu;
        for (const char b : bytes) {
            c ^= quint8(b);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    // Four bytes, most significant first, as PNG stores its integers.
    const auto big = [](quint32 v) {
        const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    // The 13 header bytes follow the type: width, height, then bit depth 8, colour type 2 and
    // three zero method bytes.
    const QByteArray ihdr = QByteArray("IHDR") + big(width) + big(height) +
                            QByteArray("\x08\x02\x00\x00\x00", 5); // 8-bit RGB
    // Signature, header chunk with its length and CRC, then an empty end chunk; there is no pixel
    // data, so only the claimed size can be read.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + big(13) + ihdr + big(crc(ihdr)) + big(0) +
           QByteArray("IEND") + big(crc("IEND"));
}

// A scan of a plan of 8000 x 6000 pixels (192 MB decoded, above the image reader's default
// limit) loads and decodes; a header claiming more than any picture taken, or a file larger
// than any read, is refused with the message before the previous image goes.
TEST_F(ImageSourcesTest, LargeScansLoadAndOversizedPicturesAreRefusedKeepingTheImage)
{
    {
        // 8000 * 6000 pixels at 4 bytes come to 192,000,000 bytes; the scope frees this copy
        // before the browse.
        QImage scan(8000, 6000, QImage::Format_RGB32);
        scan.fill(Qt::white);
        ASSERT_TRUE(scan.save(file("scan.png")));
    }
    BackgroundImageEditorState s = state();
    MessageAnswerer answers;
    ASSERT_TRUE(BrowseImage(s, dialogs(file("scan.png"))));
    engine::ImageFigure *scan = GetBackgroundImageObject(*s.Document, 1, 1);
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->definition()->image().size(), QSize(8000, 6000));
    EXPECT_TRUE(answers.Texts.isEmpty());

    QFile header(file("claims.png"));
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    // A valid header claiming 100000 by 100000 pixels.
    header.write(PngHeader(100000, 100000));
    header.close();
    QFile huge(file("huge.png"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(PngHeader(400, 300));
    // A readable 400 by 300 header, but a file one byte over the limit.
    ASSERT_TRUE(huge.resize(engine::MaxPictureFileBytes + 1)); // sparse: nothing is written
    huge.close();
    for (const char *name : {"claims.png", "huge.png"}) {
        SCOPED_TRACE(name);
        answers.Texts.clear();
        // Each is refused with the load message while the scan stays as the image and the source
        // path.
        EXPECT_FALSE(BrowseImage(s, dialogs(file(name))));
        EXPECT_EQ(answers.Texts.join('|').trimmed(),
                  "There was a problem loading the image file. The image could not be loaded.");
        EXPECT_EQ(GetBackgroundImageObject(*s.Document, 1, 1), scan);
        EXPECT_EQ(s.PRV_RetSourceImagePath, file("scan.png"));
    }
}

TEST_F(ImageSourcesTest, TheEditorHandsBackABrowsedImageFittedAndClipped)
{
    // Sets the DPI the editor reads, so the clipped picture's size below follows from 96.
    WriteRegistryValue(BackgroundImageEditorSection, QStringLiteral("DPI"), QStringLiteral("96"));
    BackgroundImageEditorState s = state();
    {
        // For this scope the editor's Browse button uses these dialogs instead of real ones.
        testsupport::ScopedOverride<ImageSourceDialogs> chooser(ImageSourceDialogOverride(),
                                                                dialogs(file("plan.png")));
        frmBackgroundImageEditor editor(s);
        editor.Setup(1);
        editor.show();
        // OK stays disabled until an image is loaded.
        EXPECT_FALSE(editor.Command1[0]->isEnabled());
        QTest::mouseClick(editor.ctcmdBackgroundImageBrowse, Qt::LeftButton);
        ASSERT_TRUE(editor.Command1[0]->isEnabled());
        EXPECT_EQ(editor.lblFileName->text(), QStringLiteral("plan.png"));
        QTest::mouseClick(editor.Command1[0], Qt::LeftButton);
    }
    ASSERT_FALSE(s.PRV_Cancel);
    EXPECT_EQ(s.PRV_RetError, 0);
    EXPECT_EQ(s.PRV_RetSourceImagePath, file("plan.png"));
    // 4:3 at height 10 from (0.5, 0.5): 13.33 wide, clipped at the area's right edge (8).
    EXPECT_DOUBLE_EQ(s.PRV_RetSourceImageWidth, 40.0 / 3);
    EXPECT_DOUBLE_EQ(s.PRV_RetClippedImageX, 0.5);
    EXPECT_DOUBLE_EQ(s.PRV_RetClippedImageWidth, 7.5);
    // The clipped area is 7.5 by 10 inches, which at 96 DPI is 720 by 960 pixels.
    EXPECT_EQ(QImage(s.PRV_RetClippedImagePath).size(), QSize(720, 960));

    BackgroundImageEditorState cancelled = state();
    {
        testsupport::ScopedOverride<ImageSourceDialogs> none(ImageSourceDialogOverride(),
                                                             dialogs(QString()));
        frmBackgroundImageEditor editor(cancelled);
        editor.Setup(1);
        editor.show();
        // An empty choice loads nothing, so OK stays disabled and only Cancel can close the
        // editor.
        QTest::mouseClick(editor.ctcmdBackgroundImageBrowse, Qt::LeftButton);
        EXPECT_FALSE(editor.Command1[0]->isEnabled());
        QTest::mouseClick(editor.Command1[1], Qt::LeftButton);
    }
    // A cancelled editor hands back no clipped picture.
    EXPECT_TRUE(cancelled.PRV_Cancel);
    EXPECT_TRUE(cancelled.PRV_RetClippedImagePath.isEmpty());
}
