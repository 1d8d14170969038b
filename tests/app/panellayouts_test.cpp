// The properties panel's layouts in the running program on the sample project: for each kind of
// selection, tree node, symbol being placed and drawing tool, the title and the sections the
// user sees, top to bottom; the locked project's circuit buttons; the wall's quick values; the
// ruler's own panel, by a click or its button, whichever tree node is chosen (with
// KELVANE_PANEL_SHOTS set, a picture of the window after a click with the tree on Power).
#include "canvas/canvasviews.h"
#include "canvas/drawingtools.h"
#include "canvas/figurerecords.h"
#include "composedprogram.h"
#include "core/propertiespanelinterface.h"
#include "document/categorylayers.h"
#include "document/versioninfo.h"
#include "editing/selection.h"
#include "editing/undohistory.h"
#include "libraries/libraryfiles.h"
#include "libraries/librarypanels.h"
#include "libraries/mainlibrarysymbols.h"
#include "plan/circuits.h"
#include "plan/circuitsections.h"
#include "plan/rulers.h"
#include "plan/rulersection.h"
#include "plan/symbolplacement.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <algorithm>

namespace {

// Fixture that compares the panel's title and shown sections for selections, tree nodes, library
// symbols and drawing tools, and that adds to the sample the figures it lacks.
class PanelLayouts : public ComposedProgram
{
protected:
    PropertiesPanelWidgets &Panel() { return *CurrentPanelWidgets(); }
    engine::Document &Doc() { return ProjectDocument(); }

    // The shown sections, top to bottom, by the names the panel logs them under.
    QStringList ShownSections()
    {
        std::vector<std::pair<int, QString>> shown;
        for (QObject *child : Panel().Container->children()) {
            auto *w = qobject_cast<QWidget *>(child);
            if (!w || !w->isVisibleTo(Panel().Container))
                continue;
            QString name = w->objectName();
            // The loop does not break, so when several entries match, the last one in reset order
            // gives the name.
            for (const PanelSectionInfo &info : PanelSectionsInResetOrder())
                if (name == QLatin1String(info.ObjectName))
                    name = QString::fromLatin1(info.ResetLine).mid(6);
            shown.emplace_back(w->y(), name);
        }
        // A stable sort keeps children at the same y in child order, so the joined list compares
        // the same way every run.
        std::stable_sort(shown.begin(), shown.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList names;
        for (const auto &s : shown)
            names << s.second;
        return names;
    }
    QString Title() { return Panel().lblPropertiesTitle->text(); }
    // A label row's value in full (the label shows it shortened to the panel's width).
    QString Value(int row)
    {
        return ControlTag(Panel().LabelRows[size_t(row)].lblPropertiesLabelText);
    }

    // Figures of the sample whose Label starts with main, sub, kind (and variant when given).
    std::vector<engine::Figure *> Find(int main, int sub, int kind, int variant = -1)
    {
        std::vector<engine::Figure *> found;
        for (const auto &f : Doc().Figures()) {
            const QStringList l = f->Label().split(u',');
            if (l.value(0).toInt() == main && l.value(1).toInt() == sub &&
                l.value(2).toInt() == kind && (variant < 0 || l.value(3).toInt() == variant))
                found.push_back(f.get());
        }
        return found;
    }
    // A figure added to the sample with the Label a tool or library gives it.
    template <class T> T *Add(engine::ObjectKind kind, const QString &label, const QString &layer)
    {
        // The document takes ownership in AddFigure; the returned pointer stays owned by it and is
        // valid while the figure stays in the document.
        auto f = Doc().CreateFigure(int(kind));
        auto *typed = engine::figure_cast<T>(f.get());
        typed->setLabel(label);
        typed->setLayerName(layer);
        Doc().AddFigure(std::move(f));
        return typed;
    }
    // Builds the tool Label with the negative tool number third, e.g. Drawn(1, 3) gives
    // "1,0,-3,0,1,1,,,0,,,0". Tools 1, 3 and 4 add a line, a rectangle and a circle; any other
    // tool adds nothing and returns nullptr.
    engine::Figure *Drawn(int main, int tool, const QString &layer = QStringLiteral("FLOORPLAN"))
    {
        const QString label = QStringLiteral("%1,0,-%2,0,1,1,,,0,,,0").arg(main).arg(tool);
        switch (tool) {
        case 1: {
            auto *l = Add<engine::LineFigure>(engine::ObjectKind::Line, label, layer);
            l->setStartPoint({2, 2});
            l->setEndPoint({5, 6});
            return l;
        }
        case 3: {
            auto *r = Add<engine::RectFigure>(engine::ObjectKind::Rect, label, layer);
            r->setInsertionPoint({2, 2});
            r->setWidth(2);
            r->setHeight(1);
            return r;
        }
        case 4: {
            auto *c = Add<engine::CircleFigure>(engine::ObjectKind::Circle, label, layer);
            c->setCenterPoint({3, 3});
            c->setRadius(1);
            return c;
        }
        default:
            return nullptr;
        }
    }
    // Places a block at (3, 3) with the given Label and layer; the Label's third field decides
    // which kind of block or item the panel treats it as.
    engine::Figure *Insert(const QString &label, const QString &layer)
    {
        auto *i = Add<engine::InsertFigure>(engine::ObjectKind::Insert, label, layer);
        i->setInsertionPoint({3, 3});
        return i;
    }
    // The working selection becomes these figures, as a click or a window selects them.
    void Select(const std::vector<engine::Figure *> &figures)
    {
        // Does not end a running tool, so callers that start from a tool call EndCurrentTool
        // themselves first.
        ClearSelection(0);
        for (engine::Figure *f : figures)
            AddObjectToSelectionSet(Doc(), f, QStringLiteral("0"));
        RunSelectionChangeSteps(0, 0, 0);
        QApplication::processEvents();
    }
    // Starts the first symbol of a floor-plan library whose item type matches, as a keypad
    // cell does; returns false when the library has none.
    bool StartLibrarySymbol(int sub, int itemType, int mode = -1)
    {
        // Empties the selection first, so the symbol's panel is not mixed with a selection's.
        ClearSelection(0);
        RunSelectionChangeSteps(0, 0, 0);
        const QString data = Globals().LibrariesFolder + u'/' +
                             GETLIBRARYNAMEFROMCATEGORIES(1, sub, itemType) +
                             QStringLiteral(".dat");
        // Reads records 1 to 79 of the library for main category 1, sub and item type, and stops
        // at the first record that cannot be read. A file that cannot be read, or that has no
        // matching record, returns false.
        for (int32_t k = 1; k < 80; ++k) {
            SymbolRecord record;
            if (!ReadLibrarySymbolRecord(data, k, record).ok())
                break;
            if (record.ItemType == itemType && (mode < 0 || record.Mode == mode)) {
                // The library view is pointed at this library before the insert, as a keypad cell
                // would leave it.
                LibraryViewState &v = MainLibraryView();
                v.MainCategory = 1;
                v.SubCategory = sub;
                v.ItemType = itemType;
                v.SubLibraryName = QFileInfo(data).completeBaseName();
                InsertSubLibrarySymbol(data, k, 0, QString());
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    }
};

// The title a case expects and its sections, top to bottom, by the names ShownSections gives them.
struct Expected
{
    QString title;
    QStringList sections;
};

// Turns Latin-1 literals into a QStringList in the given order.
QStringList S(std::initializer_list<const char *> names)
{
    QStringList l;
    for (const char *n : names)
        l << QString::fromLatin1(n);
    return l;
}

TEST_F(PanelLayouts, EachKindShowsItsTitleAndSectionsInOrder)
{
    struct Case
    {
        const char *what;
        std::function<void()> choose;
        Expected expected;
    };
    const QString fp = QStringLiteral("FLOORPLAN");
    // Drawn figures, blocks and items that the sample lacks are added the way tools add them.
    engine::Figure *line1 = Drawn(1, 1), *line2 = Drawn(1, 1);
    engine::Figure *circle1 = Drawn(1, 4), *circle2 = Drawn(1, 4);
    engine::Figure *rect = Drawn(1, 3);
    // Blocks, a graphic, an invoice block and a home run are inserts that differ only in their
    // Label's first three fields and their layer; the invoice block goes on the layer
    // GetCategoryLayerName gives for category 3.
    engine::Figure *block1 = Insert(QStringLiteral("1,0,10101,0,,,,,0,,,0"), fp);
    engine::Figure *block2 = Insert(QStringLiteral("1,0,10101,0,,,,,0,,,0"), fp);
    engine::Figure *graphic =
        Insert(QStringLiteral("1,4,10201,0,,,,,0,,,0"), QStringLiteral("POWER"));
    engine::Figure *invoiceBlock =
        Insert(QStringLiteral("3,0,10101,0,,,,,0,,,0"), GetCategoryLayerName(3, 0));
    engine::Figure *homeRun = Insert(QStringLiteral("1,4,701,0"), QStringLiteral("POWER"));
    // A sweeping wire, variant 3, on the power layer, whose Label names the Kitchen circuit in a
    // later field.
    engine::Figure *sweep = Add<engine::PolylineFigure>(
        engine::ObjectKind::Polyline, QStringLiteral("1,4,254,3,,,,,,,,,,,,,Kitchen"),
        QStringLiteral("POWER"));
    static_cast<engine::PolylineFigure *>(sweep)->appendVertex({2, 2}, 0.3);
    static_cast<engine::PolylineFigure *>(sweep)->appendVertex({4, 3});
    const auto walls = Find(1, 1, 1);
    const auto curved = Find(1, 4, 254, 1), straight = Find(1, 4, 254, 2);
    const auto receptacles = Find(1, 4, 2), switches = Find(1, 4, 3);
    const auto textBoxes = Find(1, 0, -7);
    // The cases below index walls, curved wires and receptacles at [0] and [1], and the others at
    // [0] or front(), so these counts are required before any case runs.
    ASSERT_GE(walls.size(), 2u);
    ASSERT_GE(curved.size(), 2u);
    ASSERT_GE(receptacles.size(), 2u);
    ASSERT_FALSE(straight.empty());
    ASSERT_FALSE(switches.empty());
    ASSERT_FALSE(textBoxes.empty());

    // Each case picks something in the way a user would, and its expected sections are compared in
    // order, so an extra, missing or moved section fails.
    const Case cases[] = {
        {"one line",
         [&] { Select({line1}); },
         {"Line", S({"Scale Reference", "Rotation", "Position", "Color Palette 0", "Line Style",
                     "Line Width", "Label 0"})}},
        {"two lines",
         [&] {
             Select({line1, line2});
         },
         {"Lines", S({"Scale Reference", "Rotation", "Position", "Color Palette 0", "Line Style",
                      "Line Width", "Label 0"})}},
        // One circle cannot turn; two turn as a group.
        {"one circle",
         [&] { Select({circle1}); },
         {"Circle", S({"Scale Reference", "Position", "Color Palette 0", "Line Style", "Line Width",
                       "Label 0", "Filled"})}},
        {"two circles",
         [&] {
             Select({circle1, circle2});
         },
         {"Circles", S({"Scale Reference", "Rotation", "Position", "Color Palette 0", "Line Style",
                        "Line Width", "Label 0", "Filled"})}},
        {"one rectangle",
         [&] { Select({rect}); },
         {"Rectangle", S({"Scale Reference", "Rotation", "Position", "Color Palette 0",
                          "Line Style", "Line Width", "Label 0", "Label 1", "Filled"})}},
        {"a line and a circle",
         [&] {
             Select({line1, circle1});
         },
         {"Mixed Items", S({"Scale Reference", "Rotation", "Position", "Color Palette 0",
                            "Line Style", "Line Width"})}},
        {"a text box",
         [&] { Select({textBoxes.front()}); },
         {"Text",
          S({"Scale Reference", "Position", "Color Palette 0", "Color Palette 1", "Color Palette 2",
             "Label 0", "Label 1", "Text Opaque", "Font", "Dimension Text Input"})}},
        {"one Smart Block",
         [&] { Select({block1}); },
         {"Floor Plan - Smart Block",
          S({"Scale Reference", "Rotation", "Scale", "Position", "Smart Block Info"})}},
        {"two Smart Blocks",
         [&] {
             Select({block1, block2});
         },
         {"Floor Plan - Smart Blocks",
          S({"Scale Reference", "Rotation", "Scale", "Position", "Smart Block Info"})}},
        {"a graphic object on the power layer",
         [&] { Select({graphic}); },
         {"Power - Graphic Object",
          S({"Scale Reference", "Rotation", "Scale", "Position", "Label 0", "Label 1"})}},
        {"a Smart Block on an invoice",
         [&] { Select({invoiceBlock}); },
         {"Invoice - Smart Block",
          S({"Scale Reference", "Rotation", "Scale", "Position", "Smart Block Info"})}},
        {"one wall",
         [&] { Select({walls[0]}); },
         {"Wall", S({"Rotation", "Position", "Color Palette 0", "Label 0", "Label 1"})}},
        {"two walls",
         [&] {
             Select({walls[0], walls[1]});
         },
         {"Walls", S({"Rotation", "Position", "Color Palette 0", "Label 0", "Label 1"})}},
        {"a curved wire",
         [&] { Select({curved[0]}); },
         {"Power - Single Curved Wire",
          S({"Rotation", "Position", "Color Palette 0", "Line Style", "Line Width"})}},
        {"a straight wire",
         [&] { Select({straight[0]}); },
         {"Power - Single Straight Wire",
          S({"Rotation", "Position", "Color Palette 0", "Line Style", "Line Width"})}},
        {"a sweeping wire",
         [&] { Select({sweep}); },
         {"Power - Single Sweeping Wire",
          S({"Rotation", "Position", "Color Palette 0", "Line Style", "Line Width", "Arc Bulge"})}},
        {"two curved wires",
         [&] {
             Select({curved[0], curved[1]});
         },
         {"Power - Multiple Curved Wires",
          S({"Rotation", "Position", "Color Palette 0", "Line Style", "Line Width"})}},
        {"curved and straight wires",
         [&] {
             Select({curved[0], straight[0]});
         },
         {"Power - Multiple Wires",
          S({"Rotation", "Position", "Color Palette 0", "Line Style", "Line Width"})}},
        {"a home run",
         [&] { Select({homeRun}); },
         {"Power - Single Home Run", S({"Rotation", "Position", "Color Palette 0"})}},
        {"a receptacle",
         [&] { Select({receptacles[0]}); },
         {"Power - Duplex Receptacle 20 A",
          S({"Rotation", "Scale", "Position", "Color Palette 0", "db Info"})}},
        {"a receptacle and a switch",
         [&] { Select({receptacles[0], switches[0]}); },
         {"Power - Mixed Items", S({"Rotation", "Scale", "Position"})}},
        {"a wall and a receptacle",
         [&] { Select({walls[0], receptacles[0]}); },
         {"Floor Plan - Multiple Layers", S({"Rotation", "Position", "Color Palette 0"})}},
        {"the floor plan",
         [&] { ChooseNode({1, 0, 0, 0, {}}); },
         {"Floor Plan Properties",
          S({"Scale Ratio", "Page Info", "Background Image", "Pen Size"})}},
        {"the document pages",
         [&] { ChooseNode({2, 0, 0, 0, {}}); },
         {"Document Properties", S({"Page Info"})}},
        {"the estimate pages",
         [&] { ChooseNode({4, 0, 0, 0, {}}); },
         {"Estimate Properties", S({"Page Info"})}},
        {"the walls layer",
         [&] { ChooseNode({1, 1, 0, 0, {}}); },
         {"Walls/Windows/Doors - General", S({"Layer Control", "Library Organizer"})}},
        {"the appliances layer",
         [&] { ChooseNode({1, 2, 0, 0, {}}); },
         {"Appliances - General", S({"Layer Control", "Library Organizer"})}},
        {"the plumbing layer",
         [&] { ChooseNode({1, 3, 0, 0, {}}); },
         {"Plumbing - General", S({"Layer Control", "Library Organizer"})}},
        {"the power layer",
         [&] { ChooseNode({1, 4, 0, 0, {}}); },
         {"Power - General", S({"Layer Control", "Circuit General"})}},
        {"the structured layer",
         [&] { ChooseNode({1, 5, 0, 0, {}}); },
         {"Structured - General", S({"Layer Control", "Circuit General"})}},
        {"a power circuit",
         [&] { ChooseNode({1, 4, 0, 0, QStringLiteral("Kitchen")}); },
         {"Power Circuit", S({"Layer Control", "Circuit Info", "Library Organizer"})}},
        {"a structured circuit",
         [&] { ChooseNode({1, 5, 0, 0, QStringLiteral("Network")}); },
         {"Structured Circuit", S({"Layer Control", "Circuit Info", "Library Organizer"})}},
        {"placing an appliance",
         [&] { ASSERT_TRUE(StartLibrarySymbol(2, 5)); },
         {"New Dishwasher 24 In", S({"Rotation", "Color Palette 0", "db Info"})}},
        {"placing a plumbing symbol",
         [&] { ASSERT_TRUE(StartLibrarySymbol(3, 2)); },
         {"New Toilet Elongated", S({"Rotation", "Color Palette 0"})}},
        {"placing a power symbol",
         [&] { ASSERT_TRUE(StartLibrarySymbol(4, 17)); },
         {"Power - New Smoke Detector 120 V",
          S({"Rotation", "Scale", "Color Palette 0", "db Info"})}},
        {"placing a structured symbol",
         [&] { ASSERT_TRUE(StartLibrarySymbol(5, 2)); },
         {"Structured - New Data Outlet Cat 6",
          S({"Rotation", "Scale", "Color Palette 0", "db Info"})}},
    };
    // Every case starts from no tool, an empty selection and tree node 6. Choosing a different
    // node first makes the case's own node choice a real change.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EndCurrentTool(false);
        ClearSelection(0);
        RunSelectionChangeSteps(0, 0, 0);
        // From another node, so that choosing any node is a change.
        ChooseNode({6, 0, 0, 0, {}});
        c.choose();
        // Both sides are compared as std::string so that a failure prints the titles and joined
        // section lists in full.
        EXPECT_EQ(Title().toStdString(), c.expected.title.toStdString());
        EXPECT_EQ(ShownSections().join(u'|').toStdString(),
                  c.expected.sections.join(u'|').toStdString());
    }
}

} // namespace

namespace {

TEST_F(PanelLayouts, EachDrawingToolShowsItsPanelBeforeItDraws)
{
    struct Case
    {
        int32_t tool;
        // The library symbol that starts the tool; a sub of -1 means no library, and then the
        // tool's properties are set up directly.
        int sub, itemType, mode; // the library symbol that starts it; sub -1: no library
        const char *title;
        QStringList sections;
    };
    // Curved and straight wires show the same three rows.
    const QStringList lineRows = S({"Color Palette 0", "Line Style", "Line Width"});
    const Case cases[] = {
        {1, 0, 249, 1, "New Line",
         S({"Scale Reference", "Rotation", "Color Palette 0", "Line Style", "Line Width",
            "Label 0"})},
        {2, 0, 249, 2, "New Polyline",
         S({"Scale Reference", "Color Palette 0", "Line Style", "Line Width", "Rotation", "Label 0",
            "Label 1", "Filled"})},
        {3, 0, 249, 3, "New Rectangle",
         S({"Scale Reference", "Color Palette 0", "Line Style", "Line Width", "Label 0", "Label 1",
            "Filled"})},
        {4, 0, 249, 4, "New Circle",
         S({"Scale Reference", "Color Palette 0", "Line Style", "Line Width", "Label 0",
            "Filled"})},
        {5, 0, 249, 5, "New Ellipse",
         S({"Scale Reference", "Color Palette 0", "Line Style", "Line Width", "Filled"})},
        {6, 0, 249, 6, "New Arc",
         S({"Scale Reference", "Rotation", "Color Palette 0", "Line Style", "Line Width",
            "Arc Bulge"})},
        {7, 0, 249, 7, "New Text",
         S({"Scale Reference", "Color Palette 0", "Color Palette 1", "Color Palette 2", "Label 0",
            "Label 1", "Text Opaque", "Font", "Dimension Text Input"})},
        // No library offers the label and image tools: their service is called as a tile would.
        {8, -1, 0, 0, "New Label", {}},
        {9, -1, 0, 0, "New Image", S({"Scale Reference"})},
        {10, 0, 249, 10, "New Aligned Dimension",
         S({"Scale Reference", "Rotation", "Color Palette 0", "Label 0", "Font"})},
        {11, 0, 249, 11, "New Box",
         S({"Scale Reference", "Color Palette 0", "Line Style", "Line Width", "Label 0",
            "Filled"})},
        {12, 0, 254, 1, "New Curved Wire", lineRows},
        {13, 0, 254, 2, "New Straight Wire", lineRows},
        {14, 0, 254, 3, "New Sweeping Wire",
         S({"Rotation", "Color Palette 0", "Line Style", "Line Width", "Arc Bulge"})},
        {15, 1, 1, 253, "New Wall",
         S({"Rotation", "Color Palette 0", "Label 0", "Label 1", "Include Wall Dimension",
            "Color Palette 1", "Font"})},
    };
    // The floor-plan node is chosen once for every case, which is why each expected title ends in
    // " - Floor Plan".
    ChooseNode({1, 0, 0, 0, {}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        EndCurrentTool(false);
        // A missing library record is fatal here, since the tool would not start and every
        // following check would fail.
        if (c.sub >= 0) {
            ASSERT_TRUE(StartLibrarySymbol(c.sub, c.itemType, c.mode));
        } else {
            ActiveDrawingTool().toolCode = c.tool;
            ActiveDrawingTool().interactType = 1;
            // Sets up the tool's properties directly, as a tile would for the label and image
            // tools.
            LibraryPanelSeam().SetupDrawingToolProperties(c.tool);
        }
        EXPECT_EQ(ActiveDrawingTool().toolCode, c.tool);
        EXPECT_EQ(Title().toStdString(), std::string(c.title) + " - Floor Plan");
        EXPECT_EQ(ShownSections().join(u'|').toStdString(), c.sections.join(u'|').toStdString());
    }
    // Leaves no tool running when the test ends.
    EndCurrentTool(false);
}

TEST_F(PanelLayouts, ALockedProjectOffersNoCircuitOrOrganizerChange)
{
    // Sets the project's edit lock to level 1 before the circuit count is taken and any node is
    // chosen.
    CurrentVersionInfo().EDITLOCKLEVEL = 1;
    const int32_t circuits = CountCircuitsInCategory(Doc(), 4);
    ChooseNode({1, 4, 0, 0, {}});
    // Under the lock, the power layer shows no circuit section and a circuit shows no organizer;
    // each circuit-info button must also be hidden.
    EXPECT_EQ(ShownSections().join(u'|').toStdString(), "Layer Control");
    ChooseNode({1, 4, 0, 0, QStringLiteral("Kitchen")});
    EXPECT_EQ(ShownSections().join(u'|').toStdString(), "Layer Control|Circuit Info");
    for (QPushButton *b : CircuitSections().Info->ctcmdPropertiesCircuitInfo)
        EXPECT_FALSE(b->isVisible()) << b->text().toStdString();
    // A hidden button is no lock: the handlers refuse on their own.
    CircuitRecord before;
    ASSERT_TRUE(ReadCircuitRecord(Doc(), 4, QStringLiteral("Kitchen"), before));
    // Cleared so that any message a refused handler shows would be caught below.
    messages.clear();
    AddCircuitButtonClick();
    // Buttons 0 to 6 are clicked directly, bypassing their hidden state.
    for (int32_t button = 0; button < 7; ++button)
        CircuitButtonClick(button);
    QComboBox *organizers = LibraryOrganizerCombo(4);
    ASSERT_NE(organizers, nullptr);
    // Moves the organizer by one entry and wraps at the end, e.g. index 2 of 3 goes to 0; with one
    // entry or none nothing changes.
    if (organizers->count() > 1)
        organizers->setCurrentIndex((organizers->currentIndex() + 1) % organizers->count());
    QApplication::processEvents();
    // Nothing may have happened: no messages, the same number of circuits, an unchanged Kitchen
    // record and nothing selected.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u',').toStdString();
    EXPECT_EQ(CountCircuitsInCategory(Doc(), 4), circuits);
    CircuitRecord after;
    ASSERT_TRUE(ReadCircuitRecord(Doc(), 4, QStringLiteral("Kitchen"), after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(PanelLayouts, AWallsQuickValuesAreOneUndoStepEach)
{
    const auto walls = Find(1, 1, 1);
    ASSERT_FALSE(walls.empty());
    engine::Figure *wall = walls.front();
    // The wall is looked up by handle each time instead of through the pointer, and the field
    // reads -1 when no figure has that handle.
    const QString handle = wall->handle();
    auto field = [&](int32_t n) {
        engine::Figure *f = Doc().FindFromHandle(handle);
        return f ? GetLabelField(*f, n).toDouble() : -1.0;
    };
    const double size = field(LabelField::WallThickness);
    struct Case
    {
        int row;
        const char *caption;
        int32_t labelField;
        double value;
    };
    // Row 0's "4\"" sets the thickness to 4, and row 1's "10'" sets the length to 120, i.e. 10 ×
    // 12.
    for (const Case &c : {Case{0, "4\"", LabelField::WallThickness, 4},
                          Case{1, "10'", LabelField::WallLength, 120}}) {
        SCOPED_TRACE(c.caption);
        Select({Doc().FindFromHandle(handle)});
        ASSERT_EQ(Title(), QStringLiteral("Wall"));
        QPushButton *quick = nullptr;
        // If several visible buttons of the row carry the caption, the last one is the one
        // clicked.
        for (QPushButton *b : Panel().LabelRows[size_t(c.row)].Extra)
            if (b->isVisible() && b->text() == QString::fromLatin1(c.caption))
                quick = b;
        ASSERT_NE(quick, nullptr);
        const double before = field(c.labelField);
        const int32_t steps = UndoableStepCount();
        // One click must change the field to the button's value, add exactly one undoable step and
        // give focus back to the canvas.
        QTest::mouseClick(quick, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(field(c.labelField), c.value);
        EXPECT_EQ(UndoableStepCount(), steps + 1);
        EXPECT_EQ(QApplication::focusWidget(), Canvas());
        // After menu command 124 the field must be back to its value before the click, so each
        // case leaves the wall as it found it.
        window->MainMenuExecute(124);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(field(c.labelField), before);
    }
    // Both cases together leave the thickness where it started.
    EXPECT_DOUBLE_EQ(field(LabelField::WallThickness), size);
}

TEST_F(PanelLayouts, ClicksShowTheTitleAndValues)
{
    // The floor plan is shown with the focus on the canvas, and the view is set to the area the
    // clicks use.
    ChooseNode({1, 0, 0, 0, {}});
    engine::Figure *line = Drawn(1, 1);
    RedrawCanvas();
    window->activateWindow();
    Canvas()->setFocus();
    Show(QRectF(1, 2, 7, 7));
    struct Case
    {
        const char *what;
        QPointF at;
        const char *title;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a line",
         {3.5, 4},
         "Line",
         [&] {
             // The drawn line runs from (2, 2) to (5, 6), so its length is √(3² + 4²) = 5.
             EXPECT_EQ(Value(0).toStdString(), "5 In");
             EXPECT_EQ(Panel().ctlblRotate->text().toStdString(), "0°");
         }},
        {"a wall",
         {4.25, 4.06},
         "Wall",
         [&] {
             // These values are taken from the sample's wall under that point.
             EXPECT_EQ(Value(0).toStdString(), "6 In");
             EXPECT_EQ(Value(1).toStdString(), "26 Ft");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A click on empty paper first, so each case's click starts from no selection.
        Click({0.7, 3.7}); // empty paper: the selection goes
        Click(c.at);
        EXPECT_EQ(Title().toStdString(), c.title);
        c.check();
        EXPECT_EQ(QApplication::focusWidget(), Canvas());
    }
    // The line is found only by clicking at its position, so the variable itself is never read.
    Q_UNUSED(line);
    // A page's paper, and the page ruler shown on it.
    ChooseNode({2, 0, 0, 0, {}});
    EXPECT_EQ(Title().toStdString(), "Document Properties");
    EXPECT_EQ(Panel().lblPropertiesMainPageInfo[5]->text().toStdString(), "8.5 x 11 inches");
    // After menu command 240, index 0 of RulerInserts is the page ruler selected below.
    window->MainMenuExecute(240);
    QApplication::processEvents();
    engine::Figure *ruler = RulerInserts()[0].get();
    ASSERT_NE(ruler, nullptr);
    // Picked as a click on it picks it.
    Select({ruler});
    EXPECT_EQ(Title().toStdString(), "Tools - Page Ruler");
    EXPECT_EQ(ShownSections().join(u'|').toStdString(),
              "Rotation|Position|Color Palette 0|Color Palette 1|Color Palette 2|"
              "Color Palette 3|Label 0|Label 1|Ruler Options");
}

TEST_F(PanelLayouts, TheRulerShowsItsOwnPanelFromEveryTreeNode)
{
    window->resize(screenSize);
    QApplication::processEvents();
    // The floor-plan ruler, index 1, must already be shown for the click and button cases.
    ASSERT_TRUE(IsRulerVisible(1));
    // A point on the floor-plan ruler's strip left of the page, the middle of its height.
    const QRectF box = RulerInserts()[1]->GetBoundingBox();
    std::vector<double> strip;
    // Scans from one unit left of the ruler's box to its right edge in steps of 0.01, at
    // mid-height, keeping each x where IsPointOnRuler gives 3. The click point is the middle of
    // the first and last such x.
    for (double x = box.left() - 1; x < box.right(); x += 0.01)
        if (IsPointOnRuler(1, x, box.center().y()) == 3)
            strip.push_back(x);
    ASSERT_FALSE(strip.empty());
    const QPointF onRuler((strip.front() + strip.back()) / 2, box.center().y());
    const auto clickTheRuler = [&] {
        // Shows a 4 by 4 area centred on the point, so the point is on screen before the click.
        Show(QRectF(onRuler - QPointF(2, 2), QSizeF(4, 4)));
        Click(onRuler);
    };
    const auto rulerButton = [&] {
        // The ruler button is widget 33 of the first tool bar, clicked as a user would.
        QTest::mouseClick(window->ctToolBar1->widgetForAction(window->ToolbarButton[33]),
                          Qt::LeftButton);
        QApplication::processEvents();
    };
    // Checks the title, the sections, the four colour captions and the two change buttons, which
    // are enabled only when auto size is off. EXPECT is used instead of ASSERT because a lambda
    // that returns a value cannot use ASSERT, so it returns nullptr for the caller to assert on.
    const auto expectRulerPanel = [&](const char *title) {
        EXPECT_EQ(Title().toStdString(), title);
        EXPECT_EQ(ShownSections().join(u'|').toStdString(),
                  "Rotation|Position|Color Palette 0|Color Palette 1|Color Palette 2|"
                  "Color Palette 3|Label 0|Label 1|Ruler Options");
        QStringList captions;
        for (const PanelColorRow &row : Panel().ColorRows)
            captions << row.lblPropertiesColorCaption->text();
        EXPECT_EQ(captions.join(u' ').toStdString(),
                  "Ruler Color: Text Color: Grid Color: Tic Color:");
        RulerSection *ruler = Panel().Ruler;
        EXPECT_NE(ruler, nullptr);
        if (!ruler)
            return ruler;
        const bool autoSize = ruler->ctchkRulerAutoSize->isChecked();
        for (int row = 0; row < 2; ++row) {
            QPushButton *change = Panel().LabelRows[size_t(row)].ctcmdPropertiesLabelButton;
            EXPECT_EQ(change->text().toStdString(),
                      row == 0 ? "Change Width..." : "Change Height...");
            EXPECT_EQ(change->isEnabled(), !autoSize) << "row " << row;
        }
        return ruler;
    };
    // The floor plan, the power layer and its Kitchen circuit: each is tried both by a click and
    // by the button, six runs in all.
    const ObjectKindKey nodes[] = {
        {1, 0, 0, 0, {}}, {1, 4, 0, 0, {}}, {1, 4, 0, 0, QStringLiteral("Kitchen")}};
    for (const ObjectKindKey &node : nodes) {
        for (const bool byClick : {true, false}) {
            SCOPED_TRACE(node.Name.isEmpty() ? std::to_string(node.SubCategory)
                                             : node.Name.toStdString());
            SCOPED_TRACE(byClick ? "a click on the ruler" : "the ruler button");
            // From a panel of its own: the walls node's, which also empties the selection.
            ChooseNode({1, 1, 0, 0, {}});
            ASSERT_EQ(Title().toStdString(), "Walls/Windows/Doors - General");
            ChooseNode(node);
            byClick ? clickTheRuler() : rulerButton();
            // Either way the floor-plan ruler, index 1, must be the one selected.
            EXPECT_EQ(GetSelectedRulerIndex(), 1);
            RulerSection *ruler = expectRulerPanel("Tools - Floor Plan Ruler");
            ASSERT_NE(ruler, nullptr);
            EXPECT_TRUE(ruler->ctchkRulerAutoSize->isChecked()) << "the sample's ruler";
            // The stored "6 Inches", shown in the project's format.
            EXPECT_EQ(ruler->txtPropertiesFloorPlanRulerTicIncrement->text().toStdString(), "6 In");
            const QString shots = qEnvironmentVariable("KELVANE_PANEL_SHOTS");
            // Only the click run from the power layer writes a picture, and only when the variable
            // is set.
            if (byClick && node.SubCategory == 4 && node.Name.isEmpty() && !shots.isEmpty()) {
                QDir().mkpath(shots);
                window->grab().save(QDir(shots).filePath(QStringLiteral("ruler-click-power.png")));
            }
        }
    }
    // The page ruler, shown in its place, through the button from a layer and a circuit.
    window->MainMenuExecute(240);
    QApplication::processEvents();
    ASSERT_TRUE(IsRulerVisible(0));
    for (const ObjectKindKey &node : {nodes[1], nodes[2]}) {
        SCOPED_TRACE(node.Name.toStdString());
        // The walls node first, so that choosing the layer or circuit node is a change and the
        // selection starts empty.
        ChooseNode({1, 1, 0, 0, {}});
        ChooseNode(node);
        rulerButton();
        EXPECT_EQ(GetSelectedRulerIndex(), 0);
        expectRulerPanel("Tools - Page Ruler");
    }
}

} // namespace
