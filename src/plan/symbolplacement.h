// Placing library symbols: the symbol chosen in a library pop-up becomes a cursor that follows
// the mouse over the plan (an overlay item, never part of the drawing), and every left click
// places one copy of it as an ordinary block reference, one undo step each.
#pragma once

#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>

namespace engine {
class Document;
class InsertFigure;
} // namespace engine

// The symbol being placed (filled when a size is chosen in a library pop-up) and its cursor.
struct SymbolPlacementState
{
    QString LibraryName;         // the library whose ".dat" and "_cache.vdf" hold the symbol
    int32_t MainCategory = 0;    // 1 for floor-plan symbols
    int32_t SubCategory = 0;     // 0: the choice starts a drawing tool, no symbol
    int32_t ItemType = 0;        // 254 = wire
    int32_t SubItemType = 0;     // the record's Mode, or the tool code when SubCategory is 0
    QString BlockName;           // the record's SymbolName: its block in the cache drawing
    QString Description;         // trimmed; caption of the custom-size dialog
    int32_t IsDynamic = 0;       // 1: any size, one block per size
    int32_t BitNumber = 0;       //
    float InteractType = 0;      //
    int32_t SubLibraryIndex = 0; // keypad cell of the chosen symbol; 0 when nothing is placed
    double FirstValue = 0;       // sizes of a dynamic symbol (0 for a fixed one)
    double SecondValue = 0;      //
    bool Placing = false;        // a symbol is being placed
    bool CursorCreated = false;  // the cursor insert exists
    QString LibraryText;         // trimmed (the wire tools read it)
    bool CursorDrawn = false;    // the cursor is shown on the canvas
    int32_t SizeSwap = 0;        // the drag-size tool exchanges the two sizes when not 0
    int32_t ToolInteractType = 0;
    QString DimensionSizeString, SizeText, Value1Label, Value2Label;
    double Value1Minimum = 0, Value1Maximum = 0, Value2Minimum = 0, Value2Maximum = 0;
    // The rest of the library record that the placed symbols' Label carries.
    float SymbolVersion = 0;
    QString CategoryText; // trimmed
};
SymbolPlacementState &CurrentSymbolPlacement();

// The cursor insert (nullptr when there is none). It lives in a document of its own, so the
// project's figures, blocks, modified flag and undo history never see it.
engine::InsertFigure *SymbolCursor();

// Routines of other parts that placement needs; an empty slot does nothing (tests fill them,
// the composition root the real routines).
struct SymbolPlacementSlots
{
    // Writes Label fields 15, 19 and 20 of the cursor (the default inventory of the kind).
    std::function<void(engine::InsertFigure *cursor)> AttachDefaultInventory;
    // The pen size of symbols for a new insert.
    std::function<void(engine::InsertFigure *insert)> ApplySymbolPenSize;
};
SymbolPlacementSlots &SymbolPlacementSeam();

// Stand-ins a test or the data generator may put in place of the program's own message box
// and of the main window's chosen tree node (the trimmed text a new symbol's record names).
struct SymbolPlacementOverrides
{
    std::function<QString()> SelectedTreeNodeText;
    // Shows a message (by default ShowMessage); returns the button's code.
    std::function<int32_t(const QString &prompt, int32_t flags, const QString &title)> Message;
};
SymbolPlacementOverrides &SymbolPlacementOverride();

// Makes the cursor of `state` (CurrentSymbolPlacement()) with the lower left corner of its
// box at (x, y); pen colour index, rotation in degrees and scale percent (0 or less: no
// scaling) come from the sub category's defaults. Nothing when not placing or when the cursor
// exists already.
void BeginSymbolPlacement(SymbolPlacementState &state, double x, double y, int32_t penColor,
                          double rotation, double scalePercent);

// Makes sure the symbol's block exists in `target` (sized for a dynamic symbol); with
// `asCursor` it also makes the cursor block and insert in the cursor's own document. 0 on
// success, -1 when the library's cache drawing cannot be read (after the message).
int32_t CreateSymbolFromLibrary(engine::Document &target, const QString &libraryName,
                                const QString &blockName, double x, double y, bool asCursor,
                                double firstValue, double secondValue, double rotation,
                                double scalePercent);

// Takes the cursor and crosshair off the canvas; unless `eraseOnly`, turns the cursor to a
// nearby wall, moves its lower left corner to the mouse point and shows both again.
void MoveNewSymbol(bool eraseOnly);
// The same with the point given (the canvas's move handler passes the event's point).
void MoveNewSymbolTo(const QPointF &point);

// Places one copy of the cursor at the click; `treeNodeName` is the selected node's text (the
// circuit of circuit symbols). One undo step "Add <description>".
void AddNewSymbol(double x, double y, const QString &treeNodeName);

// Sets the cursor's rotation (degrees) and keeps the lower left corner of its box at the
// crosshair; Label field 9 takes the angle in radians.
void RotatePendingSymbol(double angle);
// One turn of the cursor by the key step (the R key, the rotate buttons): from the cursor's
// angle to the next multiple of the step. The new angle becomes the sub category's start
// angle. Returns the new angle in degrees.
double RotateSymbolCursor(double step);

// Drops the cursor (insert and block) and clears the placement flags.
void RemoveSymbolCursor();
// Forgets that the cursor and crosshair are shown (after a full redraw).
void ClearSymbolCursorFlags();

// Whether a symbol placement is under way (a cursor follows the mouse).
bool SymbolPlacementUnderWay();

// Label fields 1-3 are 1, 1, 2 (window) or 1, 1, 3 (door).
bool IsWindowSymbol(const QString &label);
bool IsDoorSymbol(const QString &label);

// Position (from 0) of the block named `name` (ignoring case); 0 when absent.
int32_t FindBlockIndexByName(const engine::Document &doc, const QString &name);
// The same from the third block on (a cache drawing's block p belongs to record p - 1).
int32_t FindLibraryBlockIndex(const engine::Document &doc, const QString &name);
