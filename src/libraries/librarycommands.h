// Snippet and graphic-object files, as the command handler calls them. Until the library
// files are built they refuse with a clear message and change nothing.
#pragma once

#include "platform/errorresult.h"

#include <QString>

ErrorResult InsertSnippetFile(QString &folder, QString &fileName, bool showDialog);
ErrorResult SaveSnippetFile(QString &folder, bool showErrors, bool showDialog);
ErrorResult SaveGraphicObject(QString &folder, bool showErrors, bool showDialog);
