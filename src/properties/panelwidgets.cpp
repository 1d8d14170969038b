// Builds the properties panel's frame and its sections with their captions and tips.
#include "properties/panelwidgets.h"

#include "plan/circuitsections.h"
#include "plan/rulersection.h"
#include "platform/engine/view.h"
#include "properties/propertiespanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace {

using P = PropertiesPanelWidgets;

constexpr int32_t SectionWidth = 260;

// Controls are laid out in twips as the sections were designed; Qt takes pixels.
template <class W> W *Place(W *w, int32_t left, int32_t top, int32_t width = 0, int32_t height = 0)
{
    w->move(TwipsToPixels(left), TwipsToPixels(top));
    if (width > 0 && height > 0)
        w->resize(TwipsToPixels(width), TwipsToPixels(height));
    else
        w->adjustSize();
    return w;
}

// A radio button or check box whose caption wraps onto further lines when it is given less width
// than one line needs, so that a long caption in a narrow panel stays whole.
class WrappingCaption
{
public:
    virtual ~WrappingCaption() = default;
    virtual int HeightForWidth(int width) const = 0;
};

template <class Button> class WrappingButton : public Button, public WrappingCaption
{
public:
    using Button::Button;
    int HeightForWidth(int width) const override
    {
        const int room = std::max(1, width - CaptionLeft());
        const QRect text = this->fontMetrics().boundingRect(QRect(0, 0, room, 100000),
                                                            Qt::TextWordWrap, this->text());
        return std::max(Button::sizeHint().height(), text.height() + 2);
    }

protected:
    bool hitButton(const QPoint &pos) const override { return this->rect().contains(pos); }
    void paintEvent(QPaintEvent *event) override
    {
        if (Button::sizeHint().width() <= this->width()) {
            Button::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(Radio ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, option);
        const QRect room(CaptionLeft(), 0, this->width() - CaptionLeft(), this->height());
        painter.drawItemText(room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                             option.palette, this->isEnabled(), caption, QPalette::WindowText);
    }

private:
    static constexpr bool Radio = std::is_base_of_v<QRadioButton, Button>;
    int CaptionLeft() const
    {
        QStyleOptionButton option;
        this->initStyleOption(&option);
        return this->style()
            ->subElementRect(Radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                             &option, this)
            .left();
    }
};

// A number entry that shows its value without trailing zeros ("45", "359.99").
class DecimalEntry : public QDoubleSpinBox
{
public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    QString textFromValue(double value) const override
    {
        QString text = locale().toString(value, 'f', decimals());
        const QString point = locale().decimalPoint();
        if (text.contains(point)) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(point))
                text.chop(point.size());
        }
        return text;
    }
};

// The pictures of the position tool bar: an arrow for each way a move goes, then two stacked
// sheets with the front one marked for bringing forward and the back one for sending back.
QIcon PositionImage(int32_t button)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0, 70, 160);
    if (button <= 4) {
        // Pointing right, turned for left, up and down.
        static const int turns[4] = {180, 0, 270, 90};
        p.translate(8, 8);
        p.rotate(turns[button - 1]);
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(-6, 0), QPointF(2, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(QPolygonF{QPointF(1, -5), QPointF(7, 0), QPointF(1, 5)});
    } else {
        const bool forward = button == 5;
        const QRectF back(1.5, 1.5, 9, 9), front(5.5, 5.5, 9, 9);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(forward ? QColor(Qt::white) : ink);
        p.drawRect(back);
        p.setBrush(forward ? ink : QColor(Qt::white));
        p.drawRect(front);
    }
    return QIcon(pixmap);
}

// What a row of the control table makes.
enum class ControlKind {
    Section, // the next section's frame: the rows after it go into it
    Box,     // a plain widget that groups the rows naming it as their host
    Label,   // a caption, or with no text a value shown later
    Button,  // a push button
    Option,  // a radio button whose caption wraps
    Check,   // a check box whose caption wraps
    Slider,  // a horizontal slider over the row's range
    Whole,   // a spin box over the row's range
    Number,  // a number entry over the row's range
    Decimal, // a number entry without trailing zeros, with the row's decimals and range
    Edit,    // a one-line entry holding the row's text, as long as the row allows
    TextBox, // a text entry of several lines, its vertical scroll bar always there
    Combo,   // a drop-down list
    ToolBar, // a tool bar: a button for each line of the row's text, which is its tip
    Sample,  // a drawing view showing a sample
    Swatch,  // a box filled with a colour
};

// How a row's place is given: in twips (sized by its content without a width and height), in
// pixels (the same), or in pixels moved only and sized when first shown.
enum class Unit { Twips, Pixels, PixelsMoved };

// Where the builder keeps a control it made: a member of the panel's widgets.
using KeepControl = void (*)(P &panel, QWidget *control);

template <class W> void Store(W *&slot, QWidget *control)
{
    slot = dynamic_cast<W *>(control);
    Q_ASSERT(slot);
}
template <auto Member> void Keep(P &panel, QWidget *control)
{
    Store(panel.*Member, control);
}
template <auto Member, std::size_t Index> void Keep(P &panel, QWidget *control)
{
    Store((panel.*Member)[Index], control);
}
template <std::size_t Row, auto Field> void KeepColor(P &panel, QWidget *control)
{
    Store(panel.ColorRows[Row].*Field, control);
}
template <std::size_t Row, auto Field> void KeepLabel(P &panel, QWidget *control)
{
    Store(panel.LabelRows[Row].*Field, control);
}
// The invisible template of a label row's quick-value buttons.
template <std::size_t Row> void KeepExtraTemplate(P &panel, QWidget *control)
{
    QPushButton *button = nullptr;
    Store(button, control);
    panel.LabelRows[Row].Extra.push_back(button);
}

// One control of the panel: what it is, where it is kept, its name, caption and place, and
// what some kinds take besides.
struct ControlRow
{
    ControlKind Kind;
    KeepControl Keeper;
    const char *Name;
    const char *Text;
    int32_t Left, Top, Width, Height;
    Unit Units = Unit::Twips;
    const char *Host = nullptr; // the name of a Box of the same section; none: the section
    const char *ToolTip = nullptr;
    double Min = 0, Max = 0;
    int32_t Limit = 0; // an entry's length, a number's decimals, a section's height
    PanelSection Section = PanelSection::Scale;
    bool IsHidden = false, IsTristate = false, IsWrapped = false, IsEditable = false;
    QIcon (*Picture)(int32_t button) = nullptr; // a tool bar's pictures, by button from 1

    // Defined before the setters that use it: clang evaluates the table's rows with only the
    // members defined so far.
    template <class T, class V> constexpr ControlRow With(T ControlRow::*field, V value) const
    {
        ControlRow r = *this;
        r.*field = value;
        return r;
    }

    constexpr ControlRow Pixels() const { return With(&ControlRow::Units, Unit::Pixels); }
    constexpr ControlRow PixelsMoved() const { return With(&ControlRow::Units, Unit::PixelsMoved); }
    constexpr ControlRow In(const char *box) const { return With(&ControlRow::Host, box); }
    constexpr ControlRow Tip(const char *tip) const { return With(&ControlRow::ToolTip, tip); }
    constexpr ControlRow Range(double min, double max) const
    {
        ControlRow r = *this;
        r.Min = min;
        r.Max = max;
        return r;
    }
    constexpr ControlRow MaxLength(int32_t n) const { return With(&ControlRow::Limit, n); }
    constexpr ControlRow Decimals(int32_t n) const { return With(&ControlRow::Limit, n); }
    constexpr ControlRow Hidden() const { return With(&ControlRow::IsHidden, true); }
    constexpr ControlRow Tristate() const { return With(&ControlRow::IsTristate, true); }
    constexpr ControlRow WordWrap() const { return With(&ControlRow::IsWrapped, true); }
    constexpr ControlRow Editable() const { return With(&ControlRow::IsEditable, true); }
    constexpr ControlRow Pictures(QIcon (*picture)(int32_t)) const
    {
        return With(&ControlRow::Picture, picture);
    }
};

using K = ControlKind;

constexpr ControlRow Section(PanelSection section, int32_t height)
{
    ControlRow r{K::Section, nullptr, "", "", 0, 0, 0, 0};
    r.Section = section;
    r.Limit = height;
    return r;
}
constexpr ControlRow Row(K kind, KeepControl keep, const char *name, const char *text, int32_t left,
                         int32_t top, int32_t width = 0, int32_t height = 0)
{
    return {kind, keep, name, text, left, top, width, height};
}
constexpr ControlRow Caption(KeepControl keep, const char *name, const char *text, int32_t left,
                             int32_t top, int32_t width = 0, int32_t height = 0)
{
    return Row(K::Label, keep, name, text, left, top, width, height);
}
// A value label: empty until the panel shows a value.
constexpr ControlRow Value(KeepControl keep, const char *name, int32_t left, int32_t top,
                           int32_t width = 2400)
{
    return Caption(keep, name, "", left, top, width, 255);
}
constexpr ControlRow Button(KeepControl keep, const char *name, const char *text, int32_t left,
                            int32_t top, int32_t width, int32_t height = 345)
{
    return Row(K::Button, keep, name, text, left, top, width, height);
}
constexpr ControlRow Option(KeepControl keep, const char *name, const char *text, int32_t left,
                            int32_t top, int32_t width = 3600)
{
    return Row(K::Option, keep, name, text, left, top, width, 255);
}
constexpr ControlRow Check(KeepControl keep, const char *name, const char *text, int32_t left,
                           int32_t top, int32_t width = 1800)
{
    return Row(K::Check, keep, name, text, left, top, width, 255);
}

constexpr const char *RotateTips = "Rotate By 1°\n"
                                   "Rotate To The Next 15° Position\n"
                                   "Rotate To The Next 22.5° Position\n"
                                   "Rotate To The Next 45° Position\n"
                                   "Rotate To The Next 90° Position\n"
                                   "Rotate To The Next 180° Position\n"
                                   "Change The Rotation Direction For The Controls";

// A control kept in a member of the panel and named after it ("ctlblScale"), or in an element of
// a member array or of a colour or label row, named after it with its index ("lblScaleCaption0").
#define MEMBER(member) Keep<&P::member>, #member
#define ELEMENT(member, index) Keep<&P::member, index>, #member #index
#define COLOR_ROW(field, row) KeepColor<row, &PanelColorRow::field>, #field #row
#define LABEL_ROW(field, row) KeepLabel<row, &PanelLabelRow::field>, #field #row

// Every section and its controls in the order they are made, which is also their tab order.
constexpr ControlRow PanelControls[] = {
    Section(PanelSection::Scale, 90),
    Caption(ELEMENT(lblScaleCaption, 0), "Scale:", 135, 75),
    Value(MEMBER(ctlblScale), 765, 75, 1200),
    Row(K::Slider, MEMBER(ctslidePropertiesScale), "", 135, 360, 3600, 300).Range(0, 1000),
    Button(MEMBER(ctcmdPropertiesSetScale), "Set To This Scale", 135, 870, 1600),
    Row(K::Number, MEMBER(ctneditPropertiesScale), "", 1800, 870, 1200, 345).Range(0, 100000),
    Caption(ELEMENT(lblScaleCaption, 1), "%", 3030, 915),

    Section(PanelSection::Position, 120),
    Caption(MEMBER(lblPositionCaption), "Position:", 135, 75),
    Row(K::ToolBar, MEMBER(cttbPosition),
        "Move Left\nMove Right\nMove Up\nMove Down\nMove Forward\nMove Backward", 1125, 15)
        .Pictures(PositionImage),
    Option(ELEMENT(ctoptOffsetPosition, 0), "Arrows Use Normal Positioning Distance", 135, 450)
        .Tip("The Arrow Buttons Will Use The Normal Positioning Distance Which Varies "
             "Depending On The Current Zoom Level"),
    Option(ELEMENT(ctoptOffsetPosition, 1), "", 135, 750),
    Value(MEMBER(ctlblCustomDistance), 135, 1110, 1900),
    Button(MEMBER(ctcmdPropertiesSetCustomDistance), "Set Distance...", 2100, 1050, 1500),

    Section(PanelSection::ArcBulge, 60),
    Caption(ELEMENT(lblBulgeCaption, 0), "Bulge:", 135, 75),
    Value(MEMBER(lblBulge), 765, 75, 2400),
    Row(K::Edit, MEMBER(txtBulge), "0", 135, 420, 600, 345).MaxLength(3),
    Caption(ELEMENT(lblBulgeCaption, 1), "%", 780, 465),
    Button(MEMBER(ctcmdPropertiesSetArcBulge), "Set Percentage", 1050, 420, 1500),

    Section(PanelSection::LineStyle, 80),
    Value(ELEMENT(lblPropertiesLineStyleCaption, 0), 135, 75, 1200),
    Row(K::Sample, MEMBER(vdLineStyleSample), "", 1350, 60, 2250, 300),
    Button(MEMBER(ctcmdPropertiesPenStyle), "Change Style...", 2250, 600, 1350),
    Value(ELEMENT(lblPropertiesLineStyleCaption, 1), 135, 645, 2000),

    Section(PanelSection::LineWidth, 37),
    Caption(MEMBER(lblPropertiesLineWidthCaption), "Point Size:", 135, 135),
    Row(K::Combo, MEMBER(ctcomboLineSize), "", 1350, 75, 1500, 345).Editable(),

    Section(PanelSection::Rotation, 140),
    Value(ELEMENT(lblRotateCaption, 0), 135, 75, 1500),
    Value(MEMBER(ctlblRotate), 300, 435, 1500),
    Row(K::ToolBar, MEMBER(cttbRotate), RotateTips, 1650, 15),
    Button(MEMBER(ctcmdPropertiesResetAngleToZero), "Reset To Zero", 255, 870, 1500),
    Button(MEMBER(ctcmdPropertiesSetRotation), "Set New Angle", 1860, 870, 1455),
    Row(K::Number, MEMBER(ctneditRotate), "", 3345, 870, 900, 345).Range(-360, 360),
    Caption(ELEMENT(lblRotateCaption, 1), "°", 4260, 915),
    // Room for the options on a second line where one line is too narrow for them.
    Row(K::Box, MEMBER(picPropertiesRKeyRotate), "", TwipsToPixels(135), TwipsToPixels(1260), 240,
        50)
        .Pixels(),
    Caption(ELEMENT(lblRotateCaption, 2), "Keyboard \"R\" Offset Value:", 0, 0)
        .In("picPropertiesRKeyRotate"),
    Option(ELEMENT(ctoptRKeyRotate, 0), "1°", 0, 240, 600)
        .In("picPropertiesRKeyRotate")
        .Tip("Press The 'R' Key To Rotate By 1° (Shift + R For Reverse Direction)"),
    Option(ELEMENT(ctoptRKeyRotate, 1), "15°", 600, 240, 600)
        .In("picPropertiesRKeyRotate")
        .Tip("Press The 'R' Key To Rotate By 15° (Shift + R For Reverse Direction)"),
    Option(ELEMENT(ctoptRKeyRotate, 2), "22.5°", 1200, 240, 600)
        .In("picPropertiesRKeyRotate")
        .Tip("Press The 'R' Key To Rotate By 22.5° (Shift + R For Reverse Direction)"),
    Option(ELEMENT(ctoptRKeyRotate, 3), "45°", 1800, 240, 600)
        .In("picPropertiesRKeyRotate")
        .Tip("Press The 'R' Key To Rotate By 45° (Shift + R For Reverse Direction)"),
    Option(ELEMENT(ctoptRKeyRotate, 4), "90°", 2400, 240, 600)
        .In("picPropertiesRKeyRotate")
        .Tip("Press The 'R' Key To Rotate By 90° (Shift + R For Reverse Direction)"),
    Option(ELEMENT(ctoptRKeyRotate, 5), "180°", 3000, 240, 600)
        .In("picPropertiesRKeyRotate")
        .Tip("Press The 'R' Key To Rotate By 180° (Shift + R For Reverse Direction)"),

    Section(PanelSection::FillScale, 90),
    Caption(ELEMENT(lblFillScaleCaption, 0), "Fill Scale:", 135, 75),
    Value(MEMBER(ctlblHatchScale), 1100, 75, 1200),
    Row(K::Slider, MEMBER(ctslideHatchScale), "", 135, 360, 3600, 300).Range(1, 100),
    Button(MEMBER(ctcmdPropertiesSetHatchScale), "Set To This Scale", 135, 870, 1600),
    // Wide enough to take any typed number whole: "Set To This Scale" refuses one outside the
    // slider's range with its message, where a narrow range would cut "150" to "15" unseen.
    Row(K::Whole, MEMBER(ctnFillScale), "", 1800, 870, 900, 345).Range(-99999, 99999),
    Caption(ELEMENT(lblFillScaleCaption, 1), "%", 2730, 915),

    Section(PanelSection::Filled, 37),
    Option(ELEMENT(ctoptFilled, 0), "Transparent", 135, 135, 1600),
    Option(ELEMENT(ctoptFilled, 1), "Filled", 1900, 135, 1400),

    Section(PanelSection::DbInfo, 100),
    Caption(MEMBER(lblPropertiesdbInfoMainLabel), "Inventory:", 135, 75),
    Row(K::ToolBar, MEMBER(cttbPropertiesAdditionalInventory),
        "Add A New Additional Inventory Item\n"
        "Delete All Additional Inventory Items\n"
        "Set The Entire Inventory To A Specific Inventory Group\n"
        "Add An Inventory Group To The Existing Inventory Items \n"
        "Show Detailed Information",
        1500, 15),
    Button(MEMBER(ctcmdPropertiesdbInfo), "(Select...)", 135, 450, 1600),
    Button(MEMBER(ctcmdPropertiesdbInfoEdit), "(Edit...)", 1800, 450, 1200),
    Value(MEMBER(lblMixedItemMessage), 135, 900, 3600),

    // Page information, in pixels: captions, then the values beside them.
    Section(PanelSection::PageInfo, 205),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 0), "Paper Name:", 9, 6).Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 4), "Paper Size:", 9, 22).Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 13), "Paper Orientation:", 9, 38).Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 6), "Printer Name:", 9, 54).Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 11), "Printer Paper Bin:", 9, 70).Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 9), "Page Count:", 9, 86).Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 3), "Rows:", 9, 102).Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 2), "Columns:", 130, 102).Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 1), "", 125, 6, SectionWidth - 131, 15).Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 5), "", 125, 22, SectionWidth - 131, 15).Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 12), "", 125, 38, SectionWidth - 131, 15).Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 7), "", 125, 54, SectionWidth - 131, 15).Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 10), "", 125, 70, SectionWidth - 131, 15).Pixels(),
    // Rows, columns, and the pages they make beside "Page Count:".
    Caption(ELEMENT(lblPageCount, 0), "", 60, 102, 50, 15).Pixels(),
    Caption(ELEMENT(lblPageCount, 1), "", 190, 102, 50, 15).Pixels(),
    Caption(ELEMENT(lblPageCount, 2), "", 125, 86, 50, 15).Pixels(),
    Button(MEMBER(ctcmdPropertiesMainPageInfo), "Change The Paper Type...", 9, 126, 200, 24)
        .Pixels(),
    Button(MEMBER(ctcmdSetPageCount), "Add / Remove Pages...", 9, 156, 200, 24).Pixels(),

    Section(PanelSection::Font, 242),
    Caption(ELEMENT(lblPropertiesFontCaption, 0), "Font:", 135, 75),
    Caption(ELEMENT(lblPropertiesFontCaption, 1), "Name", 135, 345),
    Caption(ELEMENT(lblPropertiesFontCaption, 2), "Size", 2850, 345),
    Caption(ELEMENT(lblPropertiesFontCaption, 4), "Horizontal Alignment", 135, 1500),
    Caption(ELEMENT(lblPropertiesFontCaption, 5), "Vertical Alignment", 135, 2550),
    Row(K::Combo, MEMBER(ctcomboPropertiesFontNames), "", 135, 585, 2600, 345),
    Row(K::Combo, MEMBER(ctcomboPropertiesFontSizes), "", 2850, 585, 900, 345),
    Check(ELEMENT(ctchkPropertiesFontOptions, 0), "Bold", 135, 1000).Tristate(),
    Check(ELEMENT(ctchkPropertiesFontOptions, 1), "Italic", 1935, 1000).Tristate(),
    Check(ELEMENT(ctchkPropertiesFontOptions, 2), "Underline", 135, 1270).Tristate(),
    Check(ELEMENT(ctchkPropertiesFontOptions, 3), "Strike Out", 1935, 1270).Tristate(),
    Row(K::Box, MEMBER(picPropertiesHJustify), "", TwipsToPixels(135), TwipsToPixels(1770), 240, 30)
        .Pixels(),
    Row(K::Box, MEMBER(picPropertiesVJustify), "", TwipsToPixels(135), TwipsToPixels(2820), 240, 30)
        .Pixels(),
    Option(ELEMENT(ctoptPropertiesHJustify, 0), "Left", 0, 60, 1150).In("picPropertiesHJustify"),
    Option(ELEMENT(ctoptPropertiesVJustify, 0), "Top", 0, 60, 1150).In("picPropertiesVJustify"),
    Option(ELEMENT(ctoptPropertiesHJustify, 1), "Center", 1200, 60, 1150)
        .In("picPropertiesHJustify"),
    Option(ELEMENT(ctoptPropertiesVJustify, 1), "Center", 1200, 60, 1150)
        .In("picPropertiesVJustify"),
    Option(ELEMENT(ctoptPropertiesHJustify, 2), "Right", 2400, 60, 1150)
        .In("picPropertiesHJustify"),
    Option(ELEMENT(ctoptPropertiesVJustify, 2), "Bottom", 2400, 60, 1150)
        .In("picPropertiesVJustify"),

    Section(PanelSection::DimensionTextInput, 88),
    Caption(MEMBER(lblPropertiesTextInputCaption), "Text:", 135, 75),
    Button(MEMBER(ctcmdPropertiesDimensionApplyChanges), "Apply Text Changes", 1800, 15, 1800, 300)
        .Hidden(),
    Row(K::TextBox, MEMBER(txtPropertiesDimensionTextInput0), "", 135, 360, 3600, 1700),
    Row(K::Edit, MEMBER(txtPropertiesDimensionTextInput1), "", 135, 360, 3600, 330).MaxLength(500),
    Option(ELEMENT(ctoptPropertiesDimensionDisplay, 0), "Display Measurement", 135, 780, 1900),
    Option(ELEMENT(ctoptPropertiesDimensionDisplay, 1), "Display Text", 2100, 780, 1500),

    Section(PanelSection::LayerControl, 37),
    Check(ELEMENT(ctchkLayerControl, 0), "Visible", 135, 135, 1200),
    Check(ELEMENT(ctchkLayerControl, 1), "Locked", 1385, 135, 1200),
    Check(ELEMENT(ctchkLayerControl, 2), "Show Wires", 2635, 135, 1200),

    Section(PanelSection::TextOpaque, 37),
    Option(ELEMENT(ctoptOpaque, 0), "Opaque", 135, 135, 1500),
    Option(ELEMENT(ctoptOpaque, 1), "Transparent", 1900, 135, 1600),

    // Library organizer: one of five boxes shows; the sixth stays hidden.
    Section(PanelSection::LibraryOrganizer, 55),
    Caption(MEMBER(lblPropertiesLibraryOrganizer), "Library Organizer:", 135, 75),
    Row(K::Combo, ELEMENT(ctComboLibraryOrganizer, 1), "", 135, 360, 3600, 345).Hidden(),
    Row(K::Combo, ELEMENT(ctComboLibraryOrganizer, 2), "", 135, 360, 3600, 345).Hidden(),
    Row(K::Combo, ELEMENT(ctComboLibraryOrganizer, 3), "", 135, 360, 3600, 345).Hidden(),
    Row(K::Combo, ELEMENT(ctComboLibraryOrganizer, 4), "", 135, 360, 3600, 345).Hidden(),
    Row(K::Combo, ELEMENT(ctComboLibraryOrganizer, 5), "", 135, 360, 3600, 345).Hidden(),
    Row(K::Combo, ELEMENT(ctComboLibraryOrganizer, 6), "", 135, 360, 3600, 345).Hidden(),

    // Command button (no action of its own)
    Section(PanelSection::CommandButton, 37),
    Button(MEMBER(cmdPropertiesCommandButton), "Change...", 135, 90, 1500),

    // Smart Block, in pixels.
    Section(PanelSection::SmartBlockInfo, 60),
    Caption(ELEMENT(lblPropertiesBuildingBlockText, 0), "Smart Block:", 9, 6).PixelsMoved(),
    Caption(ELEMENT(lblPropertiesBuildingBlockText, 1), "", 90, 6, SectionWidth - 96, 15).Pixels(),
    Button(MEMBER(ctcmdPropertiesBuildingBlockInfo), "Edit Smart Block...", 9, 28, 150, 24)
        .Pixels(),

    Section(PanelSection::ScaleReference, 37),
    Option(ELEMENT(ctoptScaleReference, 0), "Page Scale", 135, 135, 1600),
    Option(ELEMENT(ctoptScaleReference, 1), "Floor Plan Scale", 1900, 135, 1800),

    Section(PanelSection::FillType, 60),
    Caption(MEMBER(lblPropertiesFillTypeCaption), "Fill Type:", 135, 75),
    Value(MEMBER(lblPropertiesFillTypeName), 1100, 75, 2500),
    Button(MEMBER(ctcmdPropertiesFillType), "Change Fill Type...", 135, 420, 1800),

    // Scale ratio, in pixels.
    Section(PanelSection::ScaleRatio, 150),
    Caption(ELEMENT(lblPropertiesScaleRatioCaption, 0), "Scale Ratio:", 9, 6, 80, 15).Pixels(),
    Caption(ELEMENT(lblPropertiesScaleRatioCaption, 1), "Scale Ratio Calculator Tool:", 9, 58,
            SectionWidth - 16, 15)
        .Pixels(),
    Caption(ELEMENT(lblPropertiesScaleRatioCaption, 4),
            "(This tool will help you determine the scale ratio used on background images)", 9, 74,
            SectionWidth - 16, 30)
        .Pixels()
        .WordWrap(),
    Caption(MEMBER(lblScaleRatio), "", 92, 6, 100, 15).Pixels(),
    Button(MEMBER(ctcmdPropertiesScaleRatio), "Change The Ratio...", 9, 26, 150, 24).Pixels(),
    Button(MEMBER(ctcmdPropertiesScaleRatioCalculator), "Start The Calculator Tool", 9, 106, 170,
           24)
        .Pixels(),
    Row(K::Box, Keep<&P::picPropertiesScaleRatioCalculator>, "picPropertiesScaleRatioCalculator1",
        "", 0, 132, SectionWidth, 17)
        .Pixels(),
    Caption(ELEMENT(lblPropertiesScaleRatioCaption, 3), "Calculated Scale Ratio:", 9, 0)
        .PixelsMoved()
        .In("picPropertiesScaleRatioCalculator1"),
    Caption(Keep<&P::lblPropertiesScaleRatioCalculatorText>,
            "lblPropertiesScaleRatioCalculatorText1", "", 140, 0, 110, 15)
        .Pixels()
        .In("picPropertiesScaleRatioCalculator1"),

    // Wall dimension option, top to bottom: 0, 2, 1.
    Section(PanelSection::IncludeWallDimension, 70),
    Option(ELEMENT(ctoptDimension, 0), "No Dimension Label", 135, 90),
    Option(ELEMENT(ctoptDimension, 2), "Only Show Dimension Label While Drawing", 135, 390),
    Option(ELEMENT(ctoptDimension, 1), "Include Dimension Label With Wall", 135, 690),

    // Pen size, in pixels.
    Section(PanelSection::PenSize, 88),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 14), "Pen Size For Power & Structured Symbols:", 9,
            6)
        .Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 18), "Thin", 9, 30).Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 15), "Thick", 220, 30).Pixels(),
    Caption(ELEMENT(lblPropertiesMainPageInfo, 19),
            "(Zoom In To See Changes Clearly While Adjusting)", 9, 64)
        .Pixels(),
    Row(K::Slider, MEMBER(ctslideSymbolsPointSize), "", 40, 28, 175, 24).Pixels().Range(1, 40),

    Section(PanelSection::ColorPalette0, 37),
    Caption(COLOR_ROW(lblPropertiesColorCaption, 0), "Pen Color:", 135, 150),
    Row(K::Swatch, COLOR_ROW(picPropertiesColors, 0), "", 1400, 135, 600, 255),
    Button(COLOR_ROW(ctcmdPropertiesColors, 0), "Change Color...", 2100, 90, 1400),
    Section(PanelSection::ColorPalette1, 37),
    Caption(COLOR_ROW(lblPropertiesColorCaption, 1), "Pen Color:", 135, 150),
    Row(K::Swatch, COLOR_ROW(picPropertiesColors, 1), "", 1400, 135, 600, 255),
    Button(COLOR_ROW(ctcmdPropertiesColors, 1), "Change Color...", 2100, 90, 1400),
    Section(PanelSection::ColorPalette2, 37),
    Caption(COLOR_ROW(lblPropertiesColorCaption, 2), "Pen Color:", 135, 150),
    Row(K::Swatch, COLOR_ROW(picPropertiesColors, 2), "", 1400, 135, 600, 255),
    Button(COLOR_ROW(ctcmdPropertiesColors, 2), "Change Color...", 2100, 90, 1400),
    Section(PanelSection::ColorPalette3, 37),
    Caption(COLOR_ROW(lblPropertiesColorCaption, 3), "Pen Color:", 135, 150),
    Row(K::Swatch, COLOR_ROW(picPropertiesColors, 3), "", 1400, 135, 600, 255),
    Button(COLOR_ROW(ctcmdPropertiesColors, 3), "Change Color...", 2100, 90, 1400),

    Section(PanelSection::FillAngle, 100),
    Caption(ELEMENT(lblFillAngleCaption, 0), "Fill Angle:", 135, 75),
    Value(MEMBER(ctlblHatchAngle), 300, 435, 1200),
    Row(K::ToolBar, MEMBER(cttbFillAngle), RotateTips, 1650, 15),
    Button(MEMBER(ctcmdPropertiesSetHatchAngleToZero), "Reset To Zero", 255, 870, 1500),
    Button(MEMBER(ctcmdPropertiesSetHatchAngle), "Set Angle", 1860, 870, 1100),
    Row(K::Decimal, MEMBER(ctnFillAngle), "", 3000, 870, 900, 345)
        .Decimals(2)
        .Range(-99999.99, 99999.99),
    Caption(ELEMENT(lblFillAngleCaption, 1), "°", 3930, 915),

    // Label rows: caption, value, main button and the invisible template of its quick-value
    // buttons.
    Section(PanelSection::Label0, 37),
    Value(LABEL_ROW(lblPropertiesLabelCaption, 0), 135, 135, 1400),
    Value(LABEL_ROW(lblPropertiesLabelText, 0), 300, 435, 3600),
    Button(LABEL_ROW(ctcmdPropertiesLabelButton, 0), "", 225, 750, 930).Hidden(),
    Button(KeepExtraTemplate<0>, "ctcmdPropertiesLabelButtonExtra0_0", "", 225, 750, 390, 300)
        .Hidden(),
    Section(PanelSection::Label1, 37),
    Value(LABEL_ROW(lblPropertiesLabelCaption, 1), 135, 135, 1400),
    Value(LABEL_ROW(lblPropertiesLabelText, 1), 300, 435, 3600),
    Button(LABEL_ROW(ctcmdPropertiesLabelButton, 1), "", 225, 750, 930).Hidden(),
    Button(KeepExtraTemplate<1>, "ctcmdPropertiesLabelButtonExtra1_0", "", 225, 750, 390, 300)
        .Hidden(),
    Section(PanelSection::Label2, 37),
    Value(LABEL_ROW(lblPropertiesLabelCaption, 2), 135, 135, 1400),
    Value(LABEL_ROW(lblPropertiesLabelText, 2), 300, 435, 3600),
    Button(LABEL_ROW(ctcmdPropertiesLabelButton, 2), "", 225, 750, 930).Hidden(),
    Button(KeepExtraTemplate<2>, "ctcmdPropertiesLabelButtonExtra2_0", "", 225, 750, 390, 300)
        .Hidden(),
};

#undef MEMBER
#undef ELEMENT
#undef COLOR_ROW
#undef LABEL_ROW

// Makes the control of a row inside `parent`, named, placed and set up as the row says.
QWidget *MakeControl(const ControlRow &row, QWidget *parent)
{
    const QString text = QString::fromUtf8(row.Text);
    QWidget *control = nullptr;
    switch (row.Kind) {
    case K::Section:
        break;
    case K::Box:
        control = new QWidget(parent);
        break;
    case K::Label: {
        auto *label = new QLabel(text, parent);
        if (row.IsWrapped)
            label->setWordWrap(true);
        control = label;
        break;
    }
    case K::Button:
        control = new QPushButton(text, parent);
        break;
    case K::Option: {
        auto *option = new WrappingButton<QRadioButton>(text, parent);
        option->setAutoExclusive(true);
        control = option;
        break;
    }
    case K::Check: {
        auto *check = new WrappingButton<QCheckBox>(text, parent);
        if (row.IsTristate)
            check->setTristate(true);
        control = check;
        break;
    }
    case K::Slider: {
        auto *slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(int(row.Min), int(row.Max));
        control = slider;
        break;
    }
    case K::Whole: {
        auto *entry = new QSpinBox(parent);
        entry->setRange(int(row.Min), int(row.Max));
        control = entry;
        break;
    }
    case K::Number:
    case K::Decimal: {
        auto *entry =
            row.Kind == K::Decimal ? new DecimalEntry(parent) : new QDoubleSpinBox(parent);
        if (row.Limit > 0)
            entry->setDecimals(row.Limit);
        entry->setRange(row.Min, row.Max);
        control = entry;
        break;
    }
    case K::Edit: {
        auto *edit = new QLineEdit(text, parent);
        if (row.Limit > 0)
            edit->setMaxLength(row.Limit);
        control = edit;
        break;
    }
    case K::TextBox: {
        auto *edit = new QPlainTextEdit(parent);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        control = edit;
        break;
    }
    case K::Combo: {
        auto *combo = new QComboBox(parent);
        if (row.IsEditable)
            combo->setEditable(true);
        control = combo;
        break;
    }
    case K::ToolBar: {
        auto *bar = new QToolBar(parent);
        bar->setIconSize(QSize(16, 16));
        int i = 1;
        for (const QString &tip : text.split(QLatin1Char('\n')))
            bar->addAction(QString::number(i++))->setToolTip(tip);
        control = bar;
        break;
    }
    case K::Sample:
        control = new engine::DrawingView(parent);
        break;
    case K::Swatch: {
        auto *swatch = new QFrame(parent);
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
        control = swatch;
        break;
    }
    }
    control->setObjectName(QString::fromUtf8(row.Name));
    switch (row.Units) {
    case Unit::Twips:
        Place(control, row.Left, row.Top, row.Width, row.Height);
        break;
    case Unit::Pixels:
        if (row.Width > 0 && row.Height > 0) {
            control->setGeometry(row.Left, row.Top, row.Width, row.Height);
        } else {
            control->move(row.Left, row.Top);
            control->adjustSize();
        }
        break;
    case Unit::PixelsMoved:
        control->move(row.Left, row.Top);
        break;
    }
    // Pictures come after the bar took the size of its numbered buttons.
    if (row.Picture) {
        const QList<QAction *> actions = static_cast<QToolBar *>(control)->actions();
        for (int i = 0; i < actions.size(); ++i)
            actions.at(i)->setIcon(row.Picture(i + 1));
    }
    if (row.ToolTip)
        control->setToolTip(QString::fromUtf8(row.ToolTip));
    if (row.IsHidden)
        control->hide();
    return control;
}

} // namespace

void SetControlTag(QObject *control, const QString &tag)
{
    if (control)
        control->setProperty("Tag", tag);
}

QString ControlTag(const QObject *control)
{
    return control ? control->property("Tag").toString() : QString();
}

void SelectOption(QRadioButton *const *options, int32_t count, int32_t index)
{
    // Auto-exclusive buttons refuse to be all cleared; lift it while clearing.
    for (int32_t i = 0; i < count; ++i)
        options[i]->setAutoExclusive(false);
    for (int32_t i = 0; i < count; ++i)
        options[i]->setChecked(i == index);
    for (int32_t i = 0; i < count; ++i)
        options[i]->setAutoExclusive(true);
}

QWidget *PropertiesPanelWidgets::section(PanelSection s) const
{
    const auto it = Sections.find(s);
    return it == Sections.end() ? nullptr : it->second;
}

PropertiesPanelWidgets::PropertiesPanelWidgets(QWidget *frame) : picProperties(frame)
{
    BuildFrame(frame);
    QWidget *section = nullptr;
    std::vector<QWidget *> boxes;
    for (const ControlRow &row : PanelControls) {
        if (row.Kind == K::Section) {
            section = MakeSection(row.Section, row.Limit);
            boxes.clear();
            continue;
        }
        QWidget *parent = section;
        if (row.Host)
            for (QWidget *box : boxes)
                if (box->objectName() == QLatin1String(row.Host))
                    parent = box;
        QWidget *control = MakeControl(row, parent);
        if (row.Kind == K::Box)
            boxes.push_back(control);
        row.Keeper(*this, control);
    }

    // Sections that other layers own: the panel is their host.
    Ruler = CreateRulerSection(Container);
    Ruler->resize(SectionWidth + 7, Ruler->height());
    Sections[PanelSection::RulerOptions] = Ruler;
    CreateCircuitSections(Container);
    CircuitGeneral = CircuitSections().General;
    CircuitInfo = CircuitSections().Info;
    Sections[PanelSection::CircuitGeneral] = CircuitGeneral;
    Sections[PanelSection::CircuitInfo] = CircuitInfo;
}

// The frame's parts around the sections: the tool bar with its one button, the title, the
// container the sections stack in, and the scroll bar.
void PropertiesPanelWidgets::BuildFrame(QWidget *frame)
{
    picPropertiesToolBar = new QWidget(frame);
    picPropertiesToolBar->setObjectName(QStringLiteral("picPropertiesToolBar"));
    picPropertiesToolBar->setGeometry(0, 0, 28, 24);
    ctToolBarProperties = new QToolBar(picPropertiesToolBar);
    ctToolBarProperties->setObjectName(QStringLiteral("ctToolBarProperties"));
    ctToolBarProperties->setIconSize(QSize(16, 16));
    MainPropertiesButton = ctToolBarProperties->addAction(QStringLiteral("↑"));
    MainPropertiesButton->setObjectName(QStringLiteral("ctToolBarPropertiesButton1"));
    MainPropertiesButton->setEnabled(false);
    ctToolBarProperties->setGeometry(0, 0, 28, 24);

    picPropertiesTitle = new QWidget(frame);
    picPropertiesTitle->setObjectName(QStringLiteral("picPropertiesTitle"));
    picPropertiesTitle->setGeometry(26, 0, SectionWidth - 26, 24);
    picPropertiesTitle->setAutoFillBackground(true);
    lblPropertiesTitle = new QLabel(QStringLiteral("Properties"), picPropertiesTitle);
    lblPropertiesTitle->setObjectName(QStringLiteral("lblPropertiesTitle"));
    lblPropertiesTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = lblPropertiesTitle->font();
    titleFont.setBold(true);
    lblPropertiesTitle->setFont(titleFont);

    Container = new QWidget(frame);
    Container->setObjectName(QStringLiteral("picPropertiesGeneral22"));
    Container->setGeometry(0, 24, SectionWidth, 0);

    picvscrollProperties = new QWidget(frame);
    picvscrollProperties->setObjectName(QStringLiteral("picvscrollProperties"));
    picvscrollProperties->hide();
    vscrollProperties = new QScrollBar(Qt::Vertical, picvscrollProperties);
    vscrollProperties->setObjectName(QStringLiteral("vscrollProperties"));
    vscrollProperties->setSingleStep(10);
    vscrollProperties->setPageStep(25);
    vscrollProperties->setRange(0, 0);
}

// A section's frame in the container, hidden until a layout shows it.
QWidget *PropertiesPanelWidgets::MakeSection(PanelSection s, int32_t height)
{
    auto *w = new QFrame(Container);
    w->setObjectName(PanelSectionObjectName(s));
    w->setFrameShape(QFrame::Box);
    w->setAutoFillBackground(true);
    w->setGeometry(0, 0, SectionWidth + 7, height);
    w->hide();
    Sections[s] = w;
    return w;
}

QPushButton *PropertiesPanelWidgets::MakeExtraButton(int32_t row)
{
    PanelLabelRow &r = LabelRows[size_t(row)];
    QPushButton *templ = r.Extra.front();
    auto *b = new QPushButton(templ->parentWidget());
    b->setObjectName(
        QStringLiteral("ctcmdPropertiesLabelButtonExtra%1_%2").arg(row).arg(r.Extra.size()));
    b->setGeometry(templ->geometry());
    b->setFont(templ->font());
    r.Extra.push_back(b);
    if (ExtraButtonMade)
        ExtraButtonMade(b, row);
    return b;
}

std::vector<QWidget *> PropertiesPanelWidgets::FocusReturners() const
{
    std::vector<QWidget *> list{picProperties, picPropertiesTitle, picPropertiesToolBar,
                                vscrollProperties, Container};
    for (const auto &[id, w] : Sections)
        if (w && id != PanelSection::RulerOptions && id != PanelSection::CircuitGeneral &&
            id != PanelSection::CircuitInfo && id != PanelSection::BackgroundImage)
            list.push_back(w);
    return list;
}

void PropertiesPanelWidgets::MoveToEndOfTabOrder(std::initializer_list<QWidget *> controls)
{
    for (QWidget *w : controls) {
        if (!w)
            continue;
        if (m_lastInTabOrder && m_lastInTabOrder != w)
            QWidget::setTabOrder(m_lastInTabOrder, w);
        m_lastInTabOrder = w;
    }
}

namespace {

// A plain widget that only groups controls (the alignment panels, the R-key options).
bool IsGroup(const QWidget *w)
{
    return w->metaObject() == &QWidget::staticMetaObject;
}

// The width a control needs to show its whole caption on one line; 0 for other controls.
int CaptionWidth(const QWidget *w)
{
    if (const auto *l = qobject_cast<const QLabel *>(w))
        return l->wordWrap() || l->text().isEmpty() ? 0 : l->sizeHint().width();
    if (qobject_cast<const QToolButton *>(w))
        return 0;
    if (const auto *b = qobject_cast<const QPushButton *>(w))
        return b->text().isEmpty() ? 0 : b->fontMetrics().horizontalAdvance(b->text()) + 8;
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text().isEmpty() ? 0 : b->sizeHint().width();
    return 0;
}

// The part of a control its content takes: a label as wide as its text, others whole.
QRect Occupied(const QWidget *w)
{
    QRect r = w->geometry();
    if (const auto *l = qobject_cast<const QLabel *>(w);
        l && !l->wordWrap() && !(l->alignment() & (Qt::AlignRight | Qt::AlignHCenter)))
        r.setWidth(std::min(r.width(), std::max(1, l->sizeHint().width())));
    return r;
}

// Controls whose edges touch by a pixel or two are neighbours, not on one line.
bool SameLine(const QRect &a, const QRect &b)
{
    return a.top() + 2 < b.bottom() && b.top() + 2 < a.bottom();
}

bool SameColumn(const QRect &a, const QRect &b)
{
    return a.left() < b.right() && b.left() < a.right();
}

// The controls of a group (a row of options under a caption) in their lines, left to right;
// a control that would reach past `edge` starts a further line.
void FlowGroup(std::vector<QWidget *> controls, int edge)
{
    std::sort(controls.begin(), controls.end(), [](QWidget *a, QWidget *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    int designTop = -1, y = 0, x = 0, start = 0, bottom = -3;
    bool wrapped = false;
    for (QWidget *w : controls) {
        if (w->y() != designTop) { // the next line of the design, under what came before
            designTop = w->y();
            y = std::max(w->y(), bottom + 1);
            start = x = w->x();
            wrapped = false;
        } else if (std::max(x, w->x()) + w->width() > edge && x > start) {
            y = bottom + 1; // no room left on this line
            x = start;
            wrapped = true;
        }
        w->move(wrapped ? x : std::max(x, w->x()), y);
        x = w->geometry().right() + 5;
        bottom = std::max(bottom, w->geometry().bottom());
    }
}

} // namespace

int PanelShownWidth()
{
    const PropertiesPanelWidgets *w = CurrentPanelWidgets();
    if (!w)
        return 0;
    return w->Container->width();
}

void FitControlsToCaptions(QWidget *parent, int visibleWidth)
{
    std::vector<QWidget *> controls;
    for (QObject *child : parent->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && w->isVisibleTo(parent))
            controls.push_back(w);
    // A section may show only its top (a rotation of one caption line): only what it shows
    // counts for its height.
    std::vector<QWidget *> inside;
    int insideBottom = 0;
    for (QWidget *w : controls)
        if (w->geometry().bottom() < parent->height()) {
            inside.push_back(w);
            insideBottom = std::max(insideBottom, w->geometry().bottom());
        }
    for (QWidget *w : controls)
        if (IsGroup(w) && !w->children().isEmpty()) {
            FitControlsToCaptions(w, visibleWidth - w->x());
            const QRect inside = w->childrenRect();
            w->resize(std::max(w->width(), inside.right() + 1),
                      std::max(w->height(), inside.bottom() + 1));
        }
    // Each caption gets its width, or wraps at the panel's edge where it can.
    const int edge = visibleWidth - 3;
    for (QWidget *w : controls) {
        const int need = CaptionWidth(w);
        if (need <= w->width() && w->x() + need <= edge)
            continue;
        auto *label = qobject_cast<QLabel *>(w);
        if (auto *wrapping = dynamic_cast<WrappingCaption *>(w); wrapping && w->x() + need > edge) {
            const int width = std::max(w->width(), edge - w->x());
            w->resize(width, std::max(w->height(), wrapping->HeightForWidth(width)));
        } else if (label && w->x() + need > edge && label->text().contains(QLatin1Char(' '))) {
            label->setWordWrap(true);
            const int width = std::max(w->width(), edge - w->x());
            w->resize(width, std::max(w->height(), label->heightForWidth(width)));
        } else if (need > w->width()) {
            w->resize(need, w->height());
        }
    }
    if (IsGroup(parent)) {
        FlowGroup(controls, edge);
        return;
    }
    // A control that grew pushes the ones beside it to the right and those under it down.
    std::sort(controls.begin(), controls.end(),
              [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const QRect a = Occupied(controls[i]), b = controls[j]->geometry();
            if (SameLine(a, b) && b.left() > a.left() && b.left() <= a.right())
                controls[j]->move(a.right() + 5, b.top());
        }
    std::sort(controls.begin(), controls.end(),
              [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const QRect a = controls[i]->geometry(), b = controls[j]->geometry();
            if (SameColumn(a, b) && b.top() > a.top() && b.top() < a.bottom() - 1)
                controls[j]->move(b.left(), a.bottom() + 2);
        }
    int bottom = 0;
    for (QWidget *w : inside)
        bottom = std::max(bottom, w->geometry().bottom());
    if (bottom > insideBottom)
        parent->resize(parent->width(), parent->height() + bottom - insideBottom);
}
