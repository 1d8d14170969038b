// The properties panel's asks of the higher layers: the background-image section it stacks,
// the project tree's chosen node and the panel for it.
#include "background/backgroundpanel.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projecttree.h"
#include "properties/propertiespanel.h"
#include "properties/selectionstate.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

QTreeWidgetItem *ChosenNode()
{
    frmMain *w = MainWindowShell().Window;
    return w && w->TreeView1 ? w->TreeView1->currentItem() : nullptr;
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
    h.GatherSelectionProperties = [] { GatherSelectionProperties(QStringLiteral("0")); };
}
