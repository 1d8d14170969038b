// The settings catalogue: defaults from an empty store, limits, garbage values and the
// load-save-load round trip.
#include "core/activitylog.h"
#include "core/registry.h"
#include "core/settings.h"
#include "platform/registry/settingsstore.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// SetUp fills the globals with document folders and a 1280×1024 screen. load() runs LoadSettings
// on a fresh ProgramSettings against these globals, and LoadSettings also writes into m_globals,
// for example SymbolInsertDefaults.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_globals.ProductDocumentsFolder = QStringLiteral("/docs/Tarvik Software/Kelvane 4.0");
        m_globals.MakerDocumentsFolder = QStringLiteral("/docs/Tarvik Software");
        m_globals.NewProjectTemplatesFolder =
            QStringLiteral("/docs/Tarvik Software/Kelvane 4.0/New Project Templates");
        m_globals.ScreenWidthPixels = 1280;
        m_globals.ScreenHeightPixels = 1024;
        // The screen size in twips is the pixel size times 15. The window-position limits below
        // are derived from these values.
        m_globals.ScreenWidthTwips = 1280 * 15;
        m_globals.ScreenHeightTwips = 1024 * 15;
    }
    ProgramSettings load()
    {
        ProgramSettings settings;
        LoadSettings(settings, m_globals);
        return settings;
    }
    // Writes the text through SettingsStore as given, so tests can plant padded, oddly cased or
    // invalid values.
    void store(const char *section, const char *name, const char *text)
    {
        SettingsStore().setValue(QString::fromLatin1(section), QString::fromLatin1(name),
                                 QString::fromLatin1(text));
    }
    // An empty optional means the key is absent. A present but empty value compares equal to
    // QString().
    std::optional<QString> stored(const QString &section, const QString &name)
    {
        return SettingsStore().value(section, name);
    }

    testsupport::ScopedHome m_home;
    GlobalValues m_globals;
};

// Worked defaults: VerticalDivider1 is the screen width less 320, which is 960. ImageFolder is the
// product documents folder itself. The inventory, database and import folders are built under
// MakerDocumentsFolder, and the project and export folders under ProductDocumentsFolder.
TEST_F(SettingsTest, EmptyStoreGivesEveryDocumentedDefault)
{
    const ProgramSettings s = load();
    const WindowPlacement &w = s.MainWindowPlacement;
    EXPECT_EQ(w.Width, 10815);
    EXPECT_EQ(w.Height, 8490);
    EXPECT_EQ(w.Left, 1500.0);
    EXPECT_EQ(w.Top, 1500.0);
    EXPECT_EQ(w.WindowState, 2);
    EXPECT_EQ(s.VerticalDivider0, 215);
    EXPECT_EQ(s.VerticalDivider1, 1280 - 320);
    EXPECT_EQ(s.HorizontalDivider0, 250);
    EXPECT_TRUE(s.AutoRotateObjectsToWall);
    EXPECT_TRUE(s.AutoSpaceObjectsFromWall);
    EXPECT_TRUE(s.AutoSnapWallToWall);
    EXPECT_TRUE(s.LoadLastProject);
    EXPECT_TRUE(s.CheckForUpdatesOnStartUp);
    EXPECT_EQ(s.CreateAllLogs, 0);
    EXPECT_EQ(s.RotateKeyStep, 45.0f);
    EXPECT_EQ(s.ShowDrawingToolTips, 1);
    EXPECT_EQ(s.PositioningDistance, 1.0);
    EXPECT_EQ(s.PropertiesAngleDirection, 1);
    EXPECT_EQ(s.ScaleRatioCalculatorDistance, 120);
    EXPECT_EQ(s.CursorSize, 1);
    EXPECT_EQ(s.RebuildLibrariesFlag, 0);

    EXPECT_EQ(s.ProjectFolder, QStringLiteral("/docs/Tarvik Software/Kelvane 4.0/Project Samples"));
    EXPECT_EQ(s.ImageFolder, QStringLiteral("/docs/Tarvik Software/Kelvane 4.0"));
    EXPECT_EQ(s.ExportFolder, QStringLiteral("/docs/Tarvik Software/Kelvane 4.0/Exported"));
    EXPECT_EQ(s.InventoryFolder, QStringLiteral("/docs/Tarvik Software/Kelvane Inventory"));
    EXPECT_EQ(s.DatabaseFolder, QStringLiteral("/docs/Tarvik Software/Kelvane Inventory/Database"));
    EXPECT_EQ(s.DatabaseTempFolder,
              QStringLiteral("/docs/Tarvik Software/Kelvane Inventory/Database/Temp"));
    EXPECT_EQ(s.InventoryGroupsFolder,
              QStringLiteral("/docs/Tarvik Software/Kelvane Inventory/Inventory Groups"));
    EXPECT_EQ(s.InventoryImportFolder,
              QStringLiteral("/docs/Tarvik Software/Kelvane 3.0/Program Files/Database"));
    EXPECT_EQ(s.ImageBrowseFilter, QStringLiteral("All Picture Files"));

    // Only insert-default slots 1 to 5 are checked.
    const auto &insert = m_globals.SymbolInsertDefaults;
    EXPECT_EQ(insert[1].WallThickness, 6.0);
    EXPECT_EQ(insert[1].WallLength, 120.0);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(insert[size_t(i)].ColorIndex, 1) << i;
        EXPECT_EQ(insert[size_t(i)].Angle, 0.0) << i;
    }
    EXPECT_EQ(insert[4].ScalePercent, 100.0);
    EXPECT_EQ(insert[5].ScalePercent, 100.0);
    EXPECT_EQ(s.LineWallSize, 6.0);
    EXPECT_EQ(s.DisplayFormatAccuracy[0], 128);
    EXPECT_EQ(s.DisplayFormatAccuracy[1], 3);

    const DrawingToolDefaults &t = s.DrawingTools;
    EXPECT_EQ(t.PenColor, 1);
    EXPECT_EQ(t.PenStyle, 1);
    EXPECT_EQ(t.PenWidth, 0.0069444445);
    EXPECT_EQ(t.FillBackColor, 9);
    EXPECT_EQ(t.FillHatchName, QStringLiteral("Solid"));
    EXPECT_EQ(t.FillHatchScalePercent, 25);
    EXPECT_EQ(t.SetFillHatchScalePercent, 25);
    EXPECT_EQ(t.WireBulge, 0.25);
    EXPECT_EQ(t.TextBackColor, 255);
    EXPECT_EQ(t.TextStyle.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(t.TextStyle.FontSize, 8);
    EXPECT_EQ(t.DimensionTextStyle.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(t.DimensionTextStyle.FontSize, 6);

    const CircuitIdTextSettings &c = s.CircuitIdTextDefaults;
    EXPECT_EQ(c.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(c.FontSize, 8);
    EXPECT_EQ(c.BackgroundColor, 255);
    EXPECT_EQ(c.BackgroundType, 1);
    EXPECT_TRUE(s.AddCircuitIdTextBox);

    // Printer categories 1 to 6 all load as a default-constructed PrinterSettings.
    for (int category = 1; category <= 6; ++category)
        EXPECT_EQ(s.PrinterPageInfo[size_t(category)], PrinterSettings()) << category;
    EXPECT_EQ(s.DefaultOwnerInfo, VersionInfo());

    // Every recent project is empty, while the first recent template points at "Default New
    // Project.vdf" in the templates folder from the globals.
    for (const MruEntry &entry : s.RecentProjects)
        EXPECT_EQ(entry, MruEntry());
    EXPECT_EQ(s.RecentTemplates[0].FileName, QStringLiteral("Default New Project.vdf"));
    EXPECT_EQ(s.RecentTemplates[0].Description, QStringLiteral("Default New Project.vdf"));
    EXPECT_EQ(s.RecentTemplates[0].Folder, m_globals.NewProjectTemplatesFolder);

    // Loading reads only: the store is still empty.
    EXPECT_FALSE(QFile::exists(SettingsStore::filePath()));
}

// Out-of-range values are handled per setting. Some fall back to the default: RotateKeyStep 200 →
// 45. Others clamp: ShowDrawingToolTips 7 → 2, ScaleRatioCalculatorDistance 99999 → 12000. Text is
// read by its leading number: "90 deg" → 90, "abc" → 0. Window limits come from the screen: Form
// Left 30000 → 19200 − 1500 = 17700, and −20000 → 1500 − 10815 = −9315. Form Height 99999 → 15360
// − 600 = 14760.
TEST_F(SettingsTest, StoredValuesAreLimited)
{
    struct Case
    {
        const char *Section;
        const char *Name;
        const char *Text;
        // Takes the globals as well, because some loaded values land in GlobalValues rather than
        // ProgramSettings.
        std::function<double(const ProgramSettings &, const GlobalValues &)> Get;
        double Expected;
    };
    using P = const ProgramSettings &;
    using G = const GlobalValues &;
    const Case cases[] = {
        {"Settings", "Keyboard R Rotate Value", "200", [](P s, G) { return s.RotateKeyStep; }, 45},
        {"Settings", "Keyboard R Rotate Value", "-5", [](P s, G) { return s.RotateKeyStep; }, 45},
        {"Settings", "Keyboard R Rotate Value", "abc", [](P s, G) { return s.RotateKeyStep; }, 0},
        {"Settings", "Keyboard R Rotate Value", "90 deg", [](P s, G) { return s.RotateKeyStep; },
         90},
        {"Settings", "Show Drawing Tool Tips", "7", [](P s, G) { return s.ShowDrawingToolTips; },
         2},
        {"Settings", "Show Drawing Tool Tips", "-1", [](P s, G) { return s.ShowDrawingToolTips; },
         0},
        {"Settings", "Properties Angle Direction", "-4",
         [](P s, G) { return s.PropertiesAngleDirection; }, -1},
        {"Settings", "Properties Positioning Distance", "0",
         [](P s, G) { return s.PositioningDistance; }, 1},
        {"Settings", "Properties Positioning Distance", "1201",
         [](P s, G) { return s.PositioningDistance; }, 1},
        {"Settings", "Properties Positioning Distance", "12.5",
         [](P s, G) { return s.PositioningDistance; }, 12.5},
        {"Settings", "Inventory Detailed View", "2", [](P s, G) { return s.InventoryDetailedView; },
         0},
        {"Settings", "Create All Logs", "5", [](P s, G) { return s.CreateAllLogs; }, 1},
        {"Settings", "Scale Ratio Calculator Distance", "0",
         [](P s, G) { return s.ScaleRatioCalculatorDistance; }, 1},
        {"Settings", "Scale Ratio Calculator Distance", "99999",
         [](P s, G) { return s.ScaleRatioCalculatorDistance; }, 12000},
        {"Settings", "Cursor Size", "3", [](P s, G) { return s.CursorSize; }, 1},
        {"Settings", "Cursor Size", "0", [](P s, G) { return s.CursorSize; }, 0},
        {"Settings", "Form Height", "abc", [](P s, G) { return s.MainWindowPlacement.Height; },
         546 * 15},
        {"Settings", "Form Height", "99999", [](P s, G) { return s.MainWindowPlacement.Height; },
         1024 * 15 - 600},
        {"Settings", "Form Width", "100", [](P s, G) { return s.MainWindowPlacement.Width; },
         514 * 15},
        {"Settings", "Form Left", "30000", [](P s, G) { return s.MainWindowPlacement.Left; },
         1280 * 15 - 1500},
        {"Settings", "Form Left", "-20000", [](P s, G) { return s.MainWindowPlacement.Left; },
         1500 - 10815},
        {"Settings", "Form Top", "30000", [](P s, G) { return s.MainWindowPlacement.Top; },
         1024 * 15 - 3000},
        {"Settings", "Vertical Divider 1", "5000", [](P s, G) { return s.VerticalDivider1; },
         1280 - 320},
        {"Settings", "Vertical Divider 1", "240", [](P s, G) { return s.VerticalDivider1; },
         215 + 50},
        {"Default Settings", "Power Scale Percent", "-5",
         [](P, G g) { return g.SymbolInsertDefaults[4].ScalePercent; }, 1},
        {"Default Settings", "Structured Scale Percent", "5000",
         [](P, G g) { return g.SymbolInsertDefaults[5].ScalePercent; }, 1000},
        {"Default Settings", "Appliance Angle", "45.5",
         [](P, G g) { return g.SymbolInsertDefaults[2].Angle; }, 45.5},
        {"Default Settings", "Drawing Tool Line Wall Size", "100",
         [](P s, G) { return s.LineWallSize; }, 24},
        {"Default Settings", "Drawing Tool Line Wall Size", "0.01",
         [](P s, G) { return s.LineWallSize; }, 0.125},
        {"Drawing Tool Options", "Pen Color", "999", [](P s, G) { return s.DrawingTools.PenColor; },
         255},
        {"Drawing Tool Options", "Pen Style", "0", [](P s, G) { return s.DrawingTools.PenStyle; },
         1},
        {"Drawing Tool Options", "Pen Width", "5", [](P s, G) { return s.DrawingTools.PenWidth; },
         1.000000008},
        {"Drawing Tool Options", "Arc Bulge", "-1", [](P s, G) { return s.DrawingTools.ArcBulge; },
         0},
        {"Drawing Tool Options", "Fill Hatch Angle", "360",
         [](P s, G) { return s.DrawingTools.FillHatchAngle; }, 0},
        {"Drawing Tool Options", "Set Fill Hatch Angle", "12.5 deg",
         [](P s, G) { return s.DrawingTools.SetFillHatchAngle; }, 12.5},
        {"Drawing Tool Options", "Fill Hatch Scale Percent", "101",
         [](P s, G) { return s.DrawingTools.FillHatchScalePercent; }, 25},
        {"Drawing Tool Options", "Text Horizontal Align", "3",
         [](P s, G) { return s.DrawingTools.TextHorizontalAlign; }, 0},
        {"Drawing Tool Options", "Text Horizontal Align", "6",
         [](P s, G) { return s.DrawingTools.TextHorizontalAlign; }, 6},
        {"Drawing Tool Options", "Text Vertical Align", "3",
         [](P s, G) { return s.DrawingTools.TextVerticalAlign; }, 0},
        {"Drawing Tool Options", "Text TextStyle Font Size", "1",
         [](P s, G) { return s.DrawingTools.TextStyle.FontSize; }, 2},
        {"Drawing Tool Options", "Dimension TextStyle Italic", "4",
         [](P s, G) { return s.DrawingTools.DimensionTextStyle.Italic; }, 1},
        {"Drawing Tool Options", "Rotation Value", "6.3",
         [](P s, G) { return s.DrawingTools.RotationValue; }, 0},
        {"Drawing Tool Options", "Rotation Value", "3.14159",
         [](P s, G) { return s.DrawingTools.RotationValue; }, 3.14159},
        {"Circuit Id Text", "Background Type", "2",
         [](P s, G) { return s.CircuitIdTextDefaults.BackgroundType; }, 0},
        {"Circuit Id Text", "Text TextStyle Font Size", "500",
         [](P s, G) { return s.CircuitIdTextDefaults.FontSize; }, 100},
        {"Circuit Id Text", "Text TextStyle Bold", "-1",
         [](P s, G) { return s.CircuitIdTextDefaults.Bold; }, 0},
        {"Circuit Id Text", "Add Text Box", "0", [](P s, G) { return s.AddCircuitIdTextBox; }, 0},
        {"Circuit Id Text", "Add Text Box", "7", [](P s, G) { return s.AddCircuitIdTextBox; }, 1},
        {"Owner Info", "Flag Bits", "1x", [](P s, G) { return s.DefaultOwnerInfo.FLAGBITS; }, 1},
    };
    // Each case plants one value and loads it. The file is then deleted so the next case starts
    // from an empty store.
    for (const Case &c : cases) {
        store(c.Section, c.Name, c.Text);
        const ProgramSettings s = load();
        // EXPECT_DOUBLE_EQ is used because every getter widens its field, float, int or bool, to
        // double.
        EXPECT_DOUBLE_EQ(c.Get(s, m_globals), c.Expected) << c.Name << " = " << c.Text;
        QFile::remove(SettingsStore::filePath());
    }
}

// Here "wide", "max" and "1,5" cannot be converted, and the fields keep the values set before
// loading. Unlike Keyboard R Rotate Value above, where "abc" loaded as 0, they are not set from a
// leading number.
TEST_F(SettingsTest, UnconvertibleValueKeepsTheSettingAsItWas)
{
    store("Drawing Tool Options", "Pen Width", "wide");
    store("Settings", "Window State", "max");
    store("Default Settings", "Wall Length", "1,5");
    ProgramSettings s;
    s.DrawingTools.PenWidth = 0.5;
    s.MainWindowPlacement.WindowState = 1;
    m_globals.SymbolInsertDefaults[1].WallLength = 96.0;
    LoadSettings(s, m_globals);
    EXPECT_EQ(s.DrawingTools.PenWidth, 0.5);
    EXPECT_EQ(s.MainWindowPlacement.WindowState, 1);
    EXPECT_EQ(m_globals.SymbolInsertDefaults[1].WallLength, 96.0);
}

// A boolean is true only for the exact text "True": "true" and "1" load as false.
// CheckForUpdatesOnStartUp, which is not stored here, keeps its default of true.
TEST_F(SettingsTest, BooleansAndTheWallSpacingOption)
{
    store("Settings", "Auto Rotate Objects To Wall", "False");
    store("Settings", "Auto Space Objects From Wall", "True");
    store("Settings", "Load Last Project", "true"); // only "True" is true
    store("Settings", "Auto Snap Wall To Wall", "1");
    const ProgramSettings s = load();
    EXPECT_FALSE(s.AutoRotateObjectsToWall);
    EXPECT_FALSE(s.AutoSpaceObjectsFromWall);
    EXPECT_FALSE(s.LoadLastProject);
    EXPECT_FALSE(s.AutoSnapWallToWall);
    EXPECT_TRUE(s.CheckForUpdatesOnStartUp);
}

// Section and key names match regardless of case, and a stored path with backslashes loads with
// forward slashes.
TEST_F(SettingsTest, NamesOfOtherCaseAndBackslashPathsAreRead)
{
    store("settings", "KEYBOARD R ROTATE VALUE", "90");
    store("SETTINGS", "export path", "C:\\Plans\\Out");
    const ProgramSettings s = load();
    EXPECT_EQ(s.RotateKeyStep, 90.0f);
    EXPECT_EQ(s.ExportFolder, QStringLiteral("C:/Plans/Out"));
}

// storePrinter writes a full printer record for category 1 into the section named by
// PrinterSettingsSection(1). Several margins are deliberately out of range, and the bin index is
// passed in so tests can vary it.
class PrinterSettingsTest : public SettingsTest
{
protected:
    void storePrinter(const char *bin)
    {
        // The QByteArray is kept in a local because s points into its buffer for every store call
        // below.
        const QByteArray section = PrinterSettingsSection(1).toLatin1();
        const char *s = section.constData();
        store(s, "Name", "Office Laser");
        store(s, "Paper Width", "8.5");
        store(s, "Paper Height", "11");
        store(s, "Orientation", "1");
        store(s, "Paper Index", "1");
        store(s, "Paper Name", "Letter");
        store(s, "Bin Index", bin);
        store(s, "Bin Name", "Tray 1");
        store(s, "Margin Left", "0.1");
        store(s, "Margin Right", "5");
        store(s, "Margin Top", "0.5");
        store(s, "Margin Bottom", "0.2");
        store(s, "Margin Minimum X", "-1");
        store(s, "Margin Minimum Y", "4");
    }
};

TEST_F(PrinterSettingsTest, ValidPrinterHasItsMarginsLimited)
{
    storePrinter("15");
    const PrinterSettings p = load().PrinterPageInfo[1];
    EXPECT_EQ(p.PrinterName, QStringLiteral("Office Laser"));
    EXPECT_EQ(p.PaperName, QStringLiteral("Letter"));
    EXPECT_EQ(p.BinIndex, 15);
    EXPECT_EQ(p.MinimumMarginX, 0.0f);
    EXPECT_FLOAT_EQ(p.MinimumMarginY, 11.0f / 3.0f); // cut to a third of the height
    EXPECT_FLOAT_EQ(p.LeftMargin, 0.1f);
    EXPECT_FLOAT_EQ(p.RightMargin, 8.5f / 3.0f);
    EXPECT_FLOAT_EQ(p.TopMargin, 11.0f / 3.0f); // raised to the minimum
    EXPECT_FLOAT_EQ(p.BottomMargin, 11.0f / 3.0f);
    for (int category = 2; category <= 6; ++category)
        EXPECT_EQ(load().PrinterPageInfo[size_t(category)], PrinterSettings());
}

// A bin index of 0 makes the whole category-1 record load as defaults, even though name and paper
// are set.
TEST_F(PrinterSettingsTest, PrinterWithZeroBinIsDropped)
{
    storePrinter("0");
    EXPECT_EQ(load().PrinterPageInfo[1], PrinterSettings());
}

// Name is 2 blanks, 69 "n", then " x  ". Trimming first gives 69 "n" + " x" (71 characters).
// Cutting at 70 leaves 69 "n" + " ", and a final trim gives 69 "n". If the cut came before the
// trim, two leading blanks would eat into the n's.
TEST_F(SettingsTest, OwnerTextsAreTrimmedAndCut)
{
    const QByteArray longName = "  " + QByteArray(69, 'n') + " x  ";
    store("Owner Info", "Name", longName.constData());
    store("Owner Info", "Phone", " 555 0100 ");
    store("Owner Info", "Designer Name", "Ada");
    const VersionInfo owner = load().DefaultOwnerInfo;
    EXPECT_EQ(owner.OWNERNAME, QString(69, QLatin1Char('n'))); // cut at 70, then trimmed
    EXPECT_EQ(owner.OWNERPHONE, QStringLiteral("555 0100"));
    EXPECT_EQ(owner.CREATENAME, QStringLiteral("Ada"));
}

// The saved texts use the shortest form, so Pen Width is "0.02". Unused MRU slots are written as
// empty strings rather than left out. Values this save does not handle, such as Rebuild Libraries
// Flag, keep their stored text, and Cursor Size, Scale Ratio Calculator Distance and Wire Bulge
// are not written.
TEST_F(SettingsTest, LoadSaveLoadIsStable)
{
    store("Settings", "Keyboard R Rotate Value", "30");
    store("Settings", "Rebuild Libraries Flag", "1");
    store("Drawing Tool Options", "Pen Width", "0.02");
    store("Drawing Tool Options", "Text TextStyle Bold", "1");
    ProgramSettings first = load();
    first.RecentProjects[0] = {QStringLiteral("House"), QStringLiteral("/plans"),
                               QStringLiteral("House.vdf")};
    first.RecentProjects[1] = {QStringLiteral("Barn, old"), QStringLiteral("/plans/b"),
                               QStringLiteral("Barn.vdf")};
    first.RecentTemplates[2] = {QStringLiteral("Shop"), QStringLiteral("/t"),
                                QStringLiteral("Shop.vdf")};
    first.PrinterPageInfo[3] = {QStringLiteral("Laser"),
                                2,
                                QStringLiteral("Tray"),
                                2,
                                9,
                                QStringLiteral("A4"),
                                8.27f,
                                11.69f,
                                0.5f,
                                0.5f,
                                0.25f,
                                0.25f,
                                0.1f,
                                0.2f};
    first.DefaultOwnerInfo.OWNERCOMPANY = QStringLiteral("Volt & Co");
    first.AutoSnapWallToWall = false;
    // A copy taken before saving, so the reload can be checked against the insert defaults as they
    // were.
    const GlobalValues firstGlobals = m_globals;
    SaveSettings(first, m_globals);

    EXPECT_EQ(stored(QStringLiteral("Settings"), QStringLiteral("Auto Snap Wall To Wall")),
              QStringLiteral("False"));
    EXPECT_EQ(stored(QStringLiteral("Drawing Tool Options"), QStringLiteral("Pen Width")),
              QStringLiteral("0.02"));
    EXPECT_EQ(stored(QStringLiteral("Circuit Id Text"), QStringLiteral("Add Text Box")),
              QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("MRUs"), QStringLiteral("4File Name")), QString());
    // Values that are written elsewhere, or never, stay as they were.
    EXPECT_EQ(stored(QStringLiteral("Settings"), QStringLiteral("Rebuild Libraries Flag")),
              QStringLiteral("1"));
    for (const char *name : {"Cursor Size", "Scale Ratio Calculator Distance"})
        EXPECT_FALSE(stored(QStringLiteral("Settings"), QString::fromLatin1(name)).has_value())
            << name;
    EXPECT_FALSE(
        stored(QStringLiteral("Drawing Tool Options"), QStringLiteral("Wire Bulge")).has_value());

    // Load after save must give equal settings, including the comma in "Barn, old" and the printer
    // record in slot 3.
    const ProgramSettings second = load();
    EXPECT_EQ(second, first);
    EXPECT_EQ(m_globals.SymbolInsertDefaults, firstGlobals.SymbolInsertDefaults);

    // A second save of the reloaded settings must produce byte-identical output, which pins a
    // fixed write order and number format.
    QFile file(SettingsStore::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray once = file.readAll();
    file.close();
    SaveSettings(second, m_globals);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), once);
}

// Counts what happens to the settings file while it lives: opens, and the writes that put a
// new version in place (a rename over it, or the link of a new file).
class SettingsFileWatch
{
public:
    // The folder is created first because inotify_add_watch needs an existing path. The folder is
    // watched rather than the file, since a save that replaces the file by rename would leave a
    // watch on the old file.
    explicit SettingsFileWatch(const QString &file) : m_name(QFileInfo(file).fileName())
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        // Non-blocking, so read in Count returns at once when no events are queued instead of
        // waiting.
        m_fd = inotify_init1(IN_NONBLOCK);
        m_wd = inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(file).absolutePath()),
                                 IN_OPEN | IN_MOVED_TO | IN_CREATE);
    }
    ~SettingsFileWatch() { ::close(m_fd); }
    // Zeroes both counts, then drains every queued event. Each event is a header followed by
    // e->len bytes of name, so the cursor steps by both. Only events that name the settings file
    // are counted.
    void Count(int &opens, int &renames)
    {
        opens = renames = 0;
        alignas(inotify_event) char buffer[65536];
        ssize_t n;
        while ((n = read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                if (e->len && QString::fromLocal8Bit(e->name) == m_name) {
                    opens += (e->mask & IN_OPEN) != 0;
                    // A new file is linked into place, an existing one renamed over.
                    renames += (e->mask & (IN_MOVED_TO | IN_CREATE)) != 0;
                }
                p += sizeof(inotify_event) + e->len;
            }
        }
    }
    // Both inotify_init1 and inotify_add_watch return −1 on failure; the test asserts this first
    // so the counts can be trusted.
    bool Works() const { return m_fd >= 0 && m_wd >= 0; }

private:
    QString m_name;
    int m_fd = -1;
    int m_wd = -1;
};

// Counts are drained after the first load, so the checks see only the save. The save must put the
// file in place exactly once. The following load may open it at most twice and must not replace
// it.
TEST_F(SettingsTest, OneSaveWritesTheFileOnceAndOneLoadReadsItOnce)
{
    SettingsFileWatch watch(SettingsStore::filePath());
    ASSERT_TRUE(watch.Works());
    ProgramSettings settings = load();
    settings.SnippetFolder = QStringLiteral("/jobs/snippets");
    int opens = 0, renames = 0;
    watch.Count(opens, renames);
    ASSERT_TRUE(SaveSettings(settings, m_globals).ok());
    watch.Count(opens, renames);
    EXPECT_EQ(renames, 1); // one temporary file renamed over the old one
    EXPECT_EQ(stored(QStringLiteral("Settings"), QStringLiteral("Snippet Path")),
              QStringLiteral("/jobs/snippets"));

    const ProgramSettings again = load();
    watch.Count(opens, renames);
    EXPECT_LE(opens, 2);
    EXPECT_EQ(renames, 0);
    EXPECT_EQ(again.SnippetFolder, QStringLiteral("/jobs/snippets"));
}

// A good save first fixes the file's bytes. The path is then redirected below a regular file, so
// the folder cannot be created for any user. The failed save must report the path in its error
// text, leave the earlier file untouched, and log the failure.
TEST_F(SettingsTest, FailedSaveIsReportedAndLoggedAndKeepsTheOldFile)
{
    const QString log = QDir(m_home.path()).filePath(QStringLiteral("activity.log"));
    WriteActivityLog(ActivityLogSlot, QStringLiteral("start"), log, true, 0);
    ProgramSettings settings = load();
    ASSERT_TRUE(SaveSettings(settings, m_globals).ok());
    QFile file(SettingsStore::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // A folder path that is a file: nothing can be written below it, also for root.
    const QString blocker = QDir(m_home.path()).filePath(QStringLiteral("blocker"));
    QFile block(blocker);
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    // The guard clears the override even when an ASSERT below returns early, so later tests write
    // to the normal file.
    struct OverrideGuard
    {
        ~OverrideGuard() { SettingsStore::setFilePathOverride(QString()); }
    } guard;
    SettingsStore::setFilePathOverride(blocker + QStringLiteral("/Kelvane 4.0.ini"));
    settings.SnippetFolder = QStringLiteral("/lost/snippets");
    const ErrorResult r = SaveSettings(settings, m_globals);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.ErrorText.contains(QStringLiteral("blocker"))) << r.ErrorText.toStdString();
    // The override is cleared before reading, so SettingsStore::filePath() again names the real
    // file.
    SettingsStore::setFilePathOverride(QString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(logFile.readAll().contains("Saving the settings failed: "));
}

} // namespace
