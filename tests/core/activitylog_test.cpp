// The activity log: which lines reach which file, truncation, time stamps, encoding, and the
// start-up line buffer.
#include "core/activitylog.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so an expected "" cannot tell a missing
// file from an empty one; tests that need the file to be absent check QFile::exists instead.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The logging level is process-wide state that LogLine and LogDetail read, so each test saves it
// in SetUp and puts it back in TearDown; slot paths are not reset and carry over between tests.
class ActivityLogTest : public ::testing::Test
{
protected:
    void SetUp() override { m_level = LoggingLevel(); }
    void TearDown() override { SetLoggingLevel(m_level); }
    // Every log file lives in a fresh temporary folder that is removed with the fixture.
    QString file(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    // Stays -1 only until SetUp reads the real level.
    int32_t m_level = -1;
};

TEST_F(ActivityLogTest, IndexOutsideTheSlotsWritesNothingAndCreatesNoFile)
{
    // Slot 0, negative slots and one past LastActivityLogSlot are all outside the slots, so even a
    // call that gives a path and asks to truncate must not create the file.
    for (int32_t index : {0, -1, -5, LastActivityLogSlot + 1}) {
        const QString path = file(QStringLiteral("log%1.log").arg(index));
        WriteActivityLog(index, QStringLiteral("line"), path, true, 0);
        EXPECT_FALSE(QFile::exists(path)) << index;
    }
}

TEST_F(ActivityLogTest, SlotWithoutAnyPathWritesNothing)
{
    // Slot 7 is never pointed at a file by any test.
    ASSERT_TRUE(ActivityLogSlotPath(7).isEmpty());
    // A path of blanks only does not point the slot at a file.
    WriteActivityLog(7, QStringLiteral("line"), QStringLiteral("   "));
    EXPECT_TRUE(ActivityLogSlotPath(7).isEmpty());
}

TEST_F(ActivityLogTest, AppendsCrLfLinesAndTruncatesOnRequest)
{
    const QString path = file(QStringLiteral("a.log"));
    // The first call points slot 3 at the file and truncates it; later calls that give no path
    // append to that same file.
    WriteActivityLog(3, QStringLiteral("first"), path, true, 0);
    WriteActivityLog(3, QStringLiteral("second"));
    // An empty line still writes its CR LF, which gives the final "\r\n" pair in the expected
    // bytes.
    WriteActivityLog(3, QString());
    EXPECT_EQ(readAll(path), QByteArray("first\r\nsecond\r\n\r\n"));

    // An empty path keeps the slot's file, and the true flag empties it before "again" is written.
    WriteActivityLog(3, QStringLiteral("again"), QString(), true, 0);
    EXPECT_EQ(readAll(path), QByteArray("again\r\n"));
}

TEST_F(ActivityLogTest, TimeStampFlagIsKeptBySlotUntilChanged)
{
    // Each part is two digits with a leading zero, so midnight reads 00:00:00.
    EXPECT_EQ(FormatLogTimeStamp(QTime(14, 5, 9)), QStringLiteral("14:05:09"));
    EXPECT_EQ(FormatLogTimeStamp(QTime(0, 0, 0)), QStringLiteral("00:00:00"));

    const QString path = file(QStringLiteral("stamp.log"));
    // The last argument switches the slot's stamp: 1 turns it on, 0 turns it off and -1 keeps
    // whatever the slot already has; a stamped line ends in " (hh:mm:ss)".
    WriteActivityLog(3, QStringLiteral("Startup"), path, true, 1);
    WriteActivityLog(3, QStringLiteral("kept"), QString(), false, -1);
    WriteActivityLog(3, QStringLiteral("off"), QString(), false, 0);
    WriteActivityLog(3, QStringLiteral("still off"), QString(), false, -1);
    // Splitting on CR LF leaves an empty fifth piece after the last terminator, so four lines give
    // a size of five.
    const QStringList lines = QString::fromLatin1(readAll(path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    const QRegularExpression stamped(QStringLiteral("^(Startup|kept) \\(\\d\\d:\\d\\d:\\d\\d\\)$"));
    EXPECT_TRUE(stamped.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(stamped.match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("off"));
    EXPECT_EQ(lines[3], QStringLiteral("still off"));
}

TEST_F(ActivityLogTest, NormalAndDetailLinesLeaveTheSlotsTimeStampOn)
{
    // Level 1 lets both normal and detail lines through, so both reach the file.
    SetLoggingLevel(1);
    const QString path = file(QStringLiteral("stamped.log"));
    WriteActivityLog(ActivityLogSlot, QStringLiteral("Startup"), path, true, 1);
    // LogLine and LogDetail write to ActivityLogSlot without switching its stamp, so they keep the
    // stamp that the Startup line turned on.
    LogLine(QStringLiteral("normal"));
    LogDetail(QStringLiteral("detail"));
    WriteActivityLog(ActivityLogSlot, QStringLiteral("off"), QString(), false, 0);
    const QStringList lines = QString::fromLatin1(readAll(path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    const QRegularExpression stamped(
        QStringLiteral("^(Startup|normal|detail) \\(\\d\\d:\\d\\d:\\d\\d\\)$"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(stamped.match(lines[i]).hasMatch()) << lines[i].toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("off"));
}

TEST_F(ActivityLogTest, WritesWindows1252)
{
    const QString path = file(QStringLiteral("enc.log"));
    // é and € have the single Windows-1252 bytes 0xE9 and 0x80; Ω has none and is written as '?'.
    WriteActivityLog(3, QString::fromUtf8("caf\u00e9 \u20ac5 \u03a9"), path, true, 0);
    // The literal is split so that the 5 is not read as a further hex digit of the \x80 escape.
    EXPECT_EQ(readAll(path), QByteArray("caf\xe9 \x80"
                                        "5 ?\r\n"));
}

TEST_F(ActivityLogTest, MissingFolderIsSwallowed)
{
    // The folder does not exist and is not created, so the open fails and nothing reaches the
    // caller.
    const QString path = file(QStringLiteral("no such folder/x.log"));
    WriteActivityLog(3, QStringLiteral("lost"), path, true, 0);
    EXPECT_FALSE(QFile::exists(path));
    // The slot keeps the path; a later line is lost in the same quiet way.
    WriteActivityLog(3, QStringLiteral("lost too"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ActivityLogTest, NewPathRepointsTheSlotForLaterLines)
{
    const QString first = file(QStringLiteral("first.log"));
    const QString second = file(QStringLiteral("second.log"));
    // Level -1 lets normal lines through, so LogLine writes.
    SetLoggingLevel(-1);
    WriteActivityLog(ActivityLogSlot, QStringLiteral("one"), first, true, 0);
    // A new path on a later call repoints the slot; the first file keeps its one line and LogLine
    // follows the slot to the second file.
    WriteActivityLog(ActivityLogSlot, QStringLiteral("two"), second, true, 0);
    LogLine(QStringLiteral("three"));
    EXPECT_EQ(readAll(first), QByteArray("one\r\n"));
    EXPECT_EQ(readAll(second), QByteArray("two\r\nthree\r\n"));
}

TEST_F(ActivityLogTest, LibraryBuildLogKeepsTheActivityLogOnItsFile)
{
    const QString activity = file(QStringLiteral("activity.log"));
    const QString build = file(QStringLiteral("Library Build Log.txt"));
    SetLoggingLevel(-1);
    WriteActivityLog(ActivityLogSlot, QStringLiteral("KLV4 Activity Log"), activity, true, 0);
    // The library build log has its own slot, so pointing that slot at another file leaves
    // ActivityLogSlot on activity.log.
    WriteActivityLog(LibraryBuildLogSlot, QStringLiteral("Building"), build, true, 0);
    LogLine(QStringLiteral("after the build"));
    EXPECT_EQ(readAll(activity), QByteArray("KLV4 Activity Log\r\nafter the build\r\n"));
    EXPECT_EQ(readAll(build), QByteArray("Building\r\n"));
}

TEST_F(ActivityLogTest, LevelDecidesWhichLinesReachTheFile)
{
    struct Case
    {
        int32_t Level;
        QByteArray Expected;
    };
    // Level -1 writes only normal lines, 1 adds detail lines, and 0 writes neither, so the file is
    // never created and readAll gives "".
    const Case cases[] = {
        {-1, "normal\r\n"},
        {1, "normal\r\ndetail\r\n"},
        {0, ""},
    };
    for (const Case &c : cases) {
        const QString path = file(QStringLiteral("level%1.log").arg(c.Level));
        // Pointing the slot at the path writes an empty line, so the file is removed again and
        // only the lines from LogLine and LogDetail are compared.
        WriteActivityLog(ActivityLogSlot, QString(), path, true, 0);
        QFile::remove(path);
        SetLoggingLevel(c.Level);
        LogLine(QStringLiteral("normal"));
        LogDetail(QStringLiteral("detail"));
        EXPECT_EQ(readAll(path), c.Expected) << c.Level;
    }
}

TEST(StartupLogBuffer, CollectsLinesInOrderUntilCleared)
{
    // A call made with the flag set empties the buffer, keeps none of its own line and sets the
    // flag back to false, so that later calls append.
    bool clear = true;
    BufferStartupLog(QString(), clear);
    EXPECT_FALSE(clear);
    EXPECT_TRUE(StartupLogLines().isEmpty());

    BufferStartupLog(QStringLiteral("OS: Linux"), clear);
    // The third argument asks for a time stamp, but a blank line is buffered without one even
    // then.
    BufferStartupLog(QString(), clear, true);
    BufferStartupLog(QStringLiteral("Current Path: /x"), clear, true);
    const QStringList lines = StartupLogLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("OS: Linux"));
    EXPECT_EQ(lines[1], QString()); // a blank line gets no time
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Current Path: /x \\(\\d\\d:\\d\\d:\\d\\d\\)$"))
                    .match(lines[2])
                    .hasMatch());

    clear = true;
    // Clearing drops the buffered lines and this call's line as well.
    BufferStartupLog(QStringLiteral("ignored"), clear);
    EXPECT_TRUE(StartupLogLines().isEmpty());
}

} // namespace
