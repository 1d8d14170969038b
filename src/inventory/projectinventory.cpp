// The project inventory: the list, its references on figures, the prune and the stored form.
#include "inventory/projectinventory.h"

#include "canvas/figurerecords.h"
#include "core/activitylog.h"
#include "core/settingsconvert.h"
#include "core/textroutines.h"
#include "core/versionrecord.h"
#include "document/projectdocument.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "editing/copypaste.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "platform/engine/xproperty.h"
#include "platform/helper/delimitedfieldview.h"
#include "platform/helper/klvdll.h"

#include <QHash>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

namespace {

const QString InventoryObjectId = QStringLiteral("SYMBOLDBINFOPROPERTIES");
const QString Comma = QStringLiteral(",");
const QString Semicolon = QStringLiteral(";");
constexpr int32_t SmartBlockKind = 10101;
constexpr int32_t GraphicObjectKind = 10201;
constexpr int32_t PropertiesPerItem = 6;

// A figure's Label split once into views of its fields (the Label text outlives them): a prune
// over tens of thousands of figures reads several fields of each.
using LabelFields = QList<QStringView>;

QString Field(const LabelFields &fields, int32_t position)
{
    return position <= fields.size() ? fields.at(position - 1).toString() : QString();
}

double FieldNumber(const LabelFields &fields, int32_t position)
{
    if (position > fields.size())
        return 0;
    // Kind codes and indexes are plain whole numbers as a rule; anything else is read as the
    // helper reads a field.
    bool whole = false;
    const int value = fields.at(position - 1).trimmed().toInt(&whole);
    return whole ? value : GETVALUEFROMSTRINGBYPOSITION(Field(fields, position), 1, Comma);
}

// The fields as texts, at least `count` of them, to change some and join them again.
QStringList FieldTexts(const LabelFields &fields, qsizetype count)
{
    QStringList texts;
    texts.reserve(std::max(fields.size(), count));
    for (const QStringView field : fields)
        texts << field.toString();
    while (texts.size() < count)
        texts << QString();
    return texts;
}

bool IsCarrierFields(const LabelFields &fields, const QString &label, bool isInsert)
{
    const double kind = FieldNumber(fields, LabelField::KindCode);
    if (!(kind > 0 && kind != SmartBlockKind && kind != GraphicObjectKind))
        return false;
    return isInsert || ISOBJECTAWIRE(label) != 0;
}

int32_t MainItemOf(const LabelFields &fields)
{
    return int32_t(std::lround(FieldNumber(fields, LabelField::MainInventoryItem)));
}

QStringList ListOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QStringList() : trimmed.split(Semicolon);
}

QStringList AdditionalOf(const LabelFields &fields)
{
    return ListOf(Field(fields, LabelField::AdditionalItems));
}

int32_t WholeNumber(QStringView text)
{
    bool whole = false;
    const QStringView trimmed = text.trimmed();
    const int32_t value = trimmed.toInt(&whole);
    return whole ? value : int32_t(std::lround(LeadingNumber(trimmed.toString())));
}

// Calls `visit` with each element of a ';' list as ListOf gives them, without copying.
template <class Visit> void ForEachListElement(QStringView list, Visit &&visit)
{
    list = list.trimmed();
    if (list.isEmpty())
        return;
    const QChar *text = list.data();
    qsizetype start = 0;
    for (qsizetype at = 0; at <= list.size(); ++at)
        if (at == list.size() || text[at] == u';') {
            visit(QStringView(text + start, at - start));
            start = at + 1;
        }
}

// Field `position` (from 1) of split fields as a view; empty when missing.
QStringView FieldView(const LabelFields &fields, int32_t position)
{
    return position <= fields.size() ? fields.at(position - 1) : QStringView();
}

// Splits a Label at its commas into `fields`, keeping the list's storage for the next one.
void SplitLabel(const QString &label, LabelFields &fields)
{
    fields.clear();
    const QChar *text = label.constData();
    const qsizetype size = label.size();
    qsizetype start = 0;
    for (qsizetype at = 0; at <= size; ++at)
        if (at == size || text[at] == u',') {
            fields.append(QStringView(text + start, at - start));
            start = at + 1;
        }
}

// A stored Single: its shortest text (exponent included), else its leading number; 0 for a
// value that is not finite as a Single ("nan", "inf", 1e39), which would equal nothing.
float StoredSingle(const QString &text)
{
    bool ok = false;
    const double value = QStringView(text).trimmed().toDouble(&ok);
    const float single = float(ok ? value : LeadingNumber(text.trimmed()));
    return std::isfinite(single) ? single : 0.0f;
}

// Rewrites fields 15 and 19 through `map` (elements of 0 or less stay) into `label`; true when
// a field changed. Only fields that exist change, and the others are taken as they stand, so
// the result is the whole Label with those fields replaced.
bool RenumberFields(const LabelFields &view, QString &label,
                    const std::function<int32_t(int32_t)> &map)
{
    QString main;
    bool mainChanged = false;
    if (const int32_t number = MainItemOf(view); number > 0) {
        const int32_t to = map(number);
        if (to != number) {
            main = QString::number(to);
            mainChanged = true;
        }
    }
    // The list as ListOf reads it, changed elements written anew and the others kept.
    QString rebuilt;
    bool listChanged = false;
    bool firstElement = true;
    ForEachListElement(FieldView(view, LabelField::AdditionalItems), [&](QStringView element) {
        if (!firstElement)
            rebuilt += u';';
        firstElement = false;
        const int32_t e = WholeNumber(element);
        const int32_t to = e > 0 ? map(e) : e;
        if (to != e) {
            rebuilt += QString::number(to);
            listChanged = true;
        } else {
            rebuilt += element;
        }
    });
    if (!mainChanged && !listChanged)
        return false;
    qsizetype size = view.size();
    for (const QStringView field : view)
        size += field.size();
    label.clear();
    label.reserve(size + main.size() + rebuilt.size());
    for (qsizetype i = 0; i < view.size(); ++i) {
        if (i > 0)
            label += u',';
        if (i == 14 && mainChanged)
            label += main;
        else if (i == 18 && listChanged)
            label += rebuilt;
        else
            label += view.at(i);
    }
    return true;
}

void CollectReferences(const LabelFields &fields, std::vector<int32_t> &out)
{
    if (const int32_t main = MainItemOf(fields); main > 0)
        out.push_back(main);
    ForEachListElement(FieldView(fields, LabelField::AdditionalItems), [&](QStringView element) {
        if (const int32_t e = WholeNumber(element); e > 0)
            out.push_back(e);
    });
}

// Every carrier Label that can come back into the drawing: the drawing's own figures, the
// copy drawing's and those kept in the undo history, handed over with their fields. `visit`
// may change the Label (true); a changed one is stored back on its figure.
void ForEachCarrierLabel(
    const std::function<bool(const LabelFields &fields, QString &label)> &visit)
{
    LabelFields fields; // its storage serves every Label
    for (engine::Document *document : {&ProjectDocument(), &CopyDrawing()}) {
        // The Labels changed here reach the listeners as one change.
        engine::ChangeBatch batch(document);
        const engine::FigureList &figures = document->Figures();
        for (int i = 0; i < figures.count(); ++i) {
            engine::Figure *figure = figures.item(i);
            const QString label = figure->Label();
            SplitLabel(label, fields);
            if (!IsCarrierFields(fields, label, figure->kind() == engine::ObjectKind::Insert))
                continue;
            if (QString changed; visit(fields, changed)) {
                figure->setLabel(changed);
                figure->Update();
            }
        }
    }
    for (UndoRecord &record : UndoHistory().Records) {
        if (record.RecordKind != 1)
            continue;
        std::unique_ptr<engine::Figure> figure = engine::CreateFigure(record.Figure.kind);
        if (!figure || !figure->restore(record.Figure).ok())
            continue;
        const QString label = figure->Label();
        SplitLabel(label, fields);
        if (!IsCarrierFields(fields, label, figure->kind() == engine::ObjectKind::Insert))
            continue;
        if (QString changed; visit(fields, changed)) {
            figure->setLabel(changed);
            record.Figure.data = figure->record().data;
        }
    }
}

QString RenumberList(const QString &text, const std::function<int32_t(int32_t)> &map)
{
    QStringList list = ListOf(text);
    for (QString &element : list)
        if (const int32_t e = WholeNumber(element); e > 0 && map(e) != e)
            element = QString::number(map(e));
    return list.join(Semicolon);
}

void RenumberEverywhere(const std::function<int32_t(int32_t)> &map)
{
    ForEachCarrierLabel([&](const LabelFields &fields, QString &label) {
        return RenumberFields(fields, label, map);
    });
    QString &projectList = CurrentVersionInfo().INVENTORYINDEXSTRING;
    if (!projectList.trimmed().isEmpty())
        projectList = RenumberList(projectList, map);
}

std::vector<bool> UsedIndexes(int32_t count)
{
    std::vector<bool> used(size_t(count) + 1, false);
    std::vector<int32_t> refs;
    ForEachCarrierLabel([&](const LabelFields &fields, QString &) {
        CollectReferences(fields, refs);
        return false;
    });
    for (const QString &element : ListOf(CurrentVersionInfo().INVENTORYINDEXSTRING))
        refs.push_back(WholeNumber(element));
    for (int32_t r : refs)
        if (r > 0 && r <= count)
            used[size_t(r)] = true;
    return used;
}

bool TextsEqual(const char *a, const char *b, int32_t width)
{
    return FixedText(a, width).compare(FixedText(b, width), Qt::CaseInsensitive) == 0;
}

bool HasNul(const char *field, size_t width)
{
    return std::memchr(field, 0, width) != nullptr;
}

QString FloatText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

// Texts as stored: trimmed, with the separators that would split the list taken out.
QString StoredText(const char *field, int32_t width)
{
    QString text = FixedText(field, width);
    text.remove(QChar(1));
    return text;
}

struct TextSlot
{
    char *field;
    int32_t width;
};

std::vector<TextSlot> SecondTexts(ProjectItem &item)
{
    return {{item.Description, 100}, {item.Name, 40},    {item.Text30a, 30},
            {item.Text30b, 30},      {item.Text25a, 25}, {item.Text25b, 25}};
}

std::vector<TextSlot> ThirdTexts(ProjectItem &item)
{
    return {{item.Text25c, 25}, {item.Text20a, 20}, {item.Text20b, 20}, {item.Text20c, 20},
            {item.Text20d, 20}, {item.Text20e, 20}, {item.Text15a, 15}, {item.Text15b, 15},
            {item.Text15c, 15}, {item.Text15d, 15}, {item.Text15e, 15}, {item.Text10a, 10},
            {item.Text10b, 10}, {item.Text2, 2}};
}

int32_t *LongSlot(ProjectItem &item, int32_t position)
{
    int32_t *longs[] = {&item.Long1, &item.Long2, &item.Long3, &item.Long4,
                        &item.Long5, &item.Long6, &item.Long7, &item.Long8};
    return longs[position];
}

float *SingleSlot(ProjectItem &item, int32_t position)
{
    float *singles[] = {&item.Single1, &item.Single2, &item.Single3, &item.Single4, &item.Single5,
                        &item.Single6, &item.Single7, &item.Single8, &item.Single9, &item.Single10};
    return singles[position];
}

engine::Figure *InventoryObject()
{
    return GetMainPropertyObject(ProjectDocument(), InventoryObjectId);
}

ProjectItem ClearedItem()
{
    ProjectItem item;
    ClearProjectItem(item);
    return item;
}

using PropertyLookup = std::function<const engine::XProperty *(const QString &name)>;

// Item n of the stored form, its properties found through `find`; a cleared item when a
// property is missing or short.
ProjectItem ReadItemProperties(const PropertyLookup &find, int32_t n)
{
    ProjectItem item = ClearedItem();
    const ProjectItem cleared = item;
    const float fileVersion = CurrentVersionInfo().FILEVERSION;
    const QString separator = fileVersion > 1.0f ? QString(QChar(1)) : Comma;
    auto values = [&](int32_t part, int32_t needed, QStringList &out) {
        const engine::XProperty *property = find(QString::number(n) + u'_' + QString::number(part));
        if (!property)
            return false;
        out = property->valueText().split(separator);
        return out.size() >= needed;
    };
    QStringList v;
    if (!values(1, 22, v))
        return cleared;
    item.ItemType = WholeNumber(v[0]);
    item.RecordVersion = StoredSingle(v[1]);
    for (int32_t k = 0; k < 8; ++k)
        *LongSlot(item, k) = WholeNumber(v[2 + k]);
    item.Quantity = WholeNumber(v[10]);
    item.RecordId = WholeNumber(v[11]);
    for (int32_t k = 0; k < 10; ++k)
        *SingleSlot(item, k) = StoredSingle(v[12 + k]);
    for (auto [part, textSlots] :
         {std::pair{2, SecondTexts(item)}, std::pair{3, ThirdTexts(item)}}) {
        if (!values(part, int32_t(textSlots.size()), v))
            return cleared;
        for (size_t k = 0; k < textSlots.size(); ++k)
            SetFixedText(textSlots[k].field, textSlots[k].width, v[int(k)]);
    }
    if (fileVersion >= 1.1f) {
        if (!values(4, 1, v))
            return cleared;
        // A project names only a file in the inventory's own folder; any other path would
        // let a project choose what the program reads or overwrites.
        const QString file = v.join(separator).trimmed();
        if (IsBareItemFileName(file)) {
            SetFixedText(item.DataFileName, file);
        } else {
            WriteActivityLog(std::abs(LoggingLevel()),
                             QStringLiteral("    - Item file name refused for item ") +
                                 QString::number(n) + QStringLiteral(": ") + file);
            SetFixedText(item.DataFileName, QString());
        }
        if (!values(5, 15, v))
            return cleared;
        for (int32_t k = 0; k < 10; ++k)
            item.ReservedLong[k] = WholeNumber(v[k]);
        for (int32_t k = 0; k < 5; ++k)
            item.ReservedSingle[k] = StoredSingle(v[10 + k]);
        if (!values(6, 5, v))
            return cleared;
        for (int32_t k = 0; k < 5; ++k)
            SetFixedText(item.ReservedText[k], 20, v[k]);
    }
    return item;
}

// Adds the six properties of item n to the object (no update: the caller updates once).
void WriteItemProperties(engine::Figure *object, int32_t n, ProjectItem &item)
{
    if (!IsValidProjectItem(item))
        ClearProjectItem(item);
    QStringList parts[PropertiesPerItem];
    parts[0] << QString::number(item.ItemType) << FloatText(item.RecordVersion);
    for (int32_t k = 0; k < 8; ++k)
        parts[0] << QString::number(*LongSlot(item, k));
    parts[0] << QString::number(item.Quantity) << QString::number(item.RecordId);
    for (int32_t k = 0; k < 10; ++k)
        parts[0] << FloatText(*SingleSlot(item, k));
    for (const TextSlot &slot : SecondTexts(item))
        parts[1] << StoredText(slot.field, slot.width);
    for (const TextSlot &slot : ThirdTexts(item))
        parts[2] << StoredText(slot.field, slot.width);
    parts[3] << StoredText(item.DataFileName, 200);
    for (int32_t k = 0; k < 10; ++k)
        parts[4] << QString::number(item.ReservedLong[k]);
    for (int32_t k = 0; k < 5; ++k)
        parts[4] << FloatText(item.ReservedSingle[k]);
    for (int32_t k = 0; k < 5; ++k)
        parts[5] << StoredText(item.ReservedText[k], 20);
    for (int32_t part = 0; part < PropertiesPerItem; ++part)
        object->XProperties().Add(QString::number(n) + u'_' + QString::number(part + 1), 1000,
                                  parts[part].join(QChar(1)));
}

} // namespace

std::vector<ProjectItem> &ProjectInventory()
{
    static std::vector<ProjectItem> items(1);
    return items;
}

int32_t ProjectInventoryCount()
{
    return int32_t(ProjectInventory().size()) - 1;
}

int32_t AppendProjectItem(const ProjectItem &item)
{
    ProjectInventory().push_back(item);
    return ProjectInventoryCount();
}

int32_t FindProjectItem(const ProjectItem &item, const std::vector<ProjectItem> &items,
                        int32_t first)
{
    for (int32_t i = std::max(first, 1); i < int32_t(items.size()); ++i)
        if (ProjectItemsEqual(items[size_t(i)], item))
            return i;
    return -1;
}

int32_t DeleteProjectItem(int32_t n)
{
    std::vector<ProjectItem> &items = ProjectInventory();
    if (n < 1 || n > ProjectInventoryCount())
        return -1;
    items.erase(items.begin() + n);
    return ProjectInventoryCount();
}

bool IsValidProjectItem(const ProjectItem &item)
{
    if (item.ItemType == 0 || item.RecordVersion == 0)
        return false;
    // Description through Text10b lie side by side, ahead of Text2.
    const size_t textsStart = offsetof(InventoryRecord, Description);
    const size_t textsEnd = offsetof(InventoryRecord, Text2);
    const char *bytes = reinterpret_cast<const char *>(&item);
    return !HasNul(bytes + textsStart, textsEnd - textsStart) &&
           !HasNul(item.DataFileName, sizeof item.DataFileName) &&
           !HasNul(&item.ReservedText[0][0], sizeof item.ReservedText);
}

bool ProjectItemsEqual(const ProjectItem &a, const ProjectItem &b)
{
    if (a.ItemType != b.ItemType || a.RecordVersion != b.RecordVersion || a.Long1 != b.Long1 ||
        a.Long2 != b.Long2 || a.Long3 != b.Long3 || a.Long4 != b.Long4 || a.Single1 != b.Single1 ||
        a.Single2 != b.Single2 || a.Single3 != b.Single3 || a.Single4 != b.Single4 ||
        a.Single5 != b.Single5 || a.Single6 != b.Single6 || a.Single7 != b.Single7)
        return false;
    ProjectItem &x = const_cast<ProjectItem &>(a);
    ProjectItem &y = const_cast<ProjectItem &>(b);
    std::vector<TextSlot> xs = SecondTexts(x), ys = SecondTexts(y);
    std::vector<TextSlot> x3 = ThirdTexts(x), y3 = ThirdTexts(y);
    x3.pop_back(); // Text2 does not take part
    y3.pop_back();
    xs.insert(xs.end(), x3.begin(), x3.end());
    ys.insert(ys.end(), y3.begin(), y3.end());
    for (size_t i = 0; i < xs.size(); ++i)
        if (!TextsEqual(xs[i].field, ys[i].field, xs[i].width))
            return false;
    return true;
}

bool IsProjectItemUsed(int32_t index)
{
    if (index <= 0)
        return false;
    bool used = false;
    for (const QString &element : ListOf(CurrentVersionInfo().INVENTORYINDEXSTRING))
        used |= WholeNumber(element) == index;
    if (used)
        return true;
    ForEachCarrierLabel([&](const LabelFields &fields, QString &) {
        if (!used) {
            std::vector<int32_t> refs;
            CollectReferences(fields, refs);
            used = std::find(refs.begin(), refs.end(), index) != refs.end();
        }
        return false;
    });
    return used;
}

void ShiftProjectItemReferences(int32_t first, int32_t delta)
{
    RenumberEverywhere([=](int32_t e) { return e >= first ? e + delta : e; });
}

void PruneProjectInventory()
{
    const int32_t count = ProjectInventoryCount();
    const std::vector<bool> used = UsedIndexes(count);
    // One pass over the references with the final numbering gives what deleting the unused
    // entries one at a time, each followed by a shift, would give.
    std::vector<int32_t> renumbered(size_t(count) + 1, 0);
    std::vector<ProjectItem> kept(1, ProjectInventory()[0]);
    for (int32_t i = 1; i <= count; ++i) {
        if (!used[size_t(i)])
            continue;
        kept.push_back(ProjectInventory()[size_t(i)]);
        renumbered[size_t(i)] = int32_t(kept.size()) - 1;
    }
    const int32_t removed = count - (int32_t(kept.size()) - 1);
    if (removed == 0)
        return;
    ProjectInventory() = std::move(kept);
    RenumberEverywhere([&](int32_t e) {
        if (e <= count)
            return renumbered[size_t(e)] > 0 ? renumbered[size_t(e)] : e;
        return e - removed;
    });
}

namespace {

// The whole number a field holds, as QStringView::toInt reads it after trimming; a sign and up
// to nine digits, the usual kind code, is read without the conversion.
std::optional<int> ShortWholeNumber(QStringView field)
{
    field = field.trimmed();
    qsizetype i = field.startsWith(u'-') || field.startsWith(u'+') ? 1 : 0;
    int value = 0;
    bool plain = i < field.size() && field.size() - i <= 9;
    for (qsizetype k = i; plain && k < field.size(); ++k) {
        const char16_t c = field[k].unicode();
        plain = c >= u'0' && c <= u'9';
        value = value * 10 + (c - u'0');
    }
    if (plain)
        return field.startsWith(u'-') ? -value : value;
    bool whole = false;
    const int read = field.toInt(&whole);
    return whole ? std::optional<int>(read) : std::nullopt;
}

} // namespace

void RemoveInvalidSymboldbInfoArrayIndexs(int32_t logIndex)
{
    auto log = [logIndex](const QString &text) {
        if (logIndex > 0)
            WriteActivityLog(logIndex, text);
    };
    const int32_t count = ProjectInventoryCount();
    log(QStringLiteral("RemoveInvalidSymboldbInfoArrayIndexs Start"));
    log(QStringLiteral("    - Checking project inventory"));
    VersionInfo &version = CurrentVersionInfo();
    for (;;) {
        const QStringList list = ListOf(version.INVENTORYINDEXSTRING);
        int32_t position = 0;
        for (int32_t k = 0; k < list.size() && position == 0; ++k)
            if (WholeNumber(list[k]) > count)
                position = k + 1;
        if (position == 0)
            break;
        log(QStringLiteral("    - Invalid index found: ") + list[position - 1].trimmed());
        RemoveDelimitedField(version.INVENTORYINDEXSTRING, position, Semicolon);
        RemoveDelimitedField(version.INVENTORYQUANTITYSTRING, position, Semicolon);
    }
    log(QStringLiteral("    - Checking symbols"));
    const engine::FigureList &figures = ProjectDocument().Figures();
    for (int i = 0; i < figures.count(); ++i) {
        engine::Figure *figure = figures.item(i);
        const QString label = figure->Label();
        // Most figures carry no items: a kind code of 0 or below, read in place, passes them
        // over without splitting their Label.
        if (const std::optional<int> kind =
                ShortWholeNumber(DelimitedFieldView(label, LabelField::KindCode, Comma));
            kind && *kind <= 0)
            continue;
        const LabelFields view = QStringView(label).split(u',');
        if (!IsCarrierFields(view, label, figure->kind() == engine::ObjectKind::Insert))
            continue;
        bool changed = false;
        QStringList fields;
        if (const int32_t main = MainItemOf(view); main > count) {
            fields = FieldTexts(view, 0);
            fields[14].clear();
            changed = true;
            log(QStringLiteral("    - Invalid main inventory index found: ") +
                QString::number(main));
        }
        QStringList items = AdditionalOf(view);
        QStringList quantities = ListOf(Field(view, LabelField::AdditionalQuantities));
        bool listChanged = false;
        for (int32_t k = 0; k < items.size();) {
            if (WholeNumber(items[k]) > count) {
                log(QStringLiteral("    - Invalid additional inentory index found: ") +
                    items[k].trimmed());
                items.removeAt(k);
                if (k < quantities.size())
                    quantities.removeAt(k);
                listChanged = true;
            } else {
                ++k;
            }
        }
        if (listChanged) {
            // Field 19 exists (it held the removed elements); field 20 is added when missing.
            if (!changed)
                fields = FieldTexts(view, LabelField::Count);
            while (fields.size() < 20)
                fields.append(QString());
            fields[18] = items.join(Semicolon);
            fields[19] = quantities.join(Semicolon);
            changed = true;
        }
        if (changed) {
            figure->setLabel(fields.join(Comma));
            figure->Update();
        }
    }
    log(QStringLiteral("RemoveInvalidSymboldbInfoArrayIndexs Exit"));
}

int32_t CountProjectItemProperties()
{
    engine::Figure *object = InventoryObject();
    if (!object)
        return 0;
    const int32_t per = CurrentVersionInfo().FILEVERSION < 1.1f ? 3 : PropertiesPerItem;
    return object->XProperties().count() / per;
}

bool IsBareItemFileName(const QString &name)
{
    if (name.isEmpty())
        return true;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32)
            return false;
    return !name.contains(QLatin1String("..")) &&
           name.endsWith(QLatin1String(".kvi"), Qt::CaseInsensitive) && name.size() > 4;
}

ProjectItem ReadProjectItemProperty(int32_t n)
{
    engine::Figure *object = InventoryObject();
    if (!object)
        return ClearedItem();
    return ReadItemProperties(
        [object](const QString &name) -> const engine::XProperty * {
            return object->XProperties().FindName(name);
        },
        n);
}

void WriteProjectItemProperty(int32_t n, ProjectItem &item)
{
    engine::Figure *object = InventoryObject();
    if (!object)
        return;
    WriteItemProperties(object, n, item);
    object->Update();
}

ErrorResult LoadProjectInventory()
{
    // The object is found once and its properties by name through one table: a project of
    // thousands of items would otherwise search the drawing and the list for every value.
    engine::Figure *object = InventoryObject();
    const int32_t count = CountProjectItemProperties();
    std::vector<ProjectItem> &items = ProjectInventory();
    items.assign(size_t(count) + 1, ProjectItem());
    QHash<QString, const engine::XProperty *> byName;
    if (object)
        for (int i = object->XProperties().count() - 1; i >= 0; --i) {
            const engine::XProperty *property = object->XProperties().item(i);
            byName.insert(property->name().toLower(), property); // the first of a name wins
        }
    const PropertyLookup find = [&byName](const QString &name) {
        return byName.value(name.toLower(), nullptr);
    };
    for (int32_t i = 1; i <= count; ++i) {
        items[size_t(i)] = ReadItemProperties(find, i);
        // A damaged entry keeps its place so that the later indexes stay as stored.
        if (!IsValidProjectItem(items[size_t(i)]))
            ClearProjectItem(items[size_t(i)]);
    }
    if (!object)
        return ErrorResult::failure(
            91, QStringLiteral("The project has no \"") + InventoryObjectId +
                    QStringLiteral("\" object, so its inventory cannot be read."));
    object->XProperties().RemoveAll();
    object->Update();
    return ErrorResult::success();
}

void SaveProjectInventory()
{
    engine::Figure *object = InventoryObject();
    if (!object)
        return;
    std::vector<ProjectItem> &items = ProjectInventory();
    for (int32_t i = 1; i < int32_t(items.size()); ++i)
        WriteItemProperties(object, i, items[size_t(i)]);
    object->Update();
}

void ClearProjectInventory()
{
    ProjectInventory().assign(1, ProjectItem());
}
