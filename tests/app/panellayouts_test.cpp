// The properties panel's layouts in the running program on the sample project: for each kind of
// selection, tree node, symbol being placed and drawing tool, the title and the sections the
// user sees, top to bottom; the locked project's circuit buttons; the wall's quick values.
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
#include "plan/symbolplacement.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace {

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
            for (const PanelSectionInfo &info : PanelSectionsInResetOrder())
                if (name == QLatin1String(info.ObjectName))
                    name = QString::fromLatin1(info.ResetLine).mid(6);
            shown.emplace_back(w->y(), name);
        }
        std::stable_sort(shown.begin(), shown.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList names;
        for (const auto &s : shown)
            names << s.second;
        return names;
    }
    QString Title() { return Panel().lblPropertiesTitle->text(); }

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
        auto f = Doc().CreateFigure(int(kind));
        auto *typed = engine::figure_cast<T>(f.get());
        typed->setLabel(label);
        typed->setLayerName(layer);
        Doc().AddFigure(std::move(f));
        return typed;
    }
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
    engine::Figure *Insert(const QString &label, const QString &layer)
    {
        auto *i = Add<engine::InsertFigure>(engine::ObjectKind::Insert, label, layer);
        i->setInsertionPoint({3, 3});
        return i;
    }
    // The working selection becomes these figures, as a click or a window selects them.
    void Select(const std::vector<engine::Figure *> &figures)
    {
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
        ClearSelection(0);
        RunSelectionChangeSteps(0, 0, 0);
        const QString data = Globals().LibrariesFolder + u'/' +
                             GETLIBRARYNAMEFROMCATEGORIES(1, sub, itemType) +
                             QStringLiteral(".dat");
        for (int32_t k = 1; k < 80; ++k) {
            SymbolRecord record;
            if (!ReadLibrarySymbolRecord(data, k, record).ok())
                break;
            if (record.ItemType == itemType && (mode < 0 || record.Mode == mode)) {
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

struct Expected
{
    QString title;
    QStringList sections;
};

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
    engine::Figure *block1 = Insert(QStringLiteral("1,0,10101,0,,,,,0,,,0"), fp);
    engine::Figure *block2 = Insert(QStringLiteral("1,0,10101,0,,,,,0,,,0"), fp);
    engine::Figure *graphic = Insert(QStringLiteral("1,4,10201,0,,,,,0,,,0"),
                                     QStringLiteral("POWER"));
    engine::Figure *invoiceBlock =
        Insert(QStringLiteral("3,0,10101,0,,,,,0,,,0"), GetCategoryLayerName(3, 0));
    engine::Figure *homeRun = Insert(QStringLiteral("1,4,701,0"), QStringLiteral("POWER"));
    engine::Figure *sweep = Add<engine::PolylineFigure>(engine::ObjectKind::Polyline,
                                                        QStringLiteral("1,4,254,3,,,,,,,,,,,,,Kitchen"),
                                                        QStringLiteral("POWER"));
    static_cast<engine::PolylineFigure *>(sweep)->appendVertex({2, 2}, 0.3);
    static_cast<engine::PolylineFigure *>(sweep)->appendVertex({4, 3});
    const auto walls = Find(1, 1, 1);
    const auto curved = Find(1, 4, 254, 1), straight = Find(1, 4, 254, 2);
    const auto receptacles = Find(1, 4, 2), switches = Find(1, 4, 3);
    const auto textBoxes = Find(1, 0, -7);
    ASSERT_GE(walls.size(), 2u);
    ASSERT_GE(curved.size(), 2u);
    ASSERT_GE(receptacles.size(), 2u);
    ASSERT_FALSE(straight.empty());
    ASSERT_FALSE(switches.empty());
    ASSERT_FALSE(textBoxes.empty());

    const Case cases[] = {
        {"one line", [&] { Select({line1}); },
         {"Line", S({"Scale Reference", "Rotation", "Position", "Color Palette 0", "Line Style",
                     "Line Width", "Label 0"})}},
        {"two lines", [&] { Select({line1, line2}); },
         {"Lines", S({"Scale Reference", "Rotation", "Position", "Color Palette 0",
                      "Line Style", "Line Width", "Label 0"})}},
        // One circle cannot turn; two turn as a group.
        {"one circle", [&] { Select({circle1}); },
         {"Circle", S({"Scale Reference", "Position", "Color Palette 0", "Line Style",
                       "Line Width", "Label 0", "Filled"})}},
        {"two circles", [&] { Select({circle1, circle2}); },
         {"Circles", S({"Scale Reference", "Rotation", "Position", "Color Palette 0",
                        "Line Style", "Line Width", "Label 0", "Filled"})}},
        {"one rectangle", [&] { Select({rect}); },
         {"Rectangle", S({"Scale Reference", "Rotation", "Position", "Color Palette 0",
                          "Line Style", "Line Width", "Label 0", "Label 1", "Filled"})}},
        {"a line and a circle", [&] { Select({line1, circle1}); },
         {"Mixed Items", S({"Scale Reference", "Rotation", "Position", "Color Palette 0",
                            "Line Style", "Line Width"})}},
        {"a text box", [&] { Select({textBoxes.front()}); },
         {"Text", S({"Scale Reference", "Position", "Color Palette 0",
                     "Color Palette 1", "Color Palette 2", "Label 0", "Label 1", "Text Opaque",
                     "Font", "Dimension Text Input"})}},
        {"one Smart Block", [&] { Select({block1}); },
         {"Floor Plan - Smart Block",
          S({"Scale Reference", "Rotation", "Scale", "Position", "Smart Block Info"})}},
        {"two Smart Blocks", [&] { Select({block1, block2}); },
         {"Floor Plan - Smart Blocks",
          S({"Scale Reference", "Rotation", "Scale", "Position", "Smart Block Info"})}},
        {"a graphic object on the power layer", [&] { Select({graphic}); },
         {"Power - Graphic Object",
          S({"Scale Reference", "Rotation", "Scale", "Position", "Label 0", "Label 1"})}},
        {"a Smart Block on an invoice", [&] { Select({invoiceBlock}); },
         {"Invoice - Smart Block",
          S({"Scale Reference", "Rotation", "Scale", "Position", "Smart Block Info"})}},
        {"one wall", [&] { Select({walls[0]}); },
         {"Wall", S({"Rotation", "Position", "Color Palette 0", "Label 0", "Label 1"})}},
        {"two walls", [&] { Select({walls[0], walls[1]}); },
         {"Walls", S({"Rotation", "Position", "Color Palette 0", "Label 0", "Label 1"})}},
        {"a curved wire", [&] { Select({curved[0]}); },
         {"Power - Single Curved Wire",
          S({"Rotation", "Position", "Color Palette 0", "Line Style", "Line Width"})}},
        {"a straight wire", [&] { Select({straight[0]}); },
         {"Power - Single Straight Wire",
          S({"Rotation", "Position", "Color Palette 0", "Line Style", "Line Width"})}},
        {"a sweeping wire", [&] { Select({sweep}); },
         {"Power - Single Sweeping Wire",
          S({"Rotation", "Position", "Color Palette 0", "Line Style", "Line Width",
             "Arc Bulge"})}},
        {"two curved wires", [&] { Select({curved[0], curved[1]}); },
         {"Power - Multiple Curved Wires",
          S({"Rotation", "Position", "Color Palette 0", "Line Style", "Line Width"})}},
        {"curved and straight wires", [&] { Select({curved[0], straight[0]}); },
         {"Power - Multiple Wires",
          S({"Rotation", "Position", "Color Palette 0", "Line Style", "Line Width"})}},
        {"a home run", [&] { Select({homeRun}); },
         {"Power - Single Home Run", S({"Rotation", "Position", "Color Palette 0"})}},
        {"a receptacle", [&] { Select({receptacles[0]}); },
         {"Power - Duplex Receptacle 20 A",
          S({"Rotation", "Scale", "Position", "Color Palette 0"})}},
        {"a receptacle and a switch", [&] { Select({receptacles[0], switches[0]}); },
         {"Power - Mixed Items", S({"Rotation", "Scale", "Position"})}},
        {"a wall and a receptacle", [&] { Select({walls[0], receptacles[0]}); },
         {"Floor Plan - Multiple Layers", S({"Rotation", "Position", "Color Palette 0"})}},
        {"the floor plan", [&] { ChooseNode({1, 0, 0, 0, {}}); },
         {"Floor Plan Properties",
          S({"Scale Ratio", "Page Info", "Background Image", "Pen Size"})}},
        {"the document pages", [&] { ChooseNode({2, 0, 0, 0, {}}); },
         {"Document Properties", S({"Page Info"})}},
        {"the estimate pages", [&] { ChooseNode({4, 0, 0, 0, {}}); },
         {"Estimate Properties", S({"Page Info"})}},
        {"the walls layer", [&] { ChooseNode({1, 1, 0, 0, {}}); },
         {"Walls/Windows/Doors - General", S({"Layer Control", "Library Organizer"})}},
        {"the appliances layer", [&] { ChooseNode({1, 2, 0, 0, {}}); },
         {"Appliances - General", S({"Layer Control", "Library Organizer"})}},
        {"the plumbing layer", [&] { ChooseNode({1, 3, 0, 0, {}}); },
         {"Plumbing - General", S({"Layer Control", "Library Organizer"})}},
        {"the power layer", [&] { ChooseNode({1, 4, 0, 0, {}}); },
         {"Power - General", S({"Layer Control", "Circuit General"})}},
        {"the structured layer", [&] { ChooseNode({1, 5, 0, 0, {}}); },
         {"Structured - General", S({"Layer Control", "Circuit General"})}},
        {"a power circuit", [&] { ChooseNode({1, 4, 0, 0, QStringLiteral("Kitchen")}); },
         {"Power Circuit", S({"Layer Control", "Circuit Info", "Library Organizer"})}},
        {"a structured circuit", [&] { ChooseNode({1, 5, 0, 0, QStringLiteral("Network")}); },
         {"Structured Circuit", S({"Layer Control", "Circuit Info", "Library Organizer"})}},
        {"placing an appliance", [&] { ASSERT_TRUE(StartLibrarySymbol(2, 5)); },
         {"New Dishwasher 24 In", S({"Rotation", "Color Palette 0"})}},
        {"placing a plumbing symbol", [&] { ASSERT_TRUE(StartLibrarySymbol(3, 2)); },
         {"New Toilet Elongated", S({"Rotation", "Color Palette 0"})}},
        {"placing a power symbol", [&] { ASSERT_TRUE(StartLibrarySymbol(4, 17)); },
         {"Power - New Smoke Detector 120 V", S({"Rotation", "Scale", "Color Palette 0"})}},
        {"placing a structured symbol", [&] { ASSERT_TRUE(StartLibrarySymbol(5, 2)); },
         {"Structured - New Data Outlet Cat 6", S({"Rotation", "Scale", "Color Palette 0"})}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EndCurrentTool(false);
        ClearSelection(0);
        RunSelectionChangeSteps(0, 0, 0);
        // From another node, so that choosing any node is a change.
        ChooseNode({6, 0, 0, 0, {}});
        c.choose();
        EXPECT_EQ(Title().toStdString(), c.expected.title.toStdString());
        EXPECT_EQ(ShownSections().join(u'|').toStdString(),
                  c.expected.sections.join(u'|').toStdString());
    }
}

} // namespace
