// The largest picture the program takes from a file.
#pragma once

#include <QtGlobal>

namespace engine {

// Its decoded 32-bit pixels (an 8000 x 6000 scan of a plan needs 192 MB, above the image
// reader's own 128 MB default) and, read whole before decoding, its file. A header claiming
// more, or a larger file, is refused before anything is read.
constexpr qint64 MaxPictureBytes = 1024LL * 1024 * 1024;
constexpr qint64 MaxPictureFileBytes = 1024LL * 1024 * 1024;

// Gives the image reader the limit above (the reader's setting is one for the whole program).
void UsePictureAllocationLimit();

} // namespace engine
