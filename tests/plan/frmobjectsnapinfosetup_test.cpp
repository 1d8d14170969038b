// The wall-snap settings window under QTest: the tree of kinds from the library files, the
// settings and preview of a kind, the edits and their limits, saving, the held rotate buttons,
// a file that cannot be written and closing by the title bar.
#include "core/registry.h"
#include "libraryfixture.h"
#include "plan/frmobjectsnapinfosetup.h"
#include "plan/walls.h"
#include "platform/engine/view.h"
#include "walltestutil.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <numbers>

using namespace walltest;

namespace {

// The wall-snap table index of category 1's sub category and item; the sub-item defaults to 1.
int32_t kindIndex(int sub, int item, int subItem = 1)
{
    return GETOBJECTWALLSNAPINDEXFROMCATEGORIES(1, sub, item, subItem);
}

// A window over a fixture library folder: receptacles and doors with a symbol each, a
// damaged data file that must be skipped, and the table holding the shipped defaults.
struct Fixture
{
    Fixture()
    {
        // The table starts from the shipped defaults, so each test's saves are compared against
        // the same values.
        WallSnapTable() = DefaultWallSnapRecords();
        // A receptacle symbol is written for sub 4, item 2, and a door for sub 1, item 3, with
        // further values.
        writeLibrary(Globals().LibrariesFolder, 4, 2, {{QStringLiteral("Duplex Receptacle")}});
        writeLibrary(Globals().LibrariesFolder, 1, 3, {{QStringLiteral("Single Door"), 1, 36, 2}});
        // A data file whose count does not fit its length.
        QFile broken(Globals().LibrariesFolder + QStringLiteral("/Lib_1_4_3.dat"));
        broken.open(QIODevice::WriteOnly);
        // A 20-byte header whose int32 count at offset 8 is 1000000, far more than the 20 bytes
        // can hold, so the loader must skip the file.
        QByteArray header(20, '\0');
        putLE<double>(header, 0, 12345.54321);
        putLE<int32_t>(header, 8, 1000000);
        broken.write(header);
        broken.close();
    }
    // Sets up and shows the window, waiting up to 3000 ms for the tree to become visible. A
    // timeout fails the test, but the window is returned anyway.
    std::unique_ptr<frmObjectSnapInfoSetup> open()
    {
        auto w = std::make_unique<frmObjectSnapInfoSetup>();
        w->Setup();
        w->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->TreeView1->isVisible(); }, 3000));
        return w;
    }
    QTreeWidgetItem *leaf(frmObjectSnapInfoSetup &w, const QString &text)
    {
        // Matches the exact text at any depth and takes the first match; nullptr when none is
        // found.
        const auto found = w.TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    WallEnvironment env;
};

// Selects everything and erases it, then types key by key, so the box's own key filtering applies
// to every character.
void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// The preview symbol's rotation, in radians.
double previewRotation(const frmObjectSnapInfoSetup &w)
{
    return w.PreviewSymbol->GetMember(QStringLiteral("Rotation")).toDouble();
}

} // namespace

TEST(WallSnapSettingsWindow, TheSampleWallWidthComesFromTheRegistryWithinItsLimits)
{
    struct Case
    {
        const char *stored;
        double width;
    };
    // A stored "2" gives 4 and a stored "30" gives 24, so the stored width is clamped to its
    // limits; a missing value gives 6.
    for (const Case &c : {Case{"2", 4}, Case{"30", 24}, Case{nullptr, 6}}) {
        WallEnvironment env;
        if (c.stored)
            WriteRegistryValue(QStringLiteral("Settings"),
                               QStringLiteral("Wall Object Snap Form Wall Width"),
                               QString::fromLatin1(c.stored));
        frmObjectSnapInfoSetup w;
        w.Setup();
        EXPECT_EQ(w.SampleWallWidth, c.width) << (c.stored ? c.stored : "missing");
        // The width box shows the same width once its text is converted back to inches.
        EXPECT_DOUBLE_EQ(
            CONVERTTEXTSTRINGVALUETOINCHES(SEPARATEMEASUREMENTSINTEXTSTRING(w.Text1[3]->text())),
            c.width)
            << w.Text1[3]->text().toStdString();
        EXPECT_FALSE(w.ctCheck1[0]->isEnabled()) << "nothing is shown yet";
        EXPECT_TRUE(w.Label1[6]->text().endsWith(QStringLiteral(" Maximum)")));
    }
}

TEST(WallSnapSettingsWindow, TheTreeListsTheKindsThatHaveALibrarySymbol)
{
    Fixture f;
    auto w = f.open();
    QStringList tops;
    for (int i = 0; i < w->TreeView1->topLevelItemCount(); ++i)
        tops.append(w->TreeView1->topLevelItem(i)->text(0));
    EXPECT_EQ(tops, (QStringList{QStringLiteral("Walls"), QStringLiteral("Power")}));
    // The two library symbols plus one more from the shipped defaults or libraries make 3, while
    // the damaged file adds none.
    EXPECT_EQ(w->AvailableSymbols.size(), 3u) << "the damaged data file is skipped";
    // The receptacle's sub-item 1 gives 2, and its sub-item 2, which has no symbol, gives 0.
    EXPECT_EQ(w->SymbolExists(4, 2, 1), 2);
    EXPECT_EQ(w->SymbolExists(4, 2, 2), 0);
    EXPECT_EQ(w->TreeView1->currentItem(), w->TreeView1->topLevelItem(0));
    EXPECT_FALSE(w->ctCheck1[0]->isEnabled()) << "a category node shows no settings";
    QTreeWidgetItem *power = w->TreeView1->topLevelItem(1);
    w->TreeView1->setCurrentItem(power);
    // Return opens a node that has children, and a second Return closes it again.
    QTest::keyClick(w->TreeView1, Qt::Key_Return);
    EXPECT_TRUE(power->isExpanded()) << "Enter opens a node with children";
    QTest::keyClick(w->TreeView1, Qt::Key_Return);
    EXPECT_FALSE(power->isExpanded());
}

TEST(WallSnapSettingsWindow, ASymbolShowsItsSettingsAndThePreviewFollowsEachEdit)
{
    Fixture f;
    auto w = f.open();
    w->TreeView1->setCurrentItem(f.leaf(*w, QStringLiteral("Duplex Receptacle")));
    ASSERT_NE(w->PreviewSymbol, nullptr);
    EXPECT_TRUE(w->ctCheck1[0]->isChecked());
    EXPECT_TRUE(w->ctCheck1[1]->isChecked());
    EXPECT_TRUE(w->ctOption1[0]->isChecked());
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->SettingsChanged);
    // The preview is rotated by pi/2 when the angle box holds 0.
    EXPECT_NEAR(previewRotation(*w), std::numbers::pi / 2, 1e-9)
        << "the top of the receptacle faces the upright wall";
    const auto symbolLeft = [&] { return w->PreviewSymbol->GetBoundingBox().left(); };
    // The symbol's left edge lies at half the sample wall width from the wall's middle; a width of
    // 6 puts it at 3.
    EXPECT_NEAR(symbolLeft(), w->SampleWallWidth / 2, 1e-9) << "on the face at distance 0";

    // A distance of 2 moves the left edge to half the width plus 2, which is 5 for a width of 6.
    typeInto(w->Text1[1], QStringLiteral("2"));
    QTest::keyClick(w->Text1[1], Qt::Key_Return);
    EXPECT_NEAR(symbolLeft(), w->SampleWallWidth / 2 + 2, 1e-9);
    EXPECT_TRUE(w->SettingsChanged);

    // A 90-degree angle is added to the base pi/2 and gives pi.
    typeInto(w->Text1[2], QStringLiteral("90"));
    QTest::keyClick(w->Text1[2], Qt::Key_Return);
    EXPECT_NEAR(previewRotation(*w), std::numbers::pi, 1e-9);

    QTest::mouseClick(w->ctOption1[1], Qt::LeftButton);
    EXPECT_FALSE(w->Text1[1]->isEnabled()) << "centred: no distance to type";
    const QRectF box = w->PreviewSymbol->GetBoundingBox();
    EXPECT_NEAR(box.left() + box.width() / 2, 0.0, 1e-9) << "centred on the wall's middle";
    QTest::mouseClick(w->ctOption1[0], Qt::LeftButton);
    EXPECT_TRUE(w->Text1[1]->isEnabled());

    // Unchecking ctCheck1[1] puts the symbol back on the face, even though a distance of 2 is
    // still typed.
    QTest::mouseClick(w->ctCheck1[1], Qt::LeftButton);
    EXPECT_NEAR(symbolLeft(), w->SampleWallWidth / 2, 1e-9) << "no snapping: on the face";
    // Unchecking ctCheck1[0] returns the rotation to pi/2, even though 90 degrees is still typed.
    QTest::mouseClick(w->ctCheck1[0], Qt::LeftButton);
    EXPECT_NEAR(previewRotation(*w), std::numbers::pi / 2, 1e-9) << "no turning: 90 degrees";

    // A width of 10 puts the face at 5, and with snapping off the symbol sits right on it.
    typeInto(w->Text1[3], QStringLiteral("10"));
    QTest::keyClick(w->Text1[3], Qt::Key_Return);
    EXPECT_EQ(w->SampleWallWidth, 10);
    EXPECT_NEAR(symbolLeft(), 5, 1e-9);
}

TEST(WallSnapSettingsWindow, TheAngleBoxTakesDigitsOnlyAndValidatesTo359)
{
    Fixture f;
    auto w = f.open();
    w->TreeView1->setCurrentItem(f.leaf(*w, QStringLiteral("Duplex Receptacle")));
    // The '.' is dropped, so "45.5" becomes "455"; Return then clamps the value to 359.
    typeInto(w->Text1[2], QStringLiteral("45.5"));
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("455"));
    QTest::keyClick(w->Text1[2], Qt::Key_Return);
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("359"));
}

TEST(WallSnapSettingsWindow, SavingWritesTheRecordWithItsLimits)
{
    Fixture f;
    auto w = f.open();
    QTreeWidgetItem *receptacle = f.leaf(*w, QStringLiteral("Duplex Receptacle"));
    QTreeWidgetItem *door = f.leaf(*w, QStringLiteral("Single Door"));
    w->TreeView1->setCurrentItem(receptacle);
    // A detection distance of 30 is saved as 24.
    typeInto(w->Text1[0], QStringLiteral("30"));
    QTest::mouseClick(w->ctOption1[1], Qt::LeftButton);
    typeInto(w->Text1[2], QStringLiteral("90"));
    w->TreeView1->setCurrentItem(door); // leaving the node saves it
    const WallSnapInfo &saved = WallSnapTable()[size_t(kindIndex(4, 2))];
    EXPECT_EQ(saved.Marker, WallSnapMarker);
    EXPECT_EQ(saved.DetectionDistance, 24);
    EXPECT_EQ(saved.DistanceFromWall, CenterInWall);
    EXPECT_EQ(saved.PlacementMode, 1) << "a receptacle relates to one wall";
    // The two side angles are saved as pi/2 and 3pi/2.
    EXPECT_NEAR(saved.SideAngles[1], std::numbers::pi / 2, 1e-8);
    EXPECT_NEAR(saved.SideAngles[0], 3 * std::numbers::pi / 2, 1e-8);
    WallSnapInfo onDisk;
    WallSnapFileHandle handle;
    // The record on disk must equal the table entry, so saving writes both.
    ASSERT_TRUE(ReadWallSnapInfoRecord(kindIndex(4, 2), onDisk, 0, handle).ok());
    EXPECT_EQ(onDisk, saved);

    // "-5" typed into the door's distance is saved as 0 when Command1 saves the shown node.
    typeInto(w->Text1[0], QStringLiteral("-5"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    const WallSnapInfo &doorSaved = WallSnapTable()[size_t(kindIndex(1, 3))];
    EXPECT_EQ(doorSaved.DetectionDistance, 0);
    EXPECT_EQ(doorSaved.PlacementMode, 2) << "doors are set into walls";
}

TEST(WallSnapSettingsWindow, AHeldRotateButtonStepsOnceThenRepeats)
{
    Fixture f;
    auto w = f.open();
    w->TreeView1->setCurrentItem(f.leaf(*w, QStringLiteral("Duplex Receptacle")));
    // Pressing steps the angle once at once and starts the repeat timer.
    QTest::mousePress(w->cttbRotate[1], Qt::LeftButton);
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("1")) << "one step at once";
    EXPECT_TRUE(w->RotateRepeatTimer.isActive());
    // The first wait is 350 ms; after the first tick the timer repeats every 10 ms.
    EXPECT_EQ(w->RotateRepeatTimer.interval(), 350);
    w->RotateRepeatTick(); // the timer's tick, driven by the test
    EXPECT_EQ(w->RotateRepeatTimer.interval(), 10);
    w->RotateRepeatTick(); // the timer's tick, driven by the test
    w->RotateRepeatTick(); // the timer's tick, driven by the test
    // The first step from the press plus one step for each of the three ticks makes 4.
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("4"));
    EXPECT_NEAR(previewRotation(*w), (90 + 4) * std::numbers::pi / 180, 1e-9);
    QTest::mouseRelease(w->cttbRotate[1], Qt::LeftButton);
    EXPECT_FALSE(w->RotateRepeatTimer.isActive());
    // The other button steps the other way: 4 becomes 3.
    QTest::mousePress(w->cttbRotate[0], Qt::LeftButton);
    QTest::mouseRelease(w->cttbRotate[0], Qt::LeftButton);
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("3"));
    typeInto(w->Text1[2], QStringLiteral("0"));
    QTest::mousePress(w->cttbRotate[0], Qt::LeftButton);
    QTest::mouseRelease(w->cttbRotate[0], Qt::LeftButton);
    // Stepping clockwise from 0 wraps around to 359.
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("359")) << "clockwise from 0 wraps";
}

TEST(WallSnapSettingsWindow, AFileThatCannotBeWrittenLeavesTheTable)
{
    Fixture f;
    // A directory made at the settings file's path means the file cannot be opened for writing.
    ASSERT_TRUE(QDir().mkpath(f.env.owsiPath()));
    const std::vector<WallSnapInfo> before = WallSnapTable();
    auto w = f.open();
    w->TreeView1->setCurrentItem(f.leaf(*w, QStringLiteral("Duplex Receptacle")));
    typeInto(w->Text1[2], QStringLiteral("45"));
    MessageAnswerer answers;
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(answers.Titles, QStringList{QStringLiteral("Data File Error")});
    // The failed write leaves the table exactly as it was before.
    EXPECT_EQ(WallSnapTable(), before);
}

TEST(WallSnapSettingsWindow, TheTitleBarCloseDiscardsTheShownEdits)
{
    Fixture f;
    const std::vector<WallSnapInfo> before = WallSnapTable();
    auto w = f.open();
    w->TreeView1->setCurrentItem(f.leaf(*w, QStringLiteral("Duplex Receptacle")));
    typeInto(w->Text1[2], QStringLiteral("45"));
    typeInto(w->Text1[3], QStringLiteral("12"));
    // Closing the window saves neither the table nor the file.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(WallSnapTable(), before);
    EXPECT_FALSE(QFileInfo::exists(f.env.owsiPath()));
    // The width typed earlier is written to the registry when the window is destroyed.
    w.reset();
    EXPECT_EQ(ReadRegistryValue(QStringLiteral("Settings"),
                                QStringLiteral("Wall Object Snap Form Wall Width"), QString()),
              QStringLiteral("12"))
        << "the sample wall width is kept when the window goes";
}

TEST(WallSnapSettingsWindow, ASavedEditChangesTheNextPlacement)
{
    Fixture f;
    Plan plan;
    engine::Figure *wall = plan.wall(QPointF(0, 0), 0, 120, 6);
    engine::Figure *s = plan.symbol(QPointF(50, -5));
    // With the shipped defaults, the symbol snaps to the wall and gets rotation 0.
    ASSERT_EQ(RotateSymbolToWall(s, WallSnapEntryForLabel(s->Label()), QString()), wall->handle());
    EXPECT_NEAR(s->GetMember(QStringLiteral("Rotation")).toDouble(), 0, 1e-9);
    {
        auto w = f.open();
        w->TreeView1->setCurrentItem(f.leaf(*w, QStringLiteral("Duplex Receptacle")));
        typeInto(w->Text1[2], QStringLiteral("90"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
    }
    engine::Figure *next = plan.symbol(QPointF(70, -5));
    ASSERT_EQ(RotateSymbolToWall(next, WallSnapEntryForLabel(next->Label()), QString()),
              wall->handle());
    // The saved angle of 90 degrees now turns the next placed symbol by pi/2.
    EXPECT_NEAR(next->GetMember(QStringLiteral("Rotation")).toDouble(), std::numbers::pi / 2, 1e-8);
}

TEST(WallSnapSettingsWindow, ThePreviewIgnoresTheWheel)
{
    Fixture f;
    auto w = f.open();
    w->TreeView1->setCurrentItem(f.leaf(*w, QStringLiteral("Duplex Receptacle")));
    const double size = w->PreviewView->ViewSize();
    const QPoint centre = w->PreviewView->rect().center();
    // One wheel notch, a delta of 120, is sent to the preview, and the view size must stay the
    // same.
    QWheelEvent wheel(centre, w->PreviewView->mapToGlobal(centre), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->PreviewView, &wheel);
    EXPECT_EQ(w->PreviewView->ViewSize(), size);
}
