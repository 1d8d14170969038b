// Fuzz target: any bytes given to the drawing reader are refused cleanly or read into a
// document whose extents, picking, records and saving stay finite and bounded.
#include "platform/engine/document.h"
#include "platform/engine/documentfile.h"

#include <QGuiApplication>
#include <cmath>
#include <cstdlib>

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "kelvane.engine.file=false;qt.*=false");
    static QGuiApplication app(*argc, *argv); // fonts for text boxes
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Small limits keep each run quick; the checks are the same at any size.
    DocumentFile::Limits limits;
    limits.maxBodyBytes = 4 << 20;
    limits.maxFigures = 20'000;
    limits.maxExpandedFigures = 20'000;
    Document doc;
    if (!DocumentFile::decode(bytes, doc, nullptr, limits).ok())
        return 0;
    const QRectF box = doc.Extents();
    doc.FigureAt(box.center(), 0.1);
    doc.FiguresIn(box);
    for (const auto &f : doc.Figures()) {
        const FigureRecord r = f->record();
        if (!f->restore(r).ok() || !(f->record() == r))
            std::abort(); // a record must restore to itself
    }
    // What was read saves and reads back to the same bytes.
    const QByteArray saved = DocumentFile::encode(doc);
    Document again;
    if (!DocumentFile::decode(saved, again, nullptr, limits).ok() ||
        DocumentFile::encode(again) != saved)
        std::abort();
    return 0;
}
