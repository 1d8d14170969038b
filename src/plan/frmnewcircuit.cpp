// The "Add A New Circuit" dialog.
#include "plan/frmnewcircuit.h"

#include "core/colortable.h"
#include "core/hooks.h"
#include "core/inputdialogs.h"
#include "core/messagebox.h"
#include "plan/circuits.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Returns one function-local static instance, created on the first call and shared by every
// dialog. The library code fills its slots, and each dialog reads them through CallHook when it
// lists organizers, reads codes or opens the manager.
NewCircuitDialogSlots &NewCircuitDialogSeam()
{
    static NewCircuitDialogSlots hooks;
    return hooks;
}

// Every button has autoDefault turned off, so Enter does not press a default button. The event
// filter below handles Enter in the name and organizer boxes instead.
frmNewCircuit::frmNewCircuit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewCircuit"));
    setWindowTitle(QStringLiteral("Add A New Circuit"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    // The panel takes the program's panel colour, the organizer button its button text colour.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setAutoFillBackground(true);
    QPalette framePalette = Frame1->palette();
    framePalette.setColor(QPalette::Window, ColorTableColor(0));
    Frame1->setPalette(framePalette);
    auto *frameLayout = new QVBoxLayout(Frame1);
    Label1 = new QLabel(QStringLiteral("Enter A Name For This Circuit"), this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(50);
    // The validator is parented to Text1, so it is deleted with the box. OkClicked strips the same
    // refused characters again before it accepts the name.
    Text1->setValidator(new RefusedCharactersValidator(CircuitNameRefusedCharacters(), Text1));
    Label2 = new QLabel(QStringLiteral("Select The Libraries For This Circuit"), this);
    ctCombo1 = new QComboBox(this);
    ctCombo1->setObjectName(QStringLiteral("ctCombo1"));
    ctCombo1->view()->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    ctCommand1 = new QPushButton(QStringLiteral("Library Organizer..."), this);
    ctCommand1->setObjectName(QStringLiteral("ctCommand1"));
    QPalette organizerPalette = ctCommand1->palette();
    SetEnabledTextColor(organizerPalette, QPalette::ButtonText, ColorTableColor(12));
    ctCommand1->setPalette(organizerPalette);
    Command1[0] = new QPushButton(QStringLiteral("OK"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton *b : Command1)
        b->setAutoDefault(false);
    ctCommand1->setAutoDefault(false);
    // OK starts disabled. TestOk enables it only while both the name and the organizer text are
    // non-blank.
    Command1[0]->setEnabled(false);

    frameLayout->addWidget(Label1);
    frameLayout->addWidget(Text1);
    frameLayout->addWidget(Label2);
    auto *comboRow = new QHBoxLayout;
    comboRow->addWidget(ctCombo1, 1);
    comboRow->addWidget(ctCommand1);
    frameLayout->addLayout(comboRow);
    layout->addWidget(Frame1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1[0]);
    buttons->addWidget(Command1[1]);
    layout->addLayout(buttons);
    setFixedWidth(420);

    // Both input boxes send their key presses through eventFilter, which decides what Enter does
    // in each.
    Text1->installEventFilter(this);
    ctCombo1->installEventFilter(this);
    // Any edit to the name or change of organizer re-runs TestOk, so the OK button follows the two
    // fields.
    connect(Text1, &QLineEdit::textChanged, this, [this] { TestOk(); });
    connect(ctCombo1, &QComboBox::currentTextChanged, this, [this] { TestOk(); });
    connect(Command1[0], &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { reject(); });
    // After the organizer manager closes, the list is rebuilt, because organizers may have been
    // added, renamed or removed there. FillOrganizers keeps the previous choice when it still
    // exists.
    connect(ctCommand1, &QPushButton::clicked, this, [this] {
        CallHook(NewCircuitDialogSeam().OpenLibraryManager, PRV_MainCat, PRV_SubCat);
        TestOk();
        FillOrganizers();
    });
}

// Call this before exec. It resets the return fields, so a reused dialog starts canceled with
// empty results until OkClicked succeeds.
void frmNewCircuit::Setup(int32_t mainCategory, int32_t subCategory)
{
    PRV_MainCat = mainCategory;
    PRV_SubCat = subCategory;
    PRV_Canceled = true;
    PRV_ReturnCircuitName.clear();
    PRV_ReturnLibraryOrganizerCodeString.clear();
    // Clearing the box fires textChanged, which runs TestOk and disables OK.
    Text1->clear();
    // The organizer box in the program's control colours: its field, its button and its list,
    // and the text colour for all three.
    QPalette box = ctCombo1->palette();
    box.setColor(QPalette::Base, ColorTableColor(31));
    box.setColor(QPalette::Button, ColorTableColor(32));
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        SetEnabledTextColor(box, role, ColorTableColor(34));
    ctCombo1->setPalette(box);
    QPalette list = ctCombo1->view()->palette();
    list.setColor(QPalette::Base, ColorTableColor(33));
    list.setColor(QPalette::Text, ColorTableColor(34));
    ctCombo1->view()->setPalette(list);
    FillOrganizers();
    TestOk();
}

// Rebuilds the organizer list for the stored categories and tries to keep the current selection.
void frmNewCircuit::FillOrganizers()
{
    const QString current = ctCombo1->currentText();
    // Blocks currentTextChanged while the list is cleared and refilled, so TestOk does not run for
    // each step. It runs once at the end.
    const QSignalBlocker block(ctCombo1);
    ctCombo1->clear();
    ctCombo1->addItems(CallHook(NewCircuitDialogSeam().OrganizerNames, PRV_MainCat, PRV_SubCat));
    // The organizer chosen before stays chosen; a new dialog offers "All", so that a name is
    // all OK waits for.
    int row = ctCombo1->findText(current);
    // For example, if "Kitchen" was selected and the manager removed it, the search falls back to
    // "All", matched without regard to case. If neither is found, row stays -1, no item is
    // selected, and OK stays disabled.
    if (row < 0)
        row = ctCombo1->findText(QStringLiteral("All"), Qt::MatchFixedString);
    ctCombo1->setCurrentIndex(row);
    TestOk();
}

void frmNewCircuit::TestOk()
{
    // The texts are trimmed first, so a name made only of spaces counts as empty. For example, "
    // " keeps OK disabled.
    Command1[0]->setEnabled(!Text1->text().trimmed().isEmpty() &&
                            !ctCombo1->currentText().trimmed().isEmpty());
}

void frmNewCircuit::OkClicked()
{
    // Checked again: a name must hold no refused character, however it got into the box.
    const QString name = RemoveRefusedCharacters(Text1->text(), CircuitNameRefusedCharacters());
    // Stripping can empty the name, for example when it held only refused characters. TestOk then
    // disables OK and the method returns without accepting.
    if (name != Text1->text())
        Text1->setText(name);
    TestOk();
    if (!Command1[0]->isEnabled())
        return;
    PRV_ReturnCircuitName = Text1->text();
    PRV_ReturnLibraryOrganizerCodeString.clear();
    const QString organizer = ctCombo1->currentText().trimmed();
    if (!organizer.isEmpty()) {
        QString codes;
        bool found = false;
        const ErrorResult e = CallHook(NewCircuitDialogSeam().OrganizerCodes, PRV_MainCat,
                                       PRV_SubCat, organizer, codes, found);
        // On a read error the dialog stays open with PRV_Canceled still true, so the caller sees a
        // cancel if the user then closes it.
        if (!e.ok()) {
            ShowMessage(QStringLiteral("The following error has occurred while trying to read "
                                       "the library organizer file:") +
                            QStringLiteral("\n\n") + e.ErrorText + QStringLiteral("."),
                        MsgFlags::Information, QStringLiteral("Library Organizer Error"));
            return;
        }
        // An organizer that is not found is not an error: the dialog is still accepted, with an
        // empty code string.
        if (found)
            PRV_ReturnLibraryOrganizerCodeString = codes;
    }
    PRV_Canceled = false;
    hide();
    done(QDialog::Accepted);
}

// Cancel, Escape and the title-bar close button all lead here, and each marks the dialog as
// canceled.
void frmNewCircuit::reject()
{
    PRV_Canceled = true;
    QDialog::reject();
}

bool frmNewCircuit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter accepts when OK is enabled. Otherwise it moves focus to the other box, from the
        // name to the organizer or back, so the user is led to the field still missing. The key is
        // consumed either way.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (Command1[0]->isEnabled())
                OkClicked();
            else if (watched == Text1)
                ctCombo1->setFocus();
            else
                Text1->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmNewCircuit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each time the dialog is shown, the name box gets focus with its text selected, ready to be
    // typed over.
    Text1->setFocus();
    Text1->selectAll();
}
