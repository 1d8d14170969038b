// The drawing file format: a fixed header (magic, format version, flags, body length,
// CRC-32 of the body) followed by the body: length-framed records (settings, layers,
// styles, images, blocks holding their figures, figures) and an end mark. Figures store
// only the members that differ from their kind's defaults. Format 1 bodies are migrated.
#pragma once

#include "platform/errorresult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace engine {

class Document;

// Bounds on what a file may ask for, so that a small damaged or hostile file cannot
// take gigabytes or minutes.
struct DrawingLimits
{
    qint64 maxBodyBytes = qint64(256) << 20; // the body, inflated
    qint64 maxFigures = 4'000'000;           // figures in the list and in blocks
    qint64 maxExpandedFigures = 1'000'000;   // what one block draws, references expanded
};

class DocumentFile
{
public:
    static constexpr char Magic[8] = {'K', 'L', 'V', 'D', 'R', 'A', 'W', '\x1a'};
    static constexpr quint32 FormatVersion = 2;
    static constexpr int HeaderSize = 8 + 4 + 4 + 8 + 4;
    static constexpr quint32 FlagCompressed = 1;
    // The high half of the flags names the oldest format version that can read the file.
    // A newer file that this program can read (same framing, records it may skip) opens
    // with what it knows; one that needs a newer reader is refused as FileError::NewerFormat.
    static constexpr int ReaderVersionShift = 16;

    using Limits = DrawingLimits;

    // The whole file image of a document, in the current format.
    static QByteArray encode(const Document &document, bool compress = false);
    // Puts the header in front of a body (compressed or not).
    static QByteArray wrap(const QByteArray &body, bool compressed,
                           quint32 version = FormatVersion);
    // Reads a file image into `document`, which must be new (fresh). On failure the
    // document may be partly filled and must be thrown away; the result names the fault
    // and carries a FileError code as its number. Records and members this program does
    // not know are skipped, each noted in `notes` and the log.
    static ErrorResult decode(const QByteArray &bytes, Document &document,
                              QStringList *notes = nullptr, const Limits &limits = Limits());

    // Writes through QSaveFile: a failure leaves any old file as it was.
    static ErrorResult write(const Document &document, const QString &path);
    // Refuses what is not a regular file before opening it; reads at most the size found.
    static ErrorResult read(const QString &path, Document &document, QStringList *notes = nullptr);

    // Format 1 body -> current body; false with `fault` naming the damaged part.
    static bool migrateVersion1(const char *data, qsizetype size, QByteArray &out, QString *fault);

private:
    // `bodyCrc`, when given, is the CRC-32 of everything after the header, taken as the file
    // was read.
    static ErrorResult decode(const QByteArray &bytes, Document &document, QStringList *notes,
                              const Limits &limits, const quint32 *bodyCrc);
};

} // namespace engine
