// Snippet and graphic-object files, as the command handler calls them (bodies in
// graphicobjects.cpp).
#pragma once

#include "platform/errorresult.h"

#include <QString>

ErrorResult InsertSnippetFile(QString &folder, QString &fileName, bool showMessages);
ErrorResult SaveSnippetFile(QString &folder, bool showMessages, bool askForFile);
ErrorResult SaveGraphicObject(QString &folder, bool showMessages, bool askForFile);
