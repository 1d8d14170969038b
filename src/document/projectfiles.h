// Opening, saving and resetting a project: the load of a project or template file into the
// project document, the save with its questions, the new project and the empty project state.
#pragma once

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
ProjectFileDialogRunner &ProjectFileDialog();

// ---- Routines of areas still being built that opening, saving and the reset call ---------
// Each does nothing harmful for now (docs/pending.md); their areas take them over.

// Selection and editing.
void ResetUndoHistory();
void AddObjectToSelectionSet(engine::Figure *figure, const QString &selectionName);
void ChangeDrawOrder(engine::Document &document, int32_t mode, const QString &selectionName);
// Rulers: the inserts of the page ruler (0) and the floor-plan ruler (1) and of their grids.
std::array<engine::Figure *, 2> &RulerInserts();
std::array<engine::Figure *, 2> &RulerGridInserts();
QString LoadRulerSettings(int32_t ruler);
void BuildPageRuler(const QString &settings);
void BuildFloorPlanRuler(const QString &settings);
void StoreRulerPositions(int32_t ruler);
void SaveRulerSettings(int32_t ruler);
void DeleteRuler(int32_t ruler);
int32_t GetVisibleRulerSetting();
void SetVisibleRuler(int32_t ruler, bool redraw);
void UpdateRulerMenuChecks();
void SetRulerSnap(int32_t mode);
// The nearest figure before this one in the figure order that is not a ruler insert.
engine::Figure *GetPreviousNonRulerEntity(engine::Figure *figure);
// "CIRCUITPROPERTIES_" + the sub category.
QString GetCircuitPropertiesId(int32_t subCategory);
// Project inventory.
ErrorResult LoadProjectInventory();
void RemoveInvalidSymboldbInfoArrayIndexs(int32_t logIndex);
void PruneProjectInventory();
void SaveProjectInventory();
void ClearProjectInventory();
// Symbol libraries.
void ClearSubLibrarySymbols();
void ClearMainLibrary();
void LoadLibraryOrganizerList(int32_t mainCategory, int32_t subCategory);
// Properties panel.
void ResetSelectionProperties(int32_t mode);
int32_t SelectionToSetupCode(int32_t mainCategory, int32_t subCategory, int32_t kind,
                             int32_t number, const QString &selectionName);
void SetupPropertiesWindow(int32_t setupCode, const QString &selectionName, bool force);
void RefreshPropertiesPanel();
// Main window: project tree, commands, status.
void BuildTreeFromDocument();
void AddCategoryTreeNodes();
void SelectFloorPlanTreeNode();
void EnableDocumentCommands(bool enabled);
void ShowScaleRatioStatus();
void FillSelectByObjectTypeList();
// Page selectors.
void DrawPageOutline(int32_t category, int32_t page);
void PlacePageSelectThumbnails();
// Text boxes: the clean-up after opening deletes figures whose Label is blank or misses one
// of fields 1 to 3 (texts are left to the text boxes' own rule) and returns how many; the
// handle and Label of each deleted figure go into `removed`.
int32_t CleanProjectFigures(engine::Document &document, QStringList *removed = nullptr);
void RefreshSelectionTextBoxes(const QString &selectionName, bool redraw);
