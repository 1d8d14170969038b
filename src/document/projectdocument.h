// The project document: the drawing of the main canvas, which holds every page of every
// category and the program's property objects. The canvas view shows this document.
#pragma once

#include "platform/engine/document.h"

#include <QString>
#include <memory>

// The name of the working selection: the figures the user has selected, which the editors,
// the properties panel and the commands work on.
inline const QString WorkingSelectionName = QStringLiteral("0");

// The one project document of the program; routines that work on "the main drawing" use it
// unless a caller hands them another document.
engine::Document &ProjectDocument();
// The same document for views that share it (the canvas).
const std::shared_ptr<engine::Document> &SharedProjectDocument();
