// Text boxes: keeping a project's figures and text boxes whole.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace engine {
class Document;
}

// The clean-up after opening: deletes figures whose Label is blank or misses one of fields
// 1 to 3, and lines of text boxes whose primary is gone or does not list them; returns how
// many; the handle and Label of each deleted figure go into `removed`.
int32_t CleanProjectFigures(engine::Document &document, QStringList *removed = nullptr);
