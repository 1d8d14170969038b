// Texts of the status panes and the window caption, and the progress bar's running total,
// apart from any widget.
#pragma once

#include <QColor>
#include <QString>
#include <cstdint>

// "Kelvane 4.0 [ name ]" (or "[ New File ]" without a name) and the support sentence.
QString MainWindowCaptionText(const QString &fileName);

// Pane 2: the text and its colour for snapping on or off.
QString SnapStatusText(bool on);
QColor SnapStatusColor(bool on);

// Pane 1: "Scale: a:b", each number in plain decimal.
QString ScaleRatioStatusText(double first, double second);

// The running total of the progress bar, in percent.
class ProgressBarState
{
public:
    void Start(double step);
    // Adds one step, at most 100 in all; returns the value the bar shows (whole number,
    // halves to the even neighbour).
    int32_t Step();
    int32_t Value() const;

private:
    double m_total = 0.0;
    double m_step = 0.0;
};
