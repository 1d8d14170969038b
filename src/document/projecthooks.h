// The routines of later subsystems that the project's life cycle calls: resetting and erasing
// the open project, the steps of opening and saving it, and the page model's changes. Each is a
// named slot that the subsystem owning the routine fills when the program starts (src/app asks
// every subsystem to install its routines); the document layer calls the slot at its place in
// the order of steps and never includes the subsystem. An empty slot does nothing, so the
// document layer runs alone in its tests.
#pragma once

#include "core/hooks.h"
#include "document/pagerects.h"
#include "platform/errorresult.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Document;
class DrawingView;
class Figure;
} // namespace engine

struct ProjectLifecycleSlots
{
    // --- Erase and reset (EraseProjectInfo, ResetProjectState): what other subsystems hold
    // of the project goes.
    std::function<void()> ClearSubLibrarySymbols;               // libraries
    std::function<void()> ClearProjectInventory;                // inventory
    std::function<void(int32_t mode)> ResetSelectionProperties; // properties
    std::function<void()> ClearProjectTree;                     // main window
    std::function<void()> ClearMainLibrary;                     // libraries
    std::function<void(int32_t setupCode, const QString &selection, bool force)>
        SetupPropertiesWindow;                                               // properties
    std::function<void()> RefreshPropertiesPanel;                            // properties
    std::function<void(int32_t main, int32_t sub)> LoadLibraryOrganizerList; // libraries
    std::function<void(int32_t ruler)> StoreRulerPositions;                  // plan
    std::function<void(int32_t ruler)> SaveRulerSettings;                    // plan
    std::function<void()> AddCategoryTreeNodes;                              // main window
    std::function<void(bool enabled)> EnableDocumentCommands;                // main window
    std::function<void()> ResetUndoHistory;                                  // editing

    // --- After the file is read (LoadFileProcedure's steps, in their order).
    std::function<void()> BuildTreeFromDocument;                                // main window
    std::function<ErrorResult()> LoadProjectInventory;                          // inventory
    std::function<void(int32_t logIndex)> RemoveInvalidSymboldbInfoArrayIndexs; // inventory
    std::function<QString(int32_t ruler)> LoadRulerSettings;                    // plan
    std::function<void(const QString &settings)> BuildPageRuler;                // plan
    std::function<void(const QString &settings)> BuildFloorPlanRuler;           // plan
    std::function<void()> ShowScaleRatioStatus;                                 // main window
    std::function<int32_t(int32_t main, int32_t sub, int32_t kind, int32_t count,
                          const QString &selection)>
        SelectionToSetupCode;                      // properties
    std::function<void()> SelectFloorPlanTreeNode; // main window
    std::function<void()> UpdateEditCommandStates; // main window
    std::function<void(const QString &selection, bool redraw)> RefreshSelectionTextBoxes; // canvas
    std::function<void(engine::Figure *figure, const QString &selection)>
        AddObjectToSelectionSet; // editing
    std::function<void(engine::Document &document, int32_t mode, const QString &selection)>
        ChangeDrawOrder;                                             // editing
    std::function<int32_t()> GetVisibleRulerSetting;                 // plan
    std::function<void(int32_t ruler, bool redraw)> SetVisibleRuler; // plan
    std::function<void()> UpdateRulerMenuChecks;                     // plan
    std::function<void()> FillSelectByObjectTypeList;                // main window
    std::function<void(int32_t mode)> SetRulerSnap;                  // plan
    std::function<int32_t(engine::Document &document, QStringList *removed)>
        CleanProjectFigures; // canvas

    // --- Before and after the file is written (SaveProjectFile).
    std::function<void()> PruneProjectInventory;                                       // inventory
    std::function<void()> SaveProjectInventory;                                        // inventory
    std::function<void(int32_t ruler)> DeleteRuler;                                    // plan
    std::function<engine::Figure *(engine::Figure *figure)> GetPreviousNonRulerEntity; // plan
    // Runs `write` with the figures that being selected changes (a curved wire is straight
    // while selected) as they rest, and gives them back as they were after it.
    std::function<ErrorResult(engine::Document &document,
                              const std::function<ErrorResult()> &write)>
        WriteSelectionAtRest; // editing

    // --- The page model's changes (pages added or removed, a category shown).
    std::function<int32_t(int32_t &category)> GetCurrentSetupCode;         // properties
    std::function<void(int32_t rows, int32_t columns)> SetPageCountLabels; // properties
    std::function<void()> ResetPropertiesScrollPosition;                   // properties
    std::function<void()> UpdatePropertiesScrollBar;                       // properties
    std::function<void()> DeletePageBackgroundImages;                      // background
    std::function<void(const std::vector<PageRect> &oldPageRects)>
        AlignBackgroundImagesWithPages;                 // background
    std::function<engine::DrawingView *()> CanvasView;  // canvas
    std::function<void()> RedrawCanvas;                 // canvas
    std::function<void(int32_t category)> SavePageView; // canvas
    // The drawing tools: their end (an access level change), and their text and dimension
    // styles made known to a document being opened, saved or made new.
    std::function<void(bool resetPanel)> EndCurrentTool;                // canvas
    std::function<void(engine::Document &document)> RegisterToolStyles; // canvas
};

// The slots of the program's project life cycle.
ProjectLifecycleSlots &ProjectLifecycleSeam();
