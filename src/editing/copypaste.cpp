// Copy and paste through the program's own copy drawing.
#include "editing/copypaste.h"

#include "canvas/canvasviews.h"
#include "canvas/dimstyles.h"
#include "canvas/figurerecords.h"
#include "canvas/textstyles.h"
#include "core/activitylog.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "document/propertystore.h"
#include "editing/circuitcount.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "editing/moveselection.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {
// Separator of the Label fields read in this file; the key built by SpansCategories joins main and
// sub category with the same character.
const QString Comma = QStringLiteral(",");
}

// A function-local static: the document is built on the first call, and every later call returns
// that same object, so a copy stays available until the next accepted copy refills it.
engine::Document &CopyDrawing()
{
    static engine::Document copy;
    return copy;
}
namespace {

// Requests to turn a paste's target on: shown and unlocked, and showing wires too.
constexpr int32_t PasteTargetShownBits = 3;
// Bits 0, 1 and 2 together (1 + 2 + 4) ask for shown, unlocked and wires shown, in the bit order
// TurnPasteTargetOn takes; the shown-only value 3 leaves out the wire bit.
constexpr int32_t PasteTargetAllBits = 7;

// The url fields of a text box part that hold handles of its other parts.
std::vector<int32_t> LinkFields(int32_t part)
{
    // Part 1 keeps its frame handle in field 2, its line handles in field 6 and its background
    // handle in field 7 (PasteableFigures and the text box command read the same fields). Parts 2
    // and 3 keep their primary in field 2. Any other part has no links to rewrite.
    switch (part) {
    case 1:
        return {2, 6, 7};
    case 4:
        return {2, 3};
    case 2:
    case 3:
        return {2};
    default:
        return {};
    }
}

// Rewrites the handles in a part's link fields through `map`; a handle the map lacks is a
// part that did not come along, and the link is emptied rather than pointing elsewhere.
void RelinkTextBoxPart(engine::Figure *f, const QHash<QString, QString> &map)
{
    // A figure that is not a text box part keeps its url untouched.
    const int32_t part = ISOBJECTPARTOFTEXTBOX(f->url());
    if (part == 0)
        return;
    QString url = f->url();
    // Example: field 6 holding "A1, B2", with a map that knows only A1 (to X9), becomes "X9". A
    // field whose handles are all missing from the map is written back empty.
    for (int32_t field : LinkFields(part)) {
        QStringList handles;
        for (const QString &h : GetDelimitedField(url, field, UrlDelimiter)
                                    .split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const auto it = map.find(h.trimmed()); it != map.end())
                handles << *it;
        // Handles are trimmed before the lookup and joined without blanks, so the rewritten field
        // never keeps the source's spacing.
        SetDelimitedField(url, field, handles.join(QLatin1Char(',')), UrlDelimiter);
    }
    // The url is stored once, after every link field of the part has been rewritten.
    f->setUrl(url);
}

// True when the selection holds category figures from more than one (main, sub) pair. Example:
// keys "3,1" then "3,2" return true at the second figure; "3,1" twice gives false. A Label with
// fewer than three fields carries no category and is passed over.
bool SpansCategories(const engine::Selection &sel)
{
    QString seen;
    for (int32_t i = 0; i < sel.count(); ++i) {
        const QString label = sel.item(i)->Label();
        if (CountDelimitedFields(label, Comma) < 3)
            continue;
        if (GetDelimitedField(label, LabelField::KindCode, Comma).trimmed().toInt() < 0)
            continue; // drawing-tool figures belong to every category
        const QString key = GetDelimitedField(label, LabelField::MainCategory, Comma).trimmed() +
                            QLatin1Char(',') +
                            GetDelimitedField(label, LabelField::SubCategory, Comma).trimmed();
        // The first categorised figure fixes the key that every later one is compared with.
        if (seen.isEmpty())
            seen = key;
        else if (seen != key)
            return true;
    }
    return false;
}

// Two ruler inserts and two ruler-grid inserts are compared by address, so only those exact
// figures count as ruler parts.
bool IsRulerPart(const engine::Figure *f)
{
    for (int32_t n = 0; n < 2; ++n)
        if (f == RulerInserts()[size_t(n)].get() || f == RulerGridInserts()[size_t(n)].get())
            return true;
    return false;
}

// An override's cursor point comes first, then the canvas view's. With neither, the caller's
// fallback is returned; paste passes the box's own corner, so the figures stay where they were.
QPointF PasteCursor(const QPointF &fallback)
{
    if (EditingOverride().CursorPoint)
        return EditingOverride().CursorPoint();
    if (engine::DrawingView *view = CanvasView())
        return view->CursorPoint();
    return fallback;
}

} // namespace

int32_t CopySelection(engine::Document &source, engine::Document &copy,
                      const QString &selectionName)
{
    // A missing selection is not refused: the copy drawing is still emptied below and 0 is
    // returned.
    engine::Selection *sel = source.Selections().FindName(selectionName);
    const auto &spans = EditingSeam().SelectionSpansCategories;
    // When the seam sets a category check, it replaces the local SpansCategories test. A refused
    // copy returns before copy.New, so the copy drawing keeps what the last accepted copy put
    // there.
    if (sel && (spans ? spans(source, selectionName) : SpansCategories(*sel))) {
        ShowMessage(QStringLiteral("Except for drawing tools, you cannot copy items from multiple "
                                   "categories.\n\nFor Example: You cannot copy items from "
                                   "'Electrical Appliances' and items from 'Power' together. Only "
                                   "drawing tool items can be copied from multiple categories "
                                   "because they are supported in all categories."),
                    MsgFlags::Information, QStringLiteral("Copying"));
        return 0;
    }
    // The copy drawing is emptied only once the check has passed.
    copy.New();
    engine::Layer *layer = copy.Layers().Add(PropertiesLayerName);
    // The property object sits on its own frozen layer, and PasteableFigures leaves out everything
    // on that layer, so it never reaches a target.
    layer->setFrozen(true);
    engine::Figure *props = CreatePropertyObject(copy, QStringLiteral("MAINPROPERTIES"));
    const ProjectInfo &info = CurrentProjectInfo();
    // The project's scale ratio is stored as a list of two numbers and 0; RescaleFromScaleRatio
    // reads this list form back on paste.
    SetXpropValue(props, QStringLiteral("SCALERATIO"),
                  QVariant(QVariantList{info.SCALERATIO[0], info.SCALERATIO[1], 0}));
    int32_t copied = 0;
    if (sel && sel->count() > 0) {
        // Every text style except STANDARD (compared in upper case) is copied in the source's
        // order, and every dimension style is copied, so copied texts and dimensions find their
        // styles by name.
        for (int i = 0; i < source.TextStyles().count(); ++i) {
            const QString name = source.TextStyles().item(i)->name();
            if (name.toUpper() != QLatin1String("STANDARD"))
                copy.CopyTextStyleFrom(source, name);
        }
        for (int i = 0; i < source.DimStyles().count(); ++i)
            copy.CopyDimStyleFrom(source, source.DimStyles().item(i)->name());
        QHash<QString, QString> handles;
        std::vector<engine::Figure *> parts;
        for (int32_t i = 0; i < sel->count(); ++i) {
            const engine::Figure *f = sel->item(i);
            // Ruler parts never go into the copy drawing.
            if (IsRulerPart(f))
                continue;
            engine::Figure *c = copy.CopyFigureFrom(*f);
            // A figure the engine cannot copy is skipped and not counted, so the returned count
            // can be smaller than the selection.
            if (!c)
                continue;
            c->setHighLight(engine::DisplayState::Drawn);
            c->setShowGrips(false);
            // The map links each source handle to its copy's handle. Text box parts are collected
            // rather than relinked here because a part may be copied before the parts it names.
            handles.insert(f->handle(), c->handle());
            if (ISOBJECTPARTOFTEXTBOX(c->url()) != 0)
                parts.push_back(c);
            ++copied;
        }
        // The copy's text boxes link by the copy's own handles, so paste never has to guess
        // which figures belong together.
        for (engine::Figure *c : parts)
            RelinkTextBoxPart(c, handles);
    }
    // The freshly filled copy drawing is marked unmodified.
    copy.setModified(false);
    NotifyEditStateChanged();
    return copied;
}

void PasteProcedure(engine::Document &copy, engine::Document &target, int32_t mainCategory,
                    int32_t subCategory)
{
    // A blank line, then the heading. The scope guard writes the exit line on every return below,
    // early or not.
    WriteActivityLog(1, QString());
    WriteActivityLog(1, QStringLiteral("Paste Procedure"));
    auto done = qScopeGuard([] { WriteActivityLog(1, QStringLiteral("Exit paste procedure")); });
    engine::Figure *props = GetMainPropertyObject(copy, QStringLiteral("MAINPROPERTIES"));
    const QVariant ratio = GetXpropFromPropertyObject(props, QStringLiteral("SCALERATIO"));
    // Nothing is pasted without the property object, its scale ratio or some figure besides it; a
    // count of 1 is the property object alone.
    if (!props || !ratio.isValid() || copy.Figures().count() <= 1)
        return;
    const QString layer = GetCategoryLayerName(mainCategory, subCategory);
    const QString node =
        SelectedTreeNodeTextOr(GETDESCRIPTIONFORCATEGORYTYPE(mainCategory, subCategory));
    // A selected tree node whose text matches the category's own description, ignoring case, names
    // no circuit. Example: node "Power" against description "power" gives an empty circuit. Any
    // other node text is the circuit.
    const QString circuit = node.compare(GETDESCRIPTIONFORCATEGORYTYPE(mainCategory, subCategory),
                                         Qt::CaseInsensitive) == 0
                                ? QString()
                                : node;
    // Main category 1 asks the seam which source category, if any, cannot join the destination.
    // Every other main category refuses a copy holding any kind code outside PageCategoryKinds.
    if (mainCategory == 1) {
        const QString refused = EditingSeam().IncompatibleCategoryText
                                    ? EditingSeam().IncompatibleCategoryText(copy, layer, circuit)
                                    : QString();
        if (!refused.isEmpty()) {
            ShowMessage(QStringLiteral("One or more of the items that you are trying to paste is "
                                       "from the category '") +
                            refused +
                            QStringLiteral("' and cannot be added to the destination category '") +
                            node + QStringLiteral("'."),
                        MsgFlags::Information, QStringLiteral("Paste"));
            return;
        }
    } else if (HasKindOutsideList(copy, PageCategoryKinds())) {
        ShowUnsupportedKindsMessage();
        return;
    }
    // The current selection is cleared before anything is added.
    ClearSelection(0);

    // Hidden or locked target: the user may turn it on, or the paste ends here.
    bool anyWire = false;
    // The property object is passed over. Any wire makes the target also need its wires shown.
    for (const auto &f : copy.Figures())
        if (f.get() != props && ISOBJECTAWIRE(f->Label()) != 0)
            anyWire = true;
    if (!IsPasteTargetUsable(target, mainCategory, subCategory, node, anyWire)) {
        // The canvas is redrawn before the question only when the target is the project document.
        if (&target == &ProjectDocument())
            RedrawCanvas();
        if (ShowMessage(QStringLiteral("One or more items are being pasted to categories that are "
                                       "currently invisible or locked.\n\nWould you like to "
                                       "unlock or turn these layers back on to continue pasting?"),
                        MsgFlags::YesNo | MsgFlags::Question,
                        QStringLiteral("Locked Or Invisible Categories")) != MsgResult::Yes)
            return;
        // Any answer but Yes ends the paste with nothing added. After Yes, the wire bit is
        // requested only when a wire is among the figures.
        TurnPasteTargetOn(target, mainCategory, subCategory, node,
                          anyWire ? PasteTargetAllBits : PasteTargetShownBits);
    }

    // Every insertion, relink and move below happens inside one change batch on the target.
    engine::ChangeBatch batch(&target);
    PastedFigures pasted;
    QStringList skipped;
    std::vector<const engine::Figure *> smartBlocks;
    // Text boxes missing a part and references whose block is gone are left out whole.
    for (engine::Figure *f : PasteableFigures(copy, &skipped)) {
        engine::Figure *n = CopyFigureWithMatchedStyles(target, *f);
        if (!n)
            continue;
        QString smart1, smart2;
        // A smart block is remembered by its copy-drawing figure, so its block's text styles can
        // be looked up in the copy drawing after the loop.
        if (GetSmartBlockItemInfo(f, smart1, smart2) != 0)
            smartBlocks.push_back(f);
        // The Label is rewritten to the destination category and node before Add records the
        // figure.
        RetargetPastedLabel(*n, mainCategory, subCategory, node);
        pasted.Add(target, *f, *n, layer);
    }
    for (const engine::Figure *f : smartBlocks)
        CopySmartBlockTextStyles(copy, target, *f);
    // Relinking waits until after the loop, when every pasted part's new handle is in
    // pasted.Handles.
    RelinkPastedTextBoxes(pasted.TextBoxParts, pasted.Handles);
    if (!skipped.isEmpty())
        WriteActivityLog(1, QStringLiteral("  - Paste left out %1 figures whose parts were missing")
                                .arg(skipped.size()));
    // When everything was left out or failed to copy, nothing is selected, moved or added to the
    // undo history.
    if (pasted.Figures.empty())
        return;
    engine::Selection *sel = SelectPastedFigures(target, pasted.Figures, ratio);
    const QRectF box = sel->GetBoundingBox();
    // The selection's bounding box, taken after rescaling, is moved so its top-left lands on the
    // cursor. Example: box left 10, top 20 and cursor (15, 5) give an offset of (5, -15). With no
    // cursor source the fallback is the box corner and the offset is (0, 0).
    const QPointF cursor = PasteCursor(box.topLeft());
    OffsetNamedSelection(target, cursor.x() - box.left(), cursor.y() - box.top(),
                         WorkingSelectionName);
    // Two calls with the same caption, kind and selection: the same pair SizeStep records when it
    // opens and when it closes.
    AddSelectionUndoStep(QStringLiteral("Paste"), UndoKind::Created, sel);
    AddSelectionUndoStep(QStringLiteral("Paste"), UndoKind::Created, sel);
    NotifyEditStateChanged();
    // The category tree hook runs only when the seam sets it.
    if (EditingSeam().AddCategoryTreeNodes)
        EditingSeam().AddCategoryTreeNodes();
    RunSelectionChangeSteps(mainCategory, subCategory, 0);
}

void ShowUnsupportedKindsMessage()
{
    ShowMessage(
        QStringLiteral("The item or items that you are trying to paste contain one or more 'Floor "
                       "Plan' objects that are not supported in the areas of 'Documents', "
                       "'Invoices', 'Estimates', 'Inventory' and 'Labels'.\n\nObjects that are "
                       "supported in these areas are rectangles, boxes, arcs, circles, ellipses, "
                       "lines, polylines, text boxes, images and smart blocks.\n\nExamples of "
                       "items that cannot be copied to these areas are dimensions, symbols, wires "
                       "or any item that is copied from any sub-category of 'Floor Plans' such as "
                       "'Walls', 'Power', 'Structured', etc.."),
        MsgFlags::Information, QStringLiteral("Paste"));
}

// Both texts are cleared first, so a caller never sees values from an earlier call. Only kind code
// "10101" counts. The result is the smart block value field as an integer, 0 when it does not read
// as a number.
int32_t GetSmartBlockItemInfo(const engine::Figure *figure, QString &text1, QString &text2)
{
    text1.clear();
    text2.clear();
    if (!figure || GetDelimitedField(figure->Label(), LabelField::KindCode, Comma).trimmed() !=
                       QLatin1String("10101"))
        return 0;
    text1 = GetDelimitedField(figure->Label(), LabelField::Description, Comma);
    text2 = GetDelimitedField(figure->Label(), LabelField::CategoryText, Comma);
    return GetDelimitedField(figure->Label(), LabelField::SmartBlockValue, Comma).trimmed().toInt();
}

bool HasKindOutsideList(const engine::Document &document, const std::vector<int32_t> &kinds)
{
    // An empty list refuses everything.
    if (kinds.empty())
        return true;
    for (const auto &f : document.Figures()) {
        // A Label with fewer than three fields has no kind code and never counts. Example: with
        // {-3, 10101}, a figure of kind -3 passes and one of kind 5 returns true.
        if (CountDelimitedFields(f->Label(), Comma) < 3)
            continue;
        const int32_t kind =
            GetDelimitedField(f->Label(), LabelField::KindCode, Comma).trimmed().toInt();
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            return true;
    }
    return false;
}

const std::vector<int32_t> &PageCategoryKinds()
{
    // Built once on the first call; every caller shares the same vector.
    static const std::vector<int32_t> kinds{-3, -11, -4, -5, -6, -1, -2, -7, -9, 10101};
    return kinds;
}
void CountCircuitMembersByKind(const engine::Document &document, int32_t subCategory,
                               const QString &nodeName, std::vector<int32_t> &counts)
{
    // A vector longer than 255 keeps its length and is zeroed throughout.
    if (counts.size() < 255)
        counts.resize(255);
    std::fill(counts.begin(), counts.end(), 0);
    // The counts are keyed by upper-case name, hence the trimmed, upper-cased lookup. A node they
    // lack leaves all zeros.
    const auto all = CountCircuitMembers(document, subCategory);
    const auto it = all.find(nodeName.trimmed().toUpper());
    if (it != all.end())
        std::copy(it->ByKind.begin(), it->ByKind.end(), counts.begin());
}

void CountCircuitMembersByKind(int32_t subCategory, const QString &nodeName,
                               std::vector<int32_t> &counts)
{
    // The same counts, taken on the project document.
    CountCircuitMembersByKind(ProjectDocument(), subCategory, nodeName, counts);
}

// --- Steps of paste that other pastes share ---------------------------------------------

QString MatchTextStyleByFont(const engine::Document &source, engine::Document &target,
                             const QString &name)
{
    const engine::TextStyle *style = source.TextStyles().FindName(name);
    if (!style)
        return {};
    // A target style with the same font and flags is reused, whatever its name.
    if (const QString found = FindTextStyleByFont(target, style); !found.isEmpty())
        return found;
    // A target style of the same name but another font keeps its own texts as they are.
    const QString added = target.TextStyles().FindName(style->name())
                              ? GetUniqueTextStyleName(target)
                              : style->name();
    target.TextStyles().AddCopy(*style, added);
    return added;
}

QString MatchDimensionStyle(const engine::Document &source, engine::Document &target,
                            const QString &name)
{
    const engine::DimStyle *style = source.DimStyles().FindName(name);
    if (!style)
        return {};
    // A detached copy of the source style's values. Its text style name is swapped for the matched
    // one before the comparison, so the comparison sees the name the target uses.
    engine::DimStyle wanted(style->name());
    wanted.copyValuesFrom(*style);
    if (const QString text = MatchTextStyleByFont(source, target, style->TextStyleName());
        !text.isEmpty())
        wanted.setTextStyleName(text);
    // Compared with the matched text style, so a paste repeated into the same drawing finds
    // the style the first one added.
    if (const QString found = FindMatchingDimStyle(target, &wanted); !found.isEmpty())
        return found;
    // A name already taken in the target gets a new dimension style name; otherwise the source's
    // name is kept.
    const QString added =
        target.DimStyles().FindName(style->name()) ? NewDimStyleName(target) : style->name();
    target.DimStyles().AddCopy(wanted, added);
    return added;
}

engine::Figure *CopyFigureWithMatchedStyles(engine::Document &target, const engine::Figure &figure)
{
    // A figure that belongs to no document cannot have its styles looked up, so nothing is added.
    const engine::Document *source = figure.document();
    if (!source)
        return nullptr;
    QString style;
    // Only texts that are part 1 or 2 of a text box get a matched text style; other texts keep
    // their own style name. Every dimension gets a matched dimension style.
    const int32_t part = ISOBJECTPARTOFTEXTBOX(figure.url());
    if (const auto *text = engine::figure_cast<engine::TextFigure>(&figure);
        text && (part == 1 || part == 2))
        style = MatchTextStyleByFont(*source, target, text->StyleName());
    else if (const auto *dim = engine::figure_cast<engine::DimensionFigure>(&figure))
        style = MatchDimensionStyle(*source, target, dim->StyleName());
    // No style to rename (not a styled figure, or a style the source lacks): a plain copy is
    // added.
    if (style.isEmpty())
        return target.CopyFigureFrom(figure);
    // The new figure names the target's style; the copy drawing keeps its own names, so a
    // later paste elsewhere still finds the fonts it was copied with.
    std::unique_ptr<engine::Figure> detached = figure.Copy();
    if (auto *text = engine::figure_cast<engine::TextFigure>(detached.get()))
        text->setStyleName(style);
    else if (auto *dim = engine::figure_cast<engine::DimensionFigure>(detached.get()))
        dim->setStyleName(style);
    // The layer is copied before the figure is added, so the new figure's layer exists in the
    // target.
    target.CopyLayerFrom(*source, figure.LayerName());
    return target.AddFigure(std::move(detached));
}

void CopySmartBlockTextStyles(const engine::Document &source, engine::Document &target,
                              const engine::Figure &reference)
{
    const engine::Block *block =
        source.Blocks().FindName(reference.GetMember(QStringLiteral("BlockName")).toString());
    // A reference whose block name the source does not know adds no styles.
    if (!block)
        return;
    for (const auto &f : block->Figures()) {
        const auto *text = engine::figure_cast<engine::TextFigure>(f.get());
        // Only part-1 texts of the block, and only style names the target lacks. A target style of
        // the same name is kept even when its font differs.
        if (text && ISOBJECTPARTOFTEXTBOX(text->url()) == 1 &&
            !target.TextStyles().FindName(text->StyleName()))
            target.CopyTextStyleFrom(source, text->StyleName());
    }
}

bool IsPasteTargetUsable(engine::Document &target, int32_t mainCategory, int32_t subCategory,
                         const QString &nodeName, bool wire)
{
    // A hook the seam leaves unset counts as passing its check.
    const EditingSlots &steps = EditingSeam();
    // The wire check runs only when a wire is being pasted, and fails only on a result of 0.
    if (wire && steps.IsCircuitShowingWires &&
        steps.IsCircuitShowingWires(target, mainCategory, subCategory, nodeName) == 0)
        return false;
    if (steps.IsCategoryVisible &&
        steps.IsCategoryVisible(target, mainCategory, subCategory, nodeName) == 0)
        return false;
    // Only a lock result of exactly 1 makes the target unusable.
    return !steps.IsCategoryLocked ||
           steps.IsCategoryLocked(target, mainCategory, subCategory, nodeName) != 1;
}

bool TurnPasteTargetOn(engine::Document &target, int32_t mainCategory, int32_t subCategory,
                       const QString &nodeName, int32_t request)
{
    // Without the hook nothing can change, and false is returned.
    if (!EditingSeam().ApplyLayerStateBits)
        return false;
    // A shown circuit inside a hidden sub category is turned on in two rounds: first the sub
    // category, then the circuit's own lock.
    bool changed = false;
    // At most three calls; the loop stops at the first call that returns 0, and changed is true
    // when any earlier call reported a change.
    for (int round = 0; round < 3; ++round) {
        if (EditingSeam().ApplyLayerStateBits(target, mainCategory, subCategory, nodeName,
                                              request) == 0)
            break;
        changed = true;
    }
    return changed;
}

std::vector<engine::Figure *> PasteableFigures(engine::Document &source, QStringList *skipped)
{
    engine::Figure *props = GetMainPropertyObject(source, QStringLiteral("MAINPROPERTIES"));
    QSet<QString> present;
    // Every handle in the drawing, so links can be checked for presence.
    for (const auto &f : source.Figures())
        present.insert(f->handle());
    QSet<QString> broken;
    // A primary (part 1) is broken when its frame (field 2) or background (field 7) handle is not
    // in the drawing.
    for (const auto &f : source.Figures()) {
        if (ISOBJECTPARTOFTEXTBOX(f->url()) != 1)
            continue;
        const QString frameHandle = GetDelimitedField(f->url(), 2, UrlDelimiter).trimmed();
        const QString backHandle = GetDelimitedField(f->url(), 7, UrlDelimiter).trimmed();
        if (!present.contains(frameHandle) || !present.contains(backHandle))
            broken.insert(f->handle());
    }
    std::vector<engine::Figure *> out;
    for (const auto &f : source.Figures()) {
        if (f.get() == props ||
            f->LayerName().compare(PropertiesLayerName, Qt::CaseInsensitive) == 0)
            continue;
        bool whole = true;
        if (const int32_t part = ISOBJECTPARTOFTEXTBOX(f->url()); part != 0) {
            // A primary checks itself, and any other part checks its primary in field 2. A part is
            // kept only when that primary is present and not broken, so a text box is pasted whole
            // or not at all.
            const QString primary =
                part == 1 ? f->handle() : GetDelimitedField(f->url(), 2, UrlDelimiter).trimmed();
            whole = !broken.contains(primary) && present.contains(primary);
        } else if (const auto *insert = engine::figure_cast<engine::InsertFigure>(f.get())) {
            // An insert with an empty block name is kept. Otherwise its block must exist in the
            // source.
            whole = insert->BlockName().isEmpty() || source.Blocks().FindName(insert->BlockName());
        }
        if (whole)
            out.push_back(f.get());
        else if (skipped)
            *skipped << f->handle();
    }
    return out;
}

void RelinkPastedTextBoxes(const std::vector<engine::Figure *> &parts,
                           const QHash<QString, QString> &handles)
{
    for (engine::Figure *n : parts)
        RelinkTextBoxPart(n, handles);
}

void RetargetPastedLabel(engine::Figure &figure, int32_t mainCategory, int32_t subCategory,
                         const QString &node)
{
    QString label = figure.Label();
    // A Label with fewer than three fields carries no category and stays as it is.
    if (CountDelimitedFields(label, LabelDelimiter) < 3)
        return;
    SetDelimitedField(label, LabelField::MainCategory, QString::number(mainCategory),
                      LabelDelimiter);
    SetDelimitedField(label, LabelField::SubCategory, QString::number(subCategory), LabelDelimiter);
    // The node text goes in as it is, even when it is the category's own description.
    SetDelimitedField(label, LabelField::CircuitName, node, LabelDelimiter);
    figure.setLabel(label);
}

void PastedFigures::Add(engine::Document &target, const engine::Figure &from,
                        engine::Figure &pasted, const QString &layer)
{
    // An empty layer leaves the figure on the layer it was copied with.
    if (!layer.isEmpty()) {
        target.Layers().Add(layer);
        pasted.setLayerName(layer);
    }
    // Keyed by the source handle, as RelinkPastedTextBoxes expects.
    Handles.insert(from.handle(), pasted.handle());
    Figures.push_back(&pasted);
    if (ISOBJECTPARTOFTEXTBOX(pasted.url()) != 0)
        TextBoxParts.push_back(&pasted);
}

void RescaleFromScaleRatio(engine::Document &target, engine::Selection *selection,
                           const QVariant &ratio)
{
    // A file keeps the ratio as a point, the copy drawing as a list of numbers.
    double from = 0;
    // A point is checked as finite and below 1e9 before its coordinates are converted to int32,
    // since larger values would not fit.
    if (ratio.userType() == qMetaTypeId<engine::Point3>()) {
        const engine::Point3 p = ratio.value<engine::Point3>();
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) < 1e9 && std::abs(p.y) < 1e9)
            from = ComputeScaleFactor(int32_t(p.x), int32_t(p.y));
    } else if (const QVariantList r = ratio.toList(); r.size() >= 2) {
        from = ComputeScaleFactor(r[0].toInt(), r[1].toInt());
    }
    const double to = CurrentProjectInfo().ScaleFactor;
    // No rescale when either factor is 0 (ratio unreadable), when the two agree, or when the seam
    // has no rescale hook.
    if (from > 0 && to > 0 && from != to && EditingSeam().RescaleEntities)
        EditingSeam().RescaleEntities(target, selection, from, to);
}

engine::Selection *SelectPastedFigures(engine::Document &target,
                                       const std::vector<engine::Figure *> &pasted,
                                       const QVariant &ratio)
{
    for (engine::Figure *n : pasted) {
        const int32_t part = ISOBJECTPARTOFTEXTBOX(n->url());
        // Only whole figures and text box primaries are added; other text box parts are left out
        // of this loop.
        if (part == 0 || part == 1)
            AddObjectToSelectionSet(target, n, WorkingSelectionName);
    }
    // The working selection is fetched by name after the adds and rescaled from the ratio.
    engine::Selection *sel = target.Selections().Add(WorkingSelectionName);
    RescaleFromScaleRatio(target, sel, ratio);
    return sel;
}
