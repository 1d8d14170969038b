// Font lists and the dialog font: families come from the font database, scalable ones only.
#pragma once

#include <QFont>
#include <QString>
#include <cstdint>

class QComboBox;

// The font the program's dialogs use ("Microsoft Sans Serif" 9.75 where it is installed,
// else the system's general font at that size).
QFont DialogFont(double pointSize = 9.75);

// Adds the family to the combo box when it is a scalable font; always returns 1 (go on).
int32_t AddTrueTypeFontName(const QString &family, QComboBox *combo);

// Fills the combo box with every scalable font family, in the database's order.
void FillFontNameList(QComboBox *combo);
