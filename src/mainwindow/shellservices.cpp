// The slots of other subsystems' routines used by the shell, and the desktop open.
#include "mainwindow/shellservices.h"

#include <QDesktopServices>

ShellServices &Shell()
{
    static ShellServices services;
    return services;
}

bool OpenThroughDesktop(const QUrl &url)
{
    if (Shell().OpenUrl)
        return Shell().OpenUrl(url);
    return QDesktopServices::openUrl(url);
}
