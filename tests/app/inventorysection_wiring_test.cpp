// The properties panel's inventory section in the running program on the sample project:
// the rows of the selected devices' items, the note on items not all of them carry, choosing,
// adding, deleting and grouping items, the brief and detailed views, the 40-item limit, and the
// default items of a symbol chosen for placement.
#include "canvas/figurerecords.h"
#include "composedprogram.h"
#include "core/textroutines.h"
#include "datagen/inventorydata.h"
#include "editing/selection.h"
#include "inventory/fieldvalues.h"
#include "inventory/figureitems.h"
#include "inventory/inventorygroups.h"
#include "inventory/inventorywindowstate.h"
#include "inventory/projectinventory.h"
#include "inventory/symboldefaults.h"
#include "inventorywindows/frmdatabasemanager.h"
#include "libraries/libraryfiles.h"
#include "libraries/librarypanels.h"
#include "libraries/mainlibrarysymbols.h"
#include "plan/symbolplacement.h"
#include "platform/helper/klvdll.h"
#include "properties/inventorysection.h"
#include "properties/panelwidgets.h"
#include "properties/propertiespanel.h"
#include "properties/selectionstate.h"
#include "support/messageanswerer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <cerrno>
#include <cstring>

namespace {

// This subcategory number is compared with label field 2 of each figure, and it is also passed as
// the library subcategory when the tests choose a node and look up libraries.
constexpr int32_t Power = 4;

// Reads label field n with surrounding blanks trimmed, so a blank field compares equal to an empty
// string. The tests read field 15 as the main item's index into the project inventory, field 19 as
// the ';'-separated additional item indices, and field 20 as their quantities in the same
// positions.
QString Field(const engine::Figure &f, int32_t n)
{
    return GetLabelField(f, n).trimmed();
}

// The fixture generates the shipped inventory into a temporary folder. It then points the symbol
// default file, the database folder and the groups folder at that copy, so every edit a test makes
// lands in files that are removed with the fixture.
class InventorySection : public ComposedProgram
{
protected:
    void SetUp() override
    {
        ComposedProgram::SetUp();
        // A fatal failure in the base setup leaves no program to configure, so the rest of this
        // setup is skipped.
        if (HasFatalFailure())
            return;
        const ErrorResult r = GenerateShippedInventory(
            testsupport::sourcePath(QStringLiteral("data/inventory")), m_generated.path());
        ASSERT_TRUE(r.ok()) << qPrintable(r.ErrorText);
        Globals().SymbolDefaultDbFile = ShippedSymbolDefaultFile(m_generated.path());
        Settings().DatabaseFolder = ShippedInventoryFolder(m_generated.path());
        Settings().InventoryGroupsFolder = ShippedInventoryGroupsFolder(m_generated.path());
        window->activateWindow();
        QApplication::setActiveWindow(window);
        panel = CurrentPanelWidgets();
        ASSERT_NE(panel, nullptr);
    }

    engine::Document &Doc() const { return ProjectDocument(); }

    // Two power devices of the sample carrying the same items, and a third of another kind.
    std::vector<engine::Figure *> Devices() const
    {
        std::vector<engine::Figure *> devices;
        // A figure qualifies when it is an inserted symbol, its field 2 equals the power
        // subcategory, and its main item field is not blank.
        for (const auto &f : Doc().Figures())
            if (f->kind() == engine::ObjectKind::Insert && Field(*f, 2).toInt() == Power &&
                !Field(*f, 15).isEmpty())
                devices.push_back(f.get());
        return devices;
    }
    // Returns the first pair, in figure order, whose main item, additional item list and quantity
    // list all match, where the additional list is not empty. Both pointers are null when the
    // sample has no such pair, and each test asserts on this before using them.
    std::pair<engine::Figure *, engine::Figure *> TwinDevices() const
    {
        const auto devices = Devices();
        for (size_t i = 0; i < devices.size(); ++i)
            for (size_t j = i + 1; j < devices.size(); ++j)
                if (Field(*devices[i], 15) == Field(*devices[j], 15) &&
                    Field(*devices[i], 19) == Field(*devices[j], 19) &&
                    Field(*devices[i], 20) == Field(*devices[j], 20) &&
                    !Field(*devices[i], 19).isEmpty())
                    return {devices[i], devices[j]};
        return {nullptr, nullptr};
    }

    // Selects the figures as a click and Ctrl+clicks do (the sample's wires run over its
    // devices, so the selection routines are called rather than the mouse aimed).
    void SelectFigures(std::initializer_list<engine::Figure *> figures)
    {
        // The current selection is cleared first, so figures from an earlier call do not stay
        // selected alongside the new ones.
        ClearSelection(0);
        for (engine::Figure *f : figures)
            AddObjectToSelectionSet(Doc(), f, QStringLiteral("0"));
        // Properties are gathered once, after every figure has been added, so the panel reflects
        // the whole set rather than only the last figure.
        GatherSelectionProperties(QStringLiteral("0"));
        ShowSection();
    }

    // The section as the panel shows it for the selection.
    void ShowSection(bool defaultItems = false)
    {
        // Events are processed on both sides of the section update. This lets queued panel work
        // finish before the rebuild, and lets the layout settle before the tests read widget
        // positions.
        QApplication::processEvents();
        SetInventorySectionForCurrentState(defaultItems, true, 0, 0);
        QApplication::processEvents();
    }

    QWidget *Section() const { return panel->section(PanelSection::DbInfo); }

    // The visible controls of the section whose names begin with the prefix, top to bottom.
    template <class W> QList<W *> Shown(const QString &prefix) const
    {
        QList<W *> shown;
        // Hidden controls are left out, so only rows the section currently shows are counted.
        for (W *w : Section()->findChildren<W *>())
            if (w->objectName().startsWith(prefix) && w->isVisible())
                shown << w;
        // Sorting by y and then by x gives reading order. A widget at x 120, y 20 comes before one
        // at x 0, y 40, and of two widgets at y 20 the one with the smaller x comes first.
        std::sort(shown.begin(), shown.end(), [](W *a, W *b) {
            return a->y() < b->y() || (a->y() == b->y() && a->x() < b->x());
        });
        return shown;
    }
    QStringList Captions() const
    {
        QStringList texts;
        for (QLabel *l : Shown<QLabel>(QStringLiteral("cttextPropertiesdbInfoCaption")))
            texts << l->text();
        return texts;
    }
    QStringList Quantities() const
    {
        QStringList texts;
        for (QLineEdit *e : Shown<QLineEdit>(QStringLiteral("ctneditPropertiesdbInfoQuantity")))
            texts << e->text();
        return texts;
    }

    // Clicks the toolbar widget whose action data equals n, so the same slot a user's click
    // reaches is run. The section is then redrawn in whichever mode it is in, default items or
    // project items. Reaching the end of the loop means no action carries that number, and the
    // test fails.
    void PressToolButton(int32_t n)
    {
        QToolBar *bar = panel->cttbPropertiesAdditionalInventory;
        for (QAction *a : bar->actions())
            if (a->data().toInt() == n) {
                QWidget *button = bar->widgetForAction(a);
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(button, Qt::LeftButton);
                QApplication::processEvents();
                ShowSection(InventorySectionInDefaultItemsMode());
                return;
            }
        FAIL() << "no tool button " << n;
    }

    // An item of the database as the Inventory Selection hands it back.
    // An item as the Inventory Selection hands it back: a copy of one the project uses, made
    // a different item by its description and item file.
    static ProjectItem DatabaseItem(const QString &file, const QString &description)
    {
        // Entry 1 of the project inventory is the source of the copy, so the inventory must hold
        // at least two entries when this is called.
        ProjectItem item = ProjectInventory()[1];
        SetFixedText(item.Description, description);
        SetFixedText(item.DataFileName, file);
        return item;
    }

    // The sum of a project item's quantities over every figure carrying it.
    int32_t CountedQuantity(int32_t index) const
    {
        int32_t total = 0;
        for (const auto &f : Doc().Figures()) {
            // Field 19 holds the item indices and field 20 the quantities in matching positions.
            // For fields "3;5" and "2;1", asking for index 5 adds 1, and an index with no count in
            // the same position adds nothing.
            const QStringList items = Field(*f, 19).split(u';', Qt::SkipEmptyParts);
            const QStringList counts = Field(*f, 20).split(u';');
            for (qsizetype i = 0; i < items.size(); ++i)
                if (items[i].toInt() == index && i < counts.size())
                    total += counts[i].toInt();
        }
        return total;
    }

    // These are the running program's panel widgets, taken in SetUp.
    PropertiesPanelWidgets *panel = nullptr;
    // The generated inventory lives here and is deleted when the fixture is destroyed after each
    // test.
    QTemporaryDir m_generated;
};

} // namespace

TEST_F(InventorySection, RowsShowTheSharedItemsAndANoteOnTheOthers)
{
    auto [a, b] = TwinDevices();
    ASSERT_NE(a, nullptr) << "the sample has two devices with the same items";
    const QStringList additional = Field(*a, 19).split(u';');
    const QStringList quantities = Field(*a, 20).split(u';');
    // The detailed view is set before selecting, so the first showing of the section already uses
    // it.
    Settings().InventoryDetailedView = 1;
    SelectFigures({a, b});
    ASSERT_EQ(SelectedCount(), 2);
    ASSERT_TRUE(Section()->isVisible());

    // One caption for the main item, then one numbered caption for each additional item; two
    // additional items give three captions, the last ending in "#2:".
    QStringList expected{QStringLiteral("Main Inventory Item:")};
    for (int i = 1; i <= additional.size(); ++i)
        expected << QStringLiteral("Additional Inventory Item #%1:").arg(i);
    EXPECT_EQ(Captions(), expected);
    EXPECT_EQ(Quantities(), quantities);
    // The button reads "(Delete...)" and the edit button is visible because the pair share a main
    // item; after that item is deleted, the next test expects "(Select...)" and a hidden edit
    // button.
    EXPECT_EQ(panel->ctcmdPropertiesdbInfo->text(), QStringLiteral("(Delete...)"));
    EXPECT_TRUE(panel->ctcmdPropertiesdbInfoEdit->isVisible());
    // No note is shown while every selected figure carries exactly the same items.
    EXPECT_FALSE(panel->lblMixedItemMessage->isVisible());
    // The main item's description is among the values shown.
    const QString main =
        FixedText(ProjectInventory()[size_t(Field(*a, 15).toInt())].Description).trimmed();
    QStringList values;
    for (QLabel *l : Shown<QLabel>(QStringLiteral("cttextPropertiesdbInfoText")))
        values << l->text();
    EXPECT_TRUE(values.contains(main)) << qPrintable(values.join(" | "));

    // One of them gets an item of its own: the pair then shows the note.
    ProjectItem extra = ProjectInventory()[1];
    SetFixedText(extra.Description, QStringLiteral("Weatherproof In-Use Cover"));
    // The extra item is a copy of entry 1 with a new description, appended to the inventory. Its
    // index is given to figure a alone through a temporary selection, which is then removed so
    // selection "0" still holds both figures.
    const int32_t x = AppendProjectItem(extra);
    engine::Selection *only = Doc().Selections().Add(QStringLiteral("only a"));
    only->AddItem(a);
    AddAdditionalInventoryItem(x, 1, QStringLiteral("only a"));
    Doc().Selections().Remove(QStringLiteral("only a"));
    // Properties are gathered again so the panel sees a's changed fields. The captions stay the
    // same because an item not carried by every selected figure gets no row and is counted in the
    // note instead.
    GatherSelectionProperties(QStringLiteral("0"));
    SetInventorySectionForCurrentState(false, true, 0, 0);
    QApplication::processEvents();
    EXPECT_EQ(Captions(), expected);
    ASSERT_TRUE(panel->lblMixedItemMessage->isVisible());
    EXPECT_TRUE(panel->lblMixedItemMessage->text().endsWith(
        QStringLiteral("In addition to those items there is (1) additional inventory item that is "
                       "not shown because it is not being used by all of the hightlighted "
                       "objects.")));
}

TEST_F(InventorySection, SelectChoosesTheMainItemInTheInventorySelection)
{
    auto [a, b] = TwinDevices();
    ASSERT_NE(a, nullptr);
    ClearMainInventoryItem(QStringLiteral("0")); // nothing selected yet: changes nothing
    SelectFigures({a, b});
    // Both lose their main item first (Delete... answered Yes), then get one chosen in the
    // Inventory Selection.
    {
        // Dialogs are left open so the answerer can reply by title; it answers "Delete Inventory
        // Item" with 0 and records every title it sees, which must be just that one.
        dismissModals = false;
        MessageAnswerer yes(QMap<QString, int>{{QStringLiteral("Delete Inventory Item"), 0}});
        QTest::mouseClick(panel->ctcmdPropertiesdbInfo, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(yes.Titles, QStringList{QStringLiteral("Delete Inventory Item")});
    }
    ShowSection();
    // With no main item, field 15 is either blank or "0".
    EXPECT_TRUE(Field(*a, 15).isEmpty() || Field(*a, 15) == QStringLiteral("0"));
    ASSERT_EQ(panel->ctcmdPropertiesdbInfo->text(), QStringLiteral("(Select...)"));
    EXPECT_FALSE(panel->ctcmdPropertiesdbInfoEdit->isVisible());

    QString chosenName;
    bool sawManager = false;
    // The Inventory Selection is modal, so the click that opens it blocks until it closes. A
    // repeating timer therefore acts on the dialog from inside its modal loop, and sawManager
    // keeps it acting only once while the timer goes on firing.
    QTimer pick;
    pick.setInterval(20);
    QObject::connect(&pick, &QTimer::timeout, [&] {
        auto *m = qobject_cast<frmDatabaseManager *>(QApplication::activeModalWidget());
        if (!m || sawManager)
            return;
        sawManager = true;
        EXPECT_EQ(m->windowTitle(), QStringLiteral("Inventory Selection"));
        // The first item file under the chosen category.
        QTreeWidgetItem *node = m->Treedb->currentItem();
        while (node && node->childCount() > 0)
            node = node->child(0);
        if (node) {
            m->Treedb->scrollToItem(node);
            QTest::mouseClick(m->Treedb->viewport(), Qt::LeftButton, {},
                              m->Treedb->visualItemRect(node).center());
            QApplication::processEvents();
        }
        // An empty item list leaves nothing to choose. Closing the dialog ends the modal loop, so
        // the test fails on the name check rather than hanging.
        if (m->ctList1->topLevelItemCount() == 0) {
            m->close();
            return;
        }
        QTreeWidgetItem *row = m->ctList1->topLevelItem(0);
        m->ctList1->setCurrentItem(row);
        QTest::mouseClick(m->ctList1->viewport(), Qt::LeftButton, {},
                          m->ctList1->visualItemRect(row).center());
        chosenName = row->text(0);
        // Select closes the dialog, and the chosen item becomes the main item of both selected
        // figures.
        QTest::mouseClick(m->cmdSelect, Qt::LeftButton);
    });
    pick.start();
    QTest::mouseClick(panel->ctcmdPropertiesdbInfo, Qt::LeftButton);
    QApplication::processEvents();
    // The timer is stopped once the blocking click returns, so it cannot act on dialogs opened
    // later.
    pick.stop();
    ASSERT_TRUE(sawManager);
    ASSERT_FALSE(chosenName.isEmpty()) << "the Inventory Selection lists the device's items";
    const int32_t main = Field(*a, 15).toInt();
    // Index 0 would mean no main item, so a chosen item's index is at least 1.
    ASSERT_GE(main, 1);
    EXPECT_EQ(Field(*b, 15).toInt(), main);
    ShowSection();
    EXPECT_EQ(panel->ctcmdPropertiesdbInfo->text(), QStringLiteral("(Delete...)"));
}

TEST_F(InventorySection, AddDeleteGroupsAndTheLimit)
{
    auto [a, b] = TwinDevices();
    ASSERT_NE(a, nullptr);
    SelectFigures({a, b});
    const qsizetype before = Captions().size();

    // The same item added twice: one row, quantity 2, on both figures.
    const ProjectItem box =
        DatabaseItem(QStringLiteral("BOXES_DEVICE.kvi"),
                     QStringLiteral("Two Gang Device Box 35 cu in Nail-On PVC"));
    // The override restores the section's hooks when this scope ends. Until then the item chooser
    // is replaced by one that always hands back box without opening a dialog.
    testsupport::ScopedOverride hooks(InventorySectionSeam());
    InventorySectionSeam().SelectInventoryItem = [&](const QString &) {
        EditedProjectItem() = box;
        return true;
    };
    PressToolButton(1);
    PressToolButton(1);
    // Adding the same item twice merges into one row rather than two. A quantity of 2 on each of
    // the two figures gives a total of 4.
    ASSERT_EQ(Captions().size(), before + 1);
    EXPECT_EQ(Quantities().last(), QStringLiteral("2"));
    const int32_t x = FindProjectItem(box, ProjectInventory());
    ASSERT_GE(x, 1);
    EXPECT_EQ(CountedQuantity(x), 4) << "the count over the figures equals what is shown";

    // A quantity typed: Esc puts the old number back, a value below 1 becomes 1.
    QLineEdit *q = Shown<QLineEdit>(QStringLiteral("ctneditPropertiesdbInfoQuantity")).last();
    QTest::mouseClick(q, Qt::LeftButton);
    QApplication::processEvents();
    q->selectAll();
    QTest::keyClicks(q, QStringLiteral("7"));
    // Escape restores the shown number and writes nothing to the figures, so the total stays at 4.
    QTest::keyClick(q, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(q->text(), QStringLiteral("2"));
    EXPECT_EQ(CountedQuantity(x), 4);
    QTest::mouseClick(q, Qt::LeftButton);
    QApplication::processEvents();
    q->selectAll();
    QTest::keyClicks(q, QStringLiteral("0"));
    // A typed 0 is raised to 1 on Return, so each figure holds 1 and the total falls from 4 to 2.
    QTest::keyClick(q, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(CountedQuantity(x), 2);

    // A group whose main item is of another class: the message, nothing changed.
    const QString group = InventoryGroupPath(QStringLiteral("Section Mismatch Test"));
    // The group has three slots. Slot 1 holds a recessed light as the main item, slot 2 holds
    // three boxes, and slot 0 keeps its default value.
    QVector<ProjectItem> items(3);
    items[1] = DatabaseItem(QStringLiteral("LIGHTS_RECESSED.kvi"),
                            QStringLiteral("Recessed Can 6 In New Construction IC"));
    items[2] = box;
    items[2].Quantity = 3;
    ASSERT_TRUE(WriteInventoryGroupFile(group, items).ok());
    // The browse hook returns the written group path directly, without showing any dialog.
    InventorySectionSeam().BrowseInventoryGroup = [&](const QString &, bool, int32_t) {
        return group;
    };
    {
        dismissModals = false;
        MessageAnswerer answers;
        // Button 5 loads the group. Its main item is of another class than the selected devices,
        // so only a message appears and the quantities stay at 2.
        PressToolButton(5);
        ASSERT_EQ(answers.Titles, QStringList{QStringLiteral("Inventory Group")});
        EXPECT_TRUE(answers.Texts[0].startsWith(
            QStringLiteral("The inventory group that you are trying to load uses a main "
                           "inventory of '")))
            << qPrintable(answers.Texts[0]);
    }
    EXPECT_EQ(CountedQuantity(x), 2);
    // Without a main item it adds its items: quantities rise by the group's.
    items[1] = ProjectItem();
    ASSERT_TRUE(WriteInventoryGroupFile(group, items).ok());
    // With slot 1 cleared the group has no main item, and button 6 adds slot 2's three boxes to
    // each figure: 2 + 2 × 3 = 8.
    PressToolButton(6);
    EXPECT_EQ(CountedQuantity(x), 2 + 2 * 3);

    // Delete all, answered Yes.
    {
        MessageAnswerer yes;
        PressToolButton(3);
        ASSERT_EQ(yes.Titles, QStringList{QStringLiteral("Delete All Inventory Items")});
    }
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("Main Inventory Item:")});
    EXPECT_TRUE(Field(*a, 19).isEmpty());
    EXPECT_TRUE(Field(*b, 19).isEmpty());

    // Thirty-nine different items on one device: the button adds the fortieth, raises the
    // quantity of an item the full device has, and refuses a forty-first with the message.
    SelectFigures({a});
    // Each pass appends a copy of box with its own description, so no two copies merge. This
    // leaves 39 distinct items on a alone, one below MaxAdditionalItems, which the message later
    // states as 40.
    for (int i = 0; i < MaxAdditionalItems - 1; ++i) {
        ProjectItem it = box;
        SetFixedText(it.Description, QStringLiteral("Numbered part %1").arg(i));
        AddAdditionalInventoryItem(AppendProjectItem(it), 1, QStringLiteral("0"));
    }
    ProjectItem chosen = box;
    SetFixedText(chosen.Description, QStringLiteral("The fortieth"));
    InventorySectionSeam().SelectInventoryItem = [&](const QString &) {
        EditedProjectItem() = chosen;
        return true;
    };
    // The first press adds the fortieth item with quantity 1. The second press finds it already on
    // a and raises it to 2 without any message, so the item count stays at the limit.
    for (int press = 1; press <= 2; ++press) {
        MessageAnswerer answers;
        PressToolButton(1);
        EXPECT_TRUE(answers.Titles.isEmpty()) << "press " << press;
        const int32_t fortieth = FindProjectItem(chosen, ProjectInventory());
        ASSERT_GE(fortieth, 1);
        EXPECT_EQ(Field(*a, 19).split(u';').size(), MaxAdditionalItems);
        EXPECT_EQ(CountedQuantity(fortieth), press);
    }
    ProjectItem one = box;
    SetFixedText(one.Description, QStringLiteral("One too many"));
    InventorySectionSeam().SelectInventoryItem = [&](const QString &) {
        EditedProjectItem() = one;
        return true;
    };
    {
        // A new item on a full device is refused with a message, and field 19 keeps its 40
        // entries.
        MessageAnswerer answers;
        PressToolButton(1);
        ASSERT_EQ(answers.Titles, QStringList{QStringLiteral("Maximum Inventory Items")});
        EXPECT_EQ(answers.Texts[0].trimmed(),
                  QStringLiteral("The selected item has already reached the maximum number of "
                                 "individual additional inventory items that it can have, which "
                                 "is 40. You cannot add any more additional inventory items."))
            << qPrintable(answers.Texts[0]);
    }
    EXPECT_EQ(Field(*a, 19).split(u';').size(), MaxAdditionalItems);
}

TEST_F(InventorySection, BriefAndDetailedViews)
{
    auto [a, b] = TwinDevices();
    ASSERT_NE(a, nullptr);
    SelectFigures({a, b});
    const qsizetype rows = Captions().size();
    // Button 8 stores 0 in the settings and shows one value label per row. Button 9 stores 1 and
    // shows more than two labels per row.
    PressToolButton(8);
    EXPECT_EQ(Settings().InventoryDetailedView, 0);
    EXPECT_EQ(Shown<QLabel>(QStringLiteral("cttextPropertiesdbInfoText")).size(), rows);
    PressToolButton(9);
    EXPECT_EQ(Settings().InventoryDetailedView, 1);
    EXPECT_GT(Shown<QLabel>(QStringLiteral("cttextPropertiesdbInfoText")).size(), 2 * rows);
    // The detailed view's action stays checked while that view is current.
    for (QAction *act : panel->cttbPropertiesAdditionalInventory->actions())
        if (act->data().toInt() == 9) {
            EXPECT_TRUE(act->isChecked());
        }
}

TEST_F(InventorySection, DefaultItemsOfTheSymbolBeingPlaced)
{
    // The test stops if no node matches the power subcategory key.
    ASSERT_NE(ChooseNode(ObjectKindKey{1, Power, 0, 0, QStringLiteral("Kitchen")}), nullptr);
    // The duplex receptacle of the power keypad.
    int32_t type = 0;
    QString data;
    SymbolRecord record;
    // Item types 1 to 60 are tried in order until one has an existing library file whose record 1
    // mentions Duplex, ignoring case. The first match's type and path are kept.
    for (int32_t t = 1; t <= 60 && data.isEmpty(); ++t) {
        const QString file = Globals().LibrariesFolder + u'/' +
                             GETLIBRARYNAMEFROMCATEGORIES(1, Power, t) + QStringLiteral(".dat");
        if (QFileInfo::exists(file) && ReadLibrarySymbolRecord(file, 1, record).ok() &&
            record.Description.contains(QStringLiteral("Duplex"), Qt::CaseInsensitive)) {
            type = t;
            data = file;
        }
    }
    ASSERT_FALSE(data.isEmpty());
    // The main library view is set to the same main category, subcategory, type and library name
    // as the file being inserted from.
    LibraryViewState &v = MainLibraryView();
    v.MainCategory = 1;
    v.SubCategory = Power;
    v.ItemType = type;
    v.SubLibraryName = QFileInfo(data).completeBaseName();
    // Starting a placement from record 1 of that library puts the section in default-items mode.
    // It then lists the kind's default items instead of a selection's, and at least two rows are
    // expected.
    InsertSubLibrarySymbol(data, 1, 0, QString());
    QApplication::processEvents();
    ShowSection(true);
    ASSERT_TRUE(InventorySectionInDefaultItemsMode());
    ASSERT_GE(Captions().size(), 2);

    // The default file's bytes are kept so the edit below can be compared byte for byte.
    QFile file(Globals().SymbolDefaultDbFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    QLineEdit *q = Shown<QLineEdit>(QStringLiteral("ctneditPropertiesdbInfoQuantity")).first();
    // The quantity edit carries the record number it shows in its element property, counted from
    // 1.
    const int32_t recordNumber = q->property("element").toInt();
    QTest::mouseClick(q, Qt::LeftButton);
    QApplication::processEvents();
    q->selectAll();
    QTest::keyClicks(q, QStringLiteral("5"));
    // Moving focus to the canvas commits the typed 5 without Return being pressed.
    Canvas()->setFocus();
    QApplication::processEvents();

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    file.close();
    // Records have a fixed size, so record n starts at (n - 1) × SymbolDefaultRecordSize, and
    // record 3 starts two records in. The file keeps its size, and only the bytes of that one
    // record differ.
    ASSERT_EQ(after.size(), before.size());
    // Only that record's head changed.
    const qsizetype at = qsizetype(recordNumber - 1) * SymbolDefaultRecordSize;
    EXPECT_EQ(after.left(at), before.left(at));
    EXPECT_EQ(after.mid(at + SymbolDefaultRecordSize), before.mid(at + SymbolDefaultRecordSize));
    EXPECT_NE(after.mid(at, SymbolDefaultRecordSize), before.mid(at, SymbolDefaultRecordSize));

    // Deleting them on a full disk says why, under the name of what was done; every record stays.
    {
        dismissModals = false;
        MessageAnswerer answers;
        {
            // With the file size limit at 0, any write fails with EFBIG. The limit is lifted when
            // the inner scope ends, before dismissModals is restored.
            testsupport::ScopedFileSizeLimit full(0);
            PressToolButton(3);
        }
        dismissModals = true;
        // Two messages carry the action's title: the confirmation first, then the error, whose
        // text includes the system's message for EFBIG.
        ASSERT_EQ(answers.Titles, QStringList(2, QStringLiteral("Delete All Inventory Items")));
        EXPECT_TRUE(answers.Texts[1].contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
            << answers.Texts[1].toStdString();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed delete left the file exactly as it was after the quantity edit.
    EXPECT_EQ(file.readAll(), after);
    file.close();

    // The kind's main default counts toward the limit: with it and 38 additional defaults the
    // button adds a 39th and then raises the quantity of the one the kind has.
    const SymbolPlacementState placing = CurrentSymbolPlacement();
    // Counts the kind's default records from the ';'-separated list, or gives -1 when the lookup
    // returns nonzero.
    const auto kindCount = [&placing] {
        QString records, counts;
        if (FindDefaultInventoryRecords(nullptr, placing.SubCategory, placing.ItemType,
                                        placing.SubItemType, records, counts) != 0)
            return qsizetype(-1);
        return records.split(u';', Qt::SkipEmptyParts).size();
    };
    // The test stops unless this lookup finds a positive record number for the kind.
    ASSERT_GT(FindSymbolDefaultRecord(nullptr, placing.SubCategory, placing.ItemType,
                                      placing.SubItemType, 0, 1),
              0);
    // Distinctly described defaults are written until the kind's list holds 38; a kind starting
    // with 3 gets 35 more.
    for (qsizetype i = kindCount(); i < MaxAdditionalItems - 2; ++i) {
        int32_t n = 0;
        WriteSymbolDefaultRecord(nullptr, n, placing.SubCategory, placing.ItemType,
                                 placing.SubItemType, 1, 1,
                                 DatabaseItem(QStringLiteral("BOXES_DEVICE.kvi"),
                                              QStringLiteral("Default part %1").arg(i)));
    }
    ASSERT_EQ(kindCount(), MaxAdditionalItems - 2);
    ProjectItem chosen =
        DatabaseItem(QStringLiteral("BOXES_DEVICE.kvi"), QStringLiteral("The kind's last part"));
    testsupport::ScopedOverride hooks(InventorySectionSeam());
    InventorySectionSeam().SelectInventoryItem = [&](const QString &) {
        EditedProjectItem() = chosen;
        return true;
    };
    // The first press adds the chosen item as the 39th record with default quantity 1, and the
    // second press raises that quantity to 2. The list stays at 39 because the main default takes
    // the fortieth place.
    for (int32_t press = 1; press <= 2; ++press) {
        MessageAnswerer answers;
        PressToolButton(1);
        EXPECT_TRUE(answers.Titles.isEmpty()) << "press " << press;
        EXPECT_EQ(kindCount(), MaxAdditionalItems - 1);
        const int32_t c = FindSymbolDefaultItem(nullptr, placing.SubCategory, placing.ItemType,
                                                placing.SubItemType, 1, 1, chosen);
        ASSERT_GT(c, 0);
        SymbolDefaultHead head;
        ProjectItem stored;
        // ReadSymbolDefaultRecord returns 0 on success.
        ASSERT_EQ(ReadSymbolDefaultRecord(nullptr, c, head, stored), 0);
        EXPECT_EQ(head.DefaultQuantity, press);
    }

    // Two symbols placed both carry the new quantity.
    QRectF plan;
    // The plan's extent is the union of the bounding boxes on the WALLS layer, ignoring case. The
    // clicks at its centre and an eighth of its width to the right place two symbols, and Escape
    // ends placing.
    for (const auto &f : Doc().Figures())
        if (f->LayerName().compare(QLatin1String("WALLS"), Qt::CaseInsensitive) == 0)
            plan = plan.united(f->GetBoundingBox());
    const int count = Doc().Figures().count();
    Click(plan.center());
    Click(plan.center() + QPointF(plan.width() / 8, 0));
    QTest::keyClick(Canvas(), Qt::Key_Escape);
    QApplication::processEvents();
    int placed = 0;
    // Figures past the earlier count are the new ones. Only inserts are counted, and each must
    // carry 5, the default typed into the edit earlier, as its first additional quantity.
    for (int i = count; i < Doc().Figures().count(); ++i) {
        engine::Figure *f = Doc().Figures().item(i);
        if (f->kind() != engine::ObjectKind::Insert)
            continue;
        ++placed;
        EXPECT_EQ(Field(*f, 20).split(u';').first(), QStringLiteral("5"));
    }
    EXPECT_EQ(placed, 2);
}
