// The project tree: building it from the document, its check boxes and colours from the stored
// state bits, the handlers of its events and the highlight that follows the selection. The
// program's own changes of check values and highlights run under a busy guard, released on
// every path, so the handlers never take them for the user's.
#include "mainwindow/projecttree.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "core/activitylog.h"
#include "core/messagebox.h"
#include "document/categorylayers.h"
#include "document/pagemodel.h"
#include "document/pagerects.h"
#include "document/pageselector.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/circuitcount.h"
#include "editing/selection.h"
#include "libraries/librarypanels.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/pendingcommands.h"
#include "plan/rulerdrawings.h"
#include "plan/rulers.h"
#include "plan/rulersnap.h"
#include "plan/symbolplacement.h"
#include "platform/engine/figure.h"
#include "platform/engine/selection.h"
#include "platform/helper/klvdll.h"
#include "properties/selectionproperties.h"

#include <QApplication>
#include <QPalette>
#include <QSignalBlocker>
#include <QStringList>
#include <QTreeWidget>

namespace {

// The item data role that holds each node's comma-separated tag. TreeNodeTagOf reads it back and
// ParseTreeNodeTag splits it.
constexpr int TagRole = Qt::UserRole + 7;

// True while the program itself highlights nodes or changes check values.
bool g_treeBusy = false;

// Scope guard that sets g_treeBusy and restores the previous value on destruction. Nested guards
// therefore restore the outer value instead of clearing the flag early. Copying is deleted so the
// flag is restored exactly once.
class TreeBusy
{
public:
    TreeBusy() : m_was(g_treeBusy) { g_treeBusy = true; }
    ~TreeBusy() { g_treeBusy = m_was; }
    TreeBusy(const TreeBusy &) = delete;
    TreeBusy &operator=(const TreeBusy &) = delete;

private:
    bool m_was;
};

QTreeWidget *Tree()
{
    frmMain *w = MainWindowShell().Window;
    // Null when there is no main window. Every caller checks for this.
    return w ? w->TreeView1 : nullptr;
}

QString CategoryNodeText(int32_t main)
{
    // Top-level category nodes are named as the category description plus "s". FindOrAddTreeNode
    // looks them up by the same form.
    return GETDESCRIPTIONFORCATEGORYTYPE(main, 0) + QStringLiteral("s");
}

QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, QTreeWidget *tree, const QString &text,
                         const QString &tag, bool checkBox, bool bold)
{
    // Creates the node under the parent, or at the top level when there is no parent. Checkable
    // nodes start checked, and callers then set the stored state.
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, text);
    node->setData(0, TagRole, tag);
    QFont f(QStringLiteral("Microsoft Sans Serif"), 10);
    f.setBold(bold);
    node->setFont(0, f);
    node->setForeground(0, QBrush(Qt::black));
    if (checkBox) {
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Checked);
    }
    return node;
}

// A child (or, with no parent, a top-level node) whose text equals `text` as a whole: trimmed
// and ignoring case.
QTreeWidgetItem *FindChildNode(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text)
{
    const QString wanted = text.trimmed();
    // Blank or whitespace-only text matches no node.
    if (wanted.isEmpty())
        return nullptr;
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem *c = parent ? parent->child(i) : tree->topLevelItem(i);
        if (c->text(0).trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return c;
    }
    return nullptr;
}

void SetCheck(QTreeWidgetItem *node, int32_t value)
{
    // Any nonzero value gives a check mark.
    node->setCheckState(0, value ? Qt::Checked : Qt::Unchecked);
}

void Highlight(QTreeWidget *tree, QTreeWidgetItem *node)
{
    // Signals are not blocked here, so handlers of the current-item change still run. They see
    // g_treeBusy set and treat the change as the program's.
    TreeBusy busy;
    tree->setCurrentItem(node);
}

// The keypad offers the symbols of the chosen node only while the node and its sub category
// are shown and unlocked. A state change of the chosen node, or of the sub category a chosen
// circuit belongs to, shows the node's keypad again or empties it; a change elsewhere in the
// tree leaves the keypad of the chosen node alone.
void RearrangeKeypadForSelectedNode(int32_t main, int32_t sub, int32_t number, const QString &text)
{
    QTreeWidget *tree = Tree();
    QTreeWidgetItem *chosen = tree ? tree->currentItem() : nullptr;
    if (!chosen)
        return;
    const TreeNodeKey key = ParseTreeNodeTag(TreeNodeTagOf(chosen));
    // A change to another category or sub category leaves the keypad alone.
    if (key.MainCategory != main || key.SubCategory != sub)
        return;
    // The chosen node counts as a circuit only when it has a positive number under a circuit sub
    // category.
    const bool circuit = IsCircuitCategory(key.MainCategory, key.SubCategory) && key.Number > 0;
    // A sub-category change (number 0) always goes on. A circuit change goes on only when the
    // chosen node is that same circuit, compared by trimmed text ignoring case.
    if (number != 0 &&
        (!circuit || chosen->text(0).trimmed().compare(text.trimmed(), Qt::CaseInsensitive) != 0))
        return;
    engine::Document &document = ProjectDocument();
    auto open = [](int32_t bits) {
        return EXAMINEBIT(bits, CategoryStateBit::Visible) == 1 &&
               EXAMINEBIT(bits, CategoryStateBit::Locked) == 0;
    };
    bool shown = open(ReadSubCategoryStateBits(document, main, sub));
    if (circuit) {
        const int32_t bits = ReadCircuitStateBits(document, sub, chosen->text(0).trimmed());
        // A negative value means the circuit has no stored state, so the keypad is emptied.
        shown = shown && bits >= 0 && open(bits);
    }
    // Circuit numbers are passed negated, as TreeNodeChosen stores them.
    ShowTreeNodeLibrary({key.MainCategory, key.SubCategory, circuit ? -key.Number : key.Number,
                         chosen->text(0), shown});
}

} // namespace

// Reads at most five fields; fields past the fifth are ignored. Missing or blank fields become 0,
// so "1,4,,2" gives {1, 4, 0, 2, 0}. A field that is not a number returns an error and leaves the
// key all zero, because the key is assigned only after every field has parsed.
ErrorResult ParseTreeNodeTag(const QString &tag, TreeNodeKey &key)
{
    key = TreeNodeKey{};
    const QStringList parts = tag.split(QLatin1Char(','));
    int32_t values[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 5 && i < parts.size(); ++i) {
        bool ok = false;
        const QString part = parts[i].trimmed();
        if (part.isEmpty())
            continue;
        values[i] = part.toInt(&ok);
        if (!ok)
            return ErrorResult::invalidData(QStringLiteral("The tree node's tag \"") + tag +
                                            QStringLiteral("\" is not a list of numbers."));
    }
    key = TreeNodeKey{values[0], values[1], values[2], values[3], values[4]};
    return ErrorResult::success();
}

// The error is dropped, so a tag that does not parse yields the all-zero key.
TreeNodeKey ParseTreeNodeTag(const QString &tag)
{
    TreeNodeKey key;
    ParseTreeNodeTag(tag, key);
    return key;
}

QString TreeNodeTag(int32_t main, int32_t sub, int32_t kind, int32_t number, int32_t level)
{
    // Example: (1, 4, 0, 2, 1) gives "1,4,0,2,1", which ParseTreeNodeTag reads back unchanged.
    return QStringList{QString::number(main), QString::number(sub), QString::number(kind),
                       QString::number(number), QString::number(level)}
        .join(QLatin1Char(','));
}

QString TreeNodeTagOf(const QTreeWidgetItem *node)
{
    return node ? node->data(0, TagRole).toString() : QString();
}

int32_t &CurrentTreeNodeNumber()
{
    // Shared by TreeNodeChosen, which writes it, and by CollectSelectionKinds, which reads it.
    // Circuit numbers are held negated.
    static int32_t number = 0;
    return number;
}

void ClearProjectTree()
{
    if (QTreeWidget *tree = Tree()) {
        // Both the busy flag and blocked signals keep the clear from reaching the tree's handlers.
        TreeBusy busy;
        const QSignalBlocker block(tree);
        tree->clear();
    }
}

void BuildTreeFromDocument()
{
    QTreeWidget *tree = Tree();
    if (!tree)
        return;
    TreeBusy busy;
    // Signals stay blocked for the whole build, so adding and checking nodes fires no check or
    // current-item handlers.
    const QSignalBlocker block(tree);
    engine::Document &document = ProjectDocument();
    // Showing the sub-category layers is no change of the project.
    const bool wasModified = document.modified();
    LogLine(QString());
    LogLine(QStringLiteral("Build Tree From VD Document Procedure"));
    LogLine(QStringLiteral("  - Adding floor plan node"));
    QTreeWidgetItem *floorPlan =
        AddNode(nullptr, tree, CategoryNodeText(1), TreeNodeTag(1, 0, 0, 0, 0), false, true);
    static const char *const subNames[] = {"walls", "appliances", "plumbing", "power",
                                           "structured"};
    for (int32_t sub = 1; sub <= 5; ++sub) {
        LogLine(QStringLiteral("  - Adding %1 node").arg(QLatin1String(subNames[sub - 1])));
        // Sub categories 1 to 5 become checkable children with level 2 in their tag. Their text is
        // the sub-category description, which FindChildNode matches later.
        QTreeWidgetItem *node = AddNode(floorPlan, tree, GETDESCRIPTIONFORCATEGORYTYPE(1, sub),
                                        TreeNodeTag(1, sub, 0, 0, 2), true, false);
        // A new node starts with the stored state (shown when none is stored), and the layer
        // follows it, so a project saved with a hidden sub category opens with it hidden.
        int32_t bits = ReadSubCategoryLayerState(sub, 0, document);
        if (bits < 0)
            bits = 1;
        SetCheck(node, EXAMINEBIT(bits, CategoryStateBit::Visible));
        // Applying the bits to the layer can mark the document modified. The flag saved at the
        // start is put back below.
        SetLayerState(1, sub, bits, 0, document);
        if (IsCircuitCategory(1, sub)) {
            LogLine(sub == 4 ? QStringLiteral("  - Adding power circuit nodes")
                             : QStringLiteral("  - Adding structured circuit nodes"));
            const QStringList circuits = CircuitNames(document, sub);
            // Circuit children are numbered from 1 in the order CircuitNames returns them, with
            // level 1 in their tag.
            for (int32_t n = 0; n < circuits.size(); ++n)
                AddNode(node, tree, circuits[n], TreeNodeTag(1, sub, 0, n + 1, 1), true, false);
        }
    }
    static const char *const categoryNames[] = {"document", "invoice", "estimate", "inventory",
                                                "label"};
    for (int32_t main = 2; main <= 6; ++main) {
        LogLine(QStringLiteral("  - Adding %1 node").arg(QLatin1String(categoryNames[main - 2])));
        // Categories 2 to 6 are added as bold top-level nodes without check boxes.
        AddNode(nullptr, tree, CategoryNodeText(main), TreeNodeTag(main, 0, 0, 0, 0), false, true);
    }
    // The flag is cleared only when the document was clean before, so an already modified project
    // stays modified.
    if (!wasModified)
        document.setModified(false);
    LogLine(QStringLiteral("   - Exiting procedure"));
    LogLine(QStringLiteral("Exit build tree from VD document"));
}

void AddCategoryTreeNodes()
{
    QTreeWidget *tree = Tree();
    if (!tree)
        return;
    TreeBusy busy;
    const QSignalBlocker block(tree);
    engine::Document &document = ProjectDocument();
    const bool wasModified = document.modified();
    const QPalette palette = QApplication::palette();
    // Only looks up existing floor plan nodes and refreshes their check marks and colours from the
    // stored bits. A sub category whose node is not found is skipped.
    for (int32_t sub : {1, 3, 2, 4, 5}) {
        QTreeWidgetItem *node = FindOrAddTreeNode(ObjectKindKey{1, sub, 0, 0, QString()});
        if (!node)
            continue;
        const int32_t subBits = ReadSubCategoryStateBits(document, 1, sub);
        SetCheck(node, EXAMINEBIT(subBits, CategoryStateBit::Visible));
        if (!IsCircuitCategory(1, sub))
            continue;
        // A circuit's text takes the active colour while its sub category is visible and the
        // disabled colour otherwise. Circuits of a hidden sub category therefore look dimmed even
        // when they are checked.
        const QColor text = EXAMINEBIT(subBits, CategoryStateBit::Visible)
                                ? palette.color(QPalette::Active, QPalette::ButtonText)
                                : palette.color(QPalette::Disabled, QPalette::Text);
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem *child = node->child(i);
            const int32_t bits = ReadCircuitStateBits(document, sub, child->text(0));
            // A circuit with no stored state keeps its check mark and colour.
            if (bits < 0)
                continue;
            SetCheck(child, EXAMINEBIT(bits, CategoryStateBit::Visible));
            child->setForeground(0, QBrush(text));
        }
    }
    // As in BuildTreeFromDocument, a refresh from stored state does not by itself leave the
    // project modified.
    if (!wasModified)
        document.setModified(false);
}

void SelectFloorPlanTreeNode()
{
    QTreeWidget *tree = Tree();
    if (!tree || tree->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *first = tree->topLevelItem(0);
    first->setExpanded(true);
    {
        TreeBusy busy;
        const QSignalBlocker block(tree);
        // Signals are blocked while the first node is made current, so no handler runs here.
        // TreeNodeChosen is then called directly after the guard has ended.
        tree->setCurrentItem(first);
    }
    // The busy flag is clear again by now, so TreeNodeChosen treats this as a user choice: it
    // clears the selection and ends the current tool.
    TreeNodeChosen(first);
}

// Only searches and never adds a node; it returns the deepest node the key matches. A missing
// category or sub-category node gives null. An empty sub-category description gives the category
// node, and a missing circuit falls back to the sub-category node.
QTreeWidgetItem *FindOrAddTreeNode(const ObjectKindKey &key)
{
    QTreeWidget *tree = Tree();
    if (!tree || key.MainCategory <= 0)
        return nullptr;
    const QString categoryText = GETDESCRIPTIONFORCATEGORYTYPE(key.MainCategory, 0);
    if (categoryText.isEmpty())
        return nullptr;
    QTreeWidgetItem *category = FindChildNode(tree, nullptr, categoryText + QStringLiteral("s"));
    if (!category)
        return nullptr;
    if (key.SubCategory <= 0)
        return category;
    const QString subText = GETDESCRIPTIONFORCATEGORYTYPE(key.MainCategory, key.SubCategory);
    if (subText.isEmpty())
        return category;
    QTreeWidgetItem *sub = FindChildNode(tree, category, subText);
    if (!sub)
        return nullptr;
    // A blank name stops the search at the sub-category node.
    if (key.Name.trimmed().isEmpty())
        return sub;
    QTreeWidgetItem *circuit = FindChildNode(tree, sub, key.Name);
    return circuit ? circuit : sub;
}

void SetTreeNodeStateBit(int32_t main, int32_t sub, int32_t number, const QString &text,
                         int32_t bit, int32_t value)
{
    engine::Document &document = ProjectDocument();
    if (number != 0) {
        int32_t bits = ReadCircuitStateBits(document, sub, text);
        // A circuit with no stored state returns at once, without updating the keypad or
        // redrawing.
        if (bits < 0)
            return;
        value ? SETBIT(bits, bit) : CLEARBIT(bits, bit);
        WriteCircuitStateBits(document, sub, text, bits);
        // After the bits are written, the circuit's members on its layer are shown or hidden by
        // the Visible bit, and their wires by the ShowWires bit.
        SetCircuitMembersVisibility(document, GetCategoryLayerName(main, sub), text,
                                    EXAMINEBIT(bits, CategoryStateBit::Visible) == 1,
                                    EXAMINEBIT(bits, CategoryStateBit::ShowWires) == 1);
    } else {
        int32_t bits = ReadSubCategoryStateBits(document, main, sub);
        value ? SETBIT(bits, bit) : CLEARBIT(bits, bit);
        WriteSubCategoryStateBits(document, main, sub, bits);
        // A sub-category change is written to its stored bits and then applied to its layer.
        SetLayerState(main, sub, bits, 0, document);
    }
    // The keypad is refreshed before the redraw, so both follow the new bits.
    RearrangeKeypadForSelectedNode(main, sub, number, text);
    RedrawCanvas();
}

void SetupPropertiesFromTreeNode()
{
    QTreeWidget *tree = Tree();
    const TreeNodeKey key = ParseTreeNodeTag(TreeNodeTagOf(tree ? tree->currentItem() : nullptr));
    // Circuit numbers are negated here, as in TreeNodeChosen, before the setup code is chosen.
    const int32_t number =
        IsCircuitCategory(key.MainCategory, key.SubCategory) ? -key.Number : key.Number;
    SetupPropertiesWindow(
        SelectionToSetupCode(key.MainCategory, key.SubCategory, number, 0, WorkingSelectionName),
        WorkingSelectionName, false);
}

bool ObjectKindKeysEqual(const ObjectKindKey &a, const ObjectKindKey &b)
{
    // Ignores ItemType and SubItemType. CollectSelectionKinds adds the SubItemType check itself.
    return a.MainCategory == b.MainCategory && a.SubCategory == b.SubCategory && a.Name == b.Name;
}

int32_t CollectSelectionKinds(std::vector<ObjectKindKey> &list, const QString &selectionName)
{
    // Slot 0 is a blank placeholder and kinds start at slot 1. The return value is the number of
    // distinct kinds, so a missing selection returns 0 with only the placeholder.
    list.assign(1, ObjectKindKey{});
    const engine::Selection *selection = ProjectDocument().Selections().FindName(selectionName);
    if (!selection)
        return 0;
    const int32_t ruler = GetSelectedRulerIndex();
    // Distinct labels give distinct keys; each is read once.
    QSet<QString> labels;
    for (int i = 0; i < selection->count(); ++i) {
        const engine::Figure *f = selection->item(i);
        ObjectKindKey key;
        // With no ruler selected, each kind comes from the figure's Label fields. With a ruler
        // selected, every figure takes the tree's current key, so the list ends up with at most
        // one kind.
        if (ruler < 0) {
            // Figures whose Label has already been read are skipped.
            if (labels.contains(f->Label()))
                continue;
            labels.insert(f->Label());
            const QStringList fields = f->Label().split(LabelDelimiter);
            key.MainCategory = fields.value(0).trimmed().toInt();
            key.SubCategory = fields.value(1).trimmed().toInt();
            key.SubItemType = fields.value(2).trimmed().toInt();
            // LabelField::CircuitName counts from 1, so one is subtracted. Missing fields give an
            // empty name or 0 through value().
            key.Name = fields.value(LabelField::CircuitName - 1);
        } else {
            const TreeSelection &t = CurrentTreeSelection();
            key.MainCategory = t.Category;
            key.SubCategory = t.SubCategory;
            key.SubItemType = CurrentTreeNodeNumber();
            key.Name = GetCategoryLayerName(t.Category, t.SubCategory);
        }
        // A key is added only when no earlier entry has the same category, sub category, name and
        // SubItemType.
        const bool known = std::any_of(list.begin(), list.end(), [&](const ObjectKindKey &k) {
            return ObjectKindKeysEqual(k, key) && k.SubItemType == key.SubItemType;
        });
        if (!known)
            list.push_back(key);
    }
    return int32_t(list.size()) - 1;
}

ObjectKindKey CommonObjectKind(const std::vector<ObjectKindKey> &list)
{
    ObjectKindKey common;
    // With fewer than one real kind, the all-default key is returned.
    if (list.size() < 2)
        return common;
    const ObjectKindKey &first = list[1];
    auto all = [&](auto field) {
        return std::all_of(list.begin() + 1, list.end(),
                           [&](const ObjectKindKey &k) { return field(k) == field(first); });
    };
    // Fields are compared in a fixed order: category, item type, sub category, sub item type,
    // name. The first field that differs stops the comparison, and later fields keep their
    // defaults. For example, {1, 4, "A"} and {1, 4, "B"} give category 1, sub category 4 and an
    // empty name, so FindOrAddTreeNode returns the sub-category node.
    if (!all([](const ObjectKindKey &k) { return k.MainCategory; }))
        return common;
    common.MainCategory = first.MainCategory;
    if (!all([](const ObjectKindKey &k) { return k.ItemType; }))
        return common;
    common.ItemType = first.ItemType;
    if (!all([](const ObjectKindKey &k) { return k.SubCategory; }))
        return common;
    common.SubCategory = first.SubCategory;
    if (!all([](const ObjectKindKey &k) { return k.SubItemType; }))
        return common;
    common.SubItemType = first.SubItemType;
    if (!all([](const ObjectKindKey &k) { return k.Name; }))
        return common;
    common.Name = first.Name;
    return common;
}

void SyncTreeToSelection(const QString &selectionName)
{
    QTreeWidget *tree = Tree();
    if (!tree)
        return;
    std::vector<ObjectKindKey> kinds;
    // With nothing selected, a chosen circuit hands the highlight up to its sub-category node, and
    // other nodes stay chosen.
    if (CollectSelectionKinds(kinds, selectionName) == 0) {
        QTreeWidgetItem *current = tree->currentItem();
        const TreeNodeKey key = ParseTreeNodeTag(TreeNodeTagOf(current));
        if (current && IsCircuitCategory(key.MainCategory, key.SubCategory) && key.Number > 0 &&
            current->parent())
            Highlight(tree, current->parent());
        return;
    }
    // The common kind of all the selected figures selects the deepest node they share.
    QTreeWidgetItem *node = FindOrAddTreeNode(CommonObjectKind(kinds));
    if (!node) {
        ShowMessage(QStringLiteral("Error. Couldn't find proper node."), MsgFlags::Exclamation,
                    QStringLiteral("Node Error"));
        return;
    }
    // Highlights only on a change. The busy guard keeps TreeNodeChosen from clearing the selection
    // it follows.
    if (node != tree->currentItem())
        Highlight(tree, node);
}

void TreeNodeChosen(QTreeWidgetItem *node)
{
    QTreeWidget *tree = Tree();
    if (!tree || !node)
        return;
    // A node reached through Highlight or SelectFloorPlanTreeNode's guard arrives with the busy
    // flag set. In that case the selection and the current tool are kept.
    const bool byUser = !g_treeBusy;
    // The tree stays disabled while the choice is applied. Both returns after this point enable it
    // again.
    tree->setEnabled(false);
    if (byUser) {
        ClearSelection(1);
        EndCurrentTool(false);
    }
    // A symbol being placed belongs to the node left: its cursor goes before another keypad.
    if (CurrentSymbolPlacement().Placing || SymbolCursor())
        RemoveSymbolCursor();
    TreeNodeKey key;
    if (!ParseTreeNodeTag(TreeNodeTagOf(node), key).ok()) {
        tree->setEnabled(true);
        return;
    }
    engine::Document &document = ProjectDocument();
    TreeSelection &selection = CurrentTreeSelection();
    const int32_t oldCategory = selection.Category;
    const bool categoryChanged = key.MainCategory != oldCategory;
    if (categoryChanged) {
        // The new category's layers and page rectangles are set up here, while SavePageView is
        // given the old category, read before the selection is overwritten below.
        DisplayCategoryLayers(key.MainCategory, 0, document);
        CollectPageRects(key.MainCategory, CurrentPageRects(), document);
        SavePageView(oldCategory);
    }
    selection.Category = key.MainCategory;
    selection.SubCategory = key.SubCategory;
    PageModel().CurrentCategory = key.MainCategory;
    // Circuit numbers are stored negated, so circuit 2 is stored as -2. Other nodes keep their
    // number.
    CurrentTreeNodeNumber() =
        IsCircuitCategory(key.MainCategory, key.SubCategory) ? -key.Number : key.Number;
    if (categoryChanged) {
        // Rulers sized to the page take the new category's paper.
        RebuildAutoSizeRulers();
        ShowCategoryView(key.MainCategory, true);
    }
    SetupPropertiesWindow(SelectionToSetupCode(key.MainCategory, key.SubCategory,
                                               CurrentTreeNodeNumber(), 0, WorkingSelectionName),
                          WorkingSelectionName, false);
    DrawPageSelector(0, key.MainCategory, -1, 0);
    ShowTreeNodeLibrary(
        {key.MainCategory, key.SubCategory, CurrentTreeNodeNumber(), node->text(0),
         !(node->flags() & Qt::ItemIsUserCheckable) || node->checkState(0) == Qt::Checked});
    UpdateEditCommandStates();
    UpdateRulerGridVisibility(0);
    RedrawCanvas();
    tree->setEnabled(true);
    ReturnFocusToCanvas();
}

namespace {

// The first node of the whole tree, depth first, whose text equals `text` as a whole.
QTreeWidgetItem *FindNodeAnywhere(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &text)
{
    // At each level, all children are compared before any of them is searched, so a match directly
    // under the parent wins over a deeper one.
    if (QTreeWidgetItem *found = FindChildNode(tree, parent, text))
        return found;
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i)
        if (QTreeWidgetItem *found =
                FindNodeAnywhere(tree, parent ? parent->child(i) : tree->topLevelItem(i), text))
            return found;
    return nullptr;
}

} // namespace

bool IsTreeNodeUnderSubCategory(int32_t subCategory, const QString &text)
{
    QTreeWidget *tree = Tree();
    QTreeWidgetItem *node = tree ? FindNodeAnywhere(tree, nullptr, text) : nullptr;
    // The parent's text is compared exactly, without trimming or ignoring case, unlike the search
    // that found the node.
    return node && node->parent() &&
           node->parent()->text(0) == GETDESCRIPTIONFORCATEGORYTYPE(1, subCategory);
}

void TreeNodeCollapsed(QTreeWidgetItem *node)
{
    QTreeWidget *tree = Tree();
    QTreeWidgetItem *selected = tree ? tree->currentItem() : nullptr;
    // Ignored during the program's own changes, when no node is chosen or when no node is given.
    if (!node || !selected || g_treeBusy)
        return;
    const TreeNodeKey e = ParseTreeNodeTag(TreeNodeTagOf(node));
    const TreeNodeKey s = ParseTreeNodeTag(TreeNodeTagOf(selected));
    // True when the chosen node is a direct child of its sub-category node, that is, a circuit.
    const bool circuitOfSub = IsTreeNodeUnderSubCategory(s.SubCategory, selected->text(0));
    // A collapsed node holding the chosen one takes the choice, so it stays in sight.
    if ((circuitOfSub && e.SubCategory == s.SubCategory) ||
        (e.MainCategory == s.MainCategory &&
         (e.SubCategory == 0 || e.SubCategory == s.SubCategory)))
        tree->setCurrentItem(node);
}

void TreeNodeCheckChanged(QTreeWidgetItem *node)
{
    QTreeWidget *tree = Tree();
    if (!tree || !node || g_treeBusy)
        return;
    // Ignored when a node outside the floor plan category is chosen. With no chosen node at all,
    // the handler goes on.
    if (ParseTreeNodeTag(TreeNodeTagOf(tree->currentItem())).MainCategory != 1 &&
        tree->currentItem())
        return;
    // The guard covers the rest of the handler, so the check changes made by AddCategoryTreeNodes
    // do not re-enter here.
    TreeBusy busy;
    // The selection is cleared and the tool ended before the node is checked. This happens even
    // when the node turns out to be a category or non-floor-plan node and the handler returns.
    ClearSelection(0);
    EndCurrentTool(true);
    TreeNodeKey key;
    if (!ParseTreeNodeTag(TreeNodeTagOf(node), key).ok() || key.MainCategory != 1 ||
        key.SubCategory == 0)
        return;
    // A checked box sets the Visible bit and an unchecked one clears it. Sub-category nodes carry
    // number 0, so they change the sub-category bits; circuits change their own bits.
    SetTreeNodeStateBit(key.MainCategory, key.SubCategory, key.Number, node->text(0),
                        CategoryStateBit::Visible, node->checkState(0) == Qt::Checked ? 1 : 0);
    // Check marks and circuit colours are then redrawn from the stored bits, so a hidden sub
    // category dims its circuits.
    AddCategoryTreeNodes();
    RefreshPropertiesPanel();
}
