// The properties panel's editors in the running program on the sample project, driven with the
// mouse and keys: a wall's colour and its undo, the rotate bar and its held repeat, a bulge
// typed for an arc, a text box's text applied, the sample's transparent text boxes, the dimension
// texts after a new measurement display, and colour and width edits over every target the panel
// serves.
#include "canvas/canvasinput.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "canvas/frmdrawingtooloptions.h"
#include "composedprogram.h"
#include "core/colortable.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "editing/undohistory.h"
#include "libraries/libraryfiles.h"
#include "libraries/librarypanels.h"
#include "libraries/mainlibrarysymbols.h"
#include "libraries/mainlibraryview.h"
#include "plan/rulers.h"
#include "platform/engine/figures.h"
#include "platform/engine/palette.h"
#include "platform/helper/klvdll.h"
#include "properties/editprotocol.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"
#include "properties/sectionsetters.h"
#include "properties/selectionstate.h"
#include "properties/styleedits.h"
#include "support/messageanswerer.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <iostream>

namespace {

// Runs the full program on the sample project with a MessageAnswerer alive for the whole test, so
// the titles of messages a step raises can be checked; SetUp zooms the canvas onto the part of the
// plan the tests click.
class PanelEditors : public ComposedProgram
{
protected:
    void SetUp() override
    {
        // Modals stay up so AnswerPicker's timer can find and answer the colour picker.
        dismissModals = false;
        ComposedProgram::SetUp();
        if (HasFatalFailure())
            return;
        answerer = std::make_unique<MessageAnswerer>();
        window->resize(1600, 1000);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        panel = CurrentPanelWidgets();
        ASSERT_NE(panel, nullptr);
        // The window from (0.5, 3.5) to (8, 10) in plan units covers the fixed points the tests
        // click, such as (2, 9.5) and (7.5, 4).
        Canvas()->ZoomWindow({0.5, 3.5}, {8, 10});
        QApplication::processEvents();
    }
    void TearDown() override
    {
        ActiveDrawingTool().toolCode = 0;
        // The answerer goes before the base TearDown, while the program it listens to is still
        // running.
        answerer.reset();
        ComposedProgram::TearDown();
    }

    static engine::Document &Doc() { return ProjectDocument(); }
    // The first figure whose Label starts with `prefix`.
    static engine::Figure *Labelled(const QString &prefix, int skip = 0)
    {
        for (const auto &f : Doc().Figures())
            if (f->Label().startsWith(prefix) && skip-- == 0)
                return f.get();
        return nullptr;
    }
    static engine::Figure *Wall(int skip = 0) { return Labelled(QStringLiteral("1,1,1,1,"), skip); }
    // The first insert figure labelled 1,4,2,; figures of other kinds fail the cast and are passed
    // over.
    static engine::InsertFigure *Receptacle()
    {
        for (const auto &f : Doc().Figures())
            if (auto *i = engine::figure_cast<engine::InsertFigure>(f.get());
                i && i->Label().startsWith(QLatin1String("1,4,2,")))
                return i;
        return nullptr;
    }
    // Selects a figure with a click on it, the walls' node chosen first as a user would.
    void Pick(engine::Figure *f, const QPointF &at = QPointF(-1e9, -1e9))
    {
        ASSERT_NE(f, nullptr);
        ChooseNode(ObjectKindKey{1, 1, 0, 0, {}});
        Click(at.x() > -1e8 ? at : f->GetBoundingBox().center());
        ASSERT_EQ(SelectedCount(), 1);
        ASSERT_EQ(WorkingSelection()->item(0), f);
    }
    // Puts a section where the user sees it, as the layout of the selection does.
    void Present(PanelSection s)
    {
        QWidget *section = panel->section(s);
        // The scroll is reset first so the shown section is within reach of the clicks that
        // follow.
        ResetPropertiesScrollPosition();
        section->show();
        section->raise();
        QApplication::processEvents();
    }
    void PresentColorRow(int32_t row, int32_t usage)
    {
        // Sets row `row` up for `usage` and shows it; the section of row n is ColorPalette0 plus
        // n.
        SetColorPaletteSection(row, 1, QStringLiteral("Color:"), 7, true, 0, 0, usage);
        Present(PanelSection(int32_t(PanelSection::ColorPalette0) + row));
    }
    QToolButton *BarButton(QToolBar *bar, int index)
    {
        // The widget that carries the bar's action at `index`; the cast gives null if that widget
        // is not a tool button.
        return qobject_cast<QToolButton *>(bar->widgetForAction(bar->actions().at(index)));
    }
    // Answers the picker the next button press opens: the cell `cell` and OK, or Cancel
    // (cell 0). Returns where the chosen colour index is written.
    std::shared_ptr<int32_t> AnswerPicker(int32_t cell)
    {
        // Starts at -1 so a picker that is never answered fails the callers' ASSERT_GT; shared
        // because the timer's lambda writes to it after this returns.
        auto chosen = std::make_shared<int32_t>(-1);
        // The picker opens modally inside the button click, so a 10 ms timer owned by the window
        // looks for it; at the first visible picker it stops and deletes itself, answering once.
        auto *poll = new QTimer(window);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, window, [poll, cell, chosen] {
            auto *picker = qobject_cast<frmDrawingToolOptions *>(QApplication::activeModalWidget());
            if (!picker || !picker->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            if (cell <= 0) {
                QTest::mouseClick(picker->Command1[1], Qt::LeftButton);
                return;
            }
            // Clicks the centre of the cell's box, mapped from plan to pixels, then reads the
            // index the picker took before OK closes it.
            engine::RectFigure *c = picker->Cell(cell);
            const QPoint at =
                picker->vdproMainDisplay->worldToPixel(c->GetBoundingBox().center()).toPoint();
            QTest::mouseClick(picker->vdproMainDisplay, Qt::LeftButton, {}, at);
            *chosen = picker->PRV_ReturnIndex;
            QTest::mouseClick(picker->Command1[0], Qt::LeftButton);
        });
        poll->start();
        return chosen;
    }
    QImage CanvasPixels()
    {
        // Repaints and processes events so the grab shows the current drawing; converting to RGB32
        // lets two grabs be compared pixel by pixel.
        Canvas()->repaint();
        QApplication::processEvents();
        return Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The pixels that differ between two pictures of the canvas.
    static int Differing(const QImage &a, const QImage &b)
    {
        // Pictures of different sizes return -1, which fails both the greater-than and the
        // equal-to-zero checks.
        if (a.size() != b.size())
            return -1;
        int n = 0;
        QRect box;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    ++n;
                    // The box grows to cover each differing pixel and is printed to show where a
                    // failed comparison differs.
                    box = box.united(QRect(x, y, 1, 1));
                }
        if (n)
            std::cerr << "differing pixels in " << box.x() << "," << box.y() << " " << box.width()
                      << "x" << box.height() << "\n";
        return n;
    }
    // Arms a drawing tool of the floor plan's drawing-tool library as its keypad cell does.
    void ArmTool(int32_t tool)
    {
        // The drawing-tool library is the one named for categories 1, 0, 249; records 1 to 59 are
        // read until a read fails, and the first with item type 249 and mode equal to `tool` is
        // started with the view set to that library.
        const QString data = Globals().LibrariesFolder + u'/' +
                             GETLIBRARYNAMEFROMCATEGORIES(1, 0, 249) + QStringLiteral(".dat");
        for (int32_t k = 1; k < 60; ++k) {
            SymbolRecord record;
            if (!ReadLibrarySymbolRecord(data, k, record).ok())
                break;
            if (record.ItemType == 249 && record.Mode == tool) {
                LibraryViewState &v = MainLibraryView();
                v.MainCategory = 1;
                v.SubCategory = 0;
                v.ItemType = 249;
                v.SubLibraryName = QFileInfo(data).completeBaseName();
                InsertSubLibrarySymbol(data, k, 0, QString());
                break;
            }
        }
        // Fails when no record read carries the tool's mode.
        ASSERT_EQ(ActiveDrawingTool().toolCode, tool);
    }

    PropertiesPanelWidgets *panel = nullptr;
    std::unique_ptr<MessageAnswerer> answerer;
};

TEST_F(PanelEditors, AWallsColourFromThePanelIsOneStepAndUndoGivesBackThePixels)
{
    // One pick of a wall and a colour from cell 30: pen and fill both change, one undo step with
    // the wall caption is added, over 1000 canvas pixels change, and menu action 124 must bring
    // back the colour, the selection and every pixel.
    engine::Figure *wall = Wall();
    Pick(wall);
    PresentColorRow(0, PaletteUsage::Selection);
    // The crosshair leaves the canvas with the mouse.
    QTest::mouseMove(panel->ColorRows[0].ctcmdPropertiesColors);
    const QImage before = CanvasPixels();
    const int32_t steps = UndoableStepCount();
    const int32_t colour = wall->PenColor().ColorIndex();

    auto chosen = AnswerPicker(30);
    QTest::mouseClick(panel->ColorRows[0].ctcmdPropertiesColors, Qt::LeftButton);
    // Still -1 means the picker was never reached.
    ASSERT_GT(*chosen, 0);
    EXPECT_EQ(wall->PenColor().ColorIndex(), *chosen);
    EXPECT_EQ(wall->FillColor().ColorIndex(), *chosen); // a wall is filled in its pen colour
    EXPECT_EQ(UndoableStepCount(), steps + 1);
    EXPECT_TRUE(UndoStepCaptionText().contains(QStringLiteral("Wall Color Change")))
        << UndoStepCaptionText().toStdString();
    EXPECT_GT(Differing(CanvasPixels(), before), 1000);
    EXPECT_FALSE(CanvasEventBusy());

    window->MenuAction(124)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(wall->PenColor().ColorIndex(), colour);
    EXPECT_EQ(SelectedCount(), 1);
    EXPECT_EQ(Differing(CanvasPixels(), before), 0);
}

// Cell 0 makes the answerer press Cancel; colour and undo count must stay as they were and the
// canvas may not be left busy.
TEST_F(PanelEditors, ACancelledColourPickerChangesNothingAndRecordsNoStep)
{
    engine::Figure *wall = Wall();
    Pick(wall);
    PresentColorRow(0, PaletteUsage::Selection);
    const int32_t colour = wall->PenColor().ColorIndex();
    const int32_t steps = UndoableStepCount();
    AnswerPicker(0);
    QTest::mouseClick(panel->ColorRows[0].ctcmdPropertiesColors, Qt::LeftButton);
    EXPECT_EQ(wall->PenColor().ColorIndex(), colour);
    EXPECT_EQ(UndoableStepCount(), steps);
    EXPECT_FALSE(CanvasEventBusy());
}

TEST_F(PanelEditors, TheRotateBarTurnsAReceptacleByFortyFiveDegreesInOneStep)
{
    engine::InsertFigure *receptacle = Receptacle();
    Pick(receptacle);
    SetRotationSection(1, 0, true, 0, 0, 1);
    Present(PanelSection::Rotation);
    const double before = NormalizeAngle(receptacle->Rotation());
    const int32_t steps = UndoableStepCount();
    // Button 3 must leave the rotation on a multiple of 45 after a turn of more than 0 and at most
    // 45, such as 10 degrees to 45 or 45 to 90.
    QTest::mouseClick(BarButton(panel->cttbRotate, 3), Qt::LeftButton);
    QApplication::processEvents();
    const double after = NormalizeAngle(receptacle->Rotation());
    EXPECT_NEAR(std::fmod(after, 45.0), 0, 1e-6) << after;
    // Adding 720 keeps fmod's argument positive: before 350 and after 0 give 370, so turned is 10.
    const double turned = std::fmod(after - before + 720, 360);
    EXPECT_GT(turned, 0);
    EXPECT_LE(turned, 45 + 1e-6);
    EXPECT_EQ(UndoableStepCount(), steps + 1);
    EXPECT_TRUE(UndoStepCaptionText().contains(QStringLiteral(" Rotate")));

    // The direction button turns the other way from then on.
    QTest::mouseClick(BarButton(panel->cttbRotate, 6), Qt::LeftButton);
    EXPECT_EQ(Settings().PropertiesAngleDirection, -1);
    QTest::mouseClick(BarButton(panel->cttbRotate, 3), Qt::LeftButton);
    // With the direction at -1 the same button turns back by 45 from a multiple of 45, which the
    // difference taken into 0 to 360 reads as 315.
    EXPECT_NEAR(std::fmod(NormalizeAngle(receptacle->Rotation()) - after + 720, 360), 315, 1e-6);
    // Flipped back so the direction setting does not carry into later tests.
    QTest::mouseClick(BarButton(panel->cttbRotate, 6), Qt::LeftButton);
    EXPECT_EQ(Settings().PropertiesAngleDirection, 1);
}

TEST_F(PanelEditors, AHeldRotateButtonRepeatsAndStopsOnRelease)
{
    engine::InsertFigure *receptacle = Receptacle();
    Pick(receptacle);
    SetRotationSection(1, 0, true, 0, 0, 1);
    Present(PanelSection::Rotation);
    const double start = NormalizeAngle(receptacle->Rotation());
    const int32_t steps = UndoableStepCount();
    QToolButton *one = BarButton(panel->cttbRotate, 0);
    // Held 700 ms; the rotation is read while the button is still down.
    QTest::mousePress(one, Qt::LeftButton);
    QTest::qWait(700);
    const double held = std::fmod(NormalizeAngle(receptacle->Rotation()) - start + 720, 360);
    QTest::mouseRelease(one, Qt::LeftButton);
    QApplication::processEvents();
    // One degree at once, more after the first pause, on a fixed short delay.
    EXPECT_GE(held, 3);
    // Read after release; 300 ms later it must be unchanged, so the repeat has stopped.
    const double released = NormalizeAngle(receptacle->Rotation());
    QTest::qWait(300);
    EXPECT_DOUBLE_EQ(NormalizeAngle(receptacle->Rotation()), released);
    // The whole hold records a single undo step.
    EXPECT_EQ(UndoableStepCount(), steps + 1);
}

TEST_F(PanelEditors, ABulgeOfFiftyTypedForAnArc)
{
    ArmTool(ArcTool);
    Click({2, 9.5});
    Click({4, 9.5});
    ActiveDrawingTool().toolCode = 0;
    // The last figure is the arc the two clicks just drew; it must be a polyline for its bulge to
    // be read.
    engine::Figure *arc = Doc().Figures().item(Doc().Figures().count() - 1);
    auto *poly = engine::figure_cast<engine::PolylineFigure>(arc);
    ASSERT_NE(poly, nullptr);
    // The arc's middle, on whichever side its bulge puts it.
    const QRectF box = arc->GetBoundingBox();
    // The bounding-box edge farther from the chord at y 9.5 is the arc's outer side; the pick
    // clicks the middle of that edge.
    const QPointF middle(box.center().x(), std::abs(box.top() - 9.5) > std::abs(box.bottom() - 9.5)
                                               ? box.top()
                                               : box.bottom());
    Pick(arc, middle);
    // The section is given the current bulge of segment 0.
    SetArcBulgeSection(1, poly->GetBulge(0), true, 0, 0);
    Present(PanelSection::ArcBulge);
    const int32_t steps = UndoableStepCount();

    QTest::mouseClick(panel->txtBulge, Qt::LeftButton);
    panel->txtBulge->selectAll();
    QTest::keyClicks(panel->txtBulge, QStringLiteral("50"));
    QTest::mouseClick(panel->ctcmdPropertiesSetArcBulge, Qt::LeftButton);
    // A typed 50 is stored as a bulge of 0.5 and shown back as 50 Percent.
    EXPECT_DOUBLE_EQ(poly->GetBulge(0), 0.5);
    EXPECT_EQ(panel->lblBulge->text(), QStringLiteral("50 Percent"));
    EXPECT_EQ(UndoableStepCount(), steps + 1);

    // A refused entry shows the message and brings the last text back.
    QTest::mouseClick(panel->txtBulge, Qt::LeftButton);
    panel->txtBulge->selectAll();
    QTest::keyClicks(panel->txtBulge, QStringLiteral("101"));
    QTest::mouseClick(panel->ctcmdPropertiesSetArcBulge, Qt::LeftButton);
    EXPECT_EQ(answerer->Titles, QStringList{QStringLiteral("Bulge Setting")});
    EXPECT_EQ(panel->txtBulge->text(), QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(poly->GetBulge(0), 0.5);
}

TEST_F(PanelEditors, TextTypedInThePanelIsAppliedToADrawnTextBoxAndLaidOut)
{
    const int before = Doc().Figures().count();
    ArmTool(TextBoxTool);
    Click({2, 9.6});
    Click({4.5, 9.0});
    ActiveDrawingTool().toolCode = 0;
    ASSERT_GT(Doc().Figures().count(), before);
    engine::TextFigure *primary = nullptr;
    // Keeps the last new figure that is text-box part 1, the box's primary text.
    for (int i = before; i < Doc().Figures().count(); ++i)
        if (ISOBJECTPARTOFTEXTBOX(Doc().Figures().item(i)->url()) == 1)
            primary = engine::figure_cast<engine::TextFigure>(Doc().Figures().item(i));
    ASSERT_NE(primary, nullptr);
    // The same node choice Pick makes comes before the click.
    ChooseNode(ObjectKindKey{1, 1, 0, 0, {}});
    Click(primary->GetBoundingBox().center());
    ASSERT_GT(SelectedCount(), 0);
    SetDimensionTextSection(1, true, 0, 0);
    Present(PanelSection::DimensionTextInput);

    QPlainTextEdit *input = panel->txtPropertiesDimensionTextInput0;
    QTest::mouseClick(input->viewport(), Qt::LeftButton);
    input->selectAll();
    QTest::keyClicks(input, QStringLiteral("Panel A"));
    QTest::keyClick(input, Qt::Key_Return);
    QTest::keyClicks(input, QStringLiteral("Feeds kitchen"));
    EXPECT_EQ(input->toPlainText(), QStringLiteral("Panel A\nFeeds kitchen"));
    // The apply button shows while the edit is pending and is hidden once it is applied.
    ASSERT_TRUE(panel->ctcmdPropertiesDimensionApplyChanges->isVisible());
    QTest::mouseClick(panel->ctcmdPropertiesDimensionApplyChanges, Qt::LeftButton);
    EXPECT_FALSE(panel->ctcmdPropertiesDimensionApplyChanges->isVisible());

    // The box holds the text and shows it as two lines.
    EXPECT_EQ(GetDelimitedField(primary->url(), 4, UrlDelimiter)
                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              QStringLiteral("Panel A\nFeeds kitchen"));
    // Field 4 of the primary's url holds the text with CRLF between lines; the text strings of
    // every text-box part are gathered, and each typed line must be one of them.
    QStringList shown;
    for (const auto &f : Doc().Figures())
        if (auto *t = engine::figure_cast<engine::TextFigure>(f.get());
            t && ISOBJECTPARTOFTEXTBOX(t->url()) != 0)
            shown << t->TextString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Panel A"))) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Feeds kitchen"))) << shown.join('|').toStdString();
    EXPECT_TRUE(UndoStepCaptionText().contains(QStringLiteral("Text Change")));
}

TEST_F(PanelEditors, TheSamplesTransparentTextBoxesReadTransparentAndTakeOpaque)
{
    // The room names of the sample are transparent text boxes: the primary text and the
    // background of each.
    auto box = [](const char *name) {
        // Part 1 whose field 4 holds the name is the primary; part 4 whose field 2 holds the
        // primary's handle is its background. Either stays null when not found.
        std::pair<engine::Figure *, engine::Figure *> parts{nullptr, nullptr};
        for (const auto &f : Doc().Figures())
            if (ISOBJECTPARTOFTEXTBOX(f->url()) == 1 &&
                GetDelimitedField(f->url(), 4, UrlDelimiter) == QLatin1String(name))
                parts.first = f.get();
        for (const auto &f : Doc().Figures())
            if (parts.first && ISOBJECTPARTOFTEXTBOX(f->url()) == 4 &&
                GetDelimitedField(f->url(), 2, UrlDelimiter) == parts.first->handle())
                parts.second = f.get();
        return parts;
    };
    const auto [kitchen, kitchenBack] = box("Kitchen");
    const auto [bedroom, bedroomBack] = box("Bedroom");
    ASSERT_TRUE(kitchen && kitchenBack && bedroom && bedroomBack);
    // Field 4 of a background reads 1 for these transparent boxes; after Opaque below it reads 0.
    for (engine::Figure *back : {kitchenBack, bedroomBack})
        ASSERT_EQ(GetDelimitedField(back->url(), 4, UrlDelimiter), QStringLiteral("1"));
    // One box alone, then both: a box added to a selection shows its background, a transparent
    // one too, and the panel still reads what the box keeps.
    ChooseNode(ObjectKindKey{1, 1, 0, 0, {}});
    Click(kitchen->GetBoundingBox().center());
    ASSERT_GT(SelectedCount(), 0);
    Present(PanelSection::TextOpaque);
    // Option 1 is Transparent and option 0 Opaque, as the messages name them.
    EXPECT_TRUE(panel->ctoptOpaque[1]->isChecked()) << "one box: Transparent";
    EXPECT_FALSE(panel->ctoptOpaque[0]->isChecked()) << "one box: not Opaque";
    // Ctrl adds the bedroom to the selection; the next assertion checks both boxes are held.
    Click(bedroom->GetBoundingBox().center(), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(WorkingSelection()->contains(kitchen) && WorkingSelection()->contains(bedroom));
    Present(PanelSection::TextOpaque);
    EXPECT_TRUE(panel->ctoptOpaque[1]->isChecked()) << "two boxes: Transparent";
    EXPECT_FALSE(panel->ctoptOpaque[0]->isChecked()) << "two boxes: not Opaque";

    // Made opaque, both boxes keep it and read so when chosen again.
    QTest::mouseClick(panel->ctoptOpaque[0], Qt::LeftButton);
    for (engine::Figure *back : {kitchenBack, bedroomBack})
        EXPECT_EQ(GetDelimitedField(back->url(), 4, UrlDelimiter), QStringLiteral("0"));
    EXPECT_TRUE(UndoStepCaptionText().contains(QStringLiteral("Group Opaque Change")))
        << UndoStepCaptionText().toStdString();
    QTest::keyClick(Canvas(), Qt::Key_Escape);
    Click({7.5, 4});
    Click(bedroom->GetBoundingBox().center());
    ASSERT_TRUE(WorkingSelection()->contains(bedroom));
    EXPECT_TRUE(panel->ctoptOpaque[0]->isChecked()) << "Opaque";
    EXPECT_FALSE(panel->ctoptOpaque[1]->isChecked()) << "not Transparent";
}

TEST_F(PanelEditors, EveryDimensionsTextFollowsTheMeasurementDisplay)
{
    std::vector<engine::DimensionFigure *> dimensions;
    for (const auto &f : Doc().Figures())
        if (auto *d = engine::figure_cast<engine::DimensionFigure>(f.get()))
            dimensions.push_back(d);
    ASSERT_FALSE(dimensions.empty());
    struct Case
    {
        int32_t command;
        const char *ends;
    };
    // "Inches (126 Inches)" and "Tic Marks (10' 6'')".
    for (const Case &c : {Case{196 + 9, " Inches"}, Case{196 + 6, "'"}}) {
        window->MenuAction(c.command)->trigger();
        QApplication::processEvents();
        for (engine::DimensionFigure *d : dimensions)
            EXPECT_TRUE(d->shownText().endsWith(QLatin1String(c.ends)))
                << d->shownText().toStdString() << " for " << c.ends;
    }
}

// Colour and point size through the panel's controls, for each target the panel serves.
TEST_F(PanelEditors, ColourAndWidthReachEveryTargetThroughThePanel)
{
    // `button` is the colour row clicked, `colour` reads back what the target holds, and an empty
    // caption means no undo step may be recorded.
    struct Case
    {
        const char *name;
        int32_t usage;
        int32_t button;
        std::function<void()> arrange;
        std::function<int32_t()> colour;
        const char *caption; // the undo step's caption, "" for none
    };
    const std::vector<Case> cases{
        {"the line tool", PaletteUsage::DrawingTool, 0,
         [] { ActiveDrawingTool().toolCode = LineTool; },
         [] { return ActiveDrawingTool().penColor; }, ""},
        {"one wall", PaletteUsage::Selection, 0, [this] { Pick(Wall()); },
         [] { return Wall()->PenColor().ColorIndex(); }, "Wall Color Change"},
        {"two walls, a group", PaletteUsage::Selection, 0,
         [this] {
             Pick(Wall());
             Click(Wall(1)->GetBoundingBox().center(), Qt::LeftButton, Qt::ControlModifier);
             ASSERT_EQ(SelectedCount(), 2);
         },
         [] { return Wall(1)->PenColor().ColorIndex(); }, "Group Color Change"},
        {"a wall's fill", PaletteUsage::Selection, 1, [this] { Pick(Wall()); },
         [] { return Wall()->FillColor().ColorIndex(); }, "Wall Color Change"},
        {"the page ruler's frame", PaletteUsage::PageRuler, 0, [] {},
         [] { return GetRulerSetting(0, 18).toInt(); }, ""},
        {"the floor-plan ruler's ticks", PaletteUsage::FloorPlanRuler, 3, [] {},
         [] { return GetRulerSetting(1, 20).toInt(); }, ""},
        {"new walls, the symbol defaults", PaletteUsage::Symbol, 0,
         [] { ActiveDrawingTool().toolCode = WallTool; },
         [] { return Globals().SymbolInsertDefaults[1].ColorIndex; }, ""},
    };
    // Each case takes the next cell from 40 up, so it asks for a different cell than the case
    // before.
    int32_t cell = 40;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ActiveDrawingTool().toolCode = 0;
        c.arrange();
        PresentColorRow(c.button, c.usage);
        const int32_t steps = UndoableStepCount();
        auto chosen = AnswerPicker(cell++);
        QTest::mouseClick(panel->ColorRows[size_t(c.button)].ctcmdPropertiesColors, Qt::LeftButton);
        ASSERT_GT(*chosen, 0);
        EXPECT_EQ(c.colour(), *chosen);
        // The row's swatch must show the program palette's colour for the chosen index.
        EXPECT_EQ(panel->ColorRows[size_t(c.button)].picPropertiesColors->palette().color(
                      QPalette::Window),
                  ProgramEnginePalette().color(*chosen));
        // A non-empty caption means the edit adds exactly one step carrying it; otherwise the
        // count may not move.
        if (*c.caption) {
            EXPECT_EQ(UndoableStepCount(), steps + 1);
            EXPECT_TRUE(UndoStepCaptionText().contains(QLatin1String(c.caption)))
                << UndoStepCaptionText().toStdString();
        } else {
            EXPECT_EQ(UndoableStepCount(), steps);
        }
        ActiveDrawingTool().toolCode = 0;
        // Each case ends with no tool and the floor plan's node chosen, so the next arrangement
        // starts with nothing selected.
        ChooseNode(ObjectKindKey{1, 0, 0, 0, {}}); // the floor plan: nothing selected
    }

    // The point size: typed into the combo, Enter applies it.
    SetLineWidthSection(1, 0, true, 0, 0);
    Present(PanelSection::LineWidth);
    QLineEdit *edit = panel->ctcomboLineSize->lineEdit();
    // First with the line tool armed, then with one wall picked, through the same combo edit.
    for (const bool tool : {true, false}) {
        SCOPED_TRACE(tool ? "the line tool" : "one wall");
        if (tool)
            ActiveDrawingTool().toolCode = LineTool;
        else
            Pick(Wall());
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("12a"));
        EXPECT_EQ(edit->text(), QStringLiteral("12")); // the key filter takes digits only
        QTest::keyClick(edit, Qt::Key_Return);
        const double width = tool ? ActiveDrawingTool().penWidth : Wall()->PenWidth();
        // 12 times 0.013888889 is about 0.16667, for the tool's pen and the wall's pen alike.
        EXPECT_NEAR(width, 12 * 0.013888889, 1e-9);
        ActiveDrawingTool().toolCode = 0;
    }
    // The wall's width change must be recorded as an undo step with this caption.
    EXPECT_TRUE(UndoStepCaptionText().contains(QStringLiteral("Wall Point Size Change")));
}

} // namespace
