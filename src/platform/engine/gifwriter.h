// GIF output: one still frame (GIF89a) with a global colour table and LZW-compressed pixels.
#pragma once

#include <QByteArray>
#include <QImage>

namespace engine {

// The largest width or height a GIF file can hold.
constexpr int MaxGifSide = 65535;

// The picture as a GIF file. A picture of at most 256 colours keeps them exactly; one with
// more is reduced to a fixed colour cube without dithering, so thin lines stay crisp.
// Pixels less than half opaque become the transparent colour when the table has room.
// Empty for a null image or one wider or higher than MaxGifSide.
QByteArray EncodeGif(const QImage &image);

} // namespace engine
