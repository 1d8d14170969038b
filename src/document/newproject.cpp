// The new project from the default template, the project reset and the empty project state.
#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "document/pagemodel.h"
#include "document/pageselector.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "document/projecthooks.h"
#include "document/versioninfo.h"
#include "platform/engine/view.h"

#include <QApplication>
#include <QLabel>

namespace {

// Looked for in Globals().NewProjectTemplatesFolder, and named again in the error message.
const QString DefaultTemplateName = QStringLiteral("Default New Project.vdf");

QString TrueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// Override cursors stack, so they are popped until none is left. Any number pushed during loading
// is then undone.
void EnableMainWindowAndPointer()
{
    SetMainWindowEnabled(true);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

void ClearTreeSelection()
{
    CurrentTreeSelection() = TreeSelection{0, 0};
}

// Takes the program back to an empty project. The order matters: views, tree, libraries and rulers
// are cleared before document.New(), and the modified flag is cleared last.
void EraseProjectInfo()
{
    LogLine(QString());
    LogLine(QStringLiteral("Erase Project Info"));
    // The empty project has no file: Save must ask for a name rather than write over the file
    // of the project that was open before (a failed open ends here too).
    CurrentProjectFile().clear();
    CallHook(ProjectLifecycleSeam().ClearSubLibrarySymbols);
    CallHook(ProjectLifecycleSeam().ClearProjectInventory);
    CurrentPageRects().clear();
    MainWindowInterface *window = CurrentMainWindow();
    if (window)
        window->ClearStatusPanes();
    SetMainWindowCaption(QString());
    CallHook(ProjectLifecycleSeam().ResetSelectionProperties, 0);
    ClearTreeSelection();
    CallHook(ProjectLifecycleSeam().ClearProjectTree);
    CallHook(ProjectLifecycleSeam().ClearMainLibrary);
    CallHook(ProjectLifecycleSeam().SetupPropertiesWindow, -1, WorkingSelectionName, false);
    CallHook(ProjectLifecycleSeam().RefreshPropertiesPanel);
    engine::Document &document = ProjectDocument();
    // Sets every page category to zero pages, in this order: 1, 3, 4, 2, 6, 5.
    for (int32_t category : {1, 3, 4, 2, 6, 5})
        SetPageCount(0, 0, category, document);
    ClearPageViews(PageModel().PageViews);
    // Clears the record and opens every level: edit 2, print 1, export -1, nothing entered.
    ResetVersionInfoState();
    for (int32_t sub = 1; sub <= 5; ++sub)
        CallHook(ProjectLifecycleSeam().LoadLibraryOrganizerList, 1, sub);
    for (int32_t category = FirstPageCategory; category <= LastPageCategory; ++category) {
        DocumentPageInfo()[size_t(category)].PAGESELECTIONBITS = 0;
        DocumentPageInfo()[size_t(category)].EXPORTSELECTIONBITS = 0;
    }
    // A ruler that exists has its positions and settings stored before its pointer is dropped.
    // Doing it afterwards would leave nothing to store.
    for (int32_t ruler : {0, 1}) {
        if (RulerInserts()[size_t(ruler)]) {
            CallHook(ProjectLifecycleSeam().StoreRulerPositions, ruler);
            CallHook(ProjectLifecycleSeam().SaveRulerSettings, ruler);
        }
        RulerInserts()[size_t(ruler)] = nullptr;
        RulerGridInserts()[size_t(ruler)] = nullptr;
    }
    if (window)
        window->SetPaneVisible(MainWindowPane::Canvas, false);
    // Runs after the canvas pane has been hidden.
    document.New();
    CallHook(ProjectLifecycleSeam().AddCategoryTreeNodes);
    CreateDrawingToolStyles();
    // Done last, so the category nodes and the tool styles added just before do not leave the new
    // empty project marked modified.
    document.setModified(false);
    LogLine(QStringLiteral("Exit erase project info"));
}

// Document commands are disabled before the erase, and the undo history is reset after it. Undo
// then cannot reach into the project that was open before.
void ResetProjectState()
{
    CallHook(ProjectLifecycleSeam().EnableDocumentCommands, false);
    EraseProjectInfo();
    CallHook(ProjectLifecycleSeam().ResetUndoHistory);
}

void LoadDefaultNewProject()
{
    const QString folder = Globals().NewProjectTemplatesFolder;
    QString f = folder;
    QString name = DefaultTemplateName;
    // Copies of the folder and the name are passed. The error message below uses the folder and
    // DefaultTemplateName, not these copies.
    const ErrorResult r = LoadFileProcedure(true, f, name, false, false);
    // A new project is never an older file, whatever the template holds.
    CurrentVersionInfo().FILEVERSION = CurrentFileVersion;
    // On failure the message gives the error number and text, the folder, and whether the folder
    // and the template file exist. ResetProjectState then leaves an empty project.
    if (!r.ok()) {
        const QString crlf = QStringLiteral("\r\n");
        const QString text =
            QStringLiteral("The following error was encountered while loading the default new "
                           "project:") +
            crlf + crlf + QStringLiteral("Error code: ") + QString::number(r.ErrorNumber) + crlf +
            QStringLiteral("Error Description: ") + r.ErrorText + crlf + crlf +
            QStringLiteral("The path being searched is:") + crlf + folder + crlf +
            QStringLiteral("The path exists = ") + TrueFalse(IsFolder(folder)) + crlf + crlf +
            QStringLiteral("The file name is: ") + DefaultTemplateName + crlf +
            QStringLiteral("The file exists = ") +
            TrueFalse(PathExists(JoinPath(folder, DefaultTemplateName)));
        ShowMessage(text, MsgFlags::Exclamation, QStringLiteral("Default New Project Error"));
        ResetProjectState();
    }
    // Runs on both paths, so the window is never left disabled or showing a busy pointer.
    EnableMainWindowAndPointer();
}
