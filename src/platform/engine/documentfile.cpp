// Reading and writing drawing files: header checks, CRC-32, optional zlib body, and a
// body reader that checks every count against the bytes left.
#include "platform/engine/documentfile.h"

#include "platform/engine/binarystream.h"
#include "platform/engine/document.h"

#include <QFileInfo>
#include <QDir>
#include <QSaveFile>
#include <array>

namespace engine {

namespace {

constexpr uint32_t EndMark = 0x21444e45; // "END!"
constexpr qint64 MaxFileSize = qint64(1) << 30;

// CRC-32 (IEEE), slicing by four.
std::array<std::array<uint32_t, 256>, 4> makeCrcTables()
{
    std::array<std::array<uint32_t, 256>, 4> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
        for (int s = 1; s < 4; ++s)
            t[size_t(s)][i] = (t[size_t(s - 1)][i] >> 8) ^ t[0][t[size_t(s - 1)][i] & 0xff];
    return t;
}

uint32_t crc32(const char *data, qsizetype size)
{
    static const auto t = makeCrcTables();
    uint32_t c = 0xffffffffu;
    const auto *p = reinterpret_cast<const uint8_t *>(data);
    while (size >= 4) {
        c ^= uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        c = t[3][c & 0xff] ^ t[2][(c >> 8) & 0xff] ^ t[1][(c >> 16) & 0xff] ^ t[0][c >> 24];
        p += 4;
        size -= 4;
    }
    while (size-- > 0)
        c = t[0][(c ^ *p++) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

ErrorResult damaged(const QString &what)
{
    return ErrorResult::failure(FileError::UnsupportedType,
                                QStringLiteral("The drawing file is damaged: %1.").arg(what));
}

} // namespace

class BodyWriter
{
public:
    static void figures(BinaryWriter &out, const FigureList &list)
    {
        out.u32(uint32_t(list.count()));
        for (const auto &f : list) {
            out.i32(int32_t(f->kind()));
            f->writeCommon(out);
            f->writeKind(out);
        }
    }
};

QByteArray DocumentFile::encode(const Document &doc, bool compress)
{
    QByteArray body;
    body.reserve(1 << 16);
    BinaryWriter out(body);
    out.u64(doc.m_nextHandle);
    for (QRgb c : doc.m_palette.entries())
        out.u32(c);
    const DocumentDefaults &d = doc.m_defaults;
    writeColor(out, d.penColor);
    out.i32(d.penStyle);
    out.f64(d.penWidth);
    writeColor(out, d.fillColor);
    writeColor(out, d.fillBkColor);
    out.i32(d.fillMode);
    out.text(d.hatchBlock);
    out.text(d.textStyle);
    out.f64(d.textHeight);
    out.i32(d.horJustify);
    out.text(d.activeLayer);

    out.u32(uint32_t(doc.m_layers.count()));
    for (const auto &l : doc.m_layers.m_layers) {
        out.text(l->m_name);
        out.u8(uint8_t((l->m_frozen ? 1 : 0) | (l->m_locked ? 2 : 0) | (l->m_visible ? 4 : 0)));
        writeColor(out, l->m_color);
    }
    out.u32(uint32_t(doc.m_textStyles.count()));
    for (const auto &s : doc.m_textStyles.m_items) {
        out.text(s->m_name);
        out.text(s->m_fontName);
        out.f64(s->m_height);
        out.i32(s->m_flags);
    }
    out.u32(uint32_t(doc.m_dimStyles.count()));
    for (const auto &s : doc.m_dimStyles.m_items) {
        out.text(s->m_name);
        out.text(s->m_textStyle);
        out.f64(s->m_textHeight);
        out.f64(s->m_arrowSize);
        out.u32(s->m_dimLineColor);
        out.u32(s->m_extLineColor);
        out.u32(s->m_textColor);
        out.i32(s->m_options);
        out.i32(s->m_colorIndex);
    }
    out.u32(uint32_t(doc.m_images.count()));
    for (const auto &img : doc.m_images.m_items) {
        out.text(img->name());
        out.bytes(img->encoded());
    }
    // Every block, the reserved ones included (they may hold figures).
    out.u32(uint32_t(doc.m_blocks.count()));
    for (const auto &b : doc.m_blocks.m_blocks) {
        out.text(b->m_name);
        out.point(b->m_base);
        BodyWriter::figures(out, b->m_figures);
    }
    BodyWriter::figures(out, doc.m_figures);
    out.u32(EndMark);

    if (compress)
        body = qCompress(body, 1);
    return wrap(body, compress);
}

QByteArray DocumentFile::wrap(const QByteArray &body, bool compressed)
{
    const quint32 flags = compressed ? FlagCompressed : 0;
    QByteArray file;
    file.reserve(HeaderSize + body.size());
    file.append(Magic, sizeof Magic);
    BinaryWriter header(file);
    header.u32(FormatVersion);
    header.u32(flags);
    header.u64(uint64_t(body.size()));
    header.u32(crc32(body.constData(), body.size()));
    file.append(body);
    return file;
}

class BodyReader
{
public:
    // Smallest encoded figure: kind and the common part with empty texts.
    static constexpr uint32_t MinFigureSize = 4 + 5 * 4 + 9 + 4 + 8 + 4 + 9 + 9 + 4 + 16 + 2 + 4;

    static bool figures(BinaryReader &in, FigureList &list, Document &doc, int version)
    {
        const uint32_t n = in.count(MinFigureSize);
        list.m_items.reserve(list.m_items.size() + n);
        doc.m_handles.reserve(doc.m_handles.size() + qsizetype(n));
        for (uint32_t i = 0; i < n; ++i) {
            const int32_t kind = in.i32();
            std::unique_ptr<Figure> f = CreateFigure(kind);
            if (!f || !in.ok())
                return false;
            f->readCommon(in, version);
            f->readKind(in, version);
            if (!in.ok())
                return false;
            Figure *raw = f.get();
            raw->m_document = &doc;
            raw->m_block = list.m_block;
            // A repeated or missing handle (a damaged file) gets a new one: handles stay unique.
            if (raw->m_handle.isEmpty() || raw->m_handle.contains(',') ||
                doc.m_handles.contains(raw->m_handle))
                raw->m_handle = doc.newHandle();
            doc.m_handles.insert(raw->m_handle, raw);
            if (auto *image = figure_cast<ImageFigure>(raw))
                image->m_definition = doc.m_images.FindName(image->m_fileName);
            list.m_items.push_back(std::move(f));
        }
        list.m_orderValidUpTo = 0;
        return in.ok();
    }
};

ErrorResult DocumentFile::decode(const QByteArray &bytes, Document &doc)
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
    BinaryReader header(bytes.constData() + sizeof Magic, HeaderSize - qsizetype(sizeof Magic));
    const uint32_t version = header.u32();
    const uint32_t flags = header.u32();
    uint64_t length = header.u64();
    const uint32_t crc = header.u32();
    if (version == 0 || version > FormatVersion)
        return ErrorResult::failure(
            FileError::UnsupportedType,
            QStringLiteral("The drawing was saved by a newer version of the program (format %1).")
                .arg(version));
    if (flags & ~FlagCompressed)
        return damaged(QStringLiteral("unknown header flags"));
    const uint64_t available = uint64_t(bytes.size() - HeaderSize);
    if (length > available)
        return ErrorResult::failure(FileError::EndOfFile,
                                    QStringLiteral("The drawing file is cut short."));
    if (length < available)
        return damaged(QStringLiteral("extra bytes after the end"));
    const char *bodyData = bytes.constData() + HeaderSize;
    if (crc32(bodyData, qsizetype(length)) != crc)
        return damaged(QStringLiteral("the checksum does not match"));

    QByteArray inflated;
    if (flags & FlagCompressed) {
        // qUncompress allocates the size its first four bytes claim: bound it first.
        if (length < 4)
            return damaged(QStringLiteral("the compressed body is too short"));
        const auto *p = reinterpret_cast<const uint8_t *>(bodyData);
        const uint64_t claimed =
            uint64_t(p[0]) << 24 | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 8 | uint64_t(p[3]);
        if (claimed > uint64_t(MaxFileSize) || claimed > length * 1100)
            return damaged(QStringLiteral("the compressed body claims an impossible size"));
        inflated = qUncompress(reinterpret_cast<const uchar *>(bodyData), qsizetype(length));
        if (inflated.isEmpty())
            return damaged(QStringLiteral("the compressed body cannot be read"));
        bodyData = inflated.constData();
        length = uint64_t(inflated.size());
    }

    BinaryReader in(bodyData, qsizetype(length));
    const int v = int(version);
    auto fail = [&](const QString &where) {
        return in.ok() ? damaged(where) : damaged(where + QStringLiteral(" runs past the end"));
    };
    doc.m_nextHandle = in.u64();
    for (int i = 0; i < Palette::Size; ++i)
        doc.m_palette.setRgb(i, QRgb(in.u32()));
    DocumentDefaults &d = doc.m_defaults;
    d.penColor = readColor(in);
    d.penStyle = in.i32();
    d.penWidth = in.f64();
    d.fillColor = readColor(in);
    d.fillBkColor = readColor(in);
    d.fillMode = in.i32();
    d.hatchBlock = in.text();
    d.textStyle = in.text();
    d.textHeight = in.f64();
    d.horJustify = in.i32();
    d.activeLayer = in.text();
    if (!in.ok())
        return fail(QStringLiteral("the drawing settings"));

    uint32_t n = in.count(4 + 1 + 9);
    for (uint32_t i = 0; i < n && in.ok(); ++i) {
        const QString name = in.text();
        const uint8_t bits = in.u8();
        const FigureColor color = readColor(in);
        Layer *layer = doc.m_layers.Add(name);
        if (!layer) {
            in.fail();
            break;
        }
        layer->m_frozen = bits & 1;
        layer->m_locked = bits & 2;
        layer->m_visible = bits & 4;
        layer->m_color = color;
    }
    if (!in.ok())
        return fail(QStringLiteral("the layer table"));

    n = in.count(4 + 4 + 8 + 4);
    for (uint32_t i = 0; i < n && in.ok(); ++i) {
        const QString name = in.text();
        TextStyle *s = doc.m_textStyles.Add(name);
        if (!s) {
            in.fail();
            break;
        }
        s->m_fontName = in.text();
        s->m_height = in.f64();
        s->m_flags = in.i32();
    }
    if (!in.ok())
        return fail(QStringLiteral("the text styles"));

    n = in.count(4 + 4 + 8 + 8 + 12 + 8);
    for (uint32_t i = 0; i < n && in.ok(); ++i) {
        const QString name = in.text();
        DimStyle *s = doc.m_dimStyles.Add(name);
        if (!s) {
            in.fail();
            break;
        }
        s->m_textStyle = in.text();
        s->m_textHeight = in.f64();
        s->m_arrowSize = in.f64();
        s->m_dimLineColor = in.u32();
        s->m_extLineColor = in.u32();
        s->m_textColor = in.u32();
        s->m_options = in.i32();
        s->m_colorIndex = in.i32();
    }
    if (!in.ok())
        return fail(QStringLiteral("the dimension styles"));

    n = in.count(8);
    for (uint32_t i = 0; i < n && in.ok(); ++i) {
        const QString name = in.text();
        const QByteArray encoded = in.bytes();
        if (in.ok())
            doc.m_images.Add(std::make_shared<ImageDefinition>(name, encoded));
    }
    if (!in.ok())
        return fail(QStringLiteral("the image table"));

    n = in.count(4 + 16 + 4);
    if (n < uint32_t(BlockTable::ReservedCount))
        return fail(QStringLiteral("the block table"));
    for (uint32_t i = 0; i < n && in.ok(); ++i) {
        const QString name = in.text();
        const QPointF base = in.point();
        Block *b = nullptr;
        if (i < uint32_t(BlockTable::ReservedCount)) {
            b = doc.m_blocks.item(int(i));
        } else {
            bool created = false;
            b = doc.m_blocks.Add(name, base, &created);
            if (!created) // a repeated name
                in.fail();
        }
        if (!b || !in.ok())
            return fail(QStringLiteral("the block table"));
        b->m_base = base;
        if (!BodyReader::figures(in, b->m_figures, doc, v))
            return fail(QStringLiteral("block \"%1\"").arg(name));
    }
    if (!in.ok())
        return fail(QStringLiteral("the block table"));
    if (!BodyReader::figures(in, doc.m_figures, doc, v))
        return fail(QStringLiteral("the figure list"));
    if (in.u32() != EndMark || in.remaining() != 0)
        return fail(QStringLiteral("the end of the drawing"));
    doc.m_indexAll = true;
    doc.m_modified = false;
    return ErrorResult::success();
}

ErrorResult DocumentFile::read(const QString &path, Document &doc)
{
    auto failure = [&](int code, const QString &why) {
        return ErrorResult::failure(code, QStringLiteral("Opening the drawing \"%1\": %2")
                                              .arg(QDir::toNativeSeparators(path), why));
    };
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return failure(FileError::NotFound, QStringLiteral("The file could not be found."));
    if (info.isDir())
        return failure(FileError::AccessDenied, QStringLiteral("It is a folder, not a file."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(
            FileError::AccessDenied,
            QStringLiteral("The file could not be accessed (%1).").arg(file.errorString()));
    if (file.size() > MaxFileSize)
        return failure(FileError::OutOfMemory, QStringLiteral("The file is too large."));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(FileError::AccessDenied,
                       QStringLiteral("The file could not be read (%1).").arg(file.errorString()));
    ErrorResult r = decode(bytes, doc);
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
    if (path.isEmpty())
        return failure(FileError::BadPath, QStringLiteral("No file name was given."));
    const QFileInfo info(path);
    if (info.isDir())
        return failure(FileError::CannotCreate, QStringLiteral("It is a folder, not a file."));
    if (!info.absoluteDir().exists())
        return failure(FileError::BadPath, QStringLiteral("The folder does not exist."));
    const QByteArray bytes = encode(doc);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(
            FileError::CannotCreate,
            QStringLiteral("The file could not be created (%1).").arg(file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return failure(13, QStringLiteral("The file could not be written (%1).").arg(why));
    }
    if (!file.commit())
        return failure(
            FileError::CannotCreate,
            QStringLiteral("The file could not be written (%1).").arg(file.errorString()));
    return ErrorResult::success();
}

} // namespace engine
