// The mouse-information box next to the pointer (what the next click does), its texts per
// tool and phase, the rest timer and the never/once/always rule, and the canvas's page tip
// that goes when the pointer leaves the canvas.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>

class QLabel;
class QTimer;
class QWidget;

// The prompt codes beside the drawing tools' 1 to 19.
constexpr int32_t SymbolPlacementPromptCode = 20, ZoomWindowPromptCode = 21;

// The prompt of a tool code (1-19), 20 (symbol placement) or 21 (rubber band) in a phase
// (0 waiting for the first point, 1 or 2 after it); interactType picks the circle's text.
QString DrawingToolPromptText(int32_t code, int32_t phase, int32_t interactType);

// 0 nothing shown for the current tool; 1 the phase-0 prompt is set; 2 a prompt to be shown
// once is set; 3 that prompt has been shown.
int32_t &DrawingToolTipState();
// Whether the canvas's mouse move restarts the rest timer: "always", or "once" while the
// once-prompt has not been shown.
bool MouseInfoTipRuleAllows();

// Sets the box's text for a code and the active tool's phase (0 hides the box). The box stays
// hidden until the rest timer fires.
void ShowDrawingToolPrompt(int32_t code);
// Hides the box and stops the rest timer; starts it anew when `enable`.
void RestartMouseInfoTimer(bool enable);
void HideMouseInfoBox();
// Moves the box next to the pointer, inside the canvas.
void PositionMouseInfoBox();
// Where the box goes for a pointer at `pointer` (canvas pixels) on a canvas `areaWidth` wide.
QPoint MouseInfoBoxPosition(const QPoint &pointer, const QSize &box, int areaWidth);

// The widgets, made on the canvas view on first use (null without a canvas).
QWidget *picMouseInfo();
QLabel *lblMouseInfo();
QTimer *timerMouseInfo();

// The canvas's page tip: shown at the pointer, it goes within 100 ms of the pointer leaving
// the canvas (timerVDToolTip).
void ShowCanvasToolTip(const QString &text);
void HideCanvasToolTip();
QString CanvasToolTipText();
QTimer *timerVDToolTip();
