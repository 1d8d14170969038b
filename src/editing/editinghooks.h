// The routines of higher layers that moving, turning, pasting and custom sizes call: rulers,
// wall snapping, rescaling and the properties panel. The program fills them; an empty slot
// does nothing (a ruler is then never selected nor locked).
#pragma once

#include <QPointF>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>

namespace engine {
class Document;
class Figure;
class Selection;
} // namespace engine

struct EditingSlots
{
    // The ruler the working selection is (0 page, 1 floor plan) or -1, and whether a ruler's
    // "Lock In Place" option is on.
    std::function<int32_t()> GetSelectedRulerIndex;
    std::function<bool(int32_t)> IsRulerLocked;
    // A single figure dragged alone: turned to a nearby wall during the drag when its kind
    // asks for it, and after the drop a wall snaps to walls and a symbol is spaced from the
    // one wall near it.
    std::function<void(engine::Figure *)> TurnToWallWhileDragged;
    std::function<void(engine::Figure *)> SnapAfterDrop;
    // Sizes the figures of a selection from one scale factor to another (nothing when they
    // agree or either is 0).
    std::function<void(engine::Document &, engine::Selection *, double, double)> RescaleEntities;
    // Refreshes the project tree's category and circuit nodes after a paste.
    std::function<void()> AddCategoryTreeNodes;
    // The category a copy is refused from for a floor plan's layer and circuit ("" when it
    // fits).
    std::function<QString(engine::Document &, const QString &, const QString &)>
        IncompatibleCategoryText;
    // Whether a named selection holds figures of more than one category layer or circuit
    // (drawing-tool figures skipped): Copy refuses such a selection. Empty: only main and sub
    // categories are compared.
    std::function<bool(engine::Document &, const QString &)> SelectionSpansCategories;
    // The states of the category or circuit that figures go to: (main category, sub
    // category, tree node or circuit name). Visible and locked read 0 or 1 (2 for a key
    // without sub category, which counts as shown and unlocked); wires shown reads 0 for a
    // circuit hiding its wires. ApplyLayerStateBits makes the target shown (request bit 0),
    // unlocked (bit 1) and, for a circuit, showing its wires (bit 2), with the sub category
    // above it; 0 when nothing had to change, -1 otherwise. Empty slots: everything shown.
    std::function<int32_t(engine::Document &, int32_t, int32_t, const QString &)> IsCategoryVisible;
    std::function<int32_t(engine::Document &, int32_t, int32_t, const QString &)> IsCategoryLocked;
    std::function<int32_t(engine::Document &, int32_t, int32_t, const QString &)>
        IsCircuitShowingWires;
    std::function<int32_t(engine::Document &, int32_t, int32_t, const QString &, int32_t)>
        ApplyLayerStateBits;

    // Custom sizes: the panel's scale slider.
    std::function<void()> SetScaleSliderAndCaption;
    // Asks which page of a PDF file to take and at what resolution, and renders it into the
    // bitmap file: 0 rendered, 1 the file could not be loaded, 2 cancelled, 3 the page could
    // not be saved. Empty: PDF files cannot be loaded.
    std::function<int32_t(const QString &pdfFile, const QString &bitmapFile)> RenderPdfPageForImage;
    // A ruler's option (7 width and 11 height in inches), and a typed ruler width (row 0) or
    // height (row 1) written into its settings, the ruler rebuilt and shown.
    std::function<QVariant(int32_t ruler, int32_t option)> GetRulerSetting;
    std::function<void(int32_t ruler, int32_t row, const QString &text)> SetRulerSizeText;
};
EditingSlots &EditingSeam();

// Stand-ins a test may put in place of the program's own: the point a paste lands at (empty:
// the canvas's cursor point) and the picture file dialog.
struct EditingOverrides
{
    std::function<QPointF()> CursorPoint;
    // The picture file chooser (current picture, start folder, filter pattern; the chosen
    // filter's name comes back); empty: the program's own file dialog.
    std::function<QString(const QString &, const QString &, const QString &, QString &)>
        ChoosePictureFile;
};
EditingOverrides &EditingOverride();
