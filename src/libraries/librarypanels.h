// The library panels of the main window: the main keypad, its sub-library pop-up and sizes
// list, the Graphic Objects and Smart Blocks tile panels, and the organizer boxes. The free
// routines act on the panels that the main window hosts (InstallLibraryPanels) and do nothing
// harmful before that.
#pragma once

#include "libraries/libraryfiles.h"
#include "libraries/organizers.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>

struct SymbolPlacementState;

class QWidget;
class frmCustomSymbolSize;

// Counts the open pop-up's symbols as none and empties its records.
void ClearSubLibrarySymbols();
// Empties the keypad: no cells, the view's fields cleared (drawing lengths and scroll position
// kept), the strip and its scroll buttons hidden.
void ClearMainLibrary();
// Refills organizer box `sub` (1 to 5, the floor-plan sub categories; 0 the circuit dialog's)
// and its code list from the organizer file, for main category `main`.
void LoadLibraryOrganizerList(int32_t mainCategory, int32_t subCategory);

// The organizers of (main, sub) from the file at `path` as rows: in name order for a combo
// (`sorted`), in file order otherwise; `list` is cleared and receives each code string, the
// row carrying its id. A failure keeps the rows read so far.
ErrorResult LoadLibraryOrganizerRows(const QString &path, int32_t mainCategory, int32_t subCategory,
                                     bool sorted, QList<OrganizerRow> &rows, IdTextList &list);

// Empties the six organizer code lists (OrganizerLists).
void ClearOrganizerLists();
void SetMainLibraryColors();
void SetSubLibraryColors();

// The second window's tab: 0 properties, 1 Graphic Objects, 2 Smart Blocks; a library panel
// is filled the first time its tab is chosen.
void ShowLibraryPanelTab(int32_t tab);
// Loads the keypad of (main, sub), rebuilding it once when it cannot be loaded; every cell
// stays hidden until ArrangeMainLibraryKeypad. A project locked against editing shows none.
void ShowMainLibrary(int32_t mainCategory, int32_t subCategory);
// Shows the cells named by the order string (one item-type character each) in its order and
// puts the strip at `position` (0: just right of the left scroll button when it scrolls).
void ArrangeMainLibraryKeypad(const QString &order, int32_t position);
// Stops the keypad's timers and closes its highlight, pop-up and sizes list.
void CloseLibraryPopups();
void HideSubLibraryPopup();
void HideSymbolSizesList();
void ClearMainLibraryHighlight(int32_t penColor);

// Starts symbol `symbol` (from 1) of the library whose data file is `dataPath` at size entry
// `entry`, or at the entry whose caption equals `caption` when that is not empty.
void InsertSubLibrarySymbol(const QString &dataPath, int32_t symbol, int32_t entry,
                            const QString &caption);

// The main window's three panels: the keypad strip under the canvas, and the two tile panels
// of the second window. Called once by the main window; null parents are skipped.
void InstallLibraryPanels(QWidget *keypadPanel, QWidget *graphicObjectsPanel,
                          QWidget *smartBlocksPanel);

// What a library symbol start hands to the symbol placement (or to a drawing tool): the
// placement fields InsertSubLibrarySymbol fills.
struct LibrarySymbolStart
{
    QString LibraryName;
    int32_t MainCategory = 0;
    int32_t SubCategory = 0; // 0: a drawing tool starts (ToolCode)
    int32_t ItemType = 0;
    int32_t SubItemType = 0;
    QString BlockName;
    QString Description;
    int32_t IsDynamic = 0;
    int32_t BitNumber = 0;
    double InteractType = 0;
    int32_t SubLibraryIndex = 0;
    double FirstSize = 0;
    double SecondSize = 0;
    bool Placing = false;
    int32_t SizeSwap = 0;
    QString DimensionSizeString, SizeText, Value1Label, Value2Label;
    double Value1Minimum = 0, Value1Maximum = 0, Value2Minimum = 0, Value2Maximum = 0;
    int32_t ToolCode = 0;
    int32_t ToolInteractType = 0;
    QString LibraryText;
    float SymbolVersion = 0; // the record's, for the placed symbol's Label
    QString CategoryText;    // trimmed
};
// The last start made (for the placement until it takes the record itself).
LibrarySymbolStart &LastLibrarySymbolStart();
// The start of symbol `subLibraryIndex` of a sub library from its record (what every kind of
// start shares; the caller adds sizes, mode and tool).
LibrarySymbolStart LibrarySymbolStartFromRecord(const SymbolRecord &record,
                                                const QString &libraryName, int32_t mainCategory,
                                                int32_t subCategory, int32_t itemType,
                                                int32_t subLibraryIndex);
// The placement fields of a library start.
void CopyStartToPlacement(const LibrarySymbolStart &start, SymbolPlacementState &p);
// Asks for a dynamic symbol's custom size with the size dialog ("Custom <description> Size"),
// offering `first` and `second`; neither a pointer move nor a key reaches the canvas meanwhile.
// False on Cancel; a value the user left as it was keeps the one offered.
bool AskCustomSymbolSize(const LibrarySymbolStart &symbol, double &first, double &second);
// The custom size last chosen for a kind of dynamic symbol (sub category, item type, mode) in
// the symbol size file, and storing it there; false when there is none.
bool ReadRememberedSymbolSize(int32_t sub, int32_t itemType, int32_t mode, double &first,
                              double &second);
void WriteRememberedSymbolSize(int32_t sub, int32_t itemType, int32_t mode, double first,
                               double second);
// The symbol cursor of a placement start at the canvas's cursor point, with the insert
// defaults of its sub category.
void BeginLibrarySymbolPlacement(const LibrarySymbolStart &start);
// The drag-size tool's own copy of the symbol it measures, taken when a library starts the
// tool: a later start cannot change what the measured size places.
LibrarySymbolStart &DragSizeSymbol();
// The drag-size tool measured `length` from `start`: the custom size dialog offers it as the
// first size, the remembered second size beside it; the sizes chosen are remembered for the
// kind and the symbol's cursor starts at the first drag point. Cancel places nothing and
// remembers nothing.
void PlaceMeasuredSymbol(const QPointF &start, double length);

// The chosen node of the project tree as the panels need it.
struct LibraryTreeChoice
{
    int32_t MainCategory = 0;
    int32_t SubCategory = 0;
    int32_t Number = 0; // negative for a circuit
    QString Text;       // the node's text (a circuit's name)
    bool Visible = true;
};

// What the panels call in higher layers; each slot may be empty (then nothing happens).
struct LibraryPanelSlots
{
    std::function<void(int32_t)> SetupDrawingToolProperties;
    // The properties panel for a symbol about to be placed (its sub category and item type).
    std::function<void(int32_t subCategory, int32_t itemType)> SetupPlacementProperties;
    std::function<LibraryTreeChoice()> SelectedTreeNode;
};
LibraryPanelSlots &LibraryPanelSeam();

// Stand-ins a test may put in place of the program's own mouse state and dialog.
struct LibraryPanelOverrides
{
    // Whether a mouse button is down (the wait after a placement start; default: asks Qt).
    std::function<bool()> MouseButtonDown;
    // Shows the custom size dialog modally (default: exec).
    std::function<void(frmCustomSymbolSize &)> RunCustomSizeDialog;
};
LibraryPanelOverrides &LibraryPanelOverride();

// The organizer boxes of floor-plan sub categories 1 to 5 (the properties panel places them):
// choosing a row stores its code string for the chosen node and re-arranges the keypad.
class QComboBox;
QComboBox *LibraryOrganizerCombo(int32_t subCategory);
QList<OrganizerRow> &LibraryOrganizerComboRows(int32_t subCategory);
void LibraryOrganizerChosen(int32_t subCategory);

// Shows the keypad of a tree choice: its order and scroll position from the document, none
// for a hidden or locked node.
void ShowTreeNodeLibrary(const LibraryTreeChoice &choice);
