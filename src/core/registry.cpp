// Program settings over the user's settings file.
#include "core/registry.h"

#include "platform/registry/settingsstore.h"

#include <charconv>
#include <cmath>

namespace {

template <typename Real> QString shortestText(Real value)
{
    char buffer[64];
    // Without a format, to_chars writes the shortest text that reads back to the same value,
    // always with a "." point; a float 0.72f gives "0.72".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// The batch in force; reads and writes go to the settings file directly without one.
thread_local RegistryBatch *currentBatch = nullptr;
// Kept beside currentBatch so that reads and writes reach the batch's store directly; each thread
// has its own pair.
thread_local SettingsBatch *currentStore = nullptr;

} // namespace

RegistryBatch::RegistryBatch() : m_batch(std::make_unique<SettingsBatch>()), m_outer(currentBatch)
{
    // The new batch becomes current and the enclosing one is remembered in m_outer, so a nested
    // batch restores it when it ends.
    currentBatch = this;
    currentStore = m_batch.get();
}

RegistryBatch::~RegistryBatch()
{
    // The result of this commit is dropped; a caller that needs the error calls Commit before the
    // batch ends.
    Commit();
    currentBatch = m_outer;
    currentStore = m_outer ? m_outer->m_batch.get() : nullptr;
}

ErrorResult RegistryBatch::Commit()
{
    QString reason;
    if (m_batch->commit(&reason))
        return ErrorResult::success();
    return ErrorResult::failure(ErrorCode::BadInput, reason);
}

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
        currentStore ? currentStore->value(section.trimmed(), valueName.trimmed())
                     : SettingsStore().value(section.trimmed(), valueName.trimmed());
    // A stored text of only blanks counts as missing and yields the default.
    if (!stored || stored->trimmed().isEmpty())
        return RegistryText(defaultValue).trimmed();
    return *stored;
}

int32_t ReadRegistryInteger(const QString &section, const QString &valueName, int32_t fallback)
{
    bool ok = false;
    // " 12 " reads as 12, while "12.5" and "12abc" fail toInt and give fallback.
    const int32_t value = ReadRegistryValue(section, valueName).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

double ReadRegistryNumber(const QString &section, const QString &valueName, double fallback)
{
    bool ok = false;
    const double value = ReadRegistryValue(section, valueName).trimmed().toDouble(&ok);
    // A value that is not finite gives fallback as well.
    return ok && std::isfinite(value) ? value : fallback;
}

void WriteRegistryValue(const QString &section, const QString &valueName, const QString &value)
{
    if (currentStore)
        currentStore->setValue(section.trimmed(), valueName.trimmed(), value.trimmed());
    else
        SettingsStore().setValue(section.trimmed(), valueName.trimmed(), value.trimmed());
}
