// Wires: curving a wire's control polyline into straight pieces joined by arcs, and the wire
// work done when the user finishes a figure.
#include "plan/wires.h"

#include "canvas/figurerecords.h"
#include "core/hooks.h"
#include "core/messagebox.h"
#include "core/textroutines.h"
#include "document/categorylayers.h"
#include "document/projectdocument.h"
#include "editing/undorestore.h"
#include "plan/categorystates.h"
#include "plan/circuits.h"
#include "platform/engine/figures.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// The corner's offset to its first arc point, chosen so that the arc point plus the offset
// gives the corner back exactly in floating point: the control polyline is rebuilt from
// these numbers.
double ExactOffset(double corner, double &arcPoint)
{
    double offset = corner - arcPoint;
    for (int i = 0; i < 64 && arcPoint + offset != corner; ++i) {
        arcPoint = std::nextafter(arcPoint, corner);
        offset = corner - arcPoint;
    }
    return offset;
}

double Distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// The arc's bulge at a corner from the angles of its two legs; 0 for a straight run, a
// doubling back and a repeated point.
double CornerBulge(const QPointF &previous, const QPointF &corner, const QPointF &next)
{
    if (Distance(previous, corner) == 0 || Distance(corner, next) == 0)
        return 0;
    const double p = std::atan2(previous.y() - corner.y(), previous.x() - corner.x());
    const double q = std::atan2(next.y() - corner.y(), next.x() - corner.x());
    const double d = p - q;
    double t = std::fabs(std::remainder(d, 2 * Pi)); // the angle between the legs, 0..pi
    if (t > Pi)
        t = 2 * Pi - t;
    if (std::round(t * 1e5) == 0)
        return 0;
    const double magnitude = (Pi - t) / Pi;
    const bool positive = (d >= 0 && d < Pi) || d <= -Pi;
    return positive ? magnitude : -magnitude;
}

// A circuit whose wires are hidden shows them again, and says so.
void ShowWiresOfCircuit(engine::Document &document, const WireTreeSelection &tree)
{
    const QString name = tree.NodeText.trimmed();
    const int32_t bits = ReadCircuitStateBits(document, tree.SubCategory, name);
    if (bits < 0 || (bits & (1 << CategoryStateBit::ShowWires)))
        return;
    ShowMessage(QStringLiteral("The 'Show Wires' option for this circuit was turned off. It has "
                               "been turned back on again so that you can see the wire that "
                               "you have just drawn."),
                MsgFlags::Information, QStringLiteral("Show Wires"));
    WriteCircuitStateBits(document, tree.SubCategory, name,
                          bits | (1 << CategoryStateBit::ShowWires));
    SetCircuitMembersVisibility(document, GetCategoryLayerName(1, tree.SubCategory), name, true,
                                true);
    CallHook(CircuitTreeSeam().RefreshCategoryNodes);
}

} // namespace

bool IsWireCommand(int32_t toolCode)
{
    const int32_t code = std::abs(toolCode);
    return code == 12 || code == 13 || code == 14;
}

void BuildCurvedWire(engine::Figure *figure, double maximumLeg)
{
    auto *wire = engine::figure_cast<engine::PolylineFigure>(figure);
    if (!wire)
        return;
    // A wire already curved is curved again from its control corners, so building twice
    // gives the same figure.
    RestoreWireControlPoints(wire);

    QString url;
    const int n = wire->vertexCount() - 1;
    if (n >= 2) {
        std::vector<QPointF> control(size_t(n + 1));
        for (int i = 0; i <= n; ++i)
            control[size_t(i)] = wire->vertex(i);
        std::vector<engine::PolyVertex> curved(size_t(2 * n));
        curved.front().point = control.front();
        curved.back().point = control.back();
        QStringList offsets;
        for (int i = 1; i < n; ++i) {
            const QPointF &a = control[size_t(i - 1)], &c = control[size_t(i)],
                          &b = control[size_t(i + 1)];
            const double d1 = Distance(c, a), d2 = Distance(c, b);
            const double r = std::min({maximumLeg, d1 / 2, d2 / 2});
            QPointF first = c, second = c;
            if (r > 0) {
                first = c + (a - c) * (r / d1);
                second = c + (b - c) * (r / d2);
            }
            double fx = first.x(), fy = first.y();
            const double dx = ExactOffset(c.x(), fx), dy = ExactOffset(c.y(), fy);
            curved[size_t(2 * i - 1)].point = QPointF(fx, fy);
            curved[size_t(2 * i - 1)].bulge = r > 0 ? CornerBulge(a, c, b) : 0;
            curved[size_t(2 * i)].point = second;
            offsets << RecordNumber(dx) << RecordNumber(dy);
        }
        url = offsets.join(QLatin1Char(','));
        wire->setVertexList(curved);
    }
    QString label = wire->Label();
    SetDelimitedField(label, LabelField::KindCode, QStringLiteral("254"), LabelDelimiter);
    wire->setLabel(label);
    wire->setUrl(url);
    wire->Update();
}

void CurveWireIfCurved(engine::Figure *wire, double maximumLeg)
{
    if (wire && IsCurvedWireLabel(wire->Label()))
        BuildCurvedWire(wire, maximumLeg);
}

void FinishWireFigure(engine::Document &document, int32_t toolCode, engine::Figure *figure,
                      const WireTreeSelection &tree)
{
    const int32_t tool = std::abs(toolCode);
    if (!IsWireCommand(tool))
        return;
    if (figure && tool == 12) {
        BuildCurvedWire(figure, 0.5);
    } else if (figure && tool == 13) {
        QString label = figure->Label();
        SetDelimitedField(label, LabelField::SubCategory, QString::number(tree.SubCategory),
                          LabelDelimiter);
        SetDelimitedField(label, LabelField::KindCode, QStringLiteral("254"), LabelDelimiter);
        figure->setLabel(label);
        figure->Update();
    }
    ShowWiresOfCircuit(document, tree);
}

void FinishWireFigure(int32_t toolCode, engine::Figure *figure)
{
    WireTreeSelection tree;
    const QString tag = CallHook(CircuitTreeSeam().SelectedNodeTag);
    tree.SubCategory = GetDelimitedField(tag, 2, LabelDelimiter).trimmed().toInt();
    tree.NodeText = CallHook(CircuitTreeSeam().SelectedNodeText);
    FinishWireFigure(ProjectDocument(), toolCode, figure, tree);
}
