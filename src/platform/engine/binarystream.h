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
