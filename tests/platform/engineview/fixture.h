// Small documents and pixel helpers shared by the view and output tests.
#pragma once

#include "platform/engine/document.h"
#include "platform/engine/output.h"

#include <QImage>
#include <gtest/gtest.h>

namespace enginetest {

using namespace engine;

// Rendering (0,0)-(10,10) into 200 x 200 pixels: 20 pixels per drawing unit.
constexpr int Pixels = 200;
inline QPoint px(double x, double y)
{
    return QPoint(int(x * 20), int((10 - y) * 20));
}

// Without antialiasing, so that thin lines keep their exact colour.
inline OutputOptions crisp()
{
    OutputOptions options;
    options.antialiasing = false;
    return options;
}

inline QImage renderTen(const Document &doc, const OutputOptions &options = crisp())
{
    QImage image;
    const ErrorResult r =
        RenderRegionToImage(doc, QRectF(0, 0, 10, 10), QSize(Pixels, Pixels), &image, options);
    EXPECT_TRUE(r.ok()) << r.ErrorText.toStdString();
    return image;
}

inline bool isWhite(QRgb c)
{
    return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235;
}

// True when a pixel within `radius` of `at` is close to `color`.
inline bool colorNear(const QImage &image, QPoint at, QColor color, int radius = 1, int tol = 60)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (!image.rect().contains(p))
                continue;
            const QRgb c = image.pixel(p);
            if (std::abs(qRed(c) - color.red()) + std::abs(qGreen(c) - color.green()) +
                    std::abs(qBlue(c) - color.blue()) <=
                tol)
                return true;
        }
    return false;
}

// True when every pixel within `radius` of `at` is white (nothing drawn there).
inline bool blankNear(const QImage &image, QPoint at, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p) && !isWhite(image.pixel(p)))
                return false;
        }
    return true;
}

// Pixels of a rectangle that are not white.
inline int inkCount(const QImage &image, const QRect &rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.rect().contains(x, y) && !isWhite(image.pixel(x, y)))
                ++n;
    return n;
}

template <class T> T *add(Document &doc, std::unique_ptr<Figure> f)
{
    return static_cast<T *>(doc.AddFigure(std::move(f)));
}

inline LineFigure *addLine(Document &doc, QPointF a, QPointF b, int color = 7)
{
    auto f = std::make_unique<LineFigure>();
    f->setStartPoint(a);
    f->setEndPoint(b);
    f->setPenColor(FigureColor::fromIndex(color));
    return add<LineFigure>(doc, std::move(f));
}

inline RectFigure *addRect(Document &doc, QPointF at, double w, double h, int color = 7)
{
    auto f = std::make_unique<RectFigure>();
    f->setInsertionPoint(at);
    f->setWidth(w);
    f->setHeight(h);
    f->setPenColor(FigureColor::fromIndex(color));
    return add<RectFigure>(doc, std::move(f));
}

} // namespace enginetest
