// The one routine of a later subsystem that the main window's measurement commands call: a slot
// the composition root connects. An empty slot does nothing, so the shell's tests run alone.
#pragma once

#include <QUrl>
#include <functional>

struct ShellServices
{
    // Re-formats every dimension text after a change of the measurement settings.
    std::function<void()> ReformatDimensionTexts;
};
ShellServices &Shell();

// Opens a web page, mail link, file or folder through the desktop (tests catch the schemes
// with QDesktopServices::setUrlHandler); false when nothing opened it.
bool OpenThroughDesktop(const QUrl &url);
