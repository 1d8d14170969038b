// The user's settings file over QSettings in INI format, with names matched regardless of case.
#include "platform/registry/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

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

SettingsBatch::SettingsBatch(const QString &filePath)
    : m_path(filePath), m_settings(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

SettingsBatch::~SettingsBatch() = default;

std::optional<QString> SettingsBatch::value(const QString &section, const QString &name) const
{
    const QString group = findName(m_settings->childGroups(), section);
    if (group.isEmpty())
        return std::nullopt;
    m_settings->beginGroup(group);
    const QString key = findName(m_settings->childKeys(), name);
    std::optional<QString> result;
    if (!key.isEmpty())
        result = variantText(m_settings->value(key));
    m_settings->endGroup();
    return result;
}

void SettingsBatch::setValue(const QString &section, const QString &name, const QString &text)
{
    if (section.isEmpty() || name.isEmpty())
        return;
    QString group = findName(m_settings->childGroups(), section);
    if (group.isEmpty())
        group = section;
    m_settings->beginGroup(group);
    QString key = findName(m_settings->childKeys(), name);
    if (key.isEmpty())
        key = name;
    // An unchanged value writes nothing, so a save that changes nothing leaves the file alone.
    if (!m_settings->contains(key) || variantText(m_settings->value(key)) != text) {
        m_settings->setValue(key, text);
        m_changed = true;
    }
    m_settings->endGroup();
}

bool SettingsBatch::commit(QString *reason)
{
    if (!m_changed)
        return true;
    m_changed = false;
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (reason)
            *reason = QStringLiteral("The folder \"%1\" could not be created.")
                          .arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    errno = 0;
    m_settings->sync();
    // QSettings keeps the old file when its write fails, but gives no reason; the system's
    // (a full disk, a folder without write permission) is still in errno.
    const int number = errno;
    if (m_settings->status() == QSettings::NoError)
        return true;
    if (reason) {
        *reason = QStringLiteral("The file \"%1\" could not be written.")
                      .arg(QDir::toNativeSeparators(m_path));
        if (number != 0)
            *reason +=
                QLatin1Char(' ') + QString::fromLocal8Bit(std::strerror(number)) + QLatin1Char('.');
    }
    return false;
}

bool SettingsStore::hasSection(const QString &section) const
{
    if (!QFileInfo::exists(m_path))
        return false;
    QSettings settings(m_path, QSettings::IniFormat);
    return !findName(settings.childGroups(), section).isEmpty();
}
