// Building the symbol libraries from the symbol drawings: for every symbols folder and item
// type a keypad drawing, a cache drawing and a data file, with the library build log.
#pragma once

#include "core/globals.h"
#include "libraries/libraryfiles.h"
#include "platform/errorresult.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

namespace engine {
class Block;
}

using LibraryFolderTable =
    std::array<std::array<QString, LibraryBuildMainCategories>, LibraryBuildSubCategories>;

// Everything one build needs; the program fills it from its folders and the open project,
// the data generator from its output tree.
struct LibraryBuildOptions
{
    QString SymbolsFolder;
    QString LibrariesFolder;       // must be an absolute path
    QString LogPath;               // "Library Build Log.txt"; lines are appended
    int32_t MeasurementSystem = 0; // the size list of dynamic symbols: 0 US, 1 metric
    double CellSide = 10.0;
    LibraryFolderTable Folders; // [sub][main], relative to SymbolsFolder; blank = none
    // Progress: shown once with a caption and the step of each advance, then advanced.
    std::function<void(const QString &caption, double step)> ShowProgress;
    std::function<void()> StepProgress;
    std::function<void()> LetEventsRun;
};

struct LibraryBuildReport
{
    // 0; -1 "No symbols were found."; -2 symbols refused or files not written (listed);
    // otherwise the first failure: a deletion, or a folder whose libraries could not be built
    // (it keeps the ones it had) or moved into place (it has none).
    ErrorResult Result;
    QStringList Errors;       // the error summary's lines
    int32_t SymbolCount = 0;  // symbols found in the folders
    int32_t LibraryCount = 0; // sub libraries written
};

// The options of the program's own rebuild: the folders of Globals(), the build log in the
// program-files folder and the open project's measurement system.
LibraryBuildOptions ProgramLibraryBuildOptions();

// The build itself, needing no window: the program and the data generator run it.
LibraryBuildReport BuildSymbolLibraryFiles(const LibraryBuildOptions &options);
// The program's rebuild: the window disabled and the progress bar shown while it runs.
ErrorResult BuildSymbolLibraries();

// Fills a record from the block's "INFO#1" figure (layer "PROPERTIES", letter case ignored):
// -1 when the block has none; -2 when it holds fewer than 24 fields or a number of it is not
// finite (the record is filled all the same). InteractType and
// BitNumber are 1, LastSizeIndex 0, DimensionSizeString its ToolTip.
ErrorResult ReadSymbolFileInfo(const engine::Block &block, SymbolRecord &record);
// Fields MainCellSize to MainSymbolScale from the block's "INFO#2" ToolTip; false (the layout
// unchanged) when it has none.
bool ReadSymbolLayoutInfo(const engine::Block &block, LibraryLayout &layout);
// Why a symbol cannot go into a library, as the build log's line starts ("" when it can): a
// blank, dots-only, too long or refused name, item type 0, a text too long for its field or
// not storable, a number that is not finite.
QString SymbolRecordFault(const SymbolRecord &record, QString *detail = nullptr);

// Writes the value to "Rebuild Libraries Flag" of section "Settings" and keeps it in Settings().
void SetRebuildLibrariesFlag(int32_t value);
