// The cells of the shown main library keypad.
#include "libraries/mainlibrarysymbols.h"

std::vector<LibrarySymbolCell> &MainLibrarySymbols()
{
    static std::vector<LibrarySymbolCell> cells(1);
    return cells;
}

void InitializeMainLibrarySymbols()
{
    MainLibrarySymbols().assign(1, LibrarySymbolCell());
}
