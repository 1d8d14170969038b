// The one renderer of the engine: paints a region of a document (or single figures)
// onto any QPainter through a world transform. Screen views, image export and printing
// all draw through it.
#pragma once

#include "platform/engine/colours.h"
#include "platform/engine/palette.h"

#include <QColor>
#include <QHash>
#include <QPainter>
#include <QRectF>
#include <QTransform>

namespace engine {

// The most hatch lines drawn for one figure; beyond that a tint stands for them.
constexpr int MaxHatchSegments = 60000;

class Document;
class Figure;
class Layer;
struct TextLayout;

struct RenderOptions
{
    // Colours of palette indexes; the document's own palette when null.
    const Palette *palette = nullptr;
    // Painted over the whole region first when set; null = leave the device as it is.
    QColor background = Qt::white;
    // Pen and text colour of figures in display state 1 (selected).
    QColor highlightColor = QColor(0, 120, 215);
    // Grips of figures whose ShowGrips is on (screen only; never printed or exported).
    bool drawGrips = false;
    double gripPixels = 7;
    QColor gripColor = QColor(0, 0, 255);
    // Device units per typographic point: dash lengths of line types are in points.
    double deviceUnitsPerPoint = 96.0 / 72.0;
    // Texts smaller than this on the device are drawn as a line along their baseline.
    double greekingPixels = 2.5;
    // Figures whose box is smaller than this on the device are drawn as one point.
    double pointBelowPixels = 1.0;
};

// Maps drawing units (y up) to device units (y down).
// `region` in drawing units fills `device` with its aspect kept and centred.
QTransform FitRegionTransform(const QRectF &region, const QRectF &device);

class Renderer
{
public:
    explicit Renderer(const Document &document, const RenderOptions &options = {});

    const RenderOptions &options() const { return m_options; }
    void setOptions(const RenderOptions &options);

    // Paints every drawn figure of the document that meets `region` in draw order.
    // Hidden figures and figures on frozen layers are skipped.
    // The painter's own transform is replaced by `worldToDevice` and restored after.
    void render(QPainter &painter, const QRectF &region, const QTransform &worldToDevice);

    // Paints one figure (also a detached one) as the document would show it.
    void drawFigure(QPainter &painter, const Figure &figure, const QTransform &worldToDevice);

    // The colour a figure's pen colour resolves to (ColourResolver).
    QColor penColorOf(const Figure &figure) const;

    // Figures painted since construction (nested block figures included).
    quint64 figuresPainted() const { return m_painted; }

private:
    struct Context
    {
        QTransform world; // figure coordinates -> device
        double devicePerUnit = 1;
        // Colour of the reference drawing a block: its "by block" figures and its "by layer"
        // figures on layer 0 take it.
        QColor byBlock = Qt::black;
        bool inBlock = false;
        bool highlighted = false;
        int depth = 0;
    };

    void drawOne(QPainter &painter, const Figure &figure, const Context &context);
    void drawText(QPainter &painter, const Figure &text, const QColor &color,
                  const Context &context);
    void drawImage(QPainter &painter, const Figure &figure, const Context &context);
    void drawInsert(QPainter &painter, const Figure &figure, const QColor &color,
                    const Context &context);
    void drawTextLayout(QPainter &painter, const TextLayout &layout, double height, int flag,
                        const QColor &color, const Context &context);
    void drawDimension(QPainter &painter, const Figure &figure, const QColor &color,
                       const Context &context);
    void fillFigure(QPainter &painter, const Figure &figure, const QPainterPath &path,
                    const Context &context);
    void drawGrips(QPainter &painter, const Figure &figure, const QTransform &world);
    QPen penFor(const Figure &figure, const QColor &color, const Context &context) const;
    QColor resolve(const class FigureColor &color, const Figure &figure,
                   const Context &context) const;
    const Layer *layerOf(const Figure &figure) const;

    const Document &m_document;
    RenderOptions m_options;
    quint64 m_painted = 0;
    ColourResolver m_colours;
};

// Dash pattern of a line type 100-123 in points (drawn, gap, ...); empty for others.
std::vector<double> LineTypeDashes(int penStyle);

} // namespace engine
