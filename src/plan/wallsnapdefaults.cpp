// The shipped wall-snap defaults: read from the source text data/wallsnap/defaults.json,
// which the build compiles in, and checked row by row against the helper's kind table.
#include "plan/wallsnaptable.h"
#include "platform/helper/klvdll.h"
#include "wallsnapdefaults_source.inc"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// Rows are counted from 1 in messages, so the first element of "rows" is reported as row 1.
ErrorResult rowError(int row, const QString &text)
{
    return ErrorResult::invalidData(QStringLiteral("Wall snap defaults, row %1: ").arg(row) + text);
}

// True only for a JSON number with no fractional part: 3.0 passes, while 3.5 and the string "3"
// fail.
bool isWholeNumber(const QJsonValue &v)
{
    return v.isDouble() && std::floor(v.toDouble()) == v.toDouble();
}

// Degrees to radians with the subsystem's pi; whole turns of the table stay exact (180 -> pi).
double degreesToRadians(double degrees)
{
    // Negative zero also takes the first branch and gives +0.0; for example, 90 degrees gives
    // WallPi * 0.5.
    return degrees == 0 ? 0.0 : WallPi * (degrees / 180.0);
}

} // namespace

// Builds a fresh table with one slot per helper wall-snap index plus an unused slot 0, and fills
// each slot from exactly one row. The slot comes from the row's four kind numbers, so rows may
// come in any order. `table` is replaced only after every check passes, so on any error the
// caller's vector is left as it was.
ErrorResult ParseWallSnapDefaults(const QByteArray &source, std::vector<WallSnapInfo> &table)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(source, &parseError);
    // A parse failure gives a null document; valid JSON whose top level is not an object is
    // refused as well.
    if (doc.isNull() || !doc.isObject())
        return ErrorResult::invalidData(QStringLiteral("Wall snap defaults: ") +
                                        parseError.errorString());
    // A missing or non-array "rows" reads as an empty array, which then fails the coverage check
    // after the loop for slot 1.
    const QJsonArray rows = doc.object().value(QStringLiteral("rows")).toArray();
    const int32_t highest = GETHIGHESTOBJECTWALLSNAPINFOARRAYINDEX();
    // Slot 0 is never filled; slots 1 to highest are indexed directly by the helper's wall-snap
    // index.
    std::vector<WallSnapInfo> result(size_t(highest) + 1);
    std::vector<bool> seen(size_t(highest) + 1, false);
    for (int i = 0; i < rows.size(); ++i) {
        const int row = i + 1;
        const QJsonObject o = rows.at(i).toObject();
        const QJsonArray kind = o.value(QStringLiteral("kind")).toArray();
        if (kind.size() != 4 || !isWholeNumber(kind[0]) || !isWholeNumber(kind[1]) ||
            !isWholeNumber(kind[2]) || !isWholeNumber(kind[3]))
            return rowError(row, QStringLiteral("\"kind\" must be four whole numbers."));
        const int32_t main = kind[0].toInt(), sub = kind[1].toInt(), item = kind[2].toInt(),
                      subItem = kind[3].toInt();
        // An index outside 1 to highest means the helper does not know the four-number combination
        // as a kind.
        const int32_t index = GETOBJECTWALLSNAPINDEXFROMCATEGORIES(main, sub, item, subItem);
        if (index < 1 || index > highest)
            return rowError(row, QStringLiteral("(%1,%2,%3,%4) is not a kind of the kind table.")
                                     .arg(main)
                                     .arg(sub)
                                     .arg(item)
                                     .arg(subItem));
        // A second row for the same kind is refused rather than overwriting the first.
        if (seen[size_t(index)])
            return rowError(row, QStringLiteral("(%1,%2,%3,%4) has a row already.")
                                     .arg(main)
                                     .arg(sub)
                                     .arg(item)
                                     .arg(subItem));
        // The name is checked only as a prefix: it must begin with the helper's item name for the
        // first three kind numbers, with the sub-item passed as 0.
        const QString itemName = GETSYMBOLITEMNAMEFROMTYPE(main, sub, item, 0);
        if (!o.value(QStringLiteral("name")).toString().startsWith(itemName))
            return rowError(row, QStringLiteral("the name must begin with \"%1\".").arg(itemName));
        const QJsonValue rotate = o.value(QStringLiteral("rotate"));
        const QJsonValue snap = o.value(QStringLiteral("snap"));
        const QJsonValue walls = o.value(QStringLiteral("walls"));
        const QJsonValue detection = o.value(QStringLiteral("detection"));
        const QJsonValue distance = o.value(QStringLiteral("distance"));
        const QJsonArray angles = o.value(QStringLiteral("angles")).toArray();
        if (!rotate.isBool() || !snap.isBool())
            return rowError(row, QStringLiteral("\"rotate\" and \"snap\" must be true or false."));
        if (!isWholeNumber(walls) || walls.toInt() < 0 || walls.toInt() > 2)
            return rowError(row, QStringLiteral("\"walls\" must be 0, 1 or 2."));
        // Both bounds are accepted, so 0 and 24 pass; a missing value or a string fails.
        if (!detection.isDouble() || detection.toDouble() < 0 || detection.toDouble() > 24)
            return rowError(row, QStringLiteral("\"detection\" must be 0 to 24 inches."));
        // Only the exact string "center" skips the numeric check; any other string, or a missing
        // value, fails it.
        const bool centre = distance.toString() == QLatin1String("center");
        if (!centre &&
            (!distance.isDouble() || distance.toDouble() < 0 || distance.toDouble() > 24))
            return rowError(row,
                            QStringLiteral("\"distance\" must be 0 to 24 inches or \"center\"."));
        // Each angle must lie in [0, 360): 359.5 passes and 360 fails.
        if (angles.size() != 2 || !angles[0].isDouble() || !angles[1].isDouble() ||
            angles[0].toDouble() < 0 || angles[0].toDouble() >= 360 || angles[1].toDouble() < 0 ||
            angles[1].toDouble() >= 360)
            return rowError(row,
                            QStringLiteral("\"angles\" must be two angles of 0 to 359 degrees."));
        WallSnapInfo &r = result[size_t(index)];
        // Stamping the known marker lets the record pass DecodeWallSnapRecord's marker test once
        // it has been encoded; the flags are stored as 1 or 0.
        r.Marker = WallSnapMarker;
        r.RotateFlag = rotate.toBool() ? 1 : 0;
        r.SnapFlag = snap.toBool() ? 1 : 0;
        r.PlacementMode = walls.toInt();
        r.DetectionDistance = detection.toDouble();
        // CenterInWall takes the place of a distance; the decoder leaves that value unclamped.
        r.DistanceFromWall = centre ? CenterInWall : distance.toDouble();
        r.SideAngles = {degreesToRadians(angles[0].toDouble()),
                        degreesToRadians(angles[1].toDouble())};
        seen[size_t(index)] = true;
    }
    // Every slot from 1 to highest needs a row. One missing kind fails the whole parse, and it is
    // reported by slot number rather than by kind.
    for (int32_t n = 1; n <= highest; ++n) {
        if (!seen[size_t(n)])
            return ErrorResult::invalidData(
                QStringLiteral("Wall snap defaults: wall-snap entry %1 has no row.").arg(n));
    }
    // This is reached only after every check, so the caller gets either the full table or none of
    // it.
    table = std::move(result);
    return ErrorResult::success();
}

// Parses once, on the first call, into a function-local static that C++ initialises once, and
// returns the same reference on every later call.
const std::vector<WallSnapInfo> &DefaultWallSnapRecords()
{
    // The build checked the source (the generator refuses it otherwise); a failure here leaves
    // every kind off rather than half a table.
    static const std::vector<WallSnapInfo> table = [] {
        std::vector<WallSnapInfo> t;
        if (!ParseWallSnapDefaults(QByteArray(WallSnapDefaultsSource), t).ok())
            t.assign(size_t(GETHIGHESTOBJECTWALLSNAPINFOARRAYINDEX()) + 1, WallSnapInfo());
        return t;
    }();
    return table;
}
