// The record editor driven with real events: rows of each row family, the field checks and
// their messages, the drop-down lists that learn typed values, save and reopen, the walk of Tab
// and Enter, the project mode's write-back and reload, and the selection-list manager.
#include "core/colortable.h"
#include "core/settings.h"
#include "datagen/inventorydata.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorylists.h"
#include "inventory/inventorytestutil.h"
#include "inventory/inventorywindowstate.h"
#include "inventory/itemeditorrows.h"
#include "inventory/projectinventory.h"
#include "inventorywindows/frmdatabaserecord.h"
#include "support/messageanswerer.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace inventorytest;

// Declared so that googletest can print QString values when an expectation on them fails, instead
// of a raw byte dump.
void PrintTo(const QString &text, std::ostream *out);

namespace {

// Builds list file contents: every value padded with spaces to the fixed width, Latin-1, back to
// back with no separator. For example {"Ivory"} at width 15 gives "Ivory" and ten spaces, 15
// bytes. A longer value is not cut, because leftJustified only truncates when asked to.
QByteArray ListFile(const QStringList &values, int width)
{
    QByteArray bytes;
    for (const QString &v : values)
        bytes += v.leftJustified(width, u' ').toLatin1();
    return bytes;
}

// A file that cannot be opened reads as an empty array, so a missing file and an empty one compare
// equal here; the list manager test checks existence separately.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a scratch database folder through db, and EditedProjectItem() is set to a default
// ProjectItem through edited, so a test starts from an empty item unless it assigns one.
class RecordEditorTest : public ::testing::Test
{
protected:
    // The colour table is built in the constructor, before any window of the test is created.
    RecordEditorTest() { BuildColorTable(); }

    // Builds the editor on EditedProjectItem() and shows it as the active window.
    void Open(frmDatabaseRecord &w, int32_t type, int32_t formSetup = 0, int32_t index = 0)
    {
        // Every window opened through this helper uses the RECEPTACLES category, so the list files
        // it reads are named RECEPTACLES_<field>.kvl in the scratch folder. formSetup 1 is the
        // project mode, and index names the ProjectInventory() entry being edited.
        w.Setup(type, QStringLiteral("RECEPTACLES"), QStringLiteral("Edit Inventory Item"),
                formSetup, index);
        w.show();
        w.activateWindow();
        // A failed assertion here returns only from Open, not from the calling test; the test
        // carries on with a window that is not active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // Lets pending show and focus events land, so focusWidget() is settled before the test
        // reads it; the Tab test expects the first text row to hold the focus.
        QCoreApplication::processEvents();
    }

    // The input of the row with the caption.
    static QWidget *RowInput(frmDatabaseRecord &w, const QString &caption)
    {
        // The editor keeps one array per row kind, so a row's input is found by counting earlier
        // rows of the same kind. For rows Text, Number, Text, List, the caption of the third row
        // maps to Text1[1] and the fourth to ctCombo1[0].
        const QVector<EditorRow> &rows = ItemEditorRows(w.SetupType);
        int text = 0, number = 0, list = 0;
        for (const EditorRow &row : rows) {
            const bool match = row.Caption == caption;
            if (row.Kind == EditorRowKind::Text) {
                if (match)
                    return w.Text1[text];
                ++text;
            } else if (row.Kind == EditorRowKind::Number) {
                if (match)
                    return w.ctNEdit1[number];
                ++number;
            } else {
                if (match)
                    return w.ctCombo1[list];
                ++list;
            }
        }
        // An unknown caption gives nullptr, which callers assert against before typing.
        return nullptr;
    }

    // Types with real mouse and key events rather than setText, so the inputs' keystroke filters
    // and focus handling run as a user would trigger them.
    static void TypeInto(QWidget *input, const QString &text)
    {
        QWidget *target = input;
        // For an editable combo box, the keys must go to its line edit.
        if (auto *combo = qobject_cast<QComboBox *>(input))
            target = combo->lineEdit();
        // The click at x = 5 lands on the text area near the left edge, away from a combo box's
        // arrow.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, target->height() / 2));
        // Ctrl+A followed by Delete clears whatever the box held, so the typed text replaces it
        // instead of being added to it.
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Delete);
        QTest::keyClicks(target, text);
    }

    static QString TextOf(QWidget *input)
    {
        if (auto *combo = qobject_cast<QComboBox *>(input))
            return combo->currentText();
        // Anything that is not a combo box is read as a QLineEdit; this covers both the text rows
        // and the number rows here.
        return static_cast<QLineEdit *>(input)->text();
    }

    DatabaseFolderFixture db;
    testsupport::ScopedOverride<ProjectItem> edited{EditedProjectItem(), ProjectItem()};
};

} // namespace

// The counts per type give the number of text, number and list rows. Type 99 gives no rows at all,
// yet the description box is still shown. The project-only buttons appear only when formSetup is
// 1.
TEST_F(RecordEditorTest, RowsFollowTheTypeAndTheMode)
{
    // Gives the first list of type 36 one value, so its "..." button is enabled while the second
    // list, which has no file, stays disabled.
    WriteBytes(db.Path("RECEPTACLES_Manufacturer.kvl"), ListFile({"Leviton"}, 30));
    struct Case
    {
        int32_t Type;
        int Texts, Numbers, Lists;
    } cases[] = {{36, 3, 4, 2}, {53, 4, 5, 5}, {14, 4, 5, 1},
                 {24, 1, 2, 0}, {64, 8, 2, 1}, {99, 0, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Type);
        frmDatabaseRecord w;
        Open(w, c.Type);
        const QVector<EditorRow> &rows = ItemEditorRows(c.Type);
        ASSERT_EQ(w.Label1.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(w.Label1[i]->text(), rows[i].Caption);
        EXPECT_EQ(w.Text1.size(), c.Texts);
        EXPECT_EQ(w.ctNEdit1.size(), c.Numbers);
        EXPECT_EQ(w.ctCombo1.size(), c.Lists);
        // Each list row has its own "..." button, so the two arrays are the same length.
        EXPECT_EQ(w.cmdOpenEditor.size(), c.Lists);
        EXPECT_TRUE(w.txtDescription->isVisible());
        EXPECT_FALSE(w.Command1[2]->isVisible());
        EXPECT_FALSE(w.ctcmdUpdateInfo->isVisible());
        // A list with values has its "..." button; an empty one has not.
        if (c.Type == 36) {
            EXPECT_TRUE(w.cmdOpenEditor[0]->isEnabled());
            EXPECT_EQ(w.ctCombo1[0]->count(), 1);
            EXPECT_FALSE(w.cmdOpenEditor[1]->isEnabled());
            // The list's Tag carries the width 30 that the list file was written with, followed by
            // the field name without its colon.
            EXPECT_EQ(w.ctCombo1[0]->property("Tag").toString(),
                      QStringLiteral("0,30,Manufacturer"));
        }
        w.close();
    }
    frmDatabaseRecord project;
    Open(project, 36, 1, 0);
    EXPECT_TRUE(project.Command1[2]->isVisible());
    EXPECT_TRUE(project.ctcmdUpdateInfo->isVisible());
    // 6900 / 15 is integer division giving 460, so the project-mode window must be at least 460
    // pixels wide.
    EXPECT_GT(project.width(), 6900 / 15 - 1);
}

// The cases show the accepted form: a number, which may be a fraction like 4/0 or a decimal, then
// a unit in any case. A bare number, a unit placed first, "square" without "millimeters", two
// slashes, two decimal points or an empty string are refused. A doubled space between number and
// unit is accepted.
TEST(RecordEditorChecks, WireSizes)
{
    const struct
    {
        const char *Text;
        bool Valid;
    } cases[] = {{"10 AWG", true},
                 {"4/0 awg", true},
                 {"2.5 mm²", true},
                 {"6 mm2", true},
                 {"16 square millimeters", true},
                 {"250 MCM", true},
                 {"10", false},
                 {"AWG 10", false},
                 {"1/2/0 AWG", false},
                 {"16 square", false},
                 {"", false},
                 {"1.5.2 AWG", false},
                 {"12  AWG", true}};
    for (const auto &c : cases)
        EXPECT_EQ(IsValidWireSize(QString::fromUtf8(c.Text)), c.Valid) << c.Text;
}

// Shown differs from Typed where the input drops keys as they come in. "12a0.555" becomes
// "120.55", losing the letter and a third decimal. "123456.5" becomes "12345.5", so a sixth whole
// digit is refused. For a row without decimals, "3.7x21" becomes "372". For the Volts text of type
// 14, the x and the second slash are dropped.
TEST_F(RecordEditorTest, CheckedFieldsRefuseBadValuesWithTheirMessages)
{
    const struct
    {
        int32_t Type;
        const char *Caption;
        const char *Typed;
        const char *Shown;   // what the box holds after typing
        const char *Message; // title of the message on leaving, "" none
    } cases[] = {
        {23, "Height:", "2 Feet 3 Inches", "2 Feet 3 Inches", ""},
        {23, "Height:", "450 mm", "450 mm", ""},
        {23, "Width:", "tall", "tall", "Measurement Error"},
        {53, "Wire Size:", "4/0 awg", "4/0 awg", ""},
        {53, "Wire Size:", "2.5 MM²", "2.5 MM²", ""},
        {53, "Wire Size:", "10", "10", "Wire Size Error"},
        {53, "Wire Size:", "AWG 10", "AWG 10", "Wire Size Error"},
        {14, "Volts:", "120/24x0/", "120/240", ""},
        {36, "Volts:", "12a0.555", "120.55", ""},
        {36, "My Cost:", "123456.5", "12345.5", ""},
        {53, "Number Of Conductors:", "3.7x21", "372", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        // Every message box shown while the answerer lives is recorded in Titles and Texts, so its
        // title and text can be checked afterwards.
        MessageAnswerer answers;
        frmDatabaseRecord w;
        Open(w, c.Type);
        QWidget *input = RowInput(w, QString::fromLatin1(c.Caption));
        ASSERT_NE(input, nullptr);
        TypeInto(input, QString::fromUtf8(c.Typed));
        EXPECT_EQ(TextOf(input), QString::fromUtf8(c.Shown));
        // Leaving the box with Tab is what starts the check; typing alone never shows a message.
        QTest::keyClick(input, Qt::Key_Tab);
        // Gives any message that was queued on leaving the box time to appear and be answered.
        QTest::qWait(30);
        const QString message = QString::fromLatin1(c.Message);
        if (message.isEmpty()) {
            EXPECT_TRUE(answers.Titles.isEmpty()) << answers.Titles.join(u',').toStdString();
        } else {
            ASSERT_EQ(answers.Titles, QStringList{message});
            // The expected opening of the text is chosen by the title: a title starting with M,
            // the measurement message, opens with "The value you entered"; the wire size message
            // opens with "The size you entered".
            EXPECT_TRUE(answers.Texts[0].startsWith(message.startsWith(u'M')
                                                        ? QStringLiteral("The value you entered")
                                                        : QStringLiteral("The size you entered")));
            EXPECT_EQ(w.focusWidget(), input); // back in the box
            // Save refuses the value too, and nothing is taken over.
            QTest::mouseClick(w.Command1[0], Qt::LeftButton);
            QTest::qWait(30);
            EXPECT_TRUE(w.isVisible());
            // Cancel leaves without a further message.
            const qsizetype before = answers.Titles.size();
            // A bad value is typed again so that Cancel is tried while the field still fails its
            // check; Cancel must add no message.
            TypeInto(input, QStringLiteral("bad"));
            QTest::mouseClick(w.Command1[1], Qt::LeftButton);
            QTest::qWait(30);
            EXPECT_EQ(answers.Titles.size(), before);
            EXPECT_TRUE(w.PRV_Canceled);
            EXPECT_FALSE(w.isVisible());
        }
    }
}

// The list file starts with LEVITON in capitals at width 30; every later comparison is on the raw
// file bytes, so both the stored case and the padding are checked.
TEST_F(RecordEditorTest, TypedListValuesAreLearnedOnceInAnyCase)
{
    const QString file = db.Path("RECEPTACLES_Manufacturer.kvl");
    WriteBytes(file, ListFile({"LEVITON"}, 30));
    MessageAnswerer answers;
    frmDatabaseRecord w;
    Open(w, 36);
    QWidget *manufacturer = RowInput(w, QStringLiteral("Manufacturer:"));
    QWidget *colour = RowInput(w, QStringLiteral("Color:"));
    // The same name in another case is no new value.
    TypeInto(manufacturer, QStringLiteral("leviton"));
    // The Tab leaves the box with "leviton", which matches LEVITON without regard to case, so
    // nothing is appended.
    QTest::keyClick(manufacturer, Qt::Key_Tab);
    EXPECT_EQ(ReadFile(file), ListFile({"LEVITON"}, 30));
    // A new name is appended once, whatever case it comes back in.
    for (const QString &typed :
         {QStringLiteral("Hubbell"), QStringLiteral("HUBBELL"), QStringLiteral(" hubbell ")}) {
        TypeInto(manufacturer, typed);
        // Clicking into the Color box moves the focus, and that is what makes the editor take the
        // typed manufacturer. Only "Hubbell", the first spelling, is written; the capitalised form
        // and the one with surrounding spaces match it and are skipped.
        QTest::mouseClick(static_cast<QComboBox *>(colour)->lineEdit(), Qt::LeftButton);
    }
    EXPECT_EQ(ReadFile(file), ListFile({"LEVITON", "Hubbell"}, 30));
    EXPECT_EQ(static_cast<QComboBox *>(manufacturer)->count(), 2);
    // A first value creates the list file and enables its "..." button.
    EXPECT_FALSE(w.cmdOpenEditor[1]->isEnabled());
    TypeInto(colour, QStringLiteral("Ivory"));
    QTest::keyClick(colour, Qt::Key_Return); // Enter moves on and leaves the list
    EXPECT_EQ(ReadFile(db.Path("RECEPTACLES_Color.kvl")), ListFile({"Ivory"}, 15));
    EXPECT_TRUE(w.cmdOpenEditor[1]->isEnabled());
    // The list's width bounds what is typed.
    TypeInto(colour, QStringLiteral("A very long colour name"));
    EXPECT_EQ(static_cast<QComboBox *>(colour)->currentText(), QStringLiteral("A very long col"));
    // A value picked from the list is taken as it stands.
    TypeInto(manufacturer, QString());
    static_cast<QComboBox *>(manufacturer)->setFocus();
    auto *box = static_cast<QComboBox *>(manufacturer);
    // Alt+Down opens the combo box popup; the test then waits until the view is shown before
    // clicking its first row.
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier); // opens the list
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->view()->isVisible(); }));
    QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {},
                      box->view()->visualRect(box->model()->index(0, 0)).center());
    EXPECT_EQ(static_cast<QComboBox *>(manufacturer)->currentText(), QStringLiteral("LEVITON"));
    EXPECT_TRUE(answers.Titles.isEmpty());
}

// Each row gets a value its check accepts. Number rows get i % 9 + 1, with ".25" added when the
// row has decimals, so the fourth row gives "4" or "4.25". Checked text rows get "2 Feet", "12
// AWG" or "120/240", and the other rows get "V" followed by the index.
TEST_F(RecordEditorTest, SavedFieldsComeBackOnReopening)
{
    for (int32_t type : {36, 53, 14, 64}) {
        SCOPED_TRACE(type);
        MessageAnswerer answers;
        ProjectItem start;
        ClearProjectItem(start);
        start.ItemType = type;
        start.RecordId = 4711;
        start.Quantity = 9;
        SetFixedText(start.DataFileName, QStringLiteral("RECEPTACLES.kvi"));
        // RecordId, Quantity and the data file name are set beforehand, to show that saving keeps
        // fields the editor does not display.
        EditedProjectItem() = start;
        QMap<QString, QString> typed;
        {
            frmDatabaseRecord w;
            Open(w, type);
            int i = 0;
            for (const EditorRow &row : ItemEditorRows(type)) {
                QString value;
                if (row.Kind == EditorRowKind::Number)
                    value = row.Decimals == 0 ? QString::number(i % 9 + 1)
                                              : QStringLiteral("%1.25").arg(i % 9 + 1);
                else if (row.CheckCode == QStringLiteral("3"))
                    value = QStringLiteral("2 Feet");
                else if (row.CheckCode == QStringLiteral("4"))
                    value = QStringLiteral("12 AWG");
                else if (row.CheckCode == QStringLiteral("2"))
                    value = QStringLiteral("120/240");
                else
                    value = QStringLiteral("V%1").arg(i);
                TypeInto(RowInput(w, row.Caption), value);
                typed.insert(row.Caption, value);
                ++i;
            }
            QTest::mouseClick(w.txtDescription, Qt::LeftButton);
            // The description is typed with surrounding spaces; after saving it must come back
            // without them.
            QTest::keyClicks(w.txtDescription, QStringLiteral("  A described item "));
            QTest::mouseClick(w.Command1[0], Qt::LeftButton);
            EXPECT_FALSE(w.PRV_Canceled);
            EXPECT_FALSE(w.isVisible());
        }
        const ProjectItem saved = EditedProjectItem();
        EXPECT_EQ(saved.RecordId, 4711);
        EXPECT_EQ(FixedText(saved.DataFileName), QStringLiteral("RECEPTACLES.kvi"));
        EXPECT_EQ(saved.Quantity, 9); // a field without a row keeps what was read
        EXPECT_EQ(FixedText(saved.Description), QStringLiteral("A described item"));
        for (const EditorRow &row : ItemEditorRows(type))
            if (row.Field.FieldKind == ItemFieldRef::Single)
                EXPECT_FLOAT_EQ(ReadItemSingle(saved, row.Field),
                                typed.value(row.Caption).toFloat());
        // Reopening must put back the exact typed strings. A value like "3.25" must not come back
        // as "3.250" or "3".
        frmDatabaseRecord again;
        Open(again, type);
        for (const EditorRow &row : ItemEditorRows(type))
            EXPECT_EQ(TextOf(RowInput(again, row.Caption)), typed.value(row.Caption))
                << row.Caption.toStdString();
        EXPECT_EQ(again.txtDescription->toPlainText(), QStringLiteral("A described item"));
        again.close();
        EXPECT_TRUE(answers.Titles.isEmpty());
    }
}

// The expected walk is TabOrder() limited to enabled, visible controls other than the description,
// and cut at the Save button. A disabled "..." button, such as the one for an empty list, is
// skipped by the walk.
TEST_F(RecordEditorTest, TabAndEnterWalkTheRowsInOrder)
{
    WriteBytes(db.Path("RECEPTACLES_Manufacturer.kvl"), ListFile({"Leviton"}, 30));
    frmDatabaseRecord w;
    Open(w, 36);
    QTest::qWait(20);
    // The expected walk: every row control and the "..." button of a list with values.
    QVector<QWidget *> expected;
    for (QWidget *c : w.TabOrder())
        if (c->isEnabled() && c->isVisible() && c != w.txtDescription)
            expected.append(c);
    expected.resize(expected.indexOf(w.Command1[0]));
    ASSERT_EQ(w.focusWidget(), static_cast<QWidget *>(w.Text1[0])); // the first row
    // Inside an editable combo box the focus sits on its line edit; mapping that back to the combo
    // box lets the walk be compared with TabOrder().
    auto focusedControl = [&w]() -> QWidget * {
        QWidget *f = w.focusWidget();
        if (f && qobject_cast<QComboBox *>(f->parentWidget()))
            return f->parentWidget();
        return f;
    };
    // Enter must move through the rows exactly as Tab does, and after the last row either key must
    // land on the description.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
        w.Text1[0]->setFocus();
        QVector<QWidget *> walked;
        for (int i = 0; i < expected.size(); ++i) {
            walked.append(focusedControl());
            QTest::keyClick(w.focusWidget(), key);
        }
        EXPECT_EQ(walked, expected) << key;
        EXPECT_EQ(focusedControl(), static_cast<QWidget *>(w.txtDescription)) << key;
    }
}

// Each of the three ways out must set PRV_Canceled, hide the window, and keep the name the item
// had before the edit.
TEST_F(RecordEditorTest, CancelEscapeAndCloseBoxLeaveTheItem)
{
    ProjectItem start;
    ClearProjectItem(start);
    SetFixedText(start.Name, QStringLiteral("Duplex"));
    for (int how = 0; how < 3; ++how) {
        EditedProjectItem() = start;
        frmDatabaseRecord w;
        Open(w, 36);
        TypeInto(RowInput(w, QStringLiteral("Item Name:")), QStringLiteral("Changed"));
        if (how == 0)
            QTest::mouseClick(w.Command1[1], Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(w.focusWidget(), Qt::Key_Escape);
        else
            w.close();
        EXPECT_TRUE(w.PRV_Canceled) << how;
        EXPECT_FALSE(w.isVisible()) << how;
        EXPECT_EQ(FixedText(EditedProjectItem().Name), QStringLiteral("Duplex")) << how;
    }
}

// The file holds record 7 first and record 9 second. The edited item is record 9 and sits at index
// 1 of ProjectInventory(), which matches the index passed to Open.
TEST_F(RecordEditorTest, ProjectModeWritesBackAndReloadsByRecordId)
{
    InventoryRecord a = MakeRecord(36, "Duplex 15 A"), b = MakeRecord(36, "Duplex 20 A");
    a.RecordId = 7;
    b.RecordId = 9;
    b.Single1 = 120;
    WriteBytes(db.Path("RECEPTACLES.kvi"), QByteArray(RecordBytes(a), InventoryRecordSize) +
                                               QByteArray(RecordBytes(b), InventoryRecordSize));
    testsupport::ScopedOverride<std::vector<ProjectItem>> inventory{ProjectInventory(), {}};
    ProjectItem item = RecordToProjectItem(b, QStringLiteral("RECEPTACLES.kvi"));
    ProjectInventory() = {ProjectItem(), item};

    // Reload: the record's values come into the rows, nothing else changes.
    {
        // The answerer replies 0 to the "Update Information" question, and the reload then goes
        // ahead.
        MessageAnswerer answers({{QStringLiteral("Update Information"), 0}});
        EditedProjectItem() = item;
        frmDatabaseRecord w;
        Open(w, 36, 1, 1);
        TypeInto(RowInput(w, QStringLiteral("Volts:")), QStringLiteral("240"));
        QTest::mouseClick(w.ctcmdUpdateInfo, Qt::LeftButton);
        // The reload replaces the typed 240 with 120, the value stored in record 9's Single1.
        EXPECT_EQ(TextOf(RowInput(w, QStringLiteral("Volts:"))), QStringLiteral("120"));
        EXPECT_EQ(answers.Titles, QStringList{QStringLiteral("Update Information")});
        // A record no longer in its file is reported and the rows stay.
        ProjectInventory()[1].RecordId = 99;
        TypeInto(RowInput(w, QStringLiteral("Volts:")), QStringLiteral("277"));
        QTest::mouseClick(w.ctcmdUpdateInfo, Qt::LeftButton);
        EXPECT_EQ(answers.Titles.last(), QStringLiteral("Database Record Not Found"));
        EXPECT_EQ(TextOf(RowInput(w, QStringLiteral("Volts:"))), QStringLiteral("277"));
        ProjectInventory()[1].RecordId = 9;
        w.close();
    }
    // Save And Update Database: the project's copy and the record found by its id.
    {
        MessageAnswerer answers;
        EditedProjectItem() = item;
        frmDatabaseRecord w;
        Open(w, 36, 1, 1);
        TypeInto(RowInput(w, QStringLiteral("Item Name:")), QStringLiteral("Duplex GFCI"));
        // Save And Update Database writes both the project's copy and the file record found by
        // RecordId.
        QTest::mouseClick(w.Command1[2], Qt::LeftButton);
        EXPECT_EQ(answers.Titles, QStringList{QStringLiteral("Update The Database")});
        EXPECT_FALSE(w.PRV_Canceled);
        EXPECT_TRUE(w.DatabaseUpdateRan);
        EXPECT_EQ(w.DatabaseUpdateFlags, 0u);
        EXPECT_EQ(FixedText(EditedProjectItem().Name), QStringLiteral("Duplex GFCI"));
        QFile f(db.Path("RECEPTACLES.kvi"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        InventoryRecord second, first;
        // Records are read by 1-based position: only the second record, the one with id 9, gets
        // the new name, and the first keeps its own.
        ASSERT_TRUE(ReadInventoryRecord(f, 2, second).ok());
        ASSERT_TRUE(ReadInventoryRecord(f, 1, first).ok());
        EXPECT_EQ(FixedText(second.Name), QStringLiteral("Duplex GFCI"));
        EXPECT_EQ(FixedText(first.Name), QStringLiteral("Duplex 15 A"));
    }
    // A missing item file: the item is still saved and the failure is said.
    {
        MessageAnswerer answers;
        // With the item file deleted, the item must still be saved, and the failure is reported
        // with the system's reason for the missing file. No new file is created.
        QFile::remove(db.Path("RECEPTACLES.kvi"));
        EditedProjectItem() = item;
        frmDatabaseRecord w;
        Open(w, 36, 1, 1);
        TypeInto(RowInput(w, QStringLiteral("Item Name:")), QStringLiteral("Kept"));
        QTest::mouseClick(w.Command1[2], Qt::LeftButton);
        EXPECT_EQ(answers.Titles, (QStringList{QStringLiteral("Update The Database"),
                                               QStringLiteral("Update Error")}));
        // The system's reason follows the sentence.
        EXPECT_TRUE(answers.Texts.value(1).contains(QString::fromLocal8Bit(std::strerror(ENOENT))))
            << answers.Texts.value(1).toStdString();
        EXPECT_EQ(w.DatabaseUpdateFlags, UpdateFlag::AccessError);
        EXPECT_FALSE(w.PRV_Canceled);
        EXPECT_EQ(FixedText(EditedProjectItem().Name), QStringLiteral("Kept"));
        EXPECT_FALSE(QFile::exists(db.Path("RECEPTACLES.kvi")));
    }
    // A stored file name that leaves the Database folder is never written.
    SetFixedText(EditedProjectItem().DataFileName, QStringLiteral("../RECEPTACLES.kvi"));
    // This check runs after the last window has saved, with only the stored file name changed to
    // point above the Database folder; the update must refuse it with AccessError.
    EXPECT_EQ(UpdateDatabaseFromRecord(), UpdateFlag::AccessError);
}

// Judged by their effect on the file, ctcmdItemButtons[0] moves the chosen row up, [1] moves it
// down and [2] deletes it. All three stay disabled until a row is chosen.
TEST_F(RecordEditorTest, ListManagerMovesAndDeletesInTheFile)
{
    const QString file = db.Path("RECEPTACLES_Color.kvl");
    WriteBytes(file, ListFile({"White", "Ivory", "Black"}, 15));
    frmDatabaseListManager m;
    m.Setup(QStringLiteral("RECEPTACLES_Color.kvl"), 15);
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    ASSERT_EQ(m.List1->count(), 3);
    for (QPushButton *b : m.ctcmdItemButtons)
        EXPECT_FALSE(b->isEnabled());
    auto clickRow = [&m](int row) {
        QTest::mouseClick(m.List1->viewport(), Qt::LeftButton, {},
                          m.List1->visualItemRect(m.List1->item(row)).center());
    };
    clickRow(0);
    EXPECT_FALSE(m.ctcmdItemButtons[0]->isEnabled());
    EXPECT_TRUE(m.ctcmdItemButtons[1]->isEnabled());
    // Moving a row rewrites the whole file in the new order, and the selection follows the moved
    // value to row 1.
    QTest::mouseClick(m.ctcmdItemButtons[1], Qt::LeftButton);
    EXPECT_EQ(ReadFile(file), ListFile({"Ivory", "White", "Black"}, 15));
    EXPECT_EQ(m.List1->currentRow(), 1);
    clickRow(2);
    // The last row cannot move down, so the down button is disabled there.
    EXPECT_FALSE(m.ctcmdItemButtons[1]->isEnabled());
    QTest::mouseClick(m.ctcmdItemButtons[0], Qt::LeftButton);
    EXPECT_EQ(ReadFile(file), ListFile({"Ivory", "Black", "White"}, 15));
    // Delete the last row: the new last row is chosen; Delete key as the button.
    clickRow(2);
    QTest::mouseClick(m.ctcmdItemButtons[2], Qt::LeftButton);
    EXPECT_EQ(ReadFile(file), ListFile({"Ivory", "Black"}, 15));
    EXPECT_EQ(m.List1->currentRow(), 1);
    // The Delete key removes rows as the delete button does. After two presses the file is empty
    // but still exists, and every button is disabled because no row is left.
    QTest::keyClick(m.List1, Qt::Key_Delete);
    QTest::keyClick(m.List1, Qt::Key_Delete);
    EXPECT_EQ(ReadFile(file), QByteArray());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(m.List1->count(), 0);
    for (QPushButton *b : m.ctcmdItemButtons)
        EXPECT_FALSE(b->isEnabled());
}

TEST_F(RecordEditorTest, EveryRowFitsTheWindow)
{
    // A receptacle and a wire as an electrician fills them in; KELVANE_SCREENSHOT_DIR keeps
    // pictures of both.
    WriteBytes(db.Path("RECEPTACLES_Manufacturer.kvl"), ListFile({"Leviton", "Hubbell"}, 30));
    InventoryRecord duplex = MakeRecord(36, "Duplex Receptacle 20 A");
    SetFixedText(duplex.Text30a, QStringLiteral("Leviton"));
    SetFixedText(duplex.Text30b, QStringLiteral("5362-W"));
    SetFixedText(duplex.Text15a, QStringLiteral("White"));
    SetFixedText(duplex.Text25a, QStringLiteral("Commercial"));
    SetFixedText(duplex.Description,
                 QStringLiteral("Commercial grade duplex, back and side wired"));
    duplex.Single1 = 125;
    duplex.Single2 = 20;
    duplex.Single3 = 3.85f;
    InventoryRecord wire = MakeRecord(53, "THHN Copper");
    SetFixedText(wire.Text30a, QStringLiteral("Southwire"));
    SetFixedText(wire.Text10a, QStringLiteral("600 V"));
    SetFixedText(wire.Text25a, QStringLiteral("THHN"));
    SetFixedText(wire.Text25b, QStringLiteral("12 AWG"));
    SetFixedText(wire.Text15a, QStringLiteral("Black"));
    SetFixedText(wire.Text15b, QStringLiteral("Stranded"));
    SetFixedText(wire.Text25c, QStringLiteral("Copper"));
    wire.Long1 = 1;
    wire.Single1 = 600;
    wire.Single2 = 20;
    wire.Single3 = 0.21f;
    const QString dir = qEnvironmentVariable("KELVANE_SCREENSHOT_DIR");
    // The loop uses two filled-in records, of types 36 and 53, each loaded through
    // RecordToProjectItem exactly as a saved item would be.
    for (const auto &[record, name] : {std::pair{duplex, "record-editor-receptacle.png"},
                                       std::pair{wire, "record-editor-wire.png"}}) {
        SCOPED_TRACE(name);
        EditedProjectItem() = RecordToProjectItem(record, QStringLiteral("RECEPTACLES.kvi"));
        frmDatabaseRecord w;
        Open(w, record.ItemType);
        const QRect inside = w.rect();
        QVector<QWidget *> all(w.Label1.begin(), w.Label1.end());
        all += w.TabOrder();
        // Every visible caption and every control in TabOrder() must lie fully inside the window,
        // and the buttons must sit below the description.
        for (QWidget *c : all)
            if (c->isVisible())
                EXPECT_TRUE(inside.contains(c->geometry())) << c->metaObject()->className();
        EXPECT_GT(w.Command1[0]->y(), w.txtDescription->geometry().bottom());
        const QImage picture = w.grab().toImage();
        EXPECT_FALSE(picture.isNull());
        // A picture is saved only when KELVANE_SCREENSHOT_DIR is set; otherwise the grab only has
        // to succeed.
        if (!dir.isEmpty())
            picture.save(dir + u'/' + QString::fromLatin1(name));
        w.close();
    }
}

// Save on an unchanged item gives back its record byte for byte: for every item of the shipped
// inventory (whose types have fields the editor shows no row for, such as a speaker's sizes, a
// sensor's colour or a pump's rating) and for a hot tub holding 35.5 gallons, which the editor
// shows with its decimals.
TEST_F(RecordEditorTest, EveryShippedItemSavesUnchangedByteForByte)
{
    // The shipped inventory is generated from the source data into a temporary folder, and the
    // database folder setting points there for the rest of the test.
    QTemporaryDir generated;
    const ErrorResult made = GenerateShippedInventory(
        testsupport::sourcePath(QStringLiteral("data/inventory")), generated.path());
    ASSERT_TRUE(made.ok()) << qPrintable(made.ErrorText);
    const QString folder = ShippedInventoryFolder(generated.path());
    testsupport::ScopedOverride<QString> database(Settings().DatabaseFolder, folder);

    struct Item
    {
        QString File;
        InventoryRecord Record;
    };
    std::vector<Item> items;
    for (const QFileInfo &file :
         QDir(folder).entryInfoList({QStringLiteral("*.kvi")}, QDir::Files, QDir::Name)) {
        const QByteArray bytes = ReadFile(file.filePath());
        // Every full record of each .kvi file is taken in turn; trailing bytes shorter than one
        // record are left out.
        for (qsizetype at = 0; at + InventoryRecordSize <= bytes.size();
             at += InventoryRecordSize) {
            InventoryRecord record;
            std::memcpy(&record, bytes.constData() + at, InventoryRecordSize);
            items.push_back({file.fileName(), record});
        }
    }
    ASSERT_FALSE(items.empty());
    // The hot tub is added because its gallons value has decimals, and it must show as "35.5" and
    // save back with the same bytes.
    InventoryRecord tub = MakeRecord(39, QStringLiteral("Hot Tub 6 Person"), 77);
    tub.Single2 = 35.5f; // Gallons
    tub.Single6 = 4999.5f;
    SetFixedText(tub.Text25a, QStringLiteral("Acrylic"));
    items.push_back({QStringLiteral("HOT TUBS.kvi"), tub});

    for (const Item &item : items) {
        const QString name = item.File + QStringLiteral(" / ") + FixedText(item.Record.Name);
        SCOPED_TRACE(qPrintable(name));
        EditedProjectItem() = RecordToProjectItem(item.Record, item.File);
        frmDatabaseRecord w;
        // The category comes from each record's own file name instead of Open's fixed RECEPTACLES,
        // and the window is shown without waiting for it to become active.
        w.Setup(item.Record.ItemType, BaseCategoryOfItemFile(item.File),
                QStringLiteral("Edit Inventory Item"), 0, 0);
        w.show();
        if (item.Record.ItemType == 39)
            EXPECT_EQ(TextOf(RowInput(w, QStringLiteral("Gallons:"))), QStringLiteral("35.5"));
        // The answerer is created after the window is shown, so only messages raised by Save are
        // recorded; any message makes the test fail.
        MessageAnswerer answers;
        QTest::mouseClick(w.Command1[0], Qt::LeftButton);
        EXPECT_TRUE(answers.Titles.isEmpty()) << qPrintable(answers.Texts.join(u'|'));
        ASSERT_FALSE(w.isVisible()) << "saved and closed";
        ASSERT_FALSE(w.PRV_Canceled);
        const InventoryRecord saved = ProjectItemToRecord(EditedProjectItem());
        // Saving an untouched item must give back the record byte for byte, including fields that
        // have no row in the editor.
        EXPECT_EQ(QByteArray(RecordBytes(saved), InventoryRecordSize),
                  QByteArray(RecordBytes(item.Record), InventoryRecordSize));
        EXPECT_EQ(FixedText(EditedProjectItem().DataFileName), item.File);
    }
}
