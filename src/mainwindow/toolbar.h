// The main toolbar (35 positions) and the tab bar of the right column: the table of buttons,
// their click handler and the tab selection.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

class frmMain;

struct ToolbarButtonDefinition
{
    int32_t Position = 0;
    const char *ToolTip = "";
    const char *Icon = ""; // resource name under ":/icons/"
    int32_t Command = 0;   // the command it runs, 0 for the buttons with code of their own
    bool Shown = true;     // positions 4 and 6 exist but have no action
};

// The positions that hold a button, in order; every other position is a separator.
const std::vector<ToolbarButtonDefinition> &ToolbarButtonTable();

// Adds the buttons to the window's main toolbar, with icons from the program's resources.
void BuildMainToolbar(frmMain &window);
// Shows the update button's state (image, tool tip, menu caption, blink timer).
void ShowUpdateButtonState(frmMain &window);

// The tab bar of the right column: "Properties", "Graphic Objects", "Smart Blocks".
// Selects the first tab whose caption equals `caption`, trimmed and ignoring case.
void SelectSecondWindowTab(const QString &caption);
// The selected tab's caption, "" when none is selected.
QString GetSecondWindowTabCaption();
