// The measurement input dialog: set-up by type, limits, scale, typed lengths and the sample.
#include "core/colortable.h"
#include "core/frmcustomsymbolsize.h"
#include "core/messagebox.h"
#include "platform/engine/block.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <gtest/gtest.h>

namespace {

// Lengths shown in inches with fractions, as "24 Inches".
LengthTextSettings InchSettings(double factor)
{
    // Only the scale factor changes between callers; the other fields fix the text format that the
    // expected strings below rely on, such as "1/8 Inch" and "13 3/4 Inches".
    LengthTextSettings s;
    s.MeasurementSystem = 0;
    s.DisplayFormat[0] = 9;
    s.FractionMode = 0;
    s.Accuracy[0] = 16;
    s.ScaleFactor = factor;
    return s;
}

class MeasurementDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { BuildColorTable(); }
    void useFactor(double factor)
    {
        // Replaces the project's length settings for the rest of the test; the `settings` member
        // puts the earlier function back when the fixture is destroyed.
        ProjectLengthSettingsSlot() = [factor] { return InchSettings(factor); };
    }
    // Answers the next message box with OK and keeps its text; it looks until the box is
    // there (the dialog may let events run before it shows one).
    void answerNextMessage()
    {
        // Parented to the application and polled every 5 ms, because the click that raises the box
        // blocks inside the box's modal loop; the timer stops and deletes itself after answering
        // one box.
        auto *timer = new QTimer(qApp);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
            auto *box = qobject_cast<frmMsgBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            shown = box->Text1->text().trimmed();
            // The first button of the box is taken as OK.
            QTest::mouseClick(box->Command1[0], Qt::LeftButton);
        });
        timer->start();
    }
    void type(QLineEdit *edit, const QString &text)
    {
        // The box is focused first so that keyClicks arrive as typed text; clear removes the value
        // that Setup put there.
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Shown and active, so the boxes take the keyboard focus as they do for a user.
    static void showActive(QWidget &w)
    {
        w.show();
        w.activateWindow();
        // An ASSERT in a void helper only leaves the helper, so the calling test goes on even if
        // the window never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // Every test starts with scale factor 1 and no sample source; a test that sets its own value
    // has the slot restored when the fixture ends.
    testsupport::ScopedOverride<std::function<LengthTextSettings()>> settings{
        ProjectLengthSettingsSlot(), [] { return InchSettings(1); }};
    testsupport::ScopedOverride<std::function<const engine::Document *()>> sampleSource{
        SubLibraryPanelDocumentSlot(), nullptr};
    // Text of the last box answered by answerNextMessage.
    QString shown;
};

} // namespace

TEST(MeasurementSetupTypes, CaptionsLabelsAndInstructionsByType)
{
    struct Case
    {
        int type;
        const char *caption, *label, *ending;
    };
    // Each type maps to a caption, a label and the end of its instruction text; a null ending
    // skips the instruction check, as for type 20.
    const Case cases[] = {
        {2, "Wall Size", "Wall Size:", "3\", 3.25 Inches, 150 mm, 150 millimeters, etc.."},
        {10, "Snap Spacing", "Snap Spacing:", "1\", 3.25 Inches, 1 cm, 10 millimeters, etc.."},
        {16, "Graphic Object Width",
         "New Width:", "3\", 3.25 Inches, 150 mm, 150 millimeters, etc."},
        {20, "Scale Ratio Calculator - Reference Distance", "Distance:", nullptr},
    };
    for (const Case &c : cases) {
        const MeasurementSetupType *t = FindMeasurementSetupType(c.type);
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_STREQ(t->Caption, c.caption);
        EXPECT_STREQ(t->Label, c.label);
        if (c.ending) {
            EXPECT_TRUE(MeasurementInstructions(*t).endsWith(QString::fromLatin1(c.ending)))
                << MeasurementInstructions(*t).toStdString();
        }
    }
    // Type 1 is checked on its own because its example starts with a feet-and-inches value.
    EXPECT_TRUE(MeasurementInstructions(*FindMeasurementSetupType(1))
                    .endsWith("2' 3\", 27.25 Inches, 450 mm, 450 millimeters, etc.."));
    // Numbers with no set-up entry, including negatives, give a null type.
    for (int none : {0, 4, 11, 24, -1})
        EXPECT_EQ(FindMeasurementSetupType(none), nullptr) << none;
}

TEST_F(MeasurementDialogTest, AValueAboveTheMaximumIsRefusedAndTheDialogStaysOpen)
{
    frmCustomSymbolSize dlg;
    // Type 2 starts at 4 with a minimum of 0.125 and a maximum of 24; the second value's limits
    // are -999999, as it has no second box.
    dlg.Setup(2, 0, 0, 0, false, 4, 0, 0, 0.125, 24, -999999, -999999, {}, {}, 0, {});
    showActive(dlg);
    EXPECT_EQ(dlg.windowTitle(), "Wall Size");
    EXPECT_EQ(dlg.Text1[0]->text(), "4 Inches");
    type(dlg.Text1[0], QStringLiteral("30 in"));
    answerNextMessage();
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    // 30 inches is above the 24-inch maximum, so OK raises the message and leaves the dialog open.
    EXPECT_EQ(shown.toStdString(), "The maximum value allowed is 24 Inches.");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.focusWidget(), dlg.Text1[0]) << "the box with the refused value";

    // Text that is no length reads 0 and meets the minimum.
    type(dlg.Text1[0], QStringLiteral("abc"));
    answerNextMessage();
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    // "abc" reads as 0, which is below the 0.125 minimum, so the minimum message is shown, with
    // 0.125 written as 1/8.
    EXPECT_EQ(shown.toStdString(), "The minimum value allowed is 1/8 Inch.");
    EXPECT_TRUE(dlg.isVisible());

    // Enter in the only box acts as OK.
    type(dlg.Text1[0], QStringLiteral("1' 6\""));
    QTest::keyClick(dlg.Text1[0], Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.PRV_Canceled);
    // 1' 6" is 12 + 6 = 18 inches.
    EXPECT_DOUBLE_EQ(dlg.PRV_ReturnValue0, 18);
}

TEST_F(MeasurementDialogTest, TheScaleFlagShowsScaledValuesAndReturnsThemUnscaled)
{
    struct Case
    {
        double factor;
        const char *shownText;
        double returned;
    };
    // A factor of 0 means the project has no scale ratio: nothing is scaled.
    for (const Case c : {Case{48, "2 Inches", 144}, Case{0, "96 Inches", 3}}) {
        useFactor(c.factor);
        frmCustomSymbolSize dlg;
        dlg.Setup(5, 0, 0, 0, true, 96, 0, 0, 0, 0, 0, 0, {}, {}, 0, {});
        showActive(dlg);
        EXPECT_EQ(dlg.Text1[0]->text(), c.shownText) << c.factor;
        type(dlg.Text1[0], QStringLiteral("3"));
        QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
        EXPECT_DOUBLE_EQ(dlg.PRV_ReturnValue0, c.returned) << c.factor;
    }
}

TEST_F(MeasurementDialogTest, CustomDistanceReturnsItsScaleOption)
{
    frmCustomSymbolSize dlg;
    // Type 21 with a second start value of 1 checks the second scale option; OK returns the
    // distance in the first value and the option index in the second.
    dlg.Setup(21, 0, 0, 0, false, 1, 1, 0, 0.125, 1200, 0, 0, {}, {}, 0, {});
    showActive(dlg);
    EXPECT_TRUE(dlg.ctoptScaleReference[1]->isChecked());
    EXPECT_TRUE(dlg.ctoptScaleReference[1]->isVisible());
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    EXPECT_DOUBLE_EQ(dlg.PRV_ReturnValue0, 1);
    EXPECT_DOUBLE_EQ(dlg.PRV_ReturnValue1, 1);

    frmCustomSymbolSize other;
    // Here the second start value is 0, and clicking the second option makes the returned index 1.
    other.Setup(21, 0, 0, 0, false, 2, 0, 0, 0.125, 1200, 0, 0, {}, {}, 0, {});
    showActive(other);
    QTest::mouseClick(other.ctoptScaleReference[1], Qt::LeftButton);
    QTest::mouseClick(other.Command1[0], Qt::LeftButton);
    EXPECT_DOUBLE_EQ(other.PRV_ReturnValue1, 1);
}

TEST_F(MeasurementDialogTest, TypeZeroIsTheSymbolDialogWithTwoValues)
{
    frmCustomSymbolSize dlg;
    // Type 0 takes its caption from the last argument and its two labels from the names, each
    // shown with a colon added; the limits are 24 to 48 and 4.5 to 6.5.
    dlg.Setup(0, 1, 2, 3, false, 30, 4.5, 0, 24, 48, 4.5, 6.5, QStringLiteral("Width"),
              QStringLiteral("Wall Thickness"), 0, QStringLiteral("Custom Door Size"));
    showActive(dlg);
    EXPECT_EQ(dlg.windowTitle(), "Custom Door Size");
    EXPECT_EQ(dlg.Label1[0]->text(), "Width:");
    EXPECT_EQ(dlg.Label1[1]->text(), "Wall Thickness:");
    EXPECT_EQ(dlg.Label1[3]->text(), "Minimum Width = 24 Inches");
    EXPECT_EQ(dlg.Label1[6]->text(), "Maximum Wall Thickness = 6 1/2 Inches");
    // The fixture's sample source is null, so there is no sample.
    EXPECT_FALSE(dlg.HasSample());
    // Enter moves from the first box to the second, then acts as OK.
    type(dlg.Text1[0], QStringLiteral("3 ft"));
    QTest::keyClick(dlg.Text1[0], Qt::Key_Return);
    // The focus moves through the event queue, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.Text1[1]->hasFocus(); }));
    type(dlg.Text1[1], QStringLiteral("7 in"));
    answerNextMessage();
    QTest::keyClick(dlg.Text1[1], Qt::Key_Return);
    // 7 inches is above the second box's 6.5-inch maximum, shown as 6 1/2.
    EXPECT_EQ(shown.toStdString(), "The maximum value allowed is 6 1/2 Inches.");
    type(dlg.Text1[1], QStringLiteral("6.5"));
    QTest::keyClick(dlg.Text1[1], Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    // 3 ft returns as 36 inches.
    EXPECT_DOUBLE_EQ(dlg.PRV_ReturnValue0, 36);
    EXPECT_DOUBLE_EQ(dlg.PRV_ReturnValue1, 6.5);
}

TEST_F(MeasurementDialogTest, TextThatIsNoLengthReadsZeroThroughTheDialog)
{
    // Repeated or mixed signs, leading commas, words, two numbers with no unit and empty text are
    // all expected to read as 0.
    for (const char *text :
         {"--5", ",5", "-,5", "+-5", "- - 5", ",,12 Inches", "abc", "12 6", ""}) {
        frmCustomSymbolSize dlg;
        dlg.Setup(8, 0, 0, 0, false, 10, 0, 0, 0, 0, 0, 0, {}, {}, 0, {});
        showActive(dlg);
        type(dlg.Text1[0], QString::fromUtf8(text));
        QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
        EXPECT_EQ(dlg.PRV_ReturnValue0, 0) << text;
    }
    // Leaving the box shows what the text reads as.
    frmCustomSymbolSize dlg;
    dlg.Setup(2, 0, 0, 0, false, 4, 0, 0, 0.125, 24, 0, 0, {}, {}, 0, {});
    showActive(dlg);
    // A second edit inside the dialog takes the focus, so the first box loses it and rewrites its
    // text.
    QLineEdit other(&dlg);
    other.show();
    type(dlg.Text1[0], QStringLiteral("--5"));
    other.setFocus();
    EXPECT_EQ(dlg.Text1[0]->text().toStdString(), "0 Inches");
    type(dlg.Text1[0], QStringLiteral("350mm"));
    other.setFocus();
    // 350 mm is about 13.78 inches; the nearest sixteenth is 13 12/16, which is shown reduced as
    // 13 3/4.
    EXPECT_EQ(dlg.Text1[0]->text().toStdString(), "13 3/4 Inches");
}

TEST_F(MeasurementDialogTest, CancelAndEscapeCancel)
{
    frmCustomSymbolSize dlg;
    dlg.Setup(7, 0, 0, 0, false, 2, 0, 0, 0, 0, 0, 0, {}, {}, 0, {});
    showActive(dlg);
    // Escape in the value box cancels, sets PRV_Canceled and hides the dialog.
    QTest::keyClick(dlg.Text1[0], Qt::Key_Escape);
    EXPECT_TRUE(dlg.PRV_Canceled);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(MeasurementDialogTest, TheSampleIsACopyOfTheLibraryBlocksLayerOne)
{
    engine::Document library;
    for (int b = 0; b < 3; ++b)
        library.Blocks().Add(QStringLiteral("Symbol%1").arg(b));
    // Blocks are fetched by index, and each one is asserted present before it is used.
    engine::Block *block = library.Blocks().item(3);
    ASSERT_NE(block, nullptr);
    // Two lines on layer 1 and one on layer 0; the sample's copy is expected to keep only the two
    // lines on layer 1.
    for (const char *layer : {"1", "0", "1"}) {
        auto line = std::make_unique<engine::LineFigure>();
        line->setStartPoint({0, 0});
        line->setEndPoint({1, 1});
        line->setLayerName(QString::fromLatin1(layer));
        block->Figures().Add(std::move(line));
    }
    // This block's only figure is on layer 0, so keeping layer 1 leaves nothing to show.
    engine::Block *empty = library.Blocks().item(4);
    ASSERT_NE(empty, nullptr);
    auto onZero = std::make_unique<engine::LineFigure>();
    onZero->setLayerName(QStringLiteral("0"));
    empty->Figures().Add(std::move(onZero));
    // Points the sample source at this test's local library.
    SubLibraryPanelDocumentSlot() = [&library] { return &library; }; // the fixture restores it

    frmCustomSymbolSize with;
    with.Setup(1, 0, 0, 0, false, 1, 1, 0, 0, 10, 0, 10, {"W"}, {"H"}, 2, {"Sample"});
    showActive(with);
    EXPECT_TRUE(with.HasSample());
    EXPECT_TRUE(with.picSampleDiagram->isVisible());
    // The filtering acts on the dialog's copy, so the library block keeps all three figures.
    EXPECT_EQ(block->Figures().count(), 3) << "the library's block is untouched";
    engine::Block *copy = with.VDPro1->document().Blocks().FindName(block->name());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Figures().count(), 2);

    frmCustomSymbolSize without;
    // The same set-up with sample argument 3 gives no sample, and the dialog is narrower without
    // the picture.
    without.Setup(1, 0, 0, 0, false, 1, 1, 0, 0, 10, 0, 10, {"W"}, {"H"}, 3, {"Sample"});
    showActive(without);
    EXPECT_FALSE(without.HasSample());
    EXPECT_LT(without.width(), with.width());
}

TEST(RemoveItemsInBlockByLayer, KeepsTheListedLayersOnly)
{
    engine::Document doc;
    engine::Block *block = doc.Blocks().Add(QStringLiteral("B"));
    for (const char *layer : {"1", "walls", "0", "Walls", "2"}) {
        auto line = std::make_unique<engine::LineFigure>();
        line->setLayerName(QString::fromLatin1(layer));
        block->Figures().Add(std::move(line));
    }
    // An empty list removes nothing and returns 0.
    EXPECT_EQ(RemoveItemsInBlockByLayer(*block, QString()), 0);
    // The list is comma-separated, trimmed and case-insensitive, so "1", "walls" and "Walls" stay;
    // "0" and "2" go, and 2 is returned.
    EXPECT_EQ(RemoveItemsInBlockByLayer(*block, QStringLiteral(" 1 , WALLS ")), 2);
    ASSERT_EQ(block->Figures().count(), 3);
    EXPECT_EQ(block->Figures().item(0)->LayerName(), "1");
    // The figures that remain keep their order.
    EXPECT_EQ(block->Figures().item(2)->LayerName(), "Walls");
}
