// Tests of the password dialog, driven with key and mouse events.
#include "document/frmpassword.h"
#include "document/lockpasswords.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Closes the next modal window (a message) and keeps its title.
void DismissNextModal(QString &title)
{
    // The 50 ms timer must be armed before the click that opens the message, because that click
    // blocks in the message's own event loop, which is where the timer then fires. If no modal
    // window is open by then, title is left as it was.
    QTimer::singleShot(50, [&title] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            title = m->windowTitle();
            m->close();
        }
    });
}

// Sets the dialog up with a mode and a stored password hash, then shows it and waits until it is
// exposed so that key and mouse events reach it.
struct Dialog
{
    explicit Dialog(int mode, const QString &match = QString())
    {
        d.Setup(mode, match);
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    }
    // Box i is the i-th password box, and button 0 is OK.
    QLineEdit *Box(int i) { return d.txtPassword[size_t(i)]; }
    bool OkEnabled() { return d.cmdButton[0]->isEnabled(); }
    frmPassword d;
};

} // namespace

TEST(frmPassword, ModesShowTheirCaptionsLabelsAndBoxes)
{
    struct Case
    {
        int Mode;
        const char *Caption;
        int Boxes;
        const char *FirstLabel;
    };
    // Modes 1, 2 and 3 show one, two and three password boxes, and OK starts disabled in each.
    for (const Case &c : {Case{1, "Enter Password", 1, "Enter Password:"},
                          Case{2, "New Password", 2, "New Password:"},
                          Case{3, "Change Password", 3, "Old Password:"}}) {
        Dialog t(c.Mode);
        EXPECT_EQ(t.d.windowTitle(), QString::fromLatin1(c.Caption));
        EXPECT_EQ(t.d.lblPassword[0]->text(), QString::fromLatin1(c.FirstLabel));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(t.Box(i)->isVisible(), i < c.Boxes) << c.Mode << " " << i;
        EXPECT_EQ(t.Box(0)->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(t.OkEnabled());
    }
}

TEST(frmPassword, TypingKeepsOnlyValidCharactersInCapitals)
{
    Dialog t(1);
    t.Box(0)->setFocus();
    // Spaces and semicolons are dropped and letters raised, so "ab c;d\1" becomes "ABCD\1".
    QTest::keyClicks(t.Box(0), QStringLiteral("ab c;d\\1"));
    EXPECT_EQ(t.Box(0)->text(), QStringLiteral("ABCD\\1"));
    QTest::keyClick(t.Box(0), Qt::Key_Backspace);
    EXPECT_EQ(t.Box(0)->text(), QStringLiteral("ABCD\\"));
    // Pasted text loses what is not allowed and keeps the caret in place.
    t.Box(0)->setCursorPosition(2);
    // Inserting "x y;z" at position 2 of "ABCD\" adds XYZ there, giving "ABXYZCD\".
    t.Box(0)->insert(QStringLiteral("x y;z"));
    EXPECT_EQ(t.Box(0)->text(), QStringLiteral("ABXYZCD\\"));
    EXPECT_TRUE(t.OkEnabled());
}

TEST(frmPassword, EnterModeAcceptsTheStoredPasswordInAnyCase)
{
    const QString stored = HashLockPassword(QStringLiteral("OPEN1"));
    {
        Dialog t(1, stored);
        // Typed letters are raised, so open1 becomes OPEN1 and matches the stored hash. Return
        // presses OK.
        QTest::keyClicks(t.Box(0), QStringLiteral("open1"));
        QTest::keyClick(t.Box(0), Qt::Key_Return);
        EXPECT_TRUE(t.d.PRV_PasswordCorrect);
        EXPECT_FALSE(t.d.PRV_Canceled);
        EXPECT_FALSE(t.d.isVisible());
    }
    {
        Dialog t(1, stored);
        QTest::keyClicks(t.Box(0), QStringLiteral("open2"));
        QString title;
        DismissNextModal(title);
        QTest::mouseClick(t.d.cmdButton[0], Qt::LeftButton);
        EXPECT_EQ(title, QStringLiteral("Incorrect Password"));
        EXPECT_FALSE(t.d.PRV_PasswordCorrect);
        EXPECT_FALSE(t.d.isVisible()); // the dialog closes after a wrong password too
    }
}

TEST(frmPassword, NewModeNeedsTwoEqualEntries)
{
    Dialog t(2);
    // Return in the first box moves focus to the second. OK is enabled only while both entries are
    // equal: ABD against ABC is not, ABC against ABC is.
    QTest::keyClicks(t.Box(0), QStringLiteral("abc"));
    QTest::keyClick(t.Box(0), Qt::Key_Return);
    EXPECT_TRUE(t.Box(1)->hasFocus());
    QTest::keyClicks(t.Box(1), QStringLiteral("abd"));
    EXPECT_FALSE(t.OkEnabled());
    QTest::keyClick(t.Box(1), Qt::Key_Backspace);
    QTest::keyClicks(t.Box(1), QStringLiteral("C"));
    EXPECT_TRUE(t.OkEnabled());
    QTest::keyClick(t.Box(1), Qt::Key_Return);
    EXPECT_EQ(t.d.PRV_NewPassword, QStringLiteral("ABC"));
    EXPECT_FALSE(t.d.PRV_Canceled);
}

TEST(frmPassword, ChangeModeChecksTheOldPasswordOnlyWhenOkIsPressed)
{
    const QString stored = HashLockPassword(QStringLiteral("OLD"));
    {
        // Each check costs a slow hash: typing checks nothing, so OK waits only for the entries.
        Dialog t(3, stored);
        QTest::keyClicks(t.Box(1), QStringLiteral("NEW"));
        QTest::keyClicks(t.Box(2), QStringLiteral("new"));
        // Both new entries read NEW once raised, yet OK stays disabled until the old password box
        // holds text. A wrong OLX is enough to enable it, and the check happens only on the click.
        EXPECT_FALSE(t.OkEnabled());
        QTest::keyClicks(t.Box(0), QStringLiteral("OLX"));
        EXPECT_TRUE(t.OkEnabled());
        QString title;
        DismissNextModal(title);
        QTest::mouseClick(t.d.cmdButton[0], Qt::LeftButton);
        EXPECT_EQ(title, QStringLiteral("Incorrect Password"));
        EXPECT_TRUE(t.d.PRV_NewPassword.isEmpty());
        EXPECT_FALSE(t.d.isVisible());
    }
    {
        Dialog t(3, stored);
        // old is raised to OLD and matches, so OK stores NEW as the new password.
        QTest::keyClicks(t.Box(0), QStringLiteral("old"));
        QTest::keyClicks(t.Box(1), QStringLiteral("NEW"));
        QTest::keyClicks(t.Box(2), QStringLiteral("NEX"));
        EXPECT_FALSE(t.OkEnabled());
        QTest::keyClick(t.Box(2), Qt::Key_Backspace);
        QTest::keyClick(t.Box(2), Qt::Key_W);
        EXPECT_TRUE(t.OkEnabled());
        QTest::mouseClick(t.d.cmdButton[0], Qt::LeftButton);
        EXPECT_EQ(t.d.PRV_NewPassword, QStringLiteral("NEW"));
        EXPECT_FALSE(t.d.PRV_Canceled);
    }
}

TEST(frmPassword, CancelEscapeAndTheTitleBarCancel)
{
    // The Cancel button, Escape and closing the window each mark the dialog canceled and leave the
    // new password empty, although box 0 holds A.
    for (int how = 0; how < 3; ++how) {
        Dialog t(2);
        QTest::keyClicks(t.Box(0), QStringLiteral("A"));
        if (how == 0)
            QTest::mouseClick(t.d.cmdButton[1], Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(t.Box(0), Qt::Key_Escape);
        else
            t.d.close();
        EXPECT_TRUE(t.d.PRV_Canceled) << how;
        EXPECT_TRUE(t.d.PRV_NewPassword.isEmpty());
    }
}
