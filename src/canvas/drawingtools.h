// The drawing tools: their start values, pen styles, cursor and keyboard monitoring.
#pragma once

#include "platform/errorresult.h"

#include <QPointF>
#include <QString>
#include <cstdint>
#include <memory>

namespace engine {
class Figure;
class TextStyle;
class DimStyle;
} // namespace engine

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
    double textBoxValue = 0.5; // the text box preview's working value
    int32_t includeWallDimension = 0;
    int32_t textHorizontalAlignment = 0, textVerticalAlignment = 0, textFlags = 0;
    int32_t backgroundType = 0, textBackgroundColor = 0;
    int32_t scaleReference = 0;
    double dimensionRotation = 0;
    // The figures being drawn; detached from any document until the commit.
    std::shared_ptr<engine::Figure> previewFigure, wallRectangle, wallDimension;
};

// The active drawing tool.
DrawingToolState &ActiveDrawingTool();

void InitializeDrawingToolValues();
void LoadPenStyleTable();
void InitializeDrawingToolCursor();
void SetScaleRatioCalculatorCaption(bool running);
// Switches the keyboard monitoring of the canvas on (1) or off (0).
void SetKeyboardHookMonitoring(int32_t on);
