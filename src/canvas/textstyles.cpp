// Text style look-up, naming and adding.
#include "canvas/textstyles.h"

#include "core/fileio.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/styles.h"

#include <cmath>

// The font name is trimmed and upper-cased on both sides, so " arial" matches "ARIAL", but the
// flags must be equal. A stored copy made by AddTextStyleToDocument carries the program flag, so
// it only matches a style that carries it too.
QString FindTextStyleByFont(const engine::Document &document, const engine::TextStyle *style)
{
    if (!style)
        return {};
    const QString font = style->FontName().trimmed().toUpper();
    for (const auto &entry : document.TextStyles())
        if (entry->FontName().trimmed().toUpper() == font && entry->flags() == style->flags())
            return entry->name();
    return {};
}

QString GetUniqueTextStyleName(const engine::Document &document)
{
    // The tick never repeats, so no waiting for the clock.
    for (;;) {
        const QString name = QString::number(NextUniqueTick());
        if (!document.TextStyles().FindName(name))
            return name;
    }
}

int32_t AddTextStyleToDocument(engine::Document &document, const engine::TextStyle &style)
{
    // When AddCopy yields no style, nothing is changed and the count returned is the count as it
    // was.
    engine::TextStyle *added = document.TextStyles().AddCopy(style, style.name());
    if (added) {
        // Adding the flag's value sets it only because flags below ProgramStyle cannot already
        // hold it; flags at or above it are left as they are.
        if (added->flags() < engine::TextStyleFlag::ProgramStyle)
            added->setFlags(added->flags() + engine::TextStyleFlag::ProgramStyle);
        added->setHeight(0);
    }
    return document.TextStyles().count();
}

double MeasureTextHeight(engine::TextFigure &figure)
{
    const QString kept = figure.TextString();
    // "Gg" reaches from the capital height down to the descender, so the box covers a full line of
    // the style at the figure's height.
    figure.setTextString(QStringLiteral("Gg"));
    const QRectF box = figure.GetBoundingBox();
    figure.setTextString(kept);
    // abs keeps the result positive whichever way the bounding box's y axis runs.
    return std::abs(box.height());
}
