// Access levels and lock passwords in the main window: what each level switches, the captions
// of the four password commands, the commands the passwords guard, and the command flows of
// the owner information (180), the three level commands (184-186) and the password commands
// (187-190).
#pragma once

#include "document/versioninfo.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// What the three levels of a record switch in the main window.
struct AccessLevelStates
{
    bool DrawingVisible = true;     // project tree, canvas, properties container
    bool EditMenuEnabled = true;    // "&Edit" (2) and "Insert A Smart Block..." (144)
    bool ClearMainLibrary = false;  // the main library keypad is emptied and hidden
    bool PrintEnabled = true;       // "Print..." (118) and the print button of the toolbar
    bool ExportEnabled = true;      // the "Export" popup (113)
    bool ExportPdfEnabled = true;   // 114; left as it is while ExportEnabled is false
    bool ExportImageEnabled = true; // 117; left as it is while ExportEnabled is false
    bool operator==(const AccessLevelStates &) const = default;
};
AccessLevelStates GetAccessLevelStates(const VersionInfo &record);

// Ids of the commands of this area.
namespace VersionInfoCommand {
constexpr int32_t EditMenu = 2;
constexpr int32_t ExportMenu = 113;
constexpr int32_t ExportPdf = 114;
constexpr int32_t ExportImage = 117;
constexpr int32_t Print = 118;
constexpr int32_t InsertSmartBlock = 144;
constexpr int32_t OwnerInformation = 180;
constexpr int32_t DisplayEditingOptions = 184;
constexpr int32_t PrintingOptions = 185;
constexpr int32_t ExportingOptions = 186;
constexpr int32_t FirstPasswordCommand = 187; // 187 + k - 1 for password k
constexpr int32_t PrintToolbarButton = 14;
} // namespace VersionInfoCommand

// Caption state of a password command.
enum class LockPasswordState { Set, Enter, Change };
LockPasswordState GetLockPasswordState(const VersionInfo &record,
                                       const std::array<bool, 5> &entered, int32_t index);
// The caption of password command k (1 to 4) in that state.
QString LockPasswordCaption(int32_t index, LockPasswordState state);
// True when the lock of that index is open: no password, or it was entered.
bool LockOpen(const VersionInfo &record, const std::array<bool, 5> &entered, int32_t index);

// Switches the main window to the record's levels; nothing without a main window.
void ApplyAccessLevels(const VersionInfo &record);

// The one rule for the "&Edit" menu (2): on only at the display-and-editing level, and not
// while a mouse move or turn of the selection holds it off (so no context menu opens mid-drag
// either). Every place that sets the menu asks it.
bool EditMenuAllowed(const VersionInfo &record);
// Holds the menu off for a drag, or lets it go; the menu then shows the rule for the open
// project's record.
void HoldEditMenuOff(bool off);
bool EditMenuHeldOff();
// Sets the captions of 187-190 from the record and VersionInfoGlobals().PasswordEntered.
void SetLockPasswordMenus(const VersionInfo &record);
// Enables 180 and 184-186 only while their lock is open.
void EnableOwnerInfoMenus(const VersionInfo &record);

// The password dialog as the flow sees it: mode 1 enter, 2 new, 3 change; the stored hash to
// match. Tests replace it; the program shows frmPassword.
struct PasswordDialogResult
{
    bool Canceled = true;
    bool PasswordCorrect = false;
    QString NewPassword; // plain, hashed at once by the flow
};
using PasswordDialogRunner =
    std::function<PasswordDialogResult(int32_t mode, const QString &matchPassword)>;
PasswordDialogResult ShowPasswordDialog(int32_t mode, const QString &matchPassword);

// The flow of password command k as its caption says ("Enter", "Set", "Change"): updates the
// record's hash and the entered flag. True when the stored password changed.
bool RunLockPasswordFlow(int32_t index, const QString &caption, VersionInfo &record,
                         std::array<bool, 5> &entered, const PasswordDialogRunner &dialog);

// Commands 187-190: runs the flow on CurrentVersionInfo with the command's current caption,
// marks the project changed when a password was set or changed, and refreshes the captions
// and the guarded commands.
void ExecuteLockPasswordCommand(int32_t commandId,
                                const PasswordDialogRunner &dialog = ShowPasswordDialog);

// The level window as the level commands see it: set-up 2, 3 or 4 and the current level;
// false when cancelled, else the chosen level.
using AccessLevelDialogRunner = std::function<bool(int32_t setupType, int32_t &level)>;
bool ShowAccessLevelDialog(int32_t setupType, int32_t &level);

// Commands 184-186: the chosen level replaces the record's level (marking the project changed
// when it differs); the levels are applied in either case.
void ExecuteAccessLevelCommand(int32_t commandId,
                               const AccessLevelDialogRunner &dialog = ShowAccessLevelDialog);
