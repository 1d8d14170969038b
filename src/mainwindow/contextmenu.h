// The canvas context menu: the Edit commands (run through the main command handler by id),
// the object-type list, and the two ruler commands when a ruler is shown and the click was on
// a page. It is built anew for every right click.
#pragma once

#include "mainwindow/commandstates.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMenu;

struct ContextMenuEntry
{
    int32_t Id = 0;
    QString Caption;
    bool GroupStart = false;
    bool Enabled = true;
    bool Visible = true;
    std::vector<ContextMenuEntry> Children; // the alignment sub-menu
};

// The entries for a click on page `pageNumber` (0: on no page) with `rulerShown` a ruler
// visible, by the same rules as the menu bar's.
std::vector<ContextMenuEntry> BuildCanvasContextMenuEntries(const CommandStateSummary &summary,
                                                            int32_t pageNumber, bool rulerShown);

// The page of the current category whose paper holds the drawing point, 0 when none.
int32_t PageNumberAt(double x, double y);

// Right click at the drawing point (x, y): builds the menu, shows it at the mouse and runs the
// chosen entry before it returns.
void ShowCanvasContextMenu(double x, double y);
// Runs an entry of the context menu for a click on page `pageNumber`.
void ExecuteContextMenuCommand(int32_t id, int32_t pageNumber);

// Shows the built menu and returns the chosen action (null when closed); tests replace it.
std::function<QAction *(QMenu &menu)> &ContextMenuOverride();
