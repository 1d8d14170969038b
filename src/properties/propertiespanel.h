// The properties panel's frame: the panel made in the main window's right column, its title,
// the main-properties button, the scroll bar, the rebuild for a setup code, and the routines
// others call when the page grid or the panel's size changes.
#pragma once

#include "properties/panelstack.h"
#include "properties/setupcodes.h"

#include <QString>
#include <cstdint>
#include <functional>

class PropertiesPanelWidgets;
class QWidget;

// Makes the panel's frame and sections inside `frame` (picProperties) and registers it as the
// current panel; it goes with the frame.
PropertiesPanelWidgets *CreatePropertiesPanel(QWidget *frame);
// The current panel, or null (tests of lower layers run without one).
PropertiesPanelWidgets *CurrentPanelWidgets();

// Rebuilds the panel for a setup code and the id of the gathered selection. Without `force`
// a non-empty selection the panel already shows (same id) changes nothing. A new code hides
// every section first; the layout of the code then stacks its sections. Returns true when the
// panel was rebuilt.
bool SetupPropertiesPanel(int32_t setupCode, double selectionId, bool force);
// The layout, title and title colour for a setup code; false for a code no layout knows
// (the title is then kept).
struct PanelLayoutChoice
{
    PanelLayout Layout;
    QString Title;
    int32_t TitleColor = -1; // -1 the normal colour
    bool Known = false;
};
PanelLayoutChoice PanelLayoutForSetupCode(int32_t setupCode);

// Hides every section, shows the title and stacks the layout's sections, then fits the
// container and the scroll bar to them (the drawing tools' panels).
void ShowPanelLayout(const QString &title, const PanelLayout &layout);

// The title; the colour -1 stands for the normal colour (ColorTable entry 14).
void SetPropertiesTitle(const QString &text, int32_t backColor);
QString PropertiesTitle();
// The main-properties button's tip from the project tree's chosen node.
void SetPropertiesWindowMainPropertiesButtonTip();

bool PropertiesNeedScrolling();
// Puts the section container at the top, under the tool bar.
void ResetPropertiesScrollPosition();
// Shows the scroll bar with its maximum when the sections are taller than the panel.
void UpdatePropertiesScrollBar();
// Moves the container by the scroll bar's value.
void vscrollProperties_Change();
// Sets the container's height to reach the lowest shown section (for sections shown outside a
// rebuild) and updates the scroll bar.
void FitPropertiesContainerToSections();

// Shows the rows and columns of the page-information section (lblPageCount(0) and (1)).
void SetPageCountLabels(int32_t rows, int32_t columns);
// Enables the background-image section's controls as the print lock level allows.
void SetBackgroundImageSectionEnabled(bool enabled);

// What the panel asks of higher layers, filled by the composition root; empty slots do
// nothing.
struct PropertiesPanelSlots
{
    // The background-image section: mode 0 hides, 1 places at (left, top) and returns its
    // bottom, -2 refreshes it.
    std::function<int32_t(int32_t mode, int32_t visible, int32_t left, int32_t top)>
        BackgroundImagePanel;
    std::function<void(bool enabled)> SetBackgroundImageSectionEnabled;
    // Rebuilds the panel for the project tree's chosen node.
    std::function<void()> SetupPropertiesFromTreeNode;
    // The chosen tree node's tag and whether it has a parent with a text; false without a node.
    std::function<bool(QString &tag, bool &hasNamedParent)> ChosenTreeNode;
    // Chooses the chosen node's parent in the project tree.
    std::function<void()> ChooseParentTreeNode;
    // A layer check box changed by the user: box 0 "Visible", 1 "Locked", 2 "Show Wires".
    std::function<void(int32_t box, int32_t value)> LayerControlChanged;
};
PropertiesPanelSlots &PropertiesPanelSeam();

// The click on the main-properties button.
void MainPropertiesButtonClick();
