// The slot of a later subsystem used by the shell, and the desktop open.
#include "mainwindow/shellservices.h"

#include <QDesktopServices>

ShellServices &Shell()
{
    static ShellServices services;
    return services;
}

bool OpenThroughDesktop(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
