// Life cycle of the helper library: its state object and the start-up routines.
#include "platform/helper/helperstate.h"

#include "platform/helper/klvdll.h"

// The Custom slot starts at 8.5 x 11 inches and keeps PaperInfo's default half-inch margins.
PaperInfo HelperLibraryState::defaultCustomPaper()
{
    PaperInfo paper;
    paper.Name = QStringLiteral("Custom");
    paper.Width = 8.5;
    paper.Height = 11;
    return paper;
}

HelperLibraryState &helperLibraryState()
{
    // A function-local static is built on first use, so the state exists before INITIALIZEDLL; the
    // generator starts with the default seed until RANDOMIZEDLLGENERATOR runs.
    static HelperLibraryState state{HelperLibraryState::defaultCustomPaper(), {}, {}, {}};
    return state;
}

int32_t INITIALIZEDLL()
{
    HelperLibraryState &state = helperLibraryState();
    // Only the paper slot and the text set are reset; held keys and the generator keep their
    // state.
    state.CustomPaper = HelperLibraryState::defaultCustomPaper();
    state.TempStrings.clear();
    return 0;
}

int32_t RANDOMIZEDLLGENERATOR()
{
    std::random_device device;
    helperLibraryState().RandomGenerator.seed(device());
    return 0;
}
