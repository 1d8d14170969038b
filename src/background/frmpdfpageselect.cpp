// The PDF Page Selection dialog.
#include "background/frmpdfpageselect.h"

#include "core/activitylog.h"
#include "core/colortable.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/registry.h"
#include "core/settingsconvert.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>

namespace {

// This registry section holds the dialog's placement and its "Image DPI" value.
const QString Section = QStringLiteral("PDFPageSelect");

int twipsX()
{
    return std::max(1, Globals().TwipsPerPixelX);
}
// Converts twips to pixels, rounding to the nearest pixel. The divisor is at least 1, so 150 twips
// at 15 twips per pixel gives 10 pixels.
int px(int twips)
{
    return int(std::lround(double(twips) / twipsX()));
}

QColor colorOf(int32_t value)
{
    // The value holds red in its low byte, then green, then blue. A value of 0x0000FF gives pure
    // red.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void setBack(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    // Both the window and button roles are set, and auto-fill is on, so panels and buttons share
    // the same background colour.
    p.setColor(QPalette::Button, color);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

PdfPagePreview::PdfPagePreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picPDF"));
    setAutoFillBackground(true);
    setBack(this, Qt::white);
}

void PdfPagePreview::SetPicture(const QImage &image, const QPoint &offset)
{
    m_image = image;
    m_offset = offset;
    update();
}

void PdfPagePreview::Clear()
{
    m_image = QImage();
    update();
}

void PdfPagePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_image.isNull()) {
        painter.drawImage(m_offset, m_image);
        painter.setPen(QColor(160, 160, 160));
        // The outline is shrunk by one pixel so the grey border falls inside the image's rectangle
        // rather than just past it.
        painter.drawRect(QRect(m_offset, m_image.size()).adjusted(0, 0, -1, -1));
    }
}

frmPDFPageSelect::frmPDFPageSelect(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPDFPageSelect"));
    setWindowTitle(QStringLiteral("PDF Page Selection"));
    setMinimumSize(500, 400);
    picBackground = new QWidget(this);
    picBackground->setObjectName(QStringLiteral("picBackground"));
    picPDF = new PdfPagePreview(picBackground);
    picPDF->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        // The second panel is created without a parent and then placed inside the first. It holds
        // only the page-number label between the two arrow buttons.
        picPageSelect[size_t(i)] = new QWidget(i == 0 ? picBackground : nullptr);
        picPageSelect[size_t(i)]->setObjectName(QStringLiteral("picPageSelect%1").arg(i));
    }
    picPageSelect[1]->setParent(picPageSelect[0]);
    cmdPageSelect[0] = new QPushButton(QStringLiteral("<"), picPageSelect[0]);
    cmdPageSelect[1] = new QPushButton(QStringLiteral(">"), picPageSelect[0]);
    for (int i = 0; i < 2; ++i) {
        cmdPageSelect[size_t(i)]->setObjectName(QStringLiteral("cmdPageSelect%1").arg(i));
        cmdPageSelect[size_t(i)]->setToolTip(i == 0 ? QStringLiteral("Previous Page")
                                                    : QStringLiteral("Next Page"));
        cmdPageSelect[size_t(i)]->setAutoDefault(false);
        connect(cmdPageSelect[size_t(i)], &QPushButton::clicked, this,
                [this, i] { PageSelectClick(i); });
    }
    lblPageNumber = new QLabel(picPageSelect[1]);
    lblPageNumber->setObjectName(QStringLiteral("lblPageNumber"));
    lblPageNumber->setAlignment(Qt::AlignCenter);
    // The selector is 260 pixels wide: the back button at 0–40, the label at 44–216 and the
    // forward button at 220–260.
    picPageSelect[0]->resize(260, 30);
    cmdPageSelect[0]->setGeometry(0, 0, 40, 30);
    picPageSelect[1]->setGeometry(44, 0, 172, 30);
    lblPageNumber->setGeometry(0, 0, 172, 30);
    cmdPageSelect[1]->setGeometry(220, 0, 40, 30);

    lblDescription = new QLabel(picBackground);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setAlignment(Qt::AlignCenter);
    lblDescription->setWordWrap(true);

    picDPI = new QWidget(picBackground);
    picDPI->setObjectName(QStringLiteral("picDPI"));
    auto *dpiCaption = new QLabel(QStringLiteral("Image Output DPI Setting:"), picDPI);
    dpiCaption->setGeometry(0, 4, 160, 20);
    const char *captions[] = {"96", "150", "200", "250", "300"};
    for (int i = 0; i < 5; ++i) {
        auto *option = new QRadioButton(QString::fromLatin1(captions[i]), picDPI);
        option->setObjectName(QStringLiteral("ctoptImageDPI%1").arg(i));
        option->setGeometry(165 + i * 52, 4, 50, 20);
        connect(option, &QRadioButton::clicked, this,
                [this, option] { PRV_RetDPI = option->text().toInt(); });
        ctoptImageDPI[size_t(i)] = option;
    }
    picDPI->resize(165 + 5 * 52, 28);

    Command1[0] = new QPushButton(QStringLiteral("OK"), picBackground);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), picBackground);
    for (int i = 0; i < 2; ++i) {
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[size_t(i)]->resize(100, 30);
    }
    Command1[0]->setDefault(true);
    connect(Command1[0], &QPushButton::clicked, this, [this] {
        // The PDF is closed before the dialog ends. PRV_RetButton is 0 only for OK; Cancel and
        // every other way of closing leave it at 1.
        CloseFile();
        PRV_RetButton = 0;
        accept();
    });
    connect(Command1[1], &QPushButton::clicked, this, [this] {
        CloseFile();
        PRV_RetButton = 1;
        reject();
    });

    picProgressLabel = new QWidget(this);
    picProgressLabel->setObjectName(QStringLiteral("picProgressLabel"));
    setBack(picProgressLabel, QColor(220, 240, 255));
    lblProgressLabel = new QLabel(picProgressLabel);
    lblProgressLabel->setObjectName(QStringLiteral("lblProgressLabel"));
    lblProgressLabel->setAlignment(Qt::AlignCenter);
    picProgressLabel->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] { TimerTick(); });

    // When entry 0 of the colour table is zero, the palette's window colour is used instead.
    const QColor back =
        ColorTable()[0] ? colorOf(ColorTable()[0]) : palette().color(QPalette::Window);
    for (QWidget *w :
         {picBackground, picPageSelect[0], picPageSelect[1], picDPI,
          static_cast<QWidget *>(cmdPageSelect[0]), static_cast<QWidget *>(cmdPageSelect[1])})
        setBack(w, back);
}

frmPDFPageSelect::~frmPDFPageSelect()
{
    // done() saves the settings and sets m_saved. The destructor saves only for a dialog that
    // never reached done().
    if (!m_saved)
        SaveRegistryInfo();
    CloseFile();
}

int32_t frmPDFPageSelect::Setup(const QString &file_name, bool show_dpi)
{
    LogLine(QStringLiteral("  - frmPDFPageSelect Setup Start"));
    LogDetail(QStringLiteral("    - File Name: ") + file_name);
    LogDetail(QStringLiteral("    - Show DPI: ") +
              (show_dpi ? QStringLiteral("True") : QStringLiteral("False")));
    LogDetail(QStringLiteral("    - DAOpenFileReadOnly"));
    // The page count is read even when opening fails. Setup returns -1 both for a failed open and
    // for a file with no pages, and 0 once the dialog is ready.
    const ErrorResult opened = m_pdf.Open(file_name);
    PRV_RetPDFTotalPages = m_pdf.PageCount();
    ShowDPI = show_dpi;
    int32_t result = -1;
    if (!opened || PRV_RetPDFTotalPages < 1) {
        LogDetail(QStringLiteral("    - PRV_PDFID = 0"));
        if (!opened)
            LogDetail(QStringLiteral("    - ") + opened.ErrorText);
        m_pdf.Close();
    } else {
        LogDetail(QStringLiteral("    - GetRegistryInfo"));
        GetRegistryInfo();
        LogDetail(QStringLiteral("    - Move Form"));
        Placement.Apply(this);
        PRV_RetPageNumber = 1;
        picDPI->setVisible(show_dpi);
        if (show_dpi) {
            LogDetail(QStringLiteral("    - Showing DPI"));
            // Exclusivity is switched off while each option is set, so every option can be set or
            // cleared. A stored DPI that matches no caption, such as 175, leaves all five
            // unchecked.
            for (QRadioButton *option : ctoptImageDPI) {
                option->setAutoExclusive(false);
                option->setChecked(option->text().toInt() == PRV_RetDPI);
                option->setAutoExclusive(true);
            }
        }
        LogDetail(QStringLiteral("    - SetPageSelectControls"));
        SetPageSelectControls();
        setWindowTitle(QStringLiteral("PDF Page Selection    [ ") +
                       cFileIO().GetBaseName(file_name) + QStringLiteral(" ]"));
        LayoutBackground();
        result = 0;
    }
    LogDetail(QStringLiteral("    - EXITPROCEDURE"));
    LogLine(QStringLiteral("  - frmPDFPageSelect Setup Exit"));
    return result;
}

void frmPDFPageSelect::GetRegistryInfo()
{
    Placement.Load(Section, 0.5, 0.6);
    const QString dpi = ReadRegistryValue(Section, QStringLiteral("Image DPI"), QString());
    // An empty value gives 96. Otherwise the leading number is rounded and clamped to 96–300, so a
    // value read as 600 becomes 300.
    PRV_RetDPI = dpi.trimmed().isEmpty()
                     ? 96
                     : std::clamp(int32_t(std::lround(LeadingNumber(dpi))), 96, 300);
}

void frmPDFPageSelect::SaveRegistryInfo()
{
    m_saved = true;
    Placement.Save(Section, isMaximized());
    // The DPI is written only when the DPI row was shown, so a page-only session keeps the stored
    // value.
    if (ShowDPI)
        WriteRegistryValue(Section, QStringLiteral("Image DPI"), QString::number(PRV_RetDPI));
}

void frmPDFPageSelect::SetPageSelectControls()
{
    const bool several = PRV_RetPDFTotalPages > 1;
    picPageSelect[0]->setVisible(several);
    if (!several)
        lblDescription->setText(
            QStringLiteral("Select the DPI setting that you would like to use for the image."));
    else if (ShowDPI)
        lblDescription->setText(QStringLiteral("Select the page and the DPI resolution setting "
                                               "that you would like to use for the image."));
    else
        lblDescription->setText(
            QStringLiteral("Select the page that you would like to use for the image."));
    // The arrows are disabled at the ends of the document, so the page number stays between 1 and
    // the total.
    cmdPageSelect[0]->setEnabled(PRV_RetPageNumber > 1);
    cmdPageSelect[1]->setEnabled(PRV_RetPageNumber < PRV_RetPDFTotalPages);
    lblPageNumber->setText(
        QStringLiteral("Page %1 of %2").arg(PRV_RetPageNumber).arg(PRV_RetPDFTotalPages));
    lblPageNumber->repaint();
    lblDescription->repaint();
}

void frmPDFPageSelect::PageSelectClick(int index)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int32_t page = PRV_RetPageNumber;
    if (index == 0 && page > 1)
        --page;
    else if (index == 1 && page < PRV_RetPDFTotalPages)
        ++page;
    // Rendering runs only when the page changed. The controls are refreshed again afterwards in
    // every case.
    if (page != PRV_RetPageNumber) {
        PRV_RetPageNumber = page;
        SetPageSelectControls();
        RenderPreviewPage();
    }
    SetPageSelectControls();
    QApplication::restoreOverrideCursor();
}

void frmPDFPageSelect::RenderPreviewPage()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    picPDF->Clear();
    picPDF->repaint();
    ShowProgressLabel(true, QStringLiteral("Updating page..."));
    const QSizeF page = m_pdf.PageSizePoints(PRV_RetPageNumber);
    // The preview measures in points: 72 to the inch against 96 pixels.
    const double innerW = picPDF->width() * 72.0 / 96.0;
    const double innerH = picPDF->height() * 72.0 / 96.0;
    double scale = 1;
    if (page.width() > innerW || page.height() > innerH)
        scale = std::min(innerW / page.width(), innerH / page.height());
    if (page.isValid() && scale > 0) {
        // Margins are rounded in points and converted back to pixels with 4/3. In the example, 300
        // − 173.9 rounds to 126, and 126/2 × 4/3 gives offX 84, centring the roughly 232 pixel
        // wide image.
        const int offX = int(std::lround(std::lround(innerW - page.width() * scale) / 2.0 * 4 / 3));
        const int offY =
            int(std::lround(std::lround(innerH - page.height() * scale) / 2.0 * 4 / 3));
        QImage image;
        // The page is drawn at 96 times the scale DPI, about 27 in the example. A failed render
        // leaves the preview cleared.
        if (m_pdf.RenderPage(PRV_RetPageNumber, 96.0 * scale, image).ok())
            picPDF->SetPicture(image, QPoint(offX, offY));
    }
    picPDF->repaint();
    ShowProgressLabel(false, QString());
    QApplication::restoreOverrideCursor();
}

void frmPDFPageSelect::ShowProgressLabel(bool show, const QString &text, int32_t width,
                                         int32_t height)
{
    if (!show) {
        picProgressLabel->hide();
        return;
    }
    // Sizes are given in twips, defaulting to 4005×585. The label is centred across the width and
    // raised px(450) above the middle, but never above the top.
    const int w = px(width > 0 ? width : 4005), h = px(height > 0 ? height : 585);
    lblProgressLabel->setText(text);
    picProgressLabel->resize(w, h);
    lblProgressLabel->setGeometry(0, 0, w, h);
    picProgressLabel->move((this->width() - w) / 2,
                           std::max(0, (this->height() - h) / 2 - px(450)));
    picProgressLabel->show();
    picProgressLabel->raise();
    // The label is repainted at once because the render that follows blocks the event loop.
    picProgressLabel->repaint();
}

void frmPDFPageSelect::LayoutBackground()
{
    picBackground->setGeometry(0, 0, width(), height());
    const int W = picBackground->width(), H = picBackground->height();
    int lowest = 0;
    const bool several = PRV_RetPDFTotalPages > 1;
    if (!several) {
        // The preview takes the full width and is at least 10 pixels high. Below it come the page
        // selector (only for several pages), the DPI row (only when shown), the description and
        // the buttons.
        picPDF->setGeometry(0, 0, W, std::max(10, H - px(1980)));
        lowest = picPDF->geometry().bottom();
        if (ShowDPI) {
            picDPI->move((W - picDPI->width()) / 2, picPDF->geometry().bottom() + px(150));
            lowest = picDPI->geometry().bottom();
        }
    } else {
        picPDF->setGeometry(0, 0, W, std::max(10, H - px(ShowDPI ? 2700 : 2100)));
        picPageSelect[0]->move((W - picPageSelect[0]->width()) / 2,
                               picPDF->geometry().bottom() + px(150));
        lowest = picPageSelect[0]->geometry().bottom();
        if (ShowDPI) {
            picDPI->move((W - picDPI->width()) / 2, lowest + px(150));
            lowest = picDPI->geometry().bottom();
        }
    }
    picDPI->setVisible(ShowDPI);
    lblDescription->setGeometry(1, lowest + px(180), W - 2, 36);
    const int buttonsTop = H - px(600) - Command1[0]->height() / 2;
    // OK's right edge ends px(120) left of centre, and Cancel starts px(240) further right. The
    // two buttons therefore sit symmetrically around the middle.
    Command1[0]->move(W / 2 - px(120) - Command1[0]->width(), buttonsTop);
    Command1[1]->move(Command1[0]->geometry().right() + 1 + px(240), buttonsTop);
}

void frmPDFPageSelect::TimerTick()
{
    // The timer ticks every 10 ms until no mouse button is down. It then stops and renders once,
    // so a border drag causes a single render after release.
    if (QApplication::mouseButtons() != Qt::NoButton)
        return;
    Timer1->stop();
    Timer1->setInterval(10);
    RenderPreviewPage();
}

void frmPDFPageSelect::RecordPlacement()
{
    Placement.Remember(this);
}

void frmPDFPageSelect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        // The first showing starts the timer, which draws the first page once the dialog is on
        // screen.
        Timer1->start();
    }
}

void frmPDFPageSelect::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayoutBackground();
    RecordPlacement();
}

void frmPDFPageSelect::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    RecordPlacement();
}

bool frmPDFPageSelect::eventFilter(QObject *watched, QEvent *event)
{
    // Dragging the border redraws the page once the button is released.
    if (watched == picPDF && event->type() == QEvent::Resize && m_activated &&
        (QApplication::mouseButtons() & Qt::LeftButton))
        Timer1->start();
    return QDialog::eventFilter(watched, event);
}

void frmPDFPageSelect::closeEvent(QCloseEvent *event)
{
    // Closing the window with its frame button counts as Cancel.
    PRV_RetButton = 1;
    QDialog::closeEvent(event);
}

void frmPDFPageSelect::done(int result)
{
    if (result == QDialog::Rejected)
        PRV_RetButton = 1;
    Timer1->stop();
    // Settings are saved on every ending, OK or Cancel, and the timer is stopped so no render runs
    // after the dialog ends.
    SaveRegistryInfo();
    QDialog::done(result);
}

void frmPDFPageSelect::CloseFile()
{
    m_pdf.Close();
}

// Returns 1 when the PDF cannot be opened or has no pages, 2 when the dialog is cancelled, and 0
// with page, and dpi when asked, filled in. The exec hook, when given, runs the dialog in place of
// exec().
int32_t ChoosePdfPage(const QString &pdfPath, bool showDpi, int32_t &page, int32_t &dpi,
                      const std::function<void(frmPDFPageSelect &)> &exec)
{
    frmPDFPageSelect dialog(QApplication::activeWindow());
    if (dialog.Setup(pdfPath, showDpi) != 0)
        return 1;
    page = 1;
    // A single-page file without the DPI row skips the dialog, and page 1 is used.
    if (dialog.PRV_RetPDFTotalPages >= 2 || showDpi) {
        QApplication::processEvents();
        if (exec)
            exec(dialog);
        else
            dialog.exec();
        if (dialog.PRV_RetButton != 0)
            return 2;
        page = dialog.PRV_RetPageNumber;
    }
    // dpi is written only when the DPI row was offered, so otherwise the caller's value stands.
    if (showDpi)
        dpi = dialog.PRV_RetDPI;
    return 0;
}
