// Program entry: builds the application object and opens the main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tarvik Software"));
    QApplication::setApplicationName(QStringLiteral("Kelvane 4.0"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kelvane 4.0"));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
