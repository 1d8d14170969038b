// Named-selection utilities beside the working selection, and selecting the previous
// selection again.
#include "editing/namedselections.h"

#include "canvas/figurerecords.h"
#include "canvas/textboxselection.h"
#include "core/messagebox.h"
#include "core/settingsconvert.h"
#include "document/categorylayers.h"
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "editing/editinghooks.h"
#include "editing/selection.h"
#include "editing/undorestore.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

#include <QSet>

namespace {

// The name of the working set used by ReselectPreviousSelection; it is emptied and removed before
// that function returns.
const QString Scratch = QStringLiteral("temp");

// Request to make a category or circuit shown, unlocked and showing its wires.
constexpr int32_t ShowAllBits = 7;

// Returns null for a missing or empty selection alike, so callers need one test.
engine::Selection *FilledSelection(engine::Document &document, const QString &name)
{
    engine::Selection *s = document.Selections().FindName(name);
    return s && s->count() > 0 ? s : nullptr;
}

// A single hatched, filled figure keeps its look; everything else shows the highlight.
int SelectedDisplay(const engine::Figure *f, bool sole)
{
    // Drawn is used only for a sole figure that is fillable, has a non-zero fill mode and a
    // non-empty hatch block.
    return sole && f->isFillable() && f->FillMode() != 0 && !f->HatchBlock().isEmpty()
               ? engine::DisplayState::Drawn
               : engine::DisplayState::Selected;
}

} // namespace

void DeleteNamedSelection(engine::Document &document, const QString &selectionName)
{
    document.Selections().Remove(selectionName);
}

// Numbered selections are named by the decimal number; for example, 3 removes the selection "3".
void DeleteNumberedSelection(engine::Document &document, int32_t number)
{
    document.Selections().Remove(QString::number(number));
}

// Returns the first selection, in collection order, that holds the figure. Null when the handle
// finds no figure or no selection holds it.
engine::Selection *FindSelectionHoldingHandle(engine::Document &document, const QString &handle)
{
    const engine::Figure *figure = document.FindFromHandle(handle);
    if (!figure)
        return nullptr;
    for (int i = 0; i < document.Selections().count(); ++i)
        if (engine::Selection *s = document.Selections().item(i); s->contains(figure))
            return s;
    return nullptr;
}

int32_t GetSelectionInteractTypeBits(engine::Document &document, const QString &selectionName)
{
    int32_t bits = 0;
    const engine::Selection *s = FilledSelection(document, selectionName);
    // Each figure sets the bit of its InteractType; duplicate types leave the set unchanged. A
    // missing or empty selection gives 0.
    for (int i = 0; s && i < s->count(); ++i) {
        const int32_t type =
            LeadingWholeNumber(GetLabelField(*s->item(i), LabelField::InteractType));
        // A damaged Label must not shift past the 32 bits of the set.
        if (type >= 0 && type < 32)
            SETBIT(bits, type);
    }
    return bits;
}

int32_t CountSelectionSmartBlocks(engine::Document &document, const QString &selectionName)
{
    int32_t count = 0;
    const engine::Selection *s = FilledSelection(document, selectionName);
    for (int i = 0; s && i < s->count(); ++i) {
        const engine::Figure *f = s->item(i);
        // Counts only inserts whose KindCode field is SmartBlock.
        if (f->kind() == engine::ObjectKind::Insert &&
            LeadingWholeNumber(GetLabelField(*f, LabelField::KindCode)) == KindCode::SmartBlock)
            ++count;
    }
    return count;
}

int32_t GetSelectionAngles(std::vector<double> &angles, engine::Document &document,
                           const QString &selectionName)
{
    // The vector is one longer than the selection: index 0 stays 0 and item i goes to i+1, so
    // three figures give four entries. Figures on the HIGHLIGHT layer keep 0. A missing or empty
    // selection returns −1 with the vector empty.
    angles.clear();
    const engine::Selection *s = FilledSelection(document, selectionName);
    if (!s)
        return -1;
    angles.assign(size_t(s->count()) + 1, 0.0);
    for (int i = 0; i < s->count(); ++i) {
        const engine::Figure *f = s->item(i);
        if (f->LayerName().toUpper() != QLatin1String("HIGHLIGHT"))
            angles[size_t(i) + 1] = GetLabelValue(*f, LabelField::Angle);
    }
    return 0;
}

// Upper-cased layer names, each once, in the order first met. A missing selection gives an empty
// list.
QStringList GetSelectionLayerNames(engine::Document &document, const QString &selectionName)
{
    QStringList names;
    const engine::Selection *s = document.Selections().FindName(selectionName);
    QSet<QString> seen;
    for (int i = 0; s && i < s->count(); ++i) {
        const QString name = s->item(i)->LayerName().toUpper();
        if (!seen.contains(name)) {
            seen.insert(name);
            names << name;
        }
    }
    return names;
}

int32_t GetHighestHighlightBoxNumber(const engine::Document &document)
{
    int32_t highest = 0;
    for (int i = 0; i < document.Blocks().count(); ++i) {
        const QString name = document.Blocks().item(i)->name();
        // Reads the number after the first 12 characters of the name; for example, "HIGHLIGHTBOX7"
        // gives 7. The result is 0 when no block matches.
        if (name.contains(QLatin1String("HIGHLIGHTBOX"), Qt::CaseInsensitive))
            highest = std::max(highest, LeadingWholeNumber(name.mid(12)));
    }
    return highest;
}

int32_t DropFiguresOnLockedLayers(engine::Document &document, engine::Selection *selection)
{
    if (!selection)
        return 0;
    // Walks backwards so removing an item does not skip the next. The layer comes from the
    // category fields rather than the figure's own layer. A dropped figure goes back to Drawn
    // without grips. Returns the remaining count, or 0 for null.
    for (int i = selection->count() - 1; i >= 0; --i) {
        engine::Figure *f = selection->item(i);
        const QString layerName =
            GetCategoryLayerName(LeadingWholeNumber(GetLabelField(*f, LabelField::MainCategory)),
                                 LeadingWholeNumber(GetLabelField(*f, LabelField::SubCategory)));
        const engine::Layer *layer = document.Layers().FindName(layerName);
        if (!layer || !layer->Locked())
            continue;
        f->setHighLight(engine::DisplayState::Drawn);
        f->setShowGrips(false);
        selection->RemoveItem(f);
    }
    return selection->count();
}

std::vector<HighlightBoxLineType> DefineHighlightBoxLineTypes(double pixelLength)
{
    // Dash and gap multiples of one pixel: plain dashes of one to four pixels, then dashes
    // twice as long as their gaps.
    static const std::vector<std::vector<double>> patterns = {
        {1, 1}, {2, 2}, {3, 3}, {4, 4}, {2, 1}, {4, 2}, {3, 1}, {4, 1},
    };
    // A non-positive pixel length falls back to 1. For example, a length of 0.5 turns the pattern
    // {4,2} into dashes of 2 and 1. Ids run from 100 and names from HighlightBox0, one per
    // pattern.
    const double unit = pixelLength > 0 ? pixelLength : 1.0;
    std::vector<HighlightBoxLineType> types;
    for (size_t i = 0; i < patterns.size(); ++i) {
        HighlightBoxLineType t;
        t.Id = 100 + int32_t(i);
        t.Name = QStringLiteral("HighlightBox") + QString::number(i);
        for (double multiple : patterns[i])
            t.Dashes.push_back(multiple * unit);
        types.push_back(std::move(t));
    }
    return types;
}

engine::Selection *ReselectPreviousSelection(const QString &targetName)
{
    engine::Document &document = ProjectDocument();
    RefreshSelectionTextBoxes(targetName, false); // the target starts empty, at rest
    // Both the scratch set and the target are cleared, so the result holds only the handles found
    // now.
    engine::Selection *temp = document.Selections().Add(Scratch);
    temp->RemoveAll();
    engine::Selection *target = document.Selections().Add(targetName);
    target->RemoveAll();

    // Unknown handles are skipped; a figure joins only when ISOBJECTPARTOFTEXTBOX of its url is
    // below 2.
    for (const QString &h : PreviousSelectionHandles().split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (engine::Figure *f = document.FindFromHandle(h.trimmed());
            f && ISOBJECTPARTOFTEXTBOX(f->url()) < 2)
            AddObjectToSelectionSet(document, f, Scratch);
    // Sole is decided from the scratch set before the target is filled; it drives grips, display
    // and text box highlighting.
    const bool sole = CountSelectionItems(document, Scratch) == 1;

    // Copies the members so the loop does not read the scratch set while the target changes.
    std::vector<engine::Figure *> found;
    for (int i = 0; i < temp->count(); ++i)
        found.push_back(temp->item(i));
    QSet<const engine::Figure *> primaries;
    QSet<QString> keys;
    bool changed = false;
    for (engine::Figure *f : found) {
        engine::Figure *owner = f;
        // Text box parts resolve to their primary, each primary highlighted once. A part whose
        // primary is null or already handled skips the layer step as well.
        if (ISOBJECTPARTOFTEXTBOX(f->url()) != 0) {
            ResolveTextBoxPrimary(document, owner, false);
            if (!owner || primaries.contains(owner))
                continue;
            primaries.insert(owner);
            HighlightSelectionTextBoxes(targetName, owner, sole);
        } else {
            target->AddItem(f);
            if (IsCurvedWireLabel(f->Label()))
                RestoreWireControlPoints(f);
            // Grips show only for a lone grip-editable figure.
            f->setShowGrips(sole && IsGripEditableFigure(f));
            f->setHighLight(SelectedDisplay(f, sole));
        }
        // Each category and circuit once: the figures must be seen and be editable.
        const int32_t main = LeadingWholeNumber(GetLabelField(*owner, LabelField::MainCategory));
        const int32_t sub = LeadingWholeNumber(GetLabelField(*owner, LabelField::SubCategory));
        const QString name = GetLabelField(*owner, LabelField::CircuitName);
        const QString key = QString::number(main) + QLatin1Char(',') + QString::number(sub) +
                            QLatin1Char(',') + name.trimmed().toUpper();
        // The key joins main, sub and the trimmed upper-cased circuit name; for example, 3, 1 and
        // " a1 " give "3,1,A1". Without the hook, no layer state changes.
        if (keys.contains(key) || !EditingSeam().ApplyLayerStateBits)
            continue;
        keys.insert(key);
        if (EditingSeam().ApplyLayerStateBits(document, main, sub, name, ShowAllBits) != 0)
            changed = true;
    }
    if (target->count() > 0)
        NotifyEditStateChanged(); // Copy follows the selection
    // The category tree is rebuilt and the message shown only when some layer state actually
    // changed.
    if (changed) {
        if (EditingSeam().AddCategoryTreeNodes)
            EditingSeam().AddCategoryTreeNodes();
        ShowMessage(QStringLiteral("One or more layers will be reactivated in order to show the "
                                   "selected items."),
                    MsgFlags::Information, QStringLiteral("Layers Reactivated"));
    }
    temp->RemoveAll();
    DeleteNamedSelection(document, Scratch);
    // Looked up again by name, so the caller receives the target that now holds the reselected
    // figures.
    return document.Selections().FindName(targetName);
}
