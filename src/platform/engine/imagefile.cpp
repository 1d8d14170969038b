// The one routine that writes a picture file and reports why a write failed.
#include "platform/engine/imagefile.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>

namespace engine {

ErrorResult WriteImageToFile(const QImage &image, const QString &path, const QString &operation,
                             int quality)
{
    const auto failed = [&](const QString &reason) {
        return ErrorResult::failure(22,
                                    QStringLiteral("%1 \"%2\": %3").arg(operation, path, reason));
    };
    QSaveFile file(path);
    // Unbuffered, so that a failed write is seen before commit() renames the file into place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file.errorString());
    QImageWriter writer(&file, QFileInfo(path).suffix().toLower().toLatin1());
    if (quality >= 0)
        writer.setQuality(std::min(quality, 100));
    errno = 0;
    if (!writer.write(image)) {
        // The system's reason (a full disk) says more than the writer's; a write that took part
        // of the bytes sets no device error, so errno is asked first.
        const int number = errno;
        const QString reason = number != 0                            ? qt_error_string(number)
                               : file.error() != QFileDevice::NoError ? file.errorString()
                                                                      : writer.errorString();
        file.cancelWriting();
        return failed(reason);
    }
    if (!file.commit())
        return failed(file.errorString());
    return ErrorResult::success();
}

} // namespace engine
