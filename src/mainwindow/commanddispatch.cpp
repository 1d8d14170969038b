// The one command handler of the main window: the gate, the guards, the branch of each id,
// the focus return; the File and Edit commands and the deferred actions of the utility timer.
#include "mainwindow/commanddispatch.h"

#include "canvas/canvasviews.h"
#include "core/about.h"
#include "core/messagebox.h"
#include "core/settings.h"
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

constexpr int32_t UnloadMainWindowAction = 99;

// Asks to save a modified project before it is replaced. True when the command may go on.
bool SavePromptAllows(bool showSaveErrors)
{
    return SaveChangesPromptAllows(
        QStringLiteral("The current drawing has been modified. Would you like to save the "
                       "changes before loading a new project?"),
        showSaveErrors);
}

void EnableMainWindow()
{
    if (frmMain *w = MainWindowShell().Window)
        w->setEnabled(true);
}

// 101 and 102: a fixed template loaded as a new project without a name.
void NewProjectFromFixedTemplate(const QString &folder, const QString &file,
                                 const QString &errorText, const QString &errorTitle)
{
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
    if (CopySelection(QStringLiteral("0")) > 0)
        DeleteSelection(QStringLiteral("0"));
    UpdateEditCommandStates();
}

void RunCommandBranch(frmMain &window, int32_t id)
{
    ProgramSettings &s = Settings();
    switch (id) {
    case 101:
        NewProjectFromFixedTemplate(
            Globals().NewProjectTemplatesFolder, QStringLiteral("Default New Project.vdf"),
            QStringLiteral("There was an error while loading the default new project. The "
                           "default new project template may be missing or corrupted."),
            QStringLiteral("Default New Project Error"));
        break;
    case 102:
        NewProjectFromFixedTemplate(
            Globals().ProductAppDataFolder, QStringLiteral("_Blank_Project.vdf"),
            QStringLiteral("There was an error while loading the blank project. The blank "
                           "project template may be missing or corrupted."),
            QStringLiteral("Blank Project Error"));
        break;
    case 103:
    case 104:
    case 105:
    case 106:
    case 107:
        RecentTemplate(id - 103);
        break;
    case 108:
        BrowseForTemplate();
        break;
    case 109:
        OpenProject();
        break;
    case 110:
        SaveProjectFile(false, s.ProjectFolder, CurrentProjectFile(), true, false);
        break;
    case 111:
        SaveProjectFile(false, s.ProjectFolder, CurrentProjectFile(), true, true);
        break;
    case 112: {
        QString folder = Globals().NewProjectTemplatesFolder;
        QString name;
        SaveProjectFile(true, folder, name, true, true);
        break;
    }
    case 114:
        RunExportPageSelection(ExportType::Pdf, CurrentProjectFile(),
                               CurrentVersionInfo().EXPORTLOCKLEVEL);
        break;
    case 117:
        RunExportPageSelection(ExportType::Image, CurrentProjectFile(),
                               CurrentVersionInfo().EXPORTLOCKLEVEL);
        break;
    case 118:
        RunPrinterPageSelection(0);
        break;
    case 119:
    case 120:
    case 121:
    case 122:
        RecentProject(id - 119);
        break;
    case 123:
        window.ExitProgram(UnloadMainWindowAction, 100);
        break;
    case 124:
        UndoRedo(UndoStepPosition(), 0);
        break;
    case 125:
        UndoRedo(UndoStepPosition() + 1, 1);
        break;
    case 126:
        SelectAll(true, QString());
        break;
    case 127:
        SelectAll(false, QString());
        break;
    case 128:
        Cut();
        break;
    case 129:
        CopySelection(QStringLiteral("0"));
        break;
    case 130:
        PasteProcedure(CurrentTreeSelection().Category, CurrentTreeSelection().SubCategory);
        UpdateEditCommandStates();
        window.VDPro1->update();
        break;
    case 131:
        DeleteSelection(QStringLiteral("0"));
        UpdateEditCommandStates();
        break;
    case 133:
    case 134:
    case 135:
    case 136:
        QApplication::processEvents();
        if (id == 133)
            AlignLeft();
        else if (id == 134)
            AlignRight();
        else if (id == 135)
            AlignTop();
        else
            AlignBottom();
        break;
    case 137:
        ExecuteSelectByObjectType();
        break;
    case 138:
        // The dialog offers the snippet inserted last in this run.
        InsertSnippetFile(s.SnippetFolder, LastInsertedSnippet(), true);
        break;
    case 140:
        SaveSnippetFile(s.SnippetFolder, true, true);
        break;
    case 141:
        InsertGraphicObject();
        break;
    case 142:
        ExplodeGraphicObject();
        break;
    case 143:
        SaveGraphicObject(s.GraphicObjectFolder, true, true);
        break;
    case 144:
        InsertSmartBlockAtCursor();
        break;
    case 277:
        s.CreateAllLogs = s.CreateAllLogs == 0 ? 1 : 0;
        window.commandbarMainMenu->SetChecked(277, s.CreateAllLogs == 1);
        break;
    case 278: {
        frmAbout about(&window);
        about.Setup(4, 0, 0);
        about.exec();
        break;
    }
    default:
        if (CommandBranchOf(id) == CommandBranch::Options)
            ExecuteOptionsCommand(id);
        else if (CommandBranchOf(id) == CommandBranch::ViewProjectToolsHelp)
            (id >= 147 && id <= 151) ? ExecuteZoomCommand(id)
                                     : ExecuteViewProjectToolsHelpCommand(id);
        // Menu and sub-menu ids have no branch.
        break;
    }
}

} // namespace

QString &LastInsertedSnippet()
{
    static QString name;
    return name;
}

CommandBranch CommandBranchOf(int32_t id)
{
    // The cases of RunCommandBranch above: a case added or removed there changes this list.
    constexpr std::pair<int32_t, int32_t> own[] = {{101, 112}, {114, 114}, {117, 131},
                                                   {133, 138}, {140, 144}, {277, 278}};
    for (const auto &[first, last] : own)
        if (id >= first && id <= last)
            return CommandBranch::Own;
    if (id >= 191 && id <= 235)
        return CommandBranch::Options;
    if (id >= 147)
        return CommandBranch::ViewProjectToolsHelp;
    return CommandBranch::None;
}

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

void frmMain::SetCommandBranchRunner(std::function<void(int32_t)> runner)
{
    m_branchRunner = std::move(runner);
}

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

void frmMain::ExitProgram(int32_t action, int32_t delay)
{
    timerUtility->stop();
    timerUtility->setInterval(delay);
    m_utilityAction = action;
    timerUtility->start();
}

void frmMain::UtilityTimerFired()
{
    timerUtility->stop();
    const int32_t action = m_utilityAction;
    m_utilityAction = 0;
    if (action == UnloadMainWindowAction)
        close();
}
