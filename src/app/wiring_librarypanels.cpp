// Connects the library panels to the main window, the project tree, the canvas and the
// properties panel, and hands a size measured by the drag-size tool to the symbol placement.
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
#include "libraries/frmlibrarymanager.h"
#include "libraries/librarypanels.h"
#include "libraries/librarytilepanels.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projecttree.h"
#include "mainwindow/shellservices.h"
#include "plan/frmnewcircuit.h"
#include "plan/symbolplacement.h"
#include "plan/symbolsizes.h"
#include "platform/engine/view.h"
#include "properties/drawingtoolproperties.h"

#include <QApplication>
#include <QTreeWidget>
#include <utility>

namespace {

// The drag-size tool's own copy of the symbol it measures, taken when a library starts the
// tool: a later start cannot change what the measured size places.
LibrarySymbolStart &DragSizeSymbol()
{
    static LibrarySymbolStart symbol;
    return symbol;
}

SymbolInsertDefault InsertDefaultsOf(int32_t sub)
{
    return sub >= 0 && sub <= LastSubCategory ? Globals().SymbolInsertDefaults[sub]
                                              : SymbolInsertDefault();
}

// The drag-size tool measured `length` from `start`: the custom size dialog offers it as the
// first size, the remembered second size beside it; the sizes chosen are remembered for the
// kind and the symbol's cursor starts at the first drag point. Cancel places nothing and
// remembers nothing.
void PlaceMeasuredSymbol(const QPointF &start, double length)
{
    const LibrarySymbolStart symbol = DragSizeSymbol();
    if (symbol.BlockName.isEmpty())
        return;
    LibraryPanelServices &services = LibraryPanels();
    double first = length, second = 0;
    {
        double rememberedFirst = 0, rememberedSecond = 0;
        if (services.ReadRememberedSize &&
            services.ReadRememberedSize(symbol.SubCategory, symbol.ItemType, symbol.SubItemType,
                                        rememberedFirst, rememberedSecond))
            second = rememberedSecond;
    }
    if (!AskCustomSymbolSize(symbol, first, second))
        return;
    if (services.WriteRememberedSize)
        services.WriteRememberedSize(symbol.SubCategory, symbol.ItemType, symbol.SubItemType, first,
                                     second);
    RemoveSymbolCursor();
    SymbolPlacementState &p = CurrentSymbolPlacement();
    p = SymbolPlacementState();
    CopyStartToPlacement(symbol, p);
    p.FirstValue = first;
    p.SecondValue = second;
    if (symbol.SizeSwap != 0)
        std::swap(p.FirstValue, p.SecondValue);
    p.Placing = true;
    BeginSymbolPlacement(p, start.x(), start.y(), InsertDefaultsOf(symbol.SubCategory).ColorIndex,
                         0, 0);
    ShowDrawingToolPrompt(SymbolPlacementPromptCode);
}

} // namespace

void InstallLibraryPanelHooks()
{
    Shell().ShowLibraryPanelTab = ShowLibraryPanelTab;
    // The new-circuit dialog's organizer button: the Library Organizer over that dialog, then
    // the floor plan's organizer boxes read again, since an organizer may have come or gone.
    NewCircuitDialog().OpenLibraryManager = [](int32_t mainCategory, int32_t subCategory) {
        frmLibraryManager manager(QApplication::activeModalWidget());
        manager.Setup(mainCategory, subCategory);
        manager.exec();
        for (int32_t sub = 1; sub <= 5; ++sub)
            LoadLibraryOrganizerList(1, sub);
    };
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
    // The prompt of the drag-size tool comes with its start from a library: the tool takes its
    // own copy of the symbol there.
    s.ShowDrawingToolPrompt = [](int32_t code) {
        if (code == SymbolSizeTool)
            DragSizeSymbol() = LastLibrarySymbolStart();
        ShowDrawingToolPrompt(code);
    };
    DrawingToolHooks().DynamicSymbolSizeMeasured = PlaceMeasuredSymbol;
    s.SetupDrawingToolProperties = [](int32_t code) {
        SetupDrawingToolProperties(code, ActiveDrawingTool());
    };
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
    s.RemoveSymbolCursor = [] { RemoveSymbolCursor(); };
    s.BeginSymbolPlacement = [](const LibrarySymbolStart &start) {
        SymbolPlacementState &p = CurrentSymbolPlacement();
        CopyStartToPlacement(start, p);
        auto *w = dynamic_cast<frmMain *>(CurrentMainWindow());
        const QPointF at = w && w->VDPro1 ? w->VDPro1->CursorPoint() : QPointF();
        const SymbolInsertDefault d = InsertDefaultsOf(start.SubCategory);
        BeginSymbolPlacement(p, at.x(), at.y(), d.ColorIndex, d.Angle, d.ScalePercent);
        MoveNewSymbol(false);
    };
    s.ReadRememberedSize = [](int32_t sub, int32_t item, int32_t mode, double &a, double &b) {
        const QString path = Globals().SymbolDynamicSizeFile;
        const int32_t k = FindSymbolSizeRecord(path, sub, item, mode);
        return k > 0 && ReadSymbolSizeRecord(path, k, a, b) == 0;
    };
    s.WriteRememberedSize = [](int32_t sub, int32_t item, int32_t mode, double a, double b) {
        const QString path = Globals().SymbolDynamicSizeFile;
        int32_t k = FindSymbolSizeRecord(path, sub, item, mode);
        WriteSymbolSizeRecord(path, k, sub, item, mode, a, b);
    };
    TileDragMainCategory() = [] { return CurrentTreeSelection().Category; };
}
