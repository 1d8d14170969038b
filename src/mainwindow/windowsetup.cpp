// Start-up's captions of the menu bar and the panel colours of the main window.
#include "mainwindow/windowsetup.h"

#include "core/colortable.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/options.h"
#include "mainwindow/pendingcommands.h"
#include "mainwindow/projectstate.h"

#include <QAbstractButton>

void SetEditMenuCaptions()
{
    frmMain *w = MainWindowShell().Window;
    // Without the main window, nothing is shown, captioned or refreshed.
    if (!w)
        return;
    CommandBar *bar = w->commandbarMainMenu;
    bar->SetVisible(4, true);
    bar->SetVisible(182, true);
    // The options menu and the program option checks are refreshed before the Edit captions are
    // set.
    SetOptionsMenu();
    SetProgramOptionChecks();
    // Command id and caption pairs, set in this order; ids 126 and 127 come after the rest.
    const std::pair<int32_t, const char *> captions[] = {{124, "Undo"},
                                                         {125, "Redo"},
                                                         {128, "Cut"},
                                                         {129, "Copy"},
                                                         {130, "Paste"},
                                                         {131, "Delete"},
                                                         {132, "Object Alignment"},
                                                         {126, "Select All On Current Layer"},
                                                         {127, "Select All"}};
    for (const auto &[id, caption] : captions)
        bar->SetCaption(id, QString::fromUtf8(caption));
    // Called last, once all nine captions are in place.
    UpdateEditCommandStates();
}

// The text colour of the properties panel's buttons.
void SetPanelControlsForeColor(int32_t colour)
{
    frmMain *w = MainWindowShell().Window;
    // Both the window and its properties panel must exist; otherwise no button is recoloured.
    if (!w || !w->picProperties)
        return;
    const QColor text = ColorFromValue(colour);
    // findChildren searches recursively by default, so buttons nested at any depth inside the
    // panel are included.
    for (QAbstractButton *b : w->picProperties->findChildren<QAbstractButton *>()) {
        // Each button's own palette is taken, changed and set back, so its other colour roles stay
        // as they were.
        QPalette p = b->palette();
        SetEnabledTextColor(p, QPalette::ButtonText, text);
        b->setPalette(p);
    }
}
