// Snippet and graphic-object files, as the command handler calls them.
#include "libraries/librarycommands.h"

#include "libraries/graphicobjects.h"

// Forwards to InsertSnippet unchanged, with the same arguments and the same result.
ErrorResult InsertSnippetFile(QString &folder, QString &fileName, bool showMessages)
{
    return InsertSnippet(folder, fileName, showMessages);
}

ErrorResult SaveSnippetFile(QString &folder, bool showMessages, bool askForFile)
{
    return SaveSnippet(folder, showMessages, askForFile);
}

// The command handler's name for SaveGraphicObjectFile; the arguments and the result pass through
// as they are.
ErrorResult SaveGraphicObject(QString &folder, bool showMessages, bool askForFile)
{
    return SaveGraphicObjectFile(folder, showMessages, askForFile);
}
