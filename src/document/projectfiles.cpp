// The open project's file name, the modified flag and the file dialog of opening and saving.
#include "document/projectfiles.h"

#include "core/frmload.h"
#include "core/mainwindowinterface.h"
#include "document/project.h"
#include "document/projectdocument.h"

// Returns a reference into the current project record, so a caller that assigns through it changes
// the open project's file name directly.
QString &CurrentProjectFile()
{
    return CurrentProject().File;
}

bool CanvasDocumentModified()
{
    return ProjectDocument().modified();
}

// Reads the same modified flag of the project document as CanvasDocumentModified; the two give the
// same answer at any moment.
bool IsDocumentModified()
{
    return ProjectDocument().modified();
}

namespace {

// Works on copies of the folder and name and writes them back only when the dialog was not
// cancelled and both returned strings are non-blank; in every other case the caller's strings keep
// their values and the result is false.
bool RunFrmLoad(const QString &caption, bool saveMode, int32_t flags, QString &folder,
                QString &name)
{
    frmLoad dialog(MainWindowWidget());
    dialog.CustomSettings(caption, saveMode ? 1 : 0, 3, flags,
                          QStringLiteral("Project Files [*.vdf]|*.vdf"), QStringLiteral("*.vdf"),
                          QString(), QStringLiteral("Ok"), QStringLiteral("Cancel"), false, false);
    QString path = folder;
    QString file = name;
    dialog.Setup(MainWindowWidget(), 31, path, file, false, false);
    if (dialog.PRV_Cancel || dialog.PRV_RetPath.trimmed().isEmpty() ||
        dialog.PRV_RetName.trimmed().isEmpty())
        return false;
    folder = dialog.PRV_RetPath;
    name = dialog.PRV_RetName;
    return true;
}

} // namespace

ProjectFileDialogRunner &ProjectFileDialogOverride()
{
    // Initialised once with RunFrmLoad; because a reference is returned, a test can assign its own
    // runner, and that runner serves every later open and save.
    static ProjectFileDialogRunner runner = RunFrmLoad;
    return runner;
}

QString WithVdfExtension(const QString &name)
{
    // Example: "plan" becomes "plan.vdf", while "plan.Vdf" stays as it is because the last four
    // characters are compared in upper case; "   " stays blank.
    if (!name.trimmed().isEmpty() && !name.right(4).toUpper().endsWith(QLatin1String(".VDF")))
        return name + QStringLiteral(".vdf");
    return name;
}
