// Writing undo records back into the drawing: bulk re-creation at the old draw-order places,
// bulk erasure, in-place restores, and the straight control form of a selected wire.
#include "editing/undorestore.h"

#include "canvas/figurerecords.h"
#include "canvas/textboxselection.h"
#include "core/hooks.h"
#include "core/textroutines.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

#include <algorithm>

namespace {

// Builds one line of the failure list that RestoreUndoHalfStep collects: the record's type name
// and handle, then the reason.
QString Describe(const UndoRecord &r, const QString &why)
{
    return QStringLiteral("%1 %2: %3").arg(r.TypeName, r.Handle, why);
}

// A detached figure holding the record's members.
std::unique_ptr<engine::Figure> FigureFromRecord(const UndoRecord &r, ErrorResult *error)
{
    // The record's kind picks the figure class; a null result means the kind is unknown, and the
    // caller gets a bad-input error naming the type.
    std::unique_ptr<engine::Figure> f = engine::CreateFigure(r.Figure.kind);
    if (!f) {
        *error = ErrorResult::badInput(QStringLiteral("Undo object type not found: ") + r.TypeName +
                                       QStringLiteral("."));
        return nullptr;
    }
    // Made here and in no drawing yet: read straight from the record.
    QString fault;
    if (!engine::DecodeFigureRecord(*f, r.Figure, &fault)) {
        *error = ErrorResult::invalidData(
            QStringLiteral("Restoring a %1: the record is damaged (%2).").arg(f->Type(), fault));
        return nullptr;
    }
    *error = ErrorResult::success();
    return f;
}

// A wire restored in its straight control form is curved again.
void CurveWireAgain(engine::Figure *f)
{
    // Only polylines whose label marks a curved wire go on; any other figure returns untouched.
    if (!f || f->kind() != engine::ObjectKind::Polyline || !IsCurvedWireLabel(f->Label()))
        return;
    auto *poly = engine::figure_cast<engine::PolylineFigure>(f);
    // Url field 1 holds one dx, dy pair per corner, so the comma field count is twice the corner
    // count.
    const int32_t values =
        CountDelimitedFields(GetDelimitedField(f->url(), 1, UrlDelimiter), QStringLiteral(","));
    // The curve is rebuilt only when the polyline is in its straight control form, one vertex per
    // corner plus the two ends. With 4 values (2 corners), that is 4 vertices. A wire already
    // curved has 2*2+2 = 6 vertices and is left alone.
    if (poly && values >= 2 && poly->vertexCount() == values / 2 + 2)
        CallHook(BuildCurvedWireSlot(), f, 0.5);
}

// Undo gives back content, never the selection's display: a record taken while its figure was
// selected must not leave it highlighted once the selection is cleared.
ErrorResult RestoreKeepingDisplay(engine::Figure *live, const engine::FigureRecord &record)
{
    // Highlight and grips are saved before restore and written back after it, so the figure keeps
    // its current display whatever the record held.
    int highlight = live->HighLight();
    const bool grips = live->ShowGrips();
    const ErrorResult e = live->restore(record);
    // A text box's background is drawn or hidden by its opaque option (url field 4), which the
    // record gives back: its resting display follows that option.
    if (highlight != engine::DisplayState::Selected && ISOBJECTPARTOFTEXTBOX(live->url()) == 4)
        highlight = GetDelimitedField(live->url(), 4, UrlDelimiter).trimmed() == QLatin1String("1")
                        ? engine::DisplayState::Hidden
                        : engine::DisplayState::Drawn;
    // A Selected highlight stays Selected; only an unselected text-box part 4 has its highlight
    // taken from the restored url.
    live->setHighLight(highlight);
    live->setShowGrips(grips);
    return e;
}

// Gives a figure just brought back its unselected look. Grips go off, and a Selected highlight
// becomes Hidden for text-box part 3, or for part 4 when url field 4 is "1"; otherwise it becomes
// Drawn. A highlight that is not Selected is kept.
void RestingDisplay(engine::Figure *f)
{
    f->setShowGrips(false);
    if (f->HighLight() != engine::DisplayState::Selected)
        return;
    const int32_t part = ISOBJECTPARTOFTEXTBOX(f->url());
    const bool hidden =
        part == 3 ||
        (part == 4 && GetDelimitedField(f->url(), 4, UrlDelimiter).trimmed() == QLatin1String("1"));
    f->setHighLight(hidden ? engine::DisplayState::Hidden : engine::DisplayState::Drawn);
}

} // namespace

// Both fields are trimmed before comparing, so padded values such as " -12" still count.
bool IsCurvedWireLabel(const QString &label)
{
    const QString kind =
        GetDelimitedField(label, LabelField::KindCode, QStringLiteral(",")).trimmed();
    return kind == QLatin1String("-12") ||
           (kind == QLatin1String("254") &&
            GetDelimitedField(label, LabelField::WireVariant, QStringLiteral(",")).trimmed() ==
                QLatin1String("1"));
}

void RestoreUndoHalfStep(engine::Document &document, const std::vector<const UndoRecord *> &records,
                         int32_t direction, int32_t stepKind, QStringList *failures,
                         QStringList *touched, const std::function<void()> &progress)
{
    // The branch a figure record takes depends on direction and step kind together. Direction 0
    // with Deleted, or 1 with Created, re-creates. Direction 0 with Created, or 1 with Deleted,
    // erases. Every other pair restores the figure in place.
    const bool recreate = (direction == 0 && stepKind == UndoKind::Deleted) ||
                          (direction == 1 && stepKind == UndoKind::Created);
    const bool erase = (direction == 0 && stepKind == UndoKind::Created) ||
                       (direction == 1 && stepKind == UndoKind::Deleted);
    engine::ChangeBatch batch(&document);
    auto fail = [failures](const QString &text) {
        if (failures)
            failures->append(text);
    };

    // Work is deferred until every record is seen: detached figures with their recorded order, the
    // record of each (same index), figures to delete, and figures to move back to their recorded
    // draw-order index.
    std::vector<engine::PlacedFigure> placed;
    std::vector<const UndoRecord *> placedRecords;
    std::vector<engine::Figure *> doomed;
    std::vector<std::pair<engine::Figure *, int>> misplaced;
    for (const UndoRecord *r : records) {
        if (progress)
            progress();
        if (touched)
            touched->append(r->Handle);
        // Records not of kind 1 go to the circuit restore hook and count as failed only when it
        // reports an error.
        if (r->RecordKind != 1) {
            const ErrorResult e =
                CallHook(UndoRestoreSeam().RestoreCircuitRecord, *r, direction, stepKind);
            if (!e.ok())
                fail(Describe(*r, e.ErrorText));
            continue;
        }
        engine::Figure *live = document.FindFromHandle(r->Handle);
        if (recreate) {
            if (live) { // still there (restored twice): take its record instead
                const ErrorResult e = RestoreKeepingDisplay(live, r->Figure);
                if (!e.ok())
                    fail(Describe(*r, e.ErrorText));
                continue;
            }
            // A figure whose record carries a block is restored by the document itself, one by
            // one, and is not batched with the others.
            if (!r->Figure.block.isEmpty()) {
                ErrorResult e;
                if (engine::Figure *f = document.RestoreFigure(r->Figure, &e))
                    RestingDisplay(f);
                else
                    fail(Describe(*r, e.ErrorText));
                continue;
            }
            ErrorResult e;
            std::unique_ptr<engine::Figure> f = FigureFromRecord(*r, &e);
            if (!f) {
                fail(Describe(*r, e.ErrorText));
                continue;
            }
            RestingDisplay(f.get());
            // Kept detached until after the loop, so all of them go in with one insert, each at
            // its recorded order.
            placed.push_back({std::move(f), r->Handle, r->Figure.order});
            placedRecords.push_back(r);
        } else if (erase) {
            if (!live)
                continue; // already gone with its text box
            doomed.push_back(live);
            // Erasing a text box's part 1 also takes the figures whose handles its url field 6
            // lists, comma separated; handles no longer found are skipped.
            if (ISOBJECTPARTOFTEXTBOX(live->url()) == 1)
                for (const QString &h : GetDelimitedField(live->url(), 6, UrlDelimiter)
                                            .split(QLatin1Char(','), Qt::SkipEmptyParts))
                    if (engine::Figure *line = document.FindFromHandle(h.trimmed()))
                        doomed.push_back(line);
        } else {
            // In the in-place branch a missing figure is a failure, unlike the erase branch, where
            // it is skipped.
            if (!live) {
                fail(Describe(*r, QStringLiteral("the figure is no longer in the drawing")));
                continue;
            }
            const ErrorResult e = RestoreKeepingDisplay(live, r->Figure);
            if (!e.ok()) {
                fail(Describe(*r, e.ErrorText));
                continue;
            }
            CurveWireAgain(live);
            // A figure inside a block is never moved, and a negative recorded order skips the
            // move. Any other figure whose index differs is queued for the move after the loop.
            if (!live->block() && r->Figure.order >= 0 &&
                document.Figures().indexOf(live) != r->Figure.order)
                misplaced.emplace_back(live, r->Figure.order);
        }
    }

    if (!placed.empty()) {
        // Indices are sorted, not figures, so placed and placedRecords stay paired. The stable
        // sort keeps equal orders in record order: orders 5, 2, 5 give 2, 5, 5, with the two 5s as
        // given.
        std::vector<size_t> order(placed.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return placed[a].index < placed[b].index; });
        std::vector<engine::PlacedFigure> sorted;
        std::vector<const UndoRecord *> sortedRecords;
        sorted.reserve(placed.size());
        for (size_t i : order) {
            sorted.push_back(std::move(placed[i]));
            sortedRecords.push_back(placedRecords[i]);
        }
        // Added figures are matched to records by position, and only as many pairs as both lists
        // hold are visited.
        const std::vector<engine::Figure *> added = document.InsertFigures(std::move(sorted));
        for (size_t i = 0; i < added.size() && i < sortedRecords.size(); ++i) {
            engine::Figure *f = added[i];
            const UndoRecord *r = sortedRecords[i];
            // When the inserted figure's handle differs from the recorded one, ReplaceUndoHandle
            // gets both, so the old handle can be mapped to the one the figure now has.
            if (f->handle() != r->Handle)
                ReplaceUndoHandle(r->Handle, f->handle());
            // Image figures take their record a second time after insertion and are then set to
            // their resting display again.
            if (f->kind() == engine::ObjectKind::Image) {
                f->restore(r->Figure); // binds the picture of this document
                RestingDisplay(f);
            }
            CurveWireAgain(f);
        }
    }
    if (!doomed.empty()) {
        // A text-box line can be doomed twice, by its own record and through the box's handle
        // list, so duplicates go before the single bulk delete.
        std::sort(doomed.begin(), doomed.end());
        doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
        document.DeleteFigures(doomed);
    }
    if (!misplaced.empty()) {
        // Draw-order changes: take the figures out and put each back at its old place.
        std::vector<engine::Figure *> figures;
        for (auto &m : misplaced)
            figures.push_back(m.first);
        // Taken figures get their recorded index in place of the current one, and are sorted by it
        // before reinsertion so lower places fill first.
        std::vector<engine::PlacedFigure> taken = document.TakeFigures(figures);
        for (engine::PlacedFigure &p : taken)
            for (auto &m : misplaced)
                if (m.first == p.figure.get())
                    p.index = m.second;
        std::stable_sort(taken.begin(), taken.end(),
                         [](const auto &a, const auto &b) { return a.index < b.index; });
        document.InsertFigures(std::move(taken));
    }
}

ErrorResult RestoreUndoRecords(const UndoRecord &record, engine::Figure *figure, int32_t direction,
                               int32_t stepKind)
{
    // The drawing is found through the live figure. With none, only non-figure records can still
    // be applied, through the circuit hook.
    engine::Document *doc = figure ? figure->document() : nullptr;
    if (!doc) {
        if (record.RecordKind != 1)
            return CallHook(UndoRestoreSeam().RestoreCircuitRecord, record, direction, stepKind);
        return ErrorResult::badInput(QStringLiteral("Undo: no drawing for ") + record.TypeName +
                                     QStringLiteral("."));
    }
    QStringList failures;
    // Runs a one-record half step; of its failures, only the first becomes the returned error.
    RestoreUndoHalfStep(*doc, {&record}, direction, stepKind, &failures, nullptr);
    return failures.isEmpty() ? ErrorResult::success() : ErrorResult::badInput(failures.first());
}

QStringList CurveOffsets(const engine::Figure &wire)
{
    // Field 1 of the url is split on commas with empty entries dropped, so "3,4,,5,6" gives four
    // values.
    return GetDelimitedField(wire.url(), 1, UrlDelimiter)
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool IsWireInCurvedForm(const engine::Figure *wire)
{
    const auto *poly = engine::figure_cast<engine::PolylineFigure>(wire);
    if (!poly || !IsCurvedWireLabel(wire->Label()))
        return false;
    // An odd value count rounds down: 5 values give 2 pairs, and the curved form then needs 6
    // vertices.
    const int32_t pairs = int32_t(CurveOffsets(*wire).size()) / 2;
    return pairs > 0 && poly->vertexCount() == 2 * pairs + 2;
}

void RestoreWireControlPoints(engine::Figure *wire)
{
    // Any other polyline keeps every vertex it has.
    if (!IsWireInCurvedForm(wire))
        return;
    auto *poly = engine::figure_cast<engine::PolylineFigure>(wire);
    const QStringList values = CurveOffsets(*wire);
    const int32_t count = poly->vertexCount();
    // In curved form the vertices are one end, two arc points per corner, then the other end. Odd
    // indices 1, 3, … are each corner's first arc point, moved by that corner's dx, dy and
    // straightened with bulge 0. With 6 vertices, v is 1 then 3, reading values 0,1 then 2,3.
    for (int32_t v = 1, next = 0; v <= count - 3; v += 2, next += 2) {
        const QPointF p = poly->vertex(v);
        poly->setVertex(v, p + QPointF(values[next].toDouble(), values[next + 1].toDouble()));
        poly->SetBulge(v, 0);
    }
    // Each corner's second arc point (count-2 down to 2) is removed from the end first, so lower
    // indices stay valid. Six vertices lose 4, then 2, leaving 0, 1, 3, 5: corners plus two ends.
    for (int32_t v = count - 2; v >= 2; v -= 2)
        poly->removeVertex(v);
    poly->Update();
}
