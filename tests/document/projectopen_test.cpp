// Opening projects: the shipped files round trip, the file cases, older files, a cancelled dialog
// and the logged clean-up.
#include "core/activitylog.h"
#include "core/textencoding.h"
#include "document/pagemodel.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "document/projecthooks.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "platform/engine/figures.h"
#include "projectfiletestutil.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <sys/stat.h>

namespace {

// Each test gets freshly generated shipped files in one temporary folder and a separate work
// folder for the copies it changes and saves.
class ProjectOpenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shipped files are generated into the temporary folder, and the three paths below
        // name its sample, template and application data subfolders.
        GenerateShippedFiles(m_generated.path());
        m_samples = m_generated.path() + "/documents/Tarvik Software/Kelvane 4.0/Project Samples";
        m_templates =
            m_generated.path() + "/documents/Tarvik Software/Kelvane 4.0/New Project Templates";
        m_appdata = m_generated.path() + "/appdata/Tarvik Software/Kelvane 4.0";
    }
    QString Sample() const { return m_samples + "/Zazi Vorivavo colored wires.vdf"; }
    // A copy of the sample changed by `change`, saved as name in the work folder.
    QString ChangedSample(const QString &name,
                          const std::function<void(engine::Document &)> &change)
    {
        // The change is made through a plain engine document, not the project load path, so the
        // file holds exactly the change and nothing the project procedures would add.
        engine::Document d;
        EXPECT_TRUE(d.Open(Sample()).ok());
        change(d);
        const QString path = m_work.filePath(name);
        EXPECT_TRUE(d.Save(path).ok());
        return path;
    }
    ErrorResult Open(const QString &folder, QString name, bool templateMode = false)
    {
        // The folder is copied into a local string because LoadFileProcedure receives it as a
        // modifiable string; other tests check its value after the call.
        QString f = folder;
        return LoadFileProcedure(templateMode, f, name, true, false);
    }

    testsupport::ScopedHome m_home;
    QTemporaryDir m_generated;
    QTemporaryDir m_work;
    QString m_samples, m_templates, m_appdata;
    // No test reaches a real file dialog: it is cancelled unless a test answers it.
    testsupport::ScopedOverride<ProjectFileDialogRunner> m_noDialog{
        ProjectFileDialogOverride(),
        [](const QString &, bool, int32_t, QString &, QString &) { return false; }};
};

TEST_F(ProjectOpenTest, ShippedFilesOpenSaveAndOpenAgain)
{
    // The answerer records the title of every message box; a shipped file must open, save and
    // reopen without producing a single one.
    MessageAnswerer answers;
    const std::vector<std::pair<QString, QString>> files = {
        {m_appdata, "_Blank_Project.vdf"},
        {m_templates, "Default New Project.vdf"},
        {m_samples, "Zazi Vorivavo colored wires.vdf"}};
    for (const auto &[folder, name] : files) {
        SCOPED_TRACE(name.toStdString());
        QString f = folder, n = name;
        ASSERT_TRUE(LoadFileProcedure(false, f, n, true, false).ok());
        EXPECT_EQ(f, folder);
        EXPECT_EQ(n, name);
        engine::Document &doc = ProjectDocument();
        EXPECT_FALSE(doc.modified());
        // Categories 1 to 6 must each start with one page, and there must be two page rectangles.
        for (int c = 1; c <= 6; ++c)
            EXPECT_EQ(DocumentPageInfo()[size_t(c)].pageCount(), 1);
        EXPECT_EQ(CurrentPageRects().size(), 2u);
        const int figures = doc.Figures().count();

        // The save name is given without its extension; SaveProjectFile adds ".vdf" and reports
        // the final name back through saveName.
        QString saveFolder = m_work.path(), saveName = "copy " + QString(name).remove(".vdf");
        ASSERT_TRUE(SaveProjectFile(false, saveFolder, saveName, true, false).ok());
        EXPECT_EQ(saveName, "copy " + QString(name).remove(".vdf") + ".vdf");
        ASSERT_TRUE(Open(saveFolder, saveName).ok());
        EXPECT_EQ(ProjectDocument().Figures().count(), figures);
        // Both property objects must survive saving, since a file without SYMBOLDBINFOPROPERTIES
        // is refused with error 91 in the file cases test.
        EXPECT_TRUE(GetMainPropertyObject(ProjectDocument(), "SYMBOLDBINFOPROPERTIES"));
        EXPECT_TRUE(GetMainPropertyObject(ProjectDocument(), "VERSIONINFOPROPERTIES"));
    }
    EXPECT_TRUE(answers.Titles.isEmpty()) << answers.Titles.join(",").toStdString();
}

TEST_F(ProjectOpenTest, FiguresOfEveryCategorySurviveTheRoundTrip)
{
    const QStringList layers = {"WALLS",    "APPLIANCES", "PLUMBING", "POWER",     "STRUCTURED",
                                "DOCUMENT", "INVOICE",    "ESTIMATE", "INVENTORY", "LABEL"};
    const auto polylinesOn = [](const engine::Document &d, const QString &layer) {
        int count = 0;
        for (const auto &f : d.Figures())
            count += f->LayerName() == layer && f->kind() == engine::ObjectKind::Polyline;
        return count;
    };
    // The sample already has polylines on some layers (WALLS): each layer must gain exactly the
    // one added, losing neither it nor any the sample had.
    std::map<QString, int> before;
    // The count before adding is taken in the same document the polyline is added to, so each
    // layer must end with exactly one more.
    ChangedSample("all.vdf", [&](engine::Document &d) {
        int i = 0;
        for (const QString &layer : layers) {
            before[layer] = polylinesOn(d, layer);
            auto line = std::make_unique<engine::PolylineFigure>();
            line->appendVertex({double(i), 0});
            line->appendVertex({double(i), 1});
            line->setLayerName(layer);
            // Labels run "1,1,-3" to "1,5,-3" for the first five layers; from i = 5 they become
            // "2,0,-3" up to "6,0,-3" at i = 9.
            line->setLabel(QString("%1,%2,-3").arg(i < 5 ? 1 : i - 3).arg(i < 5 ? i + 1 : 0));
            d.AddFigure(std::move(line));
            ++i;
        }
    });
    // Opening and saving go through the project procedures, while the final count uses a plain
    // document, so a polyline lost by either procedure shows up.
    ASSERT_TRUE(Open(m_work.path(), "all.vdf").ok());
    QString folder = m_work.path(), name = "all again";
    ASSERT_TRUE(SaveProjectFile(false, folder, name, true, false).ok());
    engine::Document reopened;
    ASSERT_TRUE(reopened.Open(m_work.filePath("all again.vdf")).ok());
    for (const QString &layer : layers)
        EXPECT_EQ(polylinesOn(reopened, layer), before[layer] + 1) << layer.toStdString();
}

TEST_F(ProjectOpenTest, FileCasesGiveTheirMessageAndLeaveAnEmptyProject)
{
    // The broken inputs are an empty file, the first half of the sample, a foreign header, a
    // FILEVERSION of 1.21, an altered drawing header and a missing SYMBOLDBINFOPROPERTIES object.
    QFile(m_work.filePath("empty.vdf")).open(QIODevice::WriteOnly);
    QFile sample(Sample());
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    QFile truncated(m_work.filePath("truncated.vdf"));
    truncated.open(QIODevice::WriteOnly);
    truncated.write(bytes.left(bytes.size() / 2));
    truncated.close();
    QFile foreign(m_work.filePath("foreign.vdf"));
    foreign.open(QIODevice::WriteOnly);
    foreign.write("AutoCAD Binary DXF\r\n\x1a\0 something else entirely");
    foreign.close();
    ChangedSample("newer.vdf", [](engine::Document &d) {
        SetXpropValue(GetMainPropertyObject(d, "VERSIONINFOPROPERTIES"), "FILEVERSION", 1.21);
    });
    // A drawing whose header says only a newer program can read it (format 3, reader 3).
    QByteArray newerDrawing = bytes;
    // Only these two bytes differ from the sample, so a refusal can come from the drawing header
    // alone.
    newerDrawing[8] = char(3);
    newerDrawing[14] = char(3);
    QFile newerEngine(m_work.filePath("newerengine.vdf"));
    newerEngine.open(QIODevice::WriteOnly);
    newerEngine.write(newerDrawing);
    newerEngine.close();
    ChangedSample("noinventory.vdf", [](engine::Document &d) {
        d.DeleteFigure(GetMainPropertyObject(d, "SYMBOLDBINFOPROPERTIES"));
    });

    struct Case
    {
        QString name;
        int32_t code;
        QString title;
        QString textPart;
    };
    // Missing files give -2, unreadable content -3, a newer format -1, and a missing required
    // object 91, each with exactly one message.
    const std::vector<Case> cases = {
        {"missing.vdf", -2, "Error Loading File", "File not found."},
        {"empty.vdf", -3, "Error Loading File", "Error loading the project file."},
        {"truncated.vdf", -3, "Error Loading File", "Error loading the project file."},
        {"foreign.vdf", -3, "Error Loading File", "Error loading the project file."},
        {"newer.vdf", -1, "Newer File Format", "newer version of the program"},
        {"newerengine.vdf", -1, "Newer File Format", "newer version of the program"},
        {"noinventory.vdf", 91, "Error Loading File", "SYMBOLDBINFOPROPERTIES"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The sample is opened before every case, so the empty state checked afterwards shows the
        // failure cleared a loaded project instead of keeping it.
        ASSERT_TRUE(Open(m_samples, "Zazi Vorivavo colored wires.vdf").ok());
        MessageAnswerer answers;
        const ErrorResult r = Open(m_work.path(), c.name);
        EXPECT_EQ(r.ErrorNumber, c.code);
        ASSERT_EQ(answers.Titles, QStringList{c.title});
        EXPECT_TRUE(answers.Texts[0].contains(c.textPart)) << answers.Texts[0].toStdString();
        // The empty project state: a new document without pages, full access.
        EXPECT_EQ(ProjectDocument().Figures().count(), 0);
        EXPECT_EQ(DocumentPageInfo()[1].pageCount(), 0);
        EXPECT_EQ(CurrentVersionInfo().EDITLOCKLEVEL, 2);
        EXPECT_FALSE(ProjectDocument().modified());
    }
    // The program stays usable: the next open works.
    EXPECT_TRUE(Open(m_samples, "Zazi Vorivavo colored wires.vdf").ok());
}

TEST_F(ProjectOpenTest, OlderFileGetsShowWiresAndKeepsItsVersionUntilSaved)
{
    // Delimiter255 separates the fields of a circuit entry; the old file's Kitchen entry is given
    // the four fields 3, 2, 1 and x.
    const QString d255 = QString(QChar(Delimiter255));
    ChangedSample("old.vdf", [&](engine::Document &d) {
        SetXpropValue(GetMainPropertyObject(d, "VERSIONINFOPROPERTIES"), "FILEVERSION", 1.0);
        engine::Figure *power = GetMainPropertyObject(d, "CIRCUITPROPERTIES_4");
        SetXpropValue(power, "Kitchen", QString("3" + d255 + "2" + d255 + "1" + d255 + "x"));
    });
    ASSERT_TRUE(Open(m_work.path(), "old.vdf").ok());
    engine::Figure *power = GetMainPropertyObject(ProjectDocument(), "CIRCUITPROPERTIES_4");
    // After loading a FILEVERSION 1.0 file, the third field reads 5 and the fourth keeps x; Living
    // Room, left unchanged in the file, also has 5 as its third field.
    EXPECT_EQ(GetXpropFromPropertyObject(power, "Kitchen", 3, d255).toString(), "5");
    EXPECT_EQ(GetXpropFromPropertyObject(power, "Kitchen", 4, d255).toString(), "x");
    EXPECT_EQ(GetXpropFromPropertyObject(power, "Living Room", 3, d255).toString(), "5");
    // The upgrade leaves the in-memory version at 1.0; only a confirmed save raises it to 1.2.
    EXPECT_FLOAT_EQ(CurrentVersionInfo().FILEVERSION, 1.0f);

    // Saving asks first; No writes nothing and keeps the state.
    const QByteArray before = [&] {
        QFile f(m_work.filePath("old.vdf"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Marking the document modified lets the test show that a declined save leaves the flag set.
    ProjectDocument().setModified(true);
    {
        // The answerer maps a title to a button index: 1 declines, so the save returns -1 and the
        // file is compared byte for byte with its earlier content.
        MessageAnswerer answers({{"Overwrite Older Project", 1}});
        QString folder = m_work.path(), name = "old.vdf";
        EXPECT_EQ(SaveProjectFile(false, folder, name, true, false).ErrorNumber, -1);
        EXPECT_EQ(answers.Titles, QStringList{"Overwrite Older Project"});
        EXPECT_TRUE(ProjectDocument().modified());
        EXPECT_FLOAT_EQ(CurrentVersionInfo().FILEVERSION, 1.0f);
        QFile f(m_work.filePath("old.vdf"));
        f.open(QIODevice::ReadOnly);
        EXPECT_EQ(f.readAll(), before);
    }
    {
        // Index 0 accepts: the file is written, the modified flag cleared and FILEVERSION raised
        // to 1.2.
        MessageAnswerer answers({{"Overwrite Older Project", 0}});
        QString folder = m_work.path(), name = "old.vdf";
        EXPECT_TRUE(SaveProjectFile(false, folder, name, true, false).ok());
        EXPECT_EQ(answers.Titles, QStringList{"Overwrite Older Project"});
        EXPECT_FALSE(ProjectDocument().modified());
        EXPECT_FLOAT_EQ(CurrentVersionInfo().FILEVERSION, 1.2f);
    }
    // Saved again, it is not older any more.
    MessageAnswerer answers;
    ASSERT_TRUE(Open(m_work.path(), "old.vdf").ok());
    EXPECT_FLOAT_EQ(CurrentVersionInfo().FILEVERSION, 1.2f);
    EXPECT_TRUE(answers.Titles.isEmpty());
}

TEST_F(ProjectOpenTest, CancelledDialogChangesNothing)
{
    ASSERT_TRUE(Open(m_samples, "Zazi Vorivavo colored wires.vdf").ok());
    // A real load would replace this version, so FILEVERSION still reading 1.0 after the cancel
    // shows that nothing was opened.
    CurrentVersionInfo().FILEVERSION = 1.0f;
    const int figures = ProjectDocument().Figures().count();
    QString startName;
    testsupport::ScopedOverride dialog(
        ProjectFileDialogOverride(),
        [&](const QString &caption, bool save, int32_t flags, QString &, QString &name) {
            EXPECT_EQ(caption, "Open Project");
            EXPECT_FALSE(save);
            EXPECT_EQ(flags, 4096);
            startName = name;
            name = "other.vdf";
            return false;
        });
    QString folder = m_samples, name = "plan";
    bool cancelled = false;
    EXPECT_TRUE(LoadFileProcedure(false, folder, name, true, true, &cancelled).ok());
    EXPECT_TRUE(cancelled);
    // The dialog starts with the extension added to the caller's "plan", yet the caller's name and
    // folder stay as given and the figure count is unchanged.
    EXPECT_EQ(startName, "plan.vdf");
    EXPECT_EQ(name, "plan");
    EXPECT_EQ(folder, m_samples);
    EXPECT_EQ(ProjectDocument().Figures().count(), figures);
    EXPECT_FLOAT_EQ(CurrentVersionInfo().FILEVERSION, 1.0f);
}

TEST_F(ProjectOpenTest, TemplateLeavesTheNameEmptyAndChosenFileIsOpened)
{
    testsupport::ScopedOverride dialog(
        ProjectFileDialogOverride(),
        [&](const QString &caption, bool, int32_t, QString &folder, QString &name) {
            EXPECT_EQ(caption, "Open Project Template");
            folder = m_templates;
            name = "Default New Project.vdf";
            return true;
        });
    // The folder names no real place, so a successful open can only come from the dialog's choice;
    // template mode then empties the name and leaves the caller's folder untouched.
    QString folder = "/nowhere", name;
    // cancelled starts true so the test shows that the procedure sets it to false on success.
    bool cancelled = true;
    ASSERT_TRUE(LoadFileProcedure(true, folder, name, true, false, &cancelled).ok());
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(folder, "/nowhere");
    EXPECT_TRUE(GetMainPropertyObject(ProjectDocument(), "CIRCUITPROPERTIES_4"));
}

TEST_F(ProjectOpenTest, IncompleteFiguresRemovedOnOpeningAreLogged)
{
    const QString log = m_work.filePath("activity.log");
    // The activity log is pointed at a file in the work folder so the test can read what opening
    // writes there.
    WriteActivityLog(ActivityLogSlot, "start", log, true);
    ChangedSample("incomplete.vdf", [](engine::Document &d) {
        auto line = std::make_unique<engine::LineFigure>();
        // The first line has an empty middle label field and the second has no label at all; both
        // are added last, after every sample figure.
        line->setLabel("1,,-3");
        d.AddFigure(std::move(line));
        auto blank = std::make_unique<engine::LineFigure>();
        d.AddFigure(std::move(blank));
    });
    engine::Document original;
    ASSERT_TRUE(original.Open(m_work.filePath("incomplete.vdf")).ok());
    // The clean-up's rule belongs to the text boxes; here it removes the two figures added
    // last, and opening must log what it removed.
    std::function<int32_t(engine::Document &, QStringList *)> &cleanUp =
        ProjectLifecycleSeam().CleanProjectFigures;
    // The previous clean-up is restored by the shared_ptr's deleter when the test leaves scope,
    // including an early return from a failed ASSERT.
    const auto previous = cleanUp;
    const std::shared_ptr<void> restore(nullptr, [&](void *) { cleanUp = previous; });
    cleanUp = [](engine::Document &d, QStringList *removed) {
        for (int n = 0; n < 2; ++n) {
            // Each pass removes the current last figure, recording its handle and quoted label,
            // and the returned 2 is the count the log line must report.
            engine::Figure *f = d.Figures().item(d.Figures().count() - 1);
            removed->append(f->handle() + " \"" + f->Label() + "\"");
            d.DeleteFigure(f);
        }
        return 2;
    };
    ASSERT_TRUE(Open(m_work.path(), "incomplete.vdf").ok());
    // Opening must remove exactly the two figures and still leave the document unmodified, as if
    // the clean-up were part of the load.
    EXPECT_EQ(ProjectDocument().Figures().count(), original.Figures().count() - 2);
    EXPECT_FALSE(ProjectDocument().modified());
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.contains("Incomplete figures removed on opening: 2")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"1,,-3\""));
}

TEST_F(ProjectOpenTest, FilesThatAreNotRegularAreRefusedBeforeTheyAreRead)
{
    // A pipe would block the open for ever and a device would be read without end.
    const QString pipe = m_work.filePath("pipe.vdf");
    // A named pipe and a link to /dev/zero must each be refused with -3 and the generic loading
    // message, leaving an empty project.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", m_work.filePath("zero.vdf")));
    for (const char *name : {"pipe.vdf", "zero.vdf"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Open(m_samples, "Zazi Vorivavo colored wires.vdf").ok());
        MessageAnswerer answers;
        const ErrorResult r = Open(m_work.path(), QString::fromLatin1(name));
        EXPECT_EQ(r.ErrorNumber, -3);
        ASSERT_EQ(answers.Titles, QStringList{"Error Loading File"});
        EXPECT_TRUE(answers.Texts[0].contains("Error loading the project file."));
        EXPECT_EQ(ProjectDocument().Figures().count(), 0);
    }
}

TEST_F(ProjectOpenTest, MissingProjectOrPageRecordsReadEmptyAndTheLoadGoesOn)
{
    const QString log = m_work.filePath("activity.log");
    WriteActivityLog(ActivityLogSlot, "start", log, true);
    for (const QString &id :
         {QStringLiteral("PROJECTINFOPROPERTIES"), GetCategoryPropertiesId(3)}) {
        SCOPED_TRACE(id.toStdString());
        ChangedSample("norecord.vdf",
                      [&id](engine::Document &d) { d.DeleteFigure(GetMainPropertyObject(d, id)); });
        MessageAnswerer answers;
        // The open must succeed without a message, keep the figures, survive a save and reopen,
        // and log a line naming the missing object.
        ASSERT_TRUE(Open(m_work.path(), "norecord.vdf").ok());
        EXPECT_TRUE(answers.Titles.isEmpty()) << answers.Titles.join(",").toStdString();
        EXPECT_GT(ProjectDocument().Figures().count(), 0);
        // The project can be saved and opened again.
        QString folder = m_work.path(), name = "saved again.vdf";
        ASSERT_TRUE(SaveProjectFile(false, folder, name, true, false).ok());
        ASSERT_TRUE(Open(m_work.path(), "saved again.vdf").ok());
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(
            QString::fromLatin1(f.readAll()).contains("The project has no \"" + id + "\" object"));
    }
}

} // namespace
