// The program's start-up procedure `Main`: the ordered steps that find the folders, open the
// activity log, show the splash, build the tables, prepare and show the main window and open
// the first project; and the failure exit with its start-up log.
#pragma once

#include "platform/errorresult.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

class MainWindowInterface;

// How the last run of Main ended.
enum class StartupOutcome {
    NotRun,
    Finished,   // the main window is up and enabled
    FailedExit, // start-up log written, every window closed: the program ends
    EndedAtOnce // the application-data product folder is missing: ended without a log
};

// Values start-up fixes for the whole run (those without an owner elsewhere yet) and what the
// last start-up did.
struct StartupState
{
    StartupOutcome Outcome = StartupOutcome::NotRun;
    QString NewLine;
    QString DoubleNewLine;
    QString TripleNewLine;
    bool WallSnapAfterMouseMove = false;  // the selection drag snaps wall objects after a move
    int32_t MainLibraryTimerInterval = 0; // ms
    int32_t SubLibraryTimerInterval = 0;
    int32_t CrosshairCursorSize = 0;
    QString UpdateAddress;  // download address of a newer release found at start-up
    QString StartupLogFile; // the start-up log written by a failed start
    // Every line start-up wrote since the activity log was opened; a failed start writes them
    // into its start-up log, so the log shows how far it came.
    QStringList LoggedLines;
};
StartupState &StartupRun();

// What start-up asks of the machine it runs on; tests replace them.
struct StartupEnvironmentOverrides
{
    // The screen size in pixels (by default the primary screen's).
    std::function<QSize()> ScreenSize;
    // Shows a message and returns the pressed button's code (by default ShowMessage).
    std::function<int32_t(const QString &prompt, int32_t flags, const QString &title)> Message;
    // Opens a folder window (by default the desktop's file manager).
    std::function<void(const QString &folder)> OpenFolder;
    // The splash window's display time in ms.
    int32_t SplashInterval = 1000;
    // Called before each logged step line (tests use it to fail a step).
    std::function<void(const QString &line)> BeforeStep;
};
StartupEnvironmentOverrides &StartupEnvironmentOverride();

// The steps of start-up that belong to later subsystems, by the names of their routines. The
// composition root (src/app) fills them before it calls Main; Main calls each at its place in
// the order of steps, with its log line. An empty slot does nothing.
struct StartupSlots
{
    // Program-wide tables of later subsystems, reset after core's own at "Initialize global
    // values", in the order given.
    std::vector<std::function<void()>> InitializeGlobalValues;

    // Tables (steps 1 to 25).
    std::function<void()> ClearOrganizerLists;         // libraries
    std::function<void()> SetInventoryCategoryNames;   // inventory
    std::function<void()> InitializeCategoryTable;     // plan
    std::function<void()> InitLibraryLayout;           // libraries
    std::function<void()> InitializeDrawingToolValues; // canvas
    std::function<void()> BuildHatchPatternTable;      // properties
    std::function<void()> LoadPenStyleTable;           // canvas
    std::function<void()> ApplyKeptSettings; // tools and project: after the settings are read
    std::function<void(bool counterClockwise)> SetRotateToolbarImages; // properties
    std::function<ErrorResult(const QString &databaseFolder, bool showDoneMessage)>
        AssignMissingRecordIds; // inventory

    // The main window (steps 26 to 43).
    std::function<MainWindowInterface *()> CreateMainWindow; // main window
    // Whoever places something in the new window, in the order given (circuits, background).
    std::vector<std::function<void(MainWindowInterface &window)>> MainWindowCreated;
    std::function<void()> BuildSecondaryWindowToolbar; // main window
    std::function<void()> EraseProjectInfo;            // document
    std::function<void(std::function<void(int32_t commandId, const QString &caption)>)>
        SetMruMenuLineWriter;                        // document
    std::function<void()> SetMruMenuLines;           // document
    std::function<void()> SetNewProjectMruMenuLines; // document
    // The description of a recent file, made by the one routine that makes all of them.
    std::function<QString(const QString &folder, const QString &fileName)>
        RecentFileDisplayName;                                        // document
    std::function<void(bool enabled)> EnableDocumentCommands;         // main window
    std::function<void()> InitializeDrawingToolCursor;                // canvas
    std::function<void(bool running)> SetScaleRatioCalculatorCaption; // canvas
    std::function<ErrorResult()> MergeDefaultWallSnapInfo;            // plan
    std::function<void(int32_t colour)> SetPanelControlsForeColor;    // main window
    std::function<void(int32_t rows, int32_t fieldsPerRow)>
        PreloadPropertiesInventoryRows;                         // properties
    std::function<void()> SetEditMenuCaptions;                  // main window
    std::function<void()> SetMainLibraryColors;                 // libraries
    std::function<void()> SetSubLibraryColors;                  // libraries
    std::function<void(int32_t mode)> ResetSelectionProperties; // properties
    std::function<void()> SetDefaultSymbolListFormats;          // document
    std::function<ErrorResult()> LoadWallSnapInfo;              // plan
    std::function<void(int32_t mode)> SetRulerSnap;             // plan

    // The first project (steps 44 and 45).
    std::function<ErrorResult()> BuildSymbolLibraries; // libraries
    std::function<ErrorResult(bool templateMode, QString &folder, QString &fileName,
                              bool showErrors, bool showDialog)>
        LoadFileProcedure;                                              // document
    std::function<void()> ResetProjectState;                            // document
    std::function<void()> LoadDefaultNewProject;                        // document
    std::function<void(const QString &fileName)> SetCurrentProjectFile; // document
    std::function<QString()> CurrentProjectFile;                        // document
    std::function<void(float version)> SetProjectFileVersion;           // document

    // Showing the window (steps 46 to 50).
    std::function<void(int32_t selector, int32_t category, int32_t transposition,
                       int32_t highlight)>
        DrawPageSelector;                                                // document
    std::function<void(int32_t category, int32_t page)> DrawPageOutline; // document
    std::function<void()> PlacePageSelectThumbnails;                     // document
    std::function<void()> UpdateRulerMenuChecks;                         // plan
    std::function<void(int32_t on)> SetKeyboardHookMonitoring;           // canvas

    // After start-up (steps 51 to 53).
    std::function<QString()> GetImportNewDatabasePath;                 // inventory
    std::function<void(const QString &path)> SetImportNewDatabasePath; // inventory
    std::function<ErrorResult(const QString &source, const QString &database,
                              bool useMainProgressBar)>
        ImportInventory; // inventory
    std::function<ErrorResult(const QString &source, const QString &database)>
        ImportQuickLinks; // inventory
};
StartupSlots &StartupSeam();

// Start-up's "Initialize global values": core's tables, then those of every later subsystem.
void InitializeProgramGlobalValues();

// The program's entry procedure. Returns with the main window shown and enabled, or after a
// failed start has closed every window (see StartupRun().Outcome).
void Main();

// The main window start-up made, or null.
MainWindowInterface *StartupMainWindow();

// The line-size entries of the main window's line-size box, in their order.
QStringList LineSizeEntries();

// The key code of U: held (or pressed) while the splash is shown, it turns the start-up update
// check off for good.
constexpr int32_t UpdateCheckOffKey = 85;
