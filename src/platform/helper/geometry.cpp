// Rectangle tests and angle arithmetic of the helper library.
#include "platform/helper/klvdll.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// value within [0, turn); a result that rounds up to a whole turn becomes 0.
double withinOneTurn(double value, double turn)
{
    if (!std::isfinite(value))
        return 0;
    double result = std::fmod(value, turn);
    if (result < 0)
        result += turn;
    if (result >= turn)
        result = 0;
    return result;
}

} // namespace

void SETRECTLOWERLEFTJUSTIFIED(double &x1, double &y1, double &x2, double &y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
}

int32_t ISPOINTINRECTDOUBLE(double x, double y, double x1, double y1, double x2, double y2,
                            double tolerance)
{
    SETRECTLOWERLEFTJUSTIFIED(x1, y1, x2, y2);
    const double t = std::isfinite(tolerance) ? std::abs(tolerance) : 0;
    return x >= x1 - t && x <= x2 + t && y >= y1 - t && y <= y2 + t ? 1 : 0;
}

double ROTATERADIANSVALUE(double angle, double delta)
{
    return withinOneTurn(angle + delta, 2 * std::numbers::pi);
}

double ROTATEDEGREESVALUE(double angle, double delta)
{
    return withinOneTurn(angle + delta, 360.0);
}

double ROTATETONEXTDEGREEVALUE(double degrees, double step)
{
    const double start = withinOneTurn(degrees, 360.0);
    if (!std::isfinite(step) || step == 0)
        return start;
    const double size = std::abs(step);
    // Angles within a hair of a grid line count as on it, so 44.9999999 + 45 gives 90.
    const double epsilon = 1e-7;
    const double position = start / size;
    double next;
    if (step > 0)
        next = (std::floor(position + epsilon) + 1) * size;
    else
        next = (std::ceil(position - epsilon) - 1) * size;
    return withinOneTurn(next, 360.0);
}

double ADDANGLEOFFSET(double angle, double offset)
{
    return withinOneTurn(angle + offset, 360.0);
}

double GETOFFSETFROMANGLES(double from, double to, int32_t, int32_t)
{
    return to - from;
}
