// The layers of the page categories and floor-plan sub categories: their names, showing the
// current category's layers while the others are frozen, and the shown/locked state of a
// sub-category layer.
#pragma once

#include "platform/engine/document.h"
#include "platform/errorresult.h"

#include <QString>
#include <QStringList>
#include <cstdint>

inline const QString BackgroundImageLayerName = QStringLiteral("FLOORPLAN_BACKGROUNDIMAGE");
inline const QString GeneralLayerName = QStringLiteral("GENERAL");

// State bits of a floor-plan sub category (bit 0 shown, bit 1 locked).
namespace LayerStateBit {
constexpr int32_t Shown = 0;
constexpr int32_t Locked = 1;
} // namespace LayerStateBit

// "FLOORPLAN", "WALLS" ... "STRUCTURED" for main 1 and sub 0-5, "DOCUMENT", "INVOICE",
// "ESTIMATE", "INVENTORY", "LABEL" for main 2-6 (any sub); "" otherwise.
QString GetCategoryLayerName(int32_t mainCategory, int32_t subCategory);
// The paper layer of a page category: its layer name followed by "_PAPER"; "" for none.
QString GetCategoryPaperLayerName(int32_t category);

// Shows the layers of one page category (and "0" and "GENERAL") and freezes those of the other
// five. A missing layer ends it with -1 and "Layer '<name>' not found."; the document's modified
// mark is the same afterwards as before. A log index of 1 or more writes the detail lines.
ErrorResult DisplayCategoryLayers(int32_t category, int32_t logIndex, engine::Document &document);
// Freezes or thaws (bit 0) and locks or unlocks (bit 1) the layer of a category or floor-plan
// sub category, writing a state only when it differs. A missing layer gives -1.
ErrorResult SetLayerState(int32_t mainCategory, int32_t subCategory, int32_t stateBits,
                          int32_t logIndex, engine::Document &document);

// The sub-category state bits kept for floor-plan sub category 1-5 (field 1 of property "1" of
// "SUBCATEGORYPROPERTIES_1_<sub>"); -1 when the object or the value is missing.
int32_t ReadSubCategoryLayerState(int32_t subCategory, int32_t logIndex,
                                  engine::Document &document);

// "WALLS" 1 ... "STRUCTURED" 5 (any case), else 0.
int32_t GetFloorPlanSubCategory(const QString &layerName);
// 0 for no names, the sub category of a single name, -1 for several.
int32_t GetFilterSubCategory(const QStringList &layerNames);
// Main 1: one of the six floor-plan layers; others: the category's layer (exact case).
bool IsCategoryLayerName(int32_t mainCategory, const QString &layerName);
// Position (from 0) of the first layer of that name ignoring case; -1 when none.
int32_t FindLayerIndex(const QString &layerName, const engine::Document &document);

// Adds the program's standard layer set, each with colour index 249 and frozen.
void CreateStandardLayers(engine::Document &document);
