// The properties panel's asks of the higher layers: the background-image section it stacks,
// the project tree's chosen node and the panel for it.
#include "background/backgroundpanel.h"
#include "canvas/drawingtools.h"
#include "canvas/textboxselection.h"
#include "core/mainwindowinterface.h"
#include "document/projectdocument.h"
#include "editing/editinghooks.h"
#include "editing/selection.h"
#include "mainwindow/projecttree.h"
#include "properties/propertiespanel.h"
#include "properties/sectionsetters.h"
#include "properties/selectionstate.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QTreeWidgetItem *ChosenNode()
{
    MainWindowInterface *window = CurrentMainWindow();
    return window ? window->SelectedTreeNode() : nullptr;
}

} // namespace

void InstallPropertiesPanelHooks()
{
    PropertiesPanelSlots &h = PropertiesPanelSeam();
    h = {};
    h.BackgroundImagePanel = [](int32_t mode, int32_t visible, int32_t left, int32_t top) {
        return BackgroundImagePanel(mode, visible, left, top);
    };
    h.SetBackgroundImageSectionEnabled = [](bool enabled) {
        const BackgroundImageSectionControls &c = BackgroundImageSection();
        for (QWidget *control :
             {static_cast<QWidget *>(c.lblTitle.data()),
              static_cast<QWidget *>(c.ctcmdPropertiesEditBackgroundImage.data()),
              static_cast<QWidget *>(c.ctchkBackgroundImageVisible.data())})
            if (control)
                control->setEnabled(enabled);
    };
    h.SetupPropertiesFromTreeNode = [] { SetupPropertiesFromTreeNode(); };
    h.ChosenTreeNode = [](QString &tag, bool &hasNamedParent) {
        QTreeWidgetItem *node = ChosenNode();
        if (!node)
            return false;
        tag = TreeNodeTagOf(node);
        hasNamedParent = node->parent() && !node->parent()->text(0).isEmpty();
        return true;
    };
    h.ChooseParentTreeNode = [] {
        if (QTreeWidgetItem *node = ChosenNode(); node && node->parent())
            node->treeWidget()->setCurrentItem(node->parent());
    };
    // A layer's or circuit's check box: the state bit of the chosen node, then the tree and
    // the panel show the new state.
    h.LayerControlChanged = [](int32_t box, int32_t value) {
        if (SharedProjectDocument() &&
            CountSelectionItems(ProjectDocument(), WorkingSelectionName) > 0)
            ClearSelection(0);
        EndCurrentTool(false);
        QTreeWidgetItem *node = ChosenNode();
        const QString tag = TreeNodeTagOf(node);
        if (!node || tag.isEmpty())
            return;
        const TreeNodeKey key = ParseTreeNodeTag(tag);
        SetTreeNodeStateBit(key.MainCategory, key.SubCategory, key.Number, node->text(0), box,
                            value);
        AddCategoryTreeNodes();
        SetupPropertiesFromTreeNode();
    };
    // The size buttons' captions and the scale of the selection in the panel.
    EditingSlots &editing = EditingSeam();
    editing.SetScaleSliderAndCaption = [] {
        if (CurrentSelection().ScaleValue > -2)
            SetScaleSliderAndCaption(CurrentSelection().ScaleValue, true, true);
    };
}
