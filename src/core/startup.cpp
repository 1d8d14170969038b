// The start-up procedure Main: its steps in order, the start-up log of a failed start and the
// watch for the key that turns the start-up update check off.
#include "core/startup.h"

#include "core/activitylog.h"
#include "core/colortable.h"
#include "core/commandids.h"
#include "core/commandline.h"
#include "core/fileio.h"
#include "core/fonthelpers.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/listhelpers.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/settingsconvert.h"
#include "core/splash.h"
#include "core/updatecheck.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <QUrl>
#include <exception>
#include <memory>
#include <stdexcept>

namespace {

// The start-up log gets a slot of its own, so that writing it never re-points the activity log.
constexpr int32_t StartupLogSlot = 3;
// The dashed line frames the "Startup" and "Startup finished" headings in the log.
const QString DashLine = QStringLiteral("-------------------------");
const QString MakerSupportEmail = QStringLiteral("support@tarviksoftware.com");
// This sample project is put in the first recent-project entry when that entry has no file name;
// its folder is "Project Samples" under the product's documents folder.
const QString SampleProjectFile = QStringLiteral("Zazi Vorivavo colored wires.vdf");

// Special-folder ids with the create flag.
constexpr int32_t AllUsersAppDataId = 0x8023;
constexpr int32_t UserAppDataId = 0x801A;
constexpr int32_t AllUsersDocumentsId = 0x802E;
constexpr int32_t UserDocumentsId = 0x8005;

// Feeds the held-keys set with the U key while the splash is up. The key is latched until the
// update-check step reads it: a window-system key state cannot be polled before the main window
// exists, so a press during the splash counts as holding the key.
class UpdateKeyWatcher : public QObject
{
public:
    // The filter only observes: it returns the base result, so the U press still reaches its
    // target window.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Auto-repeats are ignored; one press sets the held-key flag, which stays set until
            // CheckForUpdatesAtStartup reads and clears it.
            if (key->key() == Qt::Key_U && !key->isAutoRepeat())
                SetHeldKey(UpdateCheckOffKey, true);
        }
        return QObject::eventFilter(watched, event);
    }
};

// A run of Main: the windows it made and the steps' small helpers.
struct StartupRunContext
{
    // A QPointer is used because the window is deleted on close; Window itself is a raw pointer
    // that StartupMainWindow only hands out while this one is non-null.
    QPointer<QWidget> WindowWidget; // the main window as a widget: gone when it was deleted
    MainWindowInterface *Window = nullptr;
    // A QPointer becomes null when the splash is deleted, so the second delete in
    // CloseStartupWindows after PrepareMainWindow already deleted it does nothing.
    QPointer<frmSplash> Splash;
    // The watcher is owned here so that whichever of CheckForUpdatesAtStartup or
    // CloseStartupWindows runs first removes and frees it.
    std::unique_ptr<UpdateKeyWatcher> KeyWatcher;
};

StartupRunContext &Context()
{
    // One context lasts for the program's life; Main resets only its window pointers at each run.
    static StartupRunContext context;
    return context;
}

void Buffer(const QString &text)
{
    // BufferStartupLog takes the clear flag by reference; false appends the text to the buffer.
    bool clear = false;
    BufferStartupLog(text, clear);
}

QString ExistsLine(bool exists)
{
    return QStringLiteral("Exists: ") + (exists ? QStringLiteral("True") : QStringLiteral("False"));
}

// Writes a normal log line and keeps it for the start-up log of a failed start.
void Step(const QString &line)
{
    // The optional BeforeStep hook sees every step line before it is logged.
    if (StartupEnvironmentOverride().BeforeStep)
        StartupEnvironmentOverride().BeforeStep(line);
    LogLine(line);
    // Every step line is also kept in LoggedLines so FailureExit can replay it into the start-up
    // log.
    StartupRun().LoggedLines << line;
}

int32_t Message(const QString &prompt, int32_t flags, const QString &title)
{
    // Every start-up message goes through the override, whose default calls ShowMessage.
    return StartupEnvironmentOverride().Message(prompt, flags, title);
}

void LetEventsRun()
{
    QCoreApplication::processEvents();
}

// Thrown by a step that ends start-up through the failure exit (after its message).
struct FailureExitRequested
{
};

// Thrown when the application-data product folder is missing: the program ends at once.
struct EndAtOnce
{
};

const QString &Crlf()
{
    static const QString text = QStringLiteral("\r\n");
    return text;
}

// Creates a missing documents folder (steps 8 to 10); a folder that cannot be made ends
// start-up with its message.
void EnsureDocumentsFolder(const QString &folder, const QString &name, const QString &message)
{
    // An existing folder returns at once and adds nothing to the buffer.
    if (IsFolder(folder))
        return;
    Buffer(QStringLiteral("The %1 folder doesn't exist").arg(name));
    Buffer(QStringLiteral("Creating the %1 folder").arg(name));
    QString error;
    // The error text from CreateFolder is not used; success is judged only by checking the folder
    // again.
    cFileIO().CreateFolder(folder, error);
    if (IsFolder(folder))
        return;
    Buffer(QStringLiteral("The %1 folder couldn't be created").arg(name));
    Buffer(QStringLiteral("Shutting down the program"));
    Message(message, MsgFlags::Exclamation, QStringLiteral("Missing Folder"));
    // The lines buffered above become part of the start-up log that FailureExit writes.
    throw FailureExitRequested{};
}

QString MissingFolderText(const QString &what)
{
    return what + QStringLiteral(" could not be created in the current user's documents folder. "
                                 "The program cannot run without this folder. You may need to "
                                 "reinstall the program to correct this problem.");
}

// Steps 1 to 12: everything before the activity log exists goes into the start-up buffer.
void FindFolders()
{
    GlobalValues &g = Globals();

    // 2: the environment.
    const std::pair<const char *, const char *> environment[] = {
        {"AllUsersProfile: ", "ALLUSERSPROFILE"},
        {"UserProfile: ", "USERPROFILE"},
        {"AppData: ", "APPDATA"},
        {"CommonProgramFiles: ", "COMMONPROGRAMFILES"},
        {"HomeDrive: ", "HOMEDRIVE"},
        {"HomePath: ", "HOMEPATH"},
        {"OS: ", "OS"},
        {"ProgramFiles: ", "PROGRAMFILES"},
        {"CommonProgramFiles: ", "COMMONPROGRAMFILES"},
        {"SystemRoot: ", "SYSTEMROOT"}};
    // Each entry buffers its label and the variable's value; an unset variable leaves the label
    // alone.
    for (const auto &[label, name] : environment)
        Buffer(QString::fromLatin1(label) + qEnvironmentVariable(name));

    // 3: the screen.
    const QSize screen = StartupEnvironmentOverride().ScreenSize();
    Buffer(QStringLiteral("Screen Resolution: %1, %2").arg(screen.width()).arg(screen.height()));
    // Twips come from pixels times twips per pixel: 1024 pixels at a TwipsPerPixelX of 15 give
    // 15360.
    g.ScreenWidthTwips = screen.width() * g.TwipsPerPixelX;
    g.ScreenHeightTwips = screen.height() * g.TwipsPerPixelY;
    if (IsScreenTooSmall(screen)) {
        Message(QStringLiteral("The Kelvane program needs a screen resolution of at least 1024 x "
                               "768 to run.") +
                    Crlf() +
                    QStringLiteral("Increase your screen resolution and then restart the "
                                   "program.") +
                    Crlf() + Crlf() + QStringLiteral("IMPORTANT:") + Crlf() +
                    QStringLiteral("If you are running your system with the font scale in the "
                                   "Windows environment set above 100%, then you will need to "
                                   "reset the font scale back to 100%.") +
                    Crlf() +
                    QStringLiteral("If you need to have the text fonts appear larger on your "
                                   "screen, then just reduce your screen resolution."),
                MsgFlags::Exclamation, QStringLiteral("Kelvane"));
        // This throw makes Main take FailureExit, which writes the buffered lines to a start-up
        // log file.
        throw FailureExitRequested{};
    }

    // 4: the program's folder.
    SetProgramFolderCurrent();
    // StartFolder records whatever the current folder is once SetProgramFolderCurrent has run.
    g.StartFolder = QDir::currentPath();
    Buffer(QStringLiteral("Current Path: ") + g.StartFolder);

    // 5: all users. This platform keeps one set of folders per user; the value is only logged.
    const bool allUsers =
        LeadingWholeNumber(ReadRegistryValue(
            QStringLiteral("Settings"), QStringLiteral("All Users"), QStringLiteral("0"))) != 0;
    Buffer(QStringLiteral("All Users: ") +
           (allUsers ? QStringLiteral("True") : QStringLiteral("False")));

    // 6: the application-data folders; the product's must exist (the shipped data is in it).
    g.UserAppDataFolder = GETSPECIALFOLDERLOCATION(allUsers ? AllUsersAppDataId : UserAppDataId);
    Buffer(QStringLiteral("User AppData Folder: ") + g.UserAppDataFolder);
    Buffer(ExistsLine(IsFolder(g.UserAppDataFolder)));
    g.ProductAppDataFolder =
        JoinPath(g.UserAppDataFolder, QStringLiteral("Tarvik Software/Kelvane 4.0"));
    Buffer(QStringLiteral("User AppData Program Folder: ") + g.ProductAppDataFolder);
    Buffer(ExistsLine(IsFolder(g.ProductAppDataFolder)));
    if (!IsFolder(g.ProductAppDataFolder)) {
        const QString twoLines = Crlf() + Crlf();
        Message(QStringLiteral("The current user's application data program folder: ") + twoLines +
                    g.ProductAppDataFolder + twoLines +
                    QStringLiteral(" does not exist. The program cannot run without this folder. "
                                   "You may need to reinstall the program to correct this "
                                   "problem."),
                MsgFlags::Exclamation,
                QStringLiteral("Missing Folder User Application Data Program Folder"));
        // EndAtOnce skips the start-up log: Main only records the outcome and closes the windows.
        throw EndAtOnce{};
    }

    // 7: the documents folder.
    QString documents;
    if (allUsers) {
        documents = GETSPECIALFOLDERLOCATION(AllUsersDocumentsId).trimmed();
        // A blank shared documents location falls back to a "Documents" folder inside the parent
        // of the application-data folder.
        if (documents.isEmpty())
            documents = JoinPath(cFileIO().GetParentFolderName(g.UserAppDataFolder),
                                 QStringLiteral("Documents"));
    } else {
        documents = GETSPECIALFOLDERLOCATION(UserDocumentsId);
    }
    Buffer(QStringLiteral("User Profile Folder: ") + documents);
    Buffer(ExistsLine(IsFolder(documents)));

    // 8 to 10: the maker's and the product's document folders and "Program Files".
    g.MakerDocumentsFolder = JoinPath(documents, QStringLiteral("Tarvik Software"));
    // The order matters: each folder is created inside the one before, so the maker's folder must
    // exist before the product's and that before "Program Files".
    EnsureDocumentsFolder(g.MakerDocumentsFolder, QStringLiteral("Tarvik Software"),
                          MissingFolderText(QStringLiteral("The 'Tarvik Software' folder")));
    g.ProductDocumentsFolder = JoinPath(g.MakerDocumentsFolder, QStringLiteral("Kelvane 4.0"));
    EnsureDocumentsFolder(g.ProductDocumentsFolder, QStringLiteral("Kelvane 4"),
                          MissingFolderText(QStringLiteral("The Kelvane 4 folder")));
    Buffer(QStringLiteral("User Documents Folder: ") + g.ProductDocumentsFolder);
    Buffer(ExistsLine(IsFolder(g.ProductDocumentsFolder)));
    g.ProgramFilesFolder = JoinPath(g.ProductDocumentsFolder, QStringLiteral("Program Files"));
    EnsureDocumentsFolder(g.ProgramFilesFolder, QStringLiteral("'Program Files'"),
                          MissingFolderText(QStringLiteral("The 'Program Files' folder")));

    // 11: the folders and files below them (none is created here).
    g.TempFolder = JoinPath(g.ProgramFilesFolder, QStringLiteral("Temp"));
    g.LibrariesFolder = JoinPath(g.ProgramFilesFolder, QStringLiteral("Libraries"));
    g.SymbolsFolder = JoinPath(g.ProductAppDataFolder, QStringLiteral("Symbols"));
    g.NewProjectTemplatesFolder =
        JoinPath(g.ProductDocumentsFolder, QStringLiteral("New Project Templates"));
    g.SymbolDefaultDbFile =
        JoinPath(g.ProgramFilesFolder, QStringLiteral("Default Inventory Database.dat"));
    g.SymbolDynamicSizeFile =
        JoinPath(g.ProgramFilesFolder, QStringLiteral("Symbol Dynamic Size.dat"));
    // Pointers into Globals() let one loop log each path and its existence.
    const std::pair<const char *, const QString *> folders[] = {
        {"User Documents Program Files Folder: ", &g.ProgramFilesFolder},
        {"Temp Path: ", &g.TempFolder},
        {"Libraries Path: ", &g.LibrariesFolder},
        {"Symbols Path: ", &g.SymbolsFolder},
        {"Project Templates Path: ", &g.NewProjectTemplatesFolder}};
    for (const auto &[label, folder] : folders) {
        Buffer(QString::fromLatin1(label) + *folder);
        Buffer(ExistsLine(IsFolder(*folder)));
    }
    Buffer(QStringLiteral("Symbol Default DB File Path: ") + g.SymbolDefaultDbFile);
    Buffer(ExistsLine(cFileIO().FileExists(g.SymbolDefaultDbFile)));
    Buffer(QStringLiteral("Symbol Dynamic Size File Path: ") + g.SymbolDynamicSizeFile);
    Buffer(ExistsLine(cFileIO().FileExists(g.SymbolDynamicSizeFile)));

    // 12: fixed texts and intervals.
    StartupState &run = StartupRun();
    // These texts are set only after the folders are found; later steps such as ImportNewInventory
    // and FailureExit build their messages from them or from Crlf().
    run.NewLine = Crlf();
    run.DoubleNewLine = Crlf() + Crlf();
    run.TripleNewLine = run.DoubleNewLine + Crlf();
    run.MainLibraryTimerInterval = 2200;
    run.SubLibraryTimerInterval = 1100;
    run.CrosshairCursorSize = 100000;
}

// Step 13: the activity log starts anew with the buffered lines.
void OpenActivityLog()
{
    SetLoggingLevel(LoggingLevelFromSwitch(GetCommandLineSwitch(QStringLiteral("Logging Level"))));
    // The slot is the magnitude of the logging level, so levels -1 and 1 both write to slot 1.
    const int32_t slot = std::abs(LoggingLevel());
    WriteActivityLog(
        slot, QStringLiteral("KLV4 Activity Log"),
        JoinPath(Globals().ProgramFilesFolder, QStringLiteral("KLV4 Activity Log File.log")), true,
        1);
    WriteActivityLog(slot, QString(), QString(), false, 0);
    // The headings are logged before the buffered lines, and LoggedLines receives them in the same
    // order.
    for (const QString &line : {DashLine, QStringLiteral("Startup"), DashLine})
        Step(line);
    const QStringList buffered = StartupLogLines();
    for (const QString &line : buffered)
        LogLine(line);
    bool clear = true;
    // The buffer is emptied after its lines move into LoggedLines, so FailureExit, which writes
    // the buffer and LoggedLines, never writes a line twice.
    BufferStartupLog(QString(), clear);
    // The buffered lines stay part of a failed start's log, in the activity log's order.
    StartupRun().LoggedLines += buffered;
}

// Steps 14 to 25: the splash and the program's tables.
void BuildTables()
{
    StartupRunContext &context = Context();
    Step(QStringLiteral("Loading splash"));
    context.KeyWatcher = std::make_unique<UpdateKeyWatcher>();
    // The filter is installed on the application so every key press during start-up passes through
    // it, whichever window has focus.
    qApp->installEventFilter(context.KeyWatcher.get());
    // The splash has no parent; it lives until a delete through Context().Splash.
    context.Splash = new frmSplash(4, 0, 0);
    // The override's interval replaces the splash's default of 3,000 ms before the timer starts.
    context.Splash->Timer1.setInterval(StartupEnvironmentOverride().SplashInterval);
    context.Splash->Timer1.start();
    context.Splash->show();
    // This lets the splash paint before the long table-building steps keep the event loop busy.
    LetEventsRun();

    GlobalValues &g = Globals();
    Step(QStringLiteral("Get command line switches"));
    // The screen size in pixels is recovered from the twips stored in step 3.
    const QSize screen(g.ScreenWidthTwips / g.TwipsPerPixelX,
                       g.ScreenHeightTwips / g.TwipsPerPixelY);
    const int32_t width = LeadingWholeNumber(GetCommandLineSwitch(QStringLiteral("ScreenWidth")));
    const int32_t height = LeadingWholeNumber(GetCommandLineSwitch(QStringLiteral("ScreenHeight")));
    // A missing switch reads as 0, so a width below 800 or a height below 600 falls back to the
    // detected screen: 640 gives the screen width, 1280 is kept.
    g.ScreenWidthPixels = width >= 800 ? width : screen.width();
    g.ScreenHeightPixels = height >= 600 ? height : screen.height();
    Step(QStringLiteral("Max Screen Values: %1, %2")
             .arg(g.ScreenWidthPixels)
             .arg(g.ScreenHeightPixels));

    Step(QStringLiteral("Initialize global values"));
    InitializeProgramGlobalValues();
    Step(QStringLiteral("Initialize db categories"));
    CallHook(StartupSeam().SetInventoryCategoryNames);
    Step(QStringLiteral("Initialize DLL"));
    INITIALIZEDLL();
    Step(QStringLiteral("Initialize categories"));
    CallHook(StartupSeam().InitializeCategoryTable);
    Step(QStringLiteral("Initialize symbol library info"));
    CallHook(StartupSeam().InitLibraryLayout);
    CallHook(StartupSeam().InitializeDrawingToolValues);
    Step(QStringLiteral("Load hatch block info"));
    CallHook(StartupSeam().BuildHatchPatternTable);
    Step(QStringLiteral("Load pen style infos"));
    CallHook(StartupSeam().LoadPenStyleTable);
    Step(QStringLiteral("Get registry info"));
    // From here Settings() holds the stored values; the hooks called before this line saw only
    // defaults.
    LoadSettings();
    CallHook(StartupSeam().ApplyKeptSettings);
    Step(QStringLiteral("Set properties angle control images"));
    // The rotate images follow the angle direction: -1 passes true, any other value false.
    CallHook(StartupSeam().SetRotateToolbarImages, Settings().PropertiesAngleDirection == -1);

    const QString section = QStringLiteral("Settings");
    const QString createIds = QStringLiteral("Create Record Ids");
    // A missing value reads as "1", so a first start assigns record ids; the flag is written back
    // as "0" before the work, so the step runs at most once.
    if (LeadingWholeNumber(ReadRegistryValue(section, createIds, QStringLiteral("1"))) != 0) {
        Step(QStringLiteral("Create record id number in db files"));
        WriteRegistryValue(section, createIds, QStringLiteral("0"));
        CallHook(StartupSeam().AssignMissingRecordIds, Settings().DatabaseFolder, false);
    }
}

// Steps 26 to 43: the main window is made, prepared and coloured while it is still hidden.
MainWindowInterface &PrepareMainWindow()
{
    GlobalValues &g = Globals();
    ProgramSettings &s = Settings();
    Step(QStringLiteral("Loading main form"));
    MainWindowInterface *made = CallHook(StartupSeam().CreateMainWindow);
    // A null window or widget throws runtime_error, which Main catches as std::exception and turns
    // into the failure exit.
    if (!made || !made->Widget())
        throw std::runtime_error("the main window could not be made");
    // Every listener in MainWindowCreated sees the window before any of its configuration below.
    for (const auto &created : StartupSeam().MainWindowCreated)
        created(*made);
    QWidget *window = made->Widget();
    // The window is deleted when closed, which is why WindowWidget is a QPointer.
    window->setAttribute(Qt::WA_DeleteOnClose);
    Context().Window = made;
    Context().WindowWidget = window;
    // The busy tag stays "1" until ShowMainWindow clears it at the end of start-up.
    made->SetBusyTag(QStringLiteral("1"));
    window->setWindowState(Qt::WindowNoState);
    WindowPlacement &placement = s.MainWindowPlacement;
    // The width is forced to 1024 pixels (stored in twips); the stored height is used when it is
    // positive, else 768: a Height of 9000 twips at 15 twips per pixel gives 600 pixels.
    placement.Width = 1024 * g.TwipsPerPixelX;
    const int heightPixels = placement.Height / g.TwipsPerPixelY;
    window->setGeometry(static_cast<int>(placement.Left) / g.TwipsPerPixelX,
                        static_cast<int>(placement.Top) / g.TwipsPerPixelY, 1024,
                        heightPixels > 0 ? heightPixels : 768);
    // The geometry set just before becomes the normal size the window returns to when it is no
    // longer maximised.
    window->setWindowState(Qt::WindowMaximized);

    Step(QStringLiteral("Build menu"));
    made->BuildMenu();
    Step(QStringLiteral("Build secondary window toolbar"));
    CallHook(StartupSeam().BuildSecondaryWindowToolbar);

    Step(QStringLiteral("Set control defaults"));
    InitializeMainWindowControls();
    made->SetLayoutLimits(g.ScreenWidthPixels);

    Step(QStringLiteral("Erase project info"));
    CallHook(StartupSeam().EraseProjectInfo);
    // The recent-file lines are entries of the menu bar: a caption shows its entry.
    QPointer<QWidget> menuOwner = window;
    // The writer holds a QPointer so it does nothing once the window is deleted; made is a raw
    // pointer used only while menuOwner is alive.
    CallHook(StartupSeam().SetMruMenuLineWriter,
             [menuOwner, made](int32_t id, const QString &caption) {
                 if (!menuOwner)
                     return;
                 made->SetCommandCaption(id, caption);
                 // An empty caption hides the command, so unused recent-file slots do not show.
                 made->SetCommandVisible(id, !caption.isEmpty());
             });
    Step(QStringLiteral("Set MRU menu lines"));
    CallHook(StartupSeam().SetMruMenuLines);
    Step(QStringLiteral("Set new project MRU menu lines"));
    CallHook(StartupSeam().SetNewProjectMruMenuLines);

    // The window stays disabled through the rest of preparation until ShowMainWindow enables it;
    // this is why step 44 bypasses the command gate.
    window->setEnabled(false);
    Step(QStringLiteral("Set main form for usage"));
    CallHook(StartupSeam().EnableDocumentCommands, false);
    Step(QStringLiteral("Load colors"));
    BuildColorTable();
    Step(QStringLiteral("Initialize drawing tool cursor"));
    CallHook(StartupSeam().InitializeDrawingToolCursor);
    Step(QStringLiteral("Set scale ratio calc controls"));
    CallHook(StartupSeam().SetScaleRatioCalculatorCaption, false);
    Step(QStringLiteral("Update OWSI file"));
    CallHook(StartupSeam().MergeDefaultWallSnapInfo);

    // Each list lookup may give null; a missing list is skipped.
    if (QComboBox *lineSize = made->List(MainWindowList::LineSize)) {
        lineSize->clear();
        lineSize->addItems(LineSizeEntries());
    }

    Step(QStringLiteral("Set CT button text colors"));
    CallHook(StartupSeam().SetPanelControlsForeColor, ColorTable()[12]);
    Step(QStringLiteral("Preloading db info for 10 items"));
    CallHook(StartupSeam().PreloadPropertiesInventoryRows, 10, 15);

    // 39: the splash goes once its timer has hidden it.
    StartupRunContext &context = Context();
    QElapsedTimer waited;
    waited.start();
    // The loop waits for the splash to hide itself by its timer, a key or a click, pumping events
    // meanwhile; it stops 10 seconds after the splash interval, or at once when the QPointer is
    // null.
    while (context.Splash && context.Splash->isVisible() &&
           waited.elapsed() < StartupEnvironmentOverride().SplashInterval + 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Step(QStringLiteral("Unloading splash"));
    // Deleting through the QPointer nulls it, so the later delete in CloseStartupWindows does
    // nothing.
    delete context.Splash;

    // 40: this platform's texts are Unicode throughout, so the code-page warning never applies.
    WriteRegistryValue(QStringLiteral("Language"), QStringLiteral("Display Non-Unicode Message"),
                       QStringLiteral("1"));

    Step(QStringLiteral("Set main menu defaults"));
    CallHook(StartupSeam().SetEditMenuCaptions);
    Step(QStringLiteral("Enumerate font families"));
    if (QComboBox *fonts = made->List(MainWindowList::FontNames)) {
        for (const QString &family : QFontDatabase::families())
            AddTrueTypeFontName(family, fonts);
        if (fonts->count() > 0) {
            fonts->setCurrentIndex(0);
            // Selecting the first entry and then -1 leaves the list with no current font.
            fonts->setCurrentIndex(-1);
        }
    }
    Step(QStringLiteral("Load font sizes"));
    if (QComboBox *sizes = made->List(MainWindowList::FontSizes))
        FillFontSizeList(sizes);

    Step(QStringLiteral("Set VD libs and colors"));
    if (engine::DrawingView *view = made->CanvasView()) {
        // The canvas palette is set only when the window has a canvas view.
        ViewPalette canvas(*view);
        SetVectorDrawPalette(canvas);
    }
    CallHook(StartupSeam().SetMainLibraryColors);
    CallHook(StartupSeam().SetSubLibraryColors);
    Step(QStringLiteral("Set control colors"));
    ApplyMainWindowColors();
    LetEventsRun();

    placement.Spacing = {3, 4, 50, 2};
    const auto *mainWindow = qobject_cast<QMainWindow *>(window);
    const int32_t innerWidth =
        mainWindow && mainWindow->centralWidget() ? mainWindow->centralWidget()->width() : 0;
    if (placement.Width == 0 || placement.Width != innerWidth)
        placement.Width = innerWidth;
    CallHook(StartupSeam().ResetSelectionProperties, 0);
    CallHook(StartupSeam().SetDefaultSymbolListFormats);
    Step(QStringLiteral("Read object wall snap info"));
    CallHook(StartupSeam().LoadWallSnapInfo);
    Step(QStringLiteral("Set snap"));
    CallHook(StartupSeam().SetRulerSnap, 0);
    return *made;
}

// Step 44: the symbol libraries are rebuilt directly; the command gate would refuse the
// command while the window is disabled.
void RebuildLibrariesWhenAsked()
{
    // A zero flag skips the rebuild and its message.
    if (Settings().RebuildLibrariesFlag == 0)
        return;
    Message(QStringLiteral("One or more symbols have been modified or added to the program. "
                           "Because of this the symbol libraries will need to be rebuilt before "
                           "the program can continue. The rebuilding process may take a few "
                           "minutes to complete."),
            MsgFlags::Information, QStringLiteral("Rebuild The Libraries"));
    LetEventsRun();
    Step(QStringLiteral("Rebuild library flag set"));
    const ErrorResult r = CallHook(StartupSeam().BuildSymbolLibraries);
    if (!r.ok())
        Step(QStringLiteral("  - Error: ") + r.ErrorText);
}

// Step 45: the last project, else the first recent template, else the default new project.
void OpenFirstProject()
{
    ProgramSettings &s = Settings();
    MruEntry &last = s.RecentProjects[0];
    // A blank file name is replaced in Settings() by the sample project, so the steps below treat
    // it like any recent project.
    if (last.FileName.trimmed().isEmpty()) {
        last.FileName = SampleProjectFile;
        last.Folder = JoinPath(Globals().ProductDocumentsFolder, QStringLiteral("Project Samples"));
        // The description is made as for every recent file, so that the open below finds
        // this entry instead of adding the sample a second time.
        last.Description =
            CallHook(StartupSeam().RecentFileDisplayName, last.Folder, last.FileName);
        if (last.Description.isEmpty())
            last.Description = JoinPath(last.Folder, last.FileName);
    }
    bool opened = false;
    if (!last.Folder.trimmed().isEmpty() && !last.FileName.trimmed().isEmpty() &&
        s.LoadLastProject) {
        const QString path = JoinPath(last.Folder, last.FileName);
        Step(QStringLiteral("Loading last project: ") + path);
        QString folder = last.Folder;
        QString name = last.FileName;
        // A project that is gone (or the sample on a machine without it) falls back quietly;
        // one that is there but cannot be read is reported by the load.
        if (QFileInfo(path).isFile() &&
            CallHook(StartupSeam().LoadFileProcedure, false, folder, name, true, false).ok()) {
            s.ProjectFolder = last.Folder;
            CallHook(StartupSeam().SetCurrentProjectFile, last.FileName);
            opened = true;
        } else {
            Step(QStringLiteral("Error loading project, clearing"));
        }
    } else {
        Step(QStringLiteral("Clearing project"));
    }
    if (opened)
        return;
    // Every path that did not open a project resets the project state and then tries the first
    // recent template, else the default new project.
    CallHook(StartupSeam().ResetProjectState);
    const MruEntry &firstTemplate = s.RecentTemplates[0];
    if (firstTemplate.Folder.trimmed().isEmpty() || firstTemplate.FileName.trimmed().isEmpty()) {
        Step(QStringLiteral("Load default new project"));
        CallHook(StartupSeam().LoadDefaultNewProject);
        return;
    }
    Step(QStringLiteral("Load new project MRU"));
    QString folder = firstTemplate.Folder;
    QString name = firstTemplate.FileName;
    // The current project file is emptied before the template loads; a failed template load falls
    // back to the default new project.
    CallHook(StartupSeam().SetCurrentProjectFile, QString());
    if (CallHook(StartupSeam().LoadFileProcedure, true, folder, name, true, false).ok())
        CallHook(StartupSeam().SetProjectFileVersion, 1.2f);
    else
        CallHook(StartupSeam().LoadDefaultNewProject);
}

// Steps 46 to 50: the window is shown, laid out and handed to the user.
void ShowMainWindow(MainWindowInterface &window)
{
    QFont tips(QStringLiteral("Microsoft Sans Serif"), 10);
    tips.setBold(false);
    tips.setItalic(false);
    tips.setUnderline(false);
    tips.setStrikeOut(false);
    QToolTip::setFont(tips);

    const ProgramSettings &s = Settings();
    // A stored divider that is not positive takes its default: the second one sits 320 pixels left
    // of the screen width, so 1600 at a width of 1920.
    window.SetDividerPositions(s.VerticalDivider0 > 0 ? s.VerticalDivider0 : 215,
                               s.VerticalDivider1 > 0 ? s.VerticalDivider1
                                                      : Globals().ScreenWidthPixels - 320,
                               s.HorizontalDivider0 > 0 ? s.HorizontalDivider0 : 250);

    Step(QStringLiteral("Showing main form"));
    // The window appears only here, after the first project is loaded, so the prepared but empty
    // window is never seen.
    window.Widget()->show();
    Step(QStringLiteral("Resizing form objects"));
    window.ResizeFormObjects();
    Step(QStringLiteral("Resize after vertical divider move"));
    window.ResizeAfterVerticalDividerMove();

    Step(QStringLiteral("Draw page select pages 0"));
    CallHook(StartupSeam().DrawPageSelector, 0, 1, -1, 0);
    Step(QStringLiteral("Draw page select pages 1"));
    CallHook(StartupSeam().DrawPageSelector, 1, 1, -1, 1);
    Step(QStringLiteral("Set page outline position"));
    CallHook(StartupSeam().DrawPageOutline, 1, 1);
    Step(QStringLiteral("Set properties page selection width"));
    CallHook(StartupSeam().PlacePageSelectThumbnails);

    Step(QStringLiteral("Set ruler controls"));
    CallHook(StartupSeam().UpdateRulerMenuChecks);
    SetMainWindowCaption(CallHook(StartupSeam().CurrentProjectFile));

    RANDOMIZEDLLGENERATOR();
    if (engine::DrawingView *view = window.CanvasView())
        view->update();
    // Clearing the busy tag and enabling the window end the locked state begun in
    // PrepareMainWindow.
    window.SetBusyTag(QString());
    window.SetWindowEnabled(true);
    window.FormResize();
    ReturnFocusToCanvas();
    // Keyboard hook monitoring is turned on only after the window is shown and enabled.
    CallHook(StartupSeam().SetKeyboardHookMonitoring, 1);
    LetEventsRun();
}

QString FolderKey(const QString &folder)
{
    // Absolute, cleaned paths make "a/b/../b" and "a/b/" compare equal to "a/b", so the database
    // folder is recognised however the path was written.
    return QDir::cleanPath(QDir(folder).absolutePath());
}

bool FolderHasFiles(const QString &folder, const QString &patterns)
{
    QStringList entries;
    // The folder counts as having files when GetFolderContents reports at least one entry matching
    // the comma-separated patterns.
    return cFileIO().GetFolderContents(folder, patterns, 0, entries, 0) > 0;
}

// Step 51: inventory files an installer left behind are merged into the database. A source is
// deleted only after it merged, and the database folder itself is never an import source.
void ImportNewInventory(MainWindowInterface &window)
{
    const QString source = CallHook(StartupSeam().GetImportNewDatabasePath);
    Step(QStringLiteral("GetRegistryImportNewDatabasePath: ") + source);
    if (source.trimmed().isEmpty())
        return;
    Step(QStringLiteral("Import new inventory items process"));
    const QString database = Settings().DatabaseFolder;
    if (FolderKey(source) == FolderKey(database)) {
        Step(QStringLiteral("  - Error: the import folder is the inventory database folder"));
        // The path is cleared so the same refused import is not tried at every start.
        CallHook(StartupSeam().SetImportNewDatabasePath, QString());
        return;
    }
    window.SetWindowEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LetEventsRun();
    ShowProgressBar(QString(), 0);
    HideProgressBar();

    const QString itemPatterns = QStringLiteral("*.kvc,*.kvi,*.kvl");
    const QString &twoLines = StartupRun().DoubleNewLine;
    if (FolderHasFiles(source, itemPatterns)) {
        // The question is asked only when the database already has item files; into a database
        // without any, the import runs without asking.
        const bool ask = FolderHasFiles(database, itemPatterns);
        if (!ask ||
            Message(QStringLiteral("New inventory items were found that are available for "
                                   "importing into your existing inventory.") +
                        twoLines +
                        QStringLiteral("Do you wish to import these new items into your existing "
                                       "inventory?"),
                    MsgFlags::Question | MsgFlags::YesNo,
                    QStringLiteral("Import Inventory Items")) == MsgResult::Yes) {
            const ErrorResult r = CallHook(StartupSeam().ImportInventory, source, database, true);
            if (r.ok()) {
                // The sources are deleted only after a successful import, so a failed or declined
                // merge keeps them.
                for (const char *pattern : {"*.kvc", "*.kvi", "*.kvl"})
                    DeleteFileProcedure(JoinPath(source, QString::fromLatin1(pattern)));
            } else {
                Step(QStringLiteral("  - Error importing inventory items: ") + r.ErrorText);
            }
        }
    }
    const QString quickLinks = JoinPath(source, QStringLiteral("QuickLink.dat"));
    if (cFileIO().FileExists(quickLinks)) {
        bool merged = QFileInfo(quickLinks).size() == 0; // an empty file has nothing to merge
        if (!merged) {
            const bool ask =
                cFileIO().FileExists(JoinPath(database, QStringLiteral("QuickLink.dat")));
            if (!ask ||
                Message(QStringLiteral("New inventory quick link items were found that are "
                                       "available for importing into your existing inventory "
                                       "quick links.") +
                            twoLines +
                            QStringLiteral("Do you wish to import these new items into your "
                                           "existing inventory quick links?"),
                        MsgFlags::Question | MsgFlags::YesNo,
                        QStringLiteral("Import Inventory Quick Links")) == MsgResult::Yes) {
                const ErrorResult r = CallHook(StartupSeam().ImportQuickLinks, source, database);
                merged = r.ok();
                if (!merged)
                    Step(QStringLiteral("  - Error importing quick links: ") + r.ErrorText);
            }
        }
        // An empty file or a successful merge deletes the source; a declined or failed merge keeps
        // it.
        if (merged)
            DeleteFileProcedure(quickLinks);
    }
    // Files that were declined or failed stay offered at the next start.
    if (FolderHasFiles(source, itemPatterns) || cFileIO().FileExists(quickLinks))
        Step(QStringLiteral("  - Files remain to import; the import path is kept"));
    else
        CallHook(StartupSeam().SetImportNewDatabasePath, QString());
    // The wait cursor and the disabled window set at the start of the import are undone on every
    // path that got past the folder check.
    QApplication::restoreOverrideCursor();
    window.SetWindowEnabled(true);
}

// Steps 52 and 53: the update check, unless U was held during the splash (which turns the
// option off for good) or the switch "Updates" skips it for this start.
void CheckForUpdatesAtStartup(MainWindowInterface &window)
{
    StartupRunContext &context = Context();
    // The watcher is removed first, so no key press after this point can latch the flag.
    if (context.KeyWatcher) {
        qApp->removeEventFilter(context.KeyWatcher.get());
        context.KeyWatcher.reset();
    }
    QString address;
    // The latched flag is read and cleared here; while it is set, no check is made and no "Check
    // for updates" step is logged.
    if (GETKEYSTATE(UpdateCheckOffKey) != 0) {
        SetHeldKey(UpdateCheckOffKey, false);
        // The option is switched off only when the window has that command; otherwise the press
        // just skips this start's check.
        if (window.HasCommand(CommandId::CheckForUpdatesAtStart)) {
            window.SetCommandChecked(CommandId::CheckForUpdatesAtStart, false);
            Settings().CheckForUpdatesOnStartUp = false;
        }
    } else {
        Step(QStringLiteral("Check for updates on startup"));
        // A nonzero "Updates" switch skips the check for this start only; a missing switch reads
        // as 0.
        if (LeadingWholeNumber(GetCommandLineSwitch(QStringLiteral("Updates"))) == 0 &&
            Settings().CheckForUpdatesOnStartUp)
            address = CheckForUpdates();
    }
    StartupRun().UpdateAddress = address;
    Step(QStringLiteral("Set update buttons"));
    // An empty address, from no check or no newer release, gives state 0; otherwise state 1 with
    // the address.
    SetUpdateButtonState(address.isEmpty() ? 0 : 1, address);
}

// The log folder of a failed start: "Program Files" when it is known, else a folder of the
// documents folder; empty when there is none.
QString StartupLogFolder()
{
    const QString programFiles = Globals().ProgramFilesFolder;
    if (!programFiles.isEmpty() && IsFolder(programFiles))
        return programFiles;
    // The shared documents folder is tried first, then the user's.
    QString documents = GETSPECIALFOLDERLOCATION(AllUsersDocumentsId).trimmed();
    if (documents.isEmpty())
        documents = GETSPECIALFOLDERLOCATION(UserDocumentsId).trimmed();
    if (documents.isEmpty())
        return QString();
    const QString folder = JoinPath(documents, QStringLiteral("Tarvik Software Log Files"));
    // mkpath also makes missing parent folders; a folder that still does not exist gives an empty
    // result, and FailureExit then writes no log.
    if (!IsFolder(folder))
        QDir().mkpath(folder);
    return IsFolder(folder) ? folder : QString();
}

void CloseStartupWindows()
{
    StartupRunContext &context = Context();
    if (context.KeyWatcher) {
        qApp->removeEventFilter(context.KeyWatcher.get());
        context.KeyWatcher.reset();
    }
    // Deleted, not closed: a failed start neither asks to save nor stores its settings.
    delete context.Splash;
    delete context.WindowWidget;
    // Window is cleared together with WindowWidget so StartupMainWindow gives null afterwards.
    context.Window = nullptr;
}

// The failure exit: the start-up log, the folder window, the message, and every window closed.
void FailureExit(const QString &errorLine)
{
    StartupState &run = StartupRun();
    // The outcome is recorded first, so it holds even when no log folder can be found.
    run.Outcome = StartupOutcome::FailedExit;
    const QString folder = StartupLogFolder();
    if (!folder.isEmpty()) {
        const QString file = JoinPath(folder, QStringLiteral("KLV4 Startup.log"));
        // The start-up log uses its own slot, so the activity log keeps its own file.
        WriteActivityLog(StartupLogSlot, QStringLiteral("KLV4 Startup Log"), file, true, -1);
        // Before the activity log opened the lines are still buffered; later ones were kept.
        for (const QString &line : StartupLogLines() + run.LoggedLines)
            WriteActivityLog(StartupLogSlot, line, QString(), false, -1);
        if (!errorLine.isEmpty())
            WriteActivityLog(StartupLogSlot, errorLine, QString(), false, -1);
        run.StartupLogFile = file;
        // The folder is opened through the override; the default opens it with the desktop's file
        // browser.
        StartupEnvironmentOverride().OpenFolder(folder);
        const QString twoLines = Crlf() + Crlf();
        Message(QStringLiteral("A log file name 'KLV4 Startup.log' was generated and saved to the "
                               "location shown below. A folder window was also opened for that "
                               "same location.") +
                    twoLines +
                    QStringLiteral("Please email the log file, or the contents of the log file, "
                                   "to '") +
                    MakerSupportEmail +
                    QStringLiteral("' to help us determine the problems that you are "
                                   "encountering with the program.") +
                    twoLines + QStringLiteral("Log File Location:") + Crlf() + file,
                MsgFlags::Information, QStringLiteral("Error Log File"));
    }
    // The windows are closed whether or not a log was written.
    CloseStartupWindows();
}

StartupEnvironmentOverrides DefaultServices()
{
    StartupEnvironmentOverrides services;
    services.ScreenSize = [] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Without a primary screen the size is empty, and IsScreenTooSmall then judges that empty
        // size.
        return screen ? screen->size() : QSize();
    };
    services.Message = [](const QString &prompt, int32_t flags, const QString &title) {
        return ShowMessage(prompt, flags, title);
    };
    services.OpenFolder = [](const QString &folder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    };
    return services;
}

} // namespace

StartupState &StartupRun()
{
    static StartupState state;
    return state;
}

void InitializeProgramGlobalValues()
{
    InitializeGlobalValues();
    // InitializeGlobalValues runs first, then each registered reset hook in order.
    for (const std::function<void()> &reset : StartupSeam().InitializeGlobalValues)
        CallHook(reset);
}

StartupSlots &StartupSeam()
{
    static StartupSlots steps;
    return steps;
}

StartupEnvironmentOverrides &StartupEnvironmentOverride()
{
    // The services are built from DefaultServices on first use; members replaced later stay in
    // force for every call that follows.
    static StartupEnvironmentOverrides services = DefaultServices();
    return services;
}

MainWindowInterface *StartupMainWindow()
{
    // Null once the main window widget is gone, so callers never get a deleted window.
    return Context().WindowWidget ? Context().Window : nullptr;
}

QStringList LineSizeEntries()
{
    return {".1", ".25", ".5", "1",  "2",  "3",  "4",  "5",  "6",  "7",
            "8",  "9",   "10", "12", "14", "16", "18", "20", "24", "26",
            "28", "30",  "32", "34", "36", "38", "42", "44", "46", "48"};
}

void Main()
{
    StartupState &run = StartupRun();
    // The run state is reset so a repeated Main starts from nothing.
    run = StartupState();
    Context().Window = nullptr;
    Context().WindowWidget = nullptr;

    // 1: logging at its normal level, an empty buffer, the run's fixed values.
    SetLoggingLevel(-1);
    bool clear = true;
    BufferStartupLog(QString(), clear);
    CallHook(StartupSeam().ClearOrganizerLists);
    run.WallSnapAfterMouseMove = true;

    // A throw from any step skips all later steps: FailureExitRequested and any other exception
    // take the failure exit with its log, while EndAtOnce only closes the windows.
    try {
        FindFolders();
        OpenActivityLog();
        BuildTables();
        MainWindowInterface &window = PrepareMainWindow();
        RebuildLibrariesWhenAsked();
        OpenFirstProject();
        ShowMainWindow(window);
        ImportNewInventory(window);
        CheckForUpdatesAtStartup(window);
        for (const QString &line : {DashLine, QStringLiteral("Startup finished"), DashLine})
            Step(line);
        // The outcome becomes Finished only when every step returned normally.
        run.Outcome = StartupOutcome::Finished;
    } catch (const FailureExitRequested &) {
        FailureExit(QString());
    } catch (const EndAtOnce &) {
        run.Outcome = StartupOutcome::EndedAtOnce;
        CloseStartupWindows();
    } catch (const std::exception &error) {
        // The exception text is read as local 8-bit and becomes the start-up log's last line.
        FailureExit(QStringLiteral("Unexpected error: ") + QString::fromLocal8Bit(error.what()));
    } catch (...) {
        FailureExit(QStringLiteral("Unexpected error"));
    }
}
