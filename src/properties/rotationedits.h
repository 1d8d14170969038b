// The rotation and position editors of the properties panel: a typed angle, Reset To Zero, the
// rotate step buttons and their direction, the R key's step, and nudging the selection by a
// screen pixel or a set distance, with the draw-order buttons.
#pragma once

#include "properties/filledits.h"

#include <QString>
#include <cstdint>

// An angle from -359.99 to 359.99.
EntryCheck CheckRotateEntry(double value);
// The angle a typed entry applies: blank is 0; a negative angle becomes angle + 360 unless the
// section shows a group (`group`), whose figures turn by the angle.
double RotateEntryAngle(const QString &text, bool group);
// Whether the rotation rows act on the active drawing tool (a dimension's preview), never on a
// symbol cursor or the selection.
bool ToolTakesRotation();
// Rotate Degrees: the new adjustable dimension's preview (the dimension tool with interact
// type 7; the dimension tool takes nothing otherwise), else the symbol cursor, else the
// working selection (one figure turned to the angle, several by it; one "Rotate" step).
void ApplyRotateDegrees(double degrees);
// Reset To Zero: the dimension tool's preview, the symbol cursor, or the selected figure.
void ResetRotationToZero();

// The hold-repeat delay of the rotate buttons after their first pause of 0.35 s.
constexpr double RotateRepeatDelay = 0.04;
// The rotate step buttons: 1 to 6 turn by 1, 15, 22.5, 45, 90 or 180 degrees in the current
// direction (the preview, the cursor or the selection); 8 reverses the direction. Returns the
// step turned (0 for button 8 and others).
double RotateToolbarButton(int32_t button);
// The direction of the step buttons: 1, or -1 when reversed (kept in the settings).
int32_t RotateDirection();
void SetRotateDirection(bool reversed);

// The R key's step for option n (0 to 5: 1, 15, 22.5, 45, 90, 180 degrees); kept in the
// settings. Returns the step (0 for another option, which changes nothing).
double ApplyRKeyStepOption(int32_t option);
// The option that shows a step (-1 when none does).
int32_t RKeyStepOption(double step);

// The captions: the angle to 2 decimals and "°" ("" for -999); the hatch angle as written.
QString RotationCaptionText(double degrees);
QString FillAngleCaptionText(double degrees);

// The nudge distance: one screen pixel (type 0), else the set distance, times the project's
// scale factor for the floor-plan reference.
double NudgeDistance(int32_t distanceType, double pixelSize, double setDistance,
                     int32_t scaleReference, double scaleFactor);
// The hold-repeat delays of the nudge buttons: a first pause, then a fixed short delay
// whatever the distance, so a held button never races.
constexpr double NudgeFirstDelay = 0.5;
constexpr double NudgeRepeatDelay = 0.04;
// The position toolbar: 1 left, 2 right, 3 up, 4 down move the working selection by the nudge
// distance (one "Move" step however long held); 6 brings it to the front, 7 sends it to the
// back. Returns the distance moved (0 for the draw-order buttons and others).
double PositionToolbarButton(int32_t button);
// The distance type option (0 one pixel, 1 the set distance).
void ApplyPositioningDistanceType(int32_t type);
// The Set Distance dialog's result: a distance above 0 (inches) and its reference (0 page,
// 1 floor plan); false and nothing kept for a cancelled dialog or a distance of 0 or less.
bool ApplySetDistance(double inches, int32_t scaleReference, bool cancelled);
