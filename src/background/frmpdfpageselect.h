// The PDF Page Selection dialog: opens a PDF file read-only, shows one page as a preview scaled
// to fit, steps through the pages and, when asked, offers the DPI at which the caller renders
// the chosen page. The caller runs Setup, shows the dialog when it wants a choice, and reads
// the results.
#pragma once

#include "core/formplacement.h"
#include "platform/pdf/pdfreader.h"

#include <QDialog>
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;

// The preview: a white area showing the rendered page centred.
class PdfPagePreview : public QWidget
{
public:
    explicit PdfPagePreview(QWidget *parent = nullptr);
    void SetPicture(const QImage &image, const QPoint &offset);
    void Clear();
    const QImage &Picture() const { return m_image; }
    QPoint PictureOffset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QPoint m_offset;
};

class frmPDFPageSelect : public QDialog
{
public:
    explicit frmPDFPageSelect(QWidget *parent = nullptr);
    ~frmPDFPageSelect() override;

    // 0 ready, -1 the file did not open as a PDF.
    int32_t Setup(const QString &file_name, bool show_dpi);

    int32_t PRV_RetPDFTotalPages = 0;
    int32_t PRV_RetPageNumber = 1;
    int32_t PRV_RetButton = 1; // 0 OK, 1 Cancel or closed
    int32_t PRV_RetDPI = 96;
    bool ShowDPI = false;
    FormPlacement Placement; // remembered in the section, in twips

    void RenderPreviewPage();
    void SetPageSelectControls();
    void GetRegistryInfo();
    void SaveRegistryInfo();
    void ShowProgressLabel(bool show, const QString &text, int32_t width = 0, int32_t height = 0);
    // The page buttons (0 previous, 1 next).
    void PageSelectClick(int index);

    // Controls, named as the program knows them.
    QWidget *picBackground = nullptr;
    PdfPagePreview *picPDF = nullptr;
    std::array<QWidget *, 2> picPageSelect{};
    std::array<QPushButton *, 2> cmdPageSelect{};
    QLabel *lblPageNumber = nullptr;
    QLabel *lblDescription = nullptr;
    QWidget *picDPI = nullptr;
    std::array<QRadioButton *, 5> ctoptImageDPI{};
    std::array<QPushButton *, 2> Command1{};
    QWidget *picProgressLabel = nullptr;
    QLabel *lblProgressLabel = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LayoutBackground();
    void TimerTick();
    void CloseFile();
    void RecordPlacement();

    pdf::PdfReader m_pdf;
    bool m_activated = false;
    bool m_saved = false;
};

// The page choice as the image commands use it: Setup with the file, the dialog shown (for a
// PDF of two or more pages; for every PDF when `showDpi`), the results read. 0 chosen (`page`
// and, with `showDpi`, `dpi` set), 1 the file does not open as a PDF, 2 cancelled. `exec`
// shows the dialog modally (tests drive it); empty means QDialog::exec.
int32_t ChoosePdfPage(const QString &pdfPath, bool showDpi, int32_t &page, int32_t &dpi,
                      const std::function<void(frmPDFPageSelect &)> &exec = {});
