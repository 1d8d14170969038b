// Selection sets, draw order and the undo history, as opening and resetting a project use them.
#pragma once

#include <QString>
#include <cstdint>

namespace engine {
class Document;
class Figure;
} // namespace engine

void ResetUndoHistory();
void AddObjectToSelectionSet(engine::Figure *figure, const QString &selectionName);
void ChangeDrawOrder(engine::Document &document, int32_t mode, const QString &selectionName);
