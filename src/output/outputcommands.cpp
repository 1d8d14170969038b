// The export page selection window: a placeholder until export exists (the print dialog lives
// in frmprinterpageselection.cpp).
#include "output/outputcommands.h"

void RunExportPageSelection(int32_t, const QString &, int32_t) {}
