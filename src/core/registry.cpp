// Program settings over the user's settings file.
#include "core/registry.h"

#include "platform/registry/settingsstore.h"

#include <charconv>

namespace {

template <typename Real> QString shortestText(Real value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

} // namespace

QString RegistryText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return shortestText(value.toDouble());
    case QMetaType::Float:
        return shortestText(value.toFloat());
    default:
        return value.toString();
    }
}

QString ReadRegistryValue(const QString &section, const QString &valueName,
                          const QVariant &defaultValue)
{
    const std::optional<QString> stored =
        SettingsStore().value(section.trimmed(), valueName.trimmed());
    if (!stored || stored->trimmed().isEmpty())
        return RegistryText(defaultValue).trimmed();
    return *stored;
}

void WriteRegistryValue(const QString &section, const QString &valueName, const QString &value)
{
    SettingsStore().setValue(section.trimmed(), valueName.trimmed(), value.trimmed());
}
