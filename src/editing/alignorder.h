// Aligning the figures of the working selection to one edge, and bringing figures to the front
// of the drawing or sending them to the back.
#pragma once

#include <cstdint>

namespace engine {
class Document;
}

// The figures of the whole drawing, leaving out the paper and property layers and counting
// each text box once.
int32_t CountDistinctItems(engine::Document &document);
// Edge 0 left, 1 right, 2 top, 3 bottom: the selection's figures move so that their boxes
// share the outermost edge; one undo step, none when they already share it.
void AlignSelection(int32_t edge);
