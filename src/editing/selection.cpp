// The working selection and named selections: adding, removing, window and kind selection,
// clearing, and the steps after a change.
#include "editing/selection.h"

#include "canvas/canvasviews.h"
#include "canvas/figurerecords.h"
#include "canvas/textboxselection.h"
#include "core/hooks.h"
#include "core/propertiespanelinterface.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/modifiedflag.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "editing/undorestore.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

#include <QSet>
#include <cmath>

namespace {

// Rulers 0 and 1 are matched by handle. An empty ruler handle or a null figure never matches,
// giving -1.
int32_t RulerIndexOf(const engine::Figure *figure)
{
    for (int32_t i = 0; i < 2; ++i)
        if (figure && !RulerInserts()[size_t(i)].handle().isEmpty() &&
            RulerInserts()[size_t(i)].handle() == figure->handle())
            return i;
    return -1;
}

// Compares by the ruler insert itself. A ruler without an insert is never held.
bool SelectionHoldsRuler(const engine::Selection *s, int32_t ruler)
{
    engine::Figure *insert = RulerInserts()[size_t(ruler)].get();
    return insert && s->contains(insert);
}

// The Label's kind code read as an integer. Text that is not a number reads as 0.
int32_t KindOf(const engine::Figure *f)
{
    return GetDelimitedField(f->Label(), LabelField::KindCode, LabelDelimiter).trimmed().toInt();
}

// A single hatched, filled figure keeps its look; everything else shows the highlight.
int SoleHighlight(const engine::Figure *f)
{
    // For example, a filled polygon with a hatch block stays drawn as usual when it is the only
    // item.
    return f->isFillable() && f->FillMode() != 0 && !f->HatchBlock().isEmpty()
               ? engine::DisplayState::Drawn
               : engine::DisplayState::Selected;
}

// Grips and highlight of a selection's plain figures after a change of its members.
void ApplySelectionDisplay(engine::Document &document, engine::Selection *s)
{
    // Items are counted with each text box as one. A single item gets grips when it is
    // grip-editable. Several items show only the selected highlight, without grips.
    const int32_t items = CountSelectionItems(document, s->name());
    for (int i = 0; i < s->count(); ++i) {
        engine::Figure *f = s->item(i);
        if (ISOBJECTPARTOFTEXTBOX(f->url()) != 0)
            continue; // the text box keeps the display its selection gave it
        if (items == 1) {
            f->setShowGrips(IsGripEditableFigure(f));
            f->setHighLight(SoleHighlight(f));
        } else {
            f->setShowGrips(false);
            f->setHighLight(engine::DisplayState::Selected);
        }
    }
    if (items == 1 && s->count() > 1) {
        // A lone text box: the frame carries the grips.
        for (int i = 0; i < s->count(); ++i)
            if (ISOBJECTPARTOFTEXTBOX(s->item(i)->url()) == 3)
                s->item(i)->setShowGrips(true);
    }
}

// A figure leaving a selection gets its resting display.
void RestFigure(engine::Figure *f)
{
    f->setShowGrips(false);
    const int32_t part = ISOBJECTPARTOFTEXTBOX(f->url());
    if (part == 3)
        f->setHighLight(engine::DisplayState::Hidden);
    else if (part == 4)
        f->setHighLight(GetDelimitedField(f->url(), 4, UrlDelimiter).trimmed() == QLatin1String("1")
                            ? engine::DisplayState::Hidden
                            : engine::DisplayState::Drawn);
    else
        f->setHighLight(engine::DisplayState::Drawn);
}

// The command states follow every change of the working selection.
void NotifyWorkingChange(const QString &selectionName)
{
    if (selectionName == WorkingSelectionName)
        NotifyEditStateChanged();
}

} // namespace

// Looked up by name on each call, so it is null when there is no working selection.
engine::Selection *SelectionState::WorkingSelection() const
{
    return ProjectDocument().Selections().FindName(WorkingSelectionName);
}

SelectionState &CurrentSelection()
{
    static SelectionState state;
    return state;
}

// ClearSelection fills this with a comma-joined list of the working selection's handles.
QString &PreviousSelectionHandles()
{
    static QString handles;
    return handles;
}

bool IsGripEditableFigure(const engine::Figure *f)
{
    // Grips are offered for figures with a negative kind code, wires (ISOBJECTAWIRE 1) and walls.
    return f && (KindOf(f) < 0 || ISOBJECTAWIRE(f->Label()) == 1 || ISOBJECTAWALL(f->Label()) != 0);
}

bool IsShownAsSelected(const engine::Figure &figure)
{
    // The kind first: prints and exports ask of every figure, and few are wires or text boxes.
    if (ISOBJECTAWIRE(figure.Label()) != 1 && ISOBJECTPARTOFTEXTBOX(figure.url()) == 0)
        return false;
    // Membership is checked in the working selection of the figure's own document. A figure
    // without a document is never shown as selected.
    engine::Document *document = figure.document();
    const engine::Selection *working =
        document ? document->Selections().FindName(WorkingSelectionName) : nullptr;
    return working && working->contains(&figure);
}

void PutFigureAtRest(engine::Figure &figure)
{
    // As ClearSelection leaves it (RefreshSelectionTextBoxes): a curved wire is built again
    // from its control polyline, the others keep their shape.
    if (ISOBJECTAWIRE(figure.Label()) == 1)
        CallHook(BuildCurvedWireSlot(), &figure, 0.5);
    // Only a figure showing the selected highlight is given its resting highlight. Other display
    // states are kept.
    if (figure.HighLight() == engine::DisplayState::Selected)
        RestFigure(&figure);
    figure.setShowGrips(false);
}

// Returns null when the figure is not shown as selected, and callers then use the original. Only
// the copy is put at rest.
std::unique_ptr<engine::Figure> RestingCopy(const engine::Figure &figure)
{
    if (!IsShownAsSelected(figure))
        return nullptr;
    std::unique_ptr<engine::Figure> copy = figure.Copy();
    PutFigureAtRest(*copy);
    return copy;
}

// Each shown figure's record is taken before it is put at rest, and is kept only when resting
// changed it. The destructor then restores just those. Figures are held by raw pointer, so they
// must outlive this object.
WorkingSelectionAtRest::WorkingSelectionAtRest(engine::Document &document) : m_document(document)
{
    engine::Selection *working = document.Selections().FindName(WorkingSelectionName);
    if (!working)
        return;
    KeepModifiedFlag keep(document);
    engine::ChangeBatch batch(&document);
    for (int i = 0; i < working->count(); ++i) {
        engine::Figure *f = working->item(i);
        if (!IsShownAsSelected(*f))
            continue;
        engine::FigureRecord shown = f->record();
        PutFigureAtRest(*f);
        if (!(f->record() == shown))
            m_selected.emplace_back(f, std::move(shown));
    }
}

WorkingSelectionAtRest::~WorkingSelectionAtRest()
{
    if (m_selected.empty())
        return;
    // The restore runs in one change batch and leaves the modified flag as it was.
    KeepModifiedFlag keep(m_document);
    engine::ChangeBatch batch(&m_document);
    for (const auto &[figure, shown] : m_selected)
        figure->restore(shown);
}

namespace {

// Adds one figure as AddObjectToSelectionSet does. With `deferred` given, a plain figure's
// grips and highlight are left to the caller, who sets them once for many (setting them for
// the whole selection after each of thousands would take quadratic time); *deferred tells
// whether that is owed.
int32_t AddObject(engine::Document &document, engine::Figure *figure, const QString &selectionName,
                  bool *deferred)
{
    // A wire turned into its control polyline for its grips is the same wire: selecting
    // never marks the project modified (nor do the routines below).
    KeepModifiedFlag keep(document);
    // Add is used rather than FindName, so adding to a name that has no selection yet still has a
    // selection to add to.
    engine::Selection *s = document.Selections().Add(selectionName);
    // A null figure changes nothing and returns the current count.
    if (!figure || !s)
        return s ? s->count() : 0;
    // Rulers stay alone.
    for (int32_t r = 0; r < 2; ++r)
        if (SelectionHoldsRuler(s, r) || (RulerIndexOf(figure) == r && s->count() > 0))
            return s->count();
    const int before = s->count();
    // A text box part stands for its whole box. The part is replaced by the box's primary, and the
    // whole box is highlighted. When the box is the first item, that call is told so.
    if (ISOBJECTPARTOFTEXTBOX(figure->url()) != 0) {
        ResolveTextBoxPrimary(document, figure, false);
        if (!figure)
            return s->count();
        HighlightSelectionTextBoxes(selectionName, figure, before == 0);
        if (before > 0)
            ApplySelectionDisplay(document, s);
        NotifyWorkingChange(selectionName);
        return s->count();
    }
    // A ruler brings its grid insert when there is one, and both show the selected highlight
    // without grips.
    if (const int32_t ruler = RulerIndexOf(figure); ruler >= 0) {
        s->AddItem(figure);
        if (engine::Figure *grid = RulerGridInserts()[size_t(ruler)].get())
            s->AddItem(grid);
        for (int i = 0; i < s->count(); ++i) {
            s->item(i)->setShowGrips(false);
            s->item(i)->setHighLight(engine::DisplayState::Selected);
        }
        NotifyWorkingChange(selectionName);
        return s->count();
    }
    // A curved wire in a selection shows its control points.
    s->AddItem(figure);
    if (IsCurvedWireLabel(figure->Label()))
        RestoreWireControlPoints(figure);
    if (deferred) {
        *deferred = true;
        return s->count();
    }
    ApplySelectionDisplay(document, s);
    NotifyWorkingChange(selectionName);
    return s->count();
}

} // namespace

int32_t AddObjectToSelectionSet(engine::Document &document, engine::Figure *figure,
                                const QString &selectionName)
{
    return AddObject(document, figure, selectionName, nullptr);
}

// Collects the primary, the handles listed in url field 6, and those in fields 7 and 2. Handles
// not found give null and are skipped. Returns how many figures left the selection. For example, 5
// before and 1 after gives 4.
int32_t RemoveTextBoxFromSelection(engine::Selection *s, engine::Figure *primary)
{
    if (!s || !primary || !primary->document())
        return 0;
    engine::Document &doc = *primary->document();
    const int before = s->count();
    const QString url = primary->url();
    const QString &d = UrlDelimiter;
    std::vector<engine::Figure *> parts{primary};
    for (const QString &h :
         GetDelimitedField(url, 6, d).split(QLatin1Char(','), Qt::SkipEmptyParts))
        parts.push_back(doc.FindFromHandle(h.trimmed()));
    parts.push_back(doc.FindFromHandle(GetDelimitedField(url, 7, d)));
    parts.push_back(doc.FindFromHandle(GetDelimitedField(url, 2, d)));
    for (engine::Figure *f : parts)
        if (f && s->RemoveItem(f))
            RestFigure(f);
    return before - s->count();
}

int32_t ToggleObjectInSelection(engine::Document &document, engine::Figure *figure,
                                const QString &selectionName)
{
    // Only removes, never adds: a text box part takes its whole box out, and a ruler takes its
    // grid with it. When no item remains, the selection itself is removed. Returns the items left.
    KeepModifiedFlag keep(document);
    engine::Selection *s = document.Selections().FindName(selectionName);
    if (!s || !figure)
        return 0;
    if (ISOBJECTPARTOFTEXTBOX(figure->url()) != 0) {
        ResolveTextBoxPrimary(document, figure, false);
        RemoveTextBoxFromSelection(s, figure);
    } else {
        // A wire is rebuilt as a curve by the hook before it leaves, as ClearSelection leaves
        // wires.
        if (ISOBJECTAWIRE(figure->Label()) == 1)
            CallHook(BuildCurvedWireSlot(), figure, 0.5);
        if (s->RemoveItem(figure))
            RestFigure(figure);
        if (const int32_t ruler = RulerIndexOf(figure); ruler >= 0)
            if (engine::Figure *grid = RulerGridInserts()[size_t(ruler)].get();
                grid && s->RemoveItem(grid))
                RestFigure(grid);
    }
    const int32_t items = CountSelectionItems(document, selectionName);
    if (items == 0)
        document.Selections().Remove(selectionName);
    else
        ApplySelectionDisplay(document, s);
    NotifyWorkingChange(selectionName);
    return items;
}

int32_t ClearSelection(int32_t mode)
{
    // Wires leaving the selection are curved again as they were.
    KeepModifiedFlag keep(ProjectDocument());
    engine::Selection *s = CurrentSelection().WorkingSelection();
    // The handle list is saved only from a non-empty selection. Clearing an already empty
    // selection therefore keeps the last list for ReselectPreviousSelection.
    if (s && s->count() > 0)
        PreviousSelectionHandles() = GetSelectionHandleList(WorkingSelectionName);
    if (s)
        s->SetShowGrips(false);
    const int32_t count = RefreshSelectionTextBoxes(WorkingSelectionName, mode == 1);
    NotifyEditStateChanged();
    // Mode 1 is passed on to RefreshSelectionTextBoxes, and only mode 2 redraws here.
    if (mode == 2)
        RedrawCanvas();
    return count;
}

bool MatchesKindFilter(const QString &label, const QString &filter)
{
    // A blank filter or a blank Label matches everything. Otherwise fields 2 and 3 must be equal,
    // and field 4 must be equal unless the filter's is 0.
    if (filter.trimmed().isEmpty() || label.trimmed().isEmpty())
        return true;
    const QString c = QStringLiteral(",");
    int32_t sub = GetDelimitedField(label, 2, c).trimmed().toInt();
    int32_t kind = GetDelimitedField(label, 3, c).trimmed().toInt();
    int32_t type = GetDelimitedField(label, 4, c).trimmed().toInt();
    // For example, a Label with kind -3 is compared as kind 249, type 3. A filter of kind 249 and
    // type 0 accepts it, and one with type 4 does not.
    if (kind < 0) { // drawing-tool figures: kind 249, the tool as the type
        type = -kind;
        kind = 249;
    }
    const int32_t wantSub = GetDelimitedField(filter, 2, c).trimmed().toInt();
    const int32_t wantKind = GetDelimitedField(filter, 3, c).trimmed().toInt();
    const int32_t wantType = GetDelimitedField(filter, 4, c).trimmed().toInt();
    return sub == wantSub && kind == wantKind && (wantType == 0 || type == wantType);
}

engine::Selection *SelectInWindow(engine::Document &document, const QStringList &layerNames,
                                  const QString &mode, double x1, double y1, double x2, double y2,
                                  const QString &kindFilter, const QString &targetName)
{
    Q_UNUSED(mode); // always a crossing window
    KeepModifiedFlag keep(document);
    // Layers are filtered by name here instead of being locked for the duration, so no lock
    // state can be left behind by a failure.
    const bool allLayers = layerNames.isEmpty() || layerNames.first().trimmed().isEmpty();
    QSet<QString> wanted;
    for (const QString &n : layerNames)
        wanted.insert(n.trimmed().toUpper());
    const QString background =
        (GetCategoryLayerName(1, 0) + QStringLiteral("_BACKGROUNDIMAGE")).toUpper();

    engine::Selection *target = document.Selections().Add(targetName);
    // The target's old figures get their resting display before it is emptied, so none stays
    // highlighted.
    for (int i = 0; i < target->count(); ++i)
        RestFigure(target->item(i));
    target->RemoveAll();
    // Normalising lets the corners come in any order.
    const QRectF window = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    std::vector<engine::Figure *> caught;
    {
        // The crossing set is gathered in a selection named "temp". It is copied out and removed
        // before the target is filled.
        engine::Selection *temp = document.Selections().Add(QStringLiteral("temp"));
        temp->SelectCrossing(window);
        caught.reserve(size_t(temp->count()));
        for (int i = 0; i < temp->count(); ++i)
            caught.push_back(temp->item(i));
        document.Selections().Remove(QStringLiteral("temp"));
    }
    // Figures on GENERAL, on the background image layer, or for which block() is set are dropped
    // before the layer and kind tests.
    std::erase_if(caught, [&](engine::Figure *f) {
        const QString layer = f->LayerName().toUpper();
        if (layer == QLatin1String("GENERAL") || layer == background || f->block())
            return true;
        const engine::Layer *l = document.Layers().FindName(f->LayerName());
        if (allLayers ? (l && l->Locked()) : !wanted.contains(layer))
            return true;
        return !MatchesKindFilter(f->Label(), kindFilter);
    });
    // Move them into the target: each text box once, as a whole.
    for (engine::Figure *f : caught) {
        if (ISOBJECTPARTOFTEXTBOX(f->url()) != 0) {
            engine::Figure *primary = f;
            ResolveTextBoxPrimary(document, primary, false);
            if (primary && !target->contains(primary))
                HighlightSelectionTextBoxes(targetName, primary, false);
            continue;
        }
        target->AddItem(f);
        if (IsCurvedWireLabel(f->Label()))
            RestoreWireControlPoints(f);
    }
    // Grips and highlight are set once for the whole target. A lone text box then gets grips on
    // its frame, part 3.
    ApplySelectionDisplay(document, target);
    if (CountSelectionItems(document, targetName) == 1)
        for (int i = 0; i < target->count(); ++i)
            if (ISOBJECTPARTOFTEXTBOX(target->item(i)->url()) == 3)
                target->item(i)->setShowGrips(true);
    NotifyWorkingChange(targetName);
    return target;
}

void AddHandlesToSelection(const QString &handles, const QString &selectionName)
{
    if (handles.trimmed().isEmpty())
        return;
    engine::Document &doc = ProjectDocument();
    // Display and the working-selection notice are deferred while the handles are added, then
    // applied once. Handles with no figure are skipped.
    bool deferred = false;
    for (const QString &h : handles.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (engine::Figure *f = doc.FindFromHandle(h.trimmed()))
            AddObject(doc, f, selectionName, &deferred);
    if (engine::Selection *s = doc.Selections().FindName(selectionName); s && deferred) {
        ApplySelectionDisplay(doc, s);
        NotifyWorkingChange(selectionName);
    }
}

// Handles are joined in selection order. A missing selection gives an empty string.
QString GetSelectionHandleList(const QString &selectionName)
{
    engine::Selection *s = ProjectDocument().Selections().FindName(selectionName);
    if (!s)
        return {};
    QStringList handles;
    handles.reserve(s->count());
    for (int i = 0; i < s->count(); ++i)
        handles.append(s->item(i)->handle());
    return handles.join(QLatin1Char(','));
}

// Returns the figure's index in the selection, or -1 when the selection or figure is missing or
// the figure is not a member.
int32_t FindInNamedSelection(const QString &handle, const QString &selectionName)
{
    engine::Selection *s = ProjectDocument().Selections().FindName(selectionName);
    if (!s)
        return -1;
    engine::Figure *f = ProjectDocument().FindFromHandle(handle);
    if (!f || !s->contains(f))
        return -1;
    for (int i = 0; i < s->count(); ++i)
        if (s->item(i) == f)
            return i;
    return -1;
}

bool IsPlainDrawingItem(const engine::Figure *f)
{
    static const QStringList plain = {"VDLINE", "VDCIRCLE",    "VDELLIPSE", "VDRECT",
                                      "VDTEXT", "VDDIMENSION", "VDIMAGE",   "VDARC"};
    if (!f)
        return false;
    if (plain.contains(f->Type()))
        return true;
    const int32_t kind = KindOf(f);
    // Polylines count as plain only with kind code -2 or -6.
    return f->Type() == QLatin1String("VDPOLYLINE") && (kind == -2 || kind == -6);
}

bool IsSelectionAllDrawingItems(const QString &selectionName)
{
    engine::Selection *s = ProjectDocument().Selections().FindName(selectionName);
    // A missing or empty selection is not all drawing items.
    if (!s || s->count() == 0)
        return false;
    for (int i = 0; i < s->count(); ++i)
        if (!IsPlainDrawingItem(s->item(i)))
            return false;
    return true;
}

int32_t SumArrayElementsByRanges(const std::vector<int32_t> &values, const QVariant &ranges)
{
    auto at = [&values](qint64 i) {
        return i >= 0 && i < qint64(values.size()) ? values[size_t(i)] : 0;
    };
    // A value that is not a string is a single index. An index outside the array adds 0.
    if (ranges.typeId() != QMetaType::QString)
        return at(ranges.toLongLong());
    int32_t sum = 0;
    // Ranges are comma-separated, with " To " between the ends, and clipped to the array. For
    // values {10,20,30,40,50,60}, "1 To 3,5" gives 20+30+40+60 = 150. A reversed range such as "3
    // To 1" adds nothing.
    for (const QString &range : ranges.toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = range.split(QStringLiteral(" To "));
        const qint64 first = ends.value(0).trimmed().toLongLong();
        const qint64 last = ends.size() > 1 ? ends.value(1).trimmed().toLongLong() : first;
        for (qint64 i = std::max<qint64>(first, 0);
             i <= std::min<qint64>(last, qint64(values.size()) - 1); ++i)
            sum += at(i);
    }
    return sum;
}

QPointF GetBoundingBoxCenter(const engine::Figure *figure)
{
    // A null figure gives the point (0, 0).
    if (!figure)
        return {};
    const QRectF b = figure->GetBoundingBox();
    return {b.left() + (b.right() - b.left()) / 2, b.top() + (b.bottom() - b.top()) / 2};
}

bool IsAngleInRange(double start, double end, double angle)
{
    if (start <= end)
        return start <= angle && angle <= end;
    // When start is greater than end, the range wraps past 2π. With start 5.5 and end 0.5, the
    // angles 6.0 and 0.3 are inside and 3.0 is not.
    return (start <= angle && angle < 6.28318530717958) || angle < end;
}

SelectionChangeSlots &SelectionChangeSeam()
{
    static SelectionChangeSlots steps;
    return steps;
}

void RunSelectionChangeSteps(int32_t mainCategory, int32_t subCategory, int32_t number,
                             bool syncTree)
{
    // The order matters: the panel gathers the working selection's properties, the tree is synced
    // if asked, the command states and canvas are refreshed, and then the setup code from one hook
    // is passed to the next.
    SelectionChangeSlots &h = SelectionChangeSeam();
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->GatherSelectionProperties(WorkingSelectionName);
    if (syncTree)
        CallHook(h.SyncTreeToSelection, WorkingSelectionName);
    NotifyEditStateChanged();
    RedrawCanvas();
    const int32_t code = CallHook(h.SelectionToSetupCode, mainCategory, subCategory, number, 0,
                                  WorkingSelectionName);
    CallHook(h.SetupPropertiesWindow, code, WorkingSelectionName, false);
}
