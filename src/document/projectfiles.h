// Opening, saving and resetting a project: the load of a project or template file into the
// project document, the save with its questions, the new project and the empty project state.
#pragma once

#include "core/mainwindowinterface.h" // SetMainWindowEnabled
#include "platform/engine/document.h"
#include "platform/errorresult.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

// The file name of the open project; empty for a project that was never saved.
QString &CurrentProjectFile();

// Loads a project (or a template when `templateMode`); folder and file name are updated to the
// opened file (a template leaves the folder and empties the name). A cancelled file dialog
// returns success and changes nothing; `cancelled` (when given) tells it apart from a load.
ErrorResult LoadFileProcedure(bool templateMode, QString &folder, QString &fileName,
                              bool showErrors, bool showDialog, bool *cancelled = nullptr);
// Saves the open project (or a template when `templateMode`). -1 without a message when the
// dialog was cancelled or an older file was not to be overwritten.
ErrorResult SaveProjectFile(bool templateMode, QString &folder, QString &fileName, bool showErrors,
                            bool forceDialog);
// Returns the program to the state without a project.
void ResetProjectState();
// Opens the default template as a new project.
void LoadDefaultNewProject();
// True when the canvas document reports real changes since it was opened or saved.
bool CanvasDocumentModified();

// Replaces the project document by the file: 0, -1 "No file selected.", -2 "File not found.",
// -3 "Error loading the project file." (damaged, foreign or unreadable files). Detail lines go
// to the log slot when it is above 0.
ErrorResult LoadVDFile(const QString &path, int32_t logIndex);
// Writes the program's state into the property objects and saves the document to folder/name
// (".vdf" added when missing). -1 with an empty text when the user kept an older file.
ErrorResult WriteProjectFile(const QString &folder, const QString &fileName);
// Makes sure the document holds the text and dimension styles the drawing tools use.
void CreateDrawingToolStyles();
// Purges "TEXTSTYLES", "DIMSTYLES", "BLOCKS" and "IMAGES" of the document, in this order.
void PurgeUnusedTables(engine::Document &document);
// True when the working selection "0" is not empty and its first figure is a ruler insert.
bool IsRulerSelected();
// 0-based position of the figure in the document's figure order; -1 when absent.
int32_t GetDrawOrderIndex(const engine::Figure *figure);
// Brings the program to the empty project state (new empty document, no pages, full access).
void EraseProjectInfo();
// Empties the project tree's selection (category and sub category 0).
void ClearTreeSelection();
// The canvas document's modified flag.
bool IsDocumentModified();

// The file dialog of opening and saving: caption, save mode, the dialog flags, and the folder
// and name to start with. Returns false when cancelled (or nothing usable was chosen); else
// folder and name hold the choice. The program shows frmLoad; tests put their own in place.
using ProjectFileDialogRunner = std::function<bool(const QString &caption, bool saveMode,
                                                   int32_t flags, QString &folder, QString &name)>;
ProjectFileDialogRunner &ProjectFileDialogOverride();

// The name with ".vdf" added unless it already ends so (any case); a blank name stays blank.
QString WithVdfExtension(const QString &name);
