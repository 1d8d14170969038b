// The Paper Selection dialog and its sample drawing.
#include "output/frmpaperselection.h"

#include "core/colortable.h"
#include "core/messagebox.h"
#include "document/pageinfo.h"
#include "document/projectinfo.h"
#include "output/printing.h"
#include "platform/helper/klvdll.h"
#include "platform/printers/printers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace {

// Table slot that holds a user-defined paper: SetCustomPaperInfo and MarginBoxLeft write sizes and
// margins into it, and SizeBoxLeft falls back to it when a typed size matches no table entry.
constexpr int32_t CustomPaper = 40;
// Only slots 0 and 2 of txtMargin and lblScale are created, so every access to the margin boxes
// goes through these two names.
constexpr int VerticalBox = 0;
constexpr int HorizontalBox = 2;

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int roundHalfAway(double value)
{
    return int(std::lround(value));
}

// Rounds to two decimals, for example 8.267 becomes 826.7, then 827, then 8.27.
double round2(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// Shortest decimal text of a value (no trailing zeros).
QString decimalText(double value)
{
    // With 'g' and 7 significant digits no trailing zeros are printed, so 8.5 gives "8.5" and 11.0
    // gives "11".
    return QString::number(value, 'g', 7);
}

// The label is parented to the frame or dialog, which owns and deletes it.
QLabel *makeLabel(QWidget *parent, const QString &text, int x, int y, int w = 90, int h = 20)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(x, y, w, h);
    return label;
}

} // namespace

// Worked case: an 8.5 x 11 inch portrait page with 1-inch margins and units 0 gives "6.5 inches"
// by "9 inches". In a 360 x 450 box the sizes become 359 x 449. The ratio is 11/8.5 = 1.294, and
// 359 * 1.294 = 464.6 is more than 449, so the height limits: DrawnHeight is 449 and DrawnWidth is
// round(346.95) = 347.
PageExampleGeometry ComputePageExample(int left, int top, int width, int height, double pageWidth,
                                       double pageHeight, int32_t measurementType,
                                       double marginLeft, double marginRight, double marginTop,
                                       double marginBottom, int32_t orientation)
{
    PageExampleGeometry g;
    // Landscape swaps only the page sides. The margins are taken as already oriented, because
    // OrientationClicked swaps them in Sources.
    if (orientation == 2)
        std::swap(pageWidth, pageHeight);
    const double workW = pageWidth - marginLeft - marginRight;
    const double workH = pageHeight - marginTop - marginBottom;
    // Units 1 turn the inch work size into whole millimetres, for example 6.5 * 25.4 = 165.1,
    // which shows as "165 mm".
    if (measurementType == 1) {
        g.WidthText = QString::number(roundHalfAway(workW * 25.4)) + QStringLiteral(" mm");
        g.HeightText = QString::number(roundHalfAway(workH * 25.4)) + QStringLiteral(" mm");
    } else {
        g.WidthText = decimalText(round2(workW)) + QStringLiteral(" inches");
        g.HeightText = decimalText(round2(workH)) + QStringLiteral(" inches");
    }
    // An odd size gives a true centre pixel: 360 becomes 359, and width / 2 = 179 pixels lie on
    // each side of the centre.
    if (width % 2 == 0)
        width -= 1;
    if (height % 2 == 0)
        height -= 1;
    // For a degenerate page or box only the two texts are filled and the drawn sizes and
    // rectangles keep their defaults, so the ratio never divides by zero.
    if (pageWidth <= 0 || pageHeight <= 0 || width <= 0 || height <= 0)
        return g;
    const double ratio = pageHeight / pageWidth;
    // If the box is taller than the page scaled to the full box width, the width limits and the
    // height follows from the ratio; otherwise the height limits.
    if (height > width * ratio) {
        g.DrawnWidth = width;
        g.DrawnHeight = roundHalfAway(width * ratio);
    } else {
        g.DrawnHeight = height;
        g.DrawnWidth = roundHalfAway(height / ratio);
    }
    g.CenterX = left + width / 2;
    g.CenterY = top + height / 2;
    // The rectangle spans the centre plus or minus half the drawn size, and its end corner is
    // pulled in by 2 pixels.
    g.Page = QRect(QPoint(g.CenterX - g.DrawnWidth / 2, g.CenterY - g.DrawnHeight / 2),
                   QPoint(g.CenterX + g.DrawnWidth / 2 - 2, g.CenterY + g.DrawnHeight / 2 - 2));
    // Margins use the same pixels per inch as the page: 347 pixels across 8.5 inches make a 1-inch
    // margin round(40.8) = 41 pixels.
    const int ml = roundHalfAway(g.DrawnWidth * marginLeft / pageWidth);
    const int mr = roundHalfAway(g.DrawnWidth * marginRight / pageWidth);
    const int mt = roundHalfAway(g.DrawnHeight * marginTop / pageHeight);
    const int mb = roundHalfAway(g.DrawnHeight * marginBottom / pageHeight);
    g.Margin = QRect(QPoint(g.Page.left() + ml, g.Page.top() + mt),
                     QPoint(g.Page.right() - mr, g.Page.bottom() - mb));
    return g;
}

// Returns true when the key may go into a size or margin box. Units 1 accept only digits and
// backspace. Other units also accept one dot and at most two decimals. The values are capped at
// 9999 and 99.99, which matches the box lengths set in SetPaperUnits.
bool FilterNumberKey(const QString &text, int selectionStart, int selectionLength, int caret,
                     QChar key, int32_t units)
{
    const bool backspace = key == QLatin1Char('\b');
    const bool dot = key == QLatin1Char('.');
    if (!key.isDigit() && !backspace && !(dot && units != 1))
        return false;
    // Typing over a selection first removes it, and the caret moves to where the selection began,
    // so the decimal check sees the text as it will be.
    QString rest = text;
    if (selectionLength > 0 && selectionStart >= 0 && selectionStart < text.size()) {
        rest.remove(selectionStart, selectionLength);
        caret = selectionStart;
    }
    const int dotAt = rest.indexOf(QLatin1Char('.'));
    // A dot is accepted only when the remaining text has none.
    if (dot)
        return dotAt < 0;
    if (backspace)
        return true;
    // The caret sits two or more places after the dot, so the key would be a third decimal: with
    // "12.34" and the caret at 5, 5 - 3 = 2 and the key is refused.
    if (dotAt >= 0 && caret - (dotAt + 1) >= 2)
        return false;
    // The candidate value appends the key at the end of the remaining text, whatever the caret
    // position: "12" with the key 5 is checked as 125.
    const double value = QString(rest + key).toDouble();
    return value <= (units == 1 ? 9999.0 : 99.99);
}

// The frames start disabled and Setup enables them. The enabled state of frames 0 and 3 also works
// as the guard that makes PaperSourceClicked and OrientationClicked ignore toggles raised by code.
frmPaperSelection::frmPaperSelection(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Paper Selection"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 9));
    setFixedSize(758, 501);

    // Frames 0 to 4 one below the other (22 pixels apart), frame 5 to their right.
    const int left = 20, top = 24, frameWidth = 343;
    const int heights[5] = {51, 166, 166, 51, 78};
    const char *captions[5] = {"Paper Source", "Generic Paper", "Printer Paper", "Orientation",
                               "Margins"};
    int y = top;
    // Six frames are built. Only the first five get a caption and a place in the left column;
    // frame 5 is placed after the loop from frame 4's bottom.
    for (int i = 0; i < 6; ++i) {
        auto *frame = new QFrame(this);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setObjectName(QStringLiteral("picFrame%1").arg(i));
        picFrame.append(frame);
        if (i < 5) {
            const int h = heights[i];
            // Traced: frame 0 is at y 24, so the next y is 97; frame 1 is at 97, next 285. Frame 2
            // steps back 188 to 97, so it covers frame 1, and the y returns to 285. Frame 3 is at
            // 285, frame 4 at 358, and frame 4's bottom is 435.
            if (i == 2)
                y -= heights[1] + 22; // frames 1 and 2 share their place
            frame->setGeometry(left, y, frameWidth, h);
            y += h + 22;
            auto *caption = new QLabel(QString::fromLatin1(captions[i]), this);
            caption->setObjectName(QStringLiteral("lblFrameCaptions%1").arg(i));
            // The caption sits 10 pixels above the frame's top edge. Its filled background,
            // coloured later from ColorTableColor(0), covers the border line behind the text.
            caption->setGeometry(left + 10, frame->y() - 10, 100, 21);
            caption->setAutoFillBackground(true);
            lblFrameCaptions.append(caption);
            frame->setEnabled(false);
        }
    }
    const int frameBottom = picFrame[4]->geometry().bottom();
    // Frame 5 starts 13 pixels right of the column at x 376 and is 435 - 24 + 1 = 412 pixels tall,
    // matching the column.
    picFrame[5]->setGeometry(left + frameWidth + 13, top, 372, frameBottom - top + 1);

    ctoptPaperSource = {new QRadioButton(QStringLiteral("Generic"), picFrame[0]),
                        new QRadioButton(QStringLiteral("Printer"), picFrame[0])};
    ctoptPaperSource[0]->setGeometry(30, 18, 120, 22);
    ctoptPaperSource[1]->setGeometry(180, 18, 120, 22);

    makeLabel(picFrame[1], QStringLiteral("Paper Name:"), 14, 24);
    ctCombo2 = new QComboBox(picFrame[1]);
    ctCombo2->setObjectName(QStringLiteral("ctCombo2"));
    ctCombo2->setGeometry(110, 22, 200, 24);
    makeLabel(picFrame[1], QStringLiteral("Paper Dimension:"), 14, 70, 200);
    txtPaperSize = {new QLineEdit(picFrame[1]), new QLineEdit(picFrame[1])};
    txtPaperSize[0]->setGeometry(14, 94, 80, 24);
    makeLabel(picFrame[1], QStringLiteral("X"), 102, 96, 14);
    txtPaperSize[1]->setGeometry(120, 94, 80, 24);
    makeLabel(picFrame[1], QStringLiteral("Width"), 14, 120, 80);
    makeLabel(picFrame[1], QStringLiteral("Height"), 120, 120, 80);
    lblPaperSizeScale = makeLabel(picFrame[1], QString(), 210, 96, 100);

    const char *infoCaptions[5] = {"Printer:", "Port:", "Paper:", "Size:", "Bin:"};
    // The info labels go into the sparse slots 0, 1, 6, 7 and 9, the same slots
    // ShowPrinterPaperInfo reads; the other slots of lblPrinterInfo stay null.
    const int infoIndex[5] = {0, 1, 6, 7, 9};
    for (int i = 0; i < 5; ++i) {
        makeLabel(picFrame[2], QString::fromLatin1(infoCaptions[i]), 14, 16 + i * 22, 60);
        QLabel *value = makeLabel(picFrame[2], QString(), 76, 16 + i * 22, 260);
        value->setObjectName(QStringLiteral("lblPrinterInfo%1").arg(infoIndex[i]));
        lblPrinterInfo[infoIndex[i]] = value;
    }
    ctcmdBrowsePrinters = new QPushButton(QStringLiteral("Browse Printers..."), picFrame[2]);
    ctcmdBrowsePrinters->setGeometry(14, 128, 150, 28);

    // The options sit at 1 and 2, so an orientation value (2 landscape, else portrait) indexes
    // them directly; slot 0 is never created.
    ctOptOrientation[1] = new QRadioButton(QStringLiteral("Portrait"), picFrame[3]);
    ctOptOrientation[2] = new QRadioButton(QStringLiteral("Landscape"), picFrame[3]);
    ctOptOrientation[1]->setGeometry(30, 18, 120, 22);
    ctOptOrientation[2]->setGeometry(180, 18, 120, 22);

    makeLabel(picFrame[4], QStringLiteral("Vertical:"), 14, 16, 70);
    makeLabel(picFrame[4], QStringLiteral("Horizontal:"), 14, 44, 70);
    txtMargin[VerticalBox] = new QLineEdit(QStringLiteral("0"), picFrame[4]);
    txtMargin[HorizontalBox] = new QLineEdit(QStringLiteral("0"), picFrame[4]);
    txtMargin[VerticalBox]->setGeometry(90, 14, 80, 24);
    txtMargin[HorizontalBox]->setGeometry(90, 42, 80, 24);
    lblScale[0] = makeLabel(picFrame[4], QString(), 178, 16, 100);
    lblScale[2] = makeLabel(picFrame[4], QString(), 178, 44, 100);

    picPaperSample = new QLabel(picFrame[5]);
    picPaperSample->setObjectName(QStringLiteral("picPaperSample"));
    picPaperSample->setGeometry(6, 6, picFrame[5]->width() - 12, picFrame[5]->height() - 12);

    Command1 = {new QPushButton(QStringLiteral("Ok"), this),
                new QPushButton(QStringLiteral("Cancel"), this)};
    const int bw = 100, bh = 30;
    // (758 - 225) / 2 = 266, so Ok is at x 266 and Cancel at 386, with 20 pixels between them.
    const int okLeft = (width() - bw - bw - 25) / 2;
    Command1[0]->setGeometry(okLeft, height() - 14 - bh, bw, bh);
    Command1[1]->setGeometry(okLeft + bw + 20, height() - 14 - bh, bw, bh);
    // Neither button becomes the default for Enter; eventFilter uses Enter to move focus between
    // the fields.
    Command1[0]->setAutoDefault(false);
    Command1[1]->setAutoDefault(false);

    const QColor panel = ColorTableColor(0);
    for (QLabel *caption : lblFrameCaptions) {
        QPalette p = caption->palette();
        p.setColor(QPalette::Window, panel);
        caption->setPalette(p);
    }
    QPalette buttonText = ctcmdBrowsePrinters->palette();
    SetEnabledTextColor(buttonText, QPalette::ButtonText, ColorTableColor(12));
    ctcmdBrowsePrinters->setPalette(buttonText);

    // The combo is filled before its index signal is connected, so filling it does not reach
    // PaperListChanged.
    FillComboBoxWithPageSizes(ctCombo2);
    for (int i = 0; i < 2; ++i) {
        // toggled fires for the option turned off and for the one turned on; only the checked one
        // acts.
        connect(ctoptPaperSource[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                PaperSourceClicked(i);
        });
    }
    for (int i : {1, 2}) {
        connect(ctOptOrientation[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OrientationClicked(i);
        });
    }
    connect(ctCombo2, &QComboBox::currentIndexChanged, this, &frmPaperSelection::PaperListChanged);
    connect(ctcmdBrowsePrinters, &QPushButton::clicked, this, &frmPaperSelection::BrowsePrinters);
    // The boxes commit their values on focus-out. The boxes, the combo and the orientation options
    // all take part in Enter navigation and key filtering in eventFilter.
    for (QLineEdit *box : {txtPaperSize[0], txtPaperSize[1], txtMargin[0], txtMargin[2]})
        box->installEventFilter(this);
    ctCombo2->installEventFilter(this);
    for (QRadioButton *option : ctOptOrientation)
        option->installEventFilter(this);
    connect(Command1[0], &QPushButton::clicked, this, [this] {
        // A box left by pressing Ok is taken first, as leaving it would.
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        PRV_Canceled = false;
        // SetReturnInfo copies the source in view. PRV_Canceled is set false only here; every
        // other way out sets it true.
        SetReturnInfo(CurrentPaperSource);
        done(QDialog::Accepted);
    });
    connect(Command1[1], &QPushButton::clicked, this, [this] {
        PRV_Canceled = true;
        done(QDialog::Rejected);
    });
}

frmPaperSelection::~frmPaperSelection() = default;

// Millimetre boxes allow 4 characters (up to 9999) and inch boxes 5 (up to 99.99), matching the
// caps in FilterNumberKey.
void frmPaperSelection::SetPaperUnits(int32_t units)
{
    const QString text = units == 1 ? QStringLiteral("Millimeters") : QStringLiteral("Inches");
    const int length = units == 1 ? 4 : 5;
    lblPaperSizeScale->setText(text);
    lblScale[0]->setText(text);
    lblScale[2]->setText(text);
    for (QLineEdit *box : {txtPaperSize[0], txtPaperSize[1], txtMargin[0], txtMargin[2]})
        box->setMaxLength(length);
}

// An empty printer name means the generic source. Sources[1] is then filled from a usable printer,
// so the Printer option has values to show. Otherwise Sources[0] is reset to table slot 0 with
// half-inch margins. The frames stay disabled while the options are checked, so their toggled
// handlers return early.
void frmPaperSelection::Setup(int32_t measurement_scale, const QString &printer_name,
                              const QString &printer_port, const QString &paper_name,
                              int32_t paper_index, int32_t paper_binindex,
                              const QString &paper_binname, double paper_width, double paper_height,
                              int32_t paper_orientation, const std::array<float, 4> &paper_margins,
                              double min_marginx, double min_marginy, int32_t load_marginstype)
{
    PaperUnits = measurement_scale;
    SetPaperUnits(PaperUnits);
    const QString printer = printer_name.trimmed();
    // Any orientation other than 2 is treated as portrait.
    const int32_t orientation = paper_orientation == 2 ? 2 : 1;
    ctOptOrientation[orientation]->setChecked(true);

    if (printer.isEmpty()) {
        ctoptPaperSource[0]->setChecked(true);
        CurrentPaperSource = 0;
        printers::PrinterPaperInfo usable;
        printers::FindUsablePrinter(usable);
        PaperSourceValues &s1 = Sources[1];
        s1.PrinterName = usable.DeviceName;
        s1.PrinterPort = usable.Port;
        s1.Orientation = usable.Orientation;
        s1.PaperName = usable.PaperName;
        s1.PaperIndex = usable.PaperCode;
        s1.PaperBinNumber = usable.BinNumber;
        s1.BinName = usable.BinName;
        s1.Width = float(usable.Width);
        s1.Height = float(usable.Height);
        s1.MinMarginX = float(usable.MinMarginX);
        s1.MinMarginY = float(usable.MinMarginY);
        // Margins are ordered top, bottom, left, right. The printer's margins start at its
        // minimums: top and bottom from Y, left and right from X.
        s1.Margins = {s1.MinMarginY, s1.MinMarginY, s1.MinMarginX, s1.MinMarginX};
        ShowPrinterPaperInfo();
        // The caller's custom size and margins go into the custom table slot before
        // LoadGenericPaper reads it. Indices 2 and 3 are passed as left and right, 0 and 1 as top
        // and bottom.
        if (paper_index == CustomPaper)
            SetCustomPaperInfo(paper_width, paper_height, paper_margins[2], paper_margins[3],
                               paper_margins[0], paper_margins[1]);
        LoadGenericPaper(paper_index, load_marginstype, paper_margins);
    } else {
        ctoptPaperSource[1]->setChecked(true);
        CurrentPaperSource = 1;
        PaperSourceValues &s1 = Sources[1];
        s1.PrinterName = printer;
        s1.PrinterPort = printer_port.trimmed();
        s1.PaperBinNumber = paper_binindex;
        s1.BinName = paper_binname;
        PaperSourceValues &s0 = Sources[0];
        s0 = PaperSourceValues();
        s0.PaperIndex = 0;
        s0.PaperName = GETPAPERINFONAME(0);
        s0.Width = float(GETPAPERINFOWIDTH(0, 1));
        s0.Height = float(GETPAPERINFOHEIGHT(0, 1));
        s0.Orientation = 1;
        s0.Margins = {0.5f, 0.5f, 0.5f, 0.5f};
    }
    // The caller's values then overwrite the current source, including the name and size just
    // loaded for the generic source.
    PaperSourceValues &current = Sources[size_t(CurrentPaperSource)];
    current.PaperName = paper_name.trimmed();
    current.PaperIndex = paper_index;
    current.Width = float(paper_width);
    current.Height = float(paper_height);
    current.Orientation = orientation;
    current.Margins = paper_margins;
    current.MinMarginX = float(min_marginx);
    current.MinMarginY = float(min_marginy);

    for (int i = 0; i < 5; ++i)
        picFrame[i]->setEnabled(true);
    // It runs after the frames are enabled, so it shows the right panel, margins, orientation and
    // sample.
    PaperSourceClicked(CurrentPaperSource);
    ShowPaperSize();
    // SelectListPaper blocks PaperListChanged here, so the margins just loaded are not replaced
    // with table margins.
    SelectListPaper(GETPAPERINFONAME(Sources[0].PaperIndex));
    ShowPrinterPaperInfo();
    EnablePaperSourceOptions();
}

// m_listTag makes PaperListChanged ignore this change made by code. An unknown name yields -1,
// which clears the selection, and PaperListChanged also skips index -1.
void frmPaperSelection::SelectListPaper(const QString &name)
{
    m_listTag = true;
    const bool enabled = ctCombo2->isEnabled();
    ctCombo2->setEnabled(false);
    ctCombo2->setCurrentIndex(GetListBoxIndexFromPaperName(ctCombo2, name));
    ctCombo2->setEnabled(enabled);
    m_listTag = false;
}

// Always shows the generic source's size: millimetres as whole numbers, inches as the shortest
// decimal.
void frmPaperSelection::ShowPaperSize()
{
    const PaperSourceValues &s = Sources[0];
    for (int i = 0; i < 2; ++i) {
        const double inches = i == 0 ? s.Width : s.Height;
        txtPaperSize[i]->setText(PaperUnits == 1
                                     ? QString::number(roundHalfAway(INCHESTOMILLIMETERS(inches)))
                                     : decimalText(inches));
    }
}

// Without a printer name both the printer and paper labels show "<None>"; the size label is always
// filled.
void frmPaperSelection::ShowPrinterPaperInfo()
{
    const PaperSourceValues &s = Sources[1];
    const QString none = QStringLiteral("<None>");
    const bool named = !s.PrinterName.trimmed().isEmpty();
    lblPrinterInfo[0]->setText(named ? s.PrinterName : none);
    lblPrinterInfo[1]->setText(s.PrinterPort.trimmed().isEmpty() ? none : s.PrinterPort);
    lblPrinterInfo[6]->setText(named && !s.PaperName.trimmed().isEmpty() ? s.PaperName : none);
    lblPrinterInfo[9]->setText(s.BinName.trimmed().isEmpty() ? none : s.BinName);
    if (PaperUnits == 1)
        lblPrinterInfo[7]->setText(
            decimalText(round2(INCHESTOMILLIMETERS(s.Width))) + QStringLiteral(" x ") +
            decimalText(round2(INCHESTOMILLIMETERS(s.Height))) + QStringLiteral(" mm's"));
    else
        lblPrinterInfo[7]->setText(decimalText(round2(s.Width)) + QStringLiteral(" x ") +
                                   decimalText(round2(s.Height)) + QStringLiteral(" Inches"));
}

// The vertical box shows the top margin and the horizontal box the left margin. Each is then
// clamped, which can rewrite the text just set.
void frmPaperSelection::ShowMargins(int32_t source)
{
    const PaperSourceValues &s = Sources[size_t(source)];
    auto shown = [this](double inches) {
        return PaperUnits == 1 ? decimalText(round2(INCHESTOMILLIMETERS(inches)))
                               : decimalText(inches);
    };
    txtMargin[VerticalBox]->setText(shown(s.Margins[0]));
    LimitPaperMargin(source, VerticalBox);
    txtMargin[HorizontalBox]->setText(shown(s.Margins[2]));
    LimitPaperMargin(source, HorizontalBox);
}

// Clamps the box text to between the printer's minimum margin and one third of the oriented side.
// For an 8.5 x 11 inch portrait page, a horizontal entry of 5 becomes 8.5 / 3, shown as "2.83".
// The result is written back as whole millimetres or two-decimal inches; Sources is not changed.
void frmPaperSelection::LimitPaperMargin(int32_t source, int box)
{
    const PaperSourceValues &s = Sources[size_t(source)];
    // The limit follows the paper as it is turned: the horizontal margin runs across the
    // oriented width.
    const bool landscape = s.Orientation == 2;
    const double orientedWidth = landscape ? s.Height : s.Width;
    const double orientedHeight = landscape ? s.Width : s.Height;
    double upper = (box == HorizontalBox ? orientedWidth : orientedHeight) / 3.0;
    double lower = box == HorizontalBox ? s.MinMarginX : s.MinMarginY;
    if (PaperUnits == 1) {
        upper = INCHESTOMILLIMETERS(upper);
        lower = INCHESTOMILLIMETERS(lower);
    }
    QLineEdit *edit = txtMargin[box];
    double value = edit->text().toDouble();
    if (value == 0)
        edit->setText(QStringLiteral("0"));
    auto format = [this](double v) {
        return PaperUnits == 1 ? QString::number(roundHalfAway(v)) : QString::number(v, 'f', 2);
    };
    if (value < lower)
        edit->setText(format(lower));
    else if (value > upper)
        edit->setText(format(upper));
    else
        edit->setText(format(value));
}

// Converts box text back to inches, the unit Sources holds. Text that is not a number reads as 0.
double frmPaperSelection::boxValue(const QLineEdit *box) const
{
    const double value = box->text().toDouble();
    return PaperUnits == 1 ? MILLIMETERSTOINCHES(value) : value;
}

// Both boxes are clamped even when not storing. When storing, the vertical value goes to top and
// bottom and the horizontal value to left and right, so stored margins are always symmetric.
void frmPaperSelection::StorePaperMargins(int32_t source, bool store)
{
    LimitPaperMargin(source, HorizontalBox);
    LimitPaperMargin(source, VerticalBox);
    if (!store)
        return;
    PaperSourceValues &s = Sources[size_t(source)];
    const float horizontal = float(boxValue(txtMargin[HorizontalBox]));
    const float vertical = float(boxValue(txtMargin[VerticalBox]));
    s.Margins = {vertical, vertical, horizontal, horizontal};
}

// Loads table margins in the Margins order top, bottom, left, right.
void frmPaperSelection::LoadTableMargins(int32_t paper_index)
{
    Sources[0].Margins = {
        float(GETPAPERINFOTOPMARGIN(paper_index)), float(GETPAPERINFOBOTTOMMARGIN(paper_index)),
        float(GETPAPERINFOLEFTMARGIN(paper_index)), float(GETPAPERINFORIGHTMARGIN(paper_index))};
}

void frmPaperSelection::CopyMargins(int32_t source, const std::array<float, 4> &margins)
{
    Sources[size_t(source)].Margins = margins;
}

// margin_type 1 loads table margins and 2 the caller's. Any other value, as SizeBoxLeft passes,
// leaves Sources[0] margins and box texts as they are. Every path then clamps and stores the box
// values against the new paper size.
void frmPaperSelection::LoadGenericPaper(int32_t paper_index, int32_t margin_type,
                                         const std::array<float, 4> &margins)
{
    PaperSourceValues &s = Sources[0];
    s.PaperName = GETPAPERINFONAME(paper_index);
    s.PaperIndex = paper_index;
    s.Width = float(GETPAPERINFOWIDTH(paper_index, 1));
    s.Height = float(GETPAPERINFOHEIGHT(paper_index, 1));
    ShowPaperSize();
    if (margin_type == 1) {
        LoadTableMargins(paper_index);
        ShowMargins(0);
    } else if (margin_type == 2) {
        CopyMargins(0, margins);
        ShowMargins(0);
    }
    StorePaperMargins(0, true);
    DrawPaperSample(0, true);
}

// With no installed printers, Browse is disabled and both source options are enabled only if
// Sources[1] already names a printer. Otherwise the first installed printer becomes current when
// none is, and everything is enabled.
void frmPaperSelection::EnablePaperSourceOptions()
{
    const QStringList installed = printers::InstalledPrinterNames();
    if (installed.isEmpty()) {
        ctcmdBrowsePrinters->setEnabled(false);
        const bool named = !Sources[1].PrinterName.trimmed().isEmpty();
        ctoptPaperSource[0]->setEnabled(named);
        ctoptPaperSource[1]->setEnabled(named);
        return;
    }
    if (printers::CurrentPrinter().DeviceName.isEmpty())
        printers::SelectCurrentPrinter(installed.front());
    ctcmdBrowsePrinters->setEnabled(true);
    ctoptPaperSource[0]->setEnabled(true);
    ctoptPaperSource[1]->setEnabled(true);
}

// Frame 0 is disabled until the end of Setup, so toggles during construction and Setup do nothing
// here.
void frmPaperSelection::PaperSourceClicked(int index)
{
    if (!picFrame[0]->isEnabled())
        return;
    picFrame[1]->setVisible(index == 0);
    lblFrameCaptions[1]->setVisible(index == 0);
    picFrame[2]->setVisible(index == 1);
    lblFrameCaptions[2]->setVisible(index == 1);
    CurrentPaperSource = index;
    ShowMargins(index);
    // In both branches frame 3 is disabled while the option is checked, so OrientationClicked
    // returns early. Showing another source then does not swap that source's stored margins.
    if (!picFrame[3]->isEnabled()) {
        ctOptOrientation[Sources[size_t(index)].Orientation == 2 ? 2 : 1]->setChecked(true);
    } else {
        // The frame is the guard against the option's own handler.
        picFrame[3]->setEnabled(false);
        ctOptOrientation[Sources[size_t(index)].Orientation == 2 ? 2 : 1]->setChecked(true);
    }
    picFrame[3]->setEnabled(true);
    DrawPaperSample(index, true);
}

// Turning the paper swaps top with left, bottom with right, the two minimum margins and the two
// box texts: a portrait top of 1 and left of 0.5 become a top of 0.5 and a left of 1. Width and
// Height stay unturned; the drawing and the clamping turn them by Orientation. toggled fires only
// on a real change, so one click swaps once.
void frmPaperSelection::OrientationClicked(int index)
{
    if (!picFrame[3]->isEnabled())
        return;
    PaperSourceValues &s = Sources[size_t(CurrentPaperSource)];
    s.Orientation = index;
    std::swap(s.Margins[2], s.Margins[0]); // left and top
    std::swap(s.Margins[3], s.Margins[1]); // right and bottom
    std::swap(s.MinMarginX, s.MinMarginY);
    const QString vertical = txtMargin[VerticalBox]->text();
    txtMargin[VerticalBox]->setText(txtMargin[HorizontalBox]->text());
    txtMargin[HorizontalBox]->setText(vertical);
    DrawPaperSample(CurrentPaperSource, true);
}

// A pick from the list loads that table entry's size and its table margins; the empty margin array
// is not used with type 1.
void frmPaperSelection::PaperListChanged()
{
    if (m_listTag || ctCombo2->currentIndex() < 0)
        return;
    LoadGenericPaper(GETPAPERINDEXFROMPAPERNAME(ctCombo2->currentText()), 1, {});
}

// Width and height are raised to at least 50 mm or 2 inches, and a table entry of that size is
// looked up (flag 1 millimetres, 0 inches). With no match, or the custom entry, the typed size
// goes into the custom slot in inches with the current margins. The reload keeps margins (type 0)
// and rewrites the size boxes through ShowPaperSize.
void frmPaperSelection::SizeBoxLeft()
{
    PaperSourceValues &s = Sources[0];
    double width = txtPaperSize[0]->text().toDouble();
    double height = txtPaperSize[1]->text().toDouble();
    const double least = PaperUnits == 1 ? 50 : 2;
    width = std::max(width, least);
    height = std::max(height, least);
    int32_t index = GETPAPERINDEXFROMPAPERSIZE(PaperUnits == 1 ? 1 : 0, width, height);
    if (index == -1 || index == CustomPaper) {
        index = CustomPaper;
        const double w = PaperUnits == 1 ? MILLIMETERSTOINCHES(width) : width;
        const double h = PaperUnits == 1 ? MILLIMETERSTOINCHES(height) : height;
        SetCustomPaperInfo(w, h, s.Margins[2], s.Margins[3], s.Margins[0], s.Margins[1]);
    }
    LoadGenericPaper(index, 0, s.Margins);
    SelectListPaper(s.PaperName);
}

// The clamped box is compared with the stored margin in the shown units. A stored value that is a
// fractional number of millimetres differs from the whole number shown, so leaving the box stores
// the rounded value. Both sides of the axis take it, and the sample is redrawn without its
// background.
void frmPaperSelection::MarginBoxLeft(int box)
{
    LimitPaperMargin(CurrentPaperSource, box);
    PaperSourceValues &s = Sources[size_t(CurrentPaperSource)];
    float &first = box == VerticalBox ? s.Margins[0] : s.Margins[2];
    float &second = box == VerticalBox ? s.Margins[1] : s.Margins[3];
    const double shown = txtMargin[box]->text().toDouble();
    const double stored = PaperUnits == 1 ? INCHESTOMILLIMETERS(first) : first;
    if (std::abs(shown - stored) > 1e-6) {
        first = second = float(boxValue(txtMargin[box]));
        DrawPaperSample(CurrentPaperSource, false);
    }
    // Margins of custom generic paper are also kept in the custom table slot, where later reloads
    // read them.
    if (CurrentPaperSource == 0 && s.PaperIndex == CustomPaper) {
        SETPAPERINFOLEFTMARGIN(CustomPaper, s.Margins[2]);
        SETPAPERINFORIGHTMARGIN(CustomPaper, s.Margins[3]);
        SETPAPERINFOTOPMARGIN(CustomPaper, s.Margins[0]);
        SETPAPERINFOBOTTOMMARGIN(CustomPaper, s.Margins[1]);
    }
}

// The dialog is disabled while the printer chooser runs. A nonzero result from ChoosePrinter means
// a printer was chosen; a nonzero result from ReadPrinterPaper means reading it failed. On success
// the margins reset to the printer's minimums.
void frmPaperSelection::BrowsePrinters()
{
    setEnabled(false);
    PaperSourceValues &s = Sources[1];
    if (ChoosePrinter(s.PrinterName, s.PrinterPort, s.PaperIndex, s.PaperBinNumber,
                      s.Orientation) != 0) {
        QApplication::processEvents();
        printers::PrinterPaperInfo paper;
        if (printers::ReadPrinterPaper(paper) != 0) {
            ShowMessage(QStringLiteral("The printer cannot be accessed."), MsgFlags::Exclamation,
                        QStringLiteral("Printer Error"));
        } else {
            s.PrinterName = paper.DeviceName;
            s.PrinterPort = paper.Port;
            s.Orientation = paper.Orientation;
            s.PaperName = paper.PaperName;
            s.PaperIndex = paper.PaperCode;
            s.PaperBinNumber = paper.BinNumber;
            s.BinName = paper.BinName;
            s.Width = float(paper.Width);
            s.Height = float(paper.Height);
            s.MinMarginX = float(paper.MinMarginX);
            s.MinMarginY = float(paper.MinMarginY);
            s.Margins = {s.MinMarginY, s.MinMarginY, s.MinMarginX, s.MinMarginX};
            DrawPaperSample(CurrentPaperSource, true);
            // Frame 3 is disabled while the printer's orientation is checked, so the margins just
            // set are not swapped.
            picFrame[3]->setEnabled(false);
            ctOptOrientation[s.Orientation == 2 ? 2 : 1]->setChecked(true);
            picFrame[3]->setEnabled(true);
            auto shown = [this](double inches) {
                const double v = PaperUnits == 1 ? INCHESTOMILLIMETERS(inches) : inches;
                // Rounding at nine decimals removes the noise left by the float-to-double
                // conversion before the shortest text is made.
                return decimalText(std::round(v * 1e9) / 1e9);
            };
            txtMargin[HorizontalBox]->setText(shown(s.MinMarginX));
            txtMargin[VerticalBox]->setText(shown(s.MinMarginY));
            ShowPrinterPaperInfo();
        }
    }
    setEnabled(true);
}

// A label size change reallocates the image and forces a full background, so the new image never
// shows stale pixels. Otherwise a false flag keeps the old background and shadow and paints the
// page over them. The margins are passed as left, right, top, bottom from slots 2, 3, 0, 1.
void frmPaperSelection::DrawPaperSample(int32_t source, bool update_background)
{
    const PaperSourceValues &s = Sources[size_t(source)];
    if (SampleImage.size() != picPaperSample->size()) {
        SampleImage = QImage(picPaperSample->size(), QImage::Format_RGB32);
        update_background = true;
    }
    DrawPageExample(SampleImage, 0, 0, picPaperSample->width(), picPaperSample->height(), s.Width,
                    s.Height, PaperUnits, true, s.Margins[2], s.Margins[3], s.Margins[0],
                    s.Margins[1], s.Orientation, Qt::white, Qt::black, 2, Qt::black,
                    update_background);
    picPaperSample->setPixmap(QPixmap::fromImage(SampleImage));
}

// The shadow is painted offset by shadow_size only with a fresh background. The page is filled,
// and four centred lines start two line heights above the centre, with 5 extra pixels after the
// first. The margin outline is shrunk by one pixel so the pen stays inside Margin.
void frmPaperSelection::DrawPageExample(QImage &picbox, int workareapixels_left,
                                        int workareapixels_top, int workareapixels_width,
                                        int workareapixels_height, double pagewidth_inches,
                                        double pageheight_inches, int32_t measurement_type,
                                        bool show_margin, double margin_left, double margin_right,
                                        double margin_top, double margin_bottom,
                                        int32_t orientation_type, const QColor &pageborder_color,
                                        const QColor &marginborder_color, int shadow_size,
                                        const QColor &shadow_color, bool update_background)
{
    const PageExampleGeometry g = ComputePageExample(
        workareapixels_left, workareapixels_top, workareapixels_width, workareapixels_height,
        pagewidth_inches, pageheight_inches, measurement_type, margin_left, margin_right,
        margin_top, margin_bottom, orientation_type);
    if (picbox.isNull())
        return;
    QPainter painter(&picbox);
    if (update_background) {
        picbox.fill(ColorTableColor(0));
        painter.fillRect(g.Page.translated(shadow_size, shadow_size), shadow_color);
    }
    painter.fillRect(g.Page, pageborder_color);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 128));
    const int lineHeight = painter.fontMetrics().height();
    int y = g.CenterY - 2 * lineHeight;
    const QString lines[4] = {QStringLiteral("(Work Area)"), g.WidthText, QStringLiteral("X"),
                              g.HeightText};
    for (int i = 0; i < 4; ++i) {
        const int w = painter.fontMetrics().horizontalAdvance(lines[i]);
        painter.drawText(g.CenterX - w / 2, y + painter.fontMetrics().ascent(), lines[i]);
        y += lineHeight + (i == 0 ? 5 : 0);
    }
    if (show_margin) {
        painter.setPen(marginborder_color);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(g.Margin.adjusted(0, 0, -1, -1));
    }
}

// Any source other than 1 returns the generic values with an empty printer name and port; Setup
// reads an empty printer name as the generic source.
void frmPaperSelection::SetReturnInfo(int32_t source_type)
{
    const PaperSourceValues &s = Sources[size_t(source_type == 1 ? 1 : 0)];
    PRV_ReturnPrinterName = source_type == 1 ? s.PrinterName : QString();
    PRV_ReturnPrinterPort = source_type == 1 ? s.PrinterPort : QString();
    PRV_ReturnPaperIndex = s.PaperIndex;
    PRV_ReturnPaperName = s.PaperName;
    PRV_ReturnPaperBinIndex = s.PaperBinNumber;
    PRV_ReturnPaperBinName = s.BinName;
    PRV_ReturnPaperWidth = s.Width;
    PRV_ReturnPaperHeight = s.Height;
    PRV_ReturnOrientation = s.Orientation;
    PRV_ReturnTopMargin = s.Margins[0];
    PRV_ReturnBottomMargin = s.Margins[1];
    PRV_ReturnLeftMargin = s.Margins[2];
    PRV_ReturnRightMargin = s.Margins[3];
    PRV_ReturnMinMarginX = s.MinMarginX;
    PRV_ReturnMinMarginY = s.MinMarginY;
}

// All sizes and margins written into the custom slot are in inches.
void frmPaperSelection::SetCustomPaperInfo(double new_width, double new_height, double margin_left,
                                           double margin_right, double margin_top,
                                           double margin_bottom)
{
    SETPAPERINFOWIDTH(CustomPaper, new_width);
    SETPAPERINFOHEIGHT(CustomPaper, new_height);
    SETPAPERINFOTOPMARGIN(CustomPaper, margin_top);
    SETPAPERINFOBOTTOMMARGIN(CustomPaper, margin_bottom);
    SETPAPERINFOLEFTMARGIN(CustomPaper, margin_left);
    SETPAPERINFORIGHTMARGIN(CustomPaper, margin_right);
}

// A filled combo is left alone. The upper bound is inclusive, and empty names are skipped, so a
// combo index need not equal a table slot; lookups therefore go by name.
void frmPaperSelection::FillComboBoxWithPageSizes(QComboBox *cmb)
{
    if (!cmb || cmb->count() > 0)
        return;
    for (int32_t slot = 0; slot <= GETUBPAPERINFOARRAY(); ++slot) {
        const QString name = GETPAPERINFONAME(slot);
        if (!name.isEmpty())
            cmb->addItem(name);
    }
}

// The match ignores case and surrounding spaces; returns -1 for no match or a null combo.
int32_t frmPaperSelection::GetListBoxIndexFromPaperName(const QComboBox *cmb,
                                                        const QString &paper_name)
{
    const QString wanted = paper_name.trimmed().toUpper();
    for (int i = 0; cmb && i < cmb->count(); ++i) {
        if (cmb->itemText(i).trimmed().toUpper() == wanted)
            return i;
    }
    return -1;
}

// FocusIn queues selectAll so it runs after the focus event is handled. FocusOut commits the box.
// Enter moves focus: width, height, checked orientation; combo, checked orientation; orientation,
// vertical margin; vertical, horizontal; horizontal, Ok. Handled moves are consumed. Other keys on
// a box go through FilterNumberKey, and refused keys are consumed.
bool frmPaperSelection::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (box && event->type() == QEvent::FocusIn) {
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (box && event->type() == QEvent::FocusOut) {
        if (box == txtPaperSize[0] || box == txtPaperSize[1])
            SizeBoxLeft();
        else
            MarginBoxLeft(box == txtMargin[VerticalBox] ? VerticalBox : HorizontalBox);
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        QRadioButton *orientation =
            ctOptOrientation[2]->isChecked() ? ctOptOrientation[2] : ctOptOrientation[1];
        if (enter) {
            QWidget *next = nullptr;
            if (watched == txtPaperSize[0])
                next = txtPaperSize[1];
            else if (watched == txtPaperSize[1] || watched == ctCombo2)
                next = orientation;
            else if (watched == txtMargin[VerticalBox] || watched == ctOptOrientation[1] ||
                     watched == ctOptOrientation[2])
                next = watched == txtMargin[VerticalBox] ? txtMargin[HorizontalBox]
                                                         : txtMargin[VerticalBox];
            else if (watched == txtMargin[HorizontalBox])
                next = Command1[0];
            if (next) {
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
        } else if (box) {
            const QString text = key->text();
            // Only backspace and single printable characters are filtered; arrows, Delete and
            // shortcuts pass through unchanged.
            if (key->key() == Qt::Key_Backspace || (text.size() == 1 && text[0].isPrint())) {
                const QChar ch = key->key() == Qt::Key_Backspace ? QLatin1Char('\b') : text[0];
                if (!FilterNumberKey(box->text(), box->selectionStart(), box->selectedText().size(),
                                     box->cursorPosition(), ch, PaperUnits))
                    return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The sample is drawn once the dialog is shown. Focus goes to the current source option, or to the
// checked orientation when that option is disabled.
void frmPaperSelection::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    DrawPaperSample(CurrentPaperSource, true);
    if (ctoptPaperSource[CurrentPaperSource]->isEnabled())
        ctoptPaperSource[CurrentPaperSource]->setFocus();
    else
        ctOptOrientation[Sources[size_t(CurrentPaperSource)].Orientation == 2 ? 2 : 1]->setFocus();
}

// Closing the window counts as Cancel, as does Escape, which goes through reject.
void frmPaperSelection::closeEvent(QCloseEvent *event)
{
    PRV_Canceled = true;
    QDialog::closeEvent(event);
}

void frmPaperSelection::reject()
{
    PRV_Canceled = true;
    QDialog::reject();
}

// An out-of-range category returns nothing without a dialog. Setup uses margin type 2, so the
// category's stored margins are shown instead of table margins. Cancel gives nullopt; otherwise
// the returned values are copied, and an empty printer name means generic paper.
std::optional<PaperChoice> ChoosePaperForCategory(int32_t category)
{
    if (category < FirstPageCategory || category > LastPageCategory)
        return std::nullopt;
    const PageInfo &info = DocumentPageInfo()[size_t(category)];
    frmPaperSelection dialog(QApplication::activeWindow());
    dialog.Setup(CurrentProjectInfo().MEASUREMENTSCALE, info.PRINTERNAME, info.PRINTERPORT,
                 info.PAPERNAME, info.PAPERINDEX, info.PAPERBININDEX, info.PAPERBINNAME,
                 info.PAPERWIDTH, info.PAPERHEIGHT, info.PAPERORIENTATION, info.margins(),
                 info.MINMARGINX, info.MINMARGINY, 2);
    dialog.exec();
    if (dialog.PRV_Canceled)
        return std::nullopt;
    PaperChoice choice;
    choice.PrinterName = dialog.PRV_ReturnPrinterName;
    choice.PrinterPort = dialog.PRV_ReturnPrinterPort;
    choice.PaperName = dialog.PRV_ReturnPaperName;
    choice.BinName = dialog.PRV_ReturnPaperBinName;
    choice.PaperIndex = dialog.PRV_ReturnPaperIndex;
    choice.BinIndex = dialog.PRV_ReturnPaperBinIndex;
    choice.Orientation = dialog.PRV_ReturnOrientation;
    choice.PaperWidth = dialog.PRV_ReturnPaperWidth;
    choice.PaperHeight = dialog.PRV_ReturnPaperHeight;
    choice.LeftMargin = dialog.PRV_ReturnLeftMargin;
    choice.RightMargin = dialog.PRV_ReturnRightMargin;
    choice.TopMargin = dialog.PRV_ReturnTopMargin;
    choice.BottomMargin = dialog.PRV_ReturnBottomMargin;
    choice.MinMarginX = dialog.PRV_ReturnMinMarginX;
    choice.MinMarginY = dialog.PRV_ReturnMinMarginY;
    return choice;
}
