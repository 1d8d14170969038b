// Values shared by the whole program (`Globals()`): the folders and screen size fixed at
// start-up and the tables that InitializeGlobalValues sets before the settings are read.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

// Insertion defaults of one sub category.
struct SymbolInsertDefault
{
    int32_t ColorIndex = 0;
    double Angle = 0.0; // degrees
    double Unused = 0.0;
    double ScalePercent = 0.0;
    double WallThickness = 0.0; // inches, walls only
    double WallLength = 0.0;    // inches, walls only
    bool operator==(const SymbolInsertDefault &) const = default;
};

constexpr int LastSubCategory = 30;
constexpr int LibraryBuildSubCategories = 6;   // sub categories 0 to 5
constexpr int LibraryBuildMainCategories = 12; // main categories 0 to 11

struct GlobalValues
{
    // Folders fixed by start-up.
    QString StartFolder;
    QString UserAppDataFolder;
    QString ProductAppDataFolder;
    QString MakerDocumentsFolder;
    QString ProductDocumentsFolder;
    QString ProgramFilesFolder;
    QString TempFolder;
    QString LibrariesFolder;
    QString SymbolsFolder;
    QString NewProjectTemplatesFolder;
    QString SymbolDefaultDbFile;
    QString SymbolDynamicSizeFile;

    // The usable screen in pixels (the "ScreenWidth"/"ScreenHeight" switches may replace the
    // real size) and the real screen in twips with the twips of one pixel.
    int32_t ScreenWidthPixels = 1024;
    int32_t ScreenHeightPixels = 768;
    int32_t ScreenWidthTwips = 1024 * 15;
    int32_t ScreenHeightTwips = 768 * 15;
    int32_t TwipsPerPixelX = 15;
    int32_t TwipsPerPixelY = 15;

    // Set by InitializeGlobalValues.
    QString DrawingToolLibraryCodes; // the item types of the drawing-tool libraries
    int32_t UndoStepLimit = 0;
    std::array<SymbolInsertDefault, LastSubCategory + 1> SymbolInsertDefaults{};
    std::array<int32_t, LastSubCategory + 1> MaxCircuitsBySubCategory{};
    // Symbol folders relative to SymbolsFolder, [sub category][main category]; blank = none.
    std::array<std::array<QString, LibraryBuildMainCategories>, LibraryBuildSubCategories>
        LibraryBuildFolders;
};

GlobalValues &Globals();

// Sets core's shared tables and limits to their start-up values. Later subsystems reset their
// own tables right after (start-up calls them in turn: the wall-snap table, the library keypad
// cells, the project's page rectangles and version information).
void InitializeGlobalValues();
