// Reading and writing drawing files: the header (magic, version, flags, length, CRC-32),
// an optional zlib body inflated under a cap, and the body as length-framed records that
// a reader may skip when it does not know them.
#include "platform/engine/documentfile.h"

#include "platform/engine/binarystream.h"
#include "platform/engine/document.h"
#include "platform/engine/fieldtable.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <cerrno>
#include <libdeflate.h>
#include <zlib.h>

// Category for the notes that BodyReader::note logs at info level. Qt lets these be switched on or
// off apart from other logging.
Q_LOGGING_CATEGORY(lcDrawingFile, "kelvane.engine.file")

namespace engine {

namespace {

// A file above 2^30 bytes is refused by read() before any byte is loaded. read() holds the whole
// file in memory at once.
constexpr qint64 MaxFileSize = qint64(1) << 30;

// Each body record opens with one of these kind bytes, and read() dispatches on it. A byte not
// listed here is skipped with a note, not treated as damage. EndTag marks the last record, and
// encode writes it with an empty payload.
enum RecordTag : uint8_t {
    EndTag = 0,
    SettingsTag = 1,
    LayerTag = 2,
    TextStyleTag = 3,
    DimStyleTag = 4,
    ImageTag = 5,
    BlockTag = 6,
    FigureTag = 7,
};

// zlib's CRC-32, computed by libdeflate, whose carry-less multiplication runs several times
// faster over a large drawing.
uint32_t checksum(const char *data, qsizetype size)
{
    // A negative size is clamped to zero so that the size_t conversion cannot wrap into a huge
    // length.
    return libdeflate_crc32(0, data, size_t(std::max<qsizetype>(size, 0)));
}

// Damage is reported as UnsupportedType. Each caller passes a short phrase that is slotted into
// the sentence, such as "the layer table".
ErrorResult damaged(const QString &what)
{
    return ErrorResult::failure(FileError::UnsupportedType,
                                QStringLiteral("The drawing file is damaged: %1.").arg(what));
}

// Reported as OutOfMemory. It is used both for the Limits checks and for a compressed body whose
// claimed size is over the cap.
ErrorResult tooLarge(const QString &what)
{
    return ErrorResult::failure(FileError::OutOfMemory,
                                QStringLiteral("The drawing is too large: %1.").arg(what));
}

ErrorResult newerFormat(uint32_t version)
{
    return ErrorResult::failure(
        FileError::NewerFormat,
        QStringLiteral("The drawing was saved by a newer version of the program (format %1).")
            .arg(version));
}

// One record is the tag byte, then the payload as shortBytes writes it. read() takes it apart
// again with u8() followed by sub(length()).
void putRecord(QByteArray &out, uint8_t tag, const QByteArray &payload)
{
    out.append(char(tag));
    BinaryWriter(out).shortBytes(payload);
}

// qCompress's layout (a big-endian size, then a zlib stream) inflated with a cap: a body
// that claims or reaches more than `cap` bytes stops there.
ErrorResult inflateBody(const char *data, qsizetype size, qint64 cap, QByteArray &out)
{
    // Four bytes are needed for the size prefix before anything can be inflated.
    if (size < 4)
        return damaged(QStringLiteral("the compressed body is too short"));
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    // The size prefix is big-endian. For example, the bytes 00 01 00 00 give 65536.
    const uint64_t claimed =
        uint64_t(p[0]) << 24 | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 8 | uint64_t(p[3]);
    // The cap is checked against the claim before the buffer is allocated, so a forged prefix
    // cannot make resize() allocate past it.
    if (claimed > uint64_t(cap))
        return tooLarge(QStringLiteral("its compressed body unpacks to %1 bytes").arg(claimed));
    // zlib cannot expand more than about 1032 times.
    if (claimed > uint64_t(size) * 1100)
        return damaged(QStringLiteral("the compressed body claims an impossible size"));
    // The output is sized once to the claimed length. inflate() only fills this buffer and never
    // grows it, which is how the cap also holds during inflation.
    out.resize(qsizetype(claimed));
    // Zero-initialised, so zalloc, zfree and opaque are null and zlib uses its default allocator.
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return damaged(QStringLiteral("the compressed body cannot be read"));
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data + 4));
    z.avail_in = uInt(size - 4);
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(claimed);
    // A single Z_FINISH call runs over the whole input. With the output buffer already at full
    // size, any result other than Z_STREAM_END means the stream disagrees with its claim.
    int rc = inflate(&z, Z_FINISH);
    // The output is full while input remains, so the stream holds more than the prefix said. This
    // is reported apart from plain corruption.
    const bool more = rc == Z_BUF_ERROR && z.avail_out == 0 && z.avail_in > 0;
    // inflateEnd runs before rc is judged, so zlib's state is released on every path.
    inflateEnd(&z);
    if (more)
        return damaged(QStringLiteral("the compressed body is larger than it claims"));
    // This also rejects a stream that ends short of its claim (avail_out left over) or one
    // followed by trailing input (avail_in left over).
    if (rc != Z_STREAM_END || z.avail_out != 0 || z.avail_in != 0)
        return damaged(QStringLiteral("the compressed body cannot be read"));
    return ErrorResult::success();
}

} // namespace

// --------------------------------------------------------------------------- writing

class BodyWriter
{
public:
    // Writes one figure as its kind varint, its handle and its fields. scratch is passed in so
    // that one buffer serves every figure.
    static void figure(QByteArray &out, QByteArray &scratch, const Figure &f)
    {
        scratch.resize(0);
        BinaryWriter(scratch).varint(uint64_t(int(f.kind())));
        // A numbered handle is written as a tag byte followed by a varint. The tag holds the field
        // number shifted left by three, with the wire type in the low three bits. A figure without
        // a number keeps its text handle through encodeFigureHandle.
        if (f.m_handle != 0) { // the usual handle, written as its number
            scratch.append(char(CommonField::HandleNumber << 3 | Wire::Varint));
            BinaryWriter(scratch).varint(f.m_handle);
        } else {
            encodeFigureHandle(f.handle(), scratch);
        }
        // Which figures were selected is no part of the drawing.
        encodeFigureFields(f, scratch, false);
        // The figure is framed into out only once its bytes are complete, because the length
        // prefix has to come before them.
        putRecord(out, FigureTag, scratch);
    }

    // Figures are written in list order, and figure() appends them back in that same order.
    static void figures(QByteArray &out, QByteArray &scratch, const FigureList &list)
    {
        for (const auto &f : list)
            figure(out, scratch, *f);
    }
};

// The whole file is built in memory. The order is settings, layers, text styles, dimension styles
// and images, then blocks with their figures, then the top-level figures and an end mark. Image
// records come before every figure because figure() resolves an image figure's definition by name
// while reading.
QByteArray DocumentFile::encode(const Document &doc, bool compress)
{
    QByteArray body;
    // A rough starting size of 64 bytes per figure, so the body seldom has to grow while records
    // are appended.
    body.reserve(64 + qsizetype(doc.m_figures.count()) * 64);
    QByteArray payload, scratch;
    payload.reserve(256);
    scratch.reserve(256);

    {
        payload.resize(0);
        BinaryWriter w(payload);
        w.varint(doc.m_nextHandle);
        // A default-constructed palette serves as the reference. Only entries that differ from it
        // are stored, as their count followed by an index byte and a u32 each. For example, two
        // edited entries cost one count byte plus 2 × 5 bytes.
        const Palette standard;
        int changed = 0;
        for (int i = 0; i < Palette::Size; ++i)
            changed += doc.m_palette.rgb(i) != standard.rgb(i);
        w.varint(uint64_t(changed));
        for (int i = 0; i < Palette::Size; ++i)
            if (doc.m_palette.rgb(i) != standard.rgb(i)) {
                w.u8(uint8_t(i));
                w.u32(doc.m_palette.rgb(i));
            }
        // These fields must stay in the same order as BodyReader::settings reads them. New members
        // may only be added at the end, because the reader leaves unread bytes of the record
        // alone.
        const DocumentDefaults &d = doc.m_defaults;
        w.varint(packFigureColor(d.penColor));
        w.zigzag(d.penStyle);
        w.f64(d.penWidth);
        w.varint(packFigureColor(d.fillColor));
        w.varint(packFigureColor(d.fillBkColor));
        w.zigzag(d.fillMode);
        w.shortText(d.hatchBlock);
        w.shortText(d.textStyle);
        w.f64(d.textHeight);
        w.zigzag(d.horJustify);
        w.shortText(d.activeLayer);
        putRecord(body, SettingsTag, payload);
    }
    for (const auto &l : doc.m_layers) {
        payload.resize(0);
        BinaryWriter w(payload);
        w.shortText(l->m_name);
        // Bit 0 is frozen, bit 1 is locked and bit 2 is visible. layer() unpacks them with the
        // same masks.
        w.u8(uint8_t((l->m_frozen ? 1 : 0) | (l->m_locked ? 2 : 0) | (l->m_visible ? 4 : 0)));
        w.varint(packFigureColor(l->m_color));
        putRecord(body, LayerTag, payload);
    }
    for (const auto &s : doc.m_textStyles) {
        payload.resize(0);
        BinaryWriter w(payload);
        w.shortText(s->m_name);
        w.shortText(s->m_fontName);
        w.f64(s->m_height);
        w.zigzag(s->m_flags);
        putRecord(body, TextStyleTag, payload);
    }
    for (const auto &s : doc.m_dimStyles) {
        payload.resize(0);
        BinaryWriter w(payload);
        w.shortText(s->m_name);
        w.shortText(s->m_textStyle);
        w.f64(s->m_textHeight);
        w.f64(s->m_arrowSize);
        w.u32(s->m_dimLineColor);
        w.u32(s->m_extLineColor);
        w.u32(s->m_textColor);
        w.zigzag(s->m_options);
        w.zigzag(s->m_colorIndex);
        putRecord(body, DimStyleTag, payload);
    }
    for (const auto &img : doc.m_images) {
        payload.resize(0);
        BinaryWriter w(payload);
        w.shortText(img->name());
        w.shortBytes(img->encoded());
        putRecord(body, ImageTag, payload);
    }
    // Every block, the reserved ones included (they may hold figures).
    for (const auto &b : doc.m_blocks) {
        payload.resize(0);
        BinaryWriter w(payload);
        w.shortText(b->m_name);
        w.point(b->m_base);
        // The block's figures are nested as records inside the block's own payload. block() reads
        // them from that sub-reader and stops at the block's end, without an end mark.
        BodyWriter::figures(payload, scratch, b->m_figures);
        putRecord(body, BlockTag, payload);
    }
    BodyWriter::figures(body, scratch, doc.m_figures);
    // The end mark is a tag followed by a zero length. It is an empty record, because read()
    // frames the end mark like every other record.
    body.append(char(EndTag));
    body.append(char(0));

    // Level 1 is the fastest zlib setting. qCompress puts the big-endian size in front, and
    // inflateBody checks that size against its cap.
    if (compress)
        body = qCompress(body, 1);
    return wrap(body, compress);
}

// The header holds the magic, version, flags, body length and a CRC-32 of the body as stored. When
// compressed, that is the compressed bytes, so decode can verify them before inflating.
QByteArray DocumentFile::wrap(const QByteArray &body, bool compressed, quint32 version)
{
    // Compression sits in the low flag bits, and the oldest format able to read the file sits
    // above ReaderVersionShift.
    quint32 flags = compressed ? FlagCompressed : 0;
    // A version-1 header carries no reader version, and decode rejects one that has it. From
    // version 2 on, the reader version lets a program whose FormatVersion is at least 2 open a
    // later file.
    if (version >= 2)
        flags |= quint32(2) << ReaderVersionShift; // the oldest format that can read it
    QByteArray file;
    file.reserve(HeaderSize + body.size());
    file.append(Magic, sizeof Magic);
    BinaryWriter header(file);
    header.u32(version);
    header.u32(flags);
    header.u64(uint64_t(body.size()));
    header.u32(checksum(body.constData(), body.size()));
    file.append(body);
    return file;
}

// --------------------------------------------------------------------------- reading

class BodyReader
{
public:
    // notes may be null. note() then only logs.
    BodyReader(Document &doc, const DocumentFile::Limits &limits, QStringList *notes)
        : m_doc(doc), m_limits(limits), m_notes(notes)
    {
    }

    // Reads records until the end mark. Each payload is its own sub-reader, so a handler that
    // reads too little leaves bytes unused, and one that reads too much fails only within its own
    // record.
    ErrorResult read(BinaryReader &in)
    {
        // The pre-scan takes the reader by value, so it leaves the position of in where it was.
        reserveForFigures(in);
        bool ended = false;
        while (in.ok() && in.remaining() > 0 && !ended) {
            const uint8_t tag = in.u8();
            // sub() advances in past the payload whatever the handler then does. If the length
            // runs past the end, in is no longer ok.
            BinaryReader payload = in.sub(in.length());
            if (!in.ok())
                return damaged(QStringLiteral("a record runs past the end"));
            ErrorResult r;
            switch (tag) {
            case EndTag:
                ended = true;
                break;
            case SettingsTag:
                r = settings(payload);
                break;
            case LayerTag:
                r = layer(payload);
                break;
            case TextStyleTag:
                r = textStyle(payload);
                break;
            case DimStyleTag:
                r = dimStyle(payload);
                break;
            case ImageTag:
                r = image(payload);
                break;
            case BlockTag:
                r = block(payload);
                break;
            case FigureTag:
                r = figure(payload, m_doc.m_figures);
                break;
            // The payload is already consumed, so skipping needs nothing more than the note.
            default:
                note(QStringLiteral("a record of unknown kind %1 was skipped").arg(tag));
                break;
            }
            // The first failing record stops reading. Whatever was added to the document before it
            // stays there.
            if (!r.ok())
                return r;
        }
        // Both a missing end mark and bytes after it count as damage. For example, reaching the
        // end mark with 3 bytes still left reports extra bytes.
        if (!ended || in.remaining() != 0)
            return damaged(in.remaining() ? QStringLiteral("extra bytes after the end mark")
                                          : QStringLiteral("the end of the drawing is missing"));
        if (m_unknownFields > 0)
            note(QStringLiteral("%1 unknown figure members were skipped").arg(m_unknownFields));
        // Reset to 0 once every figure has been pushed straight into m_items. block() does the
        // same for each block's own list.
        m_doc.m_figures.m_orderValidUpTo = 0;
        return ErrorResult::success();
    }

private:
    // The draw order and the handle table sized once for the figures the body holds, rather
    // than grown (and the handles rehashed) step by step while reading.
    void reserveForFigures(BinaryReader in) const
    {
        // Counts top-level FigureTag records only, so figures nested in blocks are not counted. It
        // also picks up the next-handle value that opens the settings record.
        qsizetype figures = 0;
        quint64 highest = 0;
        while (in.ok() && in.remaining() > 0) {
            const uint8_t tag = in.u8();
            const qsizetype n = in.length();
            // Only the first varint of the settings payload is read. The sub() call has already
            // moved in past the whole record.
            if (tag == SettingsTag && n > 0) // the next handle leads the settings
                highest = in.sub(n).varint();
            else
                in.skip(n);
            if (tag == FigureTag)
                ++figures;
            else if (tag == EndTag)
                break;
        }
        // Capped at maxFigures, so a forged file made of many tiny records cannot force a huge
        // reservation. Past the cap, figure() fails anyway.
        figures = std::min<qsizetype>(figures, qsizetype(m_limits.maxFigures));
        // With room for the figures the program adds after reading (a plan's rulers): the
        // first of them does not move the whole list.
        m_doc.m_figures.m_items.reserve(m_doc.m_figures.m_items.size() + size_t(figures) + 1024);
        // The handle table is reserved for at least figures + 1 numbers. For example, 10 figures
        // with a next handle of 500 reserve (10, 500), while no settings record gives (10, 11).
        m_doc.m_handles.reserve(figures, std::max<quint64>(highest, quint64(figures) + 1));
    }

    // Every note is logged, and it is collected only when the caller passed a list.
    void note(const QString &text)
    {
        qCInfo(lcDrawingFile, "%s", qPrintable(text));
        if (m_notes)
            *m_notes << text;
    }

    static bool finite(double d) { return std::isfinite(d); }

    ErrorResult settings(BinaryReader &in)
    {
        m_doc.m_nextHandle = in.varint();
        const uint64_t changed = in.varint();
        // The count may not exceed the palette size, so a forged count cannot drive a long loop.
        if (!in.ok() || changed > Palette::Size)
            return damaged(QStringLiteral("the drawing settings"));
        for (uint64_t i = 0; i < changed; ++i) {
            const int index = in.u8();
            m_doc.m_palette.setRgb(index, QRgb(in.u32()));
        }
        DocumentDefaults &d = m_doc.m_defaults;
        // Colours are unpacked into a combined flag, so one check covers them all. The call stays
        // on the left of &&, so every unpack still runs after an earlier failure.
        bool colours = unpackFigureColor(in.varint(), d.penColor);
        d.penStyle = int(in.zigzag());
        d.penWidth = in.f64();
        colours = unpackFigureColor(in.varint(), d.fillColor) && colours;
        colours = unpackFigureColor(in.varint(), d.fillBkColor) && colours;
        d.fillMode = int(in.zigzag());
        d.hatchBlock = in.shortText();
        d.textStyle = in.shortText();
        d.textHeight = in.f64();
        d.horJustify = int(in.zigzag());
        d.activeLayer = in.shortText();
        if (!in.ok() || !colours)
            return damaged(QStringLiteral("the drawing settings"));
        // NaN and infinite values are caught only after the structural checks have passed.
        if (!finite(d.penWidth) || !finite(d.textHeight))
            return damaged(QStringLiteral("the drawing settings hold a number that is not finite"));
        return ErrorResult::success(); // later versions may add members at the end
    }

    ErrorResult layer(BinaryReader &in)
    {
        const QString name = in.shortText();
        const uint8_t bits = in.u8();
        FigureColor color;
        const bool colourOk = unpackFigureColor(in.varint(), color);
        if (!in.ok() || !colourOk)
            return damaged(QStringLiteral("the layer table"));
        bool created = false;
        // Add reports whether it made a new layer. Only the layer named "0" may already exist, and
        // its record then overwrites that layer's state. A repeat of any other name is damage.
        Layer *l = m_doc.m_layers.Add(name, &created);
        if (!l || (!created && name != QLatin1String("0")))
            return damaged(QStringLiteral("the layer table"));
        // The same bit masks that encode packed with.
        l->m_frozen = bits & 1;
        l->m_locked = bits & 2;
        l->m_visible = bits & 4;
        l->m_color = color;
        return ErrorResult::success();
    }

    ErrorResult textStyle(BinaryReader &in)
    {
        const QString name = in.shortText();
        const QString font = in.shortText();
        const double height = in.f64();
        const int64_t flags = in.zigzag();
        if (!in.ok())
            return damaged(QStringLiteral("the text styles"));
        // A non-finite height is rejected before the style is added, so no half-filled style is
        // left behind.
        if (!finite(height))
            return damaged(
                QStringLiteral("text style \"%1\" has a height that is not finite").arg(name));
        // A null from Add is treated as damage of the text style table.
        TextStyle *s = m_doc.m_textStyles.Add(name);
        if (!s)
            return damaged(QStringLiteral("the text styles"));
        s->m_fontName = font;
        s->m_height = height;
        s->m_flags = int(flags);
        return ErrorResult::success();
    }

    ErrorResult dimStyle(BinaryReader &in)
    {
        const QString name = in.shortText();
        const QString textStyle = in.shortText();
        const double textHeight = in.f64(), arrow = in.f64();
        const QRgb line = in.u32(), ext = in.u32(), text = in.u32();
        const int64_t options = in.zigzag(), colorIndex = in.zigzag();
        if (!in.ok())
            return damaged(QStringLiteral("the dimension styles"));
        // Both sizes are checked before Add, so a rejected record leaves no style behind.
        if (!finite(textHeight) || !finite(arrow))
            return damaged(
                QStringLiteral("dimension style \"%1\" has a size that is not finite").arg(name));
        DimStyle *s = m_doc.m_dimStyles.Add(name);
        if (!s)
            return damaged(QStringLiteral("the dimension styles"));
        s->m_textStyle = textStyle;
        s->m_textHeight = textHeight;
        s->m_arrowSize = arrow;
        s->m_dimLineColor = line;
        s->m_extLineColor = ext;
        s->m_textColor = text;
        s->m_options = int(options);
        s->m_colorIndex = int(colorIndex);
        return ErrorResult::success();
    }

    ErrorResult image(BinaryReader &in)
    {
        const QString name = in.shortText();
        const QByteArray encoded = in.shortBytes();
        if (!in.ok())
            return damaged(QStringLiteral("the image table"));
        // Images are stored under their name. figure() looks image figures up by that name later.
        m_doc.m_images.Add(std::make_shared<ImageDefinition>(name, encoded));
        return ErrorResult::success();
    }

    ErrorResult block(BinaryReader &in)
    {
        const QString name = in.shortText();
        const QPointF base = in.point();
        if (!in.ok())
            return damaged(QStringLiteral("the block table"));
        if (!finite(base.x()) || !finite(base.y()))
            return damaged(
                QStringLiteral("block \"%1\" has a base point that is not finite").arg(name));
        // A reserved block that already exists is filled in place. Any other name must be new; for
        // example, a second record for the same ordinary name makes created false, which is
        // damage.
        Block *b = m_doc.m_blocks.FindName(name);
        if (!b || !b->isReserved()) {
            bool created = false;
            b = m_doc.m_blocks.Add(name, base, &created);
            if (!b || !created) // an empty or repeated name
                return damaged(QStringLiteral("block \"%1\"").arg(name));
        }
        // The base is also overwritten on a reserved block that was found rather than added.
        b->m_base = base;
        // Nested records use the same framing as the top level, but only figures are accepted.
        // Other kinds are noted and skipped, and the end of the block's payload acts as its end.
        while (in.ok() && in.remaining() > 0) {
            const uint8_t tag = in.u8();
            BinaryReader payload = in.sub(in.length());
            if (!in.ok())
                return damaged(QStringLiteral("block \"%1\" runs past its end").arg(name));
            if (tag != FigureTag) {
                note(QStringLiteral("a record of unknown kind %1 in block \"%2\" was skipped")
                         .arg(tag)
                         .arg(name));
                continue;
            }
            if (ErrorResult r = figure(payload, b->m_figures); !r.ok())
                return r;
        }
        b->m_figures.m_orderValidUpTo = 0;
        return ErrorResult::success();
    }

    ErrorResult figure(BinaryReader &in, FigureList &list)
    {
        const uint64_t kind = in.varint();
        if (!in.ok())
            return damaged(QStringLiteral("a figure runs past its end"));
        // Kinds of 64 and above never reach CreateFigure. A null from either path skips the figure
        // with a note, since the caller has already consumed its payload.
        std::unique_ptr<Figure> f = kind < 64 ? CreateFigure(int(kind)) : nullptr;
        if (!f) {
            note(QStringLiteral("a figure of unknown kind %1 was skipped").arg(kind));
            return ErrorResult::success();
        }
        // Counted only once the kind is known, across top-level and block figures together, so
        // figures that were skipped do not count toward maxFigures.
        if (++m_figureCount > m_limits.maxFigures)
            return tooLarge(
                QStringLiteral("it holds more than %1 figures").arg(m_limits.maxFigures));
        QString fault;
        // decodeFigureFields gives its reason through fault. It adds the members it skipped to
        // m_unknownFields, which read() reports once at the end.
        if (!decodeFigureFields(*f, in, &fault, &m_unknownFields))
            return damaged(fault);
        Figure *raw = f.get();
        // Files written before the selection was left out still hold it: nothing opens selected.
        if (raw->m_highLight == DisplayState::Selected)
            raw->m_highLight = DisplayState::Drawn;
        // Grips are switched off on every figure that is read in.
        raw->m_showGrips = false;
        // Each figure is linked back to the document and to the block of the list it joins, taken
        // from that list.
        raw->m_document = &m_doc;
        raw->m_block = list.m_block;
        // A repeated or missing handle (a damaged file) gets a new one: handles stay unique.
        if (raw->m_handle != 0 ? m_doc.m_handles.containsNumber(raw->m_handle)
                               : !raw->hasHandle() || raw->handle().contains(',') ||
                                     m_doc.m_handles.contains(raw->handle())) {
            raw->setHandle(QString());
            raw->m_handle = m_doc.newHandleNumber();
        }
        // Inserted after the check, so every later figure's check sees this handle.
        m_doc.m_handles.insert(raw);
        // Image records are read before figures, which is why encode writes them first.
        if (auto *image = figure_cast<ImageFigure>(raw))
            image->m_definition = m_doc.m_images.FindName(image->m_fileName);
        // The list takes ownership only after every check has passed. On any earlier return, the
        // unique_ptr deletes the figure.
        list.m_items.push_back(std::move(f));
        return ErrorResult::success();
    }

    Document &m_doc;
    const DocumentFile::Limits &m_limits;
    QStringList *m_notes;
    // Counts figures across the whole body, blocks included, for the maxFigures limit.
    qint64 m_figureCount = 0;
    // Totals the unknown members over all figures so that read() reports them in one note.
    int m_unknownFields = 0;
};

// Without a precomputed CRC, the full decode computes the checksum itself.
ErrorResult DocumentFile::decode(const QByteArray &bytes, Document &doc, QStringList *notes,
                                 const Limits &limits)
{
    return decode(bytes, doc, notes, limits, nullptr);
}

// Checks run in this order: empty, magic, header size, version and flags, exact length, size cap
// and checksum. Then come inflating, migration, the records and block nesting.
ErrorResult DocumentFile::decode(const QByteArray &bytes, Document &doc, QStringList *notes,
                                 const Limits &limits, const quint32 *bodyCrc)
{
    if (bytes.isEmpty())
        return ErrorResult::failure(FileError::EndOfFile, QStringLiteral("The file is empty."));
    if (bytes.size() < qsizetype(sizeof Magic) ||
        std::memcmp(bytes.constData(), Magic, sizeof Magic))
        return ErrorResult::failure(FileError::UnsupportedType,
                                    QStringLiteral("The file is not a drawing of this program."));
    if (bytes.size() < HeaderSize)
        return ErrorResult::failure(FileError::EndOfFile,
                                    QStringLiteral("The drawing file is cut short."));
    // The fields follow the magic in the same order wrap() writes them.
    BinaryReader header(bytes.constData() + sizeof Magic, HeaderSize - qsizetype(sizeof Magic));
    const uint32_t version = header.u32();
    const uint32_t flags = header.u32();
    uint64_t length = header.u64();
    const uint32_t crc = header.u32();
    // The upper bits of the flags hold the oldest reader version, and the lower bits hold the
    // flags proper.
    const uint32_t readerVersion = flags >> ReaderVersionShift;
    const uint32_t lowFlags = flags & ((1u << ReaderVersionShift) - 1);
    if (version == 0)
        return damaged(QStringLiteral("format 0"));
    // A later version opens only when its reader version lies between 2 and this program's
    // FormatVersion and no unknown low flag is set. Otherwise it is reported as newer, not as
    // damage.
    if (version > FormatVersion) {
        // Later formats keep the record framing; one that this program cannot read says so.
        if (readerVersion < 2 || readerVersion > FormatVersion || (lowFlags & ~FlagCompressed))
            return newerFormat(version);
    } else if ((lowFlags & ~FlagCompressed) ||
               (version == 1 ? readerVersion != 0 : readerVersion > version)) {
        return damaged(QStringLiteral("unknown header flags"));
    }
    // The stored length must equal exactly the bytes after the header. A shorter file is reported
    // as cut short, and a longer one as damage.
    const uint64_t available = uint64_t(bytes.size() - HeaderSize);
    if (length > available)
        return ErrorResult::failure(FileError::EndOfFile,
                                    QStringLiteral("The drawing file is cut short."));
    if (length < available)
        return damaged(QStringLiteral("extra bytes after the end"));
    // An uncompressed body is capped here. A compressed body is capped on its inflated size inside
    // inflateBody instead.
    if (!(lowFlags & FlagCompressed) && length > uint64_t(limits.maxBodyBytes))
        return tooLarge(QStringLiteral("its body holds %1 bytes").arg(length));
    const char *bodyData = bytes.constData() + HeaderSize;
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION // lets the fuzzer reach the body
    // read() passes a CRC it computed while loading the file. Both values cover the body as
    // stored, compressed or not.
    if ((bodyCrc ? *bodyCrc : checksum(bodyData, qsizetype(length))) != crc)
        return damaged(QStringLiteral("the checksum does not match"));
#else
    Q_UNUSED(crc);
    Q_UNUSED(bodyCrc);
#endif

    QByteArray inflated;
    if (lowFlags & FlagCompressed) {
        if (ErrorResult r = inflateBody(bodyData, qsizetype(length), limits.maxBodyBytes, inflated);
            !r.ok())
            return r;
        // From here bodyData points into inflated, which is declared in this scope so that it
        // outlives the reading below.
        bodyData = inflated.constData();
        length = uint64_t(inflated.size());
    }

    QByteArray migrated;
    if (version == 1) {
        QString fault;
        // A version-1 body is converted by migrateVersion1 into migrated, and the record reader
        // reads that instead.
        if (!migrateVersion1(bodyData, qsizetype(length), migrated, &fault))
            return damaged(fault);
        // The inflated copy is no longer needed once migrated holds the body.
        inflated.clear();
        bodyData = migrated.constData();
        length = uint64_t(migrated.size());
    }

    BinaryReader in(bodyData, qsizetype(length));
    BodyReader reader(doc, limits, notes);
    const SharedTextScope sharedTexts; // the body outlives it
    if (ErrorResult r = reader.read(in); !r.ok())
        return r;
    // Block nesting is checked against maxExpandedFigures only once every block and figure is in
    // place.
    if (ErrorResult r = doc.checkBlockNesting(limits.maxExpandedFigures); !r.ok())
        return r;
    // Set only on success, so a failed decode never marks the document unmodified.
    doc.m_indexAll = true;
    doc.m_modified = false;
    return ErrorResult::success();
}

ErrorResult DocumentFile::read(const QString &path, Document &doc, QStringList *notes)
{
    auto failure = [&](int code, const QString &why) {
        return ErrorResult::failure(code, QStringLiteral("Opening the drawing \"%1\": %2")
                                              .arg(QDir::toNativeSeparators(path), why));
    };
    // The path is checked before anything is opened, so each case gets its own message.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return failure(FileError::NotFound, QStringLiteral("The file could not be found."));
    if (info.isDir())
        return failure(FileError::AccessDenied, QStringLiteral("It is a folder, not a file."));
    // A pipe or a device (or a link to one) could block or never end: refused unopened.
    if (!info.isFile())
        return failure(FileError::AccessDenied, QStringLiteral("It is not a regular file."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return failure(
            FileError::AccessDenied,
            QStringLiteral("The file could not be accessed (%1).").arg(file.errorString()));
    // The size is taken once, after opening. The read loop never goes beyond it.
    const qint64 size = file.size();
    if (size > MaxFileSize)
        return failure(FileError::OutOfMemory, QStringLiteral("The file is too large."));
    // Never more than the size found: a file that grows meanwhile is cut there, one that
    // shrinks ends where it ends. Read in pieces, each checked while it is fresh in the
    // cache: the body is not read through a second time for its checksum.
    constexpr qint64 Piece = 256 * 1024;
    // The buffer starts uninitialised. The reads fill it, and it is truncated to the bytes that
    // actually arrived.
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    quint32 bodyCrc = 0;
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(bytes.data() + done, std::min(size - done, Piece));
        if (n < 0)
            return failure(
                FileError::AccessDenied,
                QStringLiteral("The file could not be read (%1).").arg(file.errorString()));
        // A read of 0 bytes means the file ended early. decode then reports the shortened data.
        if (n == 0)
            break;
        // Only bytes past the header are hashed, chained onto the previous value. With a header of
        // H bytes, the first piece hashes H up to 256 KiB, and each later piece hashes from done.
        // The result equals checksum() over the whole body.
        if (const qint64 from = std::max<qint64>(done, HeaderSize); done + n > from)
            bodyCrc = libdeflate_crc32(bodyCrc, bytes.constData() + from, size_t(done + n - from));
        done += n;
    }
    bytes.truncate(qsizetype(done));
    // The default Limits apply to files opened from disk.
    ErrorResult r = decode(bytes, doc, notes, Limits(), &bodyCrc);
    if (!r.ok())
        return failure(r.ErrorNumber, r.ErrorText);
    return r;
}

ErrorResult DocumentFile::write(const Document &doc, const QString &path)
{
    auto failure = [&](int code, const QString &why) {
        return ErrorResult::failure(code, QStringLiteral("Saving the drawing \"%1\": %2")
                                              .arg(QDir::toNativeSeparators(path), why));
    };
    // An empty path is rejected before QFileInfo is asked about it.
    if (path.isEmpty())
        return failure(FileError::BadPath, QStringLiteral("No file name was given."));
    const QFileInfo info(path);
    if (info.isDir())
        return failure(FileError::CannotCreate, QStringLiteral("It is a folder, not a file."));
    if (!info.absoluteDir().exists())
        return failure(FileError::BadPath, QStringLiteral("The folder does not exist."));
    // The whole file is built before the target is opened.
    const QByteArray bytes = encode(doc);
    // QSaveFile writes to a temporary file and replaces the target only at commit(), so the old
    // drawing survives any failure before that.
    QSaveFile file(path);
    // Unbuffered: a failed write shows at once; a buffered one could fail in commit()'s
    // flush and still replace the old file with a truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(
            FileError::CannotCreate,
            QStringLiteral("The file could not be created (%1).").arg(file.errorString()));
    // A write that takes part of the bytes and then fails (full disk, size limit) gives no
    // reason: the rest is written again, and that write fails with the system's own error.
    for (qint64 done = 0; done < bytes.size();) {
        // Cleared so that a nonzero errno afterwards can only come from this write.
        errno = 0;
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        // A partial write advances done and loops for the rest.
        if (n > 0) {
            done += n;
            continue;
        }
        const int number = errno;
        const QString why = number != 0 ? qt_error_string(number) : file.errorString();
        // cancelWriting drops the temporary file, and the old drawing stays as it was.
        file.cancelWriting();
        return failure(13, QStringLiteral("The file could not be written (%1).").arg(why));
    }
    // commit() is where the old file is replaced.
    if (!file.commit())
        return failure(
            FileError::CannotCreate,
            QStringLiteral("The file could not be written (%1).").arg(file.errorString()));
    return ErrorResult::success();
}

} // namespace engine
