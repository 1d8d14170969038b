// The Print dialog: the page selection grid with, per category, its printer, paper and
// orientation and a "Printer Setup..." button; a preview of the highlighted page; "Print
// Selected Pages" and "Cancel".
#pragma once

#include "output/printing.h"

#include <QDialog>
#include <QMap>
#include <QVector>
#include <cstdint>

class PageSelectionGrid;
class QLabel;
class QPushButton;

namespace engine {
class Document;
}

class frmPrinterPageSelection : public QDialog
{
    Q_OBJECT
public:
    // The pages and layers come from `project` (the open project's document by default).
    explicit frmPrinterPageSelection(QWidget *parent = nullptr,
                                     engine::Document *project = nullptr);
    ~frmPrinterPageSelection() override;

    // Print type 0: the pages of all six categories. A category whose printer record names no
    // printer takes the project's page information for it.
    void Setup(int32_t print_type);
    void ShowCategoryPrinter(int32_t category, const QString &printer_name,
                             const QString &paper_name, int32_t orientation);
    void EnablePrintCommand();
    static int32_t FindPrinterIndex(const QString &device_name);
    int32_t PrintPage(int32_t print_mode, int32_t category, int32_t page);
    void PrintSelectedPages();
    void PrinterSetupClicked(int32_t category);

    int32_t PrintType = 0;
    PrintPageContext Context;

    // Controls, for the tests.
    PageSelectionGrid *Grid = nullptr;
    QLabel *lblPreviewName = nullptr;
    QMap<int32_t, QPushButton *> ctcmdPrinterSetup;
    QMap<int32_t, QLabel *> lblPrinterName;
    QVector<QPushButton *> Command1; // 0 "Print Selected Pages", 1 "Cancel"

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void rowBuilt(int32_t category);
    void fillPreview(int32_t category, int32_t page);
    void printClicked();
    void cancelClicked();

    engine::Document *m_project;
    bool m_running = false; // PrintSelectedPages is going
};
