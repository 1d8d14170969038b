// The printer set-up dialog: a printer of the scheduler with its paper, tray and orientation.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QLabel;
class QRadioButton;

namespace printers {

class PrinterSetupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PrinterSetupDialog(QWidget *parent = nullptr);

    // Set before ShowPrinter; PrinterName, PaperSize, PaperBin and Orientation read after.
    QString PrinterName;
    QString DriverName;
    QString Port;
    int32_t PaperSize = 0;
    int32_t PaperBin = 0;
    int32_t Orientation = 1;
    int32_t Flags = 0;

    // Shows the dialog modally over the parent; true when the user confirmed.
    bool ShowPrinter(QWidget *parent);

    QComboBox *cmbPrinter = nullptr;
    QLabel *lblPort = nullptr;
    QComboBox *cmbPaper = nullptr;
    QComboBox *cmbBin = nullptr;
    QRadioButton *optPortrait = nullptr;
    QRadioButton *optLandscape = nullptr;

    void accept() override;

private:
    void fillPrinter(const QString &name);
};

} // namespace printers
