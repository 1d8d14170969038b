// Opening a link or file through the desktop.
#pragma once

#include <QUrl>

// Opens a web page, mail link, file or folder through the desktop (tests catch the schemes
// with QDesktopServices::setUrlHandler); false when nothing opened it.
bool OpenThroughDesktop(const QUrl &url);
