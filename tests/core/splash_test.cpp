// The splash window hides on its timer, a key or a click; the About window shows the version.
#include "core/about.h"
#include "core/splash.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(Splash, VersionTextsHaveOneAndTwoDots)
{
    // The splash text runs minor and revision together with no dot between them. So 4, 1, 5 reads
    // "4.15", while the About text puts a dot between each of the three parts.
    EXPECT_EQ(SplashVersionText(4, 1, 5), QStringLiteral("Version 4.15"));
    EXPECT_EQ(AboutVersionText(4, 1, 5), QStringLiteral("4.1.5"));
    frmSplash splash(4, 1, 5);
    EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Version 4.15"));
    // The constructor sets a 3000 ms interval but leaves the timer stopped, so the caller chooses
    // when counting begins.
    EXPECT_EQ(splash.Timer1.interval(), 3000);
    EXPECT_FALSE(splash.Timer1.isActive());
}

TEST(Splash, HidesAtTheFirstTimerTick)
{
    frmSplash splash(4, 0, 0);
    // A short interval keeps the wait brief. The 5000 ms bound on qWaitFor turns a splash that
    // never hides into a failure rather than a hang.
    splash.Timer1.setInterval(50);
    splash.Timer1.start();
    splash.show();
    EXPECT_TRUE(splash.isVisible());
    // Start-up waits here, letting events run, until the splash has hidden itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }, 5000));
    EXPECT_FALSE(splash.Timer1.isActive());
}

TEST(Splash, KeyOrClickHidesItAtOnce)
{
    for (int how = 0; how < 2; ++how) {
        frmSplash splash(4, 0, 0);
        // A one-minute interval rules out the timer as the cause, so the hide and the stopped
        // timer must follow the key or the click straight away.
        splash.Timer1.setInterval(60000);
        splash.Timer1.start();
        splash.show();
        if (how == 0)
            QTest::keyClick(&splash, Qt::Key_A);
        else
            QTest::mouseClick(&splash, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        EXPECT_FALSE(splash.isVisible()) << how;
        EXPECT_FALSE(splash.Timer1.isActive()) << how;
    }
}

TEST(About, ShowsVersionAndCentresOk)
{
    frmAbout about;
    about.Setup(4, 1, 5);
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Kelvane"));
    EXPECT_EQ(about.Label2->text(), QStringLiteral("4.1.5"));
    const QRect ok = about.Command1->geometry();
    // The OK button must sit centred across the window, allowing one pixel for integer halving.
    EXPECT_LE(std::abs(ok.center().x() - about.width() / 2), 1);
    QTest::mouseClick(about.Command1, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}
