// Selection sets, draw order and the undo history, as opening and resetting a project use them.
#pragma once

#include "editing/selection.h"
#include "editing/undohistory.h"

#include <QString>
#include <cstdint>

namespace engine {
class Document;
class Figure;
} // namespace engine

// Brings the figures of a comma list of handles (empty: the working selection) to the front
// (mode 0) or sends them to the back (nonzero), keeping their order among themselves; the
// page layers stay behind. Not recorded in the undo history.
void ChangeDrawOrder(engine::Document &document, int32_t mode, const QString &handles);
