// Text boxes kept whole: the clean-up of figures after a project opens, relinking copied
// parts, deleting a box's lines or the whole box, and the Smart Block editor's look-ups.
#include "canvas/textboxmaintenance.h"

#include "canvas/figurerecords.h"
#include "canvas/textboxes.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "platform/engine/document.h"
#include "platform/engine/selection.h"
#include "platform/helper/delimitedfieldview.h"
#include "platform/helper/klvdll.h"

#include <algorithm>
#include <vector>

namespace {

const QString Sep = QString(QChar(TextBoxFieldSeparator));
const QString Comma = QStringLiteral(",");

QString UrlField(const engine::Figure *f, int32_t n)
{
    return GetDelimitedField(f->url(), n, Sep);
}

void SetUrlField(engine::Figure *f, int32_t n, const QString &value)
{
    QString url = f->url();
    SetDelimitedField(url, n, value, Sep);
    f->setUrl(url);
}

bool SameId(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The part of the given code that names the primary as its own; null for anything else
// (a link is outside input: it may name a wall or a figure that is gone).
engine::Figure *OwnPart(engine::Document &document, const QString &handle, int32_t code,
                        const engine::Figure *primary)
{
    engine::Figure *f = document.FindFromHandle(handle.trimmed());
    if (!f || f == primary || ISOBJECTPARTOFTEXTBOX(f->url()) != code ||
        !SameId(UrlField(f, 2), primary->handle()))
        return nullptr;
    return f;
}

// The lines the primary lists that are its own, each once.
std::vector<engine::Figure *> OwnLines(engine::Document &document, const engine::Figure *primary)
{
    std::vector<engine::Figure *> lines;
    for (const QString &h : UrlField(primary, 6).split(Comma, Qt::SkipEmptyParts))
        if (engine::Figure *line = OwnPart(document, h, 2, primary);
            line && std::find(lines.begin(), lines.end(), line) == lines.end())
            lines.push_back(line);
    return lines;
}

// A Label that is blank, or that has three fields or more of which one of the first three is
// blank. A Label of one or two fields that is not blank passes. Read in one pass up to the
// third comma: opening a plan checks every figure.
bool IsIncompleteLabel(QStringView label)
{
    int field = 1;
    bool filled = false, blankField = false;
    for (const QChar c : label) {
        if (c == LabelDelimiter.front()) {
            blankField = blankField || !filled;
            if (++field > 3)
                return blankField;
            filled = false;
        } else if (!c.isSpace()) {
            filled = true;
        }
    }
    // One field: blank or not; two: a comma is no blank Label; three: the last one too.
    return field == 1 ? !filled : field == 3 && (blankField || !filled);
}

} // namespace

int32_t CleanProjectFigures(engine::Document &document, QStringList *removed)
{
    std::vector<engine::Figure *> doomed;
    const engine::FigureList &figures = document.Figures();
    for (auto it = figures.end(); it != figures.begin();) {
        engine::Figure *f = (--it)->get();
        if (f->kind() == engine::ObjectKind::Text) {
            // A line of a text box stays only while its primary exists and lists it.
            if (ISOBJECTPARTOFTEXTBOX(f->url()) != 2)
                continue;
            const engine::Figure *primary =
                document.FindFromHandle(GetDelimitedField(f->url(), 2, UrlDelimiter).trimmed());
            const bool listed = primary && ISOBJECTPARTOFTEXTBOX(primary->url()) == 1 &&
                                GetDelimitedField(primary->url(), 6, UrlDelimiter)
                                    .split(QLatin1Char(','), Qt::SkipEmptyParts)
                                    .contains(f->handle());
            if (!listed)
                doomed.push_back(f);
            continue;
        }
        if (IsIncompleteLabel(f->Label()))
            doomed.push_back(f);
    }
    for (engine::Figure *f : doomed) {
        if (removed)
            removed->append(f->handle() + QStringLiteral(" \"") + f->Label() +
                            QStringLiteral("\""));
        document.DeleteFigure(f);
    }
    return int32_t(doomed.size());
}

void RemoveTextBoxLinesFromSelection(engine::Selection *selection, const QString &primaryHandle)
{
    if (!selection)
        return;
    for (int i = selection->count() - 1; i >= 0; --i) {
        engine::Figure *f = selection->item(i);
        if (ISOBJECTPARTOFTEXTBOX(f->url()) == 2 &&
            (primaryHandle.isEmpty() || SameId(UrlField(f, 2), primaryHandle)))
            selection->RemoveItem(f);
    }
}

void RegroupTextBoxParts(const QString &selectionName)
{
    RegroupTextBoxParts(ProjectDocument(), selectionName);
}

void RegroupTextBoxParts(engine::Document &document, const QString &selectionName)
{
    engine::Selection *s = document.Selections().FindName(selectionName);
    if (!s)
        return;
    const int count = s->count();
    for (int i = 0; i < count; ++i) {
        engine::Figure *primary = s->item(i);
        if (ISOBJECTPARTOFTEXTBOX(primary->url()) != 1)
            continue;
        // As many lines follow as the old list named: only lines, only inside the selection.
        const qsizetype listed = UrlField(primary, 6).split(Comma, Qt::SkipEmptyParts).size();
        QStringList handles;
        int next = i + 1;
        for (; next < count && next <= i + listed; ++next) {
            engine::Figure *line = s->item(next);
            if (ISOBJECTPARTOFTEXTBOX(line->url()) != 2)
                break;
            handles << line->handle();
            SetUrlField(line, 2, primary->handle());
        }
        SetUrlField(primary, 6, handles.join(Comma));
        engine::Figure *boundary = i >= 1 ? s->item(i - 1) : nullptr;
        engine::Figure *background = i >= 2 ? s->item(i - 2) : nullptr;
        if (boundary && ISOBJECTPARTOFTEXTBOX(boundary->url()) != 3)
            boundary = nullptr;
        if (background && ISOBJECTPARTOFTEXTBOX(background->url()) != 4)
            background = nullptr;
        if (boundary && background) {
            LinkTextBoxParts(primary, boundary, background, QString(), false);
        } else {
            // A box that arrived without its rectangles keeps no link to another box's.
            SetUrlField(primary, 2, boundary ? boundary->handle() : QString());
            SetUrlField(primary, 7, background ? background->handle() : QString());
            SetUrlField(primary, 8, primary->handle());
            for (engine::Figure *part : {boundary, background})
                if (part)
                    SetUrlField(part, 2, primary->handle());
        }
        i = next - 1;
    }
}

void CopyTextBoxToDocument(engine::Document &document, engine::Figure *primary)
{
    if (!primary || ISOBJECTPARTOFTEXTBOX(primary->url()) != 1)
        return;
    const QString oldId = UrlField(primary, 8).trimmed();
    const QString handle = primary->handle();
    if (oldId.isEmpty() || handle.isEmpty())
        return;
    QStringList lines;
    engine::Figure *boundary = nullptr, *background = nullptr;
    for (const auto &f : document.Figures()) {
        const int32_t code = ISOBJECTPARTOFTEXTBOX(f->url());
        if (code < 2 || !SameId(UrlField(f.get(), 2), oldId))
            continue;
        SetUrlField(f.get(), 2, handle);
        if (code == 2)
            lines << f->handle();
        else if (code == 3)
            boundary = f.get();
        else
            background = f.get();
    }
    // The rectangles name each other too; left alone they would still name the old ones.
    if (boundary && background) {
        SetUrlField(boundary, 3, background->handle());
        SetUrlField(background, 3, boundary->handle());
    }
    SetUrlField(primary, 2, boundary ? boundary->handle() : QString());
    SetUrlField(primary, 6, lines.join(Comma));
    SetUrlField(primary, 7, background ? background->handle() : QString());
    SetUrlField(primary, 8, handle);
}

int32_t FindTextBoxPrimaryOfLine(engine::Figure *primary)
{
    if (!primary || ISOBJECTPARTOFTEXTBOX(primary->url()) != 1)
        return 0;
    const QStringList names = UrlField(primary, 6).split(Comma, Qt::SkipEmptyParts);
    if (names.isEmpty() || !primary->document())
        return 0;
    engine::Document &document = *primary->document();
    document.DeleteFigures(OwnLines(document, primary));
    return int32_t(names.size());
}

void DeleteTextBox(engine::Document &document, engine::Figure *primary)
{
    if (!primary || primary->document() != &document || ISOBJECTPARTOFTEXTBOX(primary->url()) != 1)
        return;
    std::vector<engine::Figure *> parts = OwnLines(document, primary);
    for (auto [field, code] : {std::pair{2, 3}, std::pair{7, 4}})
        if (engine::Figure *f = OwnPart(document, UrlField(primary, field), code, primary))
            parts.push_back(f);
    parts.push_back(primary);
    document.DeleteFigures(parts);
}

int32_t GetHighestTextBoxNumber(engine::Document &document, int32_t urlField,
                                const engine::SelectionFilter &filter)
{
    int32_t highest = 0;
    for (const auto &f : document.Figures())
        if (filter.admits(*f) && ISOBJECTPARTOFTEXTBOX(f->url()) == 1)
            highest = std::max(highest, UrlField(f.get(), urlField).trimmed().toInt());
    return highest;
}

QString FindSmartBlockTextBox(engine::Document &document, int32_t number)
{
    for (const auto &f : document.Figures()) {
        if (f->kind() != engine::ObjectKind::Text || ISOBJECTPARTOFTEXTBOX(f->url()) != 1)
            continue;
        bool ok = false;
        if (UrlField(f.get(), 9).trimmed().toInt(&ok) == number && ok)
            return f->handle();
    }
    return {};
}
