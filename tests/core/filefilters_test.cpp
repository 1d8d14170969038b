// Filter strings and the picture file chooser: the pair routines as a table, where the chooser
// starts, and the chooser run through the dialog (chosen, cancelled).
#include "core/colortable.h"
#include "core/filefilters.h"
#include "core/frmload.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Pairs of name and pattern are counted from 1; pair 0, or a pair past the count, gives "". The
// PDF form puts PDF at pair 1 and moves the others up by one, so "all picture files" is 6 in the
// plain form and 7 with PDF.
TEST(FilterStrings, PairRoutines)
{
    const QString plain = GetPictureFileFilter(false);
    const QString pdf = GetPictureFileFilter(true);
    EXPECT_EQ(FilterPairCount(plain), 7);
    EXPECT_EQ(FilterPairCount(pdf), 8);

    struct TextCase
    {
        QString Got;
        QString Expected;
    } texts[] = {
        {GetFilterPattern(7, plain), "*.*"},
        {GetFilterName(6, plain), "ALL PICTURE FILES"},
        {GetFilterPattern(2, plain), "*.JPG;*.JPEG"},
        {GetFilterName(1, pdf), "PDF FILES [*.PDF]"},
        {GetFilterPattern(0, plain), ""},
        {GetFilterPattern(8, plain), ""},
        {GetFilterName(-1, plain), ""},
        {GetFilterName(1, "  "), ""},
        {GetFilterName(2, "A|*.a|B"), ""}, // an unpaired last field is no pair
    };
    // Names and patterns come back in upper case.
    for (const TextCase &c : texts)
        EXPECT_EQ(c.Got, c.Expected);

    struct IndexCase
    {
        int Got;
        int Expected;
    } indexes[] = {
        {GetFilterIndexByName("all picture files", pdf), 7},
        {GetFilterIndexByName("  PNG [*.png] ", plain), 5},
        {GetFilterIndexByName("", plain), 0},
        {GetFilterIndexByName("Icons", plain), 0},
        {GetFilterIndexByPattern("*.GIF", plain), 3},
        {GetFilterIndexByPattern("*.gif", plain), 0}, // callers pass upper case
        {GetFilterIndexByPattern("*.PNG", ""), 0},
        {GetFilterIndexForFile("/plans/site.TIFF", plain), 4},
        {GetFilterIndexForFile("/plans/site.jpeg", plain), 2},
        {GetFilterIndexForFile("/plans/site.pdf", pdf), 1},
        {GetFilterIndexForFile("/plans/site.pdf", plain), 0},
        {GetFilterIndexForFile("/plans/site", plain), 1}, // no extension: pair 1
        {GetFilterIndexForFile("/plans/site.png", ""), 0},
    };
    // Name lookups ignore case and surrounding blanks, while pattern lookups compare exactly. File
    // lookups go by extension, so .jpeg finds the JPG;JPEG pair and .pdf finds nothing in the
    // plain form.
    for (size_t i = 0; i < std::size(indexes); ++i)
        EXPECT_EQ(indexes[i].Got, indexes[i].Expected) << "case " << i;
}

TEST(FilterStrings, WhereTheImageChooserStarts)
{
    // The pattern of the all-pictures pair, the start filter in every case below except the JPG
    // one and the "no image selected" one.
    const QString all = "*.BMP;*.JPG;*.JPEG;*.GIF;*.TIF;*.TIFF;*.PNG";
    struct Case
    {
        const char *Current;
        const char *DefaultPattern;
        const char *Folder;
        const char *Name;
        QString Filter;
    } cases[] = {
        {"/plans/site.JPG", "", "/plans", "site.JPG", "*.JPG"},
        {"/plans/site.emf", "*.png", "/docs", "", all},
        {"  no image selected ", "*.png", "/docs", "", "*.png"},
        {"", "*.xyz", "/docs", "", all},
        {"", "", "/docs", "", all},
    };
    // A current picture of a known type starts in its own folder with its name and type. An .emf
    // path starts in the given folder on all pictures, even though it has a default pattern. Text
    // that is no image name takes the default pattern when that pattern names a pair, so "*.xyz"
    // falls back to all pictures.
    for (const Case &c : cases) {
        const ImageChooserStart s =
            GetImageChooserStart(c.Current, "/docs", false, c.DefaultPattern);
        EXPECT_EQ(s.Folder, c.Folder) << c.Current;
        EXPECT_EQ(s.Name, c.Name) << c.Current;
        EXPECT_EQ(s.DefaultFilter, c.Filter) << c.Current;
    }
}

class ImageChooser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildColorTable();
        // A Plans folder under the test home holds two pictures and one text file.
        folder = QDir(home.path()).filePath("Plans");
        QDir().mkpath(folder);
        for (const char *name : {"site.JPG", "logo.png", "notes.txt"}) {
            QFile f(QDir(folder).filePath(name));
            // Opening for writing creates the empty file; only the names matter to the chooser.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    // Runs `action` on the chooser's dialog once it is modal and has listed its folder. A
    // dialog that never gets there is cancelled, so that the test fails instead of hanging.
    static void Drive(std::function<void(frmLoad &)> action)
    {
        // ChooseImageFile blocks in the dialog's modal loop, so the action has to come from a
        // timer that fires inside that loop; it polls every 10 ms.
        auto *timer = new QTimer;
        timer->setInterval(10);
        QElapsedTimer clock;
        clock.start();
        // The clock is captured by value; the copy keeps the same start time, so elapsed still
        // measures from the start.
        QObject::connect(timer, &QTimer::timeout, [timer, action, clock] {
            auto *dlg = qobject_cast<frmLoad *>(QApplication::activeModalWidget());
            const bool ready = dlg && !dlg->IsBusy() && dlg->IsListed();
            // Keeps polling for up to 30 seconds before giving up.
            if (!ready && clock.elapsed() < 30000)
                return;
            timer->stop();
            // The timer removes itself from within its own timeout, so it has to use deleteLater.
            timer->deleteLater();
            if (ready) {
                action(*dlg);
            } else {
                ADD_FAILURE() << "the image chooser did not list its folder";
                if (dlg)
                    dlg->reject();
            }
        });
        // Started before ChooseImageFile, since that call only returns once the dialog has closed.
        timer->start();
    }

    testsupport::ScopedHome home;
    QString folder;
};

TEST_F(ImageChooser, StartsAtTheCurrentImageAndReturnsTheChosenTypeName)
{
    QString seenType, seenName, seenFolder, seenCaption;
    Drive([&](frmLoad &dlg) {
        seenCaption = dlg.windowTitle();
        seenType = dlg.ctcomboFileType->currentText();
        seenName = dlg.txtFileName->text();
        seenFolder = dlg.CurrentFolder();
        // Command1[0] accepts the dialog with the name shown, so the chosen path is returned.
        QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    });
    QString filterName = "unchanged";
    // filterName is written only when a file is chosen, and then gets the chosen type's name in
    // upper case.
    const QString chosen =
        ChooseImageFile(QDir(folder).filePath("site.JPG"), home.path(), false, "", filterName);
    EXPECT_EQ(seenCaption, "Load Image File");
    EXPECT_EQ(seenFolder, folder);
    EXPECT_EQ(seenName, "site.JPG");
    // The combo shows the mixed-case name, while filterName receives the upper-case form.
    EXPECT_EQ(seenType, "JPEG Files [*.jpg, *.jpeg]");
    EXPECT_EQ(chosen, QDir(folder).filePath("site.JPG"));
    EXPECT_EQ(filterName, "JPEG FILES [*.JPG, *.JPEG]");
}

TEST_F(ImageChooser, OtherTypesStartWithAllPicturesAndCancelChangesNothing)
{
    QString seenType, seenFolder;
    Drive([&](frmLoad &dlg) {
        seenType = dlg.ctcomboFileType->currentText();
        seenFolder = dlg.CurrentFolder();
        QTest::mouseClick(dlg.Command1[1], Qt::LeftButton);
    });
    QString filterName = "PNG [*.PNG]";
    // EMF has no pair of its own, so the dialog starts on all pictures in the given folder.
    const QString chosen =
        ChooseImageFile(QDir(folder).filePath("old.EMF"), folder, false, "", filterName);
    EXPECT_EQ(seenType, "All Picture Files");
    EXPECT_EQ(seenFolder, folder);
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(filterName, "PNG [*.PNG]");

    // The stored pattern of the last choice picks the type; typing picks a listed picture.
    Drive([&](frmLoad &dlg) {
        seenType = dlg.ctcomboFileType->currentText();
        QTest::keyClicks(dlg.txtFileName, "lo");
        QTest::keyClick(dlg.txtFileName, Qt::Key_Return);
    });
    // The fourth argument, *.png, picks the starting type. Typing "lo" and Return chooses
    // logo.png; the name handed back in filterName is the same upper-case text it held before.
    const QString logo = ChooseImageFile("No Image Selected", folder, true, "*.png", filterName);
    EXPECT_EQ(seenType, "PNG [*.png]");
    EXPECT_EQ(logo, QDir(folder).filePath("logo.png"));
    EXPECT_EQ(filterName, "PNG [*.PNG]");
}

} // namespace
