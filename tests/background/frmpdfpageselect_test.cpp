// The PDF Page Selection dialog driven with the mouse: pages, buttons, description, preview,
// DPI options and the "PDFPageSelect" settings.
#include "background/frmpdfpageselect.h"
#include "backgroundfixture.h"
#include "core/registry.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace backgroundtest;

namespace {

// Sets up a three-page 4 x 3 inch PDF, a one-page Letter PDF, and a PNG saved under a .pdf name.
class PdfPageSelectTest : public BackgroundTest
{
protected:
    void SetUp() override
    {
        BackgroundTest::SetUp();
        writePdf(file("three.pdf"), 3, {4, 3}); // small pages: drawn at their own size
        writePdf(file("one.pdf"), 1, {8.5, 11});
        // The PNG with a .pdf name gives Setup a file that looks like a PDF by its name but is not
        // one.
        ASSERT_TRUE(quarters(20, 20).save(file("picture.pdf"), "PNG"));
    }
};

// Lets the first preview render (the timer starts at the first activation).
void waitForPreview(frmPDFPageSelect &dialog)
{
    // Checks every 10 ms, for up to 5 s, until the timer has stopped and a picture exists.
    // Otherwise the ASSERT fails.
    for (int waited = 0; waited < 5000; waited += 10) {
        if (!dialog.Timer1->isActive() && !dialog.picPDF->Picture().isNull())
            break;
        QTest::qWait(10);
    }
    ASSERT_FALSE(dialog.picPDF->Picture().isNull());
}

} // namespace

TEST_F(PdfPageSelectTest, StepsThroughThePagesAndReturnsTheChosenOne)
{
    frmPDFPageSelect dialog;
    ASSERT_EQ(dialog.Setup(file("three.pdf"), false), 0);
    EXPECT_EQ(dialog.PRV_RetPDFTotalPages, 3);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PDF Page Selection    [ three ]"));
    dialog.resize(700, 600);
    dialog.show();
    waitForPreview(dialog);
    EXPECT_FALSE(dialog.picDPI->isVisible());
    EXPECT_EQ(dialog.lblDescription->text(),
              QStringLiteral("Select the page that you would like to use for the image."));

    struct Step
    {
        int button; // -1: none
        const char *label;
        bool previous, next;
    };
    // Button 1 is Next and 0 is Previous. Previous is off on page 1, and Next is off on page 3.
    for (const Step &s : {Step{-1, "Page 1 of 3", false, true}, Step{1, "Page 2 of 3", true, true},
                          Step{1, "Page 3 of 3", true, false}, Step{0, "Page 2 of 3", true, true},
                          Step{1, "Page 3 of 3", true, false}}) {
        SCOPED_TRACE(s.label);
        if (s.button >= 0)
            QTest::mouseClick(dialog.cmdPageSelect[size_t(s.button)], Qt::LeftButton);
        EXPECT_EQ(dialog.lblPageNumber->text(), QString::fromLatin1(s.label));
        EXPECT_EQ(dialog.cmdPageSelect[0]->isEnabled(), s.previous);
        EXPECT_EQ(dialog.cmdPageSelect[1]->isEnabled(), s.next);
    }
    // A 4 x 3 inch page is smaller than the preview: drawn at its own size (96 dpi), centred.
    const QImage &picture = dialog.picPDF->Picture();
    // 4 x 3 inches at 96 dpi is 384 x 288 pixels.
    EXPECT_EQ(picture.size(), QSize(384, 288));
    const QPoint offset = dialog.picPDF->PictureOffset();
    // The 2-pixel tolerance allows for rounding when the picture is centred.
    EXPECT_NEAR(offset.x(), (dialog.picPDF->width() - 384) / 2, 2);
    EXPECT_NEAR(offset.y(), (dialog.picPDF->height() - 288) / 2, 2);

    QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    // Ok returns button 0 and the last page shown, which is 3.
    EXPECT_EQ(dialog.PRV_RetButton, 0);
    EXPECT_EQ(dialog.PRV_RetPageNumber, 3);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PdfPageSelectTest, ALargePageIsScaledDownToFitAndEscapeCancels)
{
    frmPDFPageSelect dialog;
    ASSERT_EQ(dialog.Setup(file("one.pdf"), false), 0);
    dialog.resize(600, 500);
    dialog.show();
    waitForPreview(dialog);
    EXPECT_FALSE(dialog.picPageSelect[0]->isVisible()); // one page: no page buttons
    const QImage &picture = dialog.picPDF->Picture();
    EXPECT_LE(picture.width(), dialog.picPDF->width());
    EXPECT_LE(picture.height(), dialog.picPDF->height());
    // The 8.5 / 11 ratio (about 0.773) is kept when the page is scaled down.
    EXPECT_NEAR(double(picture.width()) / picture.height(), 8.5 / 11, 0.01);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Escape returns button 1, the same value the page-step test gets from Command1[1] in
    // ChoosePdfPage.
    EXPECT_EQ(dialog.PRV_RetButton, 1);
}

TEST_F(PdfPageSelectTest, TheDpiChoiceReadsClampsAndWritesItsSetting)
{
    const QString section = QStringLiteral("PDFPageSelect");
    struct Case
    {
        const char *stored;
        int32_t dpi;
        int selected; // option index, -1 none
    };
    // 50 rises to 96 and 600 falls to 300. 120 lies in range but matches no option, so it is kept
    // with none checked. An empty value gives 96.
    for (const Case &c : {Case{"50", 96, 0}, Case{"600", 300, 4}, Case{"120", 120, -1},
                          Case{"200", 200, 2}, Case{"", 96, 0}}) {
        SCOPED_TRACE(c.stored);
        WriteRegistryValue(section, QStringLiteral("Image DPI"), QString::fromLatin1(c.stored));
        frmPDFPageSelect dialog;
        ASSERT_EQ(dialog.Setup(file("one.pdf"), true), 0);
        EXPECT_EQ(dialog.PRV_RetDPI, c.dpi);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(dialog.ctoptImageDPI[size_t(i)]->isChecked(), i == c.selected) << i;
    }

    frmPDFPageSelect dialog;
    ASSERT_EQ(dialog.Setup(file("one.pdf"), true), 0);
    dialog.show();
    EXPECT_TRUE(dialog.picDPI->isVisible());
    EXPECT_EQ(dialog.lblDescription->text(),
              QStringLiteral("Select the DPI setting that you would like to use for the image."));
    // Option 3 is 250. Ok returns it and writes it to Image DPI.
    QTest::mouseClick(dialog.ctoptImageDPI[3], Qt::LeftButton);
    QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    EXPECT_EQ(dialog.PRV_RetDPI, 250);
    EXPECT_EQ(dialog.PRV_RetPageNumber, 1);
    EXPECT_EQ(ReadRegistryValue(section, QStringLiteral("Image DPI")), QStringLiteral("250"));

    // Without the DPI choice the setting is left as it was.
    frmPDFPageSelect plain;
    // This dialog is opened without the DPI choice.
    ASSERT_EQ(plain.Setup(file("three.pdf"), false), 0);
    plain.show();
    QTest::mouseClick(plain.Command1[0], Qt::LeftButton);
    EXPECT_EQ(ReadRegistryValue(section, QStringLiteral("Image DPI")), QStringLiteral("250"));
    EXPECT_FALSE(ReadRegistryValue(section, QStringLiteral("Form Width")).isEmpty());
}

TEST_F(PdfPageSelectTest, FilesThatAreNoPdfFailSetup)
{
    for (const char *name : {"picture.pdf", "missing.pdf"}) {
        frmPDFPageSelect dialog;
        // Setup gives −1 both for a file that is not a PDF and for a missing one.
        EXPECT_EQ(dialog.Setup(file(name), false), -1) << name;
    }
    int32_t page = 0, dpi = 0;
    // ChoosePdfPage gives 1 when Setup fails, and 2 when the dialog is cancelled after stepping to
    // page 2.
    EXPECT_EQ(ChoosePdfPage(file("picture.pdf"), true, page, dpi), 1);
    EXPECT_EQ(ChoosePdfPage(file("three.pdf"), false, page, dpi,
                            [](frmPDFPageSelect &d) {
                                d.show();
                                QTest::mouseClick(d.cmdPageSelect[1], Qt::LeftButton);
                                QTest::mouseClick(d.Command1[1], Qt::LeftButton);
                            }),
              2);
}
