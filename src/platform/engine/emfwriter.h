// EMF output: an Enhanced Metafile holding the picture as one stretched device-independent
// bitmap, for programs that take pictures as metafiles.
#pragma once

#include <QByteArray>
#include <QImage>

namespace engine {

// Record types written.
namespace EmfRecord {
constexpr quint32 Header = 1;
constexpr quint32 Eof = 14;
constexpr quint32 StretchDIBits = 81;
} // namespace EmfRecord

// The picture as a metafile of header, one 24-bit bottom-up bitmap and end record; its
// frame is the picture's size at `dpi` (96 when not above 0). Transparent parts are laid
// on white. Empty for a null image or one too large for a metafile.
QByteArray EncodeEmf(const QImage &image, double dpi = 96);

} // namespace engine
