// Circuits: the records in the circuit lists, the look-ups, the operations with their undo
// steps, and the recount of wires and symbols.
#include "plan/circuits.h"

#include "canvas/canvasviews.h"
#include "canvas/figurerecords.h"
#include "canvas/textboxes.h"
#include "core/activitylog.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/propertiespanelinterface.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/projectdocument.h"
#include "document/projecthooks.h"
#include "editing/circuitcount.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "editing/undorestore.h"
#include "plan/circuitsections.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "platform/engine/xproperty.h"
#include "platform/helper/delimitedfieldview.h"
#include "platform/helper/klvdll.h"

#include <QHash>
#include <QLabel>
#include <algorithm>

namespace {

// The circuit section's name row after a rename or an undone one.
void ShowCircuitName(const QString &name)
{
    // Info stays null until the circuit section is built; until then the row is left untouched.
    if (CircuitSections().Info)
        CircuitSections().Info->lblPropertiesCircuitInfo[2]->setText(name.trimmed());
}

// The figure whose extended properties are the sub category's circuit records, one per circuit and
// named by it; null when the project has none.
engine::Figure *CircuitList(engine::Document &document, int32_t subCategory)
{
    return GetMainPropertyObject(document, GetCircuitPropertiesId(subCategory));
}

engine::XProperty *FindCircuitProperty(engine::Document &document, int32_t subCategory,
                                       const QString &name)
{
    engine::Figure *list = CircuitList(document, subCategory);
    if (!list)
        return nullptr;
    const engine::XPropertyList &props = list->XProperties();
    // Both the stored and the asked-for name are trimmed and compared ignoring case, so " main "
    // finds "Main"; the first match wins. FindCircuitIndex trims only the stored name.
    for (int i = 0; i < props.count(); ++i)
        if (props.item(i)->name().trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return props.item(i);
    return nullptr;
}

bool OnLayer(const engine::Figure &figure, const QString &layer)
{
    // The length test comes first and then a case-insensitive compare, so "Power" matches "POWER"
    // but not "Power2".
    return figure.LayerName().size() == layer.size() &&
           figure.LayerName().compare(layer, Qt::CaseInsensitive) == 0;
}

int32_t KindOf(const engine::Figure &figure)
{
    // A non-numeric kind field reads 0, which the symbol test in SelectCircuitObjects rejects.
    return DelimitedFieldView(figure.Label(), LabelField::KindCode, LabelDelimiter)
        .trimmed()
        .toInt();
}

QString CircuitTag(int32_t subCategory, int32_t number)
{
    // For sub category 4 and number 3 the tag is "1,4,0,3,1".
    return QStringLiteral("1,%1,0,%2,1").arg(subCategory).arg(number);
}

// Extra records of a circuit, its name or its tree node in the newest half step.
void AppendCircuitUndoRecord(int32_t kind, int32_t groupId, int32_t subCategory, const QString &key,
                             const QString &text, int32_t place = -1)
{
    UndoHistoryState &h = UndoHistory();
    // A group that is no longer the newest step, or the 0 that an empty history gives, gets
    // nothing appended, and no error is raised.
    if (h.Steps.empty() || h.Steps.back().GroupId != groupId)
        return;
    UndoRecord r;
    r.RecordKind = kind;
    r.GroupId = groupId;
    // Kind 2 is a circuit record, 3 a circuit name and any other kind a tree node;
    // RestoreCircuitUndoRecord dispatches on the same numbers.
    r.TypeName = kind == 2   ? QStringLiteral("CIRCUIT")
                 : kind == 3 ? QStringLiteral("CIRCUIT NAME")
                             : QStringLiteral("TREE NODE");
    r.SubCategory = subCategory;
    r.PropertyType = engine::GroupCode::Text;
    r.KeyName = key;
    r.Text = text;
    // This is the list position a re-made circuit returns to; -1 leaves it where AddCircuit put
    // it.
    r.IntValue = place;
    const int32_t index = AppendUndoRecord(r);
    // Only the step's first record sets FirstRecord, so later records of the same step leave it
    // alone.
    if (h.Steps.back().FirstRecord < 0)
        h.Steps.back().FirstRecord = index;
}

// Half steps without figures: one for a list of figures (possibly none).
int32_t OpenFiguresHalf(const QString &caption, int32_t kind,
                        const std::vector<engine::Figure *> &figures)
{
    AddFiguresUndoStep(caption, kind, figures);
    // The step just added is read back as the newest step to get its group id, which is 0 when the
    // history is still empty.
    return UndoHistory().Steps.empty() ? 0 : UndoHistory().Steps.back().GroupId;
}

// Returns a copy of the working selection's figures at this moment; it is empty when there is no
// such selection.
std::vector<engine::Figure *> WorkingSelectionFigures(engine::Document &document)
{
    std::vector<engine::Figure *> out;
    if (engine::Selection *s = document.Selections().FindName(WorkingSelectionName))
        for (int i = 0; i < s->count(); ++i)
            out.push_back(s->item(i));
    return out;
}

void ClearWorkingSelection(engine::Document &document)
{
    // The project document's selection is cleared through the shared selection code; any other
    // document just has its named selection emptied.
    if (&document == &ProjectDocument())
        ClearSelection(0);
    else if (engine::Selection *s = document.Selections().FindName(WorkingSelectionName))
        s->RemoveAll();
}

void RemoveCircuitProperty(engine::Document &document, int32_t subCategory, const QString &name)
{
    // The found property's own name is passed to Remove, not the asked-for one, which may differ
    // in case or blanks.
    if (engine::Figure *list = CircuitList(document, subCategory))
        if (engine::XProperty *p = FindCircuitProperty(document, subCategory, name))
            list->XProperties().Remove(p->name());
}

// A re-made circuit goes back to its place in the list.
void MoveCircuitTo(engine::Figure &list, const QString &name, int32_t place)
{
    engine::XPropertyList &props = list.XProperties();
    const int from = props.indexOf(name);
    // Nothing moves when the place is negative (the -1 of records without a place) or past the
    // end, when the name is absent, or when it already sits there.
    if (place < 0 || from < 0 || from == place || place >= props.count())
        return;
    struct Entry
    {
        QString name;
        int code;
        QVariant value;
    };
    // The whole list is copied out, reordered and added back: with A, B, C, moving C to place 0
    // gives C, A, B.
    std::vector<Entry> entries;
    for (int i = 0; i < props.count(); ++i)
        entries.push_back(
            {props.item(i)->name(), props.item(i)->groupCode(), props.item(i)->value()});
    Entry moved = entries[size_t(from)];
    entries.erase(entries.begin() + from);
    entries.insert(entries.begin() + place, moved);
    props.RemoveAll();
    for (const Entry &e : entries)
        props.Add(e.name, e.code, e.value);
}

} // namespace

CircuitRecord CircuitRecord::FromText(const QString &value)
{
    CircuitRecord r;
    // Fields are numbered from 1 in the order ToText writes them; the numbers are trimmed first,
    // while the two text fields keep their blanks.
    auto field = [&value](int n) { return GetDelimitedField(value, n, CircuitDelimiter); };
    r.WireCount = field(1).trimmed().toInt();
    r.SymbolCount = field(2).trimmed().toInt();
    r.StateBits = field(3).trimmed().toInt();
    r.OrganizerCodes = field(4);
    r.KeypadScroll = field(5).trimmed().toInt();
    r.CircuitId = field(6);
    return r;
}

QString CircuitRecord::ToText() const
{
    // The field order matches FromText, so field 4 holds the organizer codes and field 6 the ID;
    // an unchanged record gives the same text, which the writers compare before setting.
    return QStringList{QString::number(WireCount),    QString::number(SymbolCount),
                       QString::number(StateBits),    OrganizerCodes,
                       QString::number(KeypadScroll), CircuitId}
        .join(CircuitDelimiter);
}

QString CircuitNameRefusedCharacters()
{
    return GETCIRCUITNAMEINVALIDCHARACTERS();
}

int32_t MaxCircuitsInCategory(int32_t subCategory)
{
    // Sub categories without circuits read 0 before the table is indexed.
    if (!IsCircuitCategory(1, subCategory))
        return 0;
    const int32_t limit = Globals().MaxCircuitsBySubCategory[size_t(subCategory)];
    // A table entry of 0 or less falls back to the default: 0 gives 99, while 40 stays 40.
    return limit > 0 ? limit : DefaultMaxCircuits;
}

int32_t CountCircuitsInCategory(engine::Document &document, int32_t subCategory)
{
    const engine::Figure *list = CircuitList(document, subCategory);
    // Each extended property of the list is one circuit, so the property count is the circuit
    // count.
    return list ? list->XProperties().count() : 0;
}

int32_t FindCircuitIndex(engine::Document &document, int32_t subCategory, const QString &name)
{
    const engine::Figure *list = CircuitList(document, subCategory);
    // Unlike FindCircuitProperty, only the stored name is trimmed here, so an asked-for name with
    // blanks around it is not found.
    if (!list || name.isEmpty())
        return -1;
    const engine::XPropertyList &props = list->XProperties();
    for (int i = 0; i < props.count(); ++i)
        if (props.item(i)->name().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool ReadCircuitRecord(engine::Document &document, int32_t subCategory, const QString &name,
                       CircuitRecord &record)
{
    const engine::XProperty *p = FindCircuitProperty(document, subCategory, name);
    // On false the caller's record is left as it was.
    if (!p)
        return false;
    record = CircuitRecord::FromText(p->valueText());
    return true;
}

bool WriteCircuitRecord(engine::Document &document, int32_t subCategory, const QString &name,
                        const CircuitRecord &record)
{
    engine::XProperty *p = FindCircuitProperty(document, subCategory, name);
    if (!p)
        return false;
    // The value is written only when the text differs, so an identical record is left untouched.
    if (p->valueText() != record.ToText())
        p->setValue(record.ToText());
    return true;
}

bool SetCircuitRecordField(engine::Document &document, int32_t subCategory, const QString &name,
                           int32_t field, const QString &value)
{
    engine::XProperty *p = FindCircuitProperty(document, subCategory, name);
    if (!p)
        return false;
    // A field number below 1 is refused even for an existing circuit.
    if (field < 1)
        return false;
    QString text = p->valueText();
    SetCircuitRecordText(text, field, value);
    // The value is written back only when the field really changed.
    if (text != p->valueText())
        p->setValue(text);
    return true;
}

void AddCircuit(engine::Document &document, int32_t subCategory, const QString &name,
                const QString &organizerCodes, bool recordUndo)
{
    const QString trimmed = name.trimmed();
    LogLine(QStringLiteral("Add Circuit"));
    LogLine(QStringLiteral("  - circuit name: ") + name);
    engine::Figure *list = CircuitList(document, subCategory);
    // A missing list, a blank name or a name already present (ignoring case) makes the call do
    // nothing apart from the log lines.
    if (list && !trimmed.isEmpty() && FindCircuitIndex(document, subCategory, trimmed) < 0) {
        // The count is taken before the add: with 3 circuits in sub category 4, the new node's tag
        // is "1,4,0,5,1".
        const int32_t n = CountCircuitsInCategory(document, subCategory);
        CircuitRecord r;
        r.OrganizerCodes = organizerCodes;
        // The record first: a tree built from the document then shows the new circuit.
        list->XProperties().Add(trimmed, engine::GroupCode::Text, r.ToText());
        CallHook(CircuitTreeSeam().AddCircuitNode, GETDESCRIPTIONFORCATEGORYTYPE(1, subCategory),
                 trimmed, CircuitTag(subCategory, n + 2));
        if (recordUndo) {
            // Two steps, the before and after halves of one change, each get the same kind 2
            // record; RestoreCircuitUndoRecord erases or re-makes the circuit from it, depending
            // on the direction.
            for (int half = 0; half < 2; ++half) {
                int32_t group = 0;
                AddUndoStep(QStringLiteral("Add Circuit"), UndoKind::Created, nullptr, group);
                AppendCircuitUndoRecord(2, group, subCategory, trimmed, r.ToText());
            }
        }
        // The sub category's node is selected only when a circuit was actually added.
        CallHook(CircuitTreeSeam().SelectSubCategoryNode, subCategory);
    }
    LogLine(QStringLiteral("Exit add circuit"));
}

int32_t SelectCircuitObjects(engine::Document &document, int32_t subCategory, const QString &name,
                             int32_t mode, const QString &filterText)
{
    const QString layer = GetCategoryLayerName(1, subCategory);
    // Without a category layer, nothing is cleared and 0 is returned.
    if (layer.isEmpty())
        return 0;
    const QString wanted = name.trimmed().toUpper();
    const QString filter = filterText.trimmed().toUpper();
    // The selection is emptied before the search, so a blank name only clears it.
    ClearWorkingSelection(document);
    if (!wanted.isEmpty()) {
        std::vector<engine::Figure *> onLayer, plain;
        const engine::FigureList &figures = document.Figures();
        // Only figures on the sub category's layer are looked at, and they are gathered first.
        for (int i = 0; i < figures.count(); ++i)
            if (engine::Figure *f = figures.item(i); OnLayer(*f, layer))
                onLayer.push_back(f);
        for (engine::Figure *f : onLayer) {
            const std::optional<QStringView> circuit =
                FindDelimitedField(f->Label(), LabelField::CircuitName, LabelDelimiter);
            // A figure without a circuit-name field in its label belongs to no circuit.
            if (!circuit)
                continue;
            // Only text-box parts carry a url that names their part.
            const int32_t part = f->url().isEmpty() ? 0 : ISOBJECTPARTOFTEXTBOX(f->url());
            // In modes 1 and 2, a part-4 figure whose url field 4 is neither "0" nor blank is
            // hidden; this runs before the name test, so it reaches such figures of every circuit
            // on the layer.
            if (mode != 0 && part == 4 &&
                GetDelimitedField(f->url(), 4, UrlDelimiter).trimmed() != QLatin1String("0") &&
                !GetDelimitedField(f->url(), 4, UrlDelimiter).trimmed().isEmpty())
                f->setHighLight(engine::DisplayState::Hidden);
            if (circuit->trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            bool add = false;
            if (mode == 0) {
                // Symbols only: insert figures with a positive kind code that is neither a smart
                // block nor a graphic object, and whose label names a circuit category.
                const int32_t kind = KindOf(*f);
                add = f->kind() == engine::ObjectKind::Insert && kind > 0 &&
                      kind != KindCode::SmartBlock && kind != KindCode::GraphicObject &&
                      IsCircuitCategory(GetLabelField(*f, LabelField::MainCategory).toInt(),
                                        GetLabelField(*f, LabelField::SubCategory).toInt());
            } else if (mode == 1) {
                // Admits figures that are not text-box parts, plus the text boxes' primary parts;
                // frames and other parts stay out.
                add = part == 0 || part == 1;
            } else if (mode == 2) {
                // Both sides are upper-cased, so the filter matches anywhere in url field 4
                // ignoring case; any mode other than 0, 1 or 2 adds nothing.
                add = part == 1 &&
                      (filter.isEmpty() ||
                       GetDelimitedField(f->url(), 4, UrlDelimiter).toUpper().contains(filter));
            }
            // Text-box parts join one at a time; other figures are gathered for the batch below.
            if (add && part != 0)
                AddObjectToSelectionSet(document, f, WorkingSelectionName);
            else if (add)
                plain.push_back(f);
        }
        // Plain members go in together and take their selected look once: adding them one by
        // one would set the look of the whole selection again for every member.
        if (!plain.empty()) {
            engine::Selection *s = document.Selections().Add(WorkingSelectionName);
            for (size_t i = 0; i + 1 < plain.size(); ++i) {
                // A curved wire gets its control points back only when AddItem reports that it
                // went in.
                if (s->AddItem(plain[i]) && IsCurvedWireLabel(plain[i]->Label()))
                    RestoreWireControlPoints(plain[i]);
            }
            AddObjectToSelectionSet(document, plain.back(), WorkingSelectionName);
        }
    }
    engine::Selection *s = document.Selections().FindName(WorkingSelectionName);
    const int32_t count = s ? s->count() : 0;
    // The properties panel and the edit commands follow the selection only for the project
    // document.
    if (&document == &ProjectDocument()) {
        if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
            panel->GatherSelectionProperties(WorkingSelectionName);
        CallHook(ProjectLifecycleSeam().UpdateEditCommandStates);
    }
    return count;
}

void RenameCircuit(engine::Document &document, int32_t subCategory, const QString &oldName,
                   const QString &newName)
{
    const QString newTrimmed = newName.trimmed();
    LogLine(QString());
    LogLine(QStringLiteral("Change Circuit Name:"));
    LogLine(QStringLiteral("  - old name: ") + oldName);
    LogLine(QStringLiteral("  - new name: ") + newName);
    engine::XProperty *p = FindCircuitProperty(document, subCategory, oldName);
    // A missing circuit or a blank new name changes nothing.
    if (!p || newTrimmed.isEmpty())
        return;
    const QString storedOld = p->name().trimmed();
    // Mode 1 gathers every member, text-box primaries included, and each of their labels gets the
    // new name below.
    SelectCircuitObjects(document, subCategory, storedOld, 1);
    const std::vector<engine::Figure *> members = WorkingSelectionFigures(document);
    const QString caption = QStringLiteral("Circuit Name Change");
    // The before half records the members as they are, before their labels change.
    const int32_t before = OpenFiguresHalf(caption, UndoKind::Changed, members);
    // Undo finds the renamed property and node by the new name and gives them the old one.
    // The stored name comes back byte for byte, blanks and all.
    const QString exactOld = p->name();
    AppendCircuitUndoRecord(3, before, subCategory, newTrimmed, exactOld);
    AppendCircuitUndoRecord(4, before, subCategory, newTrimmed, storedOld);
    {
        // One change batch covers all label edits; members are rewritten from the last selected to
        // the first.
        engine::ChangeBatch batch(&document);
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            SetLabelField(**it, LabelField::CircuitName, newTrimmed);
    }
    // The property is renamed under its exact stored name, blanks included.
    if (engine::Figure *list = CircuitList(document, subCategory))
        list->XProperties().Rename(p->name(), newTrimmed);
    CallHook(CircuitTreeSeam().RenameCircuitNode, subCategory, storedOld, newTrimmed);
    ShowCircuitName(newTrimmed);
    // The after half is keyed the other way round: renaming " Lights " to "Power" gives before
    // records keyed "Power" with the texts " Lights " and "Lights", and after records keyed "
    // Lights " and "Lights" with the text "Power".
    const int32_t after = OpenFiguresHalf(caption, UndoKind::Changed, members);
    AppendCircuitUndoRecord(3, after, subCategory, exactOld, newTrimmed);
    AppendCircuitUndoRecord(4, after, subCategory, storedOld, newTrimmed);
    // The selection used to find the members is cleared last.
    ClearWorkingSelection(document);
    LogLine(QStringLiteral("Exit change circuit name"));
}

void DuplicateCircuit(engine::Document &document, int32_t subCategory, const QString &oldName,
                      const QString &newName)
{
    const QString newTrimmed = newName.trimmed();
    // A sub category without a layer, or a blank new name, copies nothing.
    if (GetCategoryLayerName(1, subCategory).isEmpty() || newTrimmed.isEmpty())
        return;
    engine::XProperty *old = FindCircuitProperty(document, subCategory, oldName);
    engine::Figure *list = CircuitList(document, subCategory);
    // A missing source, a missing list, or a new name already in use (ignoring case) stops here.
    if (!old || !list || FindCircuitIndex(document, subCategory, newTrimmed) >= 0)
        return;
    SelectCircuitObjects(document, subCategory, old->name(), 1);
    const std::vector<engine::Figure *> members = WorkingSelectionFigures(document);
    std::vector<engine::Figure *> copies;
    {
        engine::ChangeBatch batch(&document);
        for (auto it = members.rbegin(); it != members.rend(); ++it) {
            engine::Figure *f = *it;
            // Plain figures are copied and relabelled; a primary text-box part is copied together
            // with its frame and back, linked under the new name and laid out again. A text box
            // missing either linked part is skipped, and other parts are not copied on their own.
            const int32_t part = ISOBJECTPARTOFTEXTBOX(f->url());
            if (part == 0) {
                engine::Figure *copy = document.CopyFigureFrom(*f);
                SetLabelField(*copy, LabelField::CircuitName, newTrimmed);
                copies.push_back(copy);
            } else if (part == 1) {
                engine::Figure *frame = document.FindFromHandle(GetTextBoxLinkHandle(f, false));
                engine::Figure *back = document.FindFromHandle(GetTextBoxLinkHandle(f, true));
                if (!frame || !back)
                    continue;
                engine::Figure *backCopy = document.CopyFigureFrom(*back);
                engine::Figure *frameCopy = document.CopyFigureFrom(*frame);
                engine::Figure *primaryCopy = document.CopyFigureFrom(*f);
                LinkTextBoxParts(primaryCopy, frameCopy, backCopy, newTrimmed, true);
                engine::Figure *laid = primaryCopy;
                LayoutTextBox(document, laid, false);
                copies.push_back(primaryCopy);
            }
        }
    }
    // The new record copies the old one's value, so counts, state bits, organizer codes and ID all
    // carry over.
    list->XProperties().Add(newTrimmed, old->groupCode(), old->value());
    // The count now includes the copy: with 3 circuits in sub category 4 before, the tag is
    // "1,4,0,5,1", as AddCircuit would give.
    CallHook(CircuitTreeSeam().DuplicateSelectedNode, newTrimmed,
             CircuitTag(subCategory, CountCircuitsInCategory(document, subCategory) + 1));
    ClearWorkingSelection(document);
    // The copies alone form the working selection, for the panel and for the undo halves.
    for (engine::Figure *c : copies)
        AddObjectToSelectionSet(document, c, WorkingSelectionName);
    const std::vector<engine::Figure *> selected = WorkingSelectionFigures(document);
    if (!selected.empty())
        CallHook(CircuitTreeSeam().SetupPanelForSelection, subCategory, 0);
    const QString caption = QStringLiteral("Duplicate Circuit");
    // Both halves hold the copies and a kind 2 Created record of the copied value.
    for (int half = 0; half < 2; ++half) {
        const int32_t group = OpenFiguresHalf(caption, UndoKind::Created, selected);
        AppendCircuitUndoRecord(2, group, subCategory, newTrimmed, old->valueText());
    }
    ClearWorkingSelection(document);
}

void DeleteCircuit(engine::Document &document, int32_t subCategory, const QString &name)
{
    LogLine(QString());
    LogLine(QStringLiteral("Delete Circuit"));
    LogLine(QStringLiteral("  - ") + name);
    const engine::XProperty *p = FindCircuitProperty(document, subCategory, name);
    if (!p)
        return;
    const QString stored = p->name().trimmed();
    // The record text is kept before any removal, for the undo record.
    const QString value = p->valueText();
    SelectCircuitObjects(document, subCategory, stored, 1);
    const std::vector<engine::Figure *> members = WorkingSelectionFigures(document);
    const QString caption = QStringLiteral("Delete Circuit");
    // The after half stays empty, so redo erases what the before half holds: the members
    // and the circuit.
    const int32_t before = OpenFiguresHalf(caption, UndoKind::Deleted, members);
    // The place is the circuit's position before removal: deleting the third circuit stores 2, and
    // re-making it moves it back to place 2.
    AppendCircuitUndoRecord(2, before, subCategory, stored, value,
                            FindCircuitIndex(document, subCategory, stored));
    // The selection is emptied before its figures are deleted.
    ClearWorkingSelection(document);
    std::vector<engine::Figure *> doomed = members;
    // A primary text-box part lists further figure handles, comma-separated, in url field 6; those
    // figures are deleted along with it.
    for (engine::Figure *f : members)
        if (ISOBJECTPARTOFTEXTBOX(f->url()) == 1)
            for (const QString &h : GetDelimitedField(f->url(), 6, UrlDelimiter)
                                        .split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (engine::Figure *line = document.FindFromHandle(h.trimmed()))
                    doomed.push_back(line);
    // Sorting and dropping repeats means a figure reached twice is passed only once.
    std::sort(doomed.begin(), doomed.end());
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    if (!doomed.empty())
        document.DeleteFigures(doomed);
    OpenFiguresHalf(caption, UndoKind::Deleted, {});
    // The record and the node are removed only after the figures and both undo halves exist.
    RemoveCircuitProperty(document, subCategory, stored);
    CallHook(CircuitTreeSeam().RemoveCircuitNode, subCategory, stored);
    RedrawCanvas();
    LogLine(QString());
    LogLine(QStringLiteral("Exit delete circuit"));
}

bool ChangeCircuitId(engine::Document &document, int32_t subCategory, const QString &name,
                     const QString &id)
{
    const engine::XProperty *p = FindCircuitProperty(document, subCategory, name);
    if (!p)
        return false;
    // The trimmed stored name keys both records.
    const QString stored = p->name().trimmed();
    const QString before = p->valueText();
    QString after = before;
    // The new text is built first to see whether anything changes.
    SetCircuitRecordText(after, 6, id);
    if (after == before)
        return true; // nothing changed: no undo step
    const QString caption = QStringLiteral("Change Circuit ID");
    // Both halves carry no figures, only records: the before half holds the old text and the after
    // half the new one.
    const int32_t first = OpenFiguresHalf(caption, UndoKind::Changed, {});
    AppendCircuitUndoRecord(2, first, subCategory, stored, before);
    SetCircuitRecordField(document, subCategory, stored, 6, id);
    const int32_t second = OpenFiguresHalf(caption, UndoKind::Changed, {});
    AppendCircuitUndoRecord(2, second, subCategory, stored, after);
    return true;
}

ErrorResult RestoreCircuitUndoRecord(engine::Document &document, const UndoRecord &record,
                                     int32_t direction, int32_t stepKind)
{
    const int32_t sub = record.SubCategory;
    switch (record.RecordKind) {
    case 2: {
        // Direction 0 with a Deleted step, or 1 with a Created step, re-makes the circuit; 0 with
        // Created or 1 with Deleted erases it; other steps, such as a changed ID, only write the
        // text back.
        const bool recreate = (direction == 0 && stepKind == UndoKind::Deleted) ||
                              (direction == 1 && stepKind == UndoKind::Created);
        const bool erase = (direction == 0 && stepKind == UndoKind::Created) ||
                           (direction == 1 && stepKind == UndoKind::Deleted);
        if (erase) {
            RemoveCircuitProperty(document, sub, record.KeyName);
            CallHook(CircuitTreeSeam().RemoveCircuitNode, sub, record.KeyName);
            return ErrorResult::success();
        }
        // A missing circuit is re-made through AddCircuit without undo, which also adds its tree
        // node; an existing one is only overwritten.
        if (recreate && FindCircuitIndex(document, sub, record.KeyName) < 0)
            AddCircuit(document, sub, record.KeyName, QString(), false);
        if (engine::XProperty *p = FindCircuitProperty(document, sub, record.KeyName)) {
            p->setValue(record.Text);
            if (recreate)
                MoveCircuitTo(*CircuitList(document, sub), record.KeyName, record.IntValue);
            return ErrorResult::success();
        }
        // Reached when the circuit can be neither found nor made, as when the sub category has no
        // list.
        return ErrorResult::badInput(QStringLiteral("Restoring the circuit \"") + record.KeyName +
                                     QStringLiteral("\": there is no circuit list."));
    }
    case 3: {
        engine::Figure *list = CircuitList(document, sub);
        engine::XProperty *p = FindCircuitProperty(document, sub, record.KeyName);
        if (!list || !p)
            return ErrorResult::badInput(QStringLiteral("Restoring the circuit name \"") +
                                         record.KeyName + QStringLiteral("\": no such circuit."));
        // The circuit is renamed under its exact stored name to the record's text, with blanks
        // kept.
        list->XProperties().Rename(p->name(), record.Text);
        return ErrorResult::success();
    }
    case 4:
        // Kind 4 touches only the tree and the name row, not the document.
        CallHook(CircuitTreeSeam().RenameCircuitNode, sub, record.KeyName, record.Text);
        ShowCircuitName(record.Text);
        return ErrorResult::success();
    // Unknown kinds fail instead of being skipped.
    default:
        return ErrorResult::badInput(
            QStringLiteral("Undo: unknown record kind %1.").arg(record.RecordKind));
    }
}

CircuitTreeSlots &CircuitTreeSeam()
{
    // One slot set is shared by every caller and lives for the rest of the program once filled.
    static CircuitTreeSlots hooks;
    return hooks;
}
