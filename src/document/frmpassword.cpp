// The password dialog.
#include "document/frmpassword.h"

#include "core/messagebox.h"
#include "core/textroutines.h"
#include "document/lockpasswords.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Layout numbers below are given in twips and divided by this to get pixels; e.g. the 4500-twip
// dialog width becomes 300 pixels.
constexpr int TwipsPerPixel = 15;
constexpr int DialogWidth = 4500 / TwipsPerPixel;
constexpr int BoxLeft = 16;
constexpr int ButtonGap = 300 / TwipsPerPixel;

// Normalises a box's text before any comparison or storage: surrounding spaces are dropped and
// letters become upper case, so "abc " and "ABC" count as the same password.
QString Prepared(const QString &text)
{
    return text.trimmed().toUpper();
}

} // namespace

// Builds all three label/box pairs and both buttons once; only the first pair starts visible, and
// Setup later shows the pairs its mode needs. Every box goes through eventFilter for keys and
// through BoxChanged on each text change.
frmPassword::frmPassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Password"));
    setModal(true);
    for (int i = 0; i < 3; ++i) {
        lblPassword[i] = new QLabel(this);
        lblPassword[i]->setObjectName(QStringLiteral("lblPassword%1").arg(i));
        txtPassword[i] = new QLineEdit(this);
        txtPassword[i]->setObjectName(QStringLiteral("txtPassword%1").arg(i));
        txtPassword[i]->setEchoMode(QLineEdit::Password);
        txtPassword[i]->setMaxLength(25);
        txtPassword[i]->installEventFilter(this);
        // The index is captured by value, so each box's lambda reports its own position.
        connect(txtPassword[i], &QLineEdit::textChanged, this, [this, i] { BoxChanged(i); });
        if (i > 0) {
            lblPassword[i]->hide();
            txtPassword[i]->hide();
        }
    }
    const char *captions[2] = {"OK", "Cancel"};
    for (int i = 0; i < 2; ++i) {
        cmdButton[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton%1").arg(i));
        // Auto-default is off so that no button takes the Enter key; eventFilter decides what
        // Enter does.
        cmdButton[i]->setAutoDefault(false);
    }
    connect(cmdButton[0], &QPushButton::clicked, this, &frmPassword::OkClicked);
    connect(cmdButton[1], &QPushButton::clicked, this, &frmPassword::reject);
    resize(DialogWidth, 2370 / TwipsPerPixel);
}

// Mode 1 enters, 2 sets and 3 changes a password; each picks one row of the table below. Any other
// value returns right after the mode and the stored value are kept, leaving titles, boxes and size
// as they were.
void frmPassword::Setup(int32_t setup_type, const QString &match_password)
{
    m_mode = setup_type;
    m_match = match_password.trimmed();
    const QString validTip = QStringLiteral("Valid characters: ") + ValidPasswordCharacters;
    struct ModeRow
    {
        int Height;
        const char *Caption;
        const char *Labels[3];
    };
    // Heights are in twips. A null label hides that row's box, so mode 1 shows one box, mode 2 two
    // and mode 3 three.
    static const ModeRow rows[] = {
        {2370, "Enter Password", {"Enter Password:", nullptr, nullptr}},
        {3255, "New Password", {"New Password:", "Verify New Password:", nullptr}},
        {4050, "Change Password", {"Old Password:", "New Password:", "Verify New Password:"}},
    };
    if (m_mode < 1 || m_mode > 3)
        return;
    const ModeRow &row = rows[m_mode - 1];
    setWindowTitle(QString::fromLatin1(row.Caption));
    for (int i = 0; i < 3; ++i) {
        const bool shown = row.Labels[i] != nullptr;
        lblPassword[i]->setVisible(shown);
        txtPassword[i]->setVisible(shown);
        if (shown)
            lblPassword[i]->setText(QString::fromLatin1(row.Labels[i]));
        // Hidden boxes get an empty tip.
        txtPassword[i]->setToolTip(shown ? validTip : QString());
    }
    // In change mode the first box holds the old password, so its tip replaces the
    // valid-characters tip.
    if (m_mode == 3)
        txtPassword[0]->setToolTip(QStringLiteral("Enter Old Password"));
    resize(DialogWidth, row.Height / TwipsPerPixel);
    UpdatePasswordOkButton();
}

// Index of the last visible box: 2 for mode 3, 1 for mode 2, and 0 for mode 1 or any other value.
// eventFilter uses it to decide whether Enter moves on or presses OK.
int frmPassword::LastBox() const
{
    return m_mode == 3 ? 2 : (m_mode == 2 ? 1 : 0);
}

// OK is enabled only when the visible boxes make a complete entry, compared after Prepared. Mode 1
// needs a non-empty box 0, mode 2 needs box 1 to repeat box 0, and mode 3 needs old and new
// non-empty and box 2 repeating box 1. For example, in mode 2 the entries "abc" and "ABC " enable
// OK.
void frmPassword::UpdatePasswordOkButton()
{
    const QString b0 = Prepared(txtPassword[0]->text());
    const QString b1 = Prepared(txtPassword[1]->text());
    const QString b2 = Prepared(txtPassword[2]->text());
    bool enabled = false;
    switch (m_mode) {
    case 1:
        enabled = !b0.isEmpty();
        break;
    case 2:
        enabled = !b0.isEmpty() && b1 == b0;
        break;
    case 3:
        // The old password is checked once, when OK is pressed: each check costs a slow hash.
        enabled = !b0.isEmpty() && !b1.isEmpty() && b2 == b1;
        break;
    default:
        break;
    }
    cmdButton[0]->setEnabled(enabled);
}

// Upper-cases the text and strips characters outside ValidPasswordCharacters. When that changes
// the text, it is written back with the box's signals blocked so textChanged does not re-enter
// here. The caret is clamped to the shorter text, e.g. caret 5 in a text cut to 3 characters moves
// to 3.
void frmPassword::BoxChanged(int index)
{
    QLineEdit *box = txtPassword[index];
    const QString clean = FilterCharacters(box->text().toUpper(), 2, ValidPasswordCharacters);
    if (clean != box->text()) {
        const int caret = std::min<int>(box->cursorPosition(), int(clean.size()));
        const QSignalBlocker block(box);
        box->setText(clean);
        box->setCursorPosition(caret);
    }
    UpdatePasswordOkButton();
}

bool frmPassword::eventFilter(QObject *watched, QEvent *event)
{
    // Position of the watched object among the boxes; it is 3 when the object is not one of them,
    // so other objects fall through to the base filter.
    const int index =
        int(std::find(txtPassword.begin(), txtPassword.end(), watched) - txtPassword.begin());
    if (index < 3 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter in an earlier visible box moves focus to the next one. In the last box it
            // clicks OK only when OK is enabled, so an incomplete entry cannot be submitted from
            // the keyboard.
            if (index < LastBox())
                txtPassword[index + 1]->setFocus();
            else if (cmdButton[0]->isEnabled())
                cmdButton[0]->click();
            return true; // the Enter key itself never reaches the box or the dialog
        }
        const QString text = key->text();
        // Editing keys and keys with no printable text pass through. Any other key whose
        // upper-cased text is not a valid password character is swallowed before it reaches the
        // box. Pasted text is still cleaned by BoxChanged.
        const bool editing =
            key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
            key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Undo) ||
            key->matches(QKeySequence::SelectAll) || text.isEmpty() || !text.at(0).isPrint();
        if (!editing && !ValidPasswordCharacters.contains(text.toUpper()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Results are left in the PRV_ fields for the caller. Modes 1 and 3 check box 0 against the stored
// value through LockPasswordMatches; a mismatch only shows a message and leaves
// PRV_PasswordCorrect false. Mode 2 stores the new password without a check. The dialog is
// accepted in every case, so the outcome is in PRV_PasswordCorrect, not in the exec result.
void frmPassword::OkClicked()
{
    const QString b0 = Prepared(txtPassword[0]->text());
    if (m_mode == 1) {
        if (LockPasswordMatches(m_match, b0)) {
            PRV_PasswordCorrect = true;
        } else {
            ShowMessage(QStringLiteral("Sorry, the password you entered is not correct."),
                        MsgFlags::Information, QStringLiteral("Incorrect Password"));
        }
    } else if (m_mode == 2) {
        PRV_NewPassword = b0;
    } else if (m_mode == 3) {
        if (LockPasswordMatches(m_match, b0)) {
            PRV_PasswordCorrect = true;
            // The new password is taken from box 1 only when the old one matched; box 2 already
            // equals it, because OK needed that to be enabled.
            PRV_NewPassword = Prepared(txtPassword[1]->text());
        } else {
            ShowMessage(QStringLiteral("Sorry, the password you entered is not correct."),
                        MsgFlags::Information, QStringLiteral("Incorrect Password"));
        }
    }
    hide();
    accept();
}

// Marks cancellation before closing. This runs for the Cancel button and for the dialog's own
// rejection, such as Escape.
void frmPassword::reject()
{
    PRV_Canceled = true;
    QDialog::reject();
}

// Focus goes to the first box each time the dialog is shown; in change mode that is the old
// password.
void frmPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    txtPassword[0]->setFocus();
}

// Lays the three pairs out in fixed 54-pixel rows from the top, whichever are visible. The two
// 90-pixel buttons are centred with ButtonGap between them, 1.5 button heights above the bottom
// edge. For example, at 300 pixels wide OK starts at (300 - 180 - 20) / 2 = 50.
void frmPassword::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    int y = 10;
    for (int i = 0; i < 3; ++i) {
        lblPassword[i]->setGeometry(BoxLeft, y, w - 2 * BoxLeft, 18);
        txtPassword[i]->setGeometry(BoxLeft, y + 20, w - 2 * BoxLeft, 24);
        y += 54;
    }
    const int bw = 90;
    const int bh = 28;
    const int left = (w - 2 * bw - ButtonGap) / 2;
    const int top = h - (bh * 3) / 2;
    cmdButton[0]->setGeometry(left, top, bw, bh);
    cmdButton[1]->setGeometry(left + bw + ButtonGap, top, bw, bh);
}
