// Routines of other subsystems that the main window's commands, tree and toolbar call but that
// are built elsewhere: each is a slot the composition root connects to the real routine. An
// empty slot does nothing (the rulers then read as hidden), so the shell's tests run alone.
#pragma once

#include "core/settings.h"

#include <QString>
#include <QUrl>
#include <cstdint>
#include <functional>

struct ShellServices
{
    // Rulers (plan): visibility, the ruler in the working selection (-1 none), moving the
    // visible ruler to a page (row and column from 0, mode 0 edge, 1 margin), and selecting a
    // ruler for the properties panel (button 33).
    std::function<bool(int32_t ruler)> IsRulerVisible;
    std::function<int32_t()> GetSelectedRulerIndex;
    std::function<void(int32_t ruler, int32_t row, int32_t column, int32_t mode)> AlignRuler;
    std::function<void(int32_t ruler)> SelectRulerForProperties;
    // Selection and drawing tools: clear the working selection (mode as the editing routine
    // takes it), end the active drawing tool (-1 with a new set-up of the properties panel).
    std::function<void(int32_t mode)> ClearSelection;
    std::function<void(int32_t mode)> EndCurrentTool;
    // The canvas crosshair size: 1 large, 0 small.
    std::function<void(int32_t large)> SetCanvasCursorSize;
    // Fills and shows the panel of a tab of the right column (0 properties, 1 graphic
    // objects, 2 Smart Blocks) the first time.
    std::function<void(int32_t index)> ShowLibraryPanelTab;
    // Options of subsystem 7 and the properties panel: the circuit ID font dialog (false when
    // cancelled; the values are changed only on true), re-formatting every dimension text
    // after a change of the measurement settings, and the wall commands 222 and 223.
    std::function<bool(CircuitIdTextSettings &values)> EditCircuitIdFont;
    std::function<void()> ReformatDimensionTexts;
    std::function<void(bool filled)> ApplyWallFillType;
    std::function<void()> ShowObjectSnapInfoSetup;
    // Opens a web page, mail link, file or folder; replaced by tests.
    std::function<bool(const QUrl &url)> OpenUrl;
};
ShellServices &Shell();

// Opens through Shell().OpenUrl, else through the desktop; false when nothing opened it.
bool OpenThroughDesktop(const QUrl &url);
