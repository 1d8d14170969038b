// The file and folder dialog: name matching and extension rules as tables, then the window
// driven with real key and mouse events: completion, Backspace, default extensions, the
// overwrite question, the listed-file rule, cancel, folders only and the "Browser" section.
#include "core/colortable.h"
#include "core/frmload.h"
#include "core/messagebox.h"
#include "core/registry.h"
#include "support/messageanswerer.h"
#include "support/testsupport.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(FileDialogRules, TypedNameSelectsExactNameThenDefaultExtensionThenPrefix)
{
    // "plan" has no extension, and "Plan 2.vdf" comes before "Plan.vdf".
    const QStringList listed = {"Plan 2.vdf", "Plan.vdf", "plan", "Project1.vdf", "Site.VDF"};
    struct Case
    {
        const char *Typed;
        const char *Ext;
        int Expected;
    } cases[] = {
        {"Plan", "vdf", 2},     // exact (ignoring case) beats the longer names
        {"Plan.vdf", "vdf", 1}, // exact
        {"Plan 2", "vdf", 0},   // name + default extension
        {"Pla", "vdf", 0},      // only a prefix: the first listed
        {"site", "vdf", 4},     // name + extension, ignoring case
        {"  pro", "vdf", 3},    // left-trimmed
        {"Plann", "vdf", -1},   // nothing begins with it
        {"", "vdf", -1},        // blank
        {"   ", "vdf", -1},
    };
    // The rules run in order: the exact name ignoring case, then the typed name plus the default
    // extension, then the first listed name that begins with the typed text; blank or unmatched
    // text gives -1.
    for (const Case &c : cases)
        EXPECT_EQ(MatchTypedName(c.Typed, listed, c.Ext), c.Expected) << c.Typed;

    // Without "plan" listed, "Plan" finds "Plan.vdf" through the default extension and never
    // "Plan 2.vdf", which comes first in the list.
    EXPECT_EQ(MatchTypedName("Plan", {"Plan 2.vdf", "Plan.vdf"}, "vdf"), 1);
    // With no default extension, the prefix rule picks the first listed name, at index 0.
    EXPECT_EQ(MatchTypedName("Plan", {"Plan 2.vdf", "Plan.vdf"}, ""), 0);
}

TEST(FileDialogRules, DefaultExtensionsAndTheNameOkReturns)
{
    struct ExtCase
    {
        const char *Filter;
        const char *Ext;
    } exts[] = {{"*.vdf", "vdf"},
                {"*.csv", "csv"},
                {"csv", "csv"},
                {"*", ""},
                {"*.*", ""},
                {"", ""},
                {" *.PNG ", "PNG"},
                {"*.jpg;*.jpeg", "jpeg"},
                {"*.bmp;*.pdf;", "pdf"}};
    // The default extension is the last pattern's extension: a trailing ";" is ignored, blanks are
    // trimmed, "*" and "*.*" give none, and a bare "csv" is taken as it is.
    for (const ExtCase &c : exts)
        EXPECT_EQ(DefaultExtensionOf(c.Filter), c.Ext) << c.Filter;

    struct NameCase
    {
        const char *Name;
        const char *Ext;
        bool MustUse;
        const char *Result;
    } names[] = {{"report", "csv", false, "report.csv"},
                 {"report.txt", "csv", false, "report.txt"},
                 {"report.txt", "csv", true, "report.txt.csv"},
                 {"report.CSV", "csv", true, "report.CSV"},
                 {"csvdata.txt", "csv", true, "csvdata.txt.csv"},
                 {" Kitchen ", "vdf", false, "Kitchen.vdf"},
                 {"", "csv", true, ""},
                 {"notes", "", true, "notes"}};
    // The extension is added when the name has none; with MustUse it is added unless the name
    // already ends in it, ignoring case, so "csvdata.txt" still gets ".csv"; a blank name or an
    // empty extension adds nothing.
    for (const NameCase &c : names)
        EXPECT_EQ(ApplyDefaultExtension(c.Name, c.Ext, c.MustUse), c.Result) << c.Name;
}

TEST(FileDialogRules, DividerRangeAndResize)
{
    // Lowest is 85 and Highest works out to 600 - 23 - 15 - 27 - 20 - 33 - 5 - 75 = 402.
    const DividerRange r = ComputeDividerRange(10, 600, 23, 27, 33);
    EXPECT_EQ(r.Lowest, 85);
    EXPECT_EQ(r.Highest, 600 - 23 - 15 - 27 - 20 - 33 - 5 - 75);
    // The divider keeps at least 250 below it: at height 600 a divider at 300 leaves 300 below and
    // stays, while at 500 it moves to 500 - 250 = 250.
    EXPECT_EQ(DividerTopAfterResize(300, 600), 300);
    EXPECT_EQ(DividerTopAfterResize(300, 500), 250);
}

// Runs `action` once `window` is the active modal window (the dialog lets events run before
// its modal loop starts).
void WhenModal(QWidget *window, std::function<void()> action)
{
    // The timer has no parent and polls every 10 ms; it stops and deletes itself after running the
    // action once.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, window, action] {
        if (QApplication::activeModalWidget() != window)
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

class FileDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildColorTable(); // questions come as frmMsgBox
        // Each test works in a "Jobs" folder under its own scoped home.
        folder = QDir(home.path()).filePath("Jobs");
        QDir().mkpath(folder);
    }
    void touch(const QString &name, const QByteArray &contents = "x")
    {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    // Shows the dialog without its modal loop and waits for the listing.
    void open(frmLoad &dlg, const QString &startName = QString(), int listed = -1)
    {
        // Waits up to 30 s for the listing to end and, when `listed` is given, for exactly that
        // many items.
        dlg.SetupWindow(folder, startName, false);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !dlg.IsBusy() && dlg.IsListed() &&
                       (listed < 0 || dlg.File1->ItemCount() == listed);
            },
            30000));
    }
    static void openSettings(frmLoad &dlg)
    {
        // Flags 4096 give the open form; the filter is description and pattern separated by "|".
        dlg.CustomSettings("Open Project", 0, 3, 4096, "Project Files [*.vdf]|*.vdf", "*.vdf", "",
                           "Ok", "Cancel", false, false);
    }
    static void saveSettings(frmLoad &dlg, const QString &filter, const QString &def,
                             bool mustUse = false)
    {
        // Flags 6 give the save form; `mustUse` is passed last.
        dlg.CustomSettings("Save Comma Separated Values File", 1, 3, 6, filter, def, "", "Ok",
                           "Cancel", false, mustUse);
    }
    static QString selectedName(frmLoad &dlg)
    {
        const QModelIndexList rows = dlg.File1->SelectedItems();
        // Returns the display text of the first selected row, or an empty string when nothing is
        // selected.
        return rows.isEmpty() ? QString() : rows.first().data().toString();
    }

    testsupport::ScopedHome home;
    QString folder;
};

TEST_F(FileDialog, TypingCompletesTheFirstMatchAndBackspaceRemovesTheTail)
{
    touch("Project1.vdf");
    touch("Other.vdf");
    touch("notes.txt"); // not listed: the file type shows .vdf files only
    frmLoad dlg;
    openSettings(dlg);
    open(dlg, QString(), 2);
    EXPECT_EQ(dlg.windowTitle(), "Open Project");
    EXPECT_EQ(dlg.ctcomboFileType->currentText(), "Project Files [*.vdf]");
    EXPECT_EQ(dlg.PRV_DefaultExt, "vdf");
    // In the open form OK stays disabled until a listed file is chosen.
    EXPECT_FALSE(dlg.Command1[0]->isEnabled());

    // "pro" completes to the first match, and the added tail is selected so that the next key
    // replaces it.
    QTest::keyClicks(dlg.txtFileName, "pro");
    EXPECT_EQ(dlg.txtFileName->text(), "Project1.vdf");
    EXPECT_EQ(dlg.txtFileName->selectedText(), "ject1.vdf");
    EXPECT_EQ(selectedName(dlg), "Project1.vdf");
    EXPECT_TRUE(dlg.Command1[0]->isEnabled());

    QTest::keyClick(dlg.txtFileName, Qt::Key_Backspace);
    // The completion rewrote the typed letters in the file's case, so the text after Backspace is
    // "Pro", not "pro".
    EXPECT_EQ(dlg.txtFileName->text(), "Pro"); // the first letter came from the completion
    EXPECT_EQ(dlg.File1->SelectedCount(), 0);
    EXPECT_FALSE(dlg.Command1[0]->isEnabled()); // a listed file must be chosen

    // Typing on completes again; a name nothing begins with keeps OK disabled.
    QTest::keyClicks(dlg.txtFileName, "j");
    EXPECT_EQ(dlg.txtFileName->text(), "Project1.vdf");
    dlg.txtFileName->selectAll();
    // The whole text is selected first, so "zz" replaces it.
    QTest::keyClicks(dlg.txtFileName, "zz");
    EXPECT_EQ(dlg.txtFileName->text(), "zz");
    EXPECT_FALSE(dlg.Command1[0]->isEnabled());
    // The click on the disabled OK does nothing, and the dialog stays.
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());

    // A blank is refused in an empty name.
    dlg.txtFileName->clear();
    // A leading blank is not taken into an empty name.
    QTest::keyClick(dlg.txtFileName, Qt::Key_Space);
    EXPECT_EQ(dlg.txtFileName->text(), "");
}

TEST_F(FileDialog, OpenTakesTheExactNameNeverALongerOne)
{
    touch("Plan 2.vdf");
    touch("Plan.vdf");
    frmLoad dlg;
    openSettings(dlg);
    open(dlg, "Plan", 2);
    // The start name picks Plan.vdf, though Plan 2.vdf is listed first.
    EXPECT_EQ(dlg.File1->ItemNames(), QStringList({"Plan 2.vdf", "Plan.vdf"}));
    // The start name "Plan" picks "Plan.vdf" through the default extension rule.
    EXPECT_EQ(dlg.txtFileName->text(), "Plan.vdf");
    EXPECT_EQ(selectedName(dlg), "Plan.vdf");

    dlg.txtFileName->clear();
    QTest::keyClicks(dlg.txtFileName, "plan");
    EXPECT_EQ(dlg.txtFileName->text(), "Plan.vdf");
    // Typing "plan" completes to "Plan.vdf" with ".vdf" selected.
    EXPECT_EQ(dlg.txtFileName->selectedText(), ".vdf");
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.PRV_Cancel);
    EXPECT_EQ(dlg.PRV_RetName, "Plan.vdf");
    // The folder and the name come back separately.
    EXPECT_EQ(dlg.PRV_RetPath, folder);
    EXPECT_EQ(dlg.PRV_RetFileFormatIndex, 0);
}

TEST_F(FileDialog, ClickingAListedFileCopiesItsNameAndDoubleClickOpensIt)
{
    touch("Alpha.vdf");
    touch("Beta.vdf");
    frmLoad dlg;
    openSettings(dlg);
    open(dlg, QString(), 2);
    QAbstractItemView *view = dlg.File1->CurrentView();
    // Row 1 of the current view is "Beta.vdf"; it is scrolled into view so that the click point
    // lands on it.
    const QModelIndex beta = view->model()->index(1, 0, view->rootIndex());
    view->scrollTo(beta);
    const QPoint at = view->visualRect(beta).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dlg.txtFileName->text(), "Beta.vdf");
    EXPECT_TRUE(dlg.Command1[0]->isEnabled());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    // The double-click closes the dialog through the event loop, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.isVisible(); }, 3000));
    EXPECT_EQ(dlg.PRV_RetName, "Beta.vdf");
}

TEST_F(FileDialog, SaveAppliesTheDefaultExtensionOfTheChosenType)
{
    const QString filter = "Comma Separated Value Files[*.csv]|*.csv|All Files|*.*";
    struct Case
    {
        const char *Typed;
        bool MustUse;
        int Type; // -1 keeps the default type
        const char *Result;
    } cases[] = {{"report", false, -1, "report.csv"},
                 {"report.txt", false, -1, "report.txt"},
                 {"report.txt", true, -1, "report.txt.csv"},
                 {"report", false, 1, "report"}}; // "All Files" adds nothing
    // Each case uses a new dialog, and Return in the name box accepts.
    for (const Case &c : cases) {
        frmLoad dlg;
        saveSettings(dlg, filter, "*.csv", c.MustUse);
        open(dlg);
        if (c.Type >= 0) {
            dlg.ctcomboFileType->setCurrentIndex(c.Type);
            // setCurrentIndex does not emit activated, so the test emits it to run the dialog's
            // handler for a chosen type.
            emit dlg.ctcomboFileType->activated(c.Type);
        }
        QTest::keyClicks(dlg.txtFileName, c.Typed);
        QTest::keyClick(dlg.txtFileName, Qt::Key_Return);
        EXPECT_FALSE(dlg.isVisible()) << c.Typed;
        EXPECT_EQ(dlg.PRV_RetName, c.Result) << c.Typed;
        // The returned format index is the chosen type, or 0 when it is left at the default.
        EXPECT_EQ(dlg.PRV_RetFileFormatIndex, c.Type < 0 ? 0 : c.Type);
    }
}

TEST_F(FileDialog, SavingOverAnExistingFileAsksFirst)
{
    touch("Kitchen.vdf");
    frmLoad dlg;
    // Save flags with blank button captions; the dialog fills them in as "Save" and "Cancel".
    dlg.CustomSettings("Save Project", 1, 3, 6, "Project Files [*.vdf]|*.vdf", "*.vdf", "", "", "",
                       false, false);
    open(dlg, "Kitchen", 1);
    EXPECT_EQ(dlg.Command1[0]->text(), "Save"); // blank captions
    EXPECT_EQ(dlg.Command1[1]->text(), "Cancel");
    EXPECT_EQ(dlg.txtFileName->text(), "Kitchen.vdf");

    // The same dialog is answered No and then Yes.
    for (const int answer : {MsgResult::No, MsgResult::Yes}) {
        QString asked;
        // Posted before the click, it runs inside the question's modal loop, which the OK click
        // opens.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<frmMsgBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            asked = box->Text1->text().trimmed();
            for (QPushButton *b : box->Command1)
                if (b->text().remove('&') == (answer == MsgResult::Yes ? "Yes" : "No"))
                    QTest::mouseClick(b, Qt::LeftButton);
        });
        QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
        EXPECT_EQ(asked, "The file '" + QDir(folder).filePath("Kitchen.vdf") +
                             "' already exists.\n\nDo you wish to overwrite this file?");
        // After No the dialog stays open with the name and returns nothing.
        if (answer == MsgResult::No) {
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(dlg.txtFileName->text(), "Kitchen.vdf");
            EXPECT_TRUE(dlg.PRV_RetName.isEmpty());
        }
    }
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.PRV_RetName, "Kitchen.vdf");
    EXPECT_FALSE(dlg.PRV_Cancel);
}

TEST_F(FileDialog, ATypedPathIsTakenAsItIsAndAMissingFolderIsNamed)
{
    // "Other" is a sibling of "Jobs" under the home folder.
    const QString other = QDir(home.path()).filePath("Other");
    QDir().mkpath(other);
    touch("Kitchen.vdf");
    struct Case
    {
        int Flags; // 6 save, 4096 open
        QString Typed;
        QString Folder; // returned; empty: the dialog stays open with the message
        QString Name;
        QString Message;
    } const cases[] = {
        {6, other + "/Plan", other, "Plan.vdf", {}},
        {6, "../Other/Plan.vdf", other, "Plan.vdf", {}},
        {6, "Plan", folder, "Plan.vdf", {}},
        {6,
         home.path() + "/Missing/Plan.vdf",
         {},
         {},
         "The folder '" + QDir::toNativeSeparators(home.path() + "/Missing") + "' does not exist."},
        {4096, folder + "/Kitchen", folder, "Kitchen.vdf", {}},
        {4096,
         folder + "/Gone.vdf",
         {},
         {},
         "The file '" + QDir::toNativeSeparators(folder + "/Gone.vdf") + "' does not exist."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        // Collects the text of every message shown while this case runs.
        MessageAnswerer answers;
        frmLoad dlg;
        dlg.CustomSettings("Project", 1, 3, c.Flags, "Project Files [*.vdf]|*.vdf", "*.vdf", "",
                           "Ok", "Cancel", false, false);
        open(dlg);
        QTest::keyClicks(dlg.txtFileName, c.Typed);
        // A typed path enables OK even in the open form, unlike a typed name that matches no
        // listed file.
        EXPECT_TRUE(dlg.Command1[0]->isEnabled());
        QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
        if (c.Folder.isEmpty()) {
            ASSERT_EQ(answers.Texts.size(), 1);
            EXPECT_EQ(answers.Texts[0].trimmed().toStdString(), c.Message.toStdString());
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_TRUE(dlg.PRV_RetName.isEmpty());
        } else {
            EXPECT_TRUE(answers.Texts.isEmpty()) << answers.Texts.join(u'|').toStdString();
            EXPECT_FALSE(dlg.isVisible());
            EXPECT_EQ(dlg.PRV_RetPath, c.Folder);
            EXPECT_EQ(dlg.PRV_RetName, c.Name);
        }
    }
}

TEST_F(FileDialog, CancelAndCloseReturnNothingChosen)
{
    touch("Alpha.vdf");
    frmLoad dlg;
    openSettings(dlg);
    QString path = folder;
    QString name = "Alpha";
    bool sawAlpha = false;
    // Once the dialog is modal, the action waits for the listing, records whether the start name
    // was completed to "Alpha.vdf", and clicks Cancel.
    WhenModal(&dlg, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.IsBusy() && dlg.IsListed(); }, 30000));
        sawAlpha = dlg.txtFileName->text() == "Alpha.vdf";
        QTest::mouseClick(dlg.Command1[1], Qt::LeftButton);
    });
    // Setup runs the dialog modally and returns only after the Cancel click above.
    dlg.Setup(nullptr, 31, path, name, false, false);
    EXPECT_TRUE(sawAlpha);
    EXPECT_TRUE(dlg.PRV_Cancel);
    EXPECT_TRUE(dlg.PRV_RetName.isEmpty());
    EXPECT_TRUE(dlg.PRV_RetPath.isEmpty());
    // Cancel leaves both names empty and the format index at 0.
    EXPECT_EQ(dlg.PRV_RetFileFormatIndex, 0);

    frmLoad closed;
    openSettings(closed);
    open(closed);
    // Closing the window counts as a cancel.
    closed.close();
    EXPECT_FALSE(closed.isVisible());
    EXPECT_TRUE(closed.PRV_Cancel);
}

TEST_F(FileDialog, FoldersOnlyReturnsTheFolderAndNoName)
{
    const QString sub = QDir(folder).filePath("Inventory");
    QDir().mkpath(sub);
    frmLoad dlg;
    // Flags 2048 give the folders-only form, which hides the file list and both picture boxes.
    dlg.CustomSettings("Set Inventory Path", 0, 1, 2048, "", "", "", "Ok", "Cancel", true, false);
    dlg.SetupWindow(folder, QString(), false);
    dlg.show();
    EXPECT_FALSE(dlg.File1->isVisible());
    EXPECT_FALSE(dlg.Picture1[0]->isVisible());
    EXPECT_FALSE(dlg.Picture1[1]->isVisible());
    // Opening a folder alone enables OK, since no file is needed.
    dlg.OpenFolder(sub);
    EXPECT_TRUE(dlg.Command1[0]->isEnabled());
    QTest::mouseClick(dlg.Command1[0], Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.PRV_RetPath, sub);
    EXPECT_EQ(dlg.PRV_RetName, "");
    EXPECT_FALSE(dlg.PRV_Cancel);
}

TEST_F(FileDialog, BrowserSectionKeepsSizeStyleDividerAndColumns)
{
    touch("Alpha.vdf");
    {
        frmLoad dlg;
        openSettings(dlg);
        open(dlg, QString(), 1);
        // The defaults are stored in twips at 15 per pixel: 10785 / 15 = 719 wide and 10065 / 15 =
        // 671 high.
        EXPECT_EQ(dlg.size(), QSize(10785 / 15, 10065 / 15)); // defaults in twips
        EXPECT_TRUE(dlg.ViewButtons->actions()[0]->isChecked());
        // The dialog is held to at least 500 by 400.
        dlg.resize(300, 200); // held to the smallest size
        EXPECT_GE(dlg.width(), 500);
        EXPECT_GE(dlg.height(), 400);
        dlg.resize(640, 700);
        dlg.ViewStyleClicked(2);
        // Style 2 starts with column widths of 300, 100, 200 and 200.
        EXPECT_EQ(dlg.File1->ColumnWidths(), (std::array<int, 4>{300, 100, 200, 200}));
        dlg.File1->SetColumnWidths({250, 90, 120, 160});
        const int divider = dlg.DividerTop();
        // A height of divider + 100 leaves less than 250 below the divider, so it moves up to
        // height - 250.
        dlg.resize(640, divider + 100); // the divider moves up to keep 250 below it
        EXPECT_EQ(dlg.DividerTop(), dlg.height() - 250);
        // The window is restored to 640 by 700 before Cancel, so these are the values saved in
        // "Browser".
        dlg.resize(640, 700);
        QTest::mouseClick(dlg.Command1[1], Qt::LeftButton);
    }
    // Sizes are stored in twips: 640 * 15 = 9600 and 700 * 15 = 10500.
    EXPECT_EQ(ReadRegistryValue("Browser", "FormWidth"), QString::number(640 * 15));
    EXPECT_EQ(ReadRegistryValue("Browser", "FormHeight"), QString::number(700 * 15));
    EXPECT_EQ(ReadRegistryValue("Browser", "ViewStyle"), "2");
    EXPECT_EQ(ReadRegistryValue("Browser", "Column 0 Width"), "250");
    EXPECT_EQ(ReadRegistryValue("Browser", "Column 3 Width"), "160");
    // The stored divider is read back to compare with the reopened dialog.
    const int storedDivider = ReadRegistryValue("Browser", "DividerTop").toInt();

    frmLoad again;
    openSettings(again);
    open(again, QString(), 1);
    EXPECT_EQ(again.size(), QSize(640, 700));
    EXPECT_EQ(again.ViewStyleNumber(), 2);
    // Style 2 checks the second view button, as button 0 belongs to style 1.
    EXPECT_TRUE(again.ViewButtons->actions()[1]->isChecked());
    EXPECT_EQ(again.File1->ColumnWidths(), (std::array<int, 4>{250, 90, 120, 160}));
    EXPECT_EQ(again.DividerTop(), storedDivider);
    again.reject();

    // A stored style outside 1 to 5 presses no button.
    WriteRegistryValue("Browser", "ViewStyle", "9");
    frmLoad odd;
    openSettings(odd);
    open(odd);
    for (QAction *a : odd.ViewButtons->actions())
        EXPECT_FALSE(a->isChecked());
    odd.reject();
}

} // namespace

TEST_F(FileDialog, FolderTreeOpensAtTheDialogsFolderAndFollowsAFolderChange)
{
    // Deep enough that the folder lies far below the first rows of the tree.
    QString deep = folder;
    // Twelve nested folders, so that the current row starts well outside the tree's first screen.
    for (int i = 0; i < 12; ++i)
        deep = QDir(deep).filePath(QStringLiteral("level %1").arg(i));
    QDir().mkpath(deep);
    const QString other = QDir(folder).filePath("level 0/level 1/other");
    QDir().mkpath(other);
    touch("plan.vdf");
    frmLoad dlg;
    openSettings(dlg);
    // True when the dialog's folder is `path`, every ancestor of the current tree row is expanded,
    // and the row's centre lies inside the viewport.
    const auto inView = [&dlg](const QString &path) {
        const QModelIndex current = dlg.Dir1->currentIndex();
        if (QDir::cleanPath(dlg.CurrentFolder()) != QDir::cleanPath(path))
            return false;
        for (QModelIndex p = current.parent(); p.isValid(); p = p.parent())
            if (!dlg.Dir1->isExpanded(p))
                return false;
        const QRect rect = dlg.Dir1->visualRect(current);
        return rect.isValid() && dlg.Dir1->viewport()->rect().contains(rect.center());
    };
    dlg.SetupWindow(deep, QString(), false);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_TRUE(QTest::qWaitFor([&] { return inView(deep); }, 30000))
        << dlg.CurrentFolder().toStdString() << " | " << deep.toStdString() << " rect "
        << dlg.Dir1->visualRect(dlg.Dir1->currentIndex()).y() << " of "
        << dlg.Dir1->viewport()->height();
    // Later loads of the tree bring it back there: rows the loader inserts meanwhile may shift
    // the view for a moment before the dialog scrolls again.
    QTest::qWait(300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return inView(deep); }, 30000));

    // The other folder lies in a different branch, so the tree must expand and scroll again.
    dlg.OpenFolder(other);
    EXPECT_TRUE(QTest::qWaitFor([&] { return inView(other); }, 30000));
}

TEST_F(FileDialog, ListIsLockedWhileTheFolderIsListed)
{
    touch("plan.vdf");
    frmLoad dlg;
    openSettings(dlg);
    dlg.SetupWindow(folder, QString(), false);
    // Until the listing ends the list and Cancel wait, so that no half list is chosen from.
    // (Set-up lets events run, so a fast listing may already have ended here: whichever it
    // is, the controls must agree with it.)
    EXPECT_EQ(dlg.File1->isEnabled(), !dlg.IsBusy());
    EXPECT_EQ(dlg.Command1[1]->isEnabled(), !dlg.IsBusy());
    dlg.show();
    // After the listing both the list and Cancel are enabled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.IsBusy() && dlg.IsListed(); }, 30000));
    EXPECT_TRUE(dlg.File1->isEnabled());
    EXPECT_TRUE(dlg.Command1[1]->isEnabled());
    EXPECT_EQ(dlg.File1->ItemCount(), 1);
}

TEST_F(FileDialog, NewFolderRenameAndDeleteAskAndActOnlyAsAnswered)
{
    touch("old.vdf");
    QDir().mkpath(QDir(folder).filePath("Full/inner"));
    frmLoad dlg;
    dlg.CustomSettings("Open Project", 0, 3, 4096, "Project Files [*.vdf]|*.vdf", "*.vdf", "", "Ok",
                       "Cancel", true, false);
    open(dlg, QString(), 1);
    // Chooses the menu entry once the context menu is up; every question that follows gets
    // `answer` (any other message its first button), and its text is kept in `seen`.
    const auto useMenu = [&](QAbstractItemView *view, const QModelIndex &at, const QString &entry,
                             const QString &answer, QStringList &seen) {
        // The timer lives only for this call, so the context menu and every question it raises
        // must run their own event loops inside the emit below; it polls every 30 ms.
        QTimer answers;
        QObject::connect(&answers, &QTimer::timeout, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : menu->actions())
                    if (a->text() == entry) {
                        menu->setActiveAction(a);
                        QTest::keyClick(menu, Qt::Key_Return);
                        return;
                    }
                // A menu without the wanted entry is closed, so the test does not hang.
                menu->close();
                return;
            }
            auto *box = qobject_cast<frmMsgBox *>(QApplication::activeModalWidget());
            if (!box || box->Command1.isEmpty())
                return;
            seen << box->Text1->text().trimmed();
            QPushButton *button = box->Command1[0];
            // The first button is the fallback, which is what an empty answer or an information
            // box gets.
            for (QPushButton *b : box->Command1)
                if (b->text().remove('&') == answer)
                    button = b;
            QTest::mouseClick(button, Qt::LeftButton);
        });
        answers.start(30);
        // With no valid index the menu is requested at (5, 5).
        const QPoint pos = at.isValid() ? view->visualRect(at).center() : QPoint(5, 5);
        emit view->customContextMenuRequested(pos);
    };

    // Delete a file: No keeps it, Yes removes it.
    const QString file = QDir(folder).filePath("old.vdf");
    QAbstractItemView *list = dlg.File1->CurrentView();
    for (const char *answer : {"No", "Yes"}) {
        QStringList seen;
        // Row 0 is fetched again each round, since the listing changes after a delete.
        const QModelIndex item = list->model()->index(0, 0, list->rootIndex());
        useMenu(list, item, "Delete", answer, seen);
        EXPECT_EQ(seen, QStringList{"Delete '" + file + "'?"}) << answer;
        // The file exists afterwards only when the answer was No.
        EXPECT_EQ(QFile::exists(file), QString(answer) == "No");
    }

    // A folder with contents is never removed, even after Yes.
    {
        const QString full = QDir(folder).filePath("Full");
        dlg.OpenFolder(full);
        QStringList seen;
        // Yes is answered, and a second message then says that only an empty folder can be
        // deleted.
        useMenu(dlg.Dir1, dlg.Dir1->currentIndex(), "Delete", "Yes", seen);
        EXPECT_TRUE(QFileInfo(full).isDir());
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen[0], "Delete '" + full + "'?");
        EXPECT_TRUE(seen[1].contains("only an empty folder can be deleted here"));
    }

    // New Folder makes a numbered name when the plain one is taken, and opens it for renaming.
    dlg.OpenFolder(folder);
    // The second round finds "New Folder" already taken, so the next one is numbered "(2)".
    for (const char *expected : {"New Folder", "New Folder (2)"}) {
        QStringList seen;
        useMenu(dlg.Dir1, dlg.Dir1->currentIndex(), "New Folder", QString(), seen);
        EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QString::fromLatin1(expected))).isDir())
            << expected;
        // The new folder's name is open for editing.
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : dlg.Dir1->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QString::fromLatin1(expected));
        // Escape ends the edit, and the folder keeps the name it was given.
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}
