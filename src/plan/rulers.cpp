// The rulers. Until rulers are built there are none: the routines keep the (empty) inserts and
// change nothing else (docs/pending.md).
#include "plan/rulers.h"

#include "document/project.h"
#include "document/projectdocument.h"

QString LoadRulerSettings(int32_t)
{
    return {};
}

void BuildPageRuler(const QString &) {}
void BuildFloorPlanRuler(const QString &) {}
void StoreRulerPositions(int32_t) {}
void SaveRulerSettings(int32_t) {}

void DeleteRuler(int32_t ruler)
{
    RulerInserts()[size_t(ruler & 1)] = nullptr;
    RulerGridInserts()[size_t(ruler & 1)] = nullptr;
}

int32_t GetVisibleRulerSetting()
{
    return -1;
}

void SetVisibleRuler(int32_t, bool) {}
void UpdateRulerMenuChecks() {}
void SetRulerSnap(int32_t) {}

engine::Figure *GetPreviousNonRulerEntity(engine::Figure *figure)
{
    const engine::FigureList &figures = ProjectDocument().Figures();
    engine::Figure *previous = nullptr;
    for (const auto &f : figures) {
        if (f.get() == figure)
            return previous;
        if (f.get() != RulerInserts()[0] && f.get() != RulerInserts()[1])
            previous = f.get();
    }
    return nullptr;
}
