// Opening a link or file through the desktop.
#include "mainwindow/shellservices.h"

#include <QDesktopServices>

bool OpenThroughDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
