// Page printing: the page copy, the size and alignment questions, fitting, the print job, the
// run over the ticked pages, and the printer set-up.
#include "output/printing.h"

#include "canvas/figurerecords.h"
#include "core/activitylog.h"
#include "core/colortable.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/startup.h"
#include "document/categorylayers.h"
#include "document/pagemodel.h"
#include "document/propertystore.h"
#include "editing/selection.h"
#include "output/pageselectiongrid.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"
#include "platform/printers/printersetupdialog.h"
#include "platform/printers/printjob.h"

#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <vector>

namespace {

// The page copy's layer for the preview paper rectangles; it is created locked and frozen so the
// rectangles stay off paper, and it is thawed only to show the paper in the preview.
const QString PaperLayer = QStringLiteral("PAPER");

// The separator between the paragraphs of the questions below: the startup run's own value, or CR
// LF twice when that is empty.
QString DoubleNewLine()
{
    const QString &nl = StartupRun().DoubleNewLine;
    return nl.isEmpty() ? QStringLiteral("\r\n\r\n") : nl;
}

// The project's layer states as found, put back when the copy is done, on every path.
class LayerStateGuard
{
public:
    // Records each layer's frozen and locked flags in layer order, so the destructor can put them
    // back by the same index.
    explicit LayerStateGuard(engine::Document &document) : m_document(document)
    {
        for (int i = 0; i < document.Layers().count(); ++i) {
            const engine::Layer *layer = document.Layers().item(i);
            m_states.push_back({layer->Frozen(), layer->Locked()});
        }
    }
    // Restores by index up to the smaller of the current layer count and the recorded count: a
    // layer added since keeps its state, and records beyond a shrunken list are dropped. Without
    // this, the project would stay fully frozen after copyPage.
    ~LayerStateGuard()
    {
        for (int i = 0; i < m_document.Layers().count() && i < int(m_states.size()); ++i) {
            engine::Layer *layer = m_document.Layers().item(i);
            layer->setFrozen(m_states[size_t(i)].first);
            layer->setLocked(m_states[size_t(i)].second);
        }
    }
    // Not copyable, so one set of recorded states is put back only once.
    LayerStateGuard(const LayerStateGuard &) = delete;
    LayerStateGuard &operator=(const LayerStateGuard &) = delete;

private:
    engine::Document &m_document;
    std::vector<std::pair<bool, bool>> m_states;
};

// The hourglass while a page is in hand, and the busy flag.
class BusyGuard
{
public:
    // The cursor is touched only when a widget application runs; under a core-only application the
    // qobject_cast yields null and only the busy flag changes.
    explicit BusyGuard(PrintPageContext &context) : m_context(context)
    {
        m_context.Busy = true;
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Runs on every return from PrintPage, early ones included, so the flag and the wait cursor
    // never outlive the page.
    ~BusyGuard()
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
        m_context.Busy = false;
    }
    // The default pointer while a question is asked.
    void question() const
    {
        // Pushes an arrow over the wait cursor on the override stack; answered pops it so the wait
        // cursor shows again, so the two must come in pairs.
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    void answered() const
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }

private:
    PrintPageContext &m_context;
};

// A name the document lacks is ignored; the layer is unlocked only when asked, and is unfrozen in
// either case.
void thaw(engine::Document &document, const QString &name, bool unlock)
{
    if (engine::Layer *layer = document.Layers().FindName(name)) {
        layer->setFrozen(false);
        if (unlock)
            layer->setLocked(false);
    }
}

// Label field 11 marks figures of a block that never show on paper.
bool hiddenInBlock(const engine::Figure &figure)
{
    // Any nonzero value at that position of the comma-separated label hides the figure.
    return GETVALUEFROMSTRINGBYPOSITION(figure.Label(), LabelField::WallThickness,
                                        QStringLiteral(",")) != 0;
}

// Text-box frames are never drawn, and a hidden text-box background stays hidden: neither
// prints (as export leaves them out).
bool neverPrinted(const engine::Figure &figure)
{
    // Part 3 never prints, part 4 only drops out when hidden, and any figure whose url starts with
    // the boundary prefix drops out whatever its part.
    const int32_t part = ISOBJECTPARTOFTEXTBOX(figure.url());
    return part == 3 || (part == 4 && figure.HighLight() == engine::DisplayState::Hidden) ||
           figure.url().startsWith(QLatin1String("TEXTBOX BOUNDRY"));
}

QString description(int32_t category)
{
    return GETDESCRIPTIONFORCATEGORYTYPE(category, 0);
}

// Asked when the page's figures are wider or taller than the printable area. PrintPage takes Yes
// as scale and centre, No as skip this category's remaining pages, and Cancel as end the whole
// run.
int32_t askDocumentSize(int32_t category)
{
    const QString d = description(category);
    const QString text =
        QStringLiteral("The available printing area for the current printer paper is smaller "
                       "than the area the ") +
        d + QStringLiteral("'s were originally designed on.") + DoubleNewLine() +
        QStringLiteral("If you continue, the diagram will automatically be scaled and centered "
                       "to fit the reduced printable area. This will cause any scale "
                       "measurements in the diagram to be incorrect and it may also cause any "
                       "text and images that are in the document to appear differently.") +
        DoubleNewLine() + QStringLiteral("Would you like to continue to print this page anyway?") +
        DoubleNewLine() +
        QStringLiteral("If so, select YES to continue. Otherwise select NO to cancel printing "
                       "the remaining ") +
        d + QStringLiteral(" pages or select CANCEL to cancel the entire remaining print job.");
    return ShowMessage(text, MsgFlags::YesNoCancel | MsgFlags::Question,
                       d + QStringLiteral(" Document Size"));
}

// Asked only when the page fits in size but lies past the printable area on some side; Yes prints
// it unchanged, clipped.
int32_t askPageAlignment(int32_t category)
{
    const QString d = description(category);
    const QString text =
        QStringLiteral("Part of the document is extending outside the printable area of the "
                       "current printer paper.") +
        DoubleNewLine() +
        QStringLiteral("If you continue, the part of the diagram extending outside the printable "
                       "area will be clipped and will not be printed .") +
        DoubleNewLine() + QStringLiteral("Would you like to continue to print this page anyway?") +
        DoubleNewLine() +
        QStringLiteral("If so, select YES to continue. Otherwise select NO to cancel printing "
                       "the remaining ") +
        d + QStringLiteral(" pages or select CANCEL to cancel the entire remaining print job.");
    return ShowMessage(text, MsgFlags::YesNoCancel | MsgFlags::Question,
                       d + QStringLiteral(" Page Alignment"));
}

// Fills the page document with the page's figures; false when the page has none.
bool copyPage(int32_t category, int32_t page, const PageInfo &printer, engine::Document &project,
              engine::Document &copy)
{
    // Puts the project's layer states back on every return below, the two false returns included.
    LayerStateGuard layers(project);
    // Freezes every layer and then opens only the category's own layer, and for category 1 also
    // the background image layer and each sub-category layer whose state has bit 1 set, so only
    // those layers are open while the page is selected and copied.
    for (int i = 0; i < project.Layers().count(); ++i)
        project.Layers().item(i)->setFrozen(true);
    thaw(project, GetCategoryLayerName(category, 0), false);
    if (category == 1) {
        thaw(project, BackgroundImageLayerName, true);
        for (int32_t sub = 1; sub <= 5; ++sub) {
            // A negative state is skipped even if its low bit is set.
            const int32_t state = ReadSubCategoryLayerState(sub, 0, project);
            if (state >= 0 && (state & 1))
                thaw(project, GetCategoryLayerName(1, sub), true);
        }
    }

    // The copy is emptied first; the properties and paper layers are added before any figure is
    // copied.
    copy.New();
    copy.Layers().Add(PropertiesLayerName)->setFrozen(true);
    engine::Layer *paper = copy.Layers().Add(PaperLayer);
    paper->setLocked(true);
    paper->setFrozen(true);

    std::vector<PageRect> rects;
    // Rectangles are indexed by page number and index 0 is never a page, so with three rectangles
    // only pages 1 and 2 can print.
    CollectPageRects(category, rects, project);
    // A ticked page beyond the category's pages has no rectangle: nothing prints.
    if (page < 1 || page >= int32_t(rects.size()))
        return false;
    const PageRect &r = rects[size_t(page)];
    engine::Selection selection(&project, QStringLiteral("temp_print"));
    // Normalised because the stored corners may come in either order; crossing selection also
    // takes figures that only touch the rectangle.
    selection.SelectCrossing(QRectF(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2)).normalized());
    if (selection.count() == 0)
        return false;

    // Moves each figure so the rectangle's corner lands at minus the printer margins: with r.x1 =
    // 100 and LEFTMARGIN = 0.25 the offset is -100.25, so a point at x 100 lands at -0.25.
    const QPointF offset(-r.x1 - printer.LEFTMARGIN, -r.y1 - printer.TOPMARGIN);
    for (int i = 0; i < selection.count(); ++i) {
        const engine::Figure *source = selection.item(i);
        if (neverPrinted(*source))
            continue;
        // A figure that cannot be copied is left out.
        engine::Figure *figure = copy.CopyFigureFrom(*source);
        if (!figure)
            continue;
        // A selected figure prints as it rests: a curved wire curved, a transparent text box's
        // background hidden.
        if (IsShownAsSelected(*source)) {
            PutFigureAtRest(*figure);
            // Checked again because putting the figure at rest can hide a text box background,
            // which then must not print.
            if (neverPrinted(*figure)) {
                copy.DeleteFigure(figure);
                continue;
            }
        }
        figure->Move(QPointF(0, 0), offset);
        // Every copied figure is drawn plainly, without grips, and Update follows the move and
        // these changes.
        figure->setHighLight(engine::DisplayState::Drawn);
        figure->setShowGrips(false);
        figure->Update();
    }
    // The figures of copied blocks that never show on paper.
    for (int b = 0; b < copy.Blocks().count(); ++b) {
        // Reserved blocks and null entries are skipped.
        engine::Block *block = copy.Blocks().item(b);
        if (!block || block->isReserved())
            continue;
        for (int i = 0; i < block->Figures().count(); ++i) {
            engine::Figure *figure = block->Figures().item(i);
            if (hiddenInBlock(*figure) || neverPrinted(*figure))
                figure->setHighLight(engine::DisplayState::Hidden);
        }
    }
    // The copied layers print as the page shows them.
    for (int i = 0; i < copy.Layers().count(); ++i) {
        engine::Layer *layer = copy.Layers().item(i);
        // Every copied layer but the paper and properties layers is opened, whatever state it came
        // with from the frozen project.
        if (layer->name().compare(PaperLayer, Qt::CaseInsensitive) != 0 &&
            layer->name().compare(PropertiesLayerName, Qt::CaseInsensitive) != 0)
            layer->setFrozen(false);
    }
    return true;
}

void showPaper(PrintPageContext &context, int32_t category)
{
    // Needs a non-null page document; PrintPage checks it before getting here.
    engine::Document &copy = *context.PageDocument;
    thaw(copy, PaperLayer, false);
    AddPreviewPaperRectangles(copy, category, true);
}

double zoomExtents(PrintPageContext &context)
{
    // Gives 0 when no zoom callback is set.
    return context.ZoomExtents ? context.ZoomExtents() : 0;
}

void logNotes(const QStringList &notes)
{
    for (const QString &note : notes)
        LogLine(QStringLiteral("  - ") + note);
}

} // namespace

QSizeF PrintableArea(const PageInfo &printer)
{
    // Orientation 2 swaps the paper sides; the printable area is the paper less the minimum margin
    // on both sides: 8.5 by 11 portrait with minimum margins of 0.25 gives 8 by 10.5.
    const bool landscape = printer.PAPERORIENTATION == 2;
    const double paperX = landscape ? printer.PAPERHEIGHT : printer.PAPERWIDTH;
    const double paperY = landscape ? printer.PAPERWIDTH : printer.PAPERHEIGHT;
    return QSizeF(paperX - 2 * double(printer.MINMARGINX), paperY - 2 * double(printer.MINMARGINY));
}

PrintFit ComputePrintFit(const QRectF &box, const QSizeF &printable)
{
    // Scale starts at PrintFit's default and is only ever lowered, by the axis that overflows
    // most; a zero-width or zero-height box skips its division.
    PrintFit fit;
    const double px = printable.width() - PrintFitBorder;
    const double py = printable.height() - PrintFitBorder;
    if (box.width() > px && box.width() > 0)
        fit.Scale = std::min(fit.Scale, px / box.width());
    if (box.height() > py && box.height() > 0)
        fit.Scale = std::min(fit.Scale, py / box.height());
    // Scaled about the origin, then centred with at least half the border on every side.
    const QRectF scaled(box.left() * fit.Scale, box.top() * fit.Scale, box.width() * fit.Scale,
                        box.height() * fit.Scale);
    // Centres the scaled box in the area less the border and shifts it by half the border: if the
    // scaled width equals px, Dx is PrintFitBorder / 2 minus the scaled left edge, so the left
    // edge lands at half the border.
    fit.Dx = (px - scaled.width()) / 2 + PrintFitBorder / 2 - scaled.left();
    fit.Dy = (py - scaled.height()) / 2 + PrintFitBorder / 2 - scaled.top();
    return fit;
}

void RemovePreviewPaperRectangles(engine::Document &document)
{
    // Deletes at most the first two figures in the draw order, fewer when the document holds
    // fewer; whatever stands first is removed.
    for (int i = 0; i < 2 && document.Figures().count() > 0; ++i)
        document.DeleteFigure(document.Figures().item(0));
}

int32_t PrintPage(int32_t printMode, int32_t category, int32_t page, PrintPageContext &context,
                  engine::Document &project)
{
    // An out-of-range category or a missing page document returns before the busy guard, so
    // neither the flag nor the cursor changes.
    if (!context.PageDocument || category < FirstPageCategory || category > LastPageCategory)
        return PrintResult::NoFigures;
    BusyGuard busy(context);
    engine::Document &copy = *context.PageDocument;
    const PageInfo printer = PrinterPageInfo(category);

    // An empty page still shows its paper in the preview and zooms to it before reporting that
    // nothing printed.
    if (!copyPage(category, page, printer, project, copy)) {
        showPaper(context, category);
        zoomExtents(context);
        return PrintResult::NoFigures;
    }

    // Extents are taken before the paper rectangles are added, so they measure only the page's
    // figures.
    const QSizeF printable = PrintableArea(printer);
    const QRectF extents = copy.Extents();
    showPaper(context, category);
    copy.Purge(QStringLiteral("ALL"));
    context.ExtentsViewSize = zoomExtents(context);
    // Any mode other than Print stops once the preview is built.
    if (printMode != PrintMode::Print)
        return PrintResult::Printed;

    // In the page copy y grows upward: extents.top() is the lowest point.
    const double x1 = extents.left(), x2 = extents.right();
    const double y1 = extents.top(), y2 = extents.bottom();
    // The size question comes first: a page that is too big is never asked about its alignment.
    if (x2 - x1 > printable.width() || y2 - y1 > printable.height()) {
        busy.question();
        const int32_t answer = askDocumentSize(category);
        busy.answered();
        if (answer == MsgResult::No)
            return PrintResult::SkipCategory;
        if (answer == MsgResult::Cancel)
            return PrintResult::CancelAll;
        // Any answer other than Yes, No or Cancel prints the page unscaled.
        if (answer == MsgResult::Yes) {
            // The paper rectangles come out before the selection so that the bounding box and the
            // transform cover only the page's figures; they are added back afterwards.
            RemovePreviewPaperRectangles(copy);
            engine::Selection scale(&copy, QStringLiteral("temp_scale"));
            scale.SelectAll();
            const PrintFit fit = ComputePrintFit(scale.GetBoundingBox(), printable);
            QTransform matrix;
            matrix.scale(fit.Scale, fit.Scale);
            // Scaled about the origin first and then moved, because the offsets from
            // ComputePrintFit are for the scaled box.
            scale.Transform(matrix);
            scale.Move(QPointF(0, 0), QPointF(fit.Dx, fit.Dy));
            scale.RemoveAll();
            AddPreviewPaperRectangles(copy, category, true);
            zoomExtents(context);
        }
    } else if (x1 < 0 || x2 > printable.width() || y1 < 0 || y2 > printable.height()) {
        busy.question();
        const int32_t answer = askPageAlignment(category);
        busy.answered();
        if (answer == MsgResult::Cancel)
            return PrintResult::CancelAll;
        if (answer == MsgResult::No)
            return PrintResult::SkipCategory;
    }

    // The whole printable area prints (a fitted drawing keeps its border inside it); the paper
    // rectangles never print.
    if (engine::Layer *paper = copy.Layers().FindName(PaperLayer))
        paper->setFrozen(true);
    printers::PrintJobRequest request;
    request.PrinterName = printer.PRINTERNAME.trimmed();
    request.Title = description(category) + QStringLiteral(" Page ") + QString::number(page);
    request.PaperCode = printer.PAPERINDEX;
    request.BinNumber = printer.PAPERBININDEX;
    // Any orientation other than 2 is sent as portrait.
    request.Orientation = printer.PAPERORIENTATION == 2 ? 2 : 1;
    request.MinMarginX = printer.MINMARGINX;
    request.MinMarginY = printer.MINMARGINY;
    const engine::Palette palette = ProgramEnginePalette();
    // The palette is local, so the pointer is good only for the print call below.
    request.Palette = &palette;
    printers::PrintJobResult job;
    const ErrorResult printed =
        printers::PrintDocumentWindow(copy, QRectF(QPointF(0, 0), printable), 1.0, request, &job);
    if (!job.Notes.isEmpty()) {
        LogLine(QString());
        LogLine(QStringLiteral("Print Page"));
        logNotes(job.Notes);
    }
    // The paper is shown again in the preview whether or not printing worked.
    thaw(copy, PaperLayer, false);
    if (!printed) {
        LogLine(QStringLiteral("  - ") + printed.ErrorText);
        // The arrow is pushed over the busy guard's wait cursor for the message and popped after
        // it.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        ShowMessage(QStringLiteral("The printer ") + request.PrinterName +
                        QStringLiteral(" can not be accessed. The document could not be printed."),
                    MsgFlags::Exclamation, QStringLiteral("Printer Error"));
        QGuiApplication::restoreOverrideCursor();
        return PrintResult::PrinterError;
    }
    // The job id is kept only when printing succeeded.
    context.LastJobId = job.JobId;
    return PrintResult::Printed;
}

int32_t PrintSelectedPages(PrintPageContext &context, engine::Document &project)
{
    // Holds the last page's result, or Printed when no page is ticked.
    int32_t result = PrintResult::Printed;
    context.CancelRequested = false;
    for (int32_t category = FirstPageCategory; category <= LastPageCategory; ++category) {
        // Each of bits 1 to 31 ticks one page of the category; the table is indexed by category
        // number.
        const int32_t bits = DocumentPageInfo()[size_t(category)].PAGESELECTIONBITS;
        for (int32_t page = 1; page <= 31; ++page) {
            if (!EXAMINEBIT(bits, page))
                continue;
            // Pages that print nothing or meet a printer error do not stop the run; SkipCategory
            // moves on to the next category.
            result = PrintPage(PrintMode::Print, category, page, context, project);
            // A Cancel of the dialog between pages ends the run.
            QCoreApplication::processEvents();
            if (context.CancelRequested)
                result = PrintResult::CancelAll;
            if (result == PrintResult::CancelAll)
                return result;
            if (result == PrintResult::SkipCategory)
                break;
        }
    }
    return result;
}

int32_t ChoosePrinter(const QString &printerName, const QString &port, int32_t paperCode,
                      int32_t binNumber, int32_t orientation)
{
    // Returns 0 when no printer is installed or the dialog is dismissed, and -1 once the dialog is
    // accepted.
    if (printers::InstalledPrinterNames().isEmpty()) {
        ShowMessage(QStringLiteral("You do not have any printers installed on this computer."),
                    MsgFlags::Exclamation, QStringLiteral("No Printers Find"));
        return 0;
    }
    printers::CurrentPrinterState &current = printers::CurrentPrinter();
    // With no current printer, the first installed one is selected so the dialog has one to show.
    printers::TrackDefaultPrinter();
    if (current.DeviceName.isEmpty())
        printers::SelectCurrentPrinter(printers::InstalledPrinterNames().front());
    // Only when the named printer is installed and selected do the orientation, paper and bin
    // given take effect; a bin of 0 or less keeps the current bin.
    const int32_t index = printers::FindPrinterIndex(printerName);
    if (index >= 0 && printers::SelectCurrentPrinter(printers::InstalledPrinterNames()[index])) {
        current.Orientation = orientation == 2 ? 2 : 1;
        current.PaperSize = paperCode;
        if (binNumber > 0)
            current.PaperBin = binNumber;
    }
    // The port is not used; the dialog takes the current printer's port.
    Q_UNUSED(port);
    printers::PrinterSetupDialog dialog;
    dialog.PrinterName = current.DeviceName;
    dialog.Port = current.Port;
    dialog.PaperSize = current.PaperSize;
    dialog.PaperBin = current.PaperBin;
    dialog.Orientation = current.Orientation;
    dialog.Flags = 332;
    if (!dialog.ShowPrinter(QApplication::activeWindow()))
        return 0;
    // The dialog's choices become the current printer's settings; a different printer name is
    // selected first.
    if (dialog.PrinterName.compare(current.DeviceName, Qt::CaseInsensitive) != 0)
        printers::SelectCurrentPrinter(dialog.PrinterName);
    current.Orientation = dialog.Orientation;
    current.PaperSize = dialog.PaperSize;
    current.PaperBin = dialog.PaperBin;
    return -1;
}

void SetPrinterPageInfo(int32_t category, const PageInfo &info)
{
    // An out-of-range category is ignored; the printer port is not among the stored fields.
    if (category < FirstPageCategory || category > LastPageCategory)
        return;
    PrinterSettings &p = Settings().PrinterPageInfo[size_t(category)];
    p.PrinterName = info.PRINTERNAME;
    p.BinIndex = info.PAPERBININDEX;
    p.BinName = info.PAPERBINNAME;
    p.Orientation = info.PAPERORIENTATION;
    p.PaperIndex = info.PAPERINDEX;
    p.PaperName = info.PAPERNAME;
    p.PaperWidth = info.PAPERWIDTH;
    p.PaperHeight = info.PAPERHEIGHT;
    p.TopMargin = info.TOPMARGIN;
    p.BottomMargin = info.BOTTOMMARGIN;
    p.LeftMargin = info.LEFTMARGIN;
    p.RightMargin = info.RIGHTMARGIN;
    p.MinimumMarginX = info.MINMARGINX;
    p.MinimumMarginY = info.MINMARGINY;
}

void StorePrinterPaper(int32_t category, const printers::PrinterPaperInfo &paper)
{
    // Starts from the stored page info so fields not set below keep their values; every margin is
    // reset to the paper's minimum, and the port set here is not stored by SetPrinterPageInfo.
    PageInfo info = PrinterPageInfo(category);
    info.PRINTERNAME = paper.DeviceName.trimmed();
    info.PRINTERPORT = paper.Port.trimmed();
    info.PAPERORIENTATION = paper.Orientation;
    info.PAPERNAME = paper.PaperName.trimmed();
    info.PAPERINDEX = paper.PaperCode;
    info.PAPERBININDEX = paper.BinNumber;
    info.PAPERBINNAME = paper.BinName.trimmed();
    info.PAPERWIDTH = float(paper.Width);
    info.PAPERHEIGHT = float(paper.Height);
    info.MINMARGINX = float(paper.MinMarginX);
    info.MINMARGINY = float(paper.MinMarginY);
    info.LEFTMARGIN = info.RIGHTMARGIN = info.MINMARGINX;
    info.TOPMARGIN = info.BOTTOMMARGIN = info.MINMARGINY;
    SetPrinterPageInfo(category, info);
}
