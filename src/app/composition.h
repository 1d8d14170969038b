// The composition root: fills the slots through which the lower layers reach the higher ones
// (start-up's steps, the project's life cycle), before Main runs.
#pragma once

// Fills every slot with the program's routines. Safe to call more than once.
void InstallProgramHooks();
