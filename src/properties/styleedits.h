// The style editors of the properties panel: pen and fill colours, line style, point size,
// the opaque option of text boxes, the pen size of power and structured symbols, and the small
// routines that read or write one property of every figure of a named selection.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace engine {
class Figure;
class InsertFigure;
} // namespace engine

// --- Set routines: each changes the figures of the named selection of the project's drawing
// and returns how many it changed (0 when the selection is missing or empty). -----------------

// Pen colour of plain figures and text-box backgrounds (the frame colour); a wall also takes
// it as fill colour. Other text-box parts are left alone.
int32_t SetSelectionPenColor(int32_t colorIndex, const QString &selectionName);
// Fill colour of plain figures; the text colour of a text box's texts.
int32_t SetSelectionFillColor(int32_t colorIndex, const QString &selectionName);
// Fill back colour of plain figures; the fill colour of a text box's background.
int32_t SetSelectionFillBackColor(int32_t colorIndex, const QString &selectionName);
// The engine pen style of a row of the pen style table.
int32_t SetSelectionPenStyle(int32_t styleRow, const QString &selectionName);
int32_t SetSelectionPenWidth(double inches, const QString &selectionName);
// Option 0 opaque, 1 transparent: each text-box background keeps the option in url field 4 and
// is drawn (0) or hidden (1). Returns 0.
int32_t SetSelectionOpaque(int32_t option, const QString &selectionName);

// --- Editors ---------------------------------------------------------------------------------

// Palette usages of the four colour buttons.
namespace PaletteUsage {
constexpr int32_t DrawingTool = 0, Selection = 1, Symbol = 2, PageRuler = 3, FloorPlanRuler = 4;
}
// Whether button `button` (0 to 3) has a colour to change under a usage: buttons 0 to 2 for a
// tool or the selection, button 0 for symbols, all four for the rulers.
bool ColorButtonHasSetup(int32_t button, int32_t usage);
// The colour the picker of button `button` (0 to 3) highlights for a usage; -1 for a cell
// that has no current colour (its picker applies nothing).
int32_t ColorButtonCurrentIndex(int32_t button, int32_t usage);
// A colour chosen with button `button` under `usage`; `colorIndex` 0 or below is a cancelled
// picker and changes nothing. The selection's edit is one undo step; canvas events wait
// (CanvasEventBusy) while it runs. Returns true when a colour was applied.
bool ApplyColorButton(int32_t button, int32_t usage, int32_t colorIndex);
// A line-style row chosen in the picker (0 or below: cancelled, nothing recorded).
bool ApplyLineStyle(int32_t row);
// The point-size combo's text: points become inches (text that is no number gives 0). The tool
// takes it, else the selection as one undo step. Returns the width applied.
double ApplyPointSizeText(const QString &text);
// Whether the combo takes the key: Backspace and Enter always; else nothing past 5 characters,
// and only digits and the decimal point.
bool PointSizeKeyAllowed(const QString &currentText, QChar key, bool backspaceOrEnter);
// The combo text of a pen width: points to 3 decimals, "" for 0 or less.
QString PointSizeText(double inches);
// Opaque (0) or transparent (1): the tool's option for new text boxes, else the selection.
void ApplyOpaqueOption(int32_t option);

// --- Symbol pen size -------------------------------------------------------------------------

// Gives every block used by a power or structured symbol (Label: 17 fields or more, main
// category 1, sub category 4 or 5, kind code below 100) the pen width `size`, each block once.
// True when any block changed.
bool ApplySymbolPenSize(double size);
// The same for the block of one newly placed symbol (nothing for other symbols).
bool ApplySymbolPenSizeToInsert(engine::InsertFigure *insert, double size);
// The symbol pen-size slider moved to position p: the size p x 0.05 goes to the symbols and
// becomes the project's symbol pen size. No undo step.
void ApplySymbolPenSizeSlider(int32_t position);
// The slider position of a pen size (size / 0.05, halves to even).
int32_t PenSizeToSliderPosition(double size);

// --- Helpers ---------------------------------------------------------------------------------

// The first pen style table row with that engine value; 0 when none.
int32_t FindPenStyleIndex(int32_t engineValue);
bool IsClosedFigureType(const QString &typeName);
bool IsLineOrCurveFigure(const engine::Figure *figure);
// The position (from 0) of the first entry equal to the text ignoring case; -1 when none.
int32_t FindTextInList(const QStringList &list, const QString &text);
// One value of the figure with that handle: 0 rotation (radians), 1 rotation in degrees,
// 2 X scale, 3 Y scale, 4 count, 5 bounding box, 6 Label, 7 ToolTip, 8 layer, 9 url, 10 type.
// Empty for a missing figure or a value the figure lacks.
QVariant GetFigureValueByHandle(int32_t which, const QString &handle);
// One value per figure of the selection ("ROTATION", "XSCALE", "PENCOLOR", "PENSTYLE",
// "PENWIDTH"); an invalid value for another name.
QVariant GetInsertValues(const QString &propertyName, const QString &selectionName);
// The reverse; returns the number of figures set (0 for an unknown name or no list).
int32_t SetInsertValues(const QString &selectionName, const QString &propertyName,
                        const QVariant &values);
// The hatch scale the figures share (layer "HIGHLIGHT" ignored): -2 when the selection is
// missing, empty or holds a text or block reference, -1 when they differ.
double GetCommonHatchScale(const QString &selectionName);
// Label field 20 over the figures: "-2" when one is blank, "1" (text in `common`) when all
// match ignoring case, "-1" when they differ, "0" when the selection is missing or empty.
QString GetCommonAdditionalQuantities(const QString &selectionName, QString &common);
