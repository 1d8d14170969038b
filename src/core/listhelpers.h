// Helpers for list and combo boxes, the screen-size test and short waits.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>

class QComboBox;
class QListWidget;

// Index (from 0) of the first entry equal to `text`, both trimmed and compared in upper case;
// -1 when none.
int32_t FindItemByText(const QStringList &entries, const QString &text);
int32_t FindListItemByText(const QListWidget *list, const QString &text);
int32_t FindComboItemByText(const QComboBox *combo, const QString &text);
int32_t FindComboItemByTextInList(const QComboBox *combo, const QString &text);

int32_t CountSelectedListItems(const QListWidget *list);

// Adds the sizes 2..12 (step 1) and 14..72 (step 2).
void FillFontSizeList(QComboBox *combo);

// True when the screen is smaller than 1024 x 768 pixels.
bool IsScreenTooSmall(const QSize &screenPixels);
// The same for the primary screen (false when there is none).
bool IsScreenTooSmall();

// True when at least `seconds` have passed since `start` (seconds since midnight) at `now`;
// past midnight the time counted is 86399 - start + now.
bool HasTimeElapsed(float start, float seconds, float now);
// The same with the current time of day.
bool HasTimeElapsed(float start, float seconds);
// Seconds since midnight, local time.
float SecondsSinceMidnight();
