// GIF output: colour table from the picture's own colours (or Qt's reduction), LZW codes
// packed least significant bit first into sub-blocks.
#include "platform/engine/gifwriter.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <vector>

namespace engine {

namespace {

constexpr int MaxCodes = 4096; // 12-bit codes

void appendWord(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// Collects codes into bytes and the bytes into sub-blocks of at most 255.
class CodeWriter
{
public:
    explicit CodeWriter(QByteArray &out) : out_(out) {}

    void put(int code, int size)
    {
        bits_ |= quint32(code) << count_;
        count_ += size;
        while (count_ >= 8) {
            pushByte(char(bits_ & 0xff));
            bits_ >>= 8;
            count_ -= 8;
        }
    }

    void finish()
    {
        if (count_ > 0)
            pushByte(char(bits_ & 0xff));
        bits_ = 0;
        count_ = 0;
        flushBlock();
        out_.append('\0'); // block terminator
    }

private:
    void pushByte(char byte)
    {
        block_[blockSize_++] = byte;
        if (blockSize_ == 255)
            flushBlock();
    }
    void flushBlock()
    {
        if (blockSize_ == 0)
            return;
        out_.append(char(blockSize_));
        out_.append(block_, blockSize_);
        blockSize_ = 0;
    }

    QByteArray &out_;
    quint32 bits_ = 0;
    int count_ = 0;
    char block_[255] = {};
    int blockSize_ = 0;
};

// The string table as an open-addressed hash of (prefix code, next index) -> code; a prime
// size a little above 4096 keeps chains short and clearing cheap.
class StringTable
{
public:
    static constexpr int Size = 5003;

    StringTable() : keys_(Size, -1), codes_(Size, 0) {}

    void clear() { std::fill(keys_.begin(), keys_.end(), -1); }

    // The slot of `key`: holds it, or is empty where it belongs.
    int slot(int key) const
    {
        int i = int((quint32(key) * 2654435761u) % Size);
        while (keys_[i] != -1 && keys_[i] != key)
            i = (i + 1) % Size;
        return i;
    }
    bool has(int slotIndex) const { return keys_[slotIndex] != -1; }
    int code(int slotIndex) const { return codes_[slotIndex]; }
    void set(int slotIndex, int key, int code)
    {
        keys_[slotIndex] = key;
        codes_[slotIndex] = code;
    }

private:
    std::vector<int> keys_;
    std::vector<int> codes_;
};

void compress(const std::vector<uchar> &indexes, int minCodeSize, QByteArray &out)
{
    out.append(char(minCodeSize));
    CodeWriter writer(out);
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    int codeSize = minCodeSize + 1;
    int next = clearCode + 2;
    StringTable table;
    writer.put(clearCode, codeSize);
    int prefix = indexes.front();
    for (size_t i = 1; i < indexes.size(); ++i) {
        const int k = indexes[i];
        const int key = (prefix << 8) | k;
        const int s = table.slot(key);
        if (table.has(s)) {
            prefix = table.code(s);
            continue;
        }
        writer.put(prefix, codeSize);
        if (next < MaxCodes) {
            table.set(s, key, next++);
            // The reader widens its codes once its table, one entry behind ours, is full.
            if (next > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            // The table is full: start again rather than go on with stale strings.
            writer.put(clearCode, codeSize);
            table.clear();
            next = clearCode + 2;
            codeSize = minCodeSize + 1;
        }
        prefix = k;
    }
    writer.put(prefix, codeSize);
    writer.put(endCode, codeSize);
    writer.finish();
}

bool isTransparent(QRgb p)
{
    return qAlpha(p) < 128;
}

// Indexes of the picture's own colours, or false when there are more than `limit`.
bool exactColours(const QImage &argb, int limit, QList<QRgb> *table, std::vector<uchar> *indexes,
                  int *transparent)
{
    QHash<QRgb, int> seen;
    table->clear();
    *transparent = -1;
    size_t at = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb colour = isTransparent(line[x]) ? 0u : (line[x] | 0xff000000u);
            auto it = seen.constFind(colour);
            if (it == seen.constEnd()) {
                if (table->size() == limit)
                    return false;
                if (colour == 0u)
                    *transparent = int(table->size());
                it = seen.insert(colour, int(table->size()));
                table->append(colour);
            }
            (*indexes)[at++] = uchar(it.value());
        }
    }
    return true;
}

// Qt's reduction to at most 256 colours, nearest colour without diffusion.
void reducedColours(const QImage &argb, QList<QRgb> *table, std::vector<uchar> *indexes,
                    int *transparent)
{
    const QImage indexed =
        argb.convertToFormat(QImage::Format_RGB32)
            .convertToFormat(QImage::Format_Indexed8,
                             Qt::ThresholdDither | Qt::AvoidDither | Qt::ThresholdAlphaDither);
    *table = indexed.colorTable();
    *transparent = -1;
    bool anyTransparent = false;
    for (int y = 0; y < argb.height() && !anyTransparent; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        anyTransparent = std::any_of(line, line + argb.width(), isTransparent);
    }
    if (anyTransparent && table->size() < 256) {
        *transparent = int(table->size());
        table->append(0u);
    }
    size_t at = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const uchar *line = indexed.constScanLine(y);
        const auto *source = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            (*indexes)[at++] =
                *transparent >= 0 && isTransparent(source[x]) ? uchar(*transparent) : line[x];
    }
}

} // namespace

QByteArray EncodeGif(const QImage &image)
{
    if (image.isNull() || image.width() > MaxGifSide || image.height() > MaxGifSide)
        return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QList<QRgb> table;
    std::vector<uchar> indexes(size_t(argb.width()) * size_t(argb.height()));
    int transparent = -1;
    if (!exactColours(argb, 256, &table, &indexes, &transparent))
        reducedColours(argb, &table, &indexes, &transparent);

    // The table holds 2^bits entries; LZW codes start at least 2 bits wide.
    int bits = 1;
    while ((1 << bits) < table.size())
        ++bits;
    const int minCodeSize = std::max(2, bits);

    QByteArray out;
    out.reserve(int(std::min<size_t>(indexes.size() / 2 + 1024, 1u << 30)));
    out.append("GIF89a", 6);
    appendWord(out, argb.width());
    appendWord(out, argb.height());
    out.append(char(0x80 | ((bits - 1) << 4) | (bits - 1))); // global table, its size
    out.append('\0');                                        // background colour index
    out.append('\0');                                        // square pixels
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb c = i < table.size() ? table.at(i) : 0u;
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    if (transparent >= 0) {
        const char control[8] = {0x21, char(0xf9), 4, 1, 0, 0, char(transparent), 0};
        out.append(control, 8);
    }
    out.append(char(0x2c)); // image descriptor
    appendWord(out, 0);
    appendWord(out, 0);
    appendWord(out, argb.width());
    appendWord(out, argb.height());
    out.append('\0'); // no local table, not interlaced
    compress(indexes, minCodeSize, out);
    out.append(char(0x3b)); // trailer
    return out;
}

} // namespace engine
