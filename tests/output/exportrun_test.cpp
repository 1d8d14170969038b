// Tests of the export run on the sample project: outcomes and their one message, the zip with
// flat entries, single files deleted only after a good zip, Escape mid-run, the overwrite list.
#include "document/categorylayers.h"
#include "exporttestutil.h"
#include "output/exportrun.h"
#include "platform/helper/klvdll.h"
#include "support/messageanswerer.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Clears the export selection of categories 1 to 6, then sets one bit per (category, page) pair,
// so only the listed pages are exported; e.g. {{1, 1}, {3, 1}} ticks page 1 of categories 1 and 3.
void tickOnly(std::initializer_list<std::pair<int, int>> pages)
{
    for (int c = 1; c <= 6; ++c)
        DocumentPageInfo()[size_t(c)].EXPORTSELECTIONBITS = 0;
    for (const auto &[c, n] : pages)
        SETBIT(DocumentPageInfo()[size_t(c)].EXPORTSELECTIONBITS, n);
}

// Collects the figures first and deletes them in one call, so Figures() is not changed while it is
// being iterated.
void emptyCategory(int32_t category)
{
    engine::Document &doc = CurrentProject().Document();
    std::vector<engine::Figure *> gone;
    for (const auto &f : doc.Figures())
        if (IsCategoryLayerName(category, f->LayerName()))
            gone.push_back(f.get());
    doc.DeleteFigures(gone);
}

// Lists the zip's entry names through python3 as one ';'-joined line; if the process fails or
// prints nothing, the result is an empty list and the comparison in the test fails.
QStringList zipEntries(const QString &zip)
{
    QProcess p;
    p.start("python3", {"-c",
                        "import sys, zipfile\n"
                        "print(';'.join(zipfile.ZipFile(sys.argv[1]).namelist()))",
                        zip});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(';', Qt::SkipEmptyParts);
}

struct ExportRunTest : SampleProjectFixture
{
    // OpenFolder is set, so each successful run reports its folder to the override below.
    ExportRunChoices choices(bool zip = false, bool deleteFiles = false)
    {
        ExportRunChoices c;
        c.Folder = work.path();
        c.BaseName = "Kitchen";
        c.Extension = "PDF";
        c.CreateZip = zip;
        c.DeleteFiles = deleteFiles;
        c.OpenFolder = true;
        return c;
    }
    // Each run is given a fresh, empty engine::Document; the pages come from the current project.
    ExportRunResult run(const ExportRunChoices &c)
    {
        engine::Document drawing;
        return ExportSelectedPages(state, drawing, c);
    }
    ExportState state;
    QStringList opened;
    // Records each folder the run asks to open in opened instead of opening it, so tests can count
    // the calls.
    testsupport::ScopedOverride<std::function<void(const QString &)>> open{
        ExportOpenFolderOverride(), [this](const QString &folder) { opened << folder; }};
};

} // namespace

TEST_F(ExportRunTest, OutcomesShowOneMessage)
{
    struct Case
    {
        const char *what;
        std::initializer_list<std::pair<int, int>> pages;
        bool emptyInvoices, unwritable;
        int outcome;
        const char *title;
        const char *textStart;
        int files;
    };
    // Each case gives the ticked pages, the expected outcome code, the one message's title and
    // start, and how many files are written; e.g. "two empty among three" ticks categories 1, 3
    // and 4, empties 3 and 4, and so expects one file and outcome 0.
    const Case cases[] = {
        {"all written",
         {{1, 1}, {3, 1}},
         false,
         false,
         0,
         "Exporting",
         "The selected pages were successfully exported.",
         2},
        {"two empty among three",
         {{1, 1}, {3, 1}, {4, 1}},
         true,
         false,
         0,
         "Exporting",
         "The selected pages were successfully exported.",
         1},
        {"only empty", {{3, 1}}, true, false, -1, "Exporting", "Nothing was found to export.", 0},
        {"folder that cannot be written",
         {{1, 1}},
         false,
         true,
         -6,
         "Export Error",
         "An error occurred while trying to save the PDF file.",
         0},
        {"two fail",
         {{1, 1}, {3, 1}},
         false,
         true,
         -99,
         "Export Error",
         "Multiple errors were encountered",
         0},
        {"page beyond the grid",
         {{1, 1}, {2, 7}},
         false,
         false,
         -8,
         "Export Error",
         "Unhandled errors occurred during the export.",
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The project and fixture are reset per case because the test body runs SetUp only once
        // for all cases.
        ResetProjectState();
        SetUp();
        FillInvoicePage();
        tickOnly(c.pages);
        if (c.emptyInvoices) {
            emptyCategory(3);
            emptyCategory(4);
        }
        // Each case writes into its own temporary folder, so files from an earlier case are not
        // counted.
        QTemporaryDir target;
        ExportRunChoices ch = choices();
        ch.Folder = target.path();
        if (c.unwritable) {
            // A file where the folder should be: nothing can be written into it, also as root.
            ch.Folder = target.filePath("not-a-folder");
            QFile file(ch.Folder);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        MessageAnswerer answers;
        const ExportRunResult r = run(ch);
        EXPECT_EQ(r.Written.size(), c.files);
        EXPECT_EQ(r.Outcome, c.outcome);
        // Every outcome, good or failed, must show exactly one message.
        ASSERT_EQ(answers.Titles.size(), 1);
        EXPECT_EQ(answers.Titles[0], c.title);
        EXPECT_TRUE(answers.Texts[0].startsWith(c.textStart)) << answers.Texts[0].toStdString();
        // The folder is opened only after a run with outcome 0.
        EXPECT_EQ(opened.size(), c.outcome == 0 ? 1 : 0);
        opened.clear();
    }
}

TEST_F(ExportRunTest, ZipHoldsFlatEntriesAndSinglesGoOnlyAfterAGoodZip)
{
    FillInvoicePage();
    tickOnly({{1, 1}, {3, 1}, {6, 1}});
    // Pages 1 and 3 still give two files, so the zip must hold exactly those two.
    emptyCategory(6); // an empty page is no error, and the zip is still made
    {
        MessageAnswerer answers;
        const ExportRunResult r = run(choices(true, true));
        EXPECT_EQ(r.Outcome, 0);
        EXPECT_TRUE(r.Zip.ok());
        EXPECT_EQ(answers.Titles, QStringList{"Exporting"});
    }
    const QString zip = work.filePath("Kitchen.zip");
    // Entries are bare file names with no folder part, in visiting order.
    EXPECT_EQ(zipEntries(zip), (QStringList{GETEXPORTFILENAME("Kitchen", 1, 1) + ".PDF",
                                            GETEXPORTFILENAME("Kitchen", 3, 1) + ".PDF"}));
    // DeleteFiles with a good zip removes every single PDF.
    EXPECT_TRUE(QDir(work.path()).entryList({"*.PDF"}).isEmpty());

    // A zip that cannot be written: the failure alone, the singles kept, the folder not opened.
    QFile::remove(zip);
    // A folder with the zip's name makes writing the zip fail.
    QDir(work.path()).mkdir("Kitchen.zip");
    opened.clear();
    MessageAnswerer answers;
    const ExportRunResult r = run(choices(true, true));
    EXPECT_FALSE(r.Zip.ok());
    ASSERT_EQ(answers.Texts.size(), 1);
    // The sentence, then the reason the zip was not written.
    EXPECT_TRUE(answers.Texts[0].startsWith("There was a problem creating the ZIP file.\n\n"))
        << answers.Texts[0].toStdString();
    EXPECT_TRUE(answers.Texts[0].contains("Kitchen.zip")) << answers.Texts[0].toStdString();
    // Both single PDFs stay, because they are deleted only after a good zip.
    EXPECT_EQ(QDir(work.path()).entryList({"*.PDF"}).size(), 2);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportRunTest, EscapeMidRunCancelsAndKeepsEarlierFiles)
{
    FillInvoicePage();
    tickOnly({{1, 1}, {3, 1}});
    int checks = 0;
    QString firstFile;
    // The run calls this hook while it works; Escape is set only once the first page's file is on
    // disk, so the cancel lands after the first page.
    state.ProcessEvents = [&] {
        // Escape pressed once the first page's file exists.
        if (!firstFile.isEmpty() && QFile::exists(firstFile))
            state.EscapeKeyPressed = true;
        ++checks;
    };
    // Set after the hook is made but before the run; the hook captures it by reference, so it sees
    // this path.
    firstFile = work.filePath(GETEXPORTFILENAME("Kitchen", 1, 1) + ".PDF");
    MessageAnswerer answers;
    const ExportRunResult r = run(choices(true));
    EXPECT_EQ(r.Outcome, ExportResultCode::Cancelled);
    ASSERT_EQ(answers.Texts.size(), 1);
    EXPECT_EQ(answers.Texts[0].trimmed(), "The export was cancelled.");
    EXPECT_TRUE(QFile::exists(firstFile));
    // CreateZip is on, but a cancelled run makes no zip.
    EXPECT_FALSE(QFile::exists(work.filePath("Kitchen.zip")));
    // Proves the run polled the hook at least once.
    EXPECT_GT(checks, 0);
}

TEST_F(ExportRunTest, OverwriteListAndQuestion)
{
    tickOnly({{1, 1}, {3, 1}, {4, 1}});
    const QString existing = GETEXPORTFILENAME("Kitchen", 3, 1) + ".PDF";
    QFile f(work.filePath(existing));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QStringList names;
    // Only category 3 page 1 is already on disk, so one of the three ticked names is reported.
    EXPECT_EQ(ListExportFilesToOverwrite(work.path(), "Kitchen", "PDF", names), 1);
    EXPECT_EQ(names, QStringList{existing});
    EXPECT_EQ(OverwriteQuestionText(names), "The following file already exists:\n\n - " + existing +
                                                "\n\nDo you wish to overwrite this file?");
    EXPECT_EQ(OverwriteQuestionText({"a", "b"}),
              "The following files already exist:\n\n - a\n - b\n\nDo you wish to overwrite "
              "these files?");
    QStringList many;
    // With 26 names the text stops listing them and uses the general question, compared exactly,
    // trailing spaces included.
    for (int i = 0; i < 26; ++i)
        many << QString::number(i);
    EXPECT_EQ(
        OverwriteQuestionText(many),
        "One or more of the files already exist. Do you wish to overwrite these files?      ");
    // Visiting order: category by category, page by page.
    tickOnly({{3, 2}, {1, 3}, {1, 1}});
    const auto pages = SelectedExportPages();
    // Pages come back sorted by category, then by page, whatever the order they were ticked in.
    EXPECT_EQ(pages, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 3}, {3, 2}}));
}
