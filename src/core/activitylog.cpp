// The activity log: numbered log slots, the start-up line buffer and the logging level.
#include "core/activitylog.h"

#include <QFile>
#include <array>
#include <cstdlib>

namespace {

struct LogSlot
{
    QString Path;
    bool Stamp = false;
};

struct ActivityLogState
{
    // -1 is the normal level; LogLine turns it into slot 1.
    int32_t Level = -1;
    // One entry more than the last slot, so slot numbers 1 to LastActivityLogSlot index the array
    // directly.
    std::array<LogSlot, LastActivityLogSlot + 1> Slots; // entry 0 unused
    // The empty first entry is a placeholder that StartupLogLines skips and that clearing puts
    // back.
    QStringList StartupBuffer{QString()};               // entry 0 holds no line
};

ActivityLogState &logState()
{
    static ActivityLogState state;
    return state;
}

// Windows-1252 for the log files; characters it lacks become "?".
QByteArray toWindows1252(const QString &text)
{
    // A character found in this table at position i is written as the byte 0x80 + i.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // Below 0x80, and from 0xA0 to 0xFF, the two encodings agree, so the code unit is written
        // as the byte itself.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(char(c));
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i)
            if (high[i] == c) {
                byte = char(0x80 + i);
                break;
            }
        out.append(byte);
    }
    return out;
}

} // namespace

QString FormatLogTimeStamp(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

void WriteActivityLog(int32_t logIndex, const QString &text, const QString &path, bool truncate,
                      int stampFlag)
{
    if (logIndex < 1 || logIndex > LastActivityLogSlot)
        return;
    LogSlot &slot = logState().Slots[size_t(logIndex)];
    // With no file given and none stored for the slot, the line is dropped.
    if (path.trimmed().isEmpty() && slot.Path.trimmed().isEmpty())
        return;
    // A given path replaces the slot's file for this line and every later one.
    if (!path.trimmed().isEmpty())
        slot.Path = path;
    if (stampFlag >= 0)
        slot.Stamp = stampFlag != 0;

    QFile file(slot.Path);
    const QIODevice::OpenMode mode =
        QIODevice::WriteOnly | (truncate ? QIODevice::Truncate : QIODevice::Append);
    if (!file.open(mode))
        return;
    QString line = text;
    // With the stamp on, "Saved" becomes, for example, "Saved (14:03:07)".
    if (slot.Stamp)
        line +=
            QStringLiteral(" (") + FormatLogTimeStamp(QTime::currentTime()) + QStringLiteral(")");
    file.write(toWindows1252(line) + "\r\n");
    file.close();
}

void BufferStartupLog(const QString &text, bool &clear, bool stamp)
{
    QStringList &buffer = logState().StartupBuffer;
    // When clearing, `text` is dropped, not added.
    if (clear) {
        buffer = QStringList{QString()};
        clear = false;
        return;
    }
    QString line = text;
    // A blank line gets no stamp.
    if (stamp && !text.trimmed().isEmpty())
        line +=
            QStringLiteral(" (") + FormatLogTimeStamp(QTime::currentTime()) + QStringLiteral(")");
    buffer.append(line);
}

QStringList StartupLogLines()
{
    return logState().StartupBuffer.mid(1);
}

int32_t LoggingLevel()
{
    return logState().Level;
}

void SetLoggingLevel(int32_t level)
{
    logState().Level = level;
}

QString ActivityLogSlotPath(int32_t logIndex)
{
    if (logIndex < 1 || logIndex > LastActivityLogSlot)
        return QString();
    return logState().Slots[size_t(logIndex)].Path;
}

// Level -1 or 1 writes to slot 1; level 0 gives slot 0, which WriteActivityLog turns away, so
// nothing is written.
void LogLine(const QString &text)
{
    // -1: a normal line leaves the slot's time stamp as it is.
    WriteActivityLog(std::abs(logState().Level), text, QString(), false, -1);
}

// Level -1 and level 0 are both turned away by WriteActivityLog; only level 1 reaches slot 1.
void LogDetail(const QString &text)
{
    WriteActivityLog(logState().Level, text, QString(), false, -1);
}
