// The text and number input dialogs: must-enter rule, Enter, refused characters typed and
// pasted, cancel paths, layout without a prompt, number modes and the range check.
#include "core/colortable.h"
#include "core/inputdialogs.h"
#include "core/messagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The characters a folder name may not hold: backslash, slash, colon, star, question mark, double
// quote, angle brackets, pipe and comma.
const QString kRefused = QStringLiteral("\\/:*?\"<>|,");

void SetupFolderName(frmTextInput &dlg, const QString &initial, bool mustEnter = true,
                     const QString &prompt = QStringLiteral("Folder Name:"))
{
    // The value 200 sits in the maximum-length slot, the same slot the maximum-length test sets to
    // 10; mustEnter and kRefused are passed straight through.
    dlg.Setup(QStringLiteral("New Folder"), 0, prompt, initial, 0, 1, mustEnter, kRefused, 200, 0,
              0, true, 0);
}

} // namespace

TEST(TextInput, MustEnterKeepsOkDisabledForBlankTextAndEnterDoesNothing)
{
    frmTextInput dlg;
    SetupFolderName(dlg, QString());
    dlg.show();
    EXPECT_FALSE(dlg.Command1[0]->isEnabled());
    // Three blanks still count as nothing entered, so the must-enter rule keeps OK disabled.
    QTest::keyClicks(dlg.Text1, QStringLiteral("   "));
    EXPECT_FALSE(dlg.Command1[0]->isEnabled());
    // Return with OK disabled neither closes the dialog nor stores a value.
    QTest::keyClick(dlg.Text1, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.PRV_ReturnValue.isValid());

    // This is appended after the three blanks, so the box holds "   Plans " and the accepted value
    // keeps its leading and trailing blanks.
    QTest::keyClicks(dlg.Text1, QStringLiteral("Plans "));
    EXPECT_TRUE(dlg.Command1[0]->isEnabled());
    QTest::keyClick(dlg.Text1, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.PRV_Canceled);
    EXPECT_EQ(dlg.PRV_ReturnValue.toString(), QStringLiteral("   Plans ")); // untrimmed
}

TEST(TextInput, WithoutMustEnterAnEmptyTextIsReturned)
{
    frmTextInput dlg;
    dlg.Setup(QStringLiteral("Quick Link Divider"), 0, QStringLiteral("Divider Text:"), QString(),
              0, 1, false, QString(), 150, 0, 0, true, 0);
    dlg.show();
    EXPECT_TRUE(dlg.Command1[0]->isEnabled());
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.PRV_ReturnValue.toString(), QString());
}

TEST(TextInput, RefusedCharactersNeverGetInTypedOrPasted)
{
    frmTextInput dlg;
    // "a/b" loses its slash before the box is shown.
    SetupFolderName(dlg, QStringLiteral("a/b")); // even the initial text is cleaned
    dlg.show();
    EXPECT_EQ(dlg.Text1->text(), QStringLiteral("ab"));
    dlg.Text1->clear();
    // Typed refused characters are dropped one by one: "Job\\12/3:x*?" keeps only J, o, b, 1, 2, 3
    // and x.
    QTest::keyClicks(dlg.Text1, QStringLiteral("Job\\12/3:x*?"));
    EXPECT_EQ(dlg.Text1->text(), QStringLiteral("Job123x"));

    // A paste of "<Site>|A,B\"C\"" is filtered as a whole, adding only "SiteABC".
    QApplication::clipboard()->setText(QStringLiteral("<Site>|A,B\"C\""));
    QTest::keyClick(dlg.Text1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dlg.Text1->text(), QStringLiteral("Job123xSiteABC"));
    // Text inserted by code is filtered too; dots are not refused, so "/../etc" becomes "..etc",
    // and the cursor still ends after the last character.
    dlg.Text1->insert(QStringLiteral("/../etc"));
    EXPECT_EQ(dlg.Text1->text(), QStringLiteral("Job123xSiteABC..etc"));
    EXPECT_EQ(dlg.Text1->cursorPosition(), dlg.Text1->text().size());

    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    const QString result = dlg.PRV_ReturnValue.toString();
    EXPECT_EQ(result, QStringLiteral("Job123xSiteABC..etc"));
    // Every refused character is checked against the accepted value, not just the ones typed
    // above.
    for (QChar c : kRefused)
        EXPECT_FALSE(result.contains(c)) << int(c.unicode());
}

TEST(TextInput, MaximumLengthHoldsForTypingAndPasting)
{
    frmTextInput dlg;
    dlg.Setup(QStringLiteral("Change The Circuit ID"), 0, QStringLiteral("Enter New ID:"),
              QString(), 0, 1, true, kRefused, 10, 0, 0, true, 0);
    dlg.show();
    // Fourteen letters are typed, but only the first ten, up to the length limit of 10, are kept.
    QTest::keyClicks(dlg.Text1, QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(dlg.Text1->text(), QStringLiteral("ABCDEFGHIJ"));
}

TEST(TextInput, CancelEscapeAndCloseBoxAllCancel)
{
    // Each pass uses a fresh dialog: pass 0 clicks the second button, pass 1 presses Escape, pass
    // 2 closes the window; all three must reject and set PRV_Canceled.
    for (int how = 0; how < 3; ++how) {
        frmTextInput dlg;
        SetupFolderName(dlg, QStringLiteral("Plans"));
        dlg.show();
        if (how == 0)
            QTest::mouseClick(dlg.Command1[1], Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(dlg.Text1, Qt::Key_Escape);
        else
            dlg.close();
        EXPECT_FALSE(dlg.isVisible()) << how;
        EXPECT_TRUE(dlg.PRV_Canceled) << how;
        EXPECT_EQ(dlg.result(), QDialog::Rejected) << how;
    }
}

TEST(TextInput, BlankPromptMakesTheWindowLowerAndMovesTheBoxUp)
{
    frmTextInput withPrompt, without;
    SetupFolderName(withPrompt, QString());
    // A prompt made only of blanks counts as no prompt and hides Label1.
    SetupFolderName(without, QString(), true, QStringLiteral("   "));
    withPrompt.show();
    without.show();
    EXPECT_TRUE(withPrompt.Label1->isVisible());
    EXPECT_FALSE(without.Label1->isVisible());
    // The two windows differ only by the hidden prompt row; 315 twips over 21 pixels is 15 twips
    // per pixel, the same ratio that turns 4,800 twips into 320.
    EXPECT_EQ(withPrompt.height() - without.height(), 21); // 315 twips
    EXPECT_LT(without.Text1->y(), withPrompt.Text1->y());
    EXPECT_EQ(withPrompt.width(), 320); // 4,800 twips
    EXPECT_EQ(withPrompt.Text1->width(), 280);
}

TEST(TextInput, EnterWithSeveralLinesDoesNotConfirm)
{
    frmTextInput dlg;
    // The sixth argument is 2 here, where the other text tests pass 1; with that value Return must
    // leave the dialog open.
    dlg.Setup(QStringLiteral("T"), 0, QStringLiteral("Text:"), QStringLiteral("x"), 0, 2, false,
              QString(), 150, 0, 0, true, 0);
    dlg.show();
    QTest::keyClick(dlg.Text1, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
}

TEST(NumberInput, WholeNumberShowsNumericValueAndReturnsDouble)
{
    frmNumberInput dlg;
    // An int QVariant is given, yet the box shows "42" and the accepted value comes back as a
    // double; the second button is hidden in this mode.
    dlg.Setup(QStringLiteral("New Quantity"), 2700, 2700, QStringLiteral(" Enter New Quantity:"),
              QVariant(42), 1, true, 5, 0, 705, false, 2);
    dlg.show();
    EXPECT_TRUE(dlg.ctNEdit1->isVisible());
    EXPECT_FALSE(dlg.Command1[1]->isVisible());
    EXPECT_EQ(dlg.ctNEdit1->text(), QStringLiteral("42"));
    QTest::keyClick(dlg.ctNEdit1, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.PRV_ReturnValue.typeId(), QMetaType::Double);
    EXPECT_EQ(dlg.PRV_ReturnValue.toDouble(), 42.0);
}

TEST(NumberInput, BoxTakesDigitsOnlyWithinItsLengths)
{
    frmNumberInput dlg;
    dlg.Setup(QStringLiteral("New Quantity"), 2700, 2700, QStringLiteral("Q:"), QString(), 1, true,
              5, 0, 705, false, 2);
    dlg.show();
    EXPECT_FALSE(dlg.Command1[0]->isEnabled());
    // Only digits are kept, and only five of them: letters, the minus sign, the dot and the e are
    // dropped, and "678" is over the limit.
    QTest::keyClicks(dlg.ctNEdit1, QStringLiteral("1a-2.3e45678"));
    EXPECT_EQ(dlg.ctNEdit1->text(), QStringLiteral("12345"));
    dlg.ctNEdit1->clear();
    QApplication::clipboard()->setText(QStringLiteral("7 x9"));
    QTest::keyClick(dlg.ctNEdit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dlg.ctNEdit1->text(), QStringLiteral("79"));

    frmNumberInput dec;
    // Here the two digit limits are 3 and 2, so the box allows three digits before the point and
    // two after it.
    dec.Setup(QStringLiteral("P"), 4800, 2700, QStringLiteral("P:"), QStringLiteral("12.50"), 2,
              true, 3, 2, 780, true, 2);
    dec.show();
    EXPECT_EQ(dec.ctNEdit1->text(), QStringLiteral("12.50"));
    dec.ctNEdit1->clear();
    // This traces as follows: 1, 2 and 3 fill the three whole digits and 4 is refused. The first
    // dot and 5 are kept, and the second dot is refused. 6 fills the second decimal place, and 7
    // and 8 are refused.
    QTest::keyClicks(dec.ctNEdit1, QStringLiteral("1234.5.678"));
    EXPECT_EQ(dec.ctNEdit1->text(), QStringLiteral("123.56"));
    EXPECT_DOUBLE_EQ(dec.NumericValue(), 123.56);
}

TEST(NumberInput, OtherFormatsLeaveTheBoxHidden)
{
    frmNumberInput dlg;
    // A format value of 0 hides the box and leaves it empty even though 5 is given.
    dlg.Setup(QStringLiteral("N"), 0, 2700, QStringLiteral("N:"), QVariant(5), 0, false, 5, 0, 705,
              true, 0);
    dlg.show();
    EXPECT_FALSE(dlg.ctNEdit1->isVisible());
    EXPECT_TRUE(dlg.ctNEdit1->text().isEmpty());
}

TEST(NumberInput, OutOfRangeValueIsRefusedWithTheMessageAndAskedAgain)
{
    // The message window takes its colours from this table, so it must be built before the range
    // check can show one.
    BuildColorTable();
    const QString message = QStringLiteral("Percentage values must be in the range of 0 - 300.");
    frmNumberInput dlg;
    dlg.Setup(QStringLiteral("Set 'Retail Cost' Calculation Percentage"), 4800, 2700,
              QStringLiteral(" Enter The New Percentage:"), QStringLiteral("25.00"), 2, true, 3, 2,
              780, true, 2);
    dlg.SetValueRange(0, 300, message);
    dlg.show();
    dlg.ctNEdit1->selectAll();
    QTest::keyClicks(dlg.ctNEdit1, QStringLiteral("350"));

    QString shown;
    // Queued before the click, this runs inside the message box's own modal loop. It reads the
    // text and presses the box's first button; without it the click below would never return.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<frmMsgBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->Text1->text();
        QTest::mouseClick(box->Command1[0], Qt::LeftButton);
    });
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    EXPECT_EQ(shown.trimmed(), message);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.PRV_ReturnValue.isValid());

    dlg.ctNEdit1->selectAll();
    // 300 equals the upper bound, so it is accepted and the dialog closes.
    QTest::keyClicks(dlg.ctNEdit1, QStringLiteral("300"));
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.PRV_ReturnValue.toDouble(), 300.0);
}
