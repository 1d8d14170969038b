// The hatch pattern table and the slider-to-scale rule.
#include "canvas/hatchpatterns.h"

#include <QStringList>
#include <cmath>

namespace {

// A function-local static, so the table exists, empty, until BuildHatchPatternTable fills it.
HatchPatterns &Table()
{
    static HatchPatterns table;
    return table;
}

// Rounds to 14 decimal places.
double Round14(double v)
{
    return std::round(v * 1e14) / 1e14;
}

} // namespace

const HatchPatterns &HatchPatternTable()
{
    return Table();
}

void BuildHatchPatternTable()
{
    struct Group
    {
        const char *names;
        int32_t position;
        double minimum, maximum;
    };
    // Patterns in row order from row 2; a group shares its slider values.
    static const Group groups[] = {
        {"ANSI31 ANSI32 ANSI33 ANSI34 ANSI35 ANSI36 ANSI37 ANSI38", 10, 0.005, 0.2},
        {"AR-B816 AR-B816C", 10, 0.00005, 0.002},
        {"AR-B88", 3, 0.0002, 0.006},
        {"AR-BRELM", 5, 0.0005, 0.015},
        {"AR-BRSTD", 3, 0.0004, 0.02},
        {"AR-CONC", 10, 0.00005, 0.002},
        {"AR-PARQ1", 3, 0.0004, 0.01},
        {"AR-RROOF", 10, 0.002, 0.05},
        {"AR-RSHKE", 10, 0.00005, 0.002},
        {"AR-SAND", 10, 0.001, 0.025},
        {"BOX", 5, 0.004, 0.1},
        {"BRASS", 10, 0.005, 0.1},
        {"BRICK BRSTONE", 10, 0.004, 0.1},
        {"CLAY", 3, 0.009, 0.3},
        {"CORK CROSS DASH DOLMIT DOTS", 10, 0.004, 0.1},
        {"EARTH", 3, 0.009, 0.3},
        {"ESCHER", 3, 0.003, 0.08},
        {"FLEX", 10, 0.004, 0.1},
        {"GRASS", 3, 0.001, 0.08},
        {"GRATE HEX HONEY", 10, 0.004, 0.1},
        {"HOUND", 2, 0.02, 0.45},
        {"INSUL LINE MUDST NET NET3 PLAST PLASTI SACNCR SQUARE STARS STEEL", 10, 0.004, 0.1},
        {"SWAMP", 3, 0.002, 0.08},
        {"TRANS TRIANG ZIGZAG", 10, 0.004, 0.1},
        {"ANGLE", 10, 0.004, 0.1},
        {"AR-HBONE", 3, 0.0002, 0.01},
    };
    HatchPatterns &t = Table();
    t[0] = {QString(), QStringLiteral("None"), 10, 0, 0};
    t[1] = {QStringLiteral("Solid"), QStringLiteral("Solid"), 0, 0, 0};
    // The groups hold 53 names, which fill rows 2 to 54 exactly. The row++ writes are unchecked,
    // so the names must not outnumber the free rows.
    size_t row = 2;
    for (const Group &g : groups)
        for (const QString &name : QString::fromLatin1(g.names).split(QLatin1Char(' '))) {
            // ANGLE is the only pattern whose display name differs from its pattern name.
            const QString display = name == QLatin1String("ANGLE") ? QStringLiteral("Angle") : name;
            t[row++] = {name, display, g.position, g.minimum, g.maximum};
        }
}

int32_t FindHatchPatternIndex(const QString &patternName)
{
    const QString wanted = patternName.trimmed();
    const HatchPatterns &t = Table();
    for (size_t row = 0; row < t.size(); ++row)
        if (t[row].PatternName.compare(wanted, Qt::CaseInsensitive) == 0 &&
            !(row > 0 && t[row].PatternName.isEmpty()))
            return int32_t(row);
    return -1;
}

double HatchScaleForSlider(int32_t position, const QString &patternName)
{
    const int32_t row = FindHatchPatternIndex(patternName);
    if (row < 0)
        return 0;
    const HatchPatternEntry &e = Table()[size_t(row)];
    // A linear step of (max - min) / 99 per slider position, from the minimum at 1 to the maximum
    // at 100. For example, ANSI31 at position 10 gives 0.005 + 0.195 / 99 × 9 ≈ 0.022727. Rows 0
    // and 1 have both limits at 0, so they give 0.
    return e.MinimumScale + (e.MaximumScale - e.MinimumScale) / 99 * (position - 1);
}

double NormalizeRadians(double angle)
{
    constexpr double Turn = 6.28318530717958;
    if (!std::isfinite(angle))
        return 0;
    const double a = Round14(angle);
    const double m = std::abs(a);
    // The magnitude is reduced modulo one turn, and a negative angle is then mirrored to Turn - r.
    // For example, -1.5708 becomes 6.2832 - 1.5708 = 4.7124, and -Turn gives 0. Non-finite input
    // returns 0.
    const double r = m - Round14(std::floor(m / Turn) * Turn);
    const double result = a >= 0 ? r : (r > 0 ? Turn - r : r);
    return Round14(result);
}
