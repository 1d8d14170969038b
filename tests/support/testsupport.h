// Small helpers shared by the tests: a private home folder per test and data paths.
#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

// Points HOME and the XDG folders at a fresh temporary folder for the lifetime of the
// object, so that settings, logs and data folders never touch the real user's files.
class ScopedHome
{
public:
    ScopedHome();
    ~ScopedHome();
    QString path() const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_old[5];
};

// Path of a file kept under tests/data.
QString dataPath(const QString &relative);

} // namespace testsupport
