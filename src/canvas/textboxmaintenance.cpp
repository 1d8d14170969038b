// Text boxes: the clean-up of figures after a project opens.
#include "canvas/textboxmaintenance.h"

#include "core/textroutines.h"
#include "platform/engine/document.h"
#include "platform/helper/klvdll.h"

#include <vector>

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
            const QString sep(QChar(char16_t(127)));
            const engine::Figure *primary =
                document.FindFromHandle(GetDelimitedField(f->url(), 2, sep).trimmed());
            const bool listed = primary && ISOBJECTPARTOFTEXTBOX(primary->url()) == 1 &&
                                GetDelimitedField(primary->url(), 6, sep)
                                    .split(QLatin1Char(','), Qt::SkipEmptyParts)
                                    .contains(f->handle());
            if (!listed)
                doomed.push_back(f);
            continue;
        }
        const QString label = f->Label();
        if (PARSECOUNTDLL(label, QStringLiteral(",")) <= 2 && !label.trimmed().isEmpty())
            continue;
        bool complete = !label.trimmed().isEmpty();
        for (int32_t field = 1; complete && field <= 3; ++field)
            complete = !GetDelimitedField(label, field, QStringLiteral(",")).trimmed().isEmpty();
        if (!complete)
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

void RemoveTextBoxLinesFromSelection(engine::Selection *, const QString &) {}

void RegroupTextBoxParts(const QString &) {}

void RegroupTextBoxParts(engine::Document &, const QString &) {}

void CopyTextBoxToDocument(engine::Document &, engine::Figure *) {}

int32_t FindTextBoxPrimaryOfLine(engine::Figure *)
{
    return 0;
}

void DeleteTextBox(engine::Document &, engine::Figure *) {}

int32_t GetHighestTextBoxNumber(engine::Document &, int32_t, const engine::SelectionFilter &)
{
    return 0;
}

QString FindSmartBlockTextBox(engine::Document &, int32_t)
{
    return {};
}
