// The properties panel's inventory section: row layout, the row controls and the commands.
#include "properties/inventorysection.h"

#include "canvas/figurerecords.h"
#include "core/hooks.h"
#include "core/mainwindowinterface.h"
#include "core/messagebox.h"
#include "core/numbertext.h"
#include "core/settings.h"
#include "document/projectdocument.h"
#include "document/versioninfo.h"
#include "inventory/fieldvalues.h"
#include "inventory/figureitems.h"
#include "inventory/inventorygroups.h"
#include "inventory/inventorywindowstate.h"
#include "inventory/itemtypes.h"
#include "inventory/labelfields.h"
#include "inventory/projectinventory.h"
#include "inventory/symboldefaults.h"
#include "plan/symbolplacement.h"
#include "platform/engine/figure.h"
#include "platform/engine/selection.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"
#include "properties/selectionproperties.h"
#include "properties/selectionstate.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <algorithm>

namespace {

constexpr int32_t LineHeight = 18;
const QString MaxTitle = QStringLiteral("Maximum Inventory Items");
const QString GroupTitle = QStringLiteral("Inventory Group");
const QString DeleteItemTitle = QStringLiteral("Delete Inventory Item");
const QString AddItemTitle = QStringLiteral("Add Inventory Item");
const QString DeleteAllTitle = QStringLiteral("Delete All Inventory Items");
const QString MainItemTitle = QStringLiteral("Main Inventory Item");
const QString QuantityTitle = QStringLiteral("Inventory Item Quantity");

QStringList SplitList(const QString &list)
{
    return list.isEmpty() ? QStringList() : list.split(u';');
}

int32_t ListNumber(const QString &text)
{
    return int32_t(FieldNumber(text));
}

// The mode the rows were last built in; the commands act in it.
bool &DefaultMode()
{
    static bool on = false;
    return on;
}

// The kind of the symbol chosen for placement.
struct SymbolKind
{
    int32_t SubCategory = 0, ItemType = 0, SubItemType = 0;
};
// This reads the placement state on each call, so a command uses the kind chosen at the moment of
// the click, not the kind chosen when the rows were built.
SymbolKind PlacedKind()
{
    const SymbolPlacementState &p = CurrentSymbolPlacement();
    return {p.SubCategory, p.ItemType, p.SubItemType};
}

// Empty when there is no symbol cursor. ChooseItem and ApplyGroup then pass the empty category on
// as it stands.
QString CursorCategory()
{
    engine::InsertFigure *cursor = SymbolCursor();
    return cursor ? GetLabelField(*cursor, LabelField::InventoryCategory).trimmed() : QString();
}

// Only the first figure of the working selection is read; the other figures of a larger selection
// are not consulted. The result is empty when the selection is missing, is empty, or its first
// slot is null.
QString FirstSelectedCategory()
{
    engine::Selection *s = ProjectDocument().Selections().FindName(WorkingSelectionName);
    if (!s || s->count() == 0 || !s->item(0))
        return {};
    return GetLabelField(*s->item(0), LabelField::InventoryCategory).trimmed();
}

// A positive index from FindProjectItem counts as a match and is reused. Any other result appends
// the item and returns the index AppendProjectItem gives.
int32_t FindOrAppend(const ProjectItem &item)
{
    const int32_t x = FindProjectItem(item, ProjectInventory());
    return x > 0 ? x : AppendProjectItem(item);
}

// The main item's class: the base name of its item file.
QString ItemClass(const ProjectItem &item)
{
    return QFileInfo(FixedText(item.DataFileName).trimmed()).completeBaseName();
}

// ApplyGroup uses this in both modes. Both class names pass through FormatClassName with true
// before they are quoted.
QString MismatchMessage(const QString &itemClass, const QString &symbolClass)
{
    return QStringLiteral("The inventory group that you are trying to load uses a main inventory "
                          "of '") +
           FormatClassName(itemClass, true) +
           QStringLiteral("' and cannot be used on a symbol class of '") +
           FormatClassName(symbolClass, true) + QStringLiteral("'. ");
}

// Rebuilds the whole properties panel, which lays this section out again from the current state.
void Refresh()
{
    RefreshPropertiesPanel();
}

// Re-reads the working selection's properties. The selection-mode commands call this before
// Refresh, so the rebuild sees the values they have just changed.
void Regather()
{
    GatherSelectionProperties(WorkingSelectionName);
}

QString MaxReachedText(const QString &lead, const QString &tail)
{
    // The limit is placed between the two parts; with a limit of 20 the text reads lead + "20" +
    // tail.
    return lead + QString::number(MaxAdditionalItems) + tail;
}

// ---- the row controls ---------------------------------------------------------------------

class InventoryRowControls : public QObject
{
public:
    // The holder is parented to the section, so it is deleted with it. It is named, so Controls
    // can find this one instance again. Every widget it makes is a child of the section, not of
    // the holder.
    explicit InventoryRowControls(QWidget *section) : QObject(section), m_section(section)
    {
        setObjectName(QStringLiteral("InventoryRowControls"));
    }

    QWidget *section() const { return m_section; }

    // Each widget is made on its first request and then kept for reuse. The index d is the row's
    // element (1 for the main row), and the object name carries it.
    QLabel *caption(int32_t d)
    {
        return grow(m_captions, d, [&] { return label(u"cttextPropertiesdbInfoCaption", d); });
    }
    QLabel *fieldLabel(int32_t i)
    {
        // Field labels and texts are numbered across all rows in one run, not per row, because
        // rows can have different field counts.
        return grow(m_fieldLabels, i, [&] { return label(u"cttextPropertiesdbInfoLabel", i); });
    }
    QLabel *fieldText(int32_t i)
    {
        return grow(m_fieldTexts, i, [&] { return label(u"cttextPropertiesdbInfoText", i); });
    }
    QLabel *quantityLabel(int32_t d)
    {
        return grow(m_quantityLabels, d, [&] {
            QLabel *l = label(u"cttextPropertiesdbInfoQuantityLabel", d);
            l->setText(QStringLiteral("Quantity:"));
            return l;
        });
    }
    // The validator lets -999999 to 999999 through. InventoryQuantityCommitted then raises any
    // value below 1 to 1.
    QLineEdit *quantity(int32_t d)
    {
        return grow(m_quantities, d, [&] {
            auto *e = new QLineEdit(m_section);
            e->setObjectName(QStringLiteral("ctneditPropertiesdbInfoQuantity%1").arg(d));
            e->setValidator(new QIntValidator(-999999, 999999, e));
            e->setFixedSize(60, 20);
            e->setStyleSheet(QStringLiteral("background: white"));
            // The holder filters its own edits' events: Esc restores the text, Enter leaves the
            // edit, and losing focus commits the value.
            e->installEventFilter(this);
            // Esc puts the number back here instead of clearing the selection.
            e->setProperty("keepsEscape", true);
            e->hide();
            return e;
        });
    }
    QPushButton *deleteButton(int32_t d)
    {
        return grow(m_deletes, d, [&] {
            // The tag is set by the build each time the button is placed and read when it is
            // clicked, so a reused button acts on the item its row shows now.
            QPushButton *b = button(u"ctcmdPropertiesdbAdditionalDelete", d, u"(Delete...)");
            connect(b, &QPushButton::clicked, this,
                    [b] { InventoryAdditionalDeleteClick(b->property("tagNumber").toInt()); });
            return b;
        });
    }
    QPushButton *editButton(int32_t d)
    {
        return grow(m_edits, d, [&] {
            QPushButton *b = button(u"ctcmdPropertiesdbAdditionalEdit", d, u"(Edit...)");
            connect(b, &QPushButton::clicked, this,
                    [b] { InventoryEditButtonClick(b->property("tagNumber").toInt()); });
            return b;
        });
    }
    // The coloured strip behind a row. The build lowers it below the row's labels and raises the
    // buttons and edits above it.
    QFrame *band(int32_t d)
    {
        return grow(m_bands, d, [&] {
            auto *f = new QFrame(m_section);
            f->setObjectName(QStringLiteral("shapeRectangle%1").arg(d));
            f->setAutoFillBackground(true);
            f->hide();
            return f;
        });
    }
    // A single light grey band behind the mixed-item note, made on first use and reused
    // afterwards.
    QFrame *noteBand()
    {
        if (!m_noteBand) {
            m_noteBand = new QFrame(m_section);
            m_noteBand->setObjectName(QStringLiteral("shapeNoteBand"));
            m_noteBand->setAutoFillBackground(true);
            QPalette p = m_noteBand->palette();
            p.setColor(QPalette::Window, QColor(235, 235, 235));
            m_noteBand->setPalette(p);
            m_noteBand->hide();
        }
        return m_noteBand;
    }

    // Each build starts here, so widgets of rows left over from a longer earlier list do not stay
    // on screen. The widgets are hidden, not deleted, and the next build reuses them.
    void hideAll()
    {
        for (auto *list : {&m_captions, &m_fieldLabels, &m_fieldTexts, &m_quantityLabels})
            HideEach(*list);
        HideEach(m_quantities);
        HideEach(m_deletes);
        HideEach(m_edits);
        HideEach(m_bands);
        if (m_noteBand)
            m_noteBand->hide();
    }

    // Makes widgets ahead of time, using the numbering field*(row-1)+j. With 3 fields per row, row
    // 2 takes fields 4 to 6. Edit buttons and bands are not made here.
    void preload(int32_t rows, int32_t fields)
    {
        for (int32_t i = 1; i <= rows; ++i) {
            caption(i);
            deleteButton(i);
            quantityLabel(i);
            quantity(i);
            for (int32_t j = 1; j <= fields; ++j) {
                fieldLabel(fields * (i - 1) + j);
                fieldText(fields * (i - 1) + j);
            }
        }
    }

protected:
    // Only line edits are handled; events of any other watched object pass through. Returning true
    // for Esc and Enter swallows the key after sending focus back to the canvas.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *e = qobject_cast<QLineEdit *>(watched);
        if (!e)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            // The text the edit held when it gained focus is what Esc puts back.
            e->setProperty("focusText", e->text());
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape) {
                // The text is restored before focus leaves, so the FocusOut that follows commits
                // the restored number, not the typed one. For a blank edit that text is empty, and
                // the commit changes nothing.
                e->setText(e->property("focusText").toString());
                ReturnFocusToCanvas();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ReturnFocusToCanvas();
                return true;
            }
            break;
        }
        case QEvent::FocusOut:
            // An edit hidden by a rebuild that then loses focus writes nothing. The element
            // property is the row's tag, set by the build.
            if (e->isVisible())
                InventoryQuantityCommitted(e->property("element").toInt(), e->text());
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Slots may be null, because grow pads the vector with nulls up to the index it was asked for.
    template <class T> static void HideEach(const std::vector<T *> &list)
    {
        for (T *w : list)
            if (w)
                w->hide();
    }
    // Only the requested slot is filled. Asking for row 5 first leaves slots 0 to 4 null until
    // they are asked for. A negative index maps to slot 0.
    template <class T, class Make> T *grow(std::vector<T *> &list, int32_t i, Make make)
    {
        if (i < 0)
            i = 0;
        while (int32_t(list.size()) <= i) {
            list.push_back(nullptr);
        }
        if (!list[std::size_t(i)])
            list[std::size_t(i)] = make();
        return list[std::size_t(i)];
    }
    // Made hidden at the fixed row height; the build sets its text, moves it and shows it.
    QLabel *label(QStringView name, int32_t i)
    {
        auto *l = new QLabel(m_section);
        l->setObjectName(name.toString() + QString::number(i));
        l->setFixedHeight(LineHeight);
        l->hide();
        return l;
    }
    // Flat and filling its background, so the palette's Button colour, which the build sets to the
    // row's band colour, is what shows. It takes focus only by Tab.
    QPushButton *button(QStringView name, int32_t i, QStringView text)
    {
        auto *b = new QPushButton(text.toString(), m_section);
        b->setObjectName(name.toString() + QString::number(i));
        b->setFlat(true);
        b->setAutoFillBackground(true);
        b->setFocusPolicy(Qt::TabFocus);
        b->hide();
        return b;
    }

    // Not owned here: the section is this object's Qt parent.
    QWidget *m_section;
    std::vector<QLabel *> m_captions, m_fieldLabels, m_fieldTexts, m_quantityLabels;
    std::vector<QLineEdit *> m_quantities;
    std::vector<QPushButton *> m_deletes, m_edits;
    std::vector<QFrame *> m_bands;
    QFrame *m_noteBand = nullptr;
};

// Null when no panel exists. The public entry points then return without building anything.
QWidget *InventorySectionWidget()
{
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    return w ? w->section(PanelSection::DbInfo) : nullptr;
}

// The tool bar's buttons as the section numbers them, made once.
void SetUpToolBar(PropertiesPanelWidgets *w)
{
    QToolBar *bar = w->cttbPropertiesAdditionalInventory;
    if (!bar || bar->property("inventoryButtons").toBool())
        return;
    bar->setProperty("inventoryButtons", true);
    bar->clear();
    // Entries with an empty tip become separators. The other numbers are stored as each action's
    // data and passed to InventoryToolbarClick, so 2, 4 and 7 never arrive there from a click.
    const QList<std::pair<int, QString>> buttons{
        {1, QStringLiteral("Add A New Additional Inventory Item")},
        {2, QString()},
        {3, QStringLiteral("Delete All Additional Inventory Items")},
        {4, QString()},
        {5, QStringLiteral("Set The Entire Inventory To A Specific Inventory Group")},
        {6, QStringLiteral("Add An Inventory Group To The Existing Inventory Items ")},
        {7, QString()},
        {8, QStringLiteral("Hide Detailed Information")},
        {9, QStringLiteral("Show Detailed Information")}};
    // Indexed by the button number, so slot 0 and the slots of the separator numbers are empty.
    const QStringList glyphs{QString(),
                             QStringLiteral("+"),
                             QString(),
                             QStringLiteral("\u2715"),
                             QString(),
                             QStringLiteral("G"),
                             QStringLiteral("G+"),
                             QString(),
                             QStringLiteral("\u25B4"),
                             QStringLiteral("\u25BE")};
    for (const auto &[n, tip] : buttons) {
        if (tip.isEmpty()) {
            bar->addSeparator();
            continue;
        }
        QAction *a = bar->addAction(glyphs[n]);
        a->setObjectName(QStringLiteral("InventoryButton%1").arg(n));
        a->setToolTip(tip);
        a->setData(n);
        // Only the two view buttons are checkable; ShowViewButtons keeps exactly one of them
        // checked.
        if (n >= 8)
            a->setCheckable(true);
        // A copy: clang 14 cannot capture a structured binding.
        const int button = n;
        QObject::connect(a, &QAction::triggered, bar, [button] { InventoryToolbarClick(button); });
    }
    bar->adjustSize();
    // Rows hang under the tool bar, which sits under the heading at the section's left.
    bar->move(w->lblPropertiesdbInfoMainLabel->x(),
              w->lblPropertiesdbInfoMainLabel->geometry().bottom() + 3);
    // These connections sit inside the same once-only guard as the bar, so each clicked signal
    // reaches its handler once.
    QObject::connect(w->ctcmdPropertiesdbInfo, &QPushButton::clicked, bar,
                     [] { InventoryMainButtonClick(); });
    // The edit button's tag is read when it is clicked; placeButton sets it to the main item's tag
    // on every build.
    QObject::connect(w->ctcmdPropertiesdbInfoEdit, &QPushButton::clicked, bar, [w] {
        InventoryEditButtonClick(w->ctcmdPropertiesdbInfoEdit->property("tagNumber").toInt());
    });
}

// View 0 checks button 8 (Hide Detailed Information); any other value checks button 9 (Show
// Detailed Information).
void ShowViewButtons(PropertiesPanelWidgets *w, int32_t view)
{
    for (QAction *a : w->cttbPropertiesAdditionalInventory->actions()) {
        const int n = a->data().toInt();
        if (n == 8)
            a->setChecked(view == 0);
        else if (n == 9)
            a->setChecked(view != 0);
    }
}

// Only direct children are searched, with the name the constructor sets. When none is found, this
// creates the single holder for the section.
InventoryRowControls *Controls(QWidget *section)
{
    auto *c = section->findChild<InventoryRowControls *>(QStringLiteral("InventoryRowControls"),
                                                         Qt::FindDirectChildrenOnly);
    return c ? c : new InventoryRowControls(section);
}

// Half the primary screen width, capped at 600. A 1366-pixel screen gives 683, which is capped to
// 600; a 1024-pixel screen gives 512. Without a screen the result is 600.
int32_t ContentWidth()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int32_t half = screen ? screen->geometry().width() / 2 : 600;
    return std::min<int32_t>(half, 600);
}

// The item a row shows.
ProjectItem RowItem(bool defaultMode, int32_t element, bool)
{
    if (!defaultMode) {
        const std::vector<ProjectItem> &items = ProjectInventory();
        if (element >= 1 && element < int32_t(items.size()))
            return items[std::size_t(element)];
        return items.empty() ? ProjectItem() : items[0];
    }
    ProjectItem item;
    SymbolDefaultHead head;
    if (element > 0)
        ReadSymbolDefaultRecord(nullptr, element, head, item);
    return item;
}

} // namespace

// ---- layout ---------------------------------------------------------------------------------

QString InventoryMixedItemNote(int32_t n, bool rowsShown)
{
    const QString one = QStringLiteral("(1) additional inventory item that is not shown because "
                                       "it is not being used by all of the hightlighted objects.");
    const QString many = QStringLiteral("(%1) additional inventory items that are not shown "
                                        "because they are not being used by all of the "
                                        "hightlighted objects.")
                             .arg(n);
    if (!rowsShown)
        return n == 1 ? QStringLiteral("There is ") + one : QStringLiteral("There are ") + many;
    return QStringLiteral("The additional inventory items show above in green are being used by "
                          "all of the objects that are currently highlighted.\n\nIn addition to "
                          "those items there ") +
           (n == 1 ? QStringLiteral("is ") + one : QStringLiteral("are ") + many);
}

// Works out every row's text and position without touching any widget. The item lookup and the
// text measures are passed in, so the layout depends only on its arguments. The result is one main
// row, then one row per entry of the additional list.
InventoryRowsPlan PlanInventoryRows(const InventoryRowsInput &in, const InventoryRowsFrame &frame,
                                    const InventoryRowItem &item,
                                    const InventoryRowsMeasure &measure)
{
    InventoryRowsPlan plan;
    // A negative main item is treated as no main item.
    const int32_t m = std::max(in.MainItem, 0);
    // InventoryMainButtonClick chooses between delete and select by whether this caption contains
    // "Delete".
    plan.MainButtonCaption = m < 1 ? QStringLiteral("(Select...)") : QStringLiteral("(Delete...)");

    const int32_t x0 = frame.ToolBarLeft + 2;
    // Compact view moves both columns 80 pixels left. With the tool bar at x 10 and labels 110
    // wide, the labels start at 12 and the values at 128 in detailed view; in compact view the
    // values start at 48.
    const int32_t shift = in.DetailedView ? 0 : 80;
    const int32_t labelColumn = x0 - shift;
    const int32_t valueColumn = x0 + frame.FieldLabelWidth + 6 - shift;

    const QStringList additional = SplitList(in.AdditionalItems);
    const QStringList quantities = SplitList(in.Quantities);
    // The first caption sits 12 pixels below the tool bar.
    int32_t y = frame.ToolBarBottom + 12;
    int32_t lastBottom = y;

    // The loop runs one past the list size: j 0 is the main row, and j k shows entry k-1. A list
    // "4;9" gives three rows with elements 1, 2 and 3.
    for (qsizetype j = 0; j <= additional.size(); ++j) {
        InventoryRowPlan row;
        row.Main = j == 0;
        row.Element = int32_t(j) + 1;
        // The main row's tag is the main item. Each additional row's tag is the number from its
        // list entry, which the delete, edit and quantity controls pass back.
        row.Tag = row.Main ? m : ListNumber(additional[j - 1]);
        row.Caption = row.Main ? QStringLiteral("Main Inventory Item:")
                               : QStringLiteral("Additional Inventory Item #%1:").arg(j);
        row.CaptionPos = {x0, y};
        row.ButtonPos = {x0 + measure.TextWidth(row.Caption) + 2, y - 1};
        // Edit never shows in default mode. On the main row it shows only once a main item is set.
        row.EditShown = !in.DefaultItemsMode && (!row.Main || m >= 1);
        // Additional rows alternate between two greens by odd and even j; the main row is pale
        // yellow.
        row.BandColor = row.Main       ? QColor(255, 255, 230)
                        : (j % 2 == 1) ? QColor(240, 255, 240)
                                       : QColor(230, 255, 230);
        // The first line under the caption starts 22 pixels lower: the row height plus 4.
        int32_t line = y + LineHeight + 4;
        // A narrow panel (a small screen) would cut the buttons beside a long caption: they go
        // on a line of their own under it, where they show whole.
        if (frame.ShownRight > 0 && measure.ButtonWidth) {
            // For example, with the button at x 180, (Delete...) 70 pixels wide and (Edit...) 55
            // pixels wide, the right edge is 180+70+2+55 = 307. With a visible right edge of 300,
            // the buttons drop to a line of their own.
            int32_t right =
                row.ButtonPos.x() + measure.ButtonWidth(row.Main ? plan.MainButtonCaption
                                                                 : QStringLiteral("(Delete...)"));
            if (row.EditShown)
                right += 2 + measure.ButtonWidth(QStringLiteral("(Edit...)"));
            if (right > frame.ShownRight) {
                row.ButtonsUnderCaption = true;
                row.ButtonPos = {x0, line - 1};
                // The line advances by the taller of a button and a row, plus 4.
                line += std::max(frame.ButtonHeight, LineHeight) + 4;
            }
        }
        if (!row.Main) {
            // Quantities pair with additional entries by position. A missing entry leaves the edit
            // blank.
            row.QuantityText = j - 1 < quantities.size() ? quantities[j - 1].trimmed() : QString();
            row.QuantityLabelPos = {labelColumn, line};
            row.QuantityEditPos = {valueColumn, line - 2};
            line += LineHeight + 4;
        }
        const ProjectItem shown = item(row.Tag, row.Main);
        QList<int32_t> codes = ItemTypeFieldCodeList(shown.ItemType);
        // Compact view keeps only the first field code of the item type.
        if (!in.DetailedView && codes.size() > 1)
            codes = codes.mid(0, 1);
        for (int32_t code : codes) {
            InventoryFieldLine f;
            f.Label = GetInventoryFieldName(code) + QStringLiteral(":");
            const QVariant value = GetInventoryFieldValue(shown, shown.ItemType, code);
            // Prices and measures are single precision: shown to the digits they hold.
            f.Value = value.typeId() == QMetaType::Float || value.typeId() == QMetaType::Double
                          ? SingleText(value.toFloat())
                          : value.toString();
            f.LabelPos = {labelColumn, line};
            f.ValuePos = {valueColumn, line};
            row.Fields.push_back(f);
            line += LineHeight;
        }
        lastBottom = line;
        // The band spans from x -1 to ContentWidth+23, and from 6 pixels above the caption to 7
        // pixels below the last line.
        row.Band = QRect(QPoint(-1, y - 6), QPoint(frame.ContentWidth + 23, lastBottom + 8 - 1));
        plan.Rows.push_back(row);
        // The next caption starts 13 below the last line, so the next band's top, lastBottom+7,
        // falls on this band's bottom row.
        y = lastBottom + 13;
    }

    const QStringList notShared = SplitList(in.NotShared);
    if (notShared.isEmpty()) {
        // Without a note, the section ends 12 pixels below the last line.
        plan.Bottom = lastBottom + 12;
        return plan;
    }
    // The note takes the "rows shown" wording only when at least one additional row exists.
    plan.Note = InventoryMixedItemNote(int32_t(notShared.size()), !additional.isEmpty());
    // However narrow the window, the note is at least 250 pixels wide.
    const int32_t width = std::max(frame.NoteWidth, 250);
    const int32_t noteTop = y + 14;
    const int32_t height = measure.WrappedHeight(plan.Note, width);
    plan.NoteRect = QRect(x0 + 5, noteTop, width, height);
    plan.NoteBand =
        QRect(QPoint(-1, noteTop - 6), QPoint(frame.ContentWidth + 23, noteTop + height + 28 - 1));
    // The bottom leaves 32 pixels under the note's text. Callers use it as the section's height.
    plan.Bottom = noteTop + height + 32;
    return plan;
}

// Returns the section's height, or 0 when there is no panel or section. It sets up the tool bar,
// records the mode, hides every row widget, plans the rows, and then places and shows the widgets
// the plan names.
int32_t BuildInventoryPropertyRows(int32_t mode, int32_t mainItem, const QString &additionalItems,
                                   const QString &quantities, const QString &notShared,
                                   int32_t detailedView)
{
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    QWidget *section = InventorySectionWidget();
    if (!w || !section)
        return 0;
    SetUpToolBar(w);
    ShowViewButtons(w, detailedView);
    DefaultMode() = mode != 0;
    InventoryRowControls *c = Controls(section);
    c->hideAll();
    w->ctcmdPropertiesdbInfo->hide();
    w->ctcmdPropertiesdbInfoEdit->hide();
    w->lblMixedItemMessage->hide();

    InventoryRowsInput in;
    in.DefaultItemsMode = mode != 0;
    in.MainItem = mainItem;
    in.AdditionalItems = additionalItems;
    in.Quantities = quantities;
    // Default mode never shows the note about items not shared by all figures.
    in.NotShared = in.DefaultItemsMode ? QString() : notShared;
    in.DetailedView = detailedView;

    InventoryRowsFrame frame;
    QToolBar *bar = w->cttbPropertiesAdditionalInventory;
    frame.ToolBarLeft = bar->x();
    frame.ToolBarBottom = bar->y() + bar->height();
    frame.ContentWidth = ContentWidth();
    frame.FieldLabelWidth = 110;
    QWidget *window = w->picProperties->window();
    const int32_t panelLeft = w->picProperties->mapTo(window, QPoint(0, 0)).x();
    // Window width, less the panel's left edge in the window, the note's left inside the section
    // (ToolBarLeft+7), the scroll bar and 20. For a 1000-pixel window, a panel at 700, the tool
    // bar at 10 and a 17-pixel bar: 1000-700-17-17-20 = 246, which the plan raises to 250.
    frame.NoteWidth = window->width() - panelLeft - (frame.ToolBarLeft + 2 + 5) -
                      w->vscrollProperties->width() - 20;

    // The part of the section that shows ends where the panel's scroll bar stands, whether or
    // not the bar shows yet (the panel's height decides that after the rows are laid out).
    frame.ShownRight =
        section->mapFrom(w->picProperties, QPoint(w->picvscrollProperties->x(), 0)).x();
    // A hidden flat button in the section's font gives the sizes the real flat buttons take.
    QPushButton probe;
    probe.setFont(section->font());
    probe.setFlat(true);
    frame.ButtonHeight = probe.sizeHint().height();

    const QFontMetrics fm(section->font());
    InventoryRowsMeasure measure;
    // The measures capture fm and probe by reference. They are only called inside
    // PlanInventoryRows, while both still exist.
    measure.TextWidth = [&](const QString &t) { return int32_t(fm.horizontalAdvance(t)); };
    measure.ButtonWidth = [&](const QString &t) {
        probe.setText(t);
        return int32_t(probe.sizeHint().width());
    };
    measure.WrappedHeight = [&](const QString &t, int32_t width) {
        // The tall rectangle leaves the wrap limited only by the width.
        return int32_t(fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, t).height());
    };
    const bool defaultMode = in.DefaultItemsMode;
    const InventoryRowsPlan plan = PlanInventoryRows(
        in, frame, [defaultMode](int32_t e, bool main) { return RowItem(defaultMode, e, main); },
        measure);

    w->ctcmdPropertiesdbInfo->setText(plan.MainButtonCaption);
    // One counter runs across all rows, matching the numbering of fieldLabel and fieldText.
    int32_t field = 0;
    for (const InventoryRowPlan &row : plan.Rows) {
        QFrame *band = c->band(row.Element);
        QPalette p = band->palette();
        p.setColor(QPalette::Window, row.BandColor);
        band->setPalette(p);
        band->setGeometry(row.Band);
        band->show();
        band->lower();

        QLabel *caption = c->caption(row.Element);
        caption->setText(row.Caption);
        caption->adjustSize();
        caption->move(row.CaptionPos);
        caption->show();

        // Colours the button like its band, tags it with the row's tag, and returns the x for the
        // next button, 2 pixels after this one's right edge.
        auto placeButton = [&](QPushButton *b, QPoint at) {
            QPalette bp = b->palette();
            bp.setColor(QPalette::Button, row.BandColor);
            b->setPalette(bp);
            b->setProperty("tagNumber", row.Tag);
            b->adjustSize();
            b->move(at);
            b->show();
            b->raise();
            return b->geometry().right() + 1 + 2;
        };
        if (row.Main) {
            // The main row uses the panel's own main and edit buttons, not widgets from the row
            // holder.
            const int32_t next = placeButton(w->ctcmdPropertiesdbInfo, row.ButtonPos);
            if (row.EditShown)
                placeButton(w->ctcmdPropertiesdbInfoEdit, {next, row.ButtonPos.y()});
        } else {
            const int32_t next = placeButton(c->deleteButton(row.Element), row.ButtonPos);
            if (row.EditShown)
                placeButton(c->editButton(row.Element), {next, row.ButtonPos.y()});
            QLabel *ql = c->quantityLabel(row.Element);
            ql->adjustSize();
            ql->move(row.QuantityLabelPos);
            ql->show();
            QLineEdit *q = c->quantity(row.Element);
            q->setText(row.QuantityText);
            // The element property is the tag the FocusOut commit passes: an inventory index in
            // selection mode, a record number in default mode.
            q->setProperty("element", row.Tag);
            q->move(row.QuantityEditPos);
            q->show();
            q->raise();
        }
        for (const InventoryFieldLine &f : row.Fields) {
            ++field;
            QLabel *l = c->fieldLabel(field);
            l->setText(f.Label);
            l->setFixedWidth(frame.FieldLabelWidth);
            l->move(f.LabelPos);
            l->show();
            QLabel *v = c->fieldText(field);
            v->setText(f.Value);
            // Values are as wide as the content width, while field labels keep the fixed 110.
            v->setFixedWidth(frame.ContentWidth);
            v->move(f.ValuePos);
            v->show();
        }
    }
    // The note label is reused on every build; its underline is cleared each time before the text
    // is set.
    if (!plan.Note.isEmpty()) {
        QFrame *nb = c->noteBand();
        nb->setGeometry(plan.NoteBand);
        nb->show();
        QLabel *note = w->lblMixedItemMessage;
        QFont f = note->font();
        f.setUnderline(false);
        note->setFont(f);
        note->setWordWrap(true);
        note->setText(plan.Note);
        note->setGeometry(plan.NoteRect);
        note->show();
        note->raise();
    }
    // The bottom is in section coordinates, so it serves directly as the section's height.
    return plan.Bottom;
}

// Code 0 hides the section and -1 shows it, both returning 0. Code 1 builds the selection's rows
// and 2 the symbol default rows, returning the y just below the section. Any other code does
// nothing and returns 0.
int32_t SetInventorySection(int32_t code, const QString &, int32_t mainItem,
                            const QString &additionalItems, const QString &quantities,
                            const QString &uncommonItems, bool visible, int32_t left, int32_t top)
{
    QWidget *s = InventorySectionWidget();
    // With no section, the build codes return top unchanged, so the sections laid out after it
    // stack as if this one had no height.
    if (!s)
        return code == 1 || code == 2 ? top : 0;
    if (code == 0) {
        s->hide();
        return 0;
    }
    if (code == -1) {
        s->show();
        return 0;
    }
    if (code != 1 && code != 2)
        return 0;
    // -2 hides the section and takes no space; the y below it stays at top.
    if (mainItem == -2) {
        s->hide();
        return top;
    }
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    w->cttbPropertiesAdditionalInventory->setEnabled(true);
    w->ctcmdPropertiesdbInfo->setEnabled(true);
    // Only with a main item set do the tool bar and main button go to the end of the tab order.
    if (mainItem > 0)
        w->MoveToEndOfTabOrder({w->cttbPropertiesAdditionalInventory, w->ctcmdPropertiesdbInfo});
    // -999999 leaves the section where it is. A negative left keeps the current x and moves only
    // to top.
    if (left != -999999) {
        const QPoint at(left >= 0 ? left : s->x(), top);
        if (s->pos() != at)
            s->move(at);
    }
    // Code 2 builds in default mode and drops the uncommon items. The view comes from the saved
    // setting.
    const int32_t height = BuildInventoryPropertyRows(
        code == 2 ? 1 : 0, mainItem, additionalItems, quantities,
        code == 2 ? QString() : uncommonItems, Settings().InventoryDetailedView);
    // Only the height changes. The result is the section's y plus that height: with top 400 and
    // height 250 it is 650.
    s->resize(s->width(), height);
    s->setVisible(visible);
    return s->y() + height;
}

int32_t SetInventorySectionForCurrentState(bool defaultItemsMode, bool visible, int32_t left,
                                           int32_t top)
{
    // Selection mode reads the gathered selection state. Default mode reads the symbol default
    // items file by the placed kind.
    if (!defaultItemsMode) {
        const SelectionState &s = CurrentSelection();
        return SetInventorySection(1, s.InventoryCategory, s.MainInventoryIndex, s.AdditionalItems,
                                   s.AdditionalQuantities, s.UncommonAdditionalItems, visible, left,
                                   top);
    }
    const SymbolKind k = PlacedKind();
    std::unique_ptr<QFile> file = OpenSymbolDefaultFile();
    int32_t main = 0;
    QString records, counts;
    if (file) {
        // A record number for the kind's main item. A negative result (not found) is raised to 0,
        // which means no main item.
        main = FindSymbolDefaultRecord(file.get(), k.SubCategory, k.ItemType, k.SubItemType, 0, 1);
        // Records and counts come back as semicolon lists. On a failure both are cleared, so only
        // the main row shows.
        if (FindDefaultInventoryRecords(file.get(), k.SubCategory, k.ItemType, k.SubItemType,
                                        records, counts) < 0) {
            records.clear();
            counts.clear();
        }
    }
    return SetInventorySection(2, QString(), std::max(main, 0), records, counts, QString(), visible,
                               left, top);
}

void PreloadInventoryRows(int32_t rows, int32_t fieldsPerRow)
{
    if (QWidget *section = InventorySectionWidget())
        Controls(section)->preload(rows, fieldsPerRow);
}

bool InventorySectionInDefaultItemsMode()
{
    // Reports the mode of the last build, which is the mode the commands act in.
    return DefaultMode();
}

InventorySectionSlots &InventorySectionSeam()
{
    // A single set of slots shared by the whole program. The commands check each slot before
    // calling it.
    static InventorySectionSlots hooks;
    return hooks;
}

// ---- commands -------------------------------------------------------------------------------

namespace {

bool ChooseItem(const QString &category)
{
    // The edited item is cleared first, so a cancelled dialog leaves it invalid. The choice counts
    // only when the slot exists, returns true and leaves a valid item.
    EditedProjectItem() = ProjectItem();
    auto &open = InventorySectionSeam().SelectInventoryItem;
    return open && open(category) && IsValidProjectItem(EditedProjectItem());
}

// A failed change of the symbol default items file says why, under the name of what the user
// did; the file keeps what it held.
void ShowDefaultsFailure(const QString &operation, const ErrorResult &r)
{
    // A success shows nothing.
    if (r.ok())
        return;
    ShowMessage(QStringLiteral("The following error occurred while trying to save the default "
                               "inventory items of the symbol:") +
                    QStringLiteral("\n\n") + r.ErrorText,
                MsgFlags::Exclamation, operation);
}

// The symbol default items file opened for a change; null, after saying why, when it cannot be.
std::unique_ptr<QFile> OpenDefaultsFor(const QString &operation)
{
    ErrorResult r;
    std::unique_ptr<QFile> file = OpenSymbolDefaultFile(&r);
    if (!file)
        ShowDefaultsFailure(operation, r);
    return file;
}

// Writes the item as the kind's main default over the first main record, or as a new one.
ErrorResult WriteMainDefault(QFile *file, const SymbolKind &k, const ProjectItem &item)
{
    // A negative result (no main record) is raised to 0.
    int32_t n = FindSymbolDefaultRecord(file, k.SubCategory, k.ItemType, k.SubItemType, 0, 1);
    if (n < 0)
        n = 0;
    ErrorResult r;
    WriteSymbolDefaultRecord(file, n, k.SubCategory, k.ItemType, k.SubItemType, 0, 1, item, &r);
    return r;
}

// The chosen item goes in slot 2 of the adding list, the slot where ApplyGroup's groups start
// their additional items; slot 1, the main, is left empty.
void AddOneItem()
{
    if (!ChooseItem(QString()))
        return;
    const ProjectItem chosen = EditedProjectItem();
    const std::vector<ProjectItem> adding{ProjectItem(), ProjectItem(), chosen};
    if (DefaultMode()) {
        const SymbolKind k = PlacedKind();
        if (std::unique_ptr<QFile> file = OpenDefaultsFor(AddItemTitle)) {
            // An existing record of the same item gets its quantity raised by one instead of a new
            // record: a stored 3 becomes 4. A new record starts at 1.
            int32_t c = FindSymbolDefaultItem(file.get(), k.SubCategory, k.ItemType, k.SubItemType,
                                              1, 1, chosen);
            int32_t q = 1;
            if (c > 0) {
                SymbolDefaultHead head;
                ProjectItem stored;
                if (ReadSymbolDefaultRecord(file.get(), c, head, stored) >= 0)
                    q = head.DefaultQuantity + 1;
            }
            // The counts are those after the add: reaching the limit is allowed, passing it not.
            if (CountSymbolDefaultItemsAfterAdd(file.get(), k.SubCategory, k.ItemType,
                                                k.SubItemType, adding) <= MaxAdditionalItems) {
                // No existing record (c of 0 or below) writes at 0.
                int32_t n = std::max(c, 0);
                ErrorResult r;
                WriteSymbolDefaultRecord(file.get(), n, k.SubCategory, k.ItemType, k.SubItemType, 1,
                                         q, chosen, &r);
                ShowDefaultsFailure(AddItemTitle, r);
            } else {
                ShowMessage(MaxReachedText(QStringLiteral("The symbol has already reached the "
                                                          "maximum number of individual "
                                                          "additional inventory items that it "
                                                          "can have, which is "),
                                           QStringLiteral(". You cannot add any more additional "
                                                          "inventory items to it.")),
                            MsgFlags::Information, MaxTitle);
            }
        }
    } else if (CountAdditionalItemsAfterAdd(adding, WorkingSelectionName) <= MaxAdditionalItems) {
        AddAdditionalInventoryItem(FindOrAppend(chosen), 1, WorkingSelectionName);
        Regather();
    } else {
        engine::Selection *s = ProjectDocument().Selections().FindName(WorkingSelectionName);
        // The singular message is used only when exactly one figure is selected.
        const bool one = s && s->count() == 1;
        ShowMessage(one ? MaxReachedText(QStringLiteral("The selected item has already reached "
                                                        "the maximum number of individual "
                                                        "additional inventory items that it can "
                                                        "have, which is "),
                                         QStringLiteral(". You cannot add any more additional "
                                                        "inventory items."))
                        : MaxReachedText(QStringLiteral("One or more of the selected items have "
                                                        "already reached the maximum number of "
                                                        "individual additional inventory items "
                                                        "that they can have, which is "),
                                         QStringLiteral(". You cannot add any more additional "
                                                        "inventory items to these objects.")),
                    MsgFlags::Information, MaxTitle);
    }
    // This runs on every path except a cancelled choice, which returns earlier.
    Refresh();
}

// Asks before anything changes. Default mode removes every additional record of the placed kind.
// Selection mode passes -2, the value this file uses whenever every additional item is removed.
void DeleteAllItems()
{
    if (ShowMessage(QStringLiteral("Do you want to delete all of the additional inventory items "
                                   "from the selected objects?"),
                    MsgFlags::YesNo | MsgFlags::Question,
                    QStringLiteral("Delete All Inventory Items")) != MsgResult::Yes)
        return;
    if (DefaultMode()) {
        const SymbolKind k = PlacedKind();
        ErrorResult r;
        DeleteSymbolDefaultRecords(nullptr, k.SubCategory, k.ItemType, k.SubItemType, 1, false,
                                   ProjectItem(), &r);
        ShowDefaultsFailure(DeleteAllTitle, r);
    } else {
        RemoveAdditionalInventoryItem(-2, WorkingSelectionName);
        Regather();
    }
    Refresh();
}

// The argument is true for button 5 (set the whole inventory) and false for button 6 (add to it).
// The category narrows the group browser to matching groups.
void ApplyGroup(bool replace)
{
    const QString category = DefaultMode() ? CursorCategory() : [] {
        QString c;
        GetSelectionInventoryCategory(WorkingSelectionName, c);
        return c;
    }();
    auto &browse = InventorySectionSeam().BrowseInventoryGroup;
    const QString path = browse ? browse(category, true, MaxAdditionalItems) : QString();
    if (path.isEmpty())
        return;
    QVector<ProjectItem> group;
    // Slot 0 of a group is not read, slot 1 is the main item (possibly invalid), and additional
    // items start at slot 2. A group with fewer than 2 entries counts as unreadable.
    if (!ReadInventoryGroupFile(path, group).ok() || group.size() < 2) {
        ShowMessage(QStringLiteral("An error occurred while trying to open the inventory group."),
                    MsgFlags::Information, GroupTitle);
        return;
    }
    const bool hasMain = IsValidProjectItem(group[1]);
    const std::vector<ProjectItem> items(group.begin(), group.end());
    int32_t count = 0;
    // When replacing, the count is just the group's additional entries: 7 entries give 5. When
    // adding, it is the combined count after the add.
    if (replace) {
        count = int32_t(group.size()) - 2;
    } else if (DefaultMode()) {
        const SymbolKind k = PlacedKind();
        count = CountSymbolDefaultItemsAfterAdd(nullptr, k.SubCategory, k.ItemType, k.SubItemType,
                                                items);
    } else {
        count = CountAdditionalItemsAfterAdd(items, WorkingSelectionName);
    }
    // A negative count is treated as 0.
    if (std::max(count, 0) > MaxAdditionalItems) {
        ShowMessage(MaxReachedText(QStringLiteral("One or more of the selected items have already "
                                                  "reached the maximum number of individual "
                                                  "additional inventory items that they can "
                                                  "have, which is "),
                                   QStringLiteral(". You cannot add any more inventory items to "
                                                  "these objects.")),
                    MsgFlags::Information, MaxTitle);
        return;
    }
    const QString mainClass = hasMain ? ItemClass(group[1]) : QString();

    if (DefaultMode()) {
        const QString figureCategory = CursorCategory();
        // A result of 0 means the main item's class does not fit the cursor's category.
        if (hasMain && IsCategoryPrefix(figureCategory, mainClass) == 0) {
            ShowMessage(MismatchMessage(mainClass, figureCategory), MsgFlags::Information,
                        GroupTitle);
            return;
        }
        const SymbolKind k = PlacedKind();
        std::unique_ptr<QFile> file = OpenDefaultsFor(GroupTitle);
        // The panel is refreshed even when the file cannot be opened.
        if (!file) {
            Refresh();
            return;
        }
        // The first failure stops the change and is shown; what was written before it stays.
        ErrorResult r;
        // A group without a main item leaves the symbol's main record in place, even when
        // replacing.
        if (replace) {
            if (hasMain)
                DeleteSymbolDefaultRecords(file.get(), k.SubCategory, k.ItemType, k.SubItemType, 0,
                                           false, ProjectItem(), &r);
            if (r.ok())
                DeleteSymbolDefaultRecords(file.get(), k.SubCategory, k.ItemType, k.SubItemType, 1,
                                           false, ProjectItem(), &r);
        }
        if (r.ok() && hasMain)
            r = WriteMainDefault(file.get(), k, group[1]);
        // The loop stops at the first failure. An item already stored adds to its quantity: a
        // group quantity of 2 on a stored 3 writes 5.
        for (qsizetype i = 2; r.ok() && i < group.size(); ++i) {
            const ProjectItem &add = group[i];
            int32_t n = FindSymbolDefaultItem(file.get(), k.SubCategory, k.ItemType, k.SubItemType,
                                              1, 1, add);
            int32_t quantity = add.Quantity;
            if (n > 0) {
                SymbolDefaultHead head;
                ProjectItem stored;
                if (ReadSymbolDefaultRecord(file.get(), n, head, stored) >= 0)
                    quantity += head.DefaultQuantity;
            } else {
                n = 0;
            }
            WriteSymbolDefaultRecord(file.get(), n, k.SubCategory, k.ItemType, k.SubItemType, 1,
                                     quantity, add, &r);
        }
        // Closes the file before any message box shows.
        file.reset();
        ShowDefaultsFailure(GroupTitle, r);
        Refresh();
        return;
    }

    // -2 means one or more selected figures cannot take an inventory item.
    if (GetSelectionMainInventoryIndex(WorkingSelectionName) == -2) {
        ShowMessage(QStringLiteral("One or more selected items do not support having an "
                                   "inventory item assigned to it."),
                    MsgFlags::Information, GroupTitle);
        return;
    }
    // Only a result of 1 counts as a match for the selection.
    if (hasMain && MatchSelectionInventoryCategory(mainClass, WorkingSelectionName) != 1) {
        QString symbolClass;
        GetSelectionInventoryCategory(WorkingSelectionName, symbolClass);
        if (!symbolClass.isEmpty())
            ShowMessage(MismatchMessage(mainClass, symbolClass), MsgFlags::Information, GroupTitle);
        else
            ShowMessage(QStringLiteral("One or more of the selected symbols cannot use an "
                                       "inventory group that uses a main inventory item class "
                                       "of '") +
                            FormatClassName(mainClass, true) + QStringLiteral("'."),
                        MsgFlags::Information, GroupTitle);
        return;
    }
    // Replacing clears the main item and all additional items before the group's items are added.
    if (replace) {
        ClearMainInventoryItem(WorkingSelectionName);
        RemoveAdditionalInventoryItem(-2, WorkingSelectionName);
    }
    // With a main item the loop starts at slot 1, which becomes the main item. Additional items
    // keep the quantities the group gives them.
    for (qsizetype i = hasMain ? 1 : 2; i < group.size(); ++i) {
        const int32_t x = FindOrAppend(group[i]);
        if (i == 1)
            SetMainInventoryItem(x, WorkingSelectionName);
        else
            AddAdditionalInventoryItem(x, group[i].Quantity, WorkingSelectionName);
    }
    Regather();
    Refresh();
}

// The setting is stored, so every later build uses this view. processEvents lets the checked
// buttons paint before the rebuild runs under the wait cursor.
void SetView(int32_t view)
{
    Settings().InventoryDetailedView = view;
    if (PropertiesPanelWidgets *w = CurrentPanelWidgets())
        ShowViewButtons(w, view);
    QApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Refresh();
    QApplication::restoreOverrideCursor();
}

} // namespace

// A disabled bar ignores clicks. The tag property records the last button, including 2, 4, 7 and
// unknown numbers, which change nothing else.
void InventoryToolbarClick(int32_t button)
{
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    if (!w || !w->cttbPropertiesAdditionalInventory->isEnabled())
        return;
    w->cttbPropertiesAdditionalInventory->setProperty("tagNumber", button);
    switch (button) {
    case 1:
        AddOneItem();
        break;
    case 3:
        DeleteAllItems();
        break;
    case 5:
    case 6:
        ApplyGroup(button == 5);
        break;
    case 8:
    case 9:
        SetView(button == 9 ? 1 : 0);
        break;
    default:
        break;
    }
}

// The action follows the main button's caption: "(Delete...)" removes the main item after asking,
// and "(Select...)" picks one.
void InventoryMainButtonClick()
{
    PropertiesPanelWidgets *w = CurrentPanelWidgets();
    if (!w)
        return;
    const SymbolKind k = PlacedKind();
    if (w->ctcmdPropertiesdbInfo->text().contains(QStringLiteral("Delete"))) {
        const QString prompt =
            DefaultMode() ? QStringLiteral("Do you want to delete the main inventory item?")
                          : QStringLiteral("Do you want to delete the main inventory item from "
                                           "the selected objects?");
        if (ShowMessage(prompt, MsgFlags::YesNo | MsgFlags::Question, DeleteItemTitle) !=
            MsgResult::Yes)
            return;
        if (DefaultMode()) {
            std::unique_ptr<QFile> file = OpenDefaultsFor(DeleteItemTitle);
            // -1 when the file could not be opened, which skips the read and the delete.
            const int32_t n = file ? FindSymbolDefaultRecord(file.get(), k.SubCategory, k.ItemType,
                                                             k.SubItemType, 0, 1)
                                   : -1;
            SymbolDefaultHead head;
            ProjectItem item;
            ErrorResult r;
            // The stored item is passed with true, where the delete-all paths pass an empty item
            // with false.
            if (n > 0 && ReadSymbolDefaultRecord(file.get(), n, head, item) >= 0)
                DeleteSymbolDefaultRecords(file.get(), k.SubCategory, k.ItemType, k.SubItemType, 0,
                                           true, item, &r);
            ShowDefaultsFailure(DeleteItemTitle, r);
        } else {
            ClearMainInventoryItem(WorkingSelectionName);
            PruneProjectInventory();
            Regather();
        }
        Refresh();
        return;
    }
    // In selection mode the chooser is narrowed to the category of the first selected figure only.
    const QString category = DefaultMode() ? CursorCategory() : FirstSelectedCategory();
    if (ChooseItem(category)) {
        const ProjectItem chosen = EditedProjectItem();
        if (DefaultMode()) {
            if (std::unique_ptr<QFile> file = OpenDefaultsFor(MainItemTitle))
                ShowDefaultsFailure(MainItemTitle, WriteMainDefault(file.get(), k, chosen));
        } else {
            SetMainInventoryItem(FindOrAppend(chosen), WorkingSelectionName);
            Regather();
        }
        Refresh();
    }
    // Focus returns to the canvas on every path that gets here, including a cancelled choice.
    ReturnFocusToCanvas();
}

// Works only in selection mode, and only for an index from 1 to the inventory count. The project
// is marked modified only when the hook reports a change.
void InventoryEditButtonClick(int32_t x)
{
    if (DefaultMode() || x < 1 || x > ProjectInventoryCount())
        return;
    if (CallHook(InventorySectionSeam().EditProjectItem, x)) {
        MarkProjectModified();
        Refresh();
    }
    ReturnFocusToCanvas();
}

// The tag is a record number in default mode and an inventory index in selection mode. Default
// mode deletes only after that record reads back.
void InventoryAdditionalDeleteClick(int32_t x)
{
    const QString prompt =
        DefaultMode() ? QStringLiteral("Do you want to delete the additional inventory item?")
                      : QStringLiteral("Do you want to delete the additional inventory item from "
                                       "the selected objects?");
    if (ShowMessage(prompt, MsgFlags::YesNo | MsgFlags::Question, DeleteItemTitle) !=
        MsgResult::Yes)
        return;
    if (DefaultMode()) {
        const SymbolKind k = PlacedKind();
        std::unique_ptr<QFile> file = OpenDefaultsFor(DeleteItemTitle);
        SymbolDefaultHead head;
        ProjectItem item;
        ErrorResult r;
        if (file && x > 0 && ReadSymbolDefaultRecord(file.get(), x, head, item) >= 0)
            DeleteSymbolDefaultRecords(file.get(), k.SubCategory, k.ItemType, k.SubItemType, 1,
                                       true, item, &r);
        ShowDefaultsFailure(DeleteItemTitle, r);
    } else {
        RemoveAdditionalInventoryItem(x, WorkingSelectionName);
        // Pruning after the removal drops inventory items that no figure uses any longer.
        PruneProjectInventory();
        Regather();
    }
    Refresh();
}

// Traced through: "abc" gives 1, "-4" gives 1, " 7 " gives 7, and blank text returns without
// writing.
void InventoryQuantityCommitted(int32_t x, const QString &text)
{
    bool ok = false;
    int32_t q = text.trimmed().toInt(&ok);
    if (!ok) {
        // A blank edit (figures with different quantities) that was left alone changes nothing.
        if (text.trimmed().isEmpty())
            return;
        q = 1;
    }
    q = std::max(q, 1);
    if (DefaultMode()) {
        std::unique_ptr<QFile> file = OpenDefaultsFor(QuantityTitle);
        SymbolDefaultHead head;
        ProjectItem item;
        // Written back only when the record was read whole: a failed read never overwrites it.
        if (!file || x < 1 || ReadSymbolDefaultRecord(file.get(), x, head, item) < 0)
            return;
        int32_t n = x;
        ErrorResult r;
        // The record keeps the kind numbers from its own head, not the placed kind, and only its
        // quantity changes.
        WriteSymbolDefaultRecord(file.get(), n, head.SymbolSubCategory, head.SymbolItemType,
                                 head.SymbolSubItemType, 1, q, item, &r);
        ShowDefaultsFailure(QuantityTitle, r);
        return;
    }
    // Selection mode writes the quantity to every selected figure's item with this index, then
    // re-gathers without refreshing the panel.
    SetAdditionalItemQuantity(x, q, WorkingSelectionName);
    Regather();
}
