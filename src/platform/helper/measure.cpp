// Lengths as display text and typed text back to inches: the measurement formatter, the
// measurement parser and the inch/millimetre conversions of the helper library.
#include "platform/helper/klvdll.h"

#include <QList>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr double MillimetersPerInch = 25.4;
// Above this many units a double no longer holds every whole number.
constexpr double LargestExactUnits = 9007199254740992.0; // 2^53

// ---- Formatting ---------------------------------------------------------------------------

// A length rounded to a resolution: Units / PerUnit of the shown unit. Fraction resolutions
// show as "w n/d", decimal ones as "w.ddd".
struct Rounded
{
    // Magnitude in steps of 1/PerUnit. It is never negative, because roundMagnitude rounds the
    // absolute value and the caller adds the sign.
    int64_t Units = 0;
    // A power of ten for decimal output, or a fraction denominator. roundMagnitude may leave it
    // coarser than the caller asked.
    int64_t PerUnit = 1;
    bool Fraction = false;
};

// Callers pass at most 10, so the result fits in int64; zero or negative decimals give 1.
int64_t powerOfTen(int decimals)
{
    int64_t p = 1;
    for (int i = 0; i < decimals; ++i)
        p *= 10;
    return p;
}

// Rounds |value| half to even to the resolution, coarsening it when the units would
// lose exactness; false when even whole units are out of reach.
bool roundMagnitude(double value, int64_t perUnit, bool fraction, Rounded &out)
{
    const double magnitude = std::abs(value);
    // Coarsens one step at a time, halving fraction denominators (64, 32, 16...) and dropping one
    // decimal digit otherwise. Example: 1e15 at perUnit 100 gives 1e17 units, then 1e16, then 1e15
    // at perUnit 1, which is below 2^53.
    while (perUnit > 1 && magnitude * double(perUnit) >= LargestExactUnits)
        perUnit = fraction ? perUnit / 2 : perUnit / 10;
    // Only reached when perUnit 1 is still too large, or when the magnitude is infinite.
    if (magnitude * double(perUnit) >= LargestExactUnits)
        return false;
    // nearbyint follows the floating-point rounding mode, which rounds halves to even by default:
    // 2.5 steps become 2.
    out.Units = int64_t(std::nearbyint(magnitude * double(perUnit)));
    out.PerUnit = perUnit;
    out.Fraction = fraction;
    return true;
}

// Text of units / perUnit: "6", "6 1/2", "1/2", "6.25".
QString numberText(int64_t units, int64_t perUnit, bool fraction)
{
    // Both values are non-negative here, so division and remainder split cleanly into the whole
    // and the rest.
    const int64_t whole = units / perUnit;
    const int64_t rest = units % perUnit;
    if (rest == 0)
        return QString::number(whole);
    if (fraction) {
        // Reduces the fraction: 13 units at perUnit 8 give whole 1 and rest 5, so "1 5/8"; 4 units
        // at perUnit 8 give "1/2".
        const int64_t g = std::gcd(rest, perUnit);
        const QString part = QString::number(rest / g) + u'/' + QString::number(perUnit / g);
        return whole == 0 ? part : QString::number(whole) + u' ' + part;
    }
    // Pads the rest to the decimal width (perUnit 1000 gives 3 digits), which relies on perUnit
    // being a power of ten here. Example: 6050 at perUnit 1000 gives "050", trailing zeros go, and
    // the text is "6.05".
    QString digits =
        QString::number(rest).rightJustified(QString::number(perUnit).size() - 1, u'0');
    while (digits.endsWith(u'0'))
        digits.chop(1);
    return QString::number(whole) + u'.' + digits;
}

// Whether a unit word takes its singular: exactly one, or a bare fraction below one.
bool singular(int64_t units, int64_t perUnit, bool fraction)
{
    // Zero takes the plural ("0 Feet"), and so does decimal 0.5 ("0.5 Inches"), while the fraction
    // 1/2 takes the singular ("1/2 Inch").
    return units == perUnit || (fraction && units > 0 && units < perUnit);
}

struct UnitWords
{
    const char16_t *Plural;
    const char16_t *Singular;
};

QString withUnit(int64_t units, int64_t perUnit, bool fraction, UnitWords unit)
{
    // Unit words carry their own leading blank, or none for marks such as "''", so they are
    // appended directly.
    return numberText(units, perUnit, fraction) +
           QString::fromUtf16(singular(units, perUnit, fraction) ? unit.Singular : unit.Plural);
}

// A length in one unit ("10.5 Feet", "126''").
QString single(const Rounded &r, UnitWords unit)
{
    return withUnit(r.Units, r.PerUnit, r.Fraction, unit);
}

// A length in a large and a small unit ("10 Feet 6 Inches", "10 M, 500 mm"); a part that is 0
// is left out, and 0 altogether shows as 0 of the large unit.
QString compound(const Rounded &r, int64_t smallPerLarge, UnitWords large, UnitWords small,
                 const char16_t *separator)
{
    // r counts steps of the small unit, so one large unit is smallPerLarge * PerUnit steps.
    // Example: 126.5 inches at 1/16 gives 2024 units and perLarge 192, which splits into 10 feet
    // and 104 units: "10 Feet 6 1/2 Inches".
    const int64_t perLarge = smallPerLarge * r.PerUnit;
    const int64_t largeCount = r.Units / perLarge;
    const int64_t smallUnits = r.Units % perLarge;
    if (largeCount == 0 && smallUnits == 0)
        return withUnit(0, 1, false, large);
    if (largeCount == 0)
        return withUnit(smallUnits, r.PerUnit, r.Fraction, small);
    // The large count is always whole, so it is written with perUnit 1 and takes the singular only
    // for exactly 1.
    const QString big = withUnit(largeCount, 1, false, large);
    if (smallUnits == 0)
        return big;
    return big + QString::fromUtf16(separator) + withUnit(smallUnits, r.PerUnit, r.Fraction, small);
}

// Smallest number of decimals of a unit (unitInches long) that shows 1/denominator inch.
int decimalsForFraction(int64_t denominator, double unitInches)
{
    // This is the number of 1/denominator-inch steps in one unit; the smallest 10^decimals at or
    // above it wins, capped at 10. Example: 1/16 inch needs 192 steps per foot, so 3 decimals; in
    // millimetres 16/25.4 is below 1, so 0 decimals.
    const double needed = double(denominator) * unitInches;
    int decimals = 0;
    // The 1e-9 slack keeps floating error from pushing an exact power of ten one decimal further.
    while (decimals < 10 && double(powerOfTen(decimals)) < needed - 1e-9)
        ++decimals;
    return decimals;
}

int64_t fractionDenominator(int32_t precision)
{
    // Denominators need not be powers of two. When roundMagnitude coarsens a value such as 12,
    // integer halving gives 12, 6, 3, 1.
    return std::clamp<int64_t>(precision, 1, 1024);
}

int clampDecimals(int32_t precision)
{
    return std::clamp(precision, 0, 8);
}

QString formatUs(int32_t format, bool fractionMode, double inches, int32_t precision, bool &ok)
{
    constexpr UnitWords Feet{u" Feet", u" Foot"}, Inches{u" Inches", u" Inch"};
    constexpr UnitWords FtDot{u" Ft.", u" Ft."}, InDot{u" In.", u" In."};
    constexpr UnitWords Ft{u" Ft", u" Ft"}, InW{u" In", u" In"};
    constexpr UnitWords FootMark{u"'", u"'"}, InchMark{u"''", u"''"}, Bare{u"", u""};

    Rounded r;
    // These formats show decimal feet, so the length is rounded in feet. In fraction mode the
    // fraction only chooses the decimals: precision 16 gives 3 decimals of a foot.
    const bool decimalFeet = format == 3 || format == 4 || format == 5 || format == 8;
    if (decimalFeet) {
        const int decimals = fractionMode ? decimalsForFraction(fractionDenominator(precision), 12)
                                          : clampDecimals(precision);
        ok = roundMagnitude(inches / 12, powerOfTen(decimals), false, r);
    } else if (fractionMode) {
        // Example: precision 8 turns 10.3 inches into 82.4 steps, rounded to 82, shown as "10
        // 1/4".
        ok = roundMagnitude(inches, fractionDenominator(precision), true, r);
    } else {
        ok = roundMagnitude(inches, powerOfTen(clampDecimals(precision)), false, r);
    }
    if (!ok)
        return {};
    // Formats 0-2, 6 and 7 split inch steps at 12 per foot; 3-5 and 8 show the feet rounded above;
    // 9-13 show inches.
    switch (format) {
    case 0:
        return compound(r, 12, Feet, Inches, u" ");
    case 1:
        return compound(r, 12, FtDot, InDot, u" ");
    case 2:
        return compound(r, 12, Ft, InW, u" ");
    case 3:
        return single(r, Feet);
    case 4:
        return single(r, FtDot);
    case 5:
        return single(r, Ft);
    case 6:
        return compound(r, 12, FootMark, InchMark, u" ");
    case 7:
        return compound(r, 12, FootMark, InchMark, u" - ");
    case 8:
        return single(r, FootMark);
    case 9:
        return single(r, Inches);
    case 10:
        return single(r, InDot);
    case 11:
        return single(r, InW);
    case 12:
        return single(r, InchMark);
    case 13:
        return single(r, Bare);
    default:
        // Rounding above already set ok to true, so it must be reset here or an unknown format
        // would pass as empty text.
        ok = false;
        return {};
    }
}

QString formatMetric(int32_t format, bool fractionMode, double inches, int32_t precision, bool &ok)
{
    constexpr UnitWords Meters{u" Meters", u" Meter"}, Millimeters{u" Millimeters", u" Millimeter"};
    constexpr UnitWords M{u" M", u" M"}, Mm{u" mm", u" mm"}, SmallM{u" m", u" m"};
    constexpr UnitWords Cm{u" cm", u" cm"}, Bare{u"", u""};

    // Fraction mode names a fraction of an inch; show the millimetre decimals that reach it.
    const int mmDecimals =
        fractionMode ? decimalsForFraction(fractionDenominator(precision), 1 / MillimetersPerInch)
                     : clampDecimals(precision);
    const double mm = inches * MillimetersPerInch;
    // Fraction mode adds the decimals that keep the millimetre resolution in a larger unit: 3 for
    // metres, 1 for centimetres, capped at 10. Otherwise precision is the decimal count of the
    // shown unit itself. Example: fraction precision 16 gives 0 mm decimals, so 3 for metres.
    auto decimalsFor = [&](int extraForUnit) {
        return fractionMode ? std::min(mmDecimals + extraForUnit, 10) : clampDecimals(precision);
    };
    Rounded r;
    switch (format) {
    case 0:
    case 1:
    case 4:
    case 5:
        // These formats round in millimetres, so the compound ones count millimetre steps at 1000
        // to the metre.
        ok = roundMagnitude(mm, powerOfTen(decimalsFor(0)), false, r);
        break;
    case 2:
    case 3:
    case 6:
        ok = roundMagnitude(mm / 1000, powerOfTen(decimalsFor(3)), false, r);
        break;
    case 7:
        ok = roundMagnitude(mm / 10, powerOfTen(decimalsFor(1)), false, r);
        break;
    default:
        // Unknown formats stop here, so the second switch's default is reached only by format 7,
        // centimetres.
        ok = false;
    }
    if (!ok)
        return {};
    switch (format) {
    case 0:
        return compound(r, 1000, Meters, Millimeters, u" ");
    case 1:
        return compound(r, 1000, M, Mm, u", ");
    case 2:
        return single(r, Meters);
    case 3:
        return single(r, M);
    case 4:
        return single(r, Mm);
    case 5:
        return single(r, Bare);
    case 6:
        return single(r, SmallM);
    default:
        return single(r, Cm);
    }
}

// ---- Parsing ------------------------------------------------------------------------------

enum class TokenKind { Number, Slash, Dash, Plus, Comma, Word, FootMark, InchMark, Other };

struct Token
{
    TokenKind Kind;
    QString Text;
    // Set only for Number tokens. Integer is true when the digits have no dot, which both halves
    // of a fraction require.
    double Value = 0;
    bool Integer = false;
};

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

QList<Token> tokenize(const QString &input)
{
    QList<Token> tokens;
    const QString text = input;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Whitespace produces no token, so "3 1/4" and "3 1 / 4" give the same tokens; later stages
    // see only token order.
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // A number may start with a dot (".5") and holds at most one dot, so "1.2.3" yields "1.2"
        // and then ".3".
        if (isAsciiDigit(c) || (c == u'.' && i + 1 < n && isAsciiDigit(text[i + 1]))) {
            qsizetype j = i;
            bool dot = false;
            while (j < n && (isAsciiDigit(text[j]) || (text[j] == u'.' && !dot))) {
                dot = dot || text[j] == u'.';
                ++j;
            }
            Token t{TokenKind::Number, text.mid(i, j - i)};
            t.Value = t.Text.toDouble(); // C locale, whatever the process locale is
            t.Integer = !dot;
            tokens.append(t);
            i = j;
            continue;
        }
        if (c.isLetter()) {
            qsizetype j = i;
            while (j < n && text[j].isLetter())
                ++j;
            // unitOfWord strips this dot again.
            if (j < n && text[j] == u'.')
                ++j; // "Ft.", "In."
            tokens.append({TokenKind::Word, text.mid(i, j - i)});
            i = j;
            continue;
        }
        const char16_t u = c.unicode();
        // A left single quote may start an inch-mark pair but is not accepted as the second mark.
        if (u == u'\'' || u == u'\u2032' || u == u'\u2019' || u == u'\u2018') {
            const bool twice = i + 1 < n && (text[i + 1] == u'\'' || text[i + 1] == u'\u2032' ||
                                             text[i + 1] == u'\u2019');
            tokens.append(twice ? Token{TokenKind::InchMark, QStringLiteral("\"")}
                                : Token{TokenKind::FootMark, QStringLiteral("'")});
            i += twice ? 2 : 1;
            continue;
        }
        if (u == u'"' || u == u'\u2033' || u == u'\u201C' || u == u'\u201D') {
            tokens.append({TokenKind::InchMark, QStringLiteral("\"")});
            ++i;
            continue;
        }
        TokenKind kind = TokenKind::Other;
        if (u == u'/')
            kind = TokenKind::Slash;
        else if (u == u'-' || u == u'\u2013' || u == u'\u2212')
            kind = TokenKind::Dash;
        else if (u == u'+')
            kind = TokenKind::Plus;
        else if (u == u',')
            kind = TokenKind::Comma;
        // Every dash form is stored as "-". Any other character becomes an Other token, which
        // parseMeasurement never accepts.
        tokens.append({kind, kind == TokenKind::Dash ? QStringLiteral("-") : QString(c)});
        ++i;
    }
    return tokens;
}

struct Unit
{
    double Inches; // length of one unit in inches
    bool Metric;
};

bool unitOfWord(const QString &word, Unit &unit)
{
    // Case and one trailing dot are ignored, so "FT.", "Ft" and "ft" are all feet. Any other word
    // must match a table entry exactly.
    QString w = word.toLower();
    if (w.endsWith(u'.'))
        w.chop(1);
    static const struct
    {
        const char *Word;
        Unit U;
    } table[] = {
        {"in", {1, false}},
        {"inch", {1, false}},
        {"inches", {1, false}},
        {"ft", {12, false}},
        {"foot", {12, false}},
        {"feet", {12, false}},
        {"yd", {36, false}},
        {"yds", {36, false}},
        {"yard", {36, false}},
        {"yards", {36, false}},
        {"mm", {1 / MillimetersPerInch, true}},
        {"millimeter", {1 / MillimetersPerInch, true}},
        {"millimeters", {1 / MillimetersPerInch, true}},
        {"millimetre", {1 / MillimetersPerInch, true}},
        {"millimetres", {1 / MillimetersPerInch, true}},
        {"cm", {10 / MillimetersPerInch, true}},
        {"centimeter", {10 / MillimetersPerInch, true}},
        {"centimeters", {10 / MillimetersPerInch, true}},
        {"centimetre", {10 / MillimetersPerInch, true}},
        {"centimetres", {10 / MillimetersPerInch, true}},
        {"m", {1000 / MillimetersPerInch, true}},
        {"meter", {1000 / MillimetersPerInch, true}},
        {"meters", {1000 / MillimetersPerInch, true}},
        {"metre", {1000 / MillimetersPerInch, true}},
        {"metres", {1000 / MillimetersPerInch, true}},
    };
    for (const auto &entry : table) {
        if (w == QLatin1String(entry.Word)) {
            unit = entry.U;
            return true;
        }
    }
    // parseMeasurement rejects the whole text when a word after a value is not a unit.
    return false;
}

// Reads a value at tokens[i]: "12", "12.5", "1/2", "3 1/4", "3-1/4". Advances i.
bool readValue(const QList<Token> &t, qsizetype &i, double &value)
{
    auto isFractionAt = [&](qsizetype k) {
        return k + 2 < t.size() && t[k].Kind == TokenKind::Number && t[k].Integer &&
               t[k + 1].Kind == TokenKind::Slash && t[k + 2].Kind == TokenKind::Number &&
               t[k + 2].Integer;
    };
    // A value must start with a number, so a leading slash, sign or word fails here.
    if (i >= t.size() || t[i].Kind != TokenKind::Number)
        return false;
    if (isFractionAt(i)) {
        // A zero denominator fails the whole value rather than producing infinity.
        if (t[i + 2].Value == 0)
            return false;
        value = t[i].Value / t[i + 2].Value;
        i += 3;
        return true;
    }
    value = t[i].Value;
    const bool integer = t[i].Integer;
    ++i;
    // Mixed number: a whole number followed by a fraction, with a blank or a dash between.
    if (integer) {
        qsizetype k = i;
        // The dash is taken only when a fraction follows it; otherwise k is dropped and i stays on
        // the dash.
        if (k < t.size() && t[k].Kind == TokenKind::Dash)
            ++k;
        if (isFractionAt(k)) {
            if (t[k + 2].Value == 0)
                return false;
            value += t[k].Value / t[k + 2].Value;
            i = k + 3;
        }
    }
    return true;
}

struct ParseResult
{
    bool Valid = false;
    double Inches = 0;
    // -1 while invalid; 1 when any part was metric, else 0.
    int32_t System = -1;
    int32_t Parts = 0;
};

ParseResult parseMeasurement(const QList<Token> &t, int32_t bareNumberSystem)
{
    ParseResult result;
    qsizetype i = 0;
    double sign = 1;
    // Only one sign is taken, and it applies to the total: "-10' 6''" is -126 inches. In "--5" the
    // second dash reaches readValue and fails.
    if (i < t.size() && (t[i].Kind == TokenKind::Dash || t[i].Kind == TokenKind::Plus)) {
        sign = t[i].Kind == TokenKind::Dash ? -1 : 1;
        ++i;
    }
    double total = 0;
    double lastUnitInches = 0; // 0 = no part yet
    bool metricSeen = false;
    int32_t parts = 0;
    bool bareSeen = false;
    while (i < t.size()) {
        if (parts > 0) {
            // Separators between parts: "10 M, 500 mm", "10' - 6''".
            while (i < t.size() && (t[i].Kind == TokenKind::Comma || t[i].Kind == TokenKind::Dash))
                ++i;
            if (i >= t.size())
                return result; // a trailing separator is no measurement
        }
        if (bareSeen)
            return result; // nothing may follow a bare number
        double value = 0;
        if (!readValue(t, i, value))
            return result;
        Unit unit{0, false};
        bool hasUnit = false;
        if (i < t.size()) {
            // A mark or unit word gives the part its unit; a word that is no unit fails. Any other
            // token leaves the part bare and stays for the next round, where bareSeen rejects it.
            if (t[i].Kind == TokenKind::FootMark) {
                unit = {12, false};
                hasUnit = true;
            } else if (t[i].Kind == TokenKind::InchMark) {
                unit = {1, false};
                hasUnit = true;
            } else if (t[i].Kind == TokenKind::Word) {
                if (!unitOfWord(t[i].Text, unit))
                    return result;
                hasUnit = true;
            }
            if (hasUnit)
                ++i;
        }
        if (!hasUnit) {
            bareSeen = true;
            // A bare first number is millimetres when bareNumberSystem is 1 and inches for any
            // other value.
            if (parts == 0)
                unit = bareNumberSystem == 1 ? Unit{1 / MillimetersPerInch, true} : Unit{1, false};
            else if (lastUnitInches == 12)
                unit = {1, false}; // "12' 6" is 12 feet 6 inches
            else
                return result;
        }
        // Parts go from the larger unit to the smaller, each unit once.
        if (parts > 0 && !(unit.Inches < lastUnitInches))
            return result;
        // Units must get strictly smaller: "1 yd 2 ft 3 in" is 63 inches, while "6'' 1'" and "2 ft
        // 3 ft" fail. Systems may mix while sizes fall, as in "1 ft 2 cm".
        lastUnitInches = unit.Inches;
        metricSeen = metricSeen || unit.Metric;
        total += value * unit.Inches;
        ++parts;
    }
    // Rejects text with no parts, such as empty text or a lone sign, and totals that overflowed to
    // infinity.
    if (parts == 0 || !std::isfinite(total))
        return result;
    result.Valid = true;
    result.Inches = sign * total;
    result.System = metricSeen ? 1 : 0;
    result.Parts = parts;
    return result;
}

} // namespace

QString GETFORMATEDTEXTFROMINCHES(int32_t system, int32_t displayFormat, int32_t partialInchMode,
                                  double inches, int32_t precision, int32_t)
{
    // NaN and infinity are rejected before rounding, which has no whole steps for them.
    if (!std::isfinite(inches))
        return {};
    // Any system value other than Metric is formatted in US units.
    const bool fractionMode = partialInchMode == PartialInchMode::Fraction;
    bool ok = false;
    const QString text = system == MeasurementSystem::Metric
                             ? formatMetric(displayFormat, fractionMode, inches, precision, ok)
                             : formatUs(displayFormat, fractionMode, inches, precision, ok);
    if (!ok)
        return {};
    // A length that rounds to zero carries no sign.
    const bool zero = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return !c.isDigit() || c == u'0';
    });
    // The sign goes in front of the whole text: "-10 Feet 6 Inches".
    return inches < 0 && !zero ? u'-' + text : text;
}

QString SEPARATEMEASUREMENTSINTEXTSTRING(const QString &text)
{
    // The text is rebuilt from token texts, so spacing is the only thing added, marks come out as
    // ' and ", and dashes come out as "-".
    const QList<Token> tokens = tokenize(text);
    QString out;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens[i];
        const bool first = i == 0;
        const bool last = i + 1 == tokens.size();
        const TokenKind previous = first ? TokenKind::Other : tokens[i - 1].Kind;
        switch (token.Kind) {
        case TokenKind::FootMark:
        case TokenKind::InchMark:
            out += token.Text; // marks stay on their number: 12' 6"
            break;
        case TokenKind::Slash:
            out += token.Text;
            break;
        case TokenKind::Number:
            // A number gets a blank except at the start, after a slash ("1/2") or right after a
            // leading sign ("-5").
            if (!out.isEmpty() && previous != TokenKind::Slash &&
                !(i == 1 && (previous == TokenKind::Dash || previous == TokenKind::Plus)))
                out += u' ';
            out += token.Text;
            break;
        case TokenKind::Dash:
        case TokenKind::Comma:
        case TokenKind::Plus: {
            // A leading sign stays on its number; one separator between parts becomes a
            // blank. A leading comma, a run of signs and separators ("--5", "+-5", ",,12")
            // and one at the end are kept as typed, so the text stays no measurement.
            const auto isSeparator = [](TokenKind k) {
                return k == TokenKind::Dash || k == TokenKind::Comma || k == TokenKind::Plus;
            };
            const bool inRun =
                (!first && isSeparator(previous)) || (!last && isSeparator(tokens[i + 1].Kind));
            // A lone separator between parts is not written; the next token brings its own blank,
            // so "10' - 6''" becomes 10' 6" and "3-1/4" becomes "3 1/4", which reads as the same
            // value.
            if (first && token.Kind != TokenKind::Comma && !inRun)
                out += token.Text;
            else if (first || inRun || last)
                out += (out.isEmpty() ? QString() : QStringLiteral(" ")) + token.Text;
            break;
        }
        default:
            // Words and other characters are always set off by a blank, so "10Ft" becomes "10 Ft".
            if (!out.isEmpty())
                out += u' ';
            out += token.Text;
        }
    }
    return out;
}

double CONVERTTEXTSTRINGVALUETOINCHES(const QString &text, int32_t bareNumberSystem,
                                      int32_t &foundSystem, int32_t &partCount)
{
    // Invalid text gives 0 inches, system -1 and 0 parts. Valid "0" also gives 0 inches, so only
    // foundSystem tells the two apart.
    const ParseResult r = parseMeasurement(tokenize(text), bareNumberSystem);
    foundSystem = r.Valid ? r.System : -1;
    partCount = r.Valid ? r.Parts : 0;
    return r.Valid ? r.Inches : 0;
}

double CONVERTTEXTSTRINGVALUETOINCHES(const QString &text, int32_t bareNumberSystem)
{
    // For callers that need only the length; the found system and part count are discarded.
    int32_t system = 0;
    int32_t parts = 0;
    return CONVERTTEXTSTRINGVALUETOINCHES(text, bareNumberSystem, system, parts);
}

double INCHESTOMILLIMETERS(double inches)
{
    // Plain scaling with no checks: NaN and infinity pass straight through.
    return inches * MillimetersPerInch;
}

double MILLIMETERSTOINCHES(double millimeters)
{
    // Inverse of INCHESTOMILLIMETERS up to floating-point rounding.
    return millimeters / MillimetersPerInch;
}
