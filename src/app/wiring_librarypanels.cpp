// Connects the library panels to the main window, the project tree and the properties panel,
// and hands a size measured by the drag-size tool to the library's placement of it.
#include "canvas/canvasinput.h"
#include "canvas/drawingtools.h"
#include "canvas/keyhook.h"
#include "canvas/mouseinfo.h"
#include "core/frmcustomsymbolsize.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/startup.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "libraries/frmlibrarymanager.h"
#include "libraries/librarypanels.h"
#include "libraries/librarytilepanels.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projecttree.h"
#include "plan/frmnewcircuit.h"
#include "plan/symbolplacement.h"
#include "plan/symbolsizes.h"
#include "platform/engine/view.h"
#include "properties/drawingtoolproperties.h"
#include "properties/selectionproperties.h"

#include <QApplication>
#include <QTreeWidget>
#include <utility>

void InstallLibraryPanelHooks()
{
    // The new-circuit dialog's organizer button: the Library Organizer over that dialog, then
    // the floor plan's organizer boxes read again, since an organizer may have come or gone.
    NewCircuitDialogSeam().OpenLibraryManager = [](int32_t mainCategory, int32_t subCategory) {
        frmLibraryManager manager(QApplication::activeModalWidget());
        manager.Setup(mainCategory, subCategory);
        manager.exec();
        for (int32_t sub = 1; sub <= 5; ++sub)
            LoadLibraryOrganizerList(1, sub);
    };
    StartupSeam().SetMainLibraryColors = [] {
        SetMainLibraryColors();
        SetSubLibraryColors();
    };
    LibraryPanelSlots &s = LibraryPanelSeam();
    // A size measured by the drag-size tool places the symbol the tool started with.
    DrawingToolSeam().DynamicSymbolSizeMeasured = PlaceMeasuredSymbol;
    s.SetupDrawingToolProperties = [](int32_t code) {
        SetupDrawingToolProperties(code, ActiveDrawingTool());
    };
    s.SetupPlacementProperties = [](int32_t sub, int32_t itemType) {
        SetupPropertiesWindow(SelectionToSetupCode(1, sub, 0, itemType, WorkingSelectionName),
                              WorkingSelectionName, false);
    };
    s.SelectedTreeNode = [] {
        LibraryTreeChoice choice;
        MainWindowInterface *window = CurrentMainWindow();
        QTreeWidgetItem *node = window ? window->SelectedTreeNode() : nullptr;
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
    TileDragMainCategorySlot() = [] { return CurrentTreeSelection().Category; };
}
