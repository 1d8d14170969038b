// The small modal input dialogs: frmTextInput (one line of text) and frmNumberInput (a number).
#pragma once

#include <QDialog>
#include <QString>
#include <QValidator>
#include <QVariant>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

// The text without any of the refused characters.
QString RemoveRefusedCharacters(const QString &text, const QString &refused);

// Drops refused characters from every change of a line edit, typed or pasted alike.
class RefusedCharactersValidator : public QValidator
{
public:
    explicit RefusedCharactersValidator(const QString &refused, QObject *parent = nullptr)
        : QValidator(parent), m_refused(refused)
    {
    }
    State validate(QString &input, int &pos) const override;

private:
    QString m_refused;
};

// The number box's rule: digits only (whole numbers, at most `maxDigits`), or digits with one
// "." and at most `decimals` places after it (at most `maxDigits` before it). Other characters
// are dropped; a change that breaks the length limits is refused.
class NumberTextValidator : public QValidator
{
public:
    NumberTextValidator(int maxDigits, int decimals, QObject *parent = nullptr)
        : QValidator(parent), m_maxDigits(maxDigits), m_decimals(decimals)
    {
    }
    State validate(QString &input, int &pos) const override;

private:
    int m_maxDigits;
    int m_decimals; // 0: whole numbers
};

// What the two dialogs share: the prompt, the entry box, OK and Cancel, the must-enter rule.
class InputDialogFrame : public QDialog
{
    Q_OBJECT
public:
    explicit InputDialogFrame(QWidget *parent = nullptr);

    bool PRV_Canceled = false;
    QVariant PRV_ReturnValue;

    QLabel *Label1 = nullptr;
    QPushButton *Command1[2] = {nullptr, nullptr}; // OK, Cancel

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // Lays out prompt, box and buttons; sizes in twips.
    void layOut(const QString &caption, int widthTwips, int heightTwips, const QString &prompt,
                int promptAlign, int boxWidthTwips, bool cancelVisible, int buttonGapTwips);
    void attachEntry(QLineEdit *entry);
    void updateOkButton();
    virtual bool enterConfirms() const { return true; }
    virtual void acceptEntry() = 0;

    QLineEdit *m_entry = nullptr;
    bool m_mustEnter = false;
    bool m_cancelVisible = true;

private:
    QVBoxLayout *m_layout = nullptr;
    QHBoxLayout *m_entryRow = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
};

class frmTextInput : public InputDialogFrame
{
    Q_OBJECT
public:
    explicit frmTextInput(QWidget *parent = nullptr);

    // Widths in twips (0: defaults); `text_format` and `decimal_places` change nothing.
    void Setup(const QString &form_caption, int32_t form_width, const QString &label_caption,
               const QVariant &ini_value, int32_t text_format, int32_t text_lines,
               bool mustenter_text, const QString &invalid_chars, int32_t max_len,
               int32_t decimal_places, int32_t text_width, bool cancel_visible,
               int32_t label_textalign);

    QLineEdit *Text1 = nullptr; // the box the user types in

protected:
    bool enterConfirms() const override { return m_textLines == 1; }
    void acceptEntry() override;

private:
    int m_textLines = 1;
    QString m_refused;
};

class frmNumberInput : public InputDialogFrame
{
    Q_OBJECT
public:
    explicit frmNumberInput(QWidget *parent = nullptr);

    // `number_format` 1 whole numbers, 2 decimals with `decimal_places`; other values leave
    // the number box hidden. Sizes in twips.
    void Setup(const QString &form_caption, int32_t form_width, int32_t form_height,
               const QString &label_caption, const QVariant &ini_value, int32_t number_format,
               bool mustenter_number, int32_t max_len, int32_t decimal_places, int32_t text_width,
               bool cancel_visible, int32_t label_textalign);

    // OK refuses a value outside least..greatest with `message` and keeps the dialog open.
    void SetValueRange(double least, double greatest, const QString &message);

    // The box's numeric value (0 for an empty box).
    double NumericValue() const;

    QLineEdit *ctNEdit1 = nullptr;

protected:
    void acceptEntry() override;

private:
    int m_numberFormat = 0;
    bool m_hasRange = false;
    double m_least = 0;
    double m_greatest = 0;
    QString m_rangeMessage;
};
