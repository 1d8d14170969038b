// The page ruler (0) and the floor-plan ruler (1): their inserts, settings and visibility.
#pragma once

#include "document/project.h"

#include <QString>
#include <array>
#include <cstdint>

// RulerInserts() and RulerGridInserts(), the rulers' inserts, are kept by the open project.
QString LoadRulerSettings(int32_t ruler);
void BuildPageRuler(const QString &settings);
void BuildFloorPlanRuler(const QString &settings);
void StoreRulerPositions(int32_t ruler);
void SaveRulerSettings(int32_t ruler);
void DeleteRuler(int32_t ruler);
int32_t GetVisibleRulerSetting();
void SetVisibleRuler(int32_t ruler, bool redraw);
void UpdateRulerMenuChecks();
void SetRulerSnap(int32_t mode);
// The nearest figure before this one in the figure order that is not a ruler insert.
engine::Figure *GetPreviousNonRulerEntity(engine::Figure *figure);
