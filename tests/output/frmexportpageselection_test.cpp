// Tests of the export dialog under QTest: the Export button and its red reasons, the base name's
// invalid characters, the settings and their limits back after a restart (no passwords), the
// Escape key, the overwrite question, and image export read back at the right size.
#include "core/registry.h"
#include "exporttestutil.h"
#include "output/exportrun.h"
#include "output/frmexportpageselection.h"
#include "output/pageselectiongrid.h"
#include "platform/helper/klvdll.h"
#include "support/messageanswerer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

namespace {

// Every test starts from the sample project with the export selection of page categories 1 to 6
// cleared, so a test chooses its pages itself, either by SETBIT or by clicking, and with nothing
// chosen Export stays disabled.
struct ExportDialogTest : SampleProjectFixture
{
    void SetUp() override
    {
        SampleProjectFixture::SetUp();
        for (int c = 1; c <= 6; ++c)
            DocumentPageInfo()[size_t(c)].EXPORTSELECTIONBITS = 0;
    }
    // `type` is the dialog's export kind (the tests use 1 for PDF and 4 for images). `formats` is
    // a bit mask of allowed image formats: 0x7f sets bits 0 to 6, 0 allows none, and (1 << 3) | (1
    // << 4) gives the two-entry combo that the settings test reads as JPG and PNG.
    std::unique_ptr<frmExportPageSelection> open(int type, const QString &file = "Kitchen.vdf",
                                                 int formats = 0x7f)
    {
        auto d = std::make_unique<frmExportPageSelection>();
        d->Setup(type, file, formats);
        d->show();
        // FirstActivation is called right after show, so the grid's checkboxes, cells and preview
        // can be used without the test waiting for the event loop.
        d->Grid->FirstActivation();
        return d;
    }
    // For the fixture's lifetime the open-folder hook does nothing, so a finished export does not
    // try to show its folder.
    testsupport::ScopedOverride<std::function<void(const QString &)>> open_{
        ExportOpenFolderOverride(), [](const QString &) {}};
};

} // namespace

TEST_F(ExportDialogTest, ExportNeedsANameAPageAndAFormatAndShowsWhy)
{
    // With a format mask of 0, Export stays disabled even when a name and a page are present.
    auto d = open(4, "Kitchen.vdf", 0);
    QLineEdit *base = d->txtBaseFileName[0];
    EXPECT_EQ(base->text(), "Kitchen");
    EXPECT_FALSE(d->Command1[0]->isEnabled());
    EXPECT_TRUE(d->Command1[1]->isEnabled());
    d->ChooseOption(1);
    EXPECT_FALSE(d->lblSettingsWarning[6]->isHidden()); // no format allowed, none chosen
    d->ChooseOption(0);
    // This click writes the shared page selection, so the next dialog opened in this test starts
    // with page 1 of category 1 chosen; with two formats allowed, its Export is enabled at once.
    QTest::mouseClick(d->Grid->pageCheckBox(1, 1), Qt::LeftButton);
    EXPECT_FALSE(d->Command1[0]->isEnabled());

    auto image = open(4, "Kitchen.vdf", (1 << 3) | (1 << 4));
    EXPECT_TRUE(image->Command1[0]->isEnabled());
    image->ChooseOption(1);
    base = image->txtBaseFileName[0];
    base->selectAll();
    // An empty base name disables Export and shows warning 1. Typing a name hides the warning
    // again.
    QTest::keyClick(base, Qt::Key_Delete);
    EXPECT_FALSE(image->Command1[0]->isEnabled());
    EXPECT_FALSE(image->lblSettingsWarning[1]->isHidden());
    QTest::keyClicks(base, "Plan");
    EXPECT_TRUE(image->Command1[0]->isEnabled());
    EXPECT_TRUE(image->lblSettingsWarning[1]->isHidden());

    // The file name starts with a dot, so the base name taken from it is empty and Export waits
    // for one.
    auto pdf = open(1, "/home/user/.hidden.vdf");
    EXPECT_TRUE(pdf->txtBaseFileName[1]->text().isEmpty());
    EXPECT_FALSE(pdf->Command1[0]->isEnabled());
    EXPECT_EQ(pdf->windowTitle(), "  Export To PDF");
    EXPECT_EQ(pdf->ctOption1[1]->text(), "PDF Settings");
}

TEST_F(ExportDialogTest, InvalidCharactersAreRefusedOrRemovedWithOneMessage)
{
    auto d = open(1);
    QLineEdit *base = d->txtBaseFileName[1];
    base->clear();
    // Keys for characters a file name cannot hold are dropped as they are typed, and no message is
    // shown.
    QTest::keyClicks(base, "Ki/tc:hen");
    EXPECT_EQ(base->text(), "Kitchen"); // typed ones are refused
    MessageAnswerer answers;
    // setText stands for a paste. Every invalid character is removed, and exactly one "Invalid
    // Characters" message is shown for the whole text.
    base->setText("Main*Floor?"); // a paste
    EXPECT_EQ(base->text(), "MainFloor");
    ASSERT_EQ(answers.Titles, QStringList{"Invalid Characters"});
    EXPECT_TRUE(answers.Texts[0].startsWith(
        "One or more invalid file name characters will be removed.\n\nFile names cannot contain "
        "the characters "));
}

TEST_F(ExportDialogTest, SettingsComeBackWithTheirLimitsAndNoPasswords)
{
    // Each stored value is outside what the dialog accepts. TIF is not in the allowed mask, so JPG
    // is used; the height 9000 is cut to 4000; quality 0 is raised to 1; a zip value of 5 selects
    // the second compress option.
    WriteRegistryValue("Export Settings", "Image Format", "TIF");
    WriteRegistryValue("Export Settings", "Image Height", "9000");
    WriteRegistryValue("Export Settings", "Image Quality", "0");
    WriteRegistryValue("Export Settings", "Create Zip File", "5");
    WriteRegistryValue("PDF Export Settings", "Master Password", "secret");
    {
        auto d = open(4, "Kitchen.vdf", (1 << 3) | (1 << 4));
        EXPECT_EQ(d->ctCombo1->count(), 2);
        EXPECT_EQ(d->ExportFileExtension, "JPG");
        EXPECT_EQ(d->ctCombo1->currentText(), "JPG");
        EXPECT_EQ(d->ImageHeight, 4000);
        EXPECT_EQ(d->ImageQuality, 1);
        EXPECT_TRUE(d->ctoptCompressType[1]->isChecked());
        EXPECT_TRUE(d->ctcheckDeleteFiles->isEnabled());
        d->ctCombo1->setCurrentText("PNG");
        // Closing writes the settings back, which is why the registry afterwards holds PNG and the
        // limited height 4000 rather than 9000.
        d->close();
    }
    EXPECT_EQ(ReadRegistryValue("Export Settings", "Image Format"), "PNG");
    EXPECT_EQ(ReadRegistryValue("Export Settings", "Image Height"), "4000");
    // Height 10 is below the lower limit and comes back as 25.
    WriteRegistryValue("Export Settings", "Image Height", "10");
    {
        auto d = open(4);
        EXPECT_EQ(d->ImageHeight, 25);
        d->close();
    }
    {
        auto d = open(1);
        EXPECT_EQ(d->txtCreator->text().left(9), "Kelvane v");
        EXPECT_EQ(d->txtProducer->text(), "Tarvik Software, Inc");
        d->ChooseOption(1);
        // The title is stored trimmed: the leading and trailing spaces are gone when the dialog
        // reopens.
        d->txtTitle->setText(" Kitchen rough-in ");
        // The click lands six pixels from the left edge, on the checkbox indicator and not on its
        // label.
        QTest::mouseClick(d->ctchkEmbedFonts, Qt::LeftButton, {},
                          QPoint(6, d->ctchkEmbedFonts->height() / 2));
        EXPECT_TRUE(d->ctchkEmbedFonts->isChecked());
        d->close();
    }
    auto d = open(1);
    EXPECT_EQ(d->txtTitle->text(), "Kitchen rough-in");
    EXPECT_TRUE(d->ctchkEmbedFonts->isChecked());
    // No password is offered, and one kept in clear by an older version is blanked.
    for (QLineEdit *edit : d->findChildren<QLineEdit *>())
        EXPECT_NE(edit->echoMode(), QLineEdit::Password);
    // Opening the PDF settings blanks a master password found in the registry.
    EXPECT_EQ(ReadRegistryValue("PDF Export Settings", "Master Password"), "");
}

TEST_F(ExportDialogTest, EscapeIsTheCancelKeyAndNeverClosesTheDialog)
{
    auto d = open(1);
    // Escape only sets the flag and leaves the dialog open. The next key clears the flag again.
    QTest::keyClick(d->txtBaseFileName[1], Qt::Key_Escape);
    EXPECT_TRUE(d->State.EscapeKeyPressed);
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(d->txtBaseFileName[1], Qt::Key_A);
    EXPECT_FALSE(d->State.EscapeKeyPressed);
}

TEST_F(ExportDialogTest, OverwriteNoKeepsTheDialogAndYesExports)
{
    // Selects page 1 of category 1, whose file name GETEXPORTFILENAME predicts below.
    SETBIT(DocumentPageInfo()[1].EXPORTSELECTIONBITS, 1);
    auto d = open(1);
    // Index 1 is the PDF panel's folder, and index 0 is the image panel's (see the image test).
    d->setFolder(1, work.path());
    const QString name = GETEXPORTFILENAME("Kitchen", 1, 1) + ".PDF";
    QFile f(work.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    {
        // Answer 1 is No. The existing three-byte file stays untouched and the dialog stays open.
        MessageAnswerer answers({{"Overwrite Files", 1}}); // No
        QTest::mouseClick(d->Command1[0], Qt::LeftButton);
        EXPECT_EQ(answers.Titles, QStringList{"Overwrite Files"});
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(QFileInfo(work.filePath(name)).size(), 3);
    }
    // Escape typed before the export does not cancel it.
    QTest::keyClick(d->txtBaseFileName[1], Qt::Key_Escape);
    MessageAnswerer answers({{"Overwrite Files", 0}}); // Yes
    QTest::mouseClick(d->Command1[0], Qt::LeftButton);
    // After Yes, the "Exporting" message follows, the real PDF replaces the three bytes, and the
    // chosen folder becomes the remembered export folder.
    EXPECT_EQ(answers.Titles, (QStringList{"Overwrite Files", "Exporting"}));
    EXPECT_GT(QFileInfo(work.filePath(name)).size(), 1000);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(Settings().ExportFolder, work.path());
}

TEST_F(ExportDialogTest, TheFolderTreeStartsAtTheLastExportFolderElseDocuments)
{
    SETBIT(DocumentPageInfo()[1].EXPORTSELECTIONBITS, 1);
    const auto shown = [](frmExportPageSelection &d) {
        const auto *model = static_cast<const QFileSystemModel *>(d.dir1[1]->model());
        const QModelIndex current = d.dir1[1]->currentIndex();
        return current.isValid() ? model->filePath(current) : QString();
    };
    // The folder of the last export.
    auto last = open(1);
    // The fixture set ExportFolder to the work folder, so the tree opens there and Export is
    // enabled.
    EXPECT_EQ(shown(*last), QDir::cleanPath(work.path()));
    EXPECT_TRUE(last->Command1[0]->isEnabled());

    // That folder gone: the Documents folder.
    const QString documents =
        GETSPECIALFOLDERLOCATION(SpecialFolder::UserDocuments | SpecialFolder::CreateFlag);
    ASSERT_FALSE(documents.isEmpty());
    // The remembered folder does not exist, so the tree falls back to Documents and the folder
    // label shows it in native form.
    Settings().ExportFolder = work.filePath("gone");
    auto fallback = open(1);
    EXPECT_EQ(shown(*fallback), documents);
    EXPECT_EQ(fallback->lblFolder[1]->text(), QDir::toNativeSeparators(documents));
    EXPECT_TRUE(fallback->Command1[0]->isEnabled());

    // Neither there: nothing is chosen, and Export waits until the user chooses a folder.
    ASSERT_TRUE(QDir(documents).removeRecursively());
    auto none = open(1);
    EXPECT_TRUE(shown(*none).isEmpty());
    EXPECT_FALSE(none->Command1[0]->isEnabled());
    none->ChooseOption(2);
    QTreeView *tree = none->dir1[1];
    const auto *model = static_cast<const QFileSystemModel *>(tree->model());
    // Other programs' folders come and go in the same parent while the tests run side by side:
    // the listing moves with them, so the folder's row is looked up again before each click, and
    // a click that met a row that had just moved is made again.
    const auto target = [&] { return model->index(work.path()); };
    tree->scrollTo(target());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->visualRect(target()).isValid(); }, 5000));
    // At most five attempts are made. The loop stops as soon as the current row is the work
    // folder.
    for (int attempt = 0; attempt < 5 && shown(*none) != QDir::cleanPath(work.path()); ++attempt) {
        QTest::qWait(100); // the listing settles
        tree->scrollTo(target());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualRect(target()).center());
    }
    EXPECT_EQ(shown(*none), QDir::cleanPath(work.path()));
    EXPECT_TRUE(none->Command1[0]->isEnabled());
}

TEST_F(ExportDialogTest, ImagesAreWrittenInEachAllowedFormatAtTheirHeight)
{
    SETBIT(DocumentPageInfo()[1].EXPORTSELECTIONBITS, 1);
    // Each dialog reads this height from the registry, so every format is written 300 pixels high.
    WriteRegistryValue("Export Settings", "Image Height", "300");
    for (const char *format : {"BMP", "EMF", "GIF", "JPG", "PNG", "TGA", "TIF"}) {
        auto d = open(4);
        d->setFolder(0, work.path());
        d->ctCombo1->setCurrentText(format);
        MessageAnswerer answers;
        QTest::mouseClick(d->Command1[0], Qt::LeftButton);
        EXPECT_EQ(answers.Titles, QStringList{"Exporting"}) << format;
        const QString path =
            work.filePath(GETEXPORTFILENAME("Kitchen", 1, 1) + "." + QString::fromLatin1(format));
        ASSERT_TRUE(QFile::exists(path)) << format;
        // The height is read back only for PNG, TIF and JPG. The other four formats are only
        // checked to exist.
        if (QByteArray(format) == "PNG" || QByteArray(format) == "TIF" ||
            QByteArray(format) == "JPG") {
            EXPECT_EQ(QImageReader(path).size().height(), 300) << format;
        }
    }
}

TEST_F(ExportDialogTest, HighlightedPageShowsInThePreview)
{
    auto d = open(1);
    // The resize and the short wait let the preview lay out, so that its figures and
    // ExtentsViewSize are set before they are checked.
    d->resize(1100, 700);
    QTest::qWait(20);
    EXPECT_EQ(d->Grid->HighlightedCategory(), 1);
    EXPECT_GT(d->Grid->preview()->document().Figures().count(), 2);
    EXPECT_GT(d->Grid->ExtentsViewSize, 0);
    // Clicking a cell of category 3 moves the highlight, and with it the preview, from the first
    // category to category 3.
    QTest::mouseClick(d->Grid->pageCell(3, 1), Qt::LeftButton, {}, QPoint(10, 5));
    EXPECT_EQ(d->Grid->HighlightedCategory(), 3);
    // When KELVANE_SCREENSHOTS names a folder, the dialog's picture is saved there.
    if (qEnvironmentVariableIsSet("KELVANE_SCREENSHOTS"))
        d->grab().save(qEnvironmentVariable("KELVANE_SCREENSHOTS") + "/export-dialog.png");
}
