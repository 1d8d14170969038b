// Dynamic symbol sizes: the block of a dynamic symbol built at a chosen size. For now the
// block holds the symbol's parts as drawn (the resize rules follow with symbol placement);
// the shipped dynamic symbols are drawn at their default size, so their pictures hold.
#pragma once

#include <QString>

namespace engine {
class Block;
class Document;
} // namespace engine

// name + "(" + first + "x" + second + ")" when both sizes are above 0, each in its shortest
// plain decimal form; then every "." of the whole name becomes "_".
QString SizedSymbolBlockName(const QString &name, double first, double second);

// Empties `scratch` and makes in it a block named SizedSymbolBlockName(block's name, first,
// second) ("_temp_cursor_symbol" keeps its name) holding the parts of `block` on layer "0",
// less construction parts (url field 1 below 0), with pen colour 256. The caller copies it into
// its own document. Null when the block has no name.
engine::Block *BuildResizedSymbolBlock(engine::Document &scratch, const engine::Block &block,
                                       double first, double second);
