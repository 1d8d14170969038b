// The layer control, library organizer, Smart Block and command button sections, their
// controls' actions and the organizer boxes the libraries own.
#include "properties/nodesections.h"

#include "document/versioninfo.h"
#include "libraries/frmbuildingblockitemeditor.h"
#include "libraries/librarypanels.h"
#include "libraries/organizers.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// Returns null while the panel's widgets are not built; each Set...Section function then returns 0
// without touching anything.
QWidget *Section(PanelSection s)
{
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    return w ? w->section(s) : nullptr;
}

// Writes the tag, moves the section when a place is given and shows it; returns its bottom.
int32_t Place(QWidget *s, int32_t code, bool visible, OptPixel left, OptPixel top)
{
    // Without `top` the section stays where it is and `left` is ignored. With `top`, a missing or
    // negative `left` keeps the current x, so left -5 with top 40 moves the section only
    // vertically. The move is skipped when the position already matches.
    SetControlTag(s, SectionTagText(code));
    if (top) {
        const int32_t x = left && *left >= 0 ? *left : s->x();
        if (s->pos() != QPoint(x, *top))
            s->move(x, *top);
    }
    s->setVisible(visible);
    return s->y() + s->height();
}

void SetHeight(QWidget *s, int32_t height)
{
    if (s->height() != height)
        s->resize(s->width(), height);
}

// A check box set without its handler acting: the tag is the guard.
void SetGuardedCheck(QCheckBox *box, int32_t state)
{
    // A negative state hides the box and leaves its check and tag as they were.
    if (state < 0) {
        box->hide();
        return;
    }
    // The "-1" tag is set while setChecked fires `toggled`, so LayerBoxChanged sees a tag other
    // than "0" and ignores the change. The tag goes back to "0" afterwards so that user clicks are
    // passed on.
    SetControlTag(box, QStringLiteral("-1"));
    box->setChecked(state != 0);
    box->show();
    SetControlTag(box, QStringLiteral("0"));
}

void LayerBoxChanged(PropertiesPanelWidgets &w, int32_t index)
{
    QCheckBox *box = w.ctchkLayerControl[index];
    const QString tag = ControlTag(box);
    // Only an empty or "0" tag counts as a user change; any other tag means the code is setting
    // the box.
    if (!tag.isEmpty() && tag != QStringLiteral("0"))
        return;
    // When no LayerControlChanged slot is filled, the toggle is dropped.
    if (auto &changed = PropertiesPanelSeam().LayerControlChanged)
        changed(index, box->isChecked() ? 1 : 0);
}

} // namespace

bool OrganizerEditingAllowed()
{
    // Editing is allowed only when EDITLOCKLEVEL is exactly 2; every other level refuses.
    return CurrentVersionInfo().EDITLOCKLEVEL == 2;
}

int32_t SetLayerControlSection(int32_t code, int32_t visibleState, int32_t lockedState,
                               int32_t showWiresState, bool visible, OptPixel left, OptPixel top)
{
    QWidget *s = Section(PanelSection::LayerControl);
    if (!s)
        return 0;
    if (code == 0) {
        s->hide();
        return 0;
    }
    // Code -1 and any code other than 0 or 1 leave the section as it is and return 0.
    if (code != 1)
        return 0;
    PropertiesPanelWidgets &w = *CurrentPanelWidgets();
    SetGuardedCheck(w.ctchkLayerControl[0], visibleState);
    SetGuardedCheck(w.ctchkLayerControl[1], lockedState);
    SetGuardedCheck(w.ctchkLayerControl[2], showWiresState);
    QCheckBox *locked = w.ctchkLayerControl[1], *wires = w.ctchkLayerControl[2];
    locked->move(TwipsToPixels(showWiresState < 0 ? 1320 : 2820), locked->y());
    wires->move(TwipsToPixels(lockedState < 0 ? 1320 : 2820), wires->y());
    w.MoveToEndOfTabOrder({w.ctchkLayerControl[0], w.ctchkLayerControl[1]});
    // The captions must fit between the section's left edge and the panel's shown width.
    FitControlsToCaptions(s, PanelShownWidth() - s->x());
    return Place(s, code, visible, left, top);
}

int32_t SetLibraryOrganizerSection(int32_t code, int32_t organizer, const QString &idText,
                                   bool visible, OptPixel left, OptPixel top)
{
    QWidget *s = Section(PanelSection::LibraryOrganizer);
    if (!s)
        return 0;
    // Code -1 shows the section and 0 hides it; neither refreshes the box or places the section,
    // and both return 0.
    if (code == 0 || code == -1) {
        s->setVisible(code == -1);
        return 0;
    }
    PropertiesPanelWidgets &w = *CurrentPanelWidgets();
    QComboBox *chosen = nullptr;
    // Of boxes 1 to 5, only the one matching `organizer` is shown and enabled; the rest are
    // hidden. An `organizer` outside 1 to 5 leaves `chosen` null.
    for (int32_t i = 1; i <= 5; ++i) {
        QComboBox *box = w.ctComboLibraryOrganizer[i];
        if (!box)
            continue;
        if (i == organizer) {
            box->show();
            box->setEnabled(true);
            box->raise();
            chosen = box;
        } else {
            box->hide();
        }
    }
    if (chosen) {
        // Choosing the row here is no choice of the user's: the box's handler stays quiet.
        const QSignalBlocker quiet(chosen);
        // The box is cleared first, so an `idText` with no matching entry leaves no row selected.
        chosen->setCurrentIndex(-1);
        const int32_t row =
            FindOrganizerListEntry(LibraryOrganizerComboRows(organizer),
                                   OrganizerLists()[size_t(organizer)], idText, true);
        // A row that is not found, or one past the box's entries, keeps the cleared state.
        if (row >= 0 && row < chosen->count())
            chosen->setCurrentIndex(row);
    }
    const int32_t bottom = Place(s, code, visible, left, top);
    w.MoveToEndOfTabOrder({chosen});
    return bottom;
}

int32_t SetSmartBlockSection(int32_t code, const QString &description, int32_t showEditButton,
                             bool visible, OptPixel left, OptPixel top)
{
    QWidget *s = Section(PanelSection::SmartBlockInfo);
    if (!s)
        return 0;
    if (code == 0 || code == -1) {
        s->setVisible(code == -1);
        return 0;
    }
    PropertiesPanelWidgets &w = *CurrentPanelWidgets();
    w.lblPropertiesBuildingBlockText[1]->setText(description);
    w.ctcmdPropertiesBuildingBlockInfo->setVisible(showEditButton != 0);
    // The section is 82 high with the edit button and 55 without it.
    SetHeight(s, showEditButton != 0 ? 82 : 55);
    w.MoveToEndOfTabOrder({w.ctcmdPropertiesBuildingBlockInfo});
    return Place(s, code, visible, left, top);
}

int32_t SetCommandButtonSection(int32_t code, const QString &caption, int32_t tagNumber,
                                bool visible, OptPixel left, OptPixel top)
{
    QWidget *s = Section(PanelSection::CommandButton);
    if (!s)
        return 0;
    if (code == 0) {
        s->hide();
        return 0;
    }
    if (code != 1)
        return 0;
    PropertiesPanelWidgets &w = *CurrentPanelWidgets();
    w.cmdPropertiesCommandButton->setText(caption);
    // The button's tag holds `tagNumber` as text, so the button carries that number with it.
    SetControlTag(w.cmdPropertiesCommandButton, QString::number(tagNumber));
    return Place(s, code, visible, left, top);
}

void ConnectNodeSections(PropertiesPanelWidgets &w)
{
    // The lambdas hold `w` by reference, so `w` must outlive `w.Container`, whose destruction ends
    // these connections.
    for (int32_t i = 0; i < 3; ++i)
        QObject::connect(w.ctchkLayerControl[i], &QCheckBox::toggled, w.Container,
                         [&w, i] { LayerBoxChanged(w, i); });
    // The editor opens once the click is over, as a double click on the block does.
    QObject::connect(w.ctcmdPropertiesBuildingBlockInfo, &QPushButton::clicked, w.Container,
                     [] { QTimer::singleShot(0, [] { EditSelectedSmartBlock(); }); });
    // The libraries own the organizer boxes (their rows and the choice's action).
    QWidget *s = w.section(PanelSection::LibraryOrganizer);
    // Each panel box whose library supplies a different box is swapped for the library's box. The
    // library's box takes the old box's geometry, and the array then points at it, so
    // SetLibraryOrganizerSection shows and hides the library's box. A missing library box, or one
    // already in place, is skipped, so a second call changes nothing.
    for (int32_t i = 1; i <= 5; ++i) {
        QComboBox *own = w.ctComboLibraryOrganizer[i];
        QComboBox *library = LibraryOrganizerCombo(i);
        if (!library || library == own)
            continue;
        library->setParent(s);
        library->setGeometry(own->geometry());
        library->hide();
        // The geometry is read before the delete; after it `own` dangles, so only `library` is
        // used from here.
        delete own;
        w.ctComboLibraryOrganizer[i] = library;
    }
}
