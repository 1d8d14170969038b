// Writing a picture to a file through a temporary file renamed into place, with the system's
// reason for a failed write.
#pragma once

#include "platform/errorresult.h"

#include <QImage>
#include <QString>

namespace engine {

// Writes `image` to `path` in the format its ending names, at `quality` (0 to 100; below 0 the
// writer's default). A failure is code 22 with "<operation> "<path>": <reason>", the system's
// reason (a full disk) ahead of the writer's; the old file stays as it was.
ErrorResult WriteImageToFile(const QImage &image, const QString &path, const QString &operation,
                             int quality = -1);

} // namespace engine
