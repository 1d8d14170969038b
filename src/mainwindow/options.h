// The Options menu: the measurement settings of the open project and the program-wide options
// of wall handling, circuit ID text, tool tips and start-up, with their check marks.
#pragma once

#include <cstdint>

// Sets the check marks (and the partial-inch entries' enabled state) from the values.
void SetOptionsMenu();
// The check marks set once at start-up and by their commands (217 to 221, 235).
void SetProgramOptionChecks();
// The Options commands 192 to 235.
void ExecuteOptionsCommand(int32_t id);
