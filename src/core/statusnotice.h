// A notice in the status bar: pane 3, where drawing tools show their measurement, tells the user
// of something the program did on its own (the undo history emptied, and why).
#pragma once

#include <QString>

// Shows the text in pane 3; it stays there until a drawing tool writes a measurement.
void ShowStatusNotice(const QString &text);
// Whether pane 3 holds a notice: a tool's emptying of the pane leaves it standing.
bool StatusNoticeShown();
// Pane 3 holds a measurement or nothing again.
void ForgetStatusNotice();
