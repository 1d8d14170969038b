// The user's settings file: one INI file, one group per section, text values. Section and
// value names are found regardless of letter case; reading never creates anything.
#pragma once

#include <QString>
#include <memory>
#include <optional>

class QSettings;

class SettingsStore
{
public:
    // The file this store reads and writes.
    explicit SettingsStore(const QString &filePath = SettingsStore::filePath());

    // The stored text of a value, or nothing when the section or the value is missing.
    std::optional<QString> value(const QString &section, const QString &name) const;
    // Stores the text, reusing the spelling of an existing section and value name.
    // False when the file could not be written.
    bool setValue(const QString &section, const QString &name, const QString &text);
    bool hasSection(const QString &section) const;

    // The settings file of the current user: "Tarvik Software/Kelvane 4.0.ini" in the user's
    // configuration folder (looked up on every call, so a changed XDG_CONFIG_HOME counts),
    // or the file set by setFilePathOverride.
    static QString filePath();
    // An empty path returns to the user's file.
    static void setFilePathOverride(const QString &path);

private:
    QString m_path;
};

// One pass over the settings file: it is read once, values set are kept in memory and
// written together by commit() with one write of a temporary file and one rename. Names are
// matched regardless of case, as by SettingsStore.
class SettingsBatch
{
public:
    explicit SettingsBatch(const QString &filePath = SettingsStore::filePath());
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch &) = delete;
    SettingsBatch &operator=(const SettingsBatch &) = delete;

    std::optional<QString> value(const QString &section, const QString &name) const;
    void setValue(const QString &section, const QString &name, const QString &text);
    // Writes the values set since the last commit (nothing when none was set). False when the
    // file could not be written; `reason` then says why.
    bool commit(QString *reason = nullptr);

private:
    QString m_path;
    std::unique_ptr<QSettings> m_settings;
    bool m_changed = false;
};
