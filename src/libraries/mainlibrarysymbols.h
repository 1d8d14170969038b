// The cells of the shown main library keypad (`MainLibrarySymbols`), counted from 1; entry 0
// holds no cell. The keypad load that fills them follows with the library panels.
#pragma once

#include <cstdint>
#include <vector>

struct LibrarySymbolCell
{
    int32_t ItemType = 0; // item type of the sub library the cell stands for
    int32_t Position = 0; // display position from 1; 0 = not shown
    double InsertX = 0.0;
    double InsertY = 0.0;
    double CaptionX = 0.0;
    double CaptionY = 0.0;
};

std::vector<LibrarySymbolCell> &MainLibrarySymbols();
// One empty cell: the keypad's start-up state.
void InitializeMainLibrarySymbols();
