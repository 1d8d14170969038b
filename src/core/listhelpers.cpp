// Helpers for list and combo boxes, the screen-size test and short waits.
#include "core/listhelpers.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTime>

// Returns on the first match, so a list holding " arial " then "Arial" gives 0 for "ARIAL". A
// blank `text` matches the first blank or all-space entry.
int32_t FindItemByText(const QStringList &entries, const QString &text)
{
    const QString wanted = text.trimmed().toUpper();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].trimmed().toUpper() == wanted)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Copies the item texts in row order, so the index it returns is the list row. A null list gives
// -1, the same as "not found".
int32_t FindListItemByText(const QListWidget *list, const QString &text)
{
    if (!list)
        return -1;
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    return FindItemByText(entries, text);
}

int32_t FindComboItemByText(const QComboBox *combo, const QString &text)
{
    if (!combo)
        return -1;
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.append(combo->itemText(i));
    return FindItemByText(entries, text);
}

// Only forwards to FindComboItemByText, so it matches the same way and returns the same result.
int32_t FindComboItemByTextInList(const QComboBox *combo, const QString &text)
{
    return FindComboItemByText(combo, text);
}

// A null list counts as nothing selected and gives 0.
int32_t CountSelectedListItems(const QListWidget *list)
{
    return list ? static_cast<int32_t>(list->selectedItems().size()) : 0;
}

// Adds to whatever the combo already holds and never clears it. A second call repeats the sizes
// after the first 41 entries (11 from 2..12 plus 30 from 14..72).
void FillFontSizeList(QComboBox *combo)
{
    if (!combo)
        return;
    for (int size = 2; size <= 12; ++size)
        combo->addItem(QString::number(size));
    for (int size = 14; size <= 72; size += 2)
        combo->addItem(QString::number(size));
}

bool IsScreenTooSmall(const QSize &screenPixels)
{
    return screenPixels.width() < 1024 || screenPixels.height() < 768;
}

bool IsScreenTooSmall()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? IsScreenTooSmall(screen->size()) : false;
}

// Example: start 86000 and now 100 are on opposite sides of midnight, so passed is 86399 - 86000 +
// 100 = 499. With `seconds` 300 the result is true.
bool HasTimeElapsed(float start, float seconds, float now)
{
    // 86399, not 86400: the counting the program has always used past midnight.
    const float passed = now >= start ? now - start : 86399.0f - start + now;
    return passed >= seconds;
}

bool HasTimeElapsed(float start, float seconds)
{
    return HasTimeElapsed(start, seconds, SecondsSinceMidnight());
}

float SecondsSinceMidnight()
{
    // Whole milliseconds of the local day, divided by 1000, become fractional seconds in the range
    // 0 up to just under 86400.
    return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}
