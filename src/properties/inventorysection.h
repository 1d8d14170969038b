// The properties panel's "Inventory:" section: the rows of a selection's (or a symbol kind's
// default) main and additional items with their quantities and fields, and the section's
// commands. None of them records an undo step: items are kept in the project inventory, which
// undo does not cover.
#pragma once

#include "inventory/inventoryrecord.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

// What the rows show.
struct InventoryRowsInput
{
    bool DefaultItemsMode = false; // the symbol kind's defaults instead of the selection's items
    int32_t MainItem = 0;          // project inventory index, or default record; below 1 none
    QString AdditionalItems;       // ";"-list, same kind of numbers
    QString Quantities;            // ";"-list, blank where the figures differ
    QString NotShared;             // ";"-list of items only some figures carry
    int32_t DetailedView = 0;      // 0 brief, 1 detailed
};

// The section's measures that the rows hang from.
struct InventoryRowsFrame
{
    int32_t ToolBarLeft = 9;
    int32_t ToolBarBottom = 40;
    int32_t ContentWidth = 300;    // min(half the screen width, 600)
    int32_t FieldLabelWidth = 110; // the template field label
    int32_t NoteWidth = 250;       // the window's inner width less the panel's left and more
    // The right edge of the part of the section that the panel shows, and the height of a row
    // button; 0: no edge. Buttons that would reach past the edge go under their caption.
    int32_t ShownRight = 0;
    int32_t ButtonHeight = 0;
};

struct InventoryFieldLine
{
    QString Label;
    QString Value;
    QPoint LabelPos;
    QPoint ValuePos;
};

struct InventoryRowPlan
{
    int32_t Element = 0; // d: 1 the main row, j + 1 the j-th additional row
    bool Main = false;
    int32_t Tag = 0; // m for the main row, the row's index or record number otherwise
    QString Caption;
    QPoint CaptionPos;
    QPoint ButtonPos; // the main button or the row's delete button
    bool EditShown = false;
    bool ButtonsUnderCaption = false; // beside it they would reach past the shown edge
    QString QuantityText;
    QPoint QuantityLabelPos;
    QPoint QuantityEditPos;
    std::vector<InventoryFieldLine> Fields;
    QColor BandColor;
    QRect Band;
};

struct InventoryRowsPlan
{
    QString MainButtonCaption; // "(Select...)" or "(Delete...)"
    std::vector<InventoryRowPlan> Rows;
    QString Note; // empty: no note
    QRect NoteRect;
    QRect NoteBand;
    int32_t Bottom = 0;
};

// The item a row shows: a project inventory entry (entry 0 without an item) or the item of a
// default record.
using InventoryRowItem = std::function<ProjectItem(int32_t element, bool mainRow)>;
// Widths of texts as the section's font draws them, and the height of a wrapped note.
struct InventoryRowsMeasure
{
    std::function<int32_t(const QString &)> TextWidth;
    std::function<int32_t(const QString &, int32_t width)> WrappedHeight;
    std::function<int32_t(const QString &)> ButtonWidth; // a row button with that caption
};

// Lays the rows out: every position, text and band of the section, from the inputs alone.
InventoryRowsPlan PlanInventoryRows(const InventoryRowsInput &input,
                                    const InventoryRowsFrame &frame, const InventoryRowItem &item,
                                    const InventoryRowsMeasure &measure);

// The note on items that not all selected figures carry.
QString InventoryMixedItemNote(int32_t notShared, bool rowsShown);

// Builds the rows in the panel's section (mode 0 selection, else default items) and returns
// the bottom of the last row or note in the section's pixels.
int32_t BuildInventoryPropertyRows(int32_t mode, int32_t mainItem, const QString &additionalItems,
                                   const QString &quantities, const QString &notShared,
                                   int32_t detailedView);

// The section's frame in the panel: code 1 selection mode, 2 default-items mode, 0 hides, -1
// shows. A main item of -2 (a figure that takes no inventory) hides the section and returns
// `top`. Left -999999 leaves the section where it stands.
int32_t SetInventorySection(int32_t code, const QString &inventoryCategory, int32_t mainItem,
                            const QString &additionalItems, const QString &quantities,
                            const QString &uncommonItems, bool visible, int32_t left, int32_t top);

// The section for the panel's current state: the selection's items, or the default items of
// the symbol chosen for placement.
int32_t SetInventorySectionForCurrentState(bool defaultItemsMode, bool visible, int32_t left,
                                           int32_t top);

// Makes the row controls of `rows` item rows of `fieldsPerRow` fields each ahead of use.
void PreloadInventoryRows(int32_t rows, int32_t fieldsPerRow);

// ---- Commands -------------------------------------------------------------------------------

// Tool bar buttons 1 (add an item), 3 (delete all), 5 (replace by a group), 6 (add a group),
// 8 (brief view), 9 (detailed view).
void InventoryToolbarClick(int32_t button);
// The main item button: "(Select...)" chooses a main item, "(Delete...)" removes it.
void InventoryMainButtonClick();
// The edit buttons of the main and additional rows (selection mode): the project entry.
void InventoryEditButtonClick(int32_t index);
// The delete button of an additional row: its index or record number.
void InventoryAdditionalDeleteClick(int32_t element);
// A quantity edit that lost the focus: its element and text (values below 1 become 1).
void InventoryQuantityCommitted(int32_t element, const QString &text);

// The windows the section opens, in the inventory windows above; filled by the composition
// root. An empty slot is a cancelled window.
struct InventorySectionSlots
{
    // The Inventory Manager in its selection mode, for a category text ("" any); true with
    // the chosen item in EditedProjectItem().
    std::function<bool(const QString &category)> SelectInventoryItem;
    // The group browser for a category; the chosen group file's full path, "" when cancelled.
    std::function<QString(const QString &category, bool includeWithoutMain, int32_t limit)>
        BrowseInventoryGroup;
    // The record editor on ProjectInventory() entry `index`, in the panel's form; true unless
    // cancelled (the entry then holds the edited item).
    std::function<bool(int32_t index)> EditProjectItem;
};
InventorySectionSlots &InventorySectionSeam();

// The item editor's and group browser's state the section shares: which mode the rows were
// last built in (the commands follow it).
bool InventorySectionInDefaultItemsMode();
