// Snippet and graphic-object files: placeholders until the library files are built.
#include "libraries/librarycommands.h"

ErrorResult InsertSnippetFile(QString &, QString &, bool)
{
    return ErrorResult::badInput(QStringLiteral("Snippets are not available yet."));
}

ErrorResult SaveSnippetFile(QString &, bool, bool)
{
    return ErrorResult::badInput(QStringLiteral("Snippets are not available yet."));
}

ErrorResult SaveGraphicObject(QString &, bool, bool)
{
    return ErrorResult::badInput(QStringLiteral("Graphic objects are not available yet."));
}
