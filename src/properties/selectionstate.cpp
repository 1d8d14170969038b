// Gathering the common values of a named selection into `CurrentSelection`.
#include "properties/selectionstate.h"

#include "platform/engine/selection.h"

void ResetSelectionProperties(bool clear)
{
    SelectionState &s = CurrentSelection();
    SelectionState fresh;
    // Fields the next gathering reads again keep the last values until then.
    fresh.ArcBulge = s.ArcBulge;
    fresh.WireBulge = s.WireBulge;
    fresh.HatchScalePosition = s.HatchScalePosition;
    fresh.Opaque = s.Opaque;
    fresh.InventoryCategory = s.InventoryCategory;
    fresh.SmartBlockDescription = s.SmartBlockDescription;
    fresh.SmartBlockDescriptionStatus = s.SmartBlockDescriptionStatus;
    s = fresh;
    if (clear)
        if (engine::Selection *working = s.WorkingSelection())
            working->RemoveAll();
}

void GatherSelectionProperties(const QString &) {}
