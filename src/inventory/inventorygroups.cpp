// Inventory group files.
#include "inventory/inventorygroups.h"

#include "core/fileio.h"
#include "core/pathroutines.h"
#include "core/settings.h"

#include <QFileInfo>
#include <cerrno>

int32_t IsCategoryPrefix(const QString &figureCategory, const QString &itemCategoryPath)
{
    // Both sides are trimmed and compared ignoring case, so "Tools " against "TOOLS HAND" gives 1.
    const QString figure = figureCategory.trimmed();
    const QString path = itemCategoryPath.trimmed();
    // An empty side never matches, so an empty figure category is not a prefix of every path.
    if (figure.isEmpty() || path.isEmpty() || path.size() < figure.size())
        return 0;
    return path.startsWith(figure, Qt::CaseInsensitive) ? 1 : 0;
}

QString CheckInventoryGroupName(const QString &name)
{
    // Turns each fault of the shared name check into the message shown for a group. None yields an
    // empty string, the answer for an acceptable name.
    switch (CheckInventoryName(name)) {
    case InventoryNameFault::None:
        return QString();
    case InventoryNameFault::Blank:
        return QStringLiteral("Please enter a name for the inventory group.");
    case InventoryNameFault::Character:
        return QStringLiteral("A group name cannot hold a tab, a line break or any of the "
                              "characters _ , ; / \\ : * ? \" < > |.");
    case InventoryNameFault::Dots:
        // Dots breaks out to the message after the switch, which also answers any value the switch
        // does not list.
        break;
    }
    return QStringLiteral("A group name cannot begin with \".\" or hold \"..\".");
}

QString InventoryGroupPath(const QString &name)
{
    // The name is only trimmed and given ".dbg" here. CheckInventoryGroupName holds the rules a
    // name must meet.
    return JoinPath(Settings().InventoryGroupsFolder, name.trimmed() + QStringLiteral(".dbg"));
}

ErrorResult ReadInventoryGroupFile(const QString &path, QVector<ProjectItem> &items, int32_t count)
{
    const QString name = QFileInfo(path).fileName();
    const auto damaged = [&name] {
        return ErrorResult::badInput(QStringLiteral("The inventory group file '") + name +
                                     QStringLiteral("' is not a valid inventory group."));
    };
    QFile file(ResolveFileNameCase(path));
    if (!file.open(QIODevice::ReadOnly))
        return ErrorResult::badInput(QStringLiteral("The inventory group file '") + name +
                                     QStringLiteral("' cannot be opened: ") + file.errorString());
    // The header is 20 signature bytes, a 4-byte version at offset 20 and a 4-byte last index at
    // offset 24, as WriteInventoryGroupFile lays it out. The version is not read back.
    const QByteArray header = file.read(InventoryGroupHeaderSize);
    if (header.size() != InventoryGroupHeaderSize ||
        std::memcmp(header.constData(), InventoryGroupSignature, 20) != 0)
        return damaged();
    int32_t last = 0;
    // The last index is the record count minus one. A main item with two additional items stores
    // 2, so 3 records are read.
    std::memcpy(&last, header.constData() + 24, 4);
    if (last < 0)
        return damaged();
    // A positive count reads only that many records, for example just the main item with count 1.
    // The size test refuses a file too short for the records asked.
    const qint64 wanted = count > 0 ? count : qint64(last) + 1;
    if (file.size() < InventoryGroupHeaderSize + wanted * ProjectItemSize)
        return damaged();
    const QByteArray bytes = file.read(wanted * ProjectItemSize);
    if (bytes.size() != wanted * ProjectItemSize)
        return damaged();
    // items is replaced only after every check and read has passed, so on any refusal the caller's
    // vector keeps its contents. Element 0 stays default.
    items = QVector<ProjectItem>(wanted + 1);
    for (qint64 i = 0; i < wanted; ++i)
        ItemFromBytes(bytes.constData() + i * ProjectItemSize, items[i + 1]);
    return ErrorResult::success();
}

ErrorResult WriteInventoryGroupFile(const QString &path, const QVector<ProjectItem> &items)
{
    const QString folder = Settings().InventoryGroupsFolder;
    if (!IsFolder(folder))
        CreateFolderIfMissing(folder);
    // The second test decides, so a failing CreateFolderIfMissing shows up as the folder still
    // missing.
    if (!IsFolder(folder))
        return ErrorResult::invalidData(
            QStringLiteral("Unable to create the inventory groups folder."));
    // Element 0 is never written and element 1 is the main item, so at least two elements are
    // needed.
    if (items.size() < 2)
        return ErrorResult::badInput(QStringLiteral("An inventory group needs its main item."));
    QByteArray bytes(InventoryGroupSignature, 20);
    const float version = 1.0f;
    const int32_t last = int32_t(items.size() - 2);
    bytes.append(reinterpret_cast<const char *>(&version), 4);
    bytes.append(reinterpret_cast<const char *>(&last), 4);
    for (qsizetype i = 1; i < items.size(); ++i) {
        // This is a copy, so clearing an empty main item leaves the caller's vector as it was.
        ProjectItem item = items.at(i);
        if (i == 1 && FixedText(item.DataFileName).isEmpty()) {
            // No main item: cleared, and without an id, whichever of the two a reader tests.
            ClearProjectItem(item);
            item.RecordId = 0;
        }
        // Each record is written as its raw bytes, which ReadInventoryGroupFile turns back into
        // items through ItemFromBytes.
        bytes.append(reinterpret_cast<const char *>(&item), ProjectItemSize);
    }
    const ErrorResult r = WriteFileAtomically(path, bytes);
    return r.ok() ? r : ErrorResult::badInput(r.ErrorText);
}

DatabaseFile OpenInventoryGroupFile(const QString &fileName, FileAccess access, FileShare,
                                    FileCreation creation, ErrorResult &result)
{
    // Every nullptr return sets result. A returned file leaves it as success or, after the folder
    // was made, as CreateFolderIfMissing's result.
    result = ErrorResult::success();
    const QString folder = Settings().InventoryGroupsFolder;
    if (!IsFolder(folder)) {
        result = CreateFolderIfMissing(folder);
        if (!IsFolder(folder)) {
            result = ErrorResult::badInput(
                QStringLiteral("Unable to create the inventory groups folder."));
            return nullptr;
        }
    }
    const QString path = ResolveFileNameCase(JoinPath(folder, fileName.trimmed()));
    // Only OpenExisting checks for the file first, and the share mode is unused. Otherwise
    // ReadWrite makes a missing file, as QFile does, while Read on a missing file fails below as
    // EIO.
    if (creation == FileCreation::OpenExisting && !QFileInfo(path).isFile()) {
        result = ErrorResult::failure(ENOENT, GetWin32ErrorText(ENOENT));
        return nullptr;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(access == FileAccess::Read ? QIODevice::ReadOnly : QIODevice::ReadWrite)) {
        result = ErrorResult::failure(EIO, file->errorString());
        return nullptr;
    }
    return file;
}

QStringList ListInventoryGroups(const QString &category, bool includeWithoutMain,
                                int32_t maxAdditionalItems)
{
    const QString c = category.trimmed();
    const QString folder = Settings().InventoryGroupsFolder;
    QStringList files;
    cFileIO().GetFolderContents(folder, QStringLiteral("*.dbg"), 0, files, 0);
    // Element 0 stays empty, like the listing's first entry, which the loop skips.
    QStringList names{QString()};
    for (qsizetype f = 1; f < files.size(); ++f) {
        const QString path = JoinPath(folder, files.at(f));
        const qint64 length = QFileInfo(path).size();
        // A file must hold the 28-byte header plus at least one whole record. A length of header
        // plus 2.5 records is passed over unread.
        if (length < InventoryGroupHeaderSize + ProjectItemSize ||
            (length - InventoryGroupHeaderSize) % ProjectItemSize != 0)
            continue;
        const QString name = QFileInfo(files.at(f)).completeBaseName();
        // With no category and no limit, no file is read: a group is listed on its size alone.
        if (c.isEmpty() && maxAdditionalItems <= 0) {
            names.append(name);
            continue;
        }
        QVector<ProjectItem> items;
        // An empty category that reaches here has a limit above 0, and it lists nothing.
        if (c.isEmpty() || !ReadInventoryGroupFile(path, items).ok())
            continue;
        const QString mainPath = QFileInfo(FixedText(items[1].DataFileName)).completeBaseName();
        if (mainPath.isEmpty() ? !includeWithoutMain : IsCategoryPrefix(c, mainPath) != 1)
            continue;
        // items holds last + 2 elements, so items.size() - 2 counts the additional items. A main
        // item with 3 additional items gives 5 elements and passes a limit of 3.
        if (maxAdditionalItems > 0 && items.size() - 2 > maxAdditionalItems)
            continue;
        names.append(name);
    }
    return names;
}
