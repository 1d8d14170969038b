// The new project from the default template and the empty project state.
#include "core/globals.h"
#include "document/pagemodel.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "document/propertystore.h"
#include "document/versioninfo.h"
#include "projectfiletestutil.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

class NewProjectTest : public ::testing::Test
{
protected:
    testsupport::ScopedHome m_home;
    // Receives the files GenerateShippedFiles writes, and is removed together with the fixture.
    QTemporaryDir m_generated;
};

TEST_F(NewProjectTest, DefaultTemplateOpensAsAnUntitledProjectOfTheCurrentVersion)
{
    GenerateShippedFiles(m_generated.path());
    Globals().NewProjectTemplatesFolder =
        m_generated.path() + "/documents/Tarvik Software/Kelvane 4.0/New Project Templates";
    // Records the title and text of every message box shown while it lives, so an empty list means
    // loading raised none.
    MessageAnswerer answers;
    // Starts from an older file version, so the check below proves that loading the template sets
    // 1.2 rather than leaving the prior value.
    CurrentVersionInfo().FILEVERSION = 1.0f;
    LoadDefaultNewProject();
    EXPECT_TRUE(answers.Titles.isEmpty());
    EXPECT_FLOAT_EQ(CurrentVersionInfo().FILEVERSION, 1.2f);
    EXPECT_TRUE(GetMainPropertyObject(ProjectDocument(), "PROJECTINFOPROPERTIES"));
    EXPECT_EQ(DocumentPageInfo()[1].pageCount(), 1);
    EXPECT_FALSE(ProjectDocument().modified());
}

TEST_F(NewProjectTest, MissingTemplateOrFolderIsReportedInDetail)
{
    QTemporaryDir empty;
    struct Case
    {
        QString folder;
        QString pathExists;
    };
    // The first case names an existing empty folder and the second a folder that does not exist.
    // The message must report each case's path and whether that path exists.
    for (const Case &c : {Case{empty.path(), "True"}, Case{empty.path() + "/gone", "False"}}) {
        Globals().NewProjectTemplatesFolder = c.folder;
        MessageAnswerer answers;
        LoadDefaultNewProject();
        ASSERT_EQ(answers.Titles, QStringList{"Default New Project Error"});
        const QString text = answers.Texts[0];
        EXPECT_TRUE(text.contains("Error code: -2")) << text.toStdString();
        EXPECT_TRUE(text.contains("Error Description: File not found."));
        EXPECT_TRUE(text.contains(c.folder));
        EXPECT_TRUE(text.contains("The path exists = " + c.pathExists));
        EXPECT_TRUE(text.contains("The file name is: Default New Project.vdf"));
        EXPECT_TRUE(text.contains("The file exists = False"));
        // A failed load leaves the document with no figures.
        EXPECT_EQ(ProjectDocument().Figures().count(), 0);
    }
}

TEST_F(NewProjectTest, ResetLeavesTheEmptyProjectState)
{
    GenerateShippedFiles(m_generated.path());
    QString folder = m_generated.path() + "/documents/Tarvik Software/Kelvane 4.0/Project Samples";
    QString name = "Zazi Vorivavo colored wires.vdf";
    ASSERT_TRUE(LoadFileProcedure(false, folder, name, true, false).ok());
    // Every value set here differs from its reset value, so each check below proves that
    // ResetProjectState touched it.
    CurrentVersionInfo().EDITLOCKLEVEL = 0;
    CurrentVersionInfo().LockPassword[2] = "hash";
    VersionInfoGlobals().PasswordEntered[2] = true;
    DocumentPageInfo()[1].PAGESELECTIONBITS = 2;
    PageModel().PageViews[1].ViewSize = 5;
    ResetProjectState();
    EXPECT_EQ(ProjectDocument().Figures().count(), 0);
    EXPECT_FALSE(ProjectDocument().modified());
    for (int c = 1; c <= 6; ++c) {
        EXPECT_EQ(DocumentPageInfo()[size_t(c)].pageCount(), 0);
        EXPECT_EQ(DocumentPageInfo()[size_t(c)].PAGESELECTIONBITS, 0);
    }
    // Either no page rectangles remain or only entry 0, which never stands for a page.
    EXPECT_TRUE(CurrentPageRects().empty() || CurrentPageRects().size() == 1);
    EXPECT_EQ(PageModel().PageViews[1].ViewSize, NoPageView);
    // The reset lock levels are edit 2, print 1 and export -1.
    EXPECT_EQ(CurrentVersionInfo().EDITLOCKLEVEL, 2);
    EXPECT_EQ(CurrentVersionInfo().PRINTLOCKLEVEL, 1);
    EXPECT_EQ(CurrentVersionInfo().EXPORTLOCKLEVEL, -1);
    EXPECT_TRUE(CurrentVersionInfo().LockPassword[2].isEmpty());
    EXPECT_FALSE(VersionInfoGlobals().PasswordEntered[2]);
    EXPECT_TRUE(ProjectDocument().TextStyles().FindName("STANDARD"));
}

} // namespace
