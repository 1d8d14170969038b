// Zip packing through libzip, written to a temporary file and renamed into place.
#include "platform/zip/zipwriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace {

QString zipErrorText(zip_t *archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

ErrorResult NotWritten(const QString &zipPath, int number)
{
    return ErrorResult::failure(-1, QStringLiteral("The ZIP file could not be written: ") +
                                        QDir::toNativeSeparators(zipPath) + QStringLiteral(": ") +
                                        QString::fromLocal8Bit(std::strerror(number)));
}

// The temporary zip is "<name>.zip.kelvane-XXXXXX", made unique when it is created (libzip's own
// beside it is that name plus ".XXXXXX"), so no file of the folder is ever written over. A run
// that was killed leaves them behind; the next export of the same zip takes them away. Only
// those names, exactly as this writer makes them: a browser's "Photos.zip.part" or another
// export's leftovers in the same folder are not ours to delete.
const QString TemporaryInfix = QStringLiteral(".kelvane-");

void RemoveStaleParts(const QString &zipPath)
{
    static const QRegularExpression ownSuffix(
        QStringLiteral("^[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6})?$"));
    const QFileInfo target(zipPath);
    const QString own = target.fileName() + TemporaryInfix;
    const QDir folder = target.absoluteDir();
    const QStringList names = folder.entryList({QStringLiteral("*") + TemporaryInfix + "*"},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        if (name.startsWith(own, Qt::CaseSensitive) &&
            ownSuffix.match(QStringView(name).mid(own.size())).hasMatch())
            QFile::remove(folder.filePath(name));
}

// Creates the temporary zip under a name no file of the folder has, with the permissions a new
// file gets (mkstemp's are the owner's only, and libzip keeps those of the file it replaces).
bool CreateTemporary(const QString &zipPath, QString &temporary, ErrorResult &error)
{
    QByteArray name = QFile::encodeName(zipPath + TemporaryInfix + QStringLiteral("XXXXXX"));
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        error = NotWritten(zipPath, errno);
        return false;
    }
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    temporary = QFile::decodeName(name);
    return true;
}

} // namespace

ErrorResult CreateZipFile(const QString &zipPath, const QStringList &files, int level)
{
    RemoveStaleParts(zipPath);
    QString temporary;
    if (ErrorResult made; !CreateTemporary(zipPath, temporary, made))
        return made;
    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, error);
        const QString text = QString::fromLocal8Bit(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        QFile::remove(temporary);
        return ErrorResult::failure(error ? error : -1, text);
    }
    for (const QString &file : files) {
        zip_source_t *source = zip_source_file(archive, QFile::encodeName(file).constData(), 0, -1);
        if (!source) {
            const ErrorResult result =
                ErrorResult::failure(-1, file + QStringLiteral(": ") + zipErrorText(archive));
            zip_discard(archive);
            QFile::remove(temporary);
            return result;
        }
        const QByteArray name = QFileInfo(file).fileName().toUtf8();
        const zip_int64_t index =
            zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            const ErrorResult result = ErrorResult::failure(-1, zipErrorText(archive));
            zip_discard(archive);
            QFile::remove(temporary);
            return result;
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE,
                                 zip_uint32_t(std::clamp(level, 1, 9)));
    }
    // An archive without entries is not written by libzip: an empty zip still replaces the old.
    if (zip_close(archive) != 0) {
        const ErrorResult result = ErrorResult::failure(-1, zipErrorText(archive));
        zip_discard(archive);
        QFile::remove(temporary);
        return result;
    }
    if (!QFileInfo::exists(temporary))
        return ErrorResult::failure(-1, QStringLiteral("No files to add to the ZIP file."));
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(zipPath).constData()) != 0) {
        const ErrorResult result = NotWritten(zipPath, errno);
        QFile::remove(temporary);
        return result;
    }
    return ErrorResult::success();
}
