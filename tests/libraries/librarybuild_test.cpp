// The library build on fixture drawings: libraries per item type in sort order, the refused
// symbols and their log lines, what is deleted and what is kept, and the main keypad made from
// the sub libraries.
#include "core/fileio.h"
#include "core/globals.h"
#include "core/registry.h"
#include "core/settings.h"
#include "libraries/librarybuild.h"
#include "libraries/libraryrebuild.h"
#include "libraries/mainlibrarybuild.h"
#include "libraries/mainlibrarysymbols.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "support/fakemainwindow.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// One fixture symbol drawing. By default it is a static symbol of item type 2, sort 0, main 1 and
// sub 4, with figures, a "Desc" description and a keypad scale of "1". The tests change single
// fields to make a symbol the build refuses.
struct Sym
{
    Sym(QString file, QString name, int item = 2, int sort = 0, int main = 1, int sub = 4,
        int dynamic = 0, QString sizes = {}, bool figures = true,
        QString description = QStringLiteral("Desc"), QString keypadScale = QStringLiteral("1"),
        QString viewLayer = {})
        : file(std::move(file)), name(std::move(name)), item(item), sort(sort), main(main),
          sub(sub), dynamic(dynamic), sizes(std::move(sizes)), figures(figures),
          description(std::move(description)), keypadScale(std::move(keypadScale)),
          viewLayer(std::move(viewLayer))
    {
    }
    QString file;
    QString name;
    int item;
    int sort;
    int main;
    int sub;
    int dynamic;
    // The size string placed in INFO#1's tooltip; the dynamic cases put their size groups here.
    QString sizes;
    // False leaves only the property rectangles, which the build refuses with a "Symbol size"
    // error.
    bool figures;
    QString description;
    QString keypadScale;
    QString viewLayer; // figures on "<n>VIEW" as well, and ViewCount 1 with the view n
};

// Writes a symbol drawing as the build expects it: figures on "0", INFO#1 and INFO#2 on
// "PROPERTIES".
void writeSymbol(const QString &folder, const Sym &s)
{
    engine::Document d;
    d.Layers().Add(QStringLiteral("PROPERTIES"));
    // A circle and a line give the symbol an extent below y = 0. The keypad test expects the
    // larger side fitted to 9, and the cache test expects the bottom to stay at 0.
    if (s.figures) {
        auto c = std::make_unique<engine::CircleFigure>();
        c->setCenterPoint({0, -5});
        c->setRadius(4);
        d.AddFigure(std::move(c));
        auto l = std::make_unique<engine::LineFigure>();
        l->setStartPoint({-2, 0});
        l->setEndPoint({2, -10});
        d.AddFigure(std::move(l));
    }
    if (!s.viewLayer.isEmpty()) {
        auto r = std::make_unique<engine::RectFigure>();
        r->setInsertionPoint({0, 0});
        r->setWidth(30);
        r->setHeight(2);
        r->setLayerName(s.viewLayer + QStringLiteral("VIEW"));
        d.AddFigure(std::move(r));
    }
    // INFO#1 is 24 comma-separated fields in the figure's url. The fields set here are main, sub,
    // item type, sort, name, description, keypad scale, the dynamic flag, the view count and view
    // number, and the last field.
    QStringList info(24, QStringLiteral("0"));
    info[0] = "1";
    info[1] = QString::number(s.main);
    info[2] = QString::number(s.sub);
    info[3] = QString::number(s.item);
    info[4] = "1";
    info[5] = QString::number(s.sort);
    info[6] = s.name;
    info[7] = "Cat";
    info[8] = s.description;
    info[9] = s.keypadScale;
    info[12] = QString::number(s.dynamic);
    info[15] = s.viewLayer.isEmpty() ? "0" : "1";
    info[18] = s.viewLayer.isEmpty() ? "0" : s.viewLayer;
    info[23] = "lib";
    auto i1 = std::make_unique<engine::RectFigure>();
    i1->setLayerName(QStringLiteral("PROPERTIES"));
    i1->setLabel(QStringLiteral("info#1"));
    i1->setUrl(info.join(u','));
    i1->setToolTip(s.sizes);
    d.AddFigure(std::move(i1));
    auto i2 = std::make_unique<engine::RectFigure>();
    i2->setLayerName(QStringLiteral("PROPERTIES"));
    i2->setLabel(QStringLiteral("INFO#2"));
    i2->setToolTip(QStringLiteral("0,0,0,9,0.85,0.9,2.5,1"));
    d.AddFigure(std::move(i2));
    ASSERT_TRUE(d.Save(QDir(folder).filePath(s.file), 100).ok());
}

// A file that cannot be opened reads as an empty array.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Fixture with a temporary Symbols folder holding Power and Tools, a Libraries folder and a log
// file. Power is mapped at Folders[4][1] and Tools at Folders[0][1]. As the tests show, symbols of
// main 1 sub 4 build from Power into Lib_1_4_* and main 1 sub 0 build from Tools into Lib_1_0_*.
class LibraryBuild : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString symbols = dir.filePath("Symbols");
    QString power = dir.filePath("Symbols/Power");
    QString tools = dir.filePath("Symbols/Tools");
    QString libraries = dir.filePath("Libraries");
    QString log = dir.filePath("Library Build Log.txt");

    void SetUp() override
    {
        QDir().mkpath(power);
        QDir().mkpath(tools);
        QDir().mkpath(libraries);
    }
    LibraryBuildOptions options() const
    {
        LibraryBuildOptions o;
        o.SymbolsFolder = symbols;
        o.LibrariesFolder = libraries;
        o.LogPath = log;
        o.Folders[4][1] = QStringLiteral("Power");
        o.Folders[0][1] = QStringLiteral("Tools");
        return o;
    }
    QString lib(const QString &name) const { return QDir(libraries).filePath(name); }
    QStringList logLines() const
    {
        QStringList lines;
        ReadTextFileLines(log, lines);
        return lines;
    }
    // Skips the block table's reserved entries, so only the symbol blocks are listed, in table
    // order.
    QStringList blockNames(const QString &path) const
    {
        engine::Document d;
        EXPECT_TRUE(d.Open(path).ok()) << path.toStdString();
        QStringList names;
        for (int i = engine::BlockTable::ReservedCount; i < d.Blocks().count(); ++i)
            names.append(d.Blocks().item(i)->name());
        return names;
    }
};

} // namespace

TEST_F(LibraryBuild, BuildsOneLibraryPerItemTypeInSortOrder)
{
    // Bravo and Delta share sort 1 and come before Alpha's 5. Delta is read after Bravo. Charlie's
    // item type 3 gets a library of its own.
    writeSymbol(power, {"a.vdf", "Alpha", 2, 5});
    writeSymbol(power, {"b.vdf", "Bravo", 2, 1});
    writeSymbol(power, {"c.vdf", "Charlie", 3, 3});
    writeSymbol(power, {"d.vdf", "Delta", 2, 1});           // same key as Bravo: read after it
    writeSymbol(power, {"e.vdf", "Other Sub", 2, 1, 1, 5}); // another folder's: passed over
    const LibraryBuildReport report = BuildSymbolLibraryFiles(options());
    ASSERT_TRUE(report.Result.ok()) << report.Result.ErrorText.toStdString();
    // Two libraries, for item types 2 and 3. The sub 5 symbol is not built from the Power folder.
    EXPECT_EQ(report.LibraryCount, 2);

    QStringList files = QDir(libraries).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"Lib_1_4_2.dat", "Lib_1_4_2_cache.vdf", "Lib_1_4_2_lib.vdf",
                                  "Lib_1_4_3.dat", "Lib_1_4_3_cache.vdf", "Lib_1_4_3_lib.vdf"}));
    EXPECT_EQ(blockNames(lib("Lib_1_4_2_lib.vdf")), (QStringList{"Bravo", "Delta", "Alpha"}));
    EXPECT_EQ(blockNames(lib("Lib_1_4_2_cache.vdf")), (QStringList{"Bravo", "Delta", "Alpha"}));
    LibraryDataHeader h;
    ASSERT_TRUE(CheckLibraryDataFile(lib("Lib_1_4_2.dat"), lib("Lib_1_4_2_lib.vdf"),
                                     lib("Lib_1_4_2_cache.vdf"), &h)
                    .ok());
    EXPECT_EQ(h.Count, 3);
    SymbolRecord r;
    // Record 2 is the second symbol in sort order, Delta.
    ASSERT_TRUE(ReadLibrarySymbolRecord(lib("Lib_1_4_2.dat"), 2, r).ok());
    EXPECT_EQ(r.SymbolName, QStringLiteral("Delta"));
    EXPECT_EQ(r.InteractType, 1);
    EXPECT_EQ(r.BitNumber, 1);
    LibraryLayout layout;
    ASSERT_EQ(ReadLibraryLayoutRecord(lib("Lib_1_4_2.dat"), layout), 0);
    EXPECT_EQ(layout.MainCellSize, 9);
    EXPECT_EQ(layout.SubCellSize, 6.0);

    // The keypad: a background of 3 cells, each symbol fitted and centred in its cell.
    engine::Document keypad;
    ASSERT_TRUE(keypad.Open(lib("Lib_1_4_2_lib.vdf")).ok());
    auto *background = engine::figure_cast<engine::RectFigure>(keypad.Figures().item(0));
    ASSERT_NE(background, nullptr);
    // Three cells of 10 give a height of 30. Cell k's symbol is centred at (5, 10k + 5), so the
    // third is at (5, 25).
    EXPECT_EQ(background->height(), 30);
    for (int k = 0; k < 3; ++k) {
        const QRectF box = keypad.Figures().item(1 + k)->GetBoundingBox();
        EXPECT_NEAR(box.center().x(), 5, 1e-9);
        EXPECT_NEAR(box.center().y(), 10 * k + 5, 1e-9);
        EXPECT_NEAR(std::max(box.width(), box.height()), 9, 1e-9);
    }
    // The cache keeps the drawing's own coordinates (the wall side stays at y = 0).
    engine::Document cache;
    ASSERT_TRUE(cache.Open(lib("Lib_1_4_2_cache.vdf")).ok());
    EXPECT_NEAR(cache.Blocks().FindName("Alpha")->GetBoundingBox().bottom(), 0, 1e-9);

    const QStringList lines = logLines();
    // Tools is logged before Power even though it holds no symbols.
    const QStringList expectedStart = {"----- Sub Library Build Start -----",
                                       "Libraries path: " + libraries,
                                       "Building: Tools",
                                       "Building: Power",
                                       "--Library file name: Lib_1_4_2",
                                       "--Starting symbol: Bravo",
                                       "--Symbol is static: Bravo",
                                       "--Symbol added: Bravo"};
    ASSERT_GE(lines.size(), expectedStart.size());
    EXPECT_EQ(lines.mid(0, expectedStart.size()), expectedStart);
    EXPECT_TRUE(lines.contains("--Data file created: Lib_1_4_2.dat"));
    EXPECT_TRUE(lines.contains("--Total symbols added: 3"));
    EXPECT_EQ(lines.mid(lines.size() - 5),
              (QStringList{"----- Sub Library Build End -----", "",
                           "----- Sub Library Error Summary -----", "--Sub Library Total Errors: 0",
                           "----- Sub Library Error Summary End -----"}));
}

TEST_F(LibraryBuild, RefusedSymbolsAreListedAndTheRestIsBuilt)
{
    // Each case is one symbol the build must refuse, with the start of its log line; the name
    // follows that start.
    struct Case
    {
        Sym symbol;
        QString line;
    };
    const QString name50 = QString(50, u'n');
    const Case cases[] = {
        {{"n51.vdf", QString(51, u'n')}, "-->>Symbol name length too long <ERROR>: "},
        {{"dots.vdf", "..."}, "-->>Symbol naming convention <ERROR>: "},
        {{"blank.vdf", "  "}, "-->>Symbol naming convention <ERROR>: "},
        {{"slash.vdf", "a/b"}, "-->>Symbol naming convention <ERROR>: "},
        {{"dup.vdf", "Good"}, "-->>Symbol name is a duplicate <ERROR>: "},
        {{"item0.vdf", "Item Zero", 0}, "-->>Symbol item type <ERROR>: "},
        {{"long.vdf", "Long Text", 2, 0, 1, 4, 0, {}, true, QString(51, u'd')},
         "-->>Symbol information <ERROR>: "},
        {{"snow.vdf", "Snow", 2, 0, 1, 4, 0, {}, true, QStringLiteral("\u2603")},
         "-->>Symbol information <ERROR>: "},
        {{"inf.vdf", "Infinite", 2, 0, 1, 4, 0, {}, true, "d", "1e300"}, // no Single holds it
         "-->>Symbol information <ERROR>: "},
        {{"empty.vdf", "Empty", 2, 0, 1, 4, 0, {}, false}, "-->>Symbol size <ERROR>: "},
        {{"dyn12.vdf", "Dyn Twelve", 2, 0, 1, 4, 1, "1,0,0,0,1,a,1,1,,,0,0"},
         "-->>Dimension size string has invalid group size <ERROR>: "},
        {{"dynempty.vdf", "Dyn Empty", 2, 0, 1, 4, 1, ""},
         "-->>Dimension size string is empty <ERROR>: "},
        {{"dynidx.vdf", "Dyn Index", 2, 0, 1, 4, 1, "1,0,5,0,1,a,1,1,,,0,0,0"},
         "-->>Dimension size string index is too large <ERROR>: "},
        // Numbers that reach ints: a view number and a size entry's order beyond their range.
        {{"bigview.vdf", "Big View", 2, 0, 1, 4, 0, {}, true, "d", "1", "1e300"},
         "-->>Symbol information <ERROR>: "},
        {{"bigorder.vdf", "Big Order", 2, 0, 1, 4, 1, "1,0,0,0,1e300,a,1,1,,,0,0,0"},
         "-->>Symbol information <ERROR>: "},
    };
    // The accepted neighbours of the refused cases: a 50-character name against the refused 51,
    // and a 13-field size string against the refused 12. The "a_" and "z_" prefixes place these
    // files before and after the refused ones.
    writeSymbol(power, {"a_good.vdf", "Good", 2, 0});
    writeSymbol(power, {"n50.vdf", name50, 2, 1});
    writeSymbol(power, {"z_dyn13.vdf", "Dyn Thirteen", 2, 2, 1, 4, 1, "1,0,0,0,1,a,1,1,,,0,0,0"});
    writeSymbol(power, {"z_later.vdf", "Later Type", 7, 9}); // built though item type 0 came
    for (const Case &c : cases)
        writeSymbol(power, c.symbol);
    // A short INFO#1, a drawing cut short and one saved by a newer program.
    writeSymbol(power, Sym("short.vdf", "Short Info"));
    {
        engine::Document d;
        ASSERT_TRUE(d.Open(QDir(power).filePath("short.vdf")).ok());
        for (const auto &f : d.Figures())
            if (f->Label() == "info#1")
                f->setUrl(f->url().section(u',', 0, 9));
        ASSERT_TRUE(d.Save(QDir(power).filePath("short.vdf"), 100).ok());
    }
    writeSymbol(power, Sym("cut.vdf", "Cut Short"));
    writeSymbol(power, Sym("newer.vdf", "Newer"));
    {
        QFile cut(QDir(power).filePath("cut.vdf"));
        ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
        ASSERT_TRUE(cut.resize(cut.size() / 2));
        QFile newer(QDir(power).filePath("newer.vdf"));
        ASSERT_TRUE(newer.open(QIODevice::ReadWrite));
        QByteArray bytes = newer.readAll();
        qToLittleEndian<uint32_t>(999, bytes.data() + 8);          // format version
        qToLittleEndian<uint32_t>(0xFFFF0000u, bytes.data() + 12); // oldest reader: none of ours
        newer.seek(0);
        newer.write(bytes);
    }
    QFile png(QDir(power).filePath("picture.vdf"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    // A PNG signature and filler under a drawing's name: the build reports it as a "Symbol file"
    // error.
    png.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));
    png.close();

    const LibraryBuildReport report = BuildSymbolLibraryFiles(options());
    // -2 with no text means the build finished but refused some symbols.
    EXPECT_EQ(report.Result.ErrorNumber, -2);
    EXPECT_TRUE(report.Result.ErrorText.isEmpty());
    for (const Case &c : cases) {
        // A blank name is reported by its file name.
        const QString name = c.symbol.name.trimmed().isEmpty() ? c.symbol.file : c.symbol.name;
        EXPECT_TRUE(std::any_of(report.Errors.begin(), report.Errors.end(),
                                [&](const QString &e) { return e.startsWith(c.line + name); }))
            << c.line.toStdString() << name.toStdString();
    }
    for (const char *file : {"picture.vdf", "cut.vdf", "newer.vdf"}) {
        EXPECT_TRUE(std::any_of(report.Errors.begin(), report.Errors.end(), [&](const QString &e) {
            return e.startsWith(QStringLiteral("-->>Symbol file <ERROR>: ") + file);
        })) << file;
    }
    EXPECT_TRUE(std::any_of(report.Errors.begin(), report.Errors.end(), [](const QString &e) {
        return e.startsWith("-->>Symbol information <ERROR>: Short Info (short.vdf: INFO#1 holds "
                            "10 of its 24 fields)");
    }));
    // One error per case, plus picture, cut, newer and the short INFO#1.
    EXPECT_EQ(report.Errors.size(), int(std::size(cases)) + 4);
    // The accepted symbols come in sort order 0, 1, 2. Item type 7 is still built after the item
    // type 0 refusal.
    EXPECT_EQ(blockNames(lib("Lib_1_4_2_lib.vdf")), (QStringList{"Good", name50, "Dyn Thirteen"}));
    EXPECT_TRUE(QFileInfo::exists(lib("Lib_1_4_7.dat")));
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains("--Symbol is dynamic: Dyn Thirteen"));
    EXPECT_TRUE(
        lines.contains("--Sub Library Total Errors: " + QString::number(report.Errors.size())));
}

TEST_F(LibraryBuild, ViewsShowTheChosenViewLayer)
{
    // View layer "2" puts a rectangle on "2VIEW" and sets the view count to 1 and the view number
    // to 2.
    writeSymbol(power, {"v.vdf", "Viewed", 2, 0, 1, 4, 0, {}, true, "d", "1", "2"});
    ASSERT_TRUE(BuildSymbolLibraryFiles(options()).Result.ok());
    engine::Document cache;
    ASSERT_TRUE(cache.Open(lib("Lib_1_4_2_cache.vdf")).ok());
    const engine::Block *block = cache.Blocks().FindName("Viewed");
    // The cache block holds only the view's figures. The circle and line on "0" are left out, so
    // one figure remains.
    ASSERT_EQ(block->Figures().count(), 1); // the view's rectangle, moved onto "0"
    EXPECT_EQ(block->Figures().item(0)->LayerName(), "0");
    EXPECT_EQ(block->Figures().item(0)->Type(), "VDRECT");
}

TEST_F(LibraryBuild, NoSymbolsDeletesNothingAndOnlyLibraryFilesGo)
{
    // Each temporary QFile creates an empty file and closes it when destroyed.
    QFile(lib("Lib_1_4_2.dat")).open(QIODevice::WriteOnly);
    QFile(lib("Lib_1_4_2_cache.vdf")).open(QIODevice::WriteOnly);
    QFile(lib("notes_cache.vdf")).open(QIODevice::WriteOnly);
    QFile keep(lib("notes.dat"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    LibraryBuildReport report = BuildSymbolLibraryFiles(options());
    // With no symbols, the build fails with -1 and deletes nothing.
    EXPECT_EQ(report.Result.ErrorNumber, -1);
    EXPECT_EQ(report.Result.ErrorText, QStringLiteral("No symbols were found."));
    EXPECT_TRUE(QFileInfo::exists(lib("Lib_1_4_2.dat")));
    EXPECT_TRUE(logLines().contains("--Sub Library Total Errors: 0"));

    // One item type 3 symbol. The library files that are no longer built go, but files not named
    // like library files stay.
    writeSymbol(power, {"a.vdf", "Alpha", 3, 0});
    report = BuildSymbolLibraryFiles(options());
    ASSERT_TRUE(report.Result.ok());
    EXPECT_FALSE(QFileInfo::exists(lib("Lib_1_4_2.dat")));
    EXPECT_FALSE(QFileInfo::exists(lib("Lib_1_4_2_cache.vdf")));
    EXPECT_TRUE(QFileInfo::exists(lib("notes.dat")));
    EXPECT_TRUE(QFileInfo::exists(lib("notes_cache.vdf")));

    // A relative or root folder is never emptied.
    LibraryBuildOptions o = options();
    // A relative folder and the root are both refused with -1, and the library just built stays.
    o.LibrariesFolder = QStringLiteral("Libraries");
    EXPECT_EQ(BuildSymbolLibraryFiles(o).Result.ErrorNumber, -1);
    o.LibrariesFolder = QStringLiteral("/");
    EXPECT_EQ(BuildSymbolLibraryFiles(o).Result.ErrorNumber, -1);
    EXPECT_TRUE(QFileInfo::exists(lib("Lib_1_4_3.dat")));
}

TEST_F(LibraryBuild, AFolderThatCannotBeMovedInLosesItsLibrariesAndTheFailureIsKept)
{
    writeSymbol(power, {"a.vdf", "Alpha", 2, 0});
    writeSymbol(power, {"b.vdf", "Bravo", 3, 1});
    writeSymbol(tools, {"t.vdf", "Tool", 249, 0, 1, 0});
    // A folder where the second cache drawing must go: it cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(lib("Lib_1_4_3_cache.vdf")));
    const LibraryBuildReport report = BuildSymbolLibraryFiles(options());
    // The result is neither 0 nor -2, so it differs from a build that only refused symbols. The
    // text names the failed folder, and the error list names the blocked file.
    EXPECT_NE(report.Result.ErrorNumber, 0);
    EXPECT_NE(report.Result.ErrorNumber, -2);
    EXPECT_TRUE(report.Result.ErrorText.contains("Power"));
    EXPECT_TRUE(std::any_of(report.Errors.begin(), report.Errors.end(), [](const QString &e) {
        return e.startsWith("-->>Folder <ERROR>: Power") && e.contains("Lib_1_4_3_cache.vdf");
    }));
    // Every file of the failed pair is gone; the other folder's stay; no build folder is left.
    EXPECT_FALSE(QFileInfo::exists(lib("Lib_1_4_2.dat")));
    EXPECT_FALSE(QFileInfo::exists(lib("Lib_1_4_3_lib.vdf")));
    // The Tools library stays.
    EXPECT_TRUE(QFileInfo::exists(lib("Lib_1_0_249.dat")));
    EXPECT_EQ(QDir(libraries).entryList({".library-build-*"}, QDir::Dirs | QDir::Hidden),
              QStringList());
}

TEST_F(LibraryBuild, AFolderThatFailsToBuildKeepsTheLibrariesItHad)
{
    writeSymbol(power, {"a.vdf", "Alpha", 2, 0});
    writeSymbol(tools, {"t.vdf", "Tool", 249, 0, 1, 0});
    // The first build succeeds, and its Power data file's bytes are kept for comparison.
    ASSERT_TRUE(BuildSymbolLibraryFiles(options()).Result.ok());
    QFile old(lib("Lib_1_4_2.dat"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = old.readAll();
    old.close();
    // A killed build's folder is cleared by the next build.
    ASSERT_TRUE(QDir().mkpath(lib(".library-build-stale")));

    // A second Power symbol makes that library larger than before.
    writeSymbol(power, {"b.vdf", "Bravo", 2, 1});
    writeSymbol(tools, {"u.vdf", "Other Tool", 250, 0, 1, 0});
    LibraryBuildReport report;
    {
        // Only the drawings' own sizes fit: the Power library (two symbols) no longer does.
        testsupport::ScopedFileSizeLimit limit(QFileInfo(lib("Lib_1_4_2_lib.vdf")).size() + 64);
        report = BuildSymbolLibraryFiles(options());
    }
    EXPECT_FALSE(report.Result.ok());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old Power files are unchanged. The stale build folder is gone as well, so the failed
    // build also cleared it.
    EXPECT_EQ(old.readAll(), oldBytes);
    EXPECT_TRUE(QFileInfo::exists(lib("Lib_1_4_2_lib.vdf")));
    EXPECT_TRUE(QFileInfo::exists(lib("Lib_1_4_2_cache.vdf")));
    EXPECT_EQ(QDir(libraries).entryList({".library-build-*"}, QDir::Dirs | QDir::Hidden),
              QStringList());
}

TEST_F(LibraryBuild, TheSameDrawingsGiveTheSameBytes)
{
    writeSymbol(power, {"a.vdf", "Alpha", 2, 0});
    // A dynamic symbol beside a static one, so both kinds of record must come out byte for byte
    // the same.
    writeSymbol(power, {"b.vdf", "Bravo", 2, 1, 1, 4, 1, "1,0,0,0,1,a,12,30,,,0,0,0"});
    ASSERT_TRUE(BuildSymbolLibraryFiles(options()).Result.ok());
    QMap<QString, QByteArray> first;
    for (const QString &f : QDir(libraries).entryList(QDir::Files))
        first[f] = readAll(lib(f));
    ASSERT_TRUE(BuildSymbolLibraryFiles(options()).Result.ok());
    // Every file of the second build equals the first's, so nothing that changes from run to run
    // is written.
    for (const QString &f : QDir(libraries).entryList(QDir::Files))
        EXPECT_EQ(readAll(lib(f)), first.value(f)) << f.toStdString();
}

TEST_F(LibraryBuild, MainKeypadTakesOneCellPerSubLibraryOfBothPairs)
{
    // Power gives item types 2 and 3, and Tools gives 249 and 254.
    writeSymbol(power, {"a.vdf", "Alpha", 2, 0});
    writeSymbol(power, {"b.vdf", "Bravo", 3, 1});
    writeSymbol(tools, {"t.vdf", "Tool", 249, 0, 1, 0});
    writeSymbol(tools, {"w.vdf", "Wire", 254, 0, 1, 0});
    ASSERT_TRUE(BuildSymbolLibraryFiles(options()).Result.ok());
    engine::Document keypad;
    // "1,4,1,0" names the two main and sub pairs. One cell for each of the four sub libraries, and
    // the keypad is written as Lib_1_4_lib.vdf.
    const MainLibraryBuildResult built =
        BuildMainLibrary(keypad, libraries, "1,4,1,0", "_lib.vdf", 1, log);
    EXPECT_EQ(built.Result, 0);
    EXPECT_EQ(built.SymbolsAdded, 4);
    EXPECT_TRUE(built.Message.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(lib("Lib_1_4_lib.vdf")));

    engine::Document shown;
    ASSERT_TRUE(LoadMainLibrary(shown, libraries, 1, 4).ok());
    const auto &cells = MainLibrarySymbols();
    // Five entries: entry 0 is not a symbol cell, and entries 1 to 4 hold the sub libraries.
    ASSERT_EQ(cells.size(), 5u);
    QList<int32_t> types;
    for (size_t i = 1; i < cells.size(); ++i) {
        types.append(cells[i].ItemType);
        // Each cell's insert is hidden and has a text caption.
        auto *insert = shown.FindFromHandle(cells[i].InsertHandle);
        ASSERT_NE(insert, nullptr);
        EXPECT_EQ(insert->HighLight(), engine::DisplayState::Hidden);
        EXPECT_EQ(shown.FindFromHandle(cells[i].CaptionHandle)->Type(), "VDTEXT");
    }
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (QList<int32_t>{2, 3, 249, 254}));
    EXPECT_EQ(MainLibraryLayout().MainCellSize, 9);
    EXPECT_EQ(MainLibraryLayout().SubCellSize, 10.0);
    EXPECT_EQ(MainLibraryView().KeypadLibraryName, "Lib_1_4");
    const auto *first = shown.FindFromHandle(cells[1].InsertHandle);
    EXPECT_TRUE(first->Label().startsWith("1,"));
    EXPECT_TRUE(first->Label().endsWith(",0,Desc"));
    EXPECT_EQ(shown.Figures().item(0)->url(), "6,0,40,9,0.85,0.9,2.5,1");

    // A chosen index outside its library leaves that library out.
    engine::Document sub;
    ASSERT_TRUE(sub.Open(lib("Lib_1_4_3_lib.vdf")).ok());
    // The chosen index 5 lies outside the item type 3 library's single symbol.
    sub.Figures().item(0)->setUrl("5");
    ASSERT_TRUE(sub.Save(lib("Lib_1_4_3_lib.vdf"), 307).ok());
    // With only the "1,4" pair, only Lib_1_4_2 is left to add, so one symbol.
    EXPECT_EQ(BuildMainLibrary(keypad, libraries, "1,4", "_lib.vdf", 1, log).SymbolsAdded, 1);
    EXPECT_TRUE(logLines().contains("-->>Last symbol <ERROR>"));

    // A sub library that cannot be read is named in the one message.
    QFile bad(lib("Lib_1_4_2_lib.vdf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bad.write("not a drawing");
    bad.close();
    // The item type 2 keypad is now unreadable as a drawing, so neither Power library adds a
    // symbol.
    const MainLibraryBuildResult broken =
        BuildMainLibrary(keypad, libraries, "1,4", "_lib.vdf", 1, log);
    EXPECT_EQ(broken.SymbolsAdded, 0);
    EXPECT_EQ(broken.Title, "Error Reading Library");
    EXPECT_TRUE(broken.Message.contains("Lib_1_4_2_lib.vdf"));
    // With no sub library the keypad is an empty strip.
    EXPECT_EQ(engine::figure_cast<engine::RectFigure>(keypad.Figures().item(0))->width(), 0);
}

TEST_F(LibraryBuild, KeypadLoadRefusesAnInsertWithoutCaption)
{
    // A keypad drawing with a background rectangle and one insert, but no caption text for it.
    engine::Document d;
    auto rect = std::make_unique<engine::RectFigure>();
    rect->setUrl("10,6,40,9,0.85,0.9,2.5,1");
    d.AddFigure(std::move(rect));
    d.Blocks().Add("X");
    d.AddBlockReference("X", {0, 0});
    ASSERT_TRUE(d.Save(lib("Lib_1_5_lib.vdf"), 307).ok());
    engine::Document shown;
    const ErrorResult r = LoadMainLibrary(shown, libraries, 1, 5);
    EXPECT_EQ(r.ErrorNumber, -2);
    EXPECT_TRUE(r.ErrorText.contains("Lib_1_5_lib.vdf"));
    // The refused load leaves only entry 0.
    EXPECT_EQ(MainLibrarySymbols().size(), 1u);
    EXPECT_EQ(LoadMainLibrary(shown, libraries, 1, 3).ErrorNumber, -1); // missing
}

namespace {

// Reads the stored flag whenever the build shows its progress: what a build killed there leaves.
class FlagWatch : public testsupport::FakeMainWindow
{
public:
    // Records the stored rebuild flag each time the build reports progress, so the test sees the
    // value a build stopped at that step would leave.
    void ShowProgress(const QString &caption, double step) override
    {
        FakeMainWindow::ShowProgress(caption, step);
        Flags << ReadRegistryValue("Settings", "Rebuild Libraries Flag", "?");
    }
    QStringList Flags;
};

} // namespace

TEST_F(LibraryBuild, TheRebuildFlagHoldsFromTheStartUntilAResultOfZero)
{
    testsupport::ScopedHome home;
    testsupport::ScopedOverride<ProgramSettings> settings(Settings());
    testsupport::ScopedOverride<GlobalValues> globals(Globals());
    Globals().SymbolsFolder = symbols;
    Globals().LibrariesFolder = libraries;
    Globals().ProgramFilesFolder = dir.path();
    Globals().LibraryBuildFolders = options().Folders;
    MessageAnswerer answerer;
    FlagWatch window;
    SetRebuildLibrariesFlag(0);
    writeSymbol(power, {"a.vdf", "Alpha", 2, 0});

    // Every progress report must have seen the flag at "1", and it is still "1" when the build
    // returns.
    ErrorResult r = BuildSymbolLibraries();
    ASSERT_TRUE(r.ok()) << r.ErrorText.toStdString();
    ASSERT_FALSE(window.Flags.isEmpty());
    EXPECT_EQ(QSet<QString>(window.Flags.begin(), window.Flags.end()),
              QSet<QString>{"1"}); // a build dying here leaves it set
    EXPECT_EQ(ReadRegistryValue("Settings", "Rebuild Libraries Flag", "?"), "1");
    // Only showing a 0 outcome clears the flag, both in storage and in Settings.
    ShowLibraryRebuildOutcome(r);
    EXPECT_EQ(ReadRegistryValue("Settings", "Rebuild Libraries Flag", "?"), "0");
    EXPECT_EQ(Settings().RebuildLibrariesFlag, 0);

    // A build that ends in errors or fails keeps it, so the next start builds again.
    writeSymbol(power, {"bad.vdf", "a/b", 2, 1});
    for (int expected : {-2, -1}) {
        SetRebuildLibrariesFlag(0);
        r = RebuildSymbolLibraries();
        EXPECT_EQ(r.ErrorNumber, expected);
        EXPECT_EQ(ReadRegistryValue("Settings", "Rebuild Libraries Flag", "?"), "1") << expected;
        EXPECT_EQ(Settings().RebuildLibrariesFlag, 1);
        // With the Power folder gone, the second pass finds no symbols and fails with -1; the flag
        // must still stay "1".
        QDir(power).removeRecursively(); // no symbols: -1
    }
}
