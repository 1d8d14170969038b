// The shipped Smart Blocks: generated the same twice into folders of their kind, stable through
// open and save, each loads as a block and shows in the panel, and the panel schedule totals the
// loads typed into it.
#include "canvas/figurerecords.h"
#include "datagen/smartblockdata.h"
#include "libraries/librarytilepanels.h"
#include "libraries/smartblockeditor.h"
#include "libraries/smartblockfiles.h"
#include "libraries/smartblocktext.h"
#include "platform/engine/document.h"
#include "support/testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Generates the shipped Smart Blocks once per suite into a temporary directory, keeps the result,
// and has each test assert that the generation succeeded before using Folder(). The tests cover
// byte-identical regeneration and open/save round trips, loading each file as one block insert,
// the panel tile count, and the calculated boxes of the Panel Schedule and Estimate Summary. The
// calculation tests find text boxes by number, set their text and recalculate. They fix the
// default locale to US English so that formatted values such as "3,500" and "$255.39" are stable.
QString SourceFolder()
{
    return testsupport::sourcePath(QStringLiteral("data/smartblocks"));
}

// An unreadable file yields an empty array.
QByteArray Bytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Each kind in a folder of its own: the panel lists the files one folder down.
const QStringList ShippedNames = {"Legends/Symbol Legend.vdf", "Room Labels/Room Box.vdf",
                                  "Schedules/Estimate Summary.vdf", "Schedules/Panel Schedule.vdf",
                                  "Title Blocks/Title Block.vdf"};

// Lists every file of any extension below root, relative and sorted, so extra or misplaced files
// make the comparison with ShippedNames fail.
QStringList FilesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

class ShippedSmartBlocks : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Created on the heap so the directory lasts for the whole suite until TearDownTestSuite
        // deletes it. The result is stored rather than asserted here so that each test reports it.
        s_dir = new QTemporaryDir;
        s_result = GenerateShippedSmartBlocks(SourceFolder(), s_dir->path());
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    // Dereferences s_dir, so it is valid only between SetUpTestSuite and TearDownTestSuite.
    static QString Folder() { return ShippedSmartBlockFolder(s_dir->path()); }
    static QTemporaryDir *s_dir;
    static ErrorResult s_result;
};
QTemporaryDir *ShippedSmartBlocks::s_dir = nullptr;
ErrorResult ShippedSmartBlocks::s_result;

TEST_F(ShippedSmartBlocks, TwoRunsGiveEqualBytesAndOpenSaveKeepsThem)
{
    ASSERT_TRUE(s_result.ok()) << qPrintable(s_result.ErrorText);
    EXPECT_EQ(FilesBelow(Folder()), ShippedNames);
    QTemporaryDir second;
    // A second, independent generation must match the first byte for byte, file by file.
    ASSERT_TRUE(GenerateShippedSmartBlocks(SourceFolder(), second.path()).ok());
    for (const QString &name : ShippedNames) {
        SCOPED_TRACE(qPrintable(name));
        const QByteArray bytes = Bytes(QDir(Folder()).filePath(name));
        EXPECT_EQ(Bytes(QDir(ShippedSmartBlockFolder(second.path())).filePath(name)), bytes);
        engine::Document document;
        ASSERT_TRUE(document.Open(QDir(Folder()).filePath(name)).ok());
        const QString copy = second.filePath("copy.vdf");
        // The copy is written into the second directory and overwritten for each name. It must
        // keep the generated bytes.
        ASSERT_TRUE(document.Save(copy, 100).ok());
        EXPECT_EQ(Bytes(copy), bytes);
    }
}

TEST_F(ShippedSmartBlocks, EachLoadsAsOneBlock)
{
    ASSERT_TRUE(s_result.ok());
    // Any Smart Block message during loading is recorded as a test failure. The handler answers 1
    // so the load goes on.
    testsupport::ScopedOverride<SmartBlockMessageRunner> messages(
        SmartBlockMessageOverride(), [](const QString &text, int32_t, const QString &) {
            ADD_FAILURE() << qPrintable(text);
            return 1;
        });
    engine::Document target;
    for (const QString &name : ShippedNames) {
        SCOPED_TRACE(qPrintable(name));
        QString folder = QFileInfo(QDir(Folder()).filePath(name)).absolutePath(),
                file = QFileInfo(name).fileName(), full;
        // All five files load into the same target document, so after each load the newest insert
        // is the last figure.
        ASSERT_TRUE(LoadSmartBlockFile(target, nullptr, nullptr, QString(), folder, file, "0", 0, 0,
                                       "", 1, false, full, true)
                        .ok());
        auto *insert = engine::figure_cast<engine::InsertFigure>(target.Figures().last());
        ASSERT_TRUE(insert);
        // Every shipped block must carry kind code "10101" and a non-blank description.
        EXPECT_EQ(GetLabelField(*insert, LabelField::KindCode), "10101");
        EXPECT_FALSE(GetLabelField(*insert, LabelField::Description).trimmed().isEmpty());
        EXPECT_GT(insert->referencedBlock()->Figures().count(), 5);
        SmartBlockEditor editor;
        // The editor lays the block's figures out loose in its own document, so its figure count
        // equals the referenced block's count.
        EXPECT_TRUE(editor.Setup(target, insert->BlockName(),
                                 GetLabelField(*insert, LabelField::Description)));
        EXPECT_EQ(editor.document().Figures().count(),
                  insert->referencedBlock()->Figures().count());
    }
}

TEST_F(ShippedSmartBlocks, TheSmartBlocksPanelShowsEveryOne)
{
    ASSERT_TRUE(s_result.ok());
    testsupport::ScopedOverride<std::function<bool(TilePanelKind, const QString &)>> kind{
        TileFileOfKindOverride(), [](TilePanelKind, const QString &) { return true; }};
    QWidget host;
    LibraryTilePanel panel(TilePanelKind::SmartBlocks, &host);
    panel.resize(300, 400);
    panel.Load(Folder());
    EXPECT_EQ(panel.TileCount(), ShippedNames.size());
}

TEST_F(ShippedSmartBlocks, ThePanelScheduleTotalsItsLoads)
{
    ASSERT_TRUE(s_result.ok());
    // A default-constructed QLocale is the current default. ScopeExit puts it back even when an
    // assertion leaves the test early.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    testsupport::ScopeExit restore([old] { QLocale::setDefault(old); });
    engine::Document document;
    ASSERT_TRUE(document.Open(QDir(Folder()).filePath("Schedules/Panel Schedule.vdf")).ok());
    RemoveSmartBlockFileParts(document);
    // The order of calculated boxes is worked out once and reused by every recalculation in enter.
    auto work = BuildCalculationWorkList(document);
    const auto order = OrderCalculatedTextBoxes(document, work);
    // Each entry is followed by a full recalculation, so the totals read by shown reflect every
    // entry made so far.
    const auto enter = [&](int number, const QString &text) {
        engine::Figure *box = FindSmartBlockTextBoxFigure(document, number);
        ASSERT_TRUE(box) << number;
        SetTextBoxText(document, box, text);
        RecalculateTextBoxes(document, order);
    };
    const auto shown = [&](int number) {
        return GetUrlField(*FindSmartBlockTextBoxFigure(document, number),
                           SmartBlockTextField::Text);
    };
    // Loads are boxes 301-342; rows alternate phases A and B, two circuits per row.
    enter(301, "1200"); // row 1, A
    enter(302, "1500"); // row 1, A
    enter(303, "1000"); // row 2, B
    enter(342, "800");  // row 21, A
    // Phase A is 1200 + 1500 + 800 = 3,500 and phase B is 1,000. Box 403 holds their total of
    // 4,500, and 4500 / 240 = 18.75, which box 405 shows as 18.8.
    EXPECT_EQ(shown(401), "3,500");
    EXPECT_EQ(shown(402), "1,000");
    EXPECT_EQ(shown(403), "4,500");
    EXPECT_EQ(shown(405), "18.8"); // at 240 V
    EXPECT_EQ(shown(406), "23.5");
    // 176.5 is 200 less the 23.5 shown in box 406.
    EXPECT_EQ(shown(408), "176.5"); // of a 200 A main
    enter(404, "120");
    // With 120 in box 404, 4500 / 120 = 37.5. Box 404 is therefore the voltage that box 405
    // divides by.
    EXPECT_EQ(shown(405), "37.5");
    // Every circuit has a description, breaker and load box in the edit order.
    EXPECT_EQ(GetHighestEditOrder(document), 130);
    // Descriptions are boxes 101-142, breakers 201-242 and loads 301-342.
    for (int n = 1; n <= 42; ++n)
        for (int base : {100, 200, 300})
            EXPECT_TRUE(FindSmartBlockTextBoxFigure(document, base + n)) << base + n;
}

} // namespace

namespace {

// Inserting is a change: the Estimate Summary's calculated rows (Labor, Subtotal, Tax and Total,
// boxes 4 to 7) show their values on the plan at once, for the block as shipped and for one
// saved with materials and hours entered but its calculated rows left as they were.
TEST_F(ShippedSmartBlocks, TheEstimateSummaryIsCalculatedWhenInserted)
{
    ASSERT_TRUE(s_result.ok());
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    testsupport::ScopeExit restore([old] { QLocale::setDefault(old); });
    const QString schedules = QDir(Folder()).filePath(QStringLiteral("Schedules"));
    QTemporaryDir dir;
    {
        // Enters materials 68.68 in box 1 and two hours in box 2 without recalculating, then saves
        // the result, so the calculated rows are stored stale.
        engine::Document entered;
        ASSERT_TRUE(entered.Open(schedules + QStringLiteral("/Estimate Summary.vdf")).ok());
        for (const auto &[number, text] : {std::pair{1, "68.68"}, std::pair{2, "2"}}) {
            engine::Figure *box = FindSmartBlockTextBoxFigure(entered, number);
            ASSERT_TRUE(box) << number;
            SetTextBoxText(entered, box, QString::fromLatin1(text));
        }
        ASSERT_TRUE(entered.Save(dir.filePath(QStringLiteral("Entered.vdf"))).ok());
    }
    struct Case
    {
        QString folder, file;
        QStringList shown; // boxes 4 to 7
    };
    const Case cases[] = {
        {schedules, QStringLiteral("Estimate Summary.vdf"), {"$0.00", "$0.00", "$0.00", "$0.00"}},
        {dir.path(), QStringLiteral("Entered.vdf"), {"$170.00", "$238.68", "$16.71", "$255.39"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.file));
        engine::Document target;
        QString folder = c.folder, file = c.file, full;
        // Loads with the same arguments as EachLoadsAsOneBlock. The last figure of the new target
        // is then the insert.
        ASSERT_TRUE(LoadSmartBlockFile(target, nullptr, nullptr, QString(), folder, file, "0", 0, 0,
                                       "", 1, false, full, true)
                        .ok());
        auto *insert = engine::figure_cast<engine::InsertFigure>(target.Figures().last());
        ASSERT_TRUE(insert);
        // boxes starts with four empty strings indexed by number - 4. drawn collects every text
        // string so that each value can be checked as visible text.
        QStringList boxes(4), drawn;
        for (const auto &f : insert->referencedBlock()->Figures()) {
            if (auto *t = engine::figure_cast<const engine::TextFigure>(f.get()))
                drawn << t->TextString();
            const int number = GetUrlField(*f, SmartBlockTextField::BoxNumber).toInt();
            // Only the figure whose field 1 reads "TEXTBOX PRIMARY" is counted, since other parts
            // of a box carry the same box number.
            if (number >= 4 && number <= 7 &&
                GetUrlField(*f, 1) == QLatin1String("TEXTBOX PRIMARY"))
                boxes[number - 4] = GetUrlField(*f, SmartBlockTextField::Text);
        }
        EXPECT_EQ(boxes, c.shown);
        for (const QString &value : c.shown)
            EXPECT_TRUE(drawn.contains(value)) << qPrintable(value);
    }
}

} // namespace
