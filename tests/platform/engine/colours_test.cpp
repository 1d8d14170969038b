// Colour resolution, the one rule every output draws with: indexes through the program's
// palette, "by layer", "by block", layer "0" inside a block, and the colour of a solid fill.
#include "platform/engine/colours.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <gtest/gtest.h>

using namespace engine;

// Checks ColourResolver, which turns a figure's FigureColor, a layer name and an optional
// reference colour into RGB using the document's layers and a palette. The first test runs a table
// of cases through resolve and compares only the low 24 bits, so alpha plays no part. The second
// checks the colour of a solid fill and of its hatch lines.
TEST(ColourResolver, FigureColoursResolveAsTheCanvasDrawsThem)
{
    Document doc;
    doc.Layers().Add(QStringLiteral("WALLS"))->setPenColor(FigureColor::fromIndex(249));
    doc.Layers().Add(QStringLiteral("BLUE"))->setPenColor(FigureColor::fromRgb(qRgb(0, 0, 255)));
    doc.Layers().Add(QStringLiteral("ODD"))->setPenColor(FigureColor::byBlock());
    // ProgramPalette takes the canvas background; the index 254 case expects exactly that colour
    // back.
    const Palette palette = ProgramPalette(qRgb(240, 240, 240));
    const ColourResolver colours(doc, palette);
    // maroon comes from a default Palette while resolve uses the program palette, so index 249 is
    // expected to be the same in both.
    const QRgb maroon = Palette().rgb(249), reference = qRgb(10, 200, 30);
    struct Case
    {
        const char *what;
        FigureColor color;
        QString layer;
        // Set for a figure drawn through a block reference; empty means outside any block.
        std::optional<QRgb> reference;
        QRgb expected;
    };
    const Case cases[] = {
        {"index 1 is the program's black", FigureColor::fromIndex(1), "0", {}, qRgb(0, 0, 0)},
        {"index 7 keeps the engine's black", FigureColor::fromIndex(7), "0", {}, qRgb(0, 0, 0)},
        {"index 5 is the program's grey", FigureColor::fromIndex(5), "0", {}, qRgb(147, 147, 147)},
        {"254 is the canvas background", FigureColor::fromIndex(254), "0", {}, qRgb(240, 240, 240)},
        {"RGB as it is", FigureColor::fromRgb(qRgb(1, 2, 3)), "WALLS", reference, qRgb(1, 2, 3)},
        {"by layer: the layer's index", FigureColor::byLayer(), "walls", {}, maroon},
        {"by layer: the layer's RGB", FigureColor::byLayer(), "BLUE", reference, qRgb(0, 0, 255)},
        {"by layer, missing layer: black", FigureColor::byLayer(), "NONE", {}, qRgb(0, 0, 0)},
        {"by layer, layer by block: black", FigureColor::byLayer(), "ODD", {}, qRgb(0, 0, 0)},
        {"by block outside a block: black", FigureColor::byBlock(), "WALLS", {}, qRgb(0, 0, 0)},
        {"by block in a block: the reference's", FigureColor::byBlock(), "WALLS", reference,
         reference},
        {"by layer on layer 0 in a block: the reference's", FigureColor::byLayer(), "0", reference,
         reference},
        {"by layer on layer 0 outside: layer 0's", FigureColor::byLayer(), "0", {}, qRgb(0, 0, 0)},
    };
    // Masking with 0xffffff drops alpha on both sides before comparing.
    for (const Case &c : cases)
        EXPECT_EQ(colours.resolve(c.color, c.layer, c.reference) & 0xffffff, c.expected & 0xffffff)
            << c.what;
}

TEST(ColourResolver, SolidFillTakesTheFillBackgroundWhenOneIsSet)
{
    Document doc;
    doc.Layers().Add(QStringLiteral("WALLS"))->setPenColor(FigureColor::fromIndex(249));
    const Palette palette = ProgramPalette(qRgb(240, 240, 240));
    const ColourResolver colours(doc, palette);
    RectFigure wall;
    wall.setLayerName(QStringLiteral("WALLS"));
    wall.setFillMode(FillModes::Solid);
    // No fill background is set yet, so the solid fill takes the pen colour, which here comes by
    // layer.
    EXPECT_EQ(colours.solidFillColour(wall), palette.rgb(249)) << "by layer";
    wall.setFillBkColor(FigureColor::fromIndex(3));
    EXPECT_EQ(colours.solidFillColour(wall), palette.rgb(3));
    // Setting the fill background changes only the solid fill; hatch lines keep the pen colour.
    EXPECT_EQ(colours.fillColour(wall), palette.rgb(249)) << "hatch lines keep the fill colour";
}
