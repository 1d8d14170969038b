// The Background Image Editor window: set-up, layout, the panel (labels, DPI, display areas,
// Remove Image, Ok and Cancel) and the remembered placement. The tool bars and the mouse modes
// are in frmbackgroundimageeditor_tools.cpp.
#include "background/frmbackgroundimageeditor.h"

#include "background/backgroundimages.h"
#include "background/backgroundrecord.h"
#include "background/clippedimage.h"
#include "background/imageeditordocument.h"
#include "background/imagesources.h"
#include "core/activitylog.h"
#include "core/colortable.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/registry.h"
#include "core/settingsconvert.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/pagemodel.h"
#include "document/projectdocument.h"
#include "document/projectinfo.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// One instance for the whole program, created on first use and returned by reference, so whatever
// is set on it persists between calls.
EditorMeasurementAsk &BackgroundImageEditorMeasurementOverride()
{
    static EditorMeasurementAsk ask;
    return ask;
}

namespace {

// The index of each caption is also the index passed to GetCategoryLayerName(1, i). The same index
// links a checkbox to its layer in SetViewCheckboxes, layerBoxClicked and SaveRegistryInfo.
const char *const LayerBoxCaptions[6] = {
    "Drawing Area", "Walls/Windows/Doors", "Electrical Appliances", "Plumbing Fixtures",
    "Power",        "Structured"};

QFrame *separatorLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A label in the label's own font, made bold, used for the panel's section titles.
QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

// buildWindow creates picProgressLabel, so it must run before the frame is hidden here.
frmBackgroundImageEditor::frmBackgroundImageEditor(BackgroundImageEditorState &state,
                                                   QWidget *parent)
    : QDialog(parent), m_state(state)
{
    setWindowTitle(QStringLiteral("Background Image Editor"));
    setObjectName(QStringLiteral("frmBackgroundImageEditor"));
    // Adds maximize and minimize buttons, which a dialog's title bar lacks by default.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    buildWindow();
    setMinimumSize(600, 655);
    picProgressLabel->hide();
}

frmBackgroundImageEditor::~frmBackgroundImageEditor()
{
    endResizePreview();
}

void frmBackgroundImageEditor::buildWindow()
{
    // The view draws the state's document. The dialog filters the view's events and takes its
    // mouse and wheel signals for the editing modes.
    VDPro1 = new engine::DrawingView(m_state.Document, this);
    VDPro1->setObjectName(QStringLiteral("VDPro1"));
    VDPro1->setFocusPolicy(Qt::StrongFocus);
    VDPro1->setMinimumSize(200, 200);
    VDPro1->installEventFilter(this);
    connect(VDPro1, &engine::DrawingView::MouseDown, this, &frmBackgroundImageEditor::onMouseDown);
    connect(VDPro1, &engine::DrawingView::MouseMove, this, &frmBackgroundImageEditor::onMouseMove);
    connect(VDPro1, &engine::DrawingView::MouseUp, this, &frmBackgroundImageEditor::onMouseUp);
    connect(VDPro1, &engine::DrawingView::Wheel, this, &frmBackgroundImageEditor::onWheel);

    // The tool bars must exist before cttbZoom is placed below and before buildPanel places the
    // position, size, rotation and align bars.
    buildToolBars();

    auto *canvasColumn = new QVBoxLayout;
    canvasColumn->setContentsMargins(0, 2, 0, 0);
    canvasColumn->setSpacing(3);
    canvasColumn->addWidget(cttbZoom, 0, Qt::AlignHCenter);
    canvasColumn->addWidget(VDPro1, 1);

    // Fixed width with no horizontal scroll bar; a short window scrolls the panel vertically only.
    picProperties = new QScrollArea(this);
    picProperties->setObjectName(QStringLiteral("picProperties"));
    picProperties->setFixedWidth(322);
    picProperties->setWidgetResizable(true);
    picProperties->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    picProperties->setWidget(buildPanel());

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addLayout(canvasColumn, 1);
    body->addWidget(picProperties);

    // Command1[0] is Ok and Command1[1] is Cancel. Auto-default is off, so Enter pressed elsewhere
    // never triggers them.
    Command1[0] = new QPushButton(QStringLiteral("Ok"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton *b : Command1) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }
    connect(Command1[0], &QPushButton::clicked, this, &frmBackgroundImageEditor::okClicked);
    // The window is hidden and pending events handled before done, so it disappears before done
    // saves the settings.
    connect(Command1[1], &QPushButton::clicked, this, [this] {
        m_state.PRV_Cancel = true;
        hide();
        QApplication::processEvents();
        done(QDialog::Rejected);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1[0]);
    buttons->addSpacing(12); // 180 twips
    buttons->addWidget(Command1[1]);
    buttons->addStretch();

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 20);
    root->setSpacing(8);
    root->addLayout(body, 1);
    root->addLayout(buttons);

    // A floating frame, not part of any layout. ShowProgressLabel sizes and centres it over the
    // dialog.
    picProgressLabel = new QFrame(this);
    picProgressLabel->setObjectName(QStringLiteral("picProgressLabel"));
    picProgressLabel->setFrameShape(QFrame::Box);
    picProgressLabel->setAutoFillBackground(true);
    QPalette pal = picProgressLabel->palette();
    pal.setColor(QPalette::Window, QColor(220, 240, 255));
    picProgressLabel->setPalette(pal);
    lblProgressLabel = new QLabel(picProgressLabel);
    lblProgressLabel->setAlignment(Qt::AlignCenter);
}

QWidget *frmBackgroundImageEditor::buildPanel()
{
    // The panel has no parent here; QScrollArea::setWidget takes ownership of it.
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("picProperties1"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(8, 8, 8, 8);

    v->addWidget(heading(QStringLiteral("Image:"), panel));
    lblFileName = new QLabel(QStringLiteral("<No Image Loaded>"), panel);
    lblFileName->setWordWrap(true);
    v->addWidget(lblFileName);
    ctcmdBackgroundImageBrowse = new QPushButton(QStringLiteral("Browse For Image..."), panel);
    ctcmdBackgroundImageClear = new QPushButton(QStringLiteral("Remove Image"), panel);
    v->addWidget(ctcmdBackgroundImageBrowse);
    v->addWidget(ctcmdBackgroundImageClear);
    connect(ctcmdBackgroundImageBrowse, &QPushButton::clicked, this,
            &frmBackgroundImageEditor::browseClicked);
    connect(ctcmdBackgroundImageClear, &QPushButton::clicked, this,
            &frmBackgroundImageEditor::RemoveImage);
    v->addWidget(separatorLine(panel));

    v->addWidget(heading(QStringLiteral("Position:"), panel));
    auto *grid = new QGridLayout;
    // Entries 0 and 1 caption the position grid, and entries 2 and 3 the size grid.
    const char *const captions[4] = {"Left: ", "Top: ", "Width:", "Height:"};
    for (int i = 0; i < 2; ++i) {
        lblPosition[size_t(i)] = new QLabel(panel);
        grid->addWidget(new QLabel(QLatin1String(captions[i]), panel), i, 0);
        grid->addWidget(lblPosition[size_t(i)], i, 1);
    }
    v->addLayout(grid);
    v->addWidget(cttbBackgroundImagePosition);
    v->addWidget(cttbAlign);
    v->addWidget(separatorLine(panel));

    v->addWidget(heading(QStringLiteral("Size:"), panel));
    auto *sizeGrid = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        lblSize[size_t(i)] = new QLabel(panel);
        sizeGrid->addWidget(new QLabel(QLatin1String(captions[2 + i]), panel), i, 0);
        sizeGrid->addWidget(lblSize[size_t(i)], i, 1);
    }
    v->addLayout(sizeGrid);
    v->addWidget(cttbBackgroundImageSize);
    ctcmdBackgroundImageSetWidth = new QPushButton(QStringLiteral("Set Custom Width..."), panel);
    ctcmdBackgroundImageSetHeight = new QPushButton(QStringLiteral("Set Custom Height..."), panel);
    v->addWidget(ctcmdBackgroundImageSetWidth);
    v->addWidget(ctcmdBackgroundImageSetHeight);
    connect(ctcmdBackgroundImageSetWidth, &QPushButton::clicked, this,
            &frmBackgroundImageEditor::SetCustomWidth);
    connect(ctcmdBackgroundImageSetHeight, &QPushButton::clicked, this,
            &frmBackgroundImageEditor::SetCustomHeight);
    v->addWidget(separatorLine(panel));

    v->addWidget(heading(QStringLiteral("Rotation:"), panel));
    lblAngle = new QLabel(QStringLiteral("Angle:"), panel);
    v->addWidget(lblAngle);
    v->addWidget(cttbBackgroundImageRotate);
    auto *degrees = new QHBoxLayout;
    cteditBackgroundImageRotate = new QLineEdit(QStringLiteral("0"), panel);
    cteditBackgroundImageRotate->setObjectName(QStringLiteral("cteditBackgroundImageRotate"));
    ctcmdBackgroundImageRotateSetDegrees = new QPushButton(QStringLiteral("Set Degrees"), panel);
    degrees->addWidget(cteditBackgroundImageRotate);
    degrees->addWidget(ctcmdBackgroundImageRotateSetDegrees);
    v->addLayout(degrees);
    connect(ctcmdBackgroundImageRotateSetDegrees, &QPushButton::clicked, this,
            &frmBackgroundImageEditor::SetDegrees);
    // Enter in the angle box sets the angle rather than pressing some other button.
    connect(cteditBackgroundImageRotate, &QLineEdit::returnPressed, this,
            &frmBackgroundImageEditor::SetDegrees);
    v->addWidget(separatorLine(panel));

    v->addWidget(heading(QStringLiteral("Saved Image DPI Setting:"), panel));
    auto *dpiRow = new QHBoxLayout;
    // Option i shows BackgroundImageDpiOptions[i], and dpiClicked reads the DPI back from that
    // text.
    for (int i = 0; i < 5; ++i) {
        auto *option =
            new QRadioButton(QString::number(BackgroundImageDpiOptions[size_t(i)]), panel);
        // The options are kept exclusive by hand, so that an unknown DPI can select none.
        option->setAutoExclusive(false);
        connect(option, &QRadioButton::clicked, this, [this, i] { dpiClicked(i); });
        ctoptBackgroundImageDPI[size_t(i)] = option;
        dpiRow->addWidget(option);
    }
    v->addLayout(dpiRow);
    v->addWidget(separatorLine(panel));

    v->addWidget(heading(QStringLiteral("Display Areas:"), panel));
    for (int i = 0; i < 6; ++i) {
        auto *box = new QCheckBox(QLatin1String(LayerBoxCaptions[i]), panel);
        connect(box, &QCheckBox::clicked, this, [this, i] { layerBoxClicked(i); });
        ctchkBackgroundImageLayers[size_t(i)] = box;
        v->addWidget(box);
    }
    v->addStretch();
    // With auto-default off on every panel button, Enter in the angle box triggers only
    // returnPressed and so SetDegrees.
    for (QPushButton *b : panel->findChildren<QPushButton *>())
        b->setAutoDefault(false);
    return panel;
}

// The figure is looked up on each call rather than kept, because Remove Image and Browse delete or
// replace it. Before Setup has set PageRow and PageColumn, the lookup uses their initial values.
engine::ImageFigure *frmBackgroundImageEditor::Image() const
{
    return GetBackgroundImageObject(*m_state.Document, PageRow, PageColumn);
}

void frmBackgroundImageEditor::Setup(int32_t pageNumber)
{
    LogLine(QStringLiteral("  - frmBackgroundImageEditor Setup Enter"));
    ViewPalette palette(*VDPro1);
    SetVectorDrawPalette(palette);
    SetVectorDrawBackColor(palette, ColorTable()[0]);
    // Reads the stored window placement and applies it before the page is loaded.
    GetRegistryInfo();

    PageNumber = m_state.PageNumber = pageNumber;
    // Fills PageColumn and PageRow from the page number. They are copied into the state because
    // CreateDocumentPage and SaveClippedImage take them from there.
    GetPageColumnRow(1, pageNumber, PageColumn, PageRow);
    m_state.PageColumn = PageColumn;
    m_state.PageRow = PageRow;
    m_state.FloorPlanInfo = DocumentPageInfo()[1];
    LogDetail(QStringLiteral("      - Page Number/Col/Row: %1/%2/%3")
                  .arg(pageNumber)
                  .arg(PageColumn)
                  .arg(PageRow));

    // The DPI comes from the page's image record; without one, from the editor's setting.
    m_state.PRV_RetSourceImageDPI = 0;
    // CreateDocumentPage loads the page into the editor document and may set the DPI from the
    // page's record. A non-empty result is an error text that is shown, and setup carries on.
    const QString text = CreateDocumentPage(m_state, ProjectDocument());
    if (!text.isEmpty()) {
        LogDetail(QStringLiteral("      - Error: ") + text);
        ShowMessage(text, MsgFlags::Information, QStringLiteral("  Background Image Error"));
    }
    // A missing or damaged stored DPI reads as 150.
    if (m_state.PRV_RetSourceImageDPI == 0)
        m_state.PRV_RetSourceImageDPI =
            RecordInteger(
                ReadRegistryValue(BackgroundImageEditorSection, QStringLiteral("DPI"), 150))
                .value_or(150);
    LogDetail(QStringLiteral("      - DPI setting: %1").arg(m_state.PRV_RetSourceImageDPI));

    // The layers are ordered before the checkboxes freeze or thaw them.
    OrderPageLayers(*m_state.Document);
    SetViewCheckboxes();
    // A DPI that is not one of the options leaves every option unchecked.
    SetDPIControl(m_state.PRV_RetSourceImageDPI);

    engine::ImageFigure *image = Image();
    // Records whether the page had an image on entry. SetOKButton uses this to keep Ok enabled
    // after the image is removed, so the removal can be accepted.
    ImageIncluded = image != nullptr;
    LogDetail(QStringLiteral("      - ImageIncluded = ") +
              (ImageIncluded ? QStringLiteral("True") : QStringLiteral("False")));
    if (image) {
        image->setShowGrips(true);
        // The editor shows its image highlighted; SaveClippedImage resets this to Drawn before
        // rendering.
        image->setHighLight(engine::DisplayState::Selected);
    }
    const QColor fore = ColorTableColor(12);
    for (QPushButton *b :
         {ctcmdBackgroundImageBrowse, ctcmdBackgroundImageClear, ctcmdBackgroundImageSetWidth,
          ctcmdBackgroundImageSetHeight, ctcmdBackgroundImageRotateSetDegrees}) {
        QPalette pal = b->palette();
        SetEnabledTextColor(pal, QPalette::ButtonText, fore);
        b->setPalette(pal);
    }
    cteditBackgroundImageRotate->setText(QStringLiteral("0"));
    SetControls();
    SetOKButton();
    LogLine(QStringLiteral("  - frmBackgroundImageEditor Setup Exit Procedure"));
}

void frmBackgroundImageEditor::GetRegistryInfo()
{
    const QString section = BackgroundImageEditorSection;
    // A number beyond the 32-bit range (a damaged settings file) is passed over like a missing one.
    auto read = [&section](const char *name, bool &present) {
        const QString text = ReadRegistryValue(section, QLatin1String(name)).trimmed();
        const std::optional<int32_t> value = RecordInteger(text);
        present = !text.isEmpty() && value.has_value();
        return value.value_or(0);
    };
    bool unused = false, hasW = false, hasH = false, hasL = false, hasT = false;
    EditorWindowPlacement stored;
    stored.Maximized = read("Form Maximized", unused);
    stored.Width = read("Form Width", hasW);
    stored.Height = read("Form Height", hasH);
    stored.Left = read("Form Left", hasL);
    stored.Top = read("Form Top", hasT);
    // At least 1 twip per pixel, so the conversions below never use 0.
    const int32_t tx = std::max(1, Globals().TwipsPerPixelX);
    const int32_t ty = std::max(1, Globals().TwipsPerPixelY);
    // A 1024 x 768 screen is assumed when there is no primary screen.
    QRect screen(0, 0, 1024, 768);
    if (QScreen *s = QGuiApplication::primaryScreen())
        screen = s->availableGeometry();
    // The screen size goes in as twips, in the same unit as the stored values. The has-flags tell
    // the clamp which stored values were actually read.
    const EditorWindowPlacement p = ClampEditorPlacement(
        stored, hasW, hasH, hasL, hasT, screen.width() * tx, screen.height() * ty, tx, ty);
    Placement = {p.Left, p.Top, p.Width, p.Height, p.Maximized};
    Placement.Apply(this);
}

void frmBackgroundImageEditor::rememberPlacement()
{
    Placement.Remember(this);
}

// Every move and every resize updates Placement, so SaveRegistryInfo at close writes the latest
// position.
void frmBackgroundImageEditor::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    rememberPlacement();
}

void frmBackgroundImageEditor::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    rememberPlacement();
    // A visible progress frame is redrawn at its current size, converted back to twips at 15 per
    // pixel, with the same text, so it stays centred.
    if (picProgressLabel && picProgressLabel->isVisible())
        ShowProgressLabel(true, lblProgressLabel->text(), picProgressLabel->width() * 15,
                          picProgressLabel->height() * 15);
}

void frmBackgroundImageEditor::SaveRegistryInfo()
{
    const QString section = BackgroundImageEditorSection;
    Placement.Save(section, isMaximized());
    WriteRegistryValue(section, QStringLiteral("DPI"),
                       QString::number(m_state.PRV_RetSourceImageDPI));
    for (int i = 0; i < 6; ++i) {
        const QCheckBox *box = ctchkBackgroundImageLayers[size_t(i)];
        // A disabled box, whose layer is missing from this page, is saved as True. The area is
        // then shown the next time the layer exists.
        const bool on = !box->isEnabled() || box->isChecked();
        WriteRegistryValue(section, GetCategoryLayerName(1, i) + QStringLiteral(" Checkbox"),
                           on ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

void frmBackgroundImageEditor::SetControls()
{
    engine::ImageFigure *image = Image();
    if (!image) {
        lblFileName->setText(QStringLiteral("<No Image Loaded>"));
    } else {
        BackgroundImageRecord record;
        // A url that is not a full record (the older, path-only form) is used whole as the path.
        // Only the file name is displayed.
        const QString path = ParseBackgroundImageRecord(image->url(), record)
                                 ? record.SourceImagePath
                                 : image->url();
        lblFileName->setText(QFileInfo(path).fileName());
    }
    const bool on = image != nullptr;
    // Without an image, every control that acts on it is disabled; Browse stays enabled in either
    // case.
    for (QWidget *w : std::initializer_list<QWidget *>{
             ctcmdBackgroundImageClear, ctcmdBackgroundImageSetWidth, ctcmdBackgroundImageSetHeight,
             ctcmdBackgroundImageRotateSetDegrees, cttbBackgroundImagePosition,
             cttbBackgroundImageRotate, cttbBackgroundImageSize, cttbAlign,
             cteditBackgroundImageRotate})
        w->setEnabled(on);
    ctcmdBackgroundImageBrowse->setEnabled(true);
    refreshLabels();
}

void frmBackgroundImageEditor::refreshLabels()
{
    // A null image is passed on as it is when the page has none.
    engine::ImageFigure *image = Image();
    SetSizeLabel(image);
    SetPositionLabel(image);
    SetAngleLabel(image);
}

void frmBackgroundImageEditor::SetAngleLabel(const engine::ImageFigure *image)
{
    lblAngle->setText(AngleLabelText(image));
}

void frmBackgroundImageEditor::SetPositionLabel(const engine::ImageFigure *image)
{
    const auto texts = PositionLabelTexts(image, m_state.PageRectangle,
                                          ProjectLengthSettings(CurrentProjectInfo()));
    lblPosition[0]->setText(texts[0]);
    lblPosition[1]->setText(texts[1]);
}

void frmBackgroundImageEditor::SetSizeLabel(const engine::ImageFigure *image)
{
    const auto texts = SizeLabelTexts(image, ProjectLengthSettings(CurrentProjectInfo()));
    lblSize[0]->setText(texts[0]);
    lblSize[1]->setText(texts[1]);
}

void frmBackgroundImageEditor::SetOKButton()
{
    // Ok stays enabled when the page had an image on entry, even if it has since been removed.
    Command1[0]->setEnabled(ImageIncluded || Image() != nullptr);
}

void frmBackgroundImageEditor::SetDPIControl(int32_t dpi)
{
    // Only the first option whose number equals the DPI is checked. Example: 180 matches no option
    // and leaves all five unchecked.
    bool found = false;
    for (QRadioButton *option : ctoptBackgroundImageDPI) {
        const bool match = !found && int32_t(LeadingNumber(option->text())) == dpi;
        option->setChecked(match);
        found = found || match;
    }
}

void frmBackgroundImageEditor::dpiClicked(int index)
{
    // With auto-exclusivity off, a click on the checked option would uncheck it, so the clicked
    // option is checked again here and the rest cleared.
    for (int i = 0; i < 5; ++i)
        ctoptBackgroundImageDPI[size_t(i)]->setChecked(i == index);
    m_state.PRV_RetSourceImageDPI =
        int32_t(LeadingNumber(ctoptBackgroundImageDPI[size_t(index)]->text()));
}

void frmBackgroundImageEditor::SetViewCheckboxes()
{
    for (int i = 0; i < 6; ++i) {
        QCheckBox *box = ctchkBackgroundImageLayers[size_t(i)];
        const QString layer = GetCategoryLayerName(1, i);
        // An area whose layer is missing from the document is disabled and unchecked.
        const bool exists = m_state.Document->Layers().FindName(layer) != nullptr;
        box->setEnabled(exists);
        if (exists) {
            const QString value = ReadRegistryValue(BackgroundImageEditorSection,
                                                    layer + QStringLiteral(" Checkbox"), true);
            box->setChecked(value == QLatin1String("True"));
            // Applies the stored choice to the layer's frozen state at once.
            layerBoxClicked(i);
        } else {
            box->setChecked(false);
        }
    }
}

void frmBackgroundImageEditor::layerBoxClicked(int index)
{
    QCheckBox *box = ctchkBackgroundImageLayers[size_t(index)];
    if (engine::Layer *layer = m_state.Document->Layers().FindName(GetCategoryLayerName(1, index)))
        layer->setFrozen(!box->isChecked());
    VDPro1->Redraw();
}

void frmBackgroundImageEditor::ShowProgressLabel(bool show, const QString &text, int32_t width,
                                                 int32_t height)
{
    if (!show) {
        picProgressLabel->hide();
        return;
    }
    const int32_t tx = std::max(1, Globals().TwipsPerPixelX);
    const int32_t ty = std::max(1, Globals().TwipsPerPixelY);
    // Width and height arrive in twips, with 4005 x 585 used when none is given. Example at 15
    // twips per pixel: 267 x 39 pixels.
    const int w = (width > 0 ? width : 4005) / tx, h = (height > 0 ? height : 585) / ty;
    // The vertical centre uses the frame's height before this resize. The frame is then raised 450
    // twips (30 pixels at 15 per pixel) and kept at or below the top edge.
    const int top = (this->height() - picProgressLabel->height()) / 2 - 450 / ty;
    picProgressLabel->setGeometry((this->width() - w) / 2, std::max(0, top), w, h);
    lblProgressLabel->setGeometry(0, 0, w, h);
    lblProgressLabel->setText(text);
    picProgressLabel->show();
    picProgressLabel->raise();
    // Painted at once, since the work it reports may run without returning to the event loop.
    picProgressLabel->repaint();
}

void frmBackgroundImageEditor::RemoveImage()
{
    if (engine::ImageFigure *image = Image()) {
        m_state.Document->DeleteFigure(image);
        // The IMAGES purge runs only after the figure is deleted.
        m_state.Document->Purge(QStringLiteral("IMAGES"));
        VDPro1->Redraw();
    }
    // The controls and the Ok button are refreshed even when there was no image to remove.
    SetControls();
    SetOKButton();
    VDPro1->setFocus();
}

void frmBackgroundImageEditor::browseClicked()
{
    ImageSourceDialogs dialogs = ImageSourceDialogOverride();
    if (!dialogs.ShowProgress)
        dialogs.ShowProgress = [this](const QString &text) {
            ShowProgressLabel(!text.isEmpty(), text);
        };
    if (BrowseImage(m_state, dialogs)) {
        if (engine::ImageFigure *image = Image())
            image->setShowGrips(true);
        // After a successful browse the new image gets grips and the view zooms to show the whole
        // drawing.
        VDPro1->ZoomExtents();
    }
    SetControls();
    SetOKButton();
    VDPro1->setFocus();
}

void frmBackgroundImageEditor::okClicked()
{
    // The image's rotation, width and insertion point are copied into the state before
    // SaveClippedImage renders the bitmap. The outcome of that save is left in PRV_RetError.
    if (engine::ImageFigure *image = Image()) {
        m_state.PRV_RetSourceImageRotation = image->Rotation();
        m_state.PRV_RetSourceImageWidth = image->width();
        m_state.PRV_RetSourceImageX = image->InsertionPoint().x();
        m_state.PRV_RetSourceImageY = image->InsertionPoint().y();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        SaveClippedImage(m_state);
        QApplication::restoreOverrideCursor();
        ShowProgressLabel(false);
    }
    // Ok is accepted with or without an image, so a removed image closes the editor as accepted.
    m_state.PRV_Cancel = false;
    hide();
    QApplication::processEvents();
    done(QDialog::Accepted);
}

// Every way of closing passes through here, so the placement, DPI and display areas are saved
// whether the editor is accepted or cancelled.
void frmBackgroundImageEditor::done(int result)
{
    // The close box and Escape count as Cancel.
    if (result != QDialog::Accepted)
        m_state.PRV_Cancel = true;
    endResizePreview();
    SaveRegistryInfo();
    QDialog::done(result);
}

void frmBackgroundImageEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Zooming waits for the first show, when the view has its real size; later shows keep the
    // user's view.
    if (!m_activated) {
        m_activated = true;
        VDPro1->ZoomExtents();
        VDPro1->setFocus();
    }
}
