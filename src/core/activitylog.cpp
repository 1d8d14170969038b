// The activity log. (Minimal form; the full slot handling follows.)
#include "core/activitylog.h"

#include <cstdlib>

namespace {
int32_t g_level = 1;
}

void WriteActivityLog(int32_t, const QString &, const QString &, bool, int) {}

void BufferStartupLog(const QString &, bool &clear, bool)
{
    clear = false;
}

int32_t LoggingLevel()
{
    return g_level;
}

void SetLoggingLevel(int32_t level)
{
    g_level = level;
}

void LogLine(const QString &text)
{
    WriteActivityLog(std::abs(g_level), text);
}

void LogDetail(const QString &text)
{
    WriteActivityLog(g_level, text);
}
