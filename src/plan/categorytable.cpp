// The table of symbol categories. Waits for its subsystem (docs/pending.md).
#include "plan/categorytable.h"

void InitializeCategoryTable() {}
