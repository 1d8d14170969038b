// What the Reports window asks of other parts: the paper dialog of the printing subsystem (a
// seam that src/app fills), and the file dialog and colour picker it shows itself (replaced in
// tests).
#pragma once

#include "document/pageinfo.h"

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// The paper dialog shown modally with the report paper; true with the chosen paper in `paper`,
// false when cancelled. Empty: the paper stays as it is.
using ReportPaperDialogRunner =
    std::function<bool(QWidget *owner, int32_t measurementSystem, PageInfo &paper)>;
ReportPaperDialogRunner &ReportPaperDialogSlot();

// The save dialog for the CSV file: false when cancelled or nothing usable was chosen, else
// the folder and name chosen. The program shows frmLoad.
using ReportCsvFileDialogRunner =
    std::function<bool(QWidget *owner, QString &folder, QString &name)>;
ReportCsvFileDialogRunner &ReportCsvFileDialogOverride();

// The palette picker: the chosen colour index, 0 or less when cancelled. The program shows
// frmDrawingToolOptions in palette mode.
using ReportColorPickerRunner = std::function<int32_t(QWidget *owner, int32_t current)>;
ReportColorPickerRunner &ReportColorPickerOverride();
