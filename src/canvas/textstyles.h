// Text styles shared by the program's texts: one document style per font and style flags,
// every text keeping its own height.
#pragma once

#include <QString>
#include <cstdint>

namespace engine {
class Document;
class TextFigure;
class TextStyle;
} // namespace engine

// The first text style of the document with the same font name (trimmed, any case) and
// flags; "" when none or no style. Heights are not compared.
QString FindTextStyleByFont(const engine::Document &document, const engine::TextStyle *style);
// A tick-count name no text style of the document has.
QString GetUniqueTextStyleName(const engine::Document &document);
// Adds a copy of the style (the program's flag 1024 set, height 0) to the document; returns
// how many text styles the document then has.
int32_t AddTextStyleToDocument(engine::Document &document, const engine::TextStyle &style);
// The height of "Gg" in the figure's style and height; its own text is put back.
double MeasureTextHeight(engine::TextFigure &figure);
