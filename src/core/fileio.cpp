// File and folder routines and the cFileIO class.
#include "core/fileio.h"

#include "core/activitylog.h"
#include "core/pathroutines.h"
#include "core/textencoding.h"
#include "core/textroutines.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Wraps an errno value with the system's text for it, so every failure built here carries both the
// number and the message.
ErrorResult ErrnoResult(int number)
{
    return ErrorResult::failure(number, GetWin32ErrorText(number));
}

// The POSIX calls below take 8-bit names, so each path is converted with Qt's file name encoding
// before use.
QByteArray NativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// The error of a failed QFileDevice, with the errno the failing call left when there is one.
ErrorResult DeviceResult(const QFileDevice &file, int savedErrno)
{
    int number = savedErrno;
    // Without a saved errno, a permissions failure maps to EACCES and any other failure maps to
    // EIO, so a failure never reports number 0.
    if (number == 0)
        number = file.error() == QFileDevice::PermissionsError ? EACCES : EIO;
    return ErrorResult::failure(number, file.errorString());
}

// The whole buffer written. A device that takes part of it and then fails (a full disk, a file
// size limit) reports no reason for the short write: the rest is written again, and that
// write fails with the system's own error.
ErrorResult writeWhole(QIODevice &device, const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        // Cleared before each write so that an errno left over from earlier work is not blamed on
        // this write.
        errno = 0;
        const qint64 n = device.write(data + done, size - done);
        // A write of 0 bytes also counts as a failure, because otherwise the loop would never
        // advance.
        if (n <= 0) {
            const int number = errno != 0 ? errno : EIO;
            QString text = device.errorString();
            // Qt's text is kept only when the system gave no errno and Qt's text says more than an
            // empty or generic message.
            if (errno != 0 || text.isEmpty() || text == QLatin1String("Unknown error"))
                text = GetWin32ErrorText(number);
            return ErrorResult::failure(number, text);
        }
        // A partial write moves on; for example, with size 100 and a first write of 60, the next
        // call asks for 40 bytes from offset 60.
        done += n;
    }
    return ErrorResult::success();
}

// The folder and the last component of a path; the folder is "." for a bare name.
void SplitLast(const QString &path, QString &folder, QString &last)
{
    // For example, "/a/b" gives "/a" and "b", "/x" gives "/" and "x", and "x" gives "." and "x".
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) {
        folder = QStringLiteral(".");
        last = path;
    } else {
        folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
        last = path.mid(slash + 1);
    }
}

// Entries of a folder whose names match the pattern; files (and links to them) or folders.
QFileInfoList MatchingEntries(const QString &folder, const QString &pattern, bool folders)
{
    QDir dir(folder);
    const QDir::Filters kind = folders ? QDir::Dirs : QDir::Files;
    QFileInfoList found;
    // Hidden and system entries are listed too, sorted by name ignoring case; matching is then
    // done by WildcardMatch on each name rather than by QDir's own name filters.
    const QFileInfoList all = dir.entryInfoList(
        kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : all) {
        if (WildcardMatch(info.fileName(), pattern))
            found.append(info);
    }
    return found;
}

bool IsBlank(const QString &text)
{
    return TrimBlanks(text).isEmpty();
}

} // namespace

// --- Tests ---------------------------------------------------------------------------------

bool IsFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isDir();
}

bool PathExists(const QString &path)
{
    // The path is trimmed before splitting, so surrounding blanks never become part of the folder
    // or the pattern.
    const QString trimmed = TrimBlanks(path);
    if (trimmed.isEmpty())
        return false;
    QString folder, last;
    SplitLast(trimmed, folder, last);
    // Only the last component may hold wildcards; the folder part is taken literally.
    if (HasWildcards(last))
        return !MatchingEntries(folder, last, false).isEmpty();
    const QFileInfo info(trimmed);
    return info.exists() && !info.isDir();
}

ErrorResult CanOpenForAppend(const QString &path)
{
    // Opened read-only, so a missing file fails with ENOENT instead of being created.
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ErrnoResult(errno);
    struct stat st
    {
    };
    // A folder can be opened read-only, so it is caught here; if fstat fails, the lock attempt
    // still runs.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return ErrnoResult(EISDIR);
    }
    // flock is advisory and only sees other flock holders; LOCK_NB makes a held lock fail at once
    // with EWOULDBLOCK instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int number = errno;
        ::close(fd);
        if (number == EWOULDBLOCK)
            return ErrorResult::failure(number, QStringLiteral("The file is locked."));
        return ErrnoResult(number);
    }
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return ErrorResult::success();
}

// --- Changes -------------------------------------------------------------------------------

ErrorResult DeleteFileProcedure(const QString &path)
{
    const QString trimmed = TrimBlanks(path);
    LogLine(QString());
    LogLine(QStringLiteral("Delete File Procedure"));
    LogLine(QStringLiteral("  - File: ") + trimmed);

    QStringList victims;
    ErrorResult result;
    QString folder, last;
    SplitLast(trimmed, folder, last);
    // An empty path leaves nothing to delete and the result as constructed.
    if (trimmed.isEmpty()) {
        // Nothing named, nothing to delete.
    } else if (HasWildcards(last)) {
        for (const QFileInfo &info : MatchingEntries(folder, last, false))
            victims.append(info.filePath());
    } else {
        const QFileInfo info(trimmed);
        // isDir follows links, so a link to a folder is not refused; it is unlinked as a link.
        if (info.isDir() && !info.isSymLink())
            result = ErrnoResult(EISDIR); // a folder is never deleted as a file
        else if (info.exists() || info.isSymLink())
            victims.append(trimmed);
    }
    for (const QString &victim : victims) {
        // ENOENT is ignored, so a file that vanished after listing counts as deleted; on any other
        // error, files already unlinked stay gone and the rest are not tried.
        if (::unlink(NativePath(victim).constData()) != 0 && errno != ENOENT) {
            result = ErrnoResult(errno);
            break;
        }
    }
    if (!result.ok()) {
        LogLine(QStringLiteral("  - Error:"));
        LogLine(QStringLiteral("    - Number: ") + QString::number(result.ErrorNumber));
        LogLine(QStringLiteral("    - Desc: ") + result.ErrorText);
    }
    return result;
}

ErrorResult RenameFile(const QString &oldPath, const QString &newPath)
{
    const QByteArray from = NativePath(oldPath);
    const QByteArray to = NativePath(newPath);
    // RENAME_NOREPLACE makes the kernel refuse an existing target with EEXIST in the same step as
    // the rename.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return ErrorResult::success();
    // EINVAL or ENOSYS means the flag or the call is unsupported, so only these fall through to
    // the check-then-rename path.
    if (errno != EINVAL && errno != ENOSYS)
        return ErrnoResult(errno);
    // A file system without the no-replace rename: check first.
    struct stat st
    {
    };
    // lstat is used so that a dangling link at the target also counts as taken.
    if (::lstat(to.constData(), &st) == 0)
        return ErrnoResult(EEXIST);
    if (::rename(from.constData(), to.constData()) != 0)
        return ErrnoResult(errno);
    return ErrorResult::success();
}

ErrorResult ReplaceFile(const QString &oldPath, const QString &newPath)
{
    // rename(2) replaces an existing target in one step.
    if (::rename(NativePath(oldPath).constData(), NativePath(newPath).constData()) != 0)
        return ErrnoResult(errno);
    return ErrorResult::success();
}

ErrorResult SaveFileAtomically(const QString &path,
                               const std::function<ErrorResult(QIODevice &)> &writer)
{
    QSaveFile file(path);
    // Cleared so that DeviceResult sees only an errno left by this open.
    errno = 0;
    // Unbuffered: a failed write shows at once; a buffered one could fail in commit()'s
    // flush and still replace the old file with a truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return DeviceResult(file, errno);
    // A missing writer produces an empty file.
    const ErrorResult written = writer ? writer(file) : ErrorResult::success();
    if (!written.ok()) {
        // The temporary file is discarded and the target is not touched, and the writer's own
        // error is returned.
        file.cancelWriting();
        return written;
    }
    errno = 0;
    // commit closes the temporary file and renames it over `path`; errno was cleared so its
    // failure number is its own.
    if (!file.commit())
        return DeviceResult(file, errno);
    return ErrorResult::success();
}

ErrorResult WriteFileAtomically(const QString &path, const QByteArray &contents)
{
    // Capturing by reference is enough, because the writer runs only inside this call.
    return SaveFileAtomically(path, [&contents](QIODevice &device) {
        return writeWhole(device, contents.constData(), contents.size());
    });
}

ErrorResult ReadTextFileLines(const QString &path, QStringList &lines)
{
    // Cleared first, so any failure returns an empty list.
    lines.clear();
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return DeviceResult(file, errno);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return DeviceResult(file, errno);
    qsizetype start = 0;
    // For example, "a\r\nb\nc" gives "a", "b" and "c"; a file ending in "\n" gets no empty last
    // line, because the loop stops at the end of the bytes; an empty file gives no lines.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        // Only the one CR directly before the LF is dropped.
        if (end > start && bytes[end - 1] == '\r')
            --end;
        lines.append(DecodeWindows1252(bytes.mid(start, end - start)));
        start = next;
    }
    return ErrorResult::success();
}

ErrorResult WriteTextFileLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bool ok = true;
        bytes += EncodeWindows1252(line, &ok);
        // Checked per line before anything is written, so a bad character leaves the old file
        // untouched.
        if (!ok)
            return ErrorResult::badInput(QStringLiteral("The text \"%1\" holds a character "
                                                        "that cannot be saved in this file.")
                                             .arg(line));
        // Every line, including the last, ends in CR LF.
        bytes += "\r\n";
    }
    return WriteFileAtomically(path, bytes);
}

ErrorResult CopyOneFile(const QString &source, const QString &target)
{
    const int fd = ::open(NativePath(source).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return ErrnoResult(errno);
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // A folder reports EISDIR; if fstat itself failed, st stays zeroed, so its own errno is
        // used.
        const int number = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return ErrnoResult(number);
    }
    const ErrorResult result = SaveFileAtomically(target, [fd](QIODevice &device) {
        // Copies 64 KiB at a time; writeWhole handles short writes of each piece.
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0)
                return ErrorResult::success();
            if (n < 0) {
                // A read interrupted by a signal is retried, not reported.
                if (errno == EINTR)
                    continue;
                return ErrnoResult(errno);
            }
            if (ErrorResult r = writeWhole(device, buffer, n); !r.ok())
                return r;
        }
    });
    ::close(fd);
    if (result.ok())
        QFile::setPermissions(target, QFile::permissions(source));
    return result;
}

ErrorResult CreateFolderIfMissing(const QString &path)
{
    if (IsFolder(path))
        return ErrorResult::success();
    // An empty path gives ENOENT, without calling mkdir.
    if (path.isEmpty())
        return ErrnoResult(ENOENT);
    // Only the last level is made, so a missing parent fails with ENOENT; the 0777 mode is
    // narrowed by the process umask.
    if (::mkdir(NativePath(path).constData(), 0777) != 0)
        return ErrnoResult(errno);
    return ErrorResult::success();
}

// --- Unique names --------------------------------------------------------------------------

int64_t NextUniqueTick()
{
    // Shared by every caller and thread; the atomic keeps ticks increasing even under concurrent
    // calls.
    static std::atomic<int64_t> last{0};
    // Uses a steady clock, so the tick never goes back when the wall clock is changed; it is not a
    // date.
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    int64_t previous = last.load();
    int64_t next;
    do {
        // For example, if the last tick was 1000 and now is still 1000, the result is 1001; if now
        // is 1005, it is 1005.
        next = now > previous ? now : previous + 1;
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

QString UniqueFileName(const QString &folder, const QString &suffix)
{
    if (!IsFolder(folder))
        return QString();
    // Each pass takes a new, larger tick, so a name that is already taken is never tried twice.
    for (;;) {
        const QString name = QString::number(NextUniqueTick()) + suffix;
        if (!QFileInfo::exists(JoinPath(folder, name)))
            return name;
    }
}

QString GetUniqueTempName(const std::function<bool(const QString &)> &nameTaken,
                          const QString &extension, const QString &prefix, const QString &folder)
{
    // A blank folder turns the disk check off; only `nameTaken` is asked.
    const bool checkFolder = !IsBlank(folder);
    for (;;) {
        // For example, prefix " img" and extension "png " give "img1234.png".
        const QString name = TrimBlanks(prefix) + QString::number(NextUniqueTick()) +
                             QStringLiteral(".") + TrimBlanks(extension);
        if (checkFolder && QFileInfo::exists(JoinPath(folder, name)))
            continue;
        // A null callback means no extra check.
        if (nameTaken && nameTaken(name))
            continue;
        return name;
    }
}

// --- Error texts ---------------------------------------------------------------------------

QString GetWin32ErrorText(int32_t number)
{
    // qt_error_string gives the system's message for an errno value; NULs are removed and the text
    // is cut to 255 characters.
    QString text = qt_error_string(number);
    text.remove(QChar(0));
    return text.left(255);
}

QString GetFileErrorText(int32_t code)
{
    // Each listed code has a fixed text; any other nonzero code gets the general message.
    switch (code) {
    case 0:
        return QString();
    case 2:
        return QStringLiteral("The file could not be found.");
    case 3:
        return QStringLiteral("All or part of the path is invalid.");
    case 4:
        return QStringLiteral("The permitted number of open files was exceeded.");
    case 5:
        return QStringLiteral("The file could not be accessed.");
    case 6:
        return QStringLiteral("Invalid file handle.");
    case 9:
        return QStringLiteral("There was an error trying to set the file pointer.");
    case 10:
        return QStringLiteral(" There was a hardware error.");
    case 11:
        return QStringLiteral("The file is locked.");
    case 12:
        return QStringLiteral("The file is already locked.");
    case 13:
        return QStringLiteral("The disk is full.");
    case 14:
        return QStringLiteral("The end of file was reached.");
    case 16:
        return QStringLiteral("Memory allocation error.");
    case 17:
        return QStringLiteral("General automation error.");
    case 18:
        return QStringLiteral("Unsupported file type.");
    case 20:
        return QStringLiteral("Cannot create temporary folder");
    case 21:
        return QStringLiteral("Cannot initialize functionality for the specific file format.");
    case 22:
        return QStringLiteral("Cannot create file.");
    case 25:
        return QStringLiteral("The file is locked for reading and cannot be written to.");
    case 26:
        return QStringLiteral("The file is locked for writing and cannot be read.");
    default:
        return QStringLiteral("An unspecified error occurred.");
    }
}

// --- cFileIO -------------------------------------------------------------------------------

int32_t cFileIO::GetFolderContents(const QString &folder_path, const QString &file_type,
                                   int32_t info_type, QStringList &ret_fileinfostring,
                                   int32_t files_or_folders) const
{
    // The placeholder at index 0 makes entries start at 1, so the return value counts every entry
    // after it, including entries from earlier calls.
    if (ret_fileinfostring.isEmpty())
        ret_fileinfostring.append(QString());
    if (!IsFolder(folder_path))
        return static_cast<int32_t>(ret_fileinfostring.size() - 1);
    // Numbers and dates in the C locale, so that no column holds a comma of its own.
    const QLocale locale = QLocale::c();
    // For example, " *.png,*.jpg ," gives the patterns "*.png" and "*.jpg"; the empty item is
    // skipped.
    for (const QString &rawPattern : file_type.split(u',')) {
        const QString pattern = TrimBlanks(rawPattern);
        if (pattern.isEmpty())
            continue;
        // Any `files_or_folders` value other than 1 lists files.
        for (const QFileInfo &info : MatchingEntries(folder_path, pattern, files_or_folders == 1)) {
            QString entry = info.fileName();
            if (info_type != 0) {
                // The creation time is used where the file system records one; otherwise the
                // last-write time stands in.
                const QDateTime born =
                    info.birthTime().isValid() ? info.birthTime() : info.lastModified();
                // The size is written in readable units rather than a raw byte count, and the C
                // locale keeps commas out of the numbers.
                entry += u',' + locale.formattedDataSize(info.size()) + u',' +
                         locale.toString(born, QLocale::ShortFormat) + u',' +
                         locale.toString(info.lastModified(), QLocale::ShortFormat);
            }
            ret_fileinfostring.append(entry);
        }
    }
    return static_cast<int32_t>(ret_fileinfostring.size() - 1);
}

int32_t cFileIO::CreateFolder(const QString &folder_path, QString &ret_errdesc) const
{
    const ErrorResult result = CreateFolderIfMissing(folder_path);
    // The text is copied on success too, with whatever the success result carries.
    ret_errdesc = result.ErrorText;
    return result.ErrorNumber;
}

bool cFileIO::FileExists(const QString &path_string) const
{
    const QFileInfo info(path_string);
    return !path_string.isEmpty() && info.exists() && !info.isDir();
}

QString cFileIO::GetFileName(const QString &path_string) const
{
    if (path_string.isEmpty())
        return QString();
    // For example, "a/b/" splits into "a", "b" and "", so the name is "".
    return TrimBlanks(path_string.split(u'/').constLast());
}

QString cFileIO::GetExtension(const QString &path_string) const
{
    const QString name = GetFileName(path_string);
    // The last dot wins: "a.tar.gz" gives "gz", and ".profile" gives "profile".
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString cFileIO::GetBaseName(const QString &path_string) const
{
    const QString name = GetFileName(path_string);
    const QStringList parts = name.split(u'.');
    if (parts.size() < 2)
        return name;
    // A dot goes between parts only once the name built so far is not empty, as the names
    // have always been read (".profile" gives "").
    QString base;
    // For example, "a.b.c" gives "a.b", while "a..b" gives "a." because the empty middle part adds
    // only its dot.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (!base.isEmpty())
            base += u'.';
        base += parts[i];
    }
    return base;
}

QString cFileIO::GetParentFolderName(const QString &path_string) const
{
    if (!path_string.contains(u'/'))
        return QString();
    const QStringList parts = path_string.split(u'/');
    // A trailing slash adds an empty last part, which is dropped too: "a/b/" keeps only "a", and
    // "/" gives -1 and so "".
    const qsizetype last = parts.size() - (path_string.endsWith(u'/') ? 3 : 2);
    if (last < 0)
        return QString();
    QStringList kept;
    for (qsizetype i = 0; i <= last; ++i)
        kept.append(TrimBlanks(parts[i]));
    const QString parent = kept.join(u'/');
    // Only the root's empty first component is left: the parent is the root.
    if (parent.isEmpty() && path_string.startsWith(u'/'))
        return QStringLiteral("/");
    return parent;
}
