// The check for a newer release: reading the update information file from the address in the
// settings, comparing its version with the program's, and the state of the update button.
#pragma once

#include "platform/errorresult.h"

#include <QByteArray>
#include <QString>
#include <compare>
#include <cstdint>
#include <functional>

struct ReleaseVersion
{
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Revision = 0;
    auto operator<=>(const ReleaseVersion &) const = default;
};

// The program's own version (the build's version number).
ReleaseVersion ProgramReleaseVersion();

// What the update information file says for a program of version `program`: the download
// address when the first line names a newer release of the same major version as exactly
// three whole numbers joined by "_" ("4_1_6"; "04_1_6" does not name major 4) and the second
// line is an http or https address with a host. Otherwise the address is empty and `Reason`
// says why.
struct UpdateInformation
{
    QString Address;
    QString Reason;
    bool Understood = false; // a valid answer: newer with an address, equal, older, other major
};
UpdateInformation ReadUpdateInformation(const QByteArray &content, const ReleaseVersion &program);

// The whole check against `Settings().UpdateInformationAddress`: an empty address makes no
// check and says so. `Failed` is set when the server could not be read or the file is not
// understood; an equal or older release is no failure.
struct UpdateCheckOutcome
{
    QString Address;
    bool Failed = false;
    QString Message; // why there is no address; empty when there is one
};
UpdateCheckOutcome RunUpdateCheck();

// The download address of a newer release, empty when there is none; failures are only
// written to the activity log (start-up runs it).
QString CheckForUpdates();

// The update button (main toolbar position 35) and the caption of command 264. Images: 35
// the normal one, 37 update available, 36 the second image of the blink.
struct UpdateButtonState
{
    int32_t Image = 35;
    QString ToolTip = QStringLiteral("Click to check for program updates");
    QString MenuCaption = QStringLiteral("Check For Program Updates...");
    QString Address; // the toolbar's tag: the download address once known
    bool TimerEnabled = false;
    int32_t TimerInterval = 1000; // ms
    int32_t BlinkTicks = 0;       // the timer's tag
};
UpdateButtonState &UpdateButton();

// State 0: no update known; 1: update known, the address stored and the button blinks; 2:
// update known without storing or blinking. The state counts by its absolute value.
void SetUpdateButtonState(int32_t state, const QString &address);
// One step of the blink timer: at most 28 steps, alternating the images 36 (700 ms) and 37
// (1400 ms), ending on 37 with the timer off.
void UpdateButtonBlinkStep();
// Stops a running blink and leaves the button steady in the update-available state (the
// tool tip of the button is about to show, or the button was pressed).
void StopUpdateButtonBlink();
