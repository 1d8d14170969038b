// Text boxes in named selections: counting a text box once, selecting and releasing all of
// its parts together, and finding a part's primary text.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace engine {
class Document;
class Figure;
} // namespace engine

// Items of the named selection, each text box counted once; 0 when there is no such selection.
int32_t CountSelectionItems(engine::Document &document, const QString &selectionName);
// Adds every part of the primary's text box to the named selection (background, frame,
// primary, line texts); returns how many figures it gained (0 for a blank or missing name).
int32_t HighlightSelectionTextBoxes(const QString &selectionName, engine::Figure *primary,
                                    bool showGrips);
// Gives the figures of a named selection of the canvas their resting display and empties it;
// returns how many it held (0 when there is no such selection).
int32_t RefreshSelectionTextBoxes(const QString &selectionName, bool redraw);
// Replaces a part (code 2, 3 or 4) by its primary: by id (url field 8 of the primary equal to
// the part's field 2) or by handle. A primary or a figure that is no part stays; a part
// whose primary is gone becomes null.
void ResolveTextBoxPrimary(engine::Document &document, engine::Figure *&figure, bool byId);
// The first figure of part `code` whose id field (8 for a primary, else 2) equals `id`.
engine::Figure *FindTextBoxPartById(engine::Document &document, int32_t code, const QString &id);

// Curves a wire from its control points (the wires fill it; empty leaves the wire straight).
std::function<void(engine::Figure *, double)> &BuildCurvedWireSlot();
