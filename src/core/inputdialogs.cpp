// The small modal input dialogs: frmTextInput (one line of text) and frmNumberInput (a number).
#include "core/inputdialogs.h"

#include "core/colortable.h"
#include "core/fonthelpers.h"
#include "core/messagebox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A twip is 1/1440 inch: 4800 twips at 96 dpi give 320 pixels. Without a widget, 96 dpi is
// assumed.
int TwipsToPixels(int twips, const QWidget *widget)
{
    const int dpi = widget ? widget->logicalDpiX() : 96;
    return static_cast<int>(std::nearbyint(twips * static_cast<double>(dpi) / 1440.0));
}

// 1 means right, 2 means centred and any other value means left; every case is centred vertically.
Qt::Alignment PromptAlignment(int align)
{
    switch (align) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

// Drops each character that occurs anywhere in `refused`: "a/b:c" with "/:" gives "abc".
QString RemoveRefusedCharacters(const QString &text, const QString &refused)
{
    if (refused.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!refused.contains(c))
            out.append(c);
    }
    return out;
}

// Never refuses input; it strips the refused characters and moves the cursor back. Example: "ab/c"
// with the cursor at 3 and "/" refused gives "abc" with the cursor at 2.
QValidator::State RefusedCharactersValidator::validate(QString &input, int &pos) const
{
    // Count the refused characters before the cursor, so that it stays after the kept text.
    int before = 0;
    for (int i = 0; i < pos && i < input.size(); ++i) {
        if (m_refused.contains(input[i]))
            ++before;
    }
    const QString cleaned = RemoveRefusedCharacters(input, m_refused);
    if (cleaned.size() != input.size()) {
        input = cleaned;
        pos = std::max(0, pos - before);
    }
    return Acceptable;
}

// Silently drops anything but ASCII digits and the first "." (only when decimals are allowed), so
// a "-" or "," is dropped. Too many whole digits or decimals make the result Invalid and leave the
// input unchanged.
QValidator::State NumberTextValidator::validate(QString &input, int &pos) const
{
    QString out;
    int removedBefore = 0;
    bool seenPoint = false;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        const bool keep =
            c.isDigit() ? c.unicode() < 128 : (c == u'.' && m_decimals > 0 && !seenPoint);
        if (c == u'.' && keep)
            seenPoint = true;
        if (keep)
            out.append(c);
        else if (i < pos)
            ++removedBefore;
    }
    const qsizetype point = out.indexOf(u'.');
    const qsizetype wholeDigits = point < 0 ? out.size() : point;
    const qsizetype places = point < 0 ? 0 : out.size() - point - 1;
    // A m_maxDigits of 0 or less sets no limit on whole digits. With 3 whole digits and 2
    // decimals, "12a.345" cleans to "12.345", and its 3 places make it Invalid.
    if ((m_maxDigits > 0 && wholeDigits > m_maxDigits) || places > m_decimals)
        return Invalid;
    input = out;
    pos = std::max(0, pos - removedBefore);
    return Acceptable;
}

InputDialogFrame::InputDialogFrame(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(DialogFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorTableColor(2));
    pal.setColor(QPalette::WindowText, ColorTableColor(3));
    setPalette(pal);
    setAutoFillBackground(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Command1[0] = new QPushButton(QStringLiteral("OK"), this);
    Command1[0]->setObjectName(QStringLiteral("Command1_0"));
    // OK starts disabled; updateOkButton decides its state once an entry is attached.
    Command1[0]->setEnabled(false);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    Command1[1]->setObjectName(QStringLiteral("Command1_1"));
    for (QPushButton *b : Command1) {
        // Enter belongs to the entry box; the buttons take it only when they have the focus.
        b->setAutoDefault(false);
        b->setMinimumSize(89, 25);
    }
    connect(Command1[0], &QPushButton::clicked, this, [this] { acceptEntry(); });
    // Cancel goes through reject, which also sets PRV_Canceled.
    connect(Command1[1], &QPushButton::clicked, this, [this] { reject(); });

    m_layout = new QVBoxLayout(this);
    m_entryRow = new QHBoxLayout;
    m_buttonRow = new QHBoxLayout;
    m_layout->addWidget(Label1);
    m_layout->addLayout(m_entryRow);
    m_layout->addStretch(1);
    m_layout->addLayout(m_buttonRow);
    m_buttonRow->addStretch(1);
    m_buttonRow->addWidget(Command1[0]);
    m_buttonRow->addWidget(Command1[1]);
    m_buttonRow->addStretch(1);
}

// Only the attached entry gets the Enter and focus handling, the fixed width in layOut and the OK
// check on each text change.
void InputDialogFrame::attachEntry(QLineEdit *entry)
{
    m_entry = entry;
    m_entry->installEventFilter(this);
    m_entryRow->addStretch(1);
    m_entryRow->addWidget(entry);
    m_entryRow->addStretch(1);
    connect(entry, &QLineEdit::textChanged, this, [this] { updateOkButton(); });
}

void InputDialogFrame::layOut(const QString &caption, int widthTwips, int heightTwips,
                              const QString &prompt, int promptAlign, int boxWidthTwips,
                              bool cancelVisible, int buttonGapTwips)
{
    m_cancelVisible = cancelVisible;
    setWindowTitle(caption);
    const bool noPrompt = prompt.trimmed().isEmpty();
    Label1->setText(prompt);
    Label1->setAlignment(PromptAlignment(promptAlign));
    Label1->setVisible(!noPrompt);
    Command1[1]->setVisible(cancelVisible);
    // Margins are 300 twips at the sides, 240 or 255 at the top (without or with a prompt) and 360
    // at the bottom.
    m_buttonRow->setSpacing(TwipsToPixels(buttonGapTwips, this));
    const int side = TwipsToPixels(300, this);
    m_layout->setContentsMargins(side, TwipsToPixels(noPrompt ? 240 : 255, this), side,
                                 TwipsToPixels(360, this));
    m_layout->setSpacing(TwipsToPixels(150, this));
    if (m_entry)
        m_entry->setFixedWidth(std::max(TwipsToPixels(boxWidthTwips, this), 20));
    const int width = TwipsToPixels(widthTwips, this);
    const int height = TwipsToPixels(heightTwips, this);
    // Activating first makes minimumSizeHint reflect the new margins and entry width. The dialog
    // is fixed at the requested size unless the layout needs more: 4800 × 2625 twips at 96 dpi
    // give 320 × 175 pixels.
    m_layout->activate();
    setFixedSize(std::max(width, minimumSizeHint().width()),
                 std::max(height, minimumSizeHint().height()));
}

void InputDialogFrame::updateOkButton()
{
    // Text made only of spaces counts as empty. Without m_mustEnter, OK is always enabled.
    const bool empty = !m_entry || m_entry->text().trimmed().isEmpty();
    Command1[0]->setEnabled(!m_mustEnter || !empty);
}

bool InputDialogFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_entry) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Always swallowed; acts as OK only where OK may be pressed.
                if (enterConfirms() && Command1[0]->isEnabled())
                    Command1[0]->click();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // Selecting all on focus lets the first keystroke replace the initial value.
            m_entry->selectAll();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void InputDialogFrame::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape presses Cancel; without a visible Cancel button it does nothing.
        if (m_cancelVisible)
            Command1[1]->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InputDialogFrame::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The number form hides its entry for other formats, and then no focus is set.
    if (m_entry && m_entry->isVisible())
        m_entry->setFocus(Qt::ActiveWindowFocusReason);
}

void InputDialogFrame::reject()
{
    // Cancel and the close box alike.
    PRV_Canceled = true;
    // Callers can tell Cancel or the close box from OK by PRV_Canceled, which each Setup clears.
    QDialog::done(QDialog::Rejected);
}

frmTextInput::frmTextInput(QWidget *parent) : InputDialogFrame(parent)
{
    setObjectName(QStringLiteral("frmTextInput"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    QFont font = Text1->font();
    font.setPointSizeF(10);
    Text1->setFont(font);
    attachEntry(Text1);
}

void frmTextInput::Setup(const QString &form_caption, int32_t form_width,
                         const QString &label_caption, const QVariant &ini_value,
                         int32_t text_format, int32_t text_lines, bool mustenter_text,
                         const QString &invalid_chars, int32_t max_len, int32_t decimal_places,
                         int32_t text_width, bool cancel_visible, int32_t label_textalign)
{
    Q_UNUSED(text_format);
    Q_UNUSED(decimal_places);
    m_textLines = text_lines;
    m_mustEnter = mustenter_text;
    m_refused = invalid_chars;
    PRV_Canceled = false;
    // The width defaults to 4800 twips. The box defaults to that width minus 600, the two 300-twip
    // side margins of layOut.
    const int width = form_width > 0 ? form_width : 4800;
    const int boxWidth = text_width > 0 ? text_width : width - 600;
    const bool noPrompt = label_caption.trimmed().isEmpty();

    // The validator is replaced on each Setup and belongs to Text1; there is none when no
    // character is refused.
    Text1->setValidator(m_refused.isEmpty() ? nullptr
                                            : new RefusedCharactersValidator(m_refused, Text1));
    // A max_len of 0 or less keeps the line edit's current limit.
    if (max_len > 0)
        Text1->setMaxLength(max_len);
    // The validator acts only on edits, so the initial value is cleaned here.
    Text1->setText(RemoveRefusedCharacters(ini_value.toString(), m_refused));
    // Without a prompt the form is 2310 twips high instead of 2625, 315 less.
    layOut(form_caption, width, noPrompt ? 2310 : 2625, label_caption, label_textalign, boxWidth,
           cancel_visible, 300);
    updateOkButton();
}

void frmTextInput::acceptEntry()
{
    // Stops any call made while OK is disabled.
    if (!Command1[0]->isEnabled())
        return;
    // The validator already keeps refused characters out; this is the last guard.
    PRV_ReturnValue = RemoveRefusedCharacters(Text1->text(), m_refused);
    done(QDialog::Accepted);
}

frmNumberInput::frmNumberInput(QWidget *parent) : InputDialogFrame(parent)
{
    setObjectName(QStringLiteral("frmNumberInput"));
    ctNEdit1 = new QLineEdit(this);
    ctNEdit1->setObjectName(QStringLiteral("ctNEdit1"));
    ctNEdit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ctNEdit1->hide();
    attachEntry(ctNEdit1);
}

void frmNumberInput::Setup(const QString &form_caption, int32_t form_width, int32_t form_height,
                           const QString &label_caption, const QVariant &ini_value,
                           int32_t number_format, bool mustenter_number, int32_t max_len,
                           int32_t decimal_places, int32_t text_width, bool cancel_visible,
                           int32_t label_textalign)
{
    m_numberFormat = number_format;
    m_mustEnter = mustenter_number;
    PRV_Canceled = false;
    const int width = form_width > 0 ? form_width : 4800;
    int height = form_height;
    // Without a prompt the form is 315 twips shorter, the same difference that frmTextInput uses.
    if (label_caption.trimmed().isEmpty())
        height -= 315;

    // The old validator is removed and the text cleared first, so a previous Setup's rules never
    // act on the new value.
    ctNEdit1->setValidator(nullptr);
    ctNEdit1->clear();
    // Only formats 1 (whole numbers) and 2 (with decimal places) show the box. For any other
    // format it stays hidden and NumericValue returns 0.
    if (number_format == 1 || number_format == 2) {
        const int places = number_format == 2 ? std::max(0, decimal_places) : 0;
        QString text;
        // With format 1, a non-string value is rounded: 12.6 gives "13". A string is only trimmed
        // before the check below.
        if (number_format == 1 && ini_value.typeId() != QMetaType::QString) {
            text = QString::number(static_cast<qint64>(std::nearbyint(ini_value.toDouble())));
        } else {
            text = ini_value.toString().trimmed();
        }
        int pos = 0;
        // The initial text goes through the same rules as typing. If it breaks them, for example
        // "12.345" with 2 places, the box starts empty rather than truncated.
        NumberTextValidator check(max_len, places);
        if (check.validate(text, pos) == QValidator::Invalid)
            text.clear();
        ctNEdit1->setText(text);
        ctNEdit1->setValidator(new NumberTextValidator(max_len, places, ctNEdit1));
        ctNEdit1->show();
    } else {
        ctNEdit1->hide();
    }
    layOut(form_caption, width, height, label_caption, label_textalign, text_width, cancel_visible,
           180);
    updateOkButton();
}

void frmNumberInput::SetValueRange(double least, double greatest, const QString &message)
{
    m_hasRange = true;
    m_least = least;
    m_greatest = greatest;
    m_rangeMessage = message;
}

double frmNumberInput::NumericValue() const
{
    if (m_numberFormat != 1 && m_numberFormat != 2)
        return 0.0;
    bool ok = false;
    // Empty text or a lone "." does not convert, which gives 0.0.
    const double value = ctNEdit1->text().toDouble(&ok);
    return ok ? value : 0.0;
}

void frmNumberInput::acceptEntry()
{
    if (!Command1[0]->isEnabled())
        return;
    const double value = NumericValue();
    // Bounds are inclusive. Out of range, the message appears under the dialog's caption, the
    // entry is refocused with its text selected, and the dialog stays open.
    if (m_hasRange && (value < m_least || value > m_greatest)) {
        ShowMessage(m_rangeMessage, MsgFlags::Exclamation, windowTitle());
        ctNEdit1->setFocus();
        ctNEdit1->selectAll();
        return;
    }
    // Stored as a double, even for whole-number format 1.
    PRV_ReturnValue = value;
    done(QDialog::Accepted);
}
