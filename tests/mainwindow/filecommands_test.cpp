// File commands of the main window that load templates: the open project's name is forgotten
// only once a template has really been loaded.
#include "core/colortable.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/settings.h"
#include "document/projectdocument.h"
#include "document/projectfiles.h"
#include "datagen/shippeddata.h"
#include "document/versioninfo.h"
#include "mainwindow/frmmain.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FileCommands, BrowseForTemplateKeepsTheProjectNameUntilATemplateLoads)
{
    testsupport::ScopedHome home;
    const testsupport::ScopedOverride savedGlobals(Globals());
    const testsupport::ScopedOverride savedSettings(Settings());
    const testsupport::ScopedOverride savedProject(CurrentProjectFile());
    const testsupport::ScopedOverride savedVersion(CurrentVersionInfo());
    const testsupport::ScopedOverride savedDialog(ProjectFileDialog());
    QTemporaryDir generated;
    ASSERT_TRUE(GenerateShippedData(QStringLiteral(KELVANE_TEST_DATA "/../../data/projects"),
                                    generated.path())
                    .ok());
    const QString templates =
        generated.path() +
        QStringLiteral("/documents/Tarvik Software/Kelvane 4.0/New Project Templates");
    ASSERT_TRUE(QFile::exists(templates + QStringLiteral("/Default New Project.vdf")));
    Globals().NewProjectTemplatesFolder = templates;
    BuildColorTable();
    const testsupport::ScopeExit ownBoxAfter(
        [was = UseOwnMessageBox()] { SetUseOwnMessageBox(was); });
    SetUseOwnMessageBox(true);

    frmMain w;
    w.BuildMenu();
    ProjectDocument().setModified(false);

    struct Case
    {
        bool choose;
        QString projectAfter;
    } cases[] = {{false, QStringLiteral("/projects/Old.vdf")}, {true, QString()}};
    for (const Case &c : cases) {
        CurrentProjectFile() = QStringLiteral("/projects/Old.vdf");
        CurrentVersionInfo().FILEVERSION = 1.0f;
        ProjectFileDialog() = [&](const QString &, bool, int32_t, QString &folder, QString &name) {
            if (!c.choose)
                return false;
            folder = templates;
            name = QStringLiteral("Default New Project.vdf");
            return true;
        };
        w.MainMenuExecute(108);
        EXPECT_EQ(CurrentProjectFile(), c.projectAfter) << "chosen: " << c.choose;
        EXPECT_FLOAT_EQ(CurrentVersionInfo().FILEVERSION, c.choose ? 1.2f : 1.0f);
        ProjectDocument().setModified(false);
    }
}
