// Connects the library panels to the main window, the project tree and the canvas.
#include "canvas/mouseinfo.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/startup.h"
#include "document/project.h"
#include "libraries/librarypanels.h"
#include "libraries/librarytilepanels.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projecttree.h"
#include "mainwindow/shellservices.h"

#include <QTreeWidget>

void InstallLibraryPanelHooks()
{
    Shell().ShowLibraryPanelTab = ShowLibraryPanelTab;
    StartupSteps().SetMainLibraryColors = [] {
        SetMainLibraryColors();
        SetSubLibraryColors();
    };
    LibraryPanelServices &s = LibraryPanels();
    s.EndCurrentTool = [](int32_t mode) {
        if (Shell().EndCurrentTool)
            Shell().EndCurrentTool(mode);
    };
    s.ClearSelection = [](int32_t mode) {
        if (Shell().ClearSelection)
            Shell().ClearSelection(mode);
    };
    s.ShowDrawingToolPrompt = ShowDrawingToolPrompt;
    s.ReturnFocusToCanvas = [] { ReturnFocusToCanvas(); };
    s.ShowMessage = [](const QString &text, const QString &title) {
        ShowMessage(text, MsgFlags::Exclamation, title);
    };
    s.SelectedTreeNode = [] {
        LibraryTreeChoice choice;
        auto *w = dynamic_cast<frmMain *>(CurrentMainWindow());
        QTreeWidgetItem *node = w && w->TreeView1 ? w->TreeView1->currentItem() : nullptr;
        if (!node)
            return choice;
        const TreeNodeKey key = ParseTreeNodeTag(TreeNodeTagOf(node));
        choice.MainCategory = key.MainCategory;
        choice.SubCategory = key.SubCategory;
        choice.Number = CurrentTreeNodeNumber();
        choice.Text = node->text(0);
        choice.Visible =
            !(node->flags() & Qt::ItemIsUserCheckable) || node->checkState(0) == Qt::Checked;
        return choice;
    };
    TileDragMainCategory() = [] { return CurrentTreeSelection().Category; };
}
