// The properties panel's frame: making it, the rebuild for a setup code with its skip rule
// and reset, the layouts known so far, the title, scrolling, resizing and focus.
#include "properties/propertiespanel.h"

#include "canvas/textboxselection.h"
#include "core/activitylog.h"
#include "core/colortable.h"
#include "core/mainwindowinterface.h"
#include "core/propertiespanelinterface.h"
#include "document/pageinfo.h"
#include "document/pageselector.h"
#include "document/pagesettings.h"
#include "document/projectdocument.h"
#include "editing/customsize.h"
#include "editing/selection.h"
#include "plan/circuitsections.h"
#include "plan/rulersection.h"
#include "properties/drawingtoolproperties.h"
#include "properties/nodesections.h"
#include "properties/panelhandlers.h"
#include "properties/panellayouts.h"
#include "properties/panelwidgets.h"
#include "properties/sectionsetters.h"
#include "properties/selectionstate.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>
#include <cmath>

namespace {

// Declared ahead so that CurrentFrame can hold a pointer to the class defined below.
class PanelFrame;
QPointer<PanelFrame> &CurrentFrame()
{
    // A QPointer turns null by itself when the frame object is destroyed, so CurrentPanelWidgets
    // never hands out widgets of a deleted panel.
    static QPointer<PanelFrame> frame;
    return frame;
}

// The page category of the Page Info section shown (its tag holds code - 1: 1000 ... 6000).
int32_t ShownPageCategory()
{
    // GetCurrentSetupCode reports the category through its out parameter. The setup code it
    // returns is dropped here. The page buttons act only when the category is above zero.
    int32_t category = 0;
    GetCurrentSetupCode(category);
    return category;
}

// Owns the widgets' record and handles the frame's events; a child of picProperties. It is
// the program's properties panel while it lives.
class PanelFrame : public QObject, public PropertiesPanelInterface
{
public:
    // The QObject parent is the frame, so this object is deleted along with the frame. Widgets is
    // built before the body runs, so every control exists before the filters and connections below
    // are made.
    explicit PanelFrame(QWidget *frame) : QObject(frame), Widgets(frame)
    {
        SetCurrentPropertiesPanel(this);
        frame->installEventFilter(this);
        Widgets.picvscrollProperties->installEventFilter(this);
        Widgets.picPropertiesTitle->installEventFilter(this);
        Widgets.Container->installEventFilter(this);
        for (QWidget *w : Widgets.FocusReturners()) {
            // Only the scroll bar can take focus, and only by a click. Every widget in the list
            // gets the filter, and the filter turns each FocusIn straight back to the canvas.
            w->setFocusPolicy(w == Widgets.vscrollProperties ? Qt::ClickFocus : Qt::NoFocus);
            w->installEventFilter(this);
        }
        QObject::connect(Widgets.vscrollProperties, &QScrollBar::valueChanged, this,
                         [] { vscrollProperties_Change(); });
        QObject::connect(Widgets.MainPropertiesButton, &QAction::triggered, this,
                         [] { MainPropertiesButtonClick(); });
        // The main button of each of the three label rows sends the command number held in its
        // tag, with its row index, and then gives focus back to the canvas.
        for (int row = 0; row < 3; ++row) {
            QPushButton *b = Widgets.LabelRows[size_t(row)].ctcmdPropertiesLabelButton;
            QObject::connect(b, &QPushButton::clicked, this, [b, row] {
                CustomSizeProcedure(ControlTag(b).toInt(), row);
                ReturnFocusToCanvas();
            });
        }
        // The page buttons act on the category whose page information the section shows.
        QObject::connect(Widgets.ctcmdSetPageCount, &QPushButton::clicked, this, [] {
            // Nothing happens unless a Page Info category is shown (above zero) and a shared
            // project document exists.
            if (const int32_t category = ShownPageCategory();
                category > 0 && SharedProjectDocument())
                ExecuteSetPageCountCommand(category, ProjectDocument());
        });
        QObject::connect(Widgets.ctcmdPropertiesMainPageInfo, &QPushButton::clicked, this, [] {
            if (const int32_t category = ShownPageCategory();
                category > 0 && SharedProjectDocument())
                ExecuteChangePaperCommand(category, ProjectDocument());
        });
        // Quick-value buttons made through MakeExtraButton from here on are wired to
        // ConnectExtraButton by this hook.
        Widgets.ExtraButtonMade = [this](QPushButton *b, int32_t row) {
            ConnectExtraButton(b, row);
        };
        ConnectNodeSections(Widgets);
        // Sets the first geometry of the title, the scroll holder and the container. Later resize
        // events of the frame repeat this.
        PlaceScrollBar();
    }

    ~PanelFrame() override
    {
        // Clears the registration only while it still names this object, so a panel registered
        // later is not cut off.
        if (CurrentPropertiesPanel() == this)
            SetCurrentPropertiesPanel(nullptr);
    }

    // Built in the member initializer from the same frame that parents this object.
    PropertiesPanelWidgets Widgets;

    // What the lower layers ask of the panel.
    void GatherSelectionProperties(const QString &selectionName) override
    {
        ::GatherSelectionProperties(selectionName);
    }
    void SetupPropertiesFromTreeNode() override
    {
        // The hook is optional; when it is unset the request does nothing.
        if (auto &setup = PropertiesPanelSeam().SetupPropertiesFromTreeNode)
            setup();
    }
    // Any nonzero mode becomes true.
    void ResetSelectionProperties(int32_t mode) override { ::ResetSelectionProperties(mode != 0); }
    void AddRotationOffset(double degrees) override
    {
        // The tag holds the unrounded angle, so offsets add up without rounding drift. A tag of
        // 350 plus an offset of 20 gives 370, which ShowRotation shows as 10.
        ShowRotation(ControlTag(Widgets.ctlblRotate).toDouble() + degrees);
    }
    void ShowRotation(double degrees) override
    {
        // The display shows one turn, 0 to 360.
        double angle = std::fmod(degrees, 360.0);
        // std::fmod keeps the sign of its first argument. So -30 stays -30 and becomes 330 here,
        // and -390 gives -30 and then 330.
        if (angle < 0)
            angle += 360.0;
        SetRotationCaption(angle);
    }
    void SetPageInfoSection(int32_t category) override { ShowCategoryPageInfo(category); }
    bool GeneralSectionVisible() const override
    {
        // True when the frame would be shown once its window is shown, whatever the window itself
        // shows right now.
        return Widgets.picProperties->isVisibleTo(Widgets.picProperties->window());
    }
    void SetPropertiesLabelText(int32_t row, const QString &text) override
    {
        ::SetPropertiesLabelText(row, text);
    }
    void SetRotationCaption(double degrees) override
    {
        // The tag keeps 15 significant digits for later arithmetic, while the caption is rounded
        // to two decimals. For example, 45.678 becomes 4567.8, rounds to 4568 and shows as
        // "45.68°".
        SetControlTag(Widgets.ctlblRotate, QString::number(degrees, 'g', 15));
        Widgets.ctlblRotate->setText(QString::number(std::round(degrees * 100) / 100, 'g', 15) +
                                     QStringLiteral("°"));
    }
    QString TextInput() const override
    {
        return Widgets.txtPropertiesDimensionTextInput0->toPlainText();
    }
    void SetRotationAndPositionEnabled(bool enabled) override
    {
        // Both setters get the code -2 and 1 or 0 for the enabled state. They pass true as the
        // last argument, where HideEverySection passes false.
        SetPositionSection(-2, enabled ? 1 : 0, 0, true);
        SetRotationSection(-2, enabled ? 1 : 0, true);
    }
    void SetSizeButtonsEnabled(bool enabled) override
    {
        // Only label rows 0 and 1 are affected: enabling passes -2 and disabling passes -3.
        for (int32_t row = 0; row < 2; ++row)
            SetLabelSection(row, enabled ? -2 : -3, {}, {}, {}, 0, 0, 0, true);
    }

    // Connects a quick-value button: its tag is "command,value".
    void ConnectExtraButton(QPushButton *b, int32_t row)
    {
        QObject::connect(b, &QPushButton::clicked, this, [b, row] {
            // QStringList::value returns an empty string for a missing field, so a tag without a
            // comma gives value 0.0 and an empty tag gives command 0.
            const QStringList fields = ControlTag(b).split(QLatin1Char(','));
            // Only rows 0 and 1 run the size procedure; a button of row 2 only returns focus.
            if (row < 2)
                CustomSizeProcedure(fields.value(0).toInt(), row, fields.value(1).toDouble());
            ReturnFocusToCanvas();
        });
    }

    // The title starts 2 px inside the tool bar's right edge and is never narrower than 45 px. The
    // 20 px scroll holder sits 2 px from the right edge, just under the tool bar. For a 300 px
    // frame with a 100 px bar, the title is at x 98 and 202 wide, and the holder is at x 278. The
    // container loses 22 px of width only while the holder is shown.
    void PlaceScrollBar()
    {
        QWidget *f = Widgets.picProperties;
        QWidget *bar = Widgets.picPropertiesToolBar;
        Widgets.picPropertiesTitle->setGeometry(
            bar->width() - 2, 0, std::max(45, f->width() - bar->width() + 2), bar->height());
        Widgets.picvscrollProperties->setGeometry(f->width() - 20 - 2, bar->y() + bar->height() - 1,
                                                  20, f->height() - bar->y() - bar->height());
        Widgets.Container->resize(f->width() - (Widgets.picvscrollProperties->isVisible() ? 22 : 0),
                                  Widgets.Container->height());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning false lets the watched widget still receive the focus event after the canvas
        // has been asked to take focus back.
        if (event->type() == QEvent::FocusIn) {
            ReturnFocusToCanvas();
            return false;
        }
        // A wheel turned over the panel (and not taken by a control under the pointer) scrolls
        // it, as its scroll bar does.
        if (event->type() == QEvent::Wheel && watched != Widgets.vscrollProperties &&
            watched != Widgets.picvscrollProperties) {
            // Without a shown scroll bar there is nothing to scroll, so the wheel event goes on to
            // its target.
            if (!Widgets.picvscrollProperties->isVisibleTo(Widgets.picProperties))
                return false;
            // The same wheel event is given to the bar, which changes its value; valueChanged then
            // moves the container. Returning true stops the original delivery.
            QCoreApplication::sendEvent(Widgets.vscrollProperties, event);
            return true;
        }
        if (event->type() != QEvent::Resize)
            return false;
        if (watched == Widgets.picProperties) {
            PlaceScrollBar();
        } else if (watched == Widgets.picvscrollProperties) {
            // The bar reaches one pixel past its holder at the top and at the bottom.
            Widgets.vscrollProperties->setGeometry(0, -1, Widgets.picvscrollProperties->width(),
                                                   Widgets.picvscrollProperties->height() + 2);
        } else if (watched == Widgets.picPropertiesTitle) {
            // 75 twips is 5 px down and 255 twips is 17 px high.
            Widgets.lblPropertiesTitle->setGeometry(
                0, TwipsToPixels(75), Widgets.picPropertiesTitle->width(), TwipsToPixels(255));
        } else if (watched == Widgets.Container) {
            int32_t category = 0;
            const int32_t code = GetCurrentSetupCode(category);
            // After the container is resized, setup code 1001 lays out the page thumbnails again,
            // and codes 127 and 128 put "UPDATE" into label row 0.
            if (code == 1001) {
                PlacePageSelectThumbnails();
            } else if (code == 127 || code == 128) {
                SetPropertiesLabelText(0, QStringLiteral("UPDATE"));
            }
        }
        return false;
    }
};

// Every section hidden, in the reset order, each logged at the detail level.
void HideEverySection()
{
    LogDetail(QStringLiteral("Resetting Controls"));
    // Each section is hidden through its own setter with visibility false, in the order
    // PanelSectionsInResetOrder gives, and each gets its reset line in the log.
    for (const PanelSectionInfo &info : PanelSectionsInResetOrder()) {
        LogDetail(QString::fromLatin1(info.ResetLine));
        using S = PanelSection;
        switch (info.Section) {
        case S::PageInfo:
            SetPageInfoSection(0, {}, {}, {}, 0, {}, 0, 0, 0, 0, false);
            break;
        case S::ScaleRatio:
            SetScaleRatioSection(0, false);
            break;
        case S::BackgroundImage:
            if (auto &panel = PropertiesPanelSeam().BackgroundImagePanel)
                panel(0, 0, -1, -1);
            break;
        case S::PenSize:
            SetPenSizeSection(0, false);
            break;
        case S::ArcBulge:
            SetArcBulgeSection(0, -1, false);
            break;
        case S::Rotation:
            SetRotationSection(0, 0, false);
            break;
        case S::Scale:
            SetScaleSection(0, 0, 1000, false);
            break;
        case S::Position:
            SetPositionSection(0, 0, 0, false);
            break;
        case S::ColorPalette0:
        case S::ColorPalette1:
        case S::ColorPalette2:
        case S::ColorPalette3:
            // The palette index is the distance from ColorPalette0, which relies on the four
            // palette values being consecutive in the enum. ColorPalette2 gives index 2.
            SetColorPaletteSection(int32_t(info.Section) - int32_t(S::ColorPalette0), 0, {}, 0,
                                   false);
            break;
        case S::DbInfo:
            SetInventorySection(0, false, -999999, 0);
            break;
        case S::LineStyle:
            SetLineStyleSection(0, {}, false);
            break;
        case S::LineWidth:
            SetLineWidthSection(0, 0, false);
            break;
        case S::Filled:
            SetFilledSection(0, 0, false);
            break;
        case S::FillType:
            SetFillTypeSection(0, false);
            break;
        case S::FillAngle:
            SetFillAngleSection(0, 0, false);
            break;
        case S::FillScale:
            SetFillScaleSection(0, 0, false);
            break;
        case S::Font:
            SetFontSection(0, {}, false);
            break;
        case S::DimensionTextInput:
            SetDimensionTextSection(0, false);
            break;
        case S::TextOpaque:
            SetTextOpaqueSection(0, 0, false);
            break;
        case S::Label0:
        case S::Label1:
        case S::Label2:
            // The label row index is worked out the same way, from Label0.
            SetLabelSection(int32_t(info.Section) - int32_t(S::Label0), 0, {}, {}, {}, 0, 0, 0,
                            false);
            break;
        case S::SmartBlockInfo:
            SetSmartBlockSection(0, false);
            break;
        case S::ScaleReference:
            SetScaleReferenceSection(0, 0, false);
            break;
        case S::LibraryOrganizer:
            SetLibraryOrganizerSection(0, false);
            break;
        case S::CircuitGeneral:
            SetCircuitGeneralSection(0, {}, 0, false, 0, 0, 0);
            break;
        case S::CircuitInfo:
            SetCircuitInfoSection(0, {}, {}, 0, 0, false, 0, 0, 0, 0);
            break;
        case S::LayerControl:
            SetLayerControlSection(0, false);
            break;
        case S::CommandButton:
            SetCommandButtonSection(0, false);
            break;
        case S::IncludeWallDimension:
            SetIncludeWallDimensionSection(0, 0, false);
            break;
        case S::RulerOptions:
            SetRulerOptionsSection(0, 0, 0, 0, 0, 0, {}, false);
            break;
        }
    }
    LogDetail(QStringLiteral("Resetting Controls complete"));
}

} // namespace

PropertiesPanelWidgets *CreatePropertiesPanel(QWidget *frame)
{
    // The frame owns the new object through its QObject parent. The returned widgets live exactly
    // as long as that object.
    auto *panel = new PanelFrame(frame);
    CurrentFrame() = panel;
    ConnectPanelEditors(panel->Widgets, panel);
    return &panel->Widgets;
}

PropertiesPanelWidgets *CurrentPanelWidgets()
{
    // Null before CreatePropertiesPanel and after the frame is destroyed.
    return CurrentFrame() ? &CurrentFrame()->Widgets : nullptr;
}

PropertiesPanelSlots &PropertiesPanelSeam()
{
    // A single set of hooks for the whole program; slots that are not filled stay empty, and each
    // caller checks them before use.
    static PropertiesPanelSlots hooks;
    return hooks;
}

PanelLayoutChoice PanelLayoutForSetupCode(int32_t code)
{
    PanelLayoutChoice c;
    // Codes 0 and -1 both give the plain "Properties" title with the default, empty layout, and
    // are marked as known. Every other code is looked up.
    if (code == 0 || code == -1) {
        c.Title = QStringLiteral("Properties");
        c.Known = true;
        return c;
    }
    LayoutForSetupCode(code, c);
    return c;
}

bool SetupPropertiesPanel(int32_t setupCode, double selectionId, bool force)
{
    LogLine(QString());
    LogLine(QStringLiteral("Setup Properties Window: ") + QString::number(setupCode));
    const double previousId = GetPanelSelectionSetId();
    LogLine(QStringLiteral("Pre-SelectionSetID: ") + QString::number(previousId, 'g', 15));
    // A repeat of the same positive selection id is skipped unless forced. For example, id 5 twice
    // in a row returns false the second time, while id 0 or below is never skipped. A skipped call
    // changes nothing.
    if (!force && selectionId > 0 && selectionId == previousId)
        return false;
    int32_t category = 0;
    const int32_t previousCode = GetCurrentSetupCode(category);
    LogLine(QStringLiteral("Pre-Setup Type: ") + QString::number(previousCode));
    // The record is replaced before the widgets are checked, so without a panel the new code and
    // id are still stored and true is returned.
    PropertiesPanelRecord() = MakePanelRecord(setupCode, selectionId);
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    if (!w)
        return true;
    // Sections are hidden only when the setup code changes. With the same code, the layout is
    // stacked over the sections already shown.
    if (setupCode != previousCode)
        HideEverySection();

    LogDetail(QStringLiteral("SetPropertiesWindowMainPropertiesButtonTip"));
    SetPropertiesWindowMainPropertiesButtonTip();
    // The button is usable only when a tip was set, and an empty tip means no tree node was
    // chosen.
    w->MainPropertiesButton->setEnabled(!w->MainPropertiesButton->toolTip().isEmpty());
    LogDetail(QStringLiteral("SetPropertiesTitle"));

    PanelLayoutChoice choice = PanelLayoutForSetupCode(setupCode);
    if (setupCode == 0 || setupCode == -1)
        LogDetail(QStringLiteral("Properties <Empty>"));
    else if (setupCode < 1000)
        LogDetail(QStringLiteral("--- Drawing Tool start ---"));
    else if (setupCode < 2000)
        LogDetail(QStringLiteral("--- Floor Plan Items ---"));
    // An unknown code keeps the title that was already there.
    if (choice.Known)
        SetPropertiesTitle(choice.Title, choice.TitleColor);
    const int32_t bottom = StackPanelLayout(choice.Layout);
    if (setupCode >= 1000 && setupCode < 2000)
        LogDetail(QStringLiteral("Floor Plan Items end"));

    w->Container->resize(w->Container->width(), PanelContainerHeight(bottom));
    // The container first goes back to the top. UpdatePropertiesScrollBar then fits the bar's
    // maximum. If the bar is shown, the container is moved again by the value the bar kept.
    ResetPropertiesScrollPosition();
    UpdatePropertiesScrollBar();
    if (w->picvscrollProperties->isVisibleTo(w->picProperties))
        vscrollProperties_Change();
    LogLine(QStringLiteral("Exit setup propertie window for object"));
    return true;
}

void ShowPanelLayout(const QString &title, const PanelLayout &layout)
{
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    if (!w) {
        // Without a panel only the title is stored, and PropertiesTitle reports it from there.
        PropertiesPanelTitle() = title;
        return;
    }
    // Unlike SetupPropertiesPanel, this always hides every section before stacking.
    HideEverySection();
    SetPropertiesTitle(title, -1);
    const int32_t bottom = StackPanelLayout(layout);
    w->Container->resize(w->Container->width(), PanelContainerHeight(bottom));
    ResetPropertiesScrollPosition();
    UpdatePropertiesScrollBar();
}

void SetPropertiesTitle(const QString &text, int32_t backColor)
{
    PropertiesPanelTitle() = text;
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    if (!w)
        return;
    w->lblPropertiesTitle->setText(text);
    // -1 picks entry 14 of the colour table. Any other value is turned into a colour directly.
    const QColor colour = backColor == -1 ? ColorTableColor(14) : ColorFromValue(backColor);
    for (QWidget *part : {w->picPropertiesTitle, static_cast<QWidget *>(w->ctToolBarProperties)}) {
        // The Window colour of the palette is painted only when auto-fill is on.
        part->setAutoFillBackground(true);
        QPalette p = part->palette();
        p.setColor(QPalette::Window, colour);
        part->setPalette(p);
    }
}

QString PropertiesTitle()
{
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    return w ? w->lblPropertiesTitle->text() : PropertiesPanelTitle();
}

void SetPropertiesWindowMainPropertiesButtonTip()
{
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    if (!w)
        return;
    const int32_t n =
        SharedProjectDocument() ? CountSelectionItems(ProjectDocument(), WorkingSelectionName) : 0;
    QString tag;
    bool namedParent = false;
    auto &chosen = PropertiesPanelSeam().ChosenTreeNode;
    // A missing hook, or a hook that finds no node, clears the tip. SetupPropertiesPanel then
    // disables the button.
    if (!chosen || !chosen(tag, namedParent)) {
        w->MainPropertiesButton->setToolTip(QString());
        return;
    }
    // The node tag is read as three comma-separated integers, and a missing field counts as 0.
    const QStringList f = tag.split(QLatin1Char(','));
    bool keep = false;
    const QString tip = MainPropertiesButtonTip(f.value(0).toInt(), f.value(1).toInt(),
                                                f.value(2).toInt(), n, namedParent, keep);
    // MainPropertiesButtonTip can ask for the current tip to stay by setting keep.
    if (!keep)
        w->MainPropertiesButton->setToolTip(tip);
}

void MainPropertiesButtonClick()
{
    PropertiesPanelSlots &h = PropertiesPanelSeam();
    // A working selection with items is cleared with mode 2 and gathered again. Only when there is
    // none does the panel move to the parent tree node. Either way, the panel is then set up from
    // the tree node if that hook exists.
    if (SharedProjectDocument() &&
        CountSelectionItems(ProjectDocument(), WorkingSelectionName) > 0) {
        ClearSelection(2);
        GatherSelectionProperties(WorkingSelectionName);
    } else if (h.ChooseParentTreeNode) {
        h.ChooseParentTreeNode();
    }
    if (h.SetupPropertiesFromTreeNode)
        h.SetupPropertiesFromTreeNode();
}

bool PropertiesNeedScrolling()
{
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    // False when there is no panel. Otherwise the container, frame and tool bar heights decide.
    return w && PropertiesNeedScrolling(w->Container->height(), w->picProperties->height(),
                                        w->picPropertiesToolBar->height());
}

void ResetPropertiesScrollPosition()
{
    // Scroll position zero puts the container's top right under the tool bar.
    if (PropertiesPanelWidgets *w = CurrentPanelWidgets())
        w->Container->move(w->Container->x(), w->picPropertiesToolBar->height());
}

void UpdatePropertiesScrollBar()
{
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    if (!w)
        return;
    const bool needed = PropertiesNeedScrolling();
    if (needed) {
        // The bar keeps its value, limited to the new maximum.
        w->vscrollProperties->setMaximum(PropertiesScrollMaximum(
            w->Container->height(), w->picProperties->height(), w->picPropertiesToolBar->height()));
    }
    w->picvscrollProperties->setVisible(needed);
    // Raised so that the holder stays above the container, which it overlaps.
    w->picvscrollProperties->raise();
    if (CurrentFrame())
        CurrentFrame()->PlaceScrollBar();
}

void vscrollProperties_Change()
{
    // The container moves up by the bar value. With a 30 px tool bar and a value of 100, its top
    // goes to -70.
    if (PropertiesPanelWidgets *w = CurrentPanelWidgets())
        w->Container->move(w->Container->x(),
                           w->picPropertiesToolBar->height() - w->vscrollProperties->value());
}

void FitPropertiesContainerToSections()
{
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    if (!w)
        return;
    // The lowest bottom edge among the container's visible child widgets. With none visible, the
    // container's height becomes 0.
    int32_t bottom = 0;
    for (QObject *child : w->Container->children())
        if (auto *section = qobject_cast<QWidget *>(child);
            section && section->isVisibleTo(w->Container))
            bottom = std::max(bottom, section->y() + section->height());
    w->Container->resize(w->Container->width(), bottom);
    UpdatePropertiesScrollBar();
    if (w->picvscrollProperties->isVisibleTo(w->picProperties))
        vscrollProperties_Change();
}

void SetPageCountLabels(int32_t rows, int32_t columns)
{
    if (PropertiesPanelWidgets *w = CurrentPanelWidgets()) {
        w->lblPageCount[0]->setText(QString::number(rows));
        w->lblPageCount[1]->setText(QString::number(columns));
        // The third label shows the total: 2 rows by 3 columns gives 6.
        w->lblPageCount[2]->setText(QString::number(rows * columns));
    }
}

void SetBackgroundImageSectionEnabled(bool enabled)
{
    // Does nothing while the background image layer has not set this hook.
    if (auto &set = PropertiesPanelSeam().SetBackgroundImageSectionEnabled)
        set(enabled);
}
