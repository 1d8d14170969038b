// Text boxes: the clean-up of figures after a project opens. The text boxes' own rule (orphaned
// lines) waits for the text boxes (docs/pending.md).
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
        if (f->kind() == engine::ObjectKind::Text)
            continue; // texts follow the text boxes' own rule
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
