// The scale ratio in the running program: the dialog changes the plan, the floor-plan ruler,
// the status pane and Undo, and the saved project reopens with it; the calculator measures a
// known distance on a background image.
#include "background/frmscaleratioselection.h"
#include "background/scaleratio.h"
#include "canvas/drawingtools.h"
#include "composedprogram.h"
#include "core/frmcustomsymbolsize.h"
#include "document/categorylayers.h"
#include "document/project.h"
#include "document/projectfiles.h"
#include "document/projectinfo.h"
#include "editing/undohistory.h"
#include "platform/engine/figures.h"
#include "platform/engine/imagetable.h"
#include "support/messageanswerer.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Fixture for the scale-ratio tests: its SetUp leaves every test at 1:48 with the program's
// dialogs free to stay open, so each test drives them itself through WhenOpen.
class ScaleRatioProgram : public ComposedProgram
{
protected:
    void SetUp() override
    {
        ComposedProgram::SetUp();
        // Turned off so the scale-ratio and custom-size dialogs the tests open stay up until
        // WhenOpen's timer fills them in and closes them.
        dismissModals = false;
        // The measurement scale is cleared and the ratio set to 1:48 before each test, so the
        // rescale test can go from 48 to 96 and the calculator's out-of-range case can expect 48
        // unchanged.
        CurrentProjectInfo().MEASUREMENTSCALE = 0;
        ApplyScaleRatio(48);
        ChooseNode({1, 0, 0, 0, QString()});
    }

    // Runs `act` on the first modal window of type T once the program opens it.
    template <typename T> static void WhenOpen(std::function<void(T &)> act)
    {
        // Made on the heap because WhenOpen returns before the dialog exists. The timer then polls
        // every 10 ms until the call that opens the modal window runs its event loop.
        auto *timer = new QTimer;
        timer->setInterval(10);
        // `act` is captured by value, so it outlives the caller's argument, which is gone by the
        // time the dialog opens.
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
                // Stopped and scheduled for deletion before `act` runs, so a dialog that stays
                // open while `act` clicks through it cannot trigger a second call.
                timer->stop();
                timer->deleteLater();
                act(*w);
            }
        });
        timer->start();
    }

    // The labels of the floor-plan ruler: text and x position in its block.
    static QMap<QString, double> RulerLabels()
    {
        QMap<QString, double> labels;
        // Index 1 is the floor-plan ruler's insert. Anything that is not an insert, or whose block
        // is not found below, gives an empty map, which the rescale test's ASSERT_GT then rejects.
        auto *ruler = dynamic_cast<engine::InsertFigure *>(RulerInserts()[1].get());
        if (!ruler)
            return labels;
        engine::Block *block = ProjectDocument().Blocks().FindName(ruler->BlockName());
        if (!block)
            return labels;
        // Only text figures count. Because labels are keyed by their text, two labels with the
        // same text keep the x of the last one.
        for (const auto &f : block->Figures())
            if (auto *t = dynamic_cast<engine::TextFigure *>(f.get()))
                labels.insert(t->TextString(), t->InsertionPoint().x());
        return labels;
    }
};

TEST_F(ScaleRatioProgram, TheDialogRescalesThePlanAndTheRatioIsSaved)
{
    // Text at (10, 20) with height 2 on the plan. Going from 1:48 to 1:96 scales by 48 / 96 = 0.5,
    // so the test expects x = 10 × 0.5 = 5 and height = 2 × 0.5 = 1.
    auto *text = static_cast<engine::TextFigure *>(
        ProjectDocument().AddFigure(engine::CreateFigure(engine::ObjectKind::Text)));
    text->setLayerName(QStringLiteral("FLOORPLAN"));
    text->setLabel(QStringLiteral("1,0,-5,,,,,,,,,1"));
    text->setTextString(QStringLiteral("Kitchen"));
    text->setInsertionPoint({10, 20});
    text->setHeight(2);
    // The handle is kept so the figure can be found again after the project is reopened.
    const QString handle = text->handle();
    // A step of both halves.
    for (int half = 0; half < 2; ++half) {
        // A fresh group for each half. This makes sure Undo (menu action 124, whose text the test
        // checks starts with "Undo") has something to lose before the rescale.
        int32_t group = 0;
        AddUndoStep(QStringLiteral("Add Text"), 1, text, group);
    }
    ASSERT_TRUE(window->MenuAction(124)->isEnabled());
    const QMap<QString, double> rulerBefore = RulerLabels();

    // 1:96 is option 6 in US units.
    WhenOpen<frmScaleRatioSelection>([](frmScaleRatioSelection &d) {
        // The seventh option is 1:96, and Command1[0] confirms the dialog. WhenOpen is set up
        // first because the button click below blocks in the dialog's modal loop.
        QTest::mouseClick(d.ctOptionBox[6], Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(d.Command1[0], Qt::LeftButton);
    });
    ScaleRatioButtonClick();

    EXPECT_EQ(CurrentProjectInfo().SCALERATIO[1], 96);
    EXPECT_NEAR(text->InsertionPoint().x(), 5, 1e-9);
    EXPECT_NEAR(text->height(), 1, 1e-9);
    EXPECT_EQ(window->lblStatus[1]->text(), QStringLiteral("Scale: 1:96"));
    // Undo is empty, and the user sees it, and why.
    EXPECT_EQ(UndoableStepCount(), 0);
    EXPECT_EQ(window->lblStatus[3]->text(),
              QStringLiteral("The undo history was cleared: the drawing was rescaled to the "
                             "scale ratio 1:96."));
    EXPECT_FALSE(window->MenuAction(124)->isEnabled());
    EXPECT_TRUE(window->MenuAction(124)->text().startsWith(QStringLiteral("Undo\t")))
        << window->MenuAction(124)->text().toStdString();
    // The floor-plan ruler counts twice the feet along the same paper.
    const auto longest = [](const QMap<QString, double> &labels) {
        // Reads the number before the apostrophe in each label, so "16'..." gives 16. Halving the
        // drawing units per foot should double the longest label: 96 / 48 = 2, within the 0.2
        // tolerance.
        double feet = 0;
        for (const QString &text : labels.keys())
            feet = std::max(feet, text.section(u'\'', 0, 0).toDouble());
        return feet;
    };
    // A zero here would make the ratio below meaningless.
    ASSERT_GT(longest(rulerBefore), 0);
    EXPECT_NEAR(longest(RulerLabels()) / longest(rulerBefore), 2, 0.2)
        << longest(rulerBefore) << " " << longest(RulerLabels());

    QString folder = JoinPath(home.path(), QStringLiteral("projects"));
    QDir().mkpath(folder);
    QString name = QStringLiteral("Scaled.vdf");
    ASSERT_TRUE(SaveProjectFile(false, folder, name, false, false).ok());
    // Put back to 1:48 after saving, so only the reload can bring 96 back.
    ApplyScaleRatio(48);
    QString openFolder = folder, openName = name;
    ASSERT_TRUE(LoadFileProcedure(false, openFolder, openName, false, false).ok());
    EXPECT_EQ(CurrentProjectInfo().SCALERATIO[1], 96);
    auto *reopened = dynamic_cast<engine::TextFigure *>(ProjectDocument().FindFromHandle(handle));
    ASSERT_TRUE(reopened);
    EXPECT_NEAR(reopened->height(), 1, 1e-9);
    EXPECT_EQ(window->lblStatus[1]->text(), QStringLiteral("Scale: 1:96"));
}

// A 200 × 150 pixel image is stretched to 40 × 30 drawing units and shown full-view, giving the
// calculator a background to measure on.
TEST_F(ScaleRatioProgram, TheCalculatorMeasuresAKnownDistanceOnTheBackground)
{
    auto *image = static_cast<engine::ImageFigure *>(
        ProjectDocument().AddFigure(engine::CreateFigure(engine::ObjectKind::Image)));
    QImage picture(200, 150, QImage::Format_RGB32);
    picture.fill(Qt::lightGray);
    image->setDefinition(
        engine::ImageDefinition::fromImage(QStringLiteral("plan_scan.png"), picture));
    image->setLayerName(BackgroundImageLayerName);
    image->setInsertionPoint({0, 0});
    image->setWidth(40);
    image->setHeight(30);
    Show(QRectF(0, 0, 40, 30));

    struct Case
    {
        const char *typed;
        bool inRange;
    } const cases[] = {{"10 Ft", true}, {"1 In", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts again at 1:48 with an undo step, so the out-of-range case can check
        // that nothing changed.
        ApplyScaleRatio(48);
        // A step the new ratio will take away.
        for (int half = 0; half < 2; ++half) {
            int32_t group = 0;
            AddUndoStep(QStringLiteral("Add Image"), 1, image, group);
        }
        MessageAnswerer answers; // Yes
        // The typed distance replaces the field's text. Command1[0] accepts it while the
        // calculator button's click below is still in the dialog.
        WhenOpen<frmCustomSymbolSize>([&c](frmCustomSymbolSize &d) {
            d.Text1[0]->selectAll();
            QTest::keyClicks(d.Text1[0], QString::fromLatin1(c.typed));
            QTest::mouseClick(d.Command1[0], Qt::LeftButton);
        });
        ScaleRatioCalculatorButtonClick();
        ASSERT_EQ(ActiveDrawingTool().toolCode, ScaleCalculatorTool);
        EXPECT_EQ(ScaleRatioCalculatorState().ButtonCaption, QStringLiteral("Stop"));

        // The drag is 100 pixels long. The expected ratio is the typed distance divided by the
        // drawn world length, rounded to the nearest whole number, and the program accepts only
        // 1..9999.
        const QPoint from = Pixel({10, 15});
        const QPoint to = from + QPoint(100, 0);
        const double measured =
            std::abs(Canvas()->pixelToWorld(to).x() - Canvas()->pixelToWorld(from).x());
        const double n = std::nearbyint(Settings().ScaleRatioCalculatorDistance / measured);
        ASSERT_EQ(n >= 1 && n <= 9999, c.inRange) << n;
        Click(Canvas()->pixelToWorld(from));
        QTest::mouseMove(Canvas(), to);
        // Lets the move event reach the canvas, so the live result text is up to date before it is
        // read.
        QApplication::processEvents();
        EXPECT_EQ(ScaleRatioCalculatorState().ResultText,
                  c.inRange ? QStringLiteral("1:") + QString::number(n)
                            : QStringLiteral("<Out Of Range>"));
        // The second click ends the measurement. In range, it asks the one Yes-answered question
        // shown below.
        Click(Canvas()->pixelToWorld(to));

        if (c.inRange) {
            ASSERT_EQ(answers.Texts.size(), 1);
            EXPECT_EQ(answers.Texts[0].trimmed(),
                      QStringLiteral("Would you like to change the project's scale ratio value "
                                     "to 1:%1?")
                          .arg(n));
            EXPECT_EQ(answers.Titles[0], QStringLiteral("Change Scale Ratio Value"));
            EXPECT_EQ(CurrentProjectInfo().SCALERATIO[1], int32_t(n));
            // The notice outlives the tool's end, which empties the pane.
            EXPECT_EQ(window->lblStatus[3]->text(),
                      QStringLiteral("The undo history was cleared: the drawing was rescaled to "
                                     "the scale ratio 1:%1.")
                          .arg(n));
        } else {
            EXPECT_TRUE(answers.Texts.isEmpty());
            EXPECT_EQ(CurrentProjectInfo().SCALERATIO[1], 48);
        }
        // Whatever the outcome, the tool ends: the tool code goes back to 0, and the caption and
        // result text are reset.
        EXPECT_EQ(ActiveDrawingTool().toolCode, 0);
        EXPECT_EQ(ScaleRatioCalculatorState().ButtonCaption,
                  QStringLiteral("Start The Calculator Tool"));
        EXPECT_TRUE(ScaleRatioCalculatorState().ResultText.isEmpty());
    }
}

} // namespace
