// Dynamic symbol sizes: the sized block name and block, and the size file.
#include "plan/symbolsizes.h"

#include "core/fileio.h"
#include "plan/symbolresize.h"
#include "platform/engine/document.h"

#include <QFile>
#include <QtEndian>
#include <cmath>

// Builds the key for a sized block. With name "Door.1", first 36 and second 80 the result is
// "Door_1(36x80)". With first 2.5 it is "Door_1(2_5x80)", because the dot replacement runs over
// the whole string, sizes included. Up to 15 significant digits are kept.
QString SizedSymbolBlockName(const QString &name, double first, double second)
{
    QString result = name;
    // A zero, negative or NaN size leaves only the name, since NaN > 0 is false.
    if (first > 0 && second > 0)
        result +=
            u'(' + QString::number(first, 'g', 15) + u'x' + QString::number(second, 'g', 15) + u')';
    result.replace(u'.', u'_');
    return result;
}

engine::Block *BuildResizedSymbolBlock(engine::Document &scratch, const engine::Block &block,
                                       double first, double second)
{
    // New empties the scratch document, so each call starts with only the layers added here and no
    // block left from an earlier call.
    scratch.New();
    scratch.defaults().activeLayer = QStringLiteral("0");
    scratch.Layers().Add(QStringLiteral("PROPERTIES"));
    scratch.Layers().Add(QStringLiteral("1"));
    const QString name = block.name() == QLatin1String("_temp_cursor_symbol")
                             ? block.name()
                             : SizedSymbolBlockName(block.name(), first, second);
    engine::Block *sized = scratch.Blocks().Add(name, QPointF(0, 0));
    if (!sized)
        return nullptr;
    // The reference rectangle with part code "0" goes in first, so it is item 0 and every rule
    // with reference code 0 finds it. Its width is the second size and its height the first; a
    // non-finite size becomes 0.
    auto reference = std::make_unique<engine::RectFigure>();
    reference->setWidth(std::isfinite(second) ? second : 0);
    reference->setHeight(std::isfinite(first) ? first : 0);
    reference->setUrl(QStringLiteral("0"));
    sized->Figures().Add(std::move(reference));
    // The parts as an insert at (0, 0) would place them: by the block's base point.
    const QPointF shift = -block.BasePoint();
    // Parts are resized in block order against `sized`, which by then holds the reference and
    // every part resized before. A rule naming an earlier part therefore reads that part's resized
    // geometry, and reordering the block's figures changes the results.
    for (const auto &f : block.Figures()) {
        // Each part is resized from a copy, so the source block is left untouched.
        std::unique_ptr<engine::Figure> source = f->Copy();
        if (!shift.isNull())
            source->Move(QPointF(0, 0), shift);
        std::unique_ptr<engine::Figure> part = ResizeSymbolPart(*sized, *source);
        if (!part)
            part = std::move(source); // a kind the rules do not know stays as drawn
        part->setPenColor(engine::FigureColor::fromIndex(engine::FigureColor::ByBlockIndex));
        sized->Figures().Add(std::move(part));
    }
    // The reference rectangle and the construction parts (negative part code) are removed only
    // after every part is resized, because later parts may still line up with them.
    std::vector<engine::Figure *> gone{sized->Figures().item(0)};
    for (const auto &f : sized->Figures())
        if (f.get() != gone.front() && PartCode(f->url()) < 0)
            gone.push_back(f.get()); // construction parts only guide the resize
    scratch.DeleteFigures(gone);
    return sized;
}

namespace {

// A missing file counts as a successful read of no bytes, so Find and Read answer -1 and Write
// starts at record 1. Only a failed open sets ok to false.
QByteArray readWholeFile(const QString &path, bool *ok)
{
    QFile file(path);
    if (!file.exists()) {
        *ok = true;
        return {};
    }
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

} // namespace

int32_t FindSymbolSizeRecord(const QString &path, int32_t sub, int32_t itemType,
                             int32_t subItemType)
{
    bool ok = false;
    const QByteArray bytes = readWholeFile(path, &ok);
    // Trailing bytes short of a whole record are ignored: a 130-byte file holds 2 records.
    const int32_t count = int32_t(bytes.size() / SymbolSizeRecordBytes);
    if (!ok || count < 1)
        return -1;
    // Records are scanned in file order and the first match wins. The number returned is 1-based,
    // so a match at index 2 gives 3. Offsets 4, 8 and 12 hold the sub category, item type and sub
    // item type.
    for (int32_t i = 0; i < count; ++i) {
        const char *at = bytes.constData() + i * SymbolSizeRecordBytes;
        if (qFromLittleEndian<int32_t>(at + 4) == sub &&
            qFromLittleEndian<int32_t>(at + 8) == itemType &&
            (subItemType == 0 || qFromLittleEndian<int32_t>(at + 12) == subItemType))
            return i + 1;
    }
    return 0;
}

int32_t ReadSymbolSizeRecord(const QString &path, int32_t n, double &first, double &second)
{
    first = second = 0;
    bool ok = false;
    const QByteArray bytes = readWholeFile(path, &ok);
    // Record n must end within the file. With 128 bytes, n = 2 ends at byte 128 and is read, while
    // n = 3 would end at 192 and fails. The 64-bit product keeps a large n from overflowing.
    if (!ok || n < 1 || qint64(n) * SymbolSizeRecordBytes > bytes.size())
        return -1;
    const char *at = bytes.constData() + qint64(n - 1) * SymbolSizeRecordBytes;
    // The two sizes sit at offsets 24 and 32.
    const double a = qFromLittleEndian<double>(at + 24);
    const double b = qFromLittleEndian<double>(at + 32);
    if (!std::isfinite(a) || !std::isfinite(b) || a < 0 || b < 0)
        return -1;
    first = a;
    second = b;
    return 0;
}

int32_t WriteSymbolSizeRecord(const QString &path, int32_t &n, int32_t sub, int32_t itemType,
                              int32_t subItemType, double first, double second, ErrorResult *why)
{
    bool ok = false;
    QByteArray bytes = readWholeFile(path, &ok);
    if (!ok) {
        // The file is opened again only to obtain the system's error text for `why`.
        if (why) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            *why = ErrorResult::failure(-1, file.errorString());
        }
        return -1;
    }
    // When appending, a 130-byte file gives n = 130 / 64 + 1 = 3, starting at byte 128, so the two
    // stray bytes are overwritten.
    if (n <= 0)
        n = int32_t(bytes.size() / SymbolSizeRecordBytes) + 1;
    const qint64 start = qint64(n - 1) * SymbolSizeRecordBytes;
    // The start offset may not pass 2^24 bytes, which caps n at 262145.
    if (start > (qint64(1) << 24)) {
        if (why)
            *why = ErrorResult::badInput(QStringLiteral("Bad symbol size record number."));
        return -1; // no size file grows that large
    }
    // Writing past the end pads with zero bytes. Writing record 5 into a 128-byte file also
    // creates zeroed records 3 and 4, whose sizes read back as 0.
    if (bytes.size() < start + SymbolSizeRecordBytes)
        bytes.append(QByteArray(int(start + SymbolSizeRecordBytes - bytes.size()), '\0'));
    char *at = bytes.data() + start;
    // The record is zeroed first, so the unused bytes 16 to 23 and 40 to 63 are 0 whatever was
    // there before.
    std::fill(at, at + SymbolSizeRecordBytes, '\0');
    qToLittleEndian<float>(1.0f, at);
    qToLittleEndian<int32_t>(sub, at + 4);
    qToLittleEndian<int32_t>(itemType, at + 8);
    qToLittleEndian<int32_t>(subItemType, at + 12);
    qToLittleEndian<double>(first, at + 24);
    qToLittleEndian<double>(second, at + 32);
    if (const ErrorResult r = WriteFileAtomically(path, bytes); !r.ok()) {
        if (why)
            *why = r;
        return -1;
    }
    return n;
}
