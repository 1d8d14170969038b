// The branches of the command handler for the Zoom, Reports, Libraries, Background Image,
// Project, Tools and Help menus. Pages, mail, files and folders open through the desktop,
// never through a command line.
#include "mainwindow/viewcommands.h"

#include "background/backgroundimages.h"
#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "core/commandids.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/inputdialogs.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/registry.h"
#include "core/settings.h"
#include "document/accesslevels.h"
#include "document/frmversioninfo.h"
#include "document/pagemodel.h"
#include "document/pagerects.h"
#include "document/projectdocument.h"
#include "document/versioninfo.h"
#include "editing/mousesession.h"
#include "inventory/inventorystartup.h"
#include "inventorywindows/frmdatabasemanager.h"
#include "inventorywindows/frmprojectinventory.h"
#include "libraries/frmlibrarymanager.h"
#include "libraries/librarybuild.h"
#include "libraries/librarypanels.h"
#include "libraries/libraryrebuild.h"
#include "mainwindow/commandtable.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/pendingcommands.h"
#include "mainwindow/projectstate.h"
#include "mainwindow/shellservices.h"
#include "plan/rulers.h"
#include "platform/engine/view.h"
#include "properties/selectionproperties.h"
#include "reports/frmreports.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QTreeWidget>
#include <QUrl>
#include <cmath>

namespace {

const QString HelpTitle = QStringLiteral("Help File");

bool IsRulerShown(int32_t ruler)
{
    return IsRulerVisible(ruler);
}

// Hands the help file to the desktop; a desktop without a program for it gets a word.
void OpenHelpPath(const QString &path)
{
    // The path goes as a local-file URL; only a failed open shows the message, which names the
    // path with native separators.
    if (!OpenThroughDesktop(QUrl::fromLocalFile(path)))
        ShowMessage(QStringLiteral("The help file could not be opened:\n\n") +
                        QDir::toNativeSeparators(path) +
                        QStringLiteral("\n\nNo program of the desktop opens it. Open it with "
                                       "a web browser."),
                    MsgFlags::Exclamation, HelpTitle);
}

// Opens `<base>.chm` of the application-data folder, else our HTML help `<base>.html` there.
void OpenHelpFile(const QString &base, const std::function<QString()> &makeHtml = {})
{
    // The .chm file is tried before the .html file, both in the application-data folder. When
    // neither exists, the generator's path is used. An empty generated path, or no generator,
    // gives the not-found message.
    const QString folder = Globals().ProductAppDataFolder;
    for (const QString &ext : {QStringLiteral(".chm"), QStringLiteral(".html")}) {
        const QString path = JoinPath(folder, base + ext);
        if (QFileInfo::exists(path)) {
            OpenHelpPath(path);
            return;
        }
    }
    if (makeHtml) {
        const QString path = makeHtml();
        if (!path.isEmpty()) {
            OpenHelpPath(path);
            return;
        }
    }
    ShowMessage(QStringLiteral("The help file could not be found."), MsgFlags::Exclamation,
                HelpTitle);
}

void RebuildLibrariesCommand(frmMain &w)
{
    // The window stays disabled for the whole rebuild; while disabled, FillSelectByObjectTypeCombo
    // also leaves its list unchanged.
    w.setEnabled(false);
    // The tree is moved to its first top-level node before the main library is cleared and
    // rebuilt.
    if (w.TreeView1->topLevelItemCount() > 0)
        w.TreeView1->setCurrentItem(w.TreeView1->topLevelItem(0));
    ClearMainLibrary();
    ShowLibraryRebuildOutcome(BuildSymbolLibraries());
    w.setEnabled(true);
}

void RetailCostPercentage(frmMain &w)
{
    float &percent = VersionInfoGlobals().RetailCostPercent;
    // The dialog is shown again after each out-of-range entry, until a value from 0 to 300
    // inclusive is given or the dialog is cancelled.
    for (;;) {
        frmNumberInput input(&w);
        input.Setup(QStringLiteral("Set 'Retail Cost' Calculation Percentage"), 4800, 2700,
                    QStringLiteral(" Enter The New Percentage:"),
                    QString::number(double(percent), 'f', 2), 2, true, 3, 2, 780, true, 2);
        input.exec();
        if (input.PRV_Canceled)
            return;
        const double value = input.PRV_ReturnValue.toDouble();
        if (value < 0 || value > 300) {
            ShowMessage(QStringLiteral("Percentage values must be in the range of 0 - 300."),
                        MsgFlags::Information, QStringLiteral("Invalid Entry"));
            continue;
        }
        // Rounded to two decimals. For example, 12.3456 gives 1234.56, which rounds to 1235 and so
        // 12.35. Nothing is marked modified when the rounded value equals the stored one.
        const float rounded = float(std::round(value * 100.0) / 100.0);
        if (rounded != percent) {
            percent = rounded;
            // The percentage is kept with the project: the save question must cover it.
            ProjectDocument().setModified(true);
        }
        RefreshPropertiesPanel();
        return;
    }
}

void ToggleRuler(frmMain &w, int32_t ruler)
{
    DrawingToolState &tool = ActiveDrawingTool();
    // Only one ruler is shown at a time. The other ruler is hidden through its menu command, 240 +
    // other, so ruler 0 runs 241. The tool code is cleared during that call and restored
    // afterwards.
    const int32_t other = 1 - ruler;
    const int32_t code = tool.toolCode;
    tool.toolCode = 0;
    if (IsRulerShown(other))
        w.MainMenuExecute(240 + other);
    tool.toolCode = code;
    if (IsRulerShown(ruler)) {
        // When the ruler about to be hidden is the selected one, the properties panel is first
        // reset to the tree's current category and sub category.
        if (GetSelectedRulerIndex() == ruler) {
            ResetSelectionProperties(0);
            const TreeSelection &t = CurrentTreeSelection();
            SetupPropertiesWindow(
                SelectionToSetupCode(t.Category, t.SubCategory, 0, 0, WorkingSelectionName),
                WorkingSelectionName, false);
        }
    }
    ExecuteRulerCommand(ruler);
    RedrawCanvas();
    UpdateEditCommandStates();
}

void ZoomToPage(int32_t page)
{
    const std::vector<PageRect> &rects = CurrentPageRects();
    // Pages count from 1, so entry 0 of the page rectangles is never used; a page at or past the
    // end does nothing.
    if (page < 1 || page >= int32_t(rects.size()))
        return;
    engine::DrawingView *view = CanvasView();
    if (!view)
        return;
    engine::Document &document = ProjectDocument();
    const bool wasModified = document.modified();
    const PageRect &r = rects[size_t(page)];
    view->ZoomWindow(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2));
    // The zoom keeps the modified mark as it was, as the toolbar zooms do.
    document.setModified(wasModified);
}

} // namespace

QString WriteShortcutKeyReference(const QString &folder)
{
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>"
                                  "Kelvane Short Cut Keys</title></head><body><h1>Short Cut "
                                  "Keys</h1><table border=\"1\" cellpadding=\"4\">"
                                  "<tr><th>Key</th><th>Command</th></tr>");
    for (const KeyBinding &k : MenuKeyBindings()) {
        const CommandDefinition *d = FindCommandDefinition(k.CommandId);
        QString caption = d ? d->Caption : QString();
        // Ampersand mnemonic marks are removed from captions. A binding whose command has no
        // definition or an empty caption gets a fixed text.
        caption.remove(QLatin1Char('&'));
        if (caption.isEmpty())
            caption = QStringLiteral("Most Recent New Project Template");
        // The key text uses the platform's native form and is HTML-escaped, as the caption is.
        html += QStringLiteral("<tr><td>") +
                QKeySequence(k.Key).toString(QKeySequence::NativeText).toHtmlEscaped() +
                QStringLiteral("</td><td>") + caption.toHtmlEscaped() +
                QStringLiteral("</td></tr>");
    }
    html += QStringLiteral("</table></body></html>\n");
    QDir().mkpath(folder);
    const QString path = JoinPath(folder, QStringLiteral("Kelvane 4.0 Short Cut Keys.html"));
    // An empty result on a failed write makes OpenHelpFile fall back to its not-found message.
    return WriteFileAtomically(path, html.toUtf8()).ok() ? path : QString();
}

void ExecuteViewProjectToolsHelpCommand(int32_t id)
{
    frmMain *w = MainWindowShell().Window;
    if (!w)
        return;
    // The id ranges are checked before the switch. For a zoom, id - 129 is the toolbar position,
    // and that handler passes 129 + position back, so the zoom command receives the same id.
    if (id >= CommandId::ZoomIn && id <= CommandId::ZoomPrevious) {
        ExecuteToolbarButton(id - 129);
        return;
    }
    // The nine zoom-to-page ids map to pages 1 to 9.
    if (id >= CommandId::ZoomToPage1 && id <= CommandId::ZoomToPage1 + 8) {
        ZoomToPage(id - CommandId::ZoomToPage1 + 1);
        return;
    }
    if (id >= CommandId::OrganizeWallsWindowsDoors && id <= CommandId::OrganizeStructured) {
        frmLibraryManager manager(w);
        manager.Setup(1, id - CommandId::LibraryOrganizerMenu);
        manager.exec();
        LoadLibraryOrganizerList(1, id - CommandId::LibraryOrganizerMenu);
        return;
    }
    if (id >= CommandId::SetOwnerPassword && id <= CommandId::SetExportingPassword) {
        ExecuteLockPasswordCommand(id);
        return;
    }
    // Command states are refreshed after an access-level change, since that change can alter which
    // commands are allowed.
    if (id >= CommandId::DisplayEditingOptions && id <= CommandId::ExportingOptions) {
        ExecuteAccessLevelCommand(id);
        UpdateEditCommandStates();
        return;
    }
    const QString programFiles = Globals().ProgramFilesFolder;
    switch (id) {
    case CommandId::RebuildLibraries:
        RebuildLibrariesCommand(*w);
        break;
    case CommandId::OwnerInformation:
        EditOwnerInformation();
        break;
    case CommandId::RetailCostPercentage:
        RetailCostPercentage(*w);
        break;
    case CommandId::ShowPageRuler:
    case CommandId::ShowFloorPlanRuler:
        ToggleRuler(*w, id - CommandId::ShowPageRuler);
        break;
    case CommandId::ProjectReport: {
        // Ctrl+R held while the selection is dragged turns it: no window then.
        if (EditMenuHeldOff() || FollowingCanvasMouse())
            break;
        frmReports reports(w);
        reports.Setup();
        reports.exec();
        // Send To may have rebuilt the pages of another category than the one shown.
        const int32_t category = CurrentTreeSelection().Category;
        // The page rectangles are collected again only when a page category is shown; otherwise
        // they are left alone.
        if (category >= FirstPageCategory && category <= LastPageCategory)
            CollectPageRects(category, CurrentPageRects(), ProjectDocument());
        break;
    }
    case CommandId::AdditionalInventory: {
        frmProjectInventory inventory(w);
        inventory.Setup();
        inventory.exec();
        break;
    }
    case CommandId::InventoryManager: {
        frmDatabaseManager manager(w);
        manager.Setup(0, QString());
        manager.exec();
        break;
    }
    case CommandId::HelpContents:
        OpenHelpFile(QStringLiteral("Kelvane 4.0"));
        break;
    case CommandId::ShortcutKeyReference:
        OpenHelpFile(QStringLiteral("Kelvane 4.0 Short Cut Keys"),
                     [] { return WriteShortcutKeyReference(Globals().TempFolder); });
        break;
    case CommandId::CheckForUpdates:
        // Runs the toolbar's update button, so the menu command and the button share one path.
        ExecuteToolbarButton(35);
        break;
    case CommandId::LearningCenterSite:
    case CommandId::CompanySite:
    case CommandId::ProductSite:
    case CommandId::FaqSite:
    case CommandId::ReportBug: {
        // Each site command opens a page under the same web address; the company-site command
        // opens its root, with an empty page.
        const QString page = id == CommandId::LearningCenterSite ? QStringLiteral("learning")
                             : id == CommandId::CompanySite      ? QString()
                             : id == CommandId::ProductSite      ? QStringLiteral("kelvane")
                             : id == CommandId::FaqSite          ? QStringLiteral("support")
                                                                 : QStringLiteral("support/report");
        OpenThroughDesktop(QUrl(QStringLiteral("https://www.tarvik-software.example/") + page));
        break;
    }
    case CommandId::EmailSupport:
        OpenThroughDesktop(QUrl(QStringLiteral("mailto:support@tarvik-software.example?subject="
                                               "General/Installation%20Support")));
        break;
    case CommandId::ViewLibraryBuildLog: {
        const QString log = JoinPath(programFiles, QStringLiteral("Library Build Log.txt"));
        // The log opens only when the file exists; otherwise a message says there is none.
        if (QFileInfo::exists(log))
            OpenThroughDesktop(QUrl::fromLocalFile(log));
        else
            ShowMessage(QStringLiteral("There currently isn't any log to view."),
                        MsgFlags::Information, QStringLiteral("Library Build Log"));
        break;
    }
    case CommandId::CreateInventoryRecordIds:
        // The wait cursor is restored right after the call returns.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        AssignMissingRecordIds(Settings().DatabaseFolder, true);
        QApplication::restoreOverrideCursor();
        break;
    case CommandId::OpenLogFolder:
        // Opens the program-files folder itself, not a file in it.
        OpenThroughDesktop(QUrl::fromLocalFile(programFiles));
        break;
    case CommandId::SetBackgroundPage1:
    case CommandId::SetBackgroundPage1 + 1:
    case CommandId::SetBackgroundPage1 + 2:
    case CommandId::SetBackgroundPage1 + 3:
    case CommandId::SetBackgroundPage1 + 4:
    case CommandId::SetBackgroundPage1 + 5:
    case CommandId::SetBackgroundPage1 + 6:
    case CommandId::SetBackgroundPage1 + 7:
    case CommandId::SetBackgroundPage1 + 8:
        // The nine background ids map to pages 1 to 9.
        SetBackgroundImageProcedure(id - CommandId::SetBackgroundPage1 + 1);
        break;
    default:
        break;
    }
}
