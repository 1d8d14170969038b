// Connects the snippet paste to the circuits, the category states, the library organizers and
// the project tree.
#include "canvas/canvasviews.h"
#include "document/categorylayers.h"
#include "editing/editinghooks.h"
#include "editing/snippethooks.h"
#include "libraries/organizers.h"
#include "plan/categorystates.h"
#include "plan/circuits.h"
#include "platform/engine/view.h"

namespace {

// The codes of the "All" organizer of the category; "" when it is missing or unreadable.
QString AllOrganizerCodes(int32_t main, int32_t sub)
{
    const QString path = LibraryOrganizerFilePath();
    ErrorResult error;
    const int32_t n = FindLibraryOrganizerRecord(path, main, sub, QStringLiteral("All"), error);
    LibraryOrganizerRecord record;
    // n is the record's number in the organizer file; zero or below means no such record, and the
    // lookup's error is not consulted.
    if (n <= 0 || !ReadLibraryOrganizerRecord(path, n, record).ok())
        return QString();
    // The record's item types become the code string handed to AddCircuit.
    return ItemTypesToCodeString(record.ItemTypes);
}

// Shows a circuit's wires when wire is set, then makes the category visible; returns true if
// either bit was applied.
bool TurnTargetOn(engine::Document &doc, int32_t main, int32_t sub, const QString &name, bool wire)
{
    // Only main, sub and name are given; the two middle fields are zero.
    const ObjectKindKey key{main, sub, 0, 0, name};
    bool turned = false;
    // Each state is checked before its change, so a target already on is left alone and does not
    // count as turned.
    if (wire && IsCircuitShowingWires(doc, key) == 0) {
        turned = true;
        ApplyLayerStateBits(doc, key, 1 << CategoryStateBit::ShowWires);
    }
    if (IsCategoryVisible(doc, key) == 0) {
        turned = true;
        ApplyLayerStateBits(doc, key, 1 << CategoryStateBit::Visible);
    }
    return turned;
}

} // namespace

// Fills the snippet paste's slots; most forward to the circuit routines with the same arguments.
void InstallSnippetHooks()
{
    SnippetSlots &h = SnippetSeam();
    h.FindCircuitIndex = [](engine::Document &doc, int32_t sub, const QString &name) {
        return FindCircuitIndex(doc, sub, name);
    };
    h.CountCircuitsInCategory = [](engine::Document &doc, int32_t sub) {
        return CountCircuitsInCategory(doc, sub);
    };
    h.MaxCircuitsInCategory = [](int32_t sub) { return MaxCircuitsInCategory(sub); };
    h.AddCircuit = [](engine::Document &doc, int32_t main, int32_t sub, const QString &name) {
        // A circuit added by a paste gets the codes of its category's "All" organizer, or an empty
        // string when that organizer cannot be read.
        AddCircuit(doc, sub, name, AllOrganizerCodes(main, sub), true);
    };
    h.TurnTargetOn = TurnTargetOn;
    h.RefreshCategoryNodes = [] {
        // The category tree's refresh may be unset; refreshing then does nothing.
        if (CircuitTreeSeam().RefreshCategoryNodes)
            CircuitTreeSeam().RefreshCategoryNodes();
    };
}
