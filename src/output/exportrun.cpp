// The export run over the selected pages, with its zip and its closing message.
#include "output/exportrun.h"

#include "core/fileio.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "document/project.h"
#include "platform/helper/klvdll.h"
#include "platform/zip/zipwriter.h"

#include <QDesktopServices>
#include <QUrl>

// Walks categories FirstPageCategory to LastPageCategory and, within each, bits 1 to 31 of that
// category's EXPORTSELECTIONBITS, so the pairs come out category first, then page. The overwrite
// check, the run and the file names all follow this one order.
std::vector<std::pair<int32_t, int32_t>> SelectedExportPages()
{
    std::vector<std::pair<int32_t, int32_t>> pages;
    for (int32_t c = FirstPageCategory; c <= LastPageCategory; ++c)
        for (int32_t n = 1; n <= 31; ++n)
            if (EXAMINEBIT(DocumentPageInfo()[size_t(c)].EXPORTSELECTIONBITS, n))
                pages.emplace_back(c, n);
    return pages;
}

// The overwrite check and the run both build names here, so the file tested for existence is the
// same file that is later written.
QString ExportFileNameOf(const QString &baseName, int32_t category, int32_t page,
                         const QString &extension)
{
    return GETEXPORTFILENAME(baseName, category, page) + QLatin1Char('.') + extension;
}

// `names` is cleared first, so nothing from an earlier call remains. The count is returned so the
// caller can skip the question when it is 0.
int32_t ListExportFilesToOverwrite(const QString &folder, const QString &baseName,
                                   const QString &extension, QStringList &names)
{
    names.clear();
    for (const auto &[c, n] : SelectedExportPages()) {
        const QString name = ExportFileNameOf(baseName, c, n, extension);
        if (PathExists(JoinPath(folder, name)))
            names.append(name);
    }
    return int32_t(names.size());
}

// Above 25 names the list is not shown and one general sentence is used. Otherwise the wording
// follows the count: two names give "The following files already exist:", then one " - name" line
// each, then the plural question.
QString OverwriteQuestionText(const QStringList &names)
{
    if (names.size() > 25)
        return QStringLiteral(
            "One or more of the files already exist. Do you wish to overwrite these files?      ");
    QString text = names.size() == 1 ? QStringLiteral("The following file already exists:")
                                     : QStringLiteral("The following files already exist:");
    text += QStringLiteral("\n\n");
    for (const QString &name : names)
        text += QStringLiteral(" - ") + name + QLatin1Char('\n');
    text += QLatin1Char('\n');
    text += names.size() == 1 ? QStringLiteral("Do you wish to overwrite this file?")
                              : QStringLiteral("Do you wish to overwrite these files?");
    return text;
}

// A function-local static, made on first use. The reference lets a caller put another function in
// its place. ExportSelectedPages tests it before calling, so an emptied function opens nothing.
std::function<void(const QString &folder)> &ExportOpenFolderOverride()
{
    static std::function<void(const QString &)> open = [](const QString &folder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    };
    return open;
}

ExportRunResult ExportSelectedPages(ExportState &state, engine::Document &drawing,
                                    const ExportRunChoices &choices)
{
    ExportRunResult run;
    QStringList paths;
    // Only the first failing page's code and text are kept. Later failures only raise the count.
    int32_t firstFailure = 0, failures = 0;
    bool empty = false;
    for (const auto &[c, n] : SelectedExportPages()) {
        const QString name = ExportFileNameOf(choices.BaseName, c, n, choices.Extension);
        QString failureText;
        const int32_t result =
            BuildExportPage(state, drawing, true, c, n, choices.Folder, name, failureText);
        // Any non-negative result counts as written. Its full path is kept for the zip and for
        // deleting the single files after it.
        if (result >= 0) {
            paths.append(JoinPath(choices.Folder, name));
            run.Written.append(name);
        } else if (result == ExportResultCode::NothingOnPage) {
            // An empty page is no error as long as some page was written.
            empty = true;
        } else {
            if (++failures == 1) {
                firstFailure = result;
                run.FailureText = failureText;
            }
        }
    }
    // The precedence is: two or more failures give SeveralFailed, and exactly one gives that
    // page's own code. With none, NothingOnPage is given only when no page was written and one was
    // empty; otherwise the outcome is 0. Example: results 0, -1, 0 give 0; -1, -1 give -1; -7, -6
    // give -99.
    if (failures > 1)
        run.Outcome = ExportResultCode::SeveralFailed;
    else if (failures == 1)
        run.Outcome = firstFailure;
    else if (run.Written.isEmpty() && empty)
        run.Outcome = ExportResultCode::NothingOnPage;
    else
        run.Outcome = 0;

    const QString exporting = QStringLiteral("Exporting");
    const QString exportError = QStringLiteral("Export Error");
    // Each run shows at most one closing message. A negative code not listed here reaches default
    // and shows nothing.
    switch (run.Outcome) {
    case 0: {
        if (choices.CreateZip) {
            run.ZipTried = true;
            run.Zip = CreateZipFile(
                JoinPath(choices.Folder, choices.BaseName) + QStringLiteral(".zip"), paths, 9);
            if (!run.Zip.ok()) {
                // A failed zip is reported as the failure it is, and nothing is deleted.
                ShowMessage(QStringLiteral("There was a problem creating the ZIP file.") +
                                (run.Zip.ErrorText.isEmpty()
                                     ? QString()
                                     : QStringLiteral("\n\n") + run.Zip.ErrorText),
                            MsgFlags::Information, exporting);
                // Returning here skips the success message, the deleting and the folder opening.
                // Outcome stays 0, so callers learn of the failure from ZipTried and Zip.
                return run;
            }
            // The single files go only after the zip reported success, so a failed zip never costs
            // the written pages.
            if (choices.DeleteFiles)
                for (const QString &path : paths)
                    DeleteFileProcedure(path);
        }
        ShowMessage(QStringLiteral("The selected pages were successfully exported."),
                    MsgFlags::Information, exporting);
        // Reached only with outcome 0, so the folder opens only after a run without failures.
        if (choices.OpenFolder && ExportOpenFolderOverride())
            ExportOpenFolderOverride()(choices.Folder);
        break;
    }
    case ExportResultCode::SeveralFailed:
        ShowMessage(QStringLiteral("Multiple errors were encountered during the exporting process. "
                                   "Some or all of the exported files may not have been created."),
                    MsgFlags::Exclamation, exportError);
        break;
    case ExportResultCode::Cancelled:
        ShowMessage(QStringLiteral("The export was cancelled."), MsgFlags::Information, exporting);
        break;
    case ExportResultCode::UnexpectedFailure:
        ShowMessage(QStringLiteral("Unhandled errors occurred during the export."),
                    MsgFlags::Exclamation, exportError);
        break;
    case ExportResultCode::ImageNotWritten:
        ShowMessage(QStringLiteral("Errors occurred while creating the export image file."),
                    MsgFlags::Exclamation, exportError);
        break;
    case ExportResultCode::FailedWithText:
        ShowMessage(run.FailureText, MsgFlags::Information, exportError);
        break;
    case ExportResultCode::NothingOnPage:
        ShowMessage(QStringLiteral("Nothing was found to export."), MsgFlags::Information,
                    exporting);
        break;
    default:
        break;
    }
    return run;
}
