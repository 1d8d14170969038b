// Building the symbol libraries from the symbol drawings. Waits for its subsystem
// (docs/pending.md).
#include "libraries/librarybuild.h"

ErrorResult BuildSymbolLibraries()
{
    return ErrorResult::badInput(
        QStringLiteral("Building the symbol libraries is not available yet."));
}
