// Fills the slots of the text boxes and of library drops on the canvas with the editing,
// properties and main-window routines they call.
#include "canvas/canvasdrop.h"
#include "canvas/textboxes.h"
#include "core/mainwindowinterface.h"
#include "document/project.h"
#include "document/projectdocument.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "libraries/smartblockfiles.h"
#include "mainwindow/toolbar.h"

#include <QTreeWidget>

// Gives the text boxes and the canvas drop one shared undo step, and connects drops to the second
// window's tab, Smart Block loading and the properties setup.
void InstallTextHooks()
{
    // AddUndoStep takes its group by reference; this wrapper starts every step with a fresh group
    // of 0 and ignores whatever is left in it afterwards.
    const auto undoStep = [](const QString &caption, int32_t kind, engine::Figure *figure) {
        int32_t group = 0;
        AddUndoStep(caption, kind, figure, group);
    };
    TextBoxSeam().AddUndoStep = undoStep;

    CanvasDropSlots &drop = CanvasDropSeam();
    drop.AddUndoStep = undoStep;
    // The trimmed caption is matched regardless of case: "Graphic Objects" gives 1, "Smart Blocks"
    // gives 2, and anything else, an empty caption included, gives 0.
    drop.SecondWindowTab = [] {
        const QString tab = GetSecondWindowTabCaption().trimmed();
        if (tab.compare(QLatin1String("Graphic Objects"), Qt::CaseInsensitive) == 0)
            return 1;
        if (tab.compare(QLatin1String("Smart Blocks"), Qt::CaseInsensitive) == 0)
            return 2;
        return 0;
    };
    // The graphic-object loader is connected with the symbol placement's hooks.
    drop.LoadSmartBlockFile = [](const QString &caption, const QString &folder,
                                 const QString &fileName, const QString &layerName,
                                 int32_t mainCategory, int32_t subCategory,
                                 const QString &nodeText) {
        // Copies are made because the loader takes the folder and name as non-const references;
        // fullPath only receives the loader's output.
        QString f = folder, n = fileName, fullPath;
        // With no main window the loader gets a null parent widget.
        MainWindowInterface *w = CurrentMainWindow();
        return LoadSmartBlockFile(ProjectDocument(), nullptr, w ? w->Widget() : nullptr, caption, f,
                                  n, layerName, mainCategory, subCategory, nodeText, 1, false,
                                  fullPath, false);
    };
    drop.SetupPropertiesForSelection = [](int32_t mainCategory, int32_t subCategory) {
        // Runs the selection-change steps for the dropped item's main and sub category.
        RunSelectionChangeSteps(mainCategory, subCategory, 10101, false);
    };
}
