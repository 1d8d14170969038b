// The circuit sections of the properties panel and their buttons.
#include "plan/circuitsections.h"

#include "canvas/canvasviews.h"
#include "core/activitylog.h"
#include "core/hooks.h"
#include "core/inputdialogs.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/textroutines.h"
#include "document/projectdocument.h"
#include "document/versioninfo.h"
#include "plan/categorystates.h"
#include "plan/circuits.h"
#include "plan/frmnewcircuit.h"
#include "platform/helper/klvdll.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <optional>

namespace {

// Shown when the add dialog returns a blank or taken name, and when rename or duplicate get a name
// already used in the sub category; each of those loops then asks again.
const QString ExistsText = QStringLiteral(
    "The circuit name that you have entered already exists. Please enter a different name.");

// The project tree's selected node: its text and three fields of its comma separated tag. A Number
// of 0 marks a sub category node rather than a circuit, which is how
// ShowCircuitSectionsForTreeNode and CircuitButtonClick tell the two apart.
struct TreeNode
{
    QString Text;
    int32_t Main = 0;
    int32_t Sub = 0;
    int32_t Number = 0;
};

// Reads the selection through the tree hooks on every call, so it always reflects the tree as it
// is now. Tag fields 1, 2 and 4, as GetDelimitedField numbers them, give Main, Sub and Number;
// field 3 is not read, and a missing or non-numeric field becomes 0 through toInt.
TreeNode SelectedNode()
{
    TreeNode n;
    n.Text = CallHook(CircuitTreeSeam().SelectedNodeText);
    const QString tag = CallHook(CircuitTreeSeam().SelectedNodeTag);
    n.Main = GetDelimitedField(tag, 1, QStringLiteral(",")).trimmed().toInt();
    n.Sub = GetDelimitedField(tag, 2, QStringLiteral(",")).trimmed().toInt();
    n.Number = GetDelimitedField(tag, 4, QStringLiteral(",")).trimmed().toInt();
    return n;
}

// The text input dialog; nothing when cancelled.
std::optional<QString> AskText(const QString &caption, const QString &prompt,
                               const QString &initial, int32_t maxLength)
{
    // exec blocks until the dialog closes, so PRV_Canceled and PRV_ReturnValue are read only once
    // the user has answered.
    frmTextInput dialog(MainWindowWidget());
    dialog.Setup(caption, 0, prompt, initial, 0, 1, false, CircuitNameRefusedCharacters(),
                 maxLength, 0, 0, true, 0);
    dialog.exec();
    if (dialog.PRV_Canceled)
        return std::nullopt;
    // Checked again: nothing refused reaches a record, however it got into the box.
    return RemoveRefusedCharacters(dialog.PRV_ReturnValue.toString(),
                                   CircuitNameRefusedCharacters());
}

// True when the sub category already holds its maximum, after telling the user why; `what`
// finishes the sentence "You cannot ...". Example: a limit of 20 with 20 circuits fails the <
// test, so the message shows and the caller stops; a count above the limit blocks too.
bool AtLimit(int32_t sub, const QString &what)
{
    const int32_t limit = MaxCircuitsInCategory(sub);
    if (CountCircuitsInCategory(ProjectDocument(), sub) < limit)
        return false;
    ShowMessage(QStringLiteral("The maximum number of circuits that you can have in this "
                               "category is %1. You cannot %2 without deleting one of the "
                               "existing circuits first.")
                    .arg(limit)
                    .arg(what),
                MsgFlags::Information, QStringLiteral("Total Circuits"));
    return true;
}

// Refills the info section from the circuit's stored record; a name with no record leaves the
// section as it was. Left and top go in as -1, so the section keeps its current place.
void RefreshInfoSection(int32_t sub, const QString &name, int32_t number)
{
    CircuitRecord r;
    if (!ReadCircuitRecord(ProjectDocument(), sub, name, r))
        return;
    // shown is 1 only when the circuit's bit 0 and its sub category's bit 0 in state group 1 are
    // both set; the record's bit 1 goes in as lockedBit. Example: StateBits 3 on a shown layer
    // gives shown 1 and lockedBit 1, so the buttons stay hidden.
    const int32_t shown =
        (r.StateBits & 1) && (ReadSubCategoryStateBits(ProjectDocument(), 1, sub) & 1);
    SetCircuitInfoSection(1, name, r.CircuitId, r.WireCount, r.SymbolCount, true, -1, -1, shown,
                          (r.StateBits >> 1) & 1);
    // SetCircuitInfoSection never writes the number label, so it is set here. Info is a QPointer
    // and is null once the host has deleted the section.
    if (CircuitSections().Info)
        CircuitSections().Info->lblPropertiesCircuitInfo[8]->setText(
            QStringLiteral("Circuit Number: %1").arg(number));
}

// Runs only after a selection found something: the tree hook sets the panel up for the node, then
// the redraw shows the highlighted objects.
void AfterHighlight(const TreeNode &node)
{
    CallHook(CircuitTreeSeam().SetupPanelForSelection, node.Sub, node.Number);
    RedrawCanvas();
}

} // namespace

// Label 2 is the heading, label 0 the caption and label 1 the count; SetCircuitGeneralSection
// later resizes the caption and moves the count beside it. The button calls the free function, so
// it acts on the tree's selected node rather than on any state of this widget.
CircuitGeneralSection::CircuitGeneralSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picPropertiesGeneral11"));
    const char *const captions[] = {"", "0", "Circuit Information:"};
    for (int i = 0; i < 3; ++i)
        lblPropertiesCircuitTotal[i] = new QLabel(QString::fromLatin1(captions[i]), this);
    lblPropertiesCircuitTotal[2]->setGeometry(5, 5, 200, 20);
    lblPropertiesCircuitTotal[0]->setGeometry(5, 30, 160, 20);
    lblPropertiesCircuitTotal[1]->setGeometry(170, 30, 60, 20);
    ctcmdPropertiesAddCircuit = new QPushButton(QStringLiteral("Add A New Circuit..."), this);
    ctcmdPropertiesAddCircuit->setGeometry(5, 60, 220, 28);
    connect(ctcmdPropertiesAddCircuit, &QPushButton::clicked, this,
            [] { AddCircuitButtonClick(); });
    // 95 px tall with the add button; SetCircuitGeneralSection shrinks the section to 70 when the
    // button is hidden.
    resize(240, 95);
}

// Label roles by index: 9 heading, 1 and 2 name, 8 circuit number, 3 and 4 wires, 5 and 6 symbols,
// 7 ID, 0 filter caption.
CircuitInfoSection::CircuitInfoSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picPropertiesGeneral10"));
    const char *const captions[] = {"(Optional Filtering Text)",
                                    "Circuit Name:",
                                    "",
                                    "Total Wires In Circuit:",
                                    "0",
                                    "Total Symbols In Circuit:",
                                    "0",
                                    "",
                                    "Circuit Number:",
                                    "Circuit Information:"};
    for (int i = 0; i < 10; ++i)
        lblPropertiesCircuitInfo[i] = new QLabel(QString::fromLatin1(captions[i]), this);
    // Each row is {label index, y, width}. Value labels 2, 4 and 6 sit at x 160 and the rest at x
    // 5; for example {4, 58, 60} puts the wire count at (160, 58), 60 px wide.
    const int rows[][3] = {{9, 2, 200}, {1, 22, 100}, {2, 22, 150}, {8, 40, 200}, {3, 58, 150},
                           {4, 58, 60}, {5, 76, 150}, {6, 76, 60},  {7, 94, 250}};
    for (const auto &r : rows) {
        const bool value = r[0] == 2 || r[0] == 4 || r[0] == 6;
        lblPropertiesCircuitInfo[r[0]]->setGeometry(value ? 160 : 5, r[1], r[2], 18);
    }
    const char *const buttons[] = {"Change The Circuit Name...",
                                   "Highlight The Entire Circuit",
                                   "Duplicate This Circuit...",
                                   "Delete This Circuit...",
                                   "Highlight The Symbols On This Circuit",
                                   "Highlight The Textboxes On This Circuit",
                                   "Change The Circuit ID..."};
    // Shown in the order name, ID, highlights, duplicate, delete.
    const int order[] = {0, 6, 1, 4, 5, 2, 3};
    // The handler receives the array index, not the shown position, so CircuitButtonClick's cases
    // follow this array: 0 rename, 1 highlight all, 2 duplicate, 3 delete, 4 symbols, 5 text
    // boxes, 6 ID.
    for (int i = 0; i < 7; ++i) {
        ctcmdPropertiesCircuitInfo[i] = new QPushButton(QString::fromLatin1(buttons[i]), this);
        connect(ctcmdPropertiesCircuitInfo[i], &QPushButton::clicked, this,
                [i] { CircuitButtonClick(i); });
    }
    // Buttons stack from y 116 at 23 px steps. Tracing the order: 116, 139, 162, 185, then the
    // text box button at 208. The filter caption follows at 231 and its box at 247, and the last
    // two buttons sit at 271 and 294.
    int y = 116;
    for (int i : order) {
        ctcmdPropertiesCircuitInfo[i]->setGeometry(5, y, 270, 22);
        y += 23;
        if (i == 5) {
            lblPropertiesCircuitInfo[0]->setGeometry(5, y, 270, 16);
            txtPropertiesCircuitInfoFilterText = new QLineEdit(this);
            txtPropertiesCircuitInfoFilterText->setObjectName(
                QStringLiteral("txtPropertiesCircuitInfoFilterText"));
            // The box is created only here, so it exists once the constructor has run;
            // SetCircuitInfoSection and CircuitButtonClick use it without a null check.
            txtPropertiesCircuitInfoFilterText->setMaxLength(10);
            txtPropertiesCircuitInfoFilterText->setGeometry(5, y + 16, 270, 20);
            txtPropertiesCircuitInfoFilterText->installEventFilter(this);
            y += 40;
        }
    }
    resize(280, 310);
}

// On focus, selectAll is posted with a zero timer so it runs after the focus event has been
// handled. The QPointer, and the box as the timer's context, cover the box being deleted before
// the timer fires.
bool CircuitInfoSection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtPropertiesCircuitInfoFilterText) {
        if (event->type() == QEvent::FocusIn) {
            QPointer<QLineEdit> box = txtPropertiesCircuitInfoFilterText;
            QTimer::singleShot(0, box, [box] {
                if (box)
                    box->selectAll();
            });
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Return and Enter are consumed whether or not they act, so they never reach the box
            // or a dialog button. A blank filter does nothing, while a non-blank one runs the text
            // box highlight (index 5) with that filter.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (!txtPropertiesCircuitInfoFilterText->text().trimmed().isEmpty())
                    CircuitButtonClick(5);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A function-local static, so there is one shared pair for the program, made on first use. The
// QPointer fields become null by themselves when the widgets are deleted.
CircuitSectionWidgets &CircuitSections()
{
    static CircuitSectionWidgets sections;
    return sections;
}

// Deleting a null QPointer does nothing, so the first call is fine. Deleting earlier sections
// first keeps only one pair alive. Both stay hidden until a Set call shows them.
void CreateCircuitSections(QWidget *host)
{
    CircuitSectionWidgets &s = CircuitSections();
    delete s.General;
    delete s.Info;
    s.General = new CircuitGeneralSection(host);
    s.Info = new CircuitInfoSection(host);
    s.General->hide();
    s.Info->hide();
}

// Label 0 is sized to its text, and the count goes 10 px right of its right edge at the same y; a
// caption ending at x 150 puts the count at 160. A negative left or top keeps the current place.
// The returned bottom (y + height) lets the caller stack further widgets below.
int32_t SetCircuitGeneralSection(int32_t code, const QString &caption, int32_t circuitCount,
                                 bool visible, int32_t left, int32_t top, int32_t showAddButton)
{
    CircuitGeneralSection *s = CircuitSections().General;
    if (!s)
        return 0;
    if (code == 0) {
        s->hide();
        return 0;
    }
    if (code != 1)
        return 0;
    QLabel *captionLabel = s->lblPropertiesCircuitTotal[0];
    captionLabel->setText(caption);
    captionLabel->adjustSize();
    s->lblPropertiesCircuitTotal[1]->setText(QString::number(circuitCount));
    s->lblPropertiesCircuitTotal[1]->move(captionLabel->geometry().right() + 10, captionLabel->y());
    s->ctcmdPropertiesAddCircuit->setVisible(showAddButton != 0);
    s->resize(s->width(), showAddButton != 0 ? 95 : 70);
    if (left >= 0 && top >= 0 && (s->x() != left || s->y() != top))
        s->move(left, top);
    s->setVisible(visible);
    return s->y() + s->height();
}

// Every code other than 0 and -1 fills the section. Code -1 shows it as it was, and code 0 hides
// it.
int32_t SetCircuitInfoSection(int32_t code, const QString &circuitName, const QString &circuitId,
                              int32_t wireCount, int32_t symbolCount, bool visible, int32_t left,
                              int32_t top, int32_t shown, int32_t lockedBit)
{
    CircuitInfoSection *s = CircuitSections().Info;
    if (!s)
        return 0;
    if (code == 0 || code == -1) {
        s->setVisible(code == -1);
        return 0;
    }
    s->lblPropertiesCircuitInfo[2]->setText(circuitName.trimmed());
    s->lblPropertiesCircuitInfo[7]->setText(
        circuitId.trimmed().isEmpty() ? QStringLiteral("<No ID Specified>") : circuitId.trimmed());
    s->lblPropertiesCircuitInfo[4]->setText(QString::number(wireCount));
    s->lblPropertiesCircuitInfo[6]->setText(QString::number(symbolCount));
    // Editing needs edit lock level 2, a shown circuit and lockedBit other than 1. When any of
    // these fails, the height drops to 157, which cuts off the space where the buttons and filter
    // would be.
    const bool editable = CurrentVersionInfo().EDITLOCKLEVEL == 2 && shown != 0 && lockedBit != 1;
    for (QPushButton *b : s->ctcmdPropertiesCircuitInfo)
        b->setVisible(editable);
    s->txtPropertiesCircuitInfoFilterText->setVisible(editable);
    s->lblPropertiesCircuitInfo[0]->setVisible(editable);
    s->resize(s->width(), editable ? 320 : 157);
    if (left >= 0 && top >= 0 && (s->x() != left || s->y() != top))
        s->move(left, top);
    s->setVisible(visible);
    return s->y() + s->height();
}

// Both sections are hidden first, so a node outside the circuit categories leaves nothing shown. A
// number of 0 means a sub category node: sub 4 is captioned as power and any other sub as
// structured. The add button is shown only when the sub category's bit 0 in state group 1 is set.
void ShowCircuitSectionsForTreeNode(const QString &nodeText, const QString &nodeTag)
{
    const int32_t main = GetDelimitedField(nodeTag, 1, QStringLiteral(",")).trimmed().toInt();
    const int32_t sub = GetDelimitedField(nodeTag, 2, QStringLiteral(",")).trimmed().toInt();
    const int32_t number = GetDelimitedField(nodeTag, 4, QStringLiteral(",")).trimmed().toInt();
    SetCircuitGeneralSection(0, {}, 0, false, -1, -1, 0);
    SetCircuitInfoSection(0, {}, {}, 0, 0, false, -1, -1, 0, 0);
    if (!IsCircuitCategory(main, sub))
        return;
    if (number == 0) {
        const bool layerShown = ReadSubCategoryStateBits(ProjectDocument(), 1, sub) & 1;
        SetCircuitGeneralSection(1,
                                 sub == 4 ? QStringLiteral("Total Power Circuits:")
                                          : QStringLiteral("Total Structured Circuits:"),
                                 CountCircuitsInCategory(ProjectDocument(), sub), true, 0, 0,
                                 layerShown ? 1 : 0);
        return;
    }
    // RefreshInfoSection passes -1 for left and top and so never moves the section; it is placed
    // at 0,0 here first.
    if (CircuitSections().Info)
        CircuitSections().Info->move(0, 0);
    RefreshInfoSection(sub, nodeText, number);
}

void AddCircuitButtonClick()
{
    // The button is hidden below the editing level; the level is checked here all the same.
    if (CurrentVersionInfo().EDITLOCKLEVEL != 2)
        return;
    LogLine(QStringLiteral("Add New Circuit"));
    RedrawCanvas();
    // The selection is read after the redraw and checked again, because the button acts on
    // whatever node the tree has selected now.
    const TreeNode node = SelectedNode();
    if (!IsCircuitCategory(node.Main, node.Sub))
        return;
    if (AtLimit(node.Sub, QStringLiteral("create a new circuit")))
        return;
    // Each pass opens a new dialog. A blank or taken name shows ExistsText and loops; cancel
    // returns with nothing added, and also skips the count update and the exit log line.
    for (;;) {
        frmNewCircuit dialog(MainWindowWidget());
        dialog.Setup(node.Main, node.Sub);
        dialog.exec();
        if (dialog.PRV_Canceled)
            return;
        const QString name = dialog.PRV_ReturnCircuitName.trimmed();
        // The check and AddCircuit both use the trimmed name, so padded input cannot slip past the
        // check.
        if (!name.isEmpty() && FindCircuitIndex(ProjectDocument(), node.Sub, name) == -1) {
            AddCircuit(ProjectDocument(), node.Sub, name,
                       dialog.PRV_ReturnLibraryOrganizerCodeString, true);
            break;
        }
        ShowMessage(ExistsText, MsgFlags::Information, QStringLiteral("Circuit Name"));
    }
    if (CircuitSections().General)
        CircuitSections().General->lblPropertiesCircuitTotal[1]->setText(
            QString::number(CountCircuitsInCategory(ProjectDocument(), node.Sub)));
    LogLine(QStringLiteral("Exit add new circuit"));
}

// index is the button array index. Nothing happens below edit lock level 2, or unless a circuit
// node (Number not 0) in a circuit category is selected. The trimmed node text is the key for
// every record operation below.
void CircuitButtonClick(int32_t index)
{
    if (CurrentVersionInfo().EDITLOCKLEVEL != 2)
        return;
    const TreeNode node = SelectedNode();
    if (!IsCircuitCategory(node.Main, node.Sub) || node.Number == 0)
        return;
    engine::Document &doc = ProjectDocument();
    const QString name = node.Text.trimmed();
    RedrawCanvas();
    switch (index) {
    case 0: {
        // last keeps the text as typed, so a rejected name comes back in the box. Entering the
        // current name finds the existing circuit and shows ExistsText; for example, "Main"
        // renamed to "Main" is refused.
        QString last = name;
        for (;;) {
            const auto value = AskText(QStringLiteral("Change The Circuit Name"),
                                       QStringLiteral("Enter New Name:"), last, 50);
            if (!value)
                return;
            last = *value;
            const QString trimmed = value->trimmed();
            if (trimmed.isEmpty())
                continue; // a blank name is no name
            if (FindCircuitIndex(doc, node.Sub, trimmed) == -1) {
                RenameCircuit(doc, node.Sub, name, trimmed);
                return;
            }
            ShowMessage(ExistsText, MsgFlags::Information, QStringLiteral("Circuit Name"));
        }
    }
    case 1:
    case 4:
    case 5: {
        // Buttons map to modes: 1 (whole circuit) to 1, 4 (symbols) to 0, 5 (text boxes) to 2.
        // Only the text box button passes the trimmed filter text.
        const int32_t mode = index == 1 ? 1 : index == 4 ? 0 : 2;
        const QString filter =
            index == 5 && CircuitSections().Info
                ? CircuitSections().Info->txtPropertiesCircuitInfoFilterText->text().trimmed()
                : QString();
        if (SelectCircuitObjects(doc, node.Sub, name, mode, filter) > 0) {
            AfterHighlight(node);
            return;
        }
        // The message is chosen by the button and, for text boxes, by whether a filter was given,
        // so an empty result names the filter that matched nothing.
        if (index == 1)
            ShowMessage(QStringLiteral("This circuit does not contain any items that can be "
                                       "highlighted."),
                        MsgFlags::Information, QStringLiteral("No Circuit Items"));
        else if (index == 4)
            ShowMessage(QStringLiteral("This circuit does not contain any symbols that can be "
                                       "highlighted."),
                        MsgFlags::Information, QStringLiteral("No Circuit Symbols Found"));
        else if (filter.isEmpty())
            ShowMessage(QStringLiteral("This circuit does not contain any text boxes that can "
                                       "be highlighted."),
                        MsgFlags::Information, QStringLiteral("No Text Boxes Found"));
        else
            ShowMessage(QStringLiteral("This circuit does not have any text boxes which contain "
                                       "the specified filtering text '") +
                            filter + QStringLiteral("'."),
                        MsgFlags::Information, QStringLiteral("No Text Boxes Found"));
        return;
    }
    // The limit is checked before any prompt. last starts empty, so the first prompt is blank. The
    // redraw shows the new copy.
    case 2: {
        if (AtLimit(node.Sub, QStringLiteral("duplicate this circuit")))
            return;
        QString last;
        for (;;) {
            const auto value =
                AskText(QStringLiteral("Duplicate Circuit"),
                        QStringLiteral("Enter A Name For The New Circuit:"), last, 50);
            if (!value)
                return;
            last = *value;
            const QString trimmed = value->trimmed();
            if (trimmed.isEmpty())
                continue;
            if (FindCircuitIndex(doc, node.Sub, trimmed) == -1) {
                DuplicateCircuit(doc, node.Sub, name, trimmed);
                RedrawCanvas();
                return;
            }
            ShowMessage(ExistsText, MsgFlags::Information, QStringLiteral("Circuit Name"));
        }
    }
    // Any answer other than Yes leaves the circuit and its wires and symbols in place.
    case 3:
        if (ShowMessage(QStringLiteral("Do you want to delete the entire circuit '") + name +
                            QStringLiteral("' and all of the wires and symbols associated with "
                                           "it?"),
                        MsgFlags::Question | MsgFlags::YesNo,
                        QStringLiteral("Delete Circuit")) == MsgResult::Yes)
            DeleteCircuit(doc, node.Sub, name);
        return;
    // The current ID is read first and offered trimmed, with a 10 character limit. There is no
    // uniqueness check, and a blank ID is accepted. ChangeCircuitId gets the value as typed, while
    // the label shows it trimmed, or the placeholder when blank.
    case 6: {
        CircuitRecord r;
        if (!ReadCircuitRecord(doc, node.Sub, name, r))
            return;
        const auto value = AskText(QStringLiteral("Change The Circuit ID"),
                                   QStringLiteral("Enter New ID:"), r.CircuitId.trimmed(), 10);
        if (!value)
            return;
        ChangeCircuitId(doc, node.Sub, name, *value);
        if (CircuitSections().Info)
            CircuitSections().Info->lblPropertiesCircuitInfo[7]->setText(
                value->trimmed().isEmpty() ? QStringLiteral("<No ID Specified>")
                                           : value->trimmed());
        return;
    }
    default:
        return;
    }
}
