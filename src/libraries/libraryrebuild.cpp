// The outcome of a library rebuild: the flag and the message.
#include "libraries/libraryrebuild.h"

#include "core/messagebox.h"
#include "libraries/librarybuild.h"

// Picks one of three messages: a result that is ok gives the success notice with the Information
// icon; ErrorNumber -2 gives the "rebuilt with errors" notice, which points at the build log; any
// other failure quotes result.ErrorText and adds the warnings, under the Exclamation icon.
LibraryRebuildMessage LibraryRebuildOutcome(const ErrorResult &result)
{
    // CR LF twice makes a blank line between the paragraphs of the failure message.
    const QString twoLines = QStringLiteral("\r\n\r\n");
    if (result.ok())
        return {QStringLiteral("The symbol libraries have been successfully rebuilt."),
                MsgFlags::Information, QStringLiteral("Success")};
    if (result.ErrorNumber == -2)
        return {QStringLiteral("The symbol libraries were rebuilt but there were errors in the "
                               "process. You can view the errors listed in the library build log "
                               "by going to the main menu and selecting Help/Trouble "
                               "Shooting/View Library Build Log."),
                MsgFlags::Exclamation, QStringLiteral("Library Build Error")};
    return {QStringLiteral("The following error has occurred while rebuilding the symbol "
                           "libraries: ") +
                twoLines + result.ErrorText + twoLines +
                QStringLiteral("Because an error has occurred during the rebuilding of the "
                               "libraries, some symbols may be missing or they may display "
                               "incorrectly. If you are running on a network it's possible that "
                               "one or more of the libraries are locked because they are being "
                               "used by another user.") +
                twoLines +
                QStringLiteral("Do not try to create or edit any diagrams until the libraries "
                               "have been sucessfully rebuilt. You must correct the problems and "
                               "then rebuild the symbol libraries again before continuing."),
            MsgFlags::Exclamation, QStringLiteral("Library Build Error")};
}

void ShowLibraryRebuildOutcome(const ErrorResult &result)
{
    // Only a successful build clears the flag. Any failure, including -2, leaves it set, so a
    // later start tries the rebuild again. The flag is cleared before the message is shown.
    if (result.ok())
        SetRebuildLibrariesFlag(0);
    const LibraryRebuildMessage m = LibraryRebuildOutcome(result);
    ShowMessage(m.Text, m.Flags, m.Title);
}

ErrorResult RebuildSymbolLibraries()
{
    // The caller gets the build's result unchanged, after the outcome has been shown.
    const ErrorResult r = BuildSymbolLibraries();
    ShowLibraryRebuildOutcome(r);
    return r;
}
