// Dynamic symbol sizes: the block of a dynamic symbol built at a chosen size by the resize
// rules of its parts, its name, and the file that remembers the last size chosen per kind.
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <cstdint>

namespace engine {
class Block;
class Document;
} // namespace engine

// name + "(" + first + "x" + second + ")" when both sizes are above 0, each in its shortest
// plain decimal form; then every "." of the whole name becomes "_".
QString SizedSymbolBlockName(const QString &name, double first, double second);

// Empties `scratch` and makes in it a block named SizedSymbolBlockName(block's name, first,
// second) ("_temp_cursor_symbol" keeps its name): every part of `block` resized by its rules
// against the reference rectangle of width `second` and height `first` at (0, 0), with pen
// colour 256, less construction parts (url field 1 below 0). Parts of kinds the rules do not
// know are kept as drawn. The caller copies the block into its own document. Null when the
// block has no name.
engine::Block *BuildResizedSymbolBlock(engine::Document &scratch, const engine::Block &block,
                                       double first, double second);

// The size file: 64-byte little-endian records addressed from 1, no header. A record holds
// 1.0 (single), the sub category, item type and sub item type (longs), 8 zero bytes, the
// first and second size (doubles) and 24 zero bytes.
constexpr int32_t SymbolSizeRecordBytes = 64;

// Number of the first record of the kind (a sub item type 0 matches any); 0 when none; -1
// when the file holds no whole record, cannot be opened or read.
int32_t FindSymbolSizeRecord(const QString &path, int32_t sub, int32_t itemType,
                             int32_t subItemType);
// 0 with the sizes of record n; -1 (sizes 0) when n is out of range, the read is short, or the
// sizes are negative or not finite (nothing remembered).
int32_t ReadSymbolSizeRecord(const QString &path, int32_t n, double &first, double &second);
// Writes record n (0 or less: appended after the last whole record; n comes back as the
// number written). The file is rewritten whole through a temporary file. The record number,
// or -1 when the file cannot be read or written; `why`, when given, then gets the system's reason.
int32_t WriteSymbolSizeRecord(const QString &path, int32_t &n, int32_t sub, int32_t itemType,
                              int32_t subItemType, double first, double second,
                              ErrorResult *why = nullptr);
