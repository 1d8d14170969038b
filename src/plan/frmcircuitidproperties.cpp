// The "Circuit ID Text Options" dialog.
#include "plan/frmcircuitidproperties.h"

#include "core/colortable.h"
#include "core/mainwindowinterface.h"
#include "document/projectdocument.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// 2 to 12 by 1, then 14 to 72 by 2.
QStringList FontSizeList()
{
    // Yields 11 sizes from 2 to 12 plus 30 from 14 to 72, 41 in all. Setup finds a size by its
    // text, so sizes such as 13 or 80 match no entry.
    QStringList sizes;
    for (int s = 2; s <= 12; ++s)
        sizes << QString::number(s);
    for (int s = 14; s <= 72; s += 2)
        sizes << QString::number(s);
    return sizes;
}

} // namespace

// One picker shared by every dialog. It starts empty, and the Change buttons do nothing until
// something assigns it.
std::function<int32_t(int32_t current)> &CircuitIdColorPickerSlot()
{
    static std::function<int32_t(int32_t)> picker;
    return picker;
}

frmCircuitIDProperties::frmCircuitIDProperties(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCircuitIDProperties"));
    setWindowTitle(QStringLiteral("Circuit ID Text Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *colors = new QGridLayout;
    const char *const captions[] = {" Text Color:", "Border Color:", "Background Color:"};
    for (int i = 0; i < 3; ++i) {
        colors->addWidget(new QLabel(QString::fromLatin1(captions[i]), this), i, 0);
        picTextColor[i] = new QFrame(this);
        picTextColor[i]->setFrameShape(QFrame::Box);
        picTextColor[i]->setFixedSize(60, 18);
        picTextColor[i]->setAutoFillBackground(true);
        colors->addWidget(picTextColor[i], i, 1);
        ctcmdTextColor[i] = new QPushButton(QStringLiteral("Change..."), this);
        // With autoDefault off, no button becomes the default by taking focus, so Enter does not
        // press Change, OK or Cancel implicitly.
        ctcmdTextColor[i]->setAutoDefault(false);
        QPalette pal = ctcmdTextColor[i]->palette();
        SetEnabledTextColor(pal, QPalette::ButtonText, ColorTableColor(12));
        ctcmdTextColor[i]->setPalette(pal);
        colors->addWidget(ctcmdTextColor[i], i, 2);
        // The picker gets the current palette index. Only a result above 0 is stored and
        // repainted; 0 or below keeps the old colour.
        connect(ctcmdTextColor[i], &QPushButton::clicked, this, [this, i] {
            if (!CircuitIdColorPickerSlot())
                return;
            const int32_t chosen = CircuitIdColorPickerSlot()(*ColorOf(i));
            if (chosen > 0) {
                *ColorOf(i) = chosen;
                ShowColor(i);
            }
        });
    }
    layout->addLayout(colors);

    auto *background = new QGroupBox(QStringLiteral("Background Style:"), this);
    auto *bgLayout = new QHBoxLayout(background);
    ctoptOpaque[0] = new QRadioButton(QStringLiteral("Opaque"), background);
    ctoptOpaque[1] = new QRadioButton(QStringLiteral("Transparent"), background);
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        bgLayout->addWidget(ctoptOpaque[i]);
        group->addButton(ctoptOpaque[i], i);
        // toggled fires for both buttons on every change; only the one turning on writes, so the
        // value becomes 0 for Opaque and 1 for Transparent.
        connect(ctoptOpaque[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                PRV_BackgroundType = i;
        });
    }
    layout->addWidget(background);

    auto *fonts = new QGridLayout;
    fonts->addWidget(new QLabel(QStringLiteral("Font Name:"), this), 0, 0);
    ctcomboFontNames = new QComboBox(this);
    fonts->addWidget(ctcomboFontNames, 0, 1);
    fonts->addWidget(new QLabel(QStringLiteral("Font Size:"), this), 1, 0);
    ctcomboFontSizes = new QComboBox(this);
    fonts->addWidget(ctcomboFontSizes, 1, 1);
    layout->addLayout(fonts);
    // activated fires only on a user's choice, not on Setup's setCurrentIndex. The font name and
    // size therefore keep Setup's inputs until the user picks.
    connect(ctcomboFontNames, &QComboBox::activated, this,
            [this](int i) { PRV_FontName = ctcomboFontNames->itemText(i); });
    connect(ctcomboFontSizes, &QComboBox::activated, this,
            [this](int i) { PRV_FontSize = ctcomboFontSizes->itemText(i).toInt(); });

    auto *options = new QGroupBox(QStringLiteral("Font Options:"), this);
    auto *optLayout = new QHBoxLayout(options);
    const char *const styles[] = {"Bold", "Italic", "Underline", "Strike Out"};
    int32_t *targets[] = {&PRV_FontBold, &PRV_FontItalic, &PRV_FontUnderline, &PRV_FontStrikeThru};
    for (int i = 0; i < 4; ++i) {
        ctchkFontOptions[i] = new QCheckBox(QString::fromLatin1(styles[i]), options);
        optLayout->addWidget(ctchkFontOptions[i]);
        // Each lambda holds a pointer to its own field. toggled also fires when Setup calls
        // setChecked, which is why Setup writes the fields again afterwards.
        int32_t *target = targets[i];
        connect(ctchkFontOptions[i], &QCheckBox::toggled, this,
                [target](bool on) { *target = on ? 1 : 0; });
    }
    layout->addWidget(options);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Command1[0] = new QPushButton(QStringLiteral("OK"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton *b : Command1) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // Setup sets PRV_Canceled to true and reject sets it again. Only this path clears it, so
    // Cancel, Escape and the close button all count as cancelled.
    connect(Command1[0], &QPushButton::clicked, this, [this] {
        PRV_Canceled = false;
        accept();
    });
    connect(Command1[1], &QPushButton::clicked, this, [this] { reject(); });
}

// 0 is text, 1 is border, and any other index is background.
int32_t *frmCircuitIDProperties::ColorOf(int index)
{
    return index == 0 ? &PRV_TextColor : index == 1 ? &PRV_BorderColor : &PRV_BackgroundColor;
}

// The stored value is an index into the program's palette, not a colour itself.
void frmCircuitIDProperties::ShowColor(int index)
{
    QPalette pal = picTextColor[index]->palette();
    pal.setColor(QPalette::Window, ProgramEnginePalette().color(*ColorOf(index)));
    picTextColor[index]->setPalette(pal);
}

// Must run before exec: it refills both lists on each call. A font name missing from the system
// families selects nothing but stays in PRV_FontName. A size is looked up only within 2 to 100,
// and anything not in the list leaves no selection.
void frmCircuitIDProperties::Setup(const QString &fontName, int32_t fontSize, int32_t bold,
                                   int32_t italic, int32_t underline, int32_t strikeThru,
                                   int32_t textColor, int32_t borderColor, int32_t backgroundColor,
                                   int32_t backgroundType)
{
    PRV_Canceled = true;
    PRV_FontName = fontName.trimmed();
    PRV_FontSize = fontSize;
    PRV_TextColor = textColor;
    PRV_BorderColor = borderColor;
    PRV_BackgroundColor = backgroundColor;
    ctcomboFontNames->clear();
    ctcomboFontNames->addItems(QFontDatabase::families());
    ctcomboFontNames->setCurrentIndex(
        PRV_FontName.isEmpty() ? -1 : ctcomboFontNames->findText(PRV_FontName));
    ctcomboFontSizes->clear();
    ctcomboFontSizes->addItems(FontSizeList());
    ctcomboFontSizes->setCurrentIndex(fontSize >= 2 && fontSize <= 100
                                          ? ctcomboFontSizes->findText(QString::number(fontSize))
                                          : -1);
    for (int i = 0; i < 3; ++i)
        ShowColor(i);
    // Type 0 checks Opaque and any other value checks Transparent. The value is stored after
    // setChecked, because toggled writes 0 or 1: with type 5, toggled writes 1 and the next line
    // puts 5 back.
    ctoptOpaque[backgroundType == 0 ? 0 : 1]->setChecked(true);
    PRV_BackgroundType = backgroundType;
    const int32_t styles[] = {bold, italic, underline, strikeThru};
    for (int i = 0; i < 4; ++i)
        ctchkFontOptions[i]->setChecked(styles[i] != 0);
    // The check boxes wrote 1 or 0; the values keep what was given until the user changes them.
    PRV_FontBold = bold;
    PRV_FontItalic = italic;
    PRV_FontUnderline = underline;
    PRV_FontStrikeThru = strikeThru;
}

void frmCircuitIDProperties::Setup(const CircuitIdTextSettings &v)
{
    Setup(v.FontName, v.FontSize, v.Bold, v.Italic, v.Underline, v.Strikeout, v.TextColor,
          v.BorderColor, v.BackgroundColor, v.BackgroundType);
}

// Copies the fields into the settings type; the values mean something only after OK.
CircuitIdTextSettings frmCircuitIDProperties::Result() const
{
    CircuitIdTextSettings v;
    v.FontName = PRV_FontName;
    v.FontSize = PRV_FontSize;
    v.Bold = PRV_FontBold;
    v.Italic = PRV_FontItalic;
    v.Underline = PRV_FontUnderline;
    v.Strikeout = PRV_FontStrikeThru;
    v.TextColor = PRV_TextColor;
    v.BorderColor = PRV_BorderColor;
    v.BackgroundColor = PRV_BackgroundColor;
    v.BackgroundType = PRV_BackgroundType;
    return v;
}

// Marks the dialog cancelled before closing, so EditCircuitIdTextDefaults leaves the values
// untouched.
void frmCircuitIDProperties::reject()
{
    PRV_Canceled = true;
    QDialog::reject();
}

// Writes values only after OK; on cancel they stay exactly as passed in.
bool EditCircuitIdTextDefaults(CircuitIdTextSettings &values)
{
    frmCircuitIDProperties dialog(MainWindowWidget());
    dialog.Setup(values);
    dialog.exec();
    if (dialog.PRV_Canceled)
        return false;
    values = dialog.Result();
    return true;
}
