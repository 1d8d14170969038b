// The drawing tools: their start values, pen styles, cursor and keyboard monitoring.
#pragma once

#include "platform/errorresult.h"

#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class Document;
class DrawingView;
class Figure;
class TextStyle;
class DimStyle;
} // namespace engine

// The tool codes.
constexpr int32_t LineTool = 1, PolylineTool = 2, RectangleTool = 3, CircleTool = 4,
                  EllipseTool = 5, ArcTool = 6, TextBoxTool = 7, LabelTool = 8, ImageBoxTool = 9,
                  DimensionTool = 10, BoxTool = 11, CurvedWireTool = 12, StraightWireTool = 13,
                  SweepingWireTool = 14, WallTool = 15, ScaleCalculatorTool = 16, DistanceTool = 17,
                  AreaTool = 18, SymbolSizeTool = 19;

// The one active drawing tool: its code, phase, points, styles and preview figures.
struct DrawingToolState
{
    int32_t phase =
        0; // 0 waiting for the first point, 1 preview running, 2 polyline or wire with a segment
    int32_t previewActive = 0; // 1 from the first click until the figure ends
    int32_t toolCode = 0;      // 0 none, 1-19
    int32_t interactType =
        0; // 1 free; 2-6 angle steps of 90, 45, 30, 22.5, 15 degrees; 7 adjustable dimension
    int32_t previewDrawn = 0; // 1 while the preview is shown
    QPointF startPoint;
    QPointF currentPoint; // the snapped point the preview last computed; a commit uses it
    double radius = 0;    // working values of the previews
    double width = 0, height = 0;
    QPointF endPoint;
    double snapAngle = 0; // degrees; 0 = none
    QPointF lastVertex;
    QPointF lastCursorPoint{-9999999, -9999999}; // -9999999: no preview yet
    double arcBulge = 0.25, wireBulge = 0.25;
    int32_t penColor = 7, penStyle = 1;
    // The pen of a wire drawn in a circuit: -2 not looked up yet, -1 the tool's pen.
    int32_t wirePenColor = -2;
    double penWidth = 0;
    int32_t fillMode = 0, fillColor = 7, fillBkColor = 7;
    QString hatchName;
    double hatchScale = 1;
    int32_t hatchScalePercent = 50;
    double hatchAngle = 0;
    // The tool's styles, kept outside any document; a figure's style is found or added by
    // name in its document when it is made.
    std::shared_ptr<engine::TextStyle> textStyle, dimTextStyle;
    std::shared_ptr<engine::DimStyle> dimStyle;
    double dimensionOffset = 0.5; // distance of a dimension line from the measured points
    double textBoxValue = 0.5;    // the text box preview's working value
    int32_t includeWallDimension = 0;
    int32_t textHorizontalAlignment = 0, textVerticalAlignment = 0, textFlags = 0;
    int32_t backgroundType = 0, textBackgroundColor = 0;
    int32_t scaleReference = 0;
    double dimensionRotation = 0;
    // The figures being drawn; detached from any document until the commit.
    std::shared_ptr<engine::Figure> previewFigure, wallRectangle, wallDimension;
    // The polyline or wire already in the document (phase 2), by handle: a figure the document
    // let go of (undo, delete, another project) is never used.
    QString committedHandle;
};

// The active drawing tool.
DrawingToolState &ActiveDrawingTool();

void InitializeDrawingToolValues();
void LoadPenStyleTable();
void InitializeDrawingToolCursor();
void SetScaleRatioCalculatorCaption(bool running);
// Switches the keyboard monitoring of the canvas on (1) or off (0).
void SetKeyboardHookMonitoring(int32_t on);

// --- Figures of the tools -----------------------------------------------------------------

// Starts a figure of the active tool at (x, y): the preview figure, its Label, url and layer
// (an empty layer name leaves the document's current one). False when the tool makes no
// figure (the label tool) or there is no canvas; the tool then still waits in phase 1.
bool InitializeDrawingTool(int32_t interactType, double x, double y, int32_t mainCategory,
                           int32_t subCategory, const QString &layerName);
// The second and later clicks: commits the figure at the tool's current point (not the raw
// click), records its undo step and goes on as the tool does (next figure, next segment,
// next wall, or the tool ends).
void CommitDrawingToolClick(double x, double y);
// Ends the figure under way as a right click does: a polyline or wire already added stays
// (wires are finished by their own subsystem), any other preview goes; the tool waits in
// phase 0. Nothing when no figure is under way.
void FinishDrawingToolFigure();
// The polyline or wire of phase 2 in the canvas's document; null when there is none (any more).
engine::Figure *DrawingToolDocumentFigure();
// Leaves the active tool (and a symbol placement); `resetPanel` sets the properties panel up
// again from the project tree.
void EndCurrentTool(bool resetPanel);
// Phase 0, points and previews cleared, the preview taken off the canvas; `clearTool` also
// forgets the tool code and interact type. Returns 0.
int32_t RecreateCanvasBackingBitmap(bool clearTool);
// Clears the live measurement captions the tool writes.
void ResetToolCaptions(int32_t toolCode);
// Writes a live measurement caption into the properties panel's label `index`.
void ShowMeasurementCaption(int32_t index, double value, bool formatAsLength, int32_t conversion,
                            int32_t kind, double secondValue);
// The document's dimension style equal to the tool's, or a new one added under a fresh
// "DimStyle_" name; returns its name.
QString EnsureDrawingToolDimStyle(engine::Document &document);
// The tool's text, dimension-text and dimension styles made known to `document` (opening,
// saving and a new project call it), leaving its modified flag as it was.
void RegisterDrawingToolStyles(engine::Document &document);

// The measurement's text in the status pane ("Measurement: ...", "Area: ..."); "" when none.
QString &DrawingToolStatusText();

// F6 with the wall tool after its first click: the wall gets the typed length in the
// cursor's direction, and the next wall starts at its end.
void WallLengthDialog();

// --- Previews ------------------------------------------------------------------------------

// One preview step on the canvas overlay: the crosshair comes off, the last preview comes off,
// the tool's preview is drawn at (x, y) and the crosshair goes back. With `eraseOnly` only the
// taking off happens (twice in a row is harmless). Never touches the document or redraws it.
void UpdateDrawingToolPreview(int32_t toolCode, int32_t interactType, double x, double y,
                              bool eraseOnly);
// R and Shift+R with the adjustable dimension tool (10, interact type 7): the dimension's
// preview turns to the next angle of `step` degrees and is drawn again; the tool keeps the
// angle for the dimensions it makes. Returns the new angle in degrees (0 with no such tool).
double RotateDimensionPreview(double step);
// Whether the dimension tool is active, and whether it draws an adjustable dimension.
bool DimensionToolActive();
bool AdjustableDimensionPreview();

// The intersection of the line through `a` at `angleA` with the line through `b` at `angleB`
// (radians); `a` when they are parallel.
QPointF BuildDimensionHelperLines(const QPointF &a, double angleA, const QPointF &b, double angleB,
                                  bool show);
// The guide outline of the axis-parallel rectangle with these corners, on the canvas overlay
// as part of the tool's preview; returns its overlay item (0 without a canvas).
int DrawRectangleOutline(double x1, double y1, double x2, double y2);

// --- Calls going to higher layers ---------------------------------------------------------

// Routines of later subsystems the tools call; src/app fills them. An empty slot does nothing
// (or answers "none").
struct DrawingToolSlots
{
    // Undo history: one half step (kind 1 a new figure, 0 a change); groupId 0 starts a group.
    // The tools reach it through their context's recorder.
    std::function<int32_t(const QString &what, int32_t kind, engine::Figure *figure,
                          int32_t &groupId)>
        AddUndoStep;
    // The wire rows of ending a figure (curved wire rebuilt as arcs, Label fields, the
    // circuit's wire count and its "Show Wires" flag); the wire is in `document`.
    std::function<void(engine::Document &document, engine::Figure *wire, int32_t toolCode)>
        FinishWireFigure;
    // The scale ratio calculator's offer accepted: the project's scale becomes 1:n.
    std::function<void(int32_t ratio)> ApplyScaleRatio;
    // The dynamic symbol size tool measured `length` (real units) from `start`.
    std::function<void(const QPointF &start, double length)> DynamicSymbolSizeMeasured;
    // Symbol placement: the cursor goes when the tool ends; the interact type a wall chain
    // goes on with.
    std::function<void()> RemoveSymbolCursor;
    std::function<int32_t()> SymbolPlacementInteractType;
    std::function<QString()> SymbolLibraryText; // Label field 16 of a new figure
    // The scale ratio calculator's result and its button's caption ("Stop" while running)
    // with its emptied result.
    std::function<void(const QString &text)> SetScaleRatioCalculatorText;
    std::function<void(bool running)> SetScaleRatioCalculatorCaption;
};
DrawingToolSlots &DrawingToolSeam();

// A measurement in the main window's status pane 3 ("" empties it).
void ShowToolStatusText(const QString &text);
