// Program entry: builds the application object, runs the start-up procedure and then the
// window events until the main window has closed.
#include "app/composition.h"
#include "core/startup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tarvik Software"));
    QApplication::setApplicationName(QStringLiteral("Kelvane 4.0"));
    InstallProgramHooks();
    Main();
    if (StartupRun().Outcome != StartupOutcome::Finished)
        return 1;
    return app.exec();
}
