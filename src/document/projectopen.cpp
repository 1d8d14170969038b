// Opening a project or template: LoadFileProcedure with every step of the rebuild, the file load
// LoadVDFile and the drawing tool styles that opening and saving make sure of.
#include "core/activitylog.h"
#include "core/fileio.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/textencoding.h"
#include "document/accesslevels.h"
#include "document/categorylayers.h"
#include "document/pagemodel.h"
#include "document/pageselector.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "document/projecthooks.h"
#include "document/projectinfo.h"
#include "document/projectsplash.h"
#include "document/propertystore.h"
#include "document/recentfiles.h"
#include "document/versioninfo.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>

namespace {

// A 42-character separator line; LoadFileProcedure writes it at the start and end of each load,
// framing that load's lines in the log.
const QString Dashes = QString(42, QLatin1Char('-'));

QString TrueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// Appends the current time in parentheses, for example "Load File Procedure (time)", using
// FormatLogTimeStamp's format.
QString Stamped(const QString &text)
{
    return text + QStringLiteral(" (") + FormatLogTimeStamp(QTime::currentTime()) +
           QStringLiteral(")");
}

// A slot of 0 or below suppresses the lines; LoadSteps passes slot 3 to LoadVDFile.
void LogTo(int32_t logIndex, const QString &text)
{
    if (logIndex > 0)
        WriteActivityLog(logIndex, text);
}

// Files older than 1.01 kept no Show Wires bit: every circuit of the wiring sub categories
// gets it. Both circuit lists must exist in such a file.
ErrorResult ConvertCircuitsBefore101(engine::Document &document)
{
    // Each circuit's value is a delimited list split on this character; field 3 holds the
    // circuit's bits.
    const QString delimiter = QString(QChar(Delimiter255));
    // Sub categories 4 and 5 hold the two wiring circuit lists; when the first missing list is
    // reached, the conversion stops with error 91.
    for (int32_t sub : {4, 5}) {
        engine::Figure *list = GetMainPropertyObject(document, GetCircuitPropertiesId(sub));
        if (!list)
            return ErrorResult::failure(91, QStringLiteral("The circuit list \"") +
                                                GetCircuitPropertiesId(sub) +
                                                QStringLiteral("\" is missing."));
        // Each extended property of a list is one circuit. Its field 3 is read as an integer (text
        // that is not a number gives 0), bit 2 is set in it, and the value is written back into
        // the same field.
        for (int i = 0; i < list->XProperties().count(); ++i) {
            const QString name = list->XProperties().item(i)->name();
            int32_t bits = GetXpropFromPropertyObject(list, name, 3, delimiter).toInt();
            SETBIT(bits, 2);
            SetXpropValue(list, name, QString::number(bits), false, 3, delimiter);
        }
    }
    return ErrorResult::success();
}

// Used only for the inventory object, whose absence ends the load; the measurement and page
// objects only log their absence.
ErrorResult MissingObject(const QString &id)
{
    // The number of the run-time error of an object that is not set.
    return ErrorResult::failure(91, QStringLiteral("The project has no \"") + id +
                                        QStringLiteral("\" object."));
}

// A file of a newer program: its own message instead of the load's error message.
ErrorResult NewerFileFormat()
{
    // The message is shown here and -1 is returned with an empty text. LoadFileProcedure logs
    // details only for positive numbers and skips its own message when newerFormat is set, so the
    // user sees exactly one message.
    ShowMessage(QStringLiteral("The file being loaded was created with a newer version of the "
                               "program and it cannot be loaded with this older version of the "
                               "program."),
                MsgFlags::Information, QStringLiteral("Newer File Format"));
    return ErrorResult::failure(-1, QString());
}

// Goes through LogLine, so the note is written whatever the detail log setting is.
void LogMissingObject(const QString &id)
{
    LogLine(QStringLiteral("The project has no \"") + id +
            QStringLiteral("\" object; it reads as an empty record."));
}

// Steps 6 to 39 of the load; a failure leaves through the error exit.
ErrorResult LoadSteps(bool templateMode, const QString &chosenFolder, const QString &chosenName,
                      QString &folder, QString &fileName, bool &newerFormat)
{
    // Every step works on the shared project document, which LoadVDFile replaces in place.
    engine::Document &document = ProjectDocument();
    LogDetail(QStringLiteral("Create selection set info"));
    // The working selection is made to exist and is emptied before the file is read, so no figure
    // of the previous project stays selected during the load.
    if (!document.Selections().FindName(WorkingSelectionName))
        document.Selections().Add(WorkingSelectionName);
    document.Selections().FindName(WorkingSelectionName)->RemoveAll();

    LogDetail(QStringLiteral("Loading VDF File Path: ") + chosenFolder);
    LogDetail(QStringLiteral("Loading VDF File: ") + chosenName);
    const QString path = JoinPath(chosenFolder, chosenName);
    LogDetail(QStringLiteral("VDF File Exists: ") + TrueFalse(PathExists(path)));
    // Slot 3 routes LoadVDFile's detail lines, such as layer and block names, to that log.
    const ErrorResult loaded = LoadVDFile(path, 3);
    // On a failure, the engine's file error code is checked first, so a drawing from a newer
    // program leads to the newer-format message instead of the generic load error.
    if (!loaded.ok()) {
        LogDetail(QStringLiteral("LoadVDFFile error value: ") +
                  QString::number(loaded.ErrorNumber));
        LogDetail(QStringLiteral("LoadVDFFile error description: ") + loaded.ErrorText);
        // A drawing written by a newer program gets the same message as a newer project.
        if (document.FileErrorCode() == engine::FileError::NewerFormat) {
            newerFormat = true;
            return NewerFileFormat();
        }
        return loaded;
    }
    // The new document has no selections yet: the working selection comes back.
    if (!document.Selections().FindName(WorkingSelectionName))
        document.Selections().Add(WorkingSelectionName);

    LogDetail(QStringLiteral("Adding background layers process"));
    // The background image layer is added only when the file lacks it, locked and not frozen; an
    // existing layer keeps its own state.
    if (!document.Layers().FindName(BackgroundImageLayerName)) {
        LogDetail(QStringLiteral("Adding layer"));
        engine::Layer *layer = document.Layers().Add(BackgroundImageLayerName);
        LogDetail(QStringLiteral("Locking layer"));
        layer->setLocked(true);
        layer->setFrozen(false);
    }
    LogDetail(QStringLiteral("Create all drawing tool styles"));
    // CreateDrawingToolStyles restores the modified flag, so adding the styles does not mark the
    // freshly opened document as changed.
    CreateDrawingToolStyles();

    // A template empties the file name and leaves the folder as the caller had it, so the template
    // file does not become the project's name; a project takes both chosen values.
    if (templateMode) {
        fileName.clear();
    } else {
        folder = chosenFolder;
        fileName = chosenName;
    }

    LogDetail(QStringLiteral("Add ruler layers"));
    // RULERGRID_0 is the page ruler layer and RULERGRID_1 the floor plan ruler layer; each is
    // created frozen and locked only when missing.
    for (int32_t ruler : {0, 1}) {
        LogDetail(ruler == 0 ? QStringLiteral("   - Adding page ruler layer")
                             : QStringLiteral("   - Adding floor plan ruler layer"));
        const QString name = QStringLiteral("RULERGRID_") + QString::number(ruler);
        if (!document.Layers().FindName(name)) {
            engine::Layer *layer = document.Layers().Add(name);
            layer->setFrozen(true);
            layer->setLocked(true);
        }
    }
    LogDetail(QStringLiteral("Adding ruler layers complete"));

    LogDetail(QStringLiteral("Read version info properties"));
    VersionInfo &version = CurrentVersionInfo();
    // Version info is read together with the page views; a failure leaves at once, and
    // LoadFileProcedure then erases the half-loaded project.
    if (ErrorResult r = ReadVersionInfo(version, PageModel().PageViews, document); !r.ok())
        return r;

    // The file version is checked after it is read and before any project record is filled, so a
    // newer file changes nothing beyond the document itself.
    if (version.FILEVERSION > CurrentFileVersion) {
        newerFormat = true;
        return NewerFileFormat();
    }

    LogDetail(QStringLiteral("Build tree from vd document"));
    // The tree is built from the document before the measurement and page records are read.
    CallHook(ProjectLifecycleSeam().BuildTreeFromDocument);
    LogDetail(QString());
    LogDetail(QStringLiteral("Read project measurement info properties"));
    // Without these objects the records read empty and the load goes on; the save does not
    // need them (only the inventory object below is required).
    if (!GetMainPropertyObject(document, ProjectInfoPropertiesId))
        LogMissingObject(ProjectInfoPropertiesId);
    ReadProjectInfo(CurrentProjectInfo(), document);
    // The bounds are inclusive. Each category's record is read even when its object is missing,
    // and it is then empty, as ReadProjectInfo is for its own object.
    for (int32_t n = FirstPageCategory; n <= LastPageCategory; ++n) {
        LogDetail(QStringLiteral("Read page info properties page ") + QString::number(n));
        if (!GetMainPropertyObject(document, GetCategoryPropertiesId(n)))
            LogMissingObject(GetCategoryPropertiesId(n));
        ReadPageInfo(GetCategoryPropertiesId(n), DocumentPageInfo()[size_t(n)], document);
    }
    LogDetail(QStringLiteral("Validate page selection bits"));
    // The page bits are validated after every category's page info has been read and before the
    // page rectangles are collected from the document.
    ClearUnusedPageBits();
    LogDetail(QStringLiteral("Load page boundaries"));
    CollectPageRects(1, CurrentPageRects(), document);

    LogDetail(QStringLiteral("Load symbol db info array"));
    // Unlike the measurement and page objects, the inventory object is required: without it the
    // load fails with error 91.
    engine::Figure *inventory =
        GetMainPropertyObject(document, QStringLiteral("SYMBOLDBINFOPROPERTIES"));
    if (!inventory)
        return MissingObject(QStringLiteral("SYMBOLDBINFOPROPERTIES"));
    if (ErrorResult r = CallHook(ProjectLifecycleSeam().LoadProjectInventory); !r.ok())
        return r;
    LogDetail(QStringLiteral("Remove invalid symbol db info indexes"));
    CallHook(ProjectLifecycleSeam().RemoveInvalidSymboldbInfoArrayIndexs, 3);
    LogDetail(QStringLiteral("Get main property object"));
    LogDetail(QStringLiteral("Erase main property object xproperties"));
    // The object's values are emptied only after the inventory hook and the index clean-up have
    // run.
    inventory->XProperties().RemoveAll();

    LogDetail(QStringLiteral("Get registry page ruler url string"));
    // The page ruler (0) is built before the floor plan ruler (1), each from the settings its own
    // hook call returns.
    const QString pageRuler = CallHook(ProjectLifecycleSeam().LoadRulerSettings, 0);
    LogDetail(QStringLiteral("Create page ruler"));
    CallHook(ProjectLifecycleSeam().BuildPageRuler, pageRuler);
    LogDetail(QStringLiteral("Get registry floorplan ruler url string"));
    const QString floorRuler = CallHook(ProjectLifecycleSeam().LoadRulerSettings, 1);
    LogDetail(QStringLiteral("Create floorplan ruler"));
    CallHook(ProjectLifecycleSeam().BuildFloorPlanRuler, floorRuler);

    LogDetail(QStringLiteral("Check global versioninfo file version"));
    // Files older than 1.01 get the circuit conversion; a missing circuit list fails the load.
    if (version.FILEVERSION < 1.01f) {
        LogDetail(QStringLiteral("Global versioninfo file version < 1.01"));
        if (ErrorResult r = ConvertCircuitsBefore101(document); !r.ok())
            return r;
    }

    LogDetail(QStringLiteral("Set current zoom info cat_floor"));
    // Category 1 is the one the log lines call cat_floor; the view, layers, page selectors and
    // outline below all use it.
    ShowCategoryView(1, true);
    LogDetail(QStringLiteral("Set file name caption"));
    // For a template the caption gets the file name emptied above.
    SetMainWindowCaption(fileName);
    LogDetail(QStringLiteral("Set scale ratio label"));
    CallHook(ProjectLifecycleSeam().ShowScaleRatioStatus);
    LogDetail(QStringLiteral("Display category layers on cat_floor"));
    DisplayCategoryLayers(1, 3, document);
    LogDetail(QStringLiteral("Draw pages select pages on cat_floor (0)"));
    DrawPageSelector(0, 1, -1, 0);
    LogDetail(QStringLiteral("Draw pages select pages on cat_floor (1)"));
    DrawPageSelector(1, 1, -1, 1);
    LogDetail(QStringLiteral("Set page outlines"));
    DrawPageOutline(1, GetPageInfoString(1, 1));
    LogDetail(QStringLiteral("Set properties page select vd width"));
    PlacePageSelectThumbnails();
    LogDetail(QStringLiteral("Set properties window for object"));
    // The setup code is worked out for category 1, sub category 0 and the empty working selection,
    // and the properties window is set up with it.
    CallHook(
        ProjectLifecycleSeam().SetupPropertiesWindow,
        CallHook(ProjectLifecycleSeam().SelectionToSetupCode, 1, 0, 0, 0, WorkingSelectionName),
        WorkingSelectionName, false);

    if (templateMode)
        LogDetail(QStringLiteral("Add template MRU"));
    else
        LogDetail(QStringLiteral("Add template standard"));
    // The chosen folder and name are remembered in both modes; the template flag tells the
    // recent-file lists apart.
    RememberRecentFile(templateMode, chosenFolder, chosenName);
    LogDetail(QStringLiteral("Set tree floor plan checkboxes"));
    CallHook(ProjectLifecycleSeam().AddCategoryTreeNodes);
    LogDetail(QStringLiteral("Open floor plan node"));
    LogDetail(QStringLiteral("Highlight floor plan node"));
    CallHook(ProjectLifecycleSeam().SelectFloorPlanTreeNode);
    // On success the main window is enabled here; LoadFileProcedure enables it on its failure
    // path.
    SetMainWindowEnabled(true);

    LogDetail(QStringLiteral("Check EditLockLevel"));
    // The main window can be null, and the canvas pane and focus steps below check for it.
    MainWindowInterface *window = CurrentMainWindow();
    // The display-only level shows the drawing as well; only level 0 keeps it hidden.
    if (GetAccessLevelStates(version).DrawingVisible && window)
        window->SetPaneVisible(MainWindowPane::Canvas, true);
    LogDetail(QStringLiteral("Set main form for usage"));
    CallHook(ProjectLifecycleSeam().EnableDocumentCommands, true);
    LogDetail(QStringLiteral("Update toolbar buttons for selectionset"));
    CallHook(ProjectLifecycleSeam().UpdateEditCommandStates);
    LogDetail(QStringLiteral("Set vd focus"));
    // Focus is given only to a canvas that exists and is visible.
    if (engine::DrawingView *canvas = window ? window->CanvasView() : nullptr;
        canvas && canvas->isVisible())
        canvas->setFocus();
    LogDetail(QStringLiteral("Set password menu"));
    SetLockPasswordMenus(version);
    LogDetail(QStringLiteral("Set access menu level"));
    EnableOwnerInfoMenus(version);
    LogDetail(QStringLiteral("Set access level effected controls"));
    ApplyAccessLevels(version);
    LogDetail(QStringLiteral("Erase vdrect and xprop"));
    // Bit value 1 of FLAGBITS asks for the owner splash; the wait cursor is restored first, so the
    // splash is not shown under it.
    if (version.FLAGBITS & 1) {
        LogDetail(QStringLiteral("Show project splash"));
        QApplication::restoreOverrideCursor();
        ShowOwnerSplashOnLoad(version);
    }

    // The working selection is not checked for null: it was made to exist right after the file was
    // read.
    engine::Selection *working = document.Selections().FindName(WorkingSelectionName);
    // For each ruler the selection is emptied, the ruler insert is selected, draw order mode 1 is
    // applied to it, and the selection is emptied again, so the loop ends with nothing selected. A
    // null insert skips the add and the reorder.
    for (int32_t ruler : {0, 1}) {
        LogDetail(QStringLiteral("Remove all objects from selectionset"));
        LogDetail(QStringLiteral("Selectionset clear"));
        CallHook(ProjectLifecycleSeam().RefreshSelectionTextBoxes, WorkingSelectionName, false);
        working->RemoveAll();
        LogDetail(ruler == 0 ? QStringLiteral("Add page ruler to selectionset")
                             : QStringLiteral("Add floorplan ruler to selectionset"));
        if (engine::Figure *insert = RulerInserts()[size_t(ruler)]) {
            CallHook(ProjectLifecycleSeam().AddObjectToSelectionSet, insert, WorkingSelectionName);
            LogDetail(ruler == 0 ? QStringLiteral("Change selection set order")
                                 : QStringLiteral("Change selectionset order"));
            CallHook(ProjectLifecycleSeam().ChangeDrawOrder, document, 1, QString());
        }
        LogDetail(QStringLiteral("Remove all objects from selectionset"));
        working->RemoveAll();
    }
    LogDetail(QStringLiteral("Set ruler visible"));
    // The stored setting picks the visible ruler, and false sets it without a redraw.
    CallHook(ProjectLifecycleSeam().SetVisibleRuler,
             CallHook(ProjectLifecycleSeam().GetVisibleRulerSetting), false);
    CallHook(ProjectLifecycleSeam().UpdateRulerMenuChecks);
    LogDetail(QStringLiteral("Create edit menu select specific type"));
    CallHook(ProjectLifecycleSeam().FillSelectByObjectTypeList);
    LogDetail(QStringLiteral("Set snap"));
    CallHook(ProjectLifecycleSeam().SetRulerSnap, 0);
    LogDetail(QStringLiteral("Clean project"));
    QStringList removed;
    // The hook returns how many figures it removed and fills `removed` with a line for each one.
    const int32_t cleaned =
        CallHook(ProjectLifecycleSeam().CleanProjectFigures, document, &removed);
    // Nothing disappears without a trace: the clean-up's deletions go to the activity log.
    if (cleaned > 0) {
        LogLine(QStringLiteral("Incomplete figures removed on opening: ") +
                QString::number(cleaned));
        for (const QString &figure : removed)
            LogLine(QStringLiteral("   - ") + figure);
    }
    CallHook(ProjectLifecycleSeam().RefreshSelectionTextBoxes, WorkingSelectionName, false);
    LogDetail(QStringLiteral("VD redraw"));
    // The flag is cleared last, so none of the rebuild steps above counts as a change by the user.
    document.setModified(false);
    return ErrorResult::success();
}

} // namespace

// Checks run in order: a blank path gives -1, a missing path -2, and anything that is not a
// regular file or fails to open gives -3.
ErrorResult LoadVDFile(const QString &path, int32_t logIndex)
{
    LogTo(logIndex, QStringLiteral("LoadVDFile Procedure Entered"));
    // A path of only whitespace counts as empty.
    if (path.trimmed().isEmpty()) {
        LogTo(logIndex, QStringLiteral("   - No file path specified"));
        LogTo(logIndex, QStringLiteral("   - Exit with error"));
        return ErrorResult::failure(-1, QStringLiteral("No file selected."));
    }
    if (!PathExists(path)) {
        LogTo(logIndex, QStringLiteral("   - File not found"));
        LogTo(logIndex, QStringLiteral("   - Exit with error"));
        return ErrorResult::failure(-2, QStringLiteral("File not found."));
    }
    // A pipe would block the read for ever and a device would never end: only a regular file
    // (or a link to one) is opened.
    if (!QFileInfo(path).isFile()) {
        LogTo(logIndex, QStringLiteral("   - Not a regular file"));
        LogTo(logIndex, QStringLiteral("   - Exit with error"));
        LogLine(QStringLiteral("Refused to open a file that is not a regular file: ") + path);
        return ErrorResult::failure(-3, QStringLiteral("Error loading the project file."));
    }
    engine::Document &document = ProjectDocument();
    LogTo(logIndex, QStringLiteral("   - New active document"));
    // The document is renewed before Open; when the open fails, the engine's own message goes only
    // to the log slot, and the caller gets the fixed -3 text.
    document.New();
    LogTo(logIndex, QStringLiteral("   - Active document open process"));
    const ErrorResult opened = document.Open(path);
    if (!opened.ok()) {
        LogTo(logIndex, QStringLiteral("   - Open process = FALSE"));
        LogTo(logIndex, QStringLiteral("   - ") + opened.ErrorText);
        LogTo(logIndex, QStringLiteral("   - Exit with error"));
        return ErrorResult::failure(-3, QStringLiteral("Error loading the project file."));
    }
    LogTo(logIndex, QStringLiteral("   - Open process = TRUE"));
    LogTo(logIndex,
          QStringLiteral("   - Layers In VD: ") + QString::number(document.Layers().count()));
    // The layer and block names are written one per line and framed by count and end lines; with a
    // slot of 0 the loops still run but write nothing.
    for (int i = 0; i < document.Layers().count(); ++i)
        LogTo(logIndex, QStringLiteral("      - ") + document.Layers().item(i)->name());
    LogTo(logIndex, QStringLiteral("   - End Of Layers In VD: "));
    LogTo(logIndex,
          QStringLiteral("   - Entities In VD: ") + QString::number(document.Figures().count()));
    LogTo(logIndex,
          QStringLiteral("   - Blocks In VD: ") + QString::number(document.Blocks().count()));
    for (int i = 0; i < document.Blocks().count(); ++i)
        LogTo(logIndex, QStringLiteral("      - ") + document.Blocks().item(i)->name());
    LogTo(logIndex, QStringLiteral("   - End Of Blocks In VD: "));
    // The canvas view takes the program's palette itself (ViewPalette).
    LogTo(logIndex, QStringLiteral("   - Set VD color palette"));
    LogTo(logIndex, QStringLiteral("   - Set palette item(0)"));
    LogTo(logIndex, QStringLiteral("Exit LoadVDFile procedure"));
    return ErrorResult::success();
}

void CreateDrawingToolStyles()
{
    // A document always holds the engine's standard text and dimension styles, and the drawing
    // tools' own styles once the tools are there.
    engine::Document &document = ProjectDocument();
    // The flag is saved here and put back at the end, so adding missing styles never changes it.
    const bool modified = document.modified();
    // The text style is named "STANDARD" and the dimension style "Standard", with the case exactly
    // as written; each is added only when the document lacks it.
    if (!document.TextStyles().FindName(QStringLiteral("STANDARD")))
        document.TextStyles().Add(QStringLiteral("STANDARD"));
    if (!document.DimStyles().FindName(QStringLiteral("Standard")))
        document.DimStyles().Add(QStringLiteral("Standard"));
    // The tool styles come from the hook; with an empty slot only the two standard styles are made
    // sure of.
    CallHook(ProjectLifecycleSeam().RegisterToolStyles, document);
    document.setModified(modified);
}

ErrorResult LoadFileProcedure(bool templateMode, QString &folder, QString &fileName,
                              bool showErrors, bool showDialog, bool *cancelled)
{
    // The flag is cleared at entry, so a true value left from an earlier call never survives into
    // this one.
    if (cancelled)
        *cancelled = false;
    LogLine(QString());
    LogLine(Dashes);
    LogLine(Stamped(QStringLiteral("Load File Procedure")));
    LogLine(QStringLiteral("File Name: ") + fileName);
    LogLine(QStringLiteral("File Path: ") + folder);
    LogLine(QStringLiteral("Load Type: ") + QString::number(templateMode ? 1 : 0));

    const QString caption =
        templateMode ? QStringLiteral("Open Project Template") : QStringLiteral("Open Project");
    // Example: with showDialog false and fileName "   ", the blank name still forces the dialog.
    const bool dialog = showDialog || fileName.trimmed().isEmpty();
    LogDetail(QStringLiteral("Display Dialog: ") + TrueFalse(dialog));
    QString chosenFolder = folder;
    QString chosenName = fileName;
    // When the dialog is cancelled, result stays default-constructed, and that is what the
    // function returns.
    ErrorResult result;
    bool proceed = true;
    if (dialog) {
        LogDetail(QStringLiteral("Displaying dialog"));
        // The dialog starts with ".vdf" added to the name; the caller's fileName is not changed by
        // this.
        chosenName = WithVdfExtension(chosenName);
        // A cancelled dialog is a cancel: the open project, its name and version stay.
        if (!ProjectFileDialogOverride()(caption, false, 4096, chosenFolder, chosenName) ||
            chosenFolder.trimmed().isEmpty() || chosenName.trimmed().isEmpty()) {
            proceed = false;
            if (cancelled)
                *cancelled = true;
        }
    }
    if (proceed) {
        // The wait cursor and the disabled window cover the whole load. ResetProjectState clears
        // the old project first, and processEvents lets the interface repaint before the long
        // steps begin.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SetMainWindowEnabled(false);
        LogDetail(QStringLiteral("Clear project"));
        ResetProjectState();
        QApplication::processEvents();
        bool newerFormat = false;
        result = LoadSteps(templateMode, chosenFolder, chosenName, folder, fileName, newerFormat);
        if (!result.ok()) {
            // Only positive numbers are logged in detail; the newer-format exit returns -1 after
            // showing its own message.
            if (result.ErrorNumber > 0) {
                LogLine(QStringLiteral("Error"));
                LogLine(QStringLiteral("  - Value: ") + QString::number(result.ErrorNumber));
                LogLine(QStringLiteral("  - Description: ") + result.ErrorText);
            }
            LogLine(QStringLiteral("Exit With Error"));
            // Any failure brings the program back to the empty project state instead of leaving a
            // partly rebuilt one.
            EraseProjectInfo();
            QApplication::restoreOverrideCursor();
            // The error box appears only when the caller asked for errors and the newer-format
            // message has not already been shown.
            if (showErrors && !newerFormat) {
                ShowMessage(QStringLiteral("The following error occurred while trying to load "
                                           "the file ") +
                                chosenName + QStringLiteral(":\r\n\r\n") + result.ErrorText +
                                QStringLiteral("\r\n"),
                            MsgFlags::Exclamation, QStringLiteral("Error Loading File"));
            }
            SetMainWindowEnabled(true);
        } else {
            QApplication::restoreOverrideCursor();
        }
    }
    // The closing log lines are written for every outcome, including a cancelled dialog.
    LogDetail(QStringLiteral("Exit procedure"));
    LogDetail(QStringLiteral("Unloading form load"));
    LogLine(Stamped(QStringLiteral("Exit load procedure complete")));
    LogLine(Dashes);
    return result;
}
