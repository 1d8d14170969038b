// Object kinds and category checks over the figures' Label records. Each Label is split once
// per figure; the state of a sub category or circuit is looked up once per distinct key.
#include "plan/objectkinds.h"

#include "canvas/figurerecords.h"
#include "document/categorylayers.h"
#include "platform/engine/figure.h"
#include "platform/engine/selection.h"
#include "platform/helper/klvdll.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace {

// Item code given to wire kinds; labels whose item is -12, -13 or -14 are folded into it by
// ListVisibleObjectKinds.
constexpr int32_t WireItemType = 254;
// Item code given to every other negative label item, whose negated value then becomes the kind's
// sub item type.
constexpr int32_t DrawingToolItemType = 249;

// Fields are numbered from 1: with fields {"3"," 12"}, n 2 gives 12 and n 3 gives 0. Text that is
// not a number also gives 0.
int32_t FieldNumber(const QStringList &fields, int32_t n)
{
    return n <= fields.size() ? fields[n - 1].trimmed().toInt() : 0;
}

// Same 1-based numbering as FieldNumber, but the text is returned untrimmed, and empty when past
// the end.
QString Field(const QStringList &fields, int32_t n)
{
    return n <= fields.size() ? fields[n - 1] : QString();
}

// The circuit of a figure: field 17, or "" when it is the sub category's own description.
QString CircuitOf(const QStringList &fields)
{
    // The circuit text is trimmed and compared ignoring case, so " Lights " against a description
    // "LIGHTS" counts as no circuit.
    const QString circuit = Field(fields, LabelField::CircuitName);
    const QString own =
        GETDESCRIPTIONFORCATEGORYTYPE(FieldNumber(fields, 1), FieldNumber(fields, 2));
    if (circuit.trimmed().compare(own, Qt::CaseInsensitive) == 0)
        return QString();
    return circuit;
}

} // namespace

int32_t ListVisibleObjectKinds(engine::Document &document, int32_t mainCategory,
                               ObjectKindList &list)
{
    // Any earlier content is dropped and index 0 holds the blank entry, so the returned last index
    // equals the number of kinds found.
    list.assign(1, ObjectKindKey{});
    // Hidden or locked, per (sub category, circuit): read once.
    QHash<QString, bool> usable;
    const CategoryStateSnapshot states(document);
    QHash<QString, int32_t> found;
    // Figures of one kind share their Label as a rule: each distinct Label is read once.
    QSet<QString> seenLabels;
    const engine::FigureList &figures = document.Figures();
    for (int i = 0; i < figures.count(); ++i) {
        const engine::Figure *f = figures.item(i);
        const QString &label = f->Label();
        // Unlabelled figures and repeats of a Label already seen are skipped before any split or
        // lookup.
        if (label.isEmpty() || seenLabels.contains(label))
            continue;
        seenLabels.insert(label);
        const QStringList fields = label.split(LabelDelimiter);
        if (FieldNumber(fields, 1) != mainCategory)
            continue;
        const int32_t sub = FieldNumber(fields, 2);
        const QString name = Field(fields, LabelField::CircuitName);
        // Sub category and circuit name are joined with 0x1F after trimming and upper-casing, so
        // names differing only in case or edge spaces share one cached state.
        const QString stateKey = QString::number(sub) + QChar(0x1F) + name.trimmed().toUpper();
        auto it = usable.find(stateKey);
        if (it == usable.end()) {
            const ObjectKindKey key{mainCategory, sub, 0, 0, name};
            // A kind counts as usable when the visibility check is not 0 and the lock check is not
            // 1.
            const bool ok = states.IsCategoryVisible(key) != 0 && states.IsCategoryLocked(key) != 1;
            it = usable.insert(stateKey, ok);
        }
        if (!it.value())
            continue;
        int32_t item = FieldNumber(fields, 3);
        int32_t type = FieldNumber(fields, 4);
        QString description = Field(fields, LabelField::Description);
        // A wire's description always comes from its wire type, whatever description text its
        // Label holds.
        if (item == WireItemType) {
            description = GETDESCRIPTIONFORWIRETYPE(type);
        } else if (item < 0) {
            // These three negative items become wires. Any other negative item is a drawing tool:
            // item -5 becomes type 5 with item DrawingToolItemType.
            if (item == -12 || item == -13 || item == -14) {
                description = GETDESCRIPTIONFORWIRETYPE(type);
                item = WireItemType;
            } else {
                type = -item;
                description = GETDESCRIPTIONFORDRAWINGTOOLTYPE(type);
                item = DrawingToolItemType;
            }
        }
        const ObjectKindKey key{mainCategory, sub, item, type, description};
        // The id includes the description compared with case, so the same item and type with two
        // descriptions give two entries.
        const QString id = QStringList{QString::number(sub), QString::number(item),
                                       QString::number(type), description}
                               .join(QChar(0x1F));
        // The first figure of a kind decides its place in the list; later duplicates add nothing.
        if (!found.contains(id)) {
            found.insert(id, int32_t(list.size()));
            list.push_back(key);
        }
    }
    return int32_t(list.size()) - 1;
}

int32_t FindObjectKind(const ObjectKindList &list, const ObjectKindKey &key)
{
    // Linear scan from index 0, so the blank placeholder is compared too.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == key)
            return int32_t(i);
    return -1;
}

int32_t CountCategoryItems(const ObjectKindList &list, int32_t mainCategory, int32_t subCategory,
                           int32_t itemType, int32_t subItemType, const QString &name, int32_t mode)
{
    int32_t count = 0;
    for (const ObjectKindKey &k : list) {
        // Skips the placeholder and any entry without a main category.
        if (k.MainCategory <= 0)
            continue;
        // Each argument that is 0 acts as a wildcard for that value.
        if ((mainCategory && k.MainCategory != mainCategory) ||
            (subCategory && k.SubCategory != subCategory) || (itemType && k.ItemType != itemType) ||
            (subItemType && k.SubItemType != subItemType))
            continue;
        if (!name.isEmpty()) {
            const QString itemName =
                GETSYMBOLITEMNAMEFROMTYPE(k.MainCategory, k.SubCategory, k.ItemType, 1);
            if (mode == 0) {
                if (itemName.compare(name, Qt::CaseInsensitive) != 0)
                    continue;
            } else if (mode == -1) {
                if (itemName != name)
                    continue;
            } else {
                // Any mode other than 0 or -1 rejects every entry once a name is given.
                continue;
            }
        }
        ++count;
    }
    return count;
}

bool IsDrawingGraphicKind(const QString &label)
{
    const QStringList fields = label.split(LabelDelimiter);
    // Labels with fewer than three fields are never graphics; fields[2] is field 3.
    if (fields.size() < 3)
        return false;
    const int32_t kind = fields[2].trimmed().toInt();
    // For example -3 is a graphic, while -8, -12 and 0 are not.
    return kind <= -1 && kind >= -11 && kind != -8;
}

int32_t SelectionSpansCategories(engine::Document &document, const QString &selectionName,
                                 int32_t skipGraphics)
{
    const engine::Selection *selection = document.Selections().FindName(selectionName);
    if (!selection)
        return 0;
    bool first = true;
    QString lastLayer;
    QString lastCircuit;
    for (int i = 0; i < selection->count(); ++i) {
        const engine::Figure *f = selection->item(i);
        const QStringList fields = f->Label().split(LabelDelimiter);
        // Figures whose Label is too short to hold a circuit field are ignored, as are graphics
        // when skipGraphics is -1.
        if (fields.size() < LabelField::CircuitName)
            continue;
        if (skipGraphics == -1 && IsDrawingGraphicKind(f->Label()))
            continue;
        const QString layer = GetCategoryLayerName(FieldNumber(fields, 1), FieldNumber(fields, 2));
        const QString circuit = CircuitOf(fields);
        // Each figure is compared only with the previous kept one; since every step must match,
        // any difference anywhere returns 1. Zero or one kept figure gives 0.
        if (!first && (layer != lastLayer || circuit != lastCircuit))
            return 1;
        first = false;
        lastLayer = layer;
        lastCircuit = circuit;
    }
    return 0;
}

QString GetIncompatibleCategoryText(const engine::Document &document, const QString &targetLayer,
                                    const QString &targetCircuit, int32_t skipGraphics)
{
    const engine::FigureList &figures = document.Figures();
    for (int i = 0; i < figures.count(); ++i) {
        const engine::Figure *f = figures.item(i);
        const QStringList fields = f->Label().split(LabelDelimiter);
        if (fields.size() < LabelField::CircuitName)
            continue;
        if (skipGraphics == -1 && IsDrawingGraphicKind(f->Label()))
            continue;
        const int32_t main = FieldNumber(fields, 1);
        const int32_t sub = FieldNumber(fields, 2);
        // The layer is checked first, so a figure on the wrong layer reports its category
        // description even when its circuit also conflicts.
        if (GetCategoryLayerName(main, sub) != targetLayer)
            return GETDESCRIPTIONFORCATEGORYTYPE(main, sub);
        // A figure in a real circuit (not its category's own description) conflicts only when the
        // target circuit is blank.
        if (!CircuitOf(fields).isEmpty() && targetCircuit.trimmed().isEmpty())
            return QStringLiteral("Circuit");
    }
    return QString();
}
