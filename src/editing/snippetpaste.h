// Pasting a snippet drawing onto the current page: the paste machinery, with floor-plan
// items kept in their own categories and circuits, hidden targets turned on without asking
// and the figures centred in the view.
#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
class Document;
}

using IdNamePairs = std::vector<std::pair<int32_t, QString>>;
// Appends a pair and returns its index.
int32_t AppendIdNamePair(IdNamePairs &pairs, int32_t id, const QString &name);
// The index of the first pair with the id and the name (upper case compared), or -1.
int32_t FindIdNamePair(const IdNamePairs &pairs, int32_t id, const QString &name);

void PasteSnippetItems(engine::Document &snippet, engine::Document &target, int32_t mainCategory,
                       int32_t subCategory);
