// A notice in the status bar's pane 3.
#include "core/statusnotice.h"

#include "core/mainwindowinterface.h"

namespace {

bool g_noticeShown = false;

} // namespace

void ShowStatusNotice(const QString &text)
{
    MainWindowInterface *window = CurrentMainWindow();
    // Without a main window nothing is shown and the flag keeps its earlier value.
    if (!window)
        return;
    g_noticeShown = false;
    window->SetStatusText(3, text, true);
    // An empty text leaves pane 3 blank, which counts as no notice.
    g_noticeShown = !text.isEmpty();
}

bool StatusNoticeShown()
{
    return g_noticeShown;
}

void ForgetStatusNotice()
{
    g_noticeShown = false;
}
