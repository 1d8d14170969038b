// Migration of format 1 bodies (positional, no record lengths) to the current record
// layout, so that one reader serves every version. Format 1 is frozen: this file keeps
// its own description of it and never follows later changes of the field tables.
#include "platform/engine/binarystream.h"
#include "platform/engine/documentfile.h"
#include "platform/engine/fieldtable.h"
#include "platform/engine/palette.h"

namespace engine {

namespace {

// run() reads this as one u32 after the top-level figure list, and fails unless it matches and no
// bytes follow.
constexpr uint32_t EndMarkV1 = 0x21444e45; // "END!"

// How format 1 wrote a value.
enum class V1 { Real, Int, Byte, Bool, Text, Point, Color, Vertices };

struct V1Field
{
    int id; // the member's id in the current encoding
    V1 type;
};

// The members of each kind in the order format 1 wrote them (after the common part).
std::vector<V1Field> kindFieldsV1(int kind)
{
    using enum V1;
    // An empty list marks a kind that format 1 did not write, and figures() then stops the whole
    // migration.
    switch (kind) {
    case 2: // polyline
        return {{19, Bool}, {20, Vertices}};
    case 3: // line
        return {{19, Point}, {20, Point}};
    case 5: // circle
        return {{19, Point}, {20, Real}};
    case 6: // text
        return {{19, Text}, {20, Text}, {21, Text}, {22, Real}, {23, Real},
                {24, Real}, {25, Int},  {26, Int},  {27, Int},  {28, Point}};
    case 8: // ellipse
        return {{19, Point}, {20, Real}, {21, Real}, {22, Real}, {23, Real}, {24, Real}};
    case 9: // image
        return {{19, Text}, {20, Text}, {21, Point}, {22, Real}, {23, Real}, {24, Real}, {25, Int}};
    case 10: // rectangle
    // Rectangle and box fall through to the arc layout: one point and three reals.
    case 31: // box
    case 30: // arc: centre, radius, start, end
        return {{19, Point}, {20, Real}, {21, Real}, {22, Real}};
    case 11: // dimension
        return {{19, Int},  {20, Point}, {21, Point}, {22, Point},
                {23, Text}, {24, Text},  {25, Real}};
    case 17: // block reference
        return {{19, Text}, {20, Point}, {21, Real}, {22, Real}, {23, Real}, {24, Bool}};
    default:
        return {};
    }
}

// The common part of a figure as format 1 wrote it; the handle comes first.
const V1Field CommonV1[] = {{3, V1::Text},   {4, V1::Text},   {5, V1::Text},  {6, V1::Text},
                            {7, V1::Color},  {8, V1::Int},    {9, V1::Real},  {10, V1::Int},
                            {11, V1::Color}, {12, V1::Color}, {13, V1::Text}, {14, V1::Real},
                            {15, V1::Real},  {16, V1::Byte},  {17, V1::Bool}};

// Reads the format 1 body once, front to back, through the single reader `in`, and writes each
// part as a tagged record. Each section must be read in the order format 1 wrote it, because no
// format 1 record carries its own length.
class Migration
{
public:
    Migration(const char *data, qsizetype size) : in(data, size) {}

    // Sections follow in a fixed order: settings (tag 1), layers (2), text styles (3), dimension
    // styles (4), images (5), blocks (6), then top-level figures (7) and the end mark. The first
    // section that fails names itself in fault.
    bool run(QByteArray &out, QString *fault)
    {
        out.reserve(in.remaining());
        if (!settings(out))
            return failed(fault, QStringLiteral("the drawing settings"));
        // Each table lambda reads one entry's fields and writes them in the same order, with texts
        // as short texts and signed ints as zigzag.
        if (!table(
                out, 4 + 1 + 9,
                [this](BinaryWriter &w) {
                    w.shortText(in.text());
                    w.u8(in.u8());
                    color(w);
                },
                2))
            return failed(fault, QStringLiteral("the layer table"));
        if (!table(
                out, 4 + 4 + 8 + 4,
                [this](BinaryWriter &w) {
                    w.shortText(in.text());
                    w.shortText(in.text());
                    w.f64(in.f64());
                    w.zigzag(in.i32());
                },
                3))
            return failed(fault, QStringLiteral("the text styles"));
        if (!table(
                out, 4 + 4 + 8 + 8 + 12 + 8,
                [this](BinaryWriter &w) {
                    w.shortText(in.text());
                    w.shortText(in.text());
                    w.f64(in.f64());
                    w.f64(in.f64());
                    for (int i = 0; i < 3; ++i)
                        w.u32(in.u32());
                    w.zigzag(in.i32());
                    w.zigzag(in.i32());
                },
                4))
            return failed(fault, QStringLiteral("the dimension styles"));
        if (!table(
                out, 8,
                [this](BinaryWriter &w) {
                    w.shortText(in.text());
                    w.shortBytes(in.bytes());
                },
                5))
            return failed(fault, QStringLiteral("the image table"));
        // Fewer than two blocks fails the block table. Each block record holds its name, its base
        // point and its own figure list nested inside the payload.
        const uint32_t blocks = in.count(4 + 16 + 4);
        if (!in.ok() || blocks < 2)
            return failed(fault, QStringLiteral("the block table"));
        for (uint32_t i = 0; i < blocks; ++i) {
            // Each block gets a fresh payload because its figures are written into it before the
            // record, with its length, is put out.
            QByteArray payload;
            BinaryWriter w(payload);
            const QString name = in.text();
            w.shortText(name);
            w.point(in.point());
            if (!in.ok() || !figures(payload))
                return failed(fault, QStringLiteral("block \"%1\"").arg(name));
            putRecord(out, 6, payload);
        }
        // Top-level figures go straight into out, each as its own tag 7 record.
        if (!figures(out))
            return failed(fault, QStringLiteral("the figure list"));
        if (in.u32() != EndMarkV1 || in.remaining() != 0)
            return failed(fault, QStringLiteral("the end of the drawing"));
        out.append(char(0));
        out.append(char(0));
        return true;
    }

private:
    // fault must point to a string. When the reader has stopped, the message says the section ran
    // past the end, for example "the layer table runs past the end".
    bool failed(QString *fault, const QString &where)
    {
        *fault = in.ok() ? where : where + QStringLiteral(" runs past the end");
        return false;
    }

    static void putRecord(QByteArray &out, uint8_t tag, const QByteArray &payload)
    {
        out.append(char(tag));
        BinaryWriter(out).shortBytes(payload);
    }

    // A format 1 colour is read with readColor and written in packed form as one varint.
    void color(BinaryWriter &w) { w.varint(packFigureColor(readColor(in))); }

    // Writes record 1: a u64 as a varint, the palette as changes from the standard one, three
    // colours, and the remaining scalar and text settings, all in format 1's order.
    bool settings(QByteArray &out)
    {
        QByteArray payload;
        BinaryWriter w(payload);
        w.varint(in.u64());
        QRgb palette[Palette::Size];
        for (QRgb &c : palette)
            c = QRgb(in.u32());
        const Palette standard;
        // Only entries that differ from the standard palette are kept: first a count, then an
        // index and RGB for each entry. If only entries 1 and 7 differ, it writes 2, then 1 with
        // its RGB, then 7 with its RGB.
        int changed = 0;
        for (int i = 0; i < Palette::Size; ++i)
            changed += palette[i] != standard.rgb(i);
        w.varint(uint64_t(changed));
        for (int i = 0; i < Palette::Size; ++i)
            if (palette[i] != standard.rgb(i)) {
                w.u8(uint8_t(i));
                w.u32(palette[i]);
            }
        color(w);
        w.zigzag(in.i32());
        w.f64(in.f64());
        color(w);
        color(w);
        w.zigzag(in.i32());
        for (int i = 0; i < 2; ++i)
            w.shortText(in.text());
        w.f64(in.f64());
        w.zigzag(in.i32());
        w.shortText(in.text());
        putRecord(out, 1, payload);
        return in.ok();
    }

    // minSize is the smallest byte size of one entry as format 1 wrote it, and it is passed to
    // in.count along with the entry count. The loop stops as soon as the reader fails, and the
    // return value reports that.
    template <class Fn> bool table(QByteArray &out, uint32_t minSize, Fn entry, uint8_t tag)
    {
        const uint32_t n = in.count(minSize);
        for (uint32_t i = 0; i < n && in.ok(); ++i) {
            QByteArray payload;
            BinaryWriter w(payload);
            entry(w);
            putRecord(out, tag, payload);
        }
        return in.ok();
    }

    // Writes one member as a tag byte, then its value. The tag is the id shifted left by three,
    // or-ed with the wire kind. The largest id used, 28, shifts to 224, so the tag fits in one
    // byte.
    void value(QByteArray &out, const V1Field &f)
    {
        BinaryWriter w(out);
        switch (f.type) {
        case V1::Real:
            out.append(char(f.id << 3 | Wire::Real));
            w.f64(in.f64());
            break;
        case V1::Point:
            out.append(char(f.id << 3 | Wire::Point));
            w.point(in.point());
            break;
        case V1::Int:
            out.append(char(f.id << 3 | Wire::Varint));
            w.zigzag(in.i32());
            break;
        case V1::Byte:
            out.append(char(f.id << 3 | Wire::Varint));
            w.zigzag(in.u8());
            break;
        // Any nonzero byte is written as 1.
        case V1::Bool:
            out.append(char(f.id << 3 | Wire::Varint));
            w.varint(in.u8() != 0 ? 1 : 0);
            break;
        case V1::Text:
            out.append(char(f.id << 3 | Wire::Bytes));
            w.shortText(in.text());
            break;
        case V1::Color:
            out.append(char(f.id << 3 | Wire::Varint));
            color(w);
            break;
        // Each format 1 vertex is a point and a bulge, 24 bytes in all. Points are written in
        // full, and bulges sparsely as index and value. Only an exact +0.0 is dropped, because
        // signbit keeps -0.0. Three vertices with bulges 0, 0.5 and 0 give count 3, three points,
        // then 1, then index 1 with 0.5.
        case V1::Vertices: {
            const uint32_t n = in.count(24);
            QByteArray body;
            BinaryWriter b(body);
            b.varint(n);
            std::vector<std::pair<uint32_t, double>> bulges;
            for (uint32_t i = 0; i < n && in.ok(); ++i) {
                b.point(in.point());
                const double bulge = in.f64();
                if (bulge != 0 || std::signbit(bulge))
                    bulges.emplace_back(i, bulge);
            }
            b.varint(bulges.size());
            for (const auto &[i, bulge] : bulges) {
                b.varint(i);
                b.f64(bulge);
            }
            out.append(char(f.id << 3 | Wire::Bytes));
            w.shortBytes(body);
            break;
        }
        }
    }

    // Each extended property is appended to the figure payload as one XProperty member that wraps
    // its name, group code and value. The code decides the value's shape: 1000 is text, 1040 one
    // real, 1070 and 1071 an int, 1010 three reals.
    bool xproperties(QByteArray &out)
    {
        const uint32_t n = in.count(12);
        for (uint32_t i = 0; i < n && in.ok(); ++i) {
            QByteArray body;
            BinaryWriter w(body);
            w.shortText(in.text());
            const int32_t code = in.i32();
            w.zigzag(code);
            switch (code) {
            case 1000:
                w.shortText(in.text());
                break;
            case 1040:
                w.f64(in.f64());
                break;
            case 1070:
            case 1071:
                w.zigzag(in.i32());
                break;
            case 1010:
                for (int k = 0; k < 3; ++k)
                    w.f64(in.f64());
                break;
            // Any other code has no known size, so the reader is stopped and no more of the body
            // is read.
            default:
                in.fail();
                return false;
            }
            out.append(char(CommonField::XProperty << 3 | Wire::Bytes));
            BinaryWriter(out).shortBytes(body);
        }
        return in.ok();
    }

    // Smallest format 1 figure: kind and the common part with empty texts.
    static constexpr uint32_t MinFigureSize = 4 + 5 * 4 + 9 + 4 + 8 + 4 + 9 + 9 + 4 + 16 + 2 + 4;

    // Serves both the top-level list and each block. A figure becomes its kind as a varint, the
    // handle only when non-empty, the fifteen common members, its extended properties, and then
    // the kind's own members.
    bool figures(QByteArray &out)
    {
        const uint32_t n = in.count(MinFigureSize);
        QByteArray payload;
        for (uint32_t i = 0; i < n && in.ok(); ++i) {
            const int32_t kind = in.i32();
            const std::vector<V1Field> fields = kindFieldsV1(kind);
            if (fields.empty() || !in.ok())
                return false;
            payload.resize(0);
            BinaryWriter(payload).varint(uint64_t(kind));
            const QString handle = in.text();
            if (!handle.isEmpty())
                encodeFigureHandle(handle, payload);
            for (const V1Field &f : CommonV1)
                value(payload, f);
            if (!xproperties(payload))
                return false;
            for (const V1Field &f : fields)
                value(payload, f);
            putRecord(out, 7, payload);
        }
        return in.ok();
    }

    BinaryReader in;
};

} // namespace

// Returns false with fault set when the body cannot be migrated; out may then already hold some
// records.
bool DocumentFile::migrateVersion1(const char *data, qsizetype size, QByteArray &out,
                                   QString *fault)
{
    return Migration(data, size).run(out, fault);
}

} // namespace engine
