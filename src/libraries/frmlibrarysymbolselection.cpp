// The library symbol picker window: the tree of floor-plan sub libraries, the symbol column
// (it works like the keypad's pop-up) and the preview of the chosen symbol.
#include "libraries/frmlibrarysymbolselection.h"

#include "core/globals.h"
#include "core/pathroutines.h"
#include "libraries/libraryfiles.h"
#include "libraries/mainlibraryview.h"
#include "platform/engine/block.h"
#include "platform/engine/figures.h"
#include "platform/engine/layer.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Each symbol takes one cell of 10 drawing units, drawn 60 pixels square; at most 5 cells show in
// the column at once.
constexpr double PickerCellSize = 10.0;
constexpr int PickerCellPixels = 60;
constexpr int PickerRows = 5;
// Appended to every tree text, group and library alike, so any lookup by text in showEvent and
// FillLibraryTree must add or trim the same suffix.
const QString Blanks = QStringLiteral("      ");
} // namespace

// Hovered is the symbol number under the pointer (0 for none), Highlighted the one whose box was
// last drawn, Chosen the record the last successful click read, and Activated keeps the tree from
// being refilled on later shows.
struct frmLibrarySymbolSelection::Impl
{
    QTreeWidget *Tree = nullptr;
    QLabel *Count = nullptr;
    QWidget *Column = nullptr;
    engine::DrawingView *View = nullptr;
    QToolButton *Up = nullptr, *Down = nullptr;
    engine::DrawingView *Preview = nullptr;
    QLabel *Values[3] = {nullptr, nullptr, nullptr};
    QPushButton *Ok = nullptr, *Cancel = nullptr;
    QTimer AutoShutDown;
    QString LibraryName;
    int32_t SymbolCount = 0;
    int32_t Hovered = 0;
    int32_t Highlighted = 0;
    SymbolRecord Chosen;
    bool Activated = false;
};

frmLibrarySymbolSelection::frmLibrarySymbolSelection(QWidget *parent)
    : QDialog(parent), d(std::make_unique<Impl>())
{
    setWindowTitle(QStringLiteral("Library Symbol Selection"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Available Libraries")), 0, 0);
    d->Tree = new QTreeWidget(this);
    d->Tree->setHeaderHidden(true);
    grid->addWidget(d->Tree, 1, 0, 6, 1);
    d->Count = new QLabel(QStringLiteral("Symbols"), this);
    grid->addWidget(d->Count, 0, 1);
    d->Column = new QWidget(this);
    // One cell wide plus 6 pixels; five cells tall plus 40 pixels, room for the two 16-pixel
    // scroll buttons OpenNode places above and below the view.
    d->Column->setFixedSize(PickerCellPixels + 6, PickerCellPixels * PickerRows + 40);
    d->View = new engine::DrawingView(d->Column);
    d->View->setObjectName(QStringLiteral("VDSubLibrary"));
    d->View->setCrosshairSize(0);
    d->View->hide();
    d->Up = new QToolButton(d->Column);
    d->Up->setArrowType(Qt::UpArrow);
    d->Down = new QToolButton(d->Column);
    d->Down->setArrowType(Qt::DownArrow);
    d->Up->hide();
    d->Down->hide();
    grid->addWidget(d->Column, 1, 1, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("Selection")), 0, 2);
    const char *captions[3] = {"Category", "Type", "Symbol Name"};
    // Captions go in rows 1, 3 and 5 of the third column and their values just below, in rows 2, 4
    // and 6; the preview then takes row 7.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(captions[i])), 1 + 2 * i, 2);
        d->Values[i] = new QLabel(this);
        d->Values[i]->setAlignment(Qt::AlignCenter);
        grid->addWidget(d->Values[i], 2 + i * 2, 2);
    }
    d->Preview = new engine::DrawingView(this);
    d->Preview->setCrosshairSize(0);
    d->Preview->setMinimumSize(120, 120);
    grid->addWidget(d->Preview, 7, 2);
    d->Ok = new QPushButton(QStringLiteral("OK"), this);
    d->Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Enabled only by ChooseHovered, once a symbol record has been read.
    d->Ok->setEnabled(false);
    grid->addWidget(d->Ok, 8, 1);
    grid->addWidget(d->Cancel, 8, 2);
    // A double click starts this 100 ms one-shot timer rather than finishing at once; its timeout
    // hides the window and finishes as accepted.
    d->AutoShutDown.setSingleShot(true);
    d->AutoShutDown.setInterval(100);

    // OK, Cancel and the double-click timer all end here. The category, type and name globals are
    // copied from d->Chosen, the record of the last successful click, whichever way the window
    // closes; only the cancel path sets PRV_Cancelled, and nothing here clears it.
    auto finish = [this](bool cancelled) {
        PRV_MainCat = d->Chosen.MainCategory;
        PRV_SubCat = d->Chosen.SubCategory;
        PRV_ItemType = d->Chosen.ItemType;
        PRV_SymbolName = d->Chosen.CategoryText;
        if (cancelled)
            PRV_Cancelled = true;
        done(cancelled ? QDialog::Rejected : QDialog::Accepted);
    };
    connect(d->Ok, &QPushButton::clicked, this, [finish] { finish(false); });
    connect(d->Cancel, &QPushButton::clicked, this, [finish] { finish(true); });
    connect(&d->AutoShutDown, &QTimer::timeout, this, [this, finish] {
        hide();
        finish(false);
    });
    connect(d->Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { OpenNode(node); });
    connect(d->View, &engine::DrawingView::MouseMove, this,
            [this](int, int, double, double y, bool &) { HoverAt(y); });
    // The press is marked cancelled for the view and handled as a choice of whatever symbol
    // HoverAt last found under the pointer.
    connect(d->View, &engine::DrawingView::MouseDown, this,
            [this](int, int, double, double, bool &cancel) {
                cancel = true;
                ChooseHovered();
            });
    // A double click closes the window only after a symbol has been chosen, that is, once OK is
    // enabled.
    connect(d->View, &engine::DrawingView::DblClick, this, [this](bool &cancel) {
        cancel = true;
        if (d->Ok->isEnabled())
            d->AutoShutDown.start();
    });
    // Wheel events are cancelled in both views, so the column's position changes only through
    // ScrollColumn.
    for (engine::DrawingView *v : {d->View, d->Preview})
        connect(v, &engine::DrawingView::Wheel, this,
                [](int, int, double, double, bool &cancel) { cancel = true; });
    connect(d->Up, &QToolButton::clicked, this, [this] { ScrollColumn(0); });
    connect(d->Down, &QToolButton::clicked, this, [this] { ScrollColumn(1); });
}

frmLibrarySymbolSelection::~frmLibrarySymbolSelection() = default;

// Only stores the starting sub category and library name; showEvent reads them on the first show,
// so this must be called before the window is shown.
void frmLibrarySymbolSelection::Setup(int32_t initialSubCategory, const QString &initialSubLibrary)
{
    PRV_IniSubCat = initialSubCategory;
    PRV_IniSubCatDesc = initialSubLibrary;
}

// On the first show only, fills the tree, expands the group whose text matches the starting sub
// category, and selects the child whose trimmed, upper-cased text equals the starting library
// name. That selection fires currentItemChanged, so OpenNode loads the library.
void frmLibrarySymbolSelection::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (d->Activated)
        return;
    d->Activated = true;
    if (!FillLibraryTree().ok())
        return;
    const QString group = GETDESCRIPTIONFORCATEGORYTYPE(1, PRV_IniSubCat) + Blanks;
    for (int i = 0; i < d->Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = d->Tree->topLevelItem(i);
        if (node->text(0) != group)
            continue;
        node->setExpanded(true);
        const QString want = PRV_IniSubCatDesc.trimmed().toUpper();
        for (int c = 0; c < node->childCount(); ++c)
            if (node->child(c)->text(0).trimmed().toUpper() == want) {
                d->Tree->setCurrentItem(node->child(c));
                break;
            }
    }
}

// Walks the *.dat files of the libraries folder in name order. A file is kept only if its name
// yields main category 1, a positive sub category and a type from 1 to 9999, and its first symbol
// record can be read. Each kept file becomes a child under its sub category's group. The child's
// text is that record's CategoryText, and its UserRole holds "main,sub,type" for OpenNode.
ErrorResult frmLibrarySymbolSelection::FillLibraryTree()
{
    d->Tree->clear();
    QFont groupFont = font();
    groupFont.setPointSize(10);
    groupFont.setBold(true);
    const QString folder = Globals().LibrariesFolder;
    QTreeWidgetItem *group = nullptr;
    int32_t lastSub = -1;
    for (const QString &file :
         QDir(folder).entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name)) {
        int32_t main = 0, sub = 0, type = 0;
        if (GETCATEGORIESFROMLIBRARYNAME(file, main, sub, type) != 0 || main != 1 || sub <= 0 ||
            type > 9999 || type <= 0)
            continue;
        SymbolRecord first;
        if (!ReadLibrarySymbolRecord(JoinPath(folder, file), 1, first).ok())
            continue;
        // lastSub only notices a change from the previous file, so the groups are searched by text
        // before a new one is made. For subs 2, 2, 3, 2 in file order, the fourth file joins the
        // existing group 2.
        if (sub != lastSub) {
            const QString text = GETDESCRIPTIONFORCATEGORYTYPE(1, sub) + Blanks;
            group = nullptr;
            for (int i = 0; i < d->Tree->topLevelItemCount() && !group; ++i)
                if (d->Tree->topLevelItem(i)->text(0) == text)
                    group = d->Tree->topLevelItem(i);
            if (!group) {
                group = new QTreeWidgetItem(d->Tree, {text});
                group->setFont(0, groupFont);
            }
            lastSub = sub;
        }
        auto *child = new QTreeWidgetItem(group, {first.CategoryText.trimmed() + Blanks});
        child->setData(0, Qt::UserRole, QStringLiteral("%1,%2,%3").arg(main).arg(sub).arg(type));
    }
    return ErrorResult::success();
}

int32_t frmLibrarySymbolSelection::SymbolCount() const
{
    return d->SymbolCount;
}

bool frmLibrarySymbolSelection::ScrollButtonsShown() const
{
    return !d->Up->isHidden();
}

QTreeWidget *frmLibrarySymbolSelection::tree() const
{
    return d->Tree;
}

engine::DrawingView *frmLibrarySymbolSelection::column() const
{
    return d->View;
}

QPushButton *frmLibrarySymbolSelection::okButton() const
{
    return d->Ok;
}

void frmLibrarySymbolSelection::OpenNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const QStringList parts = node->data(0, Qt::UserRole).toString().split(QLatin1Char(','));
    if (parts.size() != 3)
        return;
    const QString name =
        GETLIBRARYNAMEFROMCATEGORIES(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    const QString folder = Globals().LibrariesFolder;
    d->View->hide();
    d->Up->hide();
    d->Down->hide();
    d->SymbolCount = 0;
    d->Hovered = d->Highlighted = 0;
    LibraryDataHeader header;
    const ErrorResult r =
        CheckLibraryDataFile(JoinPath(folder, name + QStringLiteral(".dat")),
                             JoinPath(folder, name + QStringLiteral("_lib.vdf")),
                             JoinPath(folder, name + QStringLiteral("_cache.vdf")), &header);
    if (!r.ok() ||
        !d->View->document().Open(JoinPath(folder, name + QStringLiteral("_lib.vdf"))).ok()) {
        d->Count->setText(QStringLiteral("Symbols (%1)").arg(header.Count));
        return;
    }
    d->LibraryName = name;
    d->SymbolCount = header.Count;
    // Example with 8 symbols: rows is 5, the view sits 16 pixels down and is 300 tall, and Down is
    // placed at y 316. The view size is 50 and the centre y is 80 - 25 = 55, showing symbols 4 to
    // 8. With 3 symbols, rows is 3, there are no buttons, and the centre y is 15.
    const bool scrolls = header.Count > PickerRows;
    const int buttonHeight = 16;
    const int rows = scrolls ? PickerRows : header.Count;
    d->View->setGeometry(1, scrolls ? buttonHeight : 1, PickerCellPixels, PickerCellPixels * rows);
    if (scrolls) {
        d->Up->setGeometry(0, 0, d->Column->width(), buttonHeight);
        d->Down->setGeometry(0, buttonHeight + PickerCellPixels * rows, d->Column->width(),
                             buttonHeight);
        d->Up->show();
        d->Down->show();
    }
    // The column opens at its top end: the highest symbol numbers.
    d->View->setViewSize(PickerCellSize * rows);
    d->View->setViewCenter(
        QPointF(PickerCellSize / 2, PickerCellSize * header.Count - PickerCellSize * rows / 2));
    engine::Document &doc = d->View->document();
    // Figure 0 is the rectangle used as the hover box: reset to one cell at the first symbol and
    // hidden until HoverAt places it.
    if (doc.Figures().count() > 0)
        if (auto *box = engine::figure_cast<engine::RectFigure>(doc.Figures().item(0))) {
            box->setInsertionPoint(QPointF(0, 0));
            box->setWidth(PickerCellSize);
            box->setHeight(PickerCellSize);
            box->setHighLight(engine::DisplayState::Hidden);
        }
    d->View->show();
    d->View->Redraw();
    d->Count->setText(QStringLiteral("Symbols (%1)").arg(header.Count));
}

// Figure n is the box for n = 0 and symbol n otherwise, so a symbol exists only when a is below
// the figure count. The box moves to the cell's bottom edge, (a - 1) * 10; for a = 4 that is y 30.
// Highlighted follows Hovered even when the pointer is over no symbol, so re-entering the same
// cell redraws it.
void frmLibrarySymbolSelection::HoverAt(double y)
{
    const int32_t a = SubLibraryCellAtY(d->View->ViewCenter().y(), d->View->ViewSize(),
                                        PickerCellSize, d->SymbolCount, PickerRows, y);
    d->Hovered = a;
    engine::Document &doc = d->View->document();
    if (a != 0 && a != d->Highlighted && a < doc.Figures().count()) {
        if (d->Highlighted > 0 && d->Highlighted < doc.Figures().count())
            doc.Figures().item(d->Highlighted)->setPenColor(engine::FigureColor::fromIndex(1));
        doc.Figures().item(a)->setPenColor(engine::FigureColor::fromIndex(1));
        if (auto *box = engine::figure_cast<engine::RectFigure>(doc.Figures().item(0))) {
            box->setInsertionPoint(QPointF(0, (a - 1) * PickerCellSize));
            box->setFillMode(4);
            box->setFillColor(engine::FigureColor::fromIndex(254));
            box->setHighLight(engine::DisplayState::Drawn);
        }
        d->View->Redraw();
    }
    d->Highlighted = d->Hovered;
}

int32_t frmLibrarySymbolSelection::HoveredSymbol() const
{
    return d->Hovered;
}

// Button 0 raises the centre one cell towards the last symbol, and button 1 lowers it towards the
// first. Each move is allowed only while the view stays within 0 and count * 10, with 1e-9 of
// slack for rounding. For 8 symbols, the centre runs from 55 down to 25.
void frmLibrarySymbolSelection::ScrollColumn(int button)
{
    QPointF c = d->View->ViewCenter();
    const double V = d->View->ViewSize();
    const double s = PickerCellSize;
    if (button == 0 && c.y() + s <= d->SymbolCount * s - V / 2 + 1e-9)
        c.ry() += s;
    else if (button == 1 && c.y() - s >= V / 2 - 1e-9)
        c.ry() -= s;
    else
        return;
    d->View->setViewCenter(c);
    d->View->Redraw();
}

// Reads record number Hovered from the library's .dat file and publishes it through the PRV_
// globals. A record with a blank Description clears the category and type labels and shows "<No
// Symbol Selected>", yet still enables OK.
void frmLibrarySymbolSelection::ChooseHovered()
{
    // A click with no symbol under the pointer chooses nothing.
    if (d->Hovered < 1)
        return;
    SymbolRecord record;
    const QString folder = Globals().LibrariesFolder;
    if (!ReadLibrarySymbolRecord(JoinPath(folder, d->LibraryName + QStringLiteral(".dat")),
                                 d->Hovered, record)
             .ok())
        return;
    d->Chosen = record;
    PRV_LibraryIndex = d->Hovered;
    PRV_LibraryPath = JoinPath(folder, d->LibraryName + QStringLiteral("_lib.vdf"));
    PRV_SymbolCategory = GETDESCRIPTIONFORCATEGORYTYPE(1, record.SubCategory);
    PRV_SymbolType = record.CategoryText;
    PRV_SymbolName = record.Description;
    const bool named = !record.Description.trimmed().isEmpty();
    d->Values[0]->setText(named ? PRV_SymbolCategory : QString());
    d->Values[1]->setText(named ? PRV_SymbolType : QString());
    d->Values[2]->setText(named ? record.Description : QStringLiteral("<No Symbol Selected>"));
    engine::Document &preview = d->Preview->document();
    // Each click starts the preview afresh. If the column has no block at that index, the preview
    // is left empty.
    preview.New();
    const engine::Document &column = d->View->document();
    // The symbol blocks follow the two reserved entries.
    if (const engine::Block *block = column.Blocks().item(d->Hovered + 1)) {
        // These two layers are created frozen in the preview before the block and its reference
        // are copied in.
        for (const QString &name : {QStringLiteral("PROPERTIES"), QStringLiteral("1")})
            if (engine::Layer *layer = preview.Layers().Add(name))
                layer->setFrozen(true);
        preview.CopyBlockFrom(column, block->name());
        preview.AddBlockReference(block->name(), QPointF(0, 0));
        d->Preview->ZoomExtents();
    }
    d->Preview->Redraw();
    d->Ok->setEnabled(true);
}

// Closing the window or pressing Escape (reject) marks the pick cancelled, just as the Cancel
// button does through finish, which calls done() and so does not pass through reject.
void frmLibrarySymbolSelection::closeEvent(QCloseEvent *event)
{
    PRV_Cancelled = true;
    QDialog::closeEvent(event);
}

void frmLibrarySymbolSelection::reject()
{
    PRV_Cancelled = true;
    QDialog::reject();
}
