// Saving a project or template: SaveProjectFile with the rulers taken out around the write, and
// WriteProjectFile, which asks before an older file is overwritten and writes every property.
#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "document/pageinfo.h"
#include "document/pagemodel.h"
#include "document/pageselector.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "document/projecthooks.h"
#include "document/projectinfo.h"
#include "document/propertystore.h"
#include "document/recentfiles.h"
#include "document/versioninfo.h"

#include <QDateTime>

namespace {

const QString Dashes = QString(42, QLatin1Char('-'));
const QString InventoryObjectId = QStringLiteral("SYMBOLDBINFOPROPERTIES");

QString Stamped(const QString &text)
{
    return text + QStringLiteral(" (") + FormatLogTimeStamp(QTime::currentTime()) +
           QStringLiteral(")");
}

// Where a ruler goes back after the save: right after its reference figure.
struct RulerPlace
{
    engine::Figure *Reference = nullptr;
    int32_t Position = -1;
};

} // namespace

void PurgeUnusedTables(engine::Document &document)
{
    for (const char *table : {"TEXTSTYLES", "DIMSTYLES", "BLOCKS", "IMAGES"})
        document.Purge(QString::fromLatin1(table));
}

int32_t GetDrawOrderIndex(const engine::Figure *figure)
{
    if (!figure)
        return -1;
    int32_t i = 0;
    for (const auto &f : ProjectDocument().Figures()) {
        if (f.get() == figure)
            return i;
        ++i;
    }
    return -1;
}

bool IsRulerSelected()
{
    engine::Selection *working = ProjectDocument().Selections().FindName(WorkingSelectionName);
    if (!working || working->count() == 0)
        return false;
    engine::Figure *first = working->first();
    return first && (first == RulerInserts()[0] || first == RulerInserts()[1]);
}

ErrorResult WriteProjectFile(const QString &folder, const QString &fileName)
{
    VersionInfo &version = CurrentVersionInfo();
    if (version.FILEVERSION < CurrentFileVersion) {
        const int32_t answer = ShowMessage(
            QStringLiteral("This file was originally saved using an older version of the "
                           "Kelvane program.\r\n\r\nIf you save this file now you may not be able "
                           "to load this file with an older version of the program.\r\n\r\nDo "
                           "you wish to continue?"),
            MsgFlags::YesNo | MsgFlags::Question, QStringLiteral("Overwrite Older Project"));
        if (answer != MsgResult::Yes)
            return ErrorResult::failure(-1, QString());
    }
    const QString path = JoinPath(folder, WithVdfExtension(fileName));
    engine::Document &document = ProjectDocument();
    // A project that lost its inventory object gets a new one rather than failing every save.
    engine::Figure *inventory = GetMainPropertyObject(document, InventoryObjectId);
    if (!inventory)
        inventory = CreatePropertyObject(document, InventoryObjectId);
    WriteProjectInfo(CurrentProjectInfo(), document);
    version.FILEVERSION = CurrentFileVersion;
    if (ErrorResult r = WriteVersionInfo(version, PageModel().PageViews, document); !r.ok())
        return r;
    for (int32_t n = FirstPageCategory; n <= LastPageCategory; ++n)
        WritePageInfo(GetCategoryPropertiesId(n), DocumentPageInfo()[size_t(n)], document);
    inventory->XProperties().RemoveAll();
    CallHook(ProjectLifecycleSeam().PruneProjectInventory);
    CallHook(ProjectLifecycleSeam().SaveProjectInventory);
    PurgeUnusedTables(document);
    // The engine writes a temporary file in the same folder and renames it over the old one,
    // so a failed save leaves the previous file as it was. The file holds the drawing, not the
    // selection: selected figures are written as they rest.
    const auto write = [&document, &path] { return document.Save(path, 100); };
    const ErrorResult saved = ProjectLifecycleSeam().WriteSelectionAtRest
                                  ? ProjectLifecycleSeam().WriteSelectionAtRest(document, write)
                                  : write();
    // The inventory lives in the saved file only, not in the open document.
    inventory->XProperties().RemoveAll();
    if (!saved.ok()) {
        // The engine's own text names the system's reason ("File too large", "No space left
        // on device"); the fixed text of its code would call every failed write a full disk.
        QString text = saved.ErrorText;
        if (text.isEmpty())
            text = GetFileErrorText(document.FileErrorCode());
        return ErrorResult::failure(-1, text);
    }
    return ErrorResult::success();
}

ErrorResult SaveProjectFile(bool templateMode, QString &folder, QString &fileName, bool showErrors,
                            bool forceDialog)
{
    LogLine(QString());
    LogLine(Dashes);
    LogLine(Stamped(QStringLiteral("Save File Procedure")));
    LogLine(QStringLiteral("File Name: ") + fileName);
    LogLine(QStringLiteral("File Path: ") + folder);
    engine::Document &document = ProjectDocument();
    bool modified = document.modified();
    const auto finish = [&](const ErrorResult &r) {
        LogLine(Stamped(QStringLiteral("Exit save file procedure complete")));
        LogLine(Dashes);
        document.setModified(modified);
        return r;
    };

    QString chosenFolder = folder;
    QString chosenName = WithVdfExtension(fileName);
    if (chosenName.trimmed().isEmpty() || forceDialog) {
        const QString caption =
            templateMode ? QStringLiteral("Save Project Template") : QStringLiteral("Save Project");
        if (!ProjectFileDialogOverride()(caption, true, 6, chosenFolder, chosenName) ||
            chosenFolder.trimmed().isEmpty() || chosenName.trimmed().isEmpty())
            return finish(ErrorResult::failure(-1, QString()));
    }

    // Each ruler's reference: the figure it goes back behind after the save.
    std::array<RulerPlace, 2> places;
    for (int32_t ruler : {0, 1}) {
        if (RulerInserts()[size_t(ruler)])
            places[size_t(ruler)].Reference = CallHook(
                ProjectLifecycleSeam().GetPreviousNonRulerEntity, RulerInserts()[size_t(ruler)]);
    }
    if (places[0].Reference && places[0].Reference == RulerGridInserts()[1])
        places[0].Reference = places[1].Reference;
    else if (places[1].Reference && places[1].Reference == RulerGridInserts()[0])
        places[1].Reference = places[0].Reference;
    for (RulerPlace &place : places)
        place.Position = GetDrawOrderIndex(place.Reference);
    const bool rulerSelected = IsRulerSelected();

    SetMainWindowEnabled(false);
    CallHook(ProjectLifecycleSeam().ResetUndoHistory);
    for (int32_t ruler : {0, 1}) {
        CallHook(ProjectLifecycleSeam().StoreRulerPositions, ruler);
        CallHook(ProjectLifecycleSeam().SaveRulerSettings, ruler);
        CallHook(ProjectLifecycleSeam().DeleteRuler, ruler);
    }

    ErrorResult result = WriteProjectFile(chosenFolder, chosenName);
    const QString savedName = WithVdfExtension(chosenName);
    if (!result.ok()) {
        const bool declined = result.ErrorNumber == -1 && result.ErrorText.isEmpty();
        if (result.ErrorNumber > 0) {
            LogLine(QStringLiteral("Save Error"));
            LogLine(QStringLiteral("  - Value: ") + QString::number(result.ErrorNumber));
            LogLine(QStringLiteral("  - Description: ") + result.ErrorText);
        }
        if (!declined && showErrors) {
            ShowMessage(QStringLiteral("The following error occurred while trying to save the "
                                       "file: ") +
                            savedName + QStringLiteral("\r\n\r\n") + result.ErrorText +
                            QStringLiteral("\r\n"),
                        MsgFlags::Exclamation, QStringLiteral("Error Saving File"));
        }
    } else if (!templateMode) {
        folder = chosenFolder;
        fileName = savedName;
        RememberRecentFile(false, chosenFolder, savedName);
        SetMainWindowCaption(savedName);
        modified = false;
    } else {
        RememberRecentFile(true, chosenFolder, savedName);
    }

    CreateDrawingToolStyles();
    CallHook(ProjectLifecycleSeam().BuildPageRuler,
             CallHook(ProjectLifecycleSeam().LoadRulerSettings, 0));
    CallHook(ProjectLifecycleSeam().BuildFloorPlanRuler,
             CallHook(ProjectLifecycleSeam().LoadRulerSettings, 1));
    // The ruler whose reference comes first goes back first (the floor-plan ruler on a tie).
    const std::array<int32_t, 2> order = places[0].Position < places[1].Position
                                             ? std::array<int32_t, 2>{0, 1}
                                             : std::array<int32_t, 2>{1, 0};
    engine::FigureList &figures = document.Figures();
    for (int32_t ruler : order) {
        engine::Figure *insert = RulerInserts()[size_t(ruler)];
        engine::Figure *grid = RulerGridInserts()[size_t(ruler)];
        const RulerPlace &place = places[size_t(ruler)];
        if (!insert)
            continue;
        if (place.Reference)
            figures.MoveEntityInDrawOrder(insert, place.Reference, true);
        else if (figures.count() > 0 && figures.item(0) != insert)
            figures.MoveEntityInDrawOrder(insert, figures.item(0), false);
        if (grid)
            figures.MoveEntityInDrawOrder(grid, insert, true);
    }
    const int32_t visible = CallHook(ProjectLifecycleSeam().GetVisibleRulerSetting);
    if (visible >= 0 && visible <= 1 && rulerSelected) {
        CallHook(ProjectLifecycleSeam().ResetSelectionProperties, 0);
        CallHook(ProjectLifecycleSeam().AddObjectToSelectionSet, RulerInserts()[size_t(visible)],
                 WorkingSelectionName);
        // A selected ruler travels with its grid, second in the selection.
        CallHook(ProjectLifecycleSeam().AddObjectToSelectionSet,
                 RulerGridInserts()[size_t(visible)], WorkingSelectionName);
    }
    CallHook(ProjectLifecycleSeam().SetVisibleRuler, visible, true);
    SetMainWindowEnabled(true);
    return finish(result);
}
