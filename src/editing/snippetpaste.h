// Pasting a snippet drawing onto the current page: the paste machinery, with floor-plan
// items kept in their own categories and circuits, hidden targets turned on without asking
// and the figures centred in the view.
#pragma once

#include "platform/errorresult.h"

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

// The longest circuit name a snippet may bring (as the new-circuit dialog allows).
constexpr int32_t MaxSnippetCircuitNameLength = 50;
// A circuit name a snippet may create: not blank, not too long, none of the characters a circuit
// name refuses (record separators among them) and no control characters.
bool IsValidSnippetCircuitName(const QString &name);

// Adds the figures of a snippet drawing to `target` for the tree's (main category, sub
// category): page-category figures, or any snippet pasted outside floor plans, go to that
// category; floor-plan items keep their own category and circuit (missing circuits are
// created within the limit, invalid circuit names refuse the whole snippet), and only onto
// category layers. Hidden targets are turned on and reported afterwards; pictures come
// along; the figures are rescaled, centred in the view and selected as one "Paste" step.
// A refusal shows its own message and returns a failure with an empty text.
ErrorResult PasteSnippetItems(engine::Document &snippet, engine::Document &target,
                              int32_t mainCategory, int32_t subCategory);
