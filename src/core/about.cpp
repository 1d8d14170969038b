// The About window frmAbout.
#include "core/about.h"

#include "core/colortable.h"
#include "core/fonthelpers.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Plain numbers joined by dots, with no padding: 4, 1, 15 gives "4.1.15".
QString AboutVersionText(int major, int minor, int build)
{
    return QString::number(major) + QLatin1Char('.') + QString::number(minor) + QLatin1Char('.') +
           QString::number(build);
}

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Kelvane"));
    // With setFixedSize below, this keeps the window at one size, with a title bar and a close
    // button only.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(DialogFont());
    QPalette pal = palette();
    // Entries 2 and 3 are system-colour references, so the window follows the current system
    // colours. Before BuildColorTable has run, every entry is 0 and both colours come out black.
    pal.setColor(QPalette::Window, ColorTableColor(2));
    pal.setColor(QPalette::WindowText, ColorTableColor(3));
    setPalette(pal);
    // Without auto-fill the palette's Window colour would not paint the dialog's background.
    setAutoFillBackground(true);

    auto *name = new QLabel(QStringLiteral("Kelvane"), this);
    QFont big = DialogFont(20);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto *line = new QLabel(QStringLiteral("Wiring plans, estimates and invoices"), this);
    line->setAlignment(Qt::AlignCenter);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette panelPal = panel->palette();
    // Entry 0 is the button-face colour as it was captured when the colour table was built.
    panelPal.setColor(QPalette::Window, ColorTableColor(0));
    panel->setPalette(panelPal);
    auto *rowLabel = new QLabel(QStringLiteral("Version:"), panel);
    rowLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rowLabel->setMinimumWidth(93); // 1,395 twips
    // Left empty here; Setup fills it with the version text.
    Label2 = new QLabel(panel);
    Label2->setObjectName(QStringLiteral("Label2_0"));
    auto *grid = new QGridLayout(panel);
    // The wider left margin indents the version row within the panel.
    grid->setContentsMargins(44, 18, 18, 18);
    grid->setHorizontalSpacing(8);
    grid->addWidget(rowLabel, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->setColumnStretch(1, 1);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setMinimumSize(89, 25);
    // As the default button, Enter presses OK, which accepts and closes the dialog.
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(name);
    layout->addWidget(line);
    layout->addSpacing(12);
    layout->addWidget(panel);
    layout->addStretch(1);
    layout->addWidget(Command1, 0, Qt::AlignHCenter);
    // The fixed size overrides the layout's own size hint, so any added content has to fit in 377
    // by 340 pixels.
    setFixedSize(377, 340); // 5,655 x 5,100 twips
}

void frmAbout::Setup(int version_major, int version_minor, int version_build)
{
    // Until Setup is called the version value stays blank.
    Label2->setText(AboutVersionText(version_major, version_minor, version_build));
}
