// The program's message routine ShowMessage and its own message window frmMsgBox.
#pragma once

#include <QDialog>
#include <QString>
#include <QVector>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// Result codes, as the standard message box gives them.
namespace MsgResult {
constexpr int32_t Ok = 1;
constexpr int32_t Cancel = 2;
constexpr int32_t Abort = 3;
constexpr int32_t Retry = 4;
constexpr int32_t Ignore = 5;
constexpr int32_t Yes = 6;
constexpr int32_t No = 7;
} // namespace MsgResult

// Flag bits: button group in bits 0..3, icon in bits 4..6.
namespace MsgFlags {
constexpr int32_t OkOnly = 0;
constexpr int32_t OkCancel = 1;
constexpr int32_t AbortRetryIgnore = 2;
constexpr int32_t YesNoCancel = 3;
constexpr int32_t YesNo = 4;
constexpr int32_t RetryCancel = 5;
constexpr int32_t Critical = 16;
constexpr int32_t Question = 32;
constexpr int32_t Exclamation = 48;
constexpr int32_t Information = 64;
} // namespace MsgFlags

// False until the colour table exists: messages before it use the system's message box.
bool UseOwnMessageBox();
void SetUseOwnMessageBox(bool on);
// True while an frmMsgBox exists.
bool MessageBoxOpen();

// Shows the prompt and returns the code of the pressed button. An empty title becomes
// "Kelvane". A non-blank check box text adds a check box with the state `checkValue`; its final
// state comes back in `checkResult` (the system box leaves it unchanged).
int32_t ShowMessage(const QString &prompt, int32_t flags, const QString &title,
                    const QString &checkText, int32_t checkValue, int32_t &checkResult);
int32_t ShowMessage(const QString &prompt, int32_t flags = 0, const QString &title = QString());

// One button of a group: its caption and result code.
struct MessageButton
{
    QString Caption;
    int32_t Code = 0;
};
struct MessageButtonGroup
{
    QVector<MessageButton> Buttons;
    int EscapeIndex = 0; // the button Escape presses
    int CloseIndex = 0;  // the button whose code the close box returns
};
// Buttons of a group 0..5; any other group is shown as group 0.
MessageButtonGroup MessageButtonsForGroup(int group);
// The icon picked by the flags: 1 stop, 2 question, 3 exclamation, 4 information, 0 none.
int MessageIconIndex(int32_t flags);
// Width of the message text box for a text of width `textWidth` starting at `textLeft`,
// with a button row `rowWidth` wide; the text wraps when the result is below `textWidth`.
int MessageTextBoxWidth(int textWidth, int textLeft, int rowWidth);
// One of the four message icons, drawn at the given size.
QPixmap MessageIconPixmap(int iconIndex, int size = 32);

class frmMsgBox : public QDialog
{
    Q_OBJECT
public:
    explicit frmMsgBox(QWidget *parent = nullptr);
    ~frmMsgBox() override;

    // Lays the window out; the caller shows it modally and reads the PRV_ results.
    void Setup(const QString &msg_text, int32_t buttons, const QString &msg_title,
               const QString &chk_text, int32_t chk_value);

    int32_t PRV_ButtonClicked = 0;
    int32_t PRV_CheckValue = 0;
    bool PRV_Canceled = false;

    // The controls, for callers that look at them (and for tests).
    QFrame *Picture1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Text1 = nullptr;
    QCheckBox *ctCheck1 = nullptr;
    QVector<QPushButton *> Command1;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buttonClicked(int index);

    int m_closeButton = -1;
    int m_escapeButton = -1;
    class QHBoxLayout *m_buttonRow = nullptr;
};
