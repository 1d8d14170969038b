// The main library keypad as loaded: its view state (`MainLibraryView`), its cells
// (`MainLibrarySymbols`, counted from 1; entry 0 holds no cell), the layout it carries, and
// the load of a keypad drawing into a document. Showing and arranging the cells is the panel's.
#pragma once

#include "libraries/libraryfiles.h"
#include "platform/errorresult.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace engine {
class Document;
class InsertFigure;
class TextFigure;
} // namespace engine

struct LibrarySymbolCell
{
    int32_t ItemType = 0;    // item type of the sub library the cell stands for
    int32_t Position = 0;    // display position from 1; 0 = not shown
    QString InsertHandle{};  // the cell's block insert in the keypad document
    QString CaptionHandle{}; // the caption text that follows it
    double InsertX = 0.0;
    double InsertY = 0.0;
    double CaptionX = 0.0;
    double CaptionY = 0.0;
};

// The state of a library view: the main keypad's, and the open pop-up's sub library.
struct LibraryViewState
{
    int32_t MainCategory = 0;
    int32_t SubCategory = 0;
    int32_t ItemType = 0;
    int32_t LastHoveredSymbol = 0;
    QString SubLibraryName;
    int32_t KeypadDrawingLength = 0;
    int32_t CacheDrawingLength = 0;
    int32_t HighlightedSymbol = 0;
    int32_t HoveredSymbol = 0;
    int32_t SymbolCount = 0;
    QString KeypadLibraryName;
    int32_t HoveredPosition = 0;
    int32_t HighlightedPosition = 0;
    int32_t HighlightedCell = 0;
    int32_t ShownCells = 0;
    int32_t HoveredItemType = 0;
    int32_t HoveredIndex = 0;
    QString HoveredDescription;
    QString OrderString; // item-type characters: never trimmed (tab, line feed, blank are types)
    int32_t ScrollPosition = 0;
    QString Text;
    int32_t VisibleRows = 0;
};

LibraryViewState &MainLibraryView();
std::vector<LibrarySymbolCell> &MainLibrarySymbols();
// One empty cell: the keypad's start-up state.
void InitializeMainLibrarySymbols();

// The layout kept in the `url` of the keypad drawing's first figure: MainCellSize,
// MainSymbolScale, CaptionTextHeight, CellsBottom and CaptionY from its fields 4 to 8, with
// SubCellSize 10, ExtraValue 6 and PopupOffsetPixels 40.
LibraryLayout ReadMainLibraryLayout(const engine::Document &keypad);

// Opens the keypad drawing of (main, sub) from the folder into `keypad`, sets the view's
// category, library name and empty order string, MainLibraryLayout, and one cell per insert
// (item type from its Label field 3, the insert and the caption that follows it, both hidden
// until the panel arranges them). -1 with the drawing's error text when it cannot be opened;
// -2 when an insert has no caption after it (the text names file and fault; no cells then).
ErrorResult LoadMainLibrary(engine::Document &keypad, const QString &folder, int32_t mainCategory,
                            int32_t subCategory);
