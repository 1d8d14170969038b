// The Print dialog over the page selection grid.
#include "output/frmprinterpageselection.h"

#include "core/colortable.h"
#include "core/messagebox.h"
#include "document/pageinfo.h"
#include "document/projectdocument.h"
#include "output/outputcommands.h"
#include "output/pageselectiongrid.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"
#include "platform/printers/printers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Options for the print variant of the page grid: print ticks, a fixed frame width, a blue
// highlight with white text, a preview inset from the top, scroll buttons, and "Print Settings" as
// the grid's registry section name.
PageSelectionGridOptions printGridOptions()
{
    PageSelectionGridOptions o;
    o.ticks = PageSelectionGridOptions::Ticks::Print;
    o.frameWidthPixels = 308; // 4620 twips
    o.highlightBack = QColor(100, 180, 255);
    o.highlightText = Qt::white;
    o.previewBack = ColorTableColor(0);
    o.previewTopInset = 50;
    o.scrollButtons = true;
    o.registrySection = QStringLiteral("Print Settings");
    return o;
}

} // namespace

// With no project given, the dialog works on ProjectDocument(); every later print or preview call
// goes to this document.
frmPrinterPageSelection::frmPrinterPageSelection(QWidget *parent, engine::Document *project)
    : QDialog(parent), m_project(project ? project : &ProjectDocument())
{
    setWindowTitle(QStringLiteral("Print"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumWidth(1002); // 15030 twips

    // The name label is a child of the grid's preview box, so it sits over the preview;
    // fillPreview widens it to the box each time.
    Grid = new PageSelectionGrid(printGridOptions(), this);
    lblPreviewName = new QLabel(Grid->previewBox());
    lblPreviewName->setObjectName(QStringLiteral("lblPreviewName"));
    lblPreviewName->setAlignment(Qt::AlignCenter);
    lblPreviewName->setGeometry(4, 14, 400, 24);

    Command1 = {new QPushButton(QStringLiteral("Print Selected Pages"), this),
                new QPushButton(QStringLiteral("Cancel"), this)};
    // Both buttons start disabled and only come on through MainCommandStateChanged; autoDefault is
    // off so neither becomes the default button when focused.
    for (QPushButton *button : Command1) {
        button->setEnabled(false);
        button->setAutoDefault(false);
        button->setMinimumSize(150, 30);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Grid->totalPagesSelectedLabel());
    buttons->addStretch();
    buttons->addWidget(Command1[0]);
    buttons->addSpacing(10); // 150 twips
    buttons->addWidget(Command1[1]);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid, 1);
    layout->addLayout(buttons);
    layout->setContentsMargins(10, 10, 10, 10);

    // Context links the print code to the grid: pages are drawn into the preview's document, and
    // ZoomExtents zooms the preview and hands back its view size.
    Context.PageDocument = &Grid->preview()->document();
    Context.ZoomExtents = [this] {
        Grid->preview()->ZoomExtents();
        return Grid->preview()->ViewSize();
    };
    // The grid calls back when a category row is built (add the printer line), when a page is to
    // be previewed, and when its command state changes (Cancel on, Print re-checked).
    Grid->RowBuilt = [this](int32_t category) { rowBuilt(category); };
    Grid->FillPreview = [this](int32_t category, int32_t page) { fillPreview(category, page); };
    Grid->MainCommandStateChanged = [this] {
        Command1[1]->setEnabled(true);
        EnablePrintCommand();
    };
    connect(Command1[0], &QPushButton::clicked, this, &frmPrinterPageSelection::printClicked);
    connect(Command1[1], &QPushButton::clicked, this, &frmPrinterPageSelection::cancelClicked);
}

frmPrinterPageSelection::~frmPrinterPageSelection() = default;

// Each category from FirstPageCategory to LastPageCategory inclusive whose printer record has a
// blank printer name gets a copy of the document's page record, so every category has a printer
// record before rows are shown.
void frmPrinterPageSelection::Setup(int32_t print_type)
{
    PrintType = print_type;
    for (int32_t category = FirstPageCategory; category <= LastPageCategory; ++category) {
        if (PrinterPageInfo(category).PRINTERNAME.trimmed().isEmpty())
            SetPrinterPageInfo(category, DocumentPageInfo()[size_t(category)]);
    }
}

// Runs on each row build; the label and setup button are made only once per category, and later
// calls just refresh the printer text.
void frmPrinterPageSelection::rowBuilt(int32_t category)
{
    if (!ctcmdPrinterSetup.contains(category)) {
        auto *line = new QLabel(this);
        line->setObjectName(QStringLiteral("lblPrinterName%1").arg(category));
        line->setMinimumHeight(2 * line->fontMetrics().height());
        auto *setup = new QPushButton(QStringLiteral("Printer Setup..."), this);
        setup->setObjectName(QStringLiteral("ctcmdPrinterSetup%1").arg(category));
        QPalette text = setup->palette();
        SetEnabledTextColor(text, QPalette::ButtonText, ColorTableColor(12));
        setup->setPalette(text);
        auto *row = new QHBoxLayout;
        row->addWidget(line, 1);
        row->addWidget(setup);
        Grid->frameExtras(category)->addLayout(row);
        line->show();
        setup->show();
        // The category is captured by value so each row's button opens the setup for its own
        // category.
        connect(setup, &QPushButton::clicked, this,
                [this, category] { PrinterSetupClicked(category); });
        lblPrinterName[category] = line;
        ctcmdPrinterSetup[category] = setup;
    }
    PageInfo record = PrinterPageInfo(category);
    // A printer name that is not installed gives -1; the record is then replaced by a usable
    // printer if one is found and read again, since StorePrinterPaper rewrites it. If none is
    // found the old record is shown as it is.
    if (FindPrinterIndex(record.PRINTERNAME) == -1) {
        printers::PrinterPaperInfo usable;
        if (printers::FindUsablePrinter(usable))
            StorePrinterPaper(category, usable);
        record = PrinterPageInfo(category);
    }
    ShowCategoryPrinter(category, record.PRINTERNAME, record.PAPERNAME, record.PAPERORIENTATION);
}

// Writes two lines, for example "Name" then "Letter, Portrait"; orientation 2 shows Landscape and
// any other value Portrait. A category without a label yet is skipped, as value() then gives null.
void frmPrinterPageSelection::ShowCategoryPrinter(int32_t category, const QString &printer_name,
                                                  const QString &paper_name, int32_t orientation)
{
    if (QLabel *line = lblPrinterName.value(category)) {
        line->setText(
            printer_name.trimmed() + QLatin1Char('\n') + paper_name.trimmed() +
            QStringLiteral(", ") +
            (orientation == 2 ? QStringLiteral("Landscape") : QStringLiteral("Portrait")));
        line->repaint();
    }
}

// Print is enabled only with at least one selected page and at least one installed printer.
void frmPrinterPageSelection::EnablePrintCommand()
{
    Command1[0]->setEnabled(Grid->TotalPagesSelected() > 0 &&
                            !printers::InstalledPrinterNames().isEmpty());
}

int32_t frmPrinterPageSelection::FindPrinterIndex(const QString &device_name)
{
    return printers::FindPrinterIndex(device_name);
}

void frmPrinterPageSelection::fillPreview(int32_t category, int32_t page)
{
    // Centred above the preview.
    lblPreviewName->setGeometry(4, 14, std::max(Grid->previewBox()->width() - 8, 100), 24);
    lblPreviewName->setText(QStringLiteral("Viewing ") +
                            GETDESCRIPTIONFORCATEGORYTYPE(category, 0) + QStringLiteral(", Page ") +
                            QString::number(page));
    PrintPage(PrintMode::Preview, category, page);
}

// Only a Printed or NoFigures result copies the extents view size to the grid; the preview is made
// visible whatever the result.
int32_t frmPrinterPageSelection::PrintPage(int32_t print_mode, int32_t category, int32_t page)
{
    const int32_t result = ::PrintPage(print_mode, category, page, Context, *m_project);
    if (result == PrintResult::Printed || result == PrintResult::NoFigures)
        Grid->ExtentsViewSize = Context.ExtentsViewSize;
    Grid->preview()->setVisible(true);
    return result;
}

// While the run lasts the grid and Print are disabled and m_running is set, so Cancel and the
// close button only request a stop. A CancelAll result closes the dialog as rejected; otherwise
// Print is relabelled Close.
void frmPrinterPageSelection::PrintSelectedPages()
{
    // Only Cancel answers while the pages go out.
    m_running = true;
    Grid->setEnabled(false);
    Command1[0]->setEnabled(false);
    const int32_t result = ::PrintSelectedPages(Context, *m_project);
    m_running = false;
    Grid->setEnabled(true);
    Command1[0]->setEnabled(true);
    if (result == PrintResult::CancelAll) {
        done(QDialog::Rejected);
        return;
    }
    Command1[0]->setText(QStringLiteral("Close"));
    Command1[0]->repaint();
}

// After a run the dialog is accepted only if still visible; a CancelAll run has already closed it
// as rejected, and that result stands.
void frmPrinterPageSelection::printClicked()
{
    if (printers::InstalledPrinterNames().isEmpty()) {
        ShowMessage(QStringLiteral("You do not have any printers installed on this computer."),
                    MsgFlags::Exclamation, QStringLiteral("No Printers Find"));
        return;
    }
    PrintSelectedPages();
    if (isVisible())
        done(QDialog::Accepted);
}

void frmPrinterPageSelection::cancelClicked()
{
    // During a run the click only asks the run to stop; it closes the dialog when it has.
    if (Context.Busy || m_running) {
        Context.CancelRequested = true;
        return;
    }
    done(QDialog::Rejected);
}

// The whole dialog is disabled while the printer chooser is open. Only a nonzero ChoosePrinter
// result goes on; a nonzero ReadPrinterPaper result shows an error and leaves the record
// untouched. Otherwise the record is stored, the row text refreshed, and the preview redrawn if
// this category is highlighted.
void frmPrinterPageSelection::PrinterSetupClicked(int32_t category)
{
    setEnabled(false);
    const PageInfo record = PrinterPageInfo(category);
    if (ChoosePrinter(record.PRINTERNAME, record.PRINTERPORT, record.PAPERINDEX,
                      record.PAPERBININDEX, record.PAPERORIENTATION) != 0) {
        // Pending events are processed before the printer's paper is read back.
        QApplication::processEvents();
        printers::PrinterPaperInfo paper;
        if (printers::ReadPrinterPaper(paper) != 0) {
            ShowMessage(QStringLiteral("The printer cannot be accessed."), MsgFlags::Exclamation,
                        QStringLiteral("Printer Error"));
        } else {
            StorePrinterPaper(category, paper);
            const PageInfo stored = PrinterPageInfo(category);
            ShowCategoryPrinter(category, stored.PRINTERNAME, stored.PAPERNAME,
                                stored.PAPERORIENTATION);
            if (category == Grid->HighlightedCategory())
                PrintPage(PrintMode::Preview, category, Grid->HighlightedPage());
        }
    }
    setEnabled(true);
}

// While pages are being printed, closing the window only requests a stop, and the window stays
// open.
void frmPrinterPageSelection::closeEvent(QCloseEvent *event)
{
    if (Context.Busy || m_running) {
        Context.CancelRequested = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Modal run parented to the active window; Setup comes before exec so blank printer records are
// filled before the loop starts.
void RunPrinterPageSelection(int32_t printType)
{
    frmPrinterPageSelection dialog(QApplication::activeWindow());
    dialog.Setup(printType);
    dialog.exec();
}
