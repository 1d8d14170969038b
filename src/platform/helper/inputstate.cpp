// Key and mouse state of the helper library: a held-keys registry that the main window's event
// filter feeds, joined with the modifier and button state Qt keeps.
#include "platform/helper/helperstate.h"
#include "platform/helper/klvdll.h"
#include "platform/helper/virtualkeys.h"

#include <QGuiApplication>

namespace {

Qt::KeyboardModifiers currentModifiers()
{
    // Without an application object there is nothing to query, so no modifier reads as held.
    if (!QGuiApplication::instance())
        return Qt::NoModifier;
    // queryKeyboardModifiers asks the window system for the modifier state now, not the state of
    // the last event.
    return QGuiApplication::queryKeyboardModifiers();
}

Qt::MouseButtons currentButtons()
{
    if (!QGuiApplication::instance())
        return Qt::NoButton;
    return QGuiApplication::mouseButtons();
}

} // namespace

int32_t GETKEYSTATE(int32_t virtualKey)
{
    // The registry is checked first: a key the event filter recorded as held reads 1 whatever Qt
    // reports.
    if (helperLibraryState().HeldKeys.contains(virtualKey))
        return 1;
    // Only Shift, Ctrl and Alt have a fallback, so a modifier pressed while another window had
    // focus still reads as held.
    switch (virtualKey) {
    case VkShift:
        return currentModifiers().testFlag(Qt::ShiftModifier) ? 1 : 0;
    case VkCtrl:
        return currentModifiers().testFlag(Qt::ControlModifier) ? 1 : 0;
    case VkAlt:
        return currentModifiers().testFlag(Qt::AltModifier) ? 1 : 0;
    default:
        return 0;
    }
}

int32_t GETMOUSEBUTTON(int32_t button)
{
    const Qt::MouseButtons buttons = currentButtons();
    switch (button) {
    // One button is reported, by priority: with left and right both down the answer is 1; 8 stands
    // for any other button, such as a side button.
    case 0:
        if (buttons & Qt::LeftButton)
            return 1;
        if (buttons & Qt::RightButton)
            return 2;
        if (buttons & Qt::MiddleButton)
            return 4;
        return buttons != Qt::NoButton ? 8 : 0;
    case 1:
        return buttons & Qt::LeftButton ? 1 : 0;
    case 2:
        return buttons & Qt::RightButton ? 1 : 0;
    case 4:
        return buttons & Qt::MiddleButton ? 1 : 0;
    default:
        return 0;
    }
}

void SetHeldKey(int32_t virtualKey, bool held)
{
    // Code 0, which VirtualKeyFromQtKey gives for a key without a code, and negative codes are
    // never stored.
    if (virtualKey <= 0)
        return;
    if (held)
        helperLibraryState().HeldKeys.insert(virtualKey);
    else
        helperLibraryState().HeldKeys.remove(virtualKey);
}

void ReleaseAllHeldKeys()
{
    // Afterwards GETKEYSTATE reads Shift, Ctrl and Alt from Qt alone and every other key as 0.
    helperLibraryState().HeldKeys.clear();
}

int32_t VirtualKeyFromQtKey(int qtKey)
{
    // Letters, digits and F keys run in the same order in both numberings, so an offset suffices:
    // Key_C gives 67 and Key_F24 gives 135.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 48 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    // Return and the keypad Enter share code 13.
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return VkShift;
    case Qt::Key_Control:
        return VkCtrl;
    case Qt::Key_Alt:
        return VkAlt;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Plus:
        return 107; // numeric-pad add; "=" shares the main keyboard's 187
    case Qt::Key_Minus:
        return 189;
    case Qt::Key_Equal:
        return 187;
    default:
        // Unlisted keys get 0, which SetHeldKey ignores.
        return 0;
    }
}
