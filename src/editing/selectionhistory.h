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

void ChangeDrawOrder(engine::Document &document, int32_t mode, const QString &selectionName);
