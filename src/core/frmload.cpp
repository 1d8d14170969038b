// The program's own open, save and folder dialog frmLoad and its file list view.
#include "core/frmload.h"

#include "core/activitylog.h"
#include "core/colortable.h"
#include "core/fileio.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "platform/helper/klvdll.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRubberBand>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>

namespace {

// Sizes in pixels for the buttons, the left margin of the views, the tool bar's offset and the
// file name box; layOut and the bar heights are built from them.
constexpr int kButtonWidth = 89;
constexpr int kButtonHeight = 23;
constexpr int kViewLeft = 10;
constexpr int kToolbarTop = 2;
constexpr int kNameBoxHeight = 21;
constexpr int kBusyLimitMs = 3000; // a listing that never reports its end frees the dialog

// Normalises separators and removes "." and ".." parts, so folder comparisons in setListFolder and
// directoryLoaded match the paths the model reports.
QString CleanFolder(const QString &path)
{
    return QDir::cleanPath(path);
}

// The nearest existing folder of `path`, else the home folder.
QString ExistingFolder(const QString &path)
{
    QString p = CleanFolder(path);
    // Climbs to the parent until an existing folder is found. It stops when a path is its own
    // parent, as at the root. Example: "/a/b/c.txt" gives "/a/b" when that folder exists.
    while (!p.isEmpty() && !QFileInfo(p).isDir()) {
        const QString parent = QFileInfo(p).path();
        if (parent == p)
            break;
        p = parent;
    }
    return QFileInfo(p).isDir() ? p : QDir::homePath();
}

void FillBar(QFrame *bar, int colorIndex)
{
    // Paints the frame in the given color table entry; index 1 is used for the divider, index 0
    // for the two bars.
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, ColorTableColor(colorIndex));
    bar->setPalette(pal);
}

} // namespace

// ---- FileListView -------------------------------------------------------------------------

FileListView::FileListView(QFileSystemModel *model, QWidget *parent)
    : QStackedWidget(parent), m_model(model), m_list(new QListView(this)),
      m_detail(new QTreeView(this))
{
    // Both views show the same model; the list view then takes over the details view's selection
    // model, so a selection made in either view is the selection of both.
    m_list->setModel(model);
    m_detail->setModel(model);
    m_list->setSelectionModel(m_detail->selectionModel());
    for (QAbstractItemView *v :
         {static_cast<QAbstractItemView *>(m_list), static_cast<QAbstractItemView *>(m_detail)}) {
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(v, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex &) { emit ItemDoubleClicked(); });
    }
    // The details view is flat: folders never open as tree branches inside it.
    m_detail->setRootIsDecorated(false);
    m_detail->setItemsExpandable(false);
    addWidget(m_list);
    addWidget(m_detail);
    // Starts in large icons; frmLoad's showEvent later applies the stored style.
    SetViewStyle(0);
}

void FileListView::SetViewStyle(int style)
{
    m_style = style;
    // Style 1 is the details view and returns before the list settings are touched. 0 and 4 are
    // icon grids of different sizes, 2 fills rows first, and any other value fills columns first.
    switch (style) {
    case 1:
        setCurrentWidget(m_detail);
        return;
    case 0: // large icons
    case 4: // tiles
        m_list->setViewMode(QListView::IconMode);
        m_list->setIconSize(style == 0 ? QSize(32, 32) : QSize(64, 64));
        m_list->setGridSize(style == 0 ? QSize(96, 72) : QSize(128, 104));
        m_list->setWordWrap(true);
        break;
    case 2: // small icons, rows first
        m_list->setViewMode(QListView::ListMode);
        m_list->setFlow(QListView::LeftToRight);
        m_list->setWrapping(true);
        m_list->setIconSize(QSize(16, 16));
        m_list->setGridSize(QSize(180, 20));
        break;
    default: // list, columns first
        m_list->setViewMode(QListView::ListMode);
        m_list->setFlow(QListView::TopToBottom);
        m_list->setWrapping(true);
        m_list->setIconSize(QSize(16, 16));
        // An empty grid size lets each list item take its own width.
        m_list->setGridSize(QSize());
        break;
    }
    // Static movement keeps items from being dragged around, and Adjust re-lays them out when the
    // view is resized.
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Adjust);
    setCurrentWidget(m_list);
}

std::array<int, 4> FileListView::ColumnWidths() const
{
    std::array<int, 4> widths{};
    for (int i = 0; i < 4; ++i)
        widths[size_t(i)] = m_detail->header()->sectionSize(i);
    return widths;
}

void FileListView::SetColumnWidths(const std::array<int, 4> &widths)
{
    for (int i = 0; i < 4; ++i)
        m_detail->header()->resizeSection(i, widths[size_t(i)]);
}

void FileListView::SetRootIndex(const QModelIndex &root)
{
    // Both views follow the same folder, so switching styles never changes what is listed.
    m_list->setRootIndex(root);
    m_detail->setRootIndex(root);
}

int FileListView::ItemCount() const
{
    // Counts the rows under the list view's root, which SetRootIndex keeps equal to the details
    // view's root.
    return m_model->rowCount(m_list->rootIndex());
}

QStringList FileListView::ItemNames() const
{
    QStringList names;
    const int count = ItemCount();
    // Names are in model row order, so the indexes match ItemPath and SelectItem.
    for (int i = 0; i < count; ++i)
        names << GETFILENAMEFROMPATH(ItemPath(i));
    return names;
}

QString FileListView::ItemPath(int i) const
{
    return m_model->filePath(m_model->index(i, 0, m_list->rootIndex()));
}

QModelIndexList FileListView::SelectedItems() const
{
    // The icon views select single cells, the details view whole rows: count column 0.
    QModelIndexList items;
    for (const QModelIndex &index : SelectionModel()->selectedIndexes())
        if (index.column() == 0)
            items << index;
    return items;
}

int FileListView::SelectedCount() const
{
    return static_cast<int>(SelectedItems().size());
}

void FileListView::SelectItem(int i)
{
    const QModelIndex index = m_model->index(i, 0, m_list->rootIndex());
    // Replaces the whole selection with the row and scrolls the view that is shown to it.
    SelectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    CurrentView()->scrollTo(index);
}

void FileListView::ClearSelection()
{
    SelectionModel()->clearSelection();
}

QItemSelectionModel *FileListView::SelectionModel() const
{
    // Returns the selection model that both views share.
    return m_detail->selectionModel();
}

QAbstractItemView *FileListView::CurrentView() const
{
    // Style 1 means the details view; any other style means the list view.
    return m_style == 1 ? static_cast<QAbstractItemView *>(m_detail)
                        : static_cast<QAbstractItemView *>(m_list);
}

// ---- frmLoad --------------------------------------------------------------------------------

frmLoad::frmLoad(QWidget *parent) : QDialog(parent)
{
    // The title is replaced by the caller's caption in SetupWindow.
    setWindowTitle(QStringLiteral("LOAD,DELETE,SAVE"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 10));
    setMinimumSize(500, 400);
    // The dialog may grow to the screen width plus 8 pixels, converted from twips with a divisor
    // of at least 1, and to no less than 500 pixels.
    const int screenWidth = Globals().ScreenWidthTwips / std::max(1, Globals().TwipsPerPixelX);
    setMaximumWidth(std::max(500, screenWidth + 8));

    m_dirModel = new QFileSystemModel(this);
    // The tree model lists only folders and drives, without "." and "..".
    m_dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_dirModel->setReadOnly(true);
    m_dirModel->setRootPath(QStringLiteral("/"));
    // The tree's folders arrive and are sorted after the dialog is laid out: each change brings
    // the dialog's folder back into view until the user works in the tree.
    m_revealTimer = new QTimer(this);
    m_revealTimer->setSingleShot(true);
    m_revealTimer->setInterval(20);
    connect(m_revealTimer, &QTimer::timeout, this, [this] {
        if (!m_revealFolder.isEmpty() && CurrentFolder() == m_revealFolder)
            revealFolder(m_revealFolder);
    });
    connect(m_dirModel, &QFileSystemModel::directoryLoaded, this, &frmLoad::folderTreeLoaded);
    connect(m_dirModel, &QAbstractItemModel::rowsInserted, this,
            [this] { folderTreeLoaded(QString()); });
    connect(m_dirModel, &QAbstractItemModel::layoutChanged, this,
            [this] { folderTreeLoaded(QString()); });
    m_fileModel = new QFileSystemModel(this);
    m_fileModel->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    // Files that do not match the type filter are hidden rather than shown disabled.
    m_fileModel->setNameFilterDisables(false);
    m_fileModel->setReadOnly(true);
    connect(m_fileModel, &QFileSystemModel::directoryLoaded, this, &frmLoad::directoryLoaded);

    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(m_dirModel);
    Dir1->setHeaderHidden(true);
    for (int c = 1; c < m_dirModel->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &frmLoad::folderChanged);
    Dir1->installEventFilter(this);
    Dir1->viewport()->installEventFilter(this);
    // A double-click on a folder accepts only in folder-only mode; in the other modes it just
    // opens the folder.
    connect(Dir1, &QTreeView::doubleClicked, this, [this] {
        if (m_displayItems == 1)
            okClicked();
    });

    File1 = new FileListView(m_fileModel, this);
    File1->setObjectName(QStringLiteral("File1"));
    connect(File1->SelectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmLoad::listSelectionChanged);
    // A double-clicked file is accepted 150 ms later through Timer1, after pending events have
    // run, not from inside the view's click handling.
    connect(File1, &FileListView::ItemDoubleClicked, this, [this] {
        QCoreApplication::processEvents();
        Timer1->start();
    });

    picHDivider = new QFrame(this);
    picHDivider->setCursor(Qt::SizeVerCursor);
    FillBar(picHDivider, 1);
    picHDivider->installEventFilter(this);

    for (QFrame *&bar : Picture1) {
        bar = new QFrame(this);
        FillBar(bar, 0);
    }
    ctToolbar1 = new QToolBar(Picture1[0]);
    ctToolbar1->setIconSize(QSize(16, 16));
    ctToolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ViewButtons = new QActionGroup(this);
    // ExclusiveOptional lets showEvent leave every view button unchecked when no stored style
    // applies.
    ViewButtons->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const char *names[] = {"Icons", "Details", "Small", "List", "Tiles"};
    for (int b = 1; b <= 5; ++b) {
        QAction *a = ctToolbar1->addAction(QString::fromLatin1(names[b - 1]));
        a->setCheckable(true);
        // Each button stores its number 1 to 5; ViewStyleClicked maps it to list style number
        // minus one.
        a->setData(b);
        ViewButtons->addAction(a);
        connect(a, &QAction::triggered, this, [this, b] { ViewStyleClicked(b); });
    }
    lblFileType = new QLabel(QStringLiteral("File Type:"), Picture1[0]);
    ctcomboFileType = new QComboBox(Picture1[0]);
    ctcomboFileType->setMinimumContentsLength(24);
    // activated fires only for a choice by the user, so the filter that SetupWindow sets is not
    // applied twice.
    connect(ctcomboFileType, &QComboBox::activated, this, &frmLoad::fileTypeChosen);

    lblFileName = new QLabel(QStringLiteral("File Name:"), Picture1[1]);
    txtFileName = new QLineEdit(Picture1[1]);
    txtFileName->setMaxLength(250);
    QFont boxFont = txtFileName->font();
    boxFont.setPointSize(10);
    txtFileName->setFont(boxFont);
    txtFileName->installEventFilter(this);
    // textEdited fires only for typing and drives the completion, while textChanged also covers
    // programmatic text, so the OK state follows every change.
    connect(txtFileName, &QLineEdit::textEdited, this, &frmLoad::nameEdited);
    connect(txtFileName, &QLineEdit::textChanged, this, [this] { updateOkState(); });

    Command1[0] = new QPushButton(QStringLiteral("Ok"), this);
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    // OK is the default button, so Enter outside the name box's own handling presses it.
    Command1[0]->setDefault(true);
    Command1[0]->setAutoDefault(true);
    Command1[1]->setAutoDefault(false);
    connect(Command1[0], &QPushButton::clicked, this, &frmLoad::okClicked);
    connect(Command1[1], &QPushButton::clicked, this, &frmLoad::cancelClicked);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(150);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        okClicked();
    });
    m_busyLimit = new QTimer(this);
    m_busyLimit->setSingleShot(true);
    m_busyLimit->setInterval(kBusyLimitMs);
    connect(m_busyLimit, &QTimer::timeout, this, [this] {
        if (m_busy) {
            LogDetail(QStringLiteral("File list did not report the end of its listing: ") +
                      m_listFolder);
            // When the listing never reports its end, the dialog is freed without applying the
            // start name; directoryLoaded applies it if the listing ends later.
            endBusy(false);
        }
    });

    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(Dir1),
                                 static_cast<QAbstractItemView *>(File1->ListView()),
                                 static_cast<QAbstractItemView *>(File1->DetailView())}) {
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        // Each view's menu acts on its own model: the tree on folders, both file views on files.
        QFileSystemModel *model = v == Dir1 ? m_dirModel : m_fileModel;
        connect(v, &QWidget::customContextMenuRequested, this,
                [this, v, model](const QPoint &pos) { showUserActionMenu(v, model, pos); });
    }
}

frmLoad::~frmLoad() = default;

// Only stores the settings; it must come before SetupWindow, which reads them. Bit 4096 of flags
// requires an existing file and bit 2 asks before overwriting.
void frmLoad::CustomSettings(const QString &caption, int32_t dialog_type, int32_t display_items,
                             int32_t flags, const QString &filter_string,
                             const QString &default_filter, const QString & /*valid_filetype*/,
                             const QString &button1_caption, const QString &button2_caption,
                             bool allow_useractions, bool mustuse_defaultext)
{
    m_caption = caption;
    m_dialogType = dialog_type;
    m_displayItems = display_items;
    m_flags = flags;
    m_filter = filter_string;
    m_defaultFilter = default_filter;
    m_buttonCaptions[0] = button1_caption;
    m_buttonCaptions[1] = button2_caption;
    m_userActions = allow_useractions;
    m_mustUseDefaultExt = mustuse_defaultext;
}

// Prepares the window and runs it modally; the results are left in the PRV_ fields.
void frmLoad::Setup(QWidget * /*owner*/, int32_t /*number*/, QString &temp_path, QString &temp_name,
                    bool /*disable_windows*/, bool canreturnempty_flag)
{
    SetupWindow(temp_path, temp_name, canreturnempty_flag);
    exec();
}

void frmLoad::SetupWindow(const QString &temp_path, const QString &temp_name,
                          bool canreturnempty_flag)
{
    m_canReturnEmpty = canreturnempty_flag;
    PRV_Cancel = false;
    const BrowserSettings browser = ReadBrowserSettings();

    // 1. Size, then the start folder.
    const int tx = std::max(1, Globals().TwipsPerPixelX);
    const int ty = std::max(1, Globals().TwipsPerPixelY);
    // The stored size is in twips and is converted to pixels, with at least 500 by 400, then
    // centred on the primary screen's free area.
    resize(std::max(500, browser.FormWidth / tx), std::max(400, browser.FormHeight / ty));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QString start = temp_path.trimmed();
    if (start.isEmpty())
        start = Globals().ProductAppDataFolder;
    // A blank path uses the program's data folder, and a missing folder falls back to its nearest
    // existing parent.
    start = ExistingFolder(start);

    // 3. File types and the default extension (4).
    m_types = ParseFileTypes(m_filter);
    ctcomboFileType->clear();
    for (const FileTypeEntry &t : m_types)
        ctcomboFileType->addItem(t.Description);
    const int typeIndex = DefaultFileTypeIndex(m_types, m_defaultFilter);
    if (typeIndex >= 0) {
        ctcomboFileType->setCurrentIndex(typeIndex);
        m_fileModel->setNameFilters(ListPatterns(m_types[size_t(typeIndex)].Pattern));
    }
    // A default filter of "*" means no default extension.
    PRV_DefaultExt = m_defaultFilter.trimmed() == QStringLiteral("*")
                         ? QString()
                         : DefaultExtensionOf(m_defaultFilter);

    // 5. Captions; a save dialog starts with the start name.
    setWindowTitle(m_caption);
    // Blank captions fall back to "Open" for dialog type 0, "Save" for other types, and "Cancel".
    Command1[0]->setText(m_buttonCaptions[0].trimmed().isEmpty()
                             ? (m_dialogType == 0 ? QStringLiteral("Open") : QStringLiteral("Save"))
                             : m_buttonCaptions[0]);
    Command1[1]->setText(m_buttonCaptions[1].trimmed().isEmpty() ? QStringLiteral("Cancel")
                                                                 : m_buttonCaptions[1]);
    m_startName = temp_name.trimmed();
    // The start name waits for the first listing of the folder to pick its file, unless the user
    // types or selects first.
    m_startPending = !m_startName.isEmpty();
    // Save dialogs also show the start name, but only in an empty box; m_guard keeps the text from
    // being taken for the user's input.
    if (m_dialogType != 0 && txtFileName->text().trimmed().isEmpty()) {
        m_guard = true;
        txtFileName->setText(m_startName);
        m_guard = false;
    }

    // 6. User actions: renaming in place and the context menu.
    m_dirModel->setReadOnly(!m_userActions);
    m_fileModel->setReadOnly(!m_userActions);
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(Dir1),
                                 static_cast<QAbstractItemView *>(File1->ListView()),
                                 static_cast<QAbstractItemView *>(File1->DetailView())})
        v->setEditTriggers(m_userActions ? QAbstractItemView::EditKeyPressed
                                         : QAbstractItemView::NoEditTriggers);

    // 7. Arrangement by the items shown.
    const bool folders = m_displayItems == 1 || m_displayItems == 3;
    const bool files = m_displayItems == 2 || m_displayItems == 3;
    Dir1->setVisible(folders);
    picHDivider->setVisible(m_displayItems == 3);
    File1->setVisible(files);
    Picture1[0]->setVisible(files);
    Picture1[1]->setVisible(files);

    // 8. View style.
    m_viewStyle = browser.ViewStyle;

    // The folder view opens the start folder; that starts the file listing.
    revealFolder(start);
    // When revealing does not change the tree's current folder, folderChanged never lists it, so
    // the start folder is listed directly.
    if (m_listFolder.isEmpty() && m_displayItems != 1)
        setListFolder(start);

    // 9. Divider, OK state and layout.
    m_laidOut = true;
    const DividerRange range = dividerRange();
    // A negative stored divider means none was stored, so the middle of the range is used. The
    // upper bound is raised to the lower one so that std::clamp always gets a valid range.
    m_dividerTop =
        browser.DividerTop >= 0 ? browser.DividerTop : (range.Lowest + range.Highest) / 2;
    m_dividerTop = std::clamp(m_dividerTop, range.Lowest, std::max(range.Lowest, range.Highest));
    updateOkState();
    layOut();
    QCoreApplication::processEvents();
}

QString frmLoad::CurrentFolder() const
{
    const QModelIndex current = Dir1->currentIndex();
    // Empty when the tree has no current folder.
    return current.isValid() ? m_dirModel->filePath(current) : QString();
}

void frmLoad::OpenFolder(const QString &path)
{
    revealFolder(path);
}

void frmLoad::revealFolder(const QString &path)
{
    const QModelIndex index = m_dirModel->index(CleanFolder(path));
    // A path the model cannot index is ignored, and any earlier reveal stays in effect.
    if (!index.isValid())
        return;
    // Remembered so that the timer can show the folder again after the tree loads more rows, until
    // the user takes over in eventFilter.
    m_revealFolder = m_dirModel->filePath(index);
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        Dir1->expand(parent);
    Dir1->expand(index);
    if (Dir1->currentIndex() != index)
        Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void frmLoad::folderTreeLoaded(const QString &)
{
    // The argument is ignored; any tree change re-arms the reveal while one is pending.
    if (!m_revealFolder.isEmpty())
        m_revealTimer->start();
}

int frmLoad::typeBarHeight() const
{
    // The tool bar's height plus its 2-pixel offset above and below, plus 3 pixels.
    return ctToolbar1->sizeHint().height() + 2 * kToolbarTop + 3;
}

int frmLoad::nameBarHeight() const
{
    // The name box plus 6 pixels.
    return kNameBoxHeight + 6;
}

DividerRange frmLoad::dividerRange() const
{
    return ComputeDividerRange(kViewLeft, height(), kButtonHeight, nameBarHeight(),
                               typeBarHeight());
}

void frmLoad::layOut()
{
    if (!m_laidOut)
        return;
    const int w = width();
    const int h = height();
    // Buttons sit 15 pixels above the bottom, centred with a 15-pixel gap. Example: width 500 puts
    // OK at (500 - 178 - 15) / 2 = 153.
    const int buttonTop = h - kButtonHeight - 15;
    const int okLeft = (w - 2 * kButtonWidth - 15) / 2;
    Command1[0]->setGeometry(okLeft, buttonTop, kButtonWidth, kButtonHeight);
    Command1[1]->setGeometry(okLeft + kButtonWidth + 15, buttonTop, kButtonWidth, kButtonHeight);

    const int viewWidth = w - 2 * kViewLeft;
    if (m_displayItems == 1) {
        // In folder-only mode the tree fills everything above the buttons, at least 10 pixels
        // tall.
        Dir1->setGeometry(kViewLeft, 10, viewWidth, std::max(10, buttonTop - 20 - 10));
        return;
    }
    const int nameH = nameBarHeight();
    const int typeH = typeBarHeight();
    // The name bar ends 20 pixels above the buttons and the type bar 5 pixels above the name bar.
    // Example: height 400 gives buttons at 362 and the name bar at 362 - 20 - 27 = 315.
    const int nameTop = buttonTop - 20 - nameH;
    const int typeTop = nameTop - 5 - typeH;
    Picture1[1]->setGeometry(kViewLeft, nameTop, viewWidth, nameH);
    Picture1[0]->setGeometry(kViewLeft, typeTop, viewWidth, typeH);

    // The type bar: tool bar left, file type list right-aligned, label before it.
    ctToolbar1->setGeometry(2, kToolbarTop, ctToolbar1->sizeHint().width(),
                            ctToolbar1->sizeHint().height());
    const QSize comboSize = ctcomboFileType->sizeHint();
    const int comboLeft = viewWidth - 2 - comboSize.width();
    ctcomboFileType->setGeometry(comboLeft, (typeH - comboSize.height()) / 2, comboSize.width(),
                                 comboSize.height());
    const int labelWidth = lblFileType->sizeHint().width();
    lblFileType->setGeometry(comboLeft - 4 - labelWidth, 0, labelWidth, typeH);
    // The name bar: label, then the box to the right edge.
    const int nameLabelWidth = lblFileName->sizeHint().width() + 6;
    lblFileName->setGeometry(4, 0, nameLabelWidth, nameH);
    txtFileName->setGeometry(4 + nameLabelWidth, (nameH - kNameBoxHeight) / 2,
                             viewWidth - 4 - nameLabelWidth, kNameBoxHeight);

    if (m_displayItems == 3) {
        // In mode 3 the divider's top splits the tree above from the file list below it; each view
        // keeps at least 10 pixels.
        Dir1->setGeometry(kViewLeft, 10, viewWidth, std::max(10, m_dividerTop - 10));
        picHDivider->setGeometry(kViewLeft, m_dividerTop, viewWidth, 3);
        const int listTop = m_dividerTop + 3;
        File1->setGeometry(kViewLeft, listTop, viewWidth, std::max(10, typeTop - 5 - listTop));
    } else {
        File1->setGeometry(kViewLeft, 10, viewWidth, std::max(10, typeTop - 5 - 10));
    }
}

void frmLoad::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_displayItems == 3 && m_laidOut) {
        // After a resize the divider is moved by the shared rule, then kept no higher than the
        // range's lowest allowed top.
        m_dividerTop = DividerTopAfterResize(m_dividerTop, height());
        m_dividerTop = std::max(m_dividerTop, dividerRange().Lowest);
    }
    layOut();
}

void frmLoad::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The stored style is applied as a click on its button would.
    if (m_viewStyle >= 1 && m_viewStyle <= 5) {
        ViewStyleClicked(m_viewStyle);
    } else {
        for (QAction *a : ViewButtons->actions())
            a->setChecked(false);
        File1->SetViewStyle(3);
    }
    // Scrolling before the first layout has no effect: the tree shows its folder once laid out.
    folderTreeLoaded(QString());
    txtFileName->setFocus();
}

void frmLoad::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmLoad::ViewStyleClicked(int button)
{
    if (button < 1 || button > 5)
        return;
    for (QAction *a : ViewButtons->actions())
        a->setChecked(a->data().toInt() == button);
    // Leaving the shown details view stores its column widths, and entering it with button 2
    // restores them.
    if (File1->ViewStyle() == 1 && File1->isVisible())
        WriteBrowserColumnWidths(File1->ColumnWidths());
    File1->SetViewStyle(button - 1);
    if (button == 2)
        File1->SetColumnWidths(ReadBrowserColumnWidths());
    m_viewStyle = button;
}

bool frmLoad::eventFilter(QObject *watched, QEvent *event)
{
    // Once the user clicks, scrolls or types in the tree, the tree stays where the user put it.
    if (Dir1 && watched == Dir1->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel))
        m_revealFolder.clear();
    if (Dir1 && watched == Dir1 && event->type() == QEvent::KeyPress)
        m_revealFolder.clear();
    if (watched == txtFileName) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Deleting the completed tail must not complete it again: Delete counts as
            // Backspace.
            m_lastKeyBackspace = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
            const QString after = txtFileName->text();
            const bool blankText =
                after.trimmed().isEmpty() || txtFileName->selectedText().size() == after.size();
            // Space is refused while the box is blank or all its text is selected, so a name never
            // starts with a space.
            if (key->key() == Qt::Key_Space && blankText)
                return true;
        } else if (event->type() == QEvent::FocusIn) {
            // Select-all is deferred until after the focus change has been handled.
            QTimer::singleShot(0, txtFileName, &QLineEdit::selectAll);
        }
        // Returning false lets every name box event reach the box itself.
        return false;
    }
    const bool mouseEvent = event->type() == QEvent::MouseButtonPress ||
                            event->type() == QEvent::MouseMove ||
                            event->type() == QEvent::MouseButtonRelease;
    if (watched == picHDivider && mouseEvent) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const DividerRange range = dividerRange();
        auto clampTop = [&](int y) {
            return std::clamp(y, range.Lowest, std::max(range.Lowest, range.Highest));
        };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A press with another button is swallowed and starts no drag.
            if (mouse->button() != Qt::LeftButton)
                return true;
            // The drag is tracked in the dialog's coordinates, and only a rubber band outline
            // moves; the divider itself moves on release.
            m_dragStartY = mapFromGlobal(mouse->globalPosition().toPoint()).y();
            m_dragTop = m_dividerTop;
            if (!m_dragOutline)
                m_dragOutline = new QRubberBand(QRubberBand::Rectangle, this);
            m_dragOutline->setGeometry(picHDivider->geometry());
            m_dragOutline->show();
            return true;
        case QEvent::MouseMove:
            if (m_dragStartY >= 0) {
                const int y = mapFromGlobal(mouse->globalPosition().toPoint()).y();
                // The outline is kept within the divider range and moved only when its clamped top
                // changes.
                const int top = clampTop(m_dividerTop + y - m_dragStartY);
                if (top != m_dragTop) {
                    m_dragTop = top;
                    m_dragOutline->move(picHDivider->x(), top);
                }
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (m_dragStartY >= 0 && mouse->button() == Qt::LeftButton) {
                const int y = mapFromGlobal(mouse->globalPosition().toPoint()).y();
                m_dividerTop = clampTop(m_dividerTop + y - m_dragStartY);
                // -1 marks "no drag", so later moves and releases are ignored.
                m_dragStartY = -1;
                m_dragOutline->hide();
                layOut();
            }
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int frmLoad::matchTypedName(const QString &typed)
{
    // Uses the same matching as okClicked, with the default extension, and selects the match so
    // the list shows it.
    const int index = MatchTypedName(typed, File1->ItemNames(), PRV_DefaultExt);
    if (index >= 0)
        File1->SelectItem(index);
    return index;
}

void frmLoad::nameEdited(const QString &text)
{
    // m_guard keeps the setText below, and the selection changes it causes, from feeding back into
    // this handler or into listSelectionChanged.
    if (m_guard)
        return;
    m_guard = true;
    File1->ClearSelection();
    const int index = matchTypedName(text);
    // After Backspace or Delete the shortened text is kept and no file stays selected, so the
    // deleted tail is not completed again.
    if (m_lastKeyBackspace) {
        File1->ClearSelection();
    } else if (index >= 0) {
        const QString match = File1->ItemNames().value(index);
        const int typedLength = static_cast<int>(text.size());
        // Completes to the matched name and selects the added tail so further typing replaces it.
        // Example: typing "ab" with "abc.txt" matched selects 5 characters from position 2.
        if (match.size() >= typedLength) {
            txtFileName->setText(match);
            txtFileName->setSelection(typedLength, static_cast<int>(match.size()) - typedLength);
        }
    }
    m_startPending = false; // the user's typing wins over the start name
    m_guard = false;
    updateOkState();
}

void frmLoad::listSelectionChanged()
{
    // Only a selection by the user copies its file name into the box; changes made while m_guard
    // is set leave the text alone.
    if (!m_guard) {
        const QModelIndexList rows = File1->SelectedItems();
        if (!rows.isEmpty()) {
            m_guard = true;
            txtFileName->setText(GETFILENAMEFROMPATH(m_fileModel->filePath(rows.first())));
            m_guard = false;
            m_startPending = false;
        }
    }
    updateOkState();
}

void frmLoad::fileTypeChosen(int index)
{
    // An index outside the parsed types, such as -1, changes nothing.
    if (index < 0 || index >= static_cast<int>(m_types.size()))
        return;
    m_fileModel->setNameFilters(ListPatterns(m_types[size_t(index)].Pattern));
    PRV_DefaultExt = DefaultExtensionOf(m_types[size_t(index)].Pattern);
    updateOkState();
}

void frmLoad::folderChanged()
{
    const QString folder = CurrentFolder();
    // Folder-only mode never lists files.
    if (!folder.isEmpty() && m_displayItems != 1)
        setListFolder(folder);
    updateOkState();
}

void frmLoad::setListFolder(const QString &path)
{
    m_listFolder = CleanFolder(path);
    // The dialog turns busy before the model starts listing, so a listing that ends at once still
    // finds it busy.
    beginBusy();
    const QModelIndex root = m_fileModel->setRootPath(m_listFolder);
    File1->SetRootIndex(root);
    // A folder listed before reports no second end of listing.
    if (m_loadedFolders.contains(m_listFolder)) {
        const QString folder = m_listFolder;
        QTimer::singleShot(0, this, [this, folder] { directoryLoaded(folder); });
    }
}

void frmLoad::directoryLoaded(const QString &path)
{
    const QString folder = CleanFolder(path);
    // Every reported folder is remembered for setListFolder, including folders the user has
    // already left.
    m_loadedFolders.insert(folder);
    // A late report for a folder that is no longer listed changes nothing.
    if (folder != m_listFolder)
        return;
    if (m_busy) {
        endBusy();
    } else if (m_startPending) {
        // The listing ended after the busy limit had freed the dialog: the start name still
        // picks its file, unless the user has typed meanwhile.
        m_fileModel->sort(0, Qt::AscendingOrder);
        applyStartName();
        updateOkState();
    }
}

void frmLoad::beginBusy()
{
    m_busy = true;
    // The type bar, the file list and Cancel are disabled while listing, and closeEvent and reject
    // refuse to close.
    Picture1[0]->setEnabled(false);
    File1->setEnabled(false);
    Command1[1]->setEnabled(false);
    m_busyLimit->start();
}

void frmLoad::endBusy(bool listed)
{
    m_busy = false;
    m_busyLimit->stop();
    // The list is sorted by name before the start name is matched, so "first" means first in name
    // order.
    m_fileModel->sort(0, Qt::AscendingOrder);
    Picture1[0]->setEnabled(true);
    File1->setEnabled(true);
    Command1[1]->setEnabled(true);
    if (listed)
        applyStartName();
    updateOkState();
}

void frmLoad::applyStartName()
{
    if (!m_startPending)
        return;
    // The start name becomes the first listed file that it begins.
    m_startPending = false;
    m_guard = true;
    const int index = matchTypedName(m_startName);
    if (index >= 0)
        txtFileName->setText(File1->ItemNames().value(index));
    m_guard = false;
}

void frmLoad::updateOkState()
{
    OkStateInput in;
    in.DisplayItems = m_displayItems;
    in.HasCurrentFolder = Dir1->currentIndex().isValid();
    // Bit 4096 of the flags means the file must exist.
    in.MustExist = (m_flags & 4096) != 0;
    in.SelectedCount = File1->SelectedCount();
    in.Name = txtFileName->text();
    in.CanReturnEmpty = m_canReturnEmpty;
    Command1[0]->setEnabled(ComputeOkEnabled(in));
}

void frmLoad::okClicked()
{
    // The state is recomputed first, because OK is also reached from Enter, the timer and a tree
    // double-click.
    updateOkState();
    if (!Command1[0]->isEnabled())
        return;
    // Folder-only mode returns the tree's folder with an empty name.
    if (m_displayItems == 1) {
        PRV_RetPath = CurrentFolder();
        PRV_RetName.clear();
        PRV_Cancel = false;
        accept();
        return;
    }
    QString name = txtFileName->text();
    QString folder = CurrentFolder();
    if (const TypedPath typed = SplitTypedPath(folder, name); !typed.Folder.isEmpty()) {
        // A path typed in the name box: its folder, never the chosen folder with the path
        // glued on.
        if (!IsFolder(typed.Folder)) {
            ShowMessage(QStringLiteral("The folder '") + QDir::toNativeSeparators(typed.Folder) +
                            QStringLiteral("' does not exist."),
                        MsgFlags::Information, QStringLiteral("Folder Not Found"));
            return;
        }
        folder = typed.Folder;
        name = typed.Name;
        // When the file must exist, the typed path is checked with the default extension already
        // applied.
        if ((m_flags & 4096) && !name.isEmpty()) {
            name = ApplyDefaultExtension(name, PRV_DefaultExt, m_mustUseDefaultExt);
            if (!QFileInfo(JoinPath(folder, name)).isFile()) {
                ShowMessage(QStringLiteral("The file '") +
                                QDir::toNativeSeparators(JoinPath(folder, name)) +
                                QStringLiteral("' does not exist."),
                            MsgFlags::Information, QStringLiteral("File Not Found"));
                return;
            }
        }
    } else if (m_flags & 4096) {
        // Only a listed file: the exact name, then with the default extension, then the
        // first that begins with it.
        const int index = MatchTypedName(name, File1->ItemNames(), PRV_DefaultExt);
        // An unmatched non-blank name keeps the dialog open without a message; a blank name is
        // returned as an empty name.
        if (index < 0 && !name.trimmed().isEmpty())
            return;
        name = index >= 0 ? File1->ItemNames().value(index) : QString();
    }
    name = ApplyDefaultExtension(name, PRV_DefaultExt, m_mustUseDefaultExt);
    // Bit 2 of the flags asks before an existing file is overwritten; answering anything but Yes
    // keeps the dialog open.
    if ((m_flags & 2) && !name.isEmpty()) {
        const QString path = JoinPath(folder, name);
        if (PathExists(path)) {
            const int32_t answer = ShowMessage(
                QStringLiteral("The file '") + path + QStringLiteral("' already exists.") +
                    QStringLiteral("\n\nDo you wish to overwrite this file?"),
                MsgFlags::YesNo | MsgFlags::Question);
            if (answer != MsgResult::Yes)
                return;
        }
    }
    PRV_RetName = name;
    PRV_RetPath = folder;
    PRV_RetFileFormatIndex = ctcomboFileType->currentIndex();
    PRV_Cancel = false;
    accept();
}

void frmLoad::cancelClicked()
{
    // Cancel is disabled while busy, so it does nothing then.
    if (!Command1[1]->isEnabled())
        return;
    reject();
}

void frmLoad::reject()
{
    // Escape and the close button also end here; while busy they do nothing.
    if (m_busy)
        return;
    // The chosen file type is returned even on cancel.
    if (ctcomboFileType->currentIndex() >= 0)
        PRV_RetFileFormatIndex = ctcomboFileType->currentIndex();
    PRV_Cancel = true;
    QDialog::reject();
}

void frmLoad::done(int r)
{
    // Both accept and reject pass through done, so the settings are saved on every way out.
    unload();
    QDialog::done(r);
}

void frmLoad::unload()
{
    // Runs once, and not at all for a dialog whose SetupWindow never ran, since it has nothing
    // worth storing.
    if (m_unloaded || !m_laidOut)
        return;
    m_unloaded = true;
    BrowserSettings s;
    // Pixels are stored back as twips, the unit SetupWindow reads.
    s.FormWidth = width() * std::max(1, Globals().TwipsPerPixelX);
    s.FormHeight = height() * std::max(1, Globals().TwipsPerPixelY);
    s.ViewStyle = m_viewStyle;
    s.DividerTop = m_dividerTop;
    // The divider position is stored only for the tree-and-files mode.
    WriteBrowserWindowSettings(s, m_displayItems == 3);
    if (File1->ViewStyle() == 1)
        WriteBrowserColumnWidths(File1->ColumnWidths());
    // No wait for the mouse buttons to go up: a release still goes to the widget of this
    // window that took the press, never to the caller's window.
    hide();
    // The process's current folder goes back to the program's start folder when that folder
    // exists.
    if (!Globals().StartFolder.isEmpty() && QFileInfo(Globals().StartFolder).isDir())
        QDir::setCurrent(Globals().StartFolder);
}

void frmLoad::showUserActionMenu(QAbstractItemView *view, QFileSystemModel *model,
                                 const QPoint &pos)
{
    if (!m_userActions)
        return;
    const QModelIndex index = view->indexAt(pos);
    QMenu menu(this);
    // New Folder is offered only in the tree; Rename and Delete only on an item under the pointer.
    QAction *newFolder =
        model == m_dirModel ? menu.addAction(QStringLiteral("New Folder")) : nullptr;
    QAction *rename = index.isValid() ? menu.addAction(QStringLiteral("Rename")) : nullptr;
    QAction *remove = index.isValid() ? menu.addAction(QStringLiteral("Delete")) : nullptr;
    QAction *chosen = menu.exec(view->viewport()->mapToGlobal(pos));
    if (!chosen)
        return;
    if (chosen == rename) {
        view->edit(index);
    } else if (chosen == newFolder) {
        // The new folder goes into the clicked folder, else into the tree's current one, named
        // "New Folder", then "New Folder (2)", "New Folder (3)" and so on until the name is free.
        const QModelIndex parent = index.isValid() ? index : Dir1->currentIndex();
        const QString base = model->filePath(parent);
        QString name = QStringLiteral("New Folder");
        for (int n = 2; QFileInfo::exists(JoinPath(base, name)); ++n)
            name = QStringLiteral("New Folder (%1)").arg(n);
        const QModelIndex created = model->mkdir(parent, name);
        // A created folder opens straight away for renaming in the view.
        if (created.isValid())
            view->edit(created);
        else
            ShowMessage(QStringLiteral("The folder '") + JoinPath(base, name) +
                            QStringLiteral("' could not be created."),
                        MsgFlags::Exclamation);
    } else if (chosen == remove) {
        // Only files and empty folders, and only after the user agreed: nothing is removed
        // recursively from a dialog.
        const QString path = model->filePath(index);
        if (ShowMessage(QStringLiteral("Delete '") + path + QStringLiteral("'?"),
                        MsgFlags::YesNo | MsgFlags::Question) != MsgResult::Yes)
            return;
        const bool isDir = QFileInfo(path).isDir();
        const bool removed = isDir ? QDir().rmdir(path) : QFile::remove(path);
        LogDetail(QStringLiteral("Browser delete ") + path +
                  (removed ? QStringLiteral(": done") : QStringLiteral(": failed")));
        if (!removed)
            ShowMessage(QStringLiteral("'") + path +
                            (isDir ? QStringLiteral("' could not be deleted; only an empty folder "
                                                    "can be deleted here.")
                                   : QStringLiteral("' could not be deleted.")),
                        MsgFlags::Exclamation);
    }
}
