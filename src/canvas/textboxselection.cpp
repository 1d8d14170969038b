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
#include "platform/engine/figurewalk.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QSet>
#include <algorithm>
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

// The part code of a url as ISOBJECTPARTOFTEXTBOX gives it (0 for none), and where its
// second field begins, read in place: most figures of a large selection are no part, and a
// primary's url holds its whole text.
int32_t PartCode(QStringView url, qsizetype &secondField)
{
    const QChar *text = url.data();
    const qsizetype size = url.size();
    qsizetype at = 0;
    while (at < size && text[at].isSpace())
        ++at;
    static constexpr char16_t Prefix[] = u"TEXTBOX ";
    for (const char16_t *p = Prefix; *p; ++p, ++at)
        if (at >= size || text[at] != *p)
            return 0;
    const qsizetype kindStart = at;
    while (at < size && text[at] != TextBoxFieldSeparator)
        ++at;
    secondField = at + 1;
    qsizetype kindEnd = at;
    while (kindEnd > kindStart && text[kindEnd - 1].isSpace())
        --kindEnd;
    const QStringView kind(text + kindStart, kindEnd - kindStart);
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

// Field 2 of a url (from `start`, as PartCode found it) as it stands.
QStringView SecondField(QStringView url, qsizetype start)
{
    if (start > url.size())
        return {};
    qsizetype end = start;
    while (end < url.size() && url[end] != TextBoxFieldSeparator)
        ++end;
    return url.mid(start, end - start);
}

// The number a usual handle's text stands for (upper-case hex without a leading zero, as
// the engine keeps handles), 0 for any other text: equal texts give equal numbers.
quint64 UsualHandleNumber(QStringView text)
{
    if (text.isEmpty() || text.size() > 16 || text.front() == u'0')
        return 0;
    quint64 value = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= u'0' && c <= u'9')
            value = value << 4 | quint64(c - u'0');
        else if (c >= u'A' && c <= u'F')
            value = value << 4 | quint64(c - u'A' + 10);
        else
            return 0;
    }
    return value;
}

} // namespace

int32_t CountSelectionItems(engine::Document &document, const QString &selectionName)
{
    engine::Selection *s = document.Selections().FindName(selectionName);
    if (!s)
        return 0;
    int32_t count = 0;
    // A text box counts once: by its primary's handle, which its other parts name in their
    // field 2. Usual handles are compared as numbers; any other text as text, viewing the
    // figures' own urls, which outlive the count, and the handles kept here.
    std::vector<quint64> boxes;
    QSet<QStringView> others;
    std::vector<QString> handles;
    const int n = s->count();
    const auto at = [s](int k) { return s->item(k); };
    const auto url = [](const engine::Figure *f) { return &f->url(); };
    for (int i = 0; i < n; ++i) {
        engine::PrefetchFigureWalk(i, n, at, url);
        const engine::Figure *f = s->item(i);
        const QString &url = f->url();
        qsizetype second = 0;
        const int32_t code = url.isEmpty() ? 0 : PartCode(url, second);
        if (code == 0) {
            ++count;
            continue;
        }
        if (code == 1 && f->handleNumber() != 0) {
            boxes.push_back(f->handleNumber());
            continue;
        }
        QStringView key;
        if (code == 1) {
            handles.push_back(f->handle());
            key = handles.back();
        } else {
            key = SecondField(url, second);
            if (const quint64 number = UsualHandleNumber(key)) {
                boxes.push_back(number);
                continue;
            }
        }
        const qsizetype before = others.size();
        others.insert(key);
        count += others.size() != before ? 1 : 0;
    }
    std::sort(boxes.begin(), boxes.end());
    count += int32_t(std::unique(boxes.begin(), boxes.end()) - boxes.begin());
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
