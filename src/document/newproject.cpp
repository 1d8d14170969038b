// The new project from the default template, the project reset and the empty project state.
#include "canvas/textboxmaintenance.h"
#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "document/pagemodel.h"
#include "document/pageselector.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "document/versioninfo.h"
#include "editing/selectionhistory.h"
#include "inventory/projectinventory.h"
#include "libraries/librarypanels.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/pendingcommands.h"
#include "mainwindow/projectstate.h"
#include "mainwindow/projecttree.h"
#include "plan/circuits.h"
#include "plan/rulers.h"
#include "platform/engine/view.h"
#include "properties/selectionproperties.h"

#include <QApplication>
#include <QLabel>

namespace {

const QString DefaultTemplateName = QStringLiteral("Default New Project.vdf");

QString TrueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

void EnableMainWindowAndPointer()
{
    if (frmMain *w = MainWindowShell().Window)
        w->setEnabled(true);
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

void ClearTreeSelection()
{
    CurrentTreeSelection() = TreeSelection{0, 0};
}

void EraseProjectInfo()
{
    LogLine(QString());
    LogLine(QStringLiteral("Erase Project Info"));
    // The empty project has no file: Save must ask for a name rather than write over the file
    // of the project that was open before (a failed open ends here too).
    CurrentProjectFile().clear();
    ClearSubLibrarySymbols();
    ClearProjectInventory();
    CurrentPageRects().clear();
    frmMain *window = MainWindowShell().Window;
    if (window) {
        for (QLabel *label : window->lblStatus) {
            if (label)
                label->clear();
        }
    }
    SetMainWindowCaption(QString());
    ResetSelectionProperties(0);
    ClearTreeSelection();
    ClearProjectTree();
    ClearMainLibrary();
    SetupPropertiesWindow(-1, QStringLiteral("0"), false);
    RefreshPropertiesPanel();
    engine::Document &document = ProjectDocument();
    for (int32_t category : {1, 3, 4, 2, 6, 5})
        SetPageCount(0, 0, category, document);
    ClearPageViews(PageModel().PageViews);
    // Clears the record and opens every level: edit 2, print 1, export -1, nothing entered.
    ResetVersionInfoState();
    for (int32_t sub = 1; sub <= 5; ++sub)
        LoadLibraryOrganizerList(1, sub);
    for (int32_t category = FirstPageCategory; category <= LastPageCategory; ++category) {
        DocumentPageInfo()[size_t(category)].PAGESELECTIONBITS = 0;
        DocumentPageInfo()[size_t(category)].EXPORTSELECTIONBITS = 0;
    }
    for (int32_t ruler : {0, 1}) {
        if (RulerInserts()[size_t(ruler)]) {
            StoreRulerPositions(ruler);
            SaveRulerSettings(ruler);
        }
        RulerInserts()[size_t(ruler)] = nullptr;
        RulerGridInserts()[size_t(ruler)] = nullptr;
    }
    if (window && window->VDPro1)
        window->VDPro1->setVisible(false);
    document.New();
    AddCategoryTreeNodes();
    CreateDrawingToolStyles();
    document.setModified(false);
    LogLine(QStringLiteral("Exit erase project info"));
}

void ResetProjectState()
{
    EnableDocumentCommands(false);
    EraseProjectInfo();
    ResetUndoHistory();
}

void LoadDefaultNewProject()
{
    const QString folder = Globals().NewProjectTemplatesFolder;
    QString f = folder;
    QString name = DefaultTemplateName;
    const ErrorResult r = LoadFileProcedure(true, f, name, false, false);
    // A new project is never an older file, whatever the template holds.
    CurrentVersionInfo().FILEVERSION = CurrentFileVersion;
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
    EnableMainWindowAndPointer();
}
