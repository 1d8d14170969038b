// The page ruler (0) and the floor-plan ruler (1): their settings string with its option ids and
// clamps, the registry values, showing and hiding, deleting and the ruler lookups.
#pragma once

#include "document/project.h"

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>

// Fields of a ruler's settings string: 30 comma-separated fields, the last a validity marker.
constexpr int32_t RulerSettingsFieldCount = 30;
inline const QString RulerSettingsMarker = QStringLiteral("12345.54321");

// The settings string a ruler starts with (0 page ruler, 1 floor-plan ruler).
QString DefaultRulerSettings(int32_t ruler);

// One option of a settings string, read for a measurement system (0 inch, 1 metric) with the
// clamps applied: flags 0/1 (2, 3, 4, 5, 26), width and height texts (6, 10) and inches (7, 11),
// tick text (14) and inches (15), colours 0-254 (18-21), insertion point (22, 23), rotation
// (24). Unread ids give an invalid value. The text itself is never changed.
QVariant ReadRulerOption(const QString &settings, int32_t option, int32_t system);
// The field an option is written to in a system; 0 for an id that is never written.
int32_t RulerOptionField(int32_t option, int32_t system);

// The ruler's option read from its insert's record (empty when the ruler is absent), in the
// project's measurement system.
QVariant GetRulerSetting(int32_t ruler, int32_t option);
// "0" and "1" name a ruler; any other text is read as a settings string itself.
QVariant GetRulerSetting(const QString &rulerOrSettings, int32_t option);
// Writes one option into the ruler insert's record; never marks the project changed. Nothing
// happens when the ruler is absent or the id is not written.
void SetRulerSetting(int32_t ruler, int32_t option, const QVariant &value);

// Registry section "Ruler_n", value "URL String"; a missing, short or unmarked string gives the
// default.
QString LoadRulerSettings(int32_t ruler);
void SaveRulerSettings(int32_t ruler);
// Copies each ruler insert's insertion point and rotation into its settings (-1: both).
void StoreRulerPositions(int32_t ruler);
void RebuildRuler(int32_t ruler, const QString &settings);
// Deletes both inserts and both blocks of the ruler, then purges unused blocks.
void DeleteRuler(int32_t ruler);

bool IsRulerVisible(int32_t ruler);
// Shows ruler 0 or 1 (any other number: none), refreshes the grid layers and keeps the choice
// in the registry; the project's modified flag stays as it was.
void SetVisibleRuler(int32_t ruler, bool redraw);
// Registry "Ruler"/"Visible": -1 none, 0 page ruler, 1 floor-plan ruler (else 1).
int32_t GetVisibleRulerSetting();
// -2 stores the selected ruler (GetSelectedRulerIndex).
void SaveVisibleRulerSetting(int32_t ruler);
// Check marks of commands 240/241 and the states of toolbar buttons 31-33.
void UpdateRulerMenuChecks();

// 0 or 1 when the working selection holds at least two figures and the first is that ruler's
// insert; -1 otherwise.
int32_t GetSelectedRulerIndex();
// 0 for "RULER_0"/"RULERGRID_0", 1 for "RULER_1"/"RULERGRID_1", -1 for any other name.
int32_t GetRulerIndexOfBlock(const QString &blockName);
// The same test on a block reference's block; -1 for any other figure or none.
int32_t GetRulerIndexOfInsert(const engine::Figure *figure);
// True for the ruler and grid inserts of either ruler: never content to copy or save.
bool IsRulerFigure(const engine::Figure *figure);

// The nearest figure before this one in the figure order that is not a ruler insert.
engine::Figure *GetPreviousNonRulerEntity(engine::Figure *figure);
// Places `figure` directly after (or before) `reference` in the document's figure order.
void MoveEntityInDrawOrder(engine::Figure *reference, engine::Figure *figure, bool after);

// Commands 240 (page ruler) and 241 (floor-plan ruler), toolbar buttons 31 and 32: shows the
// ruler (hiding the other) or hides it when shown; a hidden ruler leaves the selection.
void ExecuteRulerCommand(int32_t ruler);
// Toolbar button 33: selects the visible ruler with its grid; false when none is shown.
bool SelectVisibleRuler();
// Context-menu commands 145 (edge) and 146 (margin): aligns the visible ruler (the page ruler
// when shown, else the floor-plan ruler) to the page of that row and column, counted from 1.
void AlignVisibleRuler(int32_t command, int32_t pageRow, int32_t pageColumn);

// The project's measurement system (0 inch, 1 metric) and scale factor (0: none set).
int32_t RulerMeasurementSystem();
double RulerScaleFactor();
// Width and height of ruler n in paper inches: the tree-selected category's paper with Auto
// Size, else options 7 and 11 of the settings.
void GetRulerSize(int32_t ruler, const QString &settings, double &width, double &height);

// The builders and the grid, snap and alignment routines, which the same callers use.
#include "plan/rulerdrawings.h"
#include "plan/rulersnap.h"
