// The pen style table and the drawing tool's style values: their start-up defaults, the kept
// "Drawing Tool Options", and the copy into a document's current defaults.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

struct DrawingToolDefaults;

namespace engine {
class Document;
}

struct PenStyleEntry
{
    int32_t EngineValue = 0; // what a figure's pen style becomes
    QString Name;
    std::array<double, 3> Scale{};
};

// Rows 1 to 25; the tool's pen style and the kept "Pen Style" are row numbers.
constexpr int32_t LastPenStyleRow = 25;
using PenStyles = std::array<PenStyleEntry, LastPenStyleRow + 1>;
const PenStyles &PenStyleTable();
// The engine value of a row; rows outside 1 to 25 draw solid (0).
int32_t PenStyleEngineValue(int32_t row);
// The first row whose engine value matches; 0 when none.
int32_t PenStyleRowOfEngineValue(int32_t engineValue);

// Copies the tool's pen, fill and text values into the document's current defaults, so
// the engine draws the preview and the figure with them. Wires never fill.
void ApplyDrawingToolDefaults(engine::Document &document);

// After the settings are read: the kept values become the tool's. `hatchScale` is the
// scale of the kept slider position for the kept pattern.
void ApplyDrawingToolSettings(const DrawingToolDefaults &kept, double hatchScale);
// Before the settings are written: the tool's values go back into `kept`.
void StoreDrawingToolSettings(DrawingToolDefaults &kept);
