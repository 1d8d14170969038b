// Dimension styles shared by the drawing tools and the text editors: a style in use is never
// changed in place; an edit finds a matching style or adds its copy under a new name.
#pragma once

#include <QString>
#include <cstdint>

namespace engine {
class Document;
class DimStyle;
} // namespace engine

// "DimStyle_" and a tick that no dimension style of the document has taken.
QString NewDimStyleName(const engine::Document &document);
// Adds a copy of the style (under its own name) to the document; returns how many
// dimension styles the document then has.
int32_t AddDimStyle(engine::Document &document, const engine::DimStyle &style);
// The first dimension style of the document with the same text style name (trimmed, any
// case), text height, arrow size, colour index and option flags; "" when none or no style.
QString FindMatchingDimStyle(const engine::Document &document, const engine::DimStyle *style);
