// The one-page PDF writer: content stream, fonts (harfbuzz subsets over fontconfig's files),
// images, document information, deflate through libdeflate.
#include "platform/pdf/pdfwriter.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <harfbuzz/hb-ot.h>
#include <harfbuzz/hb-subset.h>
#include <harfbuzz/hb.h>
#include <libdeflate.h>
#include <map>
#include <zlib.h>

namespace pdf {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Characters 0x80-0x9F of Windows-1252 (0 where the code is unused).
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Only codes 0x80-0x9F go through the table, where an unused code gives 0. Every other code is
// returned as the Unicode value with the same number.
char32_t cp1252ToUnicode(int code)
{
    if (code >= 0x80 && code < 0xA0)
        return Cp1252High[code - 0x80];
    return char32_t(code);
}

// Printable ASCII and 0xA0-0xFF map to themselves. Anything else is looked up in the 0x80-0x9F
// table, and the zero check keeps an unused slot from matching. Controls, 0x7F and characters with
// no code all become '?', so drawn text never holds a code that the WinAnsi widths leave out.
int unicodeToCp1252(char32_t c)
{
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] && Cp1252High[i] == c)
            return 0x80 + i;
    return '?';
}

// The texts of the numbers 0 to 999 ("0", "7", "512") and of the thousandths 0 to 999 with
// their point, trailing zeros left out ("", ".5", ".05", ".123"), each in four bytes and its
// length: a page's numbers are written by two copies instead of digit by digit.
struct DigitText
{
    // Up to four characters, not zero-terminated; formatNumber always copies all four and then
    // advances by `size` only.
    char text[4];
    // How many of the four bytes of `text` belong to the number; 0 for the empty fraction of a
    // whole number.
    uint8_t size;
};
// Built at compile time. Leading zeros are left out by writing the hundreds only from 100 and the
// tens only from 10: 7 gives "7" with size 1, 512 gives "512" with size 3.
constexpr std::array<DigitText, 1000> WholeTexts = [] {
    std::array<DigitText, 1000> t{};
    for (int n = 0; n < 1000; ++n) {
        DigitText &d = t[size_t(n)];
        if (n >= 100)
            d.text[d.size++] = char('0' + n / 100);
        if (n >= 10)
            d.text[d.size++] = char('0' + n / 10 % 10);
        d.text[d.size++] = char('0' + n % 10);
    }
    return t;
}();
// Entry 0 is left zero-initialised with size 0, so a whole number gets no point. The hundredths
// digit is written only when n % 100 is not 0, and the thousandths only when n % 10 is not 0: 50
// gives ".05", 120 gives ".12", 123 gives ".123".
constexpr std::array<DigitText, 1000> FractionTexts = [] {
    std::array<DigitText, 1000> t{};
    for (int n = 1; n < 1000; ++n) {
        DigitText &d = t[size_t(n)];
        d.text[d.size++] = '.';
        d.text[d.size++] = char('0' + n / 100);
        if (n % 100) {
            d.text[d.size++] = char('0' + n / 10 % 10);
            if (n % 10)
                d.text[d.size++] = char('0' + n % 10);
        }
    }
    return t;
}();

// Writes the number at `p` with at most three decimals, trailing zeros left out, and returns
// the end. Numbers are most of a page's operators: they are made in place, not appended piece
// by piece. Up to four bytes past the end may be overwritten, within the number's room.
char *formatNumber(char *p, double value)
{
    // NaN and the infinities are written as 0, so a bad coordinate still gives a well-formed
    // operator.
    if (!std::isfinite(value))
        value = 0;
    // Rounded half away from zero, as llround does, without the library call: the truncation
    // is exact and so is the remainder below 2^53 (above it every double is whole).
    const double thousandths = std::clamp(value * 1000.0, -9e18, 9e18);
    // The cast truncates toward zero, and the sign of `rest` then picks the rounding direction.
    // For -1.2345, thousandths is -1234.5, scaled truncates to -1234, rest is -0.5, and scaled
    // becomes -1235. The clamp above keeps the cast within the range of long long.
    long long scaled = static_cast<long long>(thousandths);
    const double rest = thousandths - double(scaled);
    if (rest >= 0.5)
        ++scaled;
    else if (rest <= -0.5)
        --scaled;
    // A negative value is turned to its magnitude in unsigned arithmetic. A value that rounds to
    // zero, such as -0.0004, leaves scaled at 0, takes no minus sign and is written as "0".
    unsigned long long magnitude = static_cast<unsigned long long>(scaled);
    if (scaled < 0) {
        *p++ = '-';
        magnitude = 0 - magnitude;
    }
    // Continuing -1.2345: magnitude 1235 gives whole 1, written "1", and remainder 235, written
    // ".235"; the result is "-1.235".
    const unsigned long long whole = magnitude / 1000;
    // Whole parts below 1000 are copied from the table. The four-byte copy may leave bytes past
    // the digits, which the fraction copy or the caller's next byte then overwrites.
    if (whole < 1000) {
        const DigitText &d = WholeTexts[size_t(whole)];
        std::memcpy(p, d.text, sizeof d.text);
        p += d.size;
    } else {
        // The clamp keeps whole at most 9e15, sixteen digits, so the conversion always fits in the
        // 20 bytes given.
        p = std::to_chars(p, p + 20, whole).ptr;
    }
    // A fraction of 0 copies the empty entry and adds nothing, so 3.0 is written "3".
    const DigitText &f = FractionTexts[size_t(magnitude % 1000)];
    std::memcpy(p, f.text, sizeof f.text);
    return p + f.size;
}

// Room for one number: a sign, 19 digits, a point and three decimals.
constexpr int NumberRoom = 24;

// Formats into a stack buffer of NumberRoom bytes and appends only the written length, with no
// separator.
void appendNumber(QByteArray &out, double value)
{
    char buffer[NumberRoom];
    out.append(buffer, formatNumber(buffer, value) - buffer);
}

// The same number as a fresh byte array, for the dictionaries built in documentPieces.
QByteArray numberText(double value)
{
    QByteArray out;
    appendNumber(out, value);
    return out;
}

// A PDF text string: literal for ASCII, UTF-16BE with a byte order mark otherwise.
QByteArray textString(const QString &text)
{
    // Any code below 0x20 or from 0x7F up switches the whole string to the hex form.
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() >= 0x7F || c.unicode() < 0x20)
            ascii = false;
    if (ascii) {
        QByteArray out("(");
        for (QChar c : text) {
            const char ch = char(c.unicode());
            // Parentheses and the backslash are the bytes a literal string needs escaped; every
            // other printable ASCII byte goes in as it is.
            if (ch == '(' || ch == ')' || ch == '\\')
                out.append('\\');
            out.append(ch);
        }
        return out + ')';
    }
    QByteArray out("<FEFF");
    // OR-ing in 0x10000 and dropping the first hex digit pads each UTF-16 unit to four digits:
    // 0xE9 becomes "100e9", then "00E9", so "é" is written "<FEFF00E9>". Characters above 0xFFFF
    // come out as their surrogate pair.
    for (QChar c : text)
        out.append(QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper());
    return out + '>';
}

// Keeps only printable bytes that are not PDF delimiters or '#', so the result can follow a '/'
// with no escaping. If nothing is left, it falls back to "Font".
QByteArray pdfName(const QString &name)
{
    QByteArray out;
    for (char c : name.toLatin1()) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u > 32 && u < 127 && !strchr("()<>[]{}/%#", c))
            out.append(c);
    }
    return out.isEmpty() ? QByteArray("Font") : out;
}

} // namespace

// Builds the name that SplitPdfFontName reads back. For example, "Arial" with bold and italic
// gives "Arial [BoldItalic]", and a plain style gives just the trimmed face.
QString PdfFontName(const QString &face, bool bold, bool italic)
{
    QString name = face.trimmed();
    if (bold || italic) {
        name += QStringLiteral(" [");
        if (bold)
            name += QStringLiteral("Bold");
        if (italic)
            name += QStringLiteral("Italic");
        name += QLatin1Char(']');
    }
    return name;
}

// Reverses PdfFontName: "DejaVu Sans [Bold]" gives face "DejaVu Sans" with bold set. The bracket
// must follow some text (open > 0), so "[Bold]" on its own stays the whole face. The style words
// are matched without regard to case, and a null out-pointer is skipped.
void SplitPdfFontName(const QString &name, QString *face, bool *bold, bool *italic)
{
    QString text = name.trimmed();
    bool b = false, i = false;
    const int open = int(text.lastIndexOf(QLatin1Char('[')));
    if (open > 0 && text.endsWith(QLatin1Char(']'))) {
        const QString style = text.mid(open + 1, text.size() - open - 2);
        b = style.contains(QStringLiteral("Bold"), Qt::CaseInsensitive);
        i = style.contains(QStringLiteral("Italic"), Qt::CaseInsensitive);
        text = text.left(open).trimmed();
    }
    if (face)
        *face = text;
    if (bold)
        *bold = b;
    if (italic)
        *italic = i;
}

// Asks fontconfig for the scalable font that best matches the family, weight and slant, and
// returns its file path. It sets *faceIndex to the face's number within that file.
QString FindFontFile(const QString &face, bool bold, bool italic, int *faceIndex)
{
    FcPattern *pattern = FcPatternCreate();
    const QByteArray family = face.trimmed().toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // The configuration and default substitutions must run before FcFontMatch, or the pattern
    // lacks the defaults that matching relies on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    QString file;
    // With no match the path is empty and *faceIndex is left as it was; AddTrueTypeFont treats an
    // empty path as failure.
    if (match) {
        FcChar8 *path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = QString::fromUtf8(reinterpret_cast<const char *>(path));
        int index = 0;
        // A collection file holds several faces; this index is what AddTrueTypeFont passes to
        // hb_face_create.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (faceIndex)
            *faceIndex = index;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

// ------------------------------------------------------------------------------------------
struct PdfWriter::Font
{
    // The name as passed to AddTrueTypeFont, with its bracketed style suffix.
    QString pdfName;
    // When true, text is written as two-byte glyph numbers and a subset is embedded. When false,
    // text is written as one-byte WinAnsi codes and no font file is written.
    bool embed = false;
    bool bold = false, italic = false;
    // The blob, face and font are owned here and released in the destructor.
    hb_blob_t *blob = nullptr;
    hb_face_t *face = nullptr;
    hb_font_t *font = nullptr;
    // Design units per em; AddTrueTypeFont replaces it with the face's value, kept at least 1
    // because widths and metrics divide by it.
    unsigned upem = 1000;
    // Passed through pdfName so it can stand after '/' as the BaseFont.
    QByteArray postScriptName;
    // Set when the face has a CFF table. It selects CIDFontType0 and FontFile3 instead of
    // CIDFontType2 and FontFile2, and it forces embedding.
    bool cff = false;
    // Caches lookups, failures included: a character the font lacks is stored as glyph 0.
    QHash<char32_t, unsigned> glyphOf;
    // Being ordered, it yields glyphs in ascending order, which fixes the order of the /W array,
    // the ToUnicode entries and the input to the subset tag.
    std::map<unsigned, char32_t> used; // glyph -> first character drawn with it
    QHash<unsigned, int> advance;      // glyph -> advance in 1/1000 em

    // Released in the reverse of creation order: font, then face, then blob.
    ~Font()
    {
        if (font)
            hb_font_destroy(font);
        if (face)
            hb_face_destroy(face);
        if (blob)
            hb_blob_destroy(blob);
    }
    // Looks up the nominal glyph through harfbuzz with no shaping, so each character maps to
    // exactly one glyph; a missing one gives 0.
    unsigned glyph(char32_t c)
    {
        auto it = glyphOf.constFind(c);
        if (it != glyphOf.cend())
            return it.value();
        hb_codepoint_t g = 0;
        if (!hb_font_get_nominal_glyph(font, c, &g))
            g = 0;
        glyphOf.insert(c, g);
        return g;
    }
    // Converts the advance from font units to thousandths of an em, rounded: with upem 2048, an
    // advance of 1229 gives lround(600.1) = 600.
    int width(unsigned g)
    {
        auto it = advance.constFind(g);
        if (it != advance.cend())
            return it.value();
        const int w = int(std::lround(hb_font_get_glyph_h_advance(font, g) * 1000.0 / upem));
        advance.insert(g, w);
        return w;
    }
};

struct PdfWriter::Image
{
    // Size in pixels, copied from the source QImage.
    int width = 0, height = 0;
    // `rgb` holds rows of three bytes per pixel with no row padding. `alpha` holds one byte per
    // pixel and stays empty when the source has no alpha channel, which means no soft mask is
    // written.
    QByteArray rgb, alpha;
};

namespace {
// A compressed page's operators are deflated in pieces of about this size as they come, each
// its own content stream of the page (the page's streams are read as one), so the whole page
// is never held uncompressed.
constexpr qsizetype ContentPiece = 1 << 20;
// libdeflate's level for the fast compression.
constexpr int FastLevel = 1;
} // namespace

// Reserves a full piece plus 64 KiB, so the operator that crosses ContentPiece fits before op()
// compresses the piece and resets the size.
PdfWriter::PdfWriter()
{
    m_content.reserve(ContentPiece + (64 << 10));
}

// The compressor is made only on first use, so it may be null here.
PdfWriter::~PdfWriter()
{
    if (m_compressor)
        libdeflate_free_compressor(m_compressor);
}

// Created lazily on the first fast compression and then reused by compress() and by the stream
// writer in documentPieces.
libdeflate_compressor *PdfWriter::fastCompressor() const
{
    if (!m_compressor)
        m_compressor = libdeflate_alloc_compressor(FastLevel);
    return m_compressor;
}

// Each side is kept at least one point, so the MediaBox never has a zero or negative extent.
void PdfWriter::SetPageDimensions(double width, double height)
{
    m_pageWidth = std::max(1.0, width);
    m_pageHeight = std::max(1.0, height);
}

// ----------------------------------------------------------------------- operators
void PdfWriter::num(double value)
{
    // One extra byte for the space that separates this number from the next operand.
    char buffer[NumberRoom + 1];
    char *p = formatNumber(buffer, value);
    *p++ = ' ';
    m_content.append(buffer, p - buffer);
}

// Each operator ends in a newline. A piece is cut only here, after a whole operator, so no
// operator is ever split between two content streams.
void PdfWriter::op(const char *text)
{
    m_content.append(text);
    m_content.append('\n');
    // Between operators: a place where the page's streams may be divided.
    if (m_content.size() >= ContentPiece && m_compression != Compression::None) {
        // Packed pieces are emitted in documentPieces as content streams 4, then new object
        // numbers, followed by whatever remains in m_content. With Compression::None nothing is
        // ever cut off here.
        m_packedContent.push_back(compress(m_content));
        m_content.resize(0); // the capacity stays for the next piece
    }
}

// Two numbers, each followed by a space, written from a single buffer in one append.
void PdfWriter::point(double x, double y)
{
    char buffer[2 * NumberRoom + 2];
    char *p = formatNumber(buffer, x);
    *p++ = ' ';
    p = formatNumber(p, y);
    *p++ = ' ';
    m_content.append(buffer, p - buffer);
}

// Only the wanted state is recorded; flushStrokeState writes it when something is actually
// stroked.
void PdfWriter::SetLineWidth(double points)
{
    m_want.lineWidth = std::max(0.0, points);
}

void PdfWriter::SetLineColor(double red, double green, double blue)
{
    m_want.lineR = red;
    m_want.lineG = green;
    m_want.lineB = blue;
}

void PdfWriter::SetFillColor(double red, double green, double blue)
{
    m_want.fillR = red;
    m_want.fillG = green;
    m_want.fillB = blue;
}

// Parses numbers separated by spaces: "3 2" gives {3, 2}. A part that is not a number, or is
// negative, clears the whole pattern, so the line becomes solid.
void PdfWriter::SetLineDash(const QString &pattern)
{
    std::vector<double> values;
    for (const QString &part : pattern.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double v = part.toDouble(&ok);
        if (!ok || v < 0) {
            values.clear();
            break;
        }
        values.push_back(v);
    }
    SetLineDash(values);
}

// A pattern whose sum is not positive, such as "0 0", is replaced by the empty pattern, which
// means a solid line.
void PdfWriter::SetLineDash(const std::vector<double> &pattern)
{
    double total = 0;
    for (double v : pattern)
        total += v;
    m_want.dash = total > 0 ? pattern : std::vector<double>{};
}

void PdfWriter::SetSolidLine()
{
    m_want.dash.clear();
}

// Only cap 1 is kept; every other value becomes cap 0.
void PdfWriter::SetLineCap(int cap)
{
    m_want.cap = cap == 1 ? 1 : 0;
}

// Writes only the stroke settings where the wanted state differs from what the content stream
// already has, then records them in m_have. Repeated lines of the same style therefore cost no
// extra operators.
void PdfWriter::flushStrokeState()
{
    // m_widthSet makes the first stroke write its width even if the wanted value equals the
    // initial m_have.
    if (!m_widthSet || m_want.lineWidth != m_have.lineWidth) {
        num(m_want.lineWidth);
        op("w");
        m_have.lineWidth = m_want.lineWidth;
        m_widthSet = true;
    }
    if (m_want.cap != m_have.cap) {
        num(m_want.cap);
        op("J");
        m_have.cap = m_want.cap;
    }
    // A pattern {3, 2} is written as "[3 2 ] 0 d", and the empty pattern as "[] 0 d", which
    // restores a solid line.
    if (m_want.dash != m_have.dash) {
        m_content.append('[');
        for (double v : m_want.dash)
            num(v);
        op("] 0 d");
        m_have.dash = m_want.dash;
    }
    // The set flag forces the first RG, as with the width.
    if (!m_strokeColorSet || m_want.lineR != m_have.lineR || m_want.lineG != m_have.lineG ||
        m_want.lineB != m_have.lineB) {
        num(m_want.lineR);
        num(m_want.lineG);
        num(m_want.lineB);
        op("RG");
        m_have.lineR = m_want.lineR;
        m_have.lineG = m_want.lineG;
        m_have.lineB = m_want.lineB;
        m_strokeColorSet = true;
    }
}

// The fill colour counterpart of flushStrokeState; DrawRotatedText also uses it to set the text
// colour.
void PdfWriter::flushFillState()
{
    if (!m_fillColorSet || m_want.fillR != m_have.fillR || m_want.fillG != m_have.fillG ||
        m_want.fillB != m_have.fillB) {
        num(m_want.fillR);
        num(m_want.fillG);
        num(m_want.fillB);
        op("rg");
        m_have.fillR = m_want.fillR;
        m_have.fillG = m_want.fillG;
        m_have.fillB = m_want.fillB;
        m_fillColorSet = true;
    }
}

// Fill uses f and fills only. FillAndOutline uses B and needs both states flushed. Any other
// option strokes only.
void PdfWriter::paint(int option)
{
    if (option == ShapeOption::Fill) {
        flushFillState();
        op("f");
    } else if (option == ShapeOption::FillAndOutline) {
        flushFillState();
        flushStrokeState();
        op("B");
    } else {
        flushStrokeState();
        op("S");
    }
}

// The whole operator is built in one buffer: (10, 20) to (30, 40) gives "10 20 m 30 40 l S".
void PdfWriter::DrawLine(double x1, double y1, double x2, double y2)
{
    flushStrokeState();
    char buffer[4 * NumberRoom + 16];
    char *p = formatNumber(buffer, x1);
    *p++ = ' ';
    p = formatNumber(p, y1);
    p = std::copy_n(" m ", 3, p);
    p = formatNumber(p, x2);
    *p++ = ' ';
    p = formatNumber(p, y2);
    // op() appends its argument as a C string, so the zero copied here ends the text.
    p = std::copy_n(" l S", 5, p); // with its terminating zero
    op(buffer);
}

namespace {
// The cosines and sines of the ends of `pieces` pieces of `step` from `a0`.
struct PieceTrig
{
    // Cosine and sine of a piece's start (c0, s0) and end (c1, s1).
    double c0, s0, c1, s1;
};
// Each end angle is the start angle plus `step`, and the next start is that same value.
// Consecutive pieces therefore share exact end points and the curves meet without gaps.
void pieceTrig(double a0, double step, int pieces, PieceTrig *out)
{
    double a = a0;
    for (int i = 0; i < pieces; ++i) {
        const double b = a + step;
        out[i] = {std::cos(a), std::sin(a), std::cos(b), std::sin(b)};
        a = b;
    }
}
} // namespace

// Approximates a counterclockwise arc from a0 to a1 in radians with cubic Bézier curves, at most a
// quarter turn each. It appends only path operators; the caller closes or paints the path.
void PdfWriter::arcSegments(double cx, double cy, double r, double a0, double a1, bool moveFirst,
                            bool closePath)
{
    // The epsilon keeps a span of exactly whole quarter turns from gaining a piece through
    // rounding. For example, 90° gives ceil(1 - 1e-9) = 1 piece, and 100° gives 2 pieces of 50°.
    const int pieces = std::max(1, int(std::ceil(std::abs(a1 - a0) / (Pi / 2) - 1e-9)));
    const double step = (a1 - a0) / pieces;
    // The control-point distance as a fraction of the radius: about 0.5523 for a quarter-turn
    // piece.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    // Every circle is the same four quarters from 0: their ends are worked out once, the same
    // values the pieces of any other arc get.
    static const std::array<PieceTrig, 4> circle = [] {
        std::array<PieceTrig, 4> t;
        pieceTrig(0, 2 * Pi / 4, 4, t.data());
        return t;
    }();
    PieceTrig few[4];
    std::vector<PieceTrig> many;
    const PieceTrig *trig = circle.data();
    // Any other arc computes its own ends: up to four pieces in the stack array, more in the
    // vector.
    if (a0 != 0 || a1 != 2 * Pi || pieces != 4) {
        PieceTrig *own = few;
        if (pieces > 4) {
            many.resize(size_t(pieces));
            own = many.data();
        }
        pieceTrig(a0, step, pieces, own);
        trig = own;
    }
    // A circle or a short arc goes into the operators in one piece: each append has its cost.
    char buffer[(2 + 6 * 4) * (NumberRoom + 1) + 16];
    // Sized for the move's two numbers and four pieces of six numbers, each with its space, plus
    // 16 bytes for " m ", four "c " and "h ".
    char *p = buffer;
    if (moveFirst) {
        p = formatNumber(p, cx + r * trig[0].c0);
        *p++ = ' ';
        p = formatNumber(p, cy + r * trig[0].s0);
        p = std::copy_n(" m ", 3, p);
    }
    for (int i = 0; i < pieces; ++i) {
        // Every fourth piece the buffer is handed to m_content, which keeps longer arcs within the
        // buffer's size.
        if (i > 0 && i % 4 == 0) {
            m_content.append(buffer, p - buffer);
            p = buffer;
        }
        const auto [c0, s0, c1, s1] = trig[i];
        // The first control point lies along the tangent at the start and the second along the
        // tangent at the end, each k·r away, with the end point last.
        const double values[6] = {cx + r * (c0 - k * s0),
                                  cy + r * (s0 + k * c0),
                                  cx + r * (c1 + k * s1),
                                  cy + r * (s1 - k * c1),
                                  cx + r * c1,
                                  cy + r * s1};
        for (double v : values) {
            p = formatNumber(p, v);
            *p++ = ' ';
        }
        *p++ = 'c';
        *p++ = ' ';
    }
    // Only DrawCircle asks for the closing h; DrawArc leaves the path open for S.
    if (closePath)
        p = std::copy_n("h ", 2, p);
    m_content.append(buffer, p - buffer);
}

// A negative radius is drawn as its absolute value. The closed four-piece circle is then painted
// by the option.
void PdfWriter::DrawCircle(double x, double y, double radius, int option)
{
    arcSegments(x, y, std::abs(radius), 0, 2 * Pi, true, true);
    paint(option);
}

// Angles are in degrees, running counterclockwise from start to end. The arc is only stroked,
// never filled.
void PdfWriter::DrawArc(double x, double y, double radius, double startAngle, double endAngle)
{
    // Only the first error is kept. SaveToFile then refuses to write and reports it.
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("An arc has an angle that is not a number.");
        return;
    }
    // Whole turns taken off first (exact, and a no-op within one turn): a huge angle would
    // never be brought within a turn of the other by adding turns.
    double a0 = std::fmod(startAngle, 360.0) * Pi / 180, a1 = std::fmod(endAngle, 360.0) * Pi / 180;
    // Brings the end after the start. With start 350 and end 10, a1 becomes 10° + 360°, a span of
    // 20°. Equal angles give a full turn.
    while (a1 <= a0 + 1e-12)
        a1 += 2 * Pi;
    // A span over one turn is brought back. With start -90 and end 350, the first span is 440°,
    // which becomes 80°.
    while (a1 - a0 > 2 * Pi + 1e-12)
        a1 -= 2 * Pi;
    flushStrokeState();
    arcSegments(x, y, std::abs(radius), a0, a1, true);
    // op() ends the stroke and may cut a content piece there.
    op("S");
}

// Adds a closed four-corner path. The width side runs along the angle, and the height side is that
// direction turned a quarter counterclockwise. At 90°, the corners are (x, y), (x, y + w), (x − h,
// y + w) and (x − h, y).
void PdfWriter::rotatedCorners(double x, double y, double width, double height, double angle)
{
    const double a = angle * Pi / 180, c = std::cos(a), s = std::sin(a);
    point(x, y);
    m_content.append("m ");
    point(x + width * c, y + width * s);
    m_content.append("l ");
    point(x + width * c - height * s, y + width * s + height * c);
    m_content.append("l ");
    point(x - height * s, y + height * c);
    m_content.append("l h ");
}

void PdfWriter::DrawRotatedBox(double x, double y, double width, double height, double angle,
                               int option)
{
    rotatedCorners(x, y, width, height, angle);
    paint(option);
}

// The path's own fill rule is not applied here: paint() always uses f or B.
void PdfWriter::DrawPath(const QPainterPath &path, int option)
{
    pathElements(path);
    paint(option);
}

// All segments go into one path with a single S and one stroke-state flush.
void PdfWriter::DrawLines(const std::vector<QLineF> &lines)
{
    if (lines.empty())
        return;
    flushStrokeState();
    for (const QLineF &l : lines) {
        point(l.x1(), l.y1());
        m_content.append("m ");
        point(l.x2(), l.y2());
        m_content.append("l ");
    }
    op("S");
}

// Records the tracked state because the matching Q in EndClip undoes whatever the clip's content
// changes. The n ends the clip path without painting it.
void PdfWriter::BeginClip(const QPainterPath &path)
{
    // Together with the flags, this is what EndClip restores after Q.
    m_clips.push_back({m_have, m_strokeColorSet, m_fillColorSet, m_widthSet});
    m_content.append("q ");
    pathElements(path);
    op(path.fillRule() == Qt::OddEvenFill ? "W* n" : "W n");
}

// An EndClip without a BeginClip writes nothing. Without restoring the tracked state, the writer
// would believe colours or widths were set that Q has undone, and it would skip operators it
// needs.
void PdfWriter::EndClip()
{
    if (m_clips.empty())
        return;
    op("Q");
    // The graphics state is back to what it was at BeginClip.
    const Saved &saved = m_clips.back();
    m_have = saved.have;
    m_strokeColorSet = saved.strokeColorSet;
    m_fillColorSet = saved.fillColorSet;
    m_widthSet = saved.widthSet;
    m_clips.pop_back();
}

// Qt stores a curve as a CurveTo element (the first control point) followed by two data elements
// (the second control point and the end). These are written together as one c, and the loop skips
// over the two data elements.
void PdfWriter::pathElements(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            point(e.x, e.y);
            m_content.append("m ");
        } else if (e.isLineTo()) {
            point(e.x, e.y);
            m_content.append("l ");
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            point(e.x, e.y);
            point(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
            point(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
            m_content.append("c ");
            i += 2;
        }
    }
}

// ----------------------------------------------------------------------- text
int PdfWriter::AddTrueTypeFont(const QString &pdfFontName, bool embed)
{
    // Returns the font's number, counted from 1, or 0 when fontconfig finds no file or harfbuzz
    // cannot read it. The number is what SelectFont takes and what the /F resource names use.
    QString face;
    bool bold = false, italic = false;
    SplitPdfFontName(pdfFontName, &face, &bold, &italic);
    int index = 0;
    const QString file = FindFontFile(face, bold, italic, &index);
    if (file.isEmpty())
        return 0;
    auto font = std::make_unique<Font>();
    font->pdfName = pdfFontName;
    font->embed = embed;
    font->bold = bold;
    font->italic = italic;
    font->blob = hb_blob_create_from_file_or_fail(QFile::encodeName(file).constData());
    if (!font->blob)
        return 0;
    font->face = hb_face_create(font->blob, unsigned(index));
    // At least 1, because widths, metrics and the scale in documentPieces all divide by it.
    font->upem = std::max(1u, hb_face_get_upem(font->face));
    font->font = hb_font_create(font->face);
    // The scale is set to upem, so harfbuzz returns advances and metrics in font units, which
    // width() and documentPieces convert to thousandths of an em.
    hb_font_set_scale(font->font, int(font->upem), int(font->upem));
    char name[128];
    unsigned size = sizeof name;
    // `size` goes in as the buffer's room and the call writes the name into `name`. If no
    // PostScript name is found, the face name is used instead.
    if (hb_ot_name_get_utf8(font->face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size,
                            name) > 0)
        font->postScriptName = pdfName(QString::fromUtf8(name));
    else
        font->postScriptName = pdfName(face);
    // The CFF table is only checked for presence; its length decides `cff`.
    hb_blob_t *cff = hb_face_reference_table(font->face, HB_TAG('C', 'F', 'F', ' '));
    font->cff = hb_blob_get_length(cff) > 0;
    hb_blob_destroy(cff);
    // A CFF outline font cannot be named as TrueType: it is always embedded.
    if (font->cff)
        font->embed = true;
    m_fonts.push_back(std::move(font));
    // The number is the position in m_fonts plus one.
    return int(m_fonts.size());
}

// An unknown number selects 0, after which TextWidth returns 0 and DrawRotatedText draws nothing.
void PdfWriter::SelectFont(int fontId)
{
    m_font = fontId >= 1 && fontId <= int(m_fonts.size()) ? fontId : 0;
}

void PdfWriter::SetTextSize(double points)
{
    m_textSize = points;
}

void PdfWriter::SetTextColor(double red, double green, double blue)
{
    m_textR = red;
    m_textG = green;
    m_textB = blue;
}

// In DrawRotatedText, 1 shifts the text back by half its width and 2 by its whole width; any other
// value leaves the start point where it is.
void PdfWriter::SetTextAlign(int alignment)
{
    m_align = alignment;
}

// Sums thousandths of an em and scales by the text size: two glyphs of 600 at 10 points give 1200
// × 10 / 1000 = 12 points. Without embedding, each character goes through the WinAnsi code and
// back, so an unmappable character is measured as the '?' that is drawn.
double PdfWriter::TextWidth(const QString &text) const
{
    if (!m_font)
        return 0;
    Font &font = *m_fonts[size_t(m_font - 1)];
    double units = 0;
    for (char32_t c : text.toUcs4()) {
        if (font.embed)
            units += font.width(font.glyph(c));
        else
            units += font.width(font.glyph(cp1252ToUnicode(unicodeToCp1252(c))));
    }
    return units * m_textSize / 1000.0;
}

void PdfWriter::DrawRotatedText(double x, double y, double angle, const QString &text,
                                double widthFactor)
{
    // Without a selected font or with empty text, no operators are written at all.
    if (!m_font || text.isEmpty())
        return;
    Font &font = *m_fonts[size_t(m_font - 1)];
    const double a = angle * Pi / 180, c = std::cos(a), s = std::sin(a);
    // The shift runs back along the rotated baseline, and it includes widthFactor because the text
    // matrix stretches the glyphs by it.
    if (m_align == 1 || m_align == 2) {
        const double shift = TextWidth(text) * widthFactor * (m_align == 1 ? 0.5 : 1.0);
        x -= shift * c;
        y -= shift * s;
    }
    // Text takes the fill colour: set it as text colour and let the next fill set its own.
    const double keepR = m_want.fillR, keepG = m_want.fillG, keepB = m_want.fillB;
    // flushFillState now records the text colour in m_have. Restoring the wanted fill colour
    // afterwards makes the next fill see a difference and write its own rg.
    SetFillColor(m_textR, m_textG, m_textB);
    flushFillState();
    SetFillColor(keepR, keepG, keepB);
    m_content.append("BT /F");
    // /F followed by the font's number, the same name documentPieces gives the font in the page
    // resources.
    m_content.append(QByteArray::number(m_font));
    m_content.append(' ');
    num(m_textSize);
    m_content.append("Tf ");
    // The text matrix scales the baseline direction by widthFactor and rotates both axes by the
    // angle, with the origin at the start point.
    num(widthFactor * c);
    num(widthFactor * s);
    num(-s);
    num(c);
    point(x, y);
    m_content.append("Tm <");
    static const char hex[] = "0123456789ABCDEF";
    // An embedded font gets four hex digits per glyph, its number under Identity-H. Otherwise each
    // character becomes two hex digits of its WinAnsi code.
    for (char32_t ch : text.toUcs4()) {
        if (font.embed) {
            const unsigned g = font.glyph(ch);
            // emplace keeps the first character drawn with a glyph; the ToUnicode map later maps
            // the glyph back to it.
            font.used.emplace(g, ch);
            // Caches the advance that the /W array needs when the document is written.
            font.width(g);
            for (int shift = 12; shift >= 0; shift -= 4)
                m_content.append(hex[(g >> shift) & 15]);
        } else {
            const int code = unicodeToCp1252(ch);
            m_content.append(hex[code >> 4]);
            m_content.append(hex[code & 15]);
        }
    }
    op("> Tj ET");
}

// ----------------------------------------------------------------------- images
int PdfWriter::AddImage(const QImage &source)
{
    // Returns the image's number, counted from 1, or 0 for a null image.
    if (source.isNull())
        return 0;
    auto image = std::make_unique<Image>();
    image->width = source.width();
    image->height = source.height();
    // Rows are copied one at a time because QImage scan lines can be padded; the stream needs
    // tightly packed RGB.
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    image->rgb.reserve(image->width * image->height * 3);
    for (int y = 0; y < rgb.height(); ++y)
        image->rgb.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    // Only a source with an alpha channel gets mask bytes; an empty `alpha` means no soft mask.
    if (source.hasAlphaChannel()) {
        const QImage alpha = source.convertToFormat(QImage::Format_Alpha8);
        for (int y = 0; y < alpha.height(); ++y)
            image->alpha.append(reinterpret_cast<const char *>(alpha.constScanLine(y)),
                                alpha.width());
    }
    m_images.push_back(std::move(image));
    return int(m_images.size());
}

// A file QImage cannot load gives a null image, so this returns 0.
int PdfWriter::AddImageFromFile(const QString &path)
{
    QImage image(path);
    return AddImage(image);
}

void PdfWriter::SelectImage(int imageId)
{
    m_image = imageId >= 1 && imageId <= int(m_images.size()) ? imageId : 0;
}

// The image's unit square is scaled to width by height, rotated about (x, y) by cm, and drawn. q
// and Q keep that matrix from affecting later operators.
void PdfWriter::DrawRotatedImage(double x, double y, double width, double height, double angle)
{
    if (!m_image)
        return;
    const double a = angle * Pi / 180, c = std::cos(a), s = std::sin(a);
    m_content.append("q ");
    num(width * c);
    num(width * s);
    num(-height * s);
    num(height * c);
    point(x, y);
    m_content.append("cm /Im");
    m_content.append(QByteArray::number(m_image));
    op(" Do Q");
}

// ----------------------------------------------------------------------- document
void PdfWriter::SetInformation(int field, const QString &text)
{
    // Fields 1 to 6 are written in documentPieces as Author, Title, Subject, Keywords, Creator and
    // Producer; any other field number is ignored.
    if (field >= 1 && field <= 6)
        m_info[field] = text;
}

QString PdfWriter::information(int field) const
{
    return field >= 1 && field <= 6 ? m_info[field] : QString();
}

// Both deflating modes produce zlib-wrapped data, which /FlateDecode reads. Zlib uses zlib's
// default level, and Fast uses libdeflate at FastLevel. Empty data, or Compression::None, returns
// the data unchanged.
QByteArray PdfWriter::compress(const QByteArray &data) const
{
    if (m_compression == Compression::None || data.isEmpty())
        return data;
    if (m_compression == Compression::Zlib) {
        uLongf size = compressBound(uLong(data.size()));
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        ::compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                    reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()),
                    Z_DEFAULT_COMPRESSION);
        out.resize(qsizetype(size));
        return out;
    }
    libdeflate_compressor *compressor = fastCompressor();
    const size_t bound = libdeflate_zlib_compress_bound(compressor, size_t(data.size()));
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    const size_t size = libdeflate_zlib_compress(compressor, data.constData(), size_t(data.size()),
                                                 out.data(), bound);
    out.resize(qsizetype(size));
    return out;
}

// A single piece is returned as it is; several pieces are joined into one buffer reserved to their
// total size.
QByteArray PdfWriter::document()
{
    std::vector<QByteArray> pieces = documentPieces();
    if (pieces.size() == 1)
        return pieces.front();
    qsizetype size = 0;
    for (const QByteArray &piece : pieces)
        size += piece.size();
    QByteArray all;
    all.reserve(size);
    for (const QByteArray &piece : pieces)
        all.append(piece);
    return all;
}

// Builds the file as a list of byte arrays whose concatenation is the PDF. The already deflated
// content pieces are inserted whole rather than copied into `out`. Objects 1 to 5 have fixed
// numbers. Fonts, images and extra content streams take numbers from 6 in the order they are
// written. The cross-reference table is built from offsets recorded as each object begins.
std::vector<QByteArray> PdfWriter::documentPieces()
{
    while (!m_clips.empty()) // a clip left open would unbalance the page's state
        EndClip();
    std::vector<QByteArray> pieces;
    qsizetype handedOn = 0; // bytes in `pieces`
    QByteArray out;
    out.reserve(m_content.size() / 2 + (1 << 16));
    // A deflated piece of the operators goes into the file as it is, after what `out` holds.
    auto handOn = [&](const QByteArray &piece) {
        // The pending `out` and the packed piece go into `pieces`, and handedOn grows by both
        // sizes, so later offsets still count from the file's start.
        handedOn += out.size() + piece.size();
        pieces.push_back(std::move(out));
        pieces.push_back(piece);
        out = QByteArray();
    };
    // Indexed by object number; entry 0 stays unused for the free head of the xref.
    std::vector<qsizetype> offsets(1, 0);
    auto begin = [&](int number) {
        if (int(offsets.size()) <= number)
            offsets.resize(size_t(number) + 1, 0);
        // An object's file offset is everything handed on plus what `out` holds so far.
        offsets[size_t(number)] = handedOn + out.size();
        out.append(QByteArray::number(number) + " 0 obj\n");
    };
    auto end = [&] { out.append("endobj\n"); };
    const bool deflate = m_compression != Compression::None;
    auto stream = [&](int number, const QByteArray &dictionary, const QByteArray &data) {
        begin(number);
        // Zlib, None and empty data are compressed first, so the length is known before the
        // dictionary is written.
        if (m_compression != Compression::Fast || data.isEmpty()) {
            const QByteArray packed = compress(data);
            out.append("<<" + dictionary + " /Length " + QByteArray::number(packed.size()));
            if (deflate)
                out.append(" /Filter /FlateDecode");
            out.append(">>\nstream\n");
            out.append(packed);
        } else {
            // Deflated straight into the file: the length is written padded and filled in after.
            out.append("<<" + dictionary + " /Length ");
            // Ten spaces are reserved for the length and overwritten afterwards, left-justified: a
            // size of 4821 becomes "4821" followed by six spaces, still before /Filter.
            const qsizetype lengthAt = out.size();
            out.append("          /Filter /FlateDecode>>\nstream\n");
            const qsizetype dataAt = out.size();
            libdeflate_compressor *compressor = fastCompressor();
            const size_t bound = libdeflate_zlib_compress_bound(compressor, size_t(data.size()));
            // The buffer grows to libdeflate's bound and then shrinks to the real compressed size.
            out.resize(dataAt + qsizetype(bound));
            const size_t size = libdeflate_zlib_compress(
                compressor, data.constData(), size_t(data.size()), out.data() + dataAt, bound);
            out.resize(dataAt + qsizetype(size));
            const QByteArray length = QByteArray::number(qulonglong(size)).leftJustified(10, ' ');
            std::copy(length.begin(), length.end(), out.begin() + lengthAt);
        }
        out.append("\nendstream\n");
        end();
    };
    auto ref = [](int n) -> QByteArray { return QByteArray::number(n) + " 0 R"; };

    out.append("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    // Object numbers 1 to 5 are fixed because the page, the trailer and the content references
    // name them directly.
    int next = 6; // 1 catalog, 2 pages, 3 page, 4 content, 5 information
    QByteArray fontResources, imageResources;
    // Fonts.
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        Font &font = *m_fonts[i];
        const int fontObject = next++;
        fontResources += "/F" + QByteArray::number(int(i) + 1) + ' ' + ref(fontObject) + ' ';
        // Metrics are converted to thousandths of an em: with upem 2048, an ascender of 1900
        // becomes round(927.7) = 928.
        const double scale = 1000.0 / font.upem;
        hb_position_t ascender = 0, descender = 0, capHeight = 0;
        hb_ot_metrics_get_position(font.font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &ascender);
        hb_ot_metrics_get_position(font.font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &descender);
        // A font without a cap height reports the ascender in its place.
        if (!hb_ot_metrics_get_position(font.font, HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight))
            capHeight = ascender;
        // The default box spans from the descender to the ascender over one em; it is used when
        // the head table is too short.
        int bbox[4] = {0, int(descender), int(font.upem), int(ascender)};
        hb_blob_t *head = hb_face_reference_table(font.face, HB_TAG('h', 'e', 'a', 'd'));
        unsigned headLength = 0;
        const auto *h =
            reinterpret_cast<const unsigned char *>(hb_blob_get_data(head, &headLength));
        // Reads four signed big-endian 16-bit values from byte 36 of the head table as the font
        // box.
        if (headLength >= 54)
            for (int k = 0; k < 4; ++k)
                bbox[k] = int16_t((h[36 + 2 * k] << 8) | h[37 + 2 * k]);
        hb_blob_destroy(head);
        QByteArray bboxText = "[";
        for (int k = 0; k < 4; ++k)
            bboxText += numberText(std::round(bbox[k] * scale)) + ' ';
        bboxText += ']';
        // 32 is always set, and italic fonts add 64.
        const int flags = 32 | (font.italic ? 64 : 0);
        QByteArray descriptor =
            " /Type /FontDescriptor /Flags " + QByteArray::number(flags) + " /FontBBox " +
            bboxText + " /ItalicAngle " + (font.italic ? "-12" : "0") + " /Ascent " +
            numberText(std::round(ascender * scale)) + " /Descent " +
            numberText(std::round(descender * scale)) + " /CapHeight " +
            numberText(std::round(capHeight * scale)) + " /StemV " + (font.bold ? "120" : "80");
        if (font.embed) {
            // The subset keeps glyph numbers, so the content's codes stay valid.
            hb_subset_input_t *input = hb_subset_input_create_or_fail();
            hb_set_t *glyphs = hb_subset_input_glyph_set(input);
            // Glyph 0 is always kept, together with every glyph that was drawn.
            hb_set_add(glyphs, 0);
            for (const auto &[g, c] : font.used)
                hb_set_add(glyphs, g);
            hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
            hb_face_t *subset = hb_subset_or_fail(font.face, input);
            hb_subset_input_destroy(input);
            QByteArray fontData;
            // If subsetting fails, the whole font file is embedded instead.
            if (subset) {
                hb_blob_t *blob = hb_face_reference_blob(subset);
                unsigned length = 0;
                const char *data = hb_blob_get_data(blob, &length);
                fontData = QByteArray(data, length);
                hb_blob_destroy(blob);
                hb_face_destroy(subset);
            } else {
                unsigned length = 0;
                const char *data = hb_blob_get_data(font.blob, &length);
                fontData = QByteArray(data, length);
            }
            // The subset tag: six capitals from the glyphs used.
            quint32 hash = 2166136261u;
            // Mixes the used glyphs in ascending order, so the same set of glyphs always gives the
            // same tag.
            for (const auto &[g, c] : font.used)
                hash = (hash ^ g) * 16777619u;
            QByteArray tag;
            // Six base-26 digits of the hash, written as letters from A to Z.
            for (int k = 0; k < 6; ++k) {
                tag.append(char('A' + hash % 26));
                hash /= 26;
            }
            const QByteArray baseFont = tag + '+' + font.postScriptName;
            // Each embedded font needs four objects beyond the font dictionary: the CID font, the
            // descriptor, the font file and the ToUnicode map.
            const int cidFont = next++, descriptorObject = next++, fileObject = next++,
                      toUnicode = next++;
            begin(fontObject);
            // Identity-H reads the content's two-byte codes as CIDs, which are the glyph numbers
            // DrawRotatedText wrote.
            out.append("<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont +
                       " /Encoding /Identity-H /DescendantFonts [" + ref(cidFont) +
                       "] /ToUnicode " + ref(toUnicode) + " >>\n");
            end();
            QByteArray widths = "[";
            // Each used glyph gets its own entry, such as "36 [600] ". Glyphs not listed fall back
            // to /DW 1000.
            for (const auto &[g, c] : font.used)
                widths += QByteArray::number(g) + " [" + QByteArray::number(font.width(g)) + "] ";
            widths += ']';
            begin(cidFont);
            out.append(QByteArray("<< /Type /Font /Subtype ") +
                       (font.cff ? "/CIDFontType0" : "/CIDFontType2") + " /BaseFont /" + baseFont +
                       " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                       " /FontDescriptor " +
                       ref(descriptorObject) + " /DW 1000 /W " + widths +
                       (font.cff ? "" : " /CIDToGIDMap /Identity") + " >>\n");
            end();
            begin(descriptorObject);
            out.append("<<" + descriptor + " /FontName /" + baseFont +
                       (font.cff ? " /FontFile3 " : " /FontFile2 ") + ref(fileObject) + " >>\n");
            end();
            // A TrueType file gets /Length1, its uncompressed size; a CFF font gets the OpenType
            // subtype instead.
            stream(fileObject,
                   font.cff ? QByteArray(" /Subtype /OpenType")
                            : " /Length1 " + QByteArray::number(fontData.size()),
                   fontData);
            QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                              "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 "
                              ">> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                              "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
            std::vector<std::pair<unsigned, char32_t>> entries(font.used.begin(), font.used.end());
            // Entries are written in bfchar blocks of at most 100: 250 glyphs give blocks of 100,
            // 100 and 50.
            for (size_t k = 0; k < entries.size(); k += 100) {
                const size_t n = std::min<size_t>(100, entries.size() - k);
                cmap += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
                for (size_t e = k; e < k + n; ++e) {
                    // A character above 0xFFFF becomes a surrogate pair, so its target takes eight
                    // hex digits. Glyph 36 drawn as "A" gives "<0024> <0041>".
                    const QString unit = QString::fromUcs4(&entries[e].second, 1);
                    QByteArray hexUnits;
                    for (QChar u : unit)
                        hexUnits += QByteArray::number(u.unicode() | 0x10000, 16).mid(1).toUpper();
                    cmap += '<' +
                            QByteArray::number(entries[e].first | 0x10000, 16).mid(1).toUpper() +
                            "> <" + hexUnits + ">\n";
                }
                cmap += "endbfchar\n";
            }
            cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
            stream(toUnicode, {}, cmap);
        } else {
            const int descriptorObject = next++;
            QByteArray widths = "[";
            // One width for each code from 32 to 255, matching /FirstChar and /LastChar. A code
            // with no character in the table gets 0.
            for (int code = 32; code <= 255; ++code) {
                const char32_t c = cp1252ToUnicode(code);
                widths += QByteArray::number(c ? font.width(font.glyph(c)) : 0) + ' ';
            }
            widths += ']';
            begin(fontObject);
            // WinAnsiEncoding is the encoding whose codes unicodeToCp1252 writes into the text
            // strings.
            out.append("<< /Type /Font /Subtype /TrueType /BaseFont /" + font.postScriptName +
                       " /FirstChar 32 /LastChar 255 /Widths " + widths +
                       " /Encoding /WinAnsiEncoding /FontDescriptor " + ref(descriptorObject) +
                       " >>\n");
            end();
            begin(descriptorObject);
            out.append("<<" + descriptor + " /FontName /" + font.postScriptName + " >>\n");
            end();
        }
    }
    // Images.
    for (size_t i = 0; i < m_images.size(); ++i) {
        // The images are numbered from 1, matching the /Im names used by DrawRotatedImage.
        const Image &image = *m_images[i];
        const int imageObject = next++;
        imageResources += "/Im" + QByteArray::number(int(i) + 1) + ' ' + ref(imageObject) + ' ';
        QByteArray dictionary = " /Type /XObject /Subtype /Image /Width " +
                                QByteArray::number(image.width) + " /Height " +
                                QByteArray::number(image.height) +
                                " /ColorSpace /DeviceRGB /BitsPerComponent 8";
        // The alpha bytes become a separate gray image, referenced as /SMask from the colour
        // image.
        if (!image.alpha.isEmpty()) {
            const int mask = next++;
            dictionary += " /SMask " + ref(mask);
            stream(mask,
                   " /Type /XObject /Subtype /Image /Width " + QByteArray::number(image.width) +
                       " /Height " + QByteArray::number(image.height) +
                       " /ColorSpace /DeviceGray /BitsPerComponent 8",
                   image.alpha);
        }
        stream(imageObject, dictionary, image.rgb);
    }

    // The catalog, the page tree and the single page are written after the resources; object order
    // in the file does not matter because the xref is indexed by object number.
    begin(1);
    out.append("<< /Type /Catalog /Pages 2 0 R >>\n");
    end();
    begin(2);
    out.append("<< /Type /Pages /Kids [3 0 R] /Count 1 >>\n");
    end();
    begin(3);
    // The media box runs from the origin to the page size set by SetPageDimensions.
    out.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + numberText(m_pageWidth) + ' ' +
               numberText(m_pageHeight) + "] /Resources << /ProcSet [/PDF /Text /ImageB /ImageC]");
    if (!fontResources.isEmpty())
        out.append(" /Font << " + fontResources + ">>");
    if (!imageResources.isEmpty())
        out.append(" /XObject << " + imageResources + ">>");
    // The pieces deflated already, then the rest of the operators.
    std::vector<int> contents;
    // The first packed piece takes object 4, and each later piece takes a new number.
    for (size_t i = 0; i < m_packedContent.size(); ++i)
        contents.push_back(i == 0 ? 4 : next++);
    // A page with nothing flushed still gets its remaining operators, even if they are empty, as
    // object 4. With two flushed pieces and some operators left, the contents are [4, n, n+1].
    const bool rest = !m_content.isEmpty() || m_packedContent.empty();
    if (rest)
        contents.push_back(contents.empty() ? 4 : next++);
    // With one stream, that stream is always object 4, so it is named directly rather than in an
    // array.
    if (contents.size() == 1) {
        out.append(" >> /Contents 4 0 R >>\n");
    } else {
        out.append(" >> /Contents [");
        for (int c : contents)
            out.append(ref(c) + ' ');
        out.append("] >>\n");
    }
    end();
    for (size_t i = 0; i < m_packedContent.size(); ++i) {
        begin(contents[i]);
        // The pieces are already deflated, so the length is their size, and handOn inserts them
        // without copying.
        out.append("<< /Length " + QByteArray::number(m_packedContent[i].size()) +
                   " /Filter /FlateDecode>>\nstream\n");
        handOn(m_packedContent[i]);
        out.append("\nendstream\n");
        end();
    }
    if (rest)
        stream(contents.back(), {}, m_content);
    begin(5);
    // Index 0 is unused, so the field numbers from SetInformation index the keys directly.
    static const char *const keys[] = {"",         "Author",  "Title",   "Subject",
                                       "Keywords", "Creator", "Producer"};
    out.append("<<");
    // All six keys are always written; an empty field becomes "()".
    for (int field = 1; field <= 6; ++field)
        out.append(QByteArray(" /") + keys[field] + ' ' + textString(m_info[field]));
    // Local time with seconds and no zone offset.
    out.append(" /CreationDate (D:" +
               QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
               ") >>\n");
    end();

    // startxref needs the file offset where the xref begins, counted across every piece.
    const qsizetype xref = handedOn + out.size();
    // Every number from 1 to the highest was begun, so the table needs no gaps. Each entry is 20
    // bytes: a ten-digit offset, "00000", "n" and the line end.
    out.append("xref\n0 " + QByteArray::number(qulonglong(offsets.size())) +
               "\n0000000000 65535 f \n");
    for (size_t i = 1; i < offsets.size(); ++i)
        out.append(QByteArray::number(offsets[i]).rightJustified(10, '0') + " 00000 n \n");
    out.append("trailer\n<< /Size " + QByteArray::number(qulonglong(offsets.size())) +
               " /Root 1 0 R /Info 5 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    pieces.push_back(std::move(out));
    return pieces;
}

// The document is built first, then written through QSaveFile, which replaces the target only when
// commit succeeds.
ErrorResult PdfWriter::SaveToFile(const QString &path)
{
    // A recorded drawing error, such as an arc with an angle that is not a number, stops the save
    // before anything is written.
    if (!m_error.isEmpty())
        return ErrorResult::failure(-1, m_error);
    const std::vector<QByteArray> pieces = documentPieces();
    QSaveFile file(path);
    // Unbuffered: a small page would sit in the write buffer, fail in commit()'s flush and
    // still replace the old file with an empty one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return ErrorResult::failure(-1, file.errorString());
    for (const QByteArray &bytes : pieces) {
        // errno is cleared so that only a failure from this write is reported.
        errno = 0;
        if (file.write(bytes) != bytes.size()) {
            // A write that took part of the bytes sets no device error: the system's is in
            // errno.
            const QString reason = errno != 0 ? qt_error_string(errno) : file.errorString();
            // Cancelling discards the partial output, so the existing file at `path` is left
            // untouched.
            file.cancelWriting();
            return ErrorResult::failure(-1, reason);
        }
    }
    // Commit flushes the data and replaces the target; its failure is reported with the device's
    // error text.
    if (!file.commit())
        return ErrorResult::failure(-1, file.errorString());
    return ErrorResult::success();
}

} // namespace pdf
