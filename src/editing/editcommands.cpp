// Undo, selection, clipboard, alignment and graphic-object commands: placeholders until
// selection and editing are built.
#include "editing/editcommands.h"

#include "document/project.h"

int32_t &UndoStepPosition()
{
    return CurrentProject().UndoStepPosition;
}

void UndoRedo(int32_t, int32_t) {}
void SelectAll(bool, const QString &) {}
int32_t CopySelection(const QString &)
{
    return 0;
}
void DeleteSelection(const QString &) {}
void PasteProcedure(int32_t, int32_t) {}
void AlignLeft() {}
void AlignRight() {}
void AlignTop() {}
void AlignBottom() {}
void InsertGraphicObject() {}
void ExplodeGraphicObject() {}

int32_t WorkingSelectionCount()
{
    return 0;
}
bool CanUndo()
{
    return false;
}
bool CanRedo()
{
    return false;
}
QString UndoStepCaption()
{
    return {};
}
QString RedoStepCaption()
{
    return {};
}
bool CopyDrawingHasFigures()
{
    return false;
}
std::function<void()> &EditStateChangedHook()
{
    static std::function<void()> hook;
    return hook;
}
void NotifyEditStateChanged()
{
    if (EditStateChangedHook())
        EditStateChangedHook()();
}
