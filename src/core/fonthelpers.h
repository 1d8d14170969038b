// Font lists and the dialog font: families come from the font database, scalable ones only.
#pragma once

#include <QFont>
#include <QString>
#include <cstdint>

class QComboBox;
class QWidget;

// The font the program's dialogs use ("Microsoft Sans Serif" 9.75 where it is installed,
// else the system's general font at that size).
QFont DialogFont(double pointSize = 9.75);

// The font of window captions: the system's title font, bold as window managers draw it.
QFont CaptionFont();
// The width a window needs for its title bar to show its caption whole: the caption in the
// caption font and room for the window's icon and buttons. A small dialog takes at least this
// width, so its caption is never cut ("Set Num... Pages").
int CaptionWidth(const QWidget &window);

// Adds the family to the combo box when it is a scalable font; always returns 1 (go on).
int32_t AddTrueTypeFontName(const QString &family, QComboBox *combo);

// Fills the combo box with every scalable font family, in the database's order.
void FillFontNameList(QComboBox *combo);
