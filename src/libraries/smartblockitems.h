// The fillable items of a Smart Block besides its text boxes: symbol items (a boundary and the
// block reference after it, filled with a library symbol or a graphic object and fitted into
// the boundary) and image items (a picture shrunk into the box its url remembers).
#pragma once

#include "platform/errorresult.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>

namespace engine {
class Document;
class Figure;
class ImageFigure;
class InsertFigure;
} // namespace engine

// 2 for a symbol item's boundary (url starting "LIBRARYSYMBOL BOUNDRY"), 1 for its block
// reference ("LIBRARYSYMBOL INSERT"), else 0.
int32_t GetItemPartKind(const QString &url);

// Scales and places the item's reference inside its boundary (which may be turned), leaving
// 0.025 free on every side besides the boundary's pen width (nothing when the boundary is 0.05
// wide or less) and centring it along the other side. An empty item ("EMPTYBLOCK", no block or
// a block without extent) is left alone.
void FitItemInBoundary(engine::Figure &boundary, engine::InsertFigure &reference);

// Where a picture of `natural` size goes in a box: shrunk to fit (proportions kept), never
// enlarged, centred.
QRectF ShrinkPictureIntoBox(const QSizeF &natural, const QRectF &box);

// Puts a picture file into an image item: the file's picture at its natural size, shrunk into
// the item's box (url fields 1-4; the image's own place when they hold no box) and centred; the
// box is written back. Codes: 0 done, 1 no picture in the file, 2 below 16 x 16 pixels
// (`pixels` holds its size); on failure the item keeps its picture.
int32_t ReplaceImageItemPicture(engine::Document &document, engine::ImageFigure &image,
                                const QString &file, QSize *pixels = nullptr);

// Puts symbol `index` of the sub library of the categories into the item's reference: its
// block (layer "0" parts only, texts in the standard style) is added to `document` unless a
// block of that name is there already. -1 "The library file could not be loaded".
ErrorResult LoadLibrarySymbolIntoItem(engine::Document &document, engine::InsertFigure &reference,
                                      int32_t mainCategory, int32_t subCategory, int32_t itemType,
                                      int32_t index);

// Puts a graphic object file into the item's reference: the file is checked first (a refused
// file changes nothing), its blocks and styles merge into `document` and its figures become
// one new block. A newer file gives code 1 with its message text and changes nothing.
ErrorResult LoadGraphicObjectIntoItem(engine::Document &document, engine::InsertFigure &reference,
                                      const QString &path);
