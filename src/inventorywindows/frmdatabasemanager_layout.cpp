// The Inventory Manager's layout and settings: the "Database Manager" section (size, position,
// dividers, last category, search), the limits of the panels and dividers, and the colours.
#include "core/colortable.h"
#include "core/globals.h"
#include "core/registry.h"
#include "inventorywindows/frmdatabasemanager.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QString Section = QStringLiteral("Database Manager");
// Offset in pixels added to the horizontal splitter's first size when the divider is read, and
// taken off again when it is applied, so DividerHorizontal counts from 27 pixels above that
// splitter.
constexpr int PanelTop = 27;
// Least room ApplyDividers leaves between the two vertical dividers, and the floor for the middle
// pane's size.
constexpr int DividerGap = 50;
constexpr int PanelMinimum = 100;
constexpr int ItemPanelMinimum = 142;
// Floor of the horizontal divider; ApplyDividers keeps it even when the item panel is then left
// less than ItemPanelMinimum.
constexpr int HorizontalDividerLeast = 150;

int PanelMaximum()
{
    // A third of the screen width less 25 pixels: 1920 gives 615. Below 375 pixels wide this drops
    // under PanelMinimum, so LoadManagerSettings raises it with std::max.
    return Globals().ScreenWidthPixels / 3 - 25;
}

// A stored number; a missing or blank value gives the default, one that is no number keeps
// `value` as it was.
void ReadNumber(const QString &name, int32_t &value)
{
    const QString text = ReadRegistryValue(Section, name, QVariant(value)).trimmed();
    bool ok = false;
    const double number = text.toDouble(&ok);
    // Only finite numbers under 2e9 in size are taken, which keeps the cast inside int32_t; a
    // fraction is cut toward zero, so "12.7" gives 12 and "-3.9" gives -3.
    if (ok && std::isfinite(number) && std::abs(number) < 2.0e9)
        value = int32_t(number);
}

void SetColors(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(role, color);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void SetListColors(QAbstractItemView *list, const QColor &rowA, const QColor &rowB)
{
    QPalette p = list->palette();
    p.setColor(QPalette::Base, rowA);
    p.setColor(QPalette::AlternateBase, rowB);
    p.setColor(QPalette::Text, ColorTableColor(34));
    p.setColor(QPalette::Highlight, ColorTableColor(35));
    p.setColor(QPalette::HighlightedText, ColorTableColor(36));
    list->setPalette(p);
    list->setAlternatingRowColors(true);
    // A tree's header is a widget with its own palette, so its button colours are set on it; a
    // plain list has no header and skips this.
    if (auto *tree = qobject_cast<QTreeWidget *>(list)) {
        QPalette h = tree->header()->palette();
        h.setColor(QPalette::Button, ColorTableColor(40));
        h.setColor(QPalette::ButtonText, ColorTableColor(41));
        tree->header()->setPalette(h);
    }
}

QWidget *Swatch(const QColor &color, QWidget *parent)
{
    auto *box = new QLabel(parent);
    box->setFixedSize(14, 14);
    box->setAutoFillBackground(true);
    box->setFrameShape(QFrame::Box);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, color);
    box->setPalette(p);
    return box;
}

} // namespace

void frmDatabaseManager::LoadManagerSettings()
{
    // At least 1, so the divisions by tpp in setGeometry cannot divide by zero. Placement is kept
    // in twips (pixels times tpp), while the dividers stay in pixels.
    const int32_t tpp = std::max(1, Globals().TwipsPerPixelX);
    const int32_t screenW = Globals().ScreenWidthPixels, screenH = Globals().ScreenHeightPixels;
    const int32_t screenWT = screenW * tpp, screenHT = screenH * tpp;
    // Each default is set before its ReadNumber call, since ReadNumber leaves the variable alone
    // when the stored text is not a number.
    FormMaximized = 1;
    ReadNumber(QStringLiteral("Form Maximized"), FormMaximized);
    LastCategorySelected =
        ReadRegistryValue(Section, QStringLiteral("Last Category Selected"), QString()).trimmed();
    SearchVisible = 0;
    ReadNumber(QStringLiteral("Search Visible"), SearchVisible);
    SearchText = ReadRegistryValue(Section, QStringLiteral("Search Text"), QString()).trimmed();
    // Three quarters of the screen by default: 1920 by 1080 at 15 twips per pixel (28800 by 16200)
    // gives 21600 by 12150, and centring that gives left 3600.
    int32_t width = int32_t(screenWT * 0.75), height = int32_t(screenHT * 0.75);
    ReadNumber(QStringLiteral("Form Width"), width);
    ReadNumber(QStringLiteral("Form Height"), height);
    int32_t left = (screenWT - width) / 2, top = (screenHT - height) / 2;
    ReadNumber(QStringLiteral("Form Left"), left);
    ReadNumber(QStringLiteral("Form Top"), top);
    // Width is capped at the screen and then raised to 200 pixels, so on a very narrow screen 200
    // pixels wins; height is raised first and capped last, so the screen height wins.
    if (width > screenWT)
        width = screenWT;
    if (width < 200 * tpp)
        width = 200 * tpp;
    if (height < 200 * tpp)
        height = 200 * tpp;
    if (height > screenHT)
        height = screenHT;
    // Keeps at least 1800 twips of the window on screen: left is at most screen width less 1800,
    // and left plus width is at least 1800. A stored left of -50000 with width 21600 becomes
    // -19800.
    left = std::max(std::min(left, screenWT - 1800), 1800 - width);
    top = std::max(std::min(top, screenHT - 1800), 1800 - height);
    RestoredPlacement = {left, top, width, height};
    setMinimumSize(400, 388);
    setMaximumWidth(screenW + 8);
    setGeometry(left / tpp, top / tpp, width / tpp, height / tpp);

    // Dividers default to a third of the screen width and half its height, in pixels; stored
    // values then replace them, and ApplyDividers brings them within the panels' limits.
    DividerVertical0 = DividerVertical1 = screenW / 3;
    DividerHorizontal = DividerGroups = screenH / 2;
    ReadNumber(QStringLiteral("Vertical Divider"), DividerVertical0);
    ReadNumber(QStringLiteral("Vertical Divider 2"), DividerVertical1);
    ReadNumber(QStringLiteral("Horizontal Divider"), DividerHorizontal);
    ReadNumber(QStringLiteral("Horizontal Divider Groups"), DividerGroups);

    // The panels' limits follow the screen.
    picframe[0]->setMaximumWidth(std::max(PanelMinimum, PanelMaximum()));
    picframe[4]->setMaximumWidth(std::max(PanelMinimum, PanelMaximum()));
}

void frmDatabaseManager::ReadDividers()
{
    // While the vertical splitter is hidden, the divider fields keep their last values, and those
    // are what SaveManagerSettings writes.
    if (!WindowDividerVertical0->isVisible())
        return;
    DividerVertical0 = WindowDividerVertical0->sizes().value(0);
    // Only SetupType 0 keeps a second vertical divider; in SetupType 1 ApplyDividers gives that
    // pane the whole width, and the value is not saved.
    if (SetupType == 0)
        DividerVertical1 = WindowDividerVertical1->sizes().value(0);
    // PanelTop is added here and taken off in ApplyDividers, so a value comes back unchanged after
    // a save and reload.
    DividerHorizontal = PanelTop + WindowDividerHorizontal0->sizes().value(0);
    if (picframe[4]->isVisible())
        DividerGroups = WindowDividerGroups->sizes().value(0);
}

void frmDatabaseManager::ApplyDividers()
{
    // inner - v1 is the right pane, kept between PanelMinimum and PanelMaximum: with inner 1200,
    // PanelMaximum 615 and a stored 400 it would be 800, so v1 becomes 585.
    const int inner = WindowDividerVertical1->width();
    int v1 = DividerVertical1;
    if (SetupType == 1) {
        v1 = inner;
    } else if (inner - v1 > PanelMaximum()) {
        v1 = inner - PanelMaximum();
    } else if (inner - v1 < PanelMinimum) {
        v1 = inner - PanelMinimum;
    }
    int v0 = DividerVertical0;
    // v0 must stay at least DividerGap left of v1; if not, it is set to exactly v1 - 50 (585 gives
    // 535), otherwise it is held between PanelMinimum and PanelMaximum.
    if (v0 > v1 - DividerGap)
        v0 = v1 - DividerGap;
    else
        v0 = std::max(std::min(v0, PanelMaximum()), PanelMinimum);
    // bottom carries the same PanelTop offset as DividerHorizontal. With bottom 527 and a stored
    // 450, the item panel would get 77, so h becomes max(385, 150) = 385 and the sizes 358 and
    // 142.
    const int bottom = WindowDividerHorizontal0->height() + PanelTop;
    int h = std::max(DividerHorizontal, HorizontalDividerLeast);
    if (bottom - h < ItemPanelMinimum)
        h = std::max(bottom - ItemPanelMinimum, HorizontalDividerLeast);
    if (SetupType == 0)
        WindowDividerVertical1->setSizes({v1, std::max(inner - v1 - 7, PanelMinimum)});
    WindowDividerVertical0->setSizes({v0, std::max(v1 - v0 - 7, DividerGap)});
    WindowDividerHorizontal0->setSizes({h - PanelTop, std::max(bottom - h - 7, ItemPanelMinimum)});
    const int groups = WindowDividerGroups->height();
    WindowDividerGroups->setSizes({DividerGroups, std::max(groups - DividerGroups - 8, 100)});
    // A second pass once the window has its final (possibly maximized) size.
    if (!m_dividersSettled) {
        m_dividersSettled = true;
        QTimer::singleShot(0, this, [this] {
            if (WindowReady)
                ApplyDividers();
        });
    }
}

void frmDatabaseManager::SaveManagerSettings()
{
    // The splitters' current positions go into the divider fields first, so the values written
    // below match what is on screen.
    ReadDividers();
    auto write = [](const QString &name, const QString &value) {
        WriteRegistryValue(Section, name, value);
    };
    RegistryBatch batch;
    write(QStringLiteral("Form Maximized"),
          isMaximized() ? QStringLiteral("1") : QStringLiteral("0"));
    QTreeWidgetItem *node = Treedb->currentItem();
    // Empty when no category is current or it is disabled; otherwise the node's path joined with
    // underscores.
    write(QStringLiteral("Last Category Selected"),
          node && !NodeDisabled(node) ? GetCategoryNodePath(node, 0).join(u'_') : QString());
    write(QStringLiteral("Search Visible"), QString::number(SearchVisible));
    write(QStringLiteral("Search Text"), SearchText.trimmed());
    // Size and position come from RestoredPlacement rather than geometry(), so a maximized window
    // saves its normal size, and Form Maximized brings the state back.
    write(QStringLiteral("Form Width"), QString::number(RestoredPlacement[2]));
    write(QStringLiteral("Form Height"), QString::number(RestoredPlacement[3]));
    write(QStringLiteral("Form Left"), QString::number(RestoredPlacement[0]));
    write(QStringLiteral("Form Top"), QString::number(RestoredPlacement[1]));
    write(QStringLiteral("Vertical Divider"), QString::number(DividerVertical0));
    if (SetupType == 0)
        write(QStringLiteral("Vertical Divider 2"), QString::number(DividerVertical1));
    write(QStringLiteral("Horizontal Divider"), QString::number(DividerHorizontal));
    write(QStringLiteral("Horizontal Divider Groups"), QString::number(DividerGroups));
    batch.Commit();
}

void frmDatabaseManager::RememberPlacement()
{
    // Only a shown window in its normal state after setup is recorded, so maximizing or minimizing
    // keeps the last normal placement.
    if (!WindowReady || isMaximized() || isMinimized() || !isVisible())
        return;
    const int32_t tpp = std::max(1, Globals().TwipsPerPixelX);
    const QRect g = geometry();
    // Pixels back to twips, the inverse of setGeometry in LoadManagerSettings: x 100 at 15 twips
    // per pixel is stored as 1500.
    RestoredPlacement = {g.x() * tpp, g.y() * tpp, g.width() * tpp, g.height() * tpp};
}

void frmDatabaseManager::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    RememberPlacement();
}

void frmDatabaseManager::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    RememberPlacement();
}

void frmDatabaseManager::SetControlColors()
{
    QPalette tree = Treedb->palette();
    tree.setColor(QPalette::Base, ColorTableColor(21));
    tree.setColor(QPalette::Text, ColorTableColor(22));
    tree.setColor(QPalette::Highlight, ColorTableColor(23));
    tree.setColor(QPalette::HighlightedText, ColorTableColor(24));
    Treedb->setPalette(tree);
    const QColor divider = ColorTableColor(4);
    // A QSplitter never shows handle 0, so colouring starts at handle 1.
    for (QSplitter *s : {WindowDividerVertical0, WindowDividerVertical1, WindowDividerHorizontal0,
                         WindowDividerGroups})
        for (int i = 1; i < s->count(); ++i)
            SetColors(s->handle(i), QPalette::Window, divider);
    for (QWidget *w : picframe)
        SetColors(w, QPalette::Window, ColorTableColor(0));
    for (QWidget *w : picButtons)
        SetColors(w, QPalette::Window, ColorTableColor(0));
    SetColors(picProgressBar, QPalette::Window, ColorTableColor(0));
    SetColors(picCalculateRetailLegend, QPalette::Window, ColorTableColor(0));
    SetColors(picMainInventory, QPalette::Window, QColor(255, 255, 230));
    SetColors(picTitleBar2, QPalette::Window, ColorTableColor(2));
    SetListColors(ctList1, ColorTableColor(32), ColorTableColor(33));
    SetListColors(ctListQuickLinks, ColorTableColor(32), ColorTableColor(33));
    SetListColors(ctListSearch, ColorTableColor(32), ColorTableColor(33));
    SetListColors(ctlistGroups[0], ColorTableColor(32), ColorTableColor(33));
    SetListColors(ctlistGroups[1], QColor(240, 255, 240), QColor(230, 255, 230));
    QFont listFont(QStringLiteral("Microsoft Sans Serif"), 10);
    ctList1->setFont(listFont);

    // The price legend: a swatch of each price state with its meaning.
    QLayout *legend = picCalculateRetailLegend->layout();
    // The old entries and their widgets are deleted first, so calling SetControlColors again
    // rebuilds the legend instead of adding a second set.
    while (QLayoutItem *item = legend->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Each pair is an index into PriceStateColors and its caption; the legend shows them in the
    // order 2, 3, 1.
    const std::pair<int, const char *> entries[] = {
        {2, " =The Retail Value Is Calculated"},
        {3, " = A Manually Entered Retail Value"},
        {1, " = The 'My Cost' Value Has Not Been  Entered"}};
    for (const auto &[state, text] : entries) {
        legend->addWidget(Swatch(PriceStateColors[std::size_t(state)], picCalculateRetailLegend));
        auto *label = new QLabel(QString::fromLatin1(text), picCalculateRetailLegend);
        label->setMinimumWidth(40); // room permitting, the whole text

        legend->addWidget(label);
    }
}
