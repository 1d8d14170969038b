// The program's start-up procedure `Main`: the ordered steps that find the folders, open the
// activity log, show the splash, build the tables, prepare and show the main window and open
// the first project; and the failure exit with its start-up log.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class frmMain;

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
struct StartupServices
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
StartupServices &StartupEnvironment();

// The program's entry procedure. Returns with the main window shown and enabled, or after a
// failed start has closed every window (see StartupRun().Outcome).
void Main();

// The main window start-up made, or null.
frmMain *StartupMainWindow();

// The line-size entries of the main window's line-size box, in their order.
QStringList LineSizeEntries();

// The key code of U: held (or pressed) while the splash is shown, it turns the start-up update
// check off for good.
constexpr int32_t UpdateCheckOffKey = 85;
