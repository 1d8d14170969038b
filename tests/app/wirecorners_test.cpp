// Wires selected and let go in every way the program selects: a click on the canvas, a window
// dragged round them, Select All, a selection recalled, and their circuit highlighted from the
// tree. A straight or sweeping wire keeps every corner and bulge it was drawn with, a curved
// wire is its curve again, the circuit's wire runs as long as before, and the project saves to
// the same file it saved to before the selection.
#include "canvas/figurerecords.h"
#include "composedprogram.h"
#include "core/pathroutines.h"
#include "document/categorylayers.h"
#include "document/projectfiles.h"
#include "editing/namedselections.h"
#include "editing/selection.h"
#include "plan/circuitsections.h"
#include "plan/wires.h"
#include "platform/engine/figures.h"
#include "platform/engine/geometry.h"
#include "platform/helper/klvdll.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <cmath>
#include <map>

namespace {

constexpr int32_t Power = 4;

enum class Way { Click, Window, SelectAll, Recalled, CircuitHighlighted };

struct DrawnWire
{
    QString what;   // "straight 5", ...
    QString handle; // in the project saved as the base
    QRectF box;
    QPointF onIt; // a point of the wire's line
};

class WireCorners : public ComposedProgram
{
protected:
    void SetUp() override
    {
        ComposedProgram::SetUp();
        if (HasFatalFailure())
            return;
        window->resize(screenSize);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        folder = JoinPath(home.path(), QStringLiteral("projects"));
        QDir().mkpath(folder);
    }

    static engine::Document &Doc() { return ProjectDocument(); }

    // Wires of the sample's Kitchen circuit as the three wire tools leave them, with two to
    // seven control points, in rows off the plan.
    void AddWires()
    {
        QRectF plan;
        for (const auto &f : Doc().Figures())
            if (f->LayerName().compare(QLatin1String("WALLS"), Qt::CaseInsensitive) == 0)
                plan = plan.united(f->GetBoundingBox());
        ASSERT_FALSE(plan.isEmpty());
        const struct
        {
            const char *name, *description;
            int32_t variant;
        } variants[] = {{"curved", "Curved Wire", 1},
                        {"straight", "Straight Wire", 2},
                        {"sweeping", "Sweeping Wire", 3}};
        int row = 0;
        for (const auto &v : variants)
            for (const int points : {2, 3, 4, 5, 7}) {
                const QPointF origin(plan.left(), plan.bottom() + 3 + 3 * row++);
                auto made = engine::CreateFigure(engine::ObjectKind::Polyline);
                auto *wire = engine::figure_cast<engine::PolylineFigure>(made.get());
                for (int i = 0; i < points; ++i) {
                    // A zigzag; a sweeping wire's segments bend one way, then the other.
                    const double bulge =
                        v.variant == 3 && i + 1 < points ? (i % 2 ? -0.375 : 0.25) : 0;
                    wire->appendVertex(origin + QPointF(1.25 * i + 0.125 * (i % 3), 1.5 * (i % 2)),
                                       bulge);
                }
                wire->setLayerName(GetCategoryLayerName(1, Power));
                wire->setPenColor(engine::FigureColor::fromIndex(10));
                wire->setLabel(QStringLiteral("1,4,254,%1,,,,,,,,,%2,,,,Kitchen,,,")
                                   .arg(v.variant)
                                   .arg(QLatin1String(v.description)));
                wire->setUrl(BuildDrawnFigureUrl());
                engine::Figure *added = Doc().AddFigure(std::move(made));
                if (v.variant == 1)
                    BuildCurvedWire(added, 0.5);
                wires.push_back({QStringLiteral("%1 %2").arg(QLatin1String(v.name)).arg(points),
                                 added->handle(), added->GetBoundingBox(), PointOn(*added)});
            }
        Doc().setModified(false);
    }

    // A point of the wire's first segment, on its arc when it bends.
    static QPointF PointOn(const engine::Figure &figure)
    {
        const auto &wire = static_cast<const engine::PolylineFigure &>(figure);
        const QPointF a = wire.vertex(0), b = wire.vertex(1);
        const QPointF middle = (a + b) / 2, along = b - a;
        const QPointF across(-along.y(), along.x());
        const double sagitta = wire.GetBulge(0) / 2; // of the chord's length
        for (const double side : {1.0, -1.0}) {
            const QPointF p = middle + across * (sagitta * side);
            double distance = 1;
            wire.NearestSegment(p, &distance);
            if (distance < 1e-9)
                return p;
        }
        return middle;
    }

    // How long the circuit's wires run, arcs measured along their arcs.
    static double KitchenWireLength()
    {
        double length = 0;
        for (const auto &f : Doc().Figures()) {
            const auto *wire = engine::figure_cast<engine::PolylineFigure>(f.get());
            if (!wire || ISOBJECTAWIRE(f->Label()) != 1 ||
                GetLabelField(*f, LabelField::CircuitName).trimmed() != QLatin1String("Kitchen"))
                continue;
            for (int i = 0; i + 1 < wire->vertexCount(); ++i) {
                const double chord = engine::Distance(wire->vertex(i), wire->vertex(i + 1));
                const double turn = 4 * std::atan(std::abs(wire->GetBulge(i)));
                length += turn == 0 ? chord : chord / (2 * std::sin(turn / 2)) * turn;
            }
        }
        return length;
    }

    void Save(const QString &name)
    {
        QString at = folder, file = name;
        ASSERT_TRUE(SaveProjectFile(false, at, file, false, false).ok()) << name.toStdString();
    }
    void Open(const QString &name)
    {
        QString at = folder, file = name;
        ASSERT_TRUE(LoadFileProcedure(false, at, file, false, false).ok()) << name.toStdString();
        QApplication::processEvents();
    }
    QByteArray Bytes(const QString &name) const
    {
        QFile f(JoinPath(folder, name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void Look(const QRectF &area)
    {
        const QRectF around = area.adjusted(-2, -2, 2, 2);
        Canvas()->ZoomWindow(around.topLeft(), around.bottomRight());
        QApplication::processEvents();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(Canvas(), key, mods);
        QApplication::processEvents();
    }
    // The mouse pressed on empty paper, moved and let go: a window from one corner to the other,
    // or a click that empties the selection when both are one point. The release comes while
    // the canvas draws its band.
    void OnPaper(const QPointF &from, const QPointF &to)
    {
        MoveTo(from);
        QTimer::singleShot(30, [&] { QTest::mouseMove(Canvas(), Pixel((from + to) / 2)); });
        QTimer::singleShot(60, [&] { QTest::mouseMove(Canvas(), Pixel(to)); });
        QTimer::singleShot(90,
                           [&] { QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, Pixel(to)); });
        QTest::mousePress(Canvas(), Qt::LeftButton, {}, Pixel(from));
        QApplication::processEvents();
    }
    bool Selects(const DrawnWire &w) const
    {
        const engine::Selection *s = Doc().Selections().FindName(QStringLiteral("0"));
        return s && s->contains(Doc().FindFromHandle(w.handle));
    }

    // Selects the wires as `way` does, and lets them go again.
    void SelectAndLetGo(Way way)
    {
        switch (way) {
        case Way::Click:
            for (const DrawnWire &w : wires) {
                Look(w.box);
                Click(w.onIt);
                EXPECT_EQ(SelectedCount(), 1) << w.what.toStdString();
                EXPECT_TRUE(Selects(w)) << w.what.toStdString();
                // Away onto the empty paper beside it.
                const QPointF away(w.box.center().x(), w.box.top() - 0.75);
                OnPaper(away, away);
                EXPECT_EQ(SelectedCount(), 0) << w.what.toStdString();
            }
            return;
        case Way::Window:
            for (const DrawnWire &w : wires) {
                Look(w.box);
                const QRectF band = w.box.adjusted(-0.5, -0.5, 0.5, 0.5);
                OnPaper(band.topLeft(), band.bottomRight());
                EXPECT_EQ(SelectedCount(), 1) << w.what.toStdString();
                EXPECT_TRUE(Selects(w)) << w.what.toStdString();
                Key(Qt::Key_Escape);
                EXPECT_EQ(SelectedCount(), 0) << w.what.toStdString();
            }
            return;
        case Way::SelectAll:
            Key(Qt::Key_A, Qt::ControlModifier);
            for (const DrawnWire &w : wires)
                EXPECT_TRUE(Selects(w)) << w.what.toStdString();
            Key(Qt::Key_Escape);
            break;
        case Way::Recalled: {
            for (const DrawnWire &w : wires)
                AddObjectToSelectionSet(Doc(), Doc().FindFromHandle(w.handle), QStringLiteral("0"));
            RunSelectionChangeSteps(0, 0, 0);
            ClearSelection(0); // keeps the handles to recall
            ReselectPreviousSelection(QStringLiteral("0"));
            RunSelectionChangeSteps(0, 0, 0);
            for (const DrawnWire &w : wires)
                EXPECT_TRUE(Selects(w)) << w.what.toStdString();
            Key(Qt::Key_Escape);
            break;
        }
        case Way::CircuitHighlighted: {
            ASSERT_NE(ChooseNode(ObjectKindKey{1, Power, 0, 0, QStringLiteral("Kitchen")}),
                      nullptr);
            ASSERT_NE(CircuitSections().Info, nullptr);
            QPushButton *highlight = CircuitSections().Info->ctcmdPropertiesCircuitInfo[1];
            ASSERT_EQ(highlight->text(), QStringLiteral("Highlight The Entire Circuit"));
            ASSERT_TRUE(highlight->isVisible());
            QTest::mouseClick(highlight, Qt::LeftButton);
            QApplication::processEvents();
            for (const DrawnWire &w : wires)
                EXPECT_TRUE(Selects(w)) << w.what.toStdString();
            Key(Qt::Key_Escape);
            break;
        }
        }
        EXPECT_EQ(SelectedCount(), 0);
    }

    QString folder;
    std::vector<DrawnWire> wires;
};

} // namespace

TEST_F(WireCorners, EveryWayOfSelectingLeavesEachWireAsItWasDrawn)
{
    AddWires();
    ASSERT_EQ(wires.size(), 15u);
    Save(QStringLiteral("Base.vdf"));
    const struct
    {
        const char *name;
        Way way;
    } ways[] = {{"a click", Way::Click},
                {"a window", Way::Window},
                {"Select All", Way::SelectAll},
                {"a recalled selection", Way::Recalled},
                {"the circuit highlighted", Way::CircuitHighlighted}};
    for (const auto &w : ways) {
        SCOPED_TRACE(w.name);
        // Each save starts from the base just opened: a save moves the rulers' next handle on.
        Open(QStringLiteral("Base.vdf"));
        const QString before = QStringLiteral("Before %1.vdf").arg(QLatin1String(w.name));
        Save(before);
        Open(QStringLiteral("Base.vdf"));
        std::map<QString, engine::FigureRecord> records;
        std::map<QString, std::vector<engine::PolyVertex>> vertices;
        for (const DrawnWire &d : wires) {
            const auto *wire =
                engine::figure_cast<engine::PolylineFigure>(Doc().FindFromHandle(d.handle));
            ASSERT_NE(wire, nullptr) << d.what.toStdString();
            records[d.handle] = wire->record();
            vertices[d.handle] = wire->VertexList();
        }
        const double length = KitchenWireLength();

        // Twice: a wire that lost a corner the first time loses another the second.
        for (int round = 0; round < 2; ++round)
            SelectAndLetGo(w.way);

        for (const DrawnWire &d : wires) {
            SCOPED_TRACE(d.what.toStdString());
            const auto *wire =
                engine::figure_cast<engine::PolylineFigure>(Doc().FindFromHandle(d.handle));
            ASSERT_NE(wire, nullptr);
            EXPECT_EQ(wire->vertexCount(), int(vertices[d.handle].size()));
            EXPECT_TRUE(wire->VertexList() == vertices[d.handle]) << "corners or bulges moved";
            EXPECT_TRUE(wire->record() == records[d.handle]) << "the wire is not as it was";
        }
        EXPECT_EQ(KitchenWireLength(), length);
        const QString after = QStringLiteral("After %1.vdf").arg(QLatin1String(w.name));
        Save(after);
        EXPECT_TRUE(Bytes(after) == Bytes(before))
            << "the project saved after the selection is not the one saved before it";
    }
}

// A corner added with a double click to a selected curved wire (its control polyline shown) is
// one of its corners when the wire is let go: with as many corners added as it had, the wire
// could pass for its own curve, which would take a corner away.
TEST_F(WireCorners, ACornerAddedToASelectedCurvedWireStaysWhenItIsLetGo)
{
    AddWires();
    const DrawnWire &curved = wires[1]; // three control corners
    ASSERT_EQ(curved.what, QStringLiteral("curved 3"));
    auto *wire = engine::figure_cast<engine::PolylineFigure>(Doc().FindFromHandle(curved.handle));
    ASSERT_NE(wire, nullptr);
    Look(curved.box);
    Click(curved.onIt);
    ASSERT_EQ(SelectedCount(), 1);
    ASSERT_EQ(wire->vertexCount(), 3);
    const QPointF on = (wire->vertex(0) * 2 + wire->vertex(1)) / 3;
    QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, Pixel(on));
    QApplication::processEvents();
    ASSERT_EQ(wire->vertexCount(), 4) << "a corner added";
    const std::vector<engine::PolyVertex> corners = wire->VertexList();

    const QPointF away(curved.box.center().x(), curved.box.top() - 0.75);
    OnPaper(away, away);
    ASSERT_EQ(SelectedCount(), 0);
    auto expected = engine::CreateFigure(engine::ObjectKind::Polyline);
    expected->setLabel(wire->Label());
    engine::figure_cast<engine::PolylineFigure>(expected.get())->setVertexList(corners);
    BuildCurvedWire(expected.get(), 0.5);
    EXPECT_TRUE(wire->VertexList() ==
                engine::figure_cast<engine::PolylineFigure>(expected.get())->VertexList())
        << "the wire is not curved round the four corners it has";
    EXPECT_EQ(wire->url(), expected->url());
}
