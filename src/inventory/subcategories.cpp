// Sub-category name files, and renaming or deleting a sub category with everything below it.
#include "inventory/subcategories.h"

#include "core/fileio.h"
#include "core/pathroutines.h"
#include "core/textencoding.h"
#include "document/versioninfo.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorylists.h"
#include "inventory/projectinventory.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// The quick-link file sits directly in the Database folder. LinkBytes and both writers resolve its
// letter case on disk before reading or replacing it.
const QString QuickLinkFileName = QStringLiteral("QuickLink.dat");

QString UpperPath(const QStringList &path)
{
    QStringList upper;
    for (const QString &name : path)
        upper.append(name.trimmed().toUpper());
    return upper.join(u'_');
}

// The files of a category and of every category below it, by their names on disk.
QStringList CategoryFiles(const QString &folder, const QString &upperPath)
{
    const QDir dir(folder);
    // There are three listings: the category's own item file, its own name file, and every file
    // whose name starts with the stem followed by "_", which are the categories below it. With the
    // stem "PUMPS" this takes PUMPS.kvi, PUMPS.kvc and PUMPS_SMALL.kvi, but not PUMPSET.kvi.
    QStringList names = dir.entryList({upperPath + QStringLiteral(".kvi")}, QDir::Files);
    names += dir.entryList({upperPath + QStringLiteral(".kvc")}, QDir::Files);
    names += dir.entryList({upperPath + QStringLiteral("_*.*")}, QDir::Files, QDir::Name);
    return names;
}

// Produces one fixed-width record of CategoryNameWidth bytes per name, in list order, each filled
// by SetFixedText.
QByteArray NameFileBytes(const QStringList &names)
{
    QByteArray bytes;
    for (const QString &name : names) {
        char record[CategoryNameWidth];
        SetFixedText(record, CategoryNameWidth, name);
        bytes.append(record, CategoryNameWidth);
    }
    return bytes;
}

// The names a name file lists; a missing file lists none.
ErrorResult ReadNameFile(const QString &path, bool &exists, QStringList &names)
{
    names.clear();
    // Existence is tested on the case-resolved path, so a file spelled in another case still
    // counts. A missing file returns success with no names.
    exists = QFileInfo(ResolveFileNameCase(path)).isFile();
    if (!exists)
        return {};
    ErrorResult r;
    DatabaseFile file =
        OpenCategoryFile(path, FileAccess::Read, FileShare::Read, FileCreation::OpenExisting, r);
    if (!file)
        return r;
    QStringList texts;
    r = ReadTextRecordFile(*file, CategoryNameWidth, texts);
    // The first record read is dropped and `names` gets the rest. On a failed read `names` stays
    // empty.
    if (r.ok())
        names = texts.mid(1);
    return r;
}

// The current contents of a file (for putting it back), or none when it does not exist.
ErrorResult ReadWhole(const QString &path, bool &exists, QByteArray &bytes)
{
    bytes.clear();
    // The path is used as given, so callers pass one that is already case-resolved.
    exists = QFileInfo(path).isFile();
    if (!exists)
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ErrorResult::failure(int32_t(f.error()), f.errorString());
    bytes = f.readAll();
    return {};
}

// Puts a file back as ReadWhole found it.
void Restore(const QString &path, bool existed, const QByteArray &bytes)
{
    // A file that existed gets its saved bytes back through an atomic write, and one that did not
    // is removed. Neither result is checked, because this runs only on a path that is already
    // returning an earlier failure.
    if (existed)
        WriteFileAtomically(path, bytes);
    else
        QFile::remove(path);
}

// One planned rename, where From and To are full paths. UndoRenames applies it from To back to
// From.
struct Move
{
    QString From;
    QString To;
};

// Renames each file; on a failure the ones done go back and the failure is returned.
ErrorResult RenameAll(const QVector<Move> &moves)
{
    // Renames run in list order. When move i fails, moves i-1 down to 0 are reversed, newest
    // first, and move i itself is left alone. The results of the reversing renames are not
    // checked.
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const ErrorResult r = RenameFile(moves[i].From, moves[i].To);
        if (!r.ok()) {
            for (qsizetype j = i - 1; j >= 0; --j)
                RenameFile(moves[j].To, moves[j].From);
            return r;
        }
    }
    return {};
}

// Reverses every move, last first. It is used when a write fails after RenameAll has succeeded.
void UndoRenames(const QVector<Move> &moves)
{
    for (qsizetype j = moves.size() - 1; j >= 0; --j)
        RenameFile(moves[j].To, moves[j].From);
}

// Reads the quick-link file whole. `original` keeps the raw bytes for LinksToBytes and for putting
// the file back, and `links` gets one raw copy per whole QuickLinkRecordSize bytes. For example,
// two and a half records' worth of bytes give 2 links. A missing file gives no links and success.
ErrorResult LinkBytes(const QString &folder, bool &exists, QVector<QuickLinkRecord> &links,
                      QByteArray &original)
{
    const QString path = JoinPath(folder, QuickLinkFileName);
    ErrorResult r = ReadWhole(ResolveFileNameCase(path), exists, original);
    links.clear();
    if (!r.ok() || !exists)
        return r;
    const int32_t count = int32_t(original.size() / QuickLinkRecordSize);
    links.resize(count);
    for (int32_t i = 0; i < count; ++i)
        std::memcpy(static_cast<void *>(&links[i]), original.constData() + i * QuickLinkRecordSize,
                    QuickLinkRecordSize);
    return {};
}

// Writes the records back raw and in order, then the tail past the last whole record of
// `original`. Links dropped from the vector shorten the file, and the tail stays at its end.
QByteArray LinksToBytes(const QVector<QuickLinkRecord> &links, const QByteArray &original)
{
    QByteArray bytes;
    for (const QuickLinkRecord &link : links)
        bytes.append(reinterpret_cast<const char *>(&link), QuickLinkRecordSize);
    // A trailing part of a record that was there stays there.
    bytes.append(original.mid(original.size() / QuickLinkRecordSize * QuickLinkRecordSize));
    return bytes;
}

// This refusal text is shared by CheckSubCategoryName and CheckPath.
QString RefusedNameText(const QString &name)
{
    return QStringLiteral("The name '%1' cannot be used for a sub category. A sub category name "
                          "holds 1 to 30 characters of the Western alphabet, and no tab, line "
                          "break, \"..\" or any of _ , ; / \\ : * ? \" < > |; nor does it begin "
                          "with \".\".")
        .arg(name);
}

// A path read from the tree or a caller: every name in it must pass the name check, or the
// files it names could lie outside the Database folder.
ErrorResult CheckPath(const QStringList &path)
{
    // The whole path is refused at the first name CheckInventoryName faults, and the message
    // quotes that name trimmed.
    for (const QString &name : path)
        if (CheckInventoryName(name) != InventoryNameFault::None)
            return ErrorResult::badInput(RefusedNameText(name.trimmed()));
    return {};
}

} // namespace

// Applies three tests to the trimmed name, in order: CheckInventoryName, a Windows-1252 round trip
// that must give the same text back, and FitsFixedText for one name record. Any failure returns
// the refusal text, and an empty string means the name is accepted.
QString CheckSubCategoryName(const QString &name)
{
    const QString trimmed = name.trimmed();
    // Stored in a name file, it must read back as typed (a character without a Windows-1252
    // byte would come back as "?").
    if (CheckInventoryName(trimmed) != InventoryNameFault::None ||
        DecodeWindows1252(EncodeWindows1252(trimmed)) != trimmed ||
        !FitsFixedText(CategoryNameWidth, trimmed))
        return RefusedNameText(trimmed);
    return QString();
}

QVector<SubCategoryFile> ReadSubCategoryFiles(const QString &databaseFolder)
{
    QVector<SubCategoryFile> files;
    const QStringList names =
        QDir(databaseFolder).entryList({QStringLiteral("*.kvc")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        SubCategoryFile f;
        f.FileName = name;
        // The path comes from the file name as spelled on disk: ".kvc" is cut off, the rest
        // trimmed and split at "_". For example "PUMPS_SMALL.kvc" gives {"PUMPS", "SMALL"}.
        f.Path = name.chopped(4).trimmed().split(u'_');
        bool exists = false;
        // A failed read is stored in the entry's Error and the listing goes on with the next file.
        f.Error = ReadNameFile(JoinPath(databaseFolder, name), exists, f.Names);
        files.append(f);
    }
    return files;
}

ErrorResult AddSubCategoryName(const QString &databaseFolder, const QStringList &parentPath,
                               const QString &name, bool &duplicate)
{
    // `duplicate` is cleared first, so a refusal or failure never reports a duplicate.
    duplicate = false;
    // The names become file names: one that could leave the folder or split is refused.
    if (const QString why = CheckSubCategoryName(name); !why.isEmpty())
        return ErrorResult::badInput(why);
    ErrorResult r = CheckPath(parentPath);
    if (!r.ok())
        return r;
    // The parent's name file is opened for reading and writing and created when missing. The same
    // open file serves both the duplicate search and the append.
    DatabaseFile file =
        OpenCategoryFile(JoinPath(databaseFolder, UpperPath(parentPath) + QStringLiteral(".kvc")),
                         FileAccess::ReadWrite, FileShare::None, FileCreation::OpenAlways, r);
    if (!file)
        return r;
    // A positive result from FindCategoryName means the name is already listed, so nothing is
    // written. When the search failed, r carries the failure and it is returned just below.
    if (FindCategoryName(*file, name.trimmed(), r) > 0) {
        duplicate = true;
        return {};
    }
    if (!r.ok())
        return r;
    // The trimmed name is written as one CategoryNameWidth record.
    return WriteTextRecord(*file, 0, CategoryNameWidth, name.trimmed());
}

ErrorResult RenameSubCategoryFiles(const QString &databaseFolder, const QStringList &path,
                                   const QString &newName)
{
    const QString name = newName.trimmed();
    // A path of one name is a main category, so only deeper paths can be renamed.
    if (path.size() < 2)
        return ErrorResult::badInput(QStringLiteral("A main category cannot be renamed."));
    if (const QString why = CheckSubCategoryName(name); !why.isEmpty())
        return ErrorResult::badInput(why);
    if (const ErrorResult r = CheckPath(path); !r.ok())
        return r;
    // k is the position of the renamed name in every file's "_"-split stem. The path {"PUMPS",
    // "SMALL"} gives k = 1.
    const qsizetype k = path.size() - 1;
    const QString upper = UpperPath(path);
    const QStringList files = CategoryFiles(databaseFolder, upper);

    // Every move planned and checked before the first one happens.
    QVector<Move> moves;
    // Holds the upper-cased names of the files about to move. An existing target that is one of
    // them will be vacated by its own move, so it is not counted as a conflict.
    QSet<QString> moving;
    for (const QString &file : files)
        moving.insert(file.toUpper());
    for (const QString &file : files) {
        QStringList parts = file.chopped(4).split(u'_');
        if (parts.size() <= k)
            continue;
        // Renaming SMALL to "Tiny" turns PUMPS_SMALL_X.kvi into PUMPS_Tiny_X.kvi: the new name as
        // typed, the other parts as on disk, and the extension kept.
        parts[k] = name;
        const QString target = parts.join(u'_') + file.right(4);
        // The comparison is case-sensitive, so only a target spelled exactly like the file is
        // skipped.
        if (target == file)
            continue;
        const QString targetPath = JoinPath(databaseFolder, target);
        const QString onDisk = ResolveFileNameCase(targetPath);
        // The target is looked up with its case resolved on disk. An existing file that is not
        // itself moving stops the rename before anything changes.
        if (QFileInfo(onDisk).isFile() && !moving.contains(QFileInfo(onDisk).fileName().toUpper()))
            return ErrorResult::badInput(
                QStringLiteral("The file '%1' already exists in the inventory folder, so the "
                               "sub category cannot take the name '%2'. Nothing was changed.")
                    .arg(QFileInfo(onDisk).fileName(), name));
        moves.append({JoinPath(databaseFolder, file), targetPath});
    }

    // The parent's name file with the new name in the old one's place.
    const QString parentFile =
        JoinPath(databaseFolder, UpperPath(path.mid(0, k)) + QStringLiteral(".kvc"));
    // The parent name file's stem is the path without its last name. Its names and its raw bytes
    // are both read; the bytes are kept to put the file back after a later failure.
    bool parentExists = false;
    QStringList siblings;
    ErrorResult r = ReadNameFile(parentFile, parentExists, siblings);
    if (!r.ok())
        return r;
    QByteArray parentOriginal;
    const QString parentOnDisk = ResolveFileNameCase(parentFile);
    r = ReadWhole(parentOnDisk, parentExists, parentOriginal);
    if (!r.ok())
        return r;
    bool replaced = false;
    // Only the first case-insensitive match is replaced. If the old name is not listed, the new
    // one is appended, so the parent lists the new name either way.
    for (QString &sibling : siblings)
        if (!replaced && sibling.compare(path.last().trimmed(), Qt::CaseInsensitive) == 0) {
            sibling = name;
            replaced = true;
        }
    if (!replaced)
        siblings.append(name);

    // The quick links into moved item files, pointed at the new names.
    bool linksExist = false;
    QVector<QuickLinkRecord> links;
    QByteArray linksOriginal;
    r = LinkBytes(databaseFolder, linksExist, links, linksOriginal);
    if (!r.ok())
        return r;
    bool linksChanged = false;
    // Each link whose target names a moving file, letter case aside, takes that file's new name.
    // linksChanged decides whether the quick-link file is written at all.
    for (QuickLinkRecord &link : links)
        for (const Move &m : moves)
            if (link.Target().compare(QFileInfo(m.From).fileName(), Qt::CaseInsensitive) == 0) {
                link.SetTarget(QFileInfo(m.To).fileName());
                linksChanged = true;
                break;
            }

    // Now the changes: files renamed, then the two small files replaced whole.
    r = RenameAll(moves);
    // The changes run in order: renames, then the parent name file, then the quick links. A
    // failure undoes what came before it in reverse; a quick-link failure restores the parent file
    // and then reverses the renames.
    if (!r.ok())
        return r;
    r = WriteFileAtomically(parentOnDisk, NameFileBytes(siblings));
    if (!r.ok()) {
        UndoRenames(moves);
        return r;
    }
    if (linksChanged) {
        r = WriteFileAtomically(ResolveFileNameCase(JoinPath(databaseFolder, QuickLinkFileName)),
                                LinksToBytes(links, linksOriginal));
        if (!r.ok()) {
            Restore(parentOnDisk, parentExists, parentOriginal);
            UndoRenames(moves);
            return r;
        }
    }

    // Items of the open project name their item file; they follow it.
    bool projectChanged = false;
    std::vector<ProjectItem> &items = ProjectInventory();
    // Element 0 of the project inventory never holds an item, so the scan starts at 1. These edits
    // come after every disk write has succeeded, so there is nothing left to undo.
    for (std::size_t i = 1; i < items.size(); ++i) {
        const QString file = FixedText(items[i].DataFileName);
        for (const Move &m : moves)
            if (file.compare(QFileInfo(m.From).fileName(), Qt::CaseInsensitive) == 0) {
                SetFixedText(items[i].DataFileName, QFileInfo(m.To).fileName());
                projectChanged = true;
                break;
            }
    }
    // The project is flagged as modified only when an entry's file name actually changed.
    if (projectChanged)
        MarkProjectModified();
    return {};
}

ErrorResult DeleteSubCategoryFiles(const QString &databaseFolder, const QStringList &path,
                                   QVector<int32_t> *removedLinks)
{
    // A path of one name is a main category, so only deeper paths can be deleted.
    if (path.size() < 2)
        return ErrorResult::badInput(QStringLiteral("A main category cannot be deleted."));
    if (const ErrorResult r = CheckPath(path); !r.ok())
        return r;
    const qsizetype k = path.size() - 1;
    const QString upper = UpperPath(path);
    const QStringList files = CategoryFiles(databaseFolder, upper);
    QSet<QString> itemFiles;
    // Only item files can be quick-link targets. Their names are kept upper-cased so matching
    // ignores letter case.
    for (const QString &file : files)
        if (file.endsWith(QStringLiteral(".kvi"), Qt::CaseInsensitive))
            itemFiles.insert(file.toUpper());

    const QString parentFile =
        JoinPath(databaseFolder, UpperPath(path.mid(0, k)) + QStringLiteral(".kvc"));
    const QString parentOnDisk = ResolveFileNameCase(parentFile);
    bool parentExists = false;
    QStringList siblings;
    ErrorResult r = ReadNameFile(parentFile, parentExists, siblings);
    if (!r.ok())
        return r;
    QByteArray parentOriginal;
    r = ReadWhole(parentOnDisk, parentExists, parentOriginal);
    if (!r.ok())
        return r;
    // Only the first listing of the last name is removed. When the name is not listed,
    // parentChanged is false and the parent file is not rewritten.
    const qsizetype before = siblings.size();
    for (qsizetype i = 0; i < siblings.size(); ++i)
        if (siblings[i].compare(path.last().trimmed(), Qt::CaseInsensitive) == 0) {
            siblings.removeAt(i);
            break;
        }
    const bool parentChanged = siblings.size() != before;

    bool linksExist = false;
    QVector<QuickLinkRecord> links;
    QByteArray linksOriginal;
    r = LinkBytes(databaseFolder, linksExist, links, linksOriginal);
    if (!r.ok())
        return r;
    QVector<QuickLinkRecord> kept;
    QVector<int32_t> removed;
    // Divider records are always kept. `removed` collects 1-based record numbers from the original
    // file, so the first record is reported as 1.
    for (qsizetype i = 0; i < links.size(); ++i) {
        if (!links[i].IsDivider() && itemFiles.contains(links[i].Target().toUpper()))
            removed.append(int32_t(i + 1));
        else
            kept.append(links[i]);
    }

    // The files go aside into a folder of their own, to be deleted once all else is written.
    const QString tempFolder = JoinPath(databaseFolder, QStringLiteral("Temp"));
    // The result of creating Temp is not checked, but creating the aside folder inside it is. If
    // that fails, the delete is refused before any file moves.
    QDir().mkpath(tempFolder);
    const QString aside =
        JoinPath(tempFolder, UniqueFileName(tempFolder, QStringLiteral(".deleted")));
    if (!QDir().mkpath(aside))
        return ErrorResult::badInput(QStringLiteral("Unable to create the database temp folder."));
    QVector<Move> moves;
    // Every file of the category and of those below it moves into the aside folder under its own
    // name.
    for (const QString &file : files)
        moves.append({JoinPath(databaseFolder, file), JoinPath(aside, file)});
    r = RenameAll(moves);
    if (!r.ok()) {
        QDir().rmdir(aside); // RenameAll put every file back
        return r;
    }
    // The parent name file is written only when a name was removed from it.
    if (parentChanged) {
        r = WriteFileAtomically(parentOnDisk, NameFileBytes(siblings));
        if (!r.ok()) {
            UndoRenames(moves);
            QDir().rmdir(aside);
            return r;
        }
    }
    if (!removed.isEmpty()) {
        r = WriteFileAtomically(ResolveFileNameCase(JoinPath(databaseFolder, QuickLinkFileName)),
                                LinksToBytes(kept, linksOriginal));
        if (!r.ok()) {
            if (parentChanged)
                Restore(parentOnDisk, parentExists, parentOriginal);
            UndoRenames(moves);
            QDir().rmdir(aside);
            return r;
        }
    }
    // The set-aside files are deleted only after both writes have succeeded, and the result of the
    // deletion is not checked.
    QDir(aside).removeRecursively();
    // `removedLinks` is filled only on success, and only when the caller passed one.
    if (removedLinks)
        *removedLinks = removed;
    return {};
}
