// Placing library symbols: the cursor in its own document, shown as an overlay item, and the
// placed copies.
#include "plan/symbolplacement.h"

#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "canvas/figurerecords.h"
#include "canvas/textboxes.h"
#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "editing/undohistory.h"
#include "plan/circuits.h"
#include "plan/symbolsizes.h"
#include "plan/wallopenings.h"
#include "plan/walls.h"
#include "plan/wallsnaptable.h"
#include "platform/engine/document.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QPointer>
#include <cmath>

namespace {

// The canvas's own pointer hides while a symbol cursor follows the mouse.
void HideCanvasPointer(bool hidden)
{
    // Without a canvas view the call does nothing, so neither the blank pointer nor its restoring
    // takes effect.
    if (engine::DrawingView *view = CanvasView()) {
        if (hidden)
            view->setCursor(Qt::BlankCursor);
        else
            view->unsetCursor();
    }
}

// Each new cursor first deletes the block of this name from the cursor document, so
// FindBlockIndexByName misses it and the block is built fresh for the symbol just chosen.
const QString CursorBlockName = QStringLiteral("_temp_cursor_symbol");

// The cursor: an insert in a document of its own, and the overlay item that shows it.
struct CursorHolder
{
    // The insert below points at a figure this document holds, so it is set to nullptr whenever
    // the document is reset or replaced.
    std::unique_ptr<engine::Document> doc;
    engine::InsertFigure *insert = nullptr;
    // A QPointer becomes null when its view is destroyed, so HideCursor and ShowCursor then skip
    // removing the item from a view that is gone.
    QPointer<engine::DrawingView> view;
    // 0 means no overlay item is shown; HideCursor sets it back to 0 after removing the item.
    engine::Overlay::ItemId item = 0;
};
CursorHolder &Cursor()
{
    // A single cursor serves the whole program; it is created on first use.
    static CursorHolder holder;
    return holder;
}

void Log(const QString &text)
{
    // The level's sign is dropped, so a negative logging level still writes at its magnitude.
    WriteActivityLog(std::abs(LoggingLevel()), text);
}

int32_t Message(const QString &prompt, int32_t flags, const QString &title)
{
    // A set override, such as one from a test, replaces the message box completely.
    if (const auto &hook = SymbolPlacementOverride().Message)
        return hook(prompt, flags, title);
    return ShowMessage(prompt, flags, title);
}

double DegreesToRadians(double degrees)
{
    return degrees * M_PI / 180.0;
}

double RadiansToDegrees(double radians)
{
    return radians * 180.0 / M_PI;
}

QString Number(double v)
{
    return RecordNumber(v);
}

// The scale of symbol inserts: the project's scale factor; none set (0, not finite) is 1.
double SymbolScale()
{
    // A factor of 0, a negative one or NaN gives 1, so inserts never collapse to nothing or
    // vanish.
    const double f = CurrentProjectInfo().ScaleFactor;
    return std::isfinite(f) && f > 0 ? f : 1.0;
}

QPointF LowerLeft(const engine::Figure &f)
{
    const QRectF box = f.GetBoundingBox();
    return QPointF(box.left(), box.top()); // y up: top() is the smallest y
}

// Moves the insert so that the lower left corner of its box lies at `point`.
void PutLowerLeftAt(engine::InsertFigure &insert, const QPointF &point)
{
    // The insert moves by the gap between the target and its current lower left corner. For
    // example, a corner at (10, 5) and a point at (12, 8) shift the insertion point by (2, 3). A
    // zero shift skips the setter.
    const QPointF by = point - LowerLeft(insert);
    if (!by.isNull())
        insert.setInsertionPoint(insert.InsertionPoint() + by);
}

QString CursorLabel(const SymbolPlacementState &s, double rotation, double first, double second)
{
    // The field order matters. IsWindowSymbol and IsDoorSymbol read fields 1 to 3, and the
    // rotation, passed in radians, lands in field 9.
    QStringList f;
    f << Number(s.MainCategory) << Number(s.SubCategory) << Number(s.ItemType)
      << Number(s.SubItemType) << Number(s.InteractType) << Number(s.BitNumber)
      << QStringLiteral("1") << Number(s.SymbolVersion) << Number(rotation) << QStringLiteral("100")
      << Number(first) << Number(second) << RecordSafeText(s.Description.trimmed())
      << RecordSafeText(s.CategoryText.trimmed()) << QStringLiteral("0")
      << RecordSafeText(s.LibraryText.trimmed());
    const auto &chosen = SymbolPlacementOverride().SelectedTreeNodeText;
    // The override's text is used when one is set. Otherwise the main window's selected node text
    // is used, or an empty string.
    const QString node = chosen ? chosen().trimmed() : SelectedTreeNodeTextOr(QString());
    f << RecordSafeText(node) << QStringLiteral("0") << QString();
    return f.join(u',');
}

void ShowCursor()
{
    CursorHolder &c = Cursor();
    engine::DrawingView *view = CanvasView();
    if (!c.insert || !view)
        return;
    // A new overlay item is added when the canvas view has changed or the old item has left the
    // overlay. The old view's item is removed first so no stale copy stays there. Otherwise the
    // existing item is only marked changed so it repaints.
    if (c.view != view || !view->overlay().contains(c.item)) {
        if (c.view && c.view->overlay().contains(c.item))
            c.view->overlay().Remove(c.item);
        c.view = view;
        c.item = view->overlay().AddDocumentFigure(c.insert);
    } else {
        view->overlay().Changed(c.item);
    }
    // CursorDrawn is set only after the item is shown; the early return leaves it as it was.
    CurrentSymbolPlacement().CursorDrawn = true;
}

void HideCursor()
{
    CursorHolder &c = Cursor();
    if (c.view && c.item)
        c.view->overlay().Remove(c.item);
    c.item = 0;
    CurrentSymbolPlacement().CursorDrawn = false;
}

QPointF CurrentPoint()
{
    // Without a view, the last coordinates stored for the crosshair stand in for the mouse point.
    if (engine::DrawingView *view = CanvasView())
        return view->CursorPoint();
    return QPointF(CrosshairCursor().x, CrosshairCursor().y);
}

// The symbol's undo step has counted it in its circuit (a placement on another node never
// makes a circuit record); the circuit's ID goes beside it when that option is on.
void AddCircuitIdTextBox(engine::Document &doc, engine::Figure &placed, int32_t sub,
                         const QString &circuit)
{
    CircuitRecord record;
    // Nothing happens when the circuit is not found in the sub category or its record cannot be
    // read.
    if (FindCircuitIndex(doc, sub, circuit) < 0 || !ReadCircuitRecord(doc, sub, circuit, record))
        return;
    // The text box is added only when the setting is on and the circuit ID is not blank.
    if (Settings().AddCircuitIdTextBox && !record.CircuitId.trimmed().isEmpty())
        AddTextBox(placed.GetBoundingBox(), record.CircuitId, sub, circuit);
}

} // namespace

SymbolPlacementState &CurrentSymbolPlacement()
{
    static SymbolPlacementState state;
    return state;
}

SymbolPlacementSlots &SymbolPlacementSeam()
{
    static SymbolPlacementSlots hooks;
    return hooks;
}

SymbolPlacementOverrides &SymbolPlacementOverride()
{
    static SymbolPlacementOverrides overrides;
    return overrides;
}

engine::InsertFigure *SymbolCursor()
{
    return Cursor().insert;
}

bool SymbolPlacementUnderWay()
{
    const SymbolPlacementState &s = CurrentSymbolPlacement();
    // All three must hold. The flags alone do not count while the insert pointer is null.
    return s.Placing && s.CursorCreated && Cursor().insert;
}

int32_t FindBlockIndexByName(const engine::Document &doc, const QString &name)
{
    const int n = doc.Blocks().count();
    // This is a linear scan that ignores case. The first match wins, so later duplicates are never
    // reached.
    for (int i = 0; i < n; ++i)
        if (doc.Blocks().item(i)->name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

int32_t FindLibraryBlockIndex(const engine::Document &doc, const QString &name)
{
    const int n = doc.Blocks().count();
    // The scan starts past the table's reserved entries, so a block of the same name among them is
    // never returned.
    for (int i = engine::BlockTable::ReservedCount; i < n; ++i)
        if (doc.Blocks().item(i)->name().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

static bool LabelKindIs(const QString &label, int32_t itemType)
{
    // Fields are trimmed and compared as numbers, so "1.0" matches 1 and an unparsable field reads
    // as 0. For example, a label starting "1,1,3" is a door.
    const QStringList f = label.split(u',');
    if (f.size() < 3)
        return false;
    return f[0].trimmed().toDouble() == 1 && f[1].trimmed().toDouble() == 1 &&
           f[2].trimmed().toDouble() == itemType;
}

bool IsWindowSymbol(const QString &label)
{
    return LabelKindIs(label, 2);
}

bool IsDoorSymbol(const QString &label)
{
    return LabelKindIs(label, 3);
}

int32_t CreateSymbolFromLibrary(engine::Document &target, const QString &libraryName,
                                const QString &blockName, double x, double y, bool asCursor,
                                double firstValue, double secondValue, double rotation,
                                double scalePercent)
{
    const SymbolPlacementState &s = CurrentSymbolPlacement();
    // The library's cache drawing is opened afresh on every call into this local document. Renames
    // made in it below vanish when it goes out of scope.
    engine::Document cache;
    const QString cacheName = libraryName + QStringLiteral("_cache.vdf");
    const ErrorResult opened = cache.Open(JoinPath(Globals().LibrariesFolder, cacheName));
    const int32_t p = opened ? FindLibraryBlockIndex(cache, blockName) : 0;
    // Both a failed open and a block missing from the library end here, with a message that names
    // the cache file and the cause.
    if (!opened || p == 0) {
        const QString nl = StartupRun().DoubleNewLine.isEmpty() ? QStringLiteral("\n\n")
                                                                : StartupRun().DoubleNewLine;
        const QString why = !opened ? GetFileErrorText(cache.FileErrorCode())
                                    : QStringLiteral("The symbol ") + blockName +
                                          QStringLiteral(" is not in the library.");
        Message(QStringLiteral("The following error occurred while accessing the library file ") +
                    cacheName + QStringLiteral(":") + nl + why + nl +
                    QStringLiteral("The symbol could not be added.") + nl,
                MsgFlags::Information, QStringLiteral("Error Reading Library"));
        return -1;
    }
    engine::Block *source = cache.Blocks().item(p);
    // The placed inserts name the block by its sized name ("." made "_"), so the block comes in
    // under that very name, for fixed symbols too.
    QString name =
        asCursor ? CursorBlockName : SizedSymbolBlockName(blockName, firstValue, secondValue);
    // A real placement makes the category's layer the target's active layer. The cursor document
    // keeps its own default.
    if (!asCursor)
        target.defaults().activeLayer = GetCategoryLayerName(s.MainCategory, s.SubCategory);
    if (asCursor)
        target.Blocks().Delete(CursorBlockName);
    engine::Block *made = nullptr;
    // A block already present under the name, for example the same size placed before, is reused
    // as it is; nothing is copied again.
    if (FindBlockIndexByName(target, name) == 0) {
        // A dynamic symbol is rebuilt at the requested sizes in a scratch document and renamed to
        // the target name. It is then copied, so the target gets one block per size.
        if (s.IsDynamic == 1) {
            engine::Document scratch;
            if (asCursor)
                cache.Blocks().Rename(source->name(), CursorBlockName);
            engine::Block *sized =
                BuildResizedSymbolBlock(scratch, *source, firstValue, secondValue);
            if (sized) {
                if (sized->name() != name)
                    scratch.Blocks().Rename(sized->name(), name);
                made = target.CopyBlockFrom(scratch, name);
            }
        } else {
            if (source->name() != name)
                cache.Blocks().Rename(source->name(), name);
            made = target.CopyBlockFrom(cache, name);
        }
        // The base point moves to the box's lower left corner, so an unrotated insert's insertion
        // point is that corner.
        if (made) {
            const QRectF box = made->GetBoundingBox();
            made->setBasePoint(QPointF(box.left(), box.top()));
        }
    }
    if (asCursor) {
        // The cursor insert gets the project scale on both axes and the category layer. Its
        // rotation is only written into the label here; BeginSymbolPlacement sets the actual
        // rotation.
        const double scale = SymbolScale();
        auto insert = std::make_unique<engine::InsertFigure>();
        insert->setBlockName(name);
        insert->setInsertionPoint(QPointF(x, y));
        insert->setXscale(scale);
        insert->setYscale(scale);
        insert->setLayerName(GetCategoryLayerName(s.MainCategory, s.SubCategory));
        QString label = CursorLabel(s, DegreesToRadians(rotation), firstValue, secondValue);
        insert->setLabel(label);
        (void)scalePercent; // the caller applies the percent to the insert
        target.AddFigure(std::move(insert));
    }
    return 0;
}

void BeginSymbolPlacement(SymbolPlacementState &state, double x, double y, int32_t penColor,
                          double rotation, double scalePercent)
{
    // This runs only while placing and only once per chosen symbol. CursorCreated blocks a second
    // build until RemoveSymbolCursor clears it.
    if (!state.Placing || state.CursorCreated)
        return;
    HideCanvasPointer(true);
    state.CursorCreated = true;
    CursorHolder &c = Cursor();
    // A cursor left from an earlier choice leaves the view before its document goes.
    HideCursor();
    c.insert = nullptr;
    c.doc = std::make_unique<engine::Document>();
    c.insert = nullptr;
    // A failed library read, or a document left with no figure, undoes everything set above. The
    // placement ends and the canvas pointer comes back.
    if (CreateSymbolFromLibrary(*c.doc, state.LibraryName, state.BlockName, x, y, true,
                                state.FirstValue, state.SecondValue, rotation, 100) != 0 ||
        c.doc->Figures().count() == 0) {
        c.doc.reset();
        state.CursorCreated = false;
        state.Placing = false;
        HideCanvasPointer(false);
        return;
    }
    // The cursor insert is the last figure CreateSymbolFromLibrary added.
    auto *insert = engine::figure_cast<engine::InsertFigure>(
        c.doc->Figures().item(c.doc->Figures().count() - 1));
    c.insert = insert;
    insert->setRotation(DegreesToRadians(rotation));
    insert->setPenColor(engine::FigureColor::fromIndex(penColor));
    // For example, with a project scale of 2 and a percent of 50, both scales become 1. The label
    // keeps 50 and the unscaled 2.
    if (scalePercent > 0) {
        SetLabelField(*insert, LabelField::SymbolScalePercent, scalePercent);
        SetLabelField(*insert, LabelField::BlockScaleOrHatchScale, insert->Xscale());
        const double scaled = insert->Xscale() * scalePercent / 100.0;
        insert->setXscale(scaled);
        insert->setYscale(scaled);
    }
    // The corner is placed after rotation and scaling, because both change the box.
    PutLowerLeftAt(*insert, QPointF(x, y));
    // The cursor document is marked unmodified.
    c.doc->setModified(false);
}

void MoveNewSymbol(bool eraseOnly)
{
    if (eraseOnly) {
        // The crosshair is erased only if it is drawn.
        if (CrosshairCursor().drawn)
            EraseCrosshairMarker(false);
        HideCursor();
        return;
    }
    MoveNewSymbolTo(CurrentPoint());
}

void MoveNewSymbolTo(const QPointF &point)
{
    CursorHolder &c = Cursor();
    if (!c.insert)
        return;
    const WallSnapInfo &info = WallSnapEntryForLabel(c.insert->Label());
    // No previous wall: the cursor turns again to the same wall when it crosses to the wall's
    // other face.
    if (info.RotateFlag != 0)
        RotateSymbolToWall(c.insert, info, QString(), ProjectDocument());
    // Positioning comes after any turn to a wall, since turning moves the box.
    PutLowerLeftAt(*c.insert, point);
    DrawCrosshairMarker(point.x(), point.y(), true);
    ShowCursor();
}

void AddNewSymbol(double x, double y, const QString &treeNodeName)
{
    SymbolPlacementState &s = CurrentSymbolPlacement();
    CursorHolder &c = Cursor();
    Log(QStringLiteral("Add New Symbol Procedure:"));
    Log(QStringLiteral("  - treenode name: ") + treeNodeName);
    if (!c.insert)
        return;
    const auto &hooks = SymbolPlacementSeam();
    // The copy goes where the click was, also when no move came before it.
    PutLowerLeftAt(*c.insert, QPointF(x, y));
    if (hooks.AttachDefaultInventory)
        hooks.AttachDefaultInventory(c.insert);
    const QString description = GetLabelField(*c.insert, LabelField::Description).trimmed();
    engine::Document &doc = ProjectDocument();
    engine::Figure *placed = nullptr;
    // Main category 1, sub category 1, item type 1 makes a wall polyline from the cursor's
    // rectangle instead of an insert. A null result leaves placed null, and the function returns
    // below.
    if (s.MainCategory == 1 && s.SubCategory == 1 && s.ItemType == 1) {
        if (std::unique_ptr<engine::PolylineFigure> wall = CreateWallFromRect(*c.insert))
            placed = doc.AddFigure(std::move(wall));
    } else {
        if (CreateSymbolFromLibrary(doc, s.LibraryName, s.BlockName, x, y, false, s.FirstValue,
                                    s.SecondValue, RadiansToDegrees(c.insert->Rotation()),
                                    100) != 0)
            return;
        // The copy keeps the cursor's rotation, scales, pen and label. Its block name is swapped
        // because the cursor's block exists only in the cursor document.
        std::unique_ptr<engine::Figure> copy = c.insert->Copy();
        auto *insert = static_cast<engine::InsertFigure *>(copy.get());
        insert->setBlockName(SizedSymbolBlockName(s.BlockName, s.FirstValue, s.SecondValue));
        // The copy's layer is added to the project document before the copy is added.
        doc.Layers().Add(insert->LayerName());
        placed = doc.AddFigure(std::move(copy));
        if (hooks.ApplySymbolPenSize)
            hooks.ApplySymbolPenSize(insert);
        const WallSnapInfo &info = WallSnapEntry(GETOBJECTWALLSNAPINDEXFROMCATEGORIES(
            s.MainCategory, s.SubCategory, s.ItemType, s.SubItemType));
        // Shift keeps the symbol where it is (the spacing tests it); a door or window still
        // cuts its opening in the walls it stands in.
        QStringList walls;
        // The count of walls found within the detection distance. The code reads wall handles from
        // entries 1 to n of the list.
        const int32_t n =
            FindWallsNearSymbol(placed, info.DetectionDistance, info.PlacementMode, walls);
        // Spacing from a wall happens only with exactly one wall and a set snap flag.
        if (n == 1 && info.SnapFlag != 0)
            SpaceSymbolFromWall(placed, doc.FindFromHandle(walls.value(1)), info);
        if (n > 0 && (IsDoorSymbol(placed->Label()) || IsWindowSymbol(placed->Label()))) {
            const QString temp = QStringLiteral("temp");
            // Each wall the door or window stands in gets an opening cut. The "temp" selection
            // that CutWallOpening is given is removed afterwards.
            for (int i = 1; i <= n; ++i)
                CutWallOpening(doc.FindFromHandle(walls.value(i)), placed, temp, 0, 0.5);
            doc.Selections().Remove(temp);
        }
    }
    if (!placed)
        return;
    int32_t group = 0;
    const QString caption = QStringLiteral("Add ") + description;
    AddUndoStep(caption, UndoKind::Created, placed, group);
    AddUndoStep(caption, UndoKind::Created, placed, group);
    if (IsCircuitCategory(s.MainCategory, s.SubCategory))
        AddCircuitIdTextBox(doc, *placed, s.SubCategory, treeNodeName);
    // The view repaints the new symbol's area by itself: no full redraw of the plan.
    if (s.Placing)
        MoveNewSymbolTo(CrosshairCursor().drawn ? QPointF(CrosshairCursor().x, CrosshairCursor().y)
                                                : QPointF(x, y));
    Log(QStringLiteral("Exit add new symbol procedure"));
}

void RotatePendingSymbol(double angle)
{
    CursorHolder &c = Cursor();
    if (!c.insert)
        return;
    // Both the insert's rotation and label field 9 hold radians.
    const double r = DegreesToRadians(angle);
    c.insert->setRotation(r);
    SetLabelField(*c.insert, LabelField::Angle, r);
    // Rotating turns the box, so the lower left corner is put back at the crosshair.
    PutLowerLeftAt(*c.insert, QPointF(CrosshairCursor().x, CrosshairCursor().y));
    // A hidden cursor stays hidden; only a shown one is refreshed.
    if (CurrentSymbolPlacement().CursorDrawn)
        ShowCursor();
}

double RotateSymbolCursor(double step)
{
    CursorHolder &c = Cursor();
    if (!c.insert)
        return 0;
    const double current = NormalizeAngle(GetLabelValue(*c.insert, LabelField::Angle));
    RotatePendingSymbol(ROTATETONEXTDEGREEVALUE(current, step));
    const double target = NormalizeAngle(c.insert->Rotation());
    const int32_t sub = CurrentSymbolPlacement().SubCategory;
    // Only sub categories from 0 to LastSubCategory index the defaults table; any other value
    // keeps the table as it is.
    if (sub >= 0 && sub <= LastSubCategory)
        Globals().SymbolInsertDefaults[size_t(sub)].Angle = target;
    return target;
}

void RemoveSymbolCursor()
{
    CursorHolder &c = Cursor();
    HideCursor();
    // The canvas pointer is restored only if a cursor existed, which matches the hide in
    // BeginSymbolPlacement.
    const bool had = c.insert != nullptr;
    c.insert = nullptr;
    c.doc.reset();
    SymbolPlacementState &s = CurrentSymbolPlacement();
    s.SubLibraryIndex = 0;
    s.Placing = s.CursorCreated = s.CursorDrawn = false;
    if (had)
        HideCanvasPointer(false);
}

void ClearSymbolCursorFlags()
{
    // This touches only the flags; no overlay item is removed here.
    CurrentSymbolPlacement().CursorDrawn = false;
    CrosshairCursor().drawn = false;
}
