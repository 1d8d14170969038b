// The export and print page selection windows, as the command handler opens them
// (frmexportpageselection.cpp, frmprinterpageselection.cpp).
#pragma once

#include <QString>
#include <cstdint>

namespace ExportType {
constexpr int32_t Pdf = 1;
constexpr int32_t Image = 4;
} // namespace ExportType

// Loads frmExportPageSelection, sets it up with the export type, base file name and export
// access level, shows it modally and releases it.
void RunExportPageSelection(int32_t exportType, const QString &baseFileName, int32_t exportLevel);
// Loads frmPrinterPageSelection, sets it up with the print type, shows it modally and releases
// it.
void RunPrinterPageSelection(int32_t printType);
