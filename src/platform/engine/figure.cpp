// Common members and operations of every figure, members by name, and the factory.
#include "platform/engine/figure.h"

#include "platform/engine/binarystream.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/geometry.h"

#include <cmath>

namespace engine {

namespace {

// A colour from a member write: FigureColor, an index, or a colour text.
std::optional<FigureColor> colorFromVariant(const QVariant &v)
{
    if (v.typeId() == qMetaTypeId<FigureColor>())
        return v.value<FigureColor>();
    if (v.typeId() == QMetaType::QString) {
        FigureColor c;
        if (!c.setText(v.toString()))
            return std::nullopt;
        return c;
    }
    if (v.typeId() == QMetaType::QColor)
        return FigureColor::fromRgb(v.value<QColor>().rgb());
    bool ok = false;
    const int index = v.toInt(&ok);
    if (!ok || index < 0 || index > FigureColor::ByBlockIndex)
        return std::nullopt;
    return FigureColor::fromIndex(index);
}

template <class T> bool assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

// Shared by the kinds: member conversions.
std::optional<double> memberReal(const QVariant &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<QPointF> memberPoint(const QVariant &v)
{
    if (v.typeId() == QMetaType::QPointF || v.typeId() == QMetaType::QPoint)
        return v.toPointF();
    if (v.typeId() == qMetaTypeId<Point3>()) {
        const Point3 p = v.value<Point3>();
        return QPointF(p.x, p.y);
    }
    return std::nullopt;
}

Figure::Figure(ObjectKind kind) : m_kind(kind) {}

Figure::~Figure() = default;

QString Figure::typeNameOf(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Polyline:
        return QStringLiteral("VDPOLYLINE");
    case ObjectKind::Line:
        return QStringLiteral("VDLINE");
    case ObjectKind::Circle:
        return QStringLiteral("VDCIRCLE");
    case ObjectKind::Text:
        return QStringLiteral("VDTEXT");
    case ObjectKind::Ellipse:
        return QStringLiteral("VDELLIPSE");
    case ObjectKind::Image:
        return QStringLiteral("VDIMAGE");
    case ObjectKind::Rect:
        return QStringLiteral("VDRECT");
    case ObjectKind::Dimension:
        return QStringLiteral("VDDIMENSION");
    case ObjectKind::Insert:
        return QStringLiteral("VDINSERT");
    case ObjectKind::Arc:
        return QStringLiteral("VDARC");
    case ObjectKind::Box:
        return QStringLiteral("VDBOX");
    default:
        return {};
    }
}

QString Figure::Type() const
{
    return typeNameOf(m_kind);
}

std::optional<ObjectKind> kindFromTypeName(const QString &typeName)
{
    static const ObjectKind kinds[] = {
        ObjectKind::Polyline, ObjectKind::Line,  ObjectKind::Circle, ObjectKind::Text,
        ObjectKind::Ellipse,  ObjectKind::Image, ObjectKind::Rect,   ObjectKind::Dimension,
        ObjectKind::Insert,   ObjectKind::Arc,   ObjectKind::Box};
    const QString upper = typeName.trimmed().toUpper();
    for (ObjectKind k : kinds)
        if (Figure::typeNameOf(k) == upper)
            return k;
    return std::nullopt;
}

bool Figure::isFillable() const
{
    switch (m_kind) {
    case ObjectKind::Rect:
    case ObjectKind::Box:
    case ObjectKind::Circle:
    case ObjectKind::Ellipse:
    case ObjectKind::Polyline:
    case ObjectKind::Arc:
        return true;
    default:
        return false;
    }
}

void Figure::changed()
{
    m_boxValid = false;
    if (m_document)
        m_document->figureChanged(this, true);
}

void Figure::displayChanged()
{
    if (m_document)
        m_document->figureChanged(this, false);
}

#define SETTER(fn, type, field)                                                                    \
    void Figure::fn(type value)                                                                    \
    {                                                                                              \
        if (assign(field, value))                                                                  \
            changed();                                                                             \
    }
SETTER(setLabel, const QString &, m_label)
SETTER(setUrl, const QString &, m_url)
SETTER(setToolTip, const QString &, m_toolTip)
SETTER(setLayerName, const QString &, m_layerName)
SETTER(setPenColor, const FigureColor &, m_penColor)
SETTER(setPenStyle, int, m_penStyle)
SETTER(setPenWidth, double, m_penWidth)
SETTER(setFillMode, int, m_fillMode)
SETTER(setFillColor, const FigureColor &, m_fillColor)
SETTER(setFillBkColor, const FigureColor &, m_fillBkColor)
SETTER(setHatchBlock, const QString &, m_hatchBlock)
SETTER(setHatchScale, double, m_hatchScale)
SETTER(setHatchAngle, double, m_hatchAngle)
#undef SETTER

int Figure::LineWeight() const
{
    return int(std::lround(m_penWidth * 2540.0));
}

void Figure::setHighLight(int state)
{
    if (assign(m_highLight, state))
        displayChanged();
}

void Figure::setShowGrips(bool on)
{
    if (assign(m_showGrips, on))
        displayChanged();
}

QRectF Figure::computeBox() const
{
    const QPainterPath p = path();
    if (p.elementCount() == 1) // a single point: a box of no size there
        return QRectF(p.elementAt(0).x, p.elementAt(0).y, 0, 0);
    return p.elementCount() == 0 ? QRectF() : p.boundingRect();
}

QRectF Figure::GetBoundingBox() const
{
    if (!m_boxValid) {
        m_box = computeBox();
        m_boxValid = true;
    }
    return m_box;
}

bool Figure::hitTest(const QPointF &point, double tolerance) const
{
    const QRectF box = GetBoundingBox().adjusted(-tolerance, -tolerance, tolerance, tolerance);
    if (!box.contains(point))
        return false;
    const QPainterPath p = path();
    if (isFillable() && m_fillMode != FillModes::None && p.contains(point))
        return true;
    for (const QPolygonF &poly : p.toSubpathPolygons()) {
        if (poly.size() == 1 && Distance(poly[0], point) <= tolerance)
            return true;
        for (qsizetype i = 1; i < poly.size(); ++i)
            if (DistanceToSegment(point, poly[i - 1], poly[i]) <= tolerance)
                return true;
    }
    return false;
}

int Figure::gripAt(const QPointF &point, double tolerance) const
{
    int best = -1;
    double bestDistance = tolerance;
    const auto grips = gripPoints();
    for (size_t i = 0; i < grips.size(); ++i) {
        const double d = Distance(grips[i], point);
        if (d <= bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

bool Figure::moveGrip(int, double, double)
{
    return false;
}

void Figure::Update()
{
    m_boxValid = false;
    if (m_document)
        m_document->figureChanged(this, false);
}

QVariant Figure::GetMember(const QString &name) const
{
    const QString n = name.trimmed().toLower();
    if (n == "type")
        return Type();
    if (n == "handle")
        return m_handle;
    if (n == "label")
        return m_label;
    if (n == "url")
        return m_url;
    if (n == "tooltip")
        return m_toolTip;
    if (n == "layername")
        return m_layerName;
    if (n == "pencolor")
        return QVariant::fromValue(m_penColor);
    if (n == "pencolor.colorindex")
        return m_penColor.ColorIndex();
    if (n == "pencolor.rgb") {
        if (m_penColor.mode() == FigureColor::Mode::Rgb)
            return uint(m_penColor.rgb() & 0xffffff);
        if (m_penColor.mode() == FigureColor::Mode::Index && m_document)
            return uint(m_document->palette().rgb(m_penColor.ColorIndex()) & 0xffffff);
        return 0u;
    }
    if (n == "penstyle")
        return m_penStyle;
    if (n == "penwidth")
        return m_penWidth;
    if (n == "lineweight")
        return LineWeight();
    if (n == "fillmode")
        return m_fillMode;
    if (n == "fillcolor")
        return QVariant::fromValue(m_fillColor);
    if (n == "fillcolor.colorindex")
        return m_fillColor.ColorIndex();
    if (n == "fillbkcolor")
        return QVariant::fromValue(m_fillBkColor);
    if (n == "fillbkcolor.colorindex")
        return m_fillBkColor.ColorIndex();
    if (n == "hatchblock")
        return m_hatchBlock;
    if (n == "hatchscale")
        return m_hatchScale;
    if (n == "hatchangle")
        return m_hatchAngle;
    if (n == "highlight")
        return m_highLight;
    if (n == "showgrips")
        return m_showGrips;
    bool found = false;
    QVariant v = getKindMember(n, &found);
    return found ? v : QVariant();
}

bool Figure::SetMember(const QString &name, const QVariant &value)
{
    const QString n = name.trimmed().toLower();
    auto text = [&](void (Figure::*set)(const QString &)) {
        if (!value.canConvert<QString>())
            return false;
        (this->*set)(value.toString());
        return true;
    };
    auto real = [&](void (Figure::*set)(double)) {
        const auto d = memberReal(value);
        if (!d)
            return false;
        (this->*set)(*d);
        return true;
    };
    auto integer = [&](void (Figure::*set)(int)) {
        bool ok = false;
        const int i = value.toInt(&ok);
        if (!ok)
            return false;
        (this->*set)(i);
        return true;
    };
    auto color = [&](void (Figure::*set)(const FigureColor &)) {
        const auto c = colorFromVariant(value);
        if (!c)
            return false;
        (this->*set)(*c);
        return true;
    };
    if (n == "label")
        return text(&Figure::setLabel);
    if (n == "url")
        return text(&Figure::setUrl);
    if (n == "tooltip")
        return text(&Figure::setToolTip);
    if (n == "layername")
        return text(&Figure::setLayerName);
    if (n == "pencolor" || n == "pencolor.colorindex")
        return color(&Figure::setPenColor);
    if (n == "pencolor.rgb") {
        bool ok = false;
        const uint rgb = value.toUInt(&ok);
        if (!ok)
            return false;
        setPenColor(FigureColor::fromRgb(rgb));
        return true;
    }
    if (n == "penstyle")
        return integer(&Figure::setPenStyle);
    if (n == "penwidth")
        return real(&Figure::setPenWidth);
    if (n == "fillmode")
        return integer(&Figure::setFillMode);
    if (n == "fillcolor" || n == "fillcolor.colorindex")
        return color(&Figure::setFillColor);
    if (n == "fillbkcolor" || n == "fillbkcolor.colorindex")
        return color(&Figure::setFillBkColor);
    if (n == "hatchblock")
        return text(&Figure::setHatchBlock);
    if (n == "hatchscale")
        return real(&Figure::setHatchScale);
    if (n == "hatchangle")
        return real(&Figure::setHatchAngle);
    if (n == "highlight")
        return integer(&Figure::setHighLight);
    if (n == "showgrips") {
        setShowGrips(value.toBool());
        return true;
    }
    bool found = false;
    return setKindMember(n, value, &found) && found;
}

QStringList Figure::memberNames() const
{
    QStringList names = {"Type",       "handle",    "Label",       "url",        "ToolTip",
                         "LayerName",  "PenColor",  "PenStyle",    "PenWidth",   "LineWeight",
                         "FillMode",   "FillColor", "FillBkColor", "HatchBlock", "HatchScale",
                         "HatchAngle", "HighLight", "ShowGrips"};
    names += kindMemberNames();
    return names;
}

QVariant Figure::getKindMember(const QString &, bool *found) const
{
    *found = false;
    return {};
}

bool Figure::setKindMember(const QString &, const QVariant &, bool *found)
{
    *found = false;
    return false;
}

void Figure::copyCommonFrom(const Figure &o)
{
    m_label = o.m_label;
    m_url = o.m_url;
    m_toolTip = o.m_toolTip;
    m_layerName = o.m_layerName;
    m_penColor = o.m_penColor;
    m_penStyle = o.m_penStyle;
    m_penWidth = o.m_penWidth;
    m_fillMode = o.m_fillMode;
    m_fillColor = o.m_fillColor;
    m_fillBkColor = o.m_fillBkColor;
    m_hatchBlock = o.m_hatchBlock;
    m_hatchScale = o.m_hatchScale;
    m_hatchAngle = o.m_hatchAngle;
    m_highLight = o.m_highLight;
    m_showGrips = o.m_showGrips;
    m_xprops.copyFrom(o.m_xprops);
}

std::unique_ptr<Figure> Figure::Copy() const
{
    auto copy = cloneEmpty();
    copy->copyCommonFrom(*this);
    copy->copyKindFrom(*this);
    copy->m_boxValid = false;
    return copy;
}

void Figure::Transform(const QTransform &matrix)
{
    if (matrix.isIdentity())
        return;
    transformKind(matrix);
    changed();
}

void Figure::Move(const QPointF &from, const QPointF &to)
{
    const QPointF d = to - from;
    Transform(QTransform::fromTranslate(d.x(), d.y()));
}

void Figure::Rotate(double radians, const QPointF &centre)
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotateRadians(radians);
    t.translate(-centre.x(), -centre.y());
    Transform(t);
}

void Figure::Scale(const QPointF &base, double sx, double sy)
{
    QTransform t;
    t.translate(base.x(), base.y());
    t.scale(sx, sy);
    t.translate(-base.x(), -base.y());
    Transform(t);
}

std::vector<QPointF> Figure::IntersectWith(const Figure &other, bool extend) const
{
    std::vector<QPointF> result;
    const auto *line1 = figure_cast<LineFigure>(this);
    const auto *line2 = figure_cast<LineFigure>(&other);
    if (extend && line1 && line2) {
        if (const auto p = IntersectLines(line1->StartPoint(), line1->EndPoint(),
                                          line2->StartPoint(), line2->EndPoint()))
            result.push_back(*p);
        return result;
    }
    // An extended line only needs to reach across both figures.
    const QRectF both = GetBoundingBox().united(other.GetBoundingBox());
    const double reach = std::hypot(both.width(), both.height()) + 1;
    auto segmentsOf = [extend, reach](const Figure &f) {
        std::vector<std::pair<QPointF, QPointF>> segs;
        if (const auto *line = figure_cast<LineFigure>(&f); line && extend) {
            const QPointF a = line->StartPoint(), b = line->EndPoint();
            const double len = Distance(a, b);
            if (len > 0) {
                const QPointF dir = (b - a) / len * reach;
                segs.emplace_back(a - dir, b + dir);
                return segs;
            }
        }
        for (const QPolygonF &poly : f.path().toSubpathPolygons())
            for (qsizetype i = 1; i < poly.size(); ++i)
                segs.emplace_back(poly[i - 1], poly[i]);
        return segs;
    };
    const auto mine = segmentsOf(*this);
    const auto theirs = segmentsOf(other);
    for (const auto &a : mine)
        for (const auto &b : theirs)
            if (const auto p = IntersectSegments(a.first, a.second, b.first, b.second)) {
                const bool seen = std::any_of(result.begin(), result.end(), [&](const QPointF &q) {
                    return Distance(q, *p) < 1e-9;
                });
                if (!seen)
                    result.push_back(*p);
            }
    return result;
}

void Figure::writeCommon(BinaryWriter &out) const
{
    out.text(m_handle);
    out.text(m_label);
    out.text(m_url);
    out.text(m_toolTip);
    out.text(m_layerName);
    writeColor(out, m_penColor);
    out.i32(m_penStyle);
    out.f64(m_penWidth);
    out.i32(m_fillMode);
    writeColor(out, m_fillColor);
    writeColor(out, m_fillBkColor);
    out.text(m_hatchBlock);
    out.f64(m_hatchScale);
    out.f64(m_hatchAngle);
    out.u8(uint8_t(m_highLight));
    out.u8(m_showGrips ? 1 : 0);
    out.u32(uint32_t(m_xprops.count()));
    for (int i = 0; i < m_xprops.count(); ++i) {
        const XProperty *p = m_xprops.item(i);
        out.text(p->name());
        out.i32(p->groupCode());
        switch (p->groupCode()) {
        case GroupCode::Text:
            out.text(p->value().toString());
            break;
        case GroupCode::Real:
            out.f64(p->value().toDouble());
            break;
        case GroupCode::Int16:
        case GroupCode::Int32:
            out.i32(p->value().toInt());
            break;
        case GroupCode::Point: {
            const Point3 pt = p->value().value<Point3>();
            out.f64(pt.x);
            out.f64(pt.y);
            out.f64(pt.z);
            break;
        }
        }
    }
}

void Figure::readCommon(BinaryReader &in, int)
{
    m_handle = in.text();
    m_label = in.text();
    m_url = in.text();
    m_toolTip = in.text();
    m_layerName = in.text();
    m_penColor = readColor(in);
    m_penStyle = in.i32();
    m_penWidth = in.f64();
    m_fillMode = in.i32();
    m_fillColor = readColor(in);
    m_fillBkColor = readColor(in);
    m_hatchBlock = in.text();
    m_hatchScale = in.f64();
    m_hatchAngle = in.f64();
    m_highLight = in.u8();
    m_showGrips = in.u8() != 0;
    // Smallest property: empty name (4), code (4), an integer (4).
    const uint32_t n = in.count(12);
    for (uint32_t i = 0; i < n && in.ok(); ++i) {
        auto p = std::make_unique<XProperty>();
        p->m_name = in.text();
        p->m_code = in.i32();
        switch (p->m_code) {
        case GroupCode::Text:
            p->m_value = in.text();
            break;
        case GroupCode::Real:
            p->m_value = in.f64();
            break;
        case GroupCode::Int16:
        case GroupCode::Int32:
            p->m_value = int(in.i32());
            break;
        case GroupCode::Point: {
            Point3 pt;
            pt.x = in.f64();
            pt.y = in.f64();
            pt.z = in.f64();
            p->m_value = QVariant::fromValue(pt);
            break;
        }
        default:
            in.fail();
            return;
        }
        p->m_owner = this;
        m_xprops.m_items.push_back(std::move(p));
    }
}

std::unique_ptr<Figure> CreateFigure(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Polyline:
        return std::make_unique<PolylineFigure>();
    case ObjectKind::Line:
        return std::make_unique<LineFigure>();
    case ObjectKind::Circle:
        return std::make_unique<CircleFigure>();
    case ObjectKind::Text:
        return std::make_unique<TextFigure>();
    case ObjectKind::Ellipse:
        return std::make_unique<EllipseFigure>();
    case ObjectKind::Image:
        return std::make_unique<ImageFigure>();
    case ObjectKind::Rect:
        return std::make_unique<RectFigure>(ObjectKind::Rect);
    case ObjectKind::Box:
        return std::make_unique<RectFigure>(ObjectKind::Box);
    case ObjectKind::Dimension:
        return std::make_unique<DimensionFigure>();
    case ObjectKind::Insert:
        return std::make_unique<InsertFigure>();
    case ObjectKind::Arc:
        return std::make_unique<ArcFigure>();
    default:
        return nullptr;
    }
}

std::unique_ptr<Figure> CreateFigure(int kind)
{
    return CreateFigure(ObjectKind(kind));
}

} // namespace engine
