// How each kind of floor-plan symbol behaves near a wall: the table, the 52-byte records of
// "owsi.dat", loading at start-up and merging an update's "owsi_default.dat".
#include "plan/wallsnaptable.h"

#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/textroutines.h"
#include "platform/helper/klvdll.h"

#include <QSaveFile>
#include <QtEndian>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

const QString OwsiName = QStringLiteral("owsi.dat");
const QString OwsiDefaultName = QStringLiteral("owsi_default.dat");

// The live data file is always read from the program files folder, while the update file is looked
// for in the temp folder.
QString owsiPath()
{
    return JoinPath(Globals().ProgramFilesFolder, OwsiName);
}

// Writes the value's bytes little-endian whatever the host's byte order, so the record layout is
// the same on every machine. `bytes` must already hold offset + sizeof(T) bytes.
template <typename T> void put(QByteArray &bytes, int offset, T value)
{
    qToLittleEndian(value, bytes.data() + offset);
}

// Reads back what `put` wrote; the caller makes sure that offset + sizeof(T) lies within `bytes`.
template <typename T> T get(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

double clampTo(double value, double low, double high)
{
    // NaN fails both comparisons and comes back unchanged, which is why decoding refuses
    // non-finite values before it clamps.
    return value < low ? low : (value > high ? high : value);
}

// A stored angle enters [0, 2 pi) first, so that a quarter turn clockwise (-pi/2) reads as
// 3 pi/2 rather than being clamped to 0 and losing its direction.
double normalizedAngle(double radians)
{
    // std::fmod keeps the sign of its first argument, so a negative remainder needs one turn
    // added. The check below catches a tiny negative remainder that becomes exactly 2 pi once the
    // turn is added, such as -1e-20.
    const double turn = 2 * WallPi;
    double a = std::fmod(radians, turn);
    if (a < 0)
        a += turn;
    if (a >= turn)
        a = 0;
    return a;
}

ErrorResult systemError(const QFile &file)
{
    // A device error code e becomes 1000 + e, so QFileDevice::OpenError (5) gives 1005; with no
    // device error set, the number is 1000.
    return ErrorResult::failure(int32_t(file.error()) > 0 ? 1000 + int32_t(file.error()) : 1000,
                                file.errorString());
}

// A failed write: one that took part of the bytes sets no device error, so the system's reason
// is taken from errno when there is one.
ErrorResult writeError(const QFileDevice &file, int number)
{
    // errno takes precedence when it is set. Callers clear errno just before the failing call, so
    // a stale value is not reported.
    if (number != 0)
        return ErrorResult::failure(1000, qt_error_string(number));
    return ErrorResult::failure(int32_t(file.error()) > 0 ? 1000 + int32_t(file.error()) : 1000,
                                file.errorString());
}

const QString RecordUseText =
    QStringLiteral("' contains information that is used to determine how a symbol will be "
                   "rotated and snapped when it is placed on or near a wall. Without this "
                   "information the symbols will not rotate and snap properly.");
const QString NetworkText = QStringLiteral(
    "If you are running on a network the file may be in use and locked by another program. If "
    "this is the case, you will need to restart the program once the file is not in use any "
    "more. If this doesn't correct the problem then you should contact technical support.");

void showMessageA(const QString &lead, const QString &errorText)
{
    // The lead ends with an opening quote, which is closed after the file name. The user sees the
    // full text, and a one-line form goes to the log.
    const QString text = lead + OwsiName + QStringLiteral("': ") + QStringLiteral("\n\n") +
                         errorText + QStringLiteral("\n\n") + QStringLiteral("The file '") +
                         OwsiName + RecordUseText + QStringLiteral("\n\n") + NetworkText;
    LogLine(QStringLiteral("    - ") + lead + OwsiName + QStringLiteral("': ") + errorText);
    ShowMessage(text, MsgFlags::Exclamation, QStringLiteral("Data File Error"));
}

void showMessageB(const QString &text)
{
    // Blank text is neither shown nor logged.
    if (text.trimmed().isEmpty())
        return;
    // Newlines are flattened so that the log keeps one line per message.
    LogLine(QStringLiteral("    - ") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    ShowMessage(text, MsgFlags::Exclamation, QStringLiteral("Object Wall Snap Info, File Error"));
}

} // namespace

// The table holds only slot 0 until InitializeWallSnapTable sizes it; slot 0 is never a real kind.
std::vector<WallSnapInfo> &WallSnapTable()
{
    static std::vector<WallSnapInfo> table(1);
    return table;
}

void InitializeWallSnapTable()
{
    // Sizes the table to the helper's highest index plus one, with every record at its default.
    // This must run before LoadWallSnapInfo, which takes the table's size as the number of kinds.
    WallSnapTable().assign(size_t(GETHIGHESTOBJECTWALLSNAPINFOARRAYINDEX()) + 1, WallSnapInfo());
}

// Index 0, any negative index and any index past the end all share one default record, so callers
// always get a valid reference.
const WallSnapInfo &WallSnapEntry(int32_t index)
{
    static const WallSnapInfo none;
    const std::vector<WallSnapInfo> &table = WallSnapTable();
    if (index < 1 || size_t(index) >= table.size())
        return none;
    return table[size_t(index)];
}

const WallSnapInfo &WallSnapEntryForLabel(const QString &label)
{
    // Label fields 1 to 4 are trimmed and read as numbers; a blank or non-numeric field converts
    // to 0 before RoundToLong.
    const auto field = [&](int n) {
        return RoundToLong(GetDelimitedField(label, n, QStringLiteral(",")).trimmed().toDouble());
    };
    return WallSnapEntry(
        GETOBJECTWALLSNAPINDEXFROMCATEGORIES(field(1), field(2), field(3), field(4)));
}

// --- Records ----------------------------------------------------------------------------

QByteArray EncodeWallSnapRecord(const WallSnapInfo &r)
{
    // The little-endian layout has no padding: the marker at 0, the flags at 8 and 12, detection
    // at 16, mode at 24, distance at 28, and the angles at 36 and 44. The buffer is zero-filled
    // first, so any byte no field covers stays 0.
    QByteArray bytes(WallSnapRecordSize, '\0');
    put<double>(bytes, 0, r.Marker);
    put<int32_t>(bytes, 8, r.RotateFlag);
    put<int32_t>(bytes, 12, r.SnapFlag);
    put<double>(bytes, 16, r.DetectionDistance);
    put<int32_t>(bytes, 24, r.PlacementMode);
    put<double>(bytes, 28, r.DistanceFromWall);
    put<double>(bytes, 36, r.SideAngles[0]);
    put<double>(bytes, 44, r.SideAngles[1]);
    return bytes;
}

bool PassesWallSnapMarkerTest(double marker)
{
    // The marker is compared after a round trip through 15 significant digits, so a stored value
    // that differs from WallSnapMarker only beyond that precision still passes; infinities and NaN
    // never do.
    if (!std::isfinite(marker))
        return false;
    return QString::number(marker, 'g', 15).toDouble() == WallSnapMarker;
}

bool DecodeWallSnapRecord(const QByteArray &bytes, WallSnapInfo &r)
{
    // Short input is refused with a default record, so `r` is never left half-read.
    if (bytes.size() < WallSnapRecordSize) {
        r = WallSnapInfo();
        return false;
    }
    r.Marker = get<double>(bytes, 0);
    r.RotateFlag = get<int32_t>(bytes, 8);
    r.SnapFlag = get<int32_t>(bytes, 12);
    r.DetectionDistance = get<double>(bytes, 16);
    r.PlacementMode = get<int32_t>(bytes, 24);
    r.DistanceFromWall = get<double>(bytes, 28);
    r.SideAngles = {get<double>(bytes, 36), get<double>(bytes, 44)};
    const bool finite = std::isfinite(r.DetectionDistance) && std::isfinite(r.DistanceFromWall) &&
                        std::isfinite(r.SideAngles[0]) && std::isfinite(r.SideAngles[1]);
    if (!PassesWallSnapMarkerTest(r.Marker) || !finite) {
        // On rejection the record is reset to its defaults; the marker that was read is kept only
        // when it and every other double are finite.
        const double marker = std::isfinite(r.Marker) ? r.Marker : 0.0;
        r = WallSnapInfo();
        r.Marker = finite ? marker : 0.0; // a record with a number that is not finite is damaged
        return false;
    }
    // Any nonzero flag becomes 1, and any mode other than 1 becomes 2, so a stored mode of 0 reads
    // back as 2.
    r.RotateFlag = r.RotateFlag != 0 ? 1 : 0;
    r.SnapFlag = r.SnapFlag != 0 ? 1 : 0;
    r.DetectionDistance = clampTo(r.DetectionDistance, 0, 24);
    for (double &angle : r.SideAngles)
        angle = clampTo(normalizedAngle(angle), 0, 359);
    if (r.DistanceFromWall != CenterInWall)
        r.DistanceFromWall = clampTo(r.DistanceFromWall, 0, 24);
    if (r.PlacementMode != 1)
        r.PlacementMode = 2;
    return true;
}

ErrorResult ReadWallSnapInfoRecord(int32_t n, WallSnapInfo &record, int32_t access,
                                   WallSnapFileHandle &handle, bool *valid)
{
    if (valid)
        *valid = false;
    if (access == 3) {
        if (handle.file)
            handle.file->close();
        handle.file.reset();
        return ErrorResult::success();
    }
    if (access == 0 || access == 1) {
        handle.file = std::make_unique<QFile>(owsiPath());
        // The file is opened read-write even for reading, so a file that cannot be written fails
        // to open here.
        if (!handle.file->open(QIODevice::ReadWrite)) {
            const ErrorResult error = systemError(*handle.file);
            handle.file.reset();
            return error;
        }
        if (access == 1)
            return ErrorResult::success();
    }
    // Reached, for example, by a read with access 2 when no earlier call with access 1 has opened
    // the handle.
    if (!handle.file || !handle.file->isOpen())
        return ErrorResult::badInput(QStringLiteral("The data file is not open."));
    QFile &file = *handle.file;
    const auto done = [&](ErrorResult result) {
        if (access == 0) {
            file.close();
            handle.file.reset();
        }
        return result;
    };
    // Records are numbered from 1, so record 3 starts at byte 2 * WallSnapRecordSize.
    const qint64 start = qint64(n - 1) * WallSnapRecordSize;
    // A record counts as present when the file reaches its first byte; a shorter tail is then read
    // and reported as cut off.
    if (n < 1 || file.size() < start + 1)
        return done(ErrorResult::badInput(QStringLiteral("Record index out of range.")));
    if (!file.seek(start))
        return done(systemError(file));
    const QByteArray bytes = file.read(WallSnapRecordSize);
    if (bytes.size() != WallSnapRecordSize) {
        if (file.error() != QFileDevice::NoError)
            return done(systemError(file));
        record = WallSnapInfo();
        return done(ErrorResult::invalidData(QStringLiteral("The record is cut off.")));
    }
    // A decode failure still returns success: only `*valid` tells the caller that the record was
    // damaged, and `record` then holds defaults.
    const bool ok = DecodeWallSnapRecord(bytes, record);
    if (valid)
        *valid = ok;
    return done(ErrorResult::success());
}

ErrorResult WriteWallSnapInfoRecord(int32_t n, WallSnapInfo &record)
{
    if (n < 1)
        return ErrorResult::badInput(QStringLiteral("Record index out of range."));
    // The marker is stamped into the caller's record as well as the file, which is why `record` is
    // taken by non-const reference.
    record.Marker = WallSnapMarker;
    QFile file(owsiPath());
    // Unbuffered, so that a failed write is seen here and nothing of it is left to a later flush.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return systemError(file);
    const QByteArray bytes = EncodeWallSnapRecord(record);
    const qint64 size = file.size();
    errno = 0;
    // Seeking past the end is allowed when writing, so a record beyond the current end makes the
    // file grow.
    if (!file.seek(qint64(n - 1) * WallSnapRecordSize) || file.write(bytes) != bytes.size()) {
        const ErrorResult error = writeError(file, errno);
        // A record added at the end that did not fit is taken off again.
        if (file.size() > size)
            file.resize(size);
        file.close();
        return error;
    }
    file.close();
    return ErrorResult::success();
}

void SetWallSnapInfo(int32_t entry, bool rotateFlag, bool snapFlag, int32_t placementMode,
                     double detectionDistance, double distanceFromWall, double angle0,
                     double angle1)
{
    std::vector<WallSnapInfo> &table = WallSnapTable();
    if (entry < 0 || size_t(entry) >= table.size())
        return;
    WallSnapInfo &r = table[size_t(entry)];
    // Flags are stored as -1 or 0 here, whereas decoding gives 1 or 0. The values are stored as
    // given, without the clamping DecodeWallSnapRecord applies, and an entry of 0 writes slot 0.
    r.RotateFlag = rotateFlag ? -1 : 0;
    r.SnapFlag = snapFlag ? -1 : 0;
    r.PlacementMode = placementMode;
    r.DetectionDistance = detectionDistance;
    r.DistanceFromWall = distanceFromWall;
    r.SideAngles = {angle0, angle1};
}

ErrorResult LoadWallSnapInfo()
{
    std::vector<WallSnapInfo> &table = WallSnapTable();
    const std::vector<WallSnapInfo> &defaults = DefaultWallSnapRecords();
    // A default goes in as the file will give it back once it is rewritten there.
    const auto defaultOf = [&](size_t n) {
        WallSnapInfo r;
        if (n < defaults.size())
            DecodeWallSnapRecord(EncodeWallSnapRecord(defaults[n]), r);
        return r;
    };
    // The kinds are the table's slots after slot 0, so a table that was never sized, holding only
    // slot 0, loads nothing.
    const int32_t highest = int32_t(table.size()) - 1;
    WallSnapFileHandle handle;
    // Access 1 only opens the file into `handle`; table[0] is passed just to fill the argument.
    ErrorResult r = ReadWallSnapInfoRecord(1, table[0], 1, handle);
    if (!r.ok()) {
        // Without the file every kind keeps its shipped behaviour; the file is left alone.
        for (int32_t n = 1; n <= highest; ++n)
            table[size_t(n)] = defaultOf(size_t(n));
        showMessageA(QStringLiteral("The following error occurred while opening the data file '"),
                     r.ErrorText);
        // The error is reported to the user, but the result is still success, so start-up carries
        // on with the defaults.
        return ErrorResult::success();
    }
    QList<int32_t> damaged;
    int32_t n = 1;
    for (; n <= highest; ++n) {
        WallSnapInfo record;
        bool valid = false;
        r = ReadWallSnapInfoRecord(n, record, 2, handle, &valid);
        if (r.ErrorNumber == -1)
            break; // the file ends: the remaining kinds take their defaults quietly
        // A positive error number stops reading; the loop after this one gives the remaining kinds
        // their defaults.
        if (r.ErrorNumber > 0) {
            showMessageA(
                QStringLiteral(
                    "The following error occurred while reading a record from the data file '"),
                r.ErrorText);
            break;
        }
        // A record that cannot be used takes its default and is noted, so it can be rewritten once
        // the file is closed.
        if (r.ok() && valid) {
            table[size_t(n)] = record;
        } else {
            table[size_t(n)] = defaultOf(size_t(n));
            damaged.append(n);
        }
    }
    for (; n <= highest; ++n)
        table[size_t(n)] = defaultOf(size_t(n));
    // Access 3 closes the shared handle; slot 0, used as a placeholder argument, is reset to its
    // default afterwards.
    r = ReadWallSnapInfoRecord(0, table[0], 3, handle);
    table[0] = WallSnapInfo();
    if (!r.ok())
        showMessageA(QStringLiteral("The following error occurred while closing the data file '"),
                     r.ErrorText);
    if (!damaged.isEmpty()) {
        QStringList numbers;
        ErrorResult writeError;
        // Each damaged record is rewritten on its own, and rewriting carries on past a failure;
        // only the first write error is kept for the message.
        for (int32_t bad : damaged) {
            numbers.append(QString::number(bad));
            // A copy is passed because WriteWallSnapInfoRecord stamps the marker into its
            // argument.
            WallSnapInfo record = table[size_t(bad)];
            const ErrorResult w = WriteWallSnapInfoRecord(bad, record);
            if (!w.ok() && writeError.ok())
                writeError = w;
        }
        QString text = QStringLiteral("The file '") + OwsiName +
                       QStringLiteral("' holds damaged records (") +
                       numbers.join(QStringLiteral(", ")) +
                       QStringLiteral("). Their symbols use the program's default settings.");
        text +=
            writeError.ok()
                ? QStringLiteral(" The records have been rewritten with these defaults.")
                : QStringLiteral("\n\nThe records could not be rewritten: ") + writeError.ErrorText;
        LogLine(QStringLiteral("    - Damaged records in ") + OwsiName + QStringLiteral(": ") +
                numbers.join(QStringLiteral(", ")));
        ShowMessage(text, MsgFlags::Exclamation, QStringLiteral("Data File Error"));
    }
    return ErrorResult::success();
}

// Does nothing without an update file in the temp folder. Only the records of owsi.dat that are
// missing or fail decoding are replaced, each from the same position in the update file. Every
// failure is shown to the user, and the result is still success.
ErrorResult MergeDefaultWallSnapInfo()
{
    const QString defaultPath = JoinPath(Globals().TempFolder, OwsiDefaultName);
    if (!PathExists(defaultPath))
        return ErrorResult::success();
    QFile defaults(defaultPath);
    // The count comes from the update file's size before it is opened; a trailing partial record
    // is ignored, so 130 bytes give two records.
    const qint64 count = defaults.size() / WallSnapRecordSize;
    QFile owsi(owsiPath());
    if (!owsi.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        showMessageB(
            QStringLiteral("The following error occurred while trying to open the file '") +
            OwsiName + QStringLiteral("':") + QStringLiteral("\n\n") + owsi.errorString());
        return ErrorResult::success();
    }
    if (!defaults.open(QIODevice::ReadOnly)) {
        const QString error = defaults.errorString();
        owsi.close();
        showMessageB(QStringLiteral("The following error occurred while trying to open the file "
                                    "'owsi_default.dat':") +
                     QStringLiteral("\n\n") + error + QStringLiteral(".") + QStringLiteral("\n\n") +
                     QStringLiteral("This file is used to update the information file which "
                                    "stores the information about how an object will snap and "
                                    "rotate when it is in close proximity to a wall. Until this "
                                    "error can be corrected the file will not be updated."));
        return ErrorResult::success();
    }
    QString failure;
    const qint64 size = owsi.size();
    for (qint64 n = 1; n <= count && failure.isEmpty(); ++n) {
        const qint64 at = (n - 1) * WallSnapRecordSize;
        WallSnapInfo current;
        // A record counts as valid only if owsi.dat holds all of it and it decodes; a short tail
        // counts as missing and is overwritten in full.
        const bool valid = owsi.size() >= at + WallSnapRecordSize && owsi.seek(at) &&
                           DecodeWallSnapRecord(owsi.read(WallSnapRecordSize), current);
        if (valid)
            continue; // a valid record is never replaced
        QByteArray bytes;
        if (!defaults.seek(at) ||
            (bytes = defaults.read(WallSnapRecordSize)).size() != WallSnapRecordSize) {
            // A short or failed read of the update file stops the merge with that file's error
            // text.
            failure = defaults.errorString();
            break;
        }
        errno = 0;
        if (!owsi.seek(at) || owsi.write(bytes) != bytes.size())
            failure = writeError(owsi, errno).ErrorText;
    }
    // Records added at the end before a failed write are taken off again: no half record stays.
    if (!failure.isEmpty() && owsi.size() > size)
        owsi.resize(size);
    owsi.close();
    defaults.close();
    if (!failure.isEmpty()) {
        showMessageB(QStringLiteral("The following error occurred while trying to access a file:") +
                     QStringLiteral("\n\n") + failure);
        return ErrorResult::success();
    }
    // The update file is removed only after a merge with no failure; after a failure it is kept,
    // so the merge is tried again next time.
    DeleteFileProcedure(defaultPath);
    return ErrorResult::success();
}

// Copies the shipped defaults into the live table through SetWallSnapInfo, so the flags come out
// as -1 or 0 and the values are neither re-encoded nor clamped, unlike in LoadWallSnapInfo. Only
// slots present in both tables are set.
void FillDefaultWallSnapTable()
{
    const std::vector<WallSnapInfo> &defaults = DefaultWallSnapRecords();
    std::vector<WallSnapInfo> &table = WallSnapTable();
    for (size_t n = 1; n < defaults.size() && n < table.size(); ++n) {
        const WallSnapInfo &d = defaults[n];
        SetWallSnapInfo(int32_t(n), d.RotateFlag != 0, d.SnapFlag != 0, d.PlacementMode,
                        d.DetectionDistance, d.DistanceFromWall, d.SideAngles[0], d.SideAngles[1]);
    }
}

// Writes slots 1 onward in order as consecutive records, so slot n lands at record n. QSaveFile
// writes to a temporary file and replaces `path` only on commit, so a failed write leaves the old
// file as it was.
ErrorResult WriteWallSnapRecordFile(const QString &path, const std::vector<WallSnapInfo> &table)
{
    QSaveFile file(path);
    // Unbuffered: the table fits the write buffer, whose failed flush commit() would not see.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return ErrorResult::failure(1000, file.errorString());
    for (size_t n = 1; n < table.size(); ++n) {
        const QByteArray bytes = EncodeWallSnapRecord(table[n]);
        errno = 0;
        if (file.write(bytes) != bytes.size()) {
            // Asked before the cancel, which sets a reason of its own.
            const ErrorResult error = writeError(file, errno);
            file.cancelWriting();
            return error;
        }
    }
    // A failure in the final flush or replacement shows up here; the earlier file is then kept.
    if (!file.commit())
        return ErrorResult::failure(1000, file.errorString());
    return ErrorResult::success();
}
