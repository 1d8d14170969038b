// Access levels and lock passwords in the main window, and their command flows.
#include "document/accesslevels.h"

#include "core/mainwindowinterface.h"
#include "document/frmpassword.h"
#include "document/frmversioninfo.h"
#include "document/lockpasswords.h"
#include "document/projecthooks.h"
#include "platform/helper/klvdll.h"

namespace {

MainWindowInterface *Bar()
{
    return CurrentMainWindow();
}

const char *const CaptionSubjects[5] = {nullptr, "Owner Information", "Display/Edit", "Printing",
                                        "Exporting"};

} // namespace

// EDITLOCKLEVEL 0 hides the drawing and turns editing off, 1 shows the drawing but keeps editing
// off, and any other value turns both on. For export, -1 means everything, bits 0 to 6 are the
// image types and bit 9 is PDF. For example, EXPORTLOCKLEVEL 512 enables export and PDF but not
// images, while 5 (bits 0 and 2) enables images but not PDF.
AccessLevelStates GetAccessLevelStates(const VersionInfo &record)
{
    AccessLevelStates s;
    s.DrawingVisible = record.EDITLOCKLEVEL != 0;
    s.EditMenuEnabled = record.EDITLOCKLEVEL != 0 && record.EDITLOCKLEVEL != 1;
    // The library is cleared whenever editing is off, which means at level 0 as well as at level
    // 1.
    s.ClearMainLibrary = !s.EditMenuEnabled;
    s.PrintEnabled = record.PRINTLOCKLEVEL != 0;
    const int32_t e = record.EXPORTLOCKLEVEL;
    s.ExportEnabled = e != 0;
    bool images = false;
    for (int bit = 0; bit <= 6; ++bit)
        images = images || EXAMINEBIT(e, bit) != 0;
    s.ExportPdfEnabled = e == -1 || EXAMINEBIT(e, 9) != 0;
    s.ExportImageEnabled = e == -1 || images;
    return s;
}

// Set is the answer both for an index outside 1 to 4 and for a lock with no stored hash. A set
// lock reads Enter until its entered flag is true, and Change after that.
LockPasswordState GetLockPasswordState(const VersionInfo &record,
                                       const std::array<bool, 5> &entered, int32_t index)
{
    if (index < 1 || index > 4 || !IsLockPasswordSet(record.LockPassword[size_t(index)]))
        return LockPasswordState::Set;
    return entered[size_t(index)] ? LockPasswordState::Change : LockPasswordState::Enter;
}

// Builds the text from the verb and the subject; for example, index 3 in state Enter gives "Enter
// Printing Password...". An index outside 1 to 4 gives an empty caption.
QString LockPasswordCaption(int32_t index, LockPasswordState state)
{
    if (index < 1 || index > 4)
        return QString();
    const char *verb = state == LockPasswordState::Set     ? "Set"
                       : state == LockPasswordState::Enter ? "Enter"
                                                           : "Change";
    return QString::fromLatin1(verb) + QLatin1Char(' ') +
           QString::fromLatin1(CaptionSubjects[index]) + QStringLiteral(" Password...");
}

// Only a set but not yet entered password closes a lock, so an out-of-range index counts as open.
bool LockOpen(const VersionInfo &record, const std::array<bool, 5> &entered, int32_t index)
{
    return GetLockPasswordState(record, entered, index) != LockPasswordState::Enter;
}

namespace {

// A single flag shared by every record and written only by HoldEditMenuOff; EditMenuAllowed
// combines it with the record's level.
bool g_editMenuHeldOff = false;

} // namespace

bool EditMenuAllowed(const VersionInfo &record)
{
    return GetAccessLevelStates(record).EditMenuEnabled && !g_editMenuHeldOff;
}

// The menu is worked out again at once, so letting the hold go restores the menu only when the
// open project's level allows editing.
void HoldEditMenuOff(bool off)
{
    g_editMenuHeldOff = off;
    if (MainWindowInterface *w = CurrentMainWindow())
        w->SetCommandEnabled(VersionInfoCommand::EditMenu, EditMenuAllowed(CurrentVersionInfo()));
}

bool EditMenuHeldOff()
{
    return g_editMenuHeldOff;
}

// The "&Edit" menu follows EditMenuAllowed, which honours the drag hold, while "Insert A Smart
// Block..." follows the level alone. Nothing here refills the main library when editing comes back
// on. The current tool is ended on every call.
void ApplyAccessLevels(const VersionInfo &record)
{
    MainWindowInterface *w = CurrentMainWindow();
    if (!w)
        return;
    using namespace VersionInfoCommand;
    const AccessLevelStates s = GetAccessLevelStates(record);
    for (MainWindowPane pane :
         {MainWindowPane::ProjectTree, MainWindowPane::CanvasContainer, MainWindowPane::Properties})
        w->SetPaneVisible(pane, s.DrawingVisible);
    // The reset hides the canvas itself, so showing its container alone would leave the
    // drawing hidden at the display-only level.
    w->SetPaneVisible(MainWindowPane::Canvas, s.DrawingVisible);
    MainWindowInterface *bar = w;
    bar->SetCommandEnabled(EditMenu, EditMenuAllowed(record));
    bar->SetCommandEnabled(InsertSmartBlock, s.EditMenuEnabled);
    if (s.ClearMainLibrary)
        CallHook(ProjectLifecycleSeam().ClearMainLibrary);
    CallHook(ProjectLifecycleSeam().EndCurrentTool, true);
    bar->SetCommandEnabled(Print, s.PrintEnabled);
    bar->SetCommandEnabled(ExportMenu, s.ExportEnabled);
    // While export is off, the PDF and image commands are not touched, so they keep whatever state
    // they had before.
    if (s.ExportEnabled) {
        bar->SetCommandEnabled(ExportPdf, s.ExportPdfEnabled);
        bar->SetCommandEnabled(ExportImage, s.ExportImageEnabled);
    }
}

// Password k maps to command 186 + k, so password 1 maps to 187 and password 4 to 190.
void SetLockPasswordMenus(const VersionInfo &record)
{
    MainWindowInterface *bar = Bar();
    if (!bar)
        return;
    for (int32_t k = 1; k <= 4; ++k)
        bar->SetCommandCaption(
            VersionInfoCommand::FirstPasswordCommand + k - 1,
            LockPasswordCaption(
                k, GetLockPasswordState(record, VersionInfoGlobals().PasswordEntered, k)));
}

// Lock 1 guards the owner information command (180), and locks 2 to 4 guard the three level
// commands 184 to 186.
void EnableOwnerInfoMenus(const VersionInfo &record)
{
    MainWindowInterface *bar = Bar();
    if (!bar)
        return;
    using namespace VersionInfoCommand;
    const auto &entered = VersionInfoGlobals().PasswordEntered;
    bar->SetCommandEnabled(OwnerInformation, LockOpen(record, entered, 1));
    bar->SetCommandEnabled(DisplayEditingOptions, LockOpen(record, entered, 2));
    bar->SetCommandEnabled(PrintingOptions, LockOpen(record, entered, 3));
    bar->SetCommandEnabled(ExportingOptions, LockOpen(record, entered, 4));
}

// The outcome comes from the dialog's PRV_ fields rather than from the value that exec returns.
PasswordDialogResult ShowPasswordDialog(int32_t mode, const QString &matchPassword)
{
    frmPassword dialog(MainWindowWidget());
    dialog.Setup(mode, matchPassword);
    dialog.exec();
    PasswordDialogResult r;
    r.Canceled = dialog.PRV_Canceled;
    r.PasswordCorrect = dialog.PRV_PasswordCorrect;
    r.NewPassword = dialog.PRV_NewPassword;
    return r;
}

// The caption picks the flow and is trimmed first, so leading spaces do no harm. "Enter" is
// checked before the other verbs, and any other caption returns without showing a dialog.
bool RunLockPasswordFlow(int32_t index, const QString &caption, VersionInfo &record,
                         std::array<bool, 5> &entered, const PasswordDialogRunner &dialog)
{
    if (index < 1 || index > 4 || !dialog)
        return false;
    // This is a reference into the record, so the assignment of the new hash below writes straight
    // into record.LockPassword.
    QString &stored = record.LockPassword[size_t(index)];
    const QString c = caption.trimmed();
    if (c.startsWith(QLatin1String("Enter"))) {
        // Entering a password only sets the entered flag. The stored hash stays the same, so the
        // call always reports no change.
        const PasswordDialogResult r = dialog(1, stored);
        if (!r.Canceled && r.PasswordCorrect)
            entered[size_t(index)] = true;
        return false;
    }
    int32_t mode = 0;
    if (c.startsWith(QLatin1String("Set")))
        mode = 2;
    else if (c.startsWith(QLatin1String("Change")))
        mode = 3;
    if (mode == 0)
        return false;
    PasswordDialogResult r = dialog(mode, stored);
    // A password cannot be removed once set: an empty new password changes nothing.
    if (r.Canceled || NormaliseLockPassword(r.NewPassword).isEmpty())
        return false;
    // The plain password is stored only as its hash.
    stored = HashLockPassword(r.NewPassword);
    r.NewPassword.fill(QLatin1Char(' '));
    // Setting or changing a password counts as having entered it, so the lock opens and the
    // caption becomes "Change".
    entered[size_t(index)] = true;
    return true;
}

void ExecuteLockPasswordCommand(int32_t commandId, const PasswordDialogRunner &dialog)
{
    // The index is commandId - 186, so 187 gives 1 and 190 gives 4; any other id returns here.
    const int32_t index = commandId - (VersionInfoCommand::FirstPasswordCommand - 1);
    if (index < 1 || index > 4)
        return;
    VersionInfo &record = CurrentVersionInfo();
    auto &entered = VersionInfoGlobals().PasswordEntered;
    QString caption;
    // The caption the menu actually shows is preferred, so the flow matches what the user clicked.
    // A computed caption is used only when the window or command is absent.
    if (MainWindowInterface *bar = Bar(); bar && bar->HasCommand(commandId))
        caption = bar->CommandCaption(commandId);
    else
        caption = LockPasswordCaption(index, GetLockPasswordState(record, entered, index));
    if (RunLockPasswordFlow(index, caption, record, entered, dialog))
        MarkProjectModified();
    // Captions and guarded commands are refreshed after every run, including a cancelled one.
    SetLockPasswordMenus(record);
    EnableOwnerInfoMenus(record);
}

bool ShowAccessLevelDialog(int32_t setupType, int32_t &level)
{
    frmVersionInfo window(MainWindowWidget());
    window.Setup(setupType, level);
    window.exec();
    if (window.PRV_Canceled)
        return false;
    // Set-up 2 returns the edit level, 3 the print level, and anything else the export level. On
    // cancel, `level` is left untouched.
    level = setupType == 2 ? window.PRV_EditType
                           : (setupType == 3 ? window.PRV_PrintType : window.PRV_ExportType);
    return true;
}

void ExecuteAccessLevelCommand(int32_t commandId, const AccessLevelDialogRunner &dialog)
{
    using namespace VersionInfoCommand;
    VersionInfo &record = CurrentVersionInfo();
    int32_t *field = commandId == DisplayEditingOptions ? &record.EDITLOCKLEVEL
                     : commandId == PrintingOptions     ? &record.PRINTLOCKLEVEL
                     : commandId == ExportingOptions    ? &record.EXPORTLOCKLEVEL
                                                        : nullptr;
    if (!field || !dialog)
        return;
    int32_t level = *field;
    // The set-up type is commandId - 182, so 184 gives 2, 185 gives 3 and 186 gives 4.
    if (dialog(commandId - DisplayEditingOptions + 2, level) && level != *field) {
        *field = level;
        MarkProjectModified();
    }
    // The levels are reapplied even after a cancel or an unchanged level.
    ApplyAccessLevels(record);
}
