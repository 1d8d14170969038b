// The project tree (TreeView1): page categories, floor-plan sub categories and circuits. Its
// nodes carry tags of five numbers; choosing a node switches category, layers and panel; the
// check boxes hide and lock sub categories and circuits; the node of the selected figures is
// highlighted after every selection change.
#pragma once

#include "plan/categorystates.h"
#include "platform/errorresult.h"

#include <QString>
#include <cstdint>
#include <vector>

class QTreeWidgetItem;

// The five numbers of a node's tag: main category, sub category, kind, number, level.
struct TreeNodeKey
{
    int32_t MainCategory = 0;
    int32_t SubCategory = 0;
    int32_t Kind = 0;
    int32_t Number = 0;
    int32_t Level = 0;
    bool operator==(const TreeNodeKey &) const = default;
};

// Reads a tag: the parts present fill the fields in order, missing parts stay 0, parts after
// the fifth are ignored. A part that is no whole number gives -2 and leaves `key` all 0.
ErrorResult ParseTreeNodeTag(const QString &tag, TreeNodeKey &key);
// The same, with a malformed tag read as all zeros.
TreeNodeKey ParseTreeNodeTag(const QString &tag);
QString TreeNodeTag(int32_t mainCategory, int32_t subCategory, int32_t kind, int32_t number,
                    int32_t level);
// The tag kept on a node ("" for none).
QString TreeNodeTagOf(const QTreeWidgetItem *node);

// Removes all nodes of the project tree (TreeView1).
void ClearProjectTree();
// Adds the nodes of the open document: floor plans with their five sub categories and the
// circuits of power and structured wiring, then the other five page categories.
void BuildTreeFromDocument();
// Sets the check values of the floor-plan nodes and the colours of the circuit nodes from the
// stored state bits; the document's modified mark stays as it was.
void AddCategoryTreeNodes();
// Expands the floor-plan node and makes it the chosen one.
void SelectFloorPlanTreeNode();

// The node of a kind key: the category's node, its sub category's, or the circuit's; names
// match whole, trimmed and ignoring case; a name without node gives the sub-category node.
// Null for main category 0 or no such node. It adds no node.
QTreeWidgetItem *FindOrAddTreeNode(const ObjectKindKey &key);

// Changes one state bit of a sub category (number 0) or of the circuit named `text`, stores it
// and applies it to the layer or the circuit's figures.
void SetTreeNodeStateBit(int32_t mainCategory, int32_t subCategory, int32_t number,
                         const QString &text, int32_t bit, int32_t value);

// The kinds of the figures of a named selection (entry 0 an empty key), each once.
int32_t CollectSelectionKinds(std::vector<ObjectKindKey> &list, const QString &selectionName);
// The key all entries 1..n share, field by field while every earlier field agreed.
ObjectKindKey CommonObjectKind(const std::vector<ObjectKindKey> &list);
bool ObjectKindKeysEqual(const ObjectKindKey &a, const ObjectKindKey &b);
// Highlights the node of the figures of the named selection (the working selection "0").
void SyncTreeToSelection(const QString &selectionName);

// The chosen node's number, negated for a circuit (the tree's choice keeps it).
int32_t &CurrentTreeNodeNumber();

// The tree's events: a node chosen by the user (or highlighted by the program while the tree
// is busy) and a check box changed.
void TreeNodeChosen(QTreeWidgetItem *node);
void TreeNodeCheckChanged(QTreeWidgetItem *node);
// A node collapsed by the user: when it holds the chosen node (the chosen node's sub category,
// or the category above it), it becomes the chosen node.
void TreeNodeCollapsed(QTreeWidgetItem *node);
// Whether the first node with the text (whole, ignoring case) lies directly under the node of
// floor-plan sub category `subCategory`.
bool IsTreeNodeUnderSubCategory(int32_t subCategory, const QString &text);
