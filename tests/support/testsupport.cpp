// Helpers shared by the tests.
#include "testsupport.h"

#include <QDir>
#include <QStandardPaths>
#include <csignal>
#include <sys/resource.h>

namespace testsupport {

ScopedFileSizeLimit::ScopedFileSizeLimit(long long bytes)
{
    // The soft and hard limits are both saved, but only the soft limit is lowered below. The hard
    // limit stays as it was, so the destructor can raise the soft limit back.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    m_cur = old.rlim_cur;
    m_max = old.rlim_max;
    // With SIGXFSZ ignored, a write past the limit fails with an error the code under test can
    // see, instead of the signal ending the test process.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    // Both saved limits are put back before the earlier SIGXFSZ handler is restored.
    rlimit old{};
    old.rlim_cur = rlim_t(m_cur);
    old.rlim_max = rlim_t(m_max);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, m_handler);
}

// The environment variables that ScopedHome saves and replaces, in the same order as the five
// slots of m_old.
static const char *const kVars[5] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                     "XDG_DOCUMENTS_DIR"};

// The old values are read before any are replaced, so the destructor restores what the test
// process started with.
ScopedHome::ScopedHome() : m_dir(std::make_unique<QTemporaryDir>())
{
    for (int i = 0; i < 5; ++i)
        m_old[i] = qgetenv(kVars[i]);
    const QString root = m_dir->path();
    QDir(root).mkpath(QStringLiteral(".config"));
    QDir(root).mkpath(QStringLiteral(".local/share"));
    QDir(root).mkpath(QStringLiteral(".cache"));
    QDir(root).mkpath(QStringLiteral("Documents"));
    qputenv("HOME", root.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/.cache")).toLocal8Bit());
    qputenv("XDG_DOCUMENTS_DIR", (root + QStringLiteral("/Documents")).toLocal8Bit());
    // Test mode is off so that QStandardPaths resolves its folders from the variables set above.
    QStandardPaths::setTestModeEnabled(false);
}

ScopedHome::~ScopedHome()
{
    for (int i = 0; i < 5; ++i) {
        // A null value means the variable was unset before, so it is removed again rather than set
        // to an empty value.
        if (m_old[i].isNull())
            qunsetenv(kVars[i]);
        else
            qputenv(kVars[i], m_old[i]);
    }
}

QString ScopedHome::path() const
{
    return m_dir->path();
}

QString dataPath(const QString &relative)
{
    return QStringLiteral(KELVANE_TEST_DATA) + QLatin1Char('/') + relative;
}

QString sourcePath(const QString &relative)
{
    // The path climbs two levels up from the test data folder to the top of the checkout. For
    // example, "docs/a.md" becomes "<data>/../../docs/a.md".
    return QStringLiteral(KELVANE_TEST_DATA "/../../") + relative;
}

} // namespace testsupport
