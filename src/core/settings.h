// The user's general settings (`Settings()`, type ProgramSettings): read once at start-up by
// LoadSettings, written back once at unload by SaveSettings. Values whose window control,
// toolbar button or text style is made later are kept here and applied by their owners.
#pragma once

#include "core/globals.h"
#include "core/versionrecord.h"
#include "platform/errorresult.h"

#include <QString>
#include <array>
#include <cstdint>

// Placement of the main window, in twips.
struct WindowPlacement
{
    double Left = 0.0;
    double Top = 0.0;
    int32_t Width = 0;
    int32_t Height = 0;
    std::array<int32_t, 4> Spacing{}; // layout spacing values, set by start-up
    int32_t WindowState = 0;          // 0 normal, 1 minimised, 2 maximised
    bool operator==(const WindowPlacement &) const = default;
};

// Defaults of the circuit-ID text box; colours are palette indexes 1 to 255.
struct CircuitIdTextSettings
{
    int32_t BorderColor = 0;
    int32_t TextColor = 0;
    int32_t BackgroundColor = 0;
    int32_t BackgroundType = 0; // 0 or 1
    QString FontName;
    int32_t FontSize = 0; // points
    int32_t Bold = 0;
    int32_t Italic = 0;
    int32_t Underline = 0;
    int32_t Strikeout = 0;
    bool operator==(const CircuitIdTextSettings &) const = default;
};

// One recent project or template.
struct MruEntry
{
    QString Description;
    QString Folder;
    QString FileName;
    bool operator==(const MruEntry &) const = default;
};

// A text style of the drawing tools as the settings keep it; the style flags take bold,
// italic, underline and strikeout as bits 1 to 4 and the height is FontSize / 72 inches.
struct TextStyleDefaults
{
    QString FontName;
    int32_t FontSize = 0; // points
    int32_t Bold = 0;
    int32_t Italic = 0;
    int32_t Underline = 0;
    int32_t Strikeout = 0;
    bool operator==(const TextStyleDefaults &) const = default;
};

// The defaults of the drawing tools (section "Drawing Tool Options").
struct DrawingToolDefaults
{
    double WireBulge = 0.0;
    double ArcBulge = 0.0;
    int32_t PenColor = 0;
    int32_t PenStyle = 0;  // index into the pen style table
    double PenWidth = 0.0; // inches
    int32_t FillBackColor = 0;
    QString FillHatchName;
    double FillHatchAngle = 0.0;
    double SetFillHatchAngle = 0.0; // shown in the fill angle edit
    int32_t FillHatchScalePercent = 0;
    int32_t SetFillHatchScalePercent = 0; // shown in the fill scale edit
    int32_t FillColor = 0;
    int32_t FillMode = 0;
    int32_t TextBackColor = 0;
    int32_t ScaleReference = 0;
    int32_t IncludeWallDimension = 0;
    TextStyleDefaults TextStyle;
    int32_t TextHorizontalAlign = 0;
    int32_t TextVerticalAlign = 0;
    TextStyleDefaults DimensionTextStyle;
    double RotationValue = 0.0; // radians
    bool operator==(const DrawingToolDefaults &) const = default;
};

// The printer settings of one page category; lengths in inches.
struct PrinterSettings
{
    QString PrinterName;
    int32_t BinIndex = 0;
    QString BinName;
    int32_t Orientation = 0; // 1 portrait, 2 landscape
    int32_t PaperIndex = 0;
    QString PaperName;
    float PaperWidth = 0.0f;
    float PaperHeight = 0.0f;
    float TopMargin = 0.0f;
    float BottomMargin = 0.0f;
    float LeftMargin = 0.0f;
    float RightMargin = 0.0f;
    float MinimumMarginX = 0.0f;
    float MinimumMarginY = 0.0f;
    bool operator==(const PrinterSettings &) const = default;
};

struct ProgramSettings
{
    std::array<MruEntry, 4> RecentProjects;
    std::array<MruEntry, 5> RecentTemplates;

    QString SelectSpecificTypeChoice;
    QString ProjectFolder;
    QString ImageFolder;
    QString LogoFolder;
    QString SmartBlockFolder;
    QString BackgroundImageFolder;
    QString ExportFolder;
    QString CsvFolder;
    QString SmartBlockFileName;
    QString SnippetFolder;
    QString GraphicObjectFolder;
    QString InventoryFolder;
    QString DatabaseFolder;        // InventoryFolder/Database
    QString DatabaseTempFolder;    // DatabaseFolder/Temp
    QString InventoryGroupsFolder; // InventoryFolder/Inventory Groups
    QString InventoryImportFolder;
    QString ImageBrowseFilter;
    QString SmartBlockImageBrowseFilter;
    int32_t RebuildLibrariesFlag = 0;
    int32_t InventoryDetailedView = 0; // 0 or 1: which inventory view button is pressed
    int32_t VerticalDivider0 = 0;      // pixels
    int32_t HorizontalDivider0 = 0;
    int32_t VerticalDivider1 = 0;
    WindowPlacement MainWindowPlacement;
    bool AutoRotateObjectsToWall = false;
    bool AutoSpaceObjectsFromWall = false;
    bool AutoSnapWallToWall = false;
    bool LoadLastProject = false;
    bool CheckForUpdatesOnStartUp = false;
    // Where the update check reads the newest release (ftp, ftps, http or https); empty: no
    // check is made.
    QString UpdateInformationAddress;
    int32_t CreateAllLogs = 0;
    float RotateKeyStep = 0.0f; // degrees
    int32_t ShowDrawingToolTips = 0;
    int32_t PositioningDistanceType = 0;
    int32_t PositioningDistanceScaleReference = 0;
    double PositioningDistance = 0.0;
    int32_t PropertiesAngleDirection = 0;
    int32_t ScaleRatioCalculatorDistance = 0;
    int32_t CursorSize = 0; // 1 large cursor, 0 small

    int32_t LineWallAlignment = 0;
    double LineWallSize = 0.0;
    // Fraction denominator and decimal places that the open project's display format starts
    // with.
    std::array<int32_t, 2> DisplayFormatAccuracy{};

    DrawingToolDefaults DrawingTools;
    CircuitIdTextSettings CircuitIdTextDefaults;
    bool AddCircuitIdTextBox = false;
    std::array<PrinterSettings, 7> PrinterPageInfo; // page categories 1 to 6
    VersionInfo DefaultOwnerInfo;

    bool operator==(const ProgramSettings &) const = default;
};

ProgramSettings &Settings();

// Reads every value of the catalogue into Settings() (and the insertion defaults of
// Globals()); a missing value gives its default, a value that does not convert keeps the
// setting as it was, and limits hold in every case.
void LoadSettings();
// Writes every saved value of the catalogue back in one write of the settings file; a failed
// write is logged and returned (the file keeps its previous values).
ErrorResult SaveSettings();

// The same on the given objects.
void LoadSettings(ProgramSettings &settings, GlobalValues &globals);
ErrorResult SaveSettings(const ProgramSettings &settings, const GlobalValues &globals);

// The section of the printer settings of a page category 1 to 6.
QString PrinterSettingsSection(int category);
