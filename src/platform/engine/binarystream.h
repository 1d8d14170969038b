// Little-endian binary writer and bounds-checked reader used by the drawing file format.
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <cstring>

namespace engine {

class BinaryWriter
{
public:
    explicit BinaryWriter(QByteArray &out) : m_out(out) {}
    void u8(uint8_t v) { m_out.append(char(v)); }
    void u32(uint32_t v) { raw(&v, 4); }
    void i32(int32_t v) { raw(&v, 4); }
    void u64(uint64_t v) { raw(&v, 8); }
    void f64(double v) { raw(&v, 8); }
    void point(const QPointF &p)
    {
        f64(p.x());
        f64(p.y());
    }
    // Length-prefixed UTF-8.
    void text(const QString &s)
    {
        const QByteArray utf8 = s.toUtf8();
        u32(uint32_t(utf8.size()));
        m_out.append(utf8);
    }
    void bytes(const QByteArray &b)
    {
        u32(uint32_t(b.size()));
        m_out.append(b);
    }
    // Seven bits a byte, low bits first.
    void varint(uint64_t v)
    {
        char buf[10];
        int n = 0;
        while (v >= 0x80) {
            buf[n++] = char(v | 0x80);
            v >>= 7;
        }
        buf[n++] = char(v);
        m_out.append(buf, n);
    }
    // Signed values zigzagged so that small negative numbers stay short.
    void zigzag(int64_t v) { varint((uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
    // Varint length, then UTF-8.
    void shortText(const QString &s)
    {
        if (s.isEmpty()) {
            m_out.append(char(0));
            return;
        }
        // Most texts (names, labels, handles) are ASCII: written as they are, without a
        // converted copy for each.
        const QChar *c = s.constData();
        const qsizetype n = s.size();
        qsizetype ascii = 0;
        while (ascii < n && c[ascii].unicode() < 0x80)
            ++ascii;
        if (ascii == n) {
            varint(uint64_t(n));
            const qsizetype at = m_out.size();
            m_out.resize(at + n);
            char *out = m_out.data() + at;
            for (qsizetype i = 0; i < n; ++i)
                out[i] = char(c[i].unicode());
            return;
        }
        const QByteArray utf8 = s.toUtf8();
        varint(uint64_t(utf8.size()));
        m_out.append(utf8);
    }
    void shortBytes(const QByteArray &b)
    {
        varint(uint64_t(b.size()));
        m_out.append(b);
    }
    QByteArray &buffer() { return m_out; }

private:
    void raw(const void *p, size_t n)
    {
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the format is little-endian");
        m_out.append(static_cast<const char *>(p), qsizetype(n));
    }
    QByteArray &m_out;
};

// Every read past the end sets the failed state and returns zero values; callers check
// ok() at section ends. Counts are checked against the bytes left before any allocation.
class BinaryReader
{
public:
    BinaryReader(const char *data, qsizetype size) : m_p(data), m_end(data + size) {}
    bool ok() const { return !m_failed; }
    void fail() { m_failed = true; }
    qsizetype remaining() const { return m_end - m_p; }
    uint8_t u8()
    {
        uint8_t v = 0;
        raw(&v, 1);
        return v;
    }
    uint32_t u32()
    {
        uint32_t v = 0;
        raw(&v, 4);
        return v;
    }
    int32_t i32()
    {
        int32_t v = 0;
        raw(&v, 4);
        return v;
    }
    uint64_t u64()
    {
        uint64_t v = 0;
        raw(&v, 8);
        return v;
    }
    double f64()
    {
        double v = 0;
        raw(&v, 8);
        return v;
    }
    QPointF point()
    {
        const double x = f64();
        return QPointF(x, f64());
    }
    QString text()
    {
        const uint32_t n = u32();
        if (m_failed || n > uint64_t(remaining())) {
            m_failed = true;
            return {};
        }
        QString s = QString::fromUtf8(m_p, qsizetype(n));
        m_p += n;
        return s;
    }
    QByteArray bytes()
    {
        const uint32_t n = u32();
        if (m_failed || n > uint64_t(remaining())) {
            m_failed = true;
            return {};
        }
        QByteArray b(m_p, qsizetype(n));
        m_p += n;
        return b;
    }
    uint64_t varint()
    {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_failed || m_p >= m_end) {
                m_failed = true;
                return 0;
            }
            const uint8_t b = uint8_t(*m_p++);
            v |= uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80))
                return v;
        }
        m_failed = true; // more than ten bytes
        return 0;
    }
    int64_t zigzag()
    {
        const uint64_t v = varint();
        return int64_t(v >> 1) ^ -int64_t(v & 1);
    }
    // A varint length that the bytes left can hold.
    qsizetype length()
    {
        const uint64_t n = varint();
        if (m_failed || n > uint64_t(remaining())) {
            m_failed = true;
            return 0;
        }
        return qsizetype(n);
    }
    QString shortText()
    {
        const qsizetype n = length();
        if (n == 0)
            return {};
        QString s = QString::fromUtf8(m_p, n);
        m_p += n;
        return s;
    }
    QByteArray shortBytes()
    {
        const qsizetype n = length();
        QByteArray b(m_p, n);
        m_p += n;
        return b;
    }
    void skip(qsizetype n)
    {
        if (m_failed || n < 0 || n > remaining()) {
            m_failed = true;
            return;
        }
        m_p += n;
    }
    const char *position() const { return m_p; }
    // A reader over the next `n` bytes, which this reader passes over.
    BinaryReader sub(qsizetype n)
    {
        if (m_failed || n > remaining()) {
            m_failed = true;
            return BinaryReader(m_p, 0, true);
        }
        BinaryReader r(m_p, n);
        m_p += n;
        return r;
    }

    // A count of elements each at least `minSize` bytes long; fails when the bytes left
    // cannot hold them.
    uint32_t count(uint32_t minSize)
    {
        const uint32_t n = u32();
        if (m_failed || uint64_t(n) * qMax<uint32_t>(minSize, 1) > uint64_t(remaining())) {
            m_failed = true;
            return 0;
        }
        return n;
    }

private:
    BinaryReader(const char *data, qsizetype size, bool failed)
        : m_p(data), m_end(data + size), m_failed(failed)
    {
    }
    void raw(void *v, size_t n)
    {
        if (m_failed || qsizetype(n) > remaining()) {
            m_failed = true;
            return;
        }
        std::memcpy(v, m_p, n);
        m_p += n;
    }
    const char *m_p;
    const char *m_end;
    bool m_failed = false;
};

class FigureColor;

// A figure colour in the file: mode, palette index and RGB; a bad mode or index fails the reader.
void writeColor(BinaryWriter &out, const FigureColor &c);
FigureColor readColor(BinaryReader &in);

} // namespace engine
