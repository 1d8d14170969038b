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
    T le = qToLittleEndian(value);
    std::memcpy(b.data() + offset, &le, sizeof(T));
}
void putF32(QByteArray &b, int offset, float v)
{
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
    T v;
    std::memcpy(&v, b.constData() + offset, sizeof(T));
    return qFromLittleEndian(v);
}
float getF32(const QByteArray &b, int offset)
{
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
    const QString trimmed = TrimBlanks(value);
    bool ok = true;
    const QByteArray bytes = EncodeWindows1252(trimmed, &ok);
    const QString name = QString::fromLatin1(field.Name);
    if (!ok)
        return ErrorResult::badInput(name +
                                     QStringLiteral(" holds a character that cannot be "
                                                    "stored: \"") +
                                     trimmed + u'"');
    if (bytes.size() > field.Width)
        return ErrorResult::badInput(
            name + QStringLiteral(" is longer than %1 characters: \"").arg(field.Width) + trimmed +
            u'"');
    std::memcpy(b.data() + field.Offset, bytes.constData(), size_t(bytes.size()));
    std::memset(b.data() + field.Offset + bytes.size(), ' ', size_t(field.Width - bytes.size()));
    return ErrorResult::success();
}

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
    static LibraryLayout layout;
    return layout;
}

void InitLibraryLayout()
{
    LibraryLayout layout;
    layout.SubCellSize = 10.0;
    layout.PopupOffsetPixels = 40;
    layout.ExtraValue = 10;
    MainLibraryLayout() = layout;
}

ErrorResult EncodeSymbolRecord(const SymbolRecord &r, QByteArray &bytes)
{
    const double numbers[] = {r.SymbolVersion, r.KeypadScale,   r.InteractType, r.Value1Minimum,
                              r.Value1Maximum, r.Value2Minimum, r.Value2Maximum};
    for (const double v : numbers) {
        if (!std::isfinite(v))
            return ErrorResult::badInput(QStringLiteral("The symbol \"%1\" holds a number that "
                                                        "is not finite.")
                                             .arg(TrimBlanks(r.SymbolName)));
    }
    QByteArray b(SymbolRecordBytes, '\0');
    putF32(b, 0, r.SymbolVersion);
    put<int32_t>(b, 4, r.MainCategory);
    put<int32_t>(b, 8, r.SubCategory);
    put<int32_t>(b, 12, r.ItemType);
    put<int32_t>(b, 16, r.Mode);
    put<int32_t>(b, 20, r.SortOrder);
    put<int32_t>(b, 174, r.InfoField12);
    putF32(b, 178, r.KeypadScale);
    put<int32_t>(b, 182, r.KeypadRotation);
    put<int32_t>(b, 186, r.LastSizeIndex);
    put<int32_t>(b, 190, r.IsDynamic);
    put<int32_t>(b, 194, RoundToLong(r.InteractType));
    put<int32_t>(b, 198, r.BitNumber);
    putF64(b, 5352, r.Value1Minimum);
    putF64(b, 5360, r.Value1Maximum);
    putF64(b, 5368, r.Value2Minimum);
    putF64(b, 5376, r.Value2Maximum);
    put<int32_t>(b, 5384, r.ViewCount);
    for (const TextField &field : TextFields) {
        if (ErrorResult e = putText(b, field, r.*field.Member); !e.ok())
            return e;
    }
    bytes = b;
    return ErrorResult::success();
}

SymbolRecord DecodeSymbolRecord(const QByteArray &b)
{
    SymbolRecord r;
    if (b.size() < SymbolRecordBytes)
        return r;
    r.SymbolVersion = getF32(b, 0);
    r.MainCategory = get<int32_t>(b, 4);
    r.SubCategory = get<int32_t>(b, 8);
    r.ItemType = get<int32_t>(b, 12);
    r.Mode = get<int32_t>(b, 16);
    r.SortOrder = get<int32_t>(b, 20);
    r.InfoField12 = get<int32_t>(b, 174);
    r.KeypadScale = getF32(b, 178);
    r.KeypadRotation = get<int32_t>(b, 182);
    r.LastSizeIndex = get<int32_t>(b, 186);
    r.IsDynamic = get<int32_t>(b, 190);
    r.InteractType = float(get<int32_t>(b, 194));
    r.BitNumber = get<int32_t>(b, 198);
    r.Value1Minimum = getF64(b, 5352);
    r.Value1Maximum = getF64(b, 5360);
    r.Value2Minimum = getF64(b, 5368);
    r.Value2Maximum = getF64(b, 5376);
    r.ViewCount = get<int32_t>(b, 5384);
    for (const TextField &field : TextFields)
        r.*field.Member = TrimBlanks(DecodeWindows1252(b.mid(field.Offset, field.Width)));
    r.LibraryText = padded(r.LibraryText, 155);
    return r;
}

QByteArray EncodeLibraryLayout(const LibraryLayout &l)
{
    QByteArray b(LibraryLayoutBytes, '\0');
    putF64(b, 0, l.SubCellSize);
    put<int32_t>(b, 8, l.PopupOffsetPixels);
    put<int32_t>(b, 12, l.ExtraValue);
    put<int32_t>(b, 16, l.Reserved16);
    put<int32_t>(b, 20, l.MainCellSize);
    putF64(b, 24, l.CaptionTextHeight);
    putF64(b, 32, l.CellsBottom);
    putF64(b, 40, l.CaptionY);
    putF64(b, 48, l.MainSymbolScale);
    put<int32_t>(b, 56, l.Reserved56);
    return b;
}

LibraryLayout DecodeLibraryLayout(const QByteArray &b)
{
    LibraryLayout l;
    if (b.size() < LibraryLayoutBytes)
        return l;
    l.SubCellSize = getF64(b, 0);
    l.PopupOffsetPixels = get<int32_t>(b, 8);
    l.ExtraValue = get<int32_t>(b, 12);
    l.Reserved16 = get<int32_t>(b, 16);
    l.MainCellSize = get<int32_t>(b, 20);
    l.CaptionTextHeight = getF64(b, 24);
    l.CellsBottom = getF64(b, 32);
    l.CaptionY = getF64(b, 40);
    l.MainSymbolScale = getF64(b, 48);
    l.Reserved56 = get<int32_t>(b, 56);
    return l;
}

ErrorResult ReadLibrarySymbolRecord(const QString &path, int32_t n, SymbolRecord &record)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return ErrorResult::failure(f.exists() ? 5 : 2, QStringLiteral("Cannot open the library "
                                                                       "file \"%1\": %2")
                                                            .arg(path, f.errorString()));
    const qint64 length = f.size();
    const QString where = QStringLiteral("The library file \"%1\" ").arg(path);
    const QByteArray header = f.read(LibraryHeaderBytes);
    if (header.size() < 8 || getF64(header, 0) != LibrarySignature)
        return ErrorResult::failure(-1, where + QStringLiteral("is not a library data file."));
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
    const qint64 start = LibraryHeaderBytes + qint64(n - 1) * SymbolRecordBytes;
    if (length < start + SymbolRecordBytes)
        return ErrorResult::failure(-5, where + QStringLiteral("ends before symbol %1.").arg(n));
    if (!f.seek(start))
        return ErrorResult::failure(5, where + f.errorString());
    const QByteArray bytes = f.read(SymbolRecordBytes);
    if (bytes.size() != SymbolRecordBytes)
        return ErrorResult::failure(-5, where + QStringLiteral("ends before symbol %1.").arg(n));
    record = DecodeSymbolRecord(bytes);
    return ErrorResult::success();
}

int32_t WriteLibrarySymbolRecord(const QString &path, int32_t n, const SymbolRecord &record)
{
    QByteArray bytes;
    if (ErrorResult e = EncodeSymbolRecord(record, bytes); !e.ok())
        return e.ErrorNumber;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return f.exists() ? 5 : 2;
    QByteArray data = f.readAll();
    f.close();
    const qint64 start = LibraryHeaderBytes + qint64(n - 1) * SymbolRecordBytes;
    if (n < 1 || data.size() < start + SymbolRecordBytes)
        return -5;
    // The whole file is written anew under a temporary name, so a failed write loses nothing.
    data.replace(qsizetype(start), SymbolRecordBytes, bytes);
    const ErrorResult r = WriteFileAtomically(path, data);
    return r.ok() ? 0 : (r.ErrorNumber ? r.ErrorNumber : 5);
}

int32_t ReadLibraryLayoutRecord(const QString &path, LibraryLayout &layout)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return f.exists() ? 5 : -1;
    const QByteArray head = f.read(8);
    if (head.size() < 8 || getF64(head, 0) != LibrarySignature)
        return -1;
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
    auto number = [&](int n) {
        const double v = GETVALUEFROMSTRINGBYPOSITION(text, n, comma);
        return std::isfinite(v) ? v : 0.0;
    };
    layout.MainCellSize = RoundToLong(number(4));
    layout.MainSymbolScale = number(5);
    layout.CaptionTextHeight = number(6);
    layout.CellsBottom = number(7);
    layout.CaptionY = number(8);
}

LibraryLayout MergeLibraryLayouts(const LibraryLayout &accumulated, const LibraryLayout &next)
{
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
    QByteArray data(LibraryHeaderBytes, '\0');
    putF64(data, 0, LibrarySignature);
    put<int32_t>(data, 8, int32_t(records.size()));
    put<int32_t>(data, 12, keypadBytes);
    put<int32_t>(data, 16, cacheBytes);
    data.reserve(LibraryHeaderBytes + records.size() * SymbolRecordBytes + LibraryLayoutBytes);
    for (const SymbolRecord &r : records) {
        QByteArray bytes;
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
    if (!f.open(QIODevice::ReadOnly))
        return ErrorResult::failure(f.exists() ? 5 : 2,
                                    QStringLiteral("Cannot open the library file \"%1\": %2")
                                        .arg(dataPath, f.errorString()));
    const qint64 length = f.size();
    const QByteArray head = f.read(LibraryHeaderBytes);
    const QString where = QStringLiteral("The library file \"%1\" ").arg(dataPath);
    if (head.size() < 8 || getF64(head, 0) != LibrarySignature)
        return ErrorResult::invalidData(where + QStringLiteral("is not a library data file."));
    if (head.size() < LibraryHeaderBytes)
        return ErrorResult::invalidData(where + QStringLiteral("is cut short."));
    LibraryDataHeader h{get<int32_t>(head, 8), get<int32_t>(head, 12), get<int32_t>(head, 16)};
    if (h.Count < 1)
        return ErrorResult::invalidData(where + QStringLiteral("holds no symbols."));
    const qint64 expected =
        LibraryHeaderBytes + qint64(h.Count) * SymbolRecordBytes + LibraryLayoutBytes;
    if (length != expected)
        return ErrorResult::invalidData(where +
                                        QStringLiteral("is %1 bytes long; %2 symbols need %3.")
                                            .arg(length)
                                            .arg(h.Count)
                                            .arg(expected));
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
    if (header)
        *header = h;
    return ErrorResult::success();
}
