// The undo history: recording the two halves of each step, trimming by count and memory,
// and driving undo and redo.
#include "editing/undohistory.h"

#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "core/activitylog.h"
#include "core/commandids.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/propertiespanelinterface.h"
#include "core/registry.h"
#include "core/statusnotice.h"
#include "core/textroutines.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "editing/selection.h"
#include "editing/undorestore.h"
#include "platform/engine/document.h"
#include "platform/engine/figurewalk.h"
#include "platform/helper/klvdll.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <optional>

namespace {

// The drawing of the figures the step being recorded captured (null until it captures one).
engine::Document *RecordingDocument = nullptr;

int32_t StepCount()
{
    return int32_t(UndoHistory().Steps.size() / 2);
}

// The record index at which half `half` (0-based) begins, or where it would begin.
int32_t HalfStart(int32_t half)
{
    // Scans forward from `half` because a half that captured nothing keeps FirstRecord -1 and so
    // cannot say where it begins. With halves 1 (-1) and 2 (3), HalfStart(1) gives 3. When no
    // later half has records, the answer is the record count, where the next record would be
    // appended.
    const UndoHistoryState &h = UndoHistory();
    for (size_t i = size_t(half); i < h.Steps.size(); ++i)
        if (h.Steps[i].FirstRecord >= 0)
            return h.Steps[i].FirstRecord;
    return int32_t(h.Records.size());
}

// Pops records from the back until only `index` remain, taking each one's bytes off RecordBytes so
// the memory total stays exact. An index at or past the end pops nothing.
void DropRecordsFrom(int32_t index)
{
    UndoHistoryState &h = UndoHistory();
    while (int32_t(h.Records.size()) > index) {
        h.RecordBytes -= h.Records.back().bytes();
        h.Records.pop_back();
    }
}

// Drops the oldest complete step with its records.
void DropOldestStep()
{
    UndoHistoryState &h = UndoHistory();
    // With fewer than two entries only an open first half exists, and there is no complete step to
    // drop.
    if (h.Steps.size() < 2)
        return;
    // `r` counts the records of halves 0 and 1: everything before the first record of any later
    // half, or all records when no later half has any.
    const int32_t r = HalfStart(2);
    for (int32_t i = 0; i < r; ++i) {
        h.RecordBytes -= h.Records.front().bytes();
        h.Records.pop_front();
    }
    // The deque lost `r` records at its front, so every remaining FirstRecord must shift down by
    // `r` to keep indexing the same records.
    h.Steps.erase(h.Steps.begin(), h.Steps.begin() + 2);
    for (UndoStepEntry &e : h.Steps)
        if (e.FirstRecord >= 0)
            e.FirstRecord -= r;
    // The position counts done steps, so losing the oldest moves it back one, floored at 0.
    // Position 3 of 5 steps becomes 2 of 4, still naming the same step.
    int32_t &position = UndoStepPosition();
    position = std::max(0, position - 1);
}

void RefreshUndoCaptions()
{
    UndoHistoryState &h = UndoHistory();
    const int32_t position = UndoStepPosition();
    // Step `position` is the newest done step; its first half sits at entry 2*position-2, which is
    // why position 2 reads entry 2.
    h.UndoCaption = position < 1
                        ? QStringLiteral("Undo")
                        : QStringLiteral("Undo ") + h.Steps[size_t(2 * position - 2)].Caption;
    // While a first half is open (odd entry count), the undo caption names the step being recorded
    // instead.
    if (h.Steps.size() % 2 == 1)
        h.UndoCaption = QStringLiteral("Undo ") + h.Steps.back().Caption;
    // The next redoable step is step position+1, whose first half sits at entry 2*position.
    h.RedoCaption = position < StepCount()
                        ? QStringLiteral("Redo ") + h.Steps[size_t(2 * position)].Caption
                        : QStringLiteral("Redo");
    if (MainWindowInterface *w = CurrentMainWindow()) {
        w->SetCommandCaption(CommandId::Undo, h.UndoCaption);
        w->SetCommandCaption(CommandId::Redo, h.RedoCaption);
    }
}

// The records of half `half` (0-based) as pointers. They end where the next half's begin, even
// when a caller gave both halves one group id.
std::vector<const UndoRecord *> HalfRecords(int32_t half)
{
    std::vector<const UndoRecord *> out;
    const UndoHistoryState &h = UndoHistory();
    const UndoStepEntry &e = h.Steps[size_t(half)];
    if (e.FirstRecord < 0)
        return out;
    // A half's records run from its FirstRecord while they share that record's group id.
    const int32_t group = h.Records[size_t(e.FirstRecord)].GroupId;
    const size_t end = size_t(HalfStart(half + 1));
    for (size_t i = size_t(e.FirstRecord); i < end && h.Records[i].GroupId == group; ++i)
        out.push_back(&h.Records[i]);
    return out;
}

// A change step whose after half equals its before half changed nothing: it goes.
bool CompletedStepChangedNothing()
{
    const UndoHistoryState &h = UndoHistory();
    const int32_t n = int32_t(h.Steps.size());
    // Only a complete step (an even entry count of at least 2) whose first half is a Changed step
    // qualifies. Created, Deleted and Replaced steps always stay.
    if (n < 2 || n % 2 != 0 || h.Steps[size_t(n - 2)].Kind != UndoKind::Changed)
        return false;
    const auto before = HalfRecords(n - 2), after = HalfRecords(n - 1);
    if (before.size() != after.size())
        return false;
    // The halves count as equal only when they match pairwise in order by kind, figure record and
    // text. Two records swapped in order count as a change.
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i]->RecordKind != after[i]->RecordKind ||
            before[i]->Figure != after[i]->Figure || before[i]->Text != after[i]->Text)
            return false;
    return true;
}

void TellStepListeners(UndoStepChange change)
{
    // A step that captured no figure has no drawing of its own, so listeners get the project's.
    if (!change.Document)
        change.Document = &ProjectDocument();
    // By index: a listener may not add listeners, but the list must stay readable if it did.
    const auto &listeners = UndoRestoreSeam().StepListeners;
    for (size_t i = 0; i < listeners.size(); ++i)
        if (listeners[i])
            listeners[i](change);
}

// The handles the records from `first` on name, each once, in their order.
QStringList RecordHandles(int32_t first)
{
    const UndoHistoryState &h = UndoHistory();
    QStringList handles;
    QSet<QString> seen;
    // A negative start is clamped to 0. The set drops repeats while the list keeps the order of
    // first appearance, so handles A, B, A give A, B.
    for (size_t i = size_t(std::max(0, first)); i < h.Records.size(); ++i) {
        const QString &handle = h.Records[i].Handle;
        if (!seen.contains(handle)) {
            seen.insert(handle);
            handles << handle;
        }
    }
    return handles;
}

// Opens a half step: cuts the redo part, trims, appends the entry.
int32_t OpenHalfStep(const QString &caption, int32_t kind, int32_t groupId)
{
    UndoHistoryState &h = UndoHistory();
    int32_t &position = UndoStepPosition();
    // A position behind the step count means steps were undone. Recording anew discards their redo
    // part: records from that step's first half on, and their entries.
    if (position < StepCount()) {
        DropRecordsFrom(HalfStart(2 * position));
        h.Steps.resize(size_t(2 * position));
    }
    // An even count means this call opens a first half. The history is trimmed now to make room
    // for the new step, and the document from the previous step is forgotten.
    if (h.Steps.size() % 2 == 0) {
        TrimUndoHistory();
        RecordingDocument = nullptr;
    }
    UndoStepEntry e;
    e.Caption = caption;
    e.Kind = kind;
    // A group id below 1 asks for a fresh one; GetUniqueTickCount never returns below 1.
    e.GroupId = groupId < 1 ? GetUniqueTickCount() : groupId;
    h.Steps.push_back(e);
    // Integer division makes an open first half invisible here, so the position stays at the
    // number of completed steps until the second half closes.
    position = StepCount();
    return e.GroupId;
}

// After the capture: an empty change step goes; past the memory ceiling the oldest steps go. A
// step that stays is told to the listeners.
void CloseHalfStep()
{
    UndoHistoryState &h = UndoHistory();
    // Only a second half completes a step, so emptiness, memory trimming and listeners wait until
    // then. Captions are refreshed after either half.
    if (h.Steps.size() % 2 == 0) {
        std::optional<UndoStepChange> recorded;
        if (CompletedStepChangedNothing()) {
            DropRecordsFrom(HalfStart(int32_t(h.Steps.size()) - 2));
            h.Steps.resize(h.Steps.size() - 2);
            UndoStepPosition() = StepCount();
        } else if (!UndoRestoreSeam().StepListeners.empty()) {
            const int32_t first = int32_t(h.Steps.size()) - 2;
            // Handles are gathered from both halves before any trimming, because DropOldestStep
            // shifts and pops records.
            recorded = UndoStepChange{UndoStepEvent::Recorded, h.Steps[size_t(first)].Kind,
                                      RecordHandles(HalfStart(first)), RecordingDocument};
        }
        const qint64 limit = EffectiveUndoMemoryLimit();
        // The `StepCount() > 1` condition keeps the newest step even when it alone exceeds the
        // ceiling.
        while (h.RecordBytes > limit && StepCount() > 1)
            DropOldestStep();
        if (recorded)
            TellStepListeners(std::move(*recorded));
    }
    RefreshUndoCaptions();
    NotifyEditStateChanged();
}

void CaptureInto(engine::Figure *figure, int32_t groupId)
{
    UndoRecord record;
    // A capture that fails (no figure) adds nothing to the half, without any message.
    if (!CaptureUndoRecord(figure, groupId, record).ok())
        return;
    if (engine::Document *doc = figure->document())
        RecordingDocument = doc;
    const int32_t index = AppendUndoRecord(std::move(record));
    UndoStepEntry &e = UndoHistory().Steps.back();
    // Records of the open half are appended consecutively at the end, so only the first one sets
    // FirstRecord.
    if (e.FirstRecord < 0)
        e.FirstRecord = index;
}

QString StepCaption(const QString &what)
{
    const TreeSelection &tree = CurrentTreeSelection();
    // The category description of the tree selection is appended in brackets, for example "Move ("
    // + description + ")".
    return what + QStringLiteral(" (") +
           GETDESCRIPTIONFORCATEGORYTYPE(tree.Category, tree.SubCategory) + QStringLiteral(")");
}

// A text box's parts in the order background, frame, primary, line texts.
std::vector<engine::Figure *> TextBoxParts(engine::Figure *primary)
{
    std::vector<engine::Figure *> parts;
    engine::Document *doc = primary->document();
    // A primary without a document cannot look up its parts, so it stands alone.
    if (!doc)
        return {primary};
    const QString url = primary->url();
    // Url fields 7 and then 2 are looked up as handles; each part is added only when found.
    for (int32_t field : {7, 2})
        if (engine::Figure *f = doc->FindFromHandle(GetDelimitedField(url, field, UrlDelimiter)))
            parts.push_back(f);
    parts.push_back(primary);
    // Field 6 holds a comma-separated handle list. Entries are trimmed, and the primary is skipped
    // so it is not captured twice.
    const QStringList lines = GetDelimitedField(url, 6, UrlDelimiter).split(QLatin1Char(','));
    for (const QString &h : lines)
        if (engine::Figure *f = doc->FindFromHandle(h.trimmed()); f && f != primary)
            parts.push_back(f);
    return parts;
}

} // namespace

qint64 UndoRecord::bytes() const
{
    // This is an estimate: the struct size, plus the figure data bytes, plus two bytes per
    // character of each text, since QString stores UTF-16. A 10-character handle adds 20.
    return qint64(sizeof(UndoRecord)) + Figure.data.size() +
           2 * (TypeName.size() + Handle.size() + Figure.handle.size() + Figure.block.size() +
                Text.size() + KeyName.size());
}

UndoHistoryState &UndoHistory()
{
    // A function-local static gives one history for the process, built on first use.
    static UndoHistoryState state;
    return state;
}

int32_t &UndoStepLimit()
{
    static int32_t limit = 25;
    return limit;
}

qint64 &UndoMemoryLimitBytes()
{
    // 0 means no override: EffectiveUndoMemoryLimit then reads the setting.
    static qint64 bytes = 0;
    return bytes;
}

qint64 EffectiveUndoMemoryLimit()
{
    if (UndoMemoryLimitBytes() > 0)
        return UndoMemoryLimitBytes();
    const qint64 mb = ReadRegistryInteger(QStringLiteral("Settings"),
                                          QStringLiteral("Undo Memory Limit MB"), 512);
    // A missing or non-positive setting falls back to 512 MB. A setting of 256 gives 268435456
    // bytes.
    return (mb > 0 ? mb : 512) * 1024 * 1024;
}

UndoRestoreSlots &UndoRestoreSeam()
{
    static UndoRestoreSlots hooks;
    return hooks;
}

int32_t GetUniqueTickCount()
{
    static int32_t last = 0;
    // Wraps from 0x7fffffff back to 1, so the result is never 0 or negative. OpenHalfStep relies
    // on this, reading ids below 1 as "take a new one".
    last = last >= 0x7fffffff ? 1 : last + 1;
    return last;
}

ErrorResult CaptureUndoRecord(engine::Figure *figure, int32_t groupId, UndoRecord &record)
{
    // The record is reset first, so it carries kind 1 and the group id even when the capture
    // fails.
    record = UndoRecord();
    record.RecordKind = 1;
    record.GroupId = groupId;
    if (!figure)
        return ErrorResult::badInput(QStringLiteral("Recording an undo step: no figure."));
    if (figure->kind() == engine::ObjectKind::Polyline) {
        // A wire still carrying the drawing tool's code becomes a wire for good.
        QString label = figure->Label();
        if (IsWireToolLabel(label)) {
            // This changes the live figure's label as well as the record, so the finished wire
            // keeps the change.
            ReplaceDelimitedField(label, LabelField::KindCode, QString::number(KindCode::Wire),
                                  LabelDelimiter);
            figure->setLabel(label);
        }
    }
    record.TypeName = figure->Type();
    record.Figure = figure->record();
    record.Handle = record.Figure.handle; // one shared text, not a second copy
    return ErrorResult::success();
}

int32_t AppendUndoRecord(const UndoRecord &record)
{
    // The copying overload copies once and hands the copy to the moving overload, so both share
    // one path for the bytes total.
    return AppendUndoRecord(UndoRecord(record));
}

int32_t AppendUndoRecord(UndoRecord &&record)
{
    UndoHistoryState &h = UndoHistory();
    h.RecordBytes += record.bytes();
    h.Records.push_back(std::move(record));
    // Returns the index of the new record, which CaptureInto uses as a half's FirstRecord.
    return int32_t(h.Records.size()) - 1;
}

int32_t AddUndoStep(const QString &what, int32_t kind, engine::Figure *figure, int32_t &groupId)
{
    // `groupId` is written back so a caller can pass it to the matching second half and both
    // halves share one id.
    groupId = OpenHalfStep(StepCaption(what), kind, groupId);
    if (figure) {
        // A part (value above 1) is swapped for the figure named by url field 2, but only when
        // that figure reports itself as a primary (1). Otherwise the part is captured alone.
        if (ISOBJECTPARTOFTEXTBOX(figure->url()) > 1) {
            // A part stands for its whole text box, so undo gives all of it back.
            if (engine::Document *doc = figure->document())
                if (engine::Figure *p =
                        doc->FindFromHandle(GetDelimitedField(figure->url(), 2, UrlDelimiter));
                    p && ISOBJECTPARTOFTEXTBOX(p->url()) == 1)
                    figure = p;
        }
        if (ISOBJECTPARTOFTEXTBOX(figure->url()) == 1) {
            for (engine::Figure *part : TextBoxParts(figure))
                CaptureInto(part, groupId);
        } else {
            CaptureInto(figure, groupId);
        }
    }
    CloseHalfStep();
    return groupId;
}

int32_t AddFiguresUndoStep(const QString &what, int32_t kind,
                           const std::vector<engine::Figure *> &figures)
{
    // The caption is trimmed and a fresh group id is always taken; the id is returned for the
    // caller's use.
    const int32_t groupId = OpenHalfStep(StepCaption(what).trimmed(), kind, 0);
    const int count = int(figures.size());
    const auto at = [&figures](int k) { return figures[size_t(k)]; };
    const auto label = [](const engine::Figure *f) { return &f->Label(); };
    for (int i = 0; i < count; ++i) {
        // Each capture is preceded by a PrefetchFigureWalk call given the index, the count and
        // accessors for a figure and its label.
        engine::PrefetchFigureWalk(i, count, at, label);
        CaptureInto(figures[size_t(i)], groupId);
    }
    CloseHalfStep();
    return groupId;
}

int32_t AddSelectionUndoStep(const QString &what, int32_t kind, engine::Selection *selection)
{
    std::vector<engine::Figure *> figures;
    // A null selection still records a half, one with no records.
    if (selection) {
        figures.reserve(size_t(selection->count()));
        for (int i = 0; i < selection->count(); ++i)
            figures.push_back(selection->item(i));
    }
    return AddFiguresUndoStep(what, kind, figures);
}

void TrimUndoHistory()
{
    // The loop trims while the count is at or above the limit (at least 1), leaving room for the
    // step about to open. With the limit 25 and 25 steps, one goes and the new step makes 25
    // again.
    while (StepCount() >= std::max(1, UndoStepLimit()))
        DropOldestStep();
}

void ResetUndoHistory()
{
    UndoHistoryState &h = UndoHistory();
    // The recorded document is forgotten too, so a later step cannot report a drawing from before
    // the reset.
    RecordingDocument = nullptr;
    h.Steps.clear();
    h.Records.clear();
    h.RecordBytes = 0;
    UndoStepPosition() = 0;
    RefreshUndoCaptions();
    NotifyEditStateChanged();
}

void ResetUndoHistoryFor(const QString &reason)
{
    // The notice appears only when there were entries to lose; clearing an empty history is
    // silent.
    const bool lost = !UndoHistory().Steps.empty();
    ResetUndoHistory();
    if (!lost)
        return;
    ShowStatusNotice(QStringLiteral("The undo history was cleared: ") + reason);
}

void DropLastUndoEntry()
{
    UndoHistoryState &h = UndoHistory();
    if (h.Steps.empty())
        return;
    // Only the newest half entry goes. Its records stay in the list, and the position is reset to
    // the completed steps.
    h.Steps.pop_back();
    UndoStepPosition() = StepCount();
    RefreshUndoCaptions();
    NotifyEditStateChanged();
}

void DropNewestUndoGroup()
{
    UndoHistoryState &h = UndoHistory();
    if (h.Records.empty())
        return;
    // Every trailing record sharing the newest record's group is popped, whichever halves they
    // belonged to.
    const int32_t group = h.Records.back().GroupId;
    while (!h.Records.empty() && h.Records.back().GroupId == group) {
        h.RecordBytes -= h.Records.back().bytes();
        h.Records.pop_back();
    }
    // Halves whose first record now lies past the end are marked as having none.
    for (UndoStepEntry &e : h.Steps)
        if (e.FirstRecord >= int32_t(h.Records.size()))
            e.FirstRecord = -1;
}

int32_t GetUndoStepRecordCount(int32_t half)
{
    const UndoHistoryState &h = UndoHistory();
    if (half < 0 || half >= int32_t(h.Steps.size()) || h.Steps[size_t(half)].FirstRecord < 0)
        return 0;
    // The count runs to the next half that has records and does not check group ids, unlike
    // HalfRecords. It can therefore exceed what HalfRecords returns.
    return HalfStart(half + 1) - h.Steps[size_t(half)].FirstRecord;
}

void ReplaceUndoHandle(const QString &oldHandle, const QString &newHandle)
{
    // Equal handles need no pass; otherwise both copies of the handle in each matching record are
    // renamed.
    if (oldHandle == newHandle)
        return;
    for (UndoRecord &r : UndoHistory().Records)
        if (r.Handle == oldHandle) {
            r.Handle = newHandle;
            r.Figure.handle = newHandle;
        }
}

void SetUndoRecordUrlField(const QString &handle, int32_t field, const QString &value)
{
    engine::Document scratch;
    for (UndoRecord &r : UndoHistory().Records) {
        // Only figure records with this handle are touched; circuit and tree records are skipped.
        if (r.RecordKind != 1 || r.Handle != handle)
            continue;
        // The url lives inside the record's encoding: change it on a detached copy.
        std::unique_ptr<engine::Figure> f = engine::CreateFigure(r.Figure.kind);
        // Records whose figure cannot be created or restored are left unchanged.
        if (!f || !f->restore(r.Figure).ok())
            continue;
        QString url = f->url();
        SetDelimitedField(url, field, value, UrlDelimiter);
        f->setUrl(url);
        engine::FigureRecord updated = f->record();
        // Only the encoded data is copied back; the record keeps its own handle and other fields.
        r.Figure.data = updated.data;
    }
}

QString GetObjectKindText(engine::Figure *figure)
{
    if (!figure)
        return {};
    // The checks run in this order: text box part, wall, ruler, then field 13 of the label. A wall
    // that is also a text box part therefore reads "Text Box".
    if (ISOBJECTPARTOFTEXTBOX(figure->url()) != 0)
        return QStringLiteral("Text Box");
    if (ISOBJECTAWALL(figure->Label()) != 0)
        return QStringLiteral("Wall");
    for (const ProjectFigureRef &ruler : RulerInserts())
        if (!ruler.handle().isEmpty() && ruler.handle() == figure->handle())
            return QStringLiteral("Ruler");
    return GetDelimitedField(figure->Label(), LabelField::Description, QStringLiteral(","));
}

int32_t UndoableStepCount()
{
    // While a first half is open, nothing can be undone or redone.
    return UndoHistory().Steps.size() % 2 ? 0 : UndoStepPosition();
}

int32_t RedoableStepCount()
{
    return UndoHistory().Steps.size() % 2 ? 0 : StepCount() - UndoStepPosition();
}

QString UndoStepCaptionText()
{
    const int32_t position = UndoStepPosition();
    return UndoableStepCount() > 0 ? UndoHistory().Steps[size_t(2 * position - 2)].Caption
                                   : QString();
}

QString RedoStepCaptionText()
{
    const int32_t position = UndoStepPosition();
    return RedoableStepCount() > 0 ? UndoHistory().Steps[size_t(2 * position)].Caption : QString();
}

void UndoRedo(int32_t step, int32_t direction)
{
    UndoHistoryState &h = UndoHistory();
    // Undo and redo are refused while a step is half recorded, because its records are incomplete.
    if (h.Steps.size() % 2 != 0)
        return; // a step is being recorded
    // Both directions accept only steps 1 to the step count. Any other value returns before the
    // window is disabled.
    if ((direction == 0 && (step < 1 || step > StepCount())) ||
        (direction == 1 && (step < 1 || step > StepCount())))
        return;
    // When there is no main window, the state is taken as enabled, so the window is re-enabled at
    // the end.
    const bool wasEnabled = !CurrentMainWindow() || CurrentMainWindow()->WindowEnabled();
    SetMainWindowEnabled(false);
    // The figure under way may be the one taken back.
    EndCurrentTool(false);

    // The working selection's handles are saved and added back after the restore; handles of
    // figures that are gone may not return.
    const QString handles = GetSelectionHandleList(WorkingSelectionName);
    ClearSelection(0);
    if (PropertiesPanelInterface *panel = CurrentPropertiesPanel())
        panel->SetupPropertiesFromTreeNode();

    // Undoing step 3 uses half 4 (its before half), and redoing it uses half 5.
    const int32_t half = 2 * (step - 1) + direction;
    // The entry is copied because the restore and the listeners may change the step list.
    const UndoStepEntry entry = h.Steps[size_t(half)];
    // A deletion's after half holds nothing (the figures are gone); redo erases what its
    // before half recorded.
    const std::vector<const UndoRecord *> records =
        direction == 1 && entry.Kind == UndoKind::Deleted && GetUndoStepRecordCount(half) == 0
            ? HalfRecords(half - 1)
            : HalfRecords(half);
    // A progress bar appears only above 20 records. Its step is 100/n percent, so 50 records
    // advance it by 2.
    const bool progress = records.size() > 20;
    if (progress)
        ShowProgressBar(QStringLiteral("Restoring ") + entry.Caption + QStringLiteral("..."),
                        std::min(100.0, 100.0 / double(records.size())));
    QStringList failures, touched;
    if (entry.Kind == UndoKind::Replaced) {
        // The other half's figures go, then this half's come back at their places.
        RestoreUndoHalfStep(ProjectDocument(), HalfRecords(direction == 0 ? half + 1 : half - 1), 0,
                            UndoKind::Created, &failures, &touched);
        RestoreUndoHalfStep(ProjectDocument(), records, 0, UndoKind::Deleted, &failures, &touched);
    } else {
        RestoreUndoHalfStep(ProjectDocument(), records, direction, entry.Kind, &failures, &touched,
                            progress ? std::function<void()>([] { StepProgressBar(false); })
                                     : std::function<void()>());
    }

    // The position moves by one whichever step was given, so callers pass the step next to the
    // current position.
    UndoStepPosition() += direction == 0 ? -1 : 1;
    AddHandlesToSelection(handles, WorkingSelectionName);
    RefreshUndoCaptions();
    // A figure restored more than once is reported once.
    touched.removeDuplicates();
    TellStepListeners({direction == 0 ? UndoStepEvent::Undone : UndoStepEvent::Redone, entry.Kind,
                       touched, &ProjectDocument()});
    RedrawCanvas();
    if (progress)
        HideProgressBar();
    SetMainWindowEnabled(wasEnabled);
    if (!failures.isEmpty()) {
        const QString title = direction == 0 ? QStringLiteral("Undo") : QStringLiteral("Redo");
        // The message lists at most the first 10 failures; the activity log below gets them all.
        const QString text = QStringLiteral("%1 of \"%2\" could not restore %3 of %4 records; "
                                            "the others were restored:\n\n%5")
                                 .arg(title, entry.Caption)
                                 .arg(failures.size())
                                 .arg(records.size())
                                 .arg(failures.mid(0, 10).join(QLatin1Char('\n')));
        WriteActivityLog(1,
                         title + QStringLiteral(" Error: ") + failures.join(QStringLiteral("; ")));
        ShowMessage(text, MsgFlags::Exclamation, title + QStringLiteral(" Error"));
    }
    NotifyEditStateChanged();
}
