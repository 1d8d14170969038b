// Circuits of the power and structured-wiring sub categories: the circuit record kept in the
// document, the look-ups, adding, renaming, duplicating, deleting and highlighting a circuit,
// and the recount of the wires and symbols of circuits.
#pragma once

// The id of a sub category's circuit list, GetCircuitPropertiesId, is part of the project's
// property objects.
#include "document/propertystore.h"
// Which categories hold circuits, SetCircuitRecordText and the recount live with the count.
#include "editing/circuitcount.h"
#include "editing/undohistory.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Document;
class Figure;
} // namespace engine

// One circuit's record: six fields separated by chr(255), kept as a text extended property
// named by the circuit in the sub category's circuit list.
struct CircuitRecord
{
    int32_t WireCount = 0;    // wires drawn in the circuit (kinds 250 to 254)
    int32_t SymbolCount = 0;  // symbols placed in the circuit (kinds 1 to 244)
    int32_t StateBits = 5;    // bit 0 shown, bit 1 locked, bit 2 wires shown
    QString OrganizerCodes;   // library organizer code string, also the keypad's order
    int32_t KeypadScroll = 0; // scroll position of the circuit's library keypad
    QString CircuitId = " ";  // the ID text as typed
    // Reads a stored value; missing or non-numeric fields read 0 (or "").
    static CircuitRecord FromText(const QString &value);
    QString ToText() const;
    bool operator==(const CircuitRecord &) const = default;
};

// Circuits hold at most this many circuits per sub category unless the program's table says
// otherwise.
constexpr int32_t DefaultMaxCircuits = 99;

// The characters a circuit name or ID may not hold (the record separators among them).
QString CircuitNameRefusedCharacters();
// The most circuits a sub category holds.
int32_t MaxCircuitsInCategory(int32_t subCategory);

// The number of circuits of the sub category; 0 when its list is missing.
int32_t CountCircuitsInCategory(engine::Document &document, int32_t subCategory);
// Position (from 0) of the circuit whose name equals `name` ignoring case; -1 when absent.
int32_t FindCircuitIndex(engine::Document &document, int32_t subCategory, const QString &name);
// The record of a circuit; false when there is none.
bool ReadCircuitRecord(engine::Document &document, int32_t subCategory, const QString &name,
                       CircuitRecord &record);
// Writes an existing circuit's record; false when there is none (a record is never created).
bool WriteCircuitRecord(engine::Document &document, int32_t subCategory, const QString &name,
                        const CircuitRecord &record);

// Writes field `field` (1 to 6) of an existing circuit's record; false when there is none.
bool SetCircuitRecordField(engine::Document &document, int32_t subCategory, const QString &name,
                           int32_t field, const QString &value);

// Adds a circuit (trimmed name, a new record) and its tree node; with `recordUndo` one undo
// step "Add Circuit". The caller has checked the limit and that the name is new.
void AddCircuit(engine::Document &document, int32_t subCategory, const QString &name,
                const QString &organizerCodes, bool recordUndo);
// Renames a circuit, its members and its tree node in one undo step.
void RenameCircuit(engine::Document &document, int32_t subCategory, const QString &oldName,
                   const QString &newName);
// Copies a circuit's members, record and tree node under a new name in one undo step.
void DuplicateCircuit(engine::Document &document, int32_t subCategory, const QString &oldName,
                      const QString &newName);
// Deletes a circuit with all its members in one undo step.
void DeleteCircuit(engine::Document &document, int32_t subCategory, const QString &name);
// Puts the circuit's members into the working selection: mode 0 symbols, 1 everything, 2 its
// ID text boxes whose text holds the filter (all of them for an empty filter). Returns the
// selection's count afterwards.
int32_t SelectCircuitObjects(engine::Document &document, int32_t subCategory, const QString &name,
                             int32_t mode, const QString &filterText = QString());

// Sets the circuit's ID text (field 6, as typed) in one undo step; false when there is no such
// circuit.
bool ChangeCircuitId(engine::Document &document, int32_t subCategory, const QString &name,
                     const QString &id);

// Undo and redo of a circuit record (kind 2: re-made or removed with its node, or its value
// written back), a circuit's name (kind 3: the circuit named by the key takes the text) and
// a tree node's text (kind 4).
ErrorResult RestoreCircuitUndoRecord(engine::Document &document, const UndoRecord &record,
                                     int32_t direction, int32_t stepKind);

// The project tree as the circuits need it; the main window fills these (empty slots do
// nothing and read as no node).
struct CircuitTreeSlots
{
    // Adds a circuit node under the node of the sub category whose text equals (ignoring case)
    // `subCategoryText`; false when there is no such node.
    std::function<bool(const QString &subCategoryText, const QString &name, const QString &tag)>
        AddCircuitNode;
    // Selects the sub category's node.
    std::function<void(int32_t subCategory)> SelectSubCategoryNode;
    // The selected node's text and tag ("" when none).
    std::function<QString()> SelectedNodeText;
    std::function<QString()> SelectedNodeTag;
    std::function<void(const QString &text)> SetSelectedNodeText;
    // Copies the selected node under its parent with a new text and tag and selects the copy.
    std::function<void(const QString &text, const QString &tag)> DuplicateSelectedNode;
    // Removes the selected node, selecting its next sibling, else its previous, else parent.
    std::function<void()> RemoveSelectedNode;
    // Renames the node of sub category `sub` whose text is `oldText` (ignoring case).
    std::function<void(int32_t sub, const QString &oldText, const QString &newText)>
        RenameCircuitNode;
    // Removes the circuit node, or adds it back (undo and redo of add and delete).
    std::function<void(int32_t sub, const QString &name)> RemoveCircuitNode;
    // Sets the check marks and colours of the tree's category nodes again.
    std::function<void()> RefreshCategoryNodes;
    // Sets the properties panel up for the working selection after a highlight.
    std::function<void(int32_t subCategory, int32_t circuitNumber)> SetupPanelForSelection;
};
CircuitTreeSlots &CircuitTreeSeam();
