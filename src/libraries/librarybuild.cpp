// Building the symbol libraries: reading the symbol drawings of every symbols folder, then per
// item type the keypad drawing, the cache drawing and the data file, logged to the build log.
#include "libraries/librarybuild.h"

#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/mainwindowinterface.h"
#include "core/pathroutines.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/projectinfo.h"
#include "libraries/mainlibrarybuild.h"
#include "libraries/sizelist.h"
#include "plan/symbolsizes.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The field separator shared by every read of the INFO#1 record and of the dimension size string,
// and by every count of their fields.
const QString Comma = QStringLiteral(",");

// Returns the first figure on the PROPERTIES layer whose trimmed label matches; both comparisons
// ignore case. It returns null when no figure matches. ReadSymbolFileInfo turns that null into a
// refusal (no INFO#1), and ReadSymbolLayoutInfo turns it into no layout (no INFO#2).
const engine::Figure *findInfoFigure(const engine::Block &block, const QString &label)
{
    for (const auto &f : block.Figures()) {
        if (f->LayerName().compare(QLatin1String("PROPERTIES"), Qt::CaseInsensitive) == 0 &&
            f->Label().trimmed().compare(label, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

// One symbol drawing accepted for a folder's libraries.
struct SourceSymbol
{
    // The INFO#1 fields as ReadSymbolFileInfo read them. ItemType picks the library the symbol
    // goes into, and SortOrder picks its place on the keypad.
    SymbolRecord Record;
    QString BlockName; // its block in the folder's source document
    // The INFO#2 keypad layout. It is used only when HasLayout is set, and it is merged during the
    // cache pass.
    LibraryLayout Layout;
    bool HasLayout = false;
};

// The drawings of one symbols folder, read before anything is deleted.
struct FolderSource
{
    // The category pair the folder is listed under. A drawing whose record names another pair is
    // passed over.
    int32_t Main = 0;
    int32_t Sub = 0;
    // The trimmed folder entry from the options, taken relative to SymbolsFolder. It names the
    // folder in log lines and error results.
    QString Entry;
    QString Path;
    // Holds every accepted symbol of the folder as a block under its internal name, from reading
    // until the build. Being held through a pointer, moving the FolderSource into the folder list
    // moves only the pointer.
    std::unique_ptr<engine::Document> Symbols = std::make_unique<engine::Document>();
    std::vector<SourceSymbol> Accepted;
    // These lines reach the log and report.Errors only when buildFolder runs, and that happens
    // only once a staging folder exists.
    QStringList RefusedLines; // log lines of symbols refused while reading, also listed
};

// Writes lines to the build log file. With an empty path every line is dropped, so a build can run
// without a log.
class BuildLog
{
public:
    explicit BuildLog(const QString &path) : m_path(path) {}
    void line(const QString &text) const
    {
        if (!m_path.isEmpty())
            WriteActivityLog(LibraryBuildLogSlot, text, m_path, false, 0);
    }

private:
    QString m_path;
};

// Also true for the empty string. SymbolRecordFault checks blank names before this call.
bool isDotsOnly(const QString &name)
{
    return std::all_of(name.begin(), name.end(), [](QChar c) { return c == u'.'; });
}

// Where the figures of a block come from: its layer "0", or a view layer moved onto "0".
void copyLayerFigures(const engine::Block &from, engine::Block &to, const QString &layer,
                      bool asLayerZero)
{
    // Copies each figure on the named layer, matched ignoring case. With asLayerZero, the copies
    // move to layer 0 with a ByBlock pen, so they take the colour of the insert that shows them.
    for (const auto &f : from.Figures()) {
        if (f->LayerName().compare(layer, Qt::CaseInsensitive) != 0)
            continue;
        auto copy = f->Copy();
        if (asLayerZero) {
            copy->setLayerName(QStringLiteral("0"));
            copy->setPenColor(engine::FigureColor::fromIndex(engine::FigureColor::ByBlockIndex));
        }
        to.Figures().Add(std::move(copy));
    }
}

// A static symbol with views takes only the view layer named by Value1Minimum rounded; for
// example, 2.4 gives layer "2VIEW". A dynamic symbol, or one without views, takes layer 0
// unchanged.
void copySymbolFigures(const SymbolRecord &r, const engine::Block &from, engine::Block &to)
{
    if (r.ViewCount > 0 && r.IsDynamic == 0)
        copyLayerFigures(from, to, QString::number(RoundToLong(r.Value1Minimum)) + "VIEW", true);
    else
        copyLayerFigures(from, to, QStringLiteral("0"), false);
}

void moveBlockFigures(engine::Block &block, const QPointF &by)
{
    // A zero offset leaves the figures untouched. Otherwise each figure moves by the vector from
    // the origin to `by`.
    if (by.isNull())
        return;
    for (const auto &f : block.Figures())
        f->Move(QPointF(0, 0), by);
}

// An insert of the block, scaled to fit a cell of side `side` whose lower-left corner is
// `corner`, centred in it by its box.
engine::InsertFigure *insertInCell(engine::Document &doc, const QString &blockName,
                                   const QRectF &blockBox, double side, const QPointF &corner,
                                   double factor, double rotation)
{
    // The larger box side is scaled to one unit less than the cell. For example, side 10, a 4×2
    // box and factor 1 give (10-1)/4 = 2.25. The caller refuses boxes without positive width and
    // height before placing them.
    const double scale = (side - 1) / std::max(blockBox.width(), blockBox.height()) * factor;
    engine::InsertFigure *insert = doc.AddBlockReference(blockName, corner, scale, scale, rotation);
    if (!insert)
        return nullptr;
    // The placed insert's box already includes scale and rotation. Shifting it so its centre sits
    // on the cell centre centres it. For example, corner (0, 20) with side 10 gives centre (5,
    // 25).
    const QRectF box = insert->GetBoundingBox();
    const QPointF centre = corner + QPointF(side / 2, side / 2);
    insert->setInsertionPoint(insert->InsertionPoint() + (centre - box.center()));
    return insert;
}

void prepareLibraryDrawing(engine::Document &doc)
{
    // Used for both the keypad and the cache drawing. It clears the document, adds the PROPERTIES
    // and 1 layers, and draws on layer 0.
    doc.New();
    doc.Layers().Add(QStringLiteral("PROPERTIES"));
    doc.Layers().Add(QStringLiteral("1"));
    doc.defaults().activeLayer = QStringLiteral("0");
}

ErrorResult saveDrawing(engine::Document &doc, const QString &path, qint64 &bytes)
{
    ErrorResult r = doc.Save(path, 307);
    if (!r.ok()) {
        const int32_t code = doc.FileErrorCode() ? doc.FileErrorCode() : r.ErrorNumber;
        // The engine's text holds the system's reason; its code's fixed text would call every
        // failed write a full disk.
        const QString text = r.ErrorText.isEmpty() ? GetFileErrorText(code) : r.ErrorText;
        return ErrorResult::failure(code ? code : -1, text);
    }
    // The size is read back from disk and kept within int32, because WriteLibraryDataFile takes
    // both byte counts as int32.
    bytes = QFileInfo(path).size();
    if (bytes > INT32_MAX)
        return ErrorResult::failure(-1, QStringLiteral("The drawing is too large."));
    return r;
}

// Carries one build's options, report and log. readFolder must run for every folder before
// buildFolder runs for any, so that all drawings are read before anything is deleted.
class LibraryBuilder
{
public:
    LibraryBuilder(const LibraryBuildOptions &options, LibraryBuildReport &report)
        : o(options), report(report), log(options.LogPath)
    {
    }

    void readFolder(FolderSource &folder);
    ErrorResult buildFolder(FolderSource &folder);

    void progress()
    {
        // Both callbacks are optional: an empty function skips them.
        if (o.StepProgress)
            o.StepProgress();
    }
    void events()
    {
        if (o.LetEventsRun)
            o.LetEventsRun();
    }
    void refuse(const QString &line)
    {
        // Each refused line goes to the log now. It is also kept in report.Errors, which the error
        // summary lists again and which makes the build's result not ok.
        log.line(line);
        report.Errors.append(line);
    }

    // A reference: BuildSymbolLibraryFiles later points the LibrariesFolder of the options it
    // passed at the staging folder, and every write after reading follows that change.
    const LibraryBuildOptions &o;
    LibraryBuildReport &report;
    BuildLog log;

private:
    ErrorResult buildItemType(FolderSource &folder, int32_t itemType,
                              std::vector<const SourceSymbol *> symbols, LibraryLayout &layout);
};

void LibraryBuilder::readFolder(FolderSource &folder)
{
    QStringList files;
    cFileIO().GetFolderContents(folder.Path, QStringLiteral("*.vdf"), 0, files, 0);
    QSet<QString> names;
    int serial = 0;
    for (int i = 1; i < files.size(); ++i) {
        const QString path = JoinPath(folder.Path, files.at(i));
        engine::Block *block = nullptr;
        // Each .vdf is loaded into the folder's shared document as a block. A failed load, or a
        // load that gives no block, is refused with the engine's text.
        ErrorResult r = folder.Symbols->LoadFileAsBlock(path, &block);
        events();
        if (!r.ok() || !block) {
            folder.RefusedLines.append(QStringLiteral("-->>Symbol file <ERROR>: ") + files.at(i) +
                                       QStringLiteral(", ") + r.ErrorText);
            continue;
        }
        // A name nothing in a symbol drawing can carry, so that no symbol's block meets it.
        const QString internal = QStringLiteral("*symbol %1*").arg(++serial);
        // The counter only rises, so the internal names in one folder stay distinct, such as
        // "*symbol 1*" and "*symbol 2*". The number of a refused drawing is not reused.
        folder.Symbols->Blocks().Rename(block->name(), internal);
        SourceSymbol s;
        s.BlockName = internal;
        ErrorResult info = ReadSymbolFileInfo(*block, s.Record);
        // ReadSymbolFileInfo fills the record even when it returns invalidData, so the category
        // test works for faulty records too. These cases drop the block without writing any
        // refused line.
        if (info.ErrorNumber == -1 || s.Record.MainCategory != folder.Main ||
            s.Record.SubCategory != folder.Sub) {
            folder.Symbols->Blocks().Delete(internal);
            continue; // another folder's drawing, or none of ours: passed over
        }
        QString detail;
        // A failed read gives the "Symbol information" fault, with the read's text as the detail.
        // Otherwise SymbolRecordFault supplies both the fault and the detail.
        QString fault = info.ok() ? SymbolRecordFault(s.Record, &detail)
                                  : QStringLiteral("-->>Symbol information <ERROR>: ");
        if (!info.ok())
            detail = info.ErrorText;
        // Names are compared in upper case, so "Valve" and "VALVE" collide, and the first in file
        // order is kept. Only accepted names enter the set, so a refused symbol never blocks a
        // later one of the same name.
        const QString key = s.Record.SymbolName.toUpper();
        if (fault.isEmpty() && names.contains(key)) {
            fault = QStringLiteral("-->>Symbol name is a duplicate <ERROR>: ");
        }
        if (!fault.isEmpty()) {
            // Names the symbol, or the file when the name is blank. For example: "-->>Symbol
            // information <ERROR>: Valve (valve.vdf: a number is out of range)".
            QString line =
                fault + (s.Record.SymbolName.isEmpty() ? files.at(i) : s.Record.SymbolName);
            if (!detail.isEmpty())
                line += QStringLiteral(" (") + files.at(i) + QStringLiteral(": ") + detail + u')';
            folder.RefusedLines.append(line);
            folder.Symbols->Blocks().Delete(internal);
            continue;
        }
        names.insert(key);
        s.HasLayout = ReadSymbolLayoutInfo(*block, s.Layout);
        folder.Accepted.push_back(std::move(s));
    }
    // The total over all folders. When it is zero, BuildSymbolLibraryFiles stops before creating
    // or deleting anything.
    report.SymbolCount += int32_t(folder.Accepted.size());
}

ErrorResult LibraryBuilder::buildFolder(FolderSource &folder)
{
    // The refused lines are logged here, right after the folder's "Building:" line.
    for (const QString &line : folder.RefusedLines)
        refuse(line);
    // A folder with no accepted symbols stages no files. Its pair is not kept, so the final sweep
    // deletes that pair's old libraries.
    if (folder.Accepted.empty())
        return ErrorResult::success();
    // o.LibrariesFolder is the staging folder by now.
    if (ErrorResult r = CreateFolderIfMissing(o.LibrariesFolder); !r.ok())
        return ErrorResult::failure(r.ErrorNumber,
                                    QStringLiteral("Unable to create the necessary folders."));
    std::vector<const SourceSymbol *> sorted;
    for (const SourceSymbol &s : folder.Accepted)
        sorted.push_back(&s);
    // A stable sort keeps file order among symbols with equal SortOrder.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SourceSymbol *a, const SourceSymbol *b) {
                         return a->Record.SortOrder < b->Record.SortOrder;
                     });
    // Item types in the order their first symbol comes.
    std::vector<int32_t> itemTypes;
    // For example, item types 3, 1, 3, 2 in sorted order give the list [3, 1, 2].
    for (const SourceSymbol *s : sorted) {
        if (std::find(itemTypes.begin(), itemTypes.end(), s->Record.ItemType) == itemTypes.end())
            itemTypes.push_back(s->Record.ItemType);
    }
    // MergeLibraryLayouts accumulates over the folder's item types in order. The data file of item
    // type 2 in the example above also holds what types 3 and 1 merged in.
    LibraryLayout layout; // carried from one item type to the next
    for (const int32_t t : itemTypes) {
        std::vector<const SourceSymbol *> symbols;
        for (const SourceSymbol *s : sorted) {
            if (s->Record.ItemType == t)
                symbols.push_back(s);
        }
        // The first failing item type ends the folder. The pair is then kept, so none of its
        // staged files move, not even the ones already built.
        if (ErrorResult r = buildItemType(folder, t, symbols, layout); !r.ok())
            return r;
    }
    return ErrorResult::success();
}

ErrorResult LibraryBuilder::buildItemType(FolderSource &folder, int32_t t,
                                          std::vector<const SourceSymbol *> symbols,
                                          LibraryLayout &layout)
{
    // The keypad, cache and data files are this name plus "_lib.vdf", "_cache.vdf" and ".dat".
    const QString name = GETLIBRARYNAMEFROMCATEGORIES(folder.Main, folder.Sub, t);
    const double s = o.CellSide;
    engine::Document lib;
    engine::Document scratch;
    prepareLibraryDrawing(lib);
    lib.defaults().penColor = engine::FigureColor::fromIndex(255);
    auto background = std::make_unique<engine::RectFigure>();
    background->setInsertionPoint(QPointF(0, 0));
    background->setWidth(s);
    background->setHeight(s);
    background->setPenColor(engine::FigureColor::fromIndex(255));
    auto *backgroundRect = static_cast<engine::RectFigure *>(lib.AddFigure(std::move(background)));
    lib.defaults().penColor = engine::FigureColor::fromIndex(1);
    log.line(QStringLiteral("--Library file name: ") + name);

    // The symbol blocks are made first, in keypad order, so that they hold the block entries
    // from index 2 on whatever else the symbols bring along.
    for (const SourceSymbol *sym : symbols)
        lib.Blocks().Add(sym->Record.SymbolName, QPointF(0, 0));

    // These collect only the symbols that got a cell, in keypad order. Both the cache pass and the
    // data file use them. y is the lower edge of the next cell.
    QList<SymbolRecord> records;
    std::vector<const SourceSymbol *> counted;
    double y = 0;
    for (const SourceSymbol *sym : symbols) {
        const SymbolRecord &r = sym->Record;
        progress();
        engine::Block *temp = lib.CopyBlockFrom(*folder.Symbols, sym->BlockName);
        engine::Block *target = lib.Blocks().FindName(r.SymbolName);
        log.line(QStringLiteral("--Starting symbol: ") + r.SymbolName);
        QString fault;
        // A non-blank size string needs 4 header fields plus groups of 9. For example, 13 or 22
        // fields pass, while 14 fails, as does any count from 1 to 3.
        if (!r.DimensionSizeString.trimmed().isEmpty() &&
            (CountDelimitedFields(r.DimensionSizeString.trimmed(), Comma) - 4) % 9 != 0)
            fault = QStringLiteral("-->>Dimension size string has invalid group size <ERROR>: ");
        else if (r.IsDynamic == 1) {
            log.line(QStringLiteral("--Symbol is dynamic: ") + r.SymbolName);
            QString list;
            SizeEntry first, chosen;
            // BuildSizeList gives -1 for an empty list and another non-zero value for bad groups.
            // ParseSizeEntry runs only on a good list, and -3 from it means the index is too
            // large.
            const int32_t built = BuildSizeList(r.DimensionSizeString, list, o.MeasurementSystem);
            int32_t parsed = built == 0 ? ParseSizeEntry(0, list, first) : 0;
            if (built == -1)
                fault = QStringLiteral("-->>Dimension size string is empty <ERROR>: ");
            else if (built != 0)
                fault =
                    QStringLiteral("-->>Dimension size string has invalid group size <ERROR>: ");
            else if (parsed == -3)
                fault = QStringLiteral("-->>Dimension size string index is too large <ERROR>: ");
            else if (parsed != 0)
                fault = QStringLiteral("-->>Dimension size string index <ERROR>: ");
            else {
                // The first entry's Header is the index of the entry to use; for example, header 2
                // parses entry 2 into `chosen`. A negative header, or one above the int range, is
                // reported as too large.
                const double header = first.Header;
                parsed = header >= 0 && header <= INT32_MAX
                             ? ParseSizeEntry(int32_t(header), list, chosen)
                             : -3;
                if (parsed == -3)
                    fault =
                        QStringLiteral("-->>Dimension size string index is too large <ERROR>: ");
                else if (parsed != 0)
                    fault = QStringLiteral("-->>Dimension size string index <ERROR>: ");
            }
            // Layers 0 and 1 of the drawing are resized in the scratch document to the absolute
            // values of the chosen entry. Only layer 0 of the result goes into the symbol's block.
            // If no resized block comes back, the empty block fails the size test below.
            if (fault.isEmpty() && temp) {
                engine::Document parts;
                if (engine::Block *source = parts.Blocks().Add(r.SymbolName)) {
                    copyLayerFigures(*temp, *source, QStringLiteral("0"), false);
                    copyLayerFigures(*temp, *source, QStringLiteral("1"), false);
                    if (engine::Block *sized =
                            BuildResizedSymbolBlock(scratch, *source, std::abs(chosen.FirstValue),
                                                    std::abs(chosen.SecondValue)))
                        copyLayerFigures(*sized, *target, QStringLiteral("0"), false);
                    // The keypad cell, like a static symbol's, starts at (0, 0).
                    moveBlockFigures(*target, -target->GetBoundingBox().topLeft());
                }
            }
        } else {
            log.line(QStringLiteral("--Symbol is static: ") + r.SymbolName);
            if (temp)
                copySymbolFigures(r, *temp, *target);
            const QRectF box = target->GetBoundingBox();
            moveBlockFigures(*target, -box.topLeft()); // lower-left corner to (0, 0)
        }
        // The copy is deleted whether or not the symbol is accepted, so the internal-name block is
        // never saved.
        if (temp)
            lib.Blocks().Delete(temp->name());
        QRectF box;
        if (fault.isEmpty()) {
            box = target->GetBoundingBox();
            // `!(x > 0)` also rejects a NaN width or height.
            if (target->Figures().count() == 0 || !(box.width() > 0) || !(box.height() > 0))
                fault = QStringLiteral("-->>Symbol size <ERROR>: ");
        }
        // The symbol's block goes, and progress is stepped a second time. The step size counts two
        // steps per symbol, one here and one in the cache pass.
        if (!fault.isEmpty()) {
            refuse(fault + r.SymbolName);
            lib.Blocks().Delete(r.SymbolName);
            progress(); // it takes no part in the cache pass
            events();
            continue;
        }
        // The cell's lower-left corner is (0, y), so the third accepted symbol sits at y = 2 ×
        // side. The rotation is converted from degrees to radians; for example, 90 becomes π/2.
        insertInCell(lib, r.SymbolName, box, s, QPointF(0, y), r.KeypadScale,
                     r.KeypadRotation * M_PI / 180.0);
        y += s;
        records.append(r);
        counted.push_back(sym);
        log.line(QStringLiteral("--Symbol added: ") + r.SymbolName);
        events();
    }
    // With no symbol accepted, this item type writes no files. Its old files are then removed by
    // the final sweep unless its pair is kept.
    if (counted.empty())
        return ErrorResult::success();
    // For example, 3 accepted symbols with side 10 give a background 30 high.
    backgroundRect->setHeight(double(counted.size()) * s);
    qint64 keypadBytes = 0, cacheBytes = 0;
    const QString keypadFile = name + QStringLiteral("_lib.vdf");
    if (ErrorResult r = saveDrawing(lib, JoinPath(o.LibrariesFolder, keypadFile), keypadBytes);
        !r.ok()) {
        const QString line = QStringLiteral("Library file creation <ERROR>: ") + name +
                             QStringLiteral(", ") + r.ErrorText;
        refuse(line);
        return ErrorResult::failure(r.ErrorNumber, line);
    }
    log.line(QStringLiteral("--Library file created: ") + keypadFile);

    // The cache: the symbols' own figures, as drawn, one block each in the same order.
    engine::Document cache;
    // The cache gets the same layers, and its blocks are created in keypad order before any
    // symbol's figures are copied, the same way the keypad's blocks are.
    prepareLibraryDrawing(cache);
    for (const SourceSymbol *sym : counted)
        cache.Blocks().Add(sym->Record.SymbolName, QPointF(0, 0));
    for (const SourceSymbol *sym : counted) {
        progress();
        // Only accepted symbols that carry an INFO#2 layout add to the layout.
        if (sym->HasLayout)
            layout = MergeLibraryLayouts(layout, sym->Layout);
        engine::Block *temp = cache.CopyBlockFrom(*folder.Symbols, sym->BlockName);
        engine::Block *target = cache.Blocks().FindName(sym->Record.SymbolName);
        // The cache keeps each symbol's figures as drawn. Dynamic symbols are not resized, and no
        // figures are moved to the origin.
        if (temp && target)
            copySymbolFigures(sym->Record, *temp, *target);
        if (temp)
            cache.Blocks().Delete(temp->name());
        events();
    }
    const QString cacheFile = name + QStringLiteral("_cache.vdf");
    if (ErrorResult r = saveDrawing(cache, JoinPath(o.LibrariesFolder, cacheFile), cacheBytes);
        !r.ok()) {
        const QString line = QStringLiteral("Cache file creation <ERROR>: ") + name +
                             QStringLiteral(", Cache Error: ") + r.ErrorText;
        refuse(line);
        return ErrorResult::failure(r.ErrorNumber, line);
    }
    log.line(QStringLiteral("--Cache file created: ") + cacheFile);

    const QString dataFile = name + QStringLiteral(".dat");
    // The data file receives the two drawing sizes, which saveDrawing bounded to int32, the
    // records in keypad order, and the layout merged so far.
    if (ErrorResult r =
            WriteLibraryDataFile(JoinPath(o.LibrariesFolder, dataFile), int32_t(keypadBytes),
                                 int32_t(cacheBytes), records, layout);
        !r.ok()) {
        const QString text = QStringLiteral("Data File Error: ") + r.ErrorText;
        refuse(QStringLiteral("-->>Data file <ERROR>: ") + text);
        return ErrorResult::failure(r.ErrorNumber, text);
    }
    log.line(QStringLiteral("--Data file created: ") + dataFile);
    log.line(QStringLiteral("--Total symbols added: ") + QString::number(counted.size()));
    // Counts item types whose three files were staged. A later failed move can still drop them.
    ++report.LibraryCount;
    return ErrorResult::success();
}

// The (main, sub) pair of a library file's name; false for a name that is not a library's.
bool libraryPair(QString name, int32_t &main, int32_t &sub)
{
    // For example, "x_cache.vdf" loses its 10-character suffix and becomes "x.vdf", which parses
    // like its keypad's library name. The item type is read and discarded.
    int32_t itemType = 0;
    // A library's cache drawing carries its library's name before "_cache.vdf".
    if (name.endsWith(QStringLiteral("_cache.vdf"), Qt::CaseInsensitive))
        name = name.chopped(10) + QStringLiteral(".vdf");
    return GETCATEGORIESFROMLIBRARYNAME(name, main, sub, itemType) == 0;
}

// The library files of the folder (every pair, or one (main, sub) pair when given): only names
// that parse as library names, with the extensions libraries have.
QStringList libraryFiles(const QString &folder, int32_t main = -1, int32_t sub = -1)
{
    // A negative main means every pair. Sub is compared only when main is given.
    QStringList files;
    QStringList found;
    cFileIO().GetFolderContents(folder, QStringLiteral("*.dat,*.vdf"), 0, files, 0);
    for (int i = 1; i < files.size(); ++i) {
        int32_t m = 0, s = 0;
        if (!libraryPair(files.at(i), m, s))
            continue;
        if (main >= 0 && (m != main || s != sub))
            continue;
        found.append(files.at(i));
    }
    return found;
}

ErrorResult deleteLibraryFiles(const QString &folder, int32_t main = -1, int32_t sub = -1)
{
    // Stops at the first file that cannot be deleted, leaving the rest in place.
    for (const QString &file : libraryFiles(folder, main, sub)) {
        if (ErrorResult r = DeleteFileProcedure(JoinPath(folder, file)); !r.ok())
            return r;
    }
    return ErrorResult::success();
}

const QString StagingPrefix = QStringLiteral(".library-build-");

// Build folders a killed build left behind.
void removeStaleStagingFolders(const QString &libraries)
{
    // The leading dot may hide these folders, so Hidden is needed to list them. The sweep runs
    // before this build makes its own staging folder.
    const QStringList stale = QDir(libraries).entryList(
        {StagingPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : stale)
        QDir(JoinPath(libraries, name)).removeRecursively();
}

// The numbers of every size entry (order, the two values, format class, small limit, custom
// mode) are finite and within the int range; text fields are not looked at.
bool SizeStringNumbersFit(const QString &sizes)
{
    // Only fields from index 4 on are checked, so the 4 header fields are not looked at.
    const QStringList f = sizes.trimmed().split(u',');
    for (qsizetype i = 4; i < f.size(); ++i) {
        // The position within a 9-field group. Positions 1, 4 and 5 hold text; for example, field
        // 13 (position 0) is checked and field 14 (position 1) is skipped.
        const qsizetype k = (i - 4) % 9;
        if (k == 1 || k == 4 || k == 5)
            continue;
        const double v = GETVALUEFROMSTRINGBYPOSITION(f.at(i), 1, Comma);
        if (!std::isfinite(v) || std::fabs(v) > double(INT32_MAX))
            return false;
    }
    return true;
}

} // namespace

ErrorResult ReadSymbolFileInfo(const engine::Block &block, SymbolRecord &record)
{
    // Fields are numbered from 1 in the figure's url. Fields 14 and 15 are not read.
    const engine::Figure *info = findInfoFigure(block, QStringLiteral("INFO#1"));
    if (!info)
        return ErrorResult::badInput(QStringLiteral("The symbol drawing has no INFO#1 figure."));
    const QString url = info->url();
    bool finite = true, fits = true;
    // A non-finite value is still returned; it only clears `finite`, and the record is refused
    // after it has been filled.
    auto number = [&](int n) {
        const double v = GETVALUEFROMSTRINGBYPOSITION(url, n, Comma);
        if (!std::isfinite(v))
            finite = false;
        return v;
    };
    // Whole numbers, view numbers and sizes end up in ints: beyond that range they are refused.
    auto bounded = [&](int n) {
        const double v = number(n);
        if (std::isfinite(v) && std::fabs(v) > double(INT32_MAX))
            fits = false;
        return v;
    };
    // Rounds after the range check, so an out-of-range value is flagged rather than quietly
    // wrapping.
    auto whole = [&](int n) { return RoundToLong(bounded(n)); };
    auto text = [&](int n) { return TrimBlanks(GetDelimitedField(url, n, Comma)); };
    SymbolRecord r;
    r.SymbolVersion = float(number(1));
    r.MainCategory = whole(2);
    r.SubCategory = whole(3);
    r.ItemType = whole(4);
    r.Mode = whole(5);
    r.SortOrder = whole(6);
    r.SymbolName = text(7);
    r.CategoryText = text(8);
    r.Description = text(9);
    r.KeypadScale = float(number(10));
    r.KeypadRotation = whole(11);
    r.InfoField12 = whole(12);
    r.IsDynamic = whole(13);
    r.ViewCount = whole(16);
    r.SizeText = text(17);
    r.Value1Label = text(18);
    r.Value1Minimum = bounded(19);
    r.Value1Maximum = bounded(20);
    r.Value2Label = text(21);
    r.Value2Minimum = bounded(22);
    r.Value2Maximum = bounded(23);
    r.LibraryText = text(24);
    // Shorter texts are padded with spaces to 155 characters; longer texts are kept whole.
    if (r.LibraryText.size() < 155)
        r.LibraryText += QString(155 - r.LibraryText.size(), u' ');
    r.InteractType = 1;
    r.BitNumber = 1;
    r.LastSizeIndex = 0;
    // The size string comes from the figure's tooltip, not from its url.
    r.DimensionSizeString = info->ToolTip();
    // The record is handed back before the checks. readFolder relies on this to compare
    // categories, even for invalid records.
    record = r;
    // A record cut short would give zeros and blanks for what it lacks.
    const int32_t fields = CountDelimitedFields(url, Comma);
    if (fields < 24)
        return ErrorResult::invalidData(
            QStringLiteral("INFO#1 holds %1 of its 24 fields").arg(fields));
    // The float fields are checked again after conversion, as well as the flag.
    if (!finite || !std::isfinite(r.SymbolVersion) || !std::isfinite(r.KeypadScale))
        return ErrorResult::invalidData(QStringLiteral("a number is not finite"));
    if (!fits || !SizeStringNumbersFit(r.DimensionSizeString))
        return ErrorResult::invalidData(QStringLiteral("a number is out of range"));
    return ErrorResult::success();
}

bool ReadSymbolLayoutInfo(const engine::Block &block, LibraryLayout &layout)
{
    const engine::Figure *info = findInfoFigure(block, QStringLiteral("INFO#2"));
    // Returns true whenever an INFO#2 figure exists, whatever ReadKeypadLayoutFields finds in its
    // tooltip.
    if (!info)
        return false;
    const QString tip = info->ToolTip();
    ReadKeypadLayoutFields(tip, layout);
    return true;
}

QString SymbolRecordFault(const SymbolRecord &r, QString *detail)
{
    const QString name = r.SymbolName;
    // The checks run in this order: naming, length over 50, an item type of 0 or less, then
    // encoding. Control characters below code 32 count as a naming fault. Only an encoding failure
    // fills `detail`, and an empty result means no fault.
    if (name.trimmed().isEmpty() || isDotsOnly(name) ||
        STRINGCONTAINSCHARACTERS(name, GETSYMBOLNAMEINVALIDCHARACTERS()) ||
        std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 32; }))
        return QStringLiteral("-->>Symbol naming convention <ERROR>: ");
    if (name.size() > 50)
        return QStringLiteral("-->>Symbol name length too long <ERROR>: ");
    if (r.ItemType <= 0)
        return QStringLiteral("-->>Symbol item type <ERROR>: ");
    QByteArray bytes;
    if (ErrorResult e = EncodeSymbolRecord(r, bytes); !e.ok()) {
        if (detail)
            *detail = e.ErrorText;
        return QStringLiteral("-->>Symbol information <ERROR>: ");
    }
    return {};
}

void SetRebuildLibrariesFlag(int32_t value)
{
    // Stored in both the registry and the in-memory settings, so the flag survives the program's
    // end.
    WriteRegistryValue(QStringLiteral("Settings"), QStringLiteral("Rebuild Libraries Flag"),
                       QString::number(value));
    Settings().RebuildLibrariesFlag = value;
}

LibraryBuildOptions ProgramLibraryBuildOptions()
{
    const GlobalValues &g = Globals();
    LibraryBuildOptions o;
    o.SymbolsFolder = g.SymbolsFolder;
    o.LibrariesFolder = g.LibrariesFolder;
    o.LogPath = LibraryBuildLogPath();
    // Only a project scale of 1 gives measurement system 1; every other scale gives 0.
    o.MeasurementSystem = CurrentProjectInfo().MEASUREMENTSCALE == 1 ? 1 : 0;
    // A side above 1 keeps side - 1 positive in insertInCell; any other sub-cell size falls back
    // to 10.
    o.CellSide = MainLibraryLayout().SubCellSize > 1 ? MainLibraryLayout().SubCellSize : 10.0;
    o.Folders = g.LibraryBuildFolders;
    return o;
}

LibraryBuildReport BuildSymbolLibraryFiles(const LibraryBuildOptions &o)
{
    LibraryBuildReport report;
    // The builder writes into a build folder inside the libraries folder; only what was built
    // whole replaces the libraries there, so a failed build (a full disk, a bad drawing) leaves
    // the old libraries as they were.
    LibraryBuildOptions staged = o;
    LibraryBuilder b(staged, report);
    if (o.ShowProgress)
        o.ShowProgress(QStringLiteral("Reading Symbol Information..."), 0);

    // Every drawing is read before anything is deleted: no symbols, nothing deleted.
    std::vector<FolderSource> folders;
    // Main runs from 1 and sub from 0, and the folder table is indexed [sub][main].
    for (int32_t main = 1; main < LibraryBuildMainCategories; ++main) {
        for (int32_t sub = 0; sub < LibraryBuildSubCategories; ++sub) {
            const QString entry = o.Folders[size_t(sub)][size_t(main)].trimmed();
            if (entry.isEmpty())
                continue;
            FolderSource f;
            f.Main = main;
            f.Sub = sub;
            f.Entry = entry;
            f.Path = JoinPath(o.SymbolsFolder, entry);
            // A folder that does not exist is skipped without a log line. Its pair is then not
            // kept, so the final sweep removes that pair's libraries.
            if (!IsFolder(f.Path))
                continue;
            b.readFolder(f);
            folders.push_back(std::move(f));
        }
    }

    const QString libraries = o.LibrariesFolder.trimmed();
    ErrorResult worst;
    std::unique_ptr<QTemporaryDir> staging;
    // Without symbols, nothing is created or deleted, and the error summary below is still logged.
    if (report.SymbolCount == 0) {
        worst = ErrorResult::badInput(QStringLiteral("No symbols were found."));
    } else if (libraries.isEmpty() || !QDir::isAbsolutePath(libraries) ||
               QDir(libraries).isRoot()) {
        worst = ErrorResult::badInput(
            QStringLiteral("Unable to delete existing library file. The libraries folder \"%1\" "
                           "is not a folder of its own.")
                .arg(libraries));
    } else if (ErrorResult r = CreateFolderIfMissing(libraries); !r.ok()) {
        worst = ErrorResult::failure(r.ErrorNumber,
                                     QStringLiteral("Unable to create the necessary folders."));
    } else {
        removeStaleStagingFolders(libraries);
        // QTemporaryDir fills in the XXXXXX and removes the folder, with any files that were not
        // moved, when `staging` is destroyed on return.
        staging = std::make_unique<QTemporaryDir>(JoinPath(libraries, StagingPrefix) +
                                                  QStringLiteral("XXXXXX"));
        if (!staging->isValid()) {
            worst = ErrorResult::failure(
                -1, QStringLiteral("Unable to create the necessary folders. ") +
                        staging->errorString());
            staging.reset();
        }
    }
    if (staging) {
        staged.LibrariesFolder = staging->path();
        if (o.ShowProgress)
            o.ShowProgress(QStringLiteral("Building Symbol Libraries..."),
                           100.0 / (2.0 * report.SymbolCount));
        b.log.line(QStringLiteral("----- Sub Library Build Start -----"));
        b.log.line(QStringLiteral("Libraries path: ") + libraries);
        // Each failure is logged and listed, but only the first one becomes the result's error.
        const auto folderFailed = [&](const FolderSource &f, const ErrorResult &r) {
            const QString line = QStringLiteral("-->>Folder <ERROR>: ") + f.Entry +
                                 QStringLiteral(", ") + r.ErrorText;
            b.refuse(line);
            if (worst.ok())
                worst = ErrorResult::failure(r.ErrorNumber,
                                             f.Entry + QStringLiteral(": ") + r.ErrorText);
        };
        // Pairs whose build failed keep the libraries they had.
        QSet<QString> kept;
        // For example, (3, 0) gives "3_0".
        const auto pairName = [](int32_t main, int32_t sub) -> QString {
            return QString::number(main) + QLatin1Char('_') + QString::number(sub);
        };
        for (FolderSource &f : folders) {
            b.log.line(QStringLiteral("Building: ") + f.Entry);
            // A folder that fails keeps its pair's old libraries, untouched.
            if (ErrorResult r = b.buildFolder(f); !r.ok()) {
                kept.insert(pairName(f.Main, f.Sub));
                folderFailed(f, r);
            }
        }
        // The pairs built whole replace theirs, file by file in one step each; then the old
        // library files nothing replaced go.
        QSet<QString> written;
        for (const FolderSource &f : folders) {
            if (kept.contains(pairName(f.Main, f.Sub)))
                continue;
            for (const QString &file : libraryFiles(staging->path(), f.Main, f.Sub)) {
                ErrorResult r =
                    ReplaceFile(JoinPath(staging->path(), file), JoinPath(libraries, file));
                if (r.ok()) {
                    written.insert(file);
                    continue;
                }
                // The pair's libraries would not match one another: none of them stays.
                deleteLibraryFiles(libraries, f.Main, f.Sub);
                folderFailed(f, ErrorResult::failure(
                                    r.ErrorNumber, QStringLiteral("Unable to move library file ") +
                                                       file + QStringLiteral(": ") + r.ErrorText));
                break;
            }
        }
        // Deletes every library file that was not just moved in and whose pair is not kept. This
        // removes the files of pairs with no folder, no symbols, or an item type that no longer
        // has symbols.
        for (const QString &file : libraryFiles(libraries)) {
            int32_t m = 0, s = 0;
            libraryPair(file, m, s);
            if (written.contains(file) || kept.contains(pairName(m, s)))
                continue;
            if (ErrorResult r = DeleteFileProcedure(JoinPath(libraries, file));
                !r.ok() && worst.ok())
                worst = ErrorResult::failure(
                    r.ErrorNumber, QStringLiteral("Unable to delete existing library file."));
        }
    }
    // The summary is logged on every path, including when nothing was built.
    b.log.line(QStringLiteral("----- Sub Library Build End -----"));
    b.log.line(QString());
    b.log.line(QStringLiteral("----- Sub Library Error Summary -----"));
    b.log.line(QStringLiteral("--Sub Library Total Errors: ") +
               QString::number(report.Errors.size()));
    for (const QString &e : report.Errors)
        b.log.line(e);
    b.log.line(QStringLiteral("----- Sub Library Error Summary End -----"));
    // Refused symbols alone make the result invalidData with empty text, so any refusal makes the
    // result not ok.
    if (worst.ok() && !report.Errors.isEmpty())
        worst = ErrorResult::invalidData(QString());
    report.Result = worst;
    return report;
}

ErrorResult BuildSymbolLibraries()
{
    // A build that dies half-way (killed, disk full) leaves fewer libraries than before: the
    // flag stays set until a build ends with result 0, so the next start builds them again.
    SetRebuildLibrariesFlag(1);
    MainWindowInterface *window = CurrentMainWindow();
    // With no main window, the window is taken as enabled. Its earlier state is restored at the
    // end.
    const bool wasEnabled = window ? window->WindowEnabled() : true;
    SetMainWindowEnabled(false);
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    LibraryBuildOptions o = ProgramLibraryBuildOptions();
    // processEvents lets the application repaint while the window is disabled. The build calls it
    // between drawings and symbols.
    o.ShowProgress = [](const QString &caption, double step) { ShowProgressBar(caption, step); };
    o.StepProgress = [] { StepProgressBar(true); };
    o.LetEventsRun = [] { QCoreApplication::processEvents(); };
    const LibraryBuildReport report = BuildSymbolLibraryFiles(o);
    HideProgressBar();
    QGuiApplication::restoreOverrideCursor();
    SetMainWindowEnabled(wasEnabled);
    return report.Result;
}
