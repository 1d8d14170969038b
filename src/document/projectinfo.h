// The project's measurement settings (`CurrentProjectInfo`): measurement system, display
// formats, partial-inch mode and accuracies, symbol caption formats and the scale ratio, kept
// in the property object "PROJECTINFOPROPERTIES" of the project document.
#pragma once

#include "core/textroutines.h"
#include "platform/engine/document.h"

#include <array>
#include <cstdint>

inline const QString ProjectInfoPropertiesId = QStringLiteral("PROJECTINFOPROPERTIES");

struct ProjectInfo
{
    int32_t MEASUREMENTSCALE = 0;                   // 0 US standard, 1 metric
    std::array<int32_t, 2> DISPLAYFORMAT{};         // US (0-12), metric (0-4)
    int32_t DISPLAYFORMATFRACTION = 0;              // 0 fraction, 1 decimal
    std::array<int32_t, 2> DISPLAYFORMATACCURACY{}; // denominator, decimal places
    std::array<int32_t, 2> SYMBOLLISTNOFORMAT{};    // US, metric
    std::array<int32_t, 2> SYMBOLLISTSMALLFORMAT{};
    std::array<int32_t, 2> SYMBOLLISTLARGEFORMAT{};
    int32_t SYMBOLLISTFORMATFRACTION = 0;
    std::array<int32_t, 2> SCALERATIO{}; // a : b
    double ScaleFactor = 0.0;            // a / b; 0 = no ratio set (computed)
    bool operator==(const ProjectInfo &) const = default;
};

// The measurement settings of the open project.
ProjectInfo &CurrentProjectInfo();
// The number formats of the symbol lists a fresh program starts with (US, metric).
void SetDefaultSymbolListFormats();

// Fills the record from the document: every field 0 first, then each stored value on its own;
// a missing or unreadable value leaves its field 0. The measurement system and the two
// partial-inch modes index two-element fields and are kept to 0 or 1; a ratio that is not
// positive gives the factor 0.
void ReadProjectInfo(ProjectInfo &record, engine::Document &document);
// Writes the record into the document's existing values; a missing object or value is skipped
// (never created).
void WriteProjectInfo(const ProjectInfo &record, engine::Document &document);

// The scale factor a / b, or 0 when either is not positive or the result is not finite.
double ComputeScaleFactor(int32_t numerator, int32_t denominator);
// A paper length as a length in the building (divided by the factor) and back; a factor of 0
// means no scaling, so no caller ever divides by zero.
double PaperToBuildingLength(double paperInches, double scaleFactor);
double BuildingToPaperLength(double buildingInches, double scaleFactor);

// The settings FormatLengthText reads, taken from the record.
LengthTextSettings ProjectLengthSettings(const ProjectInfo &record);

// Adds "PROJECTINFOPROPERTIES" with all nine values (arrays as three-value arrays) to a
// document that lacks it: used to make project templates; the program itself never adds it.
void CreateProjectInfoProperties(engine::Document &document, const ProjectInfo &values);
