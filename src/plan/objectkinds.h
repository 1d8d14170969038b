// Small readers of the figures' Label records: the kinds of visible figures in a page category
// (for the select-by-type list), counting kinds, drawing-graphic kinds, and whether a selection
// or a copied drawing mixes categories or circuits (copy and paste).
#pragma once

#include "plan/categorystates.h"

#include <QString>
#include <cstdint>
#include <vector>

// A kind list: entry 0 is a blank placeholder, the kinds follow from index 1.
using ObjectKindList = std::vector<ObjectKindKey>;

// The kinds of the figures of main category `mainCategory` that are neither hidden nor locked
// (by their sub category or circuit), each once; returns the last index (the number found).
int32_t ListVisibleObjectKinds(engine::Document &document, int32_t mainCategory,
                               ObjectKindList &list);
// Index of the entry equal in all five values (the name compared exactly), -1 when absent.
int32_t FindObjectKind(const ObjectKindList &list, const ObjectKindKey &key);
// Entries with a main category above 0 that match every key value that is not 0 and, for a
// non-empty name, whose item name equals it: ignoring case for mode 0, exactly for mode -1;
// any other mode matches no non-empty name.
int32_t CountCategoryItems(const ObjectKindList &list, int32_t mainCategory, int32_t subCategory,
                           int32_t itemType, int32_t subItemType, const QString &name,
                           int32_t mode);
// Field 3 of the Label is -1 to -11 but not -8 (a figure of the plain drawing tools).
bool IsDrawingGraphicKind(const QString &label);
// 1 when the figures of the named selection lie on more than one category layer or in more
// than one circuit, else 0 (also for a missing selection). `skipGraphics` -1 leaves out the
// drawing-graphic kinds.
int32_t SelectionSpansCategories(engine::Document &document, const QString &selectionName,
                                 int32_t skipGraphics);
// The description of the first figure's category that does not fit the target layer,
// "Circuit" when a circuit member meets a target without a circuit, "" when all fit.
QString GetIncompatibleCategoryText(const engine::Document &document, const QString &targetLayer,
                                    const QString &targetCircuit, int32_t skipGraphics);
