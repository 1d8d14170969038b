// The file dialog's rules that need no window.
#include "core/frmloadlogic.h"

#include "core/registry.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString kBrowser = QStringLiteral("Browser");

// Passes `fallback` on to ReadRegistryInteger, and every read below goes to the "Browser" section
// through kBrowser.
int ReadInt(const QString &name, int fallback)
{
    return ReadRegistryInteger(kBrowser, name, fallback);
}

// Strips leading white space only, so MatchTypedName still compares any trailing spaces; for
// example, "  Plan " becomes "Plan ".
QString LeftTrimmed(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

} // namespace

std::vector<FileTypeEntry> ParseFileTypes(const QString &filter)
{
    std::vector<FileTypeEntry> types;
    if (filter.trimmed().isEmpty())
        return types;
    // Fields alternate between description and pattern, so "Text|*.txt|All|*.*" gives two entries.
    // The i + 1 bound drops an odd last field.
    const QStringList fields = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
        types.push_back({fields[i], fields[i + 1]});
    return types;
}

int DefaultFileTypeIndex(const std::vector<FileTypeEntry> &types, const QString &defaultFilter)
{
    if (types.empty())
        return -1;
    // The match is by containment, ignoring case: with the patterns "*.txt" and "*.VDF", a default
    // filter of "vdf" gives 1.
    const QString wanted = defaultFilter.trimmed();
    if (!wanted.isEmpty())
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i].Pattern.contains(wanted, Qt::CaseInsensitive))
                return static_cast<int>(i);
    return 0;
}

QStringList ListPatterns(const QString &pattern)
{
    QStringList result;
    // Empty pieces between ";" are skipped. "*.*" becomes "*" so that names without a dot are
    // listed too.
    for (const QString &p : pattern.split(u';')) {
        const QString t = p.trimmed();
        if (t.isEmpty())
            continue;
        result << (t == QStringLiteral("*.*") ? QStringLiteral("*") : t);
    }
    // A pattern text that is blank or made only of ";" lists every file.
    if (result.isEmpty())
        result << QStringLiteral("*");
    return result;
}

QString DefaultExtensionOf(const QString &filterText)
{
    QString last;
    // Only the last non-blank pattern counts. "*.txt; *.text" gives "text", "*.*" leaves "*" after
    // the dot and so gives "", and "readme" without a dot is returned whole.
    for (const QString &p : filterText.split(u';'))
        if (!p.trimmed().isEmpty())
            last = p.trimmed();
    if (last.isEmpty() || last == QStringLiteral("*"))
        return {};
    const qsizetype dot = last.lastIndexOf(u'.');
    const QString extension = (dot < 0 ? last : last.mid(dot + 1)).trimmed();
    if (extension.contains(u'*') || extension.contains(u'?'))
        return {};
    return extension;
}

int MatchTypedName(const QString &typed, const QStringList &listedNames, const QString &defaultExt)
{
    // Leading spaces are dropped for the comparisons, while the fully trimmed text is used only to
    // test for blankness.
    const QString text = LeftTrimmed(typed);
    if (text.trimmed().isEmpty())
        return -1;
    // Returns the first accepted index, so when several names qualify the list order decides.
    auto find = [&](auto &&accept) -> int {
        for (qsizetype i = 0; i < listedNames.size(); ++i)
            if (accept(listedNames[i]))
                return static_cast<int>(i);
        return -1;
    };
    // Each pass runs only when the ones before it found nothing. With the list ["Plan 2.vdf",
    // "Plan.vdf"], typed "plan" and extension "vdf", the first two passes fail and the third picks
    // 1.
    int index = find([&](const QString &n) { return n == text; });
    if (index < 0)
        index = find([&](const QString &n) { return n.compare(text, Qt::CaseInsensitive) == 0; });
    if (index < 0 && !defaultExt.isEmpty()) {
        const QString withExt = text + u'.' + defaultExt;
        index =
            find([&](const QString &n) { return n.compare(withExt, Qt::CaseInsensitive) == 0; });
    }
    if (index < 0)
        index = find([&](const QString &n) { return n.startsWith(text, Qt::CaseInsensitive); });
    return index;
}

QString ApplyDefaultExtension(const QString &name, const QString &defaultExt,
                              bool mustUseDefaultExt)
{
    // With "vdf", "plan" becomes "plan.vdf" and "plan.VDF" stays as it is. "plan.txt" stays unless
    // mustUseDefaultExt is set, which gives "plan.txt.vdf".
    QString result = name.trimmed();
    if (defaultExt.isEmpty() || result.isEmpty())
        return result;
    const bool hasDot = result.contains(u'.');
    const bool hasExt = result.endsWith(u'.' + defaultExt, Qt::CaseInsensitive);
    if (!hasDot || (mustUseDefaultExt && !hasExt))
        result += u'.' + defaultExt;
    return result;
}

TypedPath SplitTypedPath(const QString &chosenFolder, const QString &typed)
{
    // Native separators are turned into "/". A name without "/" comes back unchanged with an empty
    // Folder.
    const QString text = QDir::fromNativeSeparators(typed.trimmed());
    if (!text.contains(u'/'))
        return {QString(), text};
    // absoluteFilePath keeps an absolute path as it is.
    const QFileInfo info(QDir::cleanPath(QDir(chosenFolder).absoluteFilePath(text)));
    return {info.absolutePath(), text.endsWith(u'/') ? QString() : info.fileName()};
}

bool ComputeOkEnabled(const OkStateInput &in)
{
    // When only folders are shown, the name is ignored and a current folder alone enables OK.
    if (in.DisplayItems == 1)
        return in.HasCurrentFolder;
    const bool blank = in.Name.trimmed().isEmpty();
    // A typed path names its file outside the list; OK checks it.
    if (in.MustExist && in.Name.contains(u'/'))
        return true;
    // With MustExist, a non-blank name also needs a selection, and a blank name needs
    // CanReturnEmpty. Without MustExist, any non-blank name is enough.
    if (in.MustExist)
        return (in.SelectedCount > 0 && !blank) || (blank && in.CanReturnEmpty);
    return !blank || in.CanReturnEmpty;
}

DividerRange ComputeDividerRange(int folderTop, int innerHeight, int buttonHeight,
                                 int nameBarHeight, int typeBarHeight)
{
    DividerRange range;
    // Example: folderTop 40 gives Lowest 115. innerHeight 600 with button 25 and both bars 22
    // gives Highest 600-25-15-22-20-22-5-75 = 416.
    range.Lowest = folderTop + 75;
    range.Highest = innerHeight - buttonHeight - 15 - nameBarHeight - 20 - typeBarHeight - 5 - 75;
    return range;
}

int DividerTopAfterResize(int dividerTop, int height)
{
    // Keeps at least 250 pixels below the divider's top: with height 600, a top of 400 becomes
    // 350, while 300 stays.
    return height - dividerTop < 250 ? height - 250 : dividerTop;
}

BrowserSettings ReadBrowserSettings()
{
    BrowserSettings s;
    s.FormWidth = ReadInt(QStringLiteral("FormWidth"), s.FormWidth);
    s.FormHeight = ReadInt(QStringLiteral("FormHeight"), s.FormHeight);
    s.ViewStyle = ReadInt(QStringLiteral("ViewStyle"), s.ViewStyle);
    // A stored style outside 1 to 5 falls back to 0 instead of the default.
    if (s.ViewStyle < 1 || s.ViewStyle > 5)
        s.ViewStyle = 0;
    // -1 is the fallback here rather than the struct's default, so a missing value reads as "not
    // stored".
    s.DividerTop = ReadInt(QStringLiteral("DividerTop"), -1);
    s.ColumnWidths = ReadBrowserColumnWidths();
    return s;
}

void WriteBrowserWindowSettings(const BrowserSettings &s, bool withDivider)
{
    WriteRegistryValue(kBrowser, QStringLiteral("FormWidth"), QString::number(s.FormWidth));
    WriteRegistryValue(kBrowser, QStringLiteral("FormHeight"), QString::number(s.FormHeight));
    WriteRegistryValue(kBrowser, QStringLiteral("ViewStyle"), QString::number(s.ViewStyle));
    // Without withDivider, the stored divider top is left as it was.
    if (withDivider)
        WriteRegistryValue(kBrowser, QStringLiteral("DividerTop"), QString::number(s.DividerTop));
}

void WriteBrowserColumnWidths(const std::array<int, 4> &widths)
{
    // The keys run from "Column 0 Width" to "Column 3 Width", the same names that
    // ReadBrowserColumnWidths reads.
    for (int i = 0; i < 4; ++i)
        WriteRegistryValue(kBrowser, QStringLiteral("Column %1 Width").arg(i),
                           QString::number(widths[size_t(i)]));
}

std::array<int, 4> ReadBrowserColumnWidths()
{
    // These are the fallbacks for each column. Every value read is raised to at least 10, so a
    // stored 0 becomes 10.
    std::array<int, 4> widths{300, 100, 200, 200};
    for (int i = 0; i < 4; ++i)
        widths[size_t(i)] =
            std::max(10, ReadInt(QStringLiteral("Column %1 Width").arg(i), widths[size_t(i)]));
    return widths;
}
