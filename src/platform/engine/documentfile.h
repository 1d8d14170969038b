// The drawing file format: a fixed header (magic, format version, flags, body length,
// CRC-32 of the body) followed by the body, a little-endian binary encoding of the
// document. Reading checks every length against the bytes left.
#pragma once

#include "platform/errorresult.h"

#include <QByteArray>
#include <QString>

namespace engine {

class Document;

class DocumentFile
{
public:
    static constexpr char Magic[8] = {'K', 'L', 'V', 'D', 'R', 'A', 'W', '\x1a'};
    static constexpr quint32 FormatVersion = 1;
    static constexpr int HeaderSize = 8 + 4 + 4 + 8 + 4;
    static constexpr quint32 FlagCompressed = 1;

    // The whole file image of a document.
    static QByteArray encode(const Document &document, bool compress = false);
    // Reads a file image into `document`, which must be new (fresh). On failure the
    // document may be partly filled and must be thrown away; the result names the fault
    // and carries a FileError code as its number.
    // Puts the header in front of a body (compressed or not).
    static QByteArray wrap(const QByteArray &body, bool compressed);
    static ErrorResult decode(const QByteArray &bytes, Document &document);

    // Writes through QSaveFile: a failure leaves any old file as it was.
    static ErrorResult write(const Document &document, const QString &path);
    static ErrorResult read(const QString &path, Document &document);
};

} // namespace engine
