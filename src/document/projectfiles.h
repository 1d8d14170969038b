// Opening, saving and resetting a project, as the command handler calls them. Until project
// loading and saving are built these refuse with a clear message and change nothing.
#pragma once

#include "platform/errorresult.h"

#include <QString>

// The file name of the open project; empty for a project that was never saved.
QString &CurrentProjectFile();

// Loads a project (or a template when `templateMode`); folder and file name are updated to the
// opened file.
ErrorResult LoadFileProcedure(bool templateMode, QString &folder, QString &fileName,
                              bool showErrors, bool showDialog);
// Saves the open project (or a template when `templateMode`).
ErrorResult SaveProjectFile(bool templateMode, QString &folder, QString &fileName, bool showErrors,
                            bool forceDialog);
// Returns the program to the state without a project.
void ResetProjectState();
// Opens the default template as a new project.
void LoadDefaultNewProject();
// True when the canvas document reports real changes since it was opened or saved.
bool CanvasDocumentModified();
