// Background images: the editor run by commands 291-299, the properties panel's background-image
// section (shown while the tree chooses the floor plans), and the PDF page choice of the image
// size command.
#include "background/backgroundimageeditorstate.h"
#include "background/backgroundpanel.h"
#include "background/frmpdfpageselect.h"
#include "background/imagesources.h"
#include "core/startup.h"
#include "document/pageselector.h"
#include "editing/editinghooks.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/projecttree.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"

#include <QApplication>
#include <QTreeWidget>

namespace {

// Until the properties panel stacks its sections, the background-image section stands at the
// top of the panel while the tree's floor-plan node is chosen.
void ShowBackgroundSectionFor(QTreeWidgetItem *node)
{
    const TreeNodeKey key = ParseTreeNodeTag(TreeNodeTagOf(node));
    if (node && key.MainCategory == 1 && key.SubCategory == 0 && key.Number == 0) {
        BackgroundImagePanel(1, -1, 0, 0);
        BackgroundImagePanel(-2, -1);
    } else {
        BackgroundImagePanel(0);
    }
    FitPropertiesContainerToSections();
}

} // namespace

void InstallBackgroundImageHooks()
{
    BackgroundImageEditorRunner() = RunBackgroundImageEditor;
    PageSelectorServices().BackgroundImagePanel = [](int32_t mode) { BackgroundImagePanel(mode); };
    EditingHooks().RenderPdfPageForImage = [](const QString &pdfFile, const QString &bitmapFile) {
        int32_t page = 1, dpi = 96;
        const int32_t choice = ChoosePdfPage(pdfFile, true, page, dpi, [](frmPDFPageSelect &d) {
            QApplication::restoreOverrideCursor();
            d.exec();
            QApplication::setOverrideCursor(Qt::WaitCursor);
        });
        if (choice != 0)
            return choice; // 1 did not load, 2 cancelled
        return RenderPdfPageToImage(pdfFile, page, dpi, bitmapFile) == 0 ? 0 : 3;
    };

    auto create = StartupSteps().CreateMainWindow;
    StartupSteps().CreateMainWindow = [create]() -> MainWindowInterface * {
        MainWindowInterface *window = create ? create() : nullptr;
        if (frmMain *w = MainWindowShell().Window; w && w->picProperties && w->TreeView1) {
            if (PropertiesPanelWidgets *panel = CurrentPanelWidgets())
                CreateBackgroundImageSection(panel->Container);
            QObject::connect(w->TreeView1, &QTreeWidget::currentItemChanged, w->TreeView1,
                             [](QTreeWidgetItem *node) { ShowBackgroundSectionFor(node); });
        }
        return window;
    };
}
