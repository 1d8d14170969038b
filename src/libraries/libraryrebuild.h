// The outcome of rebuilding the symbol libraries, shared by the Rebuild Symbol Libraries
// command and by start-up when the settings ask for a rebuild.
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <cstdint>

struct LibraryRebuildMessage
{
    QString Text;
    int32_t Flags = 0; // message box flags (icon)
    QString Title;
};

// What the user is told after a build with this result.
LibraryRebuildMessage LibraryRebuildOutcome(const ErrorResult &result);
// After a build: a result of 0 clears "Rebuild Libraries Flag" (any failure keeps it, so the
// next start tries again); then the outcome is shown.
void ShowLibraryRebuildOutcome(const ErrorResult &result);
// Builds the libraries and shows the outcome; returns the build's result.
ErrorResult RebuildSymbolLibraries();
