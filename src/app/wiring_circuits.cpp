// Connects the circuits and wires to the rest of the program: undo and redo of circuit records
// and their recount, curving wires for the canvas, the wire rows of the drawing tools, the
// project tree as the circuits use it, the circuit ID text options and the panel sections.
#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "canvas/frmdrawingtooloptions.h"
#include "canvas/textboxselection.h"
#include "core/hooks.h"
#include "core/startup.h"
#include "document/projectdocument.h"
#include "document/projecthooks.h"
#include "editing/undohistory.h"
#include "libraries/librarypanels.h"
#include "libraries/organizers.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projecttree.h"
#include "plan/circuits.h"
#include "plan/circuitsections.h"
#include "plan/frmcircuitidproperties.h"
#include "plan/frmnewcircuit.h"
#include "plan/wires.h"
#include "platform/engine/document.h"
#include "platform/engine/view.h"
#include "properties/propertiespanel.h"
#include "properties/selectionproperties.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>

namespace {

QTreeWidget *Tree()
{
    MainWindowInterface *window = CurrentMainWindow();
    return window ? window->ProjectTree() : nullptr;
}

QTreeWidgetItem *CircuitNode(int32_t sub, const QString &name)
{
    QTreeWidgetItem *node = FindOrAddTreeNode(ObjectKindKey{1, sub, 0, 0, name});
    // A name without node gives the sub category's node: that is no circuit node.
    if (!node || node->text(0).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) != 0)
        return nullptr;
    return node;
}

void SelectNode(QTreeWidgetItem *node)
{
    if (QTreeWidget *tree = Tree(); tree && node)
        tree->setCurrentItem(node);
}

// The tree is built from the document's circuit lists again, keeping the chosen node.
void RebuildTree(int32_t sub, const QString &select)
{
    QTreeWidget *tree = Tree();
    if (!tree)
        return;
    ClearProjectTree();
    BuildTreeFromDocument();
    AddCategoryTreeNodes();
    if (QTreeWidgetItem *node = FindOrAddTreeNode(ObjectKindKey{1, sub, 0, 0, select})) {
        for (QTreeWidgetItem *p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        SelectNode(node);
    }
}

// The panel of a layer or circuit node shows counts that follow the project's changes.
bool PanelShowsTreeNode()
{
    int32_t category = 0;
    switch (GetCurrentSetupCode(category)) {
    case 1017:
    case 1036:
    case 1047:
    case 1200:
    case 1340:
    case 1217:
    case 1353:
        return true;
    default:
        return false;
    }
}

// The panel of a circuit or layer node follows every change of the project: the counts after a
// symbol, a wire, a delete, an undo or a paste, and nothing of a project replaced by File > New
// or Open. Every change is drawn, so the canvas's paint tells when the document's content moved
// on.
class CircuitSectionsFollower : public QObject
{
public:
    using QObject::QObject;
    void Refresh()
    {
        m_revision = ProjectDocument().revision();
        if (PanelShowsTreeNode())
            SetupPropertiesFromTreeNode();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && ProjectDocument().revision() != m_revision)
            Refresh();
        return QObject::eventFilter(watched, event);
    }

private:
    quint64 m_revision = ~quint64(0);
};

QPointer<CircuitSectionsFollower> &SectionsFollower()
{
    static QPointer<CircuitSectionsFollower> follower;
    return follower;
}

void RefreshCircuitSections()
{
    if (CircuitSectionsFollower *f = SectionsFollower())
        f->Refresh();
}

void InstallTreeHooks()
{
    CircuitTreeSlots &h = CircuitTreeSeam();
    h.AddCircuitNode = [](const QString &, const QString &name, const QString &tag) {
        RebuildTree(ParseTreeNodeTag(tag).SubCategory, name);
        return Tree() != nullptr;
    };
    h.SelectSubCategoryNode = [](int32_t sub) {
        SelectNode(FindOrAddTreeNode(ObjectKindKey{1, sub, 0, 0, {}}));
    };
    h.SelectedNodeText = []() -> QString {
        QTreeWidget *tree = Tree();
        return tree && tree->currentItem() ? tree->currentItem()->text(0) : QString();
    };
    h.SelectedNodeTag = []() -> QString {
        QTreeWidget *tree = Tree();
        return tree ? TreeNodeTagOf(tree->currentItem()) : QString();
    };
    h.SetSelectedNodeText = [](const QString &text) {
        if (QTreeWidget *tree = Tree(); tree && tree->currentItem())
            tree->currentItem()->setText(0, text);
    };
    h.DuplicateSelectedNode = [](const QString &text, const QString &tag) {
        RebuildTree(ParseTreeNodeTag(tag).SubCategory, text);
    };
    h.RemoveSelectedNode = [] {
        QTreeWidget *tree = Tree();
        QTreeWidgetItem *node = tree ? tree->currentItem() : nullptr;
        if (!node)
            return;
        QTreeWidgetItem *parent = node->parent();
        QTreeWidgetItem *next = nullptr;
        if (parent) {
            const int i = parent->indexOfChild(node);
            next = i + 1 < parent->childCount() ? parent->child(i + 1)
                   : i > 0                      ? parent->child(i - 1)
                                                : parent;
        }
        delete node;
        SelectNode(next);
    };
    h.RenameCircuitNode = [](int32_t sub, const QString &oldText, const QString &newText) {
        if (QTreeWidgetItem *node = CircuitNode(sub, oldText))
            node->setText(0, newText);
    };
    h.RemoveCircuitNode = [](int32_t sub, const QString &name) {
        QTreeWidgetItem *node = CircuitNode(sub, name);
        QTreeWidget *tree = Tree();
        if (!node || !tree)
            return;
        QTreeWidgetItem *parent = node->parent();
        QTreeWidgetItem *next = nullptr;
        if (tree->currentItem() == node && parent) {
            const int i = parent->indexOfChild(node);
            next = i + 1 < parent->childCount() ? parent->child(i + 1)
                   : i > 0                      ? parent->child(i - 1)
                                                : parent;
        }
        delete node;
        if (next)
            SelectNode(next);
    };
    h.RefreshCategoryNodes = [] { AddCategoryTreeNodes(); };
    h.SetupPanelForSelection = [](int32_t sub, int32_t number) {
        SetupPropertiesWindow(SelectionToSetupCode(1, sub, number, 0, WorkingSelectionName),
                              WorkingSelectionName, false);
    };
}

void InstallOrganizerHooks()
{
    NewCircuitDialogSlots &h = NewCircuitDialogSeam();
    // Sorted by name, as the main window's organizer boxes and the Library Organizer list.
    h.OrganizerNames = [](int32_t main, int32_t sub) {
        QList<OrganizerRow> rows;
        IdTextList codes;
        QStringList names;
        if (LoadLibraryOrganizerRows(LibraryOrganizerFilePath(), main, sub, true, rows, codes).ok())
            for (const OrganizerRow &row : rows)
                names << row.Text;
        return names;
    };
    h.OrganizerCodes = [](int32_t main, int32_t sub, const QString &name, QString &codes,
                          bool &found) {
        found = false;
        QList<OrganizerEntry> entries;
        const ErrorResult e =
            ReadCategoryOrganizers(LibraryOrganizerFilePath(), main, sub, entries);
        if (!e.ok())
            return e;
        for (const OrganizerEntry &entry : entries)
            if (entry.Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
                codes = entry.CodeString;
                found = true;
                break;
            }
        return ErrorResult::success();
    };
}

} // namespace

void InstallCircuitHooks()
{
    UndoRestoreSeam().RestoreCircuitRecord = [](const UndoRecord &r, int32_t direction,
                                                int32_t kind) {
        return RestoreCircuitUndoRecord(ProjectDocument(), r, direction, kind);
    };
    // Every step recorded, undone or redone counts the circuits it touched again.
    UndoRestoreSeam().StepListeners.push_back(RecountCircuitsAfterStep);
    BuildCurvedWireSlot() = CurveWireIfCurved;
    DrawingToolSeam().FinishWireFigure = [](engine::Document &document, engine::Figure *wire,
                                            int32_t toolCode) {
        WireTreeSelection tree;
        tree.SubCategory =
            ParseTreeNodeTag(CallHook(CircuitTreeSeam().SelectedNodeTag)).SubCategory;
        tree.NodeText = CallHook(CircuitTreeSeam().SelectedNodeText);
        FinishWireFigure(document, toolCode, wire, tree);
    };
    CircuitIdColorPickerSlot() = [](int32_t current) {
        frmDrawingToolOptions dialog(MainWindowWidget());
        dialog.Setup(1, 1, 255, 254, 0, current);
        dialog.exec();
        return dialog.PRV_ReturnIndex;
    };
    InstallTreeHooks();
    InstallOrganizerHooks();

    // The circuit sections live on the properties panel, which the tree's choice sets up.
    StartupSeam().MainWindowCreated.push_back([](MainWindowInterface &window) {
        QTreeWidget *tree = window.ProjectTree();
        if (!window.PropertiesArea() || !tree)
            return;
        SectionsFollower() = new CircuitSectionsFollower(tree);
        if (engine::DrawingView *canvas = window.CanvasView())
            canvas->installEventFilter(SectionsFollower());
    });
    // The tree is emptied and built again without telling its choice: the sections follow.
    ProjectLifecycleSeam().ClearProjectTree = [] {
        ClearProjectTree();
        RefreshCircuitSections();
    };
    ProjectLifecycleSeam().SelectFloorPlanTreeNode = [] {
        SelectFloorPlanTreeNode();
        RefreshCircuitSections();
    };
}
