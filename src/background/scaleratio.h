// The project's scale ratio 1:n: the preset ratios per measurement system, setting a new ratio
// (the drawing, ruler and displays follow it), rescaling figures between two scale factors, and
// the buttons of the properties panel's scale-ratio section.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace engine {
class Document;
class Figure;
class Selection;
} // namespace engine

// One of the twelve preset options of the "Scale Ratio" dialog.
struct ScaleRatioPreset
{
    int32_t Ratio; // n of 1:n
    QString Caption;
};
// Option `index` (0 to 11) for measurement system `system` (1 metric, anything else US).
ScaleRatioPreset GetScaleRatioPreset(int32_t system, int32_t index);
constexpr int32_t ScaleRatioPresetCount = 12;
// The option that holds n for that system, -1 when none does ("Custom  1:").
int32_t FindScaleRatioPreset(int32_t system, int32_t ratio);

// Whether a figure grows and shrinks with the floor plan's scale (its scale reference, its
// category and kind).
bool IsScaledWithDrawing(const engine::Figure &figure);

// Scales the figures that follow the drawing's scale by newFactor / oldFactor about the origin:
// those of `selection`, or without one every figure on the category layers. Curved wires are
// rebuilt around their moved control points; with `layoutTextBoxes` every text box touched is
// laid out again. Nothing happens when the factors agree or either is not above 0.
void RescaleEntities(engine::Document &document, engine::Selection *selection, double oldFactor,
                     double newFactor, bool layoutTextBoxes);

// Sets the project's ratio to 1:n, rescales the project drawing, rebuilds the floor-plan ruler,
// redraws and refreshes the status pane and the panel. The undo history is emptied: its steps
// hold figures at the old scale.
void ApplyScaleRatio(int32_t ratio);

// The "Change The Ratio..." button: the "Scale Ratio" dialog, then the new ratio when one was
// chosen, then the focus back to the canvas.
void ScaleRatioButtonClick();
// The calculator button: "Stop" ends the running tool; otherwise asks the reference distance
// and starts the calculator tool.
void ScaleRatioCalculatorButtonClick();

// The calculator button's caption and result text as last set.
struct ScaleRatioCalculatorDisplay
{
    QString ButtonCaption = QStringLiteral("Start The Calculator Tool");
    QString ResultText;
};
ScaleRatioCalculatorDisplay &ScaleRatioCalculatorState();
// Stores and shows the caption for a running ("Stop") or stopped tool and empties the result.
void ShowScaleRatioCalculatorCaption(bool running);
// Stores and shows the calculated ratio text.
void ShowScaleRatioCalculatorText(const QString &text);

// What the scale ratio needs of higher layers and of the panel; an empty slot does nothing.
struct ScaleRatioSlots
{
    // The status pane's "Scale: 1:n".
    std::function<void()> ShowScaleRatioStatus;
};
ScaleRatioSlots &ScaleRatioSeam();

// Stand-ins a test may put in place of the program's own dialogs.
struct ScaleRatioOverrides
{
    // The dialog shown modally; returns the chosen n, 0 when cancelled (empty: the real dialog).
    std::function<int32_t()> RunScaleRatioDialog;
    // The reference distance in inches from the measurement dialog; not above 0 when cancelled
    // (empty: the real dialog).
    std::function<double(double current)> AskReferenceDistance;
};
ScaleRatioOverrides &ScaleRatioOverride();
