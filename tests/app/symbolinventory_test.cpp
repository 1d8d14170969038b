// Items on symbols in the running program: the sample's devices carry priced items, every
// power and structured symbol placed from its keypad arrives with its kind's default items, and
// undo, redo, paste and saving keep figures naming the same items while a save drops the items
// nothing names any more.
#include "canvas/figurerecords.h"
#include "composedprogram.h"
#include "core/settings.h"
#include "core/textroutines.h"
#include "datagen/inventorydata.h"
#include "document/projectfiles.h"
#include "editing/undohistory.h"
#include "inventory/fieldvalues.h"
#include "inventory/projectinventory.h"
#include "inventory/symboldefaults.h"
#include "libraries/libraryfiles.h"
#include "libraries/librarypanels.h"
#include "libraries/mainlibrarysymbols.h"
#include "platform/engine/figures.h"
#include "platform/helper/klvdll.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"

#include <QTemporaryDir>

namespace {

constexpr int32_t Power = 4, Structured = 5;

// What a figure's Label says about its items: main (field 15), additional (19) and their
// quantities (20), each item told by its description so renumbering does not hide a change.
struct NamedItems
{
    QString Main;
    QStringList Additional;
    QString Quantities;
    bool operator==(const NamedItems &) const = default;
};

QString DescriptionAt(int32_t index)
{
    if (index < 1 || index > ProjectInventoryCount())
        return QStringLiteral("<index %1 of %2>").arg(index).arg(ProjectInventoryCount());
    return FixedText(ProjectInventory()[size_t(index)].Description);
}

NamedItems ItemsOf(const engine::Figure &figure)
{
    const QString label = figure.Label();
    NamedItems named;
    const QString main = GetDelimitedField(label, 15, QStringLiteral(",")).trimmed();
    if (!main.isEmpty())
        named.Main = DescriptionAt(main.toInt());
    for (const QString &e :
         GetDelimitedField(label, 19, QStringLiteral(",")).split(u';', Qt::SkipEmptyParts))
        named.Additional << DescriptionAt(e.toInt());
    named.Quantities = GetDelimitedField(label, 20, QStringLiteral(",")).trimmed();
    return named;
}

// What the kind's records in the default items file name.
NamedItems DefaultsOf(QFile *file, int32_t sub, int32_t itemType, int32_t subItemType)
{
    NamedItems named;
    SymbolDefaultHead head;
    ProjectItem item;
    const int32_t main = FindSymbolDefaultRecord(file, sub, itemType, subItemType, 0, 1);
    if (main > 0 && ReadSymbolDefaultRecord(file, main, head, item) == 0)
        named.Main = FixedText(item.Description);
    QString records;
    FindDefaultInventoryRecords(file, sub, itemType, subItemType, records, named.Quantities);
    for (const QString &r : records.split(u';', Qt::SkipEmptyParts))
        if (ReadSymbolDefaultRecord(file, r.toInt(), head, item) == 0)
            named.Additional << FixedText(item.Description);
    return named;
}

std::ostream &operator<<(std::ostream &out, const NamedItems &n)
{
    return out << qPrintable(n.Main) << " + ["
               << qPrintable(n.Additional.join(QStringLiteral(", "))) << "] x ["
               << qPrintable(n.Quantities) << "]";
}

class SymbolInventory : public ComposedProgram
{
protected:
    void SetUp() override
    {
        ComposedProgram::SetUp();
        if (HasFatalFailure())
            return;
        // The shipped default items, generated from our tables as the build makes them.
        const ErrorResult r = GenerateShippedInventory(
            testsupport::sourcePath(QStringLiteral("data/inventory")), m_generated.path());
        ASSERT_TRUE(r.ok()) << qPrintable(r.ErrorText);
        Globals().SymbolDefaultDbFile = ShippedSymbolDefaultFile(m_generated.path());
    }

    engine::Document &Doc() const { return ProjectDocument(); }

    // The symbols of the sub category's libraries, one of each item type: (item type, sub item
    // type, library data file, record number).
    struct KindSymbol
    {
        int32_t ItemType, SubItemType;
        QString Data;
        int32_t Record;
    };
    static std::vector<KindSymbol> SymbolKinds(int32_t sub)
    {
        std::vector<KindSymbol> kinds;
        for (int32_t type = 1; type <= 60; ++type) {
            const QString data = Globals().LibrariesFolder + u'/' +
                                 GETLIBRARYNAMEFROMCATEGORIES(1, sub, type) +
                                 QStringLiteral(".dat");
            SymbolRecord record;
            if (QFileInfo::exists(data) && ReadLibrarySymbolRecord(data, 1, record).ok())
                kinds.push_back({type, record.Mode, data, 1});
        }
        return kinds;
    }

    // Places the symbol from its keypad, as a click on it and one on the plan do; the new
    // insert, or null.
    engine::Figure *Place(int32_t sub, const KindSymbol &kind, const QPointF &at)
    {
        LibraryViewState &v = MainLibraryView();
        v.MainCategory = 1;
        v.SubCategory = sub;
        v.ItemType = kind.ItemType;
        v.SubLibraryName = QFileInfo(kind.Data).completeBaseName();
        InsertSubLibrarySymbol(kind.Data, kind.Record, 0, QString());
        const int before = Doc().Figures().count();
        Click(at);
        QTest::keyClick(Canvas(), Qt::Key_Escape);
        QApplication::processEvents();
        for (int i = Doc().Figures().count() - 1; i >= before; --i)
            if (Doc().Figures().item(i)->kind() == engine::ObjectKind::Insert)
                return Doc().Figures().item(i);
        return nullptr;
    }

    QPointF FreeSpot() const
    {
        QRectF plan;
        for (const auto &f : Doc().Figures())
            if (f->LayerName().compare(QLatin1String("WALLS"), Qt::CaseInsensitive) == 0)
                plan = plan.united(f->GetBoundingBox());
        return plan.center() + QPointF(plan.width() / 6, plan.height() / 6);
    }

    // The devices of the drawing and the items they name.
    QList<std::pair<QString, NamedItems>> Devices() const
    {
        QList<std::pair<QString, NamedItems>> devices;
        for (const auto &f : Doc().Figures())
            if (f->kind() == engine::ObjectKind::Insert) {
                const int32_t sub = GetLabelField(*f, 2).toInt();
                if (sub == Power || sub == Structured)
                    devices.append({f->handle(), ItemsOf(*f)});
            }
        return devices;
    }

    static bool InInventory(const QString &description)
    {
        for (int32_t i = 1; i <= ProjectInventoryCount(); ++i)
            if (DescriptionAt(i) == description)
                return true;
        return false;
    }

    void Save()
    {
        window->MainMenuExecute(110);
        QApplication::processEvents();
    }

private:
    QTemporaryDir m_generated;
};

} // namespace

TEST_F(SymbolInventory, TheSampleDevicesCarryPricedItems)
{
    const auto devices = Devices();
    ASSERT_GE(devices.size(), 10);
    double total = 0;
    for (const auto &[handle, named] : devices) {
        EXPECT_FALSE(named.Main.isEmpty() || named.Main.startsWith(u'<')) << named;
        EXPECT_FALSE(named.Additional.isEmpty()) << named;
        EXPECT_EQ(named.Quantities.split(u';').size(), named.Additional.size()) << named;
    }
    // A material list of the whole project: every item priced.
    for (int32_t i = 1; i <= ProjectInventoryCount(); ++i) {
        float myCost = 0, retail = 0;
        GetRecordPrices(ProjectInventory()[size_t(i)], myCost, retail);
        EXPECT_GT(retail, 0) << qPrintable(DescriptionAt(i));
        total += retail;
    }
    EXPECT_GE(ProjectInventoryCount(), 15);
    EXPECT_GT(total, 100);
}

TEST_F(SymbolInventory, EveryPowerAndStructuredSymbolArrivesWithItsKindsItems)
{
    QFile defaults(Globals().SymbolDefaultDbFile);
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    const QPointF at = FreeSpot();
    int placed = 0;
    for (const auto &[sub, circuit] : {std::pair{Power, QStringLiteral("Kitchen")},
                                       std::pair{Structured, QStringLiteral("Network")}}) {
        ASSERT_NE(ChooseNode(ObjectKindKey{1, sub, 0, 0, circuit}), nullptr);
        const std::vector<KindSymbol> kinds = SymbolKinds(sub);
        EXPECT_GE(kinds.size(), 30u);
        for (const KindSymbol &kind : kinds) {
            engine::Figure *symbol = Place(sub, kind, at);
            ASSERT_NE(symbol, nullptr) << "kind " << sub << " " << kind.ItemType;
            const NamedItems expected = DefaultsOf(&defaults, sub, kind.ItemType, kind.SubItemType);
            ASSERT_FALSE(expected.Main.isEmpty()) << "kind " << sub << " " << kind.ItemType;
            EXPECT_EQ(ItemsOf(*symbol), expected) << "kind " << sub << " " << kind.ItemType;
            ++placed;
        }
    }
    EXPECT_EQ(placed, 69);
}

TEST_F(SymbolInventory, UndoRedoPasteAndSavesKeepTheItemsAndASaveDropsWhatNothingUses)
{
    const auto sample = Devices();
    // An entry that nothing uses, ahead of the new symbol's items: the save prunes it and so
    // renumbers every later reference, also those of the copy drawing.
    ProjectItem unused = ProjectInventory()[1];
    SetFixedText(unused.Description, QStringLiteral("Nothing uses this"));
    AppendProjectItem(unused);
    ASSERT_NE(ChooseNode(ObjectKindKey{1, Power, 0, 0, QStringLiteral("Kitchen")}), nullptr);
    const auto kinds = SymbolKinds(Power);
    const auto fan = std::find_if(kinds.begin(), kinds.end(),
                                  [](const KindSymbol &k) { return k.ItemType == 19; });
    ASSERT_NE(fan, kinds.end());
    engine::Figure *symbol = Place(Power, *fan, FreeSpot());
    ASSERT_NE(symbol, nullptr);
    const QString handle = symbol->handle();
    const NamedItems items = ItemsOf(*symbol);
    ASSERT_EQ(items.Main, QStringLiteral("Bath Exhaust Fan 80 CFM 0.8 Sone Ceiling Mount"));

    window->MainMenuExecute(124); // undo
    QApplication::processEvents();
    EXPECT_EQ(Doc().FindFromHandle(handle), nullptr);
    window->MainMenuExecute(125); // redo
    QApplication::processEvents();
    symbol = Doc().FindFromHandle(handle);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(ItemsOf(*symbol), items);

    // Copied, then taken back: when the project is saved only the copy names the fan's items.
    Show(symbol->GetBoundingBox());
    Click(symbol->GetBoundingBox().center());
    ASSERT_EQ(SelectedCount(), 1);
    window->MainMenuExecute(129); // copy
    window->MainMenuExecute(124);
    QApplication::processEvents();
    ASSERT_EQ(Doc().FindFromHandle(handle), nullptr);
    Save();
    EXPECT_FALSE(InInventory(QStringLiteral("Nothing uses this")));
    EXPECT_TRUE(InInventory(items.Main));
    const int before = Doc().Figures().count();
    MoveTo(FreeSpot());
    window->MainMenuExecute(130); // paste
    QApplication::processEvents();
    ASSERT_EQ(Doc().Figures().count(), before + 1);
    EXPECT_EQ(ItemsOf(*Doc().Figures().item(before)), items);

    // The paste undone and a sample device copied instead: nothing names the fan's own items
    // any more, and the next save drops them while every device keeps naming its items.
    window->MainMenuExecute(124);
    QApplication::processEvents();
    engine::Figure *device = Doc().FindFromHandle(sample.front().first);
    ASSERT_NE(device, nullptr);
    Show(device->GetBoundingBox());
    Click(device->GetBoundingBox().center());
    ASSERT_EQ(SelectedCount(), 1);
    window->MainMenuExecute(129);
    Save();
    EXPECT_FALSE(InInventory(items.Main));
    EXPECT_FALSE(
        InInventory(QStringLiteral("LABOR - Install Bath Exhaust Fan Including Duct To Exterior")));
    EXPECT_TRUE(InInventory(QStringLiteral("Twist-On Wire Connector Yellow 18-12 AWG Each")));
    for (const auto &[h, named] : sample)
        EXPECT_EQ(ItemsOf(*Doc().FindFromHandle(h)), named) << named;
}
