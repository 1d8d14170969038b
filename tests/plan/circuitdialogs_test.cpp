// The circuit dialogs and the panel's circuit buttons under real key and mouse events: refused
// characters typed and pasted, length limits, when OK may be pressed, Enter between the boxes,
// an organizer that cannot be read, the ID text options, and the buttons' messages and limits.
#include "circuittestutil.h"
#include "core/inputdialogs.h"
#include "plan/circuitsections.h"
#include "plan/frmcircuitidproperties.h"
#include "plan/frmnewcircuit.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace circuittest;

namespace {

// Runs `act` on the next modal window of type T (once), from the event loop.
template <class T> class OnModal
{
public:
    // Polls every 5 ms from the event loop. When the active modal widget is a T, it runs act,
    // counts it in Seen, and stops after `times` runs. The timer is a member, so polling ends when
    // this object goes out of scope; construct it before the call that opens the dialog.
    explicit OnModal(std::function<void(T *)> act, int times = 1)
        : m_act(std::move(act)), m_left(times)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
            // Comparing with m_last keeps a dialog that is still open on the next tick from being
            // handled twice. QPointer turns null when that dialog is deleted, so a later dialog at
            // the same address still counts as new.
            if (!w || m_left == 0 || w == m_last)
                return;
            m_last = w;
            --m_left;
            ++Seen;
            m_act(w);
        });
        m_timer.start(5);
    }
    int Seen = 0;

private:
    std::function<void(T *)> m_act;
    int m_left;
    QPointer<T> m_last;
    QTimer m_timer;
};

// Types a text as key presses carrying it (characters without a key of their own too).
void TypeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        // Key code 0 with the character as event text lets characters that have no Qt key still
        // reach the widget's text input handling. Each character gets a press and then a release.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Restores the dialog seam's slots when destroyed. As a fixture member it is constructed before
// SetUp runs, so `saved` holds the slots as they were before SetUp replaces them.
struct NewCircuitHooksGuard
{
    NewCircuitDialogSlots saved = NewCircuitDialogSeam();
    ~NewCircuitHooksGuard() { NewCircuitDialogSeam() = saved; }
};

class NewCircuitDialogTest : public CircuitTest
{
protected:
    void SetUp() override
    {
        CircuitTest::SetUp();
        // Only sub category 4 has organizers: two names, with index 0 "All Power" and index 1
        // "Lights".
        NewCircuitDialogSeam().OrganizerNames = [](int, int sub) {
            return sub == 4 ? QStringList{"All Power", "Lights"} : QStringList{};
        };
        // When readFails is set, every lookup fails with a read error. Otherwise only "Lights" is
        // found, with codes "AB".
        NewCircuitDialogSeam().OrganizerCodes = [this](int, int, const QString &name,
                                                       QString &codes, bool &found) {
            if (readFails)
                return ErrorResult::badInput(QStringLiteral("Disk read error"));
            found = name == "Lights";
            codes = found ? QStringLiteral("AB") : QString();
            return ErrorResult::success();
        };
    }
    bool readFails = false;
    NewCircuitHooksGuard guard;
};

TEST_F(NewCircuitDialogTest, RefusedCharactersAreDroppedTypedAndPasted)
{
    frmNewCircuit dialog;
    dialog.Setup(1, 4);
    dialog.show();
    const QString refused = CircuitNameRefusedCharacters();
    // Each refused character must vanish both when typed and when pasted from the clipboard. The
    // NUL character is skipped.
    for (QChar c : refused) {
        if (c == QChar(0))
            continue;
        dialog.Text1->clear();
        TypeText(dialog.Text1, QStringLiteral("a") + c + QStringLiteral("b"));
        EXPECT_EQ(dialog.Text1->text(), "ab") << "typed U+" << int(c.unicode());
        dialog.Text1->clear();
        QApplication::clipboard()->setText(QStringLiteral("x") + c + QStringLiteral("y"));
        dialog.Text1->setFocus();
        QTest::keySequence(dialog.Text1, QKeySequence::Paste);
        EXPECT_EQ(dialog.Text1->text(), "xy") << "pasted U+" << int(c.unicode());
    }
    dialog.Text1->clear();
    // 60 characters are typed and 50 are kept: the box's length limit.
    QTest::keyClicks(dialog.Text1, QString(60, QLatin1Char('n')));
    EXPECT_EQ(dialog.Text1->text().size(), 50);
}

TEST_F(NewCircuitDialogTest, OkNeedsANameAndAnOrganizerAndEnterMovesBetweenThem)
{
    frmNewCircuit dialog;
    dialog.Setup(1, 4);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.ctCombo1->count(), 2);
    // Index -1 leaves no organizer chosen, so OK stays disabled whatever the name.
    dialog.ctCombo1->setCurrentIndex(-1);
    EXPECT_FALSE(dialog.Command1[0]->isEnabled());
    QTest::keyClicks(dialog.Text1, "   ");
    EXPECT_FALSE(dialog.Command1[0]->isEnabled()); // blanks are no name
    dialog.Text1->setFocus();
    // Enter moves focus from the name box to the combo and back, and does not accept the dialog
    // while OK is disabled.
    QTest::keyClick(dialog.Text1, Qt::Key_Return);
    EXPECT_TRUE(dialog.ctCombo1->hasFocus());
    QTest::keyClick(dialog.ctCombo1, Qt::Key_Return);
    EXPECT_TRUE(dialog.Text1->hasFocus());

    dialog.Text1->clear();
    QTest::keyClicks(dialog.Text1, " Office ");
    // Index 1 is "Lights", the organizer the seam finds with codes "AB".
    dialog.ctCombo1->setCurrentIndex(1);
    EXPECT_TRUE(dialog.Command1[0]->isEnabled());
    // With a name and an organizer chosen, Enter accepts the dialog.
    QTest::keyClick(dialog.Text1, Qt::Key_Return);
    EXPECT_FALSE(dialog.PRV_Canceled);
    EXPECT_EQ(dialog.PRV_ReturnCircuitName, " Office "); // as typed; the caller trims
    EXPECT_EQ(dialog.PRV_ReturnLibraryOrganizerCodeString, "AB");
}

TEST_F(NewCircuitDialogTest, AnOrganizerReadErrorKeepsTheDialogOpen)
{
    readFails = true;
    frmNewCircuit dialog;
    dialog.Setup(1, 4);
    dialog.show();
    QTest::keyClicks(dialog.Text1, "Office");
    // Index 0 is "All Power". Pressing OK runs the code lookup, which fails because readFails is
    // set.
    dialog.ctCombo1->setCurrentIndex(0);
    MessageAnswerer answerer;
    QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    ASSERT_EQ(answerer.Texts.size(), 1);
    // The error text is shown with a full stop after it. The dialog stays open and still counts as
    // canceled until the Cancel button closes it.
    EXPECT_TRUE(answerer.Texts[0].contains("Disk read error."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.PRV_Canceled);
    QTest::mouseClick(dialog.Command1[1], Qt::LeftButton);
    EXPECT_TRUE(dialog.PRV_Canceled);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(CircuitTest, IdTextOptionsShowSetupValuesAndCancelChangesNothing)
{
    frmCircuitIDProperties dialog;
    const QString family = QFontDatabase::families().value(0);
    // The checks below show how this call's values land: three font option boxes, the second
    // opaque radio button, and swatches 0 and 2 filled from the palette.
    dialog.Setup(family, 14, 1, 0, 1, 0, 5, 3, 7, 1);
    EXPECT_EQ(dialog.ctcomboFontNames->currentText(), family);
    EXPECT_EQ(dialog.ctcomboFontSizes->currentText(), "14");
    EXPECT_TRUE(dialog.ctchkFontOptions[0]->isChecked());
    EXPECT_FALSE(dialog.ctchkFontOptions[1]->isChecked());
    EXPECT_TRUE(dialog.ctchkFontOptions[2]->isChecked());
    EXPECT_TRUE(dialog.ctoptOpaque[1]->isChecked());
    // The swatches show the colours the canvas draws the circuit ID in: the program's palette.
    EXPECT_EQ(dialog.picTextColor[0]->palette().color(QPalette::Window), QColor(147, 147, 147));
    EXPECT_EQ(dialog.picTextColor[2]->palette().color(QPalette::Window), QColor(0, 0, 0));
    // Sizes outside 2..100, or missing from the list, select none.
    dialog.Setup("", 101, 0, 0, 0, 0, 1, 1, 1, 0);
    EXPECT_EQ(dialog.ctcomboFontSizes->currentIndex(), -1);
    EXPECT_EQ(dialog.ctcomboFontNames->currentIndex(), -1);
    // 13 is within range but not in the size list.
    dialog.Setup("", 13, 0, 0, 0, 0, 1, 1, 1, 0);
    EXPECT_EQ(dialog.ctcomboFontSizes->currentIndex(), -1);

    CircuitIdTextSettings values{3, 5, 7, 1, family, 14, 1, 0, 1, 0};
    const CircuitIdTextSettings kept = values;
    {
        // Toggling the second option and then canceling makes the function return false and leaves
        // values untouched.
        OnModal<frmCircuitIDProperties> cancel([](frmCircuitIDProperties *d) {
            QTest::mouseClick(d->ctchkFontOptions[1], Qt::LeftButton);
            QTest::mouseClick(d->Command1[1], Qt::LeftButton);
        });
        EXPECT_FALSE(EditCircuitIdTextDefaults(values));
        EXPECT_EQ(cancel.Seen, 1);
    }
    EXPECT_EQ(values, kept);
    {
        OnModal<frmCircuitIDProperties> ok([](frmCircuitIDProperties *d) {
            QTest::mouseClick(d->ctchkFontOptions[1], Qt::LeftButton);
            // Clicks 8 px from the left edge, halfway down the button.
            QTest::mouseClick(d->ctoptOpaque[0], Qt::LeftButton, {},
                              QPoint(8, d->ctoptOpaque[0]->height() / 2));
            QTest::mouseClick(d->Command1[0], Qt::LeftButton);
        });
        EXPECT_TRUE(EditCircuitIdTextDefaults(values));
    }
    // Only the second option (Italic) and the background radio choice (BackgroundType 0) differ
    // from the starting values.
    CircuitIdTextSettings expected = kept;
    expected.Italic = 1;
    expected.BackgroundType = 0;
    EXPECT_EQ(values, expected);
}

// Builds the circuit sections on host and selects the "Kitchen" circuit of sub category 4.
// TearDown detaches the sections before the fixture's host is destroyed.
class CircuitPanelTest : public CircuitTest
{
protected:
    void SetUp() override
    {
        CircuitTest::SetUp();
        CreateCircuitSections(&host);
        tree.Select(4, "Kitchen");
    }
    void TearDown() override
    {
        CreateCircuitSections(nullptr);
        CircuitTest::TearDown();
    }
    CircuitInfoSection *info() { return CircuitSections().Info; }
    QWidget host;
};

TEST_F(CircuitPanelTest, SectionsFollowTheTreeNode)
{
    ShowCircuitSectionsForTreeNode("Kitchen", tree.SelectedTag);
    EXPECT_TRUE(info()->isVisibleTo(&host));
    EXPECT_FALSE(CircuitSections().General->isVisibleTo(&host));
    EXPECT_EQ(info()->lblPropertiesCircuitInfo[2]->text(), "Kitchen");
    EXPECT_EQ(info()->lblPropertiesCircuitInfo[4]->text(), "3");
    EXPECT_EQ(info()->lblPropertiesCircuitInfo[6]->text(), "4");
    EXPECT_EQ(info()->lblPropertiesCircuitInfo[7]->text(), "<No ID Specified>");
    EXPECT_TRUE(info()->ctcmdPropertiesCircuitInfo[3]->isVisibleTo(&host));

    // A category node tag shows the general section with its totals. The "Walls" node below shows
    // neither section.
    ShowCircuitSectionsForTreeNode(GETDESCRIPTIONFORCATEGORYTYPE(1, 5), "1,5,0,0,2");
    EXPECT_FALSE(info()->isVisibleTo(&host));
    EXPECT_TRUE(CircuitSections().General->isVisibleTo(&host));
    EXPECT_EQ(CircuitSections().General->lblPropertiesCircuitTotal[0]->text(),
              "Total Structured Circuits:");
    EXPECT_EQ(CircuitSections().General->lblPropertiesCircuitTotal[1]->text(), "1");

    ShowCircuitSectionsForTreeNode("Walls", "1,1,0,0,2");
    EXPECT_FALSE(info()->isVisibleTo(&host));
    EXPECT_FALSE(CircuitSections().General->isVisibleTo(&host));
}

TEST_F(CircuitPanelTest, IdChangeKeepsBlanksAsTypedAndRefusesCharacters)
{
    ShowCircuitSectionsForTreeNode("Kitchen", tree.SelectedTag);
    struct Case
    {
        QString typed;
        QString field6;
        QString label;
    };
    // The first case shows ';', ',' and '|' being dropped. In the second, blanks are stored as
    // typed while the label shows the placeholder. The third is cut to 10 characters.
    const Case cases[] = {
        {"K-1;,|x", "K-1x", "K-1x"},
        {"   ", "   ", "<No ID Specified>"},
        {"ABCDEFGHIJKLMN", "ABCDEFGHIJ", "ABCDEFGHIJ"},
    };
    for (const Case &c : cases) {
        // A new OnModal for each case; it is destroyed at the end of the iteration, so it handles
        // only that case's dialog.
        OnModal<frmTextInput> type([&c](frmTextInput *d) {
            d->Text1->selectAll();
            QTest::keyClick(d->Text1, Qt::Key_Delete);
            TypeText(d->Text1, c.typed);
            QTest::mouseClick(d->Command1[0], Qt::LeftButton);
        });
        CircuitButtonClick(6);
        EXPECT_EQ(Record(4, "Kitchen").CircuitId, c.field6) << c.typed.toStdString();
        EXPECT_EQ(info()->lblPropertiesCircuitInfo[7]->text(), c.label);
        EXPECT_TRUE(UndoStepCaptionText().startsWith("Change Circuit ID"));
    }
    // Each change is one step: undo walks the IDs back.
    EXPECT_EQ(UndoableStepCount(), 3);
    // Undoing step 3 restores the second case's blanks. Undoing steps 2 and 1 brings back the " "
    // the ID had before the first change, and redoing step 1 returns "K-1x".
    UndoRedo(3, 0);
    EXPECT_EQ(Record(4, "Kitchen").CircuitId, "   ");
    UndoRedo(2, 0);
    UndoRedo(1, 0);
    EXPECT_EQ(Record(4, "Kitchen").CircuitId, " ");
    UndoRedo(1, 1);
    EXPECT_EQ(Record(4, "Kitchen").CircuitId, "K-1x");
}

TEST_F(CircuitPanelTest, RenamingToItsOwnNameIsRefusedAsExisting)
{
    MessageAnswerer answerer;
    OnModal<frmTextInput> dialogs(
        [](frmTextInput *d) {
            // The first dialog gets "KITCHEN", which differs from the circuit's own name only in
            // case and is refused as existing. The second dialog, opened again after the message,
            // is canceled.
            static int round = 0;
            if (round++ == 0) {
                d->Text1->setText(QStringLiteral("KITCHEN"));
                QTest::mouseClick(d->Command1[0], Qt::LeftButton);
            } else {
                QTest::mouseClick(d->Command1[1], Qt::LeftButton);
            }
        },
        2);
    CircuitButtonClick(0);
    EXPECT_EQ(dialogs.Seen, 2);
    ASSERT_EQ(answerer.Texts.size(), 1);
    EXPECT_TRUE(answerer.Texts[0].startsWith("The circuit name that you have entered already"));
    EXPECT_EQ(CircuitNames(doc(), 4), (QStringList{"Kitchen", "Living Room"}));
    // The refused rename leaves no undo step behind.
    EXPECT_EQ(UndoableStepCount(), 0);
}

TEST_F(CircuitPanelTest, AtTheLimitAddAndDuplicateStopBeforeAnyDialog)
{
    // Fills sub category 4 up to its limit with plain circuits.
    for (int i = CountCircuitsInCategory(doc(), 4); i < MaxCircuitsInCategory(4); ++i)
        ::AddCircuit(doc(), 4, QStringLiteral("C%1").arg(i), "", false);
    tree.Select(4, "Kitchen");
    MessageAnswerer answerer;
    // Rejects any dialog that is not a message box, so a dialog opened by mistake cannot block the
    // test.
    OnModal<QDialog> anyDialog([](QDialog *d) {
        if (!qobject_cast<frmMsgBox *>(d))
            d->reject();
    });
    CircuitButtonClick(2);
    tree.Select(4, QString());
    // With no circuit selected, Add is tried next. Like Duplicate, it only shows its limit
    // message.
    AddCircuitButtonClick();
    ASSERT_EQ(answerer.Texts.size(), 2);
    EXPECT_TRUE(answerer.Texts[0].contains("cannot duplicate this circuit"));
    EXPECT_TRUE(answerer.Texts[1].contains("cannot create a new circuit"));
    // 99 is the count the fill loop reached, and neither button went past it.
    EXPECT_EQ(CountCircuitsInCategory(doc(), 4), 99);
}

TEST_F(CircuitPanelTest, FilterBoxEnterHighlightsOnlyWithText)
{
    ShowCircuitSectionsForTreeNode("Kitchen", tree.SelectedTag);
    // The host is shown so that key events reach the filter box.
    host.show();
    QLineEdit *filter = info()->txtPropertiesCircuitInfoFilterText;
    MessageAnswerer answerer;
    QTest::keyClick(filter, Qt::Key_Return); // empty: nothing
    EXPECT_EQ(SelectionCount(), 0);
    EXPECT_TRUE(answerer.Texts.isEmpty());
    QTest::keyClicks(filter, "fan");
    QTest::keyClick(filter, Qt::Key_Return);
    ASSERT_EQ(answerer.Texts.size(), 1);
    EXPECT_EQ(answerer.Texts[0].trimmed().toStdString(),
              "This circuit does not have any text boxes which contain the specified filtering "
              "text 'fan'.");
    filter->clear();
    // "k-1" matches text boxes of this circuit, and Enter selects those three figures.
    QTest::keyClicks(filter, "k-1");
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_EQ(SelectionCount(), 3);
}

} // namespace
