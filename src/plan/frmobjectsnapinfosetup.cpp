// The wall-snap settings window: the tree of kinds with a library symbol, the settings of the
// chosen kind, its preview at a sample wall, and saving each edited kind to "owsi.dat".
#include "plan/frmobjectsnapinfosetup.h"

#include "canvas/canvasviews.h"
#include "core/colortable.h"
#include "core/globals.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/registry.h"
#include "core/textroutines.h"
#include "document/projectinfo.h"
#include "platform/engine/block.h"
#include "platform/engine/figures.h"
#include "platform/engine/geometry.h"
#include "platform/engine/layer.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QtEndian>
#include <cmath>

namespace {

// Layout of a library ".dat" file: a 20-byte header, then count symbol records of 5579 bytes each,
// then a 60-byte trailer.
constexpr int LibraryHeaderSize = 20;
constexpr int SymbolRecordSize = 5579;
constexpr int LibraryLayoutSize = 60;
constexpr double LibraryMarker = 12345.54321;

// Reads a little-endian value of type T at the byte offset. The callers check the buffer length
// before reading.
template <typename T> T get(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

QStringList codes(const QString &list)
{
    // Splits a code list at U+00FF and drops empty pieces, so separators at the ends or doubled
    // separators add no entries.
    return list.split(QChar(0x00FF), Qt::SkipEmptyParts);
}

// Window geometry in twips (15 to a pixel).
QRect twips(int left, int top, int width, int height)
{
    // Integer division truncates. For example, twips(0, 0, 12105, 8685) gives a size of 807 by 579
    // pixels.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Guard is set as a widget's "Tag" property around changes made by the code. The change handlers
// see it and neither mark the settings as changed nor filter the text.
const QString Guard = QStringLiteral("-1");

} // namespace

// Adds the symbols of every valid library in folder to symbols and never removes entries already
// there. Only a missing folder returns an error (code 76). A file with a bad name, size or record
// is skipped without notice.
ErrorResult ReadLibraryIndexFiles(const QString &folder, std::vector<AvailableSymbol> &symbols)
{
    const QDir dir(folder);
    if (!dir.exists())
        return ErrorResult::failure(76, QStringLiteral("Path not found: ") + folder);
    const QStringList files =
        dir.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &fileName : files) {
        int32_t main = 0, sub = 0, item = 0;
        // Only libraries whose name parses to main category 1 with positive sub and item
        // categories are read.
        if (GETCATEGORIESFROMLIBRARYNAME(fileName, main, sub, item) != 0 || main != 1 || sub <= 0 ||
            item <= 0)
            continue;
        QFile file(dir.filePath(fileName));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const qint64 size = file.size();
        const QByteArray header = file.read(LibraryHeaderSize);
        if (header.size() != LibraryHeaderSize)
            continue;
        const int32_t count = get<int32_t>(header, 8);
        // The count must fit the length, so nothing is read past the end of the file.
        if (count < 1 ||
            qint64(LibraryHeaderSize) + qint64(SymbolRecordSize) * count + LibraryLayoutSize !=
                size)
            continue;
        std::vector<AvailableSymbol> found;
        bool ok = true;
        for (int32_t n = 1; n <= count && ok; ++n) {
            const QByteArray r = file.read(SymbolRecordSize);
            if (r.size() != SymbolRecordSize) {
                ok = false;
                break;
            }
            AvailableSymbol s;
            // Strips the 4-character ".dat" extension. Position is 1-based and is the record's
            // place in the file.
            s.LibraryName = fileName.left(fileName.size() - 4);
            s.Position = n;
            s.MainCategory = get<int32_t>(r, 4);
            s.SubCategory = get<int32_t>(r, 8);
            s.ItemType = get<int32_t>(r, 12);
            s.Mode = get<int32_t>(r, 16);
            // The symbol name is the 50 bytes at offset 24, read as Latin-1 and trimmed.
            s.SymbolName = QString::fromLatin1(r.mid(24, 50)).trimmed();
            found.push_back(s);
        }
        // A file contributes all of its records or none: a short read discards the records already
        // collected from it.
        if (ok)
            symbols.insert(symbols.end(), found.begin(), found.end());
    }
    return ErrorResult::success();
}

frmObjectSnapInfoSetup::frmObjectSnapInfoSetup(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Object To Wall Snap/Rotation Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(twips(0, 0, 12105, 8685).size());
    QFont font(QStringLiteral("Microsoft Sans Serif"));
    font.setPointSizeF(9.75);
    setFont(font);
    m_library = std::make_shared<engine::Document>();

    // All labels are created hidden. The label lambda reparents, places and shows the ones in use,
    // so any index it never touches stays hidden.
    for (size_t i = 0; i < Label1.size(); ++i) {
        Label1[i] = new QLabel(this);
        Label1[i]->hide();
    }
    const auto label = [&](int i, const QString &text, QRect at, QWidget *parent) {
        Label1[size_t(i)]->setParent(parent);
        Label1[size_t(i)]->setText(text);
        Label1[size_t(i)]->setGeometry(at);
        Label1[size_t(i)]->show();
    };
    label(5, QStringLiteral("Available Symbols"), twips(330, 330, 5550, 300), this);
    picTreeView = new QFrame(this);
    picTreeView->setFrameShape(QFrame::StyledPanel);
    picTreeView->setGeometry(twips(330, 645, 5550, 7050));
    TreeView1 = new QTreeWidget(picTreeView);
    TreeView1->setHeaderHidden(true);
    TreeView1->setGeometry(picTreeView->rect());
    TreeView1->hide();
    // Label 0 covers the tree panel while the list is built. firstTick later shows TreeView1 and
    // raises it over the label.
    label(0, QStringLiteral("Populating the list, this may take a moment..."),
          QRect(0, 0, picTreeView->width(), picTreeView->height()), picTreeView);
    Label1[0]->setAlignment(Qt::AlignCenter);

    label(1, QStringLiteral("Settings"), twips(6225, 330, 5550, 300), this);
    picSettings[0] = new QFrame(this);
    picSettings[0]->setFrameShape(QFrame::StyledPanel);
    picSettings[0]->setGeometry(twips(6225, 630, 5550, 7050));
    QWidget *panel = picSettings[0];
    ctCheck1[0] = new QCheckBox(QStringLiteral("Enable Rotating"), panel);
    ctCheck1[0]->setGeometry(twips(150, 120, 2600, 300));
    ctCheck1[1] = new QCheckBox(QStringLiteral("Enable Snapping"), panel);
    ctCheck1[1]->setGeometry(twips(2850, 120, 2600, 300));
    label(2, QStringLiteral("Symbol Detection Distance From Wall:"), twips(150, 540, 5200, 270),
          panel);
    Text1[0] = new QLineEdit(panel);
    Text1[0]->setGeometry(twips(150, 820, 1900, 330));
    label(6, QString(), twips(2150, 850, 3300, 270), panel);
    label(3, QStringLiteral("Symbol Placement In Relation To Wall:"), twips(150, 1260, 5200, 270),
          panel);
    ctOption1[0] = new QRadioButton(QStringLiteral("Set Distance From Wall"), panel);
    ctOption1[0]->setGeometry(twips(150, 1540, 2600, 300));
    ctOption1[1] = new QRadioButton(QStringLiteral("Center In Wall"), panel);
    ctOption1[1]->setGeometry(twips(2850, 1540, 2600, 300));
    // The options are not auto-exclusive. Their click handler checks one and unchecks the other,
    // so a click on the option already checked cannot leave both unchecked.
    ctOption1[0]->setAutoExclusive(false);
    ctOption1[1]->setAutoExclusive(false);
    Text1[1] = new QLineEdit(panel);
    Text1[1]->setGeometry(twips(150, 1880, 1900, 330));
    Text1[1]->setEnabled(false);
    label(7, QString(), twips(2150, 1910, 3300, 270), panel);
    label(4, QStringLiteral("Symbol Rotation In Relation To Wall:"), twips(150, 2330, 5200, 270),
          panel);
    Text1[2] = new QLineEdit(panel);
    Text1[2]->setGeometry(twips(150, 2610, 900, 330));
    label(8, QStringLiteral("(0 - 359 degrees)"), twips(1100, 2640, 1900, 270), panel);
    const QString rotateTips[2] = {QStringLiteral("Rotate Clockwise"),
                                   QStringLiteral("Rotate Counter Clockwise")};
    const QString rotateTexts[2] = {QStringLiteral("\u21bb"), QStringLiteral("\u21ba")};
    for (int i = 0; i < 2; ++i) {
        cttbRotate[size_t(i)] = new QToolButton(panel);
        cttbRotate[size_t(i)]->setText(rotateTexts[i]);
        cttbRotate[size_t(i)]->setToolTip(rotateTips[i]);
        cttbRotate[size_t(i)]->setGeometry(twips(3100 + i * 480, 2600, 450, 360));
        cttbRotate[size_t(i)]->installEventFilter(this);
    }
    picSettings[1] = new QFrame(panel);
    picSettings[1]->setFrameShape(QFrame::Box);
    picSettings[1]->setGeometry(twips(150, 3100, 5250, 3150));
    picSettings[1]->setStyleSheet(QStringLiteral("background: white"));
    PreviewView = new engine::DrawingView(picSettings[1]);
    PreviewView->setGeometry(picSettings[1]->rect().adjusted(1, 1, -1, -1));
    PreviewView->setPaletteEntry(0, 255, 255, 255);
    // The preview keeps its framing: wheel and pan do nothing.
    connect(PreviewView, &engine::DrawingView::Wheel,
            [](int, int, double, double, bool &cancel) { cancel = true; });
    connect(PreviewView, &engine::DrawingView::Pan,
            [](double &, double &, bool &cancel) { cancel = true; });
    label(14, QStringLiteral("Sample Wall Width:"), twips(150, 6420, 1950, 270), panel);
    Text1[3] = new QLineEdit(panel);
    Text1[3]->setGeometry(twips(2120, 6390, 1250, 330));
    label(13, QString(), twips(3420, 6420, 2100, 270), panel);
    Command1 = new QPushButton(QStringLiteral("Close"), this);
    Command1->setGeometry(twips(10320, 7830, 1455, 420));
    Command1->setAutoDefault(false);

    Text1[0]->setMaxLength(20);
    Text1[1]->setMaxLength(20);
    Text1[2]->setMaxLength(3);
    Text1[3]->setMaxLength(20);

    // Colours from the colour table; the preview frame is white.
    const QColor panelColour = ColorTableColor(0);
    picSettings[0]->setStyleSheet(
        QStringLiteral("QFrame#settings { background: %1 }").arg(panelColour.name()));
    picSettings[0]->setObjectName(QStringLiteral("settings"));
    TreeView1->setStyleSheet(QStringLiteral("QTreeWidget { background: %1; color: %2 }")
                                 .arg(ColorTableColor(21).name(), ColorTableColor(22).name()));

    for (QLineEdit *box : Text1) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, box](const QString &text) {
            // Changes made under the guard are ignored. Any other edit marks the shown kind for
            // saving.
            if (box->property("Tag").toString() == Guard)
                return;
            SettingsChanged = true;
            // The rotation box keeps only what FilterCharacters returns. A changed result is
            // written back under the guard so this handler does not run on it a second time.
            if (box == Text1[2]) {
                const QString digits = FilterCharacters(text, 2, QStringLiteral("0123456789"));
                if (digits != text) {
                    box->setProperty("Tag", Guard);
                    box->setText(digits);
                    box->setProperty("Tag", QString());
                }
            }
        });
    }
    for (QCheckBox *check : ctCheck1) {
        connect(check, &QCheckBox::clicked, this, [this, check] {
            if (check->property("Tag").toString() == Guard)
                return;
            DrawPreview();
            SettingsChanged = true;
        });
    }
    for (int i = 0; i < 2; ++i) {
        connect(ctOption1[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (ctOption1[size_t(i)]->property("Tag").toString() == Guard)
                return;
            // The other option's signals are blocked while it is unchecked, so only this handler
            // runs.
            const QSignalBlocker other(ctOption1[size_t(1 - i)]);
            ctOption1[size_t(i)]->setChecked(true);
            ctOption1[size_t(1 - i)]->setChecked(false);
            DrawPreview();
            SettingsChanged = true;
            SetDistanceBoxEnabled(i);
        });
    }
    TreeView1->installEventFilter(this);
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                // Before the new node is shown, the edits of the kind being left are clamped and
                // saved. Grouping nodes carry index 0, which SaveSymbolSettings ignores.
                if (previous && SettingsChanged) {
                    ValidateSettingsTexts();
                    SaveSymbolSettings(previous->data(0, Qt::UserRole).toInt());
                }
                ShowSymbolSettings(current);
            });
    connect(Command1, &QPushButton::clicked, this, &frmObjectSnapInfoSetup::closeClicked);
    // The list is built 150 ms after the dialog is shown, so the "Populating" label can appear
    // before the library files are read.
    Timer1.setInterval(150);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &frmObjectSnapInfoSetup::firstTick);
    // The repeat timer is started at 350 ms by a press on a rotate button. RotateRepeatTick then
    // shortens it to 10 ms.
    RotateRepeatTimer.setSingleShot(false);
    connect(&RotateRepeatTimer, &QTimer::timeout, this, &frmObjectSnapInfoSetup::RotateRepeatTick);
}

frmObjectSnapInfoSetup::~frmObjectSnapInfoSetup()
{
    unload();
}

void frmObjectSnapInfoSetup::Setup()
{
    // Slot 0 is a placeholder, so SymbolExists can return 0 for "not found" and the tree nodes can
    // use index 0 for grouping nodes.
    AvailableSymbols.assign(1, AvailableSymbol());
    bool ok = false;
    double width =
        ReadRegistryValue(QStringLiteral("Settings"),
                          QStringLiteral("Wall Object Snap Form Wall Width"), QStringLiteral("6"))
            .trimmed()
            .toDouble(&ok);
    // A stored value that is not a number or is not finite falls back to 6. The result is then
    // clamped: "30" gives 24 and "2" gives 4.
    if (!ok || !std::isfinite(width))
        width = 6;
    SampleWallWidth = std::clamp(width, 4.0, 24.0);
    SetSettingsEnabled(false);
    const bool metric = CurrentProjectInfo().MEASUREMENTSCALE == 1;
    const QString maximum = QStringLiteral("(") +
                            GETFORMATEDTEXTFROMINCHES(metric ? 1 : 0, metric ? 1 : 9, 0, 24, 0, 0) +
                            QStringLiteral(" Maximum)");
    // Labels 6, 7 and 13, beside the two distance boxes and the wall-width box, all show the same
    // 24-inch maximum in the project's units.
    for (int i : {6, 7, 13})
        Label1[size_t(i)]->setText(maximum);
    // Filling the box under the guard keeps SettingsChanged from being set.
    Text1[3]->setProperty("Tag", Guard);
    Text1[3]->setText(lengthText(SampleWallWidth));
    Text1[3]->setProperty("Tag", QString());
}

int32_t frmObjectSnapInfoSetup::SymbolExists(int32_t sub, int32_t item, int32_t subItem) const
{
    // The search starts after the placeholder. With duplicates, the first matching symbol wins.
    for (size_t i = 1; i < AvailableSymbols.size(); ++i) {
        const AvailableSymbol &s = AvailableSymbols[i];
        if (s.SubCategory == sub && s.ItemType == item && s.Mode == subItem)
            return int32_t(i);
    }
    return 0;
}

void frmObjectSnapInfoSetup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The tree is filled only once. Showing the dialog again does not start another build while
    // the tree is visible, a build is pending, or items already exist.
    if (TreeView1->isHidden() && !Timer1.isActive() && TreeView1->topLevelItemCount() == 0)
        Timer1.start();
}

void frmObjectSnapInfoSetup::firstTick()
{
    Timer1.stop();
    // Puts the placeholder slot back if Setup was not called before the dialog was shown.
    if (AvailableSymbols.empty())
        AvailableSymbols.assign(1, AvailableSymbol());
    ReadLibraryIndexFiles(Globals().LibrariesFolder, AvailableSymbols);
    BuildSymbolTree();
    TreeView1->show();
    TreeView1->raise();
    // Selecting the first category fires currentItemChanged with no previous item, so nothing is
    // saved. Because a category node carries index 0, the settings start disabled.
    if (TreeView1->topLevelItemCount() > 0)
        TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    TreeView1->setFocus();
}

// Builds three levels: sub-category, item type, then one leaf for each sub-item that has a library
// symbol. Leaves store their AvailableSymbols index in UserRole.
void frmObjectSnapInfoSetup::BuildSymbolTree()
{
    QFont bold = TreeView1->font();
    bold.setBold(true);
    for (const QString &subCode : codes(GETSUBCATEGORIESCODESTRING(1))) {
        const int32_t sub = subCode.toInt();
        if (sub <= 0)
            continue;
        auto *top = new QTreeWidgetItem(TreeView1, {GETDESCRIPTIONFORCATEGORYTYPE(1, sub)});
        top->setFont(0, bold);
        top->setData(0, Qt::UserRole, 0);
        for (const QString &itemCode : codes(GETITEMTYPESCODESTRING(1, sub))) {
            const int32_t item = itemCode.toInt();
            if (item <= 0)
                continue;
            auto *kind = new QTreeWidgetItem(top, {GETSYMBOLITEMNAMEFROMTYPE(1, sub, item, 0)});
            kind->setFont(0, bold);
            kind->setData(0, Qt::UserRole, 0);
            for (const QString &subItemCode : codes(GETSUBITEMTYPESCODESTRING(1, sub, item))) {
                const int32_t i = SymbolExists(sub, item, subItemCode.toInt());
                if (i > 0) {
                    auto *leaf = new QTreeWidgetItem(
                        kind, {AvailableSymbols[size_t(i)].SymbolName.trimmed()});
                    leaf->setData(0, Qt::UserRole, i);
                }
            }
        }
    }
    // Only kinds with a library symbol are listed: a kind without one goes, then a category
    // left without kinds.
    for (int i = TreeView1->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *top = TreeView1->topLevelItem(i);
        for (int k = top->childCount() - 1; k >= 0; --k) {
            if (top->child(k)->childCount() == 0)
                delete top->takeChild(k);
        }
        if (top->childCount() == 0)
            delete TreeView1->takeTopLevelItem(i);
    }
}

void frmObjectSnapInfoSetup::ShowSymbolSettings(QTreeWidgetItem *node)
{
    const int32_t i = node ? node->data(0, Qt::UserRole).toInt() : 0;
    // A grouping node, a missing node or an out-of-range index clears the preview and disables the
    // controls.
    if (i <= 0 || size_t(i) >= AvailableSymbols.size()) {
        PreviewSymbol = nullptr;
        SetSettingsEnabled(false);
        SettingsChanged = false;
        return;
    }
    const AvailableSymbol &e = AvailableSymbols[size_t(i)];
    ErrorResult r;
    // The library is reopened only when the entry comes from a different library than the one
    // loaded. LoadPreviewLibrary clears LibraryTag on failure, so the next selection retries the
    // load.
    if (LibraryTag != e.LibraryName)
        r = LoadPreviewLibrary(Globals().LibrariesFolder, e.LibraryName);
    if (r.ok())
        r = BuildPreviewDrawing(e);
    if (!r.ok()) {
        SetSettingsEnabled(false);
        SettingsChanged = false;
        return;
    }
    // Filling the boxes fires textChanged without the guard, which sets SettingsChanged. It is
    // reset at the end, so merely viewing a kind does not count as an edit.
    const int32_t n =
        GETOBJECTWALLSNAPINDEXFROMCATEGORIES(e.MainCategory, e.SubCategory, e.ItemType, e.Mode);
    FillSettingsControls(n);
    SetSettingsEnabled(true);
    DrawPreview();
    SetDistanceBoxEnabled(ctOption1[1]->isChecked() ? 1 : 0);
    SettingsChanged = false;
}

ErrorResult frmObjectSnapInfoSetup::LoadPreviewLibrary(const QString &folder, const QString &name)
{
    // The previous library is cleared before any check, so a failed load leaves m_library empty.
    m_library->New();
    const auto fail = [&](const QString &text) {
        LibraryTag.clear();
        return ErrorResult::invalidData(text);
    };
    QFile data(JoinPath(folder, name + QStringLiteral(".dat")));
    if (!data.open(QIODevice::ReadOnly))
        return fail(data.errorString());
    const QByteArray header = data.read(LibraryHeaderSize);
    data.close();
    if (header.size() != LibraryHeaderSize)
        return fail(QStringLiteral("Invalid library file."));
    const double marker = get<double>(header, 0);
    const int32_t count = get<int32_t>(header, 8);
    const int32_t libLength = get<int32_t>(header, 12);
    const int32_t cacheLength = get<int32_t>(header, 16);
    // The header must hold LibraryMarker at offset 0 and positive values for the count and the two
    // file lengths. Each length must equal the size of its "_lib.vdf" or "_cache.vdf" file.
    if (marker != LibraryMarker || count <= 0 || libLength <= 0 || cacheLength <= 0)
        return fail(QStringLiteral("Invalid library file."));
    const QString libPath = JoinPath(folder, name + QStringLiteral("_lib.vdf"));
    const QString cachePath = JoinPath(folder, name + QStringLiteral("_cache.vdf"));
    if (QFileInfo(libPath).size() != libLength || QFileInfo(cachePath).size() != cacheLength)
        return fail(QStringLiteral("Library cache file size is incorrect."));
    const ErrorResult opened = m_library->Open(libPath);
    if (!opened.ok())
        return fail(opened.ErrorText);
    LibraryTag = name;
    return ErrorResult::success();
}

ErrorResult frmObjectSnapInfoSetup::BuildPreviewDrawing(const AvailableSymbol &entry)
{
    // The symbol's block: by its name, else by its place among the program blocks.
    const engine::Block *block = m_library->Blocks().FindName(entry.SymbolName);
    if (!block)
        block = m_library->Blocks().item(entry.Position + 1);
    // The preview frame is hidden and both pointers are cleared first. On any failure DrawPreview
    // then does nothing, and the frame stays hidden.
    picSettings[1]->hide();
    PreviewSymbol = nullptr;
    PreviewWall = nullptr;
    if (!block)
        return ErrorResult::invalidData(QStringLiteral("The symbol's block is missing."));
    engine::Document &p = PreviewView->document();
    p.New();
    // A zero-height view falls back to a ratio of 1, which avoids dividing by zero.
    const double ratio = PreviewView->height() > 0
                             ? double(PreviewView->width()) / double(PreviewView->height())
                             : 1.0;
    p.Layers().Add(QStringLiteral("PROPERTIES"))->setFrozen(true);
    p.Layers().Add(QStringLiteral("1"))->setFrozen(true);
    p.Layers().Add(QStringLiteral("0"))->setFrozen(false);
    if (!p.CopyBlockFrom(*m_library, block->name()))
        return ErrorResult::invalidData(QStringLiteral("The symbol's block cannot be copied."));
    PreviewSymbol = p.AddBlockReference(block->name(), QPointF(0, 0));
    const QRectF box = PreviewSymbol->GetBoundingBox();
    // The frame is at least 48 units tall and otherwise three times the symbol's larger side. For
    // a 36 × 10 symbol, e = 108. In a 348 × 208 view the ratio is about 1.67, so the frame is
    // about 181 × 108, centred on the origin.
    const double e = std::max(48.0, 3 * std::max(box.width(), box.height()));
    auto frame = std::make_unique<engine::RectFigure>();
    frame->setInsertionPoint(QPointF(-e * ratio / 2, -e / 2));
    frame->setWidth(e * ratio);
    frame->setHeight(e);
    frame->setLayerName(QStringLiteral("0"));
    frame->setPenColor(engine::FigureColor::fromIndex(9));
    p.AddFigure(std::move(frame));
    auto wall = std::make_unique<engine::RectFigure>();
    // The wall runs the frame's full height and is centred on x = 0 with the sample width.
    wall->setInsertionPoint(QPointF(-SampleWallWidth / 2, -e / 2));
    wall->setWidth(SampleWallWidth);
    wall->setHeight(e);
    wall->setLayerName(QStringLiteral("0"));
    // Our palette's entry 0 is the background, so the wall's outline takes black (7) to show.
    wall->setFillColor(engine::FigureColor::fromIndex(0));
    wall->setPenColor(engine::FigureColor::fromIndex(7));
    PreviewWall = p.AddFigure(std::move(wall));
    // The symbol's insert goes last so that it is drawn over the wall.
    p.Figures().MoveToFront(PreviewSymbol);
    // The zoom fits the whole drawing, mostly the frame, and wheel and pan are cancelled, so the
    // framing stays fixed.
    PreviewView->ZoomExtents();
    picSettings[1]->show();
    return ErrorResult::success();
}

void frmObjectSnapInfoSetup::FillSettingsControls(int32_t n)
{
    // Loads the stored settings of wall-snap entry n into the controls. The check boxes and
    // options are set under the guard.
    const WallSnapInfo &e = WallSnapEntry(n);
    const auto setChecked = [](QAbstractButton *b, bool on) {
        b->setProperty("Tag", Guard);
        b->setChecked(on);
        b->setProperty("Tag", QString());
    };
    setChecked(ctCheck1[0], e.RotateFlag != 0);
    setChecked(ctCheck1[1], e.SnapFlag != 0);
    const auto text = [](double inches, const QString &formatted) {
        Q_UNUSED(inches);
        return formatted.isEmpty() ? QStringLiteral("0") : formatted;
    };
    Text1[0]->setText(text(e.DetectionDistance, lengthText(e.DetectionDistance)));
    Text1[1]->setText(text(e.DistanceFromWall, lengthText(e.DistanceFromWall)));
    Text1[2]->setText(QString::number(NormalizeAngle(e.SideAngles[1]), 'g', 10));
    // A distance equal to CenterInWall selects "Center In Wall". Any other value selects "Set
    // Distance From Wall" and shows that distance.
    setChecked(ctOption1[0], e.DistanceFromWall != CenterInWall);
    setChecked(ctOption1[1], e.DistanceFromWall == CenterInWall);
}

void frmObjectSnapInfoSetup::DrawPreview()
{
    if (!PreviewSymbol || !PreviewWall)
        return;
    engine::Document &p = PreviewView->document();
    const QRectF extents = p.Extents();
    const double yc = extents.top() + extents.height() / 2;
    // With rotating off, the symbol is drawn at 90 degrees. With rotating on, the typed angle goes
    // through ROTATEDEGREESVALUE with 90.
    double degrees = 90;
    if (ctCheck1[0]->isChecked())
        degrees = ROTATEDEGREESVALUE(Text1[2]->text().toDouble(), 90);
    auto *symbol = static_cast<engine::InsertFigure *>(PreviewSymbol);
    symbol->setRotation(degrees * WallPi / 180);
    const QRectF box = symbol->GetBoundingBox();
    // The box is taken after rotating, so the symbol's width and left edge match what is drawn.
    const double x1 = box.left(), w = box.width(), ym = box.top() + box.height() / 2;
    double g = 0;
    if (!ctCheck1[1]->isChecked())
        g = 0;
    else if (ctOption1[0]->isChecked())
        g = inchesIn(Text1[1]);
    else
        g = -w / 2 - SampleWallWidth / 2;
    auto *wall = static_cast<engine::RectFigure *>(PreviewWall);
    // The wall is resized each time, so a sample width changed in ValidateSettingsTexts shows up
    // in the preview.
    wall->setWidth(SampleWallWidth);
    wall->setInsertionPoint(QPointF(-SampleWallWidth / 2, wall->InsertionPoint().y()));
    const QPointF at = symbol->InsertionPoint();
    // Places the symbol's left edge at W/2 + g and lines its middle up with the drawing's vertical
    // middle. With W = 6 and width 10: snapping off puts the left edge at 3; a distance of 2 puts
    // it at 5; centring gives g = -8 and puts it at -5, so the symbol spans -5 to 5 over the
    // wall's centre.
    symbol->setInsertionPoint(QPointF(at.x() - x1 + SampleWallWidth / 2 + g, at.y() + yc - ym));
    PreviewView->Redraw();
}

void frmObjectSnapInfoSetup::SaveSymbolSettings(int32_t i)
{
    // Index 0, the placeholder and grouping-node value, and any out-of-range index are ignored.
    if (i <= 0 || size_t(i) >= AvailableSymbols.size())
        return;
    const AvailableSymbol &e = AvailableSymbols[size_t(i)];
    const int32_t n =
        GETOBJECTWALLSNAPINDEXFROMCATEGORIES(e.MainCategory, e.SubCategory, e.ItemType, e.Mode);
    if (n <= 0) {
        ShowMessage(QStringLiteral("The following error occurred while trying to update the file "
                                   "'owsi.dat':\n\nA valid index number could not be calculated "
                                   "based on the categories of the symbol.\n\nIt's possible that "
                                   "one or more of the program files need to be updated. If "
                                   "updating the files does not correct this problem then you "
                                   "should contact technical support."),
                    MsgFlags::Exclamation, QStringLiteral("Invalid Index Number"));
        return;
    }
    WallSnapInfo r;
    // Only the kinds set into walls (doors and windows) relate to two walls; appliances with the
    // same item types elsewhere keep their one wall.
    r.PlacementMode = e.SubCategory == 1 && (e.ItemType == 2 || e.ItemType == 3) ? 2 : 1;
    r.RotateFlag = ctCheck1[0]->isChecked() ? 1 : 0;
    r.SnapFlag = ctCheck1[1]->isChecked() ? 1 : 0;
    // Distances are rounded to float precision and clamped to 0–24 inches. "Center In Wall" stores
    // CenterInWall in place of a distance.
    r.DetectionDistance = std::clamp(double(float(inchesIn(Text1[0]))), 0.0, 24.0);
    r.DistanceFromWall = ctOption1[0]->isChecked()
                             ? std::clamp(double(float(inchesIn(Text1[1]))), 0.0, 24.0)
                             : CenterInWall;
    r.SideAngles[1] = engine::DegreesTextToRadians(Text1[2]->text());
    // The angle for the other side is derived from the typed angle with ROTATERADIANSVALUE and
    // WallPi.
    r.SideAngles[0] = ROTATERADIANSVALUE(r.SideAngles[1], WallPi);
    const ErrorResult written = WriteWallSnapInfoRecord(n, r);
    if (written.ok()) {
        std::vector<WallSnapInfo> &table = WallSnapTable();
        // The in-memory table is updated only after the record is written, and only when n is
        // inside it. On a write error it keeps the old values.
        if (size_t(n) < table.size())
            table[size_t(n)] = r;
        return;
    }
    ShowMessage(QStringLiteral("The following error occurred while trying to update the file "
                               "'owsi.dat':\n\n") +
                    written.ErrorText +
                    QStringLiteral("\n\nIf you are running on a network the file may be in use and "
                                   "locked by another program. If this is the case, you can try "
                                   "updating the information again once the file is not in use "
                                   "any more. If this doesn't correct the problem then you should "
                                   "contact technical support."),
                MsgFlags::Exclamation, QStringLiteral("Data File Error"));
}

void frmObjectSnapInfoSetup::ValidateSettingsTexts()
{
    // Each box is rewritten under the guard, so normalising the texts neither marks the settings
    // as changed nor triggers the digit filter.
    for (int i = 0; i < 4; ++i) {
        QLineEdit *box = Text1[size_t(i)];
        box->setProperty("Tag", Guard);
        if (i == 2) {
            // The angle box only has its top limited: any value above 359 becomes "359".
            if (box->text().toDouble() > 359)
                box->setText(QStringLiteral("359"));
        } else {
            double inches = double(float(inchesIn(box)));
            if (inches > 24)
                inches = 24;
            // The sample wall width box is also held at 4 or more and updates SampleWallWidth. For
            // example, "30" becomes 24 and "2" becomes 4.
            if (i == 3) {
                if (inches < 4)
                    inches = 4;
                SampleWallWidth = inches;
            }
            const QString text = lengthText(inches);
            box->setText(text.isEmpty() ? QStringLiteral("0") : text);
        }
        box->setProperty("Tag", QString());
        box->update();
    }
}

void frmObjectSnapInfoSetup::SetSettingsEnabled(bool enabled)
{
    // Returns at once when the controls are already in the requested state, so repeated disabling
    // does not clear them again.
    if (Label1[2]->isEnabled() == enabled)
        return;
    for (int i : {2, 3, 4, 6, 7, 8, 13, 14})
        Label1[size_t(i)]->setEnabled(enabled);
    for (QLineEdit *box : Text1)
        box->setEnabled(enabled);
    for (QCheckBox *check : ctCheck1)
        check->setEnabled(enabled);
    for (QRadioButton *option : ctOption1)
        option->setEnabled(enabled);
    for (QToolButton *button : cttbRotate)
        button->setEnabled(enabled);
    if (!enabled) {
        // Only the three settings boxes are cleared. The sample wall width box keeps its value.
        for (int i = 0; i < 3; ++i) {
            Text1[size_t(i)]->setProperty("Tag", Guard);
            Text1[size_t(i)]->clear();
            Text1[size_t(i)]->setProperty("Tag", QString());
        }
        for (QAbstractButton *b : {static_cast<QAbstractButton *>(ctCheck1[0]),
                                   static_cast<QAbstractButton *>(ctCheck1[1]),
                                   static_cast<QAbstractButton *>(ctOption1[0]),
                                   static_cast<QAbstractButton *>(ctOption1[1])}) {
            b->setProperty("Tag", Guard);
            b->setChecked(false);
            b->setProperty("Tag", QString());
        }
        // Emptying the preview document and clearing both pointers makes DrawPreview return early
        // until a kind is shown again.
        PreviewView->document().New();
        PreviewSymbol = nullptr;
        PreviewWall = nullptr;
    }
}

void frmObjectSnapInfoSetup::SetDistanceBoxEnabled(int32_t k)
{
    // k = 0 means "Set Distance From Wall", which enables the distance box and its label. k = 1,
    // "Center In Wall", disables them.
    const bool on = k == 0;
    Text1[1]->setEnabled(on);
    Label1[7]->setEnabled(on);
}

void frmObjectSnapInfoSetup::RotateRepeatTick()
{
    // The first repeat came after 350 ms; the next ones follow every 10 ms.
    RotateRepeatTimer.setInterval(10);
    rotateStep();
}

void frmObjectSnapInfoSetup::rotateStep()
{
    if (m_heldButton != 1 && m_heldButton != 2)
        return;
    // Button 1, clockwise, steps by -1 degree. Button 2 steps by +1. Any other value means no
    // button is held.
    const double delta = m_heldButton == 1 ? -1 : 1;
    const double angle = ROTATEDEGREESVALUE(Text1[2]->text().toDouble(), delta);
    // setText fires textChanged without the guard, so each step marks the settings as changed.
    Text1[2]->setText(QString::number(std::lround(angle) % 360));
    Text1[2]->update();
    DrawPreview();
}

bool frmObjectSnapInfoSetup::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 2; ++i) {
        // Only enabled rotate buttons react. The press and release events are not consumed, so the
        // button still sees them.
        if (watched != cttbRotate[size_t(i)] || !cttbRotate[size_t(i)]->isEnabled())
            continue;
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // A press takes one step at once and then starts the repeat at 350 ms. The release
            // stops the timer and clears the held button.
            m_heldButton = i + 1;
            rotateStep();
            RotateRepeatTimer.start(350);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            RotateRepeatTimer.stop();
            m_heldButton = 0;
        }
    }
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        QTreeWidgetItem *node = TreeView1->currentItem();
        // Enter on a node with children toggles its expansion. On a leaf the key passes through
        // unhandled.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && node && node->childCount() > 0) {
            node->setExpanded(!node->isExpanded());
            return true;
        }
    }
    for (QLineEdit *box : Text1) {
        if (watched != box)
            continue;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ValidateSettingsTexts();
                DrawPreview();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // Queued with a zero delay so the selection is made after the focus change has been
            // handled.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving a box normalises the texts and redraws, but only while a symbol is shown.
            if (PreviewSymbol) {
                ValidateSettingsTexts();
                DrawPreview();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmObjectSnapInfoSetup::closeClicked()
{
    // Saves the shown kind only if it was edited. Its texts are clamped first, so the saved values
    // match what the boxes show.
    if (SettingsChanged) {
        ValidateSettingsTexts();
        QTreeWidgetItem *node = TreeView1->currentItem();
        SaveSymbolSettings(node ? node->data(0, Qt::UserRole).toInt() : 0);
    }
    unload();
    accept();
}

void frmObjectSnapInfoSetup::closeEvent(QCloseEvent *event)
{
    // The title-bar button hides the window; the shown kind's edits are not saved.
    RotateRepeatTimer.stop();
    event->accept();
    reject();
}

void frmObjectSnapInfoSetup::unload()
{
    // The destructor also calls unload, so the m_unloaded flag keeps the sample width from being
    // validated and written twice.
    if (m_unloaded)
        return;
    m_unloaded = true;
    RotateRepeatTimer.stop();
    Timer1.stop();
    ValidateSettingsTexts();
    // The sample wall width is kept in the registry and read back by the next Setup.
    WriteRegistryValue(QStringLiteral("Settings"),
                       QStringLiteral("Wall Object Snap Form Wall Width"),
                       QString::number(SampleWallWidth, 'g', 10));
    PreviewSymbol = nullptr;
    PreviewWall = nullptr;
}

QString frmObjectSnapInfoSetup::lengthText(double inches) const
{
    // Formats inches with the current project's length settings, using GETFORMATEDTEXTFROMINCHES
    // to produce the text.
    return FormatLengthText(inches, false, ProjectLengthSettings(CurrentProjectInfo()),
                            [](int32_t system, int32_t format, int32_t mode, double value,
                               int32_t precision, int32_t flag) {
                                return GETFORMATEDTEXTFROMINCHES(system, format, mode, value,
                                                                 precision, flag);
                            });
}

double frmObjectSnapInfoSetup::inchesIn(const QLineEdit *box) const
{
    const double inches = CONVERTTEXTSTRINGVALUETOINCHES(
        SEPARATEMEASUREMENTSINTEXTSTRING(box->text()), CurrentProjectInfo().MEASUREMENTSCALE);
    // Text that converts to infinity or NaN reads as 0 inches.
    return std::isfinite(inches) ? inches : 0.0;
}

void ExecuteWallSnapSettingsCommand()
{
    // The dialog is run modally and deleted right away. Its destructor writes the sample width,
    // and the canvas is redrawn afterwards.
    auto *window = new frmObjectSnapInfoSetup(QApplication::activeWindow());
    window->Setup();
    window->exec();
    delete window;
    RedrawCanvas();
}
