// The hatch pattern table (our own line-family definitions) and the segment generator.
#include "platform/engine/hatchpatterns.h"

#include <QHash>
#include <cmath>

namespace engine {

namespace {

// name | families separated by ';', each "angle x0 y0 shift spacing [dash ...]" in
// pattern units (a pattern unit is HatchUnit drawing units at scale 1).
struct PatternSource
{
    // Pattern name as written in the table; lookups compare it after key() has trimmed and
    // upper-cased it.
    const char *name;
    // Families separated by ';'. A row with fewer than five numbers is skipped when parsed, and
    // any numbers after the fifth are its dashes.
    const char *families;
};

// Parsed once by PatternTable. The order here is the order HatchPatternNames returns. Example: "45
// 0 0 0 .125" is one continuous family at 45 degrees from (0,0) with spacing .125, which is 1
// drawing unit at scale 1.
constexpr PatternSource Sources[] = {
    {"ANSI31", "45 0 0 0 .125"},
    {"ANSI32", "45 0 0 0 .375; 45 .176777 0 0 .375"},
    {"ANSI33", "45 0 0 0 .25; 45 .176777 0 0 .25 .125 -.0625"},
    {"ANSI34", "45 0 0 0 .75; 45 .176777 0 0 .75; 45 .353553 0 0 .75; 45 .53033 0 0 .75"},
    {"ANSI35", "45 0 0 0 .25; 45 .176777 0 0 .25 .3125 -.0625 0 -.0625"},
    {"ANSI36", "45 0 0 .28125 .125 .3125 -.0625 0 -.0625"},
    {"ANSI37", "45 0 0 0 .125; 135 0 0 0 .125"},
    {"ANSI38", "45 0 0 0 .125; 135 0 0 .25 .125 .3125 -.1875"},
    {"AR-B816", "0 0 0 0 8; 90 0 0 8 8 8 -8"},
    {"AR-B816C", "0 0 0 8 8 15.625 -.375; 0 -8 .375 8 8 15.625 -.375; "
                 "90 0 0 8 8 -8.375 7.625; 90 -.375 0 8 8 -8.375 7.625"},
    {"AR-B88", "0 0 0 0 8; 90 0 0 8 4 8 -8"},
    {"AR-BRELM", "0 0 0 0 5.333 7.75 -.25; 0 0 2.25 0 5.333 7.75 -.25; "
                 "0 3.875 2.667 0 5.333 7.75 -.25; 0 3.875 4.917 0 5.333 7.75 -.25; "
                 "90 0 0 0 8 2.25 -3.083; 90 -.25 0 0 8 2.25 -3.083; "
                 "90 3.875 2.667 0 8 2.25 -3.083; 90 3.625 2.667 0 8 2.25 -3.083"},
    {"AR-BRSTD", "0 0 0 0 2.667; 90 0 0 2.667 4 2.667 -2.667"},
    {"AR-CONC", "50 0 0 4.12 -4.12 .75 -8.25; 355 0 0 -2.1 2.5 .6 -6.6; "
                "100.45 .59 -.05 5 4 .64 -7; 46.2 0 2 4.5 -4.5 .56 -6.5; "
                "96.7 .5 1.96 4.1 3.3 .48 -5.8; 351.2 0 2 2.6 2.8 .42 -4.5"},
    {"AR-HBONE", "45 0 0 4 4 12 -4; 135 2.828 2.828 4 -4 12 -4"},
    {"AR-PARQ1", "90 0 0 12 12 12 -12; 90 2 0 12 12 12 -12; 90 4 0 12 12 12 -12; "
                 "90 6 0 12 12 12 -12; 90 8 0 12 12 12 -12; 90 10 0 12 12 12 -12; "
                 "0 0 12 12 -12 12 -12; 0 0 14 12 -12 12 -12; 0 0 16 12 -12 12 -12; "
                 "0 0 18 12 -12 12 -12; 0 0 20 12 -12 12 -12; 0 0 22 12 -12 12 -12"},
    {"AR-RROOF", "0 0 0 2.2 1 15 -2 5 -1; 0 1.33 .5 -1 1.33 3 -.33 6 -.75; "
                 "0 .5 .85 5.2 .67 8 -1.4 4 -1"},
    {"AR-RSHKE", "0 0 0 25.5 12 6 -5 7 -3 9 -4; 0 6 .5 25.5 12 5 -19; "
                 "0 14 .75 25.5 12 3 -31; 90 0 0 12 8.5 6 -18; 90 6 0 12 8.5 5.5 -18.5; "
                 "90 11 0 12 8.5 5.25 -18.75; 90 14 0 12 8.5 5.75 -18.25; 90 18 0 12 8.5 6 -18"},
    {"AR-SAND", "37.5 0 0 1.28 1.28 0 -1.52 0 -1.7 0 -1.6; 7.5 0 0 2.1 2.1 0 -.9 0 -2.2; "
                "-32.5 -2.3 -2 1.6 1.6 0 -2 0 -1.6 0 -1.1; -42.5 -1.5 -2.3 1.9 1.9 0 -1.9 0 -2.3"},
    {"BOX",
     "90 0 0 0 1; 90 .25 0 0 1; 0 0 0 0 1 -.25 .25; 0 0 .25 0 1 -.25 .25; "
     "0 0 .5 0 1 .25 -.75; 0 0 .75 0 1 .25 -.75; 90 .5 0 0 1 .25 -.75; 90 .75 0 0 1 .25 -.75"},
    {"BRASS", "0 0 0 0 .25; 0 0 .125 0 .25 .125 -.0625"},
    {"BRICK", "0 0 0 0 .25; 90 0 0 0 .5 .25 -.25; 90 .25 0 0 .5 -.25 .25"},
    {"BRSTONE",
     "0 0 0 0 .33; 90 .9 0 .33 .5 .33 -.33; 90 .8 0 .33 .5 .33 -.33; "
     "0 .9 .055 .5 .33 -.9 .1 -.9; 0 .9 .11 .5 .33 -.9 .1 -.9; "
     "0 .9 .165 .5 .33 -.9 .1 -.9; 0 .9 .22 .5 .33 -.9 .1 -.9; 0 .9 .275 .5 .33 -.9 .1 -.9"},
    {"CLAY", "0 0 0 0 .1875; 0 0 .03125 0 .1875; 0 0 .0625 0 .1875; 0 0 .125 0 .1875 .1875 -.125"},
    {"CORK",
     "0 0 0 0 .125; 135 .0625 -.0625 0 .353553 .176777 -.176777; "
     "135 .09375 -.0625 0 .353553 .176777 -.176777; 135 .125 -.0625 0 .353553 .176777 -.176777"},
    {"CROSS", "0 0 0 .25 .25 .125 -.375; 90 .0625 -.0625 .25 .25 .125 -.375"},
    {"DASH", "0 0 0 .125 .125 .125 -.125"},
    {"DOLMIT", "0 0 0 0 .25; 45 0 0 .25 .25 .353553 -.707107"},
    {"DOTS", "0 0 0 .03125 .0625 0 -.0625"},
    {"EARTH", "0 0 0 .25 .25 .25 -.25; 0 0 .09375 .25 .25 .25 -.25; 0 0 .1875 .25 .25 .25 -.25; "
              "90 .03125 .21875 .25 .25 .25 -.25; 90 .125 .21875 .25 .25 .25 -.25; "
              "90 .21875 .21875 .25 .25 .25 -.25"},
    {"ESCHER", "60 0 0 -.6 1.039230 1.1 -.1; 180 0 0 -.6 1.039230 1.1 -.1; "
               "300 0 0 .6 1.039230 1.1 -.1; 60 .1 0 -.6 1.039230 .2 -1; "
               "300 .1 0 .6 1.039230 .2 -1; 180 .55 .173205 -.6 1.039230 .2 -1"},
    {"FLEX", "0 0 0 0 .25 .25 -.25; 45 .25 0 .176777 .176777 .0625 -.228553 .0625 -.353553"},
    {"GRASS", "90 0 0 .707107 .707107 .1875 -1.226 ; 45 0 0 0 1 .1875 -.8125; "
              "135 0 0 0 1 .1875 -.8125"},
    {"GRATE", "0 0 0 0 .03125; 90 0 0 0 .125"},
    {"HEX",
     "0 0 0 0 .216506 .125 -.25; 120 0 0 0 .216506 .125 -.25; 60 .125 0 0 .216506 .125 -.25"},
    {"HONEY", "0 0 0 .1875 .108253 .125 -.25; 120 0 0 .1875 .108253 .125 -.25; "
              "60 0 0 .1875 .108253 -.25 .125"},
    {"HOUND", "0 0 0 .25 .0625 1 -.5; 90 0 0 -.25 .0625 1 -.5"},
    {"INSUL", "0 0 0 0 .375; 0 0 .125 0 .375 .125 -.125; 0 0 .25 0 .375 .125 -.125"},
    {"LINE", "0 0 0 0 .125"},
    {"MUDST", "0 0 0 .5 .25 .25 -.25 0 -.25 0 -.25"},
    {"NET", "0 0 0 0 .125; 90 0 0 0 .125"},
    {"NET3", "0 0 0 0 .125; 60 0 0 0 .125; 120 0 0 0 .125"},
    {"PLAST", "0 0 0 0 .25; 0 0 .03125 0 .25; 0 0 .0625 0 .25"},
    {"PLASTI", "0 0 0 0 .25; 0 0 .03125 0 .25; 0 0 .0625 0 .25; 0 0 .15625 0 .25"},
    {"SACNCR", "45 0 0 0 .09375; 45 .066291 0 0 .09375 0 -.09375"},
    {"SQUARE", "0 0 0 0 .125 .125 -.125; 90 0 0 0 .125 .125 -.125"},
    {"STARS", "0 0 0 0 .216506 .125 -.125; 60 0 0 0 .216506 .125 -.125; "
              "120 .0625 .108253 0 .216506 .125 -.125"},
    {"STEEL", "45 0 0 0 .125; 45 0 .0625 0 .125"},
    {"SWAMP", "0 0 0 .5 .866025 .125 -.875; 90 .0625 0 .866025 .5 .0625 -1.669; "
              "90 .078125 0 .866025 .5 .05 -1.68; 90 .046875 0 .866025 .5 .05 -1.68; "
              "60 .09375 0 .5 .866025 .04 -.96; 120 .03125 0 .5 .866025 .04 -.96"},
    {"TRANS", "0 0 0 0 .25; 0 0 .125 0 .25 .125 -.125"},
    {"TRIANG", "60 0 0 .1875 .324760 .1875 -.1875; 120 0 0 .375 0 .1875 -.1875; "
               "0 -.09375 .162380 .1875 .324760 .1875 -.1875"},
    {"ZIGZAG", "0 0 0 .125 .125 .125 -.125; 90 .125 0 .125 .125 .125 -.125"},
    {"ANGLE", "0 0 0 0 .275 .2 -.075; 90 0 0 0 .275 .2 -.075"},
};

// The lookup form of a name, so "  ansi31 " and "ANSI31" find the same pattern.
QString key(const QString &name)
{
    return name.trimmed().toUpper();
}

// The parsed patterns, with byName mapping each key() to an index into patterns.
struct PatternTable
{
    std::vector<HatchPattern> patterns;
    QHash<QString, int> byName;

    PatternTable()
    {
        // Each source becomes one HatchPattern, even if none of its rows parse; such a pattern has
        // no families and yields no segments.
        for (const PatternSource &source : Sources) {
            HatchPattern pattern;
            pattern.name = QString::fromLatin1(source.name);
            const QStringList rows = QString::fromLatin1(source.families).split(u';');
            for (const QString &row : rows) {
                const QStringList v = row.simplified().split(u' ', Qt::SkipEmptyParts);
                if (v.size() < 5)
                    continue;
                HatchLineFamily family;
                family.angleDegrees = v[0].toDouble();
                family.origin = QPointF(v[1].toDouble(), v[2].toDouble());
                family.shift = v[3].toDouble();
                family.spacing = v[4].toDouble();
                for (qsizetype i = 5; i < v.size(); ++i)
                    family.dashes.push_back(v[i].toDouble());
                pattern.families.push_back(std::move(family));
            }
            // The index is taken before push_back, so it points at the entry about to be added. A
            // repeated name would map to the later entry.
            byName.insert(key(pattern.name), int(patterns.size()));
            patterns.push_back(std::move(pattern));
        }
    }
};

// Built on the first call and kept for the program's life. The local static's initialisation runs
// once, even with concurrent first calls.
const PatternTable &table()
{
    static const PatternTable t;
    return t;
}

} // namespace

const HatchPattern *FindHatchPattern(const QString &name)
{
    const auto &t = table();
    const auto it = t.byName.find(key(name));
    return it == t.byName.end() ? nullptr : &t.patterns[size_t(it.value())];
}

bool IsSolidHatchName(const QString &name)
{
    return key(name) == QLatin1String("SOLID");
}

QStringList HatchPatternNames()
{
    QStringList names;
    for (const auto &p : table().patterns)
        names << p.name;
    return names;
}

// Zero spacings are skipped so that a degenerate family does not become the minimum. Example:
// ANSI31 at scale 2 gives .125 * 2 * 8 = 2 drawing units.
double HatchMinimumSpacing(const HatchPattern &pattern, double scale)
{
    double least = 0;
    for (const auto &f : pattern.families) {
        const double s = std::abs(f.spacing) * scale * HatchUnit;
        if (s > 0 && (least == 0 || s < least))
            least = s;
    }
    return least;
}

std::vector<QLineF> HatchSegments(const HatchPattern &pattern, const QRectF &area, double scale,
                                  double angle, int maxSegments, bool *truncated)
{
    std::vector<QLineF> out;
    if (truncated)
        *truncated = false;
    // Written as !(scale > 0) so a NaN scale is refused as well as zero and negatives.
    if (!(scale > 0) || !area.isValid() || !std::isfinite(scale))
        return out;
    const double unit = scale * HatchUnit;
    const QPointF corners[4] = {area.topLeft(), area.topRight(), area.bottomRight(),
                                area.bottomLeft()};
    // cos and sin of the pattern angle, used to turn each family's origin about the drawing
    // origin.
    const double ca = std::cos(angle), sa = std::sin(angle);
    for (const auto &family : pattern.families) {
        // The family's own angle in degrees plus the pattern's turn in radians.
        const double a = family.angleDegrees * M_PI / 180.0 + angle;
        const QPointF d(std::cos(a), std::sin(a));
        // n is d turned a quarter turn; lines are stepped along n and drawn along d.
        QPointF n(-d.y(), d.x());
        const QPointF origin((family.origin.x() * ca - family.origin.y() * sa) * unit,
                             (family.origin.x() * sa + family.origin.y() * ca) * unit);
        double spacing = family.spacing * unit;
        double shift = family.shift * unit;
        // A zero spacing would divide by zero in k0/k1, so that family is left out.
        if (std::abs(spacing) < 1e-12)
            continue;
        if (spacing < 0) { // step the other way round so that k grows with n
            spacing = -spacing;
            shift = -shift;
        }
        // Moving from line k to line k+1 is one spacing across plus one shift along the line.
        const QPointF step = d * shift + n * spacing;
        // Projecting the four corners of the area onto n gives the band of offsets the area spans
        // across the lines; projecting them onto d gives the span along them.
        double nMin = 1e300, nMax = -1e300, tMin = 1e300, tMax = -1e300;
        for (const QPointF &c : corners) {
            const double pn = QPointF::dotProduct(c - origin, n);
            const double pt = QPointF::dotProduct(c - origin, d);
            nMin = std::min(nMin, pn);
            nMax = std::max(nMax, pn);
            tMin = std::min(tMin, pt);
            tMax = std::max(tMax, pt);
        }
        // k0..k1 are the lines whose offset falls inside the band. Example: ANSI31 at scale 1,
        // angle 0, area (0,0) to (10,10): the corners project onto n at 0, -7.07, 0 and 7.07, so
        // k0 = -7 and k1 = 7, giving 15 lines.
        const double k0 = std::ceil(nMin / spacing), k1 = std::floor(nMax / spacing);
        // Refused before any segment of this family is made, so a tiny spacing over a large area
        // does not build a huge vector.
        if (k1 - k0 > double(maxSegments)) {
            if (truncated)
                *truncated = true;
            return out;
        }
        std::vector<double> dashes;
        double period = 0;
        // The period is the sum of the absolute dash lengths, gaps included. An empty dash list
        // leaves it 0, which selects a continuous line.
        for (double dash : family.dashes) {
            dashes.push_back(dash * unit);
            period += std::abs(dash * unit);
        }
        for (double k = k0; k <= k1; ++k) {
            const QPointF base = origin + step * k;
            // The base's offset along d, equal to shift * k. from and to are measured from the
            // base so that every line covers the area's full tMin..tMax span.
            const double along = QPointF::dotProduct(base - origin, d);
            const double from = tMin - along, to = tMax - along;
            if (period <= 0) {
                out.emplace_back(base + d * from, base + d * to);
            } else {
                // Estimated dash count for this line, checked before the loop so that a short
                // period over a long line cannot run away.
                if ((to - from) / period * double(dashes.size()) > maxSegments) {
                    if (truncated)
                        *truncated = true;
                    return out;
                }
                // t starts at a whole number of periods from the base, so dash phase is tied to
                // each line's base point, not to the area's edge.
                double t = std::floor(from / period) * period;
                while (t < to) {
                    for (double dash : dashes) {
                        const double len = std::abs(dash);
                        // A dash is kept when it overlaps from..to; it is not cut there, so a
                        // piece may reach past the area. Negative entries are gaps and only
                        // advance t.
                        if (dash >= 0 && t + len >= from && t <= to) {
                            // A dot is drawn as a very short dash.
                            const double e = dash == 0 ? period * 1e-3 : len;
                            out.emplace_back(base + d * t, base + d * (t + e));
                        }
                        t += len;
                    }
                }
            }
            // Checked after each line across all families, so the result may exceed maxSegments by
            // up to one line's segments when it stops.
            if (int(out.size()) > maxSegments) {
                if (truncated)
                    *truncated = true;
                return out;
            }
        }
    }
    return out;
}

} // namespace engine
