// Every file writer of the libraries (Smart Block, graphic object, snippet, library data file
// and drawings, organizer) and the symbol size file says why a save failed, in the system's
// words, with a text of its own for each cause.
#include "core/fileio.h"
#include "libraries/graphicobjects.h"
#include "libraries/librarybuild.h"
#include "libraries/libraryfiles.h"
#include "libraries/organizers.h"
#include "libraries/smartblockfiles.h"
#include "plan/symbolsizes.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "support/testsupport.h"
#include "symbolfixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Writer
{
    const char *name;
    std::function<ErrorResult(const QString &folder)> write;
};

// Many figures: far more bytes than the size limit lets through, in one write.
void AddLines(engine::Document &document, int count)
{
    for (int i = 0; i < count; ++i) {
        auto line = std::make_unique<engine::LineFigure>();
        line->setStartPoint({i * 0.37, i * 1.13});
        line->setEndPoint({i * 2.71, i * 0.59});
        line->setLabel(QStringLiteral("%1,%2").arg(i * 7919 % 10007).arg(i));
        document.AddFigure(std::move(line));
    }
}

} // namespace

TEST(WriteReasons, EachWriterGivesTheSystemsReasonForEachCause)
{
    QTemporaryDir dir;
    engine::Document drawing;
    AddLines(drawing, 2000);
    std::vector<const engine::Figure *> figures;
    for (const auto &f : drawing.Figures())
        figures.push_back(f.get());
    const QString symbols = dir.filePath("Symbols");
    QDir().mkpath(symbols + "/Power");
    WriteFixtureSymbol(symbols + "/Power", "s.vdf", 2, 1, "Outlet", "Outlet", QString());
    QList<SymbolRecord> records(3);
    for (SymbolRecord &r : records)
        r.SymbolName = QStringLiteral("Outlet");
    LibraryOrganizerRecord organizer;
    organizer.OrganizerName = QStringLiteral("All");
    organizer.Marker = OrganizerMarker;

    const Writer writers[] = {
        {"Smart Block",
         [&](const QString &folder) {
             engine::Document block;
             AddLines(block, 2000);
             return WriteSmartBlockFile(block, folder, "block", "d");
         }},
        {"graphic object",
         [&](const QString &folder) {
             return WriteGraphicFile(GraphicFileKind::GraphicObject, figures, folder + "/o.vdf",
                                     1.0 / 48, {1, 48});
         }},
        {"snippet",
         [&](const QString &folder) {
             return WriteGraphicFile(GraphicFileKind::Snippet, figures, folder + "/s.vdf", 1.0 / 48,
                                     {1, 48});
         }},
        {"library data file",
         [&](const QString &folder) {
             return WriteLibraryDataFile(folder + "/Lib_1_4_2.dat", 0, 0, records, LibraryLayout());
         }},
        {"library drawings",
         [&](const QString &folder) {
             LibraryBuildOptions o;
             o.SymbolsFolder = symbols;
             o.LibrariesFolder = folder;
             o.LogPath = dir.filePath("log.txt");
             o.Folders[4][1] = QStringLiteral("Power");
             return BuildSymbolLibraryFiles(o).Result;
         }},
        {"organizer",
         [&](const QString &folder) {
             return WriteLibraryOrganizerRecord(folder + "/Library Organizer.dat", 0, organizer);
         }},
        {"symbol size file",
         [&](const QString &folder) {
             int32_t n = 0;
             ErrorResult why = ErrorResult::success();
             WriteSymbolSizeRecord(folder + "/Symbol Dynamic Size.dat", n, 4, 2, 1, 3, 30, &why);
             return why;
         }},
    };
    const QString tooLarge = GetWin32ErrorText(EFBIG);
    for (const Writer &w : writers) {
        SCOPED_TRACE(w.name);
        // A file that may not grow past 32 bytes: the write stops part-way, as on a full disk.
        const QString limited = dir.filePath(QStringLiteral("limited-") + w.name);
        QDir().mkpath(limited);
        ErrorResult full;
        {
            testsupport::ScopedFileSizeLimit limit(32);
            full = w.write(limited);
        }
        EXPECT_FALSE(full.ok());
        EXPECT_TRUE(full.ErrorText.contains(tooLarge)) << full.ErrorText.toStdString();
        EXPECT_FALSE(full.ErrorText.contains("Unknown error")) << full.ErrorText.toStdString();
        EXPECT_FALSE(full.ErrorText.contains("disk is full")) << full.ErrorText.toStdString();
        // A folder that is not there: another cause, another text.
        const ErrorResult missing = w.write(dir.filePath(QStringLiteral("gone/") + w.name));
        EXPECT_FALSE(missing.ok());
        EXPECT_FALSE(missing.ErrorText.trimmed().isEmpty());
        EXPECT_FALSE(missing.ErrorText.contains(tooLarge)) << missing.ErrorText.toStdString();
        EXPECT_FALSE(missing.ErrorText.contains("Unknown error"))
            << missing.ErrorText.toStdString();
        // Nothing half-written is left behind under the file's own name.
        EXPECT_EQ(QDir(limited).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}
