// The message window: button groups and their codes, Escape, close box, check box, layout,
// and ShowMessage driving it modally.
#include "core/colortable.h"
#include "core/messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One row per button group: the button codes in order, the code Escape gives and the code the
// close box gives.
struct GroupCase
{
    int group;
    std::vector<int32_t> codes; // of the buttons, in order
    int32_t escape;
    int32_t closeBox;
};

// Group 2 is the only row where Escape and the close box give different codes: Ignore and Abort.
const GroupCase kGroups[] = {
    {0, {MsgResult::Ok}, MsgResult::Ok, MsgResult::Ok},
    {1, {MsgResult::Ok, MsgResult::Cancel}, MsgResult::Cancel, MsgResult::Cancel},
    {2,
     {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore},
     MsgResult::Ignore,
     MsgResult::Abort},
    {3, {MsgResult::Yes, MsgResult::No, MsgResult::Cancel}, MsgResult::Cancel, MsgResult::Cancel},
    {4, {MsgResult::Yes, MsgResult::No}, MsgResult::No, MsgResult::No},
    {5, {MsgResult::Retry, MsgResult::Cancel}, MsgResult::Cancel, MsgResult::Cancel},
};

class MessageBoxTest : public ::testing::Test
{
protected:
    // The table is rebuilt before each test, since the windows read their colours from it and one
    // test below changes entries.
    void SetUp() override { BuildColorTable(); }
};

} // namespace

TEST_F(MessageBoxTest, EveryButtonOfEveryGroupReturnsItsCode)
{
    for (const GroupCase &c : kGroups) {
        for (size_t i = 0; i < c.codes.size(); ++i) {
            frmMsgBox box;
            // The Question flag is OR'd into the group, so icon bits must not change which buttons
            // appear.
            box.Setup(QStringLiteral("Continue?"), c.group | MsgFlags::Question, "T", "", 0);
            ASSERT_EQ(box.Command1.size(), static_cast<qsizetype>(c.codes.size()));
            box.show();
            QTest::mouseClick(box.Command1[static_cast<int>(i)], Qt::LeftButton);
            EXPECT_FALSE(box.isVisible());
            EXPECT_EQ(box.PRV_ButtonClicked, c.codes[i]) << "group " << c.group << " button " << i;
            EXPECT_EQ(box.result(), c.codes[i]);
            EXPECT_FALSE(box.PRV_Canceled);
        }
    }
}

TEST_F(MessageBoxTest, EscapeAndCloseBoxFollowTheGroupTable)
{
    for (const GroupCase &c : kGroups) {
        {
            frmMsgBox box;
            box.Setup(QStringLiteral("Text"), c.group, "T", "", 0);
            box.show();
            // Escape gives the group's escape code but leaves PRV_Canceled false; only the close
            // box sets it.
            QTest::keyClick(&box, Qt::Key_Escape);
            EXPECT_FALSE(box.isVisible());
            EXPECT_EQ(box.PRV_ButtonClicked, c.escape) << "Escape, group " << c.group;
            EXPECT_FALSE(box.PRV_Canceled);
        }
        {
            frmMsgBox box;
            box.Setup(QStringLiteral("Text"), c.group, "T", "", 0);
            box.show();
            EXPECT_TRUE(box.close()); // the close box
            EXPECT_EQ(box.PRV_ButtonClicked, c.closeBox) << "close box, group " << c.group;
            EXPECT_TRUE(box.PRV_Canceled);
        }
    }
}

TEST_F(MessageBoxTest, EnterPressesTheFirstButton)
{
    frmMsgBox box;
    box.Setup(QStringLiteral("Save the changes?"), MsgFlags::YesNoCancel | MsgFlags::Question, "T",
              "", 0);
    box.show();
    box.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    // The first button holds focus when the window is active, so Return presses Yes.
    EXPECT_EQ(QApplication::focusWidget(), box.Command1[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(box.PRV_ButtonClicked, MsgResult::Yes);
}

TEST_F(MessageBoxTest, UnknownGroupsShowOkAndHigherFlagBitsAreIgnored)
{
    frmMsgBox box;
    // 9 is no known group, so one Ok button is shown, and the 0x100 bit changes neither the
    // buttons nor the icon index.
    box.Setup(QStringLiteral("Text"), 9 | 0x100, "T", "", 0);
    ASSERT_EQ(box.Command1.size(), 1);
    EXPECT_EQ(box.Command1[0]->text(), QStringLiteral("Ok"));
    EXPECT_EQ(MessageIconIndex(0x100 | MsgFlags::Information), 4);
    EXPECT_EQ(MessageIconIndex(MsgFlags::Critical), 1);
    EXPECT_EQ(MessageIconIndex(80), 0); // 16 + 64: no icon
}

TEST_F(MessageBoxTest, CheckBoxStateComesBack)
{
    {
        frmMsgBox box;
        box.Setup(QStringLiteral("Warning"), MsgFlags::Exclamation, "T",
                  QStringLiteral("Display This Message On Start Up"), 1);
        box.show();
        ASSERT_TRUE(box.ctCheck1->isVisible());
        EXPECT_TRUE(box.ctCheck1->isChecked());
        // Before any click, the value is the one the caller passed in; one click clears it, and
        // the button click keeps that state.
        EXPECT_EQ(box.PRV_CheckValue, 1); // untouched: the caller's state
        QTest::mouseClick(box.ctCheck1, Qt::LeftButton);
        EXPECT_EQ(box.PRV_CheckValue, 0);
        QTest::mouseClick(box.Command1[0], Qt::LeftButton);
        EXPECT_EQ(box.PRV_CheckValue, 0);
    }
    {
        frmMsgBox box;
        // A check-box text of blanks hides the box and clears its text.
        box.Setup(QStringLiteral("Warning"), 0, "T", QStringLiteral("   "), 1);
        box.show();
        EXPECT_FALSE(box.ctCheck1->isVisible());
        EXPECT_TRUE(box.ctCheck1->text().isEmpty());
    }
}

TEST_F(MessageBoxTest, LayoutWrapsLongTextCentresShortTextAndGrowsForCheckBox)
{
    frmMsgBox shortBox;
    shortBox.Setup(QStringLiteral("Done."), MsgFlags::Information, "T", "", 0);
    EXPECT_TRUE(shortBox.Text1->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(shortBox.Text1->wordWrap());

    const QString longText =
        QString(QStringLiteral("The project could not be saved. ")).repeated(6);
    frmMsgBox longBox;
    longBox.Setup(longText, MsgFlags::Information, "T", "", 0);
    longBox.show();
    shortBox.show();
    EXPECT_TRUE(longBox.Text1->wordWrap());
    // The long text wraps, so the label is no wider than 400 and grows in height instead.
    EXPECT_LE(longBox.Text1->width(), 400);
    EXPECT_GT(longBox.Text1->height(), shortBox.Text1->height());

    frmMsgBox withCheck;
    withCheck.Setup(QStringLiteral("Done."), MsgFlags::Information, "T", QStringLiteral("Again"),
                    0);
    withCheck.show();
    // The check box adds at least 15 pixels to the window's height.
    EXPECT_GE(withCheck.height() - shortBox.height(), 15);

    EXPECT_EQ(MessageTextBoxWidth(100, 10, 89), 250 - 10 - 12);     // widened to 250
    EXPECT_EQ(MessageTextBoxWidth(500, 57, 89), 400 - 57 - 12);     // wrapped at 400
    EXPECT_EQ(MessageTextBoxWidth(300, 10, 89), 300);               // as wide as the text
    // With a button row of 3 * 89 + 12 = 279, which is wider than the 250 minimum, the window
    // takes 279. The text gets 279 minus the offset of 10 and the margin of 12, which is 257.
    EXPECT_EQ(MessageTextBoxWidth(100, 10, 3 * 89 + 12), 279 - 22); // the button row
}

TEST_F(MessageBoxTest, WindowTakesColoursFromTheTable)
{
    // Entry 2 sets the background of the window and Picture1, and entry 3 sets the text colour.
    ColorTable()[2] = RgbValue(10, 200, 30);
    ColorTable()[3] = RgbValue(200, 0, 0);
    frmMsgBox box;
    box.Setup(QStringLiteral("Text"), 0, "T", "", 0);
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(10, 200, 30));
    EXPECT_EQ(box.Picture1->palette().color(QPalette::Window), QColor(10, 200, 30));
    EXPECT_EQ(box.Text1->palette().color(QPalette::WindowText), QColor(200, 0, 0));
}

TEST_F(MessageBoxTest, ShowMessageRunsTheOwnWindowModally)
{
    int32_t checkResult = -1;
    bool openInside = false;
    QString captionInside, textInside;
    EXPECT_FALSE(MessageBoxOpen());
    // Queued before ShowMessage, this runs inside its modal loop. It clicks the check box, which
    // starts at 1 and becomes 0, then clicks the second button, No. MessageBoxOpen must be true
    // only while the window is up.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<frmMsgBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        openInside = MessageBoxOpen();
        captionInside = box->windowTitle();
        textInside = box->Text1->text();
        QTest::mouseClick(box->ctCheck1, Qt::LeftButton);
        QTest::mouseClick(box->Command1[1], Qt::LeftButton);
    });
    const int32_t result = ShowMessage(QStringLiteral("Keep it?"), MsgFlags::YesNo, QString(),
                                       QStringLiteral("Ask again"), 1, checkResult);
    EXPECT_EQ(result, MsgResult::No);
    EXPECT_EQ(checkResult, 0);
    EXPECT_TRUE(openInside);
    EXPECT_FALSE(MessageBoxOpen());
    EXPECT_EQ(captionInside, QStringLiteral("Kelvane"));
    // ShowMessage gives the window a default caption when the title is empty, and adds a trailing
    // blank to the text.
    EXPECT_EQ(textInside, QStringLiteral("Keep it? "));

    // A title of blanks gives an empty caption; Escape in a Yes/No box gives No.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<frmMsgBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        captionInside = box->windowTitle();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowMessage(QStringLiteral("Sure?"), MsgFlags::YesNo, QStringLiteral("   ")),
              MsgResult::No);
    EXPECT_TRUE(captionInside.isEmpty());
}

TEST_F(MessageBoxTest, BeforeTheColourTableTheSystemBoxIsUsed)
{
    // With the own window switched off, ShowMessage uses a QMessageBox. The check box is not
    // offered, so checkResult keeps 77, and the blank title is passed through unchanged.
    SetUseOwnMessageBox(false);
    int32_t checkResult = 77;
    bool ownOpen = true;
    QString title;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ownOpen = MessageBoxOpen();
        title = box->windowTitle();
        const auto buttons = box->buttons();
        // The system box's buttons are found by their mnemonic text, so "&Retry" is matched with
        // its ampersand.
        for (QAbstractButton *b : buttons) {
            if (b->text() == QStringLiteral("&Retry"))
                QTest::mouseClick(b, Qt::LeftButton);
        }
    });
    const int32_t result =
        ShowMessage(QStringLiteral("Failed"), MsgFlags::AbortRetryIgnore, QStringLiteral("  "),
                    QStringLiteral("Check"), 1, checkResult);
    EXPECT_EQ(result, MsgResult::Retry);
    EXPECT_EQ(checkResult, 77); // left unchanged
    EXPECT_FALSE(ownOpen);
    EXPECT_EQ(title, QStringLiteral("  "));
    // The own window is switched back on for the tests that follow.
    SetUseOwnMessageBox(true);
}
