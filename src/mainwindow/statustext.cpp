// Texts of the status panes and the window caption, and the progress bar's running total.
#include "mainwindow/statustext.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Appended after the caption, separated by four spaces.
const char kSupportSentence[] =
    "(Please call our support line at 1-555-0142 with any questions or for help.)";

// std::to_chars without a format writes the shortest text that reads back to the same double,
// independent of the locale. For example, 48.0 gives "48" and 0.25 gives "0.25".
QString PlainNumber(double value)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<int>(r.ptr - buffer));
}

} // namespace

QString MainWindowCaptionText(const QString &fileName)
{
    // A name of only spaces counts as none and shows the new-file bracket.
    const QString name = fileName.trimmed();
    QString caption = QStringLiteral("Kelvane 4.0");
    caption += name.isEmpty() ? QStringLiteral(" [ New File ]")
                              : QStringLiteral(" [ ") + name + QStringLiteral(" ]");
    return caption + QStringLiteral("    ") + QString::fromLatin1(kSupportSentence);
}

QString SnapStatusText(bool on)
{
    return on ? QStringLiteral("Snap: Enabled   (space bar temporarily disables)")
              : QStringLiteral("Snap: Disabled");
}

QColor SnapStatusColor(bool on)
{
    // Black when snapping is on, red when it is off.
    return on ? QColor(0, 0, 0) : QColor(225, 0, 0);
}

QString ScaleRatioStatusText(double first, double second)
{
    // For example, 1 and 48 give "Scale: 1:48".
    return QStringLiteral("Scale: ") + PlainNumber(first) + QLatin1Char(':') + PlainNumber(second);
}

void ProgressBarState::Start(double step)
{
    m_total = 0.0;
    m_step = step;
}

int32_t ProgressBarState::Step()
{
    // The total is capped, never wrapped. For example, a step of 30 gives 30, 60, 90, then 100 and
    // 100.
    m_total = std::min(m_total + m_step, 100.0);
    return Value();
}

int32_t ProgressBarState::Value() const
{
    // nearbyint uses the current rounding mode; under the default mode 12.5 shows as 12 and 13.5
    // as 14.
    return static_cast<int32_t>(std::nearbyint(m_total));
}
