// Snippet paste onto the current page: a snippet drawing's figures added with paste's
// machinery, in the target category or each in its own category and circuit.
#include "editing/snippetpaste.h"

#include "canvas/canvasviews.h"
#include "canvas/figurerecords.h"
#include "core/activitylog.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/projectdocument.h"
#include "document/propertystore.h"
#include "editing/circuitcount.h"
#include "editing/copypaste.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "editing/moveselection.h"
#include "editing/selection.h"
#include "editing/snippethooks.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QFileInfo>
#include <QSet>
#include <array>
#include <optional>

// Appends without checking for duplicates and returns the new pair's index, which is always the
// last one; callers look the pair up with FindIdNamePair first.
int32_t AppendIdNamePair(IdNamePairs &pairs, int32_t id, const QString &name)
{
    pairs.emplace_back(id, name);
    return int32_t(pairs.size()) - 1;
}
// Linear search: the id must match exactly and the name only case-insensitively, so (4, "Loop A")
// finds a stored (4, "loop a"); -1 when no pair matches.
int32_t FindIdNamePair(const IdNamePairs &pairs, int32_t id, const QString &name)
{
    for (size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i].first == id && pairs[i].second.compare(name, Qt::CaseInsensitive) == 0)
            return int32_t(i);
    return -1;
}

// A function-local static, so every caller shares one slot record, created on first use and filled
// by the program.
SnippetSlots &SnippetSeam()
{
    static SnippetSlots hooks;
    return hooks;
}

// Like SnippetSeam: one shared record, whose empty ViewCenter leaves ViewCentre to use the canvas
// view.
SnippetOverrides &SnippetOverride()
{
    static SnippetOverrides overrides;
    return overrides;
}

// The name is judged trimmed: it must hold 1 to MaxSnippetCircuitNameLength characters, no control
// character below 0x20 and none of the refused characters; a name of only spaces fails, and
// surrounding spaces do not count towards the length.
bool IsValidSnippetCircuitName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > MaxSnippetCircuitNameLength)
        return false;
    const QString refused = GETCIRCUITNAMEINVALIDCHARACTERS();
    for (const QChar c : trimmed)
        if (c.unicode() < 0x20 || refused.contains(c))
            return false;
    return true;
}

namespace {

// The delimiter of a figure's Label fields.
const QString Comma = QStringLiteral(",");

// Where a figure belongs: its main and sub category and the circuit or tree node it names.
struct FigureKey
{
    int32_t Main = 0;
    int32_t Sub = 0;
    QString Name; // the circuit or tree node name, trimmed
};

// Reads the three fields from the figure's comma Label; a field that is not a number gives 0
// through toInt.
FigureKey OwnKey(const engine::Figure *f)
{
    const QString label = f->Label();
    return {GetDelimitedField(label, LabelField::MainCategory, Comma).trimmed().toInt(),
            GetDelimitedField(label, LabelField::SubCategory, Comma).trimmed().toInt(),
            GetDelimitedField(label, LabelField::CircuitName, Comma).trimmed()};
}

// A Label with fewer than three comma fields names no category, so such a figure is treated as the
// paste's target category even when categories are kept.
bool HasCategory(const engine::Figure *f)
{
    return CountDelimitedFields(f->Label(), Comma) >= 3;
}

// A member of a circuit of its own: a power or structured figure whose field 17 names
// something other than the sub category itself.
bool NamesOwnCircuit(const FigureKey &key)
{
    return IsCircuitCategory(key.Main, key.Sub) && !key.Name.isEmpty() &&
           key.Name.compare(GETDESCRIPTIONFORCATEGORYTYPE(1, key.Sub), Qt::CaseInsensitive) != 0;
}

// With no hook every circuit counts as absent, so each one the snippet names is counted as new.
int32_t FindCircuit(engine::Document &target, int32_t sub, const QString &name)
{
    const auto &hook = SnippetSeam().FindCircuitIndex;
    return hook ? hook(target, sub, name) : -1;
}
// With no hook the target counts as holding no circuits.
int32_t CircuitCount(engine::Document &target, int32_t sub)
{
    const auto &hook = SnippetSeam().CountCircuitsInCategory;
    return hook ? hook(target, sub) : 0;
}
// With no hook the limit is 99.
int32_t CircuitLimit(int32_t sub)
{
    const auto &hook = SnippetSeam().MaxCircuitsInCategory;
    return hook ? hook(sub) : 99;
}

// A picture name the target does not use yet, made from the old one.
QString FreeImageName(const engine::Document &target, const QString &name)
{
    // Tries base_2.suffix, base_3.suffix and so on until the target's image table lacks the name,
    // e.g. "plan.png" gives "plan_2.png"; an empty base becomes "image" and a missing suffix adds
    // no dot.
    const QFileInfo info(name);
    const QString base =
        info.completeBaseName().isEmpty() ? QStringLiteral("image") : info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = base + QLatin1Char('_') + QString::number(n) + suffix;
        if (!target.Images().FindName(candidate))
            return candidate;
    }
}

// The pasted image shows the snippet's picture: when the target already holds another picture
// under the same name, the snippet's comes in under a new one.
void CarryPicture(engine::Document &target, const engine::Figure *source, engine::Figure *pasted)
{
    // Acts only when both figures are images and the source has a picture.
    const auto *from = engine::figure_cast<engine::ImageFigure>(source);
    auto *to = engine::figure_cast<engine::ImageFigure>(pasted);
    if (!from || !to || !from->definition())
        return;
    const std::shared_ptr<engine::ImageDefinition> picture = from->definition();
    const auto held = target.Images().FindName(picture->name());
    // A different picture with different data under the same name gets a fresh name with the
    // snippet's data; otherwise the snippet's picture is set only where the copy has none.
    if (held && held != picture && held->encoded() != picture->encoded())
        to->setDefinition(std::make_shared<engine::ImageDefinition>(
            FreeImageName(target, picture->name()), picture->encoded()));
    else if (!to->definition())
        to->setDefinition(picture);
}

// The test override wins, then the canvas view's visible area; with neither, the fallback (the
// selection's own centre) means no move.
QPointF ViewCentre(const QPointF &fallback)
{
    if (SnippetOverride().ViewCenter)
        return SnippetOverride().ViewCenter();
    if (engine::DrawingView *view = CanvasView())
        return view->visibleArea().center();
    return fallback;
}

} // namespace

// Fails with invalidData before any change when the main properties or scale ratio are missing; a
// snippet of one figure or none pastes nothing and succeeds.
ErrorResult PasteSnippetItems(engine::Document &snippet, engine::Document &target,
                              int32_t mainCategory, int32_t subCategory)
{
    engine::Figure *props = GetMainPropertyObject(snippet, QStringLiteral("MAINPROPERTIES"));
    const QVariant ratio = GetXpropFromPropertyObject(props, QStringLiteral("SCALERATIO"));
    if (!props || !ratio.isValid())
        return ErrorResult::invalidData(
            QStringLiteral("The snippet has no main properties or no scale ratio."));
    if (snippet.Figures().count() <= 1)
        return ErrorResult::success();

    const QString description = GETDESCRIPTIONFORCATEGORYTYPE(mainCategory, subCategory);
    const QString node = SelectedTreeNodeTextOr(description);
    const QString targetLayer = GetCategoryLayerName(mainCategory, subCategory);

    // Floor-plan items keep their own categories and circuits; anything else goes where the
    // tree points.
    bool ownCategories = false;
    // Only main category 1 keeps figures' own categories; other targets refuse kinds outside the
    // page list, and failure(1, "") tells the caller the message was shown.
    if (mainCategory == 1) {
        ownCategories = HasKindOutsideList(snippet, PageCategoryKinds());
    } else if (HasKindOutsideList(snippet, PageCategoryKinds())) {
        ShowUnsupportedKindsMessage();
        return ErrorResult::failure(1, QString()); // shown already
    }

    QStringList skipped;
    std::vector<engine::Figure *> figures;
    // `skipped` gathers handles of figures left out, both by PasteableFigures and by the layer
    // test below.
    for (engine::Figure *f : PasteableFigures(snippet, &skipped)) {
        // In its own category a figure goes only onto that category's layer: one naming no
        // category there is left out.
        if (ownCategories && HasCategory(f)) {
            const FigureKey key = OwnKey(f);
            if (GetCategoryLayerName(key.Main, key.Sub).isEmpty()) {
                skipped << f->handle();
                continue;
            }
        }
        figures.push_back(f);
    }

    // Each distinct circuit (sub category, name) once, in the order first met.
    IdNamePairs circuits;
    if (ownCategories) {
        // New circuits per sub category index, counted only where the target lacks them.
        std::array<int32_t, 6> added{};
        for (const engine::Figure *f : figures) {
            const FigureKey key = OwnKey(f);
            if (!HasCategory(f) || !NamesOwnCircuit(key) ||
                FindIdNamePair(circuits, key.Sub, key.Name) >= 0)
                continue;
            // A bad name stops the whole paste while the target is still untouched.
            if (!IsValidSnippetCircuitName(key.Name)) {
                ShowMessage(QStringLiteral("The snippet holds the circuit name '") + key.Name +
                                QStringLiteral("', which is empty, too long or holds characters "
                                               "that a circuit name cannot hold. Nothing was "
                                               "pasted."),
                            MsgFlags::Information, QStringLiteral("Paste"));
                return ErrorResult::failure(1, QString());
            }
            AppendIdNamePair(circuits, key.Sub, key.Name);
            if (FindCircuit(target, key.Sub, key.Name) == -1)
                ++added[size_t(key.Sub)];
        }
        // Only sub categories 4 and 5 are checked: e.g. limit 99, 97 held and 3 new gives 99 <
        // 100, so the paste is refused.
        for (int32_t sub : {4, 5}) {
            const int32_t limit = CircuitLimit(sub);
            if (added[size_t(sub)] > 0 && limit < CircuitCount(target, sub) + added[size_t(sub)]) {
                ShowMessage(QStringLiteral("The maximum number of circuits that you can have in ") +
                                GETDESCRIPTIONFORCATEGORYTYPE(1, sub).toUpper() +
                                QStringLiteral(" is ") + QString::number(limit) +
                                QStringLiteral("."),
                            MsgFlags::Information, QStringLiteral("Total Circuits"));
                return ErrorResult::failure(1, QString());
            }
        }
    }
    // Cleared before the batch opens, so the working selection afterwards holds only the pasted
    // figures.
    ClearSelection(0);

    // Optional so that the batch can be ended early, before the closing messages.
    std::optional<engine::ChangeBatch> batch(std::in_place, &target);
    // Hidden targets are turned on without asking, each key once; the user hears of it after.
    bool turnedOn = false;
    if (const auto &turnOn = SnippetSeam().TurnTargetOn) {
        QSet<QString> done;
        for (const engine::Figure *f : figures) {
            const FigureKey key = ownCategories && HasCategory(f)
                                      ? OwnKey(f)
                                      : FigureKey{mainCategory, subCategory, node};
            const bool wire = ISOBJECTAWIRE(f->Label()) != 0;
            // The key joins category, sub category, wire flag and upper-cased name, so "Loop" and
            // "LOOP" get one call while a wire and another figure of the same circuit get one
            // each.
            const QString id = QStringLiteral("%1,%2,%3,%4")
                                   .arg(key.Main)
                                   .arg(key.Sub)
                                   .arg(wire)
                                   .arg(key.Name.toUpper());
            if (done.contains(id))
                continue;
            done.insert(id);
            if (turnOn(target, key.Main, key.Sub, key.Name, wire))
                turnedOn = true;
        }
    }
    // Circuits the snippet brings that the project lacks, within the limit checked above.
    if (const auto &add = SnippetSeam().AddCircuit)
        for (const auto &[sub, name] : circuits)
            if (FindCircuit(target, sub, name) == -1 &&
                CircuitCount(target, sub) < CircuitLimit(sub))
                add(target, 1, sub, name.trimmed());

    // Blocks the project lacks come along; their pictures, like the figures', never take a
    // project picture that merely shares the name.
    QStringList lacking;
    // Names come from the non-reserved rows of the snippet's block table and are collected before
    // any block is copied.
    for (int i = engine::BlockTable::ReservedCount; i < snippet.Blocks().count(); ++i)
        if (const engine::Block *block = snippet.Blocks().item(i);
            block && !target.Blocks().FindName(block->name()))
            lacking << block->name();
    for (const QString &name : lacking) {
        const engine::Block *from = snippet.Blocks().FindName(name);
        engine::Block *copied = target.CopyBlockFrom(snippet, name);
        // Pictures are paired by figure index, so a copy whose figure count differs from the
        // source's keeps its pictures as copied.
        if (!from || !copied || copied->Figures().count() != from->Figures().count())
            continue;
        for (int k = 0; k < from->Figures().count(); ++k)
            CarryPicture(target, from->Figures().item(k), copied->Figures().item(k));
    }

    PastedFigures pasted;
    for (const engine::Figure *f : figures) {
        // Texts and dimensions take a project style of the same font where there is one.
        engine::Figure *n = CopyFigureWithMatchedStyles(target, *f);
        if (!n)
            continue;
        QString smart1, smart2;
        // Nonzero means the figure is a smart block item, whose text styles come along too.
        if (GetSmartBlockItemInfo(f, smart1, smart2) != 0)
            CopySmartBlockTextStyles(snippet, target, *f);
        CarryPicture(target, f, n);
        QString layer = targetLayer;
        // In its own category a figure goes onto that category's layer; any other figure is
        // relabelled to the target category and node and goes onto the target layer.
        if (ownCategories && HasCategory(n)) {
            const FigureKey key = OwnKey(n);
            layer = GetCategoryLayerName(key.Main, key.Sub);
        } else {
            RetargetPastedLabel(*n, mainCategory, subCategory, node);
        }
        pasted.Add(target, *f, *n, layer);
    }
    // Relinking waits until every figure is copied, so the parts can refer to one another's new
    // handles.
    RelinkPastedTextBoxes(pasted.TextBoxParts, pasted.Handles);
    if (!skipped.isEmpty())
        WriteActivityLog(
            1, QStringLiteral("  - Snippet paste left out %1 figures").arg(skipped.size()));
    // With nothing pasted there is no selection to move and no undo step.
    if (pasted.Figures.empty())
        return ErrorResult::success();

    // The offset moves the box centre onto the view centre: a box centred at (10, 5) and a view at
    // (40, 20) move by (30, 15).
    engine::Selection *sel = SelectPastedFigures(target, pasted.Figures, ratio);
    // Centred in the view, wherever the mouse is.
    const QRectF box = sel->GetBoundingBox();
    const QPointF centre = ViewCentre(box.center());
    OffsetNamedSelection(target, centre.x() - box.center().x(), centre.y() - box.center().y(),
                         WorkingSelectionName);
    AddSelectionUndoStep(QStringLiteral("Paste"), UndoKind::Created, sel);
    AddSelectionUndoStep(QStringLiteral("Paste"), UndoKind::Created, sel);
    batch.reset(); // the canvas shows the pasted figures before any message
    NotifyEditStateChanged();
    // The tree's check marks are set again only when some category or circuit was turned on.
    if (turnedOn && SnippetSeam().RefreshCategoryNodes)
        SnippetSeam().RefreshCategoryNodes();
    RunSelectionChangeSteps(mainCategory, subCategory, 0);
    if (turnedOn)
        ShowMessage(QStringLiteral("One or more items were being pasted to a circuit or category "
                                   "that was turned off. The circuits or categories were turned "
                                   "back on in order to see the items that were pasted."),
                    MsgFlags::Information, QStringLiteral("Pasting"));
    return ErrorResult::success();
}
