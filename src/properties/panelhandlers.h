// The properties panel's editor controls wired to their routines (colours, line style and
// width, rotation and position, scale and bulge, fill and hatch, fonts and texts), and the
// routines that show an edited value in the panel.
#pragma once

#include <QString>
#include <cstdint>

class PropertiesPanelWidgets;
class QObject;

// Connects every editor control of the panel once, when the panel is made; `owner` holds the
// connections and the helpers (the held-button repeat, the entry filters).
void ConnectPanelEditors(PropertiesPanelWidgets &widgets, QObject *owner);

// --- Display routines: each does nothing without a panel. ------------------------------------

// The Fill Type caption.
void SetFillTypeCaption(const QString &text);
// The Fill Type caption of a pattern row (0 "", 1 "Solid", 2 and above its display name), of
// the active tool's pattern (-1) or of the selection's common pattern (-2).
void ShowFillTypeName(int32_t index);
// Shows the back-colour row and the Fill Angle and Fill Scale sections for a pattern, hides
// them for no pattern or a solid fill.
void ShowHatchOptions(const QString &patternName);
// The hatch-scale slider and its caption at a position, without running the slider's edit.
void ShowHatchScalePosition(int32_t position);
// The rotation caption ("" for -999) and the fill angle caption.
void SetRotationCaption(double degrees);
void SetFillAngleCaption(double degrees);
// "50 Percent" for a bulge of 0.5; "" below 0.
void SetBulgeCaption(double bulge);
// The point-size combo shows a pen width (inches) without applying it.
void SetLineSizeText(double inches);
// Whether button 1 of the rotate bar shows its first image (the clockwise set).
bool RotateToolbarShowsFirstImages();

// The picker of colours (type 1), pen styles (2) and fill patterns (0): the chosen colour
// index or table row, 0 or below when cancelled.
int32_t RunDrawingToolOptionsPicker(int32_t setupType, int32_t borderColor, int32_t fillColor,
                                    int32_t backColor, int32_t highlightColor,
                                    int32_t highlightIndex);

// The handlers, also run by the keyboard hook (Enter in the entries).
void PropertiesColorsClick(int32_t button);
void PropertiesPenStyleClick();
void ApplyRotateEntry();
void ApplyHatchScaleEntry();
void ApplyHatchAngleEntry();
void ApplyScaleEntry();
void ApplyBulgeClick();
void ApplyTextChangesClick();
void SetCustomDistanceClick();
