// The check for a newer release.
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <cstdint>

// The download address of a newer release, empty when there is none (or no check was made).
QString CheckForUpdates();
// State 1: an address is known; 0: none.
void SetUpdateButtonState(int32_t state, const QString &address);
