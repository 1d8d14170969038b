// The activity log: numbered log slots, the start-up line buffer and the logging level.
#pragma once

#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>

// Slot 1 is the activity log. A procedure that writes a file of its own (the library build
// log) uses a slot of its own, so that it never turns the activity log away from its file.
constexpr int32_t ActivityLogSlot = 1;
constexpr int32_t LibraryBuildLogSlot = 2;
constexpr int32_t LastActivityLogSlot = 8;

// Appends `text` as one line (CR LF, Windows-1252) to the file of the slot `logIndex`
// (below 1 or above LastActivityLogSlot writes nothing). A non-empty `path` gives the slot
// its file; `truncate` empties the file first; `stampFlag` 0 or more switches the slot's time
// stamp off (0) or on (nonzero), a negative one leaves it; with the stamp on, the line ends in
// " (hh:mm:ss)". The file is opened and closed for every line; failures are swallowed.
void WriteActivityLog(int32_t logIndex, const QString &text, const QString &path = QString(),
                      bool truncate = false, int stampFlag = 0);

// With `clear` set, empties the start-up buffer (and resets `clear`); otherwise adds `text`
// as its next line, with " (hh:mm:ss)" when `stamp` is set and the text is not blank.
void BufferStartupLog(const QString &text, bool &clear, bool stamp = false);
// The lines of the start-up buffer in the order they were added.
QStringList StartupLogLines();

// The level set by the "Logging Level" switch: -1 normal (the default), 0 nothing,
// 1 detail lines too.
int32_t LoggingLevel();
void SetLoggingLevel(int32_t level);

// A normal line goes to slot |LoggingLevel|; a detail line to the raw level, so that it
// reaches the file only when detail logging is on.
void LogLine(const QString &text);
void LogDetail(const QString &text);

// The time as the log writes it: hh:mm:ss on the 24-hour clock.
QString FormatLogTimeStamp(const QTime &time);
// The file slot `logIndex` writes to, empty when it has none.
QString ActivityLogSlotPath(int32_t logIndex);
