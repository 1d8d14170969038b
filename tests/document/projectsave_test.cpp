// Saving projects: the extension, a cancelled dialog, and a failed save that keeps the old file.
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "platform/engine/figures.h"
#include "projectfiletestutil.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// A file size limit makes the write fail with the system's "File too large", which is no
// full disk. The limit and the signal it raises are put back on every path.
struct FileSizeLimit
{
    rlimit Old{};
    void (*OldHandler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &Old);
        OldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = Old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &Old);
        signal(SIGXFSZ, OldHandler);
    }
};

class ProjectSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GenerateShippedFiles(m_generated.path());
        QString folder =
            m_generated.path() + "/documents/Tarvik Software/Kelvane 4.0/Project Samples";
        QString name = "Zazi Vorivavo colored wires.vdf";
        ASSERT_TRUE(LoadFileProcedure(false, folder, name, true, false).ok());
    }
    QByteArray Bytes(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    testsupport::ScopedHome m_home;
    QTemporaryDir m_generated;
    QTemporaryDir m_work;
};

TEST_F(ProjectSaveTest, NamesGetTheExtensionOnlyWhenTheyLackIt)
{
    for (const auto &[given, written] : std::vector<std::pair<QString, QString>>{
             {"plan", "plan.vdf"}, {"PLAN.VDF", "PLAN.VDF"}, {"plan.v", "plan.v.vdf"}}) {
        QString folder = m_work.path(), name = given;
        ASSERT_TRUE(SaveProjectFile(false, folder, name, true, false).ok());
        EXPECT_EQ(name, written);
        EXPECT_TRUE(QFile::exists(m_work.filePath(written)));
        EXPECT_EQ(CurrentProjectFile().isEmpty(), true); // the caller keeps its own copy
    }
}

TEST_F(ProjectSaveTest, CancelledDialogSavesNothingAndKeepsTheState)
{
    ProjectDocument().setModified(true);
    QString seenCaption;
    testsupport::ScopedOverride dialog(
        ProjectFileDialogOverride(),
        [&](const QString &caption, bool save, int32_t flags, QString &, QString &) {
            seenCaption = caption;
            EXPECT_TRUE(save);
            EXPECT_EQ(flags, 6);
            return false;
        });
    QString folder = m_work.path(), name;
    const ErrorResult r = SaveProjectFile(true, folder, name, true, false);
    EXPECT_EQ(r.ErrorNumber, -1);
    EXPECT_EQ(seenCaption, "Save Project Template");
    EXPECT_TRUE(ProjectDocument().modified());
    EXPECT_TRUE(QDir(m_work.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ProjectSaveTest, FailedSaveKeepsThePreviousFileByteForByte)
{
    QString folder = m_work.path(), name = "plan.vdf";
    ASSERT_TRUE(SaveProjectFile(false, folder, name, true, false).ok());
    const QByteArray before = Bytes(m_work.filePath("plan.vdf"));
    ASSERT_GT(before.size(), 200);

    // A save whose write fails half-way leaves the old file as it was.
    ProjectDocument().setModified(true);
    ErrorResult r;
    MessageAnswerer answers;
    {
        FileSizeLimit limit(64);
        QString f = m_work.path(), n = "plan.vdf";
        r = SaveProjectFile(false, f, n, true, false);
    }
    EXPECT_EQ(r.ErrorNumber, -1);
    ASSERT_EQ(answers.Titles, QStringList{"Error Saving File"});
    EXPECT_TRUE(answers.Texts[0].startsWith(
        "The following error occurred while trying to save the file: plan.vdf"));
    EXPECT_EQ(Bytes(m_work.filePath("plan.vdf")), before);
    EXPECT_TRUE(ProjectDocument().modified()); // still unsaved
    // No temporary file is left behind.
    EXPECT_EQ(QDir(m_work.path()).entryList(QDir::Files), QStringList{"plan.vdf"});
}

TEST_F(ProjectSaveTest, UnwritableFolderGivesTheErrorAndTheProjectStaysOpen)
{
    const int figures = ProjectDocument().Figures().count();
    MessageAnswerer answers;
    // A folder path that is a file: nothing can be written there, also for root.
    QFile blocker(m_work.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString folder = m_work.filePath("blocker"), name = "plan";
    const ErrorResult r = SaveProjectFile(false, folder, name, true, false);
    EXPECT_EQ(r.ErrorNumber, -1);
    EXPECT_EQ(answers.Titles, QStringList{"Error Saving File"});
    EXPECT_EQ(name, "plan");
    EXPECT_EQ(ProjectDocument().Figures().count(), figures);
    EXPECT_FALSE(ProjectDocument().modified());
}

TEST_F(ProjectSaveTest, WriteFailureKeepsTheSystemsReason)
{
    // A drawing large enough that the engine writes it straight through, not from a buffer.
    for (int i = 0; i < 3000; ++i) {
        auto line = std::make_unique<engine::PolylineFigure>();
        line->appendVertex({i * 0.37, i * 1.13});
        line->appendVertex({i * 2.71, i * 0.59});
        line->setLabel(QStringLiteral("%1,%2,-3").arg(i * 7919 % 10007).arg(i));
        ProjectDocument().AddFigure(std::move(line));
    }
    MessageAnswerer answers;
    ErrorResult r;
    {
        FileSizeLimit limit(64);
        QString folder = m_work.path(), name = "plan.vdf";
        r = SaveProjectFile(false, folder, name, true, false);
    }
    EXPECT_EQ(r.ErrorNumber, -1);
    EXPECT_FALSE(r.ErrorText.contains("disk is full")) << r.ErrorText.toStdString();
    // The engine's own text reaches the user (the system's reason inside it is the engine's).
    EXPECT_TRUE(r.ErrorText.contains("could not be written")) << r.ErrorText.toStdString();
    // The write stops part-way (as on a full disk); its reason is the system's, not "Unknown".
    EXPECT_TRUE(r.ErrorText.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << r.ErrorText.toStdString();
    EXPECT_FALSE(r.ErrorText.contains("Unknown error")) << r.ErrorText.toStdString();
    ASSERT_EQ(answers.Titles, QStringList{"Error Saving File"});
    EXPECT_TRUE(answers.Texts[0].contains(r.ErrorText));
    EXPECT_FALSE(answers.Texts[0].contains("disk is full"));
    EXPECT_FALSE(QFile::exists(m_work.filePath("plan.vdf")));
}

TEST_F(ProjectSaveTest, ProjectWithoutInventoryObjectGetsOneAtSave)
{
    ProjectDocument().DeleteFigure(
        GetMainPropertyObject(ProjectDocument(), "SYMBOLDBINFOPROPERTIES"));
    QString folder = m_work.path(), name = "plan.vdf";
    ASSERT_TRUE(SaveProjectFile(false, folder, name, true, false).ok());
    engine::Figure *object = GetMainPropertyObject(ProjectDocument(), "SYMBOLDBINFOPROPERTIES");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->XProperties().count(), 0); // emptied again after the write
    QString open = m_work.path(), openName = "plan.vdf";
    EXPECT_TRUE(LoadFileProcedure(false, open, openName, true, false).ok());
}

} // namespace
