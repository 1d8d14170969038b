// The undo history: every change to the figures of the open drawing recorded as one step of
// two halves (before and after), undone and redone by Ctrl+Z / Ctrl+Y and the Edit menu.
#pragma once

#include "platform/engine/figurerecord.h"
#include "platform/errorresult.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace engine {
class Figure;
class Selection;
class Document;
} // namespace engine

namespace UndoKind {
constexpr int32_t Created = 1;
constexpr int32_t Deleted = -1;
constexpr int32_t Changed = 0;
// The figures of the first half were replaced by those of the second (an explode): undo
// erases the second half's figures and re-creates the first's, redo the other way round.
constexpr int32_t Replaced = 2;
} // namespace UndoKind

// The captured state of one object. A figure (record kind 1) is kept whole as the engine's
// record (every member, extended properties, handle and draw-order place), so undo gives
// back exactly the figure that was there.
struct UndoRecord
{
    int32_t RecordKind = 1; // 1 figure, 2 circuit record, 3 circuit property name, 4 tree node
    int32_t GroupId = 0;
    QString TypeName; // "VDLINE", "VDPOLYLINE", ...
    QString Handle;   // kept current when a figure is re-created under a new handle
    engine::FigureRecord Figure;
    // Kinds 2 to 4: the sub category, the value or text to write back and the key to find.
    int32_t SubCategory = 0;
    int32_t PropertyType = 0;
    int32_t IntValue = 0;
    double RealValue = 0;
    double Point[3] = {0, 0, 0};
    QString Text;
    QString KeyName;
    // Approximate memory the record takes, for the history's ceiling.
    qint64 bytes() const;
};

// One half step.
struct UndoStepEntry
{
    QString Caption;
    int32_t Kind = 0;         // UndoKind
    int32_t FirstRecord = -1; // index into the record list; -1 while the half has none
    int32_t GroupId = 0;
};

// The history as one object: half steps 2n and 2n+1 (0-based) are step n+1's halves.
struct UndoHistoryState
{
    std::vector<UndoStepEntry> Steps;
    std::deque<UndoRecord> Records;
    qint64 RecordBytes = 0;
    QString UndoCaption = QStringLiteral("Undo");
    QString RedoCaption = QStringLiteral("Redo");
};
UndoHistoryState &UndoHistory();

// Steps kept at most, and the memory ceiling past which the oldest steps go (never the
// newest); the ceiling reads the setting "Undo Memory Limit MB" (default 512) when 0.
int32_t &UndoStepLimit();
qint64 &UndoMemoryLimitBytes();
qint64 EffectiveUndoMemoryLimit();

// Records one half step for one figure (or none). `groupId` below 1 takes a new id; the id
// used is returned and written back.
int32_t AddUndoStep(const QString &what, int32_t kind, engine::Figure *figure, int32_t &groupId);
// Records one half step for every figure of a selection (the working selection as a rule).
int32_t AddSelectionUndoStep(const QString &what, int32_t kind, engine::Selection *selection);
// The same for a plain list of figures.
int32_t AddFiguresUndoStep(const QString &what, int32_t kind,
                           const std::vector<engine::Figure *> &figures);
ErrorResult CaptureUndoRecord(engine::Figure *figure, int32_t groupId, UndoRecord &record);
int32_t AppendUndoRecord(const UndoRecord &record);
int32_t AppendUndoRecord(UndoRecord &&record); // takes the record's texts without copying

// Undoes (direction 0) or redoes (1) step `step` (1-based).
void UndoRedo(int32_t step, int32_t direction);
void ResetUndoHistory();
// Empties the history for a change that its steps cannot be undone across; when steps were
// lost the status bar says so: "The undo history was cleared: " followed by the reason.
void ResetUndoHistoryFor(const QString &reason);
void TrimUndoHistory();
// A number that differs from the one it gave last time (a counter: no busy wait).
int32_t GetUniqueTickCount();
void DropLastUndoEntry();
void DropNewestUndoGroup();
// Records of half step `half` (0-based).
int32_t GetUndoStepRecordCount(int32_t half);
void ReplaceUndoHandle(const QString &oldHandle, const QString &newHandle);
void SetUndoRecordUrlField(const QString &handle, int32_t field, const QString &value);
// The short kind name used in captions: "Text Box", "Wall", "Ruler" or Label field 13.
QString GetObjectKindText(engine::Figure *figure);

// Steps that can be undone / redone and their captions ("" when none).
int32_t UndoableStepCount();
int32_t RedoableStepCount();
QString UndoStepCaptionText();
QString RedoStepCaptionText();

// What a complete step touched, as its listeners hear it once it is recorded, undone or redone.
enum class UndoStepEvent { Recorded, Undone, Redone };
struct UndoStepChange
{
    UndoStepEvent Event = UndoStepEvent::Recorded;
    int32_t Kind = UndoKind::Changed; // the step's kind (UndoKind)
    // The handles its records name, each once; "" stands for a circuit record, tree node or
    // circuit name. A handle may name a figure no longer in the drawing.
    QStringList Handles;
    // The drawing its figures belong to; the project's when it recorded none.
    engine::Document *Document = nullptr;
};

// Routines of later subsystems that undo calls; empty slots do nothing.
struct UndoRestoreSlots
{
    // Restores a record of kind 2 to 4 (circuits, their names, tree nodes): direction, step
    // kind. The circuits fill it.
    std::function<ErrorResult(const UndoRecord &, int32_t, int32_t)> RestoreCircuitRecord;
    // Heard once at the end of every recorded step (after its second half), undo and redo:
    // what follows an edit (the circuit recount) hangs here instead of in each edit.
    std::vector<std::function<void(const UndoStepChange &)>> StepListeners;
};
UndoRestoreSlots &UndoRestoreSeam();
