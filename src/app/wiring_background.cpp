// Background images: the editor run by commands 291-299, the properties panel's background-image
// section, and the PDF page choice of the image size command.
#include "background/backgroundimageeditorstate.h"
#include "background/backgroundpanel.h"
#include "background/frmbackgroundimageeditor.h"
#include "background/frmpdfpageselect.h"
#include "background/imagesources.h"
#include "core/mainwindowinterface.h"
#include "core/startup.h"
#include "document/pageselector.h"
#include "editing/editinghooks.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projecttree.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"

#include <QApplication>
#include <QTreeWidget>

// Sets the editor runner slot outright and one member each of the page selector, editing and
// start-up tables, the last by appending a listener.
void InstallBackgroundImageHooks()
{
    // The editor is a modal dialog on the stack, parented to the main window widget. It is handed
    // the caller's state by reference, so its edits are visible in that state once exec returns.
    BackgroundImageEditorRunnerSlot() = [](BackgroundImageEditorState &state) {
        QWidget *owner = MainWindowWidget();
        frmBackgroundImageEditor editor(state, owner);
        editor.Setup(state.PageNumber);
        editor.exec();
    };
    PageSelectorSeam().BackgroundImagePanel = [](int32_t mode) { BackgroundImagePanel(mode); };
    EditingSeam().RenderPdfPageForImage = [](const QString &pdfFile, const QString &bitmapFile) {
        int32_t page = 1, dpi = 96;
        // The choice starts from page 1 at 96 dpi. While the page dialog is open, the callback
        // restores the normal cursor and puts the wait cursor back once the dialog closes.
        const int32_t choice = ChoosePdfPage(pdfFile, true, page, dpi, [](frmPDFPageSelect &d) {
            QApplication::restoreOverrideCursor();
            d.exec();
            QApplication::setOverrideCursor(Qt::WaitCursor);
        });
        if (choice != 0)
            return choice; // 1 did not load, 2 cancelled
        // Any nonzero result from the render becomes 3, which keeps it distinct from the dialog's
        // 1 and 2.
        return RenderPdfPageToImage(pdfFile, page, dpi, bitmapFile) == 0 ? 0 : 3;
    };

    // Windows without a properties area or a project tree get no section. A section is also
    // skipped when no panel widgets are current at that moment.
    StartupSeam().MainWindowCreated.push_back([](MainWindowInterface &window) {
        if (!window.PropertiesArea() || !window.ProjectTree())
            return;
        // The floor plan's panel places the section.
        if (PropertiesPanelWidgets *panel = CurrentPanelWidgets())
            CreateBackgroundImageSection(panel->Container);
    });
}
