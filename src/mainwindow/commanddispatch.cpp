// The one command handler of the main window: the gate, the guards, the branch of each id,
// the focus return; the File and Edit commands and the deferred actions of the utility timer.
#include "mainwindow/commanddispatch.h"

#include "canvas/canvasviews.h"
#include "core/about.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "document/versioninfo.h"
#include "editing/editcommands.h"
#include "libraries/librarycommands.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/pendingcommands.h"
#include "output/outputcommands.h"
#include "platform/engine/view.h"

#include <QApplication>
#include <QTimer>
#include <utility>

namespace {

// The action code `ExitProgram` stores for the utility timer. `UtilityTimerFired` closes the
// window only on this code.
constexpr int32_t UnloadMainWindowAction = 99;

// Asks to save a modified project before it is replaced. True when the command may go on.
bool SavePromptAllows(bool showSaveErrors)
{
    // `true` asks for save errors to be shown when the user chooses to save first.
    return SaveChangesPromptAllows(
        QStringLiteral("The current drawing has been modified. Would you like to save the "
                       "changes before loading a new project?"),
        showSaveErrors);
}

// Does nothing when no main window exists. Used after a failed load, to re-enable the window.
void EnableMainWindow()
{
    if (frmMain *w = MainWindowShell().Window)
        w->setEnabled(true);
}

// 101 and 102: a fixed template loaded as a new project without a name.
void NewProjectFromFixedTemplate(const QString &folder, const QString &file,
                                 const QString &errorText, const QString &errorTitle)
{
    // The project name is cleared before loading, so the template becomes an unnamed project. The
    // file version is set to 1.2 whether or not the load worked. The override cursor is restored
    // once, on success and on failure alike, but not when the save prompt stops the command.
    if (!SavePromptAllows(true))
        return;
    CurrentProjectFile().clear();
    QString f = folder;
    QString name = file;
    const ErrorResult r = LoadFileProcedure(true, f, name, false, false);
    CurrentVersionInfo().FILEVERSION = 1.2f;
    if (!r.ok()) {
        ShowMessage(errorText, MsgFlags::Exclamation, errorTitle);
        ResetProjectState();
        EnableMainWindow();
    }
    QApplication::restoreOverrideCursor();
}

void BrowseForTemplate()
{
    if (!SavePromptAllows(true))
        return;
    // The open project keeps its name until a template has really been loaded, so that a
    // cancelled dialog (reported as success without a file) changes nothing.
    QString folder = Globals().NewProjectTemplatesFolder;
    QString name;
    bool cancelled = false;
    // On a cancelled dialog neither branch runs: the project name, file version and state are left
    // as they were.
    const ErrorResult r = LoadFileProcedure(true, folder, name, true, true, &cancelled);
    if (r.ok() && !cancelled) {
        CurrentProjectFile().clear();
        CurrentVersionInfo().FILEVERSION = 1.2f;
    } else if (!r.ok()) {
        ResetProjectState();
        EnableMainWindow();
    }
    QApplication::restoreOverrideCursor();
}

void RecentTemplate(int index)
{
    if (!SavePromptAllows(false))
        return;
    // `index` is 0 to 4, the command's offset from `RecentTemplate1`. The entry is copied out of
    // the settings before loading starts.
    const MruEntry entry = Settings().RecentTemplates[static_cast<size_t>(index)];
    CurrentProjectFile().clear();
    QString folder = entry.Folder;
    QString name = entry.FileName;
    const ErrorResult r = LoadFileProcedure(true, folder, name, true, false);
    CurrentVersionInfo().FILEVERSION = 1.2f;
    if (!r.ok()) {
        ResetProjectState();
        EnableMainWindow();
    }
}

// `folder` and `name` go in as the current folder and file and come back as the chosen ones. They
// are stored only on success. A failed open resets the state and loads the default new project.
void OpenProject()
{
    if (!SavePromptAllows(true))
        return;
    QString folder = Settings().ProjectFolder;
    QString name = CurrentProjectFile();
    const ErrorResult r = LoadFileProcedure(false, folder, name, true, true);
    if (r.ok()) {
        Settings().ProjectFolder = folder;
        CurrentProjectFile() = name;
    } else {
        ResetProjectState();
        LoadDefaultNewProject();
    }
}

// Unlike `OpenProject`, a failed load changes nothing here. On success the entry's own folder and
// name are stored, not the values the load may have written back.
void RecentProject(int index)
{
    if (!SavePromptAllows(false))
        return;
    const MruEntry entry = Settings().RecentProjects[static_cast<size_t>(index)];
    QString folder = entry.Folder;
    QString name = entry.FileName;
    if (LoadFileProcedure(false, folder, name, true, false).ok()) {
        Settings().ProjectFolder = entry.Folder;
        CurrentProjectFile() = entry.FileName;
    }
}

void Cut()
{
    // Only what was really copied is deleted: a refused copy leaves the drawing as it was.
    if (CopySelection(WorkingSelectionName) > 0)
        DeleteSelection(WorkingSelectionName);
    UpdateEditCommandStates();
}

// Runs the branch of the commands this file handles itself. Every other id goes to the Options or
// the View/Project/Tools/Help handler, as `CommandBranchOf` decides.
void RunCommandBranch(frmMain &window, int32_t id)
{
    ProgramSettings &s = Settings();
    switch (id) {
    case CommandId::DefaultNewProject:
        NewProjectFromFixedTemplate(
            Globals().NewProjectTemplatesFolder, QStringLiteral("Default New Project.vdf"),
            QStringLiteral("There was an error while loading the default new project. The "
                           "default new project template may be missing or corrupted."),
            QStringLiteral("Default New Project Error"));
        break;
    case CommandId::BlankProject:
        NewProjectFromFixedTemplate(
            Globals().ProductAppDataFolder, QStringLiteral("_Blank_Project.vdf"),
            QStringLiteral("There was an error while loading the blank project. The blank "
                           "project template may be missing or corrupted."),
            QStringLiteral("Blank Project Error"));
        break;
    case CommandId::RecentTemplate1:
    case CommandId::RecentTemplate1 + 1:
    case CommandId::RecentTemplate1 + 2:
    case CommandId::RecentTemplate1 + 3:
    case CommandId::RecentTemplate1 + 4:
        RecentTemplate(id - CommandId::RecentTemplate1);
        break;
    case CommandId::BrowseForTemplate:
        BrowseForTemplate();
        break;
    case CommandId::OpenProject:
        OpenProject();
        break;
    case CommandId::SaveProject:
        SaveProjectFile(false, s.ProjectFolder, CurrentProjectFile(), true, false);
        break;
    case CommandId::SaveProjectAs:
        SaveProjectFile(false, s.ProjectFolder, CurrentProjectFile(), true, true);
        break;
    case CommandId::SaveAsTemplate: {
        QString folder = Globals().NewProjectTemplatesFolder;
        QString name;
        SaveProjectFile(true, folder, name, true, true);
        break;
    }
    case CommandId::ExportPdf:
        RunExportPageSelection(ExportType::Pdf, CurrentProjectFile(),
                               CurrentVersionInfo().EXPORTLOCKLEVEL);
        break;
    case CommandId::ExportImage:
        RunExportPageSelection(ExportType::Image, CurrentProjectFile(),
                               CurrentVersionInfo().EXPORTLOCKLEVEL);
        break;
    case CommandId::Print:
        RunPrinterPageSelection(0);
        break;
    case CommandId::RecentProject1:
    case CommandId::RecentProject1 + 1:
    case CommandId::RecentProject1 + 2:
    case CommandId::RecentProject1 + 3:
        RecentProject(id - CommandId::RecentProject1);
        break;
    case CommandId::Exit:
        window.ExitProgram(UnloadMainWindowAction, 100);
        break;
    case CommandId::Undo:
        UndoRedo(UndoStepPosition(), 0);
        break;
    case CommandId::Redo:
        UndoRedo(UndoStepPosition() + 1, 1);
        break;
    case CommandId::SelectAllOnLayer:
        SelectAll(true, QString());
        break;
    case CommandId::SelectAll:
        SelectAll(false, QString());
        break;
    case CommandId::Cut:
        Cut();
        break;
    case CommandId::Copy:
        CopySelection(WorkingSelectionName);
        break;
    case CommandId::Paste:
        PasteProcedure(CurrentTreeSelection().Category, CurrentTreeSelection().SubCategory);
        UpdateEditCommandStates();
        window.VDPro1->update();
        break;
    case CommandId::Delete:
        DeleteSelection(WorkingSelectionName);
        UpdateEditCommandStates();
        break;
    case CommandId::AlignLeft:
    case CommandId::AlignRight:
    case CommandId::AlignTop:
    case CommandId::AlignBottom:
        // Handles the queued events before the alignment runs.
        QApplication::processEvents();
        if (id == CommandId::AlignLeft)
            AlignLeft();
        else if (id == CommandId::AlignRight)
            AlignRight();
        else if (id == CommandId::AlignTop)
            AlignTop();
        else
            AlignBottom();
        break;
    case CommandId::SelectAllByType:
        ExecuteSelectByObjectType();
        break;
    case CommandId::InsertSnippet:
        // The dialog offers the snippet inserted last in this run.
        InsertSnippetFile(s.SnippetFolder, LastInsertedSnippet(), true);
        break;
    case CommandId::SaveAsSnippet:
        SaveSnippetFile(s.SnippetFolder, true, true);
        break;
    case CommandId::InsertGraphicObject:
        InsertGraphicObject();
        break;
    case CommandId::ExplodeGraphicObject:
        ExplodeGraphicObject();
        break;
    case CommandId::SaveAsGraphicObject:
        SaveGraphicObject(s.GraphicObjectFolder, true, true);
        break;
    case CommandId::InsertSmartBlock:
        InsertSmartBlockAtCursor();
        break;
    case CommandId::CreateAllLogFiles:
        // Toggles between 0 and 1; any other stored value becomes 1. The menu's check mark is then
        // set to match the new value.
        s.CreateAllLogs = s.CreateAllLogs == 0 ? 1 : 0;
        window.commandbarMainMenu->SetChecked(CommandId::CreateAllLogFiles, s.CreateAllLogs == 1);
        break;
    case CommandId::About: {
        frmAbout about(&window);
        about.Setup(4, 0, 0);
        about.exec();
        break;
    }
    default:
        // Zoom ids from `ZoomIn` to `ZoomPrevious` go to the zoom handler. The rest of that branch
        // goes to the general View/Project/Tools/Help handler.
        if (CommandBranchOf(id) == CommandBranch::Options)
            ExecuteOptionsCommand(id);
        else if (CommandBranchOf(id) == CommandBranch::ViewProjectToolsHelp)
            (id >= CommandId::ZoomIn && id <= CommandId::ZoomPrevious)
                ? ExecuteZoomCommand(id)
                : ExecuteViewProjectToolsHelpCommand(id);
        // Menu and sub-menu ids have no branch.
        break;
    }
}

} // namespace

// A function-local static: empty at start, and kept for the whole run.
QString &LastInsertedSnippet()
{
    static QString name;
    return name;
}

// The ranges are checked in order, and the file's own ranges are checked before the Options range.
// Example: `SaveProjectAs` lies in the first pair, so it is Own. An id below `ZoomIn` that is in
// no range, such as a menu id, gives None.
CommandBranch CommandBranchOf(int32_t id)
{
    // The cases of RunCommandBranch above: a case added or removed there changes this list.
    namespace C = CommandId;
    constexpr std::pair<int32_t, int32_t> own[] = {{C::DefaultNewProject, C::SaveAsTemplate},
                                                   {C::ExportPdf, C::ExportPdf},
                                                   {C::ExportImage, C::Delete},
                                                   {C::AlignLeft, C::InsertSnippet},
                                                   {C::SaveAsSnippet, C::InsertSmartBlock},
                                                   {C::CreateAllLogFiles, C::About}};
    for (const auto &[first, last] : own)
        if (id >= first && id <= last)
            return CommandBranch::Own;
    if (id >= C::MeasurementScaleMenu && id <= C::CheckForUpdatesAtStart)
        return CommandBranch::Options;
    if (id >= C::ZoomIn)
        return CommandBranch::ViewProjectToolsHelp;
    return CommandBranch::None;
}

// An unmodified drawing passes without a question. No passes without saving. Any answer other than
// Yes or No stops the command. Yes passes only if the save succeeds.
bool SaveChangesPromptAllows(const QString &question, bool showSaveErrors)
{
    if (!CanvasDocumentModified())
        return true;
    const int32_t answer = ShowMessage(question, MsgFlags::YesNoCancel | MsgFlags::Question,
                                       QStringLiteral("Save Changes"));
    if (answer == MsgResult::No)
        return true;
    if (answer != MsgResult::Yes)
        return false;
    return SaveProjectFile(false, Settings().ProjectFolder, CurrentProjectFile(), showSaveErrors,
                           false)
        .ok();
}

// A non-empty runner replaces `RunCommandBranch` for every command that passes the gate and
// guards. An empty function brings back `RunCommandBranch`.
void frmMain::SetCommandBranchRunner(std::function<void(int32_t)> runner)
{
    m_branchRunner = std::move(runner);
}

// A null entry passes the gate, runs no branch, and still returns focus to the canvas. A stopped
// guard returns focus too, except for ids 164 and 242.
void frmMain::ExecuteMenuCommand(MenuEntry *entry)
{
    if (!CommandGateAllows(isEnabled(), entry))
        return;
    if (entry) {
        const int32_t id = entry->Id;
        if (!CommandGuardAllows(id, *commandbarMainMenu)) {
            if (!GuardStopSkipsFocusReturn(id))
                ReturnFocusToCanvas();
            return;
        }
        if (m_branchRunner)
            m_branchRunner(id);
        else
            RunCommandBranch(*this, id);
    }
    ReturnFocusToCanvas();
}

// Defers the action to the utility timer. Stopping first makes a pending timer start over with the
// new delay. A later call overwrites an earlier action that has not yet run.
void frmMain::ExitProgram(int32_t action, int32_t delay)
{
    timerUtility->stop();
    timerUtility->setInterval(delay);
    m_utilityAction = action;
    timerUtility->start();
}

// The timer is stopped, so it fires once per start. The action is cleared before it runs, so a
// repeated fire does nothing.
void frmMain::UtilityTimerFired()
{
    timerUtility->stop();
    const int32_t action = m_utilityAction;
    m_utilityAction = 0;
    if (action == UnloadMainWindowAction)
        close();
}
