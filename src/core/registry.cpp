// Program settings. (Minimal form; the settings store follows.)
#include "core/registry.h"

QString ReadRegistryValue(const QString &, const QString &, const QVariant &defaultValue)
{
    return defaultValue.toString().trimmed();
}

void WriteRegistryValue(const QString &, const QString &, const QString &) {}
