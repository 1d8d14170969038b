// Text boxes in named selections: counting, selecting and releasing their parts together.
#include "canvas/textboxselection.h"

#include "canvas/canvasviews.h"
#include "canvas/figurerecords.h"
#include "canvas/textboxes.h"
#include "core/hooks.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "document/projecthooks.h"
#include "platform/engine/document.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QSet>
#include <vector>

namespace {

QString UrlField(const engine::Figure *f, int32_t n)
{
    return GetDelimitedField(f->url(), n, UrlDelimiter);
}

void RedrawOnCanvas(const engine::Figure *f)
{
    if (engine::DrawingView *view = CanvasView())
        view->RedrawFigure(f);
}

} // namespace

std::function<void(engine::Figure *, double)> &BuildCurvedWireSlot()
{
    static std::function<void(engine::Figure *, double)> hook;
    return hook;
}

namespace {

// Field n (from 1) of a url without copying it.
QStringView UrlFieldView(QStringView url, int32_t n)
{
    qsizetype start = 0;
    for (int32_t i = 1; i < n; ++i) {
        const qsizetype at = url.indexOf(QChar(TextBoxFieldSeparator), start);
        if (at < 0)
            return {};
        start = at + 1;
    }
    const qsizetype end = url.indexOf(QChar(TextBoxFieldSeparator), start);
    return url.mid(start, end < 0 ? url.size() - start : end - start);
}

// The part code of a url as ISOBJECTPARTOFTEXTBOX gives it, without copying the url: most
// figures of a large selection are no part, and a primary's url holds its whole text.
int32_t PartCode(QStringView url)
{
    const QStringView first = UrlFieldView(url, 1).trimmed();
    if (!first.startsWith(QLatin1String("TEXTBOX ")))
        return 0;
    const QStringView kind = first.mid(8);
    if (kind == QLatin1String("PRIMARY"))
        return 1;
    if (kind == QLatin1String("SECONDARY"))
        return 2;
    if (kind == QLatin1String("BOUNDRY"))
        return 3;
    if (kind == QLatin1String("BACKGROUND"))
        return 4;
    return 0;
}

} // namespace

int32_t CountSelectionItems(engine::Document &document, const QString &selectionName)
{
    engine::Selection *s = document.Selections().FindName(selectionName);
    if (!s)
        return 0;
    int32_t count = 0;
    // The keys view the figures' own texts, which outlive the count, and the handles kept
    // here (a figure's handle is made as text when asked for).
    QSet<QStringView> seen;
    std::vector<QString> handles;
    handles.reserve(size_t(s->count()));
    for (int i = 0; i < s->count(); ++i) {
        const engine::Figure *f = s->item(i);
        const QString &url = f->url();
        const int32_t code = url.isEmpty() ? 0 : PartCode(url);
        if (code == 0) {
            ++count;
            continue;
        }
        if (code == 1)
            handles.push_back(f->handle());
        const QStringView key = code == 1 ? QStringView(handles.back()) : UrlFieldView(url, 2);
        const qsizetype before = seen.size();
        seen.insert(key);
        count += seen.size() != before ? 1 : 0;
    }
    return count;
}

int32_t HighlightSelectionTextBoxes(const QString &selectionName, engine::Figure *primary,
                                    bool showGrips)
{
    if (selectionName.trimmed().isEmpty() || !primary || !primary->document())
        return 0;
    engine::Document &doc = *primary->document();
    engine::Selection *s = doc.Selections().FindName(selectionName);
    if (!s)
        return 0;
    const int before = s->count();
    engine::Figure *background = doc.FindFromHandle(UrlField(primary, 7));
    engine::Figure *frame = doc.FindFromHandle(UrlField(primary, 2));
    if (background) {
        s->AddItem(background);
        background->setShowGrips(false);
        // Without grips the background shows the box's extent, a transparent one too; with
        // them the frame does, and a transparent background stays hidden.
        const QString type = UrlField(background, 4).trimmed();
        if (!showGrips)
            background->setHighLight(engine::DisplayState::Selected);
        else if (!type.isEmpty() && type != QLatin1String("0"))
            background->setHighLight(engine::DisplayState::Hidden);
    }
    if (frame) {
        s->AddItem(frame);
        frame->setHighLight(engine::DisplayState::Selected);
    }
    s->AddItem(primary);
    primary->setShowGrips(false);
    primary->setHighLight(engine::DisplayState::Drawn);
    for (const QString &h : UrlField(primary, 6).split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (engine::Figure *line = doc.FindFromHandle(h.trimmed())) {
            s->AddItem(line);
            line->setShowGrips(false);
            line->setHighLight(engine::DisplayState::Drawn);
        }
    if (frame)
        frame->setShowGrips(showGrips);
    return s->count() - before;
}

int32_t RefreshSelectionTextBoxes(const QString &selectionName, bool redraw)
{
    if (selectionName == QLatin1String("0"))
        CallHook(ProjectLifecycleSeam().ResetSelectionProperties, 0);
    engine::Selection *s = ProjectDocument().Selections().FindName(selectionName);
    if (!s)
        return 0;
    for (int i = 0; i < s->count(); ++i) {
        engine::Figure *f = s->item(i);
        const QString url = f->url();
        f->setShowGrips(false);
        if (url.startsWith(QLatin1String("TEXTBOX BOUNDRY"))) {
            f->setHighLight(engine::DisplayState::Hidden);
        } else if (!url.startsWith(QLatin1String("TEXTBOX BACKGROUND"))) {
            if (redraw)
                RedrawOnCanvas(f);
            if (ISOBJECTAWIRE(f->Label()) == 1)
                CallHook(BuildCurvedWireSlot(), f, 0.5);
            f->setHighLight(engine::DisplayState::Drawn);
        } else if (f->HighLight() == engine::DisplayState::Selected) {
            f->setHighLight(UrlField(f, 4).trimmed() != QLatin1String("1")
                                ? engine::DisplayState::Drawn
                                : engine::DisplayState::Hidden);
        }
        if (redraw)
            RedrawOnCanvas(f);
    }
    const int count = s->count();
    s->RemoveAll();
    return count;
}

engine::Figure *FindTextBoxPartById(engine::Document &document, int32_t code, const QString &id)
{
    if (code < 1)
        return nullptr;
    const QString wanted = id.trimmed().toUpper();
    for (const auto &f : document.Figures())
        if (ISOBJECTPARTOFTEXTBOX(f->url()) == code &&
            UrlField(f.get(), code == 1 ? 8 : 2).trimmed().toUpper() == wanted)
            return f.get();
    return nullptr;
}

void ResolveTextBoxPrimary(engine::Document &document, engine::Figure *&figure, bool byId)
{
    if (!figure || ISOBJECTPARTOFTEXTBOX(figure->url()) <= 1)
        return;
    const QString link = UrlField(figure, 2);
    figure = byId ? FindTextBoxPartById(document, 1, link) : document.FindFromHandle(link);
}
