// Program settings: one text value of one section, kept in the user's settings file
// (platform/registry/settingsstore.h).
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <QVariant>
#include <memory>

class SettingsBatch;

// The stored text of the value, surrounding blanks kept; when it is missing or blank,
// `defaultValue` as trimmed text (numbers in the C locale, Booleans as "True"/"False").
// Section and value names are found regardless of case. A read never creates a section or a
// value.
QString ReadRegistryValue(const QString &section, const QString &valueName,
                          const QVariant &defaultValue = QVariant());

// The one reader of a stored number: the value's text (blanks around it ignored) read as a whole
// number, or as a finite real; `fallback` when the value is missing, blank or no such number.
int32_t ReadRegistryInteger(const QString &section, const QString &valueName, int32_t fallback);
double ReadRegistryNumber(const QString &section, const QString &valueName, double fallback);

// Stores the value as text; section, name and value are trimmed first. Failures are not
// reported: an unwritten value is simply missing at the next read.
void WriteRegistryValue(const QString &section, const QString &valueName, const QString &value);

// The text a setting of that value is stored as (the same conversion the default of a read
// gets): whole numbers as digits, reals in their shortest form with a point, Booleans as
// "True" or "False", texts as they are.
QString RegistryText(const QVariant &value);

// While one exists, ReadRegistryValue and WriteRegistryValue of this thread use one opened
// settings file, and the values written reach the disk together when Commit runs (or the batch
// ends): saving all settings is one write and one rename instead of one per value.
class RegistryBatch
{
public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch &) = delete;
    RegistryBatch &operator=(const RegistryBatch &) = delete;
    // Writes what was set; the error names the file when it could not be written.
    ErrorResult Commit();

private:
    std::unique_ptr<SettingsBatch> m_batch;
    RegistryBatch *m_outer = nullptr;
};
