// What the program asks of the properties panel, declared below every subsystem: the panel
// implements it and registers itself when made, so editing, canvas, plan and document reach it
// without knowing its widgets. Every call does nothing while no panel is registered (tests of
// a lower layer run without one); a test puts a stand-in in place with ScopedPropertiesPanel.
#pragma once

#include <QString>
#include <cstdint>

class PropertiesPanelInterface
{
public:
    virtual ~PropertiesPanelInterface() = default;

    // The working selection's common values gathered again (after a change, a paste, a delete).
    virtual void GatherSelectionProperties(const QString &selectionName) { (void)selectionName; }
    // The panel rebuilt for the project tree's chosen node (after an undo or redo, at a tool's
    // end).
    virtual void SetupPropertiesFromTreeNode() {}
    // The selection's gathered values forgotten (a tool ends); mode 1 also empties the working
    // selection.
    virtual void ResetSelectionProperties(int32_t mode) { (void)mode; }
    // The Rotation section's angle turned by `degrees`, or shown as `degrees`.
    virtual void AddRotationOffset(double degrees) { (void)degrees; }
    virtual void ShowRotation(double degrees) { (void)degrees; }
    // The Page Info section's values again for a page category after its paper changed.
    virtual void SetPageInfoSection(int32_t category) { (void)category; }
    // Whether the panel shows the selection's general sections (the keys Delete and R act then).
    virtual bool GeneralSectionVisible() const { return true; }
    // The value of label row 0 to 2, and the Rotation section's caption, as a tool or a grip
    // drag measures them.
    virtual void SetPropertiesLabelText(int32_t row, const QString &text)
    {
        (void)row;
        (void)text;
    }
    virtual void SetRotationCaption(double degrees) { (void)degrees; }
    // The text of the panel's text box input, which the text box tool writes.
    virtual QString TextInput() const { return QString(); }
    // The Rotation and Position sections while a ruler is (not) locked; the main buttons of
    // the Width and Height rows while a ruler does (not) size itself to its page.
    virtual void SetRotationAndPositionEnabled(bool enabled) { (void)enabled; }
    virtual void SetSizeButtonsEnabled(bool enabled) { (void)enabled; }
};

// The registered panel, or null.
PropertiesPanelInterface *CurrentPropertiesPanel();
// The panel registers itself when made and unregisters when it goes (null).
void SetCurrentPropertiesPanel(PropertiesPanelInterface *panel);

// Puts a panel in place for a scope and restores the previous one on every path.
class ScopedPropertiesPanel
{
public:
    explicit ScopedPropertiesPanel(PropertiesPanelInterface *panel)
        : m_previous(CurrentPropertiesPanel())
    {
        SetCurrentPropertiesPanel(panel);
    }
    ~ScopedPropertiesPanel() { SetCurrentPropertiesPanel(m_previous); }
    ScopedPropertiesPanel(const ScopedPropertiesPanel &) = delete;
    ScopedPropertiesPanel &operator=(const ScopedPropertiesPanel &) = delete;

private:
    PropertiesPanelInterface *m_previous;
};
