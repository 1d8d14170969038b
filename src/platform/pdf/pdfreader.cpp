// Reading PDF files through poppler-qt6.
#include "platform/pdf/pdfreader.h"

#include "platform/engine/imagefile.h"

#include <QFileInfo>
#include <QPainter>
#include <filesystem>
#include <poppler/qt6/poppler-qt6.h>

namespace pdf {

// False for an empty path and, through the error_code overload which does not throw, for a path
// that is missing or cannot be examined.
bool IsRegularFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    std::error_code error;
    // Follows links: a link to a regular file is fine, a link to a pipe is not.
    return std::filesystem::is_regular_file(std::filesystem::path(path.toStdString()), error) &&
           !error;
}

namespace {

// The library's own complaints about damaged files would only reach the console; the caller
// reports the failure in its own words.
void quietErrors(const QString &, const QVariant &) {}

} // namespace

PdfReader::PdfReader()
{
    // Runs once per process, on the first construction: the function-local static installs the
    // silent handler before any document is loaded.
    static const bool quiet = [] {
        Poppler::setDebugErrorFunction(quietErrors, QVariant());
        return true;
    }();
    (void)quiet;
}
PdfReader::~PdfReader() = default;

ErrorResult PdfReader::Open(const QString &path)
{
    // Closing first means a failed Open leaves the reader closed, not holding the previous file.
    Close();
    // A missing file is told apart from an existing path that is not a regular file, each with its
    // own error.
    if (!QFileInfo::exists(path))
        return ErrorResult::failure(
            2, QStringLiteral("Opening the PDF file \"%1\": the file does not exist.").arg(path));
    if (!IsRegularFile(path))
        return ErrorResult::badInput(
            QStringLiteral("Opening the PDF file \"%1\": it is not a regular file.").arg(path));
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document)
        return ErrorResult::invalidData(
            QStringLiteral("Opening the PDF file \"%1\": the file is no PDF or is damaged.")
                .arg(path));
    // A locked document is dropped here, never stored.
    if (document->isLocked())
        return ErrorResult::failure(
            13, QStringLiteral("Opening the PDF file \"%1\": it needs a password.").arg(path));
    // Hints and white paper set here apply to every page rendered later from this document.
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    document->setPaperColor(Qt::white);
    m_document = std::move(document);
    m_fileName = path;
    return ErrorResult::success();
}

void PdfReader::Close()
{
    m_document.reset();
    m_fileName.clear();
}

int PdfReader::PageCount() const
{
    return m_document ? m_document->numPages() : 0;
}

QSizeF PdfReader::PageSizePoints(int page) const
{
    if (!m_document || page < 1 || page > m_document->numPages())
        return {};
    // Pages are numbered from 1 here and from 0 in poppler.
    std::unique_ptr<Poppler::Page> p = m_document->page(page - 1);
    return p ? p->pageSizeF() : QSizeF();
}

ErrorResult PdfReader::RenderPage(int page, double dpi, QImage &image) const
{
    image = QImage();
    const QString what = QStringLiteral("Rendering page %1 of \"%2\"").arg(page).arg(m_fileName);
    if (!m_document)
        return ErrorResult::badInput(what + QStringLiteral(": no PDF file is open."));
    if (page < 1 || page > m_document->numPages())
        return ErrorResult::badInput(what + QStringLiteral(": the file has no such page."));
    // Written negated so that a NaN dpi fails too.
    if (!(dpi >= 1 && dpi <= 2400))
        return ErrorResult::badInput(what + QStringLiteral(": %1 dpi is out of range.").arg(dpi));
    std::unique_ptr<Poppler::Page> p = m_document->page(page - 1);
    if (!p)
        return ErrorResult::invalidData(what + QStringLiteral(": the page cannot be read."));
    const QSizeF points = p->pageSizeF();
    // Pixel size comes from points at 72 per inch. Letter, 612 x 792 points, at 300 dpi is 2550 x
    // 3300 pixels, about 34 MB, and is accepted. At 2400 dpi it is 20400 x 26400, about 2.15 GB,
    // and is refused before poppler allocates.
    const double w = std::ceil(points.width() * dpi / 72.0);
    const double h = std::ceil(points.height() * dpi / 72.0);
    if (!(w >= 1 && h >= 1) || w * h * 4 > double(MaxRenderBytes))
        return ErrorResult::failure(
            8,
            what +
                QStringLiteral(": %1 x %2 pixels is too large; choose a lower DPI.").arg(w).arg(h));
    image = p->renderToImage(dpi, dpi);
    if (image.isNull())
        return ErrorResult::failure(8, what + QStringLiteral(": the page could not be rendered."));
    return ErrorResult::success();
}

ErrorResult PdfReader::RenderPageToFile(int page, double dpi, const QString &path) const
{
    QImage image;
    if (ErrorResult r = RenderPage(page, dpi, image); !r)
        return r;
    // Bitmaps carry no alpha: flatten onto white before saving.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = flat;
    }
    // Dots per metre from dots per inch: 300 dpi gives 11811.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    return engine::WriteImageToFile(image, path, QStringLiteral("Saving the page image"));
}

ErrorResult PdfReader::DrawPage(int page, QPainter &painter, double scale,
                                const QPointF &offset) const
{
    if (!m_document || page < 1 || page > m_document->numPages())
        return ErrorResult::badInput(QStringLiteral("Drawing a PDF page: no such page."));
    if (!(scale > 0))
        return ErrorResult::badInput(QStringLiteral("Drawing a PDF page: no scale."));
    QImage image;
    // Rendered at the device's real pixel density, capped at 2400 and at least 1: scale 1.5 on a
    // device pixel ratio of 2 gives 288 dpi.
    const double dpi = std::min(96.0 * scale * painter.device()->devicePixelRatioF(), 2400.0);
    if (ErrorResult r = RenderPage(page, std::max(dpi, 1.0), image); !r)
        return r;
    const QSizeF points = PageSizePoints(page);
    // The target is in logical pixels at 96 per inch, so at that scale a 612-point width covers
    // 1224 pixels while the image holds 2448, keeping high-density screens sharp.
    const QRectF target(offset, QSizeF(points.width() * scale * 96.0 / 72.0,
                                       points.height() * scale * 96.0 / 72.0));
    painter.drawImage(target, image);
    return ErrorResult::success();
}

} // namespace pdf
