// Exact sizes typed for the selected figures: wall thickness and length, rectangle, box, line,
// circle, dimension, text box, graphic object and ruler sizes, and the picture of images.
#pragma once

#include <cstdint>
#include <optional>

namespace engine {
class Figure;
}

// The commands of the properties panel's size buttons.
namespace CustomSizeCommand {
constexpr int32_t WallThickness = 1;
constexpr int32_t WallLength = 2;
constexpr int32_t RectangleWidth = 3;
constexpr int32_t RectangleHeight = 4;
constexpr int32_t BoxSize = 5;
constexpr int32_t BoxSizeAlso = 6;
constexpr int32_t LineLength = 7;
constexpr int32_t LineLengthAlso = 8;
constexpr int32_t CircleDiameter = 9;
constexpr int32_t CircleDiameterAlso = 10;
constexpr int32_t ImageFile = 11;
constexpr int32_t DimensionLength = 12;
constexpr int32_t ExtensionLines = 13;
constexpr int32_t ExtensionLine1 = 14;
constexpr int32_t ExtensionLine2 = 15;
constexpr int32_t TextBoxSize = 16;
constexpr int32_t LineWallToolSize = 17;
constexpr int32_t GraphicObjectSize = 18;
constexpr int32_t RulerSize = 19;
} // namespace CustomSizeCommand

// Applies a typed size to every selected figure of the kind the command names, as one undo
// step. `row` 0 is the first panel row (width, thickness), 1 the second (height, length). With
// no value (or one not above 0) the measurement dialog asks for it; a cancelled dialog or a
// value not above 0 changes nothing.
void CustomSizeProcedure(int32_t commandId, int32_t row, std::optional<double> value = {});

// The setters. Each leaves a figure of another kind unchanged and returns whether it changed
// the figure. Lengths are drawing lengths, except a wall's, which are building lengths.

// A wall outline (vertices 0 to 3): row 0 its thickness, any other row its length; the far
// side or far end moves, and Label field 11 or 12 takes the value.
bool SetPolylineSegmentSize(engine::Figure *polyline, int32_t row, double value);
// Mode 0 the width, 1 the height, 2 both. A box only takes both, so that it stays square.
bool SetRectangleSize(engine::Figure *rectangle, int32_t mode, double value);
// The end point moves along the line's direction.
bool SetLineLength(engine::Figure *line, double value);
bool SetCircleDiameter(engine::Figure *circle, double value);
// A dimension measured along the angle of its Label: the second definition point moves so the
// dimension line, from its position point, is `value` long.
bool SetDimensionLength(engine::Figure *dimension, double value);
// A dimension measured between its definition points: the second one moves along that line.
bool SetAlignedDimensionLength(engine::Figure *dimension, double value);
// Both definition points take the distance `value` below the dimension line.
bool SetExtensionLineLengths(engine::Figure *dimension, double value);
// One definition point moves along its extension line to end `value` from the dimension line.
bool SetExtensionLine1Length(engine::Figure *dimension, double value);
bool SetExtensionLine2Length(engine::Figure *dimension, double value);

enum class InsertSizeResult {
    Sized,
    Capped,   // the scale stopped at the maximum
    NoExtent, // the unturned block has no width (row 0) or height (row 1): unchanged
    NotInsert
};
// Scales a block reference uniformly so that its unturned box is `target` wide (row 0) or high
// (row 1), at most `maximum` times its natural size; Label field 10 takes the scale percent.
InsertSizeResult SetInsertSize(engine::Figure *insert, int32_t row, double target,
                               double maximum = 10);

// The length of a dimension's extension line 1 or 2: from its definition point to the
// dimension line.
double DimensionExtensionLineLength(const engine::Figure *dimension, int32_t which);
