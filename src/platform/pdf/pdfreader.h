// Reading PDF files: opening one read-only, its pages and their sizes, and rendering a page into
// an image, a bitmap file or onto a painter (poppler-qt6 underneath).
#pragma once

#include "platform/errorresult.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;

namespace Poppler {
class Document;
}

namespace pdf {

// Rendered pages above this many bytes (4 per pixel) are refused: a huge page at a high DPI
// would otherwise take the machine's memory.
constexpr qint64 MaxRenderBytes = 256LL * 1024 * 1024;

// True for a path that names a regular file (no folder, pipe or device, which could block or
// never end when read).
bool IsRegularFile(const QString &path);

class PdfReader
{
public:
    PdfReader();
    ~PdfReader();
    PdfReader(const PdfReader &) = delete;
    PdfReader &operator=(const PdfReader &) = delete;

    // Opens the file read-only (no password). Refuses what is not a regular file, a file that
    // is no PDF and a locked one.
    ErrorResult Open(const QString &path);
    void Close();
    bool IsOpen() const { return m_document != nullptr; }
    const QString &FileName() const { return m_fileName; }

    int PageCount() const;
    // The size of a page (from 1) in points; empty for a page that does not exist.
    QSizeF PageSizePoints(int page) const;
    // The page as an image at `dpi`, white behind it. Fails for a page that does not exist, a
    // DPI outside 1..2400 or an image above MaxRenderBytes.
    ErrorResult RenderPage(int page, double dpi, QImage &image) const;
    // The same, saved as an image file (the extension names the format, e.g. ".bmp") through a
    // temporary name, so a failure leaves no half-written file.
    ErrorResult RenderPageToFile(int page, double dpi, const QString &path) const;
    // Draws the page at `scale` (1 = its size at 96 dpi) with its top-left corner at `offset`
    // (pixels) onto a painter.
    ErrorResult DrawPage(int page, QPainter &painter, double scale, const QPointF &offset) const;

private:
    std::unique_ptr<Poppler::Document> m_document;
    QString m_fileName;
};

} // namespace pdf
