// How figure colours become RGB: palette indexes, "by layer" and "by block", the colour a block
// reference hands to the figures of its block, and the palette the program draws with. The
// canvas renderer, the PDF figure writer, image export, printing and its preview, and the
// properties panel's colour swatches all resolve colours here, so each shows what the canvas
// shows.
#pragma once

#include "platform/engine/enginetypes.h"
#include "platform/engine/palette.h"

#include <QHash>
#include <QRgb>
#include <QString>
#include <array>
#include <optional>

namespace engine {

class Document;
class Figure;
class Layer;

// One entry of the palette the program gives every view.
struct ProgramPaletteEntry
{
    int index;
    QRgb rgb;
};

// The entries the program sets (the others keep the engine's own colours): a grey ramp from 1
// (black) to 6, 8 and 9 (white). Entry 254 is the canvas background, set apart.
const std::array<ProgramPaletteEntry, 8> &ProgramPaletteEntries();
constexpr int CanvasBackgroundEntry = 254;

// The palette of every view and every output of the program: the engine's colours with the
// entries above and the canvas background in entry 254.
Palette ProgramPalette(QRgb canvasBackground);

class ColourResolver
{
public:
    ColourResolver(const Document &document, const Palette &palette);

    const Palette &palette() const { return *m_palette; }
    QRgb indexColour(int index) const { return m_palette->rgb(index); }

    // The layer of that name in the document (ignoring case), remembered; nullptr when absent.
    const Layer *layer(const QString &name) const;
    // The colour of figures drawn "by layer" on a layer: its index or RGB colour; black (entry
    // 7) for a missing layer or one whose own colour is "by layer" or "by block".
    QRgb layerColour(const QString &layerName) const;

    // A figure colour on a layer. `reference` is the colour of the block reference that draws
    // the figure (none outside blocks): "by block" figures and "by layer" figures on layer "0"
    // take it; outside blocks "by block" is black (entry 7).
    QRgb resolve(const FigureColor &color, const QString &layerName,
                 std::optional<QRgb> reference = std::nullopt) const;
    QRgb penColour(const Figure &figure, std::optional<QRgb> reference = std::nullopt) const;
    // The colour of a solid fill: the fill background colour when one is set (an index or RGB),
    // else the fill colour. Hatch lines take the fill colour.
    QRgb solidFillColour(const Figure &figure, std::optional<QRgb> reference = std::nullopt) const;
    QRgb fillColour(const Figure &figure, std::optional<QRgb> reference = std::nullopt) const;

    // True when a colour on that layer takes the colour of the reference that draws it.
    static bool FollowsReference(const FigureColor &color, const QString &layerName);

    // Forgets the remembered layers (after the document's layer table changed).
    void clearCache() const
    {
        m_layers.clear();
        m_lastName = QString();
        m_lastLayer = nullptr;
    }

private:
    const Document *m_document;
    const Palette *m_palette;
    mutable QHash<QString, const Layer *> m_layers;
    // The last name asked for and its layer: figures share their layer names' texts, so a run
    // of figures on one layer asks with the same text. The copy keeps that text alive, so a
    // text at the same address is the same text.
    mutable QString m_lastName;
    mutable const Layer *m_lastLayer = nullptr;
};

} // namespace engine
