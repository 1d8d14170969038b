// Image figures take a picture file and its size; a layer's figures can be removed at once.
#pragma once

#include <QSize>
#include <QString>
#include <cstdint>

namespace engine {
class Document;
class Figure;
} // namespace engine

// 0 with the picture's size in pixels, read from the file's header; 1 when the file holds no
// picture the reader accepts (a size past its allocation limit included).
int32_t LoadImageSize(const QString &file, QSize &size);
// Puts the picture into an image figure: 0 done; 1 not an image figure or no picture (the
// figure unchanged); 2 smaller than the minimum (`size` holds its pixels). With `fitSize`
// the figure takes the picture's size at the screen's resolution.
int32_t SetImageFile(engine::Document &document, engine::Figure *figure, const QString &source,
                     const QString &imageFile, bool fitSize, int32_t minimumWidth,
                     int32_t minimumHeight, QSize &size);
// Deletes every figure of the layer (name trimmed, any case); returns how many went.
int32_t DeleteEntitiesOnLayer(engine::Document &document, const QString &layerName);
