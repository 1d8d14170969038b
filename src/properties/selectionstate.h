// Gathering the common values of a named selection into `CurrentSelection`: the reset, the
// whole gathering and every gatherer (each also callable alone).
#pragma once

#include "editing/selectionstate.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

// Writes the reset values (kept fields stay); `clear` also empties the working selection.
void ResetSelectionProperties(bool clear);
// Empties `CurrentSelection` and fills it from the figures of the named selection ("0").
void GatherSelectionProperties(const QString &selectionName);
// The same into any record (the routine above gathers into `CurrentSelection`).
void GatherSelectionPropertiesInto(SelectionState &state, const QString &selectionName);
// True when two records show the same values (the selection id is not compared).
bool SelectionValuesEqual(const SelectionState &a, const SelectionState &b);

// Bit sets of Label fields 1, 2 and 6; 0 for a missing or empty selection.
int32_t GetMainCategoryBits(const QString &selectionName);
int32_t GetSubCategoryBits(const QString &selectionName);
int32_t GetRotateTypeBits(const QString &selectionName);
// Fills the drawing-tool and interact-type bits and the distinct item types.
void GetSelectionKinds(const QString &selectionName, int32_t &drawingToolBits,
                       int32_t &interactTypeBits, std::vector<int32_t> &itemTypes);
// The distinct Label field 4 values of the figures of one item type (wires as 254).
void GetItemVariants(int32_t itemType, std::vector<int32_t> &variants,
                     const QString &selectionName);

// Common values: -2 not set, -1 mixed (the rotation's mixed marker is -999).
double GetCommonRotation(const QString &selectionName);
int32_t GetCommonScaleReference(const QString &selectionName);
double GetCommonScaleValue(const QString &selectionName);
double GetCommonArcBulge(const QString &selectionName);
double GetCommonWireBulge(const QString &selectionName);
int32_t GetCommonPenColor(const QString &selectionName);
int32_t GetCommonPenStyle(const QString &selectionName);
double GetCommonPenWidth(const QString &selectionName);
double GetCommonFillMode(const QString &selectionName);
double GetCommonFillColor(const QString &selectionName);
double GetCommonFillBkColor(const QString &selectionName);
QString GetCommonFillType(const QString &selectionName);
int32_t GetCommonHatchScalePosition(const QString &selectionName);
double GetCommonHatchAngle(const QString &selectionName);
int32_t GetCommonOpaqueOption(const QString &selectionName);
double GetCommonDimensionDisplay(const QString &selectionName);
// Texts: the status (1 common, -1 mixed, -2 not set) with the text handed out.
int32_t GetCommonTextBoxText(const QString &selectionName, QString &text);
int32_t GetCommonDimensionText(const QString &selectionName, QString &text);
int32_t GetCommonSmartBlockDescription(const QString &selectionName, QString &text);
// Fonts: the empty record ("" and -1) when a figure of another kind is met.
FontSettings GetTextBoxFont(const QString &selectionName);
FontSettings GetDimensionFont(const QString &selectionName);
// The items every figure carries, their quantities (blank where they differ) and the items
// only some carry; "1", or "-2" when a figure takes no inventory.
QString GetCommonAdditionalItems(const QString &selectionName, QString &common, QString &quantities,
                                 QString &uncommon);

// Sizes, also read by the size commands before they change them. kind 0 takes the class of
// the first counted figure.
double GetCommonLength(int32_t kind, const QString &selectionName);
double GetCommonHeight(int32_t kind, const QString &selectionName);
double GetDimensionExtensionLine1Length(const QString &selectionName);
double GetDimensionExtensionLine2Length(const QString &selectionName);
// The common image file name (text), -1 when the images differ, -2 when not only images.
QVariant GetCommonImageFileName(const QString &selectionName);
