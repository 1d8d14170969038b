// Moving the project's measurement settings between the record and the document.
#include "document/projectinfo.h"
#include "document/project.h"

#include "document/propertystore.h"

#include <QLocale>
#include <cmath>

namespace {

using engine::Figure;
using engine::XProperty;

// Looks the name up among the object's extended properties after a Latin-1 conversion; a null
// result means the object does not store that value.
const engine::XProperty *find(const Figure *object, const char *name)
{
    return object->XProperties().FindName(QString::fromLatin1(name));
}

// Every stored double passes through this one conversion, so integer and pair fields are rounded
// the same way.
int32_t toLong(double value)
{
    return RoundToLong(value);
}

// One integer value; left alone when missing or not a number.
void readInt(const Figure *object, const char *name, int32_t &field)
{
    // A point value is not a single number and is skipped. A text value is parsed with the C
    // locale, so a dot is the decimal sign whatever the user's locale is; any other value is read
    // as a real. Example: the text " 1 " is trimmed to "1" and gives 1. NaN or infinity leaves the
    // field unchanged.
    const XProperty *p = find(object, name);
    if (!p || p->groupCode() == engine::GroupCode::Point)
        return;
    bool ok = false;
    // For a real value the comma expression sets ok to true before valueReal is taken, so the
    // finiteness check below is the only test it has to pass.
    const double d = p->groupCode() == engine::GroupCode::Text
                         ? QLocale::c().toDouble(p->valueText().trimmed(), &ok)
                         : (ok = true, p->valueReal());
    if (ok && std::isfinite(d))
        field = toLong(d);
}

// Elements 0 and 1 of a three-value array; left alone when missing or not an array.
void readPair(const Figure *object, const char *name, std::array<int32_t, 2> &field)
{
    // Only a point value is accepted. Its z is ignored, and x and y must both be finite, or the
    // whole pair keeps its previous value.
    const XProperty *p = find(object, name);
    if (!p || p->groupCode() != engine::GroupCode::Point)
        return;
    const engine::Point3 v = p->valuePoint();
    if (std::isfinite(v.x) && std::isfinite(v.y))
        field = {toLong(v.x), toLong(v.y)};
}

void writeInt(Figure *object, const char *name, int32_t value)
{
    // Only a value the object already has is updated; a missing name is silently skipped, never
    // created.
    if (find(object, name))
        SetXpropValue(object, QString::fromLatin1(name), QVariant(int(value)));
}

void writePair(Figure *object, const char *name, const std::array<int32_t, 2> &value)
{
    // The pair goes back in the same shape readPair accepts: a three-value point whose z is 0.
    if (find(object, name))
        SetXpropValue(object, QString::fromLatin1(name),
                      QVariant::fromValue(engine::Point3{double(value[0]), double(value[1]), 0}));
}

// Anything other than 1 maps to 0. For example, 2, -1 and 0 all give 0, so the result can always
// index a two-element array.
int32_t zeroOrOne(int32_t value)
{
    return value == 1 ? 1 : 0;
}

} // namespace

// Returns a reference into the current project record; every change made through it is the open
// project's state.
ProjectInfo &CurrentProjectInfo()
{
    return CurrentProject().Info;
}

// Sets only the three symbol list formats and the symbol list fraction mode; every other field of
// the current record keeps its value.
void SetDefaultSymbolListFormats()
{
    ProjectInfo &info = CurrentProjectInfo();
    info.SYMBOLLISTNOFORMAT = {13, 5};
    info.SYMBOLLISTSMALLFORMAT = {12, 4};
    info.SYMBOLLISTLARGEFORMAT = {6, 0};
    info.SYMBOLLISTFORMATFRACTION = 0;
}

// Non-positive terms are rejected before GetScaleRatioFactor is called, so it never sees a zero or
// negative term; a non-finite result is folded to 0 as well.
double ComputeScaleFactor(int32_t numerator, int32_t denominator)
{
    if (numerator <= 0 || denominator <= 0)
        return 0.0;
    const double factor = GetScaleRatioFactor(numerator, denominator);
    return std::isfinite(factor) ? factor : 0.0;
}

// A factor of 0 or a non-finite factor returns the input unchanged. Example: 2 paper inches with a
// factor of 0.5 gives 4 building inches.
double PaperToBuildingLength(double paperInches, double scaleFactor)
{
    if (scaleFactor == 0.0 || !std::isfinite(scaleFactor))
        return paperInches;
    return paperInches / scaleFactor;
}

double BuildingToPaperLength(double buildingInches, double scaleFactor)
{
    if (scaleFactor == 0.0 || !std::isfinite(scaleFactor))
        return buildingInches;
    return buildingInches * scaleFactor;
}

void ReadProjectInfo(ProjectInfo &record, engine::Document &document)
{
    // The reset comes first, so a value this document lacks cannot keep what the previous project
    // had.
    record = ProjectInfo();
    record.ScaleFactor = 0.0;
    // Without the object, the record stays at its defaults with a factor of 0.
    const Figure *object = GetMainPropertyObject(document, ProjectInfoPropertiesId);
    if (!object)
        return;
    readInt(object, "MEASUREMENTSCALE", record.MEASUREMENTSCALE);
    readPair(object, "SCALERATIO", record.SCALERATIO);
    // The factor is derived right after the ratio is read, so the two always match. Example: a
    // missing SCALERATIO leaves {0, 0}, and that gives a factor of 0.
    record.ScaleFactor = ComputeScaleFactor(record.SCALERATIO[0], record.SCALERATIO[1]);
    readPair(object, "DISPLAYFORMAT", record.DISPLAYFORMAT);
    readInt(object, "DISPLAYFORMATFRACTION", record.DISPLAYFORMATFRACTION);
    readPair(object, "DISPLAYFORMATACCURACY", record.DISPLAYFORMATACCURACY);
    readPair(object, "SYMBOLLISTNOFORMAT", record.SYMBOLLISTNOFORMAT);
    readPair(object, "SYMBOLLISTSMALLFORMAT", record.SYMBOLLISTSMALLFORMAT);
    readPair(object, "SYMBOLLISTLARGEFORMAT", record.SYMBOLLISTLARGEFORMAT);
    readInt(object, "SYMBOLLISTFORMATFRACTION", record.SYMBOLLISTFORMATFRACTION);
    // These three index the two-element fields: a damaged value must not reach past them.
    record.MEASUREMENTSCALE = zeroOrOne(record.MEASUREMENTSCALE);
    record.DISPLAYFORMATFRACTION = zeroOrOne(record.DISPLAYFORMATFRACTION);
    record.SYMBOLLISTFORMATFRACTION = zeroOrOne(record.SYMBOLLISTFORMATFRACTION);
}

void WriteProjectInfo(const ProjectInfo &record, engine::Document &document)
{
    // The derived ScaleFactor is not written; ReadProjectInfo derives it again from SCALERATIO.
    Figure *object = GetMainPropertyObject(document, ProjectInfoPropertiesId);
    if (!object)
        return;
    writeInt(object, "MEASUREMENTSCALE", record.MEASUREMENTSCALE);
    writePair(object, "SCALERATIO", record.SCALERATIO);
    writePair(object, "DISPLAYFORMAT", record.DISPLAYFORMAT);
    writeInt(object, "DISPLAYFORMATFRACTION", record.DISPLAYFORMATFRACTION);
    writePair(object, "DISPLAYFORMATACCURACY", record.DISPLAYFORMATACCURACY);
    writePair(object, "SYMBOLLISTNOFORMAT", record.SYMBOLLISTNOFORMAT);
    writePair(object, "SYMBOLLISTSMALLFORMAT", record.SYMBOLLISTSMALLFORMAT);
    writePair(object, "SYMBOLLISTLARGEFORMAT", record.SYMBOLLISTLARGEFORMAT);
    writeInt(object, "SYMBOLLISTFORMATFRACTION", record.SYMBOLLISTFORMATFRACTION);
}

// The two modes are clamped again here, so a record changed after it was read still gives settings
// that cannot index past the two-element arrays.
LengthTextSettings ProjectLengthSettings(const ProjectInfo &record)
{
    LengthTextSettings s;
    s.MeasurementSystem = zeroOrOne(record.MEASUREMENTSCALE);
    s.DisplayFormat[0] = record.DISPLAYFORMAT[0];
    s.DisplayFormat[1] = record.DISPLAYFORMAT[1];
    s.FractionMode = zeroOrOne(record.DISPLAYFORMATFRACTION);
    s.Accuracy[0] = record.DISPLAYFORMATACCURACY[0];
    s.Accuracy[1] = record.DISPLAYFORMATACCURACY[1];
    s.ScaleFactor = record.ScaleFactor;
    return s;
}

// Returns early when the object exists, so calling this twice keeps the values of the first call.
void CreateProjectInfoProperties(engine::Document &document, const ProjectInfo &values)
{
    if (GetMainPropertyObject(document, ProjectInfoPropertiesId))
        return;
    Figure *object = CreatePropertyObject(document, ProjectInfoPropertiesId);
    // Converts an array into the three-value point that readPair expects, with z set to 0.
    const auto pair = [](const std::array<int32_t, 2> &v) {
        return QVariant::fromValue(engine::Point3{double(v[0]), double(v[1]), 0});
    };
    // The values are stored as given, without clamping; ReadProjectInfo clamps the modes when the
    // document is read back.
    SetXpropValue(object, QStringLiteral("MEASUREMENTSCALE"), int(values.MEASUREMENTSCALE));
    SetXpropValue(object, QStringLiteral("SCALERATIO"), pair(values.SCALERATIO));
    SetXpropValue(object, QStringLiteral("DISPLAYFORMAT"), pair(values.DISPLAYFORMAT));
    SetXpropValue(object, QStringLiteral("DISPLAYFORMATFRACTION"),
                  int(values.DISPLAYFORMATFRACTION));
    SetXpropValue(object, QStringLiteral("DISPLAYFORMATACCURACY"),
                  pair(values.DISPLAYFORMATACCURACY));
    SetXpropValue(object, QStringLiteral("SYMBOLLISTNOFORMAT"), pair(values.SYMBOLLISTNOFORMAT));
    SetXpropValue(object, QStringLiteral("SYMBOLLISTSMALLFORMAT"),
                  pair(values.SYMBOLLISTSMALLFORMAT));
    SetXpropValue(object, QStringLiteral("SYMBOLLISTLARGEFORMAT"),
                  pair(values.SYMBOLLISTLARGEFORMAT));
    SetXpropValue(object, QStringLiteral("SYMBOLLISTFORMATFRACTION"),
                  int(values.SYMBOLLISTFORMATFRACTION));
}
