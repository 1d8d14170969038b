// The export and print page selection windows: placeholders until printing and export exist.
#include "output/outputcommands.h"

void RunExportPageSelection(int32_t, const QString &, int32_t) {}
void RunPrinterPageSelection(int32_t) {}
