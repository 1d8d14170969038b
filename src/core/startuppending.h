// Routines that start-up and the closing of the main window call but whose subsystems are not
// built yet. Each has its final name and signature and does nothing harmful; the subsystem
// that builds one moves it into its own folder and deletes it here (docs/pending.md).
#pragma once

#include "platform/errorresult.h"

#include <QString>
#include <cstdint>

// --- Inventory ---
void SetInventoryCategoryNames();
// Gives every inventory record without an id a new one; `showDoneMessage` shows the closing
// message.
ErrorResult AssignMissingRecordIds(const QString &databaseFolder, bool showDoneMessage);
// The folder an installer left new inventory files in (value "Import New Database Path").
QString GetImportNewDatabasePath();
void SetImportNewDatabasePath(const QString &path);
// Merges the item files of `sourceFolder` into the database; refuses until inventory is built.
ErrorResult ImportInventory(const QString &sourceFolder, const QString &databaseFolder,
                            bool useMainProgressBar);
ErrorResult ImportQuickLinks(const QString &sourceFolder, const QString &databaseFolder);

// --- Plan: categories, wall snapping, rulers ---
void InitializeCategoryTable();
ErrorResult MergeDefaultWallSnapInfo();
ErrorResult LoadWallSnapInfo();

// --- Symbol libraries ---
void ClearOrganizerLists();
void InitLibraryLayout();
void SetMainLibraryColors();
void SetSubLibraryColors();
ErrorResult BuildSymbolLibraries();

// --- Drawing tools ---
void InitializeDrawingToolValues();
void LoadPenStyleTable();
void InitializeDrawingToolCursor();
void SetScaleRatioCalculatorCaption(bool running);
// Switches the keyboard monitoring of the canvas on (1) or off (0).
void SetKeyboardHookMonitoring(int32_t on);

// --- Properties panel ---
void BuildHatchPatternTable();
void SetRotateToolbarImages(bool counterClockwise);
// Creates the inventory rows of the panel: `rows` items of `fieldsPerRow` fields each.
void PreloadPropertiesInventoryRows(int32_t rows, int32_t fieldsPerRow);

// --- Main window: command states, second toolbar, panel colours ---
void SetEditMenuCaptions();
void BuildSecondaryWindowToolbar();
void SetPanelControlsForeColor(int32_t colour);

// --- Update check ---
// The download address of a newer release, empty when there is none (or no check was made).
QString CheckForUpdates();
// State 1: an address is known; 0: none.
void SetUpdateButtonState(int32_t state, const QString &address);
