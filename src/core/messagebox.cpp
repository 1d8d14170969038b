// The program's message routine ShowMessage and its own message window frmMsgBox.
#include "core/messagebox.h"

#include "core/colortable.h"
#include "core/fonthelpers.h"

#include <QPainter>
#include <QPen>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Process-wide state shared by ShowMessage, the frmMsgBox constructor and destructor, and the
// query routines.
struct MessageBoxState
{
    bool UseOwnMessageBox = false;
    // Raised in the frmMsgBox constructor and lowered in its destructor. MessageBoxOpen reads it,
    // so an frmMsgBox that is never destroyed keeps it above zero.
    int OpenWindows = 0; // frmMsgBox objects alive
};

MessageBoxState &State()
{
    static MessageBoxState state;
    return state;
}

// Minimum button size and the gap between buttons, in pixels. Setup's row-width sum uses the same
// values.
constexpr int kButtonWidth = 89; // 1,335 twips
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

// Adds the group's buttons in order with ActionRole, so a clicked button's position in `buttons`
// is its position in the group. That position then picks the result code. QMessageBox's own
// standard results play no part.
int32_t SystemBox(const QString &prompt, int32_t flags, const QString &title)
{
    const MessageButtonGroup group = MessageButtonsForGroup(flags & 0x0F);
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(prompt);
    // Ordered to match MessageIconIndex: slot 0 no icon, then stop, question, exclamation,
    // information.
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Critical,
                                              QMessageBox::Question, QMessageBox::Warning,
                                              QMessageBox::Information};
    box.setIcon(icons[MessageIconIndex(flags)]);
    QVector<QAbstractButton *> buttons;
    for (const MessageButton &b : group.Buttons) {
        QString caption = b.Caption;
        buttons.append(box.addButton(caption, QMessageBox::ActionRole));
    }
    // Escape presses the group's escape button, and the first button is the default. Example:
    // Yes/No/Cancel makes Escape press Cancel and Enter press Yes.
    box.setEscapeButton(buttons[group.EscapeIndex]);
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons[0]));
    box.exec();
    const int index = static_cast<int>(buttons.indexOf(box.clickedButton()));
    // When the clicked button is not in the list, indexOf gives -1 and the close button's code is
    // returned instead.
    return group.Buttons[index >= 0 ? index : group.CloseIndex].Code;
}

} // namespace

bool UseOwnMessageBox()
{
    return State().UseOwnMessageBox;
}

void SetUseOwnMessageBox(bool on)
{
    State().UseOwnMessageBox = on;
}

bool MessageBoxOpen()
{
    return State().OpenWindows > 0;
}

// Each group gives its captions and codes, then the escape index, then the close index. Example:
// group 2 (Abort/Retry/Ignore) has Escape press Ignore (2), but the close box returns Abort (0).
// The default single button's caption has no "&", so it has no mnemonic.
MessageButtonGroup MessageButtonsForGroup(int group)
{
    using namespace MsgResult;
    switch (group) {
    case 1:
        return {{{QStringLiteral("&Ok"), Ok}, {QStringLiteral("&Cancel"), Cancel}}, 1, 1};
    case 2:
        return {{{QStringLiteral("&Abort"), Abort},
                 {QStringLiteral("&Retry"), Retry},
                 {QStringLiteral("&Ignore"), Ignore}},
                2,
                0};
    case 3:
        return {{{QStringLiteral("&Yes"), Yes},
                 {QStringLiteral("&No"), No},
                 {QStringLiteral("&Cancel"), Cancel}},
                2,
                2};
    case 4:
        return {{{QStringLiteral("&Yes"), Yes}, {QStringLiteral("&No"), No}}, 1, 1};
    case 5:
        return {{{QStringLiteral("&Retry"), Retry}, {QStringLiteral("&Cancel"), Cancel}}, 1, 1};
    default:
        return {{{QStringLiteral("Ok"), Ok}}, 0, 0};
    }
}

// Only bits 4..6 (mask 0x70) count, so the button group does not disturb the match. Example: 0x23
// masks to 32 (Question) and gives 2. A combination such as 80 matches no case and gives 0.
int MessageIconIndex(int32_t flags)
{
    switch (flags & 0x70) {
    case MsgFlags::Critical:
        return 1;
    case MsgFlags::Question:
        return 2;
    case MsgFlags::Exclamation:
        return 3;
    case MsgFlags::Information:
        return 4;
    default:
        return 0;
    }
}

// Worked cases. First: textWidth 500, textLeft 10, rowWidth 89 (one button). Needed is 522, which
// is above 400, so the result is 378 and the text wraps. Second: textWidth 100, textLeft 57, same
// row. Needed is 169, the least width is 250, so the result is 181. Otherwise the box is exactly
// textWidth.
int MessageTextBoxWidth(int textWidth, int textLeft, int rowWidth)
{
    const int needed = textWidth + textLeft + 12;
    const int wrapAt = std::max(rowWidth, 400);
    if (needed > wrapAt)
        return wrapAt - textLeft - 12;
    const int least = std::max(rowWidth, 250);
    if (least > needed)
        return least - textLeft - 12;
    return textWidth;
}

// Any index outside 1..4 gives a fully transparent pixmap of the requested size. The shapes are
// drawn in a rectangle inset 1 pixel so the outline is not clipped.
QPixmap MessageIconPixmap(int iconIndex, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    if (iconIndex < 1 || iconIndex > 4)
        return pixmap;
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, size - 2, size - 2);
    QColor fill;
    QString mark;
    switch (iconIndex) {
    case 1:
        fill = QColor(200, 30, 30);
        break;
    case 2:
        fill = QColor(40, 90, 200);
        mark = QStringLiteral("?");
        break;
    case 3:
        fill = QColor(240, 190, 20);
        mark = QStringLiteral("!");
        break;
    default:
        fill = QColor(40, 90, 200);
        mark = QStringLiteral("i");
        break;
    }
    p.setPen(QPen(fill.darker(130), 1.0));
    p.setBrush(fill);
    // Exclamation (3) is a triangle; every other icon is a circle.
    if (iconIndex == 3) {
        QPainterPath triangle;
        triangle.moveTo(r.center().x(), r.top());
        triangle.lineTo(r.right(), r.bottom());
        triangle.lineTo(r.left(), r.bottom());
        triangle.closeSubpath();
        p.drawPath(triangle);
    } else {
        p.drawEllipse(r);
    }
    if (iconIndex == 1) {
        // A white cross for "stop".
        p.setPen(QPen(Qt::white, size / 8.0, Qt::SolidLine, Qt::RoundCap));
        const qreal m = size * 0.32;
        p.drawLine(QPointF(m, m), QPointF(size - m, size - m));
        p.drawLine(QPointF(size - m, m), QPointF(m, size - m));
    } else {
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(size * 6 / 10);
        p.setFont(font);
        p.setPen(iconIndex == 3 ? Qt::black : Qt::white);
        QRectF textRect = r;
        // Moves the "!" down by a fifth of the size, toward the wider lower part of the triangle.
        if (iconIndex == 3)
            textRect.adjust(0, size * 0.2, 0, 0);
        p.drawText(textRect, Qt::AlignCenter, mark);
    }
    return pixmap;
}

// Raises the shared counter for the object's whole lifetime. The destructor lowers it again.
frmMsgBox::frmMsgBox(QWidget *parent) : QDialog(parent)
{
    ++State().OpenWindows;
    setObjectName(QStringLiteral("frmMsgBox"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(DialogFont());

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::NoFrame);
    Picture1->setAutoFillBackground(true);
    Image1 = new QLabel(Picture1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    Text1 = new QLabel(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setTextFormat(Qt::PlainText);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Text1->setFocusPolicy(Qt::NoFocus);
    auto *panelLayout = new QHBoxLayout(Picture1);
    panelLayout->setSpacing(13); // text left edge = icon width + 25
    panelLayout->addWidget(Image1, 0, Qt::AlignTop);
    panelLayout->addWidget(Text1, 0, Qt::AlignVCenter);
    panelLayout->addStretch(1);

    ctCheck1 = new QCheckBox(this);
    ctCheck1->setObjectName(QStringLiteral("ctCheck1"));
    ctCheck1->hide();
    // Keeps PRV_CheckValue at 0 or 1 whenever the user toggles the box.
    connect(ctCheck1, &QCheckBox::toggled, this, [this](bool on) { PRV_CheckValue = on ? 1 : 0; });

    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(kButtonGap);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(15, 15, 15, 10);
    main->setSpacing(12);
    main->addWidget(Picture1);
    auto *checkRow = new QHBoxLayout;
    checkRow->setContentsMargins(5, 0, 0, 0);
    checkRow->addWidget(ctCheck1);
    checkRow->addStretch(1);
    main->addLayout(checkRow);
    main->addLayout(m_buttonRow);
    // The window takes its fixed size from the layout's size hint. After Setup changes the
    // controls, adjustSize resizes it.
    main->setSizeConstraint(QLayout::SetFixedSize);
}

frmMsgBox::~frmMsgBox()
{
    --State().OpenWindows;
}

// Can run more than once on the same window. The buttons, icon, colours and text are all rebuilt
// each time.
void frmMsgBox::Setup(const QString &msg_text, int32_t buttons, const QString &msg_title,
                      const QString &chk_text, int32_t chk_value)
{
    PRV_Canceled = false;
    m_closeButton = -1;
    const int group = buttons & 0x0F;
    const int icon = MessageIconIndex(buttons);

    // Icon and the text's left edge.
    auto *panelLayout = static_cast<QHBoxLayout *>(Picture1->layout());
    // Without an icon the text starts 10 pixels in. With the default 32-pixel icon it starts at
    // 57, which is the 12 margin plus 32 plus the layout spacing of 13.
    int textLeft = 10;
    if (icon > 0) {
        const QPixmap pixmap = MessageIconPixmap(icon);
        Image1->setPixmap(pixmap);
        Image1->setFixedSize(pixmap.size());
        Image1->show();
        panelLayout->setContentsMargins(12, 11, 12, 20);
        textLeft = pixmap.width() + 25;
    } else {
        Image1->clear();
        Image1->hide();
        panelLayout->setContentsMargins(10, 15, 12, 20);
    }

    // Colours: the window and the panel from entry 2, the text from entry 3.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorTableColor(2));
    setPalette(pal);
    setAutoFillBackground(true);
    QPalette panelPal = Picture1->palette();
    panelPal.setColor(QPalette::Window, ColorTableColor(2));
    Picture1->setPalette(panelPal);
    QPalette textPal = Text1->palette();
    textPal.setColor(QPalette::WindowText, ColorTableColor(3));
    textPal.setColor(QPalette::Text, ColorTableColor(3));
    Text1->setPalette(textPal);

    // Check box.
    PRV_CheckValue = chk_value;
    if (chk_text.trimmed().isEmpty()) {
        ctCheck1->setText(QString());
        ctCheck1->hide();
    } else {
        ctCheck1->setText(chk_text);
        ctCheck1->setChecked(chk_value != 0);
        ctCheck1->show();
    }
    // Set again after setChecked, because setChecked's toggled signal would have stored 0 or 1.
    // This way the caller's own value comes back unless the user toggles the box.
    PRV_CheckValue = chk_value;

    // Buttons; each carries its result code.
    qDeleteAll(Command1);
    Command1.clear();
    while (QLayoutItem *item = m_buttonRow->takeAt(0))
        delete item;
    const MessageButtonGroup set = MessageButtonsForGroup(group);
    m_buttonRow->addStretch(1);
    for (int i = 0; i < set.Buttons.size(); ++i) {
        auto *button = new QPushButton(set.Buttons[i].Caption, this);
        button->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // The code stored here is what buttonClicked and reject read later.
        button->setProperty("resultCode", set.Buttons[i].Code);
        button->setMinimumSize(kButtonWidth, kButtonHeight);
        button->setAutoDefault(true);
        // Captures the button's index, which buttonClicked uses to look the button up in Command1.
        connect(button, &QPushButton::clicked, this, [this, i] { buttonClicked(i); });
        m_buttonRow->addWidget(button);
        Command1.append(button);
    }
    m_buttonRow->addStretch(1);
    m_escapeButton = set.EscapeIndex;
    m_closeButton = set.CloseIndex;
    const auto n = static_cast<int>(set.Buttons.size());
    // Example: three buttons give 3 * 89 + 2 * 6 = 279 pixels.
    const int rowWidth = n * kButtonWidth + (n - 1) * kButtonGap;

    // Text box: as wide as the text, or the button row, but wrapped beyond about 400 pixels.
    Text1->setText(msg_text);
    const QFontMetrics fm(Text1->font());
    int textWidth = 0;
    // Measures each line separately, because the width that matters is the widest line and not the
    // whole text.
    for (const QString &line : msg_text.split(u'\n'))
        textWidth = std::max(textWidth, fm.horizontalAdvance(line));
    const int boxWidth = MessageTextBoxWidth(textWidth, textLeft, rowWidth);
    const bool wraps = textWidth > boxWidth;
    Text1->setWordWrap(wraps);
    // An empty message measures 0 and gets a 0-wide box; the max keeps the label at least 1 pixel
    // wide.
    Text1->setFixedWidth(std::max(boxWidth, 1));
    const bool oneLine = !wraps && !msg_text.contains(u'\n');
    // Only an unwrapped single line is centred. Wrapped or multi-line text is left-aligned.
    Text1->setAlignment(oneLine ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    Picture1->setMinimumHeight(75);

    setWindowTitle(msg_title.trimmed());
    adjustSize();
}

void frmMsgBox::buttonClicked(int index)
{
    PRV_ButtonClicked = Command1[index]->property("resultCode").toInt();
    // The code goes to done, so exec returns the pressed button's code as well as storing it in
    // PRV_ButtonClicked.
    done(PRV_ButtonClicked);
}

void frmMsgBox::reject()
{
    // Close box, system menu: the close-box button's code, marked as cancelled.
    PRV_Canceled = true;
    // If the close index is out of range, PRV_ButtonClicked keeps the value it had before.
    if (m_closeButton >= 0 && m_closeButton < Command1.size())
        PRV_ButtonClicked = Command1[m_closeButton]->property("resultCode").toInt();
    done(PRV_ButtonClicked);
}

void frmMsgBox::keyPressEvent(QKeyEvent *event)
{
    // Escape without modifiers clicks the escape button, so the result is that button's code and
    // PRV_Canceled stays false. Other keys, and Escape with modifiers, go to QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_escapeButton >= 0 && m_escapeButton < Command1.size())
            Command1[m_escapeButton]->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmMsgBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus goes to the first button after the window is shown, so Enter presses it.
    if (!Command1.isEmpty())
        Command1[0]->setFocus(Qt::ActiveWindowFocusReason);
}

int32_t ShowMessage(const QString &prompt, int32_t flags, const QString &title,
                    const QString &checkText, int32_t checkValue, int32_t &checkResult)
{
    // QPointer becomes null if the focused widget is destroyed while the message is open. Focus is
    // then not restored.
    QPointer<QWidget> focus = QApplication::focusWidget();
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const QString caption = title.isEmpty() ? QStringLiteral("Kelvane") : title;
    // Keeps only the button group and icon bits (0..6); higher bits are dropped before either box
    // sees them.
    flags &= 0x7F;
    int32_t result;
    if (UseOwnMessageBox()) {
        auto box = std::make_unique<frmMsgBox>();
        // The trailing space is added to the prompt only on this path; SystemBox gets the prompt
        // unchanged.
        box->Setup(prompt + QLatin1Char(' '), flags, caption, checkText, checkValue);
        box->exec();
        QCoreApplication::processEvents();
        result = box->PRV_ButtonClicked;
        // Only this path writes checkResult. With the system box it keeps the caller's value.
        checkResult = box->PRV_CheckValue;
    } else {
        result = SystemBox(prompt, flags, caption);
    }
    QApplication::restoreOverrideCursor();
    if (focus)
        focus->setFocus();
    return result;
}

int32_t ShowMessage(const QString &prompt, int32_t flags, const QString &title)
{
    // Receives a check result that this overload discards.
    int32_t unused = 0;
    return ShowMessage(prompt, flags, title, QString(), 0, unused);
}
