// Opens a project and exports its first floor-plan page as a PDF file the way File > Export
// does, as one process: the whole-process side of the comparison with a DXF-to-PDF program.
//   kelvane_export_plan <project.vdf> <output folder>
#include "app/composition.h"
#include "core/globals.h"
#include "core/settings.h"
#include "document/pageinfo.h"
#include "document/projectfiles.h"
#include "output/exportrun.h"
#include "platform/helper/klvdll.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvane_export_plan <project.vdf> <output folder>\n");
        return 2;
    }
    InstallProgramHooks();
    const QFileInfo file(QString::fromLocal8Bit(argv[1]));
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    QString folder = file.absolutePath(), name = file.fileName();
    const ErrorResult opened = LoadFileProcedure(false, folder, name, false, false);
    if (!opened.ok()) {
        std::fprintf(stderr, "kelvane_export_plan: %s\n", qPrintable(opened.ErrorText));
        return 1;
    }
    Globals().TempFolder = out + QStringLiteral("/Temp");
    Settings().ExportFolder = out;
    for (int32_t c = 1; c <= 6; ++c)
        DocumentPageInfo()[size_t(c)].EXPORTSELECTIONBITS = 0;
    SETBIT(DocumentPageInfo()[1].EXPORTSELECTIONBITS, 1);
    ExportRunChoices choices;
    choices.Folder = out;
    choices.BaseName = QStringLiteral("plan");
    choices.Extension = QStringLiteral("PDF");
    // The run ends with its one message: closed as soon as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(0);
    ExportState state;
    engine::Document drawing;
    const ExportRunResult run = ExportSelectedPages(state, drawing, choices);
    if (run.Outcome != 0) {
        std::fprintf(stderr, "kelvane_export_plan: export ended with %d %s\n", run.Outcome,
                     qPrintable(run.FailureText));
        return 1;
    }
    return 0;
}
