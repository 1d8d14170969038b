// The properties panel as the user sees it in the running program on its sample project: for
// the selections, tree nodes and tools a user meets first, every caption stands whole inside
// its control and inside the part of the panel that shows, at the window's default size and on
// a 1024 x 768 screen; the values of a line, a text box, a wall, a receptacle with items, a
// hatched rectangle and the floor-plan ruler are all filled, the inventory rows' buttons show
// whole on a small screen, and the mouse wheel scrolls the panel. With KELVANE_PANEL_SHOTS set,
// a picture of each of those six panels, and of the inventory rows on the small screen, is
// written there.
#include "canvas/drawingtools.h"
#include "canvas/textboxes.h"
#include "composedprogram.h"
#include "core/fonthelpers.h"
#include "editing/selection.h"
#include "libraries/libraryfiles.h"
#include "libraries/librarypanels.h"
#include "libraries/mainlibrarysymbols.h"
#include "libraries/mainlibraryview.h"
#include "plan/rulers.h"
#include "plan/rulersection.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"
#include "properties/drawingtoolproperties.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace {

// What one panel shows: the name of its picture and how a user gets there.
struct Scene
{
    // Used as the scene's trace text in failure messages and, for the six picture scenes, as the
    // base name of the PNG file that Picture writes.
    const char *name;
    // Brings the panel to the scene's state; it may end in a fatal assertion (the receptacle and
    // tool scenes do), which every caller checks with HasFatalFailure right after ShowScene.
    std::function<void()> show;
};

// Fixture that drives the running program's panel through selections, tree nodes and tools, then
// measures its widgets; the window and screenSize it uses come from the base fixture.
class PanelFit : public ComposedProgram
{
protected:
    // Dereferences CurrentPanelWidgets() with no null check, so every helper assumes the panel has
    // been built.
    PropertiesPanelWidgets &Panel() { return *CurrentPanelWidgets(); }
    static engine::Document &Doc() { return ProjectDocument(); }

    // Matches the first three comma fields of a figure's Label as integers, in document order; a
    // missing or non-numeric field reads as 0 through QStringList::value and toInt. A negative
    // kind matches too, e.g. a Label starting "1,0,-7" is found by Find(1, 0, -7).
    std::vector<engine::Figure *> Find(int main, int sub, int kind)
    {
        std::vector<engine::Figure *> found;
        for (const auto &f : Doc().Figures()) {
            const QStringList l = f->Label().split(u',');
            if (l.value(0).toInt() == main && l.value(1).toInt() == sub &&
                l.value(2).toInt() == kind)
                found.push_back(f.get());
        }
        return found;
    }
    // Ends any running tool first, so that the panel shows the selection rather than the tool,
    // then rebuilds selection set "0" from the figures. An empty vector leaves nothing selected,
    // which ArmTool and the wall-tool scene rely on.
    void Select(const std::vector<engine::Figure *> &figures)
    {
        EndCurrentTool(false);
        ClearSelection(0);
        for (engine::Figure *f : figures)
            AddObjectToSelectionSet(Doc(), f, QStringLiteral("0"));
        RunSelectionChangeSteps(0, 0, 0);
        // Lets the panel lay itself out before any check reads its widgets.
        QApplication::processEvents();
    }
    // A figure drawn on the floor plan with the Label its tool gives it.
    template <class T> T *Drawn(engine::ObjectKind kind, int tool)
    {
        // The document owns the figure once AddFigure takes it; the returned typed pointer stays
        // owned by the document. The Label puts the negative tool number third, e.g. tool 1 gives
        // "1,0,-1,0,1,1,1,,0,,,0".
        auto f = Doc().CreateFigure(int(kind));
        auto *typed = engine::figure_cast<T>(f.get());
        typed->setLabel(QStringLiteral("1,0,-%1,0,1,1,1,,0,,,0").arg(tool));
        typed->setLayerName(QStringLiteral("FLOORPLAN"));
        Doc().AddFigure(std::move(f));
        return typed;
    }
    // Starts a tool of the floor plan's drawing-tool library as its keypad cell does.
    void ArmTool(int32_t tool)
    {
        // Empties the selection and ends the running tool, so the tool's panel is not mixed with a
        // selection's.
        Select({});
        const QString data = Globals().LibrariesFolder + u'/' +
                             GETLIBRARYNAMEFROMCATEGORIES(1, 0, 249) + QStringLiteral(".dat");
        // Reads records 1 to 59 of the drawing-tool library and stops at the first record that
        // cannot be read; the first record with item type 249 and a Mode equal to the tool is
        // inserted.
        for (int32_t k = 1; k < 60; ++k) {
            SymbolRecord record;
            if (!ReadLibrarySymbolRecord(data, k, record).ok())
                break;
            if (record.ItemType == 249 && record.Mode == tool) {
                // The library view is set to this library before the insert, as it would be when
                // the keypad cell was pressed.
                LibraryViewState &v = MainLibraryView();
                v.MainCategory = 1;
                v.SubCategory = 0;
                v.ItemType = 249;
                v.SubLibraryName = QFileInfo(data).completeBaseName();
                InsertSubLibrarySymbol(data, k, 0, QString());
                break;
            }
        }
        QApplication::processEvents();
        // If no record matched, the code differs and this fatal assertion returns from ArmTool;
        // the scene's caller then sees HasFatalFailure.
        ASSERT_EQ(ActiveDrawingTool().toolCode, tool);
    }

    engine::Figure *LineFigure()
    {
        auto *l = Drawn<engine::LineFigure>(engine::ObjectKind::Line, 1);
        l->setPenWidth(1.0 / 72);
        l->setPenColor(engine::FigureColor::fromIndex(5));
        l->setStartPoint({2, 2});
        l->setEndPoint({5, 6});
        return l;
    }
    engine::Figure *HatchedRectangle()
    {
        auto *r = Drawn<engine::RectFigure>(engine::ObjectKind::Rect, 3);
        // Six more separators put "10" in the Label's field 17, counting from 0 (the tool's Label
        // already has fields 0 to 11).
        r->setLabel(r->Label() + QStringLiteral(",,,,,,10")); // its hatch-scale position
        r->setPenWidth(1.0 / 72);
        r->setInsertionPoint({2, 2});
        r->setWidth(2);
        r->setHeight(1);
        r->setFillMode(engine::FillModes::Pattern);
        r->setHatchBlock(QStringLiteral("ANSI31"));
        r->setHatchScale(0.05);
        return r;
    }
    // Every part of the sample's first text box.
    std::vector<engine::Figure *> TextBox()
    {
        // Returns an empty list when the sample has no text box; otherwise it selects the first
        // frame and reads set "0" back, so the result also holds any figures the selection steps
        // added along with the frame.
        const std::vector<engine::Figure *> frames = Find(1, 0, -7);
        std::vector<engine::Figure *> parts;
        if (frames.empty())
            return parts;
        Select({frames.front()});
        const engine::Selection *s = Doc().Selections().FindName(QStringLiteral("0"));
        for (int i = 0; s && i < s->count(); ++i)
            parts.push_back(s->item(i));
        return parts;
    }
    engine::Figure *ReceptacleWithItems()
    {
        // Returns the first receptacle whose Label field 15, as GetDelimitedField counts it, is
        // not blank; it returns nullptr when none has one, and the receptacle scene turns that
        // into a fatal failure.
        for (engine::Figure *f : Find(1, 4, 2))
            if (!GetDelimitedField(f->Label(), 15, QStringLiteral(",")).trimmed().isEmpty())
                return f;
        return nullptr;
    }

    // The six panels of the pictures.
    std::vector<Scene> PictureScenes()
    {
        // These names are the picture file names and the cases that
        // EveryValueOfTheSixPanelsIsFilled checks by name, so renaming one drops its checks.
        return {
            {"line", [this] { Select({LineFigure()}); }},
            {"textbox", [this] { Select(TextBox()); }},
            {"wall", [this] { Select({Find(1, 1, 1).front()}); }},
            {"receptacle",
             [this] {
                 engine::Figure *r = ReceptacleWithItems();
                 ASSERT_NE(r, nullptr) << "the sample has no receptacle with items";
                 Select({r});
             }},
            {"hatched-rectangle", [this] { Select({HatchedRectangle()}); }},
            {"ruler", [this] { Select({RulerInserts()[1].get()}); }},
        };
    }
    // Further panels whose captions must stand whole too.
    std::vector<Scene> MoreScenes()
    {
        // These scenes are checked only for cut captions; no picture is taken of them.
        return {
            {"page ruler", [this] { Select({RulerInserts()[0].get()}); }},
            {"dimension", [this] { Select({Find(1, 0, -10).front()}); }},
            {"two walls",
             [this] {
                 const auto walls = Find(1, 1, 1);
                 Select({walls[0], walls[1]});
             }},
            {"floor plan",
             [this] {
                 ChooseNode({1, 0, 0, 0, {}});
             }},
            {"power layer",
             [this] {
                 ChooseNode({1, 4, 0, 0, {}});
             }},
            {"power circuit",
             [this] {
                 ChooseNode({1, 4, 0, 0, QStringLiteral("Kitchen")});
             }},
            {"estimate pages",
             [this] {
                 ChooseNode({4, 0, 0, 0, {}});
             }},
            {"line tool", [this] { ArmTool(LineTool); }},
            {"rectangle tool", [this] { ArmTool(RectangleTool); }},
            {"text tool", [this] { ArmTool(TextBoxTool); }},
            {"wall tool",
             [this] {
                 // The wall tool is started directly rather than through a library record: empty
                 // selection, tool code, interaction type 1, then the tool's properties are built.
                 Select({});
                 ActiveDrawingTool().toolCode = WallTool;
                 ActiveDrawingTool().interactType = 1;
                 SetupDrawingToolProperties(WallTool, ActiveDrawingTool());
             }},
        };
    }
    // Each scene starts from the same state: no tool running, tool code 0, and a different tree
    // node chosen first. This keeps the previous scene's panel from carrying over.
    void ShowScene(const Scene &scene)
    {
        EndCurrentTool(false);
        ActiveDrawingTool().toolCode = 0;
        ChooseNode({6, 0, 0, 0, {}}); // from another node, so that any node is a change
        scene.show();
        QApplication::processEvents();
    }

    // The texts the panel shows cut: a caption wider than its control, or a control reaching
    // past the part of the panel that shows.
    QStringList CutCaptions()
    {
        PropertiesPanelWidgets &p = Panel();
        QWidget *frame = p.picProperties;
        // While the vertical scroll bar shows, its left x is where the visible part of the frame
        // ends; otherwise the frame's whole width is visible.
        const int shownRight = p.picvscrollProperties->isVisibleTo(frame)
                                   ? p.picvscrollProperties->x()
                                   : frame->width();
        QStringList cut;
        // Only the container's direct visible children are treated as sections, and their object
        // names prefix each report.
        for (QObject *child : p.Container->children()) {
            auto *section = qobject_cast<QWidget *>(child);
            if (!section || !section->isVisibleTo(p.Container))
                continue;
            for (QWidget *w : section->findChildren<QWidget *>()) {
                // Hidden, or below the part of the section that shows.
                if (!w->isVisibleTo(section) ||
                    w->mapTo(section, QPoint(0, 0)).y() >= section->height())
                    continue;
                QString text;
                int need = 0;
                if (auto *l = qobject_cast<QLabel *>(w)) {
                    text = l->text();
                    // A word-wrapped label needs 0 because it wraps to any width, so it is never
                    // reported as cut and always passes the edge test.
                    need = l->wordWrap() ? 0 : l->fontMetrics().horizontalAdvance(text);
                    if (need > l->contentsRect().width())
                        cut << section->objectName() + u'/' + l->objectName() + u": " + text;
                } else if (auto *b = qobject_cast<QAbstractButton *>(w);
                           b && !qobject_cast<QToolButton *>(w)) {
                    text = b->text();
                    // A push button needs its text advance plus 8 px of margin; a check box or
                    // radio button needs its size hint, which also counts its indicator.
                    need = qobject_cast<QPushButton *>(w)
                               ? b->fontMetrics().horizontalAdvance(text) + 8
                               : b->sizeHint().width();
                    // An option's caption may go on over further lines in a narrow panel.
                    const bool wrapped = !qobject_cast<QPushButton *>(w) &&
                                         b->fontMetrics()
                                                 .boundingRect(QRect(0, 0, b->width() - 25, 10000),
                                                               Qt::TextWordWrap, text)
                                                 .height() <= b->height();
                    if (wrapped)
                        need = b->width();
                    if (need > b->width())
                        cut << section->objectName() + u'/' + b->objectName() + u": " + text;
                } else {
                    // For a widget with no caption, its own width is what must show.
                    need = w->width();
                }
                // Entries and tool bars have no caption but must show whole as well.
                if (text.isEmpty() && !qobject_cast<QComboBox *>(w) &&
                    !qobject_cast<QLineEdit *>(w) && !qobject_cast<QAbstractSpinBox *>(w) &&
                    !qobject_cast<QToolBar *>(w))
                    continue;
                // The right end of the needed part, in frame coordinates. For example, a widget at
                // frame x 200 that needs 100 of its 120 px reaches 300, which is cut when
                // shownRight is 280.
                const int right = w->mapTo(frame, QPoint(std::min(need, w->width()), 0)).x();
                if (right > shownRight)
                    cut << section->objectName() + u'/' + w->objectName() + u" past the edge: " +
                               text;
            }
        }
        return cut;
    }

    // The title and every shown section, top to bottom, in one picture.
    void Picture(const QString &name)
    {
        // Does nothing unless the variable names a folder; the folder is created when missing.
        const QString dir = qEnvironmentVariable("KELVANE_PANEL_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        PropertiesPanelWidgets &p = Panel();
        // The title strip is the top of the frame, as tall as the panel's tool bar.
        const QPixmap title = p.picProperties->grab(
            QRect(0, 0, p.picProperties->width(), p.picPropertiesToolBar->height()));
        const int shown = p.picvscrollProperties->isVisibleTo(p.picProperties)
                              ? p.picvscrollProperties->x()
                              : p.picProperties->width();
        // Grabs the whole height of the container, including sections scrolled out of view, but
        // only as wide as the shown part, so the scroll bar is left out.
        const QPixmap sections = p.Container->grab(QRect(0, 0, shown, p.Container->height()));
        // The title is stacked above the sections on a white background, e.g. a 40 px title over
        // 900 px of sections gives a 940 px high picture.
        QPixmap out(shown, title.height() + sections.height());
        out.fill(Qt::white);
        QPainter painter(&out);
        painter.drawPixmap(0, 0, title);
        painter.drawPixmap(0, title.height(), sections);
        painter.end();
        out.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }

    // Runs the picture scenes, then the further ones, each through ShowScene. It stops at the
    // first fatal failure, since later scenes would start from a broken state, and reports each
    // scene's cut list with the screen size and scene name.
    void ExpectWholeCaptions(const QString &size)
    {
        std::vector<Scene> scenes = PictureScenes();
        for (Scene &s : MoreScenes())
            scenes.push_back(std::move(s));
        for (const Scene &s : scenes) {
            ShowScene(s);
            if (HasFatalFailure())
                return;
            const QStringList cut = CutCaptions();
            EXPECT_TRUE(cut.isEmpty()) << size.toStdString() << ", " << s.name << ":\n  "
                                       << cut.join(QStringLiteral("\n  ")).toStdString();
        }
    }
};

class PanelFitSmallScreen : public PanelFit
{
public:
    // Only the size changes; each test resizes the window to screenSize before checking.
    PanelFitSmallScreen() { screenSize = QSize(1024, 768); }
};

} // namespace

TEST_F(PanelFit, EveryCaptionIsWholeAtTheDefaultSize)
{
    window->resize(screenSize);
    QApplication::processEvents();
    ExpectWholeCaptions(QStringLiteral("default"));
}

TEST_F(PanelFitSmallScreen, EveryCaptionIsWholeOnASmallScreen)
{
    window->resize(screenSize);
    QApplication::processEvents();
    ExpectWholeCaptions(QStringLiteral("1024 x 768"));
}

TEST_F(PanelFitSmallScreen, TheInventoryRowsButtonsShowWholeAndCoverNothing)
{
    window->resize(screenSize);
    QApplication::processEvents();
    // Only the receptacle scene is shown; its fatal failure, if any, is caught just below.
    for (const Scene &s : PictureScenes())
        if (std::string(s.name) == "receptacle")
            ShowScene(s);
    if (HasFatalFailure())
        return;
    PropertiesPanelWidgets &p = Panel();
    // The DbInfo section holds the inventory rows; without it there is nothing to check.
    QWidget *section = p.section(PanelSection::DbInfo);
    ASSERT_TRUE(section->isVisibleTo(p.Container));
    Picture(QStringLiteral("inventory-1024x768"));
    const int shownRight = p.picvscrollProperties->isVisibleTo(p.picProperties)
                               ? p.picvscrollProperties->x()
                               : p.picProperties->width();
    std::vector<QWidget *> lines;
    int edits = 0;
    for (QWidget *w : section->findChildren<QWidget *>())
        if (w->isVisibleTo(section) && (qobject_cast<QLabel *>(w) || qobject_cast<QLineEdit *>(w)))
            lines.push_back(w);
    // Each visible button must lie inside the shown part of the frame, from x 0 to shownRight, and
    // must not overlap a visible label or entry of the section.
    for (QPushButton *b : section->findChildren<QPushButton *>()) {
        if (!b->isVisibleTo(section))
            continue;
        const std::string name = b->objectName().toStdString();
        // Counts the "(Edit...)" buttons; at least two are expected, one for the main item and one
        // for an additional item.
        edits += b->text() == QLatin1String("(Edit...)") ? 1 : 0;
        EXPECT_LE(b->mapTo(p.picProperties, QPoint(b->width(), 0)).x(), shownRight) << name;
        EXPECT_GE(b->mapTo(p.picProperties, QPoint(0, 0)).x(), 0) << name;
        // A button set under its caption pushes the row's lines down, never onto them.
        for (QWidget *l : lines)
            EXPECT_FALSE(b->geometry().intersects(l->geometry()))
                << name << " covers " << l->objectName().toStdString();
    }
    EXPECT_GE(edits, 2) << "the main item's and an additional item's (Edit...) buttons";
}

TEST_F(PanelFit, EveryValueOfTheSixPanelsIsFilled)
{
    window->resize(screenSize);
    QApplication::processEvents();
    PropertiesPanelWidgets &p = Panel();
    const auto shown = [&](QWidget *w) { return w->isVisibleTo(p.Container); };
    // Reads the value the panel keeps on the label row's control through ControlTag, not the text
    // shown.
    const auto value = [&](int row) {
        return ControlTag(p.LabelRows[size_t(row)].lblPropertiesLabelText);
    };
    for (const Scene &s : PictureScenes()) {
        SCOPED_TRACE(s.name);
        ShowScene(s);
        if (HasFatalFailure())
            return;
        Picture(QString::fromLatin1(s.name));
        const std::string name = s.name;
        if (shown(p.ctcomboLineSize)) {
            EXPECT_FALSE(p.ctcomboLineSize->currentText().isEmpty());
        }
        if (shown(p.lblPropertiesLineStyleCaption[1])) {
            // "Name: " alone is 6 characters, so more than 6 means a style name follows, e.g.
            // "Name: Solid" has 11.
            EXPECT_GT(p.lblPropertiesLineStyleCaption[1]->text().size(), 6);
        }
        // Only the first three label rows are checked, and only those the scene shows.
        for (int row = 0; row < 3; ++row) {
            if (shown(p.LabelRows[size_t(row)].lblPropertiesLabelText)) {
                EXPECT_FALSE(value(row).trimmed().isEmpty()) << "label row " << row;
            }
        }
        if (name == "line") {
            EXPECT_TRUE(p.ctcmdPropertiesPenStyle->isEnabled());
            EXPECT_EQ(p.lblPropertiesLineStyleCaption[1]->text(), QStringLiteral("Name: Solid"));
        } else if (name == "textbox") {
            EXPECT_FALSE(p.ctcomboPropertiesFontNames->currentText().isEmpty());
            EXPECT_FALSE(p.ctcomboPropertiesFontSizes->currentText().isEmpty());
            EXPECT_FALSE(p.txtPropertiesDimensionTextInput0->toPlainText().isEmpty());
        } else if (name == "hatched-rectangle") {
            EXPECT_EQ(p.lblPropertiesFillTypeName->text(), QStringLiteral("ANSI31"));
            // A filled rectangle takes no line style: its button is off and looks off, not in
            // the panel's text colour as the buttons that can be used.
            const QPalette style = p.ctcmdPropertiesPenStyle->palette();
            EXPECT_FALSE(p.ctcmdPropertiesPenStyle->isEnabled());
            // The disabled and active text colours must differ, and the fill-type button, which
            // can be used, must have the same active colour as the pen-style button.
            EXPECT_NE(style.color(QPalette::Disabled, QPalette::ButtonText),
                      style.color(QPalette::Active, QPalette::ButtonText));
            EXPECT_EQ(
                p.ctcmdPropertiesFillType->palette().color(QPalette::Active, QPalette::ButtonText),
                style.color(QPalette::Active, QPalette::ButtonText));
            EXPECT_EQ(p.ctlblHatchAngle->text(), QStringLiteral("0°"));
            EXPECT_FALSE(p.ctlblHatchScale->text().isEmpty());
        } else if (name == "receptacle") {
            EXPECT_TRUE(shown(p.section(PanelSection::DbInfo)));
        } else if (name == "ruler") {
            RulerSection *ruler = p.Ruler;
            ASSERT_NE(ruler, nullptr);
            // The stored "6 Inches", shown in the project's format.
            const QString tick = ruler->txtPropertiesFloorPlanRulerTicIncrement->text();
            // The shown text is parsed back into inches and must be within 0.001 of 6, whatever
            // format the project shows it in.
            EXPECT_NEAR(CONVERTTEXTSTRINGVALUETOINCHES(SEPARATEMEASUREMENTSINTEXTSTRING(tick)), 6,
                        1e-3)
                << tick.toStdString();
        }
    }
}

TEST_F(PanelFit, TheWheelScrollsAPanelTallerThanItsFrame)
{
    window->resize(screenSize);
    QApplication::processEvents();
    PropertiesPanelWidgets &p = Panel();
    // The text box's panel is the one expected to be taller than its frame; the assertion stops
    // the test if it fits.
    Select(TextBox());
    ASSERT_TRUE(p.picvscrollProperties->isVisibleTo(p.picProperties))
        << "the text box's panel fits its frame";
    // The container's position before the wheel; a scroll moves it up, to a smaller y.
    const int top = p.Container->y();
    // Over a section, where a wheel turned over one of its captions arrives.
    QWidget *over = p.section(PanelSection::DimensionTextInput);
    ASSERT_TRUE(over->isVisibleTo(p.Container));
    const QPoint at = over->rect().center();
    // An angle delta of -120 is one wheel notch toward the user, which scrolls down. The event
    // goes to the section rather than the scroll bar, so the panel must pass it on for the scroll
    // value to rise above 0.
    QWheelEvent down(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &down);
    EXPECT_GT(p.vscrollProperties->value(), 0);
    EXPECT_LT(p.Container->y(), top);
}
