// Floor-plan background images in the project: finding a page's image, replacing it by a new
// clipped bitmap with its record, hiding it, the whole editing cycle of a page, and following
// the floor plans' page grid when it changes.
#pragma once

#include "document/pagerects.h"
#include "platform/errorresult.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Document;
class ImageDefinition;
class ImageFigure;
} // namespace engine

// The image of a floor-plan page (by row and column) in a document, or null. When several
// claim the page, the one latest in the drawing wins.
engine::ImageFigure *GetBackgroundImageObject(engine::Document &document, int32_t row,
                                              int32_t column);

// The floor-plan pages (counted in the floor plans' grid) that have an image.
std::vector<int32_t> FloorPlanPagesWithBackgroundImages(engine::Document &document);

// Reads a clipped bitmap for the project to keep, stored compressed (PNG) so that the project
// file stays small and opens fast; the name stays the file's. Null with `error` set for a file
// that is missing, no regular file or no picture.
std::shared_ptr<engine::ImageDefinition> LoadClippedBitmap(const QString &path, ErrorResult *error);

// Replaces the page's image in the project by the clipped bitmap (inserted at its lower-left
// corner with the given width) carrying the source's record; the bitmap file itself is left
// for the caller to delete. Fails, leaving the old image, when the bitmap cannot be loaded.
ErrorResult ApplyBackgroundImage(int32_t column, int32_t row, const QString &clippedImagePath,
                                 double clippedX, double clippedY, double clippedWidth,
                                 const QString &sourceImagePath, double sourceX, double sourceY,
                                 double sourceWidth, double sourceRotation, int32_t pdfPageNumber,
                                 int32_t dpi);

// Removes the page's image from a document and purges the pictures nothing uses any more;
// false when the page had none.
bool RemoveBackgroundImage(engine::Document &document, int32_t row, int32_t column);

// Shows (display state 0) or hides (2) the page's image in the project; false without one.
bool SetBackgroundImageVisible(int32_t row, int32_t column, bool visible);

// The editing cycle of floor-plan page n: the editor runs with the main window disabled, and
// its result replaces, removes or keeps the page's image. The floor-plan grid decides the row
// and column whatever category the canvas shows.
void SetBackgroundImageProcedure(int32_t pageNumber);

// Deletes the floor-plan background images whose page number lies beyond the floor plans' page
// count (or whose Label names no page).
void DeletePageBackgroundImages();
// Moves every floor-plan background image from its page's old rectangle to the page's new
// rectangle in CurrentPageRects, keeping its offset within the page (pushed back inside the
// right and top margins), and renames its Label and record for the page's new row and column.
void AlignBackgroundImagesWithPages(const std::vector<PageRect> &oldPageRects);
