// The fill editors of the properties panel: filled or transparent, the hatch pattern, its
// scale by slider or percent, and its angle by entry or step buttons.
#pragma once

#include <QString>
#include <cstdint>

// --- Set routines over a named selection of the project's drawing; each returns how many
// figures it changed (0 when the selection is missing or empty). -----------------------------

int32_t SetFillMode(int32_t mode, const QString &selectionName);
// The pattern, with each figure's hatch scale taken from its own slider position (Label
// field 18).
int32_t SetFillType(const QString &patternName, const QString &selectionName);
// Label field 18 takes the position; a figure with a pattern (not solid) takes its scale.
int32_t SetHatchScalePosition(double position, const QString &selectionName);
// The angle in degrees, kept as radians within one turn.
int32_t SetHatchAngle(double degrees, const QString &selectionName);

// --- Editors ---------------------------------------------------------------------------------

// The Filled (1) and Transparent (0) options. A single figure made transparent gets the
// display state 1 (drawn with the selection highlight, its fill left out), filled the state 0.
void ApplyFilledOption(int32_t index);
// A row of the pattern picker (0 or below: cancelled, nothing changes). Returns the pattern
// name the panel shows the hatch options for ("" when cancelled).
QString ApplyFillTypeRow(int32_t row);
// The picker's highlighted row: the tool's pattern (1 when none), else the selection's common
// pattern; -1 for mixed patterns.
int32_t FillTypeHighlightRow();
// The hatch-scale slider at position v (1 to 100).
void ApplyHatchScalePosition(int32_t position);
// The hatch angle in degrees from the entry.
void ApplyHatchAngle(double degrees);

// A refused entry: the message and its title; an accepted one has an empty message.
struct EntryCheck
{
    bool ok = true;
    QString message;
    QString title;
};
// A percentage between the slider's minimum and maximum.
EntryCheck CheckPercentEntry(double value, int32_t minimum, int32_t maximum);
// A hatch angle from 0 to 359.99.
EntryCheck CheckHatchAngleEntry(double value);

// The angle step buttons: 1 to 6 turn by 1, 15, 22.5, 45, 90 or 180 degrees (times the
// direction, +1 or -1) to the next multiple of the step; any other index turns to 0. The tool's
// angle, else the selection's hatches: one undo step of its own, or a part of the held step
// while one is open. Returns the new angle.
double StepHatchAngle(int32_t button, int32_t direction);
// A step button held down turns the hatches again and again as one undo step: the press opens
// it (for the selection only), the release closes it. Closing without an open step does nothing.
void BeginHeldHatchAngleStep();
void EndHeldHatchAngleStep();
// The step of a button of the angle toolbars (1 to 6); 0 for another index.
double AngleStepOfButton(int32_t button);
// The hold-repeat delays of the angle step buttons: the first pause, then the repeats.
double HatchAngleRepeatDelay(int32_t button, bool first);

// The Fill Type caption: 0 "", 1 "Solid", 2 and above the row's display name, -1 the tool's
// pattern, -2 the selection's common pattern ("" for mixed or unsupported); else "".
QString FillTypeCaption(int32_t index);
// Whether the back colour, angle and scale rows show for a pattern name.
bool HatchOptionsShown(const QString &patternName);
