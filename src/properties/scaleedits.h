// The scale and bulge editors of the properties panel: symbol scale by slider or typed
// percent, the scale a figure's measurements refer to, the bulge of arcs and sweeping wires,
// the general entry check, and two scaling routines that no panel control starts.
#pragma once

#include "properties/filledits.h"

#include <QString>
#include <cstdint>

namespace engine {
class Figure;
}

// 0 no step open, 1 a slider drag has opened a "Scale" step, -1 a typed scale is applied as one
// whole step.
int32_t &ScaleSliderUndoState();

// The scale slider moved to the whole percent v: the symbol cursor takes it (no undo step),
// else the working selection's symbols; a drag is one "Scale" step from its first change to
// the release (ScaleSliderReleased), a typed scale (state -1) one step at once.
void ApplyScaleSliderValue(int32_t percent);
// The mouse-up on the slider: closes the drag's step.
void ScaleSliderReleased();
// A typed percent (Set To This Scale): checked against the slider's range, then applied as one
// "Scale" step. A refused entry changes nothing.
EntryCheck ApplyTypedScale(double percent, int32_t minimum, int32_t maximum);

// Every block reference of the selection: Label field 10 the percent (2 decimals), X and Y
// scale the base scale (Label field 18; the current X scale is stored there first when it is 0
// or less) times percent / 100. Returns the count.
int32_t SetSymbolScalePercent(double percent, const QString &selectionName);
// Label field 12 (field 15 for Smart Blocks and graphic objects) takes the reference (0 page,
// 1 floor plan). Returns the count.
int32_t SetSelectionScaleReference(int32_t reference, const QString &selectionName);
// The scale reference option: the tool's (and its preview's), else the selection's.
void ApplyScaleReference(int32_t reference);

// Whether a figure has a bulge the panel edits: an arc or a sweeping wire (a polyline of the
// arc tool or the sweeping-wire tool).
bool IsBulgeFigure(const engine::Figure *figure);
// The segment whose bulge the panel reads and sets.
constexpr int32_t BulgeSegment = 0;
// The bulge of that segment of every arc and sweeping wire of the selection. Returns the count.
int32_t SetSelectionBulge(double bulge, const QString &selectionName);
// The bulge of the selection's first arc or sweeping wire; -1 when it holds none.
double GetSelectionBulge(const QString &selectionName);
// The bulge entry (0 to 100 percent, digits only): the arc or sweeping-wire tool keeps it for
// new figures, else the selection's arcs and wires take it as one undo step.
EntryCheck ApplyBulgeEntry(const QString &text);
// "50 Percent" for 0.5; "" below 0.
QString BulgeCaptionText(double bulge);

// Checks an entry; 0 when valid, else the first fault's code (1 to 11) with its message.
int32_t ValidateEntry(const QString &text, int32_t maximumLength, const QString &extraCharacters,
                      const QString &forbiddenPatterns, bool anyCharacters, bool decimalAllowed,
                      bool checkRange, double maximum, double minimum, QString *message = nullptr);
// A forbidden pattern taken apart: part 0 its core (without leading and trailing runs of "*"
// and "?"), part 1 the leading run (0 none, -1 with a "*", else its length), part 2 the
// trailing run.
QVariant ParseEntryPattern(const QString &pattern, int32_t part);

// The room left before the X scales of the selection reach `limit`: up, the smallest
// limit - scale starting from 10; down, the largest starting from 0.1; 10 for a missing and 0
// for an empty selection.
double GetScaleHeadroom(const QString &selectionName, bool up, double limit);
// One move of the scale drag: to the right the symbols grow, to the left they shrink, by at
// most 5 % of their scale and never past the X scales 10 and 0.1. Returns the factor applied.
double DragScaleStep(const QString &selectionName, bool right);
// Scales the selection's symbols while the left button is held, as the cursor moves right or
// left; one "Scale" undo step.
void DragScaleSelection(const QString &selectionName);
// A rectangle or circle scaled about its own centre; other figures are left alone.
void ScaleFigureAboutCentre(engine::Figure *figure, double factor);
