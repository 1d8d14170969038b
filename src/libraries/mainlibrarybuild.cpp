// Building the main keypad drawing from the sub libraries' keypad drawings and data files.
#include "libraries/mainlibrarybuild.h"

#include "canvas/figurerecords.h"
#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/pathroutines.h"
#include "core/textroutines.h"
#include "libraries/libraryfiles.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

// One sub library's chosen symbol taken into the keypad: the symbol index, the (main, sub, item
// type) that name its library and data file, and the block name it got in the keypad, which may
// carry a " #type" suffix.
struct Entry
{
    // The rounded field 1 of the sub library's first figure URL. The data record read for it is
    // Index + 1 and the block is Index + 2; for example, Index 0 uses record 1 and block 2.
    int32_t Index = 0;
    int32_t Main = 0, Sub = 0, ItemType = 0;
    QString BlockName;
};

// Texts that enter a comma record lose the record's separators.
QString labelText(const QString &text)
{
    return RecordSafeText(TrimBlanks(text));
}

// Fifteen significant digits in 'g' form, so a layout value such as 0.2 goes into the URL as "0.2"
// and not with padded decimals.
QString plainNumber(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace

// An empty path makes BuildMainLibrary write no log lines, because its log lambda skips empty
// paths.
QString LibraryBuildLogPath()
{
    // No program folder (a build before start-up set it): no log, rather than one at the root.
    if (Globals().ProgramFilesFolder.trimmed().isEmpty())
        return {};
    return JoinPath(Globals().ProgramFilesFolder, QStringLiteral("Library Build Log.txt"));
}

// Clears `keypad`, takes one symbol from each matching sub library of each pair, and lays them out
// right to left in reverse discovery order, each with a caption. It then stores the merged layout
// in the frame rectangle's URL and replaces the old keypad file. Unreadable sub libraries only add
// to the message; `Result` reflects just the delete and save steps.
MainLibraryBuildResult BuildMainLibrary(engine::Document &keypad, const QString &librariesFolder,
                                        const QString &pairList, const QString &suffix,
                                        int32_t penColor, const QString &logPath)
{
    MainLibraryBuildResult result;
    auto log = [&](const QString &text) {
        if (!logPath.isEmpty())
            WriteActivityLog(LibraryBuildLogSlot, text, logPath, false, 0);
    };
    // A trailing odd element is dropped, and a field that is not a number becomes 0. For example,
    // "3,1,3" yields only the pair (3,1).
    const QStringList parts = pairList.split(u',');
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        pairs.emplace_back(parts.at(i).trimmed().toInt(), parts.at(i + 1).trimmed().toInt());
    // Only the first pair names the keypad and its file; later pairs only contribute sub
    // libraries.
    const QString keypadName =
        pairs.empty() ? QString()
                      : GETLIBRARYNAMEFROMCATEGORIES(pairs[0].first, pairs[0].second, 0);
    if (keypadName.isEmpty()) {
        result.Result = -1;
        result.Title = QStringLiteral("Main Library Creation Error");
        result.Message = QStringLiteral("The following error occurred while creating the main "
                                        "library:\r\n\r\nThe category list \"%1\" names no "
                                        "library.")
                             .arg(pairList);
        return result;
    }

    // Each sub library is opened into this one document in turn. A rename is done here, before
    // copying, so the keypad's copy carries the new name.
    engine::Document scratch;
    // The keypad is cleared only after the name check, so a bad pair list leaves it as it was.
    keypad.New();
    engine::Layer *properties = keypad.Layers().Add(QStringLiteral("Properties"));
    if (properties)
        properties->setFrozen(true);
    keypad.defaults().activeLayer = QStringLiteral("0");
    keypad.defaults().penColor = engine::FigureColor::fromIndex(penColor);

    std::vector<Entry> entries;
    LibraryLayout layout;
    QStringList unreadable;
    for (const auto &[m, s] : pairs) {
        log(QString());
        log(QStringLiteral("----- Main Library Build Start (") +
            GETDESCRIPTIONFORCATEGORYTYPE(m, s) + QStringLiteral(") -----"));
        QStringList files;
        // The folder is listed again for every pair. Entries are read from index 1; entry 0 is
        // never examined.
        cFileIO().GetFolderContents(librariesFolder, QStringLiteral("*_lib.vdf"), 0, files, 0);
        for (int i = 1; i < files.size(); ++i) {
            int32_t fm = 0, fs = 0, t = 0;
            // Only files whose name parses to this pair's main and sub with an item type above 0
            // are kept, which leaves out the keypad's own (main, sub, 0) name.
            if (GETCATEGORIESFROMLIBRARYNAME(files.at(i), fm, fs, t) != 0 || fm != m || fs != s ||
                t <= 0)
                continue;
            log(QStringLiteral("--Loading sub library file: ") + files.at(i));
            // A sub library that fails to open is listed in the user message, with the file error
            // text preferred over the generic one, and the build goes on without it.
            if (ErrorResult r = scratch.Open(JoinPath(librariesFolder, files.at(i))); !r.ok()) {
                log(QStringLiteral("-->>Load <ERROR>"));
                const QString text = GetFileErrorText(scratch.FileErrorCode());
                unreadable.append(files.at(i) + QStringLiteral(": ") +
                                  (text.isEmpty() ? r.ErrorText : text));
                continue;
            }
            log(QStringLiteral("--File loaded successfully"));
            const QString dataPath =
                JoinPath(librariesFolder, GETLIBRARYNAMEFROMCATEGORIES(m, s, t) + ".dat");
            // With no figures the index is 0, so the block at 2 and record 1 are tried.
            const double wanted =
                scratch.Figures().count() > 0
                    ? GETVALUEFROMSTRINGBYPOSITION(scratch.Figures().item(0)->url(), 1,
                                                   QStringLiteral(","))
                    : 0;
            const int32_t r = RoundToLong(wanted);
            log(QStringLiteral("--Extracting last used symbol"));
            // The index must name a symbol of this library, in its drawing and its data file.
            SymbolRecord record;
            // Both the record and the block must exist. The bound on r keeps r + 2 from
            // overflowing, and a negative r gives no block.
            const bool recordRead = ReadLibrarySymbolRecord(dataPath, r + 1, record).ok();
            engine::Block *block =
                r >= 0 && r < INT32_MAX - 2 ? scratch.Blocks().item(r + 2) : nullptr;
            if (!block || block->isReserved() || !recordRead) {
                log(QStringLiteral("-->>Last symbol <ERROR>"));
                continue;
            }
            // Another sub library may have a symbol of the same name: the copy gets its own.
            QString blockName = block->name();
            // For example, a symbol "Door" from item type 4 becomes "Door #4" when the keypad
            // already has a "Door".
            if (keypad.Blocks().FindName(blockName)) {
                blockName = block->name() + QStringLiteral(" #") + QString::number(t);
                scratch.Blocks().Rename(block->name(), blockName);
            }
            engine::Block *copy = keypad.CopyBlockFrom(scratch, blockName);
            if (!copy) {
                log(QStringLiteral("-->>Last symbol <ERROR>"));
                continue;
            }
            // After stripping every layer but "0", an empty copy or one whose box does not reach
            // past 0 to the right and bottom is rejected and removed from the keypad. The negated
            // comparisons also reject NaN extents.
            copy->KeepOnlyLayer(QStringLiteral("0"));
            const QRectF box = copy->GetBoundingBox();
            if (copy->Figures().count() == 0 || !(box.right() > 0) || !(box.bottom() > 0)) {
                log(QStringLiteral("-->>Last used symbol is invalid <ERROR>"));
                keypad.Blocks().Delete(blockName);
                continue;
            }
            // Each accepted sub library's layout record is merged in; a nonzero read result leaves
            // the layout unchanged.
            LibraryLayout next;
            if (ReadLibraryLayoutRecord(dataPath, next) == 0)
                layout = MergeLibraryLayouts(layout, next);
            entries.push_back({r, m, s, t, blockName});
            log(QStringLiteral("--Last used symbol loaded successfully"));
        }
    }

    // A caption height that is not positive falls back to 0.2 drawing units.
    keypad.defaults().textHeight = layout.CaptionTextHeight > 0 ? layout.CaptionTextHeight : 0.2;
    keypad.defaults().horJustify = engine::HorJustify::Center;
    keypad.defaults().textStyle = QStringLiteral("STANDARD");
    const double c = layout.MainCellSize;
    // The frame covering every cell, c wide per entry and c + CellsBottom high. Its URL later
    // holds the layout, and its width is cut back to the cells actually placed.
    auto rect = std::make_unique<engine::RectFigure>();
    rect->setInsertionPoint(QPointF(0, 0));
    rect->setWidth(double(entries.size()) * c);
    rect->setHeight(c + layout.CellsBottom);
    rect->setLayerName(QStringLiteral("0"));
    rect->setPenColor(engine::FigureColor::fromIndex(penColor));
    engine::Figure *layoutRect = keypad.AddFigure(std::move(rect));

    double x = 0;
    int32_t added = 0;
    // Walking the entries backwards puts the last one found at x = 0, with each later cell c
    // further right.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const engine::Block *block = keypad.Blocks().FindName(it->BlockName);
        const QRectF box = block ? block->GetBoundingBox() : QRectF();
        // A cell size of 1 or less would give a fit of 0 or below, and a zero-size box cannot be
        // scaled. These blocks, and missing ones, are deleted and take no cell.
        if (!block || !(c > 1) || !(std::max(box.width(), box.height()) > 0)) {
            keypad.Blocks().Delete(it->BlockName);
            continue;
        }
        // The longer side is fitted to c - 1. For example, c = 12 and a 22 × 11 box give 0.5; with
        // MainSymbolScale 0.8 the scale is 0.4.
        const double fitted = (c - 1) / std::max(box.width(), box.height());
        const double scale = (layout.MainSymbolScale > 0 ? layout.MainSymbolScale : 1) * fitted;
        engine::InsertFigure *insert = keypad.AddBlockReference(
            it->BlockName, QPointF(x, layout.CellsBottom), scale, scale, 0);
        if (!insert) {
            keypad.Blocks().Delete(it->BlockName);
            continue;
        }
        // The insert is shifted by the gap between its placed box centre and the cell centre. For
        // example, x = 24 and c = 12 put the box centre at (30, CellsBottom + 6).
        const QRectF placed = insert->GetBoundingBox();
        const QPointF centre(x + c / 2, layout.CellsBottom + c / 2);
        insert->setInsertionPoint(insert->InsertionPoint() + (centre - placed.center()));
        SymbolRecord record;
        const QString dataPath =
            JoinPath(librariesFolder,
                     GETLIBRARYNAMEFROMCATEGORIES(it->Main, it->Sub, it->ItemType) + ".dat");
        // This record read succeeded when the entry was taken; its description goes into the label
        // and its category text into the caption.
        ReadLibrarySymbolRecord(dataPath, it->Index + 1, record); // read when taken
        // Label "main,sub,type,index,description". LoadMainLibrary takes the item type from field
        // 3, and labelText keeps the description from adding fields.
        insert->setLabel(QStringLiteral("%1,%2,%3,%4,")
                             .arg(it->Main)
                             .arg(it->Sub)
                             .arg(it->ItemType)
                             .arg(it->Index) +
                         labelText(record.Description));
        auto caption = std::make_unique<engine::TextFigure>();
        caption->setTextString(TrimBlanks(record.CategoryText));
        caption->setHeight(keypad.defaults().textHeight);
        caption->setHorJustify(engine::HorJustify::Center);
        caption->setInsertionPoint(QPointF(x + c / 2, layout.CaptionY));
        caption->setPenColor(engine::FigureColor::fromIndex(penColor));
        keypad.AddFigure(std::move(caption));
        x += c;
        ++added;
    }
    // Eight comma fields in this order. ReadMainLibraryLayout reads fields 4 to 8 back:
    // MainCellSize through CaptionY.
    layoutRect->setUrl(
        QStringList{plainNumber(layout.SubCellSize), QString::number(layout.ExtraValue),
                    QString::number(layout.PopupOffsetPixels), QString::number(layout.MainCellSize),
                    plainNumber(layout.MainSymbolScale), plainNumber(layout.CaptionTextHeight),
                    plainNumber(layout.CellsBottom), plainNumber(layout.CaptionY)}
            .join(u','));
    // Entries skipped in the placing loop take no cell, so the frame shrinks to the placed count.
    if (auto *r = engine::figure_cast<engine::RectFigure>(layoutRect))
        r->setWidth(double(added) * c);
    result.SymbolsAdded = added;

    // Sub library errors leave Result at 0. This message is replaced below if the keypad file
    // cannot be deleted or saved.
    if (!unreadable.isEmpty()) {
        result.Title = QStringLiteral("Error Reading Library");
        result.Message =
            QStringLiteral("The following error occured while trying to open the sub-library: ") +
            unreadable.join(QStringLiteral("\r\n")) +
            QStringLiteral("\r\n\r\nIf the error message does not indicate that it is possibly in "
                           "use and locked by another user, then you may need to rebuild the "
                           "libraries to correct the problem.");
    }
    const QString file = keypadName + suffix;
    const QString path = JoinPath(librariesFolder, file);
    QString reason; // the system's, when a file could not be deleted or saved
    // The old keypad file must go first; if it cannot be deleted, nothing is saved and Result is
    // -5.
    if (const ErrorResult deleted = DeleteFileProcedure(path); !deleted.ok()) {
        result.Result = -5;
        reason = deleted.ErrorText;
    } else {
        log(QString());
        log(QStringLiteral("--Total symbols added: ") + QString::number(added));
        log(QStringLiteral("--Creating main library file: ") + file);
        if (const ErrorResult saved = keypad.Save(path, 307); saved.ok()) {
            log(QStringLiteral("--File created successfully"));
        } else {
            log(QStringLiteral("-->>File creation <ERROR>"));
            result.Result = -2;
            reason = saved.ErrorText;
        }
    }
    // Result -5 or -2 picks the delete or save wording, and the system's reason is appended when
    // one was given.
    if (result.Result != 0) {
        result.Title = QStringLiteral("Main Library Creation Error");
        result.Message = QStringLiteral("The following error occurred while creating the main "
                                        "library:\r\n\r\n") +
                         (result.Result == -5 ? QStringLiteral("The old keypad file \"%1\" could "
                                                               "not be deleted.")
                                              : QStringLiteral("The keypad file \"%1\" could not "
                                                               "be saved."))
                             .arg(path) +
                         (reason.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + reason);
    }
    return result;
}
