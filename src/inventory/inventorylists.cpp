// Sub-category name files, selection lists and quick links.
#include "inventory/inventorylists.h"

#include "core/fileio.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventoryrecord.h"

#include <QFileInfo>
#include <cerrno>

QuickLinkRecord::QuickLinkRecord() : LinkRecordNumber(0)
{
    // Both text fields are filled with spaces, as WriteSelectionListRecord fills its buffer, so a
    // new record has space-filled text and target and record number 0.
    std::memset(LinkText, ' ', sizeof LinkText);
    std::memset(LinkTarget, ' ', sizeof LinkTarget);
}

QString QuickLinkRecord::Text() const
{
    return FixedText(LinkText);
}

QString QuickLinkRecord::Target() const
{
    return FixedText(LinkTarget);
}

void QuickLinkRecord::SetText(const QString &text)
{
    SetFixedText(LinkText, text);
}

void QuickLinkRecord::SetTarget(const QString &target)
{
    SetFixedText(LinkTarget, target);
}

QString GetSelectionListName(const QString &fileName)
{
    // Only the file name counts, not its folder. "Stock_Gas Type.kvl" gives "Gas Type".
    const QString name = QFileInfo(fileName.trimmed()).fileName();
    if (!name.endsWith(QLatin1String(".kvl"), Qt::CaseInsensitive))
        return QString();
    // The list name follows the last underscore, so "A_B_Color.kvl" gives "Color". Because the
    // name ends in ".kvl", a dot always follows that underscore.
    const qsizetype underscore = name.lastIndexOf(u'_');
    if (underscore < 0)
        return QString();
    const qsizetype dot = name.indexOf(u'.', underscore + 1);
    return name.mid(underscore + 1, dot - underscore - 1).trimmed();
}

int32_t GetSelectionListWidth(const QString &listName)
{
    static const QList<std::pair<QString, int32_t>> widths = {
        {QStringLiteral("MANUFACTURER"), 30},
        {QStringLiteral("COLOR"), 15},
        {QStringLiteral("GAS TYPE"), 10},
        {QStringLiteral("MATERIAL"), 25},
        {QStringLiteral("TEMPERATURE RANGE"), 15},
        {QStringLiteral("DISPLAY TYPE"), 15},
        {QStringLiteral("RATING"), 10},
        {QStringLiteral("CONDUCTOR MATERIAL"), 25},
        {QStringLiteral("CONDUCTOR TYPE"), 15},
        {QStringLiteral("STATUS"), 20}};
    // The lookup is upper-cased and trimmed, so "color " finds 15. An unknown list gives 0, which
    // the import counts as skipped.
    const QString key = listName.trimmed().toUpper();
    for (const auto &[name, width] : widths)
        if (name == key)
            return width;
    return 0;
}

ErrorResult CheckQuickLinkFile(const QString &path)
{
    // An empty path means QuickLink.dat in the configured database folder.
    const QString file = path.trimmed().isEmpty()
                             ? JoinPath(Settings().DatabaseFolder, QStringLiteral("QuickLink.dat"))
                             : path;
    const QString resolved = ResolveFileNameCase(file);
    // A missing file is made first so the append check runs on a file that exists. A failure to
    // make it is returned as it is.
    if (!QFileInfo::exists(resolved)) {
        ErrorResult created;
        DatabaseFile f = OpenQuickLinkFile(resolved, FileAccess::ReadWrite, FileShare::None,
                                           FileCreation::OpenAlways, created);
        if (!f)
            return created;
    }
    return CanOpenForAppend(resolved);
}

// ---- Text records ------------------------------------------------------------------------------

ErrorResult ReadTextRecordFile(QFile &file, int32_t width, QStringList &texts)
{
    // Element 0 is an empty placeholder so that element i is record i. A width of 0 or less gives
    // only that and success.
    texts = QStringList{QString()};
    if (width <= 0)
        return ErrorResult::success();
    QByteArray bytes;
    const ErrorResult r = ReadAllFixedRecords(file, width, bytes);
    // Only whole records become text. After a failed read, empty elements pad the list to the
    // file's record count so numbering still lines up.
    const qsizetype count = bytes.size() / width;
    for (qsizetype i = 0; i < count; ++i)
        texts.append(FixedText(bytes.constData() + i * width, width));
    // Records that could not be read are empty elements.
    for (qsizetype i = count; r.ok() == false && i < CountFixedRecords(file, width); ++i)
        texts.append(QString());
    return r;
}

ErrorResult ReadTextRecord(QFile &file, int32_t width, int32_t n, QString &text)
{
    if (width <= 0)
        return ErrorResult::badInput(QStringLiteral("Database index number out of range."));
    // text is set only when the read succeeds, so it keeps its old value on failure.
    QByteArray buffer(width, ' ');
    const ErrorResult r = ReadFixedRecord(file, width, n, buffer.data());
    if (r.ok())
        text = FixedText(buffer.constData(), width);
    return r;
}

ErrorResult ReadCategoryRecord(QFile &file, int32_t n)
{
    QString ignored;
    // Record n is read only to learn whether it can be read; its text is dropped.
    return ReadTextRecord(file, CategoryNameWidth, n, ignored);
}

ErrorResult WriteTextRecord(QFile &file, int32_t n, int32_t width, const QString &text)
{
    if (width <= 0)
        return ErrorResult::success();
    // Text that does not fit width is refused with error 5 before anything is written.
    // WriteSelectionListRecord itself writes without this check.
    if (!FitsFixedText(width, text))
        return ErrorResult::failure(5, QStringLiteral("Invalid procedure call or argument"));
    return WriteSelectionListRecord(file, width, n, text);
}

ErrorResult WriteSelectionListRecord(QFile &file, int32_t width, int32_t n, const QString &text)
{
    if (width <= 0)
        return ErrorResult::success();
    QByteArray buffer(width, ' ');
    SetFixedText(buffer.data(), width, text);
    return WriteFixedRecord(file, width, n, buffer.constData());
}

ErrorResult FindSelectionListValue(QFile &file, int32_t width, const QString &text,
                                   bool caseSensitive, int32_t &index)
{
    QStringList texts;
    // Any read failure is reported as -1 with no text.
    if (ErrorResult r = ReadTextRecordFile(file, width, texts); !r.ok())
        return ErrorResult::failure(-1, QString());
    const QString wanted = text.trimmed();
    // The search skips the placeholder and gives a 1-based record number. When nothing is found it
    // still returns success with index unchanged, so only a value set beforehand tells the cases
    // apart.
    for (qsizetype i = 1; i < texts.size(); ++i)
        if (texts.at(i).compare(wanted, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) ==
            0) {
            index = int32_t(i);
            return ErrorResult::success();
        }
    return ErrorResult::success();
}

int32_t FindCategoryName(QFile &file, const QString &name, ErrorResult &result)
{
    QStringList texts;
    // The read result is passed out, yet the search runs over whatever was read. 0 means not
    // found, since records start at 1. The name is not trimmed, unlike FindSelectionListValue's
    // text.
    result = ReadTextRecordFile(file, CategoryNameWidth, texts);
    for (qsizetype i = 1; i < texts.size(); ++i)
        if (texts.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int32_t(i);
    return 0;
}

ErrorResult DeleteTextRecord(QFile &file, int32_t width, int32_t n)
{
    return DeleteFixedRecord(file, width, n, QStringLiteral("Delete DB Selection List Record"),
                             QStringLiteral("Exit DB Selection List Record"));
}

ErrorResult DeleteCategoryRecord(QFile &file, int32_t n)
{
    return DeleteFixedRecord(file, CategoryNameWidth, n,
                             QStringLiteral("Delete DB Category Record"),
                             QStringLiteral("Exit delete DB category record"));
}

// ---- Quick links -------------------------------------------------------------------------------

int32_t CountQuickLinks(QFile &file)
{
    return CountFixedRecords(file, QuickLinkRecordSize);
}

ErrorResult ReadQuickLink(QFile &file, int32_t n, QuickLinkRecord &record)
{
    // The record is read straight into the struct's bytes, so QuickLinkRecord must be
    // QuickLinkRecordSize bytes in file layout.
    return ReadFixedRecord(file, QuickLinkRecordSize, n, reinterpret_cast<char *>(&record));
}

ErrorResult ReadAllQuickLinks(QFile &file, QVector<QuickLinkRecord> &records)
{
    QByteArray bytes;
    const ErrorResult r = ReadAllFixedRecords(file, QuickLinkRecordSize, bytes);
    // The vector is sized to whole records and filled by copying the bytes read. Records are
    // returned even when r reports a failure.
    records.resize(bytes.size() / QuickLinkRecordSize);
    if (!records.isEmpty())
        std::memcpy(static_cast<void *>(records.data()), bytes.constData(), size_t(bytes.size()));
    return r;
}

ErrorResult WriteQuickLink(QFile &file, int32_t &n, const QuickLinkRecord &record)
{
    return WriteFixedRecord(file, QuickLinkRecordSize, n, reinterpret_cast<const char *>(&record));
}

ErrorResult InsertQuickLink(QFile &file, int32_t &p, const QuickLinkRecord &record)
{
    return InsertFixedRecord(file, QuickLinkRecordSize, p, reinterpret_cast<const char *>(&record));
}

ErrorResult DeleteQuickLink(QFile &file, int32_t n)
{
    return DeleteFixedRecord(file, QuickLinkRecordSize, n,
                             QStringLiteral("Delete DB Quick Link Record"),
                             QStringLiteral("Exit Delete DB Quick Link Record"));
}

ErrorResult SwapQuickLinks(QFile &file, int32_t a, int32_t b)
{
    const int32_t count = CountQuickLinks(file);
    // Record numbers run from 1 to count; anything else, including any number on an empty file, is
    // refused.
    if (a < 1 || a > count || b < 1 || b > count)
        return ErrorResult::badInput(QStringLiteral("Database index number out of range."));
    QuickLinkRecord ra, rb;
    // Both records are read before either write, so neither write copies a record already
    // overwritten.
    if (!ReadQuickLink(file, a, ra).ok() || !ReadQuickLink(file, b, rb).ok())
        return ErrorResult::invalidData(QString());
    // These are copies because WriteQuickLink takes the record number by reference.
    int32_t na = a, nb = b;
    if (!WriteQuickLink(file, nb, ra).ok() || !WriteQuickLink(file, na, rb).ok())
        return ErrorResult::invalidData(QString());
    return ErrorResult::success();
}

int32_t FindQuickLinkByTarget(QFile &file, int32_t start, const QString &target,
                              int32_t recordNumber, ErrorResult &result)
{
    QVector<QuickLinkRecord> links;
    result = ErrorResult::success();
    if (!ReadAllQuickLinks(file, links).ok()) {
        result = ErrorResult::badInput(QString());
        return 0;
    }
    const QString wanted = target.trimmed().toUpper();
    // start is 1-based, and values below 1 begin at the first link; start 3 skips links 1 and 2.
    // The result is 1-based, or 0 when there is no match.
    for (qsizetype i = std::max(start, 1) - 1; i < links.size(); ++i) {
        const QuickLinkRecord &link = links.at(i);
        // Targets are compared ignoring case. A recordNumber of 0 or less matches any record
        // number.
        if (link.Target().toUpper() == wanted &&
            (recordNumber <= 0 || link.LinkRecordNumber == recordNumber))
            return int32_t(i + 1);
    }
    return 0;
}

bool QuickLinksEqual(const QuickLinkRecord &a, const QuickLinkRecord &b)
{
    // Unlike FindQuickLinkByTarget, text and target are compared with case.
    return a.LinkRecordNumber == b.LinkRecordNumber && a.Text() == b.Text() &&
           a.Target() == b.Target();
}

int32_t FindQuickLinkInArray(const QuickLinkRecord &record, const QVector<QuickLinkRecord> &records)
{
    // This returns a 0-based index, and -1 for no match, unlike the 1-based search functions
    // above.
    for (qsizetype i = 0; i < records.size(); ++i)
        if (QuickLinksEqual(record, records.at(i)))
            return int32_t(i);
    return -1;
}
