// The activity log: numbered log slots, the start-up line buffer and the logging level.
#pragma once

#include <QString>
#include <cstdint>

// Appends `text` as one line to the file of the slot `logIndex` (0 writes nothing).
// A non-empty `path` gives the slot its file; `truncate` empties the file first;
// a non-zero `stampFlag` appends the time in parentheses.
void WriteActivityLog(int32_t logIndex, const QString &text, const QString &path = QString(),
                      bool truncate = false, int stampFlag = 0);

// With `clear` set, empties the start-up buffer; otherwise adds `text` as its next line.
void BufferStartupLog(const QString &text, bool &clear, bool stamp = false);

// The level set by the "Logging Level" switch: 1 normal, -1 detail lines too, 0 nothing.
int32_t LoggingLevel();
void SetLoggingLevel(int32_t level);

// A normal line goes to slot |LoggingLevel|; a detail line to the raw level, so that it
// reaches the file only when detail logging is on.
void LogLine(const QString &text);
void LogDetail(const QString &text);
