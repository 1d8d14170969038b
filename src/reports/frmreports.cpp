// The Reports window: layout, menu and tool bar, the preview's pages and zoom, redraws, Send
// To, the CSV file and the settings' life cycle.
#include "reports/frmreports.h"

#include "core/colortable.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "document/projectdocument.h"
#include "platform/engine/document.h"
#include "platform/engine/view.h"
#include "reports/reportcsv.h"
#include "reports/reportsendto.h"
#include "reports/reportservices.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Settings keep the window's position and size in twips, at 15 to a pixel; for example, a stored
// width of 12000 gives 800 pixels, and 800 pixels are stored back as 12000.
constexpr int TwipsPerPixel = 15;

// This text fills the message that covers the preview when a build reports too many pages.
QString PreviewMessageText()
{
    return QStringLiteral(
        "The report being generated exceeds the nine page limit.\n\nYou may need to do one or "
        "more of the following to reduce the number of pages that are required for this "
        "report:\n\n- Use a larger paper size.\n- Reduce the margins on the paper.\n- Use a "
        "smaller page header, or remove the page header entirely, if one is being used.\n- "
        "Reduce the font sizes.");
}

// Uses the widget's screen, else the primary screen; when neither exists the ReportScreen keeps
// its default-constructed size.
ReportScreen ScreenOf(const QWidget *widget)
{
    ReportScreen s;
    if (const QScreen *screen =
            widget->screen() ? widget->screen() : QApplication::primaryScreen()) {
        s.Width = screen->geometry().width();
        s.Height = screen->geometry().height();
    }
    return s;
}

// The hourglass for a while, put back on every path.
class BusyPointer
{
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The preview document is held by a shared pointer that is also handed to the drawing view, so
// both work on the same document.
frmReports::frmReports(QWidget *parent)
    : QDialog(parent), m_preview(std::make_shared<engine::Document>())
{
    setWindowTitle(QStringLiteral("Reports"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setMinimumSize(800, 625);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    commandbarMainMenu = new QMenuBar(this);
    outer->setMenuBar(commandbarMainMenu);

    WindowDividerVertical = new QSplitter(Qt::Horizontal, this);
    WindowDividerVertical->setObjectName(QStringLiteral("WindowDividerVertical"));
    WindowDividerVertical->setChildrenCollapsible(false);
    outer->addWidget(WindowDividerVertical, 1);

    // Left: the preview's tool bar strip over the preview and its message.
    auto *left = new QWidget(WindowDividerVertical);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    auto *strip = new QWidget(left);
    strip->setObjectName(QStringLiteral("picToolbar"));
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(4, 1, 4, 1);
    ctToolBar = new QToolBar(strip);
    stripLayout->addStretch();
    stripLayout->addWidget(ctToolBar);
    lblPageNumber = new QLabel(strip);
    lblPageNumber->setObjectName(QStringLiteral("lblPageNumber"));
    stripLayout->addWidget(lblPageNumber);
    stripLayout->addStretch();
    leftLayout->addWidget(strip);
    auto *previewArea = new QWidget(left);
    previewArea->setObjectName(QStringLiteral("picPreview"));
    auto *previewGrid = new QGridLayout(previewArea);
    previewGrid->setContentsMargins(0, 0, 0, 0);
    // The view draws m_preview; ShowReportPage picks the page shown by freezing layers of this
    // document.
    VDPro1 = new engine::DrawingView(m_preview, previewArea);
    VDPro1->setObjectName(QStringLiteral("VDPro1"));
    VDPro1->setCrosshairSize(0);
    previewGrid->addWidget(VDPro1, 0, 0);
    picPreviewErrorMsg = new QFrame(previewArea);
    picPreviewErrorMsg->setObjectName(QStringLiteral("picPreviewErrorMsg"));
    picPreviewErrorMsg->setAutoFillBackground(true);
    auto *msgLayout = new QVBoxLayout(picPreviewErrorMsg);
    msgLayout->setContentsMargins(40, 40, 40, 40);
    lblPreviewErrorMsg = new QLabel(PreviewMessageText(), picPreviewErrorMsg);
    lblPreviewErrorMsg->setWordWrap(true);
    lblPreviewErrorMsg->setAlignment(Qt::AlignCenter);
    msgLayout->addWidget(lblPreviewErrorMsg);
    // The message frame sits in the same grid cell as the view, so when shown and raised it covers
    // the preview; it starts hidden.
    previewGrid->addWidget(picPreviewErrorMsg, 0, 0);
    picPreviewErrorMsg->hide();
    leftLayout->addWidget(previewArea, 1);

    // Right: the tab bar over the three settings panels.
    auto *right = new QWidget(WindowDividerVertical);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    commandbarPropertiesToolbar = new QTabBar(right);
    commandbarPropertiesToolbar->setObjectName(QStringLiteral("Properties Tabbed Toolbar"));
    rightLayout->addWidget(commandbarPropertiesToolbar);
    picSettingsStack = new QStackedWidget(right);
    rightLayout->addWidget(picSettingsStack, 1);
    picSettings.resize(4);
    for (int i = 1; i <= 3; ++i) {
        picSettings[i] = new QWidget(picSettingsStack);
        picSettings[i]->setObjectName(QStringLiteral("picSettings%1").arg(i));
        picSettingsStack->addWidget(picSettings[i]);
    }
    BuildGeneralPanel(picSettings[1]);
    BuildCostsPanel(picSettings[2]);
    BuildPageLayoutPanel(picSettings[3]);
    // On a resize the preview side takes all the extra width and the settings side keeps its own.
    WindowDividerVertical->setStretchFactor(0, 1);
    WindowDividerVertical->setStretchFactor(1, 0);
    // The divider's left stays between the client width - 600 and - 100, whether the window
    // is resized or the divider dragged: the settings side, handle included, is 100 to 600 wide.
    const int handle = WindowDividerVertical->handleWidth();
    // The handle width is taken off both limits so that the settings side and the handle together
    // stay 100 to 600 pixels wide.
    right->setMinimumWidth(100 - handle);
    right->setMaximumWidth(600 - handle);

    BuildReportMenu();
    BuildToolbar();

    // Colours: the program's palette in the preview, its background from entry 254.
    ViewPalette palette(*VDPro1);
    SetVectorDrawPalette(palette);
    SetViewerBackColorFromPalette(palette, 254);

    // The view's own wheel zoom is cancelled; a positive delta runs button 1 (zoom out) and any
    // other delta runs button 2 (zoom in), so the wheel obeys the same limits and disabled state
    // as the buttons.
    connect(VDPro1, &engine::DrawingView::Wheel,
            [this](int delta, int, double, double, bool &cancel) {
                cancel = true;
                ToolbarButton(delta > 0 ? 1 : 2);
            });
    // The view is only remembered after the first show, so changes made while the window is built
    // or laid out do not replace it.
    connect(VDPro1, &engine::DrawingView::ViewChanged, this, [this] {
        if (m_previewShown)
            RememberPreviewView();
    });
}

frmReports::~frmReports()
{
    Unload();
}

engine::Document &frmReports::PreviewDocument() const
{
    return *m_preview;
}

void frmReports::BuildReportMenu()
{
    // Each action is stored in MenuActions under its id, which UpdateMenuStates and RunMenuCommand
    // rely on.
    const auto add = [this](QMenu *menu, const QString &text, int id) {
        QAction *action = menu->addAction(text);
        action->setData(id);
        MenuActions[id] = action;
        connect(action, &QAction::triggered, this, [this, id] { RunMenuCommand(id); });
        return action;
    };
    QMenu *file = commandbarMainMenu->addMenu(QStringLiteral("&File"));
    QMenu *sendTo = file->addMenu(QStringLiteral("Send To"));
    // The Send To submenu's own action is stored as id 100 so it can be disabled as a whole.
    MenuActions[100] = sendTo->menuAction();
    add(sendTo, QStringLiteral("Estimates"), 101);
    add(sendTo, QStringLiteral("Invoices"), 102);
    add(sendTo, QStringLiteral("Inventory Items"), 103);
    add(file, QStringLiteral("Save As Comma Separated Values (CSV) File..."), 105);
    file->addSeparator();
    add(file, QStringLiteral("E&xit"), 110);
    QMenu *zoom = commandbarMainMenu->addMenu(QStringLiteral("&Zoom"));
    add(zoom, QStringLiteral("Zoom In"), 120)->setShortcut(Qt::Key_F8);
    add(zoom, QStringLiteral("Zoom Out"), 121)->setShortcut(Qt::Key_F9);
    add(zoom, QStringLiteral("Zoom Extents"), 122)->setShortcut(Qt::Key_F10);
    QMenu *page = commandbarMainMenu->addMenu(QStringLiteral("&Page"));
    add(page, QStringLiteral("Goto First Page"), 130);
    add(page, QStringLiteral("Previous Page"), 132);
    add(page, QStringLiteral("Next Page"), 131);
    add(page, QStringLiteral("Goto Last Page"), 133);
    // The shortcuts work while the menus are closed too.
    for (int id : {120, 121, 122})
        MenuActions[id]->setShortcutContext(Qt::WindowShortcut), addAction(MenuActions[id]);
    // States are refreshed as each menu opens, so enabled items always match the current page and
    // the buttons.
    for (QMenu *menu : {file, zoom, page})
        connect(menu, &QMenu::aboutToShow, this, &frmReports::UpdateMenuStates);
}

void frmReports::BuildToolbar()
{
    // Each button is stored in ToolbarButtons under its number and runs ToolbarButton with it;
    // number 4 is not used.
    const auto add = [this](int button, const QString &caption, QStyle::StandardPixmap icon) {
        QAction *action = ctToolBar->addAction(style()->standardIcon(icon), caption);
        action->setToolTip(caption);
        ToolbarButtons[button] = action;
        connect(action, &QAction::triggered, this, [this, button] { ToolbarButton(button); });
    };
    add(1, QStringLiteral("Zoom Out (F9)"), QStyle::SP_ArrowDown);
    add(2, QStringLiteral("Zoom In (F8)"), QStyle::SP_ArrowUp);
    add(3, QStringLiteral("Fit To Display"), QStyle::SP_DesktopIcon);
    ctToolBar->addSeparator();
    add(5, QStringLiteral("Goto First Page"), QStyle::SP_MediaSkipBackward);
    add(6, QStringLiteral("Previous Page"), QStyle::SP_MediaSeekBackward);
    add(7, QStringLiteral("Next Page"), QStyle::SP_MediaSeekForward);
    add(8, QStringLiteral("Goto Last Page"), QStyle::SP_MediaSkipForward);

    commandbarPropertiesToolbar->addTab(QStringLiteral("General"));
    commandbarPropertiesToolbar->setTabToolTip(0,
                                               QStringLiteral("Display The General Information"));
    commandbarPropertiesToolbar->addTab(QStringLiteral("Costs"));
    commandbarPropertiesToolbar->setTabToolTip(1, QStringLiteral("Display The Costs"));
    commandbarPropertiesToolbar->addTab(QStringLiteral("Page Layout"));
    commandbarPropertiesToolbar->setTabToolTip(2, QStringLiteral("Display The Page Layout"));
    // Tab indices equal the stack indices, so the tab's index selects its panel directly.
    connect(commandbarPropertiesToolbar, &QTabBar::currentChanged, this,
            [this](int tab) { picSettingsStack->setCurrentIndex(tab); });
}

// The order matters: settings are read before the geometry and controls use them, the header is
// loaded before the lines are counted, and RedrawReport runs last.
void frmReports::Setup()
{
    // The lines are reset to a single default entry before the project's inventory is counted into
    // them.
    Lines.assign(1, ReportLine());
    m_viewRemembered = false;
    Settings = LoadReportSettings(ScreenOf(this));
    // No wider than the screen and the frame around it.
    setMaximumWidth(std::max(minimumWidth(), ScreenOf(this).Width + 8));
    setGeometry(Settings.FormLeft / TwipsPerPixel, Settings.FormTop / TwipsPerPixel,
                Settings.FormWidth / TwipsPerPixel, Settings.FormHeight / TwipsPerPixel);
    if (Settings.FormMaximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    const int width = Settings.FormWidth / TwipsPerPixel;
    // The stored divider is shifted by the room the screen leaves beside the window, then kept 100
    // to 600 pixels from the right edge; for example, screen 1920, width 1200 and divider 1500
    // give 1500 − 720 = 780, inside 600 to 1100, so the settings side is 420.
    const int divider = std::clamp(Settings.VerticalDivider1 - (ScreenOf(this).Width - width),
                                   width - 600, width - 100);
    WindowDividerVertical->setSizes({divider, std::max(100, width - divider)});

    CurrentPage = 1;
    commandbarPropertiesToolbar->setCurrentIndex(0);
    ShowPreviewMessage(0);
    UpdateHeaderButtons();
    ShowPaperInfo();
    FillControlsFromSettings();
    // A stored header is only loaded when the paper has a name and a header path is set.
    if (!Settings.Paper.PAPERNAME.trimmed().isEmpty() && !Settings.HeaderBlockPath.isEmpty())
        LoadStoredHeader();
    CountProjectInventory(ProjectDocument(), Lines);
    RedrawReport();
}

void frmReports::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show zooms to the extents and starts the remembering of view changes.
    if (!m_previewShown) {
        m_previewShown = true;
        ZoomPreviewExtents();
    }
}

void frmReports::RedrawReport()
{
    // The window is disabled for the whole build, so no control can change the settings while the
    // pages are being laid out.
    setEnabled(false);
    // This is taken before the message is hidden, so it tells whether the message was up before
    // this build.
    const bool messageShown = picPreviewErrorMsg->isVisible() || Built.TooManyPages;
    ++RedrawCount;
    ShowPreviewMessage(0);
    EnableZoomButtons(true);
    {
        BusyPointer busy;
        Built = BuildReportPages(*m_preview, Lines, Settings, HeaderBlockName, true);
    }
    PageCount = Built.PageCount;
    // When there are too many pages the message covers the preview and the zoom buttons stay off
    // until the next build fits.
    if (Built.TooManyPages) {
        ShowPreviewMessage(1);
        EnableZoomButtons(false);
    }
    // The page is brought into range after the build; when PageCount is 0, CurrentPage ends at 0.
    if (CurrentPage <= 0)
        CurrentPage = 1;
    if (CurrentPage > PageCount)
        CurrentPage = PageCount;
    UpdatePageButtons();
    ShowPageNumberLabel();
    ShowReportPage(CurrentPage);
    // When the message goes away the remembered view may belong to a layout that did not fit, so
    // the fitted pages are zoomed to their extents.
    if (messageShown && !Built.TooManyPages)
        ZoomPreviewExtents();
    setEnabled(true);
}

// Every layer except "0" is frozen, then the page's own layer is thawed; when no layer has the
// page's name, only layer "0" shows.
void frmReports::ShowReportPage(int32_t page)
{
    engine::Document &doc = *m_preview;
    for (int i = 0; i < doc.Layers().count(); ++i) {
        engine::Layer *layer = doc.Layers().item(i);
        layer->setFrozen(layer->name() != QLatin1String("0"));
    }
    if (engine::Layer *layer = doc.Layers().FindName(ReportPageLayerName(page)))
        layer->setFrozen(false);
    RestorePreviewView(true);
}

void frmReports::RememberPreviewView()
{
    m_viewCenter = VDPro1->ViewCenter();
    m_viewSize = VDPro1->ViewSize();
    m_viewRemembered = true;
}

// A remembered view with a positive size is put back; otherwise the view zooms to the extents and
// remembers that.
void frmReports::RestorePreviewView(bool redraw)
{
    if (m_viewRemembered && m_viewSize > 0) {
        VDPro1->setViewCenter(m_viewCenter);
        VDPro1->setViewSize(m_viewSize);
    } else {
        VDPro1->ZoomExtents();
        RememberPreviewView();
    }
    if (redraw)
        VDPro1->Redraw();
}

void frmReports::ZoomPreviewExtents()
{
    VDPro1->ZoomExtents();
    RememberPreviewView();
    VDPro1->Redraw();
}

void frmReports::ShowPageNumberLabel()
{
    lblPageNumber->setText(QStringLiteral("Page %1 of %2").arg(CurrentPage).arg(PageCount));
}

void frmReports::UpdatePageButtons()
{
    // The page buttons are enabled from the same tests as the page menu items in UpdateMenuStates.
    ToolbarButtons[5]->setEnabled(CurrentPage > 1);
    ToolbarButtons[6]->setEnabled(CurrentPage > 1);
    ToolbarButtons[7]->setEnabled(CurrentPage < PageCount);
    ToolbarButtons[8]->setEnabled(CurrentPage < PageCount);
    UpdateMenuStates();
}

void frmReports::EnableZoomButtons(bool on)
{
    for (int b : {1, 2, 3})
        ToolbarButtons[b]->setEnabled(on);
    UpdateMenuStates();
}

void frmReports::UpdateMenuStates()
{
    // Send To is available only while the preview holds figures.
    MenuActions[100]->setEnabled(m_preview->Figures().count() > 0);
    // Each zoom menu item follows its tool-bar button: 120 with button 2 (in), 121 with 1 (out),
    // 122 with 3 (fit).
    MenuActions[120]->setEnabled(ToolbarButtons[2]->isEnabled());
    MenuActions[121]->setEnabled(ToolbarButtons[1]->isEnabled());
    MenuActions[122]->setEnabled(ToolbarButtons[3]->isEnabled());
    MenuActions[130]->setEnabled(CurrentPage > 1);
    MenuActions[132]->setEnabled(CurrentPage > 1);
    MenuActions[131]->setEnabled(CurrentPage < PageCount);
    MenuActions[133]->setEnabled(CurrentPage < PageCount);
}

void frmReports::ShowPreviewMessage(int mode)
{
    // Mode 1 shows and raises the message above the view, 0 hides it; any other mode leaves it as
    // it is.
    if (mode == 1)
        picPreviewErrorMsg->show(), picPreviewErrorMsg->raise();
    else if (mode == 0)
        picPreviewErrorMsg->hide();
}

void frmReports::ToolbarButton(int button)
{
    // The wheel and the menu call here too, so disabled zoom buttons are checked here and not only
    // in the tool bar.
    if (button >= 1 && button <= 3 && !ToolbarButtons[button]->isEnabled())
        return;
    int32_t page = CurrentPage;
    switch (button) {
    case 1:
        // Zooming out stops once a pixel covers 0.5 units or more, and zooming in once it covers
        // 0.001 or less; each step scales the view by 1.15.
        if (VDPro1->PixelSize() < 0.5)
            VDPro1->ZoomScale(1 / 1.15);
        return;
    case 2:
        if (VDPro1->PixelSize() > 0.001)
            VDPro1->ZoomScale(1.15);
        return;
    case 3:
        ZoomPreviewExtents();
        return;
    case 5:
        page = 1;
        break;
    case 6:
        page = CurrentPage - 1;
        break;
    case 7:
        page = CurrentPage + 1;
        break;
    case 8:
        page = PageCount;
        break;
    default:
        return;
    }
    // A target outside 1 to PageCount, or the page already shown, changes nothing.
    if (page < 1 || page > PageCount || page == CurrentPage)
        return;
    CurrentPage = page;
    UpdatePageButtons();
    ShowPageNumberLabel();
    ShowReportPage(CurrentPage);
}

void frmReports::RunMenuCommand(int id)
{
    // The page items map out of id order: 131 is Next Page (button 7) and 132 is Previous Page
    // (button 6).
    switch (id) {
    case 101:
        SendReportToCategory(4);
        break;
    case 102:
        SendReportToCategory(3);
        break;
    case 103:
        SendReportToCategory(5);
        break;
    case 105:
        SaveReportCsv();
        break;
    case 110:
        close();
        break;
    case 120:
        ToolbarButton(2);
        break;
    case 121:
        ToolbarButton(1);
        break;
    case 122:
        ToolbarButton(3);
        break;
    case 130:
        ToolbarButton(5);
        break;
    case 132:
        ToolbarButton(6);
        break;
    case 131:
        ToolbarButton(7);
        break;
    case 133:
        ToolbarButton(8);
        break;
    default:
        break;
    }
}

void frmReports::SendReportToCategory(int32_t category)
{
    bool cancelled = false;
    ErrorResult r;
    {
        BusyPointer busy;
        r = SendReportPagesToCategory(category, *m_preview, Built, Settings, HeaderDescription,
                                      ProjectDocument(), true, cancelled);
    }
    // The current page is shown again whether the send succeeded, failed or was cancelled.
    ShowReportPage(CurrentPage);
    // A cancelled send shows no message.
    if (cancelled)
        return;
    const QString display = ReportCategoryDisplayName(category);
    if (!r.ok()) {
        ShowMessage(QStringLiteral("The report was not sent to '") + display +
                        QStringLiteral("'; nothing was changed.\n\n") + r.ErrorText,
                    MsgFlags::Information, QStringLiteral("Report Not Sent"));
        return;
    }
    ShowMessage(QStringLiteral("The report was successfully sent to '") + display +
                    QStringLiteral("'."),
                MsgFlags::Information, QStringLiteral("Report Sent"));
}

void frmReports::SaveReportCsv()
{
    // The settings panels are disabled while the file dialog and the write run, and enabled again
    // on every path.
    for (int i = 1; i <= 3; ++i)
        picSettings[i]->setEnabled(false);
    // The `::` reaches the program's global settings, which the member `Settings` would otherwise
    // hide.
    QString folder = ::Settings().CsvFolder, name;
    const bool chosen = CallHook(ReportCsvFileDialogOverride(), this, folder, name);
    // The folder is kept, and the file written, only when the dialog returned true with a folder
    // and a name that are not blank.
    if (chosen && !folder.trimmed().isEmpty() && !name.trimmed().isEmpty()) {
        ::Settings().CsvFolder = folder;
        ErrorResult r;
        {
            BusyPointer busy;
            r = WriteReportCsv(JoinPath(folder, name), Lines, Settings.costs());
        }
        if (!r.ok())
            ShowMessage(r.ErrorText, MsgFlags::Information, QStringLiteral("Save CSV File Error"));
    }
    for (int i = 1; i <= 3; ++i)
        picSettings[i]->setEnabled(true);
}

void frmReports::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // Only the normal, visible geometry is stored, so a maximized window does not replace the size
    // it returns to.
    if (!isMaximized() && isVisible()) {
        Settings.FormLeft = x() * TwipsPerPixel;
        Settings.FormTop = y() * TwipsPerPixel;
    }
}

void frmReports::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!isMaximized() && isVisible()) {
        Settings.FormWidth = width() * TwipsPerPixel;
        Settings.FormHeight = height() * TwipsPerPixel;
    }
}

void frmReports::closeEvent(QCloseEvent *event)
{
    // Unload runs here and again from the destructor; m_unloaded makes the second call do nothing.
    Unload();
    QDialog::closeEvent(event);
    event->accept();
}

void frmReports::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The maximized state is stored at unload; the position and size were kept in twips by
    // moveEvent and resizeEvent.
    Settings.FormMaximized = isMaximized();
    if (const ErrorResult saved = SaveReportSettings(Settings); !saved.ok())
        ShowMessage(QStringLiteral("The following error occurred while trying to save the report "
                                   "settings:") +
                        QStringLiteral("\n\n") + saved.ErrorText,
                    MsgFlags::Exclamation, QStringLiteral("Error Saving Report Settings"));
    // Every header reference held by the last build is set to null.
    Built.HeaderReferences.fill(nullptr);
}
