// frmBuildingBlockTextInput: one text and its justification.
#include "libraries/frmbuildingblocktextinput.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>

namespace {

constexpr int TwipsPerPixel = 15;

int Px(int twips)
{
    return twips / TwipsPerPixel;
}

} // namespace

// A count below 1 is taken as one line. Each extra line adds 315 twips to the form, and a missing
// label takes 315 off and moves the text up from 765 to 360. For example, 3 lines with a label
// give FormHeight 2*315+2925 = 3555 and TextHeight 945; without the label the form is 3240.
TextInputLayout ComputeTextInputLayout(int32_t textLines, bool hasLabel)
{
    const int32_t lines = textLines > 0 ? textLines : 1;
    TextInputLayout layout;
    layout.FormHeight = (lines - 1) * 315 + 2925 - (hasLabel ? 0 : 315);
    layout.TextTop = hasLabel ? 765 : 360;
    layout.TextHeight = lines * 315;
    return layout;
}

// The event filter on Text1 sends Enter and refused keys through eventFilter. OK starts disabled
// until Setup or textChanged decides.
frmBuildingBlockTextInput::frmBuildingBlockTextInput(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9.75);
    setFont(font);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->installEventFilter(this);
    picJustify = new QWidget(this);
    picJustify->setObjectName(QStringLiteral("picJustify"));
    auto *row = new QHBoxLayout(picJustify);
    row->setContentsMargins(0, 0, 0, 0);
    ctoptJustify[0] = new QRadioButton(QStringLiteral("Left Justify"), picJustify);
    ctoptJustify[2] = new QRadioButton(QStringLiteral("Center"), picJustify);
    ctoptJustify[1] = new QRadioButton(QStringLiteral("Right Justify"), picJustify);
    // The buttons are laid out left, centre, right (indices 0, 2, 1), because index 1 is right and
    // 2 is centre; each click passes its own index to alignText.
    for (int i : {0, 2, 1}) {
        row->addWidget(ctoptJustify[i]);
        connect(ctoptJustify[i], &QRadioButton::clicked, this, [this, i] { alignText(i); });
    }
    Command1[0] = new QPushButton(QStringLiteral("OK"), this);
    Command1[0]->setEnabled(false);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton *b : Command1) {
        // With no auto-default button, Enter is handled only by eventFilter.
        b->setAutoDefault(false);
        b->resize(Px(1470), Px(405));
    }
    connect(Command1[0], &QPushButton::clicked, this, &frmBuildingBlockTextInput::okClicked);
    connect(Command1[1], &QPushButton::clicked, this, &frmBuildingBlockTextInput::reject);
    connect(Text1, &QPlainTextEdit::textChanged, this, &frmBuildingBlockTextInput::textChanged);
}

void frmBuildingBlockTextInput::Setup(const QString &form_caption, int32_t form_width,
                                      const QString &label_caption, const QVariant &ini_value,
                                      int32_t text_format, int32_t text_lines, bool mustenter_text,
                                      const QString &invalid_chars, int32_t max_len,
                                      int32_t text_width, bool cancel_visible,
                                      int32_t label_textalign, int32_t text_align)
{
    m_cancelVisible = cancel_visible;
    m_textFormat = text_format;
    m_textLines = text_lines;
    m_mustEnter = mustenter_text;
    m_refused = invalid_chars;
    // A zero or negative max_len means no length limit.
    m_maxLength = max_len > 0 ? max_len : 0;
    PRV_Canceled = false;
    const int32_t width = form_width == 0 ? 4800 : form_width;
    // The width is set first because the centring below reads Text1->width(); the height is
    // replaced there too.
    Text1->resize(Px(text_width != 0 ? text_width : width - 600), Text1->height());
    Command1[1]->setVisible(cancel_visible);
    setWindowTitle(form_caption);
    const bool hasLabel = !label_caption.trimmed().isEmpty();
    const TextInputLayout layout = ComputeTextInputLayout(text_lines, hasLabel);
    setFixedSize(Px(width), Px(layout.FormHeight));
    Label1->setAlignment(label_textalign == 2   ? Qt::AlignRight
                         : label_textalign == 1 ? Qt::AlignHCenter
                                                : Qt::AlignLeft);
    Label1->setText(label_caption);
    Label1->setVisible(hasLabel);
    // The guard keeps textChanged from running, so the initial value is neither filtered nor cut,
    // and OK is set directly on the next line.
    m_guard = true;
    Text1->setPlainText(ini_value.toString());
    m_guard = false;
    Command1[0]->setEnabled(!m_mustEnter || !Text1->toPlainText().trimmed().isEmpty());
    // width / TwipsPerPixel equals Px(width). For example, a 4800-twip form is 320 px wide, a
    // 4200-twip text is 280 px, and x = 20.
    Text1->setGeometry((width / TwipsPerPixel - Text1->width()) / 2, Px(layout.TextTop),
                       Text1->width(), Px(layout.TextHeight));
    QFont textFont = Text1->font();
    textFont.setPointSize(10);
    Text1->setFont(textFont);
    // Justification 0 maps to option 0 (left), 2 to option 1 (right) and 6 to option 2 (centre).
    // Any other value checks no button, and okClicked then leaves PRV_ReturnJustify as it was.
    const int option = text_align == 0 ? 0 : text_align == 2 ? 1 : text_align == 6 ? 2 : -1;
    if (option >= 0) {
        ctoptJustify[option]->setChecked(true);
        alignText(option);
    }
    layOut();
}

void frmBuildingBlockTextInput::alignText(int option)
{
    // Setting the document's default option aligns every paragraph at once.
    const Qt::Alignment a = option == 1   ? Qt::AlignRight
                            : option == 2 ? Qt::AlignHCenter
                                          : Qt::AlignLeft;
    QTextOption textOption = Text1->document()->defaultTextOption();
    textOption.setAlignment(a);
    Text1->document()->setDefaultTextOption(textOption);
}

void frmBuildingBlockTextInput::textChanged()
{
    if (m_guard)
        return;
    // Refused characters and text past the limit never stay, also when pasted.
    QString text = Text1->toPlainText();
    QString kept;
    for (QChar c : text)
        if (!m_refused.contains(c))
            kept += c;
    if (m_maxLength > 0 && kept.size() > m_maxLength)
        kept.truncate(m_maxLength);
    if (kept != text) {
        // Replacing the text fires textChanged again; the guard stops that second pass.
        m_guard = true;
        // The cursor moves back by the number of characters removed, clamped to the new text. For
        // example, with '#' refused, "ab#c" with the cursor at 4 becomes "abc" with the cursor at
        // 3.
        const int position = Text1->textCursor().position() - int(text.size() - kept.size());
        Text1->setPlainText(kept);
        QTextCursor cursor = Text1->textCursor();
        cursor.setPosition(std::clamp(position, 0, int(kept.size())));
        Text1->setTextCursor(cursor);
        m_guard = false;
    }
    Command1[0]->setEnabled(!kept.trimmed().isEmpty() || !m_mustEnter);
}

void frmBuildingBlockTextInput::okClicked()
{
    // Enter reaches here through eventFilter even while OK is disabled, so the check repeats the
    // button's state.
    if (!Command1[0]->isEnabled())
        return;
    PRV_ReturnValue = Text1->toPlainText();
    // This is the inverse of Setup's mapping: left 0, right 2, centre 6.
    if (ctoptJustify[0]->isChecked())
        PRV_ReturnJustify = 0;
    else if (ctoptJustify[1]->isChecked())
        PRV_ReturnJustify = 2;
    else if (ctoptJustify[2]->isChecked())
        PRV_ReturnJustify = 6;
    accept();
}

void frmBuildingBlockTextInput::reject()
{
    // Escape and the title-bar close also come through reject, so every way out other than OK
    // marks the dialog cancelled.
    PRV_Canceled = true;
    hide();
    QDialog::reject();
}

bool frmBuildingBlockTextInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter acts as OK only for a single-line entry; in a multi-line box it reaches the editor
        // as a new line.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_textLines <= 1) {
            // Enter stands for OK only while OK may be pressed, so a required entry holds.
            okClicked();
            return true;
        }
        // A key whose text appears in the refused characters is swallowed before it is typed.
        if (!key->text().isEmpty() && m_refused.contains(key->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmBuildingBlockTextInput::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Text1->setFocus();
    // Selecting all makes the first keystroke replace the initial value.
    Text1->selectAll();
}

void frmBuildingBlockTextInput::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void frmBuildingBlockTextInput::layOut()
{
    const int inner = width();
    Label1->setGeometry(Px(330), Px(360), inner - Px(600), Px(300));
    // The text box keeps the top that Setup gave it and is only centred horizontally here.
    Text1->move((inner - Text1->width()) / 2, Text1->y());
    // The justification row sits 90 twips (6 px) under the text box.
    picJustify->setGeometry((inner - Px(4020)) / 2, Text1->y() + Text1->height() + Px(90), Px(4020),
                            Px(285));
    const int okWidth = Command1[0]->width();
    // The buttons stand 360 twips (24 px) above the bottom edge.
    const int top = height() - Command1[0]->height() - Px(360);
    if (m_cancelVisible) {
        // With Cancel shown, the two buttons are centred as a pair 300 twips (20 px) apart.
        const int left = (inner - (2 * okWidth + Px(300))) / 2;
        Command1[0]->move(left, top);
        Command1[1]->move(left + okWidth + Px(300), top);
    } else {
        Command1[0]->move((inner - okWidth) / 2, top);
    }
}
