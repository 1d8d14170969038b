// Align and draw order.
#include "editing/alignorder.h"

#include "canvas/canvasviews.h"
#include "canvas/figurerecords.h"
#include "canvas/textboxes.h"
#include "canvas/textboxselection.h"
#include "core/mainwindowinterface.h"
#include "core/textroutines.h"
#include "document/pagemodel.h"
#include "document/projectdocument.h"
#include "editing/editcommands.h"
#include "editing/selectionhistory.h"
#include "editing/undohistory.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

#include <QSet>
#include <algorithm>

namespace {

// The coordinate AlignSelection compares for an edge: x for 0 and 1, y for 2 and 3. Any value
// above 2 reads top(), which is the lower side in a drawing whose y grows upwards.
double Edge(const QRectF &box, int32_t edge)
{
    switch (edge) {
    case 0:
        return box.left();
    case 1:
        return box.right();
    case 2:
        return box.bottom(); // y grows upwards: the larger y is the top
    default:
        return box.top();
    }
}

// Takes edge 0 to 3 only, as an index into the four words; for example, 2 gives "Align Top" for
// the undo caption.
QString AlignWord(int32_t edge)
{
    static const char *words[] = {"Left", "Right", "Top", "Bottom"};
    return QStringLiteral("Align ") + QLatin1String(words[edge]);
}

} // namespace

// Counts the whole drawing, not the selection. A part-1 figure keys its text box by its own
// handle, and the other parts key it by url field 2. A primary, its frame and three lines
// therefore count as 1.
int32_t CountDistinctItems(engine::Document &document)
{
    QSet<QString> boxes;
    int32_t count = 0;
    for (const auto &f : document.Figures()) {
        const QString layer = f->LayerName().toUpper();
        if (layer == QLatin1String("PAPER") || layer == QLatin1String("PROPERTIES"))
            continue;
        const int32_t part = ISOBJECTPARTOFTEXTBOX(f->url());
        if (part == 0) {
            ++count;
            continue;
        }
        const QString primary =
            part == 1 ? f->handle() : GetDelimitedField(f->url(), 2, UrlDelimiter);
        if (!boxes.contains(primary)) {
            boxes.insert(primary);
            ++count;
        }
    }
    return count;
}

// Finds the target edge, moves the eligible figures in one change batch, and lays moved text boxes
// out again. Two undo steps with the same caption record the state before and after the moves.
void AlignSelection(int32_t edge)
{
    engine::Document &doc = ProjectDocument();
    engine::Selection *sel = doc.Selections().FindName(WorkingSelectionName);
    if (!sel || sel->count() == 0)
        return;
    SetMainWindowEnabled(false);
    const int32_t n = CountDistinctItems(doc);
    // The bar appears only above 20 items. Its step is 100/n for n figures of the whole drawing,
    // so 40 items give steps of 2.5.
    const bool bar = n > 20;
    if (bar)
        ShowProgressBar(QStringLiteral("Aligning Items..."), 100.0 / n);
    // With one figure nothing moves and no undo step is added, but the canvas is still redrawn.
    if (sel->count() >= 2) {
        // Left and bottom take the smallest coordinate, and right and top the largest. For
        // example, lefts 5, 2 and 3 give a target of 2. The seeds assume coordinates within
        // ±999999.
        const bool lowest = edge == 0 || edge == 3;
        double target = lowest ? 999999 : -999999;
        for (int32_t i = 0; i < sel->count(); ++i) {
            const double e = Edge(sel->item(i)->GetBoundingBox(), edge);
            target = lowest ? std::min(target, e) : std::max(target, e);
        }
        const QString caption =
            CountSelectionItems(doc, WorkingSelectionName) == 1
                ? QString(GetObjectKindText(sel->first()) + QLatin1Char(' ') + AlignWord(edge))
                : QString(QStringLiteral("Group ") + AlignWord(edge));
        bool frameMoved = false;
        std::vector<std::pair<engine::Figure *, QTransform>> moves;
        for (int32_t i = 0; i < sel->count(); ++i) {
            engine::Figure *f = sel->item(i);
            const int32_t part = ISOBJECTPARTOFTEXTBOX(f->url());
            // Only plain figures (0) and text box frames (3) are moved here. A background follows
            // its frame, and the primary and lines come from the layout further down.
            if (part != 0 && part != 3)
                continue;
            // With a target of 2 and a left edge of 5, d is -3, so the figure is translated by
            // (-3, 0).
            const double d = target - Edge(f->GetBoundingBox(), edge);
            if (d == 0)
                continue;
            const QTransform m =
                edge <= 1 ? QTransform::fromTranslate(d, 0) : QTransform::fromTranslate(0, d);
            moves.emplace_back(f, m);
            if (part == 3) {
                frameMoved = true;
                // The background stands just before its frame in the selection.
                if (i > 0 && ISOBJECTPARTOFTEXTBOX(sel->item(i - 1)->url()) == 4)
                    moves.emplace_back(sel->item(i - 1), m);
            }
        }
        // With nothing to move, neither undo step is added.
        const bool opened = !moves.empty();
        // A text box laid out again gets new line texts in place of the old ones, so its step
        // replaces figures rather than changing them in place.
        const int32_t kind = frameMoved ? UndoKind::Replaced : UndoKind::Changed;
        if (opened)
            AddSelectionUndoStep(caption, kind, sel);
        if (bar)
            for (size_t i = 0; i < moves.size(); ++i)
                StepProgressBar(false);
        {
            engine::ChangeBatch batch(&doc);
            for (auto &[f, m] : moves)
                f->Transform(m);
        }
        // The old line figures (part 2) leave the selection. Walking backwards while inserting at
        // the front keeps the primaries in selection order.
        if (frameMoved) {
            std::vector<engine::Figure *> primaries;
            for (int32_t i = sel->count() - 1; i >= 0; --i) {
                engine::Figure *f = sel->item(i);
                const int32_t part = ISOBJECTPARTOFTEXTBOX(f->url());
                if (part == 2)
                    sel->RemoveItem(f);
                else if (part == 1)
                    primaries.insert(primaries.begin(), f);
            }
            for (engine::Figure *p : primaries) {
                engine::Figure *primary = p;
                // primary is a local copy that the call may clear. A null result skips that box.
                LayoutTextBox(doc, primary, false);
                if (!primary)
                    continue;
                // Url field 6 lists the handles of the box's new line figures, comma-separated.
                // Each one still found is put back into the selection, so the closing undo step
                // holds them.
                const QStringList lines = GetDelimitedField(primary->url(), 6, UrlDelimiter)
                                              .split(QLatin1Char(','), Qt::SkipEmptyParts);
                for (const QString &h : lines)
                    if (engine::Figure *line = doc.FindFromHandle(h.trimmed()))
                        sel->AddItem(line);
            }
        }
        if (opened)
            AddSelectionUndoStep(caption, kind, sel);
    }
    // This runs for any selection that passed the first check, including a single figure, so the
    // main window is always enabled again.
    if (bar)
        HideProgressBar();
    RedrawCanvas();
    SetMainWindowEnabled(true);
}

void AlignLeft()
{
    AlignSelection(0);
}
void AlignRight()
{
    AlignSelection(1);
}
void AlignTop()
{
    AlignSelection(2);
}
void AlignBottom()
{
    AlignSelection(3);
}

// Mode 0 brings the figures to the front, and any other mode sends them to the back. An empty
// handle list uses the working selection, and the set drops duplicate handles.
void ChangeDrawOrder(engine::Document &document, int32_t mode, const QString &handles)
{
    QSet<QString> wanted;
    if (handles.trimmed().isEmpty()) {
        engine::Selection *sel = document.Selections().FindName(WorkingSelectionName);
        if (!sel || sel->count() == 0)
            return;
        for (int32_t i = 0; i < sel->count(); ++i)
            wanted.insert(sel->item(i)->handle());
    } else {
        for (const QString &h : handles.split(QLatin1Char(','), Qt::SkipEmptyParts))
            wanted.insert(h.trimmed());
    }
    // The figures are found by their handles and put in draw order, rather than every figure
    // of the drawing being asked for its handle (opening a plan moves its rulers this way).
    std::vector<std::pair<int, engine::Figure *>> found;
    for (const QString &handle : std::as_const(wanted)) {
        engine::Figure *f = document.Figures().FindFromHandle(handle);
        const int at = document.Figures().indexOf(f);
        // A figure is kept only when it is in the figure list and its handle matches exactly.
        if (at >= 0 && f->handle() == handle)
            found.emplace_back(at, f);
    }
    // Sorting by draw index keeps the figures' order among themselves. For indexes 3 and 7, the
    // back loop moves 7 and then 3, and the front loop moves 3 and then 7, so 7 stays above 3
    // either way.
    std::sort(found.begin(), found.end());
    std::vector<engine::Figure *> collected;
    for (const auto &[at, f] : found)
        collected.push_back(f);
    // A single batch groups every move of the call.
    engine::ChangeBatch batch(&document);
    if (mode != 0) {
        for (auto it = collected.rbegin(); it != collected.rend(); ++it)
            document.Figures().MoveToBack(*it);
        OrderPageLayers(document);
    } else {
        for (engine::Figure *f : collected)
            document.Figures().MoveToFront(f);
    }
}
