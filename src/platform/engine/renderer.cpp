// Painting of figures: pens, line types, fills and hatches, texts, images, dimensions and
// nested block references, with display states and grips.
#include "platform/engine/renderer.h"

#include "platform/engine/document.h"
#include "platform/engine/hatchpatterns.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

namespace engine {

namespace {

constexpr int MaxBlockDepth = 16;

QTransform rotation(double radians)
{
    QTransform t;
    t.rotateRadians(radians);
    return t;
}

double scaleOf(const QTransform &t)
{
    return std::sqrt(std::abs(t.determinant()));
}

// Arc counter-clockwise from start to end, in y-up coordinates.
QPainterPath arcPath(const ArcFigure &arc)
{
    QPainterPath p;
    const double r = arc.Radius();
    const QPointF c = arc.CenterPoint();
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.arcMoveTo(box, -arc.StartAngle() * 180.0 / M_PI);
    // Qt measures its angles clockwise in a y-up frame.
    p.arcTo(box, -arc.StartAngle() * 180.0 / M_PI, -arc.sweep() * 180.0 / M_PI);
    return p;
}

// A text shaped once: its glyph runs with the baseline at y = 0. Every redraw (a wheel step,
// a pan) would shape each visible text again; the shaping is kept per face and text.
struct ShapedText
{
    QList<QGlyphRun> runs;
};
struct ShapedKey
{
    QFont font;
    QString text;
    friend bool operator==(const ShapedKey &, const ShapedKey &) = default;
};
size_t qHash(const ShapedKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.text);
}

const ShapedText &shaped(const TextLayout &l)
{
    // Lives with the program: glyph runs hold font engines, which must not be released
    // after the application has shut its fonts down.
    static auto &cache = *new QHash<ShapedKey, ShapedText>;
    ShapedKey key{l.font, l.text};
    if (const auto it = cache.constFind(key); it != cache.cend())
        return it.value();
    if (cache.size() >= 20000) // bounded: emptied when full
        cache.clear();
    QTextLayout layout(l.text, l.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    ShapedText shapedText;
    shapedText.runs = layout.glyphRuns();
    // The runs stand on the line's baseline at its ascent: moved up onto y = 0.
    const double ascent = line.isValid() ? line.ascent() : 0;
    for (QGlyphRun &run : shapedText.runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &p : positions)
            p.ry() -= ascent;
        run.setPositions(positions);
    }
    return cache.insert(key, std::move(shapedText)).value();
}

// Most figures are drawn through the same transform as the one before: setting it again
// would make the paint engine work out its matrix anew each time.
void setWorld(QPainter &painter, const QTransform &world)
{
    if (!painter.worldMatrixEnabled() || painter.worldTransform() != world)
        painter.setWorldTransform(world);
}

// Texts the shaping cache does not serve: control characters (the painter's own text path
// treats them its own way) and underlined or struck-out faces.
bool plainText(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20)
            return false;
    return true;
}

} // namespace

std::vector<double> LineTypeDashes(int penStyle)
{
    // Dash and gap lengths in points; the same lengths the PDF writer uses.
    static const std::vector<std::vector<double>> table = {
        {100, 20, 15, 20},          // 100 Center
        {32, 16, .75, 16},          // 101 Dash-Dot
        {36, 18},                   // 102 Dashed
        {18, 9},                    // 103 Hidden
        {9, 4.5},                   // 104 Hidden2
        {34, 17, 34, 17, .75, 17},  // 105 Border
        {18, 8, 18, 8, .75, 8},     // 106 Border2
        {72, 36, 72, 36, .75, 36},  // 107 BorderX2
        {56, 10, 7.5, 10},          // 108 Center2
        {160, 35, 35, 35},          // 109 CenterX2
        {17, 9, .75, 9},            // 110 Dash-Dot2
        {72, 36, .75, 36},          // 111 Dash-Dot-X2
        {18, 9},                    // 112 Dashed2
        {70, 35},                   // 113 DashedX2
        {36, 18, .75, 18, .75, 18}, // 114 Divide
        {18, 9, .5, 9, .5, 9},      // 115 Divide2
        {64, 36, .5, 36, .5, 36},   // 116 DivideX2
        {.5, 18},                   // 117 Dot
        {.5, 9},                    // 118 Dot2
        {.5, 36},                   // 119 DotX2
        {37, 18.5},                 // 120 HiddenX2
        {100, 15, 15, 15, 15, 15},  // 121 Phantom
        {50, 7, 7, 7, 7, 7},        // 122 Phantom2
        {170, 35, 35, 35, 35, 35},  // 123 PhantomX2
    };
    if (penStyle < PenStyles::FirstLineType || penStyle > PenStyles::LastLineType)
        return {};
    return table[size_t(penStyle - PenStyles::FirstLineType)];
}

QTransform FitRegionTransform(const QRectF &region, const QRectF &device)
{
    const QRectF r = region.normalized();
    const double w = std::max(r.width(), 1e-12), h = std::max(r.height(), 1e-12);
    const double s = std::min(device.width() / w, device.height() / h);
    QTransform t = QTransform::fromTranslate(-r.center().x(), -r.center().y());
    t *= QTransform::fromScale(s, -s);
    t *= QTransform::fromTranslate(device.center().x(), device.center().y());
    return t;
}

Renderer::Renderer(const Document &document, const RenderOptions &options)
    : m_document(document), m_options(options),
      m_colours(document, options.palette ? *options.palette : document.palette())
{
}

void Renderer::setOptions(const RenderOptions &options)
{
    m_options = options;
    m_colours =
        ColourResolver(m_document, options.palette ? *options.palette : m_document.palette());
}

const Layer *Renderer::layerOf(const Figure &figure) const
{
    return m_colours.layer(figure.LayerName());
}

QColor Renderer::resolve(const FigureColor &color, const Figure &figure,
                         const Context &context) const
{
    return QColor::fromRgb(m_colours.resolve(
        color, figure.LayerName(),
        context.inBlock ? std::optional<QRgb>(context.byBlock.rgb()) : std::nullopt));
}

QColor Renderer::penColorOf(const Figure &figure) const
{
    m_colours.clearCache();
    return resolve(figure.PenColor(), figure, Context{});
}

QPen Renderer::penFor(const Figure &figure, const QColor &color, const Context &context) const
{
    const int style = figure.PenStyle();
    if (style == PenStyles::Null)
        return QPen(Qt::NoPen);
    const double width = figure.PenWidth() * context.devicePerUnit;
    QPen pen(color);
    pen.setCosmetic(true); // widths and dashes in device units
    pen.setWidthF(width < 1.0 ? 0.0 : width);
    pen.setCapStyle(width < 1.5 ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    const double unit = std::max(width, 1.0);
    if (style == PenStyles::Guide) {
        pen.setDashPattern({2.0 / unit, 2.0 / unit});
    } else if (const auto dashes = LineTypeDashes(style); !dashes.empty()) {
        QList<qreal> pattern;
        for (double d : dashes)
            pattern << std::max(d * m_options.deviceUnitsPerPoint / unit, 0.5);
        pen.setDashPattern(pattern);
    }
    return pen;
}

void Renderer::render(QPainter &painter, const QRectF &region, const QTransform &worldToDevice)
{
    m_colours.clearCache();
    painter.save();
    painter.setWorldTransform(worldToDevice);
    if (m_options.background.isValid())
        painter.fillRect(region.normalized(), m_options.background);
    Context context;
    context.world = worldToDevice;
    context.devicePerUnit = scaleOf(worldToDevice);
    // Pens reach beyond the boxes (which leave the pen width out): take in the figures
    // just outside the region too.
    const double margin = std::max(8.0 / std::max(context.devicePerUnit, 1e-12), 0.5);
    const std::vector<Figure *> figures =
        m_document.FiguresIn(region.normalized().adjusted(-margin, -margin, margin, margin));
    for (const Figure *f : figures)
        drawOne(painter, *f, context);
    if (m_options.drawGrips)
        for (const Figure *f : figures)
            if (f->ShowGrips() && f->isDrawn())
                drawGrips(painter, *f, worldToDevice);
    painter.restore();
}

void Renderer::drawFigure(QPainter &painter, const Figure &figure, const QTransform &worldToDevice)
{
    m_colours.clearCache();
    painter.save();
    Context context;
    context.world = worldToDevice;
    context.devicePerUnit = scaleOf(worldToDevice);
    drawOne(painter, figure, context);
    if (m_options.drawGrips && figure.ShowGrips() && figure.isDrawn())
        drawGrips(painter, figure, worldToDevice);
    painter.restore();
}

void Renderer::drawGrips(QPainter &painter, const Figure &figure, const QTransform &world)
{
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    const double g = m_options.gripPixels;
    for (const QPointF &p : figure.gripPoints()) {
        const QPointF d = world.map(p);
        painter.fillRect(QRectF(d.x() - g / 2, d.y() - g / 2, g, g), m_options.gripColor);
    }
    painter.restore();
}

void Renderer::drawOne(QPainter &painter, const Figure &figure, const Context &context)
{
    if (!figure.isDrawn())
        return;
    if (const Layer *layer = layerOf(figure); layer && layer->Frozen())
        return;
    ++m_painted;
    Context c = context;
    c.highlighted = context.highlighted || figure.HighLight() == DisplayState::Selected;
    const QColor color =
        c.highlighted ? m_options.highlightColor : resolve(figure.PenColor(), figure, c);
    setWorld(painter, c.world);

    // A figure smaller than a pixel on the device is that pixel: the look is the same and
    // a whole drawing at its extents is drawn in a fraction of the time.
    if (context.depth == 0 && m_options.pointBelowPixels > 0) {
        const QRectF box = figure.GetBoundingBox();
        if (std::max(box.width(), box.height()) * c.devicePerUnit < m_options.pointBelowPixels) {
            QPen pen(color);
            pen.setCosmetic(true);
            pen.setWidthF(0);
            painter.setPen(pen);
            painter.drawPoint(box.center());
            return;
        }
    }

    auto strokeAndFill = [&](const QPainterPath &path, bool fillable) {
        if (fillable)
            fillFigure(painter, figure, path, c);
        setWorld(painter, c.world);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(penFor(figure, color, c));
        painter.drawPath(path);
    };

    switch (figure.kind()) {
    case ObjectKind::Line: {
        const auto &line = static_cast<const LineFigure &>(figure);
        painter.setPen(penFor(figure, color, c));
        painter.drawLine(line.StartPoint(), line.EndPoint());
        break;
    }
    case ObjectKind::Polyline: {
        const auto &poly = static_cast<const PolylineFigure &>(figure);
        strokeAndFill(poly.path(), poly.closed());
        break;
    }
    case ObjectKind::Circle: {
        const auto &circle = static_cast<const CircleFigure &>(figure);
        QPainterPath path;
        path.addEllipse(circle.CenterPoint(), circle.Radius(), circle.Radius());
        strokeAndFill(path, true);
        break;
    }
    case ObjectKind::Arc: {
        const auto &arc = static_cast<const ArcFigure &>(figure);
        QPainterPath path = arcPath(arc);
        if (figure.FillMode() != FillModes::None) {
            QPainterPath closed = path;
            closed.closeSubpath();
            fillFigure(painter, figure, closed, c);
        }
        strokeAndFill(path, false);
        break;
    }
    case ObjectKind::Ellipse: {
        const auto &ellipse = static_cast<const EllipseFigure &>(figure);
        strokeAndFill(ellipse.path(), ellipse.isFull());
        break;
    }
    case ObjectKind::Rect:
    case ObjectKind::Box:
        strokeAndFill(figure.path(), true);
        break;
    case ObjectKind::Text:
        drawText(painter, figure, color, c);
        break;
    case ObjectKind::Image:
        drawImage(painter, figure, c);
        break;
    case ObjectKind::Dimension:
        drawDimension(painter, figure, color, c);
        break;
    case ObjectKind::Insert:
        drawInsert(painter, figure, color, c);
        break;
    default:
        break;
    }
}

void Renderer::fillFigure(QPainter &painter, const Figure &figure, const QPainterPath &path,
                          const Context &context)
{
    const int mode = figure.FillMode();
    if (mode == FillModes::None || !figure.isFillable())
        return;
    setWorld(painter, context.world);
    painter.setPen(Qt::NoPen);
    const std::optional<QRgb> reference =
        context.inBlock ? std::optional<QRgb>(context.byBlock.rgb()) : std::nullopt;
    const QColor solid = QColor::fromRgb(m_colours.solidFillColour(figure, reference));
    const QString &name = figure.HatchBlock();
    if (mode == FillModes::Solid ||
        (mode == FillModes::Pattern && (name.trimmed().isEmpty() || IsSolidHatchName(name)))) {
        painter.fillPath(path, solid);
        return;
    }
    if (mode == FillModes::Highlight) {
        QColor tint = context.highlighted ? m_options.highlightColor : solid;
        tint.setAlpha(96);
        painter.fillPath(path, tint);
        return;
    }
    if (mode != FillModes::Pattern)
        return;
    const HatchPattern *pattern = FindHatchPattern(name);
    if (!pattern)
        return;
    QColor lineColor = context.highlighted
                           ? m_options.highlightColor
                           : QColor::fromRgb(m_colours.fillColour(figure, reference));
    const double spacingPixels =
        HatchMinimumSpacing(*pattern, figure.HatchScale()) * context.devicePerUnit;
    bool truncated = false;
    std::vector<QLineF> segments;
    if (spacingPixels >= 1.5)
        segments = HatchSegments(*pattern, path.boundingRect(), figure.HatchScale(),
                                 figure.HatchAngle(), MaxHatchSegments, &truncated);
    if (spacingPixels < 1.5 || truncated) {
        // Lines closer than the device resolves: a tint of their colour stands for them.
        lineColor.setAlpha(128);
        painter.fillPath(path, lineColor);
        return;
    }
    painter.save();
    painter.setClipPath(path, Qt::IntersectClip);
    QPen pen(lineColor);
    pen.setCosmetic(true);
    pen.setWidthF(0);
    painter.setPen(pen);
    painter.drawLines(segments.data(), int(segments.size()));
    painter.restore();
}

void Renderer::drawText(QPainter &painter, const Figure &figure, const QColor &color,
                        const Context &context)
{
    const auto *text = static_cast<const TextFigure *>(&figure);
    std::unique_ptr<Figure> styled;
    if (!text->document()) {
        // A detached text (preview, dimension part) takes the face of its style here.
        if (const TextStyle *style = m_document.TextStyles().FindName(text->StyleName());
            style && style->FontName() != text->fontFace()) {
            styled = text->Copy();
            static_cast<TextFigure *>(styled.get())->setFontFace(style->FontName());
            text = static_cast<const TextFigure *>(styled.get());
        }
    }
    if (text->TextString().isEmpty())
        return;
    drawTextLayout(painter, text->layout(), text->height(), text->flag(), color, context);
}

void Renderer::drawTextLayout(QPainter &painter, const TextLayout &l, double height, int flag,
                              const QColor &color, const Context &context)
{
    const double pixels = std::abs(height) * context.devicePerUnit;
    setWorld(painter, context.world);
    if (pixels < m_options.greekingPixels) {
        QPen pen(color);
        pen.setCosmetic(true);
        pen.setWidthF(0);
        painter.setPen(pen);
        painter.drawLine((l.corners[0] + l.corners[3]) / 2, (l.corners[1] + l.corners[2]) / 2);
        return;
    }
    QTransform t = QTransform::fromScale(l.scale * l.widthFactor, -l.scale);
    t *= QTransform::fromTranslate(l.localOrigin.x(), l.localOrigin.y());
    t *= rotation(l.rotation);
    t *= QTransform::fromTranslate(l.insertion.x(), l.insertion.y());
    t *= context.world;
    painter.setWorldTransform(t);
    painter.setPen(color);
    const bool decorated = flag & (TextStyleFlag::Underline | TextStyleFlag::StrikeOut);
    // A painter lays text out in the direction of the text itself unless told otherwise:
    // on the screen and in images the kept shaping (left to right) serves every text whose
    // direction is left to right. Printers and PDF files get the text itself.
    const Qt::LayoutDirection direction = painter.layoutDirection();
    const bool raster =
        painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    const bool leftToRight =
        direction == Qt::LeftToRight ||
        (direction == Qt::LayoutDirectionAuto && raster && !l.text.isRightToLeft());
    if (!decorated && leftToRight && plainText(l.text)) {
        for (const QGlyphRun &run : shaped(l).runs)
            painter.drawGlyphRun(QPointF(0, 0), run);
        return;
    }
    QFont font = l.font;
    font.setUnderline(flag & TextStyleFlag::Underline);
    font.setStrikeOut(flag & TextStyleFlag::StrikeOut);
    painter.setFont(font);
    painter.drawText(QPointF(0, 0), l.text);
}

void Renderer::drawImage(QPainter &painter, const Figure &figure, const Context &context)
{
    const auto &image = static_cast<const ImageFigure &>(figure);
    const auto definition = image.definition();
    const bool shown =
        definition && !definition->isNull() && image.Display() != ImageFigure::DisplayNone;
    if (shown) {
        const QImage &picture = definition->image();
        if (!picture.isNull()) {
            QTransform t = QTransform::fromScale(image.width() / picture.width(),
                                                 -image.height() / picture.height());
            t *= QTransform::fromTranslate(0, image.height());
            t *= rotation(image.Rotation());
            t *= QTransform::fromTranslate(image.InsertionPoint().x(), image.InsertionPoint().y());
            t *= context.world;
            painter.save();
            painter.setWorldTransform(t);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QPointF(0, 0), picture);
            painter.restore();
        }
    }
    if (context.highlighted) {
        painter.setWorldTransform(context.world);
        painter.setBrush(Qt::NoBrush);
        QPen pen(m_options.highlightColor);
        pen.setCosmetic(true);
        pen.setWidthF(0);
        painter.setPen(pen);
        painter.drawPath(image.path());
    }
}

void Renderer::drawDimension(QPainter &painter, const Figure &figure, const QColor &color,
                             const Context &context)
{
    // The parts are the dimension's strokes and text with its pen and layer, its display
    // state applied above; the strokes and the text's layout are kept with the dimension.
    const auto &dimension = static_cast<const DimensionFigure &>(figure);
    const DimensionFigure::Parts &parts = dimension.parts();
    const bool points = context.depth == 0 && m_options.pointBelowPixels > 0;
    // A part smaller than a pixel on the device is that pixel, as any figure.
    auto drawnAsPoint = [&](const QRectF &box) {
        if (!points || std::max(box.width(), box.height()) * context.devicePerUnit >=
                           m_options.pointBelowPixels)
            return false;
        QPen pen(color);
        pen.setCosmetic(true);
        pen.setWidthF(0);
        painter.setPen(pen);
        painter.drawPoint(box.center());
        return true;
    };
    setWorld(painter, context.world);
    const QPen pen = penFor(figure, color, context);
    for (const QLineF &line : parts.lines) {
        if (drawnAsPoint(QRectF(line.p1(), line.p2()).normalized()))
            continue;
        painter.setPen(pen);
        painter.drawLine(line);
    }
    if (drawnAsPoint(parts.textBox))
        return;
    if (dimension.document() == &m_document) {
        if (!parts.text.isEmpty())
            drawTextLayout(painter, parts.textLayout, parts.textHeight, 0, color, context);
        return;
    }
    // A dimension of no document or another one: its text takes the style of this one.
    const std::unique_ptr<TextFigure> text = dimension.textPart();
    drawText(painter, *text, color, context);
}

void Renderer::drawInsert(QPainter &painter, const Figure &figure, const QColor &color,
                          const Context &context)
{
    const auto &insert = static_cast<const InsertFigure &>(figure);
    if (!insert.visible() || context.depth >= MaxBlockDepth)
        return;
    const Block *block = m_document.Blocks().FindName(insert.BlockName());
    if (insert.BlockName().trimmed().isEmpty() || !block)
        return;
    const QPointF base = block->BasePoint();
    QTransform t = QTransform::fromTranslate(-base.x(), -base.y());
    t *= QTransform::fromScale(insert.Xscale(), insert.Yscale());
    t *= rotation(insert.Rotation());
    t *= QTransform::fromTranslate(insert.InsertionPoint().x(), insert.InsertionPoint().y());
    Context c = context;
    c.world = t * context.world;
    c.devicePerUnit = scaleOf(c.world);
    c.byBlock = color;
    c.inBlock = true;
    c.depth = context.depth + 1;
    for (const auto &f : block->Figures())
        drawOne(painter, *f, c);
}

} // namespace engine
