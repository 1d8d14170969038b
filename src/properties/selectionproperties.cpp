// The properties panel's set-up for the gathered selection and its forced refresh.
#include "properties/selectionproperties.h"

#include "document/projectdocument.h"
#include "platform/engine/document.h"
#include "properties/drawingtoolproperties.h"
#include "properties/inventorysection.h"
#include "properties/propertiespanel.h"

namespace {

// The values the panel was last built with for a selection of figures, and the state of the
// drawing then: any change of the figures since (an edit in the panel, a turn, an undo) leaves
// those values stale, whatever the copy says.
struct ShownPanel
{
    SelectionState Values;
    const engine::Document *Document = nullptr;
    quint64 Revision = 0;
};

ShownPanel &Shown()
{
    static ShownPanel shown;
    return shown;
}

const engine::Document *DrawingNow(quint64 &revision)
{
    const engine::Document *doc = SharedProjectDocument().get();
    revision = doc ? doc->revision() : 0;
    return doc;
}

bool ShownValuesStillTrue(const SelectionState &current)
{
    const ShownPanel &shown = Shown();
    quint64 revision = 0;
    const engine::Document *doc = DrawingNow(revision);
    return shown.Values.HasItems && doc == shown.Document && revision == shown.Revision &&
           SelectionValuesEqual(current, shown.Values);
}

void RememberShownValues()
{
    ShownPanel &shown = Shown();
    shown.Values = CurrentSelection();
    shown.Document = DrawingNow(shown.Revision);
}

} // namespace

void SetupPropertiesWindow(int32_t setupCode, const QString &, bool force)
{
    const SelectionState &current = CurrentSelection();
    int32_t category = 0;
    // A new gathering of figures that shows the same code and values leaves the panel as it
    // is, so a click on another of several equal figures rebuilds nothing.
    if (!force && current.HasItems && setupCode == GetCurrentSetupCode(category) &&
        ShownValuesStillTrue(current)) {
        PropertiesPanelRecord() = MakePanelRecord(setupCode, current.SelectionId);
        return;
    }
    if (SetupPropertiesPanel(setupCode, current.SelectionId, force))
        RememberShownValues();
}

void RefreshPropertiesPanel()
{
    int32_t category = 0;
    SetupPropertiesPanel(GetCurrentSetupCode(category), CurrentSelection().SelectionId, true);
    RememberShownValues();
}

void PreloadPropertiesInventoryRows(int32_t rows, int32_t fieldsPerRow)
{
    PreloadInventoryRows(rows, fieldsPerRow);
}
