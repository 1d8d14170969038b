// The Smart Block editor on a small block (text boxes with orders 1-3, a sum and a percentage
// box, a symbol item, a picture, a line): selection and buttons, Tab, typing with its checks,
// Clear, Ok, Cancel, "Save as...", the frame overlay and the zoom and placement rules.
#include "canvas/figurerecords.h"
#include "libraries/frmbuildingblockitemeditor.h"
#include "libraries/smartblockeditor.h"
#include "libraries/smartblockfiles.h"
#include "libraries/smartblockitems.h"
#include "platform/engine/document.h"
#include "platform/engine/view.h"
#include "platform/helper/klvdll.h"
#include "smartblockfixtures.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Tests SmartBlockEditor and its window frmBuildingBlockItemEditor on the fixture block that
// smartblockfixture::FillBlock builds, held by a fresh Caller as block "SB". Each test runs Setup
// and then drives the editor with MouseDown at box centres from CentreOfBox or at the fixed points
// of the symbol item (4.6, 4.1) and the picture (4.1, 4.1). It checks the selection, button
// states, box texts, the overlay and the caller document. Messages go to MessageLog, which records
// titles and answers 1. Text prompts are answered by ask or AskText lambdas, and the save location
// by ChooseSaveFile.
const QString BlockName = QStringLiteral("SB");

// A caller drawing holding the test block as block "SB" (base point at the origin).
struct Caller
{
    QTemporaryDir dir;
    engine::Document document;
    explicit Caller(int decimals = 0)
    {
        engine::Document source;
        // The decimals count reaches the fixture; with 2 the percentage box shows "12.00" instead
        // of "12".
        smartblockfixture::FillBlock(source, dir.path(), decimals);
        engine::Block *block = MakeBlockFromFigures(document, source, -1);
        // The block built from the figures is renamed to "SB", the name every test passes to
        // Setup.
        document.Blocks().Rename(block->name(), BlockName);
        document.setModified(false);
    }
};

struct MessageLog
{
    QStringList titles;
    // The handler captures this, so a MessageLog must stay where it was constructed; a copy would
    // still write to the original's list.
    testsupport::ScopedOverride<SmartBlockMessageRunner> guard{
        SmartBlockMessageOverride(), [this](const QString &, int32_t, const QString &title) {
            titles << title;
            return 1;
        }};
};

struct ScopedLocale
{
    QLocale old;
    // old is constructed before the body runs, so it holds the previous default locale that the
    // destructor restores.
    explicit ScopedLocale(const QLocale &l) { QLocale::setDefault(l); }
    ~ScopedLocale() { QLocale::setDefault(old); }
};

QString Text(SmartBlockEditor &editor, int number)
{
    return GetUrlField(*FindSmartBlockTextBoxFigure(editor.document(), number),
                       SmartBlockTextField::Text);
}

// A box's primary figure holds its frame's handle in url field 2. A click at the frame's centre
// selects the box.
QPointF CentreOfBox(SmartBlockEditor &editor, int number)
{
    engine::Figure *primary = FindSmartBlockTextBoxFigure(editor.document(), number);
    engine::Figure *frame = editor.document().FindFromHandle(GetUrlField(*primary, 2));
    return frame->GetBoundingBox().center();
}

// A null selection gives 0, so a Tab that selects nothing appears as "0" in the walk.
int EditOrderOf(const engine::Figure *primary)
{
    return primary ? GetUrlField(*primary, SmartBlockTextField::EditOrder).toInt() : 0;
}

TEST(SmartBlockEditor, SetupCopiesTheBlockAsLooseRelinkedFigures)
{
    Caller caller;
    SmartBlockEditor editor;
    // An empty or unknown block name makes Setup fail.
    EXPECT_FALSE(editor.Setup(caller.document, "", ""));
    EXPECT_FALSE(editor.Setup(caller.document, "MISSING", ""));
    ASSERT_TRUE(editor.Setup(caller.document, BlockName, "Test"));
    engine::Document &doc = editor.document();
    EXPECT_FALSE(doc.Blocks().FindName(BlockName)); // exploded, then purged
    EXPECT_TRUE(doc.Blocks().FindName("NESTED"));
    for (const auto &f : doc.Figures()) {
        // Part 1 is a box's primary, which must hold its own handle in field 8. Part 3 must be
        // hidden, and every part above 1 must find its primary through the handle in field 2.
        const int part = ISOBJECTPARTOFTEXTBOX(f->url());
        if (part == 3) {
            EXPECT_EQ(f->HighLight(), engine::DisplayState::Hidden);
        }
        if (part == 1) {
            EXPECT_EQ(GetUrlField(*f, 8), f->handle());
        }
        if (part > 1) {
            EXPECT_TRUE(doc.FindFromHandle(GetUrlField(*f, 2)));
        }
    }
    // The sum box and the percentage box are the two calculated boxes.
    EXPECT_EQ(editor.CalculatedBoxes().size(), 2u);
}

TEST(SmartBlockEditor, ClicksSelectItemsAndSetTheButtons)
{
    Caller caller;
    SmartBlockEditor editor;
    ASSERT_TRUE(editor.Setup(caller.document, BlockName, ""));
    using Buttons = std::array<bool, 5>;
    struct Case
    {
        const char *what;
        QPointF point;
        Buttons buttons;
        int color; // 0: no frame
    };
    const std::vector<Case> cases = {
        {"an entered text box",
         CentreOfBox(editor, 1),
         {false, false, false, true, true},
         ItemFrameColor},
        {"a calculated text box",
         CentreOfBox(editor, 3),
         {false, false, false, true, true},
         CalculatedFrameColor},
        {"the symbol item's boundary edge",
         {4.6, 4.1},
         {true, true, false, false, true},
         ItemFrameColor},
        {"the picture", {4.1, 4.1}, {false, false, true, false, true}, ItemFrameColor},
        {"a plain line", {3.5, 4.5}, {false, false, false, false, false}, 0},
        {"empty space", {10, 10}, {false, false, false, false, false}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each click replaces the previous selection, so the cases are independent of one another.
        editor.MouseDown(c.point, 0.01);
        EXPECT_EQ(editor.ItemButtons(), c.buttons);
        EXPECT_EQ(editor.FrameShown(), c.color != 0);
        if (c.color) {
            EXPECT_EQ(editor.FrameColor(), c.color);
        }
    }
    // The boundary and the reference select the same pair.
    editor.MouseDown({4.6, 4.1}, 0.01);
    engine::Figure *boundary = editor.SelectedBoundary();
    engine::InsertFigure *reference = editor.SelectedReference();
    ASSERT_TRUE(boundary && reference);
    // A click on the reference's centre must select the same boundary and reference pair as a
    // click on the boundary edge.
    editor.MouseDown(reference->GetBoundingBox().center(), 0.02);
    EXPECT_EQ(editor.SelectedBoundary(), boundary);
    EXPECT_EQ(editor.SelectedReference(), reference);
    // A text box is framed by its boundary and its primary is the selection.
    editor.MouseDown(CentreOfBox(editor, 2), 0.01);
    EXPECT_EQ(ISOBJECTPARTOFTEXTBOX(editor.SelectedTextBox()->url()), 1);
    EXPECT_EQ(editor.CurrentEditOrder(), 2);
}

TEST(SmartBlockEditor, TabWalksTheEditOrderAndAGapSelectsNothing)
{
    Caller caller;
    frmBuildingBlockItemEditor window;
    window.Setup(caller.document, BlockName, "");
    window.show();
    SmartBlockEditor &editor = window.editor();
    QStringList walked;
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(window.vdPro1, k, m);
        walked << QString::number(EditOrderOf(editor.SelectedTextBox()));
    };
    // Tab moves from nothing to 1, then 2 and 3, and wraps to 1. Shift+Tab goes back to 3. Right
    // and Down move forward like Tab, and Up and Left move back, giving 1, 3, 2, 3.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Right);
    key(Qt::Key_Up);
    key(Qt::Key_Left);
    key(Qt::Key_Down);
    EXPECT_EQ(walked.join(' '), "1 2 3 1 3 1 3 2 3");
    EXPECT_TRUE(window.FrameItem() != 0);
    EXPECT_TRUE(window.Buttons[9]->isEnabled());

    // Edit orders 1, 2, 4: from 2 there is no box 3.
    SetUrlField(*FindTextBoxByEditOrder(editor.document(), 3), SmartBlockTextField::EditOrder, 4);
    editor.MouseDown(CentreOfBox(editor, 2), 0.01);
    QTest::keyClick(window.vdPro1, Qt::Key_Tab);
    EXPECT_FALSE(editor.SelectedTextBox());
    EXPECT_EQ(editor.CurrentEditOrder(), 2);
    EXPECT_EQ(window.FrameItem(), 0);
    for (int i = 6; i <= 10; ++i)
        EXPECT_FALSE(window.Buttons[size_t(i)]->isEnabled()) << i;
}

TEST(SmartBlockEditor, TypingRecomputesAndNumberBoxesRefuseBadEntries)
{
    ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    for (int decimals : {0, 2}) {
        Caller caller(decimals);
        SmartBlockEditor editor;
        ASSERT_TRUE(editor.Setup(caller.document, BlockName, ""));
        MessageLog log;
        QStringList answers;
        QStringList offered;
        // Records the text offered to the user and returns false, a cancel, once the queued
        // answers run out.
        const auto ask = [&](QString &text, int32_t &) {
            offered << text;
            if (answers.isEmpty())
                return false;
            text = answers.takeFirst();
            return true;
        };
        editor.MouseDown(CentreOfBox(editor, 1), 0.01);
        // Box 1 accepts only numbers. "123456" is refused with "Valid Numbers" and "12a" with
        // "Invalid Charaters", and "100" is accepted, with the old empty text offered each time.
        answers = {"123456", "12a", "100"};
        EXPECT_TRUE(editor.EditTextBoxText(ask));
        EXPECT_EQ(log.titles, QStringList({"Valid Numbers", "Invalid Charaters"}));
        EXPECT_EQ(offered, QStringList({"", "", ""})); // the old text each time
        editor.MouseDown(CentreOfBox(editor, 2), 0.01);
        answers = {"50"};
        EXPECT_TRUE(editor.EditTextBoxText(ask));
        // The sum box shows 100 + 50 = 150.
        EXPECT_EQ(Text(editor, 3), "150");
        EXPECT_EQ(Text(editor, 4), decimals == 0 ? "12" : "12.00");
        // The same text again is no change; a cancel is none either.
        answers = {"50"};
        // Returns false both when the same text is entered again and when the queue is empty,
        // which is a cancel.
        EXPECT_FALSE(editor.EditTextBoxText(ask));
        EXPECT_FALSE(editor.EditTextBoxText(ask));
        // Calculated boxes are locked.
        log.titles.clear();
        editor.MouseDown(CentreOfBox(editor, 3), 0.01);
        offered.clear();
        // A calculated box shows the locked message without calling ask at all.
        EXPECT_FALSE(editor.EditTextBoxText(ask));
        EXPECT_EQ(log.titles, QStringList({"Textbox Is Locked"}));
        EXPECT_TRUE(offered.isEmpty());
    }
}

TEST(SmartBlockEditor, ClearEmptiesEachKindOfItem)
{
    ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    Caller caller;
    SmartBlockEditor editor;
    ASSERT_TRUE(editor.Setup(caller.document, BlockName, ""));
    editor.ClearSelectedItem(); // nothing selected: nothing happens
    // With box 1 at 5 and a recalculation, box 3 shows 5. Clearing box 3 just recomputes it.
    SetTextBoxText(editor.document(), FindSmartBlockTextBoxFigure(editor.document(), 1), "5");
    RecalculateTextBoxes(editor.document(), editor.CalculatedBoxes());
    editor.MouseDown(CentreOfBox(editor, 3), 0.01);
    editor.ClearSelectedItem();
    EXPECT_EQ(Text(editor, 3), "5"); // a calculated box gets its value back
    editor.MouseDown(CentreOfBox(editor, 1), 0.01);
    editor.ClearSelectedItem();
    // Clearing box 1 empties it, and box 3 then shows an empty text rather than 0.
    EXPECT_EQ(Text(editor, 1), "");
    EXPECT_EQ(Text(editor, 3), "");
    editor.MouseDown({4.6, 4.1}, 0.01);
    editor.ClearSelectedItem();
    // A cleared symbol item points its reference at block "VDDIM_NONE" and hides it.
    EXPECT_EQ(editor.SelectedReference()->BlockName(), "VDDIM_NONE");
    EXPECT_EQ(editor.SelectedReference()->HighLight(), engine::DisplayState::Hidden);
    editor.MouseDown({4.1, 4.1}, 0.01);
    engine::ImageFigure *image = editor.SelectedImage();
    ASSERT_TRUE(image);
    editor.ClearSelectedItem();
    EXPECT_EQ(image->ImageFileName(), "");
}

TEST(SmartBlockEditor, SaveAsIsEnabledByDoubleClicksOnly)
{
    Caller caller;
    frmBuildingBlockItemEditor window;
    window.Setup(caller.document, BlockName, "");
    window.AskText = [](QString &text, int32_t &) {
        text = "7";
        return true;
    };
    window.show();
    SmartBlockEditor &editor = window.editor();
    editor.MouseDown(CentreOfBox(editor, 1), 0.01);
    // Button 9 edits the selected box through AskText, which answers "7". Neither button 9 nor
    // button 10 enables "Save as...", which is Command1[2].
    window.ToolbarButton(9);
    EXPECT_EQ(Text(editor, 1), "7");
    EXPECT_FALSE(window.Command1[2]->isEnabled());
    window.ToolbarButton(10);
    EXPECT_FALSE(window.Command1[2]->isEnabled());
    window.DoubleClick();
    EXPECT_TRUE(window.Command1[2]->isEnabled());
}

TEST(SmartBlockEditor, OkMakesANewBlockAndDropsTheUnusedOldOne)
{
    for (bool referenced : {false, true}) {
        SCOPED_TRACE(referenced ? "still referenced" : "unused");
        Caller caller;
        if (referenced)
            caller.document.AddBlockReference(BlockName, {0, 0});
        frmBuildingBlockItemEditor window;
        window.Setup(caller.document, BlockName, "");
        window.show();
        // Command1[0] is Ok. It returns a new block name that differs from "SB".
        QTest::mouseClick(window.Command1[0], Qt::LeftButton);
        EXPECT_FALSE(window.PRV_Cancel);
        EXPECT_FALSE(window.PRV_RetBlockName.isEmpty());
        EXPECT_NE(window.PRV_RetBlockName, BlockName);
        engine::Block *block = caller.document.Blocks().FindName(window.PRV_RetBlockName);
        ASSERT_TRUE(block);
        // The old block survives only when the caller still holds a reference to it.
        EXPECT_EQ(bool(caller.document.Blocks().FindName(BlockName)), referenced);
        // The new block holds the same figures, pictures and nested blocks.
        EXPECT_EQ(block->Figures().count(), window.editor().document().Figures().count());
        EXPECT_TRUE(caller.document.Blocks().FindName("NESTED"));
    }
}

TEST(SmartBlockEditor, CancelAndTheCloseBoxLeaveTheCallerUnchanged)
{
    for (bool closeBox : {false, true}) {
        Caller caller;
        const QByteArray before = smartblockfixture::SavedBytes(caller.document);
        frmBuildingBlockItemEditor window;
        window.Setup(caller.document, BlockName, "");
        window.AskText = [](QString &text, int32_t &) {
            text = "9";
            return true;
        };
        window.show();
        window.editor().MouseDown(CentreOfBox(window.editor(), 1), 0.01);
        // The box is edited through a double click before cancelling, so the unchanged bytes show
        // that the edit never reached the caller.
        window.DoubleClick();
        if (closeBox)
            window.close();
        else
            QTest::mouseClick(window.Command1[1], Qt::LeftButton);
        EXPECT_TRUE(window.PRV_Cancel);
        EXPECT_EQ(smartblockfixture::SavedBytes(caller.document), before);
    }
}

TEST(SmartBlockEditor, TheFrameIsAnOverlayNeverAFigure)
{
    Caller caller;
    frmBuildingBlockItemEditor window;
    window.Setup(caller.document, BlockName, "");
    window.show();
    engine::Document &doc = window.editor().document();
    // The figure count and revision are taken before selecting, so the frame can be shown to add
    // neither.
    const int figures = doc.Figures().count();
    const quint64 revision = doc.revision();
    window.editor().MouseDown(CentreOfBox(window.editor(), 1), 0.01);
    window.RefreshSelection();
    EXPECT_NE(window.FrameItem(), 0);
    EXPECT_TRUE(window.vdPro1->overlay().contains(window.FrameItem()));
    EXPECT_EQ(doc.Figures().count(), figures);
    EXPECT_EQ(doc.revision(), revision);
    // A zoom keeps the one frame item; a click on empty space removes it.
    window.ToolbarButton(2);
    EXPECT_EQ(window.vdPro1->overlay().count(), 1);
    window.editor().MouseDown({20, 20}, 0.01);
    window.RefreshSelection();
    EXPECT_EQ(window.vdPro1->overlay().count(), 0);
}

TEST(SmartBlockEditor, ZoomRules)
{
    Caller caller;
    frmBuildingBlockItemEditor window;
    window.Setup(caller.document, BlockName, "");
    window.show();
    // Button 3 shows the extents and button 2 zooms in by a factor of 1.15. Button 4 swaps to the
    // previous view: the first press returns to the extents and the second returns to the zoomed
    // view.
    window.ToolbarButton(3);
    const double extents = window.vdPro1->ViewSize();
    window.ToolbarButton(1); // the whole drawing is shown already
    EXPECT_DOUBLE_EQ(window.vdPro1->ViewSize(), extents);
    window.ToolbarButton(2);
    const double zoomed = window.vdPro1->ViewSize();
    EXPECT_NEAR(zoomed, extents / 1.15, 1e-9);
    window.ToolbarButton(4);
    EXPECT_DOUBLE_EQ(window.vdPro1->ViewSize(), extents);
    window.ToolbarButton(4);
    EXPECT_DOUBLE_EQ(window.vdPro1->ViewSize(), zoomed);
    // After 200 zoom-ins the pixel size has stopped at the first step at or below 0.0022, since a
    // step less would be above it.
    for (int i = 0; i < 200; ++i)
        window.ToolbarButton(2);
    EXPECT_LE(window.vdPro1->PixelSize(), 0.0022);
    EXPECT_GT(window.vdPro1->PixelSize() * 1.15, 0.0022); // it stopped at the first step past
}

TEST(SmartBlockEditor, PlacementStaysOnTheScreen)
{
    struct Case
    {
        EditorPlacement stored, expected;
    };
    // Screen 19200 x 14400 twips, 15 twips per pixel.
    const std::vector<Case> cases = {
        {{1000, 1000, 9000, 7000}, {1000, 1000, 9000, 7000}},
        {{30000, 1000, 9000, 7000}, {17400, 1000, 9000, 7000}}, // pulled back from the right
        {{-20000, -20000, 9000, 7000}, {-7200, -5200, 9000, 7000}},
        {{0, 0, 99999, 99999}, {0, 0, 19200, 14400}},
        {{0, 0, 100, 100}, {0, 0, 3000, 3000}}, // 200 pixels at least
    };
    for (const Case &c : cases) {
        // Each case stays at least 1800 twips (120 pixels) on screen. 30000 becomes 19200 - 1800 =
        // 17400, and -20000 becomes 1800 - 9000 = -7200. The size is capped at the screen and
        // raised to at least 3000 twips (200 pixels).
        const EditorPlacement p = ClampEditorPlacement(c.stored, 19200, 14400, 15);
        EXPECT_EQ(p.Left, c.expected.Left);
        EXPECT_EQ(p.Top, c.expected.Top);
        EXPECT_EQ(p.Width, c.expected.Width);
        EXPECT_EQ(p.Height, c.expected.Height);
    }
}

TEST(SmartBlockEditor, SaveAsWritesAFileThatRoundTrips)
{
    testsupport::ScopedHome home;
    Caller caller;
    MessageLog log;
    QTemporaryDir out;
    // Runs "Save as..." from a new window. It checks that ".vdf" is added to the name, the button
    // turns off and " (Edited)" is added to the description. A second forced click must not add it
    // again.
    const auto saveFrom = [&](engine::Document &callerDoc, const QString &block,
                              const QString &name) {
        frmBuildingBlockItemEditor window;
        window.Setup(callerDoc, block, "Panel");
        window.ChooseSaveFile = [&](QString &folder, QString &file) {
            folder = out.path();
            file = name;
            return true;
        };
        window.Command1[2]->setEnabled(true);
        QTest::mouseClick(window.Command1[2], Qt::LeftButton);
        EXPECT_EQ(window.PRV_RetNewSavePath, out.filePath(name + ".vdf"));
        EXPECT_FALSE(window.Command1[2]->isEnabled());
        EXPECT_EQ(window.editor().Description(), "Panel (Edited)");
        window.Command1[2]->setEnabled(true);
        QTest::mouseClick(window.Command1[2], Qt::LeftButton); // once only
        EXPECT_EQ(window.editor().Description(), "Panel (Edited)");
    };
    saveFrom(caller.document, BlockName, "first");
    engine::Document second;
    QString folder = out.path(), file = "first.vdf", full;
    ASSERT_TRUE(LoadSmartBlockFile(second, nullptr, nullptr, "", folder, file, "0", 0, 0, "", 1,
                                   false, full, true)
                    .ok());
    // The second file is saved from an editor opened on the block loaded back from the first, so
    // the two files can be compared figure by figure.
    saveFrom(second,
             engine::figure_cast<engine::InsertFigure>(second.Figures().last())->BlockName(),
             "second");
    engine::Document a, b;
    ASSERT_TRUE(a.Open(out.filePath("first.vdf")).ok());
    ASSERT_TRUE(b.Open(out.filePath("second.vdf")).ok());
    ASSERT_EQ(a.Figures().count(), b.Figures().count());
    for (int i = 0; i < a.Figures().count(); ++i) {
        const engine::Figure *fa = a.Figures().item(i);
        const engine::Figure *fb = b.Figures().item(i);
        EXPECT_EQ(fa->Type(), fb->Type()) << i;
        EXPECT_EQ(fa->Label(), fb->Label()) << i;
        // Url fields 2 and 8 hold handles, as the setup test shows. Fields 3, 6 and 7 are also
        // left out of the comparison.
        for (int field = 1; field <= 15; ++field)
            if (field != 2 && field != 3 && field != 6 && field != 7 && field != 8) {
                EXPECT_EQ(GetUrlField(*fa, field), GetUrlField(*fb, field)) << i << ' ' << field;
            }
        if (auto *ia = engine::figure_cast<engine::ImageFigure>(fa)) {
            auto *ib = engine::figure_cast<engine::ImageFigure>(fb);
            ASSERT_TRUE(ia->definition() && ib->definition());
            // The pictures are compared by their image content.
            EXPECT_EQ(ia->definition()->image(), ib->definition()->image());
        }
    }
    // The whole round trip must raise no message.
    EXPECT_TRUE(log.titles.isEmpty());
}

TEST(SmartBlockEditor, SaveAsIntoAFolderThatCannotTakeItSaysSoAndKeepsEditing)
{
    testsupport::ScopedHome home;
    Caller caller;
    MessageLog log;
    QTemporaryDir out;
    // A "folder" that is a plain file refuses the save whatever the user's rights.
    QFile blocker(out.filePath("blocker"));
    // An empty file named "blocker" is created, to be given as the save folder below.
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    frmBuildingBlockItemEditor window;
    window.Setup(caller.document, BlockName, "");
    // A snapshot of every figure's handle and url, to show that the failed save changes no figure.
    const QStringList before = [&] {
        QStringList s;
        for (const auto &f : window.editor().document().Figures())
            s << f->handle() + f->url();
        return s;
    }();
    window.ChooseSaveFile = [&](QString &folder, QString &file) {
        folder = out.filePath("blocker");
        file = "x";
        return true;
    };
    window.Command1[2]->setEnabled(true);
    QTest::mouseClick(window.Command1[2], Qt::LeftButton);
    // The failure reports one error title, returns no path and leaves "Save as..." enabled for
    // another try.
    EXPECT_EQ(log.titles, QStringList({"Error Saving Smart Block File"}));
    EXPECT_TRUE(window.PRV_RetNewSavePath.isEmpty());
    EXPECT_TRUE(window.Command1[2]->isEnabled());
    QStringList after;
    for (const auto &f : window.editor().document().Figures())
        after << f->handle() + f->url();
    EXPECT_EQ(after, before);
}

} // namespace
