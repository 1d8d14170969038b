// Colour resolution shared by every output: palette indexes, layers, block references and the
// program's palette.
#include "platform/engine/colours.h"

#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "platform/engine/layer.h"

namespace engine {

namespace {

constexpr int Black = 7; // the engine's black, which the program leaves as it is

} // namespace

const std::array<ProgramPaletteEntry, 8> &ProgramPaletteEntries()
{
    // Built on the first call and shared by every later call.
    static const std::array<ProgramPaletteEntry, 8> entries{{
        {1, qRgb(0, 0, 0)},
        {2, qRgb(39, 39, 39)},
        {3, qRgb(75, 75, 75)},
        {4, qRgb(111, 111, 111)},
        {5, qRgb(147, 147, 147)},
        {6, qRgb(183, 183, 183)},
        {8, qRgb(219, 219, 214)},
        {9, qRgb(255, 255, 255)},
    }};
    return entries;
}

Palette ProgramPalette(QRgb canvasBackground)
{
    Palette palette;
    for (const ProgramPaletteEntry &entry : ProgramPaletteEntries())
        palette.setRgb(entry.index, entry.rgb);
    // Written after the ramp entries; 254 is not among their indexes.
    palette.setRgb(CanvasBackgroundEntry, canvasBackground);
    return palette;
}

ColourResolver::ColourResolver(const Document &document, const Palette &palette)
    : m_document(&document), m_palette(&palette)
{
}

const Layer *ColourResolver::layer(const QString &name) const
{
    // Fast path: the same data pointer and length mean the same shared text, so no hash lookup is
    // needed. A null m_lastName, at the start or after clearCache, skips this path.
    if (!m_lastName.isNull() && name.constData() == m_lastName.constData() &&
        name.size() == m_lastName.size())
        return m_lastLayer;
    auto it = m_layers.constFind(name);
    // Misses are stored too, as nullptr, so a missing layer is searched for in the document only
    // once until clearCache.
    if (it == m_layers.constEnd())
        it = m_layers.insert(name, m_document->Layers().FindName(name));
    m_lastName = name;
    m_lastLayer = it.value();
    return m_lastLayer;
}

QRgb ColourResolver::layerColour(const QString &layerName) const
{
    const Layer *l = layer(layerName);
    if (!l)
        return indexColour(Black);
    const FigureColor &c = l->PenColor();
    if (c.mode() == FigureColor::Mode::Rgb)
        return c.rgb();
    // Any index outside 0..Palette::Size-1 falls through to black, like "by layer" and "by block"
    // layer colours.
    if (c.mode() == FigureColor::Mode::Index && c.ColorIndex() >= 0 &&
        c.ColorIndex() < Palette::Size)
        return indexColour(c.ColorIndex());
    return indexColour(Black);
}

bool ColourResolver::FollowsReference(const FigureColor &color, const QString &layerName)
{
    switch (color.mode()) {
    case FigureColor::Mode::ByBlock:
        return true;
    case FigureColor::Mode::Index:
        // A plain palette index equal to the by-block marker is treated as "by block".
        return color.ColorIndex() == FigureColor::ByBlockIndex;
    case FigureColor::Mode::ByLayer:
        // Only the exact text "0" follows the reference. "By layer" figures on other layers keep
        // their layer's colour inside blocks.
        return layerName == QLatin1String("0");
    case FigureColor::Mode::Rgb:
        break;
    }
    return false;
}

QRgb ColourResolver::resolve(const FigureColor &color, const QString &layerName,
                             std::optional<QRgb> reference) const
{
    // Example: a "by layer" figure on layer "0", drawn by a reference whose colour is red, gets
    // red. On layer "walls" it gets that layer's colour instead.
    if (reference && FollowsReference(color, layerName))
        return *reference;
    switch (color.mode()) {
    case FigureColor::Mode::Rgb:
        return color.rgb();
    case FigureColor::Mode::Index:
        if (color.ColorIndex() != FigureColor::ByBlockIndex)
            return indexColour(color.ColorIndex());
        return indexColour(Black);
    case FigureColor::Mode::ByBlock:
        return indexColour(Black);
    case FigureColor::Mode::ByLayer:
        break;
    }
    return layerColour(layerName);
}

QRgb ColourResolver::penColour(const Figure &figure, std::optional<QRgb> reference) const
{
    return resolve(figure.PenColor(), figure.LayerName(), reference);
}

QRgb ColourResolver::solidFillColour(const Figure &figure, std::optional<QRgb> reference) const
{
    const FigureColor &bk = figure.FillBkColor();
    // A background that is "by layer", "by block", or an index outside the palette counts as
    // unset, so the fill colour is used.
    const bool bkSet = bk.mode() == FigureColor::Mode::Rgb ||
                       (bk.mode() == FigureColor::Mode::Index && bk.ColorIndex() >= 0 &&
                        bk.ColorIndex() < Palette::Size);
    return bkSet ? resolve(bk, figure.LayerName(), reference) : fillColour(figure, reference);
}

QRgb ColourResolver::fillColour(const Figure &figure, std::optional<QRgb> reference) const
{
    return resolve(figure.FillColor(), figure.LayerName(), reference);
}

} // namespace engine
