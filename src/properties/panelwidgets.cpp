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
#include <type_traits>

namespace {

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

QLabel *Caption(QWidget *parent, const char *name, const QString &text, int32_t left, int32_t top)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return Place(l, left, top);
}

QPushButton *Button(QWidget *parent, const char *name, const QString &text, int32_t left,
                    int32_t top, int32_t width, int32_t height = 345)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return Place(b, left, top, width, height);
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

QRadioButton *Option(QWidget *parent, const QString &name, const QString &text, int32_t left,
                     int32_t top, int32_t width = 3600)
{
    auto *o = new WrappingButton<QRadioButton>(text, parent);
    o->setObjectName(name);
    o->setAutoExclusive(true);
    return Place(o, left, top, width, 255);
}

QCheckBox *Check(QWidget *parent, const QString &name, const QString &text, int32_t left,
                 int32_t top, int32_t width = 1800)
{
    auto *c = new WrappingButton<QCheckBox>(text, parent);
    c->setObjectName(name);
    return Place(c, left, top, width, 255);
}

QToolBar *ToolBar(QWidget *parent, const char *name, const QStringList &tips, int32_t left,
                  int32_t top)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(16, 16));
    int i = 1;
    for (const QString &tip : tips) {
        QAction *a = bar->addAction(QString::number(i++));
        a->setToolTip(tip);
    }
    bar->move(TwipsToPixels(left), TwipsToPixels(top));
    bar->adjustSize();
    return bar;
}

QLabel *Value(QWidget *parent, const char *name, int32_t left, int32_t top, int32_t width = 2400)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return Place(l, left, top, width, 255);
}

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

const QStringList RotateTips{QStringLiteral("Rotate By 1°"),
                             QStringLiteral("Rotate To The Next 15° Position"),
                             QStringLiteral("Rotate To The Next 22.5° Position"),
                             QStringLiteral("Rotate To The Next 45° Position"),
                             QStringLiteral("Rotate To The Next 90° Position"),
                             QStringLiteral("Rotate To The Next 180° Position"),
                             QStringLiteral("Change The Rotation Direction For The Controls")};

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

    auto make = [this](PanelSection s, int32_t height) {
        auto *w = new QFrame(Container);
        w->setObjectName(PanelSectionObjectName(s));
        w->setFrameShape(QFrame::Box);
        w->setAutoFillBackground(true);
        w->setGeometry(0, 0, SectionWidth + 7, height);
        w->hide();
        Sections[s] = w;
        return w;
    };

    // Scale
    QWidget *s = make(PanelSection::Scale, 90);
    lblScaleCaption[0] = Caption(s, "lblScaleCaption0", QStringLiteral("Scale:"), 135, 75);
    ctlblScale = Value(s, "ctlblScale", 765, 75, 1200);
    ctslidePropertiesScale = new QSlider(Qt::Horizontal, s);
    ctslidePropertiesScale->setObjectName(QStringLiteral("ctslidePropertiesScale"));
    ctslidePropertiesScale->setRange(0, 1000);
    Place(ctslidePropertiesScale, 135, 360, 3600, 300);
    ctcmdPropertiesSetScale =
        Button(s, "ctcmdPropertiesSetScale", QStringLiteral("Set To This Scale"), 135, 870, 1600);
    ctneditPropertiesScale = new QDoubleSpinBox(s);
    ctneditPropertiesScale->setObjectName(QStringLiteral("ctneditPropertiesScale"));
    ctneditPropertiesScale->setRange(0, 100000);
    Place(ctneditPropertiesScale, 1800, 870, 1200, 345);
    lblScaleCaption[1] = Caption(s, "lblScaleCaption1", QStringLiteral("%"), 3030, 915);

    // Position
    s = make(PanelSection::Position, 120);
    lblPositionCaption = Caption(s, "lblPositionCaption", QStringLiteral("Position:"), 135, 75);
    cttbPosition = ToolBar(s, "cttbPosition",
                           {QStringLiteral("Move Left"), QStringLiteral("Move Right"),
                            QStringLiteral("Move Up"), QStringLiteral("Move Down"),
                            QStringLiteral("Move Forward"), QStringLiteral("Move Backward")},
                           1125, 15);
    for (int i = 0; i < 6; ++i)
        cttbPosition->actions().at(i)->setIcon(PositionImage(i + 1));
    ctoptOffsetPosition[0] =
        Option(s, QStringLiteral("ctoptOffsetPosition0"),
               QStringLiteral("Arrows Use Normal Positioning Distance"), 135, 450);
    ctoptOffsetPosition[0]->setToolTip(
        QStringLiteral("The Arrow Buttons Will Use The Normal Positioning Distance Which Varies "
                       "Depending On The Current Zoom Level"));
    ctoptOffsetPosition[1] = Option(s, QStringLiteral("ctoptOffsetPosition1"), QString(), 135, 750);
    ctlblCustomDistance = Value(s, "ctlblCustomDistance", 135, 1110, 1900);
    ctcmdPropertiesSetCustomDistance = Button(s, "ctcmdPropertiesSetCustomDistance",
                                              QStringLiteral("Set Distance..."), 2100, 1050, 1500);

    // Arc bulge
    s = make(PanelSection::ArcBulge, 60);
    lblBulgeCaption[0] = Caption(s, "lblBulgeCaption0", QStringLiteral("Bulge:"), 135, 75);
    lblBulge = Value(s, "lblBulge", 765, 75, 2400);
    txtBulge = new QLineEdit(QStringLiteral("0"), s);
    txtBulge->setObjectName(QStringLiteral("txtBulge"));
    txtBulge->setMaxLength(3);
    Place(txtBulge, 135, 420, 600, 345);
    lblBulgeCaption[1] = Caption(s, "lblBulgeCaption1", QStringLiteral("%"), 780, 465);
    ctcmdPropertiesSetArcBulge =
        Button(s, "ctcmdPropertiesSetArcBulge", QStringLiteral("Set Percentage"), 1050, 420, 1500);

    // Line style
    s = make(PanelSection::LineStyle, 80);
    lblPropertiesLineStyleCaption[0] = Value(s, "lblPropertiesLineStyleCaption0", 135, 75, 1200);
    vdLineStyleSample = new engine::DrawingView(s);
    vdLineStyleSample->setObjectName(QStringLiteral("vdLineStyleSample"));
    Place(vdLineStyleSample, 1350, 60, 2250, 300);
    ctcmdPropertiesPenStyle =
        Button(s, "ctcmdPropertiesPenStyle", QStringLiteral("Change Style..."), 2250, 600, 1350);
    lblPropertiesLineStyleCaption[1] = Value(s, "lblPropertiesLineStyleCaption1", 135, 645, 2000);

    // Line width
    s = make(PanelSection::LineWidth, 37);
    lblPropertiesLineWidthCaption =
        Caption(s, "lblPropertiesLineWidthCaption", QStringLiteral("Point Size:"), 135, 135);
    ctcomboLineSize = new QComboBox(s);
    ctcomboLineSize->setObjectName(QStringLiteral("ctcomboLineSize"));
    ctcomboLineSize->setEditable(true);
    Place(ctcomboLineSize, 1350, 75, 1500, 345);

    // Rotation
    s = make(PanelSection::Rotation, 140);
    lblRotateCaption[0] = Value(s, "lblRotateCaption0", 135, 75, 1500);
    ctlblRotate = Value(s, "ctlblRotate", 300, 435, 1500);
    cttbRotate = ToolBar(s, "cttbRotate", RotateTips, 1650, 15);
    ctcmdPropertiesResetAngleToZero = Button(s, "ctcmdPropertiesResetAngleToZero",
                                             QStringLiteral("Reset To Zero"), 255, 870, 1500);
    ctcmdPropertiesSetRotation =
        Button(s, "ctcmdPropertiesSetRotation", QStringLiteral("Set New Angle"), 1860, 870, 1455);
    ctneditRotate = new QDoubleSpinBox(s);
    ctneditRotate->setObjectName(QStringLiteral("ctneditRotate"));
    ctneditRotate->setRange(-360, 360);
    Place(ctneditRotate, 3345, 870, 900, 345);
    lblRotateCaption[1] = Caption(s, "lblRotateCaption1", QStringLiteral("°"), 4260, 915);
    picPropertiesRKeyRotate = new QWidget(s);
    picPropertiesRKeyRotate->setObjectName(QStringLiteral("picPropertiesRKeyRotate"));
    // Room for the options on a second line where one line is too narrow for them.
    picPropertiesRKeyRotate->setGeometry(TwipsToPixels(135), TwipsToPixels(1260), 240, 50);
    lblRotateCaption[2] = Caption(picPropertiesRKeyRotate, "lblRotateCaption2",
                                  QStringLiteral("Keyboard \"R\" Offset Value:"), 0, 0);
    const char *steps[6] = {"1°", "15°", "22.5°", "45°", "90°", "180°"};
    for (int i = 0; i < 6; ++i) {
        ctoptRKeyRotate[i] =
            Option(picPropertiesRKeyRotate, QStringLiteral("ctoptRKeyRotate%1").arg(i),
                   QString::fromUtf8(steps[i]), 600 * i, 240, 600);
        ctoptRKeyRotate[i]->setToolTip(
            QStringLiteral("Press The 'R' Key To Rotate By %1 (Shift + R For Reverse Direction)")
                .arg(QString::fromUtf8(steps[i])));
    }

    // Fill scale
    s = make(PanelSection::FillScale, 90);
    lblFillScaleCaption[0] =
        Caption(s, "lblFillScaleCaption0", QStringLiteral("Fill Scale:"), 135, 75);
    ctlblHatchScale = Value(s, "ctlblHatchScale", 1100, 75, 1200);
    ctslideHatchScale = new QSlider(Qt::Horizontal, s);
    ctslideHatchScale->setObjectName(QStringLiteral("ctslideHatchScale"));
    ctslideHatchScale->setRange(1, 100);
    Place(ctslideHatchScale, 135, 360, 3600, 300);
    ctcmdPropertiesSetHatchScale = Button(s, "ctcmdPropertiesSetHatchScale",
                                          QStringLiteral("Set To This Scale"), 135, 870, 1600);
    ctnFillScale = new QSpinBox(s);
    ctnFillScale->setObjectName(QStringLiteral("ctnFillScale"));
    // Wide enough to take any typed number whole: "Set To This Scale" refuses one outside the
    // slider's range with its message, where a narrow range would cut "150" to "15" unseen.
    ctnFillScale->setRange(-99999, 99999);
    Place(ctnFillScale, 1800, 870, 900, 345);
    lblFillScaleCaption[1] = Caption(s, "lblFillScaleCaption1", QStringLiteral("%"), 2730, 915);

    // Filled
    s = make(PanelSection::Filled, 37);
    ctoptFilled[0] =
        Option(s, QStringLiteral("ctoptFilled0"), QStringLiteral("Transparent"), 135, 135, 1600);
    ctoptFilled[1] =
        Option(s, QStringLiteral("ctoptFilled1"), QStringLiteral("Filled"), 1900, 135, 1400);

    // Inventory
    s = make(PanelSection::DbInfo, 100);
    lblPropertiesdbInfoMainLabel =
        Caption(s, "lblPropertiesdbInfoMainLabel", QStringLiteral("Inventory:"), 135, 75);
    cttbPropertiesAdditionalInventory =
        ToolBar(s, "cttbPropertiesAdditionalInventory",
                {QStringLiteral("Add A New Additional Inventory Item"),
                 QStringLiteral("Delete All Additional Inventory Items"),
                 QStringLiteral("Set The Entire Inventory To A Specific Inventory Group"),
                 QStringLiteral("Add An Inventory Group To The Existing Inventory Items "),
                 QStringLiteral("Show Detailed Information")},
                1500, 15);
    ctcmdPropertiesdbInfo =
        Button(s, "ctcmdPropertiesdbInfo", QStringLiteral("(Select...)"), 135, 450, 1600);
    ctcmdPropertiesdbInfoEdit =
        Button(s, "ctcmdPropertiesdbInfoEdit", QStringLiteral("(Edit...)"), 1800, 450, 1200);
    lblMixedItemMessage = Value(s, "lblMixedItemMessage", 135, 900, 3600);

    // Page information: captions and values by index, in pixels.
    s = make(PanelSection::PageInfo, 205);
    const std::pair<int, const char *> pageCaptions[] = {{0, "Paper Name:"},
                                                         {4, "Paper Size:"},
                                                         {13, "Paper Orientation:"},
                                                         {6, "Printer Name:"},
                                                         {11, "Printer Paper Bin:"},
                                                         {9, "Page Count:"},
                                                         {3, "Rows:"},
                                                         {2, "Columns:"}};
    int y = 6;
    for (const auto &[index, text] : pageCaptions) {
        auto *l = new QLabel(QString::fromLatin1(text), s);
        l->setObjectName(QStringLiteral("lblPropertiesMainPageInfo%1").arg(index));
        l->move(index == 2 ? 130 : 9, index == 2 ? y - 16 : y);
        l->adjustSize();
        lblPropertiesMainPageInfo[size_t(index)] = l;
        if (index != 3)
            y += 16;
    }
    const std::pair<int, int> pageValues[] = {{1, 6}, {5, 22}, {12, 38}, {7, 54}, {10, 70}};
    for (const auto &[index, top] : pageValues) {
        auto *l = new QLabel(s);
        l->setObjectName(QStringLiteral("lblPropertiesMainPageInfo%1").arg(index));
        l->setGeometry(125, top, SectionWidth - 131, 15);
        lblPropertiesMainPageInfo[size_t(index)] = l;
    }
    for (int i = 0; i < 3; ++i) {
        lblPageCount[i] = new QLabel(s);
        lblPageCount[i]->setObjectName(QStringLiteral("lblPageCount%1").arg(i));
        lblPageCount[i]->setGeometry(i == 0 ? 60 : i == 1 ? 190 : 125, i == 2 ? 86 : 102, 50, 15);
    }
    lblPropertiesMainPageInfo[3]->move(9, 102);
    lblPropertiesMainPageInfo[2]->move(130, 102);
    lblPropertiesMainPageInfo[9]->move(9, 86);
    ctcmdPropertiesMainPageInfo = new QPushButton(QStringLiteral("Change The Paper Type..."), s);
    ctcmdPropertiesMainPageInfo->setObjectName(QStringLiteral("ctcmdPropertiesMainPageInfo"));
    ctcmdPropertiesMainPageInfo->setGeometry(9, 126, 200, 24);
    ctcmdSetPageCount = new QPushButton(QStringLiteral("Add / Remove Pages..."), s);
    ctcmdSetPageCount->setObjectName(QStringLiteral("ctcmdSetPageCount"));
    ctcmdSetPageCount->setGeometry(9, 156, 200, 24);

    // Font
    s = make(PanelSection::Font, 242);
    const char *fontCaptions[6] = {
        "Font:", "Name", "Size", "", "Horizontal Alignment", "Vertical Alignment"};
    const int fontCaptionPlace[6][2] = {{135, 75}, {135, 345},  {2850, 345},
                                        {0, 0},    {135, 1500}, {135, 2550}};
    for (int i = 0; i < 6; ++i)
        if (i != 3)
            lblPropertiesFontCaption[i] = Caption(
                s, QStringLiteral("lblPropertiesFontCaption%1").arg(i).toLatin1().constData(),
                QString::fromLatin1(fontCaptions[i]), fontCaptionPlace[i][0],
                fontCaptionPlace[i][1]);
    lblPropertiesFontCaption[3] = nullptr;
    ctcomboPropertiesFontNames = new QComboBox(s);
    ctcomboPropertiesFontNames->setObjectName(QStringLiteral("ctcomboPropertiesFontNames"));
    Place(ctcomboPropertiesFontNames, 135, 585, 2600, 345);
    ctcomboPropertiesFontSizes = new QComboBox(s);
    ctcomboPropertiesFontSizes->setObjectName(QStringLiteral("ctcomboPropertiesFontSizes"));
    Place(ctcomboPropertiesFontSizes, 2850, 585, 900, 345);
    const char *fontOptions[4] = {"Bold", "Italic", "Underline", "Strike Out"};
    for (int i = 0; i < 4; ++i) {
        ctchkPropertiesFontOptions[i] =
            Check(s, QStringLiteral("ctchkPropertiesFontOptions%1").arg(i),
                  QString::fromLatin1(fontOptions[i]), 135 + (i % 2) * 1800, 1000 + (i / 2) * 270);
        ctchkPropertiesFontOptions[i]->setTristate(true);
    }
    picPropertiesHJustify = new QWidget(s);
    picPropertiesHJustify->setObjectName(QStringLiteral("picPropertiesHJustify"));
    picPropertiesHJustify->setGeometry(TwipsToPixels(135), TwipsToPixels(1770), 240, 30);
    picPropertiesVJustify = new QWidget(s);
    picPropertiesVJustify->setObjectName(QStringLiteral("picPropertiesVJustify"));
    picPropertiesVJustify->setGeometry(TwipsToPixels(135), TwipsToPixels(2820), 240, 30);
    const char *hj[3] = {"Left", "Center", "Right"};
    const char *vj[3] = {"Top", "Center", "Bottom"};
    for (int i = 0; i < 3; ++i) {
        ctoptPropertiesHJustify[i] =
            Option(picPropertiesHJustify, QStringLiteral("ctoptPropertiesHJustify%1").arg(i),
                   QString::fromLatin1(hj[i]), 1200 * i, 60, 1150);
        ctoptPropertiesVJustify[i] =
            Option(picPropertiesVJustify, QStringLiteral("ctoptPropertiesVJustify%1").arg(i),
                   QString::fromLatin1(vj[i]), 1200 * i, 60, 1150);
    }

    // Dimension text input
    s = make(PanelSection::DimensionTextInput, 88);
    lblPropertiesTextInputCaption =
        Caption(s, "lblPropertiesTextInputCaption", QStringLiteral("Text:"), 135, 75);
    ctcmdPropertiesDimensionApplyChanges =
        Button(s, "ctcmdPropertiesDimensionApplyChanges", QStringLiteral("Apply Text Changes"),
               1800, 15, 1800, 300);
    ctcmdPropertiesDimensionApplyChanges->hide();
    txtPropertiesDimensionTextInput0 = new QPlainTextEdit(s);
    txtPropertiesDimensionTextInput0->setObjectName(
        QStringLiteral("txtPropertiesDimensionTextInput0"));
    txtPropertiesDimensionTextInput0->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Place(txtPropertiesDimensionTextInput0, 135, 360, 3600, 1700);
    txtPropertiesDimensionTextInput1 = new QLineEdit(s);
    txtPropertiesDimensionTextInput1->setObjectName(
        QStringLiteral("txtPropertiesDimensionTextInput1"));
    txtPropertiesDimensionTextInput1->setMaxLength(500);
    Place(txtPropertiesDimensionTextInput1, 135, 360, 3600, 330);
    ctoptPropertiesDimensionDisplay[0] =
        Option(s, QStringLiteral("ctoptPropertiesDimensionDisplay0"),
               QStringLiteral("Display Measurement"), 135, 780, 1900);
    ctoptPropertiesDimensionDisplay[1] =
        Option(s, QStringLiteral("ctoptPropertiesDimensionDisplay1"),
               QStringLiteral("Display Text"), 2100, 780, 1500);

    // Layer control
    s = make(PanelSection::LayerControl, 37);
    const char *layerBoxes[3] = {"Visible", "Locked", "Show Wires"};
    for (int i = 0; i < 3; ++i)
        ctchkLayerControl[i] = Check(s, QStringLiteral("ctchkLayerControl%1").arg(i),
                                     QString::fromLatin1(layerBoxes[i]), 135 + 1250 * i, 135, 1200);

    // Text opaque
    s = make(PanelSection::TextOpaque, 37);
    ctoptOpaque[0] =
        Option(s, QStringLiteral("ctoptOpaque0"), QStringLiteral("Opaque"), 135, 135, 1500);
    ctoptOpaque[1] =
        Option(s, QStringLiteral("ctoptOpaque1"), QStringLiteral("Transparent"), 1900, 135, 1600);

    // Library organizer: one of five boxes shows; the sixth stays hidden.
    s = make(PanelSection::LibraryOrganizer, 55);
    lblPropertiesLibraryOrganizer =
        Caption(s, "lblPropertiesLibraryOrganizer", QStringLiteral("Library Organizer:"), 135, 75);
    for (int i = 1; i <= 6; ++i) {
        ctComboLibraryOrganizer[i] = new QComboBox(s);
        ctComboLibraryOrganizer[i]->setObjectName(
            QStringLiteral("ctComboLibraryOrganizer%1").arg(i));
        Place(ctComboLibraryOrganizer[i], 135, 360, 3600, 345);
        ctComboLibraryOrganizer[i]->hide();
    }

    // Command button (no action of its own)
    s = make(PanelSection::CommandButton, 37);
    cmdPropertiesCommandButton =
        Button(s, "cmdPropertiesCommandButton", QStringLiteral("Change..."), 135, 90, 1500);

    // Smart Block
    s = make(PanelSection::SmartBlockInfo, 60);
    lblPropertiesBuildingBlockText[0] = new QLabel(QStringLiteral("Smart Block:"), s);
    lblPropertiesBuildingBlockText[0]->setObjectName(
        QStringLiteral("lblPropertiesBuildingBlockText0"));
    lblPropertiesBuildingBlockText[0]->move(9, 6);
    lblPropertiesBuildingBlockText[1] = new QLabel(s);
    lblPropertiesBuildingBlockText[1]->setObjectName(
        QStringLiteral("lblPropertiesBuildingBlockText1"));
    lblPropertiesBuildingBlockText[1]->setGeometry(90, 6, SectionWidth - 96, 15);
    ctcmdPropertiesBuildingBlockInfo = new QPushButton(QStringLiteral("Edit Smart Block..."), s);
    ctcmdPropertiesBuildingBlockInfo->setObjectName(
        QStringLiteral("ctcmdPropertiesBuildingBlockInfo"));
    ctcmdPropertiesBuildingBlockInfo->setGeometry(9, 28, 150, 24);

    // Scale reference
    s = make(PanelSection::ScaleReference, 37);
    ctoptScaleReference[0] = Option(s, QStringLiteral("ctoptScaleReference0"),
                                    QStringLiteral("Page Scale"), 135, 135, 1600);
    ctoptScaleReference[1] = Option(s, QStringLiteral("ctoptScaleReference1"),
                                    QStringLiteral("Floor Plan Scale"), 1900, 135, 1800);

    // Fill type
    s = make(PanelSection::FillType, 60);
    lblPropertiesFillTypeCaption =
        Caption(s, "lblPropertiesFillTypeCaption", QStringLiteral("Fill Type:"), 135, 75);
    lblPropertiesFillTypeName = Value(s, "lblPropertiesFillTypeName", 1100, 75, 2500);
    ctcmdPropertiesFillType =
        Button(s, "ctcmdPropertiesFillType", QStringLiteral("Change Fill Type..."), 135, 420, 1800);

    // Scale ratio (pixels)
    s = make(PanelSection::ScaleRatio, 150);
    const char *ratioCaptions[5] = {"Scale Ratio:", "Scale Ratio Calculator Tool:", "",
                                    "Calculated Scale Ratio:",
                                    ("(This tool will help you determine the scale ratio used on "
                                     "background images)")};
    for (int i = 0; i < 5; ++i) {
        if (i == 2 || i == 3) {
            lblPropertiesScaleRatioCaption[i] = nullptr;
            continue;
        }
        auto *l = new QLabel(QString::fromLatin1(ratioCaptions[i]), s);
        l->setObjectName(QStringLiteral("lblPropertiesScaleRatioCaption%1").arg(i));
        lblPropertiesScaleRatioCaption[i] = l;
    }
    lblPropertiesScaleRatioCaption[0]->setGeometry(9, 6, 80, 15);
    lblScaleRatio = new QLabel(s);
    lblScaleRatio->setObjectName(QStringLiteral("lblScaleRatio"));
    lblScaleRatio->setGeometry(92, 6, 100, 15);
    ctcmdPropertiesScaleRatio = new QPushButton(QStringLiteral("Change The Ratio..."), s);
    ctcmdPropertiesScaleRatio->setObjectName(QStringLiteral("ctcmdPropertiesScaleRatio"));
    ctcmdPropertiesScaleRatio->setGeometry(9, 26, 150, 24);
    lblPropertiesScaleRatioCaption[1]->setGeometry(9, 58, SectionWidth - 16, 15);
    lblPropertiesScaleRatioCaption[4]->setWordWrap(true);
    lblPropertiesScaleRatioCaption[4]->setGeometry(9, 74, SectionWidth - 16, 30);
    ctcmdPropertiesScaleRatioCalculator =
        new QPushButton(QStringLiteral("Start The Calculator Tool"), s);
    ctcmdPropertiesScaleRatioCalculator->setObjectName(
        QStringLiteral("ctcmdPropertiesScaleRatioCalculator"));
    ctcmdPropertiesScaleRatioCalculator->setGeometry(9, 106, 170, 24);
    picPropertiesScaleRatioCalculator = new QWidget(s);
    picPropertiesScaleRatioCalculator->setObjectName(
        QStringLiteral("picPropertiesScaleRatioCalculator1"));
    picPropertiesScaleRatioCalculator->setGeometry(0, 132, SectionWidth, 17);
    lblPropertiesScaleRatioCaption[3] =
        new QLabel(QStringLiteral("Calculated Scale Ratio:"), picPropertiesScaleRatioCalculator);
    lblPropertiesScaleRatioCaption[3]->setObjectName(
        QStringLiteral("lblPropertiesScaleRatioCaption3"));
    lblPropertiesScaleRatioCaption[3]->move(9, 0);
    lblPropertiesScaleRatioCalculatorText = new QLabel(picPropertiesScaleRatioCalculator);
    lblPropertiesScaleRatioCalculatorText->setObjectName(
        QStringLiteral("lblPropertiesScaleRatioCalculatorText1"));
    lblPropertiesScaleRatioCalculatorText->setGeometry(140, 0, 110, 15);

    // Wall dimension option, top to bottom: 0, 2, 1.
    s = make(PanelSection::IncludeWallDimension, 70);
    ctoptDimension[0] =
        Option(s, QStringLiteral("ctoptDimension0"), QStringLiteral("No Dimension Label"), 135, 90);
    ctoptDimension[2] = Option(s, QStringLiteral("ctoptDimension2"),
                               QStringLiteral("Only Show Dimension Label While Drawing"), 135, 390);
    ctoptDimension[1] = Option(s, QStringLiteral("ctoptDimension1"),
                               QStringLiteral("Include Dimension Label With Wall"), 135, 690);

    // Pen size (pixels)
    s = make(PanelSection::PenSize, 88);
    auto pageLabel = [&](int index, const char *text, int x, int y) {
        auto *l = new QLabel(QString::fromLatin1(text), s);
        l->setObjectName(QStringLiteral("lblPropertiesMainPageInfo%1").arg(index));
        l->move(x, y);
        l->adjustSize();
        lblPropertiesMainPageInfo[size_t(index)] = l;
    };
    pageLabel(14, "Pen Size For Power & Structured Symbols:", 9, 6);
    pageLabel(18, "Thin", 9, 30);
    pageLabel(15, "Thick", 220, 30);
    pageLabel(19, "(Zoom In To See Changes Clearly While Adjusting)", 9, 64);
    ctslideSymbolsPointSize = new QSlider(Qt::Horizontal, s);
    ctslideSymbolsPointSize->setObjectName(QStringLiteral("ctslideSymbolsPointSize"));
    ctslideSymbolsPointSize->setRange(1, 40);
    ctslideSymbolsPointSize->setGeometry(40, 28, 175, 24);

    // Colour rows
    for (int i = 0; i < 4; ++i) {
        s = make(PanelSection(int32_t(PanelSection::ColorPalette0) + i), 37);
        PanelColorRow &row = ColorRows[size_t(i)];
        row.lblPropertiesColorCaption =
            Caption(s, QStringLiteral("lblPropertiesColorCaption%1").arg(i).toLatin1().constData(),
                    QStringLiteral("Pen Color:"), 135, 150);
        row.picPropertiesColors = new QFrame(s);
        row.picPropertiesColors->setObjectName(QStringLiteral("picPropertiesColors%1").arg(i));
        row.picPropertiesColors->setFrameShape(QFrame::Box);
        row.picPropertiesColors->setAutoFillBackground(true);
        Place(row.picPropertiesColors, 1400, 135, 600, 255);
        row.ctcmdPropertiesColors =
            Button(s, QStringLiteral("ctcmdPropertiesColors%1").arg(i).toLatin1().constData(),
                   QStringLiteral("Change Color..."), 2100, 90, 1400, 345);
    }

    // Fill angle
    s = make(PanelSection::FillAngle, 100);
    lblFillAngleCaption[0] =
        Caption(s, "lblFillAngleCaption0", QStringLiteral("Fill Angle:"), 135, 75);
    ctlblHatchAngle = Value(s, "ctlblHatchAngle", 300, 435, 1200);
    cttbFillAngle = ToolBar(s, "cttbFillAngle", RotateTips, 1650, 15);
    ctcmdPropertiesSetHatchAngleToZero = Button(s, "ctcmdPropertiesSetHatchAngleToZero",
                                                QStringLiteral("Reset To Zero"), 255, 870, 1500);
    ctcmdPropertiesSetHatchAngle =
        Button(s, "ctcmdPropertiesSetHatchAngle", QStringLiteral("Set Angle"), 1860, 870, 1100);
    ctnFillAngle = new DecimalEntry(s);
    ctnFillAngle->setObjectName(QStringLiteral("ctnFillAngle"));
    ctnFillAngle->setDecimals(2);
    ctnFillAngle->setRange(-99999.99, 99999.99);
    Place(ctnFillAngle, 3000, 870, 900, 345);
    lblFillAngleCaption[1] = Caption(s, "lblFillAngleCaption1", QStringLiteral("°"), 3930, 915);

    // Label rows
    for (int i = 0; i < 3; ++i) {
        s = make(PanelSection(int32_t(PanelSection::Label0) + i), 37);
        PanelLabelRow &row = LabelRows[size_t(i)];
        row.lblPropertiesLabelCaption =
            Value(s, QStringLiteral("lblPropertiesLabelCaption%1").arg(i).toLatin1().constData(),
                  135, 135, 1400);
        row.lblPropertiesLabelText =
            Value(s, QStringLiteral("lblPropertiesLabelText%1").arg(i).toLatin1().constData(), 300,
                  435, 3600);
        row.ctcmdPropertiesLabelButton =
            Button(s, QStringLiteral("ctcmdPropertiesLabelButton%1").arg(i).toLatin1().constData(),
                   QString(), 225, 750, 930);
        row.ctcmdPropertiesLabelButton->hide();
        auto *extraTemplate = Button(
            s, QStringLiteral("ctcmdPropertiesLabelButtonExtra%1_0").arg(i).toLatin1().constData(),
            QString(), 225, 750, 390, 300);
        extraTemplate->hide();
        row.Extra.push_back(extraTemplate);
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
