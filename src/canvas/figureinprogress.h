// The figure the active drawing tool is in the middle of: finishing it before the project is
// saved or the window closes.
#pragma once

#include <functional>

// Ends the figure being drawn as a right click does; nothing when no figure is under way.
void FinishFigureInProgress();

// The drawing tools hand in how their figure is finished; an empty function removes it.
void SetFigureInProgressFinisher(std::function<void()> finisher);
