// The export run: the pages ticked for export in visiting order, their file names, the
// overwrite question, every page built and written, the zip, and the one closing message.
#pragma once

#include "output/exportpage.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// Category by category (1 to 6), page 1 to 31 within each: the pages whose export bit is set.
std::vector<std::pair<int32_t, int32_t>> SelectedExportPages();
// "<base>_<category word><page>.<extension>".
QString ExportFileNameOf(const QString &baseName, int32_t category, int32_t page,
                         const QString &extension);
// The export files of the selected pages that exist in the folder, in visiting order.
int32_t ListExportFilesToOverwrite(const QString &folder, const QString &baseName,
                                   const QString &extension, QStringList &names);
// The question asked before existing files are overwritten.
QString OverwriteQuestionText(const QStringList &names);

struct ExportRunChoices
{
    QString Folder;
    QString BaseName;
    QString Extension;
    bool CreateZip = false;
    bool DeleteFiles = false;
    bool OpenFolder = false;
};

struct ExportRunResult
{
    int32_t Outcome = 0;
    QStringList Written; // file names, in the order written
    QString FailureText; // the text of the first page that failed with one
    bool ZipTried = false;
    ErrorResult Zip;
};

// Opens a folder in the desktop's file manager; tests put a recorder in its place.
std::function<void(const QString &folder)> &ExportOpenFolderOverride();

// Builds and writes every selected page into the folder, zips the written files when asked
// (deleting the single files only after a good zip), shows the one closing message and opens
// the folder when asked and all went well.
ExportRunResult ExportSelectedPages(ExportState &state, engine::Document &drawing,
                                    const ExportRunChoices &choices);
