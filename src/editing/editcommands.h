// Undo, selection, clipboard, alignment and graphic-object commands, as the command handler
// calls them, and the editing state the command states read.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// The number of steps that can be undone.
int32_t &UndoStepPosition();

// Restores the half step `step` in the direction 0 undo, 1 redo.
void UndoRedo(int32_t step, int32_t direction);
// Selects every figure of the current page category (or of the current layer only) that
// matches the filter text (empty: all).
void SelectAll(bool currentLayerOnly, const QString &filter);
// Copies the figures of the named selection of the canvas into the copy drawing; returns how
// many were copied (0 when the copy was refused).
int32_t CopySelection(const QString &selectionName);
void DeleteSelection(const QString &selectionName);
// Pastes the copy drawing onto the current page of the category and sub category.
void PasteProcedure(int32_t category, int32_t subCategory);
void AlignLeft();
void AlignRight();
void AlignTop();
void AlignBottom();
void InsertGraphicObject();
void ExplodeGraphicObject();

// --- What the command states read of the editing state ----------------------------------
// Figures in the working selection of the canvas.
int32_t WorkingSelectionCount();
// Whether Undo and Redo can act, and the step each would act on ("" when none).
bool CanUndo();
bool CanRedo();
QString UndoStepCaption();
QString RedoStepCaption();
// Whether the copy drawing holds something to paste.
bool CopyDrawingHasFigures();
// Called after every change of the working selection, the undo history or the copy
// drawing: the main window recomputes its command states.
void NotifyEditStateChanged();
