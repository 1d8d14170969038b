// The user's settings file over QSettings in INI format, with names matched regardless of case.
#include "platform/registry/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString &filePathOverride()
{
    static QString path;
    return path;
}

// QSettings matches names by exact spelling on this platform; the settings have always been
// found regardless of case, so the stored spelling is looked up first.
QString findName(const QStringList &names, const QString &wanted)
{
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    return QString();
}

// A value written by hand without quotes and holding commas comes back as a list.
QString variantText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace

SettingsStore::SettingsStore(const QString &filePath) : m_path(filePath) {}

QString SettingsStore::filePath()
{
    if (!filePathOverride().isEmpty())
        return filePathOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarvik Software/Kelvane 4.0.ini");
}

void SettingsStore::setFilePathOverride(const QString &path)
{
    filePathOverride() = path;
}

std::optional<QString> SettingsStore::value(const QString &section, const QString &name) const
{
    if (!QFileInfo::exists(m_path))
        return std::nullopt;
    QSettings settings(m_path, QSettings::IniFormat);
    const QString group = findName(settings.childGroups(), section);
    if (group.isEmpty())
        return std::nullopt;
    settings.beginGroup(group);
    const QString key = findName(settings.childKeys(), name);
    if (key.isEmpty())
        return std::nullopt;
    return variantText(settings.value(key));
}

bool SettingsStore::setValue(const QString &section, const QString &name, const QString &text)
{
    if (section.isEmpty() || name.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSettings settings(m_path, QSettings::IniFormat);
    QString group = findName(settings.childGroups(), section);
    if (group.isEmpty())
        group = section;
    settings.beginGroup(group);
    QString key = findName(settings.childKeys(), name);
    if (key.isEmpty())
        key = name;
    settings.setValue(key, text);
    settings.endGroup();
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool SettingsStore::hasSection(const QString &section) const
{
    if (!QFileInfo::exists(m_path))
        return false;
    QSettings settings(m_path, QSettings::IniFormat);
    return !findName(settings.childGroups(), section).isEmpty();
}
