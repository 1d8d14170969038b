// The user's settings file: one INI file, one group per section, text values. Section and
// value names are found regardless of letter case; reading never creates anything.
#pragma once

#include <QString>
#include <optional>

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
