// The hatch patterns the program offers and the rule that turns a slider position into a
// hatch scale.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

struct HatchPatternEntry
{
    QString PatternName; // written into a figure's hatch block
    QString DisplayName;
    int32_t DefaultPosition = 0; // the slider position the pattern picker draws its sample with
    double MinimumScale = 0;     // scale at slider position 1
    double MaximumScale = 0;     // scale at slider position 100
};

// Row 0 is no hatch, row 1 the solid fill, rows 2 to 54 the patterns.
constexpr int32_t LastHatchPatternRow = 54;
using HatchPatterns = std::array<HatchPatternEntry, LastHatchPatternRow + 1>;
const HatchPatterns &HatchPatternTable();

// Fills the table; start-up calls it once, before the settings are read.
void BuildHatchPatternTable();
// The row whose pattern name matches, ignoring case and surrounding blanks; -1 when none.
int32_t FindHatchPatternIndex(const QString &patternName);
// The hatch scale of a slider position (1 to 100) for a pattern; 0 for no hatch, the
// solid fill and names the table lacks.
double HatchScaleForSlider(int32_t position, const QString &patternName);
// An angle in radians brought into [0, one turn), to 14 decimals.
double NormalizeRadians(double angle);
