// Doors, windows and stairways in the running program on its sample project: each is chosen on
// the walls keypad with the mouse, the panel names what is being placed and what was placed, a
// door or window set into a sample wall cuts it while a stairway leaves the walls alone, the
// Select By Object Type list names the placed kinds, the sizes lists read as they mean, and a
// stud wall's size gives the walls their thickness.
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "composedprogram.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "document/projectinfo.h"
#include "editing/selection.h"
#include "libraries/libraryfiles.h"
#include "libraries/librarypanels.h"
#include "libraries/mainlibrarysymbols.h"
#include "libraries/mainlibraryview.h"
#include "mainwindow/projectstate.h"
#include "mainwindow/selectbytype.h"
#include "plan/symbolplacement.h"
#include "plan/walls.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <algorithm>
#include <map>

namespace {

class WallKinds : public ComposedProgram
{
protected:
    engine::Document &Doc() const { return ProjectDocument(); }
    QString Title() const { return CurrentPanelWidgets()->lblPropertiesTitle->text(); }

    int32_t WallCount() const
    {
        int32_t n = 0;
        for (const auto &f : Doc().Figures())
            n += IsWallFigure(f.get()) ? 1 : 0;
        return n;
    }
    // The longest horizontal wall of the sample.
    const engine::Figure *LongWall() const
    {
        const engine::Figure *best = nullptr;
        for (const auto &f : Doc().Figures()) {
            const QRectF box = f->GetBoundingBox();
            if (IsWallFigure(f.get()) && box.width() > box.height() &&
                (!best || box.width() > best->GetBoundingBox().width()))
                best = f.get();
        }
        return best;
    }

    // The captions of the walls keypad's cells by their place, left to right.
    std::map<int32_t, QString> KeypadCaptions()
    {
        std::map<int32_t, QString> byPosition;
        for (size_t i = 1; i < MainLibrarySymbols().size(); ++i) {
            const LibrarySymbolCell &cell = MainLibrarySymbols()[i];
            const auto *text = engine::figure_cast<engine::TextFigure>(
                Keypad()->view()->document().FindFromHandle(cell.CaptionHandle));
            if (cell.Position > 0 && text)
                byPosition[cell.Position] = text->TextString();
        }
        return byPosition;
    }

    // As a user does it: the pointer rests on the keypad cell with the caption until its pop-up
    // opens, then clicks the lowest symbol of the pop-up.
    void ChooseOnWallsKeypad(const QString &caption)
    {
        QPoint at;
        RestOnWallsSymbol(caption, at);
        if (HasFatalFailure())
            return;
        engine::DrawingView *column = Keypad()->popup()->view();
        QTest::mouseClick(column, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // The pointer rests on the keypad cell until its pop-up opens, then on the pop-up's lowest
    // symbol, which `at` names in the pop-up's pixels.
    void RestOnWallsSymbol(const QString &caption, QPoint &at)
    {
        ASSERT_NE(ChooseNode({1, 1, 0, 0, {}}), nullptr);
        MainLibraryPanel *keypad = Keypad();
        ASSERT_NE(keypad, nullptr);
        int32_t position = 0;
        for (const auto &[place, text] : KeypadCaptions())
            if (text == caption)
                position = place;
        ASSERT_GT(position, 0) << "no keypad cell reads " << caption.toStdString();
        engine::DrawingView *strip = keypad->view();
        const double cell = MainLibraryLayout().MainCellSize;
        const QPointF centre((position - 0.5) * cell, strip->ViewCenter().y());
        // A pointer comes to rest through the points on its way: the keypad ignores a move to
        // the point it last reported, which a second rest on the same cell would otherwise be.
        const QPointF onTheWay((position - 0.9) * cell, strip->ViewCenter().y());
        QTest::mouseMove(strip, strip->worldToPixel(onTheWay).toPoint());
        QTest::mouseMove(strip, strip->worldToPixel(centre).toPoint());
        SubLibraryPopup *popup = keypad->popup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 3000));
        // The lowest pixel row of the pop-up's column that shows symbol 1.
        engine::DrawingView *column = popup->view();
        const LibraryViewState &v = MainLibraryView();
        at = QPoint(-1, -1);
        for (int y = column->height() - 1; y >= 0 && at.y() < 0; --y) {
            const QPointF world = column->pixelToWorld(QPointF(column->width() / 2.0, y));
            if (SubLibraryCellAtY(column->ViewCenter().y(), column->ViewSize(),
                                  MainLibraryLayout().SubCellSize, v.SymbolCount, v.VisibleRows,
                                  world.y()) == 1)
                at = QPoint(column->width() / 2, y - 4);
        }
        ASSERT_GE(at.y(), 0);
        QTest::mouseMove(column, at - QPoint(0, 6));
        QTest::mouseMove(column, at);
    }
    // The rows of the sizes list that opens while the pointer rests on the symbol; a row
    // `click` of 0 or more is then clicked.
    QStringList SizeRows(const QString &caption, int click = -1)
    {
        QPoint at;
        RestOnWallsSymbol(caption, at);
        SymbolSizesList *sizes = Keypad()->sizes();
        if (HasFatalFailure() || !QTest::qWaitFor([&] { return sizes->isVisible(); }, 3000))
            return {};
        QListWidget *list = sizes->list();
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        if (click >= 0 && click < list->count()) {
            QTest::mouseMove(list->viewport(), list->visualItemRect(list->item(click)).center());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(click)).center());
            QApplication::processEvents();
        }
        return rows;
    }
    engine::InsertFigure *LastInsert(int before) const
    {
        for (int i = Doc().Figures().count() - 1; i >= before; --i)
            if (auto *insert = engine::figure_cast<engine::InsertFigure>(Doc().Figures().item(i)))
                return insert;
        return nullptr;
    }
};

TEST_F(WallKinds, DoorsWindowsAndStairwaysArePlacedAsTheirKinds)
{
    struct Case
    {
        const char *cell;
        int32_t itemType;
        const char *placing, *placed, *listed;
        bool inWall;
    };
    const Case cases[] = {
        {"Doors", 3, "New Door", "Door", "Doors(", true},
        {"Windows", 2, "New Window", "Window", "Windows(", true},
        {"Stairways", 4, "New Stairway", "Stairway", "Stairways(", false},
    };
    const engine::Figure *wall = LongWall();
    ASSERT_NE(wall, nullptr);
    const QRectF wallBox = wall->GetBoundingBox();
    QRectF plan;
    for (const auto &f : Doc().Figures())
        if (IsWallFigure(f.get()))
            plan = plan.united(f->GetBoundingBox());
    double x = wallBox.left() + wallBox.width() * 0.2;
    ASSERT_NE(ChooseNode({1, 1, 0, 0, {}}), nullptr);
    QStringList captions;
    for (const auto &[place, text] : KeypadCaptions())
        captions << text;
    EXPECT_EQ(captions.mid(0, 4).join(u'|').toStdString(), "Walls|Doors|Windows|Stairways");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.placed);
        ChooseOnWallsKeypad(QString::fromLatin1(c.cell));
        if (HasFatalFailure())
            return;
        // The cell's symbols are of its kind, and the panel says so.
        EXPECT_EQ(CurrentSymbolPlacement().ItemType, c.itemType);
        EXPECT_TRUE(CurrentSymbolPlacement().BlockName.contains(QLatin1String(c.placed).left(5)))
            << CurrentSymbolPlacement().BlockName.toStdString();
        EXPECT_TRUE(Title().startsWith(QLatin1String(c.placing))) << Title().toStdString();

        // Set into the wall a step further along each time, or out in the middle of a room.
        const QPointF at = c.inWall ? QPointF(x, wallBox.center().y()) : plan.center();
        x += wallBox.width() * 0.3;
        Show(QRectF(at - QPointF(2, 2), QSizeF(4, 4)));
        const int walls = WallCount(), figures = Doc().Figures().count();
        Click(at);
        QTest::keyClick(Canvas(), Qt::Key_Escape);
        QApplication::processEvents();
        engine::InsertFigure *placed = LastInsert(figures);
        ASSERT_NE(placed, nullptr);
        EXPECT_EQ(GetLabelField(*placed, LabelField::KindCode).trimmed().toInt(), c.itemType);
        if (c.inWall)
            EXPECT_EQ(WallCount(), walls + 1) << "the wall is split at the opening";
        else
            EXPECT_EQ(WallCount(), walls) << "a stairway cuts no wall";

        // Chosen, the placed symbol is named by its kind.
        ClearSelection(0);
        AddObjectToSelectionSet(Doc(), placed, QStringLiteral("0"));
        RunSelectionChangeSteps(0, 0, 0);
        QApplication::processEvents();
        EXPECT_EQ(Title().toStdString(), c.placed);
        ClearSelection(0);
        RunSelectionChangeSteps(0, 0, 0);

        ChooseNode({1, 1, 0, 0, {}});
        FillSelectByObjectTypeList();
        QStringList listed;
        for (int i = 0; i < window->SelectByObjectTypeCombo->count(); ++i)
            listed << window->SelectByObjectTypeCombo->itemText(i);
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const QString &t) {
            return t.startsWith(c.listed);
        })) << listed.join(u'|').toStdString();
    }
}

} // namespace

TEST_F(WallKinds, SizeRowsReadAsTheyMeanAndAWallsSizeSizesTheWall)
{
    // A door's custom rows read their caption alone, in either measurement system.
    for (int32_t system : {0, 1}) {
        CurrentProjectInfo().MEASUREMENTSCALE = system;
        const QStringList rows = SizeRows(QStringLiteral("Doors"));
        ASSERT_GE(rows.size(), 3) << system;
        EXPECT_EQ(rows.at(rows.size() - 2).trimmed(), QStringLiteral("Custom Size...")) << system;
        EXPECT_EQ(rows.last().trimmed(), QStringLiteral("Drag Size")) << system;
        for (const QString &row : rows)
            EXPECT_FALSE(row.contains(QStringLiteral("-2"))) << row.toStdString();
        QTest::keyClick(Canvas(), Qt::Key_Escape);
        QTest::mouseMove(Canvas(), QPoint(5, 5));
        QApplication::processEvents();
    }

    // Each stud wall size draws walls of its thickness.
    struct Case
    {
        int32_t system, row;
        const char *caption;
        double inches;
    };
    const Case cases[] = {{0, 0, "2x4 Stud Wall", 4.5},
                          {0, 1, "2x6 Stud Wall", 6.5},
                          {1, 0, "100 mm Stud Wall", 3.937},
                          {1, 1, "150 mm Stud Wall", 5.9055}};
    const engine::Figure *wall = LongWall();
    ASSERT_NE(wall, nullptr);
    const QRectF room = wall->GetBoundingBox();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        CurrentProjectInfo().MEASUREMENTSCALE = c.system;
        Settings().LineWallSize = 8;
        // The stud wall started at the row, as a click on the row of its sizes list does.
        const QString data = Globals().LibrariesFolder + u'/' +
                             GETLIBRARYNAMEFROMCATEGORIES(1, 1, 1) + QStringLiteral(".dat");
        int32_t symbol = 0;
        for (int32_t k = 1; k < 40 && symbol == 0; ++k) {
            SymbolRecord record;
            if (!ReadLibrarySymbolRecord(data, k, record).ok())
                break;
            if (record.Mode == 253)
                symbol = k;
        }
        ASSERT_GT(symbol, 0);
        LibraryViewState &v = MainLibraryView();
        v.MainCategory = 1;
        v.SubCategory = 1;
        v.ItemType = 1;
        InsertSubLibrarySymbol(data, symbol, c.row, QString());
        QApplication::processEvents();
        ASSERT_EQ(ActiveDrawingTool().toolCode, WallTool);
        EXPECT_DOUBLE_EQ(Settings().LineWallSize, c.inches);
        // The tool's panel names the size, as the measurement system writes it.
        PropertiesPanelWidgets *panel = CurrentPanelWidgets();
        EXPECT_EQ(panel->LabelRows[0].lblPropertiesLabelCaption->text(),
                  QStringLiteral("Wall Size:"));
        EXPECT_EQ(ControlTag(panel->LabelRows[0].lblPropertiesLabelText).trimmed(),
                  FormatLengthText(c.inches, false, ProjectLengthSettings(CurrentProjectInfo()),
                                   GETFORMATEDTEXTFROMINCHES)
                      .trimmed());
        const int32_t before = WallCount();
        const QPointF from(room.left() + 1, room.top() - 2), to(room.left() + 4, room.top() - 2);
        QTest::mouseMove(Canvas(), Canvas()->worldToPixel(from).toPoint());
        QTest::mouseClick(Canvas(), Qt::LeftButton, {}, Canvas()->worldToPixel(from).toPoint());
        QTest::mouseMove(Canvas(), Canvas()->worldToPixel(to).toPoint());
        QTest::mouseClick(Canvas(), Qt::LeftButton, {}, Canvas()->worldToPixel(to).toPoint());
        QApplication::processEvents();
        ASSERT_EQ(WallCount(), before + 1);
        const engine::Figure *drawn = nullptr;
        for (const auto &f : Doc().Figures())
            if (IsWallFigure(f.get()))
                drawn = f.get();
        ASSERT_NE(drawn, nullptr);
        EXPECT_NEAR(
            GetDelimitedField(drawn->Label(), LabelField::WallThickness, QStringLiteral(","))
                .toDouble(),
            c.inches, 1e-3);
        QTest::mouseClick(Canvas(), Qt::RightButton, {}, Canvas()->worldToPixel(to).toPoint());
        ActiveDrawingTool().toolCode = 0;
        QTest::mouseMove(Canvas(), QPoint(5, 5));
        QApplication::processEvents();
    }
}
