// Tests of the owner information window, the access level choosers, the Owner Information
// command and the project splash, driven with key and mouse events.
#include "core/colortable.h"
#include "core/globals.h"
#include "core/settings.h"
#include "document/frmversioninfo.h"
#include "document/projectdocument.h"
#include "document/projectsplash.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Answers the next modal window (a message) with the button of that caption.
void AnswerNextModal(const QString &button, QString *title = nullptr)
{
    // button is captured by value because the timer fires after this function returns. A button
    // whose text matches once its & marks are removed is clicked, which ends the message's event
    // loop; a message with no such button is simply closed.
    QTimer::singleShot(50, [button, title] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m)
            return;
        if (title)
            *title = m->windowTitle();
        for (QPushButton *b : m->findChildren<QPushButton *>())
            if (b->text().remove('&') == button) {
                b->click();
                return;
            }
        m->close();
    });
}

// Writes a solid image of the given size and returns its path, so a call can be passed straight on
// as a file name.
QString WriteImage(const QString &path, const QColor &colour, QSize size = {60, 30})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path));
    return path;
}

class OwnerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Extracted logo files go to this test's temporary folder, so tests can count and remove
        // them.
        Globals().TempFolder = dir.path();
        BuildColorTable();
        // Each test starts from a new, unmodified project.
        ProjectDocument().New();
        ProjectDocument().setModified(false);
    }
    void TearDown() override
    {
        // A new project drops the logo and texts this test stored before the next test runs.
        ProjectDocument().New();
        ProjectDocument().setModified(false);
    }
    testsupport::ScopedHome home;
    QTemporaryDir dir;
    // Holds the addresses the splash passes to the URL hook, in order.
    std::vector<QUrl> opened;
    testsupport::ScopedOverride<GlobalValues> m_globals{Globals()};
    testsupport::ScopedOverride<ProgramSettings> m_settings{Settings()};
    testsupport::ScopedOverride<VersionInfo> m_record{CurrentVersionInfo()};
    // Links are recorded, never opened; no test picks a real logo file.
    testsupport::ScopedOverride<std::function<bool(const QUrl &)>> m_openUrl{
        frmProjectSplash::OpenUrlOverride(), [this](const QUrl &url) {
            // opened is declared before this member, so it is destroyed after the hook that writes
            // to it.
            opened.push_back(url);
            return true;
        }};
    testsupport::ScopedOverride<std::function<QString()>> m_chooseLogo{
        frmVersionInfo::ChooseLogoFileOverride()};
};

// Shows the window, runs the given key and mouse steps, and returns true only if they closed it
// without cancel. The tests pass it as the callback of EditOwnerInformation.
bool ShowAndDrive(frmVersionInfo &w, const std::function<void()> &drive)
{
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    drive();
    return !w.PRV_Canceled && !w.isVisible();
}

} // namespace

TEST_F(OwnerWindowTest, EnterWalksEveryBoxAndThenPressesOk)
{
    frmVersionInfo w;
    // Mode 1 is the owner window. Texts are trimmed, so " Ann " shows as Ann, and the last
    // argument 1 ticks display on load. With no logo, remove is disabled.
    w.Setup(1, 0, " Ann ", "Co", "", "", "", "", "555", "a@b.com", "", "", "", 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Project Owner Information"));
    EXPECT_EQ(w.txtOwner[0]->text(), QStringLiteral("Ann"));
    EXPECT_TRUE(w.chkDisplayOnLoad->isChecked());
    EXPECT_FALSE(w.cmdRemoveImage->isEnabled());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The window must be active so that the first box holds focus and key clicks land there.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Return moves focus from each box to the next, and Return in the last box closes the window
    // as OK. Text typed in box 9 becomes the designer name.
    for (size_t i = 0; i < w.txtOwner.size(); ++i) {
        ASSERT_TRUE(w.txtOwner[i]->hasFocus()) << i;
        if (i == 9)
            QTest::keyClicks(w.txtOwner[i], QStringLiteral("Dee"));
        QTest::keyClick(w.txtOwner[i], Qt::Key_Return);
    }
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.PRV_Canceled);
    EXPECT_EQ(w.PRV_DesignerName, QStringLiteral("Dee"));
    EXPECT_EQ(w.PRV_Phone, QStringLiteral("555"));
    EXPECT_EQ(w.PRV_FlagBits, 1);
}

TEST_F(OwnerWindowTest, ExportChooserSetsTheTickedBits)
{
    frmVersionInfo w;
    // Mode 4 is the export chooser. -1 selects the first option, with format boxes such as box 4
    // disabled.
    w.Setup(4, -1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Exporting Access Level"));
    EXPECT_TRUE(w.optExport[0]->isChecked());
    EXPECT_FALSE(w.chkFormat[4]->isEnabled());
    ASSERT_TRUE(ShowAndDrive(w, [&] {
        // Clicks land at (5, 5), inside the indicator, where the control reacts, rather than at
        // the widget's centre.
        QTest::mouseClick(w.optExport[1], Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(w.PRV_ExportType, 0); // selected types with none ticked: no export
        EXPECT_TRUE(w.chkFormat[4]->isEnabled());
        QTest::mouseClick(w.chkFormat[4], Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(w.chkFormat[9], Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(w.cmdButton[0], Qt::LeftButton);
    }));
    // Box i sets bit value 2 to the power i, so boxes 4 and 9 give 16 and 512, which is 528 in
    // all.
    EXPECT_EQ(w.PRV_ExportType, 16 | 512);

    frmVersionInfo again;
    // Setup with 528 selects option 1 and ticks only the boxes of the set bits.
    again.Setup(4, 16 | 512);
    EXPECT_TRUE(again.optExport[1]->isChecked());
    EXPECT_TRUE(again.chkFormat[9]->isChecked());
    EXPECT_FALSE(again.chkFormat[0]->isChecked());

    frmVersionInfo print;
    // Mode 3 is the print chooser. After Escape the window counts as canceled and the print type
    // reads 0.
    print.Setup(3, 1);
    ASSERT_FALSE(ShowAndDrive(print, [&] {
        QTest::mouseClick(print.optPrint[0], Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(&print, Qt::Key_Escape);
    }));
    EXPECT_TRUE(print.PRV_Canceled);
    EXPECT_EQ(print.PRV_PrintType, 0);
}

TEST_F(OwnerWindowTest, OwnerInformationCommandStoresTextsLogoAndMarksTheProject)
{
    // A 500 by 100 logo fitted into 250 by 150 is halved to 250 by 50, which keeps its ratio.
    const QString logo = WriteImage(dir.filePath("logo.png"), Qt::green, {500, 100});
    // The chooser hook returns the image at once instead of asking for a file.
    frmVersionInfo::ChooseLogoFileOverride() = [logo] { return logo; };
    EditOwnerInformation([&](frmVersionInfo &w) {
        return ShowAndDrive(w, [&] {
            w.txtOwner[0]->setText(QStringLiteral(" Owner Ltd "));
            w.txtOwner[8]->setText(QStringLiteral("www.owner.example"));
            QTest::mouseClick(w.chkDisplayOnLoad, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(w.cmdBrowseImage, Qt::LeftButton);
            EXPECT_TRUE(w.imgLogo->isVisible());
            EXPECT_TRUE(w.cmdRemoveImage->isEnabled());
            QTest::mouseClick(w.cmdButton[0], Qt::LeftButton);
        });
    });
    const VersionInfo &r = CurrentVersionInfo();
    EXPECT_EQ(r.OWNERNAME, QStringLiteral("Owner Ltd"));
    EXPECT_EQ(r.OWNERWEB, QStringLiteral("www.owner.example"));
    EXPECT_EQ(r.FLAGBITS & 1, 1);
    // The texts also become the default owner information in the settings, and the logo folder
    // becomes the folder of the chosen image.
    EXPECT_EQ(Settings().DefaultOwnerInfo.OWNERNAME, QStringLiteral("Owner Ltd"));
    EXPECT_TRUE(ProjectDocument().modified());
    EXPECT_EQ(Settings().LogoFolder, dir.path());
    QString extracted;
    // 0 means the logo was extracted to the file named in extracted. That file is removed so the
    // folder stays as the test found it.
    ASSERT_EQ(ExtractOwnerLogoImage(extracted), 0);
    EXPECT_EQ(QImage(extracted).size(), QSize(250, 50)); // fitted into 250 x 150
    QFile::remove(extracted);

    // Cancel changes nothing.
    ProjectDocument().setModified(false);
    EditOwnerInformation([&](frmVersionInfo &w) {
        return ShowAndDrive(w, [&] {
            w.txtOwner[0]->setText(QStringLiteral("Other"));
            // Cancel leaves the owner name and the project's modified mark unchanged.
            QTest::mouseClick(w.cmdButton[1], Qt::LeftButton);
        });
    });
    EXPECT_EQ(CurrentVersionInfo().OWNERNAME, QStringLiteral("Owner Ltd"));
    EXPECT_FALSE(ProjectDocument().modified());
}

TEST_F(OwnerWindowTest, LogoThatCannotBeConvertedKeepsTheOldOne)
{
    const QString old = WriteImage(dir.filePath("old.png"), Qt::red);
    ASSERT_TRUE(WriteOwnerLogoImage(old).ok());
    const QString fresh = WriteImage(dir.filePath("fresh.png"), Qt::blue);
    frmVersionInfo::ChooseLogoFileOverride() = [fresh] { return fresh; };
    QString title;
    EditOwnerInformation([&](frmVersionInfo &w) {
        return ShowAndDrive(w, [&] {
            EXPECT_TRUE(w.cmdRemoveImage->isEnabled()); // the project's logo is shown
            QTest::mouseClick(w.cmdBrowseImage, Qt::LeftButton);
            QFile::remove(fresh); // gone before it is converted
            // The Image Error message raised by the failed conversion is answered with OK. The
            // project then keeps the old logo's file name.
            AnswerNextModal(QStringLiteral("OK"), &title);
            QTest::mouseClick(w.cmdButton[0], Qt::LeftButton);
        });
    });
    EXPECT_EQ(title, QStringLiteral("Image Error"));
    QString name;
    ASSERT_EQ(GetOwnerLogoFileName(name, ProjectDocument()), 0);
    EXPECT_EQ(name, old);
}

TEST_F(OwnerWindowTest, RemovingTheLogoTakesEffectOnlyWithOk)
{
    ASSERT_TRUE(WriteOwnerLogoImage(WriteImage(dir.filePath("old.png"), Qt::red)).ok());
    // Confirms removal with Yes, which hides the logo and disables remove, then closes with button
    // 0 (OK) or 1 (Cancel).
    auto removeThen = [&](int button) {
        EditOwnerInformation([&](frmVersionInfo &w) {
            return ShowAndDrive(w, [&] {
                AnswerNextModal(QStringLiteral("Yes"));
                QTest::mouseClick(w.cmdRemoveImage, Qt::LeftButton);
                EXPECT_FALSE(w.imgLogo->isVisible());
                EXPECT_FALSE(w.cmdRemoveImage->isEnabled());
                QTest::mouseClick(w.cmdButton[size_t(button)], Qt::LeftButton);
            });
        });
    };
    // Cancel keeps the image property object; only OK deletes it and marks the project modified.
    removeThen(1);
    EXPECT_NE(GetMainPropertyObject(ProjectDocument(), VersionInfoImageId), nullptr);
    removeThen(0);
    EXPECT_EQ(GetMainPropertyObject(ProjectDocument(), VersionInfoImageId), nullptr);
    EXPECT_TRUE(ProjectDocument().modified());
}

TEST(ProjectSplashLinks, OnlyWebAndPlainMailAddressesAreOpened)
{
    struct Case
    {
        const char *Text;
        const char *Web; // "" refused
    };
    // Web addresses are trimmed, and a bare www gets http. Scheme and host are lowered. Other
    // schemes, a missing host, a space in the host and empty text are refused with an empty URL.
    for (const Case &c :
         {Case{"www.example.com", "http://www.example.com"},
          Case{" https://example.com/a?b=1 ", "https://example.com/a?b=1"},
          Case{"HTTP://Example.com", "http://example.com"}, Case{"file:///etc/passwd", ""},
          Case{"javascript:alert(1)", ""}, Case{"ftp://example.com", ""},
          Case{"mailto:a@b.com", ""}, Case{"/usr/bin/xterm", ""}, Case{"http://", ""},
          Case{"http://a b.com", ""}, Case{"", ""}})
        EXPECT_EQ(SafeWebAddress(QString::fromLatin1(c.Text)).toString(),
                  QString::fromLatin1(c.Web))
            << c.Text;
    // A plain address gets mailto. A query part, an existing mailto scheme, spaces, an empty local
    // part, a host without a dot and & are refused.
    for (const Case &c :
         {Case{"owner@example.com", "mailto:owner@example.com"},
          Case{"a.b+c@mail.example.org", "mailto:a.b+c@mail.example.org"},
          Case{"a@b.com?attach=/etc/passwd", ""}, Case{"mailto:a@b.com", ""}, Case{"a b@c.com", ""},
          Case{"@c.com", ""}, Case{"a@localhost", ""}, Case{"a@b.com&cc=x@y.z", ""}})
        EXPECT_EQ(SafeMailAddress(QString::fromLatin1(c.Text)).toString(),
                  QString::fromLatin1(c.Web))
            << c.Text;
}

TEST_F(OwnerWindowTest, SplashShowsTheOwnerAndOpensOnlySafeLinks)
{
    {
        frmProjectSplash s;
        // Texts are trimmed and empty lines hidden. A lone e-mail button is centred, and the
        // picture area ends 25 pixels below it.
        s.Setup(" Ann ", "", "", "", "", "", "", " ann@example.com ", "");
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Project Owner Information"));
        EXPECT_EQ(s.lblLine[0]->text(), QStringLiteral("Ann"));
        EXPECT_FALSE(s.lblLine[1]->isVisible());
        ASSERT_TRUE(s.cmdEMail->isVisible());
        EXPECT_FALSE(s.cmdWeb->isVisible());
        EXPECT_EQ(s.cmdEMail->x(), (s.picArea->width() - s.cmdEMail->width()) / 2);
        EXPECT_EQ(s.picArea->height(), s.cmdEMail->y() + s.cmdEMail->height() + 25);
        // The click goes to the recording hook, so the address lands in opened with mailto added.
        QTest::mouseClick(s.cmdEMail, Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].toString(), QStringLiteral("mailto:ann@example.com"));
    }
    {
        frmProjectSplash s;
        s.Setup("Ann", "Co", "", "", "", "", "555", "ann@example.com", "https://example.com");
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
        // Label 6 is prefixed with Phone:, and with both addresses valid the two buttons share one
        // row.
        EXPECT_EQ(s.lblLine[6]->text(), QStringLiteral("Phone: 555"));
        EXPECT_EQ(s.cmdWeb->y(), s.cmdEMail->y()); // one row: e-mail left, web right
        EXPECT_LT(s.cmdEMail->x(), s.cmdWeb->x());
        QTest::mouseClick(s.cmdWeb, Qt::LeftButton);
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_EQ(opened[1].toString(), QStringLiteral("https://example.com"));
    }
    {
        // Addresses from the project file that are no web or plain e-mail address are text.
        frmProjectSplash s;
        s.Setup("Ann", "", "", "", "", "", "", "x@y.com?attach=/etc/passwd",
                "file:///usr/bin/xterm");
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
        // Refused addresses get no button and are shown as plain-text labels with their prefixes,
        // so they are neither rich text nor links. Clicks on the hidden buttons open nothing, and
        // the count stays 2.
        EXPECT_FALSE(s.cmdEMail->isVisible());
        EXPECT_FALSE(s.cmdWeb->isVisible());
        EXPECT_EQ(s.lblLine[7]->text(), QStringLiteral("E-Mail: x@y.com?attach=/etc/passwd"));
        EXPECT_EQ(s.lblLine[8]->text(), QStringLiteral("WEB Site: file:///usr/bin/xterm"));
        EXPECT_EQ(s.lblLine[8]->textFormat(), Qt::PlainText);
        QTest::mouseClick(s.cmdWeb, Qt::LeftButton);
        QTest::mouseClick(s.cmdEMail, Qt::LeftButton);
        EXPECT_EQ(opened.size(), 2u);
        QTest::mouseClick(s.cmdOK, Qt::LeftButton);
        EXPECT_FALSE(s.isVisible());
    }
}

TEST_F(OwnerWindowTest, SplashShowsTheProjectLogoAboveTheTexts)
{
    ASSERT_TRUE(WriteOwnerLogoImage(WriteImage(dir.filePath("l.png"), Qt::red, {80, 40})).ok());
    frmProjectSplash s;
    s.Setup("Ann", "", "", "", "", "", "", "", "");
    // An 80 by 40 logo already fits, so it keeps its size, with its top at 18.
    EXPECT_EQ(s.imgLogo->size(), QSize(80, 40));
    EXPECT_EQ(s.imgLogo->y(), 18);
    // The first text line sits below the logo: 15 + 18 + 40 + 5 + 5 = 83.
    EXPECT_EQ(s.lblLine[0]->y(), 15 + 18 + 40 + 5 + 5);
    // Globals().TempFolder points at dir, so an extracted copy left behind would show here as a
    // second file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // the temporary copy is gone
}
