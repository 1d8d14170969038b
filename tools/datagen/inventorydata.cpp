// The starter inventory generator: item tables in, fixed-record inventory files out.
#include "datagen/inventorydata.h"

#include "core/fileio.h"
#include "core/pathroutines.h"
#include "core/textencoding.h"
#include "inventory/fieldvalues.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorygroups.h"
#include "inventory/inventorylists.h"
#include "inventory/inventoryrecord.h"
#include "inventory/itemtypes.h"
#include "inventory/projectinventory.h"
#include "inventory/symboldefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

// One generated ".kvi" table, keyed in `files` by its file name. `Path` is set again at each
// header for it, and `Items` grows by one record per data row, in row order.
struct CategoryFile
{
    QStringList Path; // as written in the section header
    QByteArray Records;
    QVector<InventoryRecord> Items;
};

// The selection lists we fill, with the field code each one offers the values of.
const QList<std::pair<QString, int32_t>> ListFields = {{QStringLiteral("Manufacturer"), 2},
                                                       {QStringLiteral("Color"), 4},
                                                       {QStringLiteral("Gas Type"), 31},
                                                       {QStringLiteral("Material"), 28},
                                                       {QStringLiteral("Temperature Range"), 49},
                                                       {QStringLiteral("Display Type"), 19},
                                                       {QStringLiteral("Rating"), 29},
                                                       {QStringLiteral("Conductor Material"), 52},
                                                       {QStringLiteral("Conductor Type"), 51},
                                                       {QStringLiteral("Status"), 62}};

// Builds "file:line: text". Callers pass the 1-based line `i + 1`, giving for example
// "groups.txt:12: a second main item".
ErrorResult LineError(const QString &file, int line, const QString &text)
{
    return ErrorResult::invalidData(QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(text));
}

QStringList SplitColumns(const QString &line)
{
    // Empty cells are kept, so "a||b" has three columns. A line without '|' gives one cell.
    QStringList columns = line.split(u'|');
    for (QString &c : columns)
        c = c.trimmed();
    return columns;
}

QStringList SplitPath(const QString &header)
{
    // For example, "Power / Outlets" becomes ["Power", "Outlets"].
    QStringList path = header.split(u'/');
    for (QString &p : path)
        p = p.trimmed();
    return path;
}

QByteArray FixedBytes(const QString &text, int32_t width)
{
    // The field starts as `width` spaces, and SetFixedText then writes the text into it.
    QByteArray bytes(width, ' ');
    SetFixedText(bytes.data(), width, text);
    return bytes;
}

// A set of items read from defaults.txt or groups.txt: the text of its "[...]" header, an
// optional main item and additional items with their quantities.
struct ItemSet
{
    QString Header;
    // The 1-based line of the set's header, used for errors about the set as a whole.
    int Line = 0;
    // Tells a set without a main item apart from one whose `Main` merely holds default values.
    bool HasMain = false;
    ProjectItem Main;
    QVector<ProjectItem> Additional; // Quantity holds how many
};

// Reads the sets of `source`: "[header]" lines, then "main | path | name" or
// "<quantity> | path | name", each naming an item of the generated tables.
ErrorResult ReadItemSets(const QString &sourceFolder, const QString &source,
                         const QMap<QString, CategoryFile> &files, QVector<ItemSet> &sets)
{
    // Sets are appended to `sets`, which is never cleared here.
    QStringList lines;
    if (ErrorResult r = ReadTextFileLines(JoinPath(sourceFolder, source), lines); !r.ok())
        return r;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // The header is the text between '[' and the first ']'. Anything after the ']' is
            // dropped, so "[Power 2 1] outlets" gives "Power 2 1".
            const qsizetype end = line.indexOf(u']');
            if (end < 0)
                return LineError(source, i + 1, QStringLiteral("a header without \"]\""));
            ItemSet set;
            set.Header = line.mid(1, end - 1).trimmed();
            set.Line = i + 1;
            sets.append(set);
            continue;
        }
        // Every item line belongs to the most recent header.
        if (sets.isEmpty())
            return LineError(source, i + 1, QStringLiteral("an item before any [header]"));
        const QStringList cells = SplitColumns(line);
        if (cells.size() != 3)
            return LineError(source, i + 1,
                             QStringLiteral("main or quantity | category path | item name"));
        // The category path is mapped with the same CategoryPathFileName call the tables were
        // stored under, so the names match.
        const QString file = CategoryPathFileName(SplitPath(cells.at(1)), QStringLiteral(".kvi"));
        const InventoryRecord *found = nullptr;
        // The name match is case-insensitive, and only the first match counts. `found` points into
        // `files`, which is const here and outlives its use.
        if (const auto table = files.constFind(file); table != files.cend())
            for (const InventoryRecord &r : table->Items)
                if (!found && FixedText(r.Name).compare(cells.at(2), Qt::CaseInsensitive) == 0)
                    found = &r;
        if (!found)
            return LineError(source, i + 1,
                             QStringLiteral("no item \"%1\" in %2").arg(cells.at(2), file));
        // The item is converted before the first cell is read, and its Quantity is overwritten in
        // both branches below.
        ProjectItem item = RecordToProjectItem(*found, file);
        ItemSet &set = sets.last();
        if (cells.at(0).compare(QLatin1String("main"), Qt::CaseInsensitive) == 0) {
            if (set.HasMain)
                return LineError(source, i + 1, QStringLiteral("a second main item"));
            // The main item always has a quantity of 1, whatever the item line says.
            item.Quantity = 1;
            set.Main = item;
            set.HasMain = true;
            continue;
        }
        bool number = false;
        const int32_t quantity = cells.at(0).toInt(&number);
        // "0", "-2" and "two" are all rejected.
        if (!number || quantity < 1)
            return LineError(source, i + 1,
                             QStringLiteral("\"%1\" is neither main nor a quantity of 1 or more")
                                 .arg(cells.at(0)));
        // Only additional items are compared with each other, so the main item may also be listed
        // as an additional one.
        for (const ProjectItem &other : set.Additional)
            if (ProjectItemsEqual(other, item))
                return LineError(source, i + 1, QStringLiteral("the item is listed twice"));
        item.Quantity = quantity;
        set.Additional.append(item);
    }
    return ErrorResult::success();
}

QByteArray ItemBytes(const ProjectItem &item)
{
    // Copies the struct's memory as it is, so the file layout is ProjectItem's in-memory layout,
    // ProjectItemSize bytes long.
    return QByteArray(reinterpret_cast<const char *>(&item), ProjectItemSize);
}

// One record is the SymbolDefaultHead bytes followed by the item bytes. Callers pass 0 as
// `defaultKind` for the main item and 1 for additional ones.
QByteArray DefaultRecordBytes(const int32_t kind[3], int32_t defaultKind, int32_t quantity,
                              const ProjectItem &item)
{
    SymbolDefaultHead head;
    head.SymbolSubCategory = kind[0];
    head.SymbolItemType = kind[1];
    head.SymbolSubItemType = kind[2];
    head.DefaultKind = defaultKind;
    head.DefaultQuantity = quantity;
    return QByteArray(reinterpret_cast<const char *>(&head), SymbolDefaultHeadSize) +
           ItemBytes(item);
}

// "Power 2 1" or "Structured 15 1": sub category 4 or 5, item type, sub item type.
bool ParseKind(const QString &header, int32_t kind[3])
{
    // "Power 2 1" gives {4, 2, 1}. The first word is matched case-insensitively, and both numbers
    // must be whole numbers above 0. `kind` may be partly written even when false is returned.
    const QStringList words = header.split(u' ', Qt::SkipEmptyParts);
    if (words.size() != 3)
        return false;
    if (words.at(0).compare(QLatin1String("Power"), Qt::CaseInsensitive) == 0)
        kind[0] = 4;
    else if (words.at(0).compare(QLatin1String("Structured"), Qt::CaseInsensitive) == 0)
        kind[0] = 5;
    else
        return false;
    bool a = false, b = false;
    kind[1] = words.at(1).toInt(&a);
    kind[2] = words.at(2).toInt(&b);
    return a && b && kind[1] > 0 && kind[2] > 0;
}

// "Default Inventory Database.dat": per kind, its main record, then its additional ones.
ErrorResult WriteSymbolDefaults(const QString &sourceFolder, const QString &outputFolder,
                                const QMap<QString, CategoryFile> &files,
                                InventoryGenerationReport &made)
{
    const QString source = QStringLiteral("defaults.txt");
    // Without defaults.txt nothing is written, the report's default counts stay 0, and any default
    // file already there is left as it was.
    if (!QFileInfo::exists(JoinPath(sourceFolder, source)))
        return ErrorResult::success();
    QVector<ItemSet> sets;
    if (ErrorResult r = ReadItemSets(sourceFolder, source, files, sets); !r.ok())
        return r;
    QByteArray bytes;
    QSet<QString> kinds;
    for (const ItemSet &set : sets) {
        int32_t kind[3] = {0, 0, 0};
        // Only the first three space-separated fields of the header are parsed, so text after them
        // is ignored.
        if (!ParseKind(set.Header.section(u' ', 0, 2), kind))
            return LineError(source, set.Line,
                             QStringLiteral("a kind is \"Power|Structured <item type> <sub "
                                            "item type>\""));
        // The key is built from the parsed numbers, so "power 2 1" and "Power 02 1" are the same
        // kind.
        const QString key = QStringLiteral("%1 %2 %3").arg(kind[0]).arg(kind[1]).arg(kind[2]);
        if (kinds.contains(key))
            return LineError(source, set.Line, QStringLiteral("the kind is listed twice"));
        kinds.insert(key);
        // For each kind the main record comes first, then its additional records in listed order.
        // A kind without a main item gets additional records only.
        if (set.HasMain)
            bytes += DefaultRecordBytes(kind, 0, 1, set.Main);
        for (const ProjectItem &item : set.Additional)
            bytes += DefaultRecordBytes(kind, 1, item.Quantity, item);
        // Counts every set, including one that holds no items.
        ++made.DefaultKinds;
    }
    // The record count is derived from the total byte size, with each record counted as
    // SymbolDefaultRecordSize bytes.
    made.DefaultRecords = int32_t(bytes.size() / SymbolDefaultRecordSize);
    const QString target = ShippedSymbolDefaultFile(outputFolder);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return ErrorResult::failure(-1, QStringLiteral("Cannot create ") +
                                            QFileInfo(target).absolutePath());
    return WriteFileAtomically(target, bytes);
}

// One "<name>.dbg" per group: signature, version 1.0, count - 1, then the items (a cleared
// main item when the group has none).
ErrorResult WriteInventoryGroups(const QString &sourceFolder, const QString &outputFolder,
                                 const QMap<QString, CategoryFile> &files,
                                 InventoryGenerationReport &made)
{
    const QString source = QStringLiteral("groups.txt");
    // Without groups.txt nothing is done, and existing ".dbg" files stay.
    if (!QFileInfo::exists(JoinPath(sourceFolder, source)))
        return ErrorResult::success();
    QVector<ItemSet> sets;
    if (ErrorResult r = ReadItemSets(sourceFolder, source, files, sets); !r.ok())
        return r;
    const QString folder = ShippedInventoryGroupsFolder(outputFolder);
    if (!QDir().mkpath(folder))
        return ErrorResult::failure(-1, QStringLiteral("Cannot create ") + folder);
    // Old groups are removed before any name is checked. An error part-way through leaves only the
    // groups written before it.
    for (const QString &old : QDir(folder).entryList({QStringLiteral("*.dbg")}, QDir::Files))
        QFile::remove(JoinPath(folder, old));
    for (const ItemSet &set : sets) {
        // The header is both the group's name and its file name, so it must pass
        // CheckInventoryGroupName. A non-empty result is the error text.
        if (const QString why = CheckInventoryGroupName(set.Header); !why.isEmpty())
            return LineError(source, set.Line, why);
        // `made.Groups` holds the names written so far in this run and is compared
        // case-insensitively.
        if (made.Groups.contains(set.Header, Qt::CaseInsensitive))
            return LineError(source, set.Line, QStringLiteral("the group is listed twice"));
        ProjectItem main = set.Main;
        // Without a main item, the main slot still holds a cleared item with RecordId 0, so
        // additional items always start after one main item.
        if (!set.HasMain) {
            ClearProjectItem(main);
            main.RecordId = 0;
        }
        const float version = 1.0f;
        // The stored count is the number of additional items, that is, the item count minus one. A
        // main item with three others stores 3, and four items follow.
        const int32_t last = int32_t(set.Additional.size());
        // The header is the first 20 bytes of the signature, then the 4-byte float version and the
        // 4-byte count, both as raw bytes in host byte order.
        QByteArray bytes(InventoryGroupSignature, 20);
        bytes.append(reinterpret_cast<const char *>(&version), 4);
        bytes.append(reinterpret_cast<const char *>(&last), 4);
        bytes += ItemBytes(main);
        for (const ProjectItem &item : set.Additional)
            bytes += ItemBytes(item);
        if (ErrorResult r =
                WriteFileAtomically(JoinPath(folder, set.Header + QStringLiteral(".dbg")), bytes);
            !r.ok())
            return r;
        // A group is recorded only after its file is written.
        made.Groups.append(set.Header);
    }
    return ErrorResult::success();
}

} // namespace

QString ShippedInventoryFolder(const QString &outputFolder)
{
    // All shipped paths lie under `outputFolder`.
    return JoinPath(outputFolder,
                    QStringLiteral("documents/Tarvik Software/Kelvane Inventory/Database"));
}

QString ShippedSymbolDefaultFile(const QString &outputFolder)
{
    return JoinPath(outputFolder, QStringLiteral("documents/Tarvik Software/Kelvane 4.0/Program "
                                                 "Files/Default Inventory Database.dat"));
}

QString ShippedInventoryGroupsFolder(const QString &outputFolder)
{
    return JoinPath(outputFolder,
                    QStringLiteral("documents/Tarvik Software/Kelvane Inventory/Inventory Groups"));
}

ErrorResult GenerateShippedInventory(const QString &sourceFolder, const QString &outputFolder,
                                     InventoryGenerationReport *report)
{
    // Runs before any category path below is turned into an item type or a file name.
    SetInventoryCategoryNames();
    QStringList sources =
        QDir(sourceFolder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    // These three files are read by their own steps. Every other "*.txt" is an item table, read in
    // name order.
    for (const char *other : {"quicklinks.txt", "defaults.txt", "groups.txt"})
        sources.removeAll(QLatin1String(other));
    if (sources.isEmpty())
        return ErrorResult::invalidData(QStringLiteral("No item tables in ") + sourceFolder);

    QMap<QString, CategoryFile> files;   // item file name -> its items
    QMap<QString, QStringList> children; // ".kvc" file name -> sub-category names
    QMap<QString, QStringList> lists;    // ".kvl" file name -> values
    // Per list file, the upper-cased values already added. Values are kept case-insensitively
    // unique, while `lists` keeps the first spelling seen.
    QHash<QString, QSet<QString>> listSeen;
    // Ids run 1, 2, 3 across all tables in reading order, so each record's id is unique in the
    // whole generated inventory.
    int32_t nextId = 1;
    for (const QString &source : sources) {
        QStringList lines;
        if (ErrorResult r = ReadTextFileLines(JoinPath(sourceFolder, source), lines); !r.ok())
            return r;
        QString fileName;
        QStringList path;
        QList<int32_t> columns;
        // `fileName` stays empty and `type` stays 0 until the first header of the source; both are
        // reset for each source.
        int32_t type = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // A header needs both brackets on the trimmed line. "[Power" alone is read as a column
            // or data row.
            if (line.startsWith(u'[') && line.endsWith(u']')) {
                path = SplitPath(line.mid(1, line.size() - 2));
                type = GetItemTypeForCategoryPath(path);
                // A type of 0 means the first part of the path is not a main category.
                if (type == 0)
                    return LineError(source, i + 1,
                                     QStringLiteral("no main category ") + path.at(0));
                // The path may hold a main category and at most three sub categories, so at most
                // four parts.
                if (path.size() > 4)
                    return LineError(source, i + 1,
                                     QStringLiteral("more than three sub categories"));
                fileName = CategoryPathFileName(path, QStringLiteral(".kvi"));
                // A header may appear again in this table or in another one; its rows then add to
                // the same file.
                files[fileName].Path = path;
                // Each ancestor's ".kvc" lists its direct children once, in the order first seen.
                // For the path [Power, Outlets, Duplex], the ".kvc" of [Power] gets "Outlets" and
                // that of [Power, Outlets] gets "Duplex".
                for (int level = 1; level < path.size(); ++level) {
                    QStringList &names =
                        children[CategoryPathFileName(path.mid(0, level), QStringLiteral(".kvc"))];
                    if (!names.contains(path.at(level), Qt::CaseInsensitive))
                        names.append(path.at(level));
                }
                // The next non-comment line after a header names the columns of its rows.
                columns.clear();
                continue;
            }
            if (fileName.isEmpty())
                return LineError(source, i + 1, QStringLiteral("an item before any [category]"));
            const QStringList cells = SplitColumns(line);
            if (columns.isEmpty()) {
                // Each column name must map to a field code that belongs to the header's item
                // type.
                const QList<int32_t> allowed = ItemTypeFieldCodeList(type);
                for (const QString &cell : cells) {
                    const int32_t code = GetInventoryFieldCode(cell);
                    if (!allowed.contains(code))
                        return LineError(source, i + 1,
                                         QStringLiteral("\"%1\" is no field of item type %2")
                                             .arg(cell)
                                             .arg(type));
                    columns.append(code);
                }
                continue;
            }
            // Every data row must have exactly as many cells as the column line.
            if (cells.size() != columns.size())
                return LineError(source, i + 1,
                                 QStringLiteral("%1 columns where the header has %2")
                                     .arg(cells.size())
                                     .arg(columns.size()));
            InventoryRecord record;
            record.ItemType = type;
            record.RecordVersion = InventoryRecordVersion;
            record.RecordId = nextId++;
            for (int c = 0; c < columns.size(); ++c) {
                const FieldSlot slot = GetInventoryFieldSlot(type, columns.at(c));
                // Only text fields are length-checked against their fixed width.
                if (slot.Kind == SlotKind::Text && !FitsFixedText(slot.Width, cells.at(c)))
                    return LineError(source, i + 1,
                                     QStringLiteral("\"%1\" is longer than %2 characters")
                                         .arg(cells.at(c))
                                         .arg(slot.Width));
                bool encodable = true;
                // Every cell, number fields included, must encode to Windows-1252. Only the flag
                // is used here.
                EncodeWindows1252(cells.at(c), &encodable);
                if (!encodable)
                    return LineError(source, i + 1,
                                     QStringLiteral("a character outside Windows-1252"));
                // An empty cell leaves the field at the record's initial value.
                if (cells.at(c).isEmpty())
                    continue;
                // Any failure to set a value is reported as "not a number".
                if (ErrorResult r =
                        SetInventoryFieldValue(record, type, columns.at(c), cells.at(c));
                    !r.ok())
                    return LineError(source, i + 1,
                                     QStringLiteral("\"%1\" is not a number").arg(cells.at(c)));
            }
            // Some column must give the item a name; ReadItemSets and the quick links look items
            // up by it.
            if (FixedText(record.Name).isEmpty())
                return LineError(source, i + 1, QStringLiteral("an item without a name"));
            // A record's position in this list, plus one, is the record number that quick links
            // refer to.
            files[fileName].Items.append(record);
            // Offer every value used in the main category's selection lists.
            for (const auto &[list, code] : ListFields) {
                // A list is filled only from item types that have its field.
                if (!ItemTypeFieldCodeList(type).contains(code))
                    continue;
                const QString value = GetInventoryFieldValue(record, type, code).toString();
                // There is one list file per main category and list, named from the main category
                // plus "_<list>.kvl".
                const QString listFile = CategoryPathFileName({path.at(0)}, QString()) + u'_' +
                                         list + QStringLiteral(".kvl");
                // For example, "Red" followed by "RED" keeps only "Red" in the list.
                if (!value.isEmpty() && !listSeen[listFile].contains(value.toUpper())) {
                    listSeen[listFile].insert(value.toUpper());
                    lists[listFile].append(value);
                }
            }
        }
    }

    // Quick links: "text | category path | item name", "---" for a divider.
    QByteArray links;
    int32_t linkCount = 0;
    const QString linkSource = JoinPath(sourceFolder, QStringLiteral("quicklinks.txt"));
    // Without quicklinks.txt no links are read, and QuickLink.dat below is still written, empty.
    if (QFileInfo::exists(linkSource)) {
        QStringList lines;
        if (ErrorResult r = ReadTextFileLines(linkSource, lines); !r.ok())
            return r;
        for (int i = 0; i < lines.size(); ++i) {
            const QString line = lines.at(i).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            QuickLinkRecord link;
            // Any line starting with "---" is a divider, whatever follows it. It gets a text of 20
            // dashes and the QuickLinkDivider record number.
            if (line.startsWith(QLatin1String("---"))) {
                link.SetText(QStringLiteral("--------------------"));
                link.LinkRecordNumber = QuickLinkDivider;
            } else {
                const QStringList cells = SplitColumns(line);
                if (cells.size() != 3)
                    return LineError(QStringLiteral("quicklinks.txt"), i + 1,
                                     QStringLiteral("text | category path | item name"));
                const QString target =
                    CategoryPathFileName(SplitPath(cells.at(1)), QStringLiteral(".kvi"));
                // A path with no table gives an empty item list, which ends in the "no item" error
                // below.
                const QVector<InventoryRecord> items = files.value(target).Items;
                int32_t number = 0;
                // The number is the 1-based position of the first case-insensitive name match, and
                // the loop stops at that match. A result of 0 means no item matched.
                for (int n = 0; n < items.size() && number == 0; ++n)
                    if (FixedText(items.at(n).Name).compare(cells.at(2), Qt::CaseInsensitive) == 0)
                        number = n + 1;
                if (number == 0)
                    return LineError(
                        QStringLiteral("quicklinks.txt"), i + 1,
                        QStringLiteral("no item \"%1\" in %2").arg(cells.at(2), target));
                link.SetText(cells.at(0));
                link.SetTarget(target);
                link.LinkRecordNumber = number;
            }
            // Each link is the raw bytes of its struct, QuickLinkRecordSize long.
            links.append(reinterpret_cast<const char *>(&link), QuickLinkRecordSize);
            ++linkCount;
        }
    }

    // Nothing is written until every table and quick link has been read without error, so a source
    // error leaves this folder as it was.
    const QString folder = ShippedInventoryFolder(outputFolder);
    if (!QDir().mkpath(folder))
        return ErrorResult::failure(-1, QStringLiteral("Cannot create ") + folder);
    // A category dropped from the tables leaves no stale file behind.
    for (const QString &old : QDir(folder).entryList(
             {QStringLiteral("*.kvi"), QStringLiteral("*.kvc"), QStringLiteral("*.kvl")},
             QDir::Files))
        QFile::remove(JoinPath(folder, old));
    // Starts empty, and is copied to `report` only when every step succeeds.
    InventoryGenerationReport made;
    // QMap walks its keys in sorted order. Each ".kvi" is its records back to back, each
    // InventoryRecordSize bytes.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QByteArray bytes;
        for (const InventoryRecord &r : it->Items)
            bytes.append(RecordBytes(r), InventoryRecordSize);
        if (ErrorResult r = WriteFileAtomically(JoinPath(folder, it.key()), bytes); !r.ok())
            return r;
        // The report gets the item count of each file and the total across all of them.
        made.ItemsByFile.insert(it.key(), int32_t(it->Items.size()));
        made.Items += int32_t(it->Items.size());
    }
    for (auto it = children.cbegin(); it != children.cend(); ++it) {
        QByteArray bytes;
        // Each child name fills a field of CategoryNameWidth bytes, in the order the names were
        // first seen.
        for (const QString &name : it.value())
            bytes += FixedBytes(name, CategoryNameWidth);
        if (ErrorResult r = WriteFileAtomically(JoinPath(folder, it.key()), bytes); !r.ok())
            return r;
    }
    for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
        // The field width comes from the list's name, which is taken from the file name.
        const int32_t width = GetSelectionListWidth(GetSelectionListName(it.key()));
        QByteArray bytes;
        for (const QString &value : it.value())
            bytes += FixedBytes(value, width);
        if (ErrorResult r = WriteFileAtomically(JoinPath(folder, it.key()), bytes); !r.ok())
            return r;
    }
    if (ErrorResult r =
            WriteFileAtomically(JoinPath(folder, QStringLiteral("QuickLink.dat")), links);
        !r.ok())
        return r;
    made.Links = linkCount;
    // Defaults and groups look items up in `files`, so they run after the tables are complete.
    // They write outside the inventory folder.
    if (ErrorResult r = WriteSymbolDefaults(sourceFolder, outputFolder, files, made); !r.ok())
        return r;
    if (ErrorResult r = WriteInventoryGroups(sourceFolder, outputFolder, files, made); !r.ok())
        return r;
    if (report)
        *report = made;
    return ErrorResult::success();
}
