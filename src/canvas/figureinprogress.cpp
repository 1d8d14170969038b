// Finishing the figure under way. The drawing tools register their finisher; until they exist
// there is never a figure in progress.
#include "canvas/figureinprogress.h"

namespace {

std::function<void()> &Finisher()
{
    static std::function<void()> finisher;
    return finisher;
}

} // namespace

void FinishFigureInProgress()
{
    if (Finisher())
        Finisher()();
}

void SetFigureInProgressFinisher(std::function<void()> finisher)
{
    Finisher() = std::move(finisher);
}
