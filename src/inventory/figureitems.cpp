// Inventory items on figures: Label fields 15, 16, 19 and 20 on every figure of a named
// selection.
#include "inventory/figureitems.h"

#include "canvas/figurerecords.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "inventory/inventorygroups.h"
#include "inventory/itemlists.h"
#include "inventory/labelfields.h"
#include "inventory/projectinventory.h"
#include "platform/engine/figure.h"
#include "platform/engine/selection.h"
#include "platform/helper/delimitedfieldview.h"
#include "platform/helper/klvdll.h"

#include <QStringList>
#include <cmath>

namespace {

// Separates the entries inside the item and quantity fields, while LabelDelimiter separates the
// Label's own fields.
const QString ItemDelimiter = QStringLiteral(";");

// Null both for an unknown name and for a selection with no figures, so every caller treats an
// empty selection as a missing one and changes nothing.
engine::Selection *FindSelection(const QString &name)
{
    engine::Selection *s = ProjectDocument().Selections().FindName(name);
    return s && s->count() > 0 ? s : nullptr;
}

// Calls `visit` with every figure of the selection; visit returns false to stop.
template <class F> void ForEachFigure(const QString &name, F visit)
{
    engine::Selection *s = FindSelection(name);
    if (!s)
        return;
    // Null entries are passed over without calling visit and without stopping the walk.
    for (int i = 0; i < s->count(); ++i)
        if (engine::Figure *f = s->item(i))
            if (!visit(f))
                return;
}

QString Field(const QString &label, int32_t n)
{
    return GetDelimitedField(label, n, LabelDelimiter);
}

// The value at position 1 by ItemDelimiter, as GETVALUEFROMSTRINGBYPOSITION reads it, rounded with
// lrint, which in the default rounding mode sends halves to even: "2.5" gives 2, "3.5" gives 4.
int32_t WholeNumber(const QString &text)
{
    return static_cast<int32_t>(std::lrint(GETVALUEFROMSTRINGBYPOSITION(text, 1, ItemDelimiter)));
}

// The figure's additional items with their quantities, paired by position: an empty entry
// goes with its quantity, and a damaged list gets a quantity of 1 for each one it lacks, so
// that position k always belongs to item k.
void ReadItemLists(const QString &label, QStringList &items, QStringList &quantities)
{
    const QString indexes = Field(label, LabelField::AdditionalItems);
    const QString counts = Field(label, LabelField::AdditionalQuantities);
    for (const PairedItem &entry : PairItemLists(indexes, counts)) {
        items << entry.IndexText.toString();
        quantities << (entry.Paired ? entry.Quantity.toString() : QStringLiteral("1"));
    }
}

// The label is a copy, both fields are rewritten in it, and setLabel runs only when the text
// differs from the figure's label. Empty lists leave both fields empty; only the joined item list
// passes through TrimBlanks.
void StoreItemLists(engine::Figure *f, QString label, const QStringList &items,
                    const QStringList &quantities)
{
    SetDelimitedField(label, LabelField::AdditionalItems, TrimBlanks(items.join(ItemDelimiter)),
                      LabelDelimiter);
    SetDelimitedField(label, LabelField::AdditionalQuantities, quantities.join(ItemDelimiter),
                      LabelDelimiter);
    if (label != f->Label())
        f->setLabel(label);
}

// Rounds to a whole number (halves to even in the default rounding mode) and prints it with no
// decimals: 2.6 gives "3", 2.5 gives "2".
QString NumberText(double value)
{
    return QString::number(static_cast<int64_t>(std::lrint(value)));
}

// Expects a lower-cased word: "gfci" and "afci" are upper-cased whole, any other word only in its
// first letter, so "receptacles" gives "Receptacles".
QString FormatClassWord(const QString &word)
{
    if (word == QLatin1String("gfci") || word == QLatin1String("afci"))
        return word.toUpper();
    if (word.isEmpty())
        return word;
    return word.left(1).toUpper() + word.mid(1);
}

} // namespace

// Writes field 15 on each figure and counts every one, calling setLabel even when the index was
// already there.
int32_t SetMainInventoryItem(int32_t index, const QString &selectionName)
{
    int32_t count = 0;
    ForEachFigure(selectionName, [&](engine::Figure *f) {
        QString label = f->Label();
        SetDelimitedField(label, LabelField::MainInventoryItem, QString::number(index),
                          LabelDelimiter);
        f->setLabel(label);
        ++count;
        return true;
    });
    return count;
}

int32_t ClearMainInventoryItem(const QString &selectionName)
{
    int32_t count = 0;
    ForEachFigure(selectionName, [&](engine::Figure *f) {
        QString label = f->Label();
        SetDelimitedField(label, LabelField::MainInventoryItem, QString(), LabelDelimiter);
        f->setLabel(label);
        ++count;
        return true;
    });
    return count;
}

// An existing quantity is read through WholeNumber, so it is rounded before the new quantity is
// added: a stored "3" plus 2.4 gives NumberText(5.4), "5". A new item goes to the end of both
// lists, keeping item and quantity at the same position. Every figure visited is counted.
int32_t AddAdditionalInventoryItem(int32_t index, double quantity, const QString &selectionName)
{
    const QString x = QString::number(index);
    int32_t count = 0;
    ForEachFigure(selectionName, [&](engine::Figure *f) {
        const QString label = f->Label();
        QStringList items, quantities;
        ReadItemLists(label, items, quantities);
        // Matching compares text, so the entry must read exactly as QString::number prints the
        // index.
        const qsizetype p = items.indexOf(x);
        if (p < 0) {
            items << x;
            quantities << NumberText(quantity);
        } else {
            quantities[p] = NumberText(WholeNumber(quantities[p]) + quantity);
        }
        StoreItemLists(f, label, items, quantities);
        ++count;
        return true;
    });
    return count;
}

int32_t RemoveAdditionalInventoryItem(int32_t index, const QString &selectionName)
{
    const QString x = QString::number(index);
    int32_t count = 0;
    ForEachFigure(selectionName, [&](engine::Figure *f) {
        const QString label = f->Label();
        // Index -2 empties both lists on every figure and counts them all; any other index of 0 or
        // less changes nothing and counts none.
        if (index == -2) {
            StoreItemLists(f, label, {}, {});
            ++count;
            return true;
        }
        if (index <= 0)
            return true;
        QStringList items, quantities;
        ReadItemLists(label, items, quantities);
        const qsizetype p = items.indexOf(x);
        if (p < 0)
            return true;
        // Removing at the same position from both lists keeps item k paired with quantity k.
        items.removeAt(p);
        quantities.removeAt(p);
        StoreItemLists(f, label, items, quantities);
        ++count;
        return true;
    });
    return count;
}

int32_t SetAdditionalItemQuantity(int32_t index, double quantity, const QString &selectionName)
{
    const QString x = QString::number(index);
    int32_t count = 0;
    ForEachFigure(selectionName, [&](engine::Figure *f) {
        const QString label = f->Label();
        QStringList items, quantities;
        ReadItemLists(label, items, quantities);
        const qsizetype p = items.indexOf(x);
        if (p >= 0) {
            // The quantity replaces the old one rather than adding to it; figures without the item
            // are left as they are yet still counted.
            quantities[p] = NumberText(quantity);
            StoreItemLists(f, label, items, quantities);
        }
        ++count;
        return true;
    });
    return count;
}

int32_t CountAdditionalItemsAfterAdd(std::span<const ProjectItem> items,
                                     const QString &selectionName)
{
    const int32_t upper = static_cast<int32_t>(items.size()) - 1;
    auto inArray = [&](const ProjectItem &item) {
        for (size_t i = 1; i < items.size(); ++i)
            if (ProjectItemsEqual(items[i], item))
                return true;
        return false;
    };
    const std::vector<ProjectItem> &inventory = ProjectInventory();
    int32_t largest = 0;
    ForEachFigure(selectionName, [&](engine::Figure *f) {
        // Starts from the number of elements 2..upper to be added: for a span of 5 elements upper
        // is 4 and n starts at 3. Each entry already on the figure then adds one unless it equals
        // one of elements 1..upper.
        int32_t n = std::max(upper - 1, 0);
        const QString label = f->Label();
        for (const PairedItem &e :
             PairItemLists(DelimitedFieldView(label, LabelField::AdditionalItems, LabelDelimiter),
                           QStringView())) {
            const int32_t index = e.Index;
            // An index outside the project inventory still takes a place on the figure.
            if (index < 1 || index >= static_cast<int32_t>(inventory.size()) ||
                !inArray(inventory[size_t(index)]))
                ++n;
        }
        // The result is the largest count over the figures, 0 when none is visited.
        largest = std::max(largest, n);
        return true;
    });
    return largest;
}

int32_t GetSelectionMainInventoryIndex(const QString &selectionName)
{
    if (!FindSelection(selectionName))
        return 0;
    const int32_t upper = ProjectInventoryCount();
    // A figure with fewer than 16 fields is passed over, so if every figure is, the result stays
    // -2. A blank category gives -2 and ends the walk. The first counted figure sets the result to
    // its index, or 0 when the index is above the inventory count; each later figure whose index
    // differs from that stored result turns it into -1.
    int32_t r = -2;
    bool first = true;
    ForEachFigure(selectionName, [&](engine::Figure *f) {
        const QStringView label = f->Label();
        const std::optional<QStringView> category =
            FindDelimitedField(label, LabelField::InventoryCategory, LabelDelimiter);
        if (!category)
            return true; // fewer than 16 fields
        if (category->trimmed().isEmpty()) {
            r = -2;
            return false;
        }
        const int32_t index = FieldWholeNumber(
            DelimitedFieldView(label, LabelField::MainInventoryItem, LabelDelimiter));
        if (first) {
            first = false;
            r = index > upper ? 0 : index;
        } else if (r != -1 && index != r) {
            r = -1;
        }
        return true;
    });
    return r;
}

int32_t GetSelectionInventoryCategory(const QString &selectionName, QString &category)
{
    // With no figure to visit the result stays -2 and `category` keeps what the caller passed.
    // Names are compared ignoring case and the first figure's spelling is kept; a later blank
    // category still gives -2 and stops, leaving `category` as it stood.
    int32_t r = -2;
    bool first = true;
    ForEachFigure(selectionName, [&](engine::Figure *f) {
        const QStringView c =
            DelimitedFieldView(f->Label(), LabelField::InventoryCategory, LabelDelimiter);
        if (c.trimmed().isEmpty()) {
            r = -2;
            return false;
        }
        if (first) {
            first = false;
            category = c.toString();
            r = 1;
        } else if (r != -1 && c.compare(category, Qt::CaseInsensitive) != 0) {
            category.clear();
            r = -1;
        }
        return true;
    });
    return r;
}

int32_t MatchSelectionInventoryCategory(const QString &itemCategoryPath,
                                        const QString &selectionName)
{
    // A blank category on any figure gives -2 and stops; the first figure's IsCategoryPrefix
    // result becomes the answer and any later figure with a different result makes it -1. No
    // figures leave -2.
    int32_t r = -2;
    bool first = true;
    ForEachFigure(selectionName, [&](engine::Figure *f) {
        const QString c = Field(f->Label(), LabelField::InventoryCategory);
        if (TrimBlanks(c).isEmpty()) {
            r = -2;
            return false;
        }
        const int32_t match = IsCategoryPrefix(c, itemCategoryPath);
        if (first) {
            first = false;
            r = match;
        } else if (r != -1 && match != r) {
            r = -1;
        }
        return true;
    });
    return r;
}

// Trims and lower-cases first, so the input's letter case never shows in the result. Empty parts
// between underscores are dropped: "lights__can" gives "Lights Can", reversed "Can Lights".
QString FormatClassName(const QString &text, bool reverse)
{
    const QString t = text.trimmed().toLower();
    if (!t.contains(QLatin1Char('_')))
        return FormatClassWord(t);
    QStringList parts;
    for (const QString &part : t.split(QLatin1Char('_'), Qt::SkipEmptyParts))
        parts << FormatClassWord(part);
    if (reverse)
        std::reverse(parts.begin(), parts.end());
    return parts.join(QLatin1Char(' '));
}
