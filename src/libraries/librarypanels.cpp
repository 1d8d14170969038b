// The library panels' routines: the keypad's forwarders, the organizer lists and boxes, the
// colours, and starting a library symbol.
#include "libraries/librarypanels.h"

#include "canvas/canvasinput.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "canvas/keyhook.h"
#include "canvas/mouseinfo.h"
#include "core/colortable.h"
#include "core/frmcustomsymbolsize.h"
#include "core/globals.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "editing/selection.h"
#include "libraries/librarytilepanels.h"
#include "libraries/mainlibrarysymbols.h"
#include "libraries/mainlibraryview.h"
#include "libraries/organizers.h"
#include "libraries/sizelist.h"
#include "plan/symbolplacement.h"
#include "plan/symbolsizes.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <array>
#include <utility>

namespace {

// One organizer box per sub category: its rows in name order, and a guarded pointer that becomes
// null when the box is destroyed.
struct OrganizerCombo
{
    QPointer<QComboBox> Box;
    QList<OrganizerRow> Rows;
};

std::array<OrganizerCombo, 6> &Combos()
{
    // Six slots, indexed by sub category 0 to 5. Slot 0 holds rows only: LoadLibraryOrganizerList
    // fills it, but LibraryOrganizerCombo makes boxes for 1 to 5 alone.
    static std::array<OrganizerCombo, 6> combos;
    return combos;
}

void SetPaletteFromTable(engine::DrawingView *view, int entry254, int entry253, int entry252)
{
    // Without a view nothing changes, so the colour calls do nothing before the keypad exists.
    if (!view)
        return;
    ViewPalette palette(*view);
    SetVectorDrawPalette(palette);
    // Palette entries 254, 253 and 252 take the colours of the given colour-table entries. The
    // main keypad uses 13, 42 and 43; the sub-library popup uses 15, 44 and 45.
    const std::array<std::pair<int, int>, 3> entries{
        {{254, entry254}, {253, entry253}, {252, entry252}}};
    for (const auto &[index, table] : entries) {
        int r = 0, g = 0, b = 0;
        // Each table colour is split into red, green and blue before it is set.
        SplitRgb(ColorTable()[table], r, g, b);
        view->setPaletteEntry(index, r, g, b);
    }
}

// Clears the "placement starting" flag when the button that chose the symbol comes up.
class ReleaseWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Acts only when the release leaves no button held, so letting go of one of two held
        // buttons keeps the flag set.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton) {
            SymbolPlacementStarting() = false;
            // The flag is cleared at once, while the watcher itself is deleted later from the
            // event loop.
            deleteLater();
        }
        // Returns false, so every event, the release included, still reaches its receiver.
        return false;
    }
};

} // namespace

void ClearSubLibrarySymbols()
{
    MainLibraryView().SymbolCount = 0;
    // The list is left holding one default record, not emptied.
    SubLibrarySymbols().assign(1, SymbolRecord());
}

void ClearMainLibrary()
{
    // When a keypad panel exists, its Clear does the work and nothing below runs.
    if (MainLibraryPanel *keypad = Keypad()) {
        keypad->Clear();
        return;
    }
    InitializeMainLibrarySymbols();
    ClearSubLibrarySymbols();
    LibraryViewState &v = MainLibraryView();
    // The whole view state is reset except the two drawing lengths and the scroll position, which
    // are copied back from a snapshot taken first.
    const LibraryViewState kept = v;
    v = LibraryViewState();
    v.KeypadDrawingLength = kept.KeypadDrawingLength;
    v.CacheDrawingLength = kept.CacheDrawingLength;
    v.ScrollPosition = kept.ScrollPosition;
}

ErrorResult LoadLibraryOrganizerRows(const QString &path, int32_t mainCategory, int32_t subCategory,
                                     bool sorted, QList<OrganizerRow> &rows, IdTextList &list)
{
    // rows and list are emptied first. Whatever entries the read gave are added even when it
    // reports a failure, and its result is returned as it is.
    rows.clear();
    ClearIdTextList(list);
    QList<OrganizerEntry> entries;
    const ErrorResult r = ReadCategoryOrganizers(path, mainCategory, subCategory, entries);
    for (const OrganizerEntry &e : entries) {
        // Each entry's code string goes into the id-text list, and the id it gets there is kept in
        // the row. That id joins the row to its code, whatever order the rows end in.
        OrganizerRow row{e.Name, e.RecordNumber, AddIdTextListEntry(list, e.CodeString)};
        if (sorted) {
            // For sorted order, the current rows' texts are gathered again for each entry, and
            // InsertListRowSorted gives the index for the new row.
            QStringList texts;
            for (const OrganizerRow &x : rows)
                texts << x.Text;
            rows.insert(InsertListRowSorted(texts, row.Text), row);
        } else
            rows.append(row);
    }
    return r;
}

void LoadLibraryOrganizerList(int32_t mainCategory, int32_t subCategory)
{
    // Sub categories outside 0 to 5 are ignored.
    if (subCategory < 0 || subCategory > 5)
        return;
    OrganizerCombo &combo = Combos()[subCategory];
    LoadLibraryOrganizerRows(LibraryOrganizerFilePath(), mainCategory, subCategory, true,
                             combo.Rows, OrganizerLists()[subCategory]);
    if (QComboBox *box = combo.Box) {
        // Signals are blocked while the box is refilled, so neither clear nor addItem reaches
        // LibraryOrganizerChosen and writes a code.
        const QSignalBlocker block(box);
        box->clear();
        for (const OrganizerRow &row : combo.Rows)
            box->addItem(row.Text, row.Id);
        // After a reload no row is chosen.
        box->setCurrentIndex(-1);
    }
}

QComboBox *LibraryOrganizerCombo(int32_t subCategory)
{
    // Only sub categories 1 to 5 have a box; any other value gives null.
    if (subCategory < 1 || subCategory > 5)
        return nullptr;
    OrganizerCombo &combo = Combos()[subCategory];
    // The box is made on the first call, and again once a destroyed box has nulled the QPointer;
    // it starts with the rows already loaded.
    if (!combo.Box) {
        combo.Box = new QComboBox();
        combo.Box->setObjectName(QStringLiteral("ctComboLibraryOrganizer%1").arg(subCategory));
        // The box is the connection's context, so the connection ends with the box; each index
        // change reports this box's sub category.
        QObject::connect(combo.Box, &QComboBox::currentIndexChanged, combo.Box,
                         [subCategory](int) { LibraryOrganizerChosen(subCategory); });
        for (const OrganizerRow &row : combo.Rows)
            combo.Box->addItem(row.Text, row.Id);
    }
    return combo.Box;
}

QList<OrganizerRow> &LibraryOrganizerComboRows(int32_t subCategory)
{
    // The index is clamped, so -1 reads slot 0's rows and 9 reads slot 5's, instead of going out
    // of range.
    return Combos()[std::clamp(subCategory, 0, 5)].Rows;
}

void LibraryOrganizerChosen(int32_t subCategory)
{
    if (subCategory < 1 || subCategory > 5)
        return;
    OrganizerCombo &combo = Combos()[subCategory];
    // A disabled box ignores index changes.
    if (combo.Box && !combo.Box->isEnabled())
        return;
    // Only the editing level changes organizers, whatever box is shown.
    if (CurrentVersionInfo().EDITLOCKLEVEL != 2)
        return;
    QString code;
    // With no box or no current row, code stays empty, and that empty code is still written below.
    const int row = combo.Box ? combo.Box->currentIndex() : -1;
    // Rows are in name order, the code list in file order: the row's id joins them.
    if (row >= 0 && row < combo.Rows.size()) {
        const IdTextList &list = OrganizerLists()[subCategory];
        const int32_t at = FindIdTextListEntry(list, combo.Rows[row].Id);
        if (at >= 0)
            code = list.Texts[at];
    }
    // Without a tree-node source nothing is written.
    if (!LibraryPanelSeam().SelectedTreeNode)
        return;
    const LibraryTreeChoice node = LibraryPanelSeam().SelectedTreeNode();
    engine::Document &doc = ProjectDocument();
    const QString &sep = CircuitDelimiter;
    // Sub categories 4 and 5 store the code in field 4 of the node's own entry in the circuit
    // properties. The others store it in field 2 of entry "1" of the sub category's properties.
    // These are the fields that ShowTreeNodeLibrary reads back.
    if (subCategory == 4 || subCategory == 5) {
        // Only a circuit that has its record: a missing one is not made here.
        engine::Figure *object =
            GetMainPropertyObject(doc, GetCircuitPropertiesId(node.SubCategory));
        if (object && GetXpropFromPropertyObject(object, node.Text.trimmed()).isValid())
            SetXpropValue(object, node.Text.trimmed(), code, false, 4, sep);
    } else if (engine::Figure *object = GetMainPropertyObject(
                   doc, GetSubCategoryPropertiesId(node.MainCategory, node.SubCategory)))
        SetXpropValue(object, QStringLiteral("1"), code, false, 2, sep);
    // A visible node's keypad is rearranged in the new order from position 0.
    if (node.Visible)
        ArrangeMainLibraryKeypad(code, 0);
}

void ClearOrganizerLists()
{
    for (IdTextList &list : OrganizerLists())
        ClearIdTextList(list);
}

void SetMainLibraryColors()
{
    // Without a keypad panel a null view is passed and nothing changes.
    SetPaletteFromTable(Keypad() ? Keypad()->view() : nullptr, 13, 42, 43);
}

void SetSubLibraryColors()
{
    SetPaletteFromTable(Keypad() ? Keypad()->popup()->view() : nullptr, 15, 44, 45);
}

void ShowLibraryPanelTab(int32_t tab)
{
    ShowLibraryTilePanel(tab);
}

void ShowMainLibrary(int32_t mainCategory, int32_t subCategory)
{
    if (MainLibraryPanel *keypad = Keypad())
        keypad->Show(mainCategory, subCategory);
}

void ArrangeMainLibraryKeypad(const QString &order, int32_t position)
{
    if (MainLibraryPanel *keypad = Keypad())
        keypad->Arrange(order, position);
}

void CloseLibraryPopups()
{
    if (MainLibraryPanel *keypad = Keypad())
        keypad->CloseAll();
}

void HideSubLibraryPopup()
{
    MainLibraryPanel *keypad = Keypad();
    // If there is no keypad or the popup is already hidden, its timers are left as they are.
    if (!keypad || keypad->popup()->isHidden())
        return;
    // Both timers are stopped before hiding, so neither fires for a hidden popup.
    keypad->popup()->LeaveTimer.stop();
    keypad->popup()->SizesTimer.stop();
    keypad->popup()->hide();
}

void HideSymbolSizesList()
{
    MainLibraryPanel *keypad = Keypad();
    if (!keypad || !keypad->sizes()->isOpen())
        return;
    keypad->sizes()->LeaveTimer.stop();
    // Clears the open flag that the check above reads, then hides the list.
    keypad->sizes()->setOpen(false);
    keypad->sizes()->hide();
}

void ClearMainLibraryHighlight(int32_t penColor)
{
    if (MainLibraryPanel *keypad = Keypad())
        keypad->ClearHighlight(penColor);
}

LibrarySymbolStart &LastLibrarySymbolStart()
{
    // The last start made by InsertSubLibrarySymbol; ShowStartPrompt copies it for the drag-size
    // tool.
    static LibrarySymbolStart start;
    return start;
}

LibraryPanelSlots &LibraryPanelSeam()
{
    // Callbacks set from outside. Each use in this document checks that the callback is set before
    // calling it.
    static LibraryPanelSlots services;
    return services;
}

LibraryPanelOverrides &LibraryPanelOverride()
{
    // Replacements for the mouse-button check and the size dialog; when one is unset, the real
    // call is used.
    static LibraryPanelOverrides overrides;
    return overrides;
}

namespace {

// The prompt of the tool a library starts; the drag-size tool takes its own copy of the symbol
// with it.
void ShowStartPrompt(int32_t code)
{
    // The drag-size tool keeps its own copy, so a later start that overwrites
    // LastLibrarySymbolStart does not change the symbol being measured.
    if (code == SymbolSizeTool)
        DragSizeSymbol() = LastLibrarySymbolStart();
    ShowDrawingToolPrompt(code);
}

} // namespace

void InsertSubLibrarySymbol(const QString &dataPath, int32_t symbol, int32_t entry,
                            const QString &caption)
{
    // A copy of the view state is taken before the popup and the list are hidden, so the values
    // used below are those at the moment of the choice. d, the hovered symbol, becomes the start's
    // SubLibraryIndex.
    const LibraryViewState v = MainLibraryView();
    const int32_t d = v.HoveredSymbol;
    HideSubLibraryPopup();
    HideSymbolSizesList();
    ClearMainLibraryHighlight(1);
    LibraryPanelSlots &services = LibraryPanelSeam();
    ClearSelection(2);
    SymbolRecord r;
    // A symbol outside the library or an unreadable record starts nothing and writes nothing.
    if (symbol < 1 || !ReadLibrarySymbolRecord(dataPath, symbol, r).ok())
        return;
    QString list;
    // The record's size text becomes the size list. A caption, when given, chooses the entry by
    // its caption instead of by entry number.
    BuildSizeList(r.DimensionSizeString, list, -1);
    int32_t b = entry;
    if (!caption.isEmpty())
        b = FindSizeEntryByCaption(caption, list);
    r.LastSizeIndex = b;
    // The chosen entry is stored back as the record's LastSizeIndex before the dialog can stop the
    // start; the write's result is not checked.
    WriteLibrarySymbolRecord(dataPath, symbol, r);
    SizeEntry e;
    // An entry that cannot be parsed gives a default entry.
    if (ParseSizeEntry(b, list, e) != 0)
        e = SizeEntry();
    DrawingToolState &tool = ActiveDrawingTool();
    LibrarySymbolStart s = LibrarySymbolStartFromRecord(r, v.SubLibraryName, v.MainCategory,
                                                        v.SubCategory, v.ItemType, d);
    if (r.IsDynamic != 0) {
        // A negative first value marks an entry with no fixed size: CustomMode 2 measures by
        // dragging, while 0 and 1 ask for the size.
        if (e.FirstValue < 0) {
            if (e.CustomMode == 2) {
                tool.toolCode = SymbolSizeTool;
                tool.interactType = 6;
            } else if (e.CustomMode == 0 || e.CustomMode == 1) {
                double m1 = 0, m2 = 0;
                ReadRememberedSymbolSize(v.SubCategory, v.ItemType, r.Mode, m1, m2);
                // Cancelling the dialog ends the start with nothing begun, though the
                // LastSizeIndex written above stays.
                if (!AskCustomSymbolSize(s, m1, m2))
                    return;
                // The accepted size is remembered for this sub category, item type and mode, and
                // is offered the next time.
                WriteRememberedSymbolSize(v.SubCategory, v.ItemType, r.Mode, m1, m2);
                e.FirstValue = m1;
                e.SecondValue = m2;
                // A record with views takes the two values the other way round.
                if (r.ViewCount != 0)
                    std::swap(e.FirstValue, e.SecondValue);
            }
        }
        s.SubItemType = r.Mode;
        s.FirstSize = e.FirstValue;
        s.SecondSize = e.SecondValue;
        // A dynamic symbol is placed only outside sub category 0, and only when the drag-size tool
        // was not chosen.
        s.Placing = s.SubCategory != 0 && tool.toolCode != SymbolSizeTool;
        // A damaged record's number may lie outside the int range: clamped, never cast.
        s.SizeSwap = RoundToLong(r.Value1Minimum);
    } else {
        // Main 1, sub 1, item type 1 with mode 253 starts the wall tool instead of placing a
        // symbol.
        if (s.MainCategory == 1 && s.SubCategory == 1 && s.ItemType == 1 && r.Mode == 253) {
            // Sub category 0 with a tool code sends the start down the tool path below. A
            // thickness of 30 is held at 24, and one of 0.1 is raised to 0.125.
            s.SubCategory = 0;
            s.ToolCode = WallTool;
            // A wall's size row gives the thickness of the walls drawn from now on.
            if (e.FirstValue > 0)
                Settings().LineWallSize = std::clamp(e.FirstValue, 0.125, 24.0);
        } else if (s.ItemType == 254 && r.Mode >= 1 && r.Mode <= 3) {
            s.SubCategory = 0;
            // Mode 1 gives CurvedWireTool, and mode 3 gives CurvedWireTool + 2.
            s.ToolCode = CurvedWireTool - 1 + r.Mode; // wire variants 1 to 3
        } else {
            s.SubItemType = r.Mode;
            // A drawing-tool library's symbols carry their tool code as their mode.
            if (s.SubCategory == 0)
                s.ToolCode = r.Mode;
        }
        // For a non-dynamic symbol, SizeSwap holds the view count, and the entry's Order, rounded,
        // becomes the tool's interact type.
        s.SizeSwap = r.ViewCount;
        s.ToolInteractType = RoundToLong(e.Order);
        s.Placing = s.SubCategory != 0;
        s.FirstSize = e.FirstValue;
        s.SecondSize = e.SecondValue;
        // The library text is trimmed here, dropping the padding that the record keeps.
        s.LibraryText = r.LibraryText.trimmed();
    }
    LastLibrarySymbolStart() = s;
    // Three ways on: a tool start, the drag-size tool, or placing the symbol. A start that is none
    // of these only returns focus to the canvas.
    if (s.SubCategory == 0 && s.ToolCode != 0) {
        tool.toolCode = s.ToolCode;
        tool.interactType = s.ToolInteractType;
        ShowStartPrompt(s.ToolCode);
        if (services.SetupDrawingToolProperties)
            services.SetupDrawingToolProperties(s.ToolCode);
    } else if (tool.toolCode == SymbolSizeTool) {
        ShowStartPrompt(SymbolSizeTool);
    } else if (s.Placing) {
        // The flag is set before placement begins and cleared once the choosing button is
        // released.
        SymbolPlacementStarting() = true;
        ShowDrawingToolPrompt(SymbolPlacementPromptCode);
        BeginLibrarySymbolPlacement(s);
        // The button that chose the symbol must not also place it on the canvas.
        const bool down = LibraryPanelOverride().MouseButtonDown
                              ? LibraryPanelOverride().MouseButtonDown()
                              : QApplication::mouseButtons() != Qt::NoButton;
        // With no button down there is no release to wait for, so the flag is cleared at once.
        if (down)
            qApp->installEventFilter(new ReleaseWatch(qApp));
        else
            SymbolPlacementStarting() = false;
    }
    ReturnFocusToCanvas();
}

bool ReadRememberedSymbolSize(int32_t sub, int32_t itemType, int32_t mode, double &first,
                              double &second)
{
    const QString path = Globals().SymbolDynamicSizeFile;
    const int32_t k = FindSymbolSizeRecord(path, sub, itemType, mode);
    // True only when a record is found (an index above 0) and reads back with 0; when none is
    // found, first and second are untouched.
    return k > 0 && ReadSymbolSizeRecord(path, k, first, second) == 0;
}

void WriteRememberedSymbolSize(int32_t sub, int32_t itemType, int32_t mode, double first,
                               double second)
{
    const QString path = Globals().SymbolDynamicSizeFile;
    int32_t k = FindSymbolSizeRecord(path, sub, itemType, mode);
    // The found index is passed on whether or not a record was found.
    WriteSymbolSizeRecord(path, k, sub, itemType, mode, first, second);
}

namespace {

SymbolInsertDefault InsertDefaultsOf(int32_t sub)
{
    // A sub category outside 0 to LastSubCategory gets default insert values instead of indexing
    // past the table.
    return sub >= 0 && sub <= LastSubCategory ? Globals().SymbolInsertDefaults[sub]
                                              : SymbolInsertDefault();
}

} // namespace

void BeginLibrarySymbolPlacement(const LibrarySymbolStart &start)
{
    SymbolPlacementState &p = CurrentSymbolPlacement();
    CopyStartToPlacement(start, p);
    MainWindowInterface *window = CurrentMainWindow();
    // Without a main window the symbol starts at (0, 0).
    const QPointF at = window ? window->CanvasCursorPoint() : QPointF();
    const SymbolInsertDefault d = InsertDefaultsOf(start.SubCategory);
    // The sub category's insert defaults give the colour, the angle and the scale.
    BeginSymbolPlacement(p, at.x(), at.y(), d.ColorIndex, d.Angle, d.ScalePercent);
    MoveNewSymbol(false);
    if (auto &setup = LibraryPanelSeam().SetupPlacementProperties)
        setup(start.SubCategory, start.ItemType);
}

LibrarySymbolStart &DragSizeSymbol()
{
    static LibrarySymbolStart symbol;
    return symbol;
}

void PlaceMeasuredSymbol(const QPointF &start, double length)
{
    // A blank block name means no drag-size symbol was set, and nothing is placed.
    const LibrarySymbolStart symbol = DragSizeSymbol();
    if (symbol.BlockName.isEmpty())
        return;
    // The dragged length is offered as the first value, and the remembered second value as the
    // second, or 0 when none is remembered.
    double first = length, second = 0;
    {
        double rememberedFirst = 0, rememberedSecond = 0;
        if (ReadRememberedSymbolSize(symbol.SubCategory, symbol.ItemType, symbol.SubItemType,
                                     rememberedFirst, rememberedSecond))
            second = rememberedSecond;
    }
    if (!AskCustomSymbolSize(symbol, first, second))
        return;
    WriteRememberedSymbolSize(symbol.SubCategory, symbol.ItemType, symbol.SubItemType, first,
                              second);
    RemoveSymbolCursor();
    SymbolPlacementState &p = CurrentSymbolPlacement();
    // The placement is reset to defaults before the start is copied, so nothing of an earlier
    // placement remains.
    p = SymbolPlacementState();
    CopyStartToPlacement(symbol, p);
    p.FirstValue = first;
    p.SecondValue = second;
    // A non-zero SizeSwap swaps the two values after the dialog.
    if (symbol.SizeSwap != 0)
        std::swap(p.FirstValue, p.SecondValue);
    p.Placing = true;
    // The symbol is placed at the drag's start point with the sub category's colour, angle 0 and
    // scale 0.
    BeginSymbolPlacement(p, start.x(), start.y(), InsertDefaultsOf(symbol.SubCategory).ColorIndex,
                         0, 0);
    ShowDrawingToolPrompt(SymbolPlacementPromptCode);
}

void ShowTreeNodeLibrary(const LibraryTreeChoice &node)
{
    CloseLibraryPopups();
    // A node of main category 0, a hidden node, or any level other than editing level 2 empties
    // the keypad.
    if (node.MainCategory == 0 || !node.Visible || CurrentVersionInfo().EDITLOCKLEVEL != 2) {
        ClearMainLibrary();
        return;
    }
    const LibraryViewState &v = MainLibraryView();
    // Only main category 1 uses the node's sub category; any other main category shows sub
    // category 0.
    const int32_t sub = node.MainCategory == 1 ? node.SubCategory : 0;
    const QString name = GETLIBRARYNAMEFROMCATEGORIES(node.MainCategory, sub, 0);
    // The library is shown anew only when its name differs from the one shown.
    if (name != v.KeypadLibraryName)
        ShowMainLibrary(node.MainCategory, sub);
    engine::Document &doc = ProjectDocument();
    const QString &sep = CircuitDelimiter;
    QString order;
    int32_t position = 0;
    // A negative node number takes its order and position from fields 4 and 5 of its entry in the
    // circuit properties; other nodes read fields 2 and 3 of entry "1".
    if (node.Number < 0) {
        const engine::Figure *object =
            GetMainPropertyObject(doc, GetCircuitPropertiesId(node.SubCategory));
        order = GetXpropFromPropertyObject(object, node.Text.trimmed(), 4, sep).toString();
        position = GetXpropFromPropertyObject(object, node.Text.trimmed(), 5, sep).toInt();
    } else {
        const engine::Figure *object =
            GetMainPropertyObject(doc, GetSubCategoryPropertiesId(node.MainCategory, sub));
        order = GetXpropFromPropertyObject(object, QStringLiteral("1"), 2, sep).toString();
        position = GetXpropFromPropertyObject(object, QStringLiteral("1"), 3, sep).toInt();
    }
    // The keypad is rearranged only when the order, the position or the library changed, or when
    // no cell is shown yet.
    if (order != v.OrderString || position != v.ScrollPosition || name != v.KeypadLibraryName ||
        v.ShownCells == 0)
        ArrangeMainLibraryKeypad(order, position);
}

void InstallLibraryPanels(QWidget *keypadPanel, QWidget *graphicObjectsPanel,
                          QWidget *smartBlocksPanel)
{
    // The panel is made once. A later call, with a panel already present, only installs the tile
    // panels.
    if (keypadPanel && !Keypad()) {
        auto *panel = new MainLibraryPanel(keypadPanel);
        panel->setGeometry(keypadPanel->rect());
        panel->show();
        keypadPanel->installEventFilter(panel);
        // The colours are set right after the panel is made.
        SetMainLibraryColors();
        SetSubLibraryColors();
    }
    InstallLibraryTilePanels(graphicObjectsPanel, smartBlocksPanel);
}

bool AskCustomSymbolSize(const LibrarySymbolStart &symbol, double &first, double &second)
{
    // Neither a pointer move nor a key reaches the canvas while the dialog is open.
    bool &canvasBusy = CanvasEventBusy();
    bool &keysBusy = KeyCommandBusy();
    // Both flags are set for the dialog's time. Restore's destructor puts them back on every
    // return, a cancel included.
    const bool canvasWas = std::exchange(canvasBusy, true);
    const bool keysWere = std::exchange(keysBusy, true);
    struct Restore
    {
        bool &canvas, &keys;
        bool canvasWas, keysWere;
        ~Restore()
        {
            canvas = canvasWas;
            keys = keysWere;
        }
    } restore{canvasBusy, keysBusy, canvasWas, keysWere};
    const int32_t sub = symbol.SubCategory;
    const SymbolInsertDefault defaults = sub >= 0 && sub <= LastSubCategory
                                             ? Globals().SymbolInsertDefaults[sub]
                                             : SymbolInsertDefault();
    frmCustomSymbolSize dialog(QApplication::activeWindow());
    // The dialog's title reads "Custom " plus the description plus " Size", and the symbol's
    // limits and labels go with it.
    dialog.Setup(0, symbol.MainCategory, sub, symbol.ItemType, false, first, second, defaults.Angle,
                 symbol.Value1Minimum, symbol.Value1Maximum, symbol.Value2Minimum,
                 symbol.Value2Maximum, symbol.Value1Label, symbol.Value2Label,
                 symbol.SubLibraryIndex,
                 QStringLiteral("Custom ") + symbol.Description + QStringLiteral(" Size"));
    // A set override runs the dialog in place of exec.
    if (LibraryPanelOverride().RunCustomSizeDialog)
        LibraryPanelOverride().RunCustomSizeDialog(dialog);
    else
        dialog.exec();
    // A cancel returns false and leaves first and second as they were offered.
    if (dialog.PRV_Canceled)
        return false;
    // A value left as it was keeps the one offered.
    if (dialog.PRV_ReturnValue0 != -999999)
        first = dialog.PRV_ReturnValue0;
    if (dialog.PRV_ReturnValue1 != -999999)
        second = dialog.PRV_ReturnValue1;
    return true;
}

LibrarySymbolStart LibrarySymbolStartFromRecord(const SymbolRecord &r, const QString &libraryName,
                                                int32_t mainCategory, int32_t subCategory,
                                                int32_t itemType, int32_t subLibraryIndex)
{
    // Only the fields the record and the arguments supply are set; SubItemType, the sizes, the
    // tool code and the placement flags stay at their defaults for the caller to fill.
    LibrarySymbolStart s;
    s.LibraryName = libraryName;
    s.MainCategory = mainCategory;
    s.SubCategory = subCategory;
    s.ItemType = itemType;
    s.BlockName = r.SymbolName;
    // Description and CategoryText are trimmed, while the other texts are copied as the record
    // holds them.
    s.Description = r.Description.trimmed();
    s.SymbolVersion = r.SymbolVersion;
    s.CategoryText = r.CategoryText.trimmed();
    s.IsDynamic = r.IsDynamic;
    s.BitNumber = r.BitNumber;
    s.InteractType = r.InteractType;
    s.SubLibraryIndex = subLibraryIndex;
    s.DimensionSizeString = r.DimensionSizeString;
    s.SizeText = r.SizeText;
    s.Value1Label = r.Value1Label;
    s.Value2Label = r.Value2Label;
    s.Value1Minimum = r.Value1Minimum;
    s.Value1Maximum = r.Value1Maximum;
    s.Value2Minimum = r.Value2Minimum;
    s.Value2Maximum = r.Value2Maximum;
    return s;
}

// The placement fields of a library start.
void CopyStartToPlacement(const LibrarySymbolStart &start, SymbolPlacementState &p)
{
    p.LibraryName = start.LibraryName;
    p.MainCategory = start.MainCategory;
    p.SubCategory = start.SubCategory;
    p.ItemType = start.ItemType;
    p.SubItemType = start.SubItemType;
    p.BlockName = start.BlockName;
    p.Description = start.Description;
    p.IsDynamic = start.IsDynamic;
    p.BitNumber = start.BitNumber;
    // InteractType is converted to float for the placement state.
    p.InteractType = static_cast<float>(start.InteractType);
    p.SubLibraryIndex = start.SubLibraryIndex;
    // The start's FirstSize and SecondSize become the placement's FirstValue and SecondValue.
    p.FirstValue = start.FirstSize;
    p.SecondValue = start.SecondSize;
    p.Placing = start.Placing;
    p.SizeSwap = start.SizeSwap;
    p.ToolInteractType = start.ToolInteractType;
    p.LibraryText = start.LibraryText;
    p.SymbolVersion = start.SymbolVersion;
    p.CategoryText = start.CategoryText;
    p.DimensionSizeString = start.DimensionSizeString;
    p.SizeText = start.SizeText;
    p.Value1Label = start.Value1Label;
    p.Value2Label = start.Value2Label;
    p.Value1Minimum = start.Value1Minimum;
    p.Value1Maximum = start.Value1Maximum;
    p.Value2Minimum = start.Value2Minimum;
    p.Value2Maximum = start.Value2Maximum;
}
