// The printer set-up dialog over the scheduler's queues.
#include "platform/printers/printersetupdialog.h"

#include "platform/printers/printers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printers {

// Builds the form rows and wires OK to the overridden accept, so the choices are copied into the
// public fields before the dialog closes. Cancel goes straight to reject and leaves those fields
// as the caller set them. Every change of the printer combo refills the paper and tray lists
// through fillPrinter.
PrinterSetupDialog::PrinterSetupDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Printer Setup"));
    setObjectName(QStringLiteral("PrinterSetupDialog"));
    auto *form = new QFormLayout;
    cmbPrinter = new QComboBox(this);
    cmbPrinter->setObjectName(QStringLiteral("cmbPrinter"));
    lblPort = new QLabel(this);
    lblPort->setObjectName(QStringLiteral("lblPort"));
    cmbPaper = new QComboBox(this);
    cmbPaper->setObjectName(QStringLiteral("cmbPaper"));
    cmbBin = new QComboBox(this);
    cmbBin->setObjectName(QStringLiteral("cmbBin"));
    optPortrait = new QRadioButton(QStringLiteral("Portrait"), this);
    optPortrait->setObjectName(QStringLiteral("optPortrait"));
    optLandscape = new QRadioButton(QStringLiteral("Landscape"), this);
    optLandscape->setObjectName(QStringLiteral("optLandscape"));
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(optPortrait);
    orientation->addWidget(optLandscape);
    form->addRow(QStringLiteral("Printer:"), cmbPrinter);
    form->addRow(QStringLiteral("Where:"), lblPort);
    form->addRow(QStringLiteral("Paper:"), cmbPaper);
    form->addRow(QStringLiteral("Source:"), cmbBin);
    form->addRow(QStringLiteral("Orientation:"), orientation);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &PrinterSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(cmbPrinter, &QComboBox::currentTextChanged, this, &PrinterSetupDialog::fillPrinter);
}

// Each paper and tray item carries its code as item data, so findData can select by code. For the
// queue the caller named in PrinterName (compared without case), its PaperSize and PaperBin are
// tried first. For any other queue, or when the caller's code is absent, the queue's default code
// is tried, and failing that the first entry is chosen. Example: PaperSize 9 on a printer without
// code 9 whose default is 1 selects the item with data 1.
void PrinterSetupDialog::fillPrinter(const QString &name)
{
    cmbPaper->clear();
    cmbBin->clear();
    lblPort->clear();
    const std::optional<PrinterDescription> d = DescribePrinter(name);
    // An unknown or unreachable queue leaves the port, paper and tray fields all empty.
    if (!d)
        return;
    lblPort->setText(d->Port);
    const bool same = name.compare(PrinterName, Qt::CaseInsensitive) == 0;
    for (const PrinterPaper &paper : d->Papers)
        cmbPaper->addItem(paper.Name, paper.Code);
    for (const PrinterBin &bin : d->Bins)
        cmbBin->addItem(bin.Name, bin.Code);
    int paperAt = cmbPaper->findData(same ? PaperSize : d->DefaultPaperCode);
    if (paperAt < 0)
        paperAt = cmbPaper->findData(d->DefaultPaperCode);
    cmbPaper->setCurrentIndex(std::max(paperAt, 0));
    int binAt = cmbBin->findData(same ? PaperBin : d->DefaultBinCode);
    if (binAt < 0)
        binAt = cmbBin->findData(d->DefaultBinCode);
    cmbBin->setCurrentIndex(std::max(binAt, 0));
}

bool PrinterSetupDialog::ShowPrinter(QWidget *parent)
{
    if (parent)
        setParent(parent, windowFlags() | Qt::Dialog);
    {
        // Blocking signals keeps fillPrinter from running for each added item and for each
        // intermediate selection. It is called once below for the final choice.
        const QSignalBlocker block(cmbPrinter);
        cmbPrinter->clear();
        cmbPrinter->addItems(InstalledPrinterNames());
        // MatchFixedString compares without regard to case. The caller's printer comes first, then
        // the scheduler's default, then the first queue. On an empty list, index 0 leaves nothing
        // selected.
        int at = cmbPrinter->findText(PrinterName, Qt::MatchFixedString);
        if (at < 0)
            at = cmbPrinter->findText(DefaultPrinterName(), Qt::MatchFixedString);
        cmbPrinter->setCurrentIndex(std::max(at, 0));
    }
    fillPrinter(cmbPrinter->currentText());
    (Orientation == 2 ? optLandscape : optPortrait)->setChecked(true);
    return exec() == QDialog::Accepted;
}

void PrinterSetupDialog::accept()
{
    // With no printer listed, OK acts as Cancel, so ShowPrinter returns false and the fields keep
    // the caller's values.
    if (cmbPrinter->currentIndex() < 0)
        return QDialog::reject();
    PrinterName = cmbPrinter->currentText();
    Port = lblPort->text();
    // currentData is the code stored by fillPrinter; an empty paper or tray list gives 0.
    PaperSize = cmbPaper->currentData().toInt();
    PaperBin = cmbBin->currentData().toInt();
    Orientation = optLandscape->isChecked() ? 2 : 1;
    QDialog::accept();
}

} // namespace printers
