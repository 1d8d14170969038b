// Every writer of the program on a full disk: the failure comes back with the system's reason,
// and every byte already in the folder stays as it was, with no half-written file beside it.
// The disk is a small tmpfs the test mounts (as root); where mounting is not allowed, a file
// size limit of 0 bytes stands in, which every write past a file's end meets as it meets a
// full disk.
#include "core/fileio.h"
#include "core/globals.h"
#include "core/registry.h"
#include "core/settings.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorygroups.h"
#include "inventory/inventorylists.h"
#include "inventory/subcategories.h"
#include "inventory/symboldefaults.h"
#include "libraries/librarybuild.h"
#include "libraries/symbolfixture.h"
#include "plan/wallsnaptable.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/imagetable.h"
#include "platform/engine/output.h"
#include "platform/pdf/pdfreader.h"
#include "platform/pdf/pdfwriter.h"
#include "platform/registry/settingsstore.h"
#include "platform/zip/zipwriter.h"
#include "reports/reportcsv.h"
#include "reports/reportsettings.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

// Unit in which the filler writes and against which FillLastPage measures a file's slack; the
// tmpfs is taken to hand out file space in blocks of this size.
constexpr qint64 Page = 4096;

QByteArray FileBytes(const QString &path)
{
    // A file that cannot be opened reads as empty bytes, so it compares equal to an empty file.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under the folder with its bytes.
QMap<QString, QByteArray> FolderBytes(const QString &folder)
{
    // Keys are file names in sorted order, so comparing two maps checks both the set of names and
    // every file's contents.
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    // Hidden is included so that a leftover dot-named temporary file shows up in the comparison;
    // subfolders are not listed and their contents are not compared.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, FileBytes(dir.filePath(name)));
    return files;
}

// A small file system that can be filled to the last byte. Mounted as tmpfs when the process
// may mount; otherwise the folder is an ordinary one and "full" is a file size limit of 0.
class FullDisk
{
public:
    // The folder is created first because mount needs an existing mount point.
    explicit FullDisk(const QString &folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        // mount returns 0 only on success, which needs the privilege to mount; the 16m size bounds
        // how much the filler must write.
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                            MS_NOSUID | MS_NODEV, "size=16m,mode=0700") == 0;
        // errno still holds mount's failure here, so the message gives the system's reason for
        // falling back to the size limit.
        if (!m_mounted)
            std::fprintf(stderr,
                         "FullDisk: no tmpfs (mount: %s); a file size limit of 0 stands in for "
                         "the full disk.\n",
                         std::strerror(errno));
    }
    // MNT_DETACH detaches the tmpfs even if something still has a file open on it; without a mount
    // there is nothing to undo.
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    // Copies are deleted because each copy's destructor would unmount the same folder again.
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    // The system's words for the failure the writers meet.
    QString Reason() const
    {
        // ENOSPC is what a full tmpfs reports and EFBIG what a write past the size limit reports;
        // the test requires every writer's ErrorText to contain this text.
        return QString::fromLocal8Bit(std::strerror(m_mounted ? ENOSPC : EFBIG));
    }

    // Full while it lives: the tmpfs filled by one file to its last byte, or the size limit.
    class Filled
    {
    public:
        // Filled must be built only while the FullDisk it refers to is alive, and it must end
        // before that FullDisk does.
        explicit Filled(const FullDisk &disk) : m_disk(disk)
        {
            if (!disk.m_mounted) {
                // The limit is held by m_limit, so it lasts exactly as long as this object and is
                // lifted when it is destroyed.
                m_limit = std::make_unique<testsupport::ScopedFileSizeLimit>(0);
                return;
            }
            // The filler sits in the disk root, outside every writer's numbered folder, so
            // FolderBytes never sees it.
            QFile filler(disk.m_folder + QStringLiteral("/.filler"));
            // Unbuffered makes each write reach the file system at once, so a short return means
            // the disk refused the bytes; if the open fails, the disk is left with room.
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                return;
            const QByteArray block(int(Page), 'f');
            // Whole pages are written until one is refused, which leaves less than a page free.
            while (filler.write(block) == block.size()) {
            }
            // Whatever is left of the last page, byte by byte.
            while (filler.write("f", 1) == 1) {
            }
        }
        // Removing the filler gives the room back before the test compares the folder and before
        // the next writer's Prepare runs.
        ~Filled()
        {
            if (m_disk.m_mounted)
                QFile::remove(m_disk.m_folder + QStringLiteral("/.filler"));
        }
        Filled(const Filled &) = delete;
        Filled &operator=(const Filled &) = delete;

    private:
        // A reference, not a copy, since FullDisk cannot be copied.
        const FullDisk &m_disk;
        // Stays null on the tmpfs path; it is set only when the size limit stands in for the full
        // disk.
        std::unique_ptr<testsupport::ScopedFileSizeLimit> m_limit;
    };

private:
    QString m_folder;
    // Decides both how Filled makes the disk full and which reason the writers are expected to
    // report.
    bool m_mounted = false;
};

// Adds records (one at least) until the next one cannot fit into the slack of the file's last
// page: on the full tmpfs an append then needs a page that is not there, as on a disk without a
// free block.
void FillLastPage(const QString &path, int width, const std::function<void()> &append)
{
    // The loop stops when the size is a multiple of Page (no slack left) or when the slack is
    // smaller than width. Example: width 500 and size 3000 leave 1096 bytes of slack, so records
    // are appended to reach 3500 and then 4000, where only 96 bytes remain and the loop ends.
    // append must grow the file for the loop to end.
    do
        append();
    while (QFileInfo(path).size() % Page != 0 && Page - QFileInfo(path).size() % Page >= width);
}

InventoryRecord Record(const QString &name, int32_t id)
{
    InventoryRecord r;
    // Cleared first so that every field not set below has a defined value.
    ClearInventoryRecord(r);
    r.ItemType = 36;
    r.RecordVersion = 1.0f;
    SetFixedText(r.Name, name);
    r.RecordId = id;
    return r;
}

ProjectItem Item(const QString &name, int32_t id)
{
    // Uses the same file name that the item-file writers work on.
    return RecordToProjectItem(Record(name, id), QStringLiteral("RECEPTACLES.kvi"));
}

void AppendItemRecord(const QString &path)
{
    ErrorResult r;
    // OpenAlways lets the first call create the file, so Prepare needs no separate creation step.
    DatabaseFile file =
        OpenDatabaseFile(path, FileAccess::ReadWrite, FileShare::None, FileCreation::OpenAlways, r);
    // An ASSERT in this void helper ends only the helper; the failure is still recorded, and the
    // FillLastPage caller keeps looping.
    ASSERT_TRUE(file) << r.ErrorText.toStdString();
    int32_t n = 0;
    ASSERT_TRUE(WriteInventoryRecord(*file, n, Record(QStringLiteral("Duplex"), n + 1)).ok());
}

// One writer: `prepare` makes the files it replaces or extends in its folder while there is
// room; `write` runs it on the full disk and gives back what it reported.
struct Writer
{
    const char *Name;
    // Runs while the disk has room; its ASSERTs end only the lambda, not the test.
    std::function<void(const QString &folder)> Prepare;
    // The result is checked for failure and for the system's reason.
    std::function<ErrorResult(const QString &folder)> Write;
};

class FullDiskTest : public ::testing::Test
{
protected:
    // Members are built in declaration order: work must come before disk, whose folder lies inside
    // it. Destruction runs in reverse, so the tmpfs is unmounted before the temporary folder is
    // removed.
    testsupport::ScopedHome home;
    QTemporaryDir work;
    FullDisk disk{work.filePath(QStringLiteral("disk"))};
    QString outside = work.filePath(QStringLiteral("outside"));
    testsupport::ScopedOverride<ProgramSettings> settings{Settings()};
    testsupport::ScopedOverride<GlobalValues> globals{Globals()};
    // The settings writers point SettingsStore at their own folder, and this restores the empty
    // override when the test ends.
    testsupport::ScopeExit settingsFile{[] { SettingsStore::setFilePathOverride(QString()); }};
};

TEST_F(FullDiskTest, EveryWriterSaysWhyAndKeepsTheOldBytes)
{
    // Sources live outside the full disk, so reading them never needs free space.
    ASSERT_TRUE(QDir().mkpath(outside));
    // The same path the FullDisk mounted on; each writer gets a numbered folder below it.
    const QString root = work.filePath(QStringLiteral("disk"));
    // Sources kept off the full disk.
    engine::Document drawing;
    // Two hundred lines give the project file more than a trivial size.
    for (int i = 0; i < 200; ++i) {
        auto line = std::make_unique<engine::LineFigure>();
        line->setStartPoint({i * 0.5, 0});
        line->setEndPoint({0, i * 0.25});
        drawing.AddFigure(std::move(line));
    }
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    // page.pdf is the source for the PDF copy, the bitmap rendering and the zip entries.
    const QString page = outside + QStringLiteral("/page.pdf");
    {
        pdf::PdfWriter writer;
        writer.SetPageDimensions(612, 792);
        ASSERT_TRUE(writer.SaveToFile(page).ok());
    }
    const QString symbols = outside + QStringLiteral("/Symbols");
    QDir().mkpath(symbols + QStringLiteral("/Power"));
    WriteFixtureSymbol(symbols + QStringLiteral("/Power"), QStringLiteral("s.vdf"), 2, 1,
                       QStringLiteral("Outlet"), QStringLiteral("Outlet"), QString());
    // The log goes outside, so the folder under test holds only what the build writes there.
    const auto libraryBuild = [&](const QString &folder) {
        LibraryBuildOptions o;
        o.SymbolsFolder = symbols;
        o.LibrariesFolder = folder;
        o.LogPath = outside + QStringLiteral("/Library Build Log.txt");
        o.Folders[4][1] = QStringLiteral("Power");
        // Only the build's ErrorResult is passed on.
        return BuildSymbolLibraryFiles(o).Result;
    };
    ReportLine line;
    line.Name = QStringLiteral("Duplex");
    line.Manufacturer = QStringLiteral("Leviton");
    // Three copies of the same line make the CSV writer's output grow beyond the empty file
    // written in Prepare.
    const ReportLineList lines(3, line);
    const auto defaultsFile = [](const QString &folder) {
        // The symbol-defaults writers take no file path here, so the file is chosen through this
        // global.
        Globals().SymbolDefaultDbFile = folder + QStringLiteral("/Default Inventory Database.dat");
    };
    const auto writeDefault = [](int32_t n, const QString &name, ErrorResult *why = nullptr) {
        // Failure is reported through why and not through the return value; the Prepare calls
        // leave it null and ignore the outcome.
        return WriteSymbolDefaultRecord(nullptr, n, 3, 101, 0, 1, 1, Item(name, 7), why);
    };

    // Each Write changes the data prepared before it, for example by adding a figure, adding
    // items, swapping the page size or changing a distance, so the writer has new bytes to put on
    // the full disk.
    const Writer writers[] = {
        {"project",
         [&](const QString &folder) { ASSERT_TRUE(drawing.Save(folder + "/Plan.vdf").ok()); },
         [&](const QString &folder) {
             drawing.AddFigure(std::make_unique<engine::CircleFigure>());
             return drawing.Save(folder + "/Plan.vdf");
         }},
        {"settings",
         [&](const QString &folder) {
             // The settings file is redirected into this folder, so the Write lambda can ignore
             // its folder argument.
             SettingsStore::setFilePathOverride(folder + "/Kelvane 4.0.ini");
             ASSERT_TRUE(SaveSettings().ok());
         },
         [&](const QString &) {
             Settings().BackgroundImageFolder = QStringLiteral("/somewhere/else/entirely");
             return SaveSettings();
         }},
        {"report settings",
         [&](const QString &folder) {
             SettingsStore::setFilePathOverride(folder + "/Kelvane 4.0.ini");
             ASSERT_TRUE(SaveReportSettings(LoadReportSettings({})).ok());
         },
         [&](const QString &) {
             ReportSettings s = LoadReportSettings({});
             s.FontName = QStringLiteral("A font of another name");
             return SaveReportSettings(s);
         }},
        {"item file, a record appended",
         [&](const QString &folder) {
             Settings().DatabaseFolder = folder;
             // The item file is filled to its page end, so the appended record needs a page the
             // full tmpfs does not have.
             FillLastPage(folder + "/RECEPTACLES.kvi", InventoryRecordSize,
                          [&] { AppendItemRecord(folder + "/RECEPTACLES.kvi"); });
         },
         [&](const QString &folder) {
             ErrorResult r;
             // OpenExisting makes a missing file an error instead of a new empty file, and that
             // error is returned as the writer's result.
             DatabaseFile file =
                 OpenDatabaseFile(folder + "/RECEPTACLES.kvi", FileAccess::ReadWrite,
                                  FileShare::None, FileCreation::OpenExisting, r);
             if (!file)
                 return r;
             int32_t n = 0;
             return WriteInventoryRecord(*file, n, Record(QStringLiteral("New Item"), 99));
         }},
        {"item file, a record inserted",
         [&](const QString &folder) {
             Settings().DatabaseFolder = folder;
             // Unlike the append case, this file is not filled to its page end; it holds a single
             // record.
             AppendItemRecord(folder + "/RECEPTACLES.kvi");
         },
         [&](const QString &folder) {
             ErrorResult r;
             DatabaseFile file =
                 OpenDatabaseFile(folder + "/RECEPTACLES.kvi", FileAccess::ReadWrite,
                                  FileShare::None, FileCreation::OpenExisting, r);
             if (!file)
                 return r;
             int32_t p = 0;
             return InsertInventoryRecord(*file, p, Record(QStringLiteral("First"), 98));
         }},
        {"sub-category names",
         [&](const QString &folder) {
             Settings().DatabaseFolder = folder;
             int i = 0;
             bool duplicate = false;
             // The first name creates LIGHTS.kvc, which FillLastPage then measures.
             AddSubCategoryName(folder, {QStringLiteral("LIGHTS")}, QStringLiteral("Can"),
                                duplicate);
             // Each numbered name differs from the others, so every call is a new name.
             FillLastPage(folder + "/LIGHTS.kvc", CategoryNameWidth, [&] {
                 AddSubCategoryName(folder, {QStringLiteral("LIGHTS")},
                                    QStringLiteral("Kind %1").arg(++i), duplicate);
             });
         },
         [&](const QString &folder) {
             bool duplicate = false;
             return AddSubCategoryName(folder, {QStringLiteral("LIGHTS")},
                                       QStringLiteral("Pendant"), duplicate);
         }},
        {"group file",
         [&](const QString &folder) {
             Settings().InventoryGroupsFolder = folder;
             // The prepared group has three entries and the Write has five, so the rewritten file
             // is larger.
             ASSERT_TRUE(WriteInventoryGroupFile(folder + "/Kitchen.dbg",
                                                 {ProjectItem(), Item("Main", 1), Item("Box", 2)})
                             .ok());
         },
         [&](const QString &folder) {
             return WriteInventoryGroupFile(folder + "/Kitchen.dbg",
                                            {ProjectItem(), Item("Main", 1), Item("Box", 2),
                                             Item("Plate", 3), Item("Screw", 4)});
         }},
        {"symbol defaults, a record appended",
         [&](const QString &folder) {
             defaultsFile(folder);
             int i = 0;
             writeDefault(0, QStringLiteral("Box"));
             // Appends numbered defaults until the next record no longer fits into the last page.
             FillLastPage(Globals().SymbolDefaultDbFile, SymbolDefaultRecordSize,
                          [&] { writeDefault(0, QStringLiteral("Box %1").arg(++i)); });
         },
         [&](const QString &) {
             ErrorResult why;
             writeDefault(0, QStringLiteral("Plate"), &why);
             return why;
         }},
        {"symbol defaults, records deleted",
         [&](const QString &folder) {
             defaultsFile(folder);
             writeDefault(0, QStringLiteral("Box"));
             writeDefault(0, QStringLiteral("Plate"));
             writeDefault(0, QStringLiteral("Screw"));
         },
         [&](const QString &) {
             ErrorResult why;
             // Even a deletion must report the full disk and leave the old bytes in place.
             DeleteSymbolDefaultRecords(nullptr, 3, 101, 0, 1, true, Item("Plate", 7), &why);
             return why;
         }},
        {"report CSV",
         [&](const QString &folder) {
             // The prepared CSV has no lines, so the Write has more to store.
             ASSERT_TRUE(WriteReportCsv(folder + "/Report.csv", {}, {}).ok());
         },
         [&](const QString &folder) { return WriteReportCsv(folder + "/Report.csv", lines, {}); }},
        {"PDF page",
         [&](const QString &folder) { ASSERT_TRUE(QFile::copy(page, folder + "/Kitchen.PDF")); },
         [&](const QString &folder) {
             pdf::PdfWriter writer;
             writer.SetPageDimensions(792, 612);
             // Saved over the copied page, with the width and height swapped.
             return writer.SaveToFile(folder + "/Kitchen.PDF");
         }},
        {"PDF page bitmap",
         [&](const QString &folder) {
             pdf::PdfReader reader;
             ASSERT_TRUE(reader.Open(page).ok());
             ASSERT_TRUE(reader.RenderPageToFile(1, 10, folder + "/page.bmp").ok());
         },
         [&](const QString &folder) {
             pdf::PdfReader reader;
             if (ErrorResult r = reader.Open(page); !r.ok())
                 return r;
             // The same page rendered with a different value from Prepare's, over the existing
             // bitmap.
             return reader.RenderPageToFile(1, 20, folder + "/page.bmp");
         }},
        {"image export",
         [&](const QString &folder) {
             ASSERT_TRUE(engine::WriteImageFile(picture, folder + "/Kitchen.PNG").ok());
         },
         [&](const QString &folder) {
             return engine::WriteImageFile(picture.mirrored(), folder + "/Kitchen.PNG");
         }},
        {"embedded picture",
         [&](const QString &folder) {
             ASSERT_TRUE(engine::WriteImageFile(picture, folder + "/logo.png").ok());
         },
         [&](const QString &folder) {
             return engine::ImageDefinition::fromImage(QStringLiteral("logo"), picture.mirrored())
                 ->SaveToFile(folder + "/logo.png");
         }},
        {"zip",
         [&](const QString &folder) {
             // Prepared with one entry; the Write adds a second.
             ASSERT_TRUE(CreateZipFile(folder + "/Kitchen.zip", {page}).ok());
         },
         [&](const QString &folder) {
             return CreateZipFile(folder + "/Kitchen.zip", {page, symbols + "/Power/s.vdf"});
         }},
        {"wall-snap table",
         [&](const QString &folder) {
             ASSERT_TRUE(
                 WriteWallSnapRecordFile(folder + "/owsi.dat", DefaultWallSnapRecords()).ok());
         },
         [&](const QString &folder) {
             std::vector<WallSnapInfo> table = DefaultWallSnapRecords();
             // A changed value makes the rewritten table differ from the prepared one.
             table.back().DetectionDistance += 1;
             return WriteWallSnapRecordFile(folder + "/owsi.dat", table);
         }},
        {"wall-snap record appended",
         [&](const QString &folder) {
             // The record writer gets no path here, so this global ties it to this folder's
             // owsi.dat.
             Globals().ProgramFilesFolder = folder;
             std::vector<WallSnapInfo> table = DefaultWallSnapRecords();
             ASSERT_TRUE(WriteWallSnapRecordFile(folder + "/owsi.dat", table).ok());
             // Counts the table's records. Example: ten records make n 10, and the first append
             // writes record 11.
             int32_t n = int32_t(QFileInfo(folder + "/owsi.dat").size() / WallSnapRecordSize);
             FillLastPage(folder + "/owsi.dat", WallSnapRecordSize, [&] {
                 WallSnapInfo record = table.back();
                 ASSERT_TRUE(WriteWallSnapInfoRecord(++n, record).ok());
             });
         },
         [&](const QString &folder) {
             WallSnapInfo record = DefaultWallSnapRecords().back();
             // Derives the next record number the same way, as one past the records now in the
             // file.
             return WriteWallSnapInfoRecord(
                 int32_t(QFileInfo(folder + "/owsi.dat").size() / WallSnapRecordSize) + 1, record);
         }},
        {"library build",
         [&](const QString &folder) {
             ASSERT_TRUE(libraryBuild(folder).ok());
             // A second symbol for the build on the full disk (written while there is room).
             WriteFixtureSymbol(symbols + QStringLiteral("/Power"), QStringLiteral("t.vdf"), 2, 2,
                                QStringLiteral("Switch"), QStringLiteral("Switch"), QString());
         },
         [&](const QString &folder) { return libraryBuild(folder); }},
    };

    // Computed once, since the mount state does not change during the test.
    const QString reason = disk.Reason();
    int index = 0;
    for (const Writer &w : writers) {
        SCOPED_TRACE(w.Name);
        // Numbered folders keep each writer's files apart. Earlier folders stay on the tmpfs, so
        // each later Filled has less to fill.
        const QString folder = root + QStringLiteral("/%1").arg(++index);
        ASSERT_TRUE(QDir().mkpath(folder));
        w.Prepare(folder);
        const QMap<QString, QByteArray> before = FolderBytes(folder);
        // An empty folder would make the later comparison pass trivially.
        ASSERT_FALSE(before.isEmpty());
        ErrorResult result;
        {
            // The scope ends the full state before the folder is read back and before the next
            // Prepare runs.
            FullDisk::Filled full(disk);
            result = w.Write(folder);
        }
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.ErrorText.contains(reason))
            << "reported: " << result.ErrorText.toStdString();
        // A truncated target, or an extra file left beside it, makes the maps differ.
        EXPECT_EQ(FolderBytes(folder), before);
    }
}

} // namespace
