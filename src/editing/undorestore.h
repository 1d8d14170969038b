// Writing undo records back: re-creating what a step deleted, erasing what it created and
// giving changed figures their recorded state; and a selected wire's straight control form.
#pragma once

#include "editing/undohistory.h"

#include <QStringList>

// Applies one record. `figure` is the live figure of its handle (null when none).
ErrorResult RestoreUndoRecords(const UndoRecord &record, engine::Figure *figure, int32_t direction,
                               int32_t stepKind);

// Applies the records of one half step in one pass: re-created figures regain their
// draw-order place and handle, erased ones go in one bulk delete, changed ones take their
// recorded state. Records that could not be applied are named in `failures`; `touched`
// gets the handles of the figures the half step touched.
void RestoreUndoHalfStep(engine::Document &document, const std::vector<const UndoRecord *> &records,
                         int32_t direction, int32_t stepKind, QStringList *failures,
                         QStringList *touched, const std::function<void()> &progress = {});

// The corner offsets a curved wire's url keeps: dx, dy for each corner of its control polyline.
QStringList CurveOffsets(const engine::Figure &wire);
// True for a curved wire in its curved form: two arc points for each corner whose offset its url
// keeps. A selected curved wire shows its control polyline instead.
bool IsWireInCurvedForm(const engine::Figure *wire);
// Turns a curved wire in its curved form into its straight control polyline; any other figure
// is left as it is.
void RestoreWireControlPoints(engine::Figure *wire);
// True for a curved wire's record (kind -12, or 254 with wire variant 1).
bool IsCurvedWireLabel(const QString &label);
