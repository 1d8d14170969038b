// Writes one drawing of lines and circles as a project whose first floor-plan page holds them
// and as a DXF file of the same figures (planfiles.h).
//   kelvane_make_plan <figures> <project.vdf> <drawing.dxf>
#include "planfiles.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: kelvane_make_plan <figures> <project.vdf> <drawing.dxf>\n");
        return 2;
    }
    const ErrorResult r =
        WritePlanFiles(QString::fromLocal8Bit(argv[1]).toInt(), QString::fromLocal8Bit(argv[2]),
                       QString::fromLocal8Bit(argv[3]));
    if (!r.ok()) {
        std::fprintf(stderr, "kelvane_make_plan: %s\n", qPrintable(r.ErrorText));
        return 1;
    }
    return 0;
}
