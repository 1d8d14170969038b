// The text entry dialog driven by real key and mouse events: required entries, refused
// characters, Enter, justification and cancelling.
#include "libraries/frmbuildingblocktextinput.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The table shows the rule: each text line adds 315 to TextHeight and FormHeight (1575 against
// 315, and 4185 against 2925, both 1260 apart); a prompt adds 315 to FormHeight and moves TextTop
// from 360 to 765; and 0 lines is laid out like 1, giving 2610.
TEST(TextInputLayout, HeightsFollowTheLinesAndThePrompt)
{
    struct Case
    {
        int lines;
        bool label;
        int height, top, textHeight;
    };
    for (const Case &c : std::vector<Case>{{5, false, 3870, 360, 1575},
                                           {5, true, 4185, 765, 1575},
                                           {1, true, 2925, 765, 315},
                                           {0, false, 2610, 360, 315}}) {
        const TextInputLayout l = ComputeTextInputLayout(c.lines, c.label);
        EXPECT_EQ(l.FormHeight, c.height) << c.lines << c.label;
        EXPECT_EQ(l.TextTop, c.top);
        EXPECT_EQ(l.TextHeight, c.textHeight);
    }
}

TEST(TextInputDialog, RequiredEntryWaitsForANonBlankCharacter)
{
    frmBuildingBlockTextInput dialog;
    dialog.Setup("Name", 0, "Enter a name", "", 0, 1, true, "", 0, 0, true, 0, 0);
    dialog.show();
    // Three spaces are blank, so OK stays disabled; Return on this one-line entry neither accepts
    // nor adds a line break.
    QTest::keyClicks(dialog.Text1, "   ");
    EXPECT_FALSE(dialog.Command1[0]->isEnabled());
    // Enter does not stand in for a disabled OK.
    QTest::keyClick(dialog.Text1, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Text1->toPlainText(), "   ");
    QTest::keyClicks(dialog.Text1, "x");
    EXPECT_TRUE(dialog.Command1[0]->isEnabled());
    QTest::keyClick(dialog.Text1, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.PRV_Canceled);
    // The returned text keeps its leading spaces.
    EXPECT_EQ(dialog.PRV_ReturnValue.toString(), "   x");
}

TEST(TextInputDialog, RefusedCharactersAndTheLengthLimitNeverGetIn)
{
    frmBuildingBlockTextInput dialog;
    dialog.Setup("Name", 0, "File", "ab", 0, 1, false, "/\\", 5, 0, true, 0, 0);
    dialog.show();
    QTest::keyClick(dialog.Text1, Qt::Key_End);
    // The slash and backslash are dropped, c, d and e fill the limit of 5, and f, g and h are
    // refused.
    QTest::keyClicks(dialog.Text1, "c/d\\efgh");
    EXPECT_EQ(dialog.Text1->toPlainText(), "abcde");
    // insertPlainText bypasses key events, so this checks that the refusal also holds for text put
    // in directly.
    dialog.Text1->insertPlainText("/"); // pasted
    EXPECT_EQ(dialog.Text1->toPlainText(), "abcde");
}

TEST(TextInputDialog, MultiLineEnterBreaksTheLineAndJustificationComesBack)
{
    frmBuildingBlockTextInput dialog;
    // Justification 6 checks the third radio button, and false in the eleventh place hides Cancel.
    dialog.Setup("Edit Text", 9000, "", "one", 0, 5, false, "", 0, 0, false, 0, 6);
    dialog.show();
    EXPECT_TRUE(dialog.ctoptJustify[2]->isChecked());
    EXPECT_FALSE(dialog.Command1[1]->isVisible());
    EXPECT_TRUE(dialog.Command1[0]->isEnabled()); // no entry required
    // 3870 is the five-line, no-prompt FormHeight from the layout table; divided by 15 it gives
    // 258 pixels.
    EXPECT_EQ(dialog.height(), 3870 / 15);
    QTest::keyClick(dialog.Text1, Qt::Key_End);
    QTest::keyClick(dialog.Text1, Qt::Key_Return);
    QTest::keyClicks(dialog.Text1, "two");
    EXPECT_TRUE(dialog.isVisible());
    QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    EXPECT_EQ(dialog.PRV_ReturnValue.toString(), "one\ntwo");
    EXPECT_EQ(dialog.PRV_ReturnJustify, 6);

    frmBuildingBlockTextInput other;
    other.Setup("Edit Text", 9000, "", "x", 0, 5, false, "", 0, 0, true, 0, 0);
    other.show();
    // Clicking the second radio button returns justification 2, where the form started from 0.
    QTest::mouseClick(other.ctoptJustify[1], Qt::LeftButton);
    QTest::mouseClick(other.Command1[0], Qt::LeftButton);
    EXPECT_EQ(other.PRV_ReturnJustify, 2);
}

TEST(TextInputDialog, CancelAndTheCloseBoxCancel)
{
    frmBuildingBlockTextInput dialog;
    dialog.Setup("Name", 0, "Prompt", "keep", 0, 1, false, "", 0, 0, true, 0, 0);
    dialog.show();
    QTest::mouseClick(dialog.Command1[1], Qt::LeftButton);
    EXPECT_TRUE(dialog.PRV_Canceled);

    frmBuildingBlockTextInput noCancel;
    noCancel.Setup("Name", 0, "Prompt", "keep", 0, 1, false, "", 0, 0, false, 0, 0);
    noCancel.show();
    // Even with Cancel hidden, the close box cancels.
    noCancel.close(); // the close box
    EXPECT_TRUE(noCancel.PRV_Canceled);
}

} // namespace
