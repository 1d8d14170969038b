// Shared by the fuzz targets: a private home (settings, logs, the inventory folders) made once per
// process, the input written as a file for the readers that take a path, and the check that ends
// a run when a reader breaks its promise.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

// The folder every run writes into; HOME and the XDG folders point into it, so nothing of the
// user's own settings or inventory is read or touched.
inline const QString &Home()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kelvane-fuzz-XXXXXX"));
    static const QString path = dir.path();
    return path;
}

// Qt set up without a display, the home moved aside. Call once from LLVMFuzzerInitialize.
inline void Start(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*=false");
    const QByteArray home = Home().toLocal8Bit();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("XDG_DATA_HOME", home + "/data");
    qputenv("XDG_CACHE_HOME", home + "/cache");
    static QApplication app(*argc, *argv);
}

// Writes the input as `name` in the home (or the folder given) and returns its path.
inline QString WriteInput(const QString &name, const uint8_t *data, size_t size,
                          const QString &folder = QString())
{
    const QString dir = folder.isEmpty() ? Home() : folder;
    QDir().mkpath(dir);
    const QString path = dir + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write the input to %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

// A broken promise of the code under test: said, then the run ends as a finding.
inline void Require(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

} // namespace fuzzsupport
