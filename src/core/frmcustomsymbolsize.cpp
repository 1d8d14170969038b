// The measurement input dialog.
#include "core/frmcustomsymbolsize.h"

#include "core/colortable.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "platform/engine/block.h"
#include "platform/engine/document.h"
#include "platform/engine/figure.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

namespace {

// Marks a return value or a limit as absent; the header's defaults for the return values and for
// m_lower and m_upper hold the same number, and okClicked skips any limit equal to it.
constexpr double NoValue = -999999;

// Examples appended after a setup type's lead-in and its double quote; index 0 is the empty ending
// that MeasurementInstructions falls back to for an Ending outside 1 to 4.
const char *const Endings[] = {
    "",
    ", 27.25 Inches, 450 mm, 450 millimeters, etc..",
    ", 3.25 Inches, 150 mm, 150 millimeters, etc..",
    ", 3.25 Inches, 150 mm, 150 millimeters, etc.",
    ", 3.25 Inches, 1 cm, 10 millimeters, etc..",
};

// Builds the shared opening of most lead-ins. It stops at the number 3 without a closing quote,
// because MeasurementInstructions adds the double quote before the chosen ending.
#define KV_LEAD(what, noun)                                                                        \
    "Enter the " what ". The " noun " can be entered using any common measurement format. "        \
    "Examples: 3 Inches,  3"

// One row per setup type that Setup can lay out, found by FindMeasurementSetupType. Types 4 and 11
// have no row, so Setup shows neither instructions nor panel for them. Each row holds the type,
// caption, field label, lead-in, ending index, label and window widths in twips, and the
// InitialScaled and AppliesLimits flags.
const MeasurementSetupType SetupTypes[] = {
    {1, nullptr, nullptr,
     "Enter the dimensions for the new symbol. The dimensions can be entered using any common "
     "measurement format. Examples: 2 Feet 3 Inches, 2' 3",
     1, 1350, 7275, true, true},
    {2, "Wall Size", "Wall Size:", KV_LEAD("dimensions for the new wall size", "dimension"), 2,
     1300, 6750, false, true},
    {3, "Wall Length", "Wall Length:", KV_LEAD("dimensions for the new wall length", "dimension"),
     2, 1500, 6940, false, true},
    {5, "Rectangle Width", "Rectangle Width:",
     KV_LEAD("dimensions for the new rectangle width", "dimension"), 2, 1755, 7120, true, false},
    {6, "Rectangle Height", "Rectangle Height:",
     KV_LEAD("dimensions for the new rectangle height", "dimension"), 2, 1815, 7120, true, false},
    {7, "Box Size", "Box Size:", KV_LEAD("dimensions for the new box size", "dimension"), 2, 1110,
     6600, true, false},
    {8, "Line Length", "Line Length:", KV_LEAD("dimensions for the new line length", "dimension"),
     2, 1335, 6690, true, false},
    {9, "Circle Diameter", "Circle Diameter:",
     KV_LEAD("dimensions for the new circle diameter", "dimension"), 2, 1725, 7120, true, false},
    {10, "Snap Spacing", "Snap Spacing:",
     "Enter the size of the new snap spacing. The size can be entered using any common "
     "measurement format. Examples: 1 Inch,  1",
     4, 1725, 7590, false, false},
    {12, "Dimension Length", "Dimension Length:", KV_LEAD("new length of the dimension", "length"),
     2, 1890, 7350, true, false},
    {13, "Extension Line Lengths", "Line Length:",
     KV_LEAD("new length of the extension lines", "length"), 2, 1410, 6870, false, false},
    {14, "Extension Line #1 Length", "Line Length:",
     KV_LEAD("new length of the extension lines", "length"), 2, 1410, 6870, false, false},
    {15, "Extension Line #2 Length", "Line Length:",
     KV_LEAD("new length of the extension lines", "length"), 2, 1410, 6870, false, false},
    {16, "Graphic Object Width", "New Width:",
     "Enter the dimensions for the new graphic object width. The height will automatically be "
     "adjusted to maintain the aspect ratio. The dimension can be entered using any common "
     "measurement format. Examples: 3 Inches,  3",
     3, 1500, 7120, true, true},
    {17, "Graphic Object Height", "New Height:",
     "Enter the dimensions for the new graphic object height. The width will automatically be "
     "adjusted to maintain the aspect ratio. The dimension can be entered using any common "
     "measurement format. Examples: 3 Inches,  3",
     3, 1500, 7120, true, false},
    {18, "Ruler Width", "New Width:", KV_LEAD("dimensions for the new ruler width", "dimension"), 3,
     1500, 7120, true, false},
    {19, "Ruler Height", "New Height:", KV_LEAD("dimensions for the new ruler height", "dimension"),
     3, 1500, 7120, true, false},
    {20, "Scale Ratio Calculator - Reference Distance", "Distance:",
     KV_LEAD("dimensions for the reference distance", "dimension"), 2, 1500, 6940, false, true},
    {21, "Custom Distance", "Distance:", KV_LEAD("dimensions for the custom distance", "distance"),
     2, 1500, 6940, false, true},
    {22, "Image Width", "New Width:",
     "Enter the dimensions for the new width. The height will automatically be adjusted to "
     "maintain the aspect ratio. The dimension can be entered using any common measurement "
     "format. Examples: 3 Inches,  3",
     3, 1500, 7120, true, true},
    {23, "Image Height", "New Height:",
     "Enter the dimensions for the new height. The width will automatically be adjusted to "
     "maintain the aspect ratio. The dimension can be entered using any common measurement "
     "format. Examples: 3 Inches,  3",
     3, 1500, 7120, true, true},
};
#undef KV_LEAD

// Converts twips to whole pixels with the horizontal twips-per-pixel, also for vertical values,
// falling back to 15 when the global is not positive. Example: 1350 twips at 15 per pixel gives 90
// pixels; lround rounds a half away from zero.
int px(double twips)
{
    const int perPixel = Globals().TwipsPerPixelX > 0 ? Globals().TwipsPerPixelX : 15;
    return int(std::lround(twips / perPixel));
}

// Sets a widget's geometry from twips, keeping the width and height at least one pixel so that a
// tiny size still leaves the widget a real rectangle.
void place(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(px(left), px(top), std::max(1, px(width)), std::max(1, px(height)));
}

} // namespace

// Linear search of SetupTypes by type number; returns a pointer into the static table, valid for
// the whole program, or nullptr when no row matches.
const MeasurementSetupType *FindMeasurementSetupType(int32_t type)
{
    for (const MeasurementSetupType &t : SetupTypes)
        if (t.Type == type)
            return &t;
    return nullptr;
}

// Builds lead-in, then a double quote, then the ending. Example: type 2 has Ending 2, so its text
// ends "Examples: 3 Inches,  3" followed by the quote and ", 27.25 Inches, 450 mm, 450
// millimeters, etc..".
QString MeasurementInstructions(const MeasurementSetupType &type)
{
    const int ending = type.Ending >= 1 && type.Ending <= 4 ? type.Ending : 0;
    return QString::fromLatin1(type.LeadIn) + QLatin1Char('"') +
           QString::fromLatin1(Endings[ending]);
}

// Ignores all three categories; Setup calls it only when setup_type is 0.
int32_t GetSetupTypeFromCategories(int32_t, int32_t, int32_t)
{
    return 1;
}

// Blank or whitespace-only text returns 0 without calling the converter. Otherwise the text is
// first split into separate measurements, then converted. The cast through float rounds the result
// to single precision before it is widened back.
double MeasurementTextToInches(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    const double inches = CONVERTTEXTSTRINGVALUETOINCHES(SEPARATEMEASUREMENTSINTEXTSTRING(text), 0);
    return double(float(inches));
}

// Builds the kept layer names trimmed and upper-cased, so " 1, a " keeps "1" and "A"; empty pieces
// from doubled commas are dropped.
int32_t RemoveItemsInBlockByLayer(engine::Block &block, const QString &goodLayers)
{
    QStringList keep;
    for (const QString &name : goodLayers.split(QLatin1Char(',')))
        if (!name.trimmed().isEmpty())
            keep << name.trimmed().toUpper();
    if (keep.isEmpty())
        return 0;
    int32_t removed = 0;
    engine::FigureList &figures = block.Figures();
    // Walks from the last figure to the first so that a removal never shifts a figure that is
    // still to be visited. Null entries are skipped, and a figure counts as removed only when
    // RemoveAt reports success.
    for (int i = figures.count() - 1; i >= 0; --i) {
        engine::Figure *f = figures.item(i);
        if (f && !keep.contains(f->LayerName().trimmed().toUpper()) && figures.RemoveAt(i))
            ++removed;
    }
    return removed;
}

// Function-local static hook handed out by reference, so the program assigns it once and every
// dialog reads the same function; callers test it for emptiness before calling it.
std::function<LengthTextSettings()> &ProjectLengthSettingsSlot()
{
    static std::function<LengthTextSettings()> hook;
    return hook;
}

// Same pattern as ProjectLengthSettingsSlot; loadSample treats an empty hook, or a hook that
// yields nullptr, as "no sample".
std::function<const engine::Document *()> &SubLibraryPanelDocumentSlot()
{
    static std::function<const engine::Document *()> hook;
    return hook;
}

// Creates every widget once. Setup decides which of them are shown and where, so the constructor
// leaves positions unset.
frmCustomSymbolSize::frmCustomSymbolSize(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCustomSymbolSize"));
    setWindowTitle(QStringLiteral("Custom Symbol Size"));
    setModal(true);
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSizeF(9.75);
    setFont(font);
    const QColor back = ColorTableColor(0);

    lblInstructions = new QLabel(this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblInstructions->setWordWrap(true);
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette pal = Picture1->palette();
    pal.setColor(QPalette::Window, back);
    Picture1->setPalette(pal);
    // Label1 0 to 2 are the bold, right-aligned field captions; 3 to 8 are the minimum and maximum
    // lines that only setup type 1 uses, two per input box.
    for (int i = 0; i < 9; ++i) {
        Label1[i] = new QLabel(Picture1);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        if (i < 3) {
            QFont bold = font;
            bold.setBold(true);
            Label1[i]->setFont(bold);
            Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    for (int i = 0; i < 3; ++i) {
        Text1[i] = new QLineEdit(Picture1);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        // Every input box goes through eventFilter, which selects all text on focus, reformats
        // boxes 0 and 1 on leaving, and turns Enter into "next box or OK".
        Text1[i]->installEventFilter(this);
    }
    // Box 2 holds only the description of setup type 10.
    Text1[2]->setMaxLength(25);
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(Picture1);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // Records the chosen scale option at once; okClicked reads the radio buttons again anyway
        // before accepting.
        connect(Option1[i], &QRadioButton::clicked, this,
                [this, i] { PRV_ReturnOptionBoxIndex = i; });
        ctoptScaleReference[i] = new QRadioButton(Picture1);
        ctoptScaleReference[i]->setObjectName(QStringLiteral("ctoptScaleReference_%1").arg(i));
    }
    Option1[0]->setText(QStringLiteral("In Real Page Measurements"));
    Option1[1]->setText(QStringLiteral("In Scale Measurements (1:24, 1:48, etc..)"));
    ctoptScaleReference[0]->setText(QStringLiteral("Page Scale"));
    ctoptScaleReference[1]->setText(QStringLiteral("Floor Plan Scale"));

    picSampleDiagram = new QFrame(this);
    picSampleDiagram->setObjectName(QStringLiteral("picSampleDiagram"));
    VDPro1 = new engine::DrawingView(picSampleDiagram);
    VDPro1->setObjectName(QStringLiteral("VDPro1"));
    lblSample = new QLabel(QStringLiteral("------ Sample ------"), this);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setAlignment(Qt::AlignHCenter);

    Command1[0] = new QPushButton(QStringLiteral("OK"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    Command1[0]->setObjectName(QStringLiteral("Command1_0"));
    Command1[1]->setObjectName(QStringLiteral("Command1_1"));
    // With no auto-default button, Enter in a box reaches eventFilter instead of pressing a
    // button, so a value is reformatted and range-checked the same way whether Enter or OK is
    // used.
    Command1[0]->setAutoDefault(false);
    Command1[1]->setAutoDefault(false);
    connect(Command1[0], &QPushButton::clicked, this, &frmCustomSymbolSize::okClicked);
    connect(Command1[1], &QPushButton::clicked, this, &frmCustomSymbolSize::reject);

    // Hides everything except the drawing view and its direct children, so Setup only has to show
    // what the chosen type needs.
    for (QWidget *w : findChildren<QWidget *>())
        if (w != VDPro1 && w->parent() != VDPro1)
            w->hide();
    // The project's length settings are read once here; a change to them after construction does
    // not reach an open dialog.
    if (ProjectLengthSettingsSlot())
        m_settings = ProjectLengthSettingsSlot()();
}

frmCustomSymbolSize::~frmCustomSymbolSize() = default;

// Formats inches as text in the project's format, optionally divided by the scale factor, with the
// library formatter passed in as a callback.
QString frmCustomSymbolSize::formatted(double inches, bool divideByScale) const
{
    return FormatLengthText(inches, divideByScale, m_settings,
                            [](int32_t s, int32_t f, int32_t m, double v, int32_t p, int32_t r) {
                                return GETFORMATEDTEXTFROMINCHES(s, f, m, v, p, r);
                            });
}

// initial_value3 is accepted and ignored. Setup must run before the dialog is shown, because only
// Setup shows any input box or button.
void frmCustomSymbolSize::Setup(int32_t setup_type, int32_t main_cat, int32_t sub_cat,
                                int32_t item_type, bool scale_reference, double initial_value1,
                                double initial_value2, double, double min_value1, double max_value1,
                                double min_value2, double max_value2, const QString &value1_label,
                                const QString &value2_label, int32_t sublib_index,
                                const QString &form_caption)
{
    m_setupType = setup_type;
    m_scaled = scale_reference;
    // A setup_type of 0 is replaced by the category lookup, which always gives type 1.
    m_type =
        setup_type == 0 ? GetSetupTypeFromCategories(main_cat, sub_cat, item_type) : setup_type;
    // Resets both return values and all three limit pairs, so a second Setup call starts from "no
    // value, no limit".
    PRV_ReturnValue0 = PRV_ReturnValue1 = NoValue;
    for (int i = 0; i < 3; ++i)
        m_lower[i] = m_upper[i] = NoValue;

    const MeasurementSetupType *type = FindMeasurementSetupType(m_type);
    // 4000 twips is used only when the type has no table row; then the instructions and the panel
    // stay hidden and only the buttons are laid out.
    double windowWidth = 4000, panelHeight = 0;
    if (type) {
        setWindowTitle(type->Caption ? QString::fromLatin1(type->Caption) : form_caption);
        windowWidth = type->WindowWidth;
        lblInstructions->setText(MeasurementInstructions(*type));
        PRV_ReturnValue0 = initial_value1;
        // Only type 1 has a second input box, so only it returns a second initial value.
        if (m_type == 1)
            PRV_ReturnValue1 = initial_value2;
        if (type->AppliesLimits) {
            const double factor = m_settings.ScaleFactor;
            // Types 16, 22 and 23 read a limit of 0 or less as "no limit". Type 16 also converts a
            // scaled limit into page measure. Example: a scaled maximum of 48 with factor 48
            // becomes 1.
            const bool ownRule = m_type == 16 || m_type == 22 || m_type == 23;
            auto limit = [&](double v) {
                if (ownRule && v <= 0)
                    return NoValue;
                // A factor of 0 means no scaling.
                if (m_type == 16 && m_scaled && factor != 0)
                    return v / factor;
                return v;
            };
            m_lower[0] = limit(min_value1);
            m_upper[0] = limit(max_value1);
            // Type 1's second limits are taken as given, without the scale conversion.
            if (m_type == 1) {
                m_lower[1] = min_value2;
                m_upper[1] = max_value2;
            }
        }
    }

    // An initial value of NoValue leaves its box empty. Otherwise the value is shown divided by
    // the scale factor only when both the type row and the caller ask for scaling.
    auto initialText = [&](double value) {
        if (value == NoValue)
            return QString();
        return formatted(value, type && type->InitialScaled && m_scaled);
    };

    // Every table type except 1 gets one labelled box, with the input box 60 twips to the right of
    // its label.
    if (type && m_type != 1) {
        Label1[0]->setText(QString::fromLatin1(type->Label));
        place(Label1[0], 0, 390, type->LabelWidth, 300);
        place(Text1[0], type->LabelWidth + 60, 345, 2400, 330);
        Label1[0]->show();
        Text1[0]->show();
        Text1[0]->setText(initialText(initial_value1));
        panelHeight = 1080;
        // Type 10 adds the two measurement options and the description box below them. An
        // initial_value2 of 1 selects scale measurements; any other value selects real page
        // measurements.
        if (m_type == 10) {
            const double optionsTop = 345 + 330 + 150;
            place(Option1[0], 495, optionsTop, 2400, 285);
            place(Option1[1], 495 + 2400 + 150, optionsTop, 3300, 285);
            const int chosen = initial_value2 == 1 ? 1 : 0;
            Option1[chosen]->setChecked(true);
            PRV_ReturnOptionBoxIndex = chosen;
            Label1[2]->setText(QStringLiteral("Description:"));
            place(Label1[2], 0, optionsTop + 285 + 495, type->LabelWidth, 300);
            place(Text1[2], type->LabelWidth + 60, optionsTop + 285 + 450, 3600, 330);
            Text1[2]->setText(value2_label);
            PRV_ReturnText = value2_label;
            for (QWidget *w :
                 {static_cast<QWidget *>(Option1[0]), static_cast<QWidget *>(Option1[1]),
                  static_cast<QWidget *>(Label1[2]), static_cast<QWidget *>(Text1[2])})
                w->show();
            panelHeight = 2235;
        } else if (m_type == 21) {
            // Places the scale reference options to the right of the input box. Example: label
            // width 1500 gives 1500 + 60 + 2400 + 300 = 4260 twips.
            const double left = type->LabelWidth + 60 + 2400 + 300;
            place(ctoptScaleReference[0], left, 375, 1300, 285);
            place(ctoptScaleReference[1], left + 1300 + 150, 375, 1700, 285);
            ctoptScaleReference[initial_value2 == 1 ? 1 : 0]->setChecked(true);
            ctoptScaleReference[0]->show();
            ctoptScaleReference[1]->show();
            panelHeight = 1350;
        } else if (m_type == 20) {
            Command1[0]->setText(QStringLiteral("Start"));
        }
    } else if (type) {
        // Type 1 shows a sample drawing only when a positive library index loads a block with
        // layer-1 figures; this widens the window to make room for the sample.
        m_hasSample = sublib_index > 0 && loadSample(sublib_index);
        if (m_hasSample) {
            windowWidth = 9480;
            place(picSampleDiagram, 6135, 600, 2145, 2145);
            VDPro1->setGeometry(0, 0, picSampleDiagram->width(), picSampleDiagram->height());
            place(lblSample, 6135, 250, 2145, 300);
            picSampleDiagram->show();
            lblSample->show();
            VDPro1->ZoomExtents();
            // After zooming to the drawing's extents, the zoom scale of 0.85 leaves a margin
            // around it.
            VDPro1->ZoomScale(0.85);
            VDPro1->Redraw();
        }
        const QString labels[2] = {value1_label, value2_label};
        const double initial[2] = {initial_value1, initial_value2};
        double top = 540;
        // Lays out two stacked groups. Example: the first group starts at 540, so its label sits
        // at 540 + 570 + 45 + 90 = 1245 and the next group starts at 1245 - 45 + 330 + 300 = 1830.
        // The second label then sits at 2535, inside the 3090-twip panel.
        for (int box = 0; box < 2; ++box) {
            const double textLeft = 1350 + 60;
            QLabel *minLine = Label1[3 + box * 2], *maxLine = Label1[4 + box * 2];
            minLine->setText(QStringLiteral("Minimum ") + labels[box] + QStringLiteral(" = ") +
                             formatted(m_lower[box], false));
            maxLine->setText(QStringLiteral("Maximum ") + labels[box] + QStringLiteral(" = ") +
                             formatted(m_upper[box], false));
            place(minLine, textLeft, top, 4200, 285);
            place(maxLine, textLeft, top + 285 + 45, 4200, 285);
            const double labelTop = top + 2 * 285 + 45 + 90;
            Label1[box]->setText(labels[box] + QStringLiteral(":"));
            place(Label1[box], 0, labelTop, 1350, 300);
            place(Text1[box], textLeft, labelTop - 45, 2400, 330);
            Text1[box]->setText(initialText(initial[box]));
            for (QWidget *w :
                 {static_cast<QWidget *>(minLine), static_cast<QWidget *>(maxLine),
                  static_cast<QWidget *>(Label1[box]), static_cast<QWidget *>(Text1[box])})
                w->show();
            top = labelTop - 45 + 330 + 300;
        }
        panelHeight = 3090;
    }

    const double innerWidth = windowWidth;
    // The shared frame: instructions at the top, the panel 90 twips below them, and the buttons
    // 450 twips below the panel, centred across the window width.
    place(lblInstructions, 300, 360, innerWidth - 600, 700);
    lblInstructions->setVisible(type != nullptr);
    const double panelTop = 360 + 700 + 90;
    place(Picture1, 300, panelTop, (m_hasSample ? 5700 : innerWidth - 600), panelHeight);
    Picture1->setVisible(type != nullptr);
    const double buttonTop = panelTop + panelHeight + 450;
    const double buttonWidth = 1215, gap = 375;
    const double buttonsLeft = (innerWidth - (2 * buttonWidth + gap)) / 2;
    place(Command1[0], buttonsLeft, buttonTop, buttonWidth, 375);
    place(Command1[1], buttonsLeft + buttonWidth + gap, buttonTop, buttonWidth, 375);
    Command1[0]->show();
    Command1[1]->show();
    // The height is the button top plus 810 twips. Example: one box (panel 1080) puts the buttons
    // at 1150 + 1080 + 450 = 2680, so the dialog is 3490 twips, which is 233 pixels at 15 twips
    // per pixel.
    setFixedSize(px(innerWidth), px(buttonTop + 375 + 810 - 375));
    setTabOrder(Text1[0], Text1[1]);
}

bool frmCustomSymbolSize::loadSample(int32_t sublibIndex)
{
    const engine::Document *source =
        SubLibraryPanelDocumentSlot() ? SubLibraryPanelDocumentSlot()() : nullptr;
    if (!source)
        return false;
    // Sample blocks are looked up one place past the given library index.
    const engine::Block *block = source->Blocks().item(sublibIndex + 1);
    if (!block)
        return false;
    // The sample works on a copy: the library's own block stays as it is.
    engine::Document &own = VDPro1->document();
    // Clears the view's own document before copying, so a sample from an earlier Setup never mixes
    // with the new one.
    own.New();
    ViewPalette palette(*VDPro1);
    SetViewerBackColorFromPalette(palette, 255);
    engine::Block *copy = own.CopyBlockFrom(*source, block->name());
    if (!copy)
        return false;
    // Keeps only the figures on layer "1". A block left with no figures counts as having no
    // sample.
    RemoveItemsInBlockByLayer(*copy, QStringLiteral("1"));
    if (copy->Figures().count() == 0)
        return false;
    own.AddBlockReference(copy->name(), QPointF(0, 0));
    // The reference just added leaves the document unmodified, so the sample is not treated as an
    // edit.
    own.setModified(false);
    return true;
}

bool frmCustomSymbolSize::eventFilter(QObject *watched, QEvent *event)
{
    for (int box = 0; box < 3; ++box) {
        if (watched != Text1[box])
            continue;
        // Selecting on focus is queued so that it runs after this focus event has been handled,
        // rather than inside it.
        if (event->type() == QEvent::FocusIn) {
            QLineEdit *edit = Text1[box];
            QMetaObject::invokeMethod(
                edit, [edit] { edit->selectAll(); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusOut && box < 2) {
            // The typed text is shown as the length it reads as (0 for text that is none).
            Text1[box]->setText(formatted(MeasurementTextToInches(Text1[box]->text()), false));
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Enter moves to the next box only while that box is shown; otherwise it submits. Box
            // 0 of type 10 therefore submits directly, because its description lives in box 2
            // while box 1 stays hidden.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (box < 2 && !Text1[box + 1]->isHidden()) {
                    Text1[box + 1]->setFocus();
                } else {
                    Command1[0]->setFocus();
                    // Pending events run before okClicked, so focus leaving the box can first
                    // reformat its text the way a click on OK would.
                    QApplication::processEvents();
                    okClicked();
                }
                // Enter is consumed so that the line edit and the dialog never act on it again.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCustomSymbolSize::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a shown first box takes focus; for a type without a table row it stays hidden.
    if (!Text1[0]->isHidden())
        Text1[0]->setFocus();
}

void frmCustomSymbolSize::okClicked()
{
    // Type 10 needs a nonzero measurement, so an unreadable or empty text is refused. It also
    // needs a description. Its value is returned without the scale factor.
    if (m_type == 10) {
        const double value = MeasurementTextToInches(Text1[0]->text());
        if (value == 0) {
            ShowMessage(QStringLiteral("Please enter a valid measurement."), MsgFlags::Information,
                        QStringLiteral(" Measurement Value "));
            Text1[0]->setFocus();
            return;
        }
        if (Text1[2]->text().trimmed().isEmpty()) {
            ShowMessage(QStringLiteral("Please enter a valid measurement description."),
                        MsgFlags::Information, QStringLiteral(" Measurement Description "));
            Text1[2]->setFocus();
            return;
        }
        PRV_ReturnValue0 = value;
        PRV_ReturnOptionBoxIndex = Option1[1]->isChecked() ? 1 : 0;
        PRV_ReturnText = Text1[2]->text().trimmed();
        closeWindow();
        accept();
        return;
    }
    // The factor is 1 unless the caller asked for scaling and the project has a nonzero factor.
    const double factor = m_scaled && m_settings.ScaleFactor != 0 ? m_settings.ScaleFactor : 1;
    for (int box = 0; box < 3; ++box) {
        // A hidden box reads as 0. The limits are compared with the typed value before the factor
        // is applied. Example: with factor 48, typing 2 inches passes a maximum of 3 and returns
        // 96.
        const double value =
            Text1[box]->isHidden() ? 0 : MeasurementTextToInches(Text1[box]->text());
        if (m_lower[box] != NoValue && value < m_lower[box]) {
            ShowMessage(QStringLiteral("The minimum value allowed is ") +
                            formatted(m_lower[box], false) + QStringLiteral("."),
                        MsgFlags::Information, QStringLiteral("Incorrect size"));
            Text1[box]->setFocus();
            return;
        }
        if (m_upper[box] != NoValue && value > m_upper[box]) {
            ShowMessage(QStringLiteral("The maximum value allowed is ") +
                            formatted(m_upper[box], false) + QStringLiteral("."),
                        MsgFlags::Information, QStringLiteral("Incorrect size"));
            Text1[box]->setFocus();
            return;
        }
        if (box == 0)
            PRV_ReturnValue0 = value * factor;
        else if (box == 1)
            PRV_ReturnValue1 = value * factor;
    }
    // Ruler types also hand back the text exactly as typed.
    if (m_type == 18 || m_type == 19)
        PRV_ReturnText = Text1[0]->text().trimmed();
    // For type 21 the second return value is the scale reference choice: 1 for floor plan scale, 0
    // for page scale.
    if (m_type == 21)
        PRV_ReturnValue1 = ctoptScaleReference[1]->isChecked() ? 1 : 0;
    closeWindow();
    accept();
}

void frmCustomSymbolSize::reject()
{
    // The cancel flag is set before the window goes, so a caller woken by the hide already sees
    // it.
    PRV_Canceled = true;
    closeWindow();
    QDialog::reject();
}

void frmCustomSymbolSize::closeWindow()
{
    // The repaint and the event processing make the window vanish from the screen before control
    // returns to the caller.
    hide();
    repaint();
    QApplication::processEvents();
}
