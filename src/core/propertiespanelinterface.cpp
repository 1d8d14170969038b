// The registered properties panel.
#include "core/propertiespanelinterface.h"

namespace {

PropertiesPanelInterface *&Registered()
{
    // A function-local static: the slot starts null before any caller can reach it, whatever order
    // static objects are built in.
    static PropertiesPanelInterface *panel = nullptr;
    return panel;
}

} // namespace

PropertiesPanelInterface *CurrentPropertiesPanel()
{
    return Registered();
}

void SetCurrentPropertiesPanel(PropertiesPanelInterface *panel)
{
    Registered() = panel;
}
