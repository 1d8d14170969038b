// The inventory import: lists, sub-category names and item files first, quick links after.
#include "inventory/inventoryimport.h"

#include "core/fileio.h"
#include "core/pathroutines.h"
#include "inventory/fieldvalues.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorylists.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cmath>

namespace {

// Source record (item file name upper-cased, record number) -> the RecordId of its item in
// the database after the last import.
QHash<QString, int32_t> &ImportedRecordMap()
{
    // ImportInventory fills this map while merging item files and ImportQuickLinks reads it. Links
    // therefore find ids only when imported after the items of the same run.
    static QHash<QString, int32_t> map;
    return map;
}

QString MapKey(const QString &fileName, int32_t recordNumber)
{
    // Keys ignore case and padding: "parts.kvi " with record 3 gives "PARTS.KVI#3", the same key a
    // link targeting "Parts.kvi" at record 3 builds.
    return fileName.trimmed().toUpper() + u'#' + QString::number(recordNumber);
}

QStringList FolderFiles(const QString &folder, const QString &pattern)
{
    QStringList entries;
    cFileIO().GetFolderContents(folder, pattern, 0, entries, 0);
    if (!entries.isEmpty())
        entries.removeFirst(); // the empty placeholder
    return entries;
}

QString FolderKey(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so the cleaned absolute path
    // stands in and a missing folder can still be compared.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

void ShowProgress(const ImportProgress &progress, const QString &caption)
{
    if (progress.Show)
        progress.Show(caption);
    if (progress.SetValue)
        progress.SetValue(0);
}

void SetProgress(const ImportProgress &progress, double value)
{
    if (progress.SetValue)
        progress.SetValue(int32_t(std::lround(std::min(value, 100.0))));
}

void HideProgress(const ImportProgress &progress)
{
    // The bar is set to 100 before hiding, even when the import ends early.
    SetProgress(progress, 100);
    if (progress.Hide)
        progress.Hide();
}

enum class Merge { Merged, Failed, Skipped };

// A selection list or sub-category name file: missing values appended, letter case aside. A
// sub-category name becomes part of file names: one that fails the name check is left out and
// counted, and the file is kept as not merged.
Merge MergeTextFile(const QString &source, const QString &target, int32_t width, bool categories,
                    ImportReport &report)
{
    ErrorResult r;
    // An unopenable source gives Skipped, which finish neither counts as a failure nor deletes.
    DatabaseFile in = categories ? OpenCategoryFile(source, FileAccess::Read, FileShare::Read,
                                                    FileCreation::OpenExisting, r)
                                 : OpenSelectionListFile(source, FileAccess::Read, FileShare::Read,
                                                         FileCreation::OpenExisting, r);
    if (!in)
        return Merge::Skipped;
    QStringList values;
    if (!ReadTextRecordFile(*in, width, values).ok())
        return Merge::Failed;
    // ReadTextRecordFile puts an empty element 0 first, so a single element means no records, and
    // the file counts as merged.
    if (values.size() <= 1)
        return Merge::Merged;
    DatabaseFile out = categories
                           ? OpenCategoryFile(target, FileAccess::ReadWrite, FileShare::None,
                                              FileCreation::OpenAlways, r)
                           : OpenSelectionListFile(target, FileAccess::ReadWrite, FileShare::None,
                                                   FileCreation::OpenAlways, r);
    if (!out)
        return Merge::Failed;
    QStringList existing;
    if (!ReadTextRecordFile(*out, width, existing).ok())
        return Merge::Failed;
    QSet<QString> known;
    for (const QString &value : existing)
        known.insert(value.toUpper());
    bool refused = false;
    for (qsizetype i = 1; i < values.size(); ++i) {
        const QString &value = values.at(i);
        // A refused name makes the whole file Failed even though its other values are written. The
        // file is kept and counted as not merged.
        if (categories && CheckInventoryName(value) != InventoryNameFault::None) {
            ++report.NamesRefused;
            refused = true;
            continue;
        }
        if (known.contains(value.toUpper()))
            continue;
        known.insert(value.toUpper());
        // WriteTextRecord refuses text too long for width, which stops the merge as Failed, with
        // earlier values already written.
        if (!WriteTextRecord(*out, 0, width, value).ok())
            return Merge::Failed;
    }
    return refused ? Merge::Failed : Merge::Merged;
}

// An item file: new items and price-only changes (with My Cost above 0) appended with new ids.
Merge MergeItemFile(const QString &source, const QString &target, RecordIdPool &ids,
                    ImportReport &report)
{
    ErrorResult r;
    DatabaseFile in =
        OpenDatabaseFile(source, FileAccess::Read, FileShare::None, FileCreation::OpenExisting, r);
    if (!in)
        return Merge::Skipped;
    // An empty source needs no target and counts as merged.
    if (CountInventoryRecords(*in) == 0)
        return Merge::Merged;
    DatabaseFile out = OpenDatabaseFile(target, FileAccess::ReadWrite, FileShare::None,
                                        FileCreation::OpenAlways, r);
    if (!out)
        return Merge::Failed;
    QVector<InventoryRecord> incoming, existing;
    if (!ReadAllInventoryRecords(*in, incoming).ok() ||
        !ReadAllInventoryRecords(*out, existing).ok())
        return Merge::Failed;
    QList<int32_t> inUse;
    if (!CollectRecordIds(*out, inUse).ok())
        return Merge::Failed;
    // One pool serves every item file of the run. The target's ids in use are added before any new
    // id is drawn for this file.
    ids.Add(inUse);
    const QString fileName = QFileInfo(source).fileName();
    for (qsizetype i = 0; i < incoming.size(); ++i) {
        InventoryRecord record = incoming.at(i);
        // A record is matched ignoring prices first, and with prices only when that finds one. An
        // item equal but for My Cost 12.50 against 10.00 is appended with a new id. With My Cost 0
        // it is not, and its key maps to the matching target item.
        const int32_t sameWithoutPrices = FindInventoryRecordInArray(record, existing, false);
        const int32_t same =
            sameWithoutPrices < 0 ? -1 : FindInventoryRecordInArray(record, existing, true);
        bool take = sameWithoutPrices < 0;
        if (!take && same < 0) {
            float myCost = 0, retail = 0;
            GetRecordPrices(record, myCost, retail);
            take = myCost > 0;
        }
        // Source record numbers are 1-based, i + 1, the number a quick link stores as
        // LinkRecordNumber.
        const QString key = MapKey(fileName, int32_t(i + 1));
        if (!take) {
            // A record not taken maps to the exact match if there is one, else to the price-only
            // match. An id of 0 or less is not mapped, so such a link falls back to matching by
            // content.
            const InventoryRecord &there = existing.at(same >= 0 ? same : sameWithoutPrices);
            if (there.RecordId > 0)
                ImportedRecordMap().insert(key, there.RecordId);
            continue;
        }
        ++report.RecordsAdded;
        // The id is drawn before writing, so the map entry below names the id stored in the file.
        record.RecordId = ids.Next();
        int32_t n = 0;
        if (!WriteInventoryRecord(*out, n, record).ok())
            return Merge::Failed;
        ImportedRecordMap().insert(key, record.RecordId);
    }
    return Merge::Merged;
}

} // namespace

void ClearImportedRecordMap()
{
    ImportedRecordMap().clear();
}

ErrorResult ImportInventory(const QString &sourceFolder, const QString &databaseFolder,
                            const ImportProgress &progress, ImportReport &report,
                            bool deleteSources)
{
    const QString source = sourceFolder.trimmed();
    const QString database = databaseFolder.trimmed();
    // Only the inventory counts are reset; the link counts belong to ImportQuickLinks.
    report.Files = report.RecordsAdded = report.NotMerged = report.Skipped = report.NamesRefused =
        0;
    // Comparing the keys refuses the database folder even when it is reached by another spelling
    // of its path.
    if (FolderKey(source) == FolderKey(database))
        return ErrorResult::badInput(
            QStringLiteral("The inventory cannot be imported from its own database folder."));
    const QStringList lists = FolderFiles(source, QStringLiteral("*.kvl"));
    const QStringList categories = FolderFiles(source, QStringLiteral("*.kvc"));
    const QStringList items = FolderFiles(source, QStringLiteral("*.kvi"));
    // Files counts every source file found, including lists later skipped and files that fail.
    report.Files = int32_t(lists.size() + categories.size() + items.size());
    if (report.Files == 0)
        return ErrorResult::success();
    if (!IsFolder(database))
        CreateFolderIfMissing(database);
    if (!IsFolder(database))
        return ErrorResult::success();
    // The map is cleared only when there is something to import, so a run that finds no files
    // keeps the previous mapping.
    ClearImportedRecordMap();

    ShowProgress(progress, QStringLiteral("Importing Inventory..."));
    // Every file advances the bar by the same step, whatever its kind or size.
    const double step = 100.0 / report.Files;
    double total = 0;
    const auto finish = [&](const QString &name, Merge merge) {
        if (merge == Merge::Failed)
            ++report.NotMerged;
        // Only Merged sources are deleted; Failed and Skipped ones stay in the source folder.
        if (merge == Merge::Merged && deleteSources)
            QFile::remove(JoinPath(source, name)); // literally that file: names are not patterns
    };
    for (const QString &name : lists) {
        total += step;
        SetProgress(progress, total);
        // "Stock_Color.kvl" gives the list "Color" and width 15. A list with no known width is
        // counted as skipped and its file kept.
        const int32_t width = GetSelectionListWidth(GetSelectionListName(name));
        if (width == 0) {
            ++report.Skipped;
            continue;
        }
        finish(name, MergeTextFile(JoinPath(source, name), JoinPath(database, name), width, false,
                                   report));
    }
    for (const QString &name : categories) {
        total += step;
        SetProgress(progress, total);
        finish(name, MergeTextFile(JoinPath(source, name), JoinPath(database, name),
                                   CategoryNameWidth, true, report));
    }
    // The pool is made once, so ids stay distinct across all item files of this run.
    RecordIdPool ids;
    for (const QString &name : items) {
        total += step;
        SetProgress(progress, total);
        finish(name, MergeItemFile(JoinPath(source, name), JoinPath(database, name), ids, report));
    }
    HideProgress(progress);
    return ErrorResult::success();
}

namespace {

// The record number in the database item file of the item a source link points at; 0 when
// it is found neither through the import's ids nor by its contents.
int32_t RepointedRecordNumber(const QString &source, const QString &database,
                              const QuickLinkRecord &link)
{
    const QString target = link.Target();
    // A target with a separator or ".." is refused, so a link names only a file directly inside
    // both folders.
    if (target.isEmpty() || target.contains(u'/') || target.contains(u'\\') ||
        target.contains(QLatin1String("..")))
        return 0;
    ErrorResult r;
    DatabaseFile out = OpenDatabaseFile(JoinPath(database, target), FileAccess::Read,
                                        FileShare::Read, FileCreation::OpenExisting, r);
    // The target item file must already exist in the database, as it does for any item file merged
    // by ImportInventory.
    if (!out)
        return 0;
    // The first try uses the id ImportInventory recorded for this source record, sought by id in
    // the database file. A positive record number ends the search.
    const auto mapped = ImportedRecordMap().constFind(MapKey(target, link.LinkRecordNumber));
    if (mapped != ImportedRecordMap().constEnd())
        if (const int32_t n = FindRecordById(*out, mapped.value()); n > 0)
            return n;
    DatabaseFile in = OpenDatabaseFile(JoinPath(source, target), FileAccess::Read, FileShare::Read,
                                       FileCreation::OpenExisting, r);
    InventoryRecord wanted;
    if (!in || !ReadInventoryRecord(*in, link.LinkRecordNumber, wanted).ok())
        return 0;
    QVector<InventoryRecord> records;
    ReadAllInventoryRecords(*out, records);
    // Otherwise the source record is sought in the database, first with prices and then without.
    // index is 0-based, so -1 yields 0 (unmatched) and index 4 yields record 5.
    int32_t index = FindInventoryRecordInArray(wanted, records, true);
    if (index < 0)
        index = FindInventoryRecordInArray(wanted, records, false);
    return index + 1;
}

} // namespace

ErrorResult ImportQuickLinks(const QString &sourceFolder, const QString &databaseFolder,
                             const ImportProgress &progress, ImportReport &report,
                             bool deleteSources)
{
    const QString source = sourceFolder.trimmed();
    const QString database = databaseFolder.trimmed();
    report.LinksAdded = report.LinksUnmatched = 0;
    if (FolderKey(source) == FolderKey(database))
        return ErrorResult::badInput(
            QStringLiteral("The quick links cannot be imported from their own database folder."));
    const QString sourceFile =
        ResolveFileNameCase(JoinPath(source, QStringLiteral("QuickLink.dat")));
    ErrorResult r;
    QVector<QuickLinkRecord> incoming;
    {
        // The block closes the source file once its links are read, so it is not held open while
        // the database file is written or when it is deleted.
        DatabaseFile in = OpenQuickLinkFile(sourceFile, FileAccess::Read, FileShare::None,
                                            FileCreation::OpenExisting, r);
        // A missing source QuickLink.dat is not an error; nothing is imported.
        if (!in)
            return ErrorResult::success();
        if (ErrorResult read = ReadAllQuickLinks(*in, incoming); !read.ok())
            return read;
    }
    const int32_t n = int32_t(incoming.size());
    if (n == 0)
        return ErrorResult::success();
    ShowProgress(progress, QStringLiteral("Importing Quick Links..."));
    DatabaseFile out =
        OpenQuickLinkFile(JoinPath(database, QStringLiteral("QuickLink.dat")),
                          FileAccess::ReadWrite, FileShare::None, FileCreation::OpenAlways, r);
    if (!out) {
        HideProgress(progress);
        return r;
    }
    QVector<QuickLinkRecord> existing;
    ErrorResult result = ReadAllQuickLinks(*out, existing);
    double total = 0;
    // The loop stops at the first failing read or insert; links inserted before it stay.
    for (int32_t i = 1; result.ok() && i <= n; ++i) {
        total += 100.0 / n;
        SetProgress(progress, total);
        QuickLinkRecord link = incoming.at(i - 1);
        // Dividers keep their record number. Every other link is repointed first, so the duplicate
        // test below compares database record numbers.
        if (!link.IsDivider()) {
            const int32_t number = RepointedRecordNumber(source, database, link);
            if (number <= 0) {
                ++report.LinksUnmatched;
                continue;
            }
            link.LinkRecordNumber = number;
        }
        // A link equal to one already in the database is neither inserted nor counted.
        if (FindQuickLinkInArray(link, existing) >= 0)
            continue;
        ++report.LinksAdded;
        int32_t position = n + i - 1;
        result = InsertQuickLink(*out, position, link);
    }
    // The database file is closed before the source is deleted and the result returned.
    out.reset();
    // The source is deleted when reading and every insert succeeded, even if some links were
    // unmatched and skipped.
    if (deleteSources && result.ok())
        QFile::remove(sourceFile);
    HideProgress(progress);
    return result;
}
