// Path texts: joining, display shortening, stored-path conversion, case and wildcards.
#include "core/pathroutines.h"

#include "core/textroutines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Both parts are trimmed first, so JoinPath(" docs/", "/Snippets ") gives "docs/Snippets". Only
// one leading "/" of the name goes, so a name "//a" still leaves "docs//a".
QString JoinPath(const QString &folder, const QString &name)
{
    QString joined = TrimBlanks(folder);
    QString tail = TrimBlanks(name);
    if (!joined.endsWith(u'/'))
        joined += u'/';
    if (tail.startsWith(u'/'))
        tail.remove(0, 1);
    return joined + tail;
}

QString NormalizeStoredPath(const QString &path)
{
    QString result = path;
    result.replace(u'\\', u'/');
    return result;
}

namespace {

// Joins without trimming: names found on disk may hold blanks at their ends.
QString AppendComponent(const QString &folder, const QString &name)
{
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

} // namespace

QString ResolveFileNameCase(const QString &path)
{
    // An empty path, or one that already exists, comes back as it is, so the folder walk below
    // runs only for a path missing on disk.
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(u'/');
    // Empty parts are skipped, so doubled and trailing slashes vanish from the rebuilt path.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString resolved = absolute ? QStringLiteral("/") : QString();
    for (const QString &part : parts) {
        // A relative path is looked up from the current folder.
        const QString base = resolved.isEmpty() ? QStringLiteral(".") : resolved;
        QString chosen = part;
        // The listing leaves out "." and "..", so those parts are kept as written. A part with no
        // match in any letter case is also kept as written, and the walk goes on.
        if (!QFileInfo::exists(AppendComponent(base, part)) && part != u"." && part != u"..") {
            const QStringList entries = QDir(base).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString &entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    chosen = entry;
                    break;
                }
            }
        }
        if (resolved.isEmpty())
            resolved = chosen;
        else
            resolved = AppendComponent(resolved, chosen);
    }
    // A path rebuilt with any part unresolved fails this test, and then the caller gets the
    // original path rather than a partial one.
    return QFileInfo::exists(resolved) ? resolved : path;
}

QString CompactPath(const QString &path, int32_t maxChars)
{
    if (maxChars <= 0)
        return QString();
    if (path.size() <= maxChars)
        return path;
    const QString ellipsis = QStringLiteral("...");
    if (maxChars <= ellipsis.size())
        return path.left(maxChars);
    // For "/home/u/projects/plan.vdf" (25 characters) and maxChars 20, name is "/plan.vdf" (9) and
    // headRoom is 20 - 3 - 9 = 8, giving "/home/u/.../plan.vdf", exactly 20 characters.
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = slash < 0 ? path : path.mid(slash); // with its "/"
    // Keep the start of the path, "..." and the file name when they fit together.
    const qsizetype headRoom = maxChars - ellipsis.size() - name.size();
    if (slash >= 0 && headRoom >= 1)
        return path.left(headRoom) + ellipsis + name;
    // Without a slash the path itself is longer than maxChars, so only the last branch can be
    // taken: the start of the name followed by "...".
    const QString bare = slash < 0 ? path : path.mid(slash + 1);
    if (bare.size() <= maxChars - ellipsis.size())
        return ellipsis + bare.right(maxChars - ellipsis.size());
    return bare.left(maxChars - ellipsis.size()) + ellipsis;
}

QString FormatMruCaption(int32_t number, const QString &path)
{
    return QString::number(number) + QStringLiteral(" - ") + CompactPath(path, 50);
}

bool HasWildcards(const QString &text)
{
    return text.contains(u'*') || text.contains(u'?');
}

bool IsPlainFileName(const QString &name)
{
    return !name.trimmed().isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QLatin1String(".."));
}

QString InvalidFileNameText(const QString &name)
{
    return QStringLiteral("The file name \"%1\" is not valid: a file name may not be blank or "
                          "hold \"/\", \"\\\" or \"..\".")
        .arg(name);
}

bool WildcardMatch(const QString &name, const QString &pattern)
{
    // This shortcut lets "*.*" match names without a dot, which the loop below would refuse.
    if (pattern == u"*.*" || pattern == u"*")
        return true;
    // Iterative match with back-tracking to the last "*".
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' ||
             (pattern[p] != u'*' && pattern[p].toCaseFolded() == name[n].toCaseFolded()))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest; an empty pattern matches only an empty name.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

void SetProgramFolderCurrent()
{
    QDir::setCurrent(QCoreApplication::applicationDirPath());
}
