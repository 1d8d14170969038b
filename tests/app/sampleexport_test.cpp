// The sample exported as PDF, PNG and JPG from the pages ticked when it was saved: the export
// leaves the project as it was and unmodified, so New Project asks nothing.
#include "composedprogram.h"
#include "core/commandids.h"
#include "core/pathroutines.h"
#include "document/pageinfo.h"
#include "document/projectfiles.h"
#include "output/frmexportpageselection.h"
#include "support/messageanswerer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

class SampleExport : public ComposedProgram
{
protected:
    // Runs the command's export dialog as a user does: the format (images), the base name,
    // then Export Selected Pages.
    void Export(int32_t command, const QString &format)
    {
        bool exported = false;
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto *dialog =
                qobject_cast<frmExportPageSelection *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            press.stop();
            if (!format.isEmpty())
                dialog->ctCombo1->setCurrentText(format);
            dialog->txtBaseFileName[size_t(dialog->LocationPanelIndex)]->setText(
                QStringLiteral("Ticked"));
            QTest::mouseClick(dialog->Command1[0], Qt::LeftButton);
            exported = true;
        });
        press.start(10);
        window->RunCommand(command);
        EXPECT_TRUE(exported);
    }
    // The open project's drawing as a file holds it.
    QByteArray Drawing(const QString &name) const
    {
        const QString path = JoinPath(home.path(), name);
        EXPECT_TRUE(ProjectDocument().Save(path).ok());
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(SampleExport, ExportingLeavesTheProjectAsItWasAndNewProjectAsksNothing)
{
    dismissModals = false;
    QString folder = JoinPath(home.path(), QStringLiteral("Jobs"));
    QDir().mkpath(folder);
    Settings().ExportFolder = folder;
    // The floor plan's first page ticked for export, saved and opened again.
    DocumentPageInfo()[1].EXPORTSELECTIONBITS = 1 << 1;
    QString name = QStringLiteral("Ticked.vdf");
    ASSERT_TRUE(SaveProjectFile(false, folder, name, false, false).ok());
    ASSERT_TRUE(LoadFileProcedure(false, folder, name, false, false).ok());
    ASSERT_FALSE(ProjectDocument().modified());
    const QByteArray before = Drawing(QStringLiteral("before.vdf"));

    MessageAnswerer answers({{QStringLiteral("Save Changes"), 2}});
    struct Case
    {
        int32_t command;
        const char *format, *file;
    };
    for (const Case &c : {Case{CommandId::ExportPdf, "", "Ticked_Floorplan1.PDF"},
                          Case{CommandId::ExportImage, "PNG", "Ticked_Floorplan1.PNG"},
                          Case{CommandId::ExportImage, "JPG", "Ticked_Floorplan1.JPG"}}) {
        SCOPED_TRACE(c.file);
        Export(c.command, QString::fromLatin1(c.format));
        EXPECT_TRUE(QFile::exists(JoinPath(folder, QString::fromLatin1(c.file))));
        EXPECT_FALSE(ProjectDocument().modified());
    }
    EXPECT_EQ(answers.Titles, QStringList(3, QStringLiteral("Exporting")));
    EXPECT_TRUE(Drawing(QStringLiteral("after.vdf")) == before) << "the drawing is as it was";
    EXPECT_EQ(DocumentPageInfo()[1].EXPORTSELECTIONBITS, 1 << 1);

    window->RunCommand(CommandId::DefaultNewProject);
    EXPECT_FALSE(answers.Titles.contains(QStringLiteral("Save Changes")));
}
