// The "Scale Ratio" dialog.
#include "background/frmscaleratioselection.h"

#include "background/scaleratio.h"
#include "core/colortable.h"
#include "core/messagebox.h"
#include "document/projectinfo.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

frmScaleRatioSelection::frmScaleRatioSelection(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Scale Ratio"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    const ProjectInfo &info = CurrentProjectInfo();
    // The system is kept so that okClicked takes the ratio from the same preset table that
    // supplied the captions; the project is not read again after construction.
    m_system = info.MEASUREMENTSCALE;

    Picture1 = new QFrame(this);
    Picture1->setFrameShape(QFrame::StyledPanel);
    Picture1->setAutoFillBackground(true);
    QPalette back = Picture1->palette();
    back.setColor(QPalette::Window, ColorTableColor(2));
    Picture1->setPalette(back);

    auto *group = new QButtonGroup(this);
    auto *grid = new QGridLayout(Picture1);
    for (int32_t i = 0; i < ScaleRatioPresetCount; ++i) {
        ctOptionBox[i] = new QRadioButton(GetScaleRatioPreset(m_system, i).Caption, Picture1);
        group->addButton(ctOptionBox[i], i);
        // Preset i goes to row i % 3 and column i / 3, so preset 4 lands in row 1, column 1, and
        // the presets fill the first three rows; the custom row below spans all four columns.
        grid->addWidget(ctOptionBox[i], i % 3, i / 3);
    }
    ctOptionBox[12] = new QRadioButton(QStringLiteral("Custom  1:"), Picture1);
    group->addButton(ctOptionBox[12], 12);
    ctNEdit1 = new QSpinBox(Picture1);
    // Below 1 stays typeable so that OK can say what the range is.
    ctNEdit1->setRange(0, 9999);
    ctNEdit1->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto *custom = new QHBoxLayout;
    custom->addWidget(ctOptionBox[12]);
    custom->addWidget(ctNEdit1);
    custom->addStretch();
    grid->addLayout(custom, 3, 0, 1, 4);

    Command1[0] = new QPushButton(QStringLiteral("OK"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    Command1[0]->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1[0]);
    buttons->addWidget(Command1[1]);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Picture1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // idToggled fires both for the button that loses its check and for the one that gains it, so
    // the spin box is enabled exactly while Custom is checked.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (id == 12)
            ctNEdit1->setEnabled(on);
    });
    const int32_t n = info.SCALERATIO[1];
    // A negative result means no preset of this system has the project's n. Custom is then checked
    // and shows n: a project ratio of 37 with no matching preset opens as "Custom  1: 37".
    const int32_t option = FindScaleRatioPreset(m_system, n);
    // The box starts disabled and the handler above is already connected, so checking Custom below
    // re-enables it, while checking a preset leaves it disabled.
    ctNEdit1->setEnabled(false);
    if (option >= 0) {
        ctOptionBox[option]->setChecked(true);
    } else {
        ctOptionBox[12]->setChecked(true);
        ctNEdit1->setValue(n);
    }
    connect(Command1[0], &QPushButton::clicked, this, &frmScaleRatioSelection::okClicked);
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
}

int32_t frmScaleRatioSelection::ChosenOption() const
{
    // Returns the first checked box; ids 0 to 12 match the array indices.
    for (int32_t i = 0; i <= 12; ++i)
        if (ctOptionBox[i]->isChecked())
            return i;
    return -1;
}

void frmScaleRatioSelection::okClicked()
{
    const int32_t option = ChosenOption();
    if (option < 0)
        return;
    if (option == 12) {
        // interpretText commits text still being typed, so a value entered just before pressing OK
        // is the one read.
        ctNEdit1->interpretText();
        // An empty box counts as 0 instead of the spin box's last value, so it fails the check
        // below.
        const int32_t value = ctNEdit1->text().trimmed().isEmpty() ? 0 : ctNEdit1->value();
        // The range admits 0, so a typed 0 reaches this message; the dialog stays open with focus
        // back in the box.
        if (value < 1) {
            ShowMessage(QStringLiteral("Please enter a value between 1 and 9999."),
                        MsgFlags::Information, QStringLiteral("Invalid Value"));
            ctNEdit1->setFocus();
            return;
        }
        PRV_RetScaleRatio = value;
    } else {
        PRV_RetScaleRatio = GetScaleRatioPreset(m_system, option).Ratio;
    }
    accept();
}
