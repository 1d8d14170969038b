// The composition root: fills the slots through which the lower layers reach the higher ones
// (start-up's steps, the project's life cycle, the canvas's input, ...), before Main runs.
#pragma once

#include <vector>

// Empties every slot table that the composition fills.
void ResetProgramHooks();

// One part of the composition: it fills its own slots, never one another part fills, and
// never wraps what a slot held before.
struct HookInstaller
{
    const char *Name;
    void (*Install)();
};
// The parts, in the order InstallProgramHooks runs them.
const std::vector<HookInstaller> &ProgramHookInstallers();

// Empties every slot table, then lets each part fill its slots: installing twice gives the
// same program as installing once.
void InstallProgramHooks();
