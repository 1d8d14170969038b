// Program entry: builds the application object and opens the main window.
#include "mainwindow/frmmain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tarvik Software"));
    QApplication::setApplicationName(QStringLiteral("Kelvane 4.0"));
    CreateAndShowMainWindow();
    return app.exec();
}
