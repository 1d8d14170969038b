// What the panel shows for a gathered selection and what its entries take, on a panel made
// offscreen and driven with keys and the mouse: the line style of lines, values after an edit,
// the fill-angle and fill-scale entries' ranges, a held angle button's one undo step and a text
// box's font.
#include "canvas/figurerecords.h"
#include "core/fonthelpers.h"
#include "core/listhelpers.h"
#include "editfixture.h"
#include "platform/engine/view.h"
#include "properties/drawingtoolproperties.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"
#include "properties/sectionsetters.h"
#include "properties/selectionproperties.h"
#include "support/messageanswerer.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

using namespace edittest;

namespace {

// Builds a real panel inside a 600 by 900 widget and shows it offscreen, so that typed keys and
// mouse clicks reach its controls.
class PanelValues : public EditTest
{
public:
    void SetUp() override
    {
        EditTest::SetUp();
        frame = std::make_unique<QWidget>();
        frame->resize(600, 900);
        panel = CreatePropertiesPanel(frame.get());
        frame->show();
        // Cleared after creation, so whatever building the panel recorded is not seen by the
        // tests.
        PropertiesPanelRecord().clear();
    }
    void TearDown() override
    {
        // The frame, and the panel inside it, are destroyed before the base fixture tears down its
        // state.
        frame.reset();
        EditTest::TearDown();
    }
    // As a click on the canvas ends: the selection gathered and the panel set up for it.
    void Show(std::initializer_list<engine::Figure *> figures)
    {
        // Follows the order of a canvas click: select, gather the selection's properties, then
        // build the panel from a setup code computed for the working selection.
        select(figures);
        GatherSelectionProperties(WorkingSelectionName);
        SetupPropertiesWindow(SelectionToSetupCode(0, 0, 0, 0, WorkingSelectionName),
                              WorkingSelectionName, false);
    }
    engine::LineFigure *Line(int penStyle = 0, double penWidth = 1.0 / 72)
    {
        // The default width of 1/72 inch is one point, which the size combo shows as "1"; pen
        // style 102 is named Dashed and 103 Hidden.
        auto *l = Add<engine::LineFigure>(3, QStringLiteral("1,0,-1,0,1,1,1,0,0,0,0,0,Line"));
        l->setEndPoint({10, 10});
        l->setPenStyle(penStyle);
        l->setPenWidth(penWidth);
        return l;
    }

    testsupport::ScopedOverride<QString> record{PropertiesPanelRecord()};
    testsupport::ScopedOverride<SelectionState> selection{CurrentSelection()};
    std::unique_ptr<QWidget> frame;
    PropertiesPanelWidgets *panel = nullptr;
};

QToolButton *BarButton(QToolBar *bar, int index)
{
    // Returns the tool button the bar made for the action at index, or null if that widget is no
    // QToolButton.
    return qobject_cast<QToolButton *>(bar->widgetForAction(bar->actions().at(index)));
}

} // namespace

TEST_F(PanelValues, LinesAndShapesOfferTheirStyle)
{
    struct Case
    {
        const char *what;
        // Each case builds its figures through the fixture; the working selection is then emptied
        // and refilled with exactly those figures.
        std::function<std::vector<engine::Figure *>(PanelValues &)> make;
        const char *name;
        bool enabled;
    };
    const Case cases[] = {
        {"one dashed line",
         [](PanelValues &t) { return std::vector<engine::Figure *>{t.Line(102)}; }, "Name: Dashed",
         true},
        {"two solid lines",
         [](PanelValues &t) {
             return std::vector<engine::Figure *>{t.Line(), t.Line()};
         },
         "Name: Solid", true},
        {"a hidden-line rectangle",
         [](PanelValues &t) {
             auto *r = t.Rect();
             r->setPenStyle(103);
             return std::vector<engine::Figure *>{r};
         },
         "Name: Hidden", true},
        {"a filled rectangle",
         [](PanelValues &t) {
             auto *r = t.Rect();
             r->setFillMode(engine::FillModes::Pattern);
             return std::vector<engine::Figure *>{r};
         },
         "Name: Solid", false},
    };
    for (const Case &c : cases) {
        const std::vector<engine::Figure *> figures = c.make(*this);
        working().RemoveAll();
        for (engine::Figure *f : figures)
            working().AddItem(f);
        GatherSelectionProperties(WorkingSelectionName);
        SetupPropertiesWindow(SelectionToSetupCode(0, 0, 0, 0, WorkingSelectionName),
                              WorkingSelectionName, false);
        // A filled rectangle keeps the Solid name, but its pen style control and caption are
        // disabled.
        EXPECT_EQ(panel->lblPropertiesLineStyleCaption[1]->text().toStdString(), c.name) << c.what;
        EXPECT_EQ(panel->ctcmdPropertiesPenStyle->isEnabled(), c.enabled) << c.what;
        EXPECT_EQ(panel->lblPropertiesLineStyleCaption[1]->isEnabled(), c.enabled) << c.what;
    }
}

TEST_F(PanelValues, AnEditLeavesNoStaleValueForTheNextEqualSelection)
{
    engine::LineFigure *a = Line(), *b = Line();
    Show({a});
    QComboBox *size = panel->ctcomboLineSize;
    EXPECT_EQ(size->currentText(), QStringLiteral("1"));
    // Line A becomes 12 points, typed into the panel.
    size->setFocus();
    size->lineEdit()->selectAll();
    // Typing 12 and pressing Return sets the pen width to 12/72 inch.
    QTest::keyClicks(size->lineEdit(), QStringLiteral("12"));
    QTest::keyClick(size->lineEdit(), Qt::Key_Return);
    ASSERT_NEAR(a->PenWidth(), 12.0 / 72, 1e-6);
    // B still has 1 point, as A had when the panel was built for it.
    Show({b});
    EXPECT_EQ(size->currentText(), QStringLiteral("1"));
    // Two equal lines in turn still share one panel.
    Show({a});
    EXPECT_EQ(size->currentText(), QStringLiteral("12"));
}

TEST_F(PanelValues, TheFillAngleEntryTakesHundredthsAndRefusesAFullTurn)
{
    auto *r = Rect();
    r->setFillMode(engine::FillModes::Pattern);
    r->setHatchBlock(QStringLiteral("ANSI31"));
    Show({r});
    QDoubleSpinBox *entry = panel->ctnFillAngle;
    ASSERT_TRUE(entry->isVisibleTo(panel->Container));
    struct Case
    {
        const char *typed;
        bool refused;
        double degrees;
    };
    const Case cases[] = {{"45", false, 45}, {"360", true, 45}, {"359.99", false, 359.99},
                          {"0", false, 0},   {"-1", true, 0},   {"12.5", false, 12.5}};
    for (const Case &c : cases) {
        // A fresh MessageAnswerer for each entry, so Texts holds only the messages this entry
        // raised.
        MessageAnswerer answerer;
        const int32_t steps = UndoableStepCount();
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, QString::fromLatin1(c.typed));
        QTest::keyClick(entry, Qt::Key_Return);
        if (c.refused) {
            // A refused entry shows the same range message as CheckHatchAngleEntry and adds no
            // undo step. The angle stays at the last accepted value: 45 after "360", 0 after "-1".
            EXPECT_EQ(answerer.Texts.join(u'|').trimmed(),
                      QStringLiteral("Valid angles are 0 to 359.99."))
                << c.typed;
            EXPECT_EQ(UndoableStepCount(), steps) << c.typed;
        } else {
            EXPECT_TRUE(answerer.Texts.isEmpty()) << c.typed;
            // An accepted entry is one undo step, and the caption echoes the typed text with a
            // degree sign, "12.5" as "12.5°".
            EXPECT_EQ(UndoableStepCount(), steps + 1) << c.typed;
            EXPECT_EQ(panel->ctlblHatchAngle->text(), QString::fromLatin1(c.typed) + u'°');
        }
        EXPECT_NEAR(r->HatchAngle(), NormalizeRadians(c.degrees * M_PI / 180), 1e-9) << c.typed;
    }
}

TEST_F(PanelValues, TheFillScaleEntryTakesEveryTypedDigitAndRefusesBeyondTheSlider)
{
    auto *r = Rect();
    r->setFillMode(engine::FillModes::Pattern);
    r->setHatchBlock(QStringLiteral("ANSI31"));
    Show({r});
    QSpinBox *entry = panel->ctnFillScale;
    ASSERT_TRUE(entry->isVisibleTo(panel->Container));
    struct Case
    {
        const char *typed;
        bool refused;
        int32_t position; // the slider's position afterwards
    };
    // "150" once read as 15: the entry cut the third digit before the range check saw it.
    const Case cases[] = {{"40", false, 40}, {"150", true, 40}, {"100", false, 100},
                          {"0", true, 100},  {"-5", true, 100}, {"1", false, 1}};
    for (const Case &c : cases) {
        MessageAnswerer answerer;
        const int32_t steps = UndoableStepCount();
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, QString::fromLatin1(c.typed));
        // The box must hold every typed digit before Return, so "150" reaches the range check
        // whole.
        EXPECT_EQ(entry->text(), QString::fromLatin1(c.typed)) << "as typed";
        QTest::keyClick(entry, Qt::Key_Return);
        if (c.refused) {
            EXPECT_EQ(answerer.Texts.join(u'|').trimmed(),
                      QStringLiteral("Valid percentage values are from 1 to 100"))
                << c.typed;
            EXPECT_EQ(UndoableStepCount(), steps) << c.typed;
        } else {
            EXPECT_TRUE(answerer.Texts.isEmpty()) << c.typed;
            EXPECT_EQ(UndoableStepCount(), steps + 1) << c.typed;
        }
        // After each entry the slider, its "%" caption, the label's scale field and the figure's
        // HatchScale must agree. A refused entry leaves the last accepted position: 40 after
        // "150", and 100 after "0" and "-5".
        EXPECT_EQ(panel->ctslideHatchScale->value(), c.position) << c.typed;
        EXPECT_EQ(panel->ctlblHatchScale->text(), QStringLiteral("%1%").arg(c.position)) << c.typed;
        EXPECT_EQ(GetLabelField(*r, LabelField::BlockScaleOrHatchScale).trimmed().toInt(),
                  c.position)
            << c.typed;
        EXPECT_NEAR(r->HatchScale(), HatchScaleForSlider(c.position, QStringLiteral("ANSI31")),
                    1e-12)
            << c.typed;
    }
}

TEST_F(PanelValues, AHeldAngleButtonIsOneUndoStep)
{
    auto *r = Rect();
    r->setFillMode(engine::FillModes::Pattern);
    r->setHatchBlock(QStringLiteral("ANSI31"));
    Show({r});
    ASSERT_TRUE(panel->cttbFillAngle->isVisibleTo(panel->Container));
    // The bar's first button; the button at index 3 is clicked after the undo.
    QToolButton *one = BarButton(panel->cttbFillAngle, 0);
    QTest::mousePress(one, Qt::LeftButton);
    // A 700 ms hold outlasts the first pause and lets repeats fire, so the angle must reach at
    // least 3 degrees.
    QTest::qWait(700);
    QTest::mouseRelease(one, Qt::LeftButton);
    // Delivers events still queued from the release before the angle is read.
    QApplication::processEvents();
    const double held = r->HatchAngle() * 180 / M_PI;
    EXPECT_GE(held, 3) << "the hold repeats after its first pause";
    EXPECT_EQ(UndoableStepCount(), 1);
    // Undo gives the angle before the hold back; a second press is a step of its own.
    UndoRedo(UndoStepPosition(), 0);
    EXPECT_NEAR(r->HatchAngle(), 0, 1e-12);
    QTest::mouseClick(BarButton(panel->cttbFillAngle, 3), Qt::LeftButton);
    EXPECT_NEAR(r->HatchAngle(), M_PI / 4, 1e-9);
    // Button 3 turns from 0 to 45 degrees, π/4, and the count of 1 is that single click.
    EXPECT_EQ(UndoableStepCount(), 1);
}

TEST_F(PanelValues, ATextBoxShowsItsFontAlsoWhenTheListLacksIt)
{
    // The lists as start-up fills them.
    FillFontNameList(panel->ctcomboPropertiesFontNames);
    FillFontSizeList(panel->ctcomboPropertiesFontSizes);
    ASSERT_GT(panel->ctcomboPropertiesFontNames->count(), 0);
    struct Case
    {
        QString font;
        double points;
    };
    // The first font name is taken from the list and set at 10 points; the second is absent from
    // the list and set at 13.
    const Case cases[] = {{panel->ctcomboPropertiesFontNames->itemText(0), 10},
                          {QStringLiteral("Nowhere Sans"), 13}};
    for (const Case &c : cases) {
        engine::Figure *primary = TextBox();
        auto *text = engine::figure_cast<engine::TextFigure>(primary);
        ASSERT_NE(text, nullptr);
        engine::TextStyle *style = doc().TextStyles().FindName(text->StyleName());
        ASSERT_NE(style, nullptr);
        style->setFontName(c.font);
        // Text height is kept in inches: points over 72.
        text->setHeight(c.points / 72);
        SelectTextBox(primary);
        GatherSelectionProperties(WorkingSelectionName);
        // The final true builds the panel for a text box.
        SetupPropertiesWindow(SelectionToSetupCode(0, 0, 0, 0, WorkingSelectionName),
                              WorkingSelectionName, true);
        EXPECT_EQ(panel->ctcomboPropertiesFontNames->currentText(), c.font);
        EXPECT_EQ(panel->ctcomboPropertiesFontSizes->currentText(), QString::number(c.points));
    }
    // A size the list lacked joined it in its order.
    const int at = panel->ctcomboPropertiesFontSizes->findText(QStringLiteral("13"));
    // If 13 had not been inserted, findText gives -1 and both neighbours read empty, so these
    // checks fail. The list must hold 12 and 14 around the inserted 13.
    EXPECT_EQ(panel->ctcomboPropertiesFontSizes->itemText(at - 1), QStringLiteral("12"));
    EXPECT_EQ(panel->ctcomboPropertiesFontSizes->itemText(at + 1), QStringLiteral("14"));
}

TEST_F(PanelValues, EveryToolBarButtonShowsAPicture)
{
    // The position bar's arrows and order sheets, the angle bars' turns (set when connected).
    for (QToolBar *bar : {panel->cttbPosition, panel->cttbRotate, panel->cttbFillAngle}) {
        // Each of the three bars must have actions, and every action a non-null icon.
        ASSERT_FALSE(bar->actions().isEmpty());
        for (QAction *a : bar->actions())
            EXPECT_FALSE(a->icon().isNull())
                << bar->objectName().toStdString() << ": " << a->toolTip().toStdString();
    }
    // The four arrows point four ways: no two pictures alike.
    QList<QImage> seen;
    for (QAction *a : panel->cttbPosition->actions()) {
        // Each icon is drawn at 16 by 16; QImage equality compares pixels, so any two identical
        // arrows fail.
        const QImage image = a->icon().pixmap(16, 16).toImage();
        EXPECT_FALSE(seen.contains(image)) << a->toolTip().toStdString();
        seen << image;
    }
}

TEST_F(PanelValues, TheStyleSampleDrawsTheLineAcrossItsView)
{
    Show({Line(102)});
    engine::DrawingView *sample = panel->vdLineStyleSample;
    ASSERT_TRUE(sample->isVisibleTo(panel->Container));
    // Converted to RGB32 so pixels compare as plain colours; the top-left pixel is taken as the
    // background.
    const QImage image = sample->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = image.pixel(0, 0);
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0) << "the sample is blank";
    // The line must begin within the first tenth of the width and end past nine tenths: in 200
    // pixels, left below 20 and right above 180.
    EXPECT_LT(left, image.width() / 10);
    EXPECT_GT(right, image.width() * 9 / 10);
}
