// The check for a newer release. Waits for its subsystem (docs/pending.md).
#include "core/updatecheck.h"

QString CheckForUpdates()
{
    return QString();
}

void SetUpdateButtonState(int32_t, const QString &) {}
