// Dimension style look-up and naming.
#include "canvas/dimstyles.h"

#include "core/fileio.h"
#include "platform/engine/document.h"
#include "platform/engine/styles.h"

// A name already held by one of the document's dimension styles sends the loop round for the next
// tick, and the first free name is returned.
QString NewDimStyleName(const engine::Document &document)
{
    // The tick never repeats, so this takes one or two rounds, never a wait.
    for (;;) {
        const QString name = QStringLiteral("DimStyle_") + QString::number(NextUniqueTick());
        if (!document.DimStyles().FindName(name))
            return name;
    }
}

int32_t AddDimStyle(engine::Document &document, const engine::DimStyle &style)
{
    // The document keeps its own copy under style.name(), and the caller keeps the style it passed
    // in.
    document.DimStyles().AddCopy(style, style.name());
    return document.DimStyles().count();
}

QString FindMatchingDimStyle(const engine::Document &document, const engine::DimStyle *style)
{
    // A null style returns the empty string at once, the same result as a style with no match.
    if (!style)
        return {};
    // Text style names compare after trimming and upper-casing, so " standard" matches "STANDARD".
    // Height, arrow size, colour index and flags compare exactly, so 2.5 and 2.5000001 differ.
    const QString textStyle = style->TextStyleName().trimmed().toUpper();
    for (const auto &entry : document.DimStyles()) {
        const engine::DimStyle &d = *entry;
        if (d.TextStyleName().trimmed().toUpper() == textStyle &&
            d.TextHeight() == style->TextHeight() && d.ArrowSize() == style->ArrowSize() &&
            d.ColorIndex() == style->ColorIndex() && d.OptionFlags() == style->OptionFlags())
            return d.name();
    }
    // No style of the document matched on all five values.
    return {};
}
