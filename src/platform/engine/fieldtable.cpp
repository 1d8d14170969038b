// The field tables of the figure kinds, and the compact member encoding they drive: one
// key byte (file id and wire type) per member that differs from its kind's default.
#include "platform/engine/fieldtable.h"

#include "platform/engine/binarystream.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// These turn a property value into a member's type; an empty result means the value cannot be
// taken, and the setters built below then refuse it without touching the figure.
std::optional<double> memberReal(const QVariant &v);
std::optional<QPointF> memberPoint(const QVariant &v);
std::optional<FigureColor> memberColor(const QVariant &v);

// A fixed table of recent texts by hash: a repeated text is found again, a unique one only
// takes the place of another (nothing is allocated for it beyond its string).
struct SharedTextScope::Pool
{
    // The key holds the UTF-8 bytes only as a view, so a repeat is found by comparing bytes,
    // without decoding them again.
    struct Slot
    {
        std::string_view key; // views the bytes being read, which outlive the scope
        QString text;
    };
    // 4096 slots chosen by hash; a new text whose slot is taken simply replaces the older one, so
    // memory stays bounded however many texts are read.
    std::vector<Slot> recent = std::vector<Slot>(4096);
};

namespace {

// The innermost open scope of this thread; each scope keeps the one it hid, so scopes nest and
// must end in the reverse order they began, on the thread that began them.
thread_local SharedTextScope *t_sharedTexts = nullptr;
// Texts longer than this are rarely repeated (a note, a text string): read as they come.
constexpr qsizetype MaxSharedText = 64;

} // namespace

SharedTextScope::SharedTextScope() : m_pool(std::make_unique<Pool>()), m_outer(t_sharedTexts)
{
    t_sharedTexts = this;
}

SharedTextScope::~SharedTextScope()
{
    t_sharedTexts = m_outer;
}

// Null outside any scope, in which case texts are read without sharing.
SharedTextScope::Pool *SharedTextScope::current()
{
    return t_sharedTexts ? t_sharedTexts->m_pool.get() : nullptr;
}

namespace {

// A short text, shared with an equal one read before in the same scope.
QString readSharedText(BinaryReader &in)
{
    SharedTextScope::Pool *pool = SharedTextScope::current();
    if (!pool)
        return in.shortText();
    // The length is read and the bytes skipped before any decoding, so the reader is past the text
    // whichever path returns.
    const qsizetype n = in.length();
    if (n == 0)
        return {};
    const char *p = in.position();
    in.skip(n);
    // Long texts bypass the pool and leave its slots as they were.
    if (n > MaxSharedText)
        return QString::fromUtf8(p, n);
    const std::string_view key(p, size_t(n));
    SharedTextScope::Pool::Slot &slot =
        pool->recent[std::hash<std::string_view>{}(key) % pool->recent.size()];
    // A match returns the stored QString, which Qt shares implicitly, so a name repeated in many
    // figures is decoded once while it keeps its slot.
    if (slot.key == key)
        return slot.text;
    slot.key = key;
    slot.text = QString::fromUtf8(p, n);
    return slot.text;
}

// Appends n bytes exactly as they lie in memory.
void putRaw(QByteArray &out, const void *p, int n)
{
    out.append(static_cast<const char *>(p), n);
}

// The low two bits tag the mode (0 index, 1 by layer, 2 by block, 3 RGB) and the bits above carry
// the value: index 7 packs to 28, RGB 0x102030 to 0x4080C3; the alpha byte is dropped.
uint64_t packColor(const FigureColor &c)
{
    switch (c.mode()) {
    case FigureColor::Mode::Index:
        return uint64_t(c.ColorIndex()) << 2;
    case FigureColor::Mode::ByLayer:
        return 1;
    case FigureColor::Mode::ByBlock:
        return 2;
    case FigureColor::Mode::Rgb:
        return uint64_t(c.rgb() & 0xffffffu) << 2 | 3;
    }
    // Reached only for a mode value outside the enum, which is packed as by layer.
    return 1;
}

// The inverse of packColor. It refuses an index above 255, an RGB value wider than 24 bits and any
// payload on the two keyword modes; for those two the colour is already overwritten when false is
// returned.
bool unpackColor(uint64_t v, FigureColor &c)
{
    const uint64_t value = v >> 2;
    switch (v & 3) {
    case 0:
        if (value > 255)
            return false;
        c = FigureColor::fromIndex(int(value));
        return true;
    case 1:
        c = FigureColor::byLayer();
        return value == 0;
    case 2:
        c = FigureColor::byBlock();
        return value == 0;
    default:
        if (value > 0xffffffu)
            return false;
        // fromRgb sets the alpha byte again, so 0x4080C3 unpacks to the opaque colour 0x102030.
        c = FigureColor::fromRgb(QRgb(value));
        return true;
    }
}

bool isFinitePoint(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Each specialisation gives a member type's field type, put (append the value), take (read and
// check it; false for a short read or a value out of range or not finite), same (equal to the
// default), toVariant, and from (a property value to the member type, empty when it cannot be had)
// where the type can be set as a property.
template <class T> struct Codec;

template <> struct Codec<double>
{
    static constexpr FieldType type = FieldType::Real;
    static void put(QByteArray &o, double v) { putRaw(o, &v, 8); }
    static bool take(BinaryReader &in, double &v)
    {
        v = in.f64();
        return in.ok() && std::isfinite(v);
    }
    // Compares bits, so -0.0 is not the default 0.0 and gets written, and a NaN equals only the
    // same bit pattern.
    static bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    static QVariant toVariant(double v) { return v; }
    static std::optional<double> from(const QVariant &v) { return memberReal(v); }
};

template <> struct Codec<int>
{
    static constexpr FieldType type = FieldType::Int;
    // A zigzag varint: small values of either sign take one byte.
    static void put(QByteArray &o, int v)
    {
        BinaryWriter w(o);
        w.zigzag(v);
    }
    static bool take(BinaryReader &in, int &v)
    {
        const int64_t x = in.zigzag();
        v = int(x);
        // Values outside the 32-bit range, which a varint can carry, are refused rather than cut
        // down.
        return in.ok() && x >= INT32_MIN && x <= INT32_MAX;
    }
    static bool same(int a, int b) { return a == b; }
    static QVariant toVariant(int v) { return v; }
    static std::optional<int> from(const QVariant &v)
    {
        bool ok = false;
        const int i = v.toInt(&ok);
        return ok ? std::optional<int>(i) : std::nullopt;
    }
};

template <> struct Codec<bool>
{
    static constexpr FieldType type = FieldType::Bool;
    // One byte 0 or 1, which is also a one-byte varint; take reads a varint and accepts nothing
    // but 0 and 1.
    static void put(QByteArray &o, bool v) { o.append(char(v ? 1 : 0)); }
    static bool take(BinaryReader &in, bool &v)
    {
        const uint64_t x = in.varint();
        v = x != 0;
        return in.ok() && x <= 1;
    }
    static bool same(bool a, bool b) { return a == b; }
    static QVariant toVariant(bool v) { return v; }
    // Any variant gives a boolean, so this never refuses.
    static std::optional<bool> from(const QVariant &v) { return v.toBool(); }
};

template <> struct Codec<QString>
{
    static constexpr FieldType type = FieldType::Text;
    static void put(QByteArray &o, const QString &v)
    {
        BinaryWriter w(o);
        w.shortText(v);
    }
    static bool take(BinaryReader &in, QString &v)
    {
        // Goes through the pool, so equal short texts in one scope share a single string.
        v = readSharedText(in);
        return in.ok();
    }
    static bool same(const QString &a, const QString &b) { return a == b; }
    static QVariant toVariant(const QString &v) { return v; }
    static std::optional<QString> from(const QVariant &v)
    {
        if (!v.canConvert<QString>())
            return std::nullopt;
        return v.toString();
    }
};

template <> struct Codec<QPointF>
{
    static constexpr FieldType type = FieldType::Point;
    static void put(QByteArray &o, const QPointF &v)
    {
        // Sixteen bytes, x then y, as they lie in memory.
        const double xy[2] = {v.x(), v.y()};
        putRaw(o, xy, 16);
    }
    static bool take(BinaryReader &in, QPointF &v)
    {
        v = in.point();
        // Infinite or NaN coordinates are refused here from a file, and by from below for a
        // property.
        return in.ok() && isFinitePoint(v);
    }
    static bool same(const QPointF &a, const QPointF &b)
    {
        return Codec<double>::same(a.x(), b.x()) && Codec<double>::same(a.y(), b.y());
    }
    static QVariant toVariant(const QPointF &v) { return v; }
    static std::optional<QPointF> from(const QVariant &v)
    {
        const auto p = memberPoint(v);
        return p && isFinitePoint(*p) ? p : std::nullopt;
    }
};

template <> struct Codec<FigureColor>
{
    static constexpr FieldType type = FieldType::Color;
    static void put(QByteArray &o, const FigureColor &v)
    {
        BinaryWriter w(o);
        w.varint(packColor(v));
    }
    static bool take(BinaryReader &in, FigureColor &v)
    {
        const uint64_t x = in.varint();
        return in.ok() && unpackColor(x, v);
    }
    static bool same(const FigureColor &a, const FigureColor &b) { return a == b; }
    static QVariant toVariant(const FigureColor &v) { return QVariant::fromValue(v); }
    static std::optional<FigureColor> from(const QVariant &v) { return memberColor(v); }
};

// Points first, then only the bulges that are not zero.
template <> struct Codec<std::vector<PolyVertex>>
{
    static constexpr FieldType type = FieldType::Vertices;
    // The whole list is framed as one length-prefixed block: count, each point in 16 bytes, the
    // count of bulges, then index and 8-byte bulge for each. Three vertices with a bulge only on
    // the second give varint 3, 48 bytes of points, varint 1, varint 1 and the bulge.
    static void put(QByteArray &o, const std::vector<PolyVertex> &v)
    {
        QByteArray body;
        BinaryWriter w(body);
        w.varint(v.size());
        int bulges = 0;
        for (const PolyVertex &p : v) {
            Codec<QPointF>::put(body, p.point);
            // A bulge counts when it is not zero or is -0.0, which signbit catches, so the sign of
            // a zero survives the round trip.
            bulges += p.bulge != 0 || std::signbit(p.bulge);
        }
        w.varint(uint64_t(bulges));
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].bulge != 0 || std::signbit(v[i].bulge)) {
                w.varint(i);
                w.f64(v[i].bulge);
            }
        BinaryWriter(o).shortBytes(body);
    }
    static bool take(BinaryReader &outer, std::vector<PolyVertex> &v)
    {
        // The length is read from the outer stream and a reader confined to that slice is made, so
        // a damaged list cannot read into the next member.
        BinaryReader in = outer.sub(outer.length());
        const uint64_t n = in.varint();
        // Every point takes 16 bytes, so the count is checked against what the slice holds before
        // resize allocates: with 100 bytes left at most 6 vertices are allowed.
        if (!in.ok() || n > uint64_t(in.remaining()) / 16)
            return false;
        v.resize(size_t(n));
        for (PolyVertex &p : v) {
            // resize keeps earlier elements, so each bulge is cleared before only the stored ones
            // are filled in.
            p.bulge = 0;
            if (!Codec<QPointF>::take(in, p.point))
                return false;
        }
        const uint64_t bulges = in.varint();
        if (!in.ok() || bulges > n)
            return false;
        for (uint64_t i = 0; i < bulges; ++i) {
            const uint64_t at = in.varint();
            // Each index must name an existing vertex; an index given twice is read twice and the
            // later bulge stays.
            if (!in.ok() || at >= n || !Codec<double>::take(in, v[size_t(at)].bulge))
                return false;
        }
        // The slice must be used up exactly, and the outer reader must still be sound after taking
        // its length.
        return in.ok() && in.remaining() == 0 && outer.ok();
    }
    static bool same(const std::vector<PolyVertex> &a, const std::vector<PolyVertex> &b)
    {
        // Equal only when both are empty, so any non-empty list is written without comparing its
        // points.
        return a.empty() && b.empty();
    }
    // Only the points go into the polygon; bulges are not part of the property value.
    static QVariant toVariant(const std::vector<PolyVertex> &v)
    {
        QPolygonF poly;
        poly.reserve(qsizetype(v.size()));
        for (const auto &p : v)
            poly << p.point;
        return QVariant::fromValue(poly);
    }
};

// Reals take 8 bytes, points 16, texts and vertex lists a length-prefixed block, and ints,
// booleans and colours a varint; a member's key byte is its id shifted left by three with this
// wire type in the low three bits.
int wireOf(FieldType t)
{
    switch (t) {
    case FieldType::Real:
        return Wire::Real;
    case FieldType::Point:
        return Wire::Point;
    case FieldType::Text:
    case FieldType::Vertices:
        return Wire::Bytes;
    default:
        return Wire::Varint;
    }
}

} // namespace

int FieldDesc::wire() const
{
    return wireOf(type);
}

// Builds the tables; a friend of the figure classes, so it may name their members.
struct FigureFields
{
    // Reaches member M of kind K through a Figure by static_cast, so a descriptor must only be
    // applied to figures of its own kind; each table is built for one kind. Defaults come from one
    // static default-made instance, and for the abstract Figure a LineFigure is used, so common
    // members are compared against a LineFigure's defaults.
    template <class K, class T, T K::*M> struct Member
    {
        using Proto = std::conditional_t<std::is_abstract_v<K>, LineFigure, K>;
        static const Proto &proto()
        {
            static const Proto p;
            return p;
        }
        static const T &of(const Figure &f) { return static_cast<const K &>(f).*M; }
        static T &of(Figure &f) { return static_cast<K &>(f).*M; }
        static QVariant get(const Figure &f) { return Codec<T>::toVariant(of(f)); }
        static bool isDefault(const Figure &f)
        {
            return Codec<T>::same(of(f), static_cast<const K &>(proto()).*M);
        }
        static void reset(Figure &f) { of(f) = static_cast<const K &>(proto()).*M; }
        static void copy(Figure &to, const Figure &from) { of(to) = of(from); }
        static void write(const Figure &f, QByteArray &out) { Codec<T>::put(out, of(f)); }
        // Reads straight into the member; the setter is not called for values read from a file.
        static bool read(Figure &f, BinaryReader &in) { return Codec<T>::take(in, of(f)); }
    };

    // A member of the figure's rarely used part: read from the shared defaults while the
    // figure has none, and made only when a value other than the default arrives.
    template <class T, T Figure::Rare::*M> struct RareMember
    {
        static const T &fallback() { return Figure::defaultRare().*M; }
        static const T &of(const Figure &f) { return f.rare().*M; }
        static QVariant get(const Figure &f) { return Codec<T>::toVariant(of(f)); }
        static bool isDefault(const Figure &f) { return Codec<T>::same(of(f), fallback()); }
        // A figure without a rare part already reads the default, so nothing is made for it.
        static void reset(Figure &f)
        {
            if (f.m_rare)
                f.m_rare.get()->*M = fallback();
        }
        // The target gets a rare part only when it has one already or the source value differs
        // from the default, so copying a plain figure allocates nothing.
        static void copy(Figure &to, const Figure &from)
        {
            if (to.m_rare || !isDefault(from))
                to.rareForWrite().*M = of(from);
        }
        static void write(const Figure &f, QByteArray &out) { Codec<T>::put(out, of(f)); }
        // Always makes the rare part; encode writes no member at its default, so its own output
        // makes one only for a value that differs.
        static bool read(Figure &f, BinaryReader &in)
        {
            return Codec<T>::take(in, f.rareForWrite().*M);
        }
    };

    // Like stored below, but through the rare part and with a Figure setter for the property.
    template <class T, T Figure::Rare::*M, auto Setter>
    static FieldDesc storedRare(const char *name, int id)
    {
        using Mem = RareMember<T, M>;
        FieldDesc d;
        d.name = name;
        d.type = Codec<T>::type;
        d.id = id;
        d.get = &Mem::get;
        d.set = &setVia<Figure, T, Setter>;
        d.isDefault = &Mem::isDefault;
        d.reset = &Mem::reset;
        d.copy = &Mem::copy;
        d.write = &Mem::write;
        d.read = &Mem::read;
        return d;
    }

    // The layer name: one shared copy per name, found again for each figure read.
    static const QString *defaultLayer()
    {
        // One shared copy of the name "0", made once; every figure reset to the default layer
        // points at it.
        static const QString *name = sharedLayerName(QStringLiteral("0"));
        return name;
    }
    static FieldDesc layerNameField()
    {
        FieldDesc d;
        d.name = "LayerName";
        d.type = FieldType::Text;
        d.id = 6;
        // The layer is held as a pointer to a shared name, so m_layerName must never be null; the
        // default test compares the text, while reset and copy only move the pointer.
        d.get = [](const Figure &f) { return QVariant(*f.m_layerName); };
        d.set = &setVia<Figure, QString, &Figure::setLayerName>;
        d.isDefault = [](const Figure &f) { return *f.m_layerName == *defaultLayer(); };
        d.reset = [](Figure &f) { f.m_layerName = defaultLayer(); };
        d.copy = [](Figure &to, const Figure &from) { to.m_layerName = from.m_layerName; };
        d.write = [](const Figure &f, QByteArray &out) {
            Codec<QString>::put(out, *f.m_layerName);
        };
        d.read = [](Figure &f, BinaryReader &in) {
            QString name;
            if (!Codec<QString>::take(in, name))
                return false;
            // Figures of one layer tend to come together: the last name saves the lookup.
            thread_local const QString *last = nullptr;
            if (!last || *last != name)
                last = sharedLayerName(name);
            f.m_layerName = last;
            return true;
        };
        return d;
    }

    // The property setter: converts with Codec::from and calls the figure's setter only when that
    // succeeded, returning false otherwise.
    template <class K, class T, auto Setter> static bool setVia(Figure &f, const QVariant &v)
    {
        const auto x = Codec<T>::from(v);
        if (!x)
            return false;
        (static_cast<K &>(f).*Setter)(*x);
        return true;
    }

    // This overload assigns no setter: the member is written, read and copied, but not set by
    // name.
    template <class K, class T, T K::*M> static FieldDesc stored(const char *name, int id)
    {
        using Mem = Member<K, T, M>;
        FieldDesc d;
        d.name = name;
        d.type = Codec<T>::type;
        d.id = id;
        d.get = &Mem::get;
        d.isDefault = &Mem::isDefault;
        d.reset = &Mem::reset;
        d.copy = &Mem::copy;
        d.write = &Mem::write;
        d.read = &Mem::read;
        return d;
    }

    template <class K, class T, T K::*M, auto Setter>
    static FieldDesc stored(const char *name, int id)
    {
        FieldDesc d = stored<K, T, M>(name, id);
        d.set = &setVia<K, T, Setter>;
        return d;
    }

    // A computed member with no id: it is never written, read, reset or copied. With listed false
    // it is left out of the names list but can still be found by name.
    static FieldDesc derived(const char *name, QVariant (*get)(const Figure &),
                             bool (*set)(Figure &, const QVariant &) = nullptr, bool listed = true)
    {
        FieldDesc d;
        d.name = name;
        d.get = get;
        d.set = set;
        d.listed = listed;
        return d;
    }

// Deduces the member's type from its declaration, without cv or reference, and pairs it with the
// kind's setter.
#define FIELD(K, M, NAME, ID, SETTER)                                                              \
    stored<K, std::remove_cvref_t<decltype(std::declval<K &>().M)>, &K::M, &K::SETTER>(NAME, ID)
#define RARE_FIELD(M, NAME, ID, SETTER)                                                            \
    storedRare<std::remove_cvref_t<decltype(std::declval<Figure::Rare &>().M)>, &Figure::Rare::M,  \
               &Figure::SETTER>(NAME, ID)

    // Refuses any value memberColor cannot turn into a colour.
    static bool setColor(Figure &f, const QVariant &v, void (Figure::*set)(const FigureColor &))
    {
        const auto c = memberColor(v);
        if (!c)
            return false;
        (f.*set)(*c);
        return true;
    }

    // Members every kind has, in the order the names list shows them. Type and handle are computed
    // and read-only; the handle has keys of its own in decode.
    static std::vector<FieldDesc> common()
    {
        using F = Figure;
        std::vector<FieldDesc> c;
        c.push_back(derived("Type", [](const Figure &f) { return QVariant(f.Type()); }));
        c.push_back(derived("handle", [](const Figure &f) { return QVariant(f.handle()); }));
        c.push_back(FIELD(F, m_label, "Label", 3, setLabel));
        c.push_back(FIELD(F, m_url, "url", 4, setUrl));
        c.push_back(RARE_FIELD(toolTip, "ToolTip", 5, setToolTip));
        c.push_back(layerNameField());
        c.push_back(FIELD(F, m_penColor, "PenColor", 7, setPenColor));
        c.push_back(FIELD(F, m_penStyle, "PenStyle", 8, setPenStyle));
        c.push_back(FIELD(F, m_penWidth, "PenWidth", 9, setPenWidth));
        c.push_back(
            derived("LineWeight", [](const Figure &f) { return QVariant(f.LineWeight()); }));
        c.push_back(FIELD(F, m_fillMode, "FillMode", 10, setFillMode));
        c.push_back(FIELD(F, m_fillColor, "FillColor", 11, setFillColor));
        c.push_back(RARE_FIELD(fillBkColor, "FillBkColor", 12, setFillBkColor));
        c.push_back(RARE_FIELD(hatchBlock, "HatchBlock", 13, setHatchBlock));
        c.push_back(RARE_FIELD(hatchScale, "HatchScale", 14, setHatchScale));
        c.push_back(RARE_FIELD(hatchAngle, "HatchAngle", 15, setHatchAngle));
        c.push_back(FIELD(F, m_highLight, "HighLight", CommonField::HighLight, setHighLight));
        c.push_back(FIELD(F, m_showGrips, "ShowGrips", CommonField::ShowGrips, setShowGrips));
        // Aliases, not listed.
        c.push_back(derived(
            "PenColor.ColorIndex",
            [](const Figure &f) { return QVariant(f.m_penColor.ColorIndex()); },
            [](Figure &f, const QVariant &v) { return setColor(f, v, &Figure::setPenColor); },
            false));
        // Gives the 24-bit RGB: an RGB colour directly, a palette index through the owning
        // document's palette, and 0 for by layer, by block or a figure with no document. Setting
        // takes any unsigned number as an RGB colour, and fromRgb makes it opaque.
        c.push_back(derived(
            "PenColor.rgb",
            [](const Figure &f) {
                if (f.m_penColor.mode() == FigureColor::Mode::Rgb)
                    return QVariant(uint(f.m_penColor.rgb() & 0xffffff));
                if (f.m_penColor.mode() == FigureColor::Mode::Index && f.m_document)
                    return QVariant(
                        uint(f.m_document->palette().rgb(f.m_penColor.ColorIndex()) & 0xffffff));
                return QVariant(0u);
            },
            [](Figure &f, const QVariant &v) {
                bool ok = false;
                const uint rgb = v.toUInt(&ok);
                if (ok)
                    f.setPenColor(FigureColor::fromRgb(rgb));
                return ok;
            },
            false));
        c.push_back(derived(
            "FillColor.ColorIndex",
            [](const Figure &f) { return QVariant(f.m_fillColor.ColorIndex()); },
            [](Figure &f, const QVariant &v) { return setColor(f, v, &Figure::setFillColor); },
            false));
        c.push_back(derived(
            "FillBkColor.ColorIndex",
            [](const Figure &f) { return QVariant(f.FillBkColor().ColorIndex()); },
            [](Figure &f, const QVariant &v) { return setColor(f, v, &Figure::setFillBkColor); },
            false));
        return c;
    }

    // Kind members take ids from 19 up. One id means different members in different kinds (19 is
    // StartPoint of a line but TextString of a text), which works because each lookup uses one
    // kind's table.
    static std::vector<FieldDesc> kind(ObjectKind k)
    {
        switch (k) {
        case ObjectKind::Line: {
            using K = LineFigure;
            return {FIELD(K, m_start, "StartPoint", 19, setStartPoint),
                    FIELD(K, m_end, "EndPoint", 20, setEndPoint)};
        }
        case ObjectKind::Polyline: {
            using K = PolylineFigure;
            // The vertex codec has no from, so the list is built without a setter and given one
            // that takes a QPolygonF with finite points only.
            FieldDesc list = stored<K, std::vector<PolyVertex>, &K::m_vertices>("VertexList", 20);
            list.set = [](Figure &f, const QVariant &v) {
                if (!v.canConvert<QPolygonF>())
                    return false;
                const QPolygonF poly = v.value<QPolygonF>();
                for (const QPointF &p : poly)
                    if (!isFinitePoint(p))
                        return false;
                static_cast<K &>(f).setVertexList(poly);
                return true;
            };
            return {list,
                    derived("VertexCount",
                            [](const Figure &f) {
                                return QVariant(static_cast<const K &>(f).vertexCount());
                            }),
                    FIELD(K, m_closed, "Closed", 19, setClosed)};
        }
        case ObjectKind::Circle: {
            using K = CircleFigure;
            return {FIELD(K, m_centre, "CenterPoint", 19, setCenterPoint),
                    FIELD(K, m_radius, "Radius", 20, setRadius)};
        }
        case ObjectKind::Arc: {
            using K = ArcFigure;
            return {FIELD(K, m_centre, "CenterPoint", 19, setCenterPoint),
                    FIELD(K, m_radius, "Radius", 20, setRadius),
                    FIELD(K, m_start, "StartAngle", 21, setStartAngle),
                    FIELD(K, m_end, "EndAngle", 22, setEndAngle)};
        }
        case ObjectKind::Ellipse: {
            using K = EllipseFigure;
            return {FIELD(K, m_centre, "CenterPoint", 19, setCenterPoint),
                    FIELD(K, m_major, "MajorLength", 20, setMajorLength),
                    FIELD(K, m_minor, "MinorLength", 21, setMinorLength),
                    FIELD(K, m_majorAngle, "MajorAngle", 22, setMajorAngle),
                    FIELD(K, m_start, "StartAngle", 23, setStartAngle),
                    FIELD(K, m_end, "EndAngle", 24, setEndAngle)};
        }
        // Both kinds share the rectangle figure and its members.
        case ObjectKind::Rect:
        case ObjectKind::Box: {
            using K = RectFigure;
            return {FIELD(K, m_insertion, "InsertionPoint", 19, setInsertionPoint),
                    FIELD(K, m_width, "width", 20, setWidth),
                    FIELD(K, m_height, "height", 21, setHeight),
                    FIELD(K, m_rotation, "Rotation", 22, setRotation)};
        }
        case ObjectKind::Text: {
            using K = TextFigure;
            // Listed in this order, but build sorts the stored ids, so a file holds them as 19,
            // 20, 21 and on up.
            return {FIELD(K, m_text, "TextString", 19, setTextString),
                    FIELD(K, m_styleName, "StyleName", 20, setStyleName),
                    FIELD(K, m_height, "height", 22, setHeight),
                    FIELD(K, m_widthFactor, "width", 23, setWidth),
                    FIELD(K, m_horJustify, "HorJustify", 25, setHorJustify),
                    FIELD(K, m_verJustify, "VerJustify", 26, setVerJustify),
                    FIELD(K, m_insertion, "InsertionPoint", 28, setInsertionPoint),
                    FIELD(K, m_rotation, "Rotation", 24, setRotation),
                    FIELD(K, m_flag, "flag", 27, setFlag),
                    FIELD(K, m_fontFace, "FontFace", 21, setFontFace)};
        }
        case ObjectKind::Image: {
            using K = ImageFigure;
            FieldDesc file = stored<K, QString, &K::m_fileName>("ImageFileName", 19);
            // Succeeds only when setImageFileName reports success.
            file.set = [](Figure &f, const QVariant &v) {
                return v.canConvert<QString>() &&
                       static_cast<K &>(f).setImageFileName(v.toString()).ok();
            };
            return {file,
                    FIELD(K, m_sourceName, "SourceFileName", 20, setSourceFileName),
                    FIELD(K, m_insertion, "InsertionPoint", 21, setInsertionPoint),
                    FIELD(K, m_width, "width", 22, setWidth),
                    FIELD(K, m_height, "height", 23, setHeight),
                    FIELD(K, m_rotation, "Rotation", 24, setRotation),
                    FIELD(K, m_display, "Display", 25, setDisplay)};
        }
        case ObjectKind::Dimension: {
            using K = DimensionFigure;
            return {FIELD(K, m_dimType, "DimType", 19, setDimType),
                    FIELD(K, m_def1, "DefPoint1", 20, setDefPoint1),
                    FIELD(K, m_def2, "DefPoint2", 21, setDefPoint2),
                    FIELD(K, m_linePos, "LinePosition", 22, setLinePosition),
                    derived("DimLength",
                            [](const Figure &f) {
                                return QVariant(static_cast<const K &>(f).DimLength());
                            }),
                    FIELD(K, m_dimText, "dimText", 23, setDimText),
                    FIELD(K, m_styleName, "StyleName", 24, setStyleName),
                    FIELD(K, m_rotation, "Rotation", 25, setRotation)};
        }
        case ObjectKind::Insert: {
            using K = InsertFigure;
            FieldDesc name = FIELD(K, m_blockName, "BlockName", 19, setBlockName);
            // Set first and then compared, so a name the figure did not take makes the property
            // report false.
            name.set = [](Figure &f, const QVariant &v) {
                if (!v.canConvert<QString>())
                    return false;
                auto &insert = static_cast<K &>(f);
                insert.setBlockName(v.toString());
                return insert.BlockName() == v.toString(); // refused when it would loop
            };
            return {name,
                    FIELD(K, m_insertion, "InsertionPoint", 20, setInsertionPoint),
                    FIELD(K, m_xscale, "Xscale", 21, setXscale),
                    FIELD(K, m_yscale, "Yscale", 22, setYscale),
                    FIELD(K, m_rotation, "Rotation", 23, setRotation),
                    FIELD(K, m_visible, "visible", 24, setVisible)};
        }
        default:
            return {};
        }
    }
#undef FIELD

    // Common members first, then the kind's. Addresses into t->fields are taken only after the
    // last push_back, so no growth of the vector can move them. Names are keyed in lower case.
    // Each id may appear once, and stored is sorted so encode writes ids in ascending order. The
    // table is never freed.
    static KindFields *build(ObjectKind k)
    {
        auto *t = new KindFields;
        t->kind = k;
        t->fields = common();
        for (FieldDesc &d : kind(k))
            t->fields.push_back(d);
        for (const FieldDesc &d : t->fields) {
            t->byName.insert(QString::fromLatin1(d.name).toLower(), &d);
            if (d.listed)
                t->names << QString::fromLatin1(d.name);
            if (d.id > 0) {
                Q_ASSERT(d.id <= CommonField::MaxId && !t->byId[size_t(d.id)]);
                t->byId[size_t(d.id)] = &d;
                t->stored.push_back(&d);
            }
        }
        std::sort(t->stored.begin(), t->stored.end(),
                  [](const FieldDesc *a, const FieldDesc *b) { return a->id < b->id; });
        return t;
    }
};

// Indexed by kind code; kinds with no table here (XProperty, Block, DimStyle, TextStyle, Matrix)
// and codes outside 0-31 give null. FigureCodec dereferences the result unchecked, so it relies on
// figures being of the listed kinds. The static is built once, even with several threads.
const KindFields *fieldsOf(ObjectKind kind)
{
    // Built once; they never change.
    static const std::array<const KindFields *, 32> tables = [] {
        std::array<const KindFields *, 32> all{};
        for (ObjectKind k :
             {ObjectKind::Polyline, ObjectKind::Line, ObjectKind::Circle, ObjectKind::Text,
              ObjectKind::Ellipse, ObjectKind::Image, ObjectKind::Rect, ObjectKind::Dimension,
              ObjectKind::Insert, ObjectKind::Arc, ObjectKind::Box})
            all[size_t(k)] = FigureFields::build(k);
        return all;
    }();
    const int i = int(kind);
    return i >= 0 && i < 32 ? tables[size_t(i)] : nullptr;
}

} // namespace engine

namespace engine {

// The program's records: Label, url and tool tip.
constexpr bool isRecordField(int id)
{
    // These are the three members CopyWithoutRecords leaves out.
    return id >= 3 && id <= 5;
}

struct FigureCodec
{
    // Framed as one length-prefixed block: name, group code, then the value by code: a text, an
    // 8-byte real, three reals for a point, and any other code as a zigzag integer.
    static void encodeXProperty(const XProperty &p, QByteArray &out)
    {
        QByteArray body;
        BinaryWriter w(body);
        w.shortText(p.m_name);
        w.zigzag(p.m_code);
        switch (p.m_code) {
        case GroupCode::Text:
            w.shortText(p.m_value.toString());
            break;
        case GroupCode::Real:
            w.f64(p.m_value.toDouble());
            break;
        case GroupCode::Point: {
            const Point3 pt = p.m_value.value<Point3>();
            w.f64(pt.x);
            w.f64(pt.y);
            w.f64(pt.z);
            break;
        }
        default:
            w.zigzag(p.m_value.toInt());
            break;
        }
        out.append(char(CommonField::XProperty << 3 | Wire::Bytes));
        BinaryWriter(out).shortBytes(body);
    }

    // False for damaged data; an unknown group code is skipped (a newer program's).
    static bool decodeXProperty(Figure &f, BinaryReader &outer, int *unknown)
    {
        // The frame's length is taken from the outer reader first, so an unknown code can return
        // at once: its remaining bytes are already passed.
        BinaryReader in = outer.sub(outer.length());
        auto p = std::make_unique<XProperty>();
        p->m_name = readSharedText(in);
        const int64_t code = in.zigzag();
        switch (code) {
        case GroupCode::Text:
            p->m_value = readSharedText(in);
            break;
        case GroupCode::Real:
            p->m_value = in.f64();
            break;
        // Both integer codes are accepted, and the value must fit in 32 bits.
        case GroupCode::Int16:
        case GroupCode::Int32: {
            const int64_t v = in.zigzag();
            if (v < INT32_MIN || v > INT32_MAX)
                return false;
            p->m_value = int(v);
            break;
        }
        case GroupCode::Point: {
            Point3 pt;
            pt.x = in.f64();
            pt.y = in.f64();
            pt.z = in.f64();
            p->m_value = QVariant::fromValue(pt);
            break;
        }
        default:
            ++*unknown;
            return outer.ok();
        }
        // The frame must be used up exactly; only then is the property owned by the figure and
        // added to its rare part, which this creates.
        if (!in.ok() || in.remaining() != 0 || !outer.ok())
            return false;
        p->m_code = int(code);
        p->m_owner = &f;
        f.rareForWrite().xprops.m_items.push_back(std::move(p));
        return true;
    }

    // Members go out in ascending id, skipping any at the kind's default, then every extended
    // property. When selection is false, ShowGrips is never written, nor HighLight while it is
    // Selected, so those states are not carried.
    static void encode(const Figure &f, QByteArray &out, bool selection)
    {
        const KindFields &k = *fieldsOf(f.m_kind);
        for (const FieldDesc *d : k.stored) {
            if (d->isDefault(f))
                continue;
            if (!selection &&
                (d->id == CommonField::ShowGrips ||
                 (d->id == CommonField::HighLight && f.m_highLight == DisplayState::Selected)))
                continue;
            out.append(char(d->id << 3 | d->wire()));
            d->write(f, out);
        }
        for (const auto &p : f.rare().xprops.m_items)
            encodeXProperty(*p, out);
    }

    // Only the four known wires have a size; any other wire value cannot be passed over and ends
    // decoding.
    static bool skipValue(BinaryReader &in, int wire)
    {
        switch (wire) {
        case Wire::Varint:
            in.varint();
            break;
        case Wire::Real:
            in.skip(8);
            break;
        case Wire::Bytes:
            in.skip(in.length());
            break;
        case Wire::Point:
            in.skip(16);
            break;
        default:
            return false; // a value of unknown size cannot be passed over
        }
        return in.ok();
    }

    // Reads key bytes until the slice is used up. A handle in either form and extended properties
    // have keys of their own; other ids go through the kind's table, unknown ones counted in
    // *unknown and skipped by their wire size.
    static bool decode(Figure &f, BinaryReader &in, QString *fault, int *unknown)
    {
        const KindFields &k = *fieldsOf(f.m_kind);
        while (in.ok() && in.remaining() > 0) {
            const uint8_t key = in.u8();
            int id = key >> 3;
            const int wire = key & 7;
            // The extra varint is read and dropped, and id 0, which build never fills in the
            // table, makes this an unknown member to skip.
            if (id == 31) { // room for more ids: a varint follows
                in.varint();
                id = 0;
            }
            if (id == CommonField::HandleNumber && wire == Wire::Varint) {
                const uint64_t number = in.varint();
                // Zero comes from the handle "0", which encodeFigureHandle writes as the number 0;
                // it is set back as that text.
                if (number != 0)
                    f.m_handle = number;
                else
                    f.setHandle(QStringLiteral("0"));
                continue;
            }
            if (id == CommonField::HandleText && wire == Wire::Bytes) {
                f.setHandle(in.shortText());
                continue;
            }
            if (id == CommonField::XProperty && wire == Wire::Bytes) {
                if (!decodeXProperty(f, in, unknown)) {
                    *fault = QStringLiteral("an extended property of a %1").arg(f.Type());
                    return false;
                }
                continue;
            }
            const FieldDesc *d = k.byId[size_t(id)];
            if (!d) {
                ++*unknown;
                if (!skipValue(in, wire)) {
                    *fault = QStringLiteral("a member of a %1").arg(f.Type());
                    return false;
                }
                continue;
            }
            // A known id with a different wire is taken as damage, not as a member to skip.
            if (wire != d->wire()) {
                *fault = QStringLiteral("%1 of a %2").arg(QLatin1String(d->name), f.Type());
                return false;
            }
            if (!d->read(f, in)) {
                // If the reader is still sound, a numeric member failed because its value was not
                // finite, and the fault says so.
                const bool number = d->type == FieldType::Real || d->type == FieldType::Point ||
                                    d->type == FieldType::Vertices;
                *fault = in.ok() && number
                             ? QStringLiteral("%1 of a %2 is not a finite number")
                                   .arg(QLatin1String(d->name), f.Type())
                             : QStringLiteral("%1 of a %2").arg(QLatin1String(d->name), f.Type());
                return false;
            }
        }
        // A value cut short by the end of the slice leaves the reader failed and ends the loop.
        if (!in.ok()) {
            *fault = QStringLiteral("a %1 runs past its end").arg(f.Type());
            return false;
        }
        // Members were written directly, so the cached bounding box is marked stale.
        f.m_boxValid = false;
        return true;
    }

    // Copies through the target's table, so kind members need a source of the same kind.
    // commonOnly keeps ids below KindFieldBase, and records false leaves out ids 3 to 5; extended
    // properties are copied whenever the target has a rare part or the source has any.
    static void copy(Figure &to, const Figure &from, bool commonOnly, bool records = true)
    {
        const KindFields &k = *fieldsOf(to.m_kind);
        for (const FieldDesc *d : k.stored)
            if ((!commonOnly || d->id < CommonField::KindFieldBase) &&
                (records || !isRecordField(d->id)))
                d->copy(to, from);
        if (to.m_rare || from.rare().xprops.count() > 0)
            to.rareForWrite().xprops.copyFrom(from.rare().xprops);
        to.m_boxValid = false;
    }
};

void encodeFigureFields(const Figure &figure, QByteArray &out, bool selection)
{
    FigureCodec::encode(figure, out, selection);
}

// "1A3" is canonical and goes out as the varint 419; "01A", "1a", an empty handle or one over 16
// characters goes out as text. "0" alone is canonical and becomes the number 0, which decode turns
// back into "0".
void encodeFigureHandle(const QString &handle, QByteArray &out)
{
    // The usual handle: upper-case hex without leading zeros, at most 16 digits.
    bool canonical = !handle.isEmpty() && handle.size() <= 16 &&
                     (handle.size() == 1 || handle.at(0) != QLatin1Char('0'));
    uint64_t value = 0;
    for (qsizetype i = 0; canonical && i < handle.size(); ++i) {
        const char16_t c = handle.at(i).unicode();
        if (c >= '0' && c <= '9')
            value = value << 4 | uint64_t(c - '0');
        else if (c >= 'A' && c <= 'F')
            value = value << 4 | uint64_t(c - 'A' + 10);
        else
            canonical = false;
    }
    BinaryWriter w(out);
    if (canonical) {
        out.append(char(CommonField::HandleNumber << 3 | Wire::Varint));
        w.varint(value);
    } else {
        out.append(char(CommonField::HandleText << 3 | Wire::Bytes));
        w.shortText(handle);
    }
}

bool decodeFigureFields(Figure &figure, BinaryReader &in, QString *fault, int *unknown)
{
    return FigureCodec::decode(figure, in, fault, unknown);
}

void copyFigureFields(Figure &to, const Figure &from, bool commonOnly)
{
    FigureCodec::copy(to, from, commonOnly);
}

// Images are copied whole and then lose label, url and tool tip; every other kind is made new and
// gets all members but those three, plus its extended properties.
std::unique_ptr<Figure> CopyWithoutRecords(const Figure &figure)
{
    if (figure.kind() == ObjectKind::Image) {
        // An image shares its picture as its full copy does; images are few.
        auto copy = figure.Copy();
        copy->setLabel({});
        copy->setUrl({});
        copy->setToolTip({});
        return copy;
    }
    auto copy = CreateFigure(figure.kind());
    FigureCodec::copy(*copy, figure, false, false);
    return copy;
}

} // namespace engine

namespace engine {

// These expose packColor and unpackColor unchanged outside this file.
uint64_t packFigureColor(const FigureColor &color)
{
    return packColor(color);
}

bool unpackFigureColor(uint64_t value, FigureColor &color)
{
    return unpackColor(value, color);
}

} // namespace engine
