// Places a shipped project's devices through the program's symbol placement, on a loan of the
// shared project document.
#include "datagen/sampledevices.h"

#include "canvas/canvasoverlay.h"
#include "canvas/canvasviews.h"
#include "core/globals.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "editing/editcommands.h"
#include "editing/undohistory.h"
#include "inventory/projectinventory.h"
#include "inventory/symboldefaults.h"
#include "libraries/libraryfiles.h"
#include "libraries/librarypanels.h"
#include "plan/symbolplacement.h"
#include "plan/wallsnaptable.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"

#include <cmath>

namespace {

QPointF ToPoint(const QJsonValue &value)
{
    const QJsonArray a = value.toArray();
    return {a.at(0).toDouble(), a.at(1).toDouble()};
}

// Everything placement reads or writes outside the document, taken for the generator's use
// and given back on every path; the project document's contents are swapped with the one being
// built, so placement works on it and hands it back.
class PlacementLoan
{
public:
    PlacementLoan(engine::Document &document, const QString &librariesFolder, double scaleFactor,
                  const QString &defaultItemsFile)
        : m_document(document), m_state(CurrentSymbolPlacement()), m_hooks(SymbolPlacementSeam()),
          m_overrides(SymbolPlacementOverride()), m_libraries(Globals().LibrariesFolder),
          m_info(CurrentProjectInfo()), m_wallSnap(WallSnapTable()), m_undo(UndoHistory()),
          m_undoPosition(UndoStepPosition()), m_idBox(Settings().AddCircuitIdTextBox),
          m_rotate(Settings().AutoRotateObjectsToWall),
          m_space(Settings().AutoSpaceObjectsFromWall), m_view(CanvasView()),
          m_crosshair(CrosshairCursor()), m_inventory(ProjectInventory()),
          m_defaultItems(Globals().SymbolDefaultDbFile)
    {
        RemoveSymbolCursor();
        SetCanvasView(nullptr); // the loan draws nothing on a view
        SymbolPlacementSeam() = SymbolPlacementSlots();
        SymbolPlacementOverride() = SymbolPlacementOverrides();
        Globals().LibrariesFolder = librariesFolder;
        CurrentProjectInfo().ScaleFactor = scaleFactor;
        InitializeWallSnapTable();
        FillDefaultWallSnapTable(); // the shipped wall behaviour, whatever a user set
        Settings().AddCircuitIdTextBox = false;
        // The shipped settings: devices turn to a nearby wall and sit at their distance from it.
        Settings().AutoRotateObjectsToWall = true;
        Settings().AutoSpaceObjectsFromWall = true;
        // The devices' items, found in or added to the project's own (empty) inventory.
        ClearProjectInventory();
        Globals().SymbolDefaultDbFile = defaultItemsFile;
        if (!defaultItemsFile.isEmpty())
            SymbolPlacementSeam().AttachDefaultInventory = [](engine::InsertFigure *cursor) {
                AttachDefaultInventory(cursor);
            };
        ProjectDocument().SwapContentsWith(m_document);
        m_activeLayer = ProjectDocument().defaults().activeLayer;
    }
    ~PlacementLoan()
    {
        RemoveSymbolCursor();
        ProjectDocument().defaults().activeLayer = m_activeLayer;
        ProjectDocument().SwapContentsWith(m_document);
        CurrentSymbolPlacement() = m_state;
        SymbolPlacementSeam() = m_hooks;
        SymbolPlacementOverride() = m_overrides;
        Globals().LibrariesFolder = m_libraries;
        CurrentProjectInfo() = m_info;
        WallSnapTable() = m_wallSnap;
        UndoHistory() = m_undo;
        UndoStepPosition() = m_undoPosition;
        Settings().AddCircuitIdTextBox = m_idBox;
        Settings().AutoRotateObjectsToWall = m_rotate;
        Settings().AutoSpaceObjectsFromWall = m_space;
        SetCanvasView(m_view);
        CrosshairCursor() = m_crosshair;
        ProjectInventory() = m_inventory;
        Globals().SymbolDefaultDbFile = m_defaultItems;
    }
    PlacementLoan(const PlacementLoan &) = delete;
    PlacementLoan &operator=(const PlacementLoan &) = delete;

private:
    engine::Document &m_document;
    SymbolPlacementState m_state;
    SymbolPlacementSlots m_hooks;
    SymbolPlacementOverrides m_overrides;
    QString m_libraries;
    ProjectInfo m_info;
    std::vector<WallSnapInfo> m_wallSnap;
    UndoHistoryState m_undo;
    int32_t m_undoPosition;
    bool m_idBox, m_rotate, m_space;
    engine::DrawingView *m_view;
    CrosshairState m_crosshair;
    std::vector<ProjectItem> m_inventory;
    QString m_defaultItems;
    QString m_activeLayer;
};

ErrorResult DeviceError(const QJsonObject &f, const QString &why)
{
    return ErrorResult::badInput(QStringLiteral("The device \"") +
                                 f.value(QStringLiteral("id")).toString() + QStringLiteral("\" (") +
                                 f.value(QStringLiteral("name")).toString() +
                                 QStringLiteral(") cannot be placed: ") + why);
}

// The record of the symbol named `name` in the library `libraryName`, and its number.
ErrorResult FindSymbolRecord(const QString &folder, const QString &libraryName, const QString &name,
                             SymbolRecord &record, int32_t &number)
{
    const QString data = JoinPath(folder, libraryName + QStringLiteral(".dat"));
    LibraryDataHeader header;
    if (ErrorResult r = CheckLibraryDataFile(
            data, JoinPath(folder, libraryName + QStringLiteral("_lib.vdf")),
            JoinPath(folder, libraryName + QStringLiteral("_cache.vdf")), &header);
        !r.ok())
        return r;
    for (int32_t n = 1; n <= header.Count; ++n) {
        SymbolRecord r;
        if (ErrorResult e = ReadLibrarySymbolRecord(data, n, r); !e.ok())
            return e;
        if (r.SymbolName.compare(name, Qt::CaseInsensitive) == 0) {
            record = r;
            number = n;
            return ErrorResult::success();
        }
    }
    return ErrorResult::badInput(QStringLiteral("the library ") + libraryName +
                                 QStringLiteral(" has no such symbol."));
}

// The placement fields as a choice in the library pop-up fills them for a fixed symbol.
SymbolPlacementState StateFromRecord(const QString &libraryName, int32_t sub, int32_t itemType,
                                     const SymbolRecord &r, int32_t number)
{
    LibrarySymbolStart start =
        LibrarySymbolStartFromRecord(r, libraryName, 1, sub, itemType, number);
    start.SubItemType = r.Mode;
    start.Placing = true;
    start.LibraryText = r.LibraryText.trimmed();
    start.SizeSwap = r.ViewCount;
    SymbolPlacementState s;
    CopyStartToPlacement(start, s);
    return s;
}

} // namespace

bool IsShippedSymbolFigure(const QJsonObject &figure)
{
    return figure.value(QStringLiteral("type")).toString() == QLatin1String("symbol");
}

ErrorResult PlaceShippedSymbols(const QJsonArray &devices, engine::Document &document,
                                const QString &librariesFolder, double scaleFactor,
                                QMap<QString, engine::Figure *> &placed,
                                const QString &defaultItemsFile)
{
    if (devices.isEmpty())
        return ErrorResult::success();
    // The shipped insert defaults of the power and structured sub categories: pen colour 1,
    // scale percent 100.
    constexpr int32_t PenColor = 1;
    constexpr double ScalePercent = 100;
    QString refused;
    PlacementLoan loan(document, librariesFolder, scaleFactor, defaultItemsFile);
    SymbolPlacementOverride().Message = [&refused](const QString &prompt, int32_t,
                                                   const QString &title) {
        refused = title + QStringLiteral(": ") + prompt.simplified();
        return 1;
    };
    engine::Document &doc = ProjectDocument();
    for (const QJsonValue &v : devices) {
        const QJsonObject f = v.toObject();
        const QString id = f.value(QStringLiteral("id")).toString();
        const int32_t sub = f.value(QStringLiteral("sub")).toInt();
        const int32_t itemType = f.value(QStringLiteral("itemType")).toInt();
        if (id.isEmpty() || placed.contains(id))
            return DeviceError(f, QStringLiteral("every device needs an id of its own."));
        const QString library = GETLIBRARYNAMEFROMCATEGORIES(1, sub, itemType);
        SymbolRecord record;
        int32_t number = 0;
        if (ErrorResult r =
                FindSymbolRecord(librariesFolder, library,
                                 f.value(QStringLiteral("name")).toString(), record, number);
            !r.ok())
            return DeviceError(f, r.ErrorText);
        if (record.IsDynamic != 0)
            return DeviceError(f, QStringLiteral("a sized symbol needs a size."));
        const QString circuit = f.value(QStringLiteral("circuit")).toString().trimmed();
        SymbolPlacementOverride().SelectedTreeNodeText = [circuit] { return circuit; };
        const QPointF at = ToPoint(f.value(QStringLiteral("at")));
        SymbolPlacementState &s = CurrentSymbolPlacement();
        s = StateFromRecord(library, sub, itemType, record, number);
        BeginSymbolPlacement(s, at.x(), at.y(), PenColor,
                             f.value(QStringLiteral("rotation")).toDouble(0), ScalePercent);
        if (!SymbolCursor())
            return DeviceError(f, refused);
        MoveNewSymbolTo(at); // turns to a wall near the pointer
        s.Placing = false;   // the last click: the cursor does not follow on
        const int before = doc.Figures().count();
        AddNewSymbol(at.x(), at.y(), circuit);
        RemoveSymbolCursor();
        engine::Figure *insert = nullptr;
        for (int i = doc.Figures().count() - 1; i >= before && !insert; --i)
            if (doc.Figures().item(i)->kind() == engine::ObjectKind::Insert)
                insert = doc.Figures().item(i);
        if (!insert || !refused.isEmpty())
            return DeviceError(f,
                               refused.isEmpty() ? QStringLiteral("nothing was placed.") : refused);
        placed.insert(id, insert);
    }
    // The open document keeps its inventory in memory; a saved file holds it in its object.
    SaveProjectInventory();
    return ErrorResult::success();
}

QPointF DeviceJoint(const engine::Figure &device, const QPointF &toward)
{
    const QRectF box = device.GetBoundingBox();
    const QPointF c = box.center();
    const QPointF d = toward - c;
    if (box.contains(toward) || d.isNull())
        return c;
    // The smallest step along d that reaches an edge of the box.
    double t = 1;
    if (d.x() != 0)
        t = std::min(t, box.width() / 2 / std::abs(d.x()));
    if (d.y() != 0)
        t = std::min(t, box.height() / 2 / std::abs(d.y()));
    return c + d * t;
}
