// Small helpers shared by the tests: a private home folder per test, guards that put replaced
// services and global tables back, and data paths.
#pragma once
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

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

// Puts back the value behind `slot` (a replaceable service such as ProjectFileDialogOverride(), or
// a global table such as Globals()) when the guard goes: on every path out of a test, also after a
// failed ASSERT, so no later test calls a lambda that captured a finished test's locals. Given a
// replacement it installs it; without one it only saves, for a test that changes the value in
// place. Declare it after the locals the replacement captures.
template <typename T> class ScopedOverride
{
public:
    explicit ScopedOverride(T &slot) : m_slot(slot), m_saved(slot) {}
    ScopedOverride(T &slot, std::type_identity_t<T> replacement)
        : m_slot(slot), m_saved(std::exchange(slot, std::move(replacement)))
    {
    }
    ~ScopedOverride() { m_slot = std::move(m_saved); }
    ScopedOverride(const ScopedOverride &) = delete;
    ScopedOverride &operator=(const ScopedOverride &) = delete;

private:
    T &m_slot;
    T m_saved;
};

// Runs `restore` when the scope ends: for a service that can be set but not read back (the
// figure-in-progress finisher, the recent-files menu writer), so the test can at least put
// back the empty state every test starts from.
class ScopeExit
{
public:
    explicit ScopeExit(std::function<void()> restore) : m_restore(std::move(restore)) {}
    ~ScopeExit()
    {
        if (m_restore)
            m_restore();
    }
    ScopeExit(const ScopeExit &) = delete;
    ScopeExit &operator=(const ScopeExit &) = delete;

private:
    std::function<void()> m_restore;
};

// Files written while it lives may grow to `bytes` only: a write past that takes what fits and
// then fails with the system's "File too large", as a full disk does with "No space left on
// device". The limit and the signal it raises come back on every path.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(long long bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;

private:
    unsigned long long m_cur = 0, m_max = 0;
    void (*m_handler)(int) = nullptr;
};

// Path of a file kept under tests/data.
QString dataPath(const QString &relative);
// A file of the checkout by its path from the top (shipped data sources, docs).
QString sourcePath(const QString &relative);

} // namespace testsupport
