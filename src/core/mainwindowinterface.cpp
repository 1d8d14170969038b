// The registered main window and the services that forward to it.
#include "core/mainwindowinterface.h"

namespace {

// Returns a reference to a function-local static pointer, so SetCurrentMainWindow can assign
// through it. The pointer starts as null the first time either routine runs.
MainWindowInterface *&Registered()
{
    static MainWindowInterface *window = nullptr;
    return window;
}

} // namespace

MainWindowInterface *CurrentMainWindow()
{
    return Registered();
}

// Only stores the pointer and takes no ownership. A window that goes away must pass null first, or
// later forwarders would call a destroyed object.
void SetCurrentMainWindow(MainWindowInterface *window)
{
    Registered() = window;
}

// This routine and the forwarders below it look up the window again on every call. A window
// registered or cleared in between is always seen.
void SetMainWindowEnabled(bool on)
{
    if (MainWindowInterface *w = CurrentMainWindow())
        w->SetWindowEnabled(on);
}

void SetMainWindowCaption(const QString &fileName)
{
    if (MainWindowInterface *w = CurrentMainWindow())
        w->SetCaption(fileName);
}

void ShowSnapStatus(bool on)
{
    if (MainWindowInterface *w = CurrentMainWindow())
        w->ShowSnapStatus(on);
}

void ShowProgressBar(const QString &caption, double step)
{
    if (MainWindowInterface *w = CurrentMainWindow())
        w->ShowProgress(caption, step);
}

void StepProgressBar(bool refresh)
{
    if (MainWindowInterface *w = CurrentMainWindow())
        w->StepProgress(refresh);
}

void HideProgressBar()
{
    if (MainWindowInterface *w = CurrentMainWindow())
        w->HideProgress();
}

void ReturnFocusToCanvas()
{
    if (MainWindowInterface *w = CurrentMainWindow())
        w->ReturnFocusToCanvas();
}

void InitializeMainWindowControls()
{
    if (MainWindowInterface *w = CurrentMainWindow())
        w->InitializeControls();
}

void ApplyMainWindowColors()
{
    if (MainWindowInterface *w = CurrentMainWindow())
        w->ApplyColors();
}

void ExitProgram(int32_t action, int32_t delay)
{
    if (MainWindowInterface *w = CurrentMainWindow())
        w->ExitProgram(action, delay);
}

// Gives null without a window. A dialog made with this parent then has no parent widget.
QWidget *MainWindowWidget()
{
    MainWindowInterface *w = CurrentMainWindow();
    return w ? w->Widget() : nullptr;
}

engine::DrawingView *MainCanvasView()
{
    MainWindowInterface *w = CurrentMainWindow();
    return w ? w->CanvasView() : nullptr;
}

void NotifyMainWindowEditStateChanged()
{
    if (MainWindowInterface *w = CurrentMainWindow())
        w->EditStateChanged();
}

void NotifyMainWindowUpdateButtonChanged()
{
    if (MainWindowInterface *w = CurrentMainWindow())
        w->UpdateButtonStateChanged();
}

void RunMainWindowCommand(int32_t id)
{
    if (MainWindowInterface *w = CurrentMainWindow())
        w->RunCommand(id);
}

// Only the window's text is trimmed. `otherwise` comes back exactly as it was passed.
QString SelectedTreeNodeTextOr(const QString &otherwise)
{
    const MainWindowInterface *window = CurrentMainWindow();
    return window ? window->SelectedTreeNodeText().trimmed() : otherwise;
}
