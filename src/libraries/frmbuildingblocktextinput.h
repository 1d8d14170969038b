// frmBuildingBlockTextInput: the small modal dialog that asks for one text and its horizontal
// justification (the Smart Block editor's text entry).
#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>
#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The dialog's height and its text box's place, in twips, for a number of text lines.
struct TextInputLayout
{
    int32_t FormHeight = 0;
    int32_t TextTop = 0;
    int32_t TextHeight = 0;
};
TextInputLayout ComputeTextInputLayout(int32_t textLines, bool hasLabel);

class frmBuildingBlockTextInput : public QDialog
{
    Q_OBJECT
public:
    explicit frmBuildingBlockTextInput(QWidget *parent = nullptr);

    // Prepares the dialog; the caller shows it modally and reads the PRV_ results. Widths are
    // twips; justification 0 left, 2 right, 6 centre.
    void Setup(const QString &form_caption, int32_t form_width, const QString &label_caption,
               const QVariant &ini_value, int32_t text_format, int32_t text_lines,
               bool mustenter_text, const QString &invalid_chars, int32_t max_len,
               int32_t text_width, bool cancel_visible, int32_t label_textalign,
               int32_t text_align);

    QVariant PRV_ReturnValue;
    int32_t PRV_ReturnJustify = 0;
    bool PRV_Canceled = false;

    QLabel *Label1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QWidget *picJustify = nullptr;
    QRadioButton *ctoptJustify[3] = {nullptr, nullptr, nullptr}; // 0 left, 1 right, 2 centre
    QPushButton *Command1[2] = {nullptr, nullptr};               // OK, Cancel

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void okClicked();
    void textChanged();
    void alignText(int option);
    void layOut();

    bool m_cancelVisible = true;
    int32_t m_textFormat = 0;
    int32_t m_textLines = 1;
    bool m_mustEnter = false;
    QString m_refused;
    int32_t m_maxLength = 0;
    bool m_guard = false;
};
