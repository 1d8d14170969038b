// The composed program on its sample project, driven as a user drives it: the project tree and
// the selection follow each other, a new or pasted figure joins the chosen node, the line tool
// draws in the steps of its angle rows, wires keep every click and count in their circuit, R
// turns the adjustable dimension, the prompts show, Zoom Previous follows every zoom, arrow keys
// wait for the message box, a key let go while a dialog has the keyboard is not left held,
// dragged symbols meet walls, the cursor buttons size the crosshair, a hidden category offers
// no symbols, and the circuit section follows every change.
#include "canvas/canvasinput.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "canvas/mouseinfo.h"
#include "composedprogram.h"
#include "core/settings.h"
#include "document/projectfiles.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "libraries/libraryfiles.h"
#include "libraries/librarypanels.h"
#include "libraries/mainlibrarysymbols.h"
#include "libraries/mainlibraryview.h"
#include "mainwindow/pendingcommands.h"
#include "output/frmexportpageselection.h"
#include "plan/circuits.h"
#include "plan/circuitsections.h"
#include "plan/walls.h"
#include "plan/wallsnaptable.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"
#include "support/messageanswerer.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>
#include <functional>

namespace {

constexpr int32_t Power = 4, Structured = 5;

class ComposedSample : public ComposedProgram
{
protected:
    engine::Document &Doc() const { return ProjectDocument(); }

    // A symbol placed in the circuit (a block insert whose Label names it).
    engine::Figure *SymbolOf(const QString &circuit, int skip = 0) const
    {
        for (const auto &f : Doc().Figures())
            if (f->kind() == engine::ObjectKind::Insert &&
                GetLabelField(*f, LabelField::CircuitName).trimmed() == circuit && skip-- == 0)
                return f.get();
        return nullptr;
    }
    static double RotationOf(const engine::Figure *figure)
    {
        const auto *insert = engine::figure_cast<engine::InsertFigure>(figure);
        return insert ? insert->Rotation() : 0;
    }
    CircuitRecord Record(int32_t sub, const QString &circuit) const
    {
        CircuitRecord r;
        EXPECT_TRUE(ReadCircuitRecord(Doc(), sub, circuit, r)) << circuit.toStdString();
        return r;
    }
    // Waits for what a timer of the program brings about.
    static bool Eventually(const std::function<bool()> &condition)
    {
        for (int i = 0; i < 150 && !condition(); ++i)
            QTest::qWait(20);
        return condition();
    }
    // The wire tool as the keypad's Wires cell starts it: the symbol of the drawing-tool
    // library whose mode names the tool, at its first size.
    void ArmWireTool(int32_t tool)
    {
        const QString data = Globals().LibrariesFolder + u'/' +
                             GETLIBRARYNAMEFROMCATEGORIES(1, 0, 254) + QStringLiteral(".dat");
        for (int32_t k = 1; k < 60; ++k) {
            SymbolRecord record;
            if (!ReadLibrarySymbolRecord(data, k, record).ok())
                break;
            if (record.ItemType == 254 && record.Mode == tool - 11) {
                LibraryViewState &v = MainLibraryView();
                v.MainCategory = 1;
                v.SubCategory = 0;
                v.ItemType = 254;
                v.SubLibraryName = QFileInfo(data).completeBaseName();
                InsertSubLibrarySymbol(data, k, 0, QString());
                break;
            }
        }
        ASSERT_EQ(ActiveDrawingTool().toolCode, tool);
    }
    // The area the sample's plan takes.
    QRectF Plan() const
    {
        QRectF box;
        for (const auto &f : Doc().Figures())
            if (f->LayerName().compare(QLatin1String("WALLS"), Qt::CaseInsensitive) == 0)
                box = box.united(f->GetBoundingBox());
        return box;
    }
};

TEST_F(ComposedSample, ClickingACircuitsSymbolChoosesItsNodeAndChoosingANodeEmptiesTheSelection)
{
    struct Case
    {
        int32_t sub;
        const char *circuit;
    };
    for (const Case &c :
         {Case{Power, "Kitchen"}, Case{Power, "Living Room"}, Case{Structured, "Network"}}) {
        SCOPED_TRACE(c.circuit);
        ASSERT_NE(ChooseNode(ObjectKindKey{1, 1, 0, 0, {}}), nullptr);
        engine::Figure *symbol = SymbolOf(QString::fromLatin1(c.circuit));
        ASSERT_NE(symbol, nullptr);
        Show(symbol->GetBoundingBox());
        Click(symbol->GetBoundingBox().center());
        ASSERT_EQ(SelectedCount(), 1);
        EXPECT_EQ(ChosenNodeText(), QString::fromLatin1(c.circuit));

        // A click on the node the selection highlighted chooses it all the same: the
        // selection empties and the panel shows the circuit.
        ASSERT_NE(CircuitSections().Info, nullptr);
        EXPECT_FALSE(CircuitSections().Info->isVisible());
        ChooseNode(ObjectKindKey{1, c.sub, 0, 0, QString::fromLatin1(c.circuit)});
        EXPECT_EQ(SelectedCount(), 0);
        EXPECT_TRUE(CircuitSections().Info->isVisible());
        Click(symbol->GetBoundingBox().center());
        ASSERT_EQ(SelectedCount(), 1);

        // Choosing the walls empties the selection: Delete then removes nothing of the circuit.
        const int before = Doc().Figures().count();
        ChooseNode(ObjectKindKey{1, 1, 0, 0, {}});
        EXPECT_EQ(SelectedCount(), 0);
        QTest::keyClick(Canvas(), Qt::Key_Delete);
        QApplication::processEvents();
        EXPECT_EQ(Doc().Figures().count(), before);
    }
}

TEST_F(ComposedSample, AWireDrawnOnACircuitKeepsEveryClickAndCountsInIt)
{
    struct Case
    {
        const char *what;
        int32_t tool; // the wire tool the keypad's Wires cell starts
        bool curved;  // rounded at its corners when finished
        int clicks;   // points clicked before the right click
        int vertices; // the finished wire's
    };
    const Case cases[] = {
        {"curved", CurvedWireTool, true, 4, 6},
        {"straight", StraightWireTool, false, 4, 4},
        {"sweeping", SweepingWireTool, true, 2, 2},
    };
    const QRectF plan = Plan();
    ASSERT_FALSE(plan.isEmpty());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(ChooseNode(ObjectKindKey{1, Power, 0, 0, QStringLiteral("Kitchen")})->text(0),
                  QStringLiteral("Kitchen"));
        const CircuitRecord before = Record(Power, QStringLiteral("Kitchen"));
        ArmWireTool(c.tool);
        Show(plan);
        const int figures = Doc().Figures().count();
        const QPointF o = plan.center();
        const double w = plan.width() / 10, h = plan.height() / 10;
        const QPointF points[] = {o, o + QPointF(2 * w, 0), o + QPointF(2 * w, 2 * h),
                                  o + QPointF(4 * w, 2 * h)};
        for (int k = 0; k < c.clicks; ++k)
            Click(points[k]);
        if (c.tool != SweepingWireTool)
            Click(points[c.clicks - 1] + QPointF(5, 5), Qt::RightButton);
        ASSERT_EQ(Doc().Figures().count(), figures + 1);
        auto *wire = engine::figure_cast<engine::PolylineFigure>(
            Doc().Figures().item(Doc().Figures().count() - 1));
        ASSERT_NE(wire, nullptr);
        EXPECT_EQ(wire->vertexCount(), c.vertices);
        bool bent = false;
        for (int v = 0; v < wire->vertexCount(); ++v)
            bent = bent || wire->GetBulge(v) != 0;
        EXPECT_EQ(bent, c.curved);
        EXPECT_EQ(GetLabelField(*wire, LabelField::SubCategory).toInt(), Power);
        EXPECT_EQ(GetLabelField(*wire, LabelField::KindCode).toInt(), 254);
        EXPECT_EQ(GetLabelField(*wire, LabelField::CircuitName).trimmed(),
                  QStringLiteral("Kitchen"));
        EXPECT_EQ(Record(Power, QStringLiteral("Kitchen")).WireCount, before.WireCount + 1);
        // It takes the colour the circuit's wires have (the sample's Kitchen wires: index 10).
        EXPECT_EQ(wire->PenColor(), engine::FigureColor::fromIndex(10));
        // Once the tool ends, the panel shows the circuit again, and its section says so.
        QTest::keyClick(Canvas(), Qt::Key_Escape);
        QApplication::processEvents();
        ActiveDrawingTool().toolCode = 0;
        ASSERT_NE(CircuitSections().Info, nullptr);
        EXPECT_TRUE(CircuitSections().Info->isVisible());
        EXPECT_EQ(CircuitSections().Info->lblPropertiesCircuitInfo[4]->text(),
                  QString::number(before.WireCount + 1));
    }
}

// Undo while a straight wire is drawn takes back its last segment, each further Undo the one
// before, and the last Undo the whole wire.
TEST_F(ComposedSample, EachUndoTakesBackOneSegmentOfAWireBeingDrawn)
{
    const QRectF plan = Plan();
    ASSERT_FALSE(plan.isEmpty());
    for (const int clicks : {3, 4}) {
        SCOPED_TRACE(clicks);
        ASSERT_NE(ChooseNode(ObjectKindKey{1, Power, 0, 0, QStringLiteral("Kitchen")}), nullptr);
        ArmWireTool(StraightWireTool);
        Show(plan);
        const int figures = Doc().Figures().count();
        const QPointF o = plan.center();
        const double w = plan.width() / 10, h = plan.height() / 10;
        for (int k = 0; k < clicks; ++k)
            Click(o + QPointF(2 * w * ((k + 1) / 2), 2 * h * (k / 2)));
        ASSERT_EQ(Doc().Figures().count(), figures + 1);
        const QString handle = Doc().Figures().item(figures)->handle();
        const auto vertices = [&] {
            const auto *wire =
                engine::figure_cast<engine::PolylineFigure>(Doc().FindFromHandle(handle));
            return wire ? wire->vertexCount() : 0;
        };
        ASSERT_EQ(vertices(), clicks);
        for (int left = clicks - 1; left >= 1; --left) {
            EXPECT_TRUE(UndoHistory().UndoCaption.startsWith(
                left >= 2 ? QStringLiteral("Undo Straight Wire Segment Creation (")
                          : QStringLiteral("Undo Straight Wire Creation (")))
                << UndoHistory().UndoCaption.toStdString();
            QTest::keyClick(Canvas(), Qt::Key_Z, Qt::ControlModifier);
            QApplication::processEvents();
            EXPECT_EQ(vertices(), left >= 2 ? left : 0) << "after the Undo that leaves " << left;
        }
        EXPECT_EQ(Doc().Figures().count(), figures);
        ActiveDrawingTool().toolCode = 0;
    }
}

TEST_F(ComposedSample, RTurnsTheAdjustableDimensionNeverTheSelection)
{
    engine::Figure *symbol = SymbolOf(QStringLiteral("Kitchen"));
    ASSERT_NE(symbol, nullptr);
    const QRectF box = symbol->GetBoundingBox();
    Show(box);
    Click(box.center());
    ASSERT_EQ(SelectedCount(), 1);
    const double rotation = RotationOf(symbol);
    // The adjustable dimension armed while the symbol stays selected.
    ActiveDrawingTool().toolCode = DimensionTool;
    ActiveDrawingTool().interactType = 7;
    const QPointF a = box.center() + QPointF(box.width(), box.height());
    const QPointF b = a + QPointF(box.width(), 0);
    Click(a);
    MoveTo(b);
    QTest::keyClick(Canvas(), Qt::Key_R);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(RotationOf(symbol), rotation);
    auto *preview =
        engine::figure_cast<engine::DimensionFigure>(ActiveDrawingTool().previewFigure.get());
    ASSERT_NE(preview, nullptr);
    const double turned = preview->Rotation();
    EXPECT_NE(turned, 0);
    const int figures = Doc().Figures().count();
    Click(b);
    ASSERT_EQ(Doc().Figures().count(), figures + 1);
    auto *made = engine::figure_cast<engine::DimensionFigure>(
        Doc().Figures().item(Doc().Figures().count() - 1));
    ASSERT_NE(made, nullptr);
    EXPECT_DOUBLE_EQ(made->Rotation(), turned);
    EXPECT_DOUBLE_EQ(RotationOf(symbol), rotation);
}

TEST_F(ComposedSample, EachAngleRowOfTheLineToolDrawsInItsSteps)
{
    // The line tool started at a row of its sizes list, as a click on the row does, then a line
    // drawn towards 37 degrees: each row's steps turn it to their nearest multiple.
    struct Case
    {
        const char *row;
        double degrees;
    };
    const Case cases[] = {{"Free Angle", 37},
                          {"15 Degree Steps", 30},
                          {"45 Degree Steps", 45},
                          {"90 Degree Steps", 0}};
    ASSERT_NE(ChooseNode(ObjectKindKey{1, 0, 0, 0, {}}), nullptr);
    const QString data = Globals().LibrariesFolder + u'/' +
                         GETLIBRARYNAMEFROMCATEGORIES(1, 0, 249) + QStringLiteral(".dat");
    int32_t line = 0;
    for (int32_t k = 1; k < 60 && line == 0; ++k) {
        SymbolRecord record;
        if (!ReadLibrarySymbolRecord(data, k, record).ok())
            break;
        if (record.ItemType == 249 && record.Mode == LineTool)
            line = k;
    }
    ASSERT_GT(line, 0);
    const QRectF plan = Plan();
    // Long enough that the quarter-unit grid the clicks snap to turns it by well under a degree.
    const QPointF from(std::round(plan.center().x()), std::round(plan.bottom() + 2));
    const double length = 20;
    Canvas()->ZoomWindow(from - QPointF(length, length) * 1.2,
                         from + QPointF(length, length) * 1.2);
    QApplication::processEvents();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        LibraryViewState &v = MainLibraryView();
        v.MainCategory = 1;
        v.SubCategory = 0;
        v.ItemType = 249;
        v.SubLibraryName = QFileInfo(data).completeBaseName();
        InsertSubLibrarySymbol(data, line, 0, QString::fromLatin1(c.row));
        ASSERT_EQ(ActiveDrawingTool().toolCode, LineTool);
        const double towards = 37 * M_PI / 180;
        const int before = Doc().Figures().count();
        Click(from);
        Click(from + length * QPointF(std::cos(towards), std::sin(towards)));
        ASSERT_EQ(Doc().Figures().count(), before + 1);
        const auto *drawn = engine::figure_cast<engine::LineFigure>(Doc().Figures().item(before));
        ASSERT_NE(drawn, nullptr);
        const QPointF d = drawn->EndPoint() - drawn->StartPoint();
        EXPECT_NEAR(std::atan2(d.y(), d.x()) * 180 / M_PI, c.degrees, 1);
        QTest::keyClick(Canvas(), Qt::Key_Escape);
        ActiveDrawingTool().toolCode = 0;
        QApplication::processEvents();
    }
}

TEST_F(ComposedSample, TheToolPromptShowsWhenThePointerRestsOnTheCanvas)
{
    Settings().ShowDrawingToolTips = 2;
    ASSERT_NE(ChooseNode(ObjectKindKey{1, Power, 0, 0, {}}), nullptr);
    ArmWireTool(CurvedWireTool);
    const QRectF plan = Plan();
    Show(plan);
    MoveTo(plan.center());
    MoveTo(plan.center() + QPointF(plan.width() / 20, 0));
    EXPECT_TRUE(Eventually([] { return picMouseInfo() && picMouseInfo()->isVisible(); }));
    ASSERT_NE(lblMouseInfo(), nullptr);
    EXPECT_EQ(lblMouseInfo()->text(),
              QStringLiteral("Select starting point for the new wire (right click to exit)"));
}

TEST_F(ComposedSample, EveryZoomThatKeepsAViewOffersZoomPrevious)
{
    const QRectF plan = Plan();
    struct Case
    {
        const char *what;
        std::function<void()> zoom;
    };
    const Case cases[] = {
        {"wheel",
         [&] {
             const QPoint at = Pixel(plan.center());
             QWheelEvent wheel(at, Canvas()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(Canvas(), &wheel);
         }},
        {"F8", [&] { QTest::keyClick(Canvas(), Qt::Key_F8); }},
        {"F9", [&] { QTest::keyClick(Canvas(), Qt::Key_F9); }},
        {"menu zoom in", [&] { window->MainMenuExecute(147); }},
        {"zoom extents", [&] { window->MainMenuExecute(149); }},
        {"page", [&] { QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, Pixel(plan.center())); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Show(plan);
        window->ZoomPreviousAvailable = false;
        UpdateEditCommandStates();
        ASSERT_FALSE(window->MenuAction(151)->isEnabled());
        c.zoom();
        QApplication::processEvents();
        UpdateEditCommandStates();
        EXPECT_TRUE(window->MenuAction(151)->isEnabled());
        EXPECT_TRUE(window->ToolbarButton[22]->isEnabled());
    }
}

TEST_F(ComposedSample, ArrowKeysMoveNothingWhileTheMessageBoxIsOpen)
{
    engine::Figure *symbol = SymbolOf(QStringLiteral("Kitchen"));
    ASSERT_NE(symbol, nullptr);
    Show(symbol->GetBoundingBox());
    Click(symbol->GetBoundingBox().center());
    ASSERT_EQ(SelectedCount(), 1);
    engine::Figure *selected =
        ProjectDocument().Selections().FindName(QStringLiteral("0"))->item(0);
    // The right arrow, as the key hook hands it on, while the program's message box is open
    // (a key pressed before the box came and still held) and after it closed.
    auto right = [] {
        CanvasInputSeam().MoveSelectionWithKey(39);
        QApplication::processEvents();
    };
    const QRectF before = selected->GetBoundingBox();
    dismissModals = false;
    bool boxWasOpen = false;
    QTimer::singleShot(100, [&] {
        boxWasOpen = MessageBoxOpen();
        right();
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    ShowMessage(QStringLiteral("A message"), MsgFlags::Information, QStringLiteral("Note"));
    EXPECT_TRUE(boxWasOpen);
    EXPECT_EQ(selected->GetBoundingBox(), before);
    right();
    EXPECT_GT(selected->GetBoundingBox().left(), before.left());
}

TEST_F(ComposedSample, AKeyReleasedWhileADialogHasTheKeyboardIsNotLeftHeld)
{
    engine::Figure *symbol = SymbolOf(QStringLiteral("Kitchen"));
    ASSERT_NE(symbol, nullptr);
    Show(symbol->GetBoundingBox());
    Canvas()->setFocus();
    // Ctrl+D opens Export To PDF. D comes up before the dialog has the keyboard: the release
    // goes to the main window, which the dialog blocks, and is dropped there. Then Cancel.
    dismissModals = false;
    bool cancelled = false;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<frmExportPageSelection *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->Command1[1]->isEnabled())
            return;
        cancel.stop();
        QTest::keyRelease(window->windowHandle(), Qt::Key_D, Qt::ControlModifier);
        QTest::mouseClick(dialog->Command1[1], Qt::LeftButton);
        cancelled = true;
    });
    cancel.start(10);
    QTest::keyPress(Canvas(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(GETKEYSTATE('D'), 0);
    Click(symbol->GetBoundingBox().center());
    EXPECT_EQ(SelectedCount(), 1) << "the click selects the symbol, it measures no distance";
    EXPECT_EQ(ActiveDrawingTool().toolCode, 0);
}

TEST_F(ComposedSample, TheCursorButtonsSizeTheCrosshair)
{
    for (const auto &[button, size] : {std::pair{26, engine::DrawingView::LargeCrosshair},
                                       std::pair{27, engine::DrawingView::SmallCrosshair},
                                       std::pair{26, engine::DrawingView::LargeCrosshair}}) {
        SCOPED_TRACE(button);
        QWidget *widget = window->ctToolBar1->widgetForAction(window->ToolbarButton[button]);
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(Canvas()->CrosshairSize(), size);
    }
}

TEST_F(ComposedSample, TheRulerGridIsLightAndNeverWearsTheSelectionColour)
{
    // Close enough for the floor-plan ruler's grid to show.
    Show(Plan());
    for (int k = 0; k < 3; ++k)
        QTest::keyClick(Canvas(), Qt::Key_F8);
    QApplication::processEvents();
    const engine::Block *grid = Doc().Blocks().FindName(QStringLiteral("RULERGRID_1"));
    ASSERT_TRUE(grid && grid->Figures().count() > 0);
    const int gridIndex = grid->Figures().item(0)->PenColor().ColorIndex();
    const QColor gridColour = QColor::fromRgb(Canvas()->enginePalette().rgb(gridIndex));
    const QColor highlight = Canvas()->HighlightColor();
    const auto distance = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    };
    // Light, yet apart from the paper, the canvas around it and the selection's colour.
    EXPECT_GE(qGray(gridColour.rgb()), 190);
    EXPECT_GE(distance(gridColour, Qt::white), 30);
    EXPECT_GE(distance(gridColour, Canvas()->BackColor()), 30);
    EXPECT_GE(distance(gridColour, highlight), 150);
    const auto pixels = [&](const QColor &colour) {
        const QImage image = Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += distance(QColor::fromRgb(image.pixel(x, y)), colour) <= 12;
        return n;
    };
    EXPECT_GT(pixels(gridColour), 50) << "the grid shows";
    // With nothing selected nothing wears the selection's colour, the grid included.
    ASSERT_EQ(SelectedCount(), 0);
    EXPECT_EQ(pixels(highlight), 0);
}

TEST_F(ComposedSample, TheKeypadKeepsItsScrollPositionPerCategoryAndCircuit)
{
    // Narrow enough for the power keypad to scroll.
    window->resize(700, 700);
    QApplication::processEvents();
    const ObjectKindKey power{1, Power, 0, 0, {}},
        kitchen{1, Power, 0, 0, QStringLiteral("Kitchen")}, walls{1, 1, 0, 0, {}};
    ASSERT_NE(ChooseNode(power), nullptr);
    MainLibraryPanel *keypad = Keypad();
    ASSERT_NE(keypad, nullptr);
    ASSERT_TRUE(keypad->scrollButton(1)->isVisible()) << "the keypad fits: no scrolling";
    const auto scroll = [&](int button, int times) {
        for (int k = 0; k < times; ++k)
            QTest::mouseClick(keypad->scrollButton(button), Qt::LeftButton);
        QApplication::processEvents();
        return keypad->strip()->x();
    };
    const int start = keypad->strip()->x();
    const int powerLeft = scroll(1, 2);
    ASSERT_LT(powerLeft, start);
    ASSERT_NE(ChooseNode(kitchen), nullptr);
    EXPECT_EQ(keypad->strip()->x(), start) << "a circuit starts at its own position";
    const int kitchenLeft = scroll(1, 1);
    ASSERT_NE(kitchenLeft, powerLeft);

    ChooseNode(walls);
    ChooseNode(power);
    EXPECT_EQ(keypad->strip()->x(), powerLeft);
    ChooseNode(kitchen);
    EXPECT_EQ(keypad->strip()->x(), kitchenLeft);
    ChooseNode(power);
    EXPECT_EQ(keypad->strip()->x(), powerLeft);
}

TEST_F(ComposedSample, AHiddenCategoryOffersNoSymbols)
{
    struct Case
    {
        const char *what;
        ObjectKindKey chosen;  // the node whose keypad shows
        ObjectKindKey checked; // the node whose box is clicked
    };
    const Case cases[] = {
        {"the circuit itself", {1, Power, 0, 0, "Kitchen"}, {1, Power, 0, 0, "Kitchen"}},
        {"its sub category", {1, Power, 0, 0, "Kitchen"}, {1, Power, 0, 0, {}}},
        {"walls", {1, 1, 0, 0, {}}, {1, 1, 0, 0, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(ChooseNode(c.chosen), nullptr);
        const int32_t shown = MainLibraryView().ShownCells;
        ASSERT_GT(shown, 0);
        QTreeWidgetItem *node = FindOrAddTreeNode(c.checked);
        ASSERT_NE(node, nullptr);
        // The check box is the first thing on the node's row.
        const QRect row = window->TreeView1->visualItemRect(node);
        const QPoint box(row.left() + 10, row.center().y());
        QTest::mouseClick(window->TreeView1->viewport(), Qt::LeftButton, {}, box);
        QApplication::processEvents();
        ASSERT_EQ(node->checkState(0), Qt::Unchecked);
        EXPECT_EQ(MainLibraryView().ShownCells, 0);
        QTest::mouseClick(window->TreeView1->viewport(), Qt::LeftButton, {}, box);
        QApplication::processEvents();
        ASSERT_EQ(node->checkState(0), Qt::Checked);
        EXPECT_EQ(MainLibraryView().ShownCells, shown);
    }
}

TEST_F(ComposedSample, TheCircuitSectionFollowsEveryChange)
{
    dismissModals = false;
    const QString sampleFolder = Settings().ProjectFolder, sampleName = CurrentProjectFile();
    ASSERT_NE(ChooseNode(ObjectKindKey{1, Power, 0, 0, QStringLiteral("Kitchen")}), nullptr);
    CircuitInfoSection *info = CircuitSections().Info;
    ASSERT_NE(info, nullptr);
    // What the section shows and what the circuit's record holds: wires, symbols.
    auto shows = [&] {
        return std::pair(info->lblPropertiesCircuitInfo[4]->text().toInt(),
                         info->lblPropertiesCircuitInfo[6]->text().toInt());
    };
    auto holds = [&] {
        const CircuitRecord r = Record(Power, QStringLiteral("Kitchen"));
        return std::pair(r.WireCount, r.SymbolCount);
    };
    const auto placed = holds();
    ASSERT_EQ(shows(), placed);

    // A wire drawn into the circuit, and taken back.
    const QRectF plan = Plan();
    ArmWireTool(SweepingWireTool);
    Show(plan);
    Click(plan.center());
    Click(plan.center() + QPointF(plan.width() / 5, 0));
    // Ending the tool brings the circuit's panel back.
    QTest::keyClick(Canvas(), Qt::Key_Escape);
    QApplication::processEvents();
    ActiveDrawingTool().toolCode = 0;
    ASSERT_EQ(holds(), std::pair(placed.first + 1, placed.second));
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(shows(), holds());
    window->MainMenuExecute(124);
    QApplication::processEvents();
    EXPECT_EQ(holds(), placed);
    EXPECT_EQ(shows(), placed);

    // A new project and the sample opened again show no circuit of the project before.
    MessageAnswerer answers({{QStringLiteral("Save Changes"), 1}});
    window->MainMenuExecute(101);
    QApplication::processEvents();
    EXPECT_NE(CurrentProjectFile(), QStringLiteral("Zazi Vorivavo colored wires.vdf"));
    EXPECT_FALSE(info->isVisible() &&
                 info->lblPropertiesCircuitInfo[2]->text() == QStringLiteral("Kitchen"));
    testsupport::ScopedOverride<ProjectFileDialogRunner> dialog(
        ProjectFileDialogOverride(),
        [&](const QString &, bool, int32_t, QString &f, QString &name) {
            f = sampleFolder;
            name = sampleName;
            return true;
        });
    window->MainMenuExecute(109);
    QApplication::processEvents();
    ASSERT_EQ(CurrentProjectFile(), sampleName);
    EXPECT_FALSE(info->isVisible());
    ASSERT_NE(ChooseNode(ObjectKindKey{1, Power, 0, 0, QStringLiteral("Kitchen")}), nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(shows(), placed);
}

TEST_F(ComposedSample, ADraggedSymbolMeetsTheWallAndADroppedWallSnaps)
{
    Settings().AutoSnapWallToWall = true;
    engine::Figure *symbol = nullptr;
    for (int k = 0; (symbol = SymbolOf(QStringLiteral("Kitchen"), k)); ++k) {
        const WallSnapInfo &i = WallSnapEntryForLabel(symbol->Label());
        if (i.RotateFlag != 0 && i.SnapFlag != 0 && i.DistanceFromWall != CenterInWall)
            break;
    }
    ASSERT_NE(symbol, nullptr);
    const QRectF plan = Plan();
    Show(plan);
    auto drag = [&](engine::Figure *figure, const QPointF &to) {
        const QPointF from = figure->GetBoundingBox().center();
        MoveTo(from);
        QTest::mousePress(Canvas(), Qt::LeftButton, {}, Pixel(from));
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(Canvas(), Pixel(from + (to - from) * (i / 6.0)));
        QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, Pixel(to));
        QApplication::processEvents();
    };
    // The outer walls' inner faces: the left wall's right edge, the bottom wall's top edge.
    const double left = plan.left() + 0.125, bottom = plan.top() + 0.125;
    const double y = plan.center().y(), x = plan.center().x();
    const double reach = symbol->GetBoundingBox().width() / 2 + 0.04;
    drag(symbol, {left + reach, y});
    const double nearLeft = RotationOf(symbol);
    const QRectF droppedOnce = symbol->GetBoundingBox();
    drag(symbol, {left + reach + 0.05, y});
    // Turned the same and spaced the same from the wall, however near it was dropped.
    EXPECT_NEAR(RotationOf(symbol), nearLeft, 1e-9);
    EXPECT_NEAR(symbol->GetBoundingBox().left(), droppedOnce.left(), 1e-6);
    drag(symbol, {x, bottom + reach});
    // At the bottom wall it stands at a right angle to how it stood at the left wall.
    EXPECT_NEAR(std::fabs(std::sin(RotationOf(symbol) - nearLeft)), 1, 1e-6);

    // The interior wall, dragged off the top wall, snaps back onto it.
    engine::Figure *wall = nullptr;
    for (const auto &f : Doc().Figures())
        if (IsWallFigure(f.get()) && f->GetBoundingBox().height() > f->GetBoundingBox().width() &&
            f->GetBoundingBox().left() > plan.left() + 1)
            wall = f.get();
    ASSERT_NE(wall, nullptr);
    const QRectF before = wall->GetBoundingBox();
    ClearSelection(1);
    drag(wall, before.center() - QPointF(0, 0.06));
    EXPECT_NEAR(wall->GetBoundingBox().bottom(), before.bottom(), 1e-3);
}

TEST_F(ComposedSample, APasteGoesIntoTheChosenNodeAndAFloorPlanRefusesAnotherCategory)
{
    dismissModals = false; // the answerer reads each message box before it goes
    MessageAnswerer answers;
    engine::Figure *symbol = SymbolOf(QStringLiteral("Kitchen"));
    ASSERT_NE(symbol, nullptr);
    Show(symbol->GetBoundingBox());
    Click(symbol->GetBoundingBox().center());
    ASSERT_EQ(SelectedCount(), 1);
    window->MainMenuExecute(129);
    ASSERT_NE(ChooseNode(ObjectKindKey{1, Power, 0, 0, QStringLiteral("Living Room")}), nullptr);
    const int before = Doc().Figures().count();
    MoveTo(symbol->GetBoundingBox().center() + QPointF(0.3, 0.3));
    window->MainMenuExecute(130);
    QApplication::processEvents();
    ASSERT_EQ(Doc().Figures().count(), before + 1);
    engine::Figure *pasted = Doc().Figures().item(before);
    EXPECT_EQ(GetLabelField(*pasted, LabelField::CircuitName).trimmed(),
              QStringLiteral("Living Room"));

    // A structured wiring device cannot go into a power circuit.
    engine::Figure *outlet = SymbolOf(QStringLiteral("Network"));
    ASSERT_NE(outlet, nullptr);
    Show(outlet->GetBoundingBox());
    Click(outlet->GetBoundingBox().center());
    ASSERT_EQ(SelectedCount(), 1);
    window->MainMenuExecute(129);
    ASSERT_NE(ChooseNode(ObjectKindKey{1, Power, 0, 0, QStringLiteral("Kitchen")}), nullptr);
    const int withOutlet = Doc().Figures().count();
    window->MainMenuExecute(130);
    QApplication::processEvents();
    EXPECT_EQ(Doc().Figures().count(), withOutlet);
    ASSERT_FALSE(answers.Titles.isEmpty());
    EXPECT_EQ(answers.Titles.last(), QStringLiteral("Paste"));
    EXPECT_TRUE(answers.Texts.last().contains(QStringLiteral("cannot be added to the destination "
                                                             "category 'Kitchen'")))
        << answers.Texts.last().toStdString();
}

} // namespace
