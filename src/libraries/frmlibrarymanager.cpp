// The Library Organizer window and its library viewer.
#include "libraries/frmlibrarymanager.h"

#include "core/colortable.h"
#include "core/globals.h"
#include "core/pathroutines.h"
#include "libraries/librarypanels.h"
#include "platform/engine/document.h"
#include "platform/engine/figures.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace {

// Each library row carries the categories and item type of its library.
constexpr int ItemTypeRole = Qt::UserRole + 1;
// The main and sub categories stored with the item type let a row be copied between lists and
// mapped back to its library file name.
constexpr int MainRole = Qt::UserRole + 2;
constexpr int SubRole = Qt::UserRole + 3;
// The height in pixels of each viewer scroll button; both the box size and the layout in
// LoadViewer use it.
constexpr int ViewerScrollButtonHeight = 16;
const QString SaveQuestion =
    QStringLiteral("The record has been modified. Would you like to save the changes?");

QListWidgetItem *LibraryItem(const QString &name, int32_t main, int32_t sub, int32_t itemType)
{
    auto *item = new QListWidgetItem(name);
    item->setData(ItemTypeRole, itemType);
    item->setData(MainRole, main);
    item->setData(SubRole, sub);
    return item;
}

// moveRows builds new items from these copies and deletes the originals.
QListWidgetItem *CopyLibraryItem(const QListWidgetItem &from)
{
    return LibraryItem(from.text(), from.data(MainRole).toInt(), from.data(SubRole).toInt(),
                       from.data(ItemTypeRole).toInt());
}

// Rows come back in ascending order; updateButtons, moveRows and MoveSelected rely on first(),
// last() and reverse order.
QList<int> SelectedRows(const QListWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows.append(i);
    return rows;
}

} // namespace

frmLibraryManager::frmLibraryManager(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Library Organizer"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Library Organizers")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Name:")), 1, 0);
    txtOrganizerName = new QLineEdit(this);
    txtOrganizerName->setMaxLength(OrganizerNameWidth);
    grid->addWidget(txtOrganizerName, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Existing Organizers:")), 3, 0);
    ctListNames = new QListWidget(this);
    grid->addWidget(ctListNames, 4, 0, 4, 1);
    cmdDelete = new QPushButton(QStringLiteral("Delete"), this);
    grid->addWidget(cmdDelete, 8, 0);
    grid->addWidget(new QLabel(QStringLiteral("Symbol Libraries")), 0, 1);
    lblSelected = new QLabel(this);
    lblAvailable = new QLabel(this);
    grid->addWidget(lblSelected, 1, 1);
    grid->addWidget(lblAvailable, 1, 3);
    ctListSelected = new QListWidget(this);
    ctListAvailable = new QListWidget(this);
    for (QListWidget *l : {ctListSelected, ctListAvailable}) {
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setMinimumWidth(200);
    }
    grid->addWidget(ctListSelected, 2, 1, 6, 1);
    grid->addWidget(ctListAvailable, 2, 3, 6, 1);
    cmdAdd = new QPushButton(QStringLiteral("<"), this);
    cmdAdd->setToolTip(QStringLiteral("Add The Selected Libraries To The List"));
    cmdRemove = new QPushButton(QStringLiteral(">"), this);
    cmdRemove->setToolTip(QStringLiteral("Remove The Selected Libraries From The List"));
    cmdUp = new QPushButton(QStringLiteral("Up"), this);
    cmdUp->setToolTip(QStringLiteral("Move the selected item in the list up"));
    cmdDown = new QPushButton(QStringLiteral("Down"), this);
    cmdDown->setToolTip(QStringLiteral("Move the selected item in the list down"));
    grid->addWidget(cmdAdd, 3, 2);
    grid->addWidget(cmdRemove, 4, 2);
    grid->addWidget(cmdUp, 5, 2);
    grid->addWidget(cmdDown, 6, 2);
    cmdClear = new QPushButton(QStringLiteral("Clear"), this);
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    grid->addWidget(cmdClear, 9, 1);
    grid->addWidget(cmdSave, 9, 2);
    grid->addWidget(cmdClose, 9, 3);

    grid->addWidget(new QLabel(QStringLiteral("Library Viewer")), 0, 4);
    picSubLibrary = new QFrame(this);
    picSubLibrary->setObjectName(QStringLiteral("picSubLibrary"));
    picSubLibrary->setFrameShape(QFrame::Box);
    picSubLibrary->setAutoFillBackground(true);
    // The box is one cell wide plus a 6-pixel border, and VisibleCells cells tall plus both scroll
    // buttons and 8 pixels.
    const int boxWidth = OrganizerViewer::CellPixels + 6;
    const int boxHeight = OrganizerViewer::CellPixels * OrganizerViewer::VisibleCells +
                          2 * ViewerScrollButtonHeight + 8;
    picSubLibrary->setFixedSize(boxWidth, boxHeight);
    VDSubLibrary = new engine::DrawingView(picSubLibrary);
    VDSubLibrary->setObjectName(QStringLiteral("VDSubLibrary"));
    VDSubLibrary->setCrosshairSize(0);
    // The view stays hidden until LoadViewer has opened a library into it.
    VDSubLibrary->hide();
    for (int i = 0; i < 2; ++i) {
        cmdSubLibScroll[i] = new QToolButton(picSubLibrary);
        cmdSubLibScroll[i]->setObjectName(QStringLiteral("cmdSubLibScroll%1").arg(i));
        // Button 0 scrolls up and button 1 scrolls down; ScrollViewer gets the index.
        cmdSubLibScroll[i]->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
        cmdSubLibScroll[i]->hide();
        connect(cmdSubLibScroll[i], &QToolButton::clicked, this, [this, i] { ScrollViewer(i); });
    }
    // The viewer shows whole cells only: the wheel and panning are refused.
    connect(VDSubLibrary, &engine::DrawingView::Wheel, this,
            [](int, int, double, double, bool &cancel) { cancel = true; });
    connect(VDSubLibrary, &engine::DrawingView::Pan, this,
            [](double &, double &, bool &cancel) { cancel = true; });
    picSubLibrary->hide();
    grid->addWidget(picSubLibrary, 1, 4, 7, 1, Qt::AlignTop | Qt::AlignHCenter);
    lblViewerCaption = new QLabel(this);
    lblViewerCaption->setObjectName(QStringLiteral("lblViewerCaption"));
    lblViewerCaption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblViewerCaption->setWordWrap(true);
    lblViewerCaption->setFixedWidth(120);
    grid->addWidget(lblViewerCaption, 8, 4);
    cmdClear->setEnabled(false);
    cmdSave->setEnabled(false);
    // No button answers Enter for the window: Enter in the name box saves, in a library list
    // adds or removes, and must never reach Delete.
    for (QPushButton *b :
         {cmdDelete, cmdAdd, cmdRemove, cmdUp, cmdDown, cmdClear, cmdSave, cmdClose}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // The default answers come from message boxes; both are members and can be replaced.
    Ask = [this](const QString &text, const QString &title, QMessageBox::StandardButtons b) {
        return QMessageBox::question(this, title, text, b);
    };
    Tell = [this](const QString &text, const QString &title) {
        QMessageBox::information(this, title, text);
    };
    connect(ctListNames, &QListWidget::currentRowChanged, this, [this](int row) {
        // Rows the program sets under m_loading do not reopen an organizer.
        if (!m_loading)
            ShowOrganizer(row);
    });
    connect(txtOrganizerName, &QLineEdit::textEdited, this, [this] { NameEdited(); });
    connect(txtOrganizerName, &QLineEdit::returnPressed, this, [this] {
        SaveClicked();
        txtOrganizerName->selectAll();
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] { SaveClicked(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { ClearClicked(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        if (CloseRequested())
            done(0);
    });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { DeleteClicked(); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] { AddSelected(); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { RemoveSelected(); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(ctListSelected, &QListWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(ctListAvailable, &QListWidget::itemSelectionChanged, this, [this] { updateButtons(); });
    connect(ctListAvailable, &QListWidget::itemDoubleClicked, this, [this] { AddSelected(); });
    connect(ctListSelected, &QListWidget::itemDoubleClicked, this, [this] { RemoveSelected(); });
    for (QListWidget *list : {ctListSelected, ctListAvailable}) {
        list->installEventFilter(this);
        // A row chosen with the mouse, or reached with the arrow keys as the only selected
        // row, shows its library; the program's own row changes show nothing.
        connect(list, &QListWidget::itemClicked, this,
                [this, list](QListWidgetItem *item) { ShowRowInViewer(list, list->row(item)); });
        connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
            if (!m_loading && list->selectedItems().size() == 1 &&
                list->item(row) == list->selectedItems().first())
                ShowRowInViewer(list, row);
        });
    }
}

frmLibraryManager::~frmLibraryManager() = default;

int32_t frmLibraryManager::Setup(int32_t mainCategory, int32_t subCategory)
{
    // Setup resets the window for one category pair. It returns -1 when the organizer file cannot
    // be read, otherwise 0.
    m_main = mainCategory;
    m_sub = subCategory;
    m_current = -1;
    m_libraries.clear();
    HideViewer();
    refillNames();
    {
        // The read is made again to report a failure; the rows already show what was read.
        QList<OrganizerEntry> entries;
        const ErrorResult r =
            ReadCategoryOrganizers(LibraryOrganizerFilePath(), m_main, m_sub, entries);
        if (!r.ok()) {
            Tell(QStringLiteral("The following error has occurred while trying to open the "
                                "library organizer file:\n\n") +
                     r.ErrorText + QStringLiteral("."),
                 QStringLiteral("Error Opening File"));
            return -1;
        }
    }
    const QString folder = Globals().LibrariesFolder;
    // Each character of the drawing-tool codes is an item type given by its code unit. Its sub-0
    // library is offered only when the file exists and the name is valid.
    for (const QChar ch : Globals().DrawingToolLibraryCodes) {
        const int32_t type = ch.unicode();
        const QString name = GETLIBRARYNAMEFROMCATEGORIES(m_main, 0, type);
        const QString file = name + QStringLiteral("_lib.vdf");
        if (!name.isEmpty() && QFileInfo::exists(JoinPath(folder, file)) &&
            ISVALIDLIBRARYNAME(file))
            m_libraries.append({m_main, 0, type, GETSYMBOLITEMNAMEFROMTYPE(m_main, 0, type, 1)});
    }
    // The keypad name with item type 0 is the prefix of every keypad library file in this category
    // pair.
    const QString keypad = GETLIBRARYNAMEFROMCATEGORIES(m_main, m_sub, 0);
    if (!keypad.isEmpty()) {
        const QStringList files = QDir(folder).entryList({keypad + QStringLiteral("_*_lib.vdf")},
                                                         QDir::Files, QDir::Name);
        for (const QString &file : files) {
            int32_t main = 0, sub = 0, type = 0;
            // Files whose decoded categories differ from this pair, or whose type is not positive,
            // are skipped, so a stray match of the wildcard pattern is never offered.
            if (!ISVALIDLIBRARYNAME(file) ||
                GETCATEGORIESFROMLIBRARYNAME(file, main, sub, type) != 0 || type <= 0 ||
                main != m_main || sub != m_sub)
                continue;
            m_libraries.append({main, sub, type, GETSYMBOLITEMNAMEFROMTYPE(main, sub, type, 1)});
        }
    }
    fillAvailable();
    // No organizer is open yet, so nothing is selected and there is nothing to save or clear.
    ctListSelected->clear();
    setModified(false);
    cmdSave->setEnabled(false);
    cmdClear->setEnabled(false);
    updateButtons();
    return 0;
}

void frmLibraryManager::refillNames()
{
    // m_loading keeps currentRowChanged from opening an organizer while the list is rebuilt.
    // m_nameRows holds the record numbers that ShowOrganizer reads.
    m_loading = true;
    LoadLibraryOrganizerRows(LibraryOrganizerFilePath(), m_main, m_sub, true, m_nameRows,
                             m_nameList);
    ctListNames->clear();
    for (const OrganizerRow &row : m_nameRows)
        ctListNames->addItem(row.Text);
    ctListNames->setCurrentRow(-1);
    m_loading = false;
}

void frmLibraryManager::fillAvailable()
{
    // The caller's m_loading is restored rather than cleared, so a caller that is already loading
    // stays suppressed.
    const bool loading = m_loading;
    m_loading = true;
    ctListAvailable->clear();
    for (const Library &lib : m_libraries)
        ctListAvailable->addItem(LibraryItem(lib.Name, lib.Main, lib.Sub, lib.ItemType));
    // The available rows are sorted by name; ShowOrganizer then takes the stored ones out of this
    // list.
    ctListAvailable->sortItems();
    m_loading = loading;
}

QList<int32_t> frmLibraryManager::ChosenItemTypes() const
{
    QList<int32_t> types;
    // The list order is the order SaveRecord writes into the record.
    for (int i = 0; i < ctListSelected->count(); ++i)
        types.append(ctListSelected->item(i)->data(ItemTypeRole).toInt());
    return types;
}

void frmLibraryManager::setModified(bool on)
{
    m_modified = on;
}

void frmLibraryManager::updateButtons()
{
    const QList<int> chosen = SelectedRows(ctListSelected);
    cmdRemove->setEnabled(!chosen.isEmpty());
    cmdAdd->setEnabled(!SelectedRows(ctListAvailable).isEmpty());
    // Up is refused when the first selected row is at the top, and Down when the last one is at
    // the bottom, matching MoveSelected's own checks.
    cmdUp->setEnabled(!chosen.isEmpty() && chosen.first() > 0);
    cmdDown->setEnabled(!chosen.isEmpty() && chosen.last() < ctListSelected->count() - 1);
    // Delete needs an organizer that is open in the window.
    cmdDelete->setEnabled(ctListNames->count() > 0 && m_current >= 0);
    lblSelected->setText(QStringLiteral("Selected Libraries (%1)").arg(ctListSelected->count()));
    lblAvailable->setText(QStringLiteral("Available Libraries (%1)").arg(ctListAvailable->count()));
}

void frmLibraryManager::NameEdited()
{
    // Typing a name detaches the window from the stored organizer. m_current becomes -1 and the
    // names list loses its row, so the next save goes by the typed name.
    m_current = -1;
    m_loading = true;
    ctListNames->setCurrentRow(-1);
    m_loading = false;
    setModified(true);
    cmdSave->setEnabled(true);
    cmdClear->setEnabled(true);
    updateButtons();
}

// The save question: 1 go on (saved or not wanted), 0 stop.
int32_t frmLibraryManager::askSave()
{
    if (!m_modified)
        return 1;
    const auto answer = Ask(SaveQuestion, QStringLiteral("Save Changes"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // No continues without saving; Cancel or a closed box stops.
    if (answer == QMessageBox::No)
        return 1;
    if (answer != QMessageBox::Yes)
        return 0;
    // Every failure of SaveRecord stops the caller. Only an empty name (-1) and a declined
    // overwrite (-2) turn the name box into a prompt.
    const int32_t r = SaveRecord();
    if (r == -1 || r == -2) {
        txtOrganizerName->setText(QStringLiteral("Enter New Organizer Name"));
        txtOrganizerName->setFocus();
    }
    return r == 0 ? 1 : 0;
}

void frmLibraryManager::ShowOrganizer(int row)
{
    // Reselecting the open organizer or a row outside m_nameRows does nothing.
    if (row == m_current || row < 0 || row >= m_nameRows.size())
        return;
    if (askSave() == 0) {
        // When the save question stops, the names list goes back to the open organizer without
        // reopening it.
        m_loading = true;
        ctListNames->setCurrentRow(m_current);
        m_loading = false;
        return;
    }
    m_current = row;
    HideViewer();
    m_loading = true;
    ctListSelected->clear();
    m_loading = false;
    fillAvailable();
    LibraryOrganizerRecord record;
    txtOrganizerName->clear();
    // If the record cannot be read, the name stays blank and nothing is selected.
    if (ReadLibraryOrganizerRecord(LibraryOrganizerFilePath(), m_nameRows[row].RecordNumber, record)
            .ok()) {
        txtOrganizerName->setText(record.OrganizerName.trimmed());
        // The stored types end at the first value that is not positive.
        for (int16_t type : record.ItemTypes) {
            if (type <= 0)
                break;
            // A library that no longer exists is passed over.
            for (int i = 0; i < ctListAvailable->count(); ++i)
                if (ctListAvailable->item(i)->data(ItemTypeRole).toInt() == type) {
                    m_loading = true;
                    // Moving an item out of the available list, rather than copying it, keeps each
                    // library in one list only.
                    ctListSelected->addItem(ctListAvailable->takeItem(i));
                    m_loading = false;
                    break;
                }
        }
    }
    setModified(false);
    cmdSave->setEnabled(false);
    // Clear stays available because an organizer is open.
    cmdClear->setEnabled(true);
    updateButtons();
}

int32_t frmLibraryManager::SaveRecord()
{
    // SaveRecord returns 0 when saved, -1 for an empty name, -2 when the overwrite is declined, -3
    // when the search fails and -4 when the write fails.
    const QString name = txtOrganizerName->text().trimmed();
    if (name.isEmpty()) {
        Tell(QStringLiteral("Please enter a name for the library organizer."),
             QStringLiteral("Enter Library Organizer Name"));
        return -1;
    }
    const QString path = LibraryOrganizerFilePath();
    ErrorResult error;
    const int32_t found = FindLibraryOrganizerRecord(path, m_main, m_sub, name, error);
    auto failed = [&](const ErrorResult &r, int32_t code) {
        Tell(QStringLiteral("The following error has occurred while trying to save the library "
                            "organizer record:\n\n") +
                 r.ErrorText + QStringLiteral(".\n\nThe record was not saved."),
             QStringLiteral("Error Saving Record"));
        return code;
    };
    if (found < 0)
        return failed(error, -3);
    if (found > 0 && Ask(QStringLiteral("The library organizer '") + name +
                             QStringLiteral("' already exists. Would you like to overwrite it?"),
                         QStringLiteral("Overwrite Library Organizer Record"),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return -2;
    LibraryOrganizerRecord record;
    record.MainCategory = m_main;
    record.SubCategory = m_sub;
    record.OrganizerName = name;
    record.Marker = OrganizerMarker;
    const QList<int32_t> types = ChosenItemTypes();
    // Types past OrganizerItemTypeSlots are not written; the notice below reports it.
    for (int i = 0; i < types.size() && i < OrganizerItemTypeSlots; ++i)
        record.ItemTypes[i] = static_cast<int16_t>(types[i]);
    // A found record number is overwritten; 0 is passed when the name is new.
    if (ErrorResult r = WriteLibraryOrganizerRecord(path, found > 0 ? found : 0, record); !r.ok())
        return failed(r, -4);
    setModified(false);
    // The names are reread and the saved name is looked up without regard to case, so m_current
    // points at the record just written.
    refillNames();
    m_current = -1;
    for (int i = 0; i < m_nameRows.size(); ++i)
        if (m_nameRows[i].Text.compare(name, Qt::CaseInsensitive) == 0) {
            m_loading = true;
            ctListNames->setCurrentRow(i);
            m_loading = false;
            m_current = i;
            break;
        }
    if (types.size() > OrganizerItemTypeSlots)
        Tell(QStringLiteral("An organizer holds at most %1 libraries; the first %1 were kept.")
                 .arg(OrganizerItemTypeSlots),
             QStringLiteral("Record Saved"));
    Tell(QStringLiteral("The record was saved successfully."), QStringLiteral("Record Saved"));
    updateButtons();
    return 0;
}

void frmLibraryManager::SaveClicked()
{
    // An organizer with no libraries is never written.
    if (ctListSelected->count() == 0) {
        Tell(QStringLiteral("You do not have any libraries selected."),
             QStringLiteral("Empty Organizer"));
        return;
    }
    const int32_t r = SaveRecord();
    if (r == -1) {
        txtOrganizerName->setText(QStringLiteral("Enter New Organizer Name"));
        txtOrganizerName->setFocus();
    } else if (r == 0)
        cmdSave->setEnabled(false);
}

void frmLibraryManager::ClearClicked()
{
    if (askSave() == 0)
        return;
    // Clearing leaves the window as if no organizer had been opened: no name, every library
    // available, and no viewer.
    m_loading = true;
    ctListNames->setCurrentRow(-1);
    m_loading = false;
    m_current = -1;
    m_loading = true;
    ctListSelected->clear();
    m_loading = false;
    fillAvailable();
    txtOrganizerName->clear();
    HideViewer();
    setModified(false);
    cmdSave->setEnabled(false);
    cmdClear->setEnabled(false);
    updateButtons();
}

bool frmLibraryManager::CloseRequested()
{
    // Any failed save keeps the window open with its changes.
    return askSave() == 1;
}

void frmLibraryManager::closeEvent(QCloseEvent *event)
{
    // The title-bar close and Escape (through reject) both go through the save question.
    if (CloseRequested())
        event->accept();
    else
        event->ignore();
}

void frmLibraryManager::reject()
{
    if (CloseRequested())
        QDialog::reject();
}

void frmLibraryManager::DeleteClicked()
{
    // The question comes before any check, so it is asked even when no organizer is open.
    if (Ask(QStringLiteral("Are you sure you want to delete this library organizer record?"),
            QStringLiteral("Delete Record?"),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (m_current < 0 || m_current >= m_nameRows.size())
        return;
    const int at = m_current;
    const QString path = LibraryOrganizerFilePath();
    ErrorResult error;
    // The record is looked up again by its shown name. When none is found (0), nothing is deleted
    // and no message is given.
    const int32_t found =
        FindLibraryOrganizerRecord(path, m_main, m_sub, m_nameRows[at].Text, error);
    if (found < 0) {
        Tell(QStringLiteral("The following error has occurred while trying to open the the "
                            "library organizer file:\n\n") +
                 error.ErrorText + QStringLiteral("."),
             QStringLiteral("Error Opening File"));
    } else if (found > 0) {
        if (ErrorResult r = DeleteLibraryOrganizerRecord(path, found); !r.ok())
            Tell(QStringLiteral("The following error occurred while trying to delete the "
                                "record:\n\n") +
                     r.ErrorText + QStringLiteral(".\n\nThe record was not deleted."),
                 QStringLiteral("Unable To Delete Record"));
    }
    refillNames();
    m_current = -1;
    // Clearing the modified flag before ShowOrganizer keeps askSave from asking about the
    // organizer just deleted.
    setModified(false);
    if (m_nameRows.isEmpty()) {
        m_loading = true;
        ctListSelected->clear();
        m_loading = false;
        fillAvailable();
        txtOrganizerName->clear();
        HideViewer();
    } else {
        // The row at the deleted position opens next, or the last row when the deleted one was
        // last.
        const int row = std::min(at, static_cast<int>(m_nameRows.size()) - 1);
        m_loading = true;
        ctListNames->setCurrentRow(row);
        m_loading = false;
        ShowOrganizer(row);
    }
    setModified(false);
    updateButtons();
}

void frmLibraryManager::moveRows(QListWidget *from, QListWidget *to, bool sort)
{
    // A single rebuild under m_loading keeps the row-change handlers quiet while rows are added
    // and removed.
    const QList<int> rows = SelectedRows(from);
    if (rows.isEmpty())
        return;
    const int current = from->currentRow();
    m_loading = true;
    for (int row : rows)
        to->addItem(CopyLibraryItem(*from->item(row)));
    // Deleting from the highest row down keeps the lower indices valid. For example, with rows 1
    // and 3 selected, 3 goes first, then 1.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        delete from->takeItem(*it);
    if (sort)
        to->sortItems();
    // The source's current row stays, or becomes its last row past the end.
    from->setCurrentRow(std::min(std::max(current, 0), static_cast<int>(from->count()) - 1),
                        QItemSelectionModel::NoUpdate);
    m_loading = false;
    setModified(true);
    cmdSave->setEnabled(true);
    cmdClear->setEnabled(true);
    updateButtons();
    // The viewer then follows the source's new current row; with an empty source it changes
    // nothing.
    ShowRowInViewer(from, from->currentRow());
}

void frmLibraryManager::AddSelected()
{
    // The added rows are appended unsorted, so the selected list keeps the user's order.
    moveRows(ctListAvailable, ctListSelected, false);
}

void frmLibraryManager::RemoveSelected()
{
    // Removed rows are sorted back into the available list.
    moveRows(ctListSelected, ctListAvailable, true);
}

void frmLibraryManager::MoveSelected(int direction)
{
    const QList<int> rows = SelectedRows(ctListSelected);
    if (rows.isEmpty())
        return;
    // A block already at the bottom (or, below, at the top) is not moved at all, so the relative
    // order of the selected rows never changes.
    if (direction > 0 && rows.last() >= ctListSelected->count() - 1)
        return;
    if (direction < 0 && rows.first() <= 0)
        return;
    const int current = ctListSelected->currentRow();
    QList<int> order = rows;
    // A move down starts from the lowest row, so a row is never placed on one still waiting to
    // move. For example, rows 2 and 3 going down in five rows: 3 goes to 4, then 2 to 3.
    if (direction > 0)
        std::reverse(order.begin(), order.end());
    m_loading = true;
    for (int row : order) {
        QListWidgetItem *item = ctListSelected->takeItem(row);
        ctListSelected->insertItem(row + direction, item);
    }
    ctListSelected->clearSelection();
    for (int row : rows)
        ctListSelected->item(row + direction)->setSelected(true);
    // The current row moves with the rows: the viewer keeps its library.
    if (current >= 0)
        ctListSelected->setCurrentRow(
            std::clamp(current + direction, 0, static_cast<int>(ctListSelected->count()) - 1),
            QItemSelectionModel::NoUpdate);
    m_loading = false;
    setModified(true);
    cmdSave->setEnabled(true);
    updateButtons();
}

bool frmLibraryManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == ctListAvailable || watched == ctListSelected)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *list = static_cast<QListWidget *>(watched);
        // Enter needs a current row; Enter with no current row goes on to the dialog.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list->currentRow() >= 0) {
            if (list == ctListAvailable)
                AddSelected();
            else
                RemoveSelected();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmLibraryManager::ShowRowInViewer(QListWidget *list, int row)
{
    if (!list || row < 0 || row >= list->count())
        return;
    const QListWidgetItem *item = list->item(row);
    const int32_t type = item->data(ItemTypeRole).toInt();
    // A type of 0 or an empty library name hides the viewer.
    const QString name = type > 0 ? GETLIBRARYNAMEFROMCATEGORIES(item->data(MainRole).toInt(),
                                                                 item->data(SubRole).toInt(), type)
                                  : QString();
    if (name.isEmpty())
        HideViewer();
    else if (name != m_viewerLibrary) {
        lblViewerCaption->setText(item->text());
        m_viewerLibrary = name;
        LoadViewer(name);
    }
    updateButtons();
    list->setFocus();
}

void frmLibraryManager::HideViewer()
{
    // LoadViewer with an empty name empties the drawing and resets the viewer state.
    m_viewerLibrary.clear();
    lblViewerCaption->clear();
    LoadViewer(QString());
    picSubLibrary->hide();
}

ErrorResult frmLibraryManager::LoadViewer(const QString &name)
{
    // The view and its scroll buttons are hidden first, so they appear again only after a
    // successful load.
    VDSubLibrary->hide();
    for (QToolButton *b : cmdSubLibScroll)
        b->hide();
    engine::Document &doc = VDSubLibrary->document();
    doc.New();
    const LibraryViewState empty;
    m_viewer = empty;
    if (name.trimmed().isEmpty())
        return ErrorResult::success();
    // A failed load leaves the box shown, empty.
    picSubLibrary->show();
    const QString folder = Globals().LibrariesFolder;
    const QString keypad = JoinPath(folder, name + QStringLiteral("_lib.vdf"));
    LibraryDataHeader header;
    // CheckLibraryDataFile checks the name's .dat, _lib.vdf and _cache.vdf files together and
    // fills the header whose counts are used below.
    if (ErrorResult r =
            CheckLibraryDataFile(JoinPath(folder, name + QStringLiteral(".dat")), keypad,
                                 JoinPath(folder, name + QStringLiteral("_cache.vdf")), &header);
        !r.ok())
        return r;
    if (ErrorResult r = doc.Open(keypad); !r.ok()) {
        // After a failed open the drawing is emptied again, so no partly loaded symbols show.
        doc.New();
        return r;
    }
    doc.defaults().activeLayer = QStringLiteral("0");
    doc.defaults().penColor = engine::FigureColor::fromIndex(1);
    m_viewer.SubLibraryName = name;
    m_viewer.KeypadDrawingLength = header.KeypadBytes;
    m_viewer.CacheDrawingLength = header.CacheBytes;
    m_viewer.SymbolCount = header.Count;
    // At most VisibleCells rows are shown; a library with fewer symbols gets a shorter view.
    m_viewer.VisibleRows = std::min(header.Count, OrganizerViewer::VisibleCells);

    ViewPalette palette(*VDSubLibrary);
    SetVectorDrawPalette(palette);
    SetViewerBackColorFromPalette(palette, 255);
    QPalette boxPalette = picSubLibrary->palette();
    // The box takes palette entry 255, the view's background, so the border around the view
    // matches it.
    boxPalette.setColor(QPalette::Window, QColor::fromRgb(VDSubLibrary->paletteEntry(255)));
    picSubLibrary->setPalette(boxPalette);

    const int p = OrganizerViewer::CellPixels;
    const int shown = m_viewer.VisibleRows;
    const bool scrolls = header.Count > OrganizerViewer::VisibleCells;
    const int buttonHeight = ViewerScrollButtonHeight;
    // With scroll buttons, the view sits 1 pixel under the up button and the down button 1 pixel
    // under the view; without them, the view is inset 3 pixels.
    const int top = scrolls ? buttonHeight + 1 : 3;
    VDSubLibrary->setGeometry(3, top, p, p * shown);
    if (scrolls) {
        const int width = picSubLibrary->width();
        cmdSubLibScroll[0]->setGeometry(0, 0, width, buttonHeight);
        cmdSubLibScroll[1]->setGeometry(0, top + p * shown + 1, width, buttonHeight);
        cmdSubLibScroll[0]->show();
        cmdSubLibScroll[1]->show();
    }
    // A column of whole cells, symbol 1 lowest; the first figure is the cell-sized square the
    // pop-up highlights with.
    const double s = OrganizerViewer::CellSide;
    VDSubLibrary->setViewSize(s * shown);
    // A view of shown cells centred at half a cell across and half the column up covers y from 0
    // to s*shown. With 4 cells shown, the centre is at y = 2s.
    VDSubLibrary->setViewCenter(QPointF(s / 2, s * shown / 2));
    if (doc.Figures().count() > 0)
        if (auto *box = engine::figure_cast<engine::RectFigure>(doc.Figures().item(0))) {
            box->setInsertionPoint(QPointF(0, 0));
            box->setWidth(s);
            box->setHeight(s);
            box->setPenColor(engine::FigureColor::fromIndex(254));
            box->setFillColor(engine::FigureColor::fromIndex(254));
            // A one-pixel pen keeps the square's edge as thin as the view allows.
            box->setPenWidth(VDSubLibrary->PixelSize());
            box->setFillMode(1);
            // Nothing is highlighted in the viewer: the square stays out of sight.
            box->setHighLight(engine::DisplayState::Hidden);
        }
    doc.setModified(false);
    VDSubLibrary->show();
    VDSubLibrary->Redraw();
    return ErrorResult::success();
}

void frmLibraryManager::ScrollViewer(int button)
{
    // A library that fits in the view does not scroll.
    if (m_viewer.SymbolCount <= m_viewer.VisibleRows)
        return;
    const double s = OrganizerViewer::CellSide;
    QPointF c = VDSubLibrary->ViewCenter();
    const double half = VDSubLibrary->ViewSize() / 2;
    // The column stops with its last symbol at the top or its first at the bottom.
    const double highest = m_viewer.SymbolCount * s - half;
    if (button == 0 && c.y() + s <= highest + 1e-9)
        c.ry() += s;
    else if (button == 1 && c.y() - s >= half - 1e-9)
        c.ry() -= s;
    else
        return;
    VDSubLibrary->setViewCenter(c);
    VDSubLibrary->Redraw();
}
