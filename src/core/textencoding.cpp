// Windows-1252 decoding and encoding with a lossless mapping of the undefined bytes.
#include "core/textencoding.h"

#include <array>

namespace {

// Code points of the bytes 0x80..0x9F; the undefined bytes keep their own number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only 0x80..0x9F differ from Latin-1; every other byte is its own code point, e.g. 0xE9 gives
// U+00E9.
char16_t CodePointOfByte(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

// -1 when the character has no byte.
int ByteOfCodePoint(char32_t cp)
{
    // Below 0x80 and 0xA0..0xFF map to themselves; anything else is searched in the table, e.g.
    // U+20AC at index 0 gives 0x80 and U+0081 gives 0x81, while U+0080 is not in the table and
    // gives -1.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == cp)
            return 0x80 + i;
    return -1;
}

} // namespace

QString DecodeWindows1252(const QByteArray &bytes)
{
    // Each byte gives exactly one UTF-16 unit, so the text is sized to the byte count and filled
    // in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(CodePointOfByte(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray EncodeWindows1252(const QString &text, bool *ok)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool allMapped = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A lone surrogate keeps its own value, which has no byte and becomes "?".
        char32_t cp = text[i].unicode();
        // A surrogate pair is one character and becomes one "?".
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const int byte = ByteOfCodePoint(cp);
        if (byte < 0) {
            allMapped = false;
            bytes.append('?');
        } else {
            bytes.append(static_cast<char>(byte));
        }
    }
    if (ok)
        *ok = allMapped;
    return bytes;
}

QString Chr(int code)
{
    // Values outside a byte have no character and give an empty text.
    if (code < 0 || code > 255)
        return QString();
    return QString(QChar(CodePointOfByte(static_cast<unsigned char>(code))));
}

int Asc(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // Only the first UTF-16 unit is read, so a character above U+FFFF gives its high surrogate,
    // which has no byte and reads as 0.
    const int byte = ByteOfCodePoint(text[0].unicode());
    return byte < 0 ? 0 : byte;
}
