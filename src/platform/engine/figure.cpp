// Common members and operations of every figure, members by name, and the factory.
#include "platform/engine/figure.h"

#include "platform/engine/document.h"
#include "platform/engine/fieldtable.h"
#include "platform/engine/figures.h"
#include "platform/engine/geometry.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unordered_set>

namespace engine {

// Shared by the field tables: a colour from a member write: FigureColor, an index, or a
// colour text.
std::optional<FigureColor> memberColor(const QVariant &v)
{
    // A FigureColor passes through unchanged. A string must be accepted by FigureColor::setText,
    // or the result is nullopt. A QColor keeps only its RGB value.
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
    // Any other variant must convert to an int from 0 to ByBlockIndex inclusive. A failed
    // conversion, a negative number or a larger index gives nullopt.
    bool ok = false;
    const int index = v.toInt(&ok);
    if (!ok || index < 0 || index > FigureColor::ByBlockIndex)
        return std::nullopt;
    return FigureColor::fromIndex(index);
}

namespace {

// Writes only when the value differs, and reports whether it wrote. The setters below call
// changed() only on a true result, so writing an equal value never notifies the document.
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
    // A failed conversion and a non-finite result (infinity or NaN) both give nullopt. A member
    // write therefore never stores a non-finite real.
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<QPointF> memberPoint(const QVariant &v)
{
    // A QPoint widens to QPointF, and a Point3 loses its z. Every other type, strings included,
    // gives nullopt.
    if (v.typeId() == QMetaType::QPointF || v.typeId() == QMetaType::QPoint)
        return v.toPointF();
    if (v.typeId() == qMetaTypeId<Point3>()) {
        const Point3 p = v.value<Point3>();
        return QPointF(p.x, p.y);
    }
    return std::nullopt;
}

// --- Figure pools --------------------------------------------------------------------

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define KELVANE_FIGURE_POOLS 0 // the sanitizer must see each figure's own block
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVANE_FIGURE_POOLS 0
#endif
#endif
#ifndef KELVANE_FIGURE_POOLS
#define KELVANE_FIGURE_POOLS 1
#endif

// One pool per 16-byte size class up to 512 bytes: a freed slot goes on its class's free
// list for the next figure of that size; slots come from chunks taken in turn. A class's
// first chunk is 64 KiB, so a small drawing holds little; the later ones are 2 MiB, mapped
// on 2 MiB boundaries and offered to the kernel as huge pages, so that opening a large
// drawing takes a page fault per 2 MiB rather than per 4 KiB. Chunks stay for the
// process's life.
class FigurePools
{
public:
    static constexpr std::size_t Grain = 16, Largest = 512;
    static constexpr std::size_t FirstChunk = 64 * 1024, LargestChunk = 2 * 1024 * 1024;

    void *take(std::size_t size)
    {
        // The size class rounds up to the next multiple of 16. For example, 40 bytes gives c = 3,
        // a 48-byte slot. Sizes up to 512 give classes up to 32, which fit the 33 entries of
        // m_classes.
        const std::size_t c = (size + Grain - 1) / Grain;
        std::lock_guard<std::mutex> guard(m_lock);
        Class &k = m_classes[c];
        // A free slot holds the address of the next free slot in its first bytes. Popping reads
        // that link back, so the slot freed last is reused first.
        if (k.free) {
            void *p = k.free;
            k.free = *static_cast<void **>(p);
            return p;
        }
        const std::size_t slot = c * Grain;
        // When the current chunk cannot hold one more slot, its rest is abandoned and a new chunk
        // is taken. The first chunk is max(0, 64 KiB) = 64 KiB; setting chunk afterwards makes
        // every later one 2 MiB.
        if (k.left < slot) {
            const std::size_t bytes = std::max(k.chunk, FirstChunk);
            k.next = static_cast<char *>(chunk(bytes, &k.mapped));
            k.left = bytes;
            k.chunk = LargestChunk;
        }
        void *p = k.next;
        k.next += slot;
        k.left -= slot;
        // Only slots cut from mapped chunks are counted, and only once. Reused free slots add
        // nothing, and give() never subtracts, so freed slots stay in the total.
        if (k.mapped)
            m_mappedInUse += slot;
        return p;
    }

    void give(void *p, std::size_t size)
    {
        // The size must be the one given to take(), so that the slot returns to the free list of
        // its own class. Its first pointer-sized bytes are overwritten by the list link.
        const std::size_t c = (size + Grain - 1) / Grain;
        std::lock_guard<std::mutex> guard(m_lock);
        Class &k = m_classes[c];
        *static_cast<void **>(p) = k.free;
        k.free = p;
    }

    // What the heap would count: the part of the mapped chunks slots have taken (free
    // slots included), not their untouched rest (as the heap does not count its free top).
    std::size_t mappedBytesInUse()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_mappedInUse;
    }

private:
    // Per size class: the free-list head, a bump pointer into the current chunk, the bytes left
    // after it, and the size of the next chunk.
    struct Class
    {
        void *free = nullptr;
        char *next = nullptr;
        std::size_t left = 0;
        std::size_t chunk = 0; // the size of the next chunk
        bool mapped = false;   // the current chunk is mapped beside the heap
    };

    // Called with the lock held.
    void *chunk(std::size_t bytes, bool *mapped)
    {
        *mapped = false;
        // Only 2 MiB requests are mapped. The 64 KiB first chunk, and any mapping that fails, come
        // from the global operator new instead.
        if (bytes >= LargestChunk) {
            // Twice the size, then the part before the first 2 MiB boundary and after the
            // chunk handed back.
            void *area = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (area != MAP_FAILED) {
                const auto start = reinterpret_cast<std::uintptr_t>(area);
                // Rounds start up to a multiple of bytes, which is a power of two. For example,
                // start 0x100000 with bytes 0x200000 gives aligned 0x200000. One MiB is unmapped
                // before it, and 0x500000 − 0x400000 = 1 MiB after it.
                const std::uintptr_t aligned = (start + bytes - 1) & ~std::uintptr_t(bytes - 1);
                if (aligned > start)
                    munmap(area, aligned - start);
                if (const std::uintptr_t end = start + 2 * bytes; end > aligned + bytes)
                    munmap(reinterpret_cast<void *>(aligned + bytes), end - aligned - bytes);
                // The huge-page request is only advice: its result is ignored, and the chunk is
                // used either way.
                madvise(reinterpret_cast<void *>(aligned), bytes, MADV_HUGEPAGE);
                *mapped = true;
                return reinterpret_cast<void *>(aligned);
            }
        }
        // Memory from here is never returned; slots carved from it go back only to the free lists.
        return ::operator new(bytes);
    }

    // One lock serialises take(), give() and the in-use count, so figures may be made and freed on
    // several threads.
    std::mutex m_lock;
    std::array<Class, Largest / Grain + 1> m_classes{};
    std::size_t m_mappedInUse = 0;
};

FigurePools &figurePools()
{
    // Allocated and never deleted, so the pools still exist when figures are freed during static
    // destruction.
    static FigurePools *pools = new FigurePools; // outlives every figure, static ones too
    return *pools;
}

} // namespace

// Zero when the pools are off, because every figure then comes from the heap.
std::size_t Figure::poolBytesOutsideHeap()
{
    return KELVANE_FIGURE_POOLS ? figurePools().mappedBytesInUse() : 0;
}

// Rare blocks use the same size classes as figures.
void *Figure::Rare::operator new(std::size_t size)
{
    return Figure::operator new(size);
}

void Figure::Rare::operator delete(void *p, std::size_t size)
{
    Figure::operator delete(p, size);
}

void *Figure::operator new(std::size_t size)
{
    // Sizes over 512 bytes, and builds where KELVANE_FIGURE_POOLS is 0, use the global allocator.
    // The sized delete must then see the same size, so that it routes the block back the same way.
    if (!KELVANE_FIGURE_POOLS || size > FigurePools::Largest)
        return ::operator new(size);
    return figurePools().take(size);
}

void Figure::operator delete(void *p, std::size_t size)
{
    // Deleting null does nothing.
    if (!p)
        return;
    if (!KELVANE_FIGURE_POOLS || size > FigurePools::Largest)
        ::operator delete(p);
    else
        figurePools().give(p, size);
}

namespace {

// Lets std::unordered_set hash QString with qHash.
struct NameHash
{
    size_t operator()(const QString &s) const { return qHash(s); }
};

} // namespace

// Interns layer names: each distinct name is stored once, and figures keep only a pointer to it.
// On a duplicate, insert returns the existing node. The set never shrinks, so every pointer lives
// as long as the process.
const QString *sharedLayerName(const QString &name)
{
    static std::mutex lock;
    // Nodes of an unordered set never move, so the pointers handed out stay good.
    static auto *names = new std::unordered_set<QString, NameHash>;
    std::lock_guard<std::mutex> guard(lock);
    return &*names->insert(name).first;
}

namespace {

const QString *defaultLayerName()
{
    // Interned once, on the first call; every new figure then points at the same "0" string.
    static const QString *name = sharedLayerName(QStringLiteral("0"));
    return name;
}

// The number of the usual handle (upper-case hex without leading zeros, at most 16
// digits, not zero); 0 for any other text.
quint64 usualHandleNumber(const QString &handle)
{
    // Refuses empty text, more than 16 digits (beyond 64 bits) and a leading zero, which would not
    // come back the same ("0A" would print as "A"). Lower case also gives 0. For example, "1F"
    // gives 31, and handleText(31) gives "1F" again.
    if (handle.isEmpty() || handle.size() > 16 || handle.at(0) == QLatin1Char('0'))
        return 0;
    quint64 value = 0;
    for (const QChar ch : handle) {
        const char16_t c = ch.unicode();
        if (c >= '0' && c <= '9')
            value = value << 4 | quint64(c - '0');
        else if (c >= 'A' && c <= 'F')
            value = value << 4 | quint64(c - 'A' + 10);
        else
            return 0;
    }
    return value;
}

} // namespace

QString handleText(quint64 number)
{
    // Digits are written from the end of the buffer. The do-while makes 0 print as "0".
    char buf[16];
    int n = 16;
    do {
        buf[--n] = "0123456789ABCDEF"[number & 15];
        number >>= 4;
    } while (number);
    return QString::fromLatin1(buf + n, 16 - n);
}

quint64 handleNumberOf(const QString &handle)
{
    return usualHandleNumber(handle);
}

// Every figure starts on the interned layer "0".
Figure::Figure(ObjectKind kind) : m_kind(kind), m_layerName(defaultLayerName()) {}

QString Figure::handle() const
{
    // A non-zero m_handle means the usual form. Any other handle lives in the rare block, and a
    // figure without one has an empty handle.
    if (m_handle)
        return handleText(m_handle);
    return m_rare ? m_rare->handleText : QString();
}

void Figure::setHandle(const QString &text)
{
    // The usual form is kept as a number, and any old text is cleared. Other text creates the rare
    // block. Empty text creates nothing. No notification is sent.
    m_handle = usualHandleNumber(text);
    if (m_handle == 0 && !text.isEmpty())
        rareForWrite().handleText = text;
    else if (m_rare)
        m_rare->handleText.clear();
}

Figure::~Figure() = default;

const Figure::Rare &Figure::defaultRare()
{
    // Read by figures that have no rare block of their own, so reads never allocate. Its owner is
    // nullptr.
    static const Rare r(nullptr);
    return r;
}

Figure::Rare &Figure::rareForWrite()
{
    // Made on the first write and kept from then on.
    if (!m_rare)
        m_rare = std::make_unique<Rare>(this);
    return *m_rare;
}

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
    // Any kind not listed has an empty type name.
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
    // Every kind that typeNameOf names must appear here. The name is trimmed and upper-cased, so "
    // vdline " finds Line; an unknown name gives nullopt.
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
    // hitTest uses this to also count points inside the filled area.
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
    // Geometry changes drop the cached box and report true to the document. displayChanged and
    // Update report false.
    m_boxValid = false;
    if (m_document)
        m_document->figureChanged(this, true);
}

void Figure::displayChanged()
{
    if (m_document)
        m_document->figureChanged(this, false);
}

// SETTER notifies only when assign() reports a real change.
#define SETTER(fn, type, field)                                                                    \
    void Figure::fn(type value)                                                                    \
    {                                                                                              \
        if (assign(field, value))                                                                  \
            changed();                                                                             \
    }
// Geometry refuses numbers that are not finite: they would poison boxes and the file.
#define FINITE_SETTER(fn, field)                                                                   \
    void Figure::fn(double value)                                                                  \
    {                                                                                              \
        if (std::isfinite(value) && assign(field, value))                                          \
            changed();                                                                             \
    }
// A rare member is compared before its block is made, so that writing a default value
// (a copy, a dialog's unchanged field) allocates nothing.
#define RARE_SETTER(fn, type, field, check)                                                        \
    void Figure::fn(type value)                                                                    \
    {                                                                                              \
        if (!(check) || rare().field == value)                                                     \
            return;                                                                                \
        rareForWrite().field = value;                                                              \
        changed();                                                                                 \
    }
SETTER(setLabel, const QString &, m_label)
SETTER(setUrl, const QString &, m_url)
RARE_SETTER(setToolTip, const QString &, toolTip, true)
void Figure::setLayerName(const QString &name)
{
    // Compares against the current name before interning, so setting the same name takes no lock.
    if (*m_layerName == name)
        return;
    m_layerName = sharedLayerName(name);
    changed();
}
SETTER(setPenColor, const FigureColor &, m_penColor)
SETTER(setPenStyle, int, m_penStyle)
FINITE_SETTER(setPenWidth, m_penWidth)
SETTER(setFillMode, int, m_fillMode)
SETTER(setFillColor, const FigureColor &, m_fillColor)
RARE_SETTER(setFillBkColor, const FigureColor &, fillBkColor, true)
RARE_SETTER(setHatchBlock, const QString &, hatchBlock, true)
RARE_SETTER(setHatchScale, double, hatchScale, std::isfinite(value))
RARE_SETTER(setHatchAngle, double, hatchAngle, std::isfinite(value))
#undef RARE_SETTER
#undef SETTER
#undef FINITE_SETTER

int Figure::LineWeight() const
{
    // The pen width scaled by 2540 and rounded. For example, 0.01 gives 25.4, which rounds to 25.
    return int(std::lround(m_penWidth * 2540.0));
}

void Figure::setHighLight(int state)
{
    // Display state only: the cached box stays valid, and the document is told false.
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
    // A one-element path gets a box of no size at that point; an empty path gets a null QRectF.
    const QPainterPath p = path();
    if (p.elementCount() == 1) // a single point: a box of no size there
        return QRectF(p.elementAt(0).x, p.elementAt(0).y, 0, 0);
    return p.elementCount() == 0 ? QRectF() : p.boundingRect();
}

// Finite members far apart can still sum to infinities (and those to NaN): boxes stay
// finite so that every consumer (index cells, extents, views) may convert them.
static double finiteCoordinate(double v)
{
    // NaN becomes 0, and anything else is clamped to ±1e300. For example, +inf becomes 1e300.
    constexpr double Limit = 1e300;
    return std::isnan(v) ? 0.0 : std::clamp(v, -Limit, Limit);
}

QRectF Figure::GetBoundingBox() const
{
    if (!m_boxValid) {
        const QRectF b = computeBox();
        // If the width and height are finite, the box is kept as computed. Otherwise each edge is
        // clamped, and so is the size. For example, left −1e300 and right +inf give x0 = −1e300, a
        // right edge of 1e300, and a width of 2e300 clamped to 1e300.
        if (std::isfinite(b.right() - b.left()) && std::isfinite(b.bottom() - b.top())) {
            m_box = b;
        } else {
            const double x0 = finiteCoordinate(b.left()), y0 = finiteCoordinate(b.top());
            m_box = QRectF(x0, y0, finiteCoordinate(finiteCoordinate(b.right()) - x0),
                           finiteCoordinate(finiteCoordinate(b.bottom()) - y0));
        }
        // The box stays cached until changed() or Update() clears m_boxValid.
        m_boxValid = true;
    }
    return m_box;
}

bool Figure::hitTest(const QPointF &point, double tolerance) const
{
    // A cheap box test, grown by the tolerance on every side, rejects far points first. Next comes
    // the filled interior, when the kind is fillable and its fill mode is not None. Last comes the
    // distance to each point or segment.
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
    // Picks the grip nearest to the point, within the tolerance. With <=, a tie goes to the later
    // grip. Without a match the result is −1.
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

// The base figure moves no grip.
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
    // Names match case-insensitively after trimming. An unknown name gives an invalid QVariant.
    // SetMember also gives false for a read-only member, or when the setter refuses the value.
    const FieldDesc *d = fieldsOf(m_kind)->find(name.trimmed().toLower());
    return d ? d->get(*this) : QVariant();
}

bool Figure::SetMember(const QString &name, const QVariant &value)
{
    const FieldDesc *d = fieldsOf(m_kind)->find(name.trimmed().toLower());
    return d && d->set && d->set(*this, value);
}

QStringList Figure::memberNames() const
{
    return fieldsOf(m_kind)->names;
}

void Figure::copyCommonFrom(const Figure &o)
{
    copyFigureFields(*this, o, true);
}

std::unique_ptr<Figure> Figure::Copy() const
{
    // A new figure of the same kind gets every stored member and the extended properties. The
    // image definition is not a stored member, so it is copied on its own.
    auto copy = CreateFigure(m_kind);
    copyFigureFields(*copy, *this, false);
    if (auto *image = figure_cast<ImageFigure>(copy.get()))
        image->m_definition = static_cast<const ImageFigure *>(this)->m_definition;
    return copy;
}

void Figure::Transform(const QTransform &matrix)
{
    // An identity matrix changes nothing and sends no notification. A matrix with any non-finite
    // entry is ignored without a word.
    if (matrix.isIdentity())
        return;
    for (double v : {matrix.m11(), matrix.m12(), matrix.m13(), matrix.m21(), matrix.m22(),
                     matrix.m23(), matrix.m31(), matrix.m32(), matrix.m33()})
        if (!std::isfinite(v))
            return; // would leave geometry that is not finite
    transformKind(matrix);
    changed();
}

void Figure::Move(const QPointF &from, const QPointF &to)
{
    // Translates by to − from.
    const QPointF d = to - from;
    Transform(QTransform::fromTranslate(d.x(), d.y()));
}

void Figure::Rotate(double radians, const QPointF &centre)
{
    // Qt applies the last-added operation to points first: a point is shifted by −centre, rotated,
    // then shifted back. The rotation is therefore about centre.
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
    // When extend is set and both figures are lines, only their infinite lines are intersected,
    // giving at most one point.
    if (extend && line1 && line2) {
        if (const auto p = IntersectLines(line1->StartPoint(), line1->EndPoint(),
                                          line2->StartPoint(), line2->EndPoint()))
            result.push_back(*p);
        return result;
    }
    // An extended line only needs to reach across both figures.
    const QRectF both = GetBoundingBox().united(other.GetBoundingBox());
    // The diagonal of both boxes, plus 1 so it stays positive when the boxes have no size.
    // Lengthening a line by this much at each end covers both figures.
    const double reach = std::hypot(both.width(), both.height()) + 1;
    auto segmentsOf = [extend, reach](const Figure &f) {
        std::vector<std::pair<QPointF, QPointF>> segs;
        if (const auto *line = figure_cast<LineFigure>(&f); line && extend) {
            const QPointF a = line->StartPoint(), b = line->EndPoint();
            const double len = Distance(a, b);
            // A line of zero length has no direction, so its path segments are used instead.
            if (len > 0) {
                const QPointF dir = (b - a) / len * reach;
                segs.emplace_back(a - dir, b + dir);
                return segs;
            }
        }
        // Curves are compared through the flattened subpath polygons; each consecutive pair of
        // vertices forms one segment.
        for (const QPolygonF &poly : f.path().toSubpathPolygons())
            for (qsizetype i = 1; i < poly.size(); ++i)
                segs.emplace_back(poly[i - 1], poly[i]);
        return segs;
    };
    const auto mine = segmentsOf(*this);
    const auto theirs = segmentsOf(other);
    // Every segment is tested against every other one. A point within 1e-9 of one already found is
    // dropped, so a crossing at a shared vertex of two adjacent segments counts once.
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

std::unique_ptr<Figure> CreateFigure(ObjectKind kind)
{
    // Rect and Box share RectFigure, which keeps the kind it is given. Any other kind gives
    // nullptr.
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
    // The integer is cast unchecked. Values outside the listed kinds fall to the default case and
    // give nullptr.
    return CreateFigure(ObjectKind(kind));
}

} // namespace engine
