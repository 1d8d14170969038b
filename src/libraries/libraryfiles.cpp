// The library data file: symbol records, the layout record, their readers and writers.
#include "libraries/libraryfiles.h"

#include "core/fileio.h"
#include "core/textencoding.h"
#include "core/textroutines.h"
#include "platform/helper/klvdll.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

// Little-endian fields at fixed offsets of a byte buffer.
template <typename T> void put(QByteArray &b, int offset, T value)
{
    // qToLittleEndian gives the same bytes on any host, and memcpy writes at any offset, which
    // matters because fields such as 174 or 182 are not multiples of four; the buffer must already
    // hold offset + sizeof(T) bytes.
    T le = qToLittleEndian(value);
    std::memcpy(b.data() + offset, &le, sizeof(T));
}
void putF32(QByteArray &b, int offset, float v)
{
    // A real is stored by its bit pattern, copied into an integer of the same width so its byte
    // order is handled as an integer's.
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put<uint32_t>(b, offset, bits);
}
void putF64(QByteArray &b, int offset, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    put<uint64_t>(b, offset, bits);
}
template <typename T> T get(const QByteArray &b, int offset)
{
    // Reads sizeof(T) bytes at offset with no length check; every caller checks the buffer's size
    // first.
    T v;
    std::memcpy(&v, b.constData() + offset, sizeof(T));
    return qFromLittleEndian(v);
}
float getF32(const QByteArray &b, int offset)
{
    // The inverse of putF32: the little-endian integer is brought to host order, and then its bits
    // become the float.
    const uint32_t bits = get<uint32_t>(b, offset);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}
double getF64(const QByteArray &b, int offset)
{
    const uint64_t bits = get<uint64_t>(b, offset);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

// A number of a record at its byte offset: a 32-bit integer, a 32-bit or 64-bit real, or a
// real kept as a whole 32-bit number.
template <class Record> struct NumberField
{
    // Each entry sets exactly one of the three member pointers, the one its Kind uses, and Put and
    // Get dereference only that one.
    enum Kind { Int32, Real32, Real64, WholeReal32 };
    int Offset;
    Kind Type;
    int32_t Record::*Int = nullptr;
    float Record::*Float = nullptr;
    double Record::*Double = nullptr;

    // The factories keep the kind and the member pointer matched, so a table entry cannot pair a
    // float member with Int32.
    static constexpr NumberField Integer(int offset, int32_t Record::*m)
    {
        return {offset, Int32, m, nullptr, nullptr};
    }
    static constexpr NumberField Single(int offset, float Record::*m)
    {
        return {offset, Real32, nullptr, m, nullptr};
    }
    static constexpr NumberField Whole(int offset, float Record::*m)
    {
        return {offset, WholeReal32, nullptr, m, nullptr};
    }
    static constexpr NumberField Real(int offset, double Record::*m)
    {
        return {offset, Real64, nullptr, nullptr, m};
    }

    void Put(QByteArray &b, const Record &r) const
    {
        switch (Type) {
        case Int32:
            put<int32_t>(b, Offset, r.*Int);
            break;
        case Real32:
            putF32(b, Offset, r.*Float);
            break;
        case WholeReal32:
            // WholeReal32 stores the float rounded by RoundToLong as a 32-bit integer: 2.6 is
            // written as 3 and reads back as 3.0, so a fraction does not survive a round trip.
            put<int32_t>(b, Offset, RoundToLong(r.*Float));
            break;
        case Real64:
            putF64(b, Offset, r.*Double);
            break;
        }
    }
    void Get(const QByteArray &b, Record &r) const
    {
        switch (Type) {
        case Int32:
            r.*Int = get<int32_t>(b, Offset);
            break;
        case Real32:
            r.*Float = getF32(b, Offset);
            break;
        case WholeReal32:
            r.*Float = float(get<int32_t>(b, Offset));
            break;
        case Real64:
            r.*Double = getF64(b, Offset);
            break;
        }
    }
};

using SymbolNumber = NumberField<SymbolRecord>;
// The record's numbers by byte offset. Together with TextFields they cover bytes 0 to 5542:
// numbers 0–23, three 50-byte texts 24–173, seven 4-byte numbers 174–201, DimensionSizeString
// 202–5201, three texts to 5351, four doubles 5352–5383, ViewCount 5384–5387 and LibraryText
// 5388–5542. Bytes 5543 to 5578 of the 5,579 are never written and stay zero.
const SymbolNumber SymbolNumbers[] = {
    SymbolNumber::Single(0, &SymbolRecord::SymbolVersion),
    SymbolNumber::Integer(4, &SymbolRecord::MainCategory),
    SymbolNumber::Integer(8, &SymbolRecord::SubCategory),
    SymbolNumber::Integer(12, &SymbolRecord::ItemType),
    SymbolNumber::Integer(16, &SymbolRecord::Mode),
    SymbolNumber::Integer(20, &SymbolRecord::SortOrder),
    SymbolNumber::Integer(174, &SymbolRecord::InfoField12),
    SymbolNumber::Single(178, &SymbolRecord::KeypadScale),
    SymbolNumber::Integer(182, &SymbolRecord::KeypadRotation),
    SymbolNumber::Integer(186, &SymbolRecord::LastSizeIndex),
    SymbolNumber::Integer(190, &SymbolRecord::IsDynamic),
    SymbolNumber::Whole(194, &SymbolRecord::InteractType),
    SymbolNumber::Integer(198, &SymbolRecord::BitNumber),
    SymbolNumber::Real(5352, &SymbolRecord::Value1Minimum),
    SymbolNumber::Real(5360, &SymbolRecord::Value1Maximum),
    SymbolNumber::Real(5368, &SymbolRecord::Value2Minimum),
    SymbolNumber::Real(5376, &SymbolRecord::Value2Maximum),
    SymbolNumber::Integer(5384, &SymbolRecord::ViewCount),
};

using LayoutNumber = NumberField<LibraryLayout>;
// The 60-byte layout record has doubles at 0 and at 24–55, and 32-bit integers at 8, 12, 16, 20
// and 56, ending exactly at byte 60.
const LayoutNumber LayoutNumbers[] = {
    LayoutNumber::Real(0, &LibraryLayout::SubCellSize),
    LayoutNumber::Integer(8, &LibraryLayout::PopupOffsetPixels),
    LayoutNumber::Integer(12, &LibraryLayout::ExtraValue),
    LayoutNumber::Integer(16, &LibraryLayout::Reserved16),
    LayoutNumber::Integer(20, &LibraryLayout::MainCellSize),
    LayoutNumber::Real(24, &LibraryLayout::CaptionTextHeight),
    LayoutNumber::Real(32, &LibraryLayout::CellsBottom),
    LayoutNumber::Real(40, &LibraryLayout::CaptionY),
    LayoutNumber::Real(48, &LibraryLayout::MainSymbolScale),
    LayoutNumber::Integer(56, &LibraryLayout::Reserved56),
};

// A fixed-width text of the symbol record: Width bytes at Offset, with Name used only in putText's
// messages.
struct TextField
{
    const char *Name;
    int Offset;
    int Width;
    QString SymbolRecord::*Member;
};

constexpr TextField TextFields[] = {
    {"SymbolName", 24, 50, &SymbolRecord::SymbolName},
    {"CategoryText", 74, 50, &SymbolRecord::CategoryText},
    {"Description", 124, 50, &SymbolRecord::Description},
    {"DimensionSizeString", 202, 5000, &SymbolRecord::DimensionSizeString},
    {"SizeText", 5202, 50, &SymbolRecord::SizeText},
    {"Value1Label", 5252, 50, &SymbolRecord::Value1Label},
    {"Value2Label", 5302, 50, &SymbolRecord::Value2Label},
    {"LibraryText", 5388, 155, &SymbolRecord::LibraryText},
};

ErrorResult putText(QByteArray &b, const TextField &field, const QString &value)
{
    // The value is trimmed before encoding, so the width limit counts the trimmed text's
    // Windows-1252 bytes, one byte per character.
    const QString trimmed = TrimBlanks(value);
    bool ok = true;
    const QByteArray bytes = EncodeWindows1252(trimmed, &ok);
    const QString name = QString::fromLatin1(field.Name);
    // An unencodable character refuses the field before any of its bytes are written.
    if (!ok)
        return ErrorResult::badInput(name +
                                     QStringLiteral(" holds a character that cannot be "
                                                    "stored: \"") +
                                     trimmed + u'"');
    if (bytes.size() > field.Width)
        return ErrorResult::badInput(
            name + QStringLiteral(" is longer than %1 characters: \"").arg(field.Width) + trimmed +
            u'"');
    // The text goes at the field's start and the rest is filled with blanks: "Outlet" in a 50-byte
    // field is 6 bytes and 44 spaces. Decoding trims those blanks off again.
    std::memcpy(b.data() + field.Offset, bytes.constData(), size_t(bytes.size()));
    std::memset(b.data() + field.Offset + bytes.size(), ' ', size_t(field.Width - bytes.size()));
    return ErrorResult::success();
}

// Pads with blanks to width after trimming; a longer text is returned whole, not cut.
QString padded(const QString &text, int width)
{
    QString t = TrimBlanks(text);
    if (t.size() < width)
        t += QString(width - t.size(), u' ');
    return t;
}

} // namespace

LibraryLayout &MainLibraryLayout()
{
    // One layout is shared by every caller for the program's life. InitLibraryLayout overwrites it
    // in place, so references taken earlier stay valid.
    static LibraryLayout layout;
    return layout;
}

void InitLibraryLayout()
{
    // The layout starts from its defaults, so every field not set here becomes 0.
    LibraryLayout layout;
    layout.SubCellSize = 10.0;
    layout.PopupOffsetPixels = 40;
    layout.ExtraValue = 10;
    MainLibraryLayout() = layout;
}

ErrorResult EncodeSymbolRecord(const SymbolRecord &r, QByteArray &bytes)
{
    // Only the real-valued fields can be NaN or infinite; InteractType is checked as a double,
    // although it is stored rounded. Any one of them refuses the record and leaves bytes
    // unchanged.
    const double numbers[] = {r.SymbolVersion, r.KeypadScale,   r.InteractType, r.Value1Minimum,
                              r.Value1Maximum, r.Value2Minimum, r.Value2Maximum};
    for (const double v : numbers) {
        if (!std::isfinite(v))
            return ErrorResult::badInput(QStringLiteral("The symbol \"%1\" holds a number that "
                                                        "is not finite.")
                                             .arg(TrimBlanks(r.SymbolName)));
    }
    // The buffer is zero-filled at the full record size, so bytes that no field covers stay zero.
    QByteArray b(SymbolRecordBytes, '\0');
    for (const SymbolNumber &field : SymbolNumbers)
        field.Put(b, r);
    for (const TextField &field : TextFields) {
        // The first text that fails stops the encoding, and its message names the field. bytes is
        // still unchanged, because it is assigned only at the end.
        if (ErrorResult e = putText(b, field, r.*field.Member); !e.ok())
            return e;
    }
    bytes = b;
    return ErrorResult::success();
}

SymbolRecord DecodeSymbolRecord(const QByteArray &b)
{
    SymbolRecord r;
    // A buffer shorter than a record gives a default record rather than a partial one.
    if (b.size() < SymbolRecordBytes)
        return r;
    for (const SymbolNumber &field : SymbolNumbers)
        field.Get(b, r);
    for (const TextField &field : TextFields)
        r.*field.Member = TrimBlanks(DecodeWindows1252(b.mid(field.Offset, field.Width)));
    // Only LibraryText is padded back to 155 characters, the form in which SymbolRecord keeps it.
    r.LibraryText = padded(r.LibraryText, 155);
    return r;
}

QByteArray EncodeLibraryLayout(const LibraryLayout &l)
{
    // Unlike a symbol record, a layout always encodes: there is no check and no failure.
    QByteArray b(LibraryLayoutBytes, '\0');
    for (const LayoutNumber &field : LayoutNumbers)
        field.Put(b, l);
    return b;
}

LibraryLayout DecodeLibraryLayout(const QByteArray &b)
{
    LibraryLayout l;
    // A short buffer gives a default, all-zero layout.
    if (b.size() < LibraryLayoutBytes)
        return l;
    for (const LayoutNumber &field : LayoutNumbers)
        field.Get(b, l);
    return l;
}

ErrorResult ReadLibrarySymbolRecord(const QString &path, int32_t n, SymbolRecord &record)
{
    QFile f(path);
    // If the open fails, the result is 5 when the file exists and 2 when it is absent. record is
    // left untouched on every failure path.
    if (!f.open(QIODevice::ReadOnly))
        return ErrorResult::failure(f.exists() ? 5 : 2, QStringLiteral("Cannot open the library "
                                                                       "file \"%1\": %2")
                                                            .arg(path, f.errorString()));
    const qint64 length = f.size();
    const QString where = QStringLiteral("The library file \"%1\" ").arg(path);
    const QByteArray header = f.read(LibraryHeaderBytes);
    // The file must begin with the 8-byte real signature; fewer than 8 bytes counts as no
    // signature, not as a short file.
    if (header.size() < 8 || getF64(header, 0) != LibrarySignature)
        return ErrorResult::failure(-1, where + QStringLiteral("is not a library data file."));
    // A file of 8 to 11 bytes has the signature, but the count at byte 8 is incomplete.
    if (header.size() < 12)
        return ErrorResult::failure(-5, where + QStringLiteral("is cut short."));
    const int32_t count = get<int32_t>(header, 8);
    if (count < 1)
        return ErrorResult::failure(-2, where + QStringLiteral("holds no symbols."));
    if (n < 1 || count < n)
        return ErrorResult::failure(
            -3, where + QStringLiteral("has no symbol %1 (it holds %2).").arg(n).arg(count));
    // A count the file cannot hold is damage, not a number of records to trust.
    if (qint64(count) > (length - LibraryHeaderBytes) / SymbolRecordBytes + 1)
        return ErrorResult::failure(
            -4, where + QStringLiteral("claims %1 symbols but is only %2 bytes long.")
                            .arg(count)
                            .arg(length));
    // Records start after the 20-byte header. Record 3 begins at 20 + 2 × 5,579 = 11,178, so the
    // file needs at least 16,757 bytes.
    const qint64 start = LibraryHeaderBytes + qint64(n - 1) * SymbolRecordBytes;
    if (length < start + SymbolRecordBytes)
        return ErrorResult::failure(-5, where + QStringLiteral("ends before symbol %1.").arg(n));
    if (!f.seek(start))
        return ErrorResult::failure(5, where + f.errorString());
    const QByteArray bytes = f.read(SymbolRecordBytes);
    // A read shorter than a record, even after the length check, is treated as the file ending
    // early.
    if (bytes.size() != SymbolRecordBytes)
        return ErrorResult::failure(-5, where + QStringLiteral("ends before symbol %1.").arg(n));
    record = DecodeSymbolRecord(bytes);
    return ErrorResult::success();
}

int32_t WriteLibrarySymbolRecord(const QString &path, int32_t n, const SymbolRecord &record)
{
    QByteArray bytes;
    // A refused record returns its ErrorResult's number and touches no file.
    if (ErrorResult e = EncodeSymbolRecord(record, bytes); !e.ok())
        return e.ErrorNumber;
    QFile f(path);
    // The result is 2 when the file is absent and 5 when it exists but cannot be opened.
    if (!f.open(QIODevice::ReadOnly))
        return f.exists() ? 5 : 2;
    // The whole file is read into memory and closed before the new file is written under the same
    // path.
    QByteArray data = f.readAll();
    f.close();
    const qint64 start = LibraryHeaderBytes + qint64(n - 1) * SymbolRecordBytes;
    // n is checked only here, after start is computed. An n below 1, or a file that ends inside
    // record n, gives -5 with nothing written; the header's record count is not consulted.
    if (n < 1 || data.size() < start + SymbolRecordBytes)
        return -5;
    // The whole file is written anew under a temporary name, so a failed write loses nothing.
    data.replace(qsizetype(start), SymbolRecordBytes, bytes);
    const ErrorResult r = WriteFileAtomically(path, data);
    // A failure whose number is 0 is still reported as 5, so 0 is returned only on success.
    return r.ok() ? 0 : (r.ErrorNumber ? r.ErrorNumber : 5);
}

int32_t ReadLibraryLayoutRecord(const QString &path, LibraryLayout &layout)
{
    QFile f(path);
    // An absent file gives -1, the same as a file that is not a library; an existing file that
    // cannot be opened gives 5.
    if (!f.open(QIODevice::ReadOnly))
        return f.exists() ? 5 : -1;
    const QByteArray head = f.read(8);
    if (head.size() < 8 || getF64(head, 0) != LibrarySignature)
        return -1;
    // The file needs at least 80 bytes, a header and a layout. The record count is not checked:
    // the last 60 bytes are taken as the layout whatever the count says.
    if (f.size() < LibraryHeaderBytes + LibraryLayoutBytes)
        return -1;
    if (!f.seek(f.size() - LibraryLayoutBytes))
        return 5;
    layout = DecodeLibraryLayout(f.read(LibraryLayoutBytes));
    return 0;
}

void ReadKeypadLayoutFields(const QString &text, LibraryLayout &layout)
{
    const QString comma = QStringLiteral(",");
    // Fields are numbered as GETVALUEFROMSTRINGBYPOSITION numbers them, with a comma as the
    // separator; a NaN or infinite value becomes 0.
    auto number = [&](int n) {
        const double v = GETVALUEFROMSTRINGBYPOSITION(text, n, comma);
        return std::isfinite(v) ? v : 0.0;
    };
    // The cell size is rounded to a whole number, so 47.6 gives 48. Fields 1 to 3 and any field
    // after 8 are not read.
    layout.MainCellSize = RoundToLong(number(4));
    layout.MainSymbolScale = number(5);
    layout.CaptionTextHeight = number(6);
    layout.CellsBottom = number(7);
    layout.CaptionY = number(8);
}

LibraryLayout MergeLibraryLayouts(const LibraryLayout &accumulated, const LibraryLayout &next)
{
    // The larger MainCellSize wins as a whole record, and on equal sizes the ternary picks next.
    // Four fields are then forced, whatever either input held.
    LibraryLayout r = accumulated.MainCellSize > next.MainCellSize ? accumulated : next;
    r.SubCellSize = 6.0;
    r.PopupOffsetPixels = 40;
    r.ExtraValue = 0;
    r.Reserved56 = 0;
    return r;
}

ErrorResult WriteLibraryDataFile(const QString &path, int32_t keypadBytes, int32_t cacheBytes,
                                 const QList<SymbolRecord> &records, const LibraryLayout &layout)
{
    // The header holds the signature as a double at 0, the record count at 8, and the keypad and
    // cache drawings' byte lengths at 12 and 16.
    QByteArray data(LibraryHeaderBytes, '\0');
    putF64(data, 0, LibrarySignature);
    put<int32_t>(data, 8, int32_t(records.size()));
    put<int32_t>(data, 12, keypadBytes);
    put<int32_t>(data, 16, cacheBytes);
    // Reserves the final size up front: 20 + 5,579 × count + 60 bytes.
    data.reserve(LibraryHeaderBytes + records.size() * SymbolRecordBytes + LibraryLayoutBytes);
    for (const SymbolRecord &r : records) {
        QByteArray bytes;
        // A refused record stops the write before the file is touched, and the message names that
        // record's faulty field.
        if (ErrorResult e = EncodeSymbolRecord(r, bytes); !e.ok())
            return e;
        data += bytes;
    }
    data += EncodeLibraryLayout(layout);
    return WriteFileAtomically(path, data);
}

ErrorResult CheckLibraryDataFile(const QString &dataPath, const QString &keypadPath,
                                 const QString &cachePath, LibraryDataHeader *header)
{
    QFile f(dataPath);
    // The open codes match ReadLibrarySymbolRecord: 5 for an existing file that cannot be opened,
    // 2 for an absent one.
    if (!f.open(QIODevice::ReadOnly))
        return ErrorResult::failure(f.exists() ? 5 : 2,
                                    QStringLiteral("Cannot open the library file \"%1\": %2")
                                        .arg(dataPath, f.errorString()));
    const qint64 length = f.size();
    const QByteArray head = f.read(LibraryHeaderBytes);
    const QString where = QStringLiteral("The library file \"%1\" ").arg(dataPath);
    if (head.size() < 8 || getF64(head, 0) != LibrarySignature)
        return ErrorResult::invalidData(where + QStringLiteral("is not a library data file."));
    // Here, anything shorter than the full 20-byte header counts as cut short.
    if (head.size() < LibraryHeaderBytes)
        return ErrorResult::invalidData(where + QStringLiteral("is cut short."));
    LibraryDataHeader h{get<int32_t>(head, 8), get<int32_t>(head, 12), get<int32_t>(head, 16)};
    if (h.Count < 1)
        return ErrorResult::invalidData(where + QStringLiteral("holds no symbols."));
    // The length must match exactly: 2 records need 20 + 11,158 + 60 = 11,238 bytes, and one byte
    // more or less fails.
    const qint64 expected =
        LibraryHeaderBytes + qint64(h.Count) * SymbolRecordBytes + LibraryLayoutBytes;
    if (length != expected)
        return ErrorResult::invalidData(where +
                                        QStringLiteral("is %1 bytes long; %2 symbols need %3.")
                                            .arg(length)
                                            .arg(h.Count)
                                            .arg(expected));
    // The stored lengths tie the data file to its two drawings. A drawing that is missing, or
    // whose size differs from the recorded length, fails the check.
    const QFileInfo keypad(keypadPath), cache(cachePath);
    if (!keypad.isFile() || keypad.size() != h.KeypadBytes)
        return ErrorResult::invalidData(
            QStringLiteral("The library drawing \"%1\" does not match its data file; rebuild the "
                           "libraries.")
                .arg(keypadPath));
    if (!cache.isFile() || cache.size() != h.CacheBytes)
        return ErrorResult::invalidData(
            QStringLiteral("The library drawing \"%1\" does not match its data file; rebuild the "
                           "libraries.")
                .arg(cachePath));
    // header is filled only when every check passes; a null pointer skips it.
    if (header)
        *header = h;
    return ErrorResult::success();
}
