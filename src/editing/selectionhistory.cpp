// Draw-order changes of a selection: wait for the align and draw-order commands
// (docs/pending.md).
#include "editing/selectionhistory.h"

void ChangeDrawOrder(engine::Document &, int32_t, const QString &) {}
