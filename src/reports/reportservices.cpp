// The default dialogs of the Reports window, and the paper dialog's slot.
#include "reports/reportservices.h"

#include "canvas/frmdrawingtooloptions.h"
#include "core/frmload.h"

// A function-local static, so every caller shares one runner that is created on first use.
// Assigning through the returned reference replaces it for all later calls.
ReportPaperDialogRunner &ReportPaperDialogSlot()
{
    static ReportPaperDialogRunner runner;
    return runner;
}

ReportCsvFileDialogRunner &ReportCsvFileDialogOverride()
{
    // The default runner shows frmLoad set up to save CSV files, opening in the caller's folder.
    static ReportCsvFileDialogRunner runner = [](QWidget *owner, QString &folder, QString &name) {
        frmLoad dialog(owner);
        dialog.CustomSettings(QStringLiteral("Save Comma Separated Values File"), 1, 3, 0,
                              QStringLiteral("Comma Separated Value Files[*.csv]|*.csv|All "
                                             "Files|*.*"),
                              QStringLiteral("*.csv"), QString(), QStringLiteral("Ok"),
                              QStringLiteral("Cancel"), false, false);
        QString path = folder, file;
        dialog.Setup(owner, 0, path, file, false, false);
        // A cancel, or a blank folder or name, leaves `folder` and `name` as the caller passed
        // them.
        if (dialog.PRV_Cancel || dialog.PRV_RetPath.trimmed().isEmpty() ||
            dialog.PRV_RetName.trimmed().isEmpty())
            return false;
        folder = dialog.PRV_RetPath;
        name = dialog.PRV_RetName;
        return true;
    };
    return runner;
}

ReportColorPickerRunner &ReportColorPickerOverride()
{
    // `current` is handed to the palette as the preselected index. Whatever index the dialog holds
    // when it closes is returned unchanged.
    static ReportColorPickerRunner runner = [](QWidget *owner, int32_t current) {
        frmDrawingToolOptions picker(owner);
        picker.Setup(DrawingToolOptionsType::ColorPalette, 0, 0, 0, 0, current);
        picker.exec();
        return picker.PRV_ReturnIndex;
    };
    return runner;
}
