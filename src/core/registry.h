// Program settings: one text value of one section, kept in the user's settings file.
#pragma once

#include <QString>
#include <QVariant>

// The stored text of the value; when it is missing or blank, `defaultValue` as trimmed text.
// A read never creates a section or a value.
QString ReadRegistryValue(const QString &section, const QString &valueName,
                          const QVariant &defaultValue = QVariant());

// Stores the value as text.
void WriteRegistryValue(const QString &section, const QString &valueName, const QString &value);
