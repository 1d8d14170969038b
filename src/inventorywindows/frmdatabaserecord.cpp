// The record editor: rows built from the item type's row table, fill and read of the rows, the
// Save / Cancel / Save And Update Database buttons, the field checks and the learning lists.
#include "inventorywindows/frmdatabaserecord.h"

#include "core/colortable.h"
#include "core/messagebox.h"
#include "core/numbertext.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorylists.h"
#include "inventory/inventorywindowstate.h"
#include "inventory/itemeditorrows.h"
#include "inventory/projectinventory.h"
#include "properties/selectionproperties.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <cmath>

namespace {

// Sizes below are twips, as the layout is given; a pixel is 15 twips on the 96 dpi screen.
int Px(int twips)
{
    // Integer division drops the remainder. Example: 2415 twips gives 161 pixels and 300 gives 20.
    return twips / 15;
}

// Set as the "role" property of the Cancel button only; the other two buttons get an empty string.
const QString CancelRole = QStringLiteral("cancel");

// The three rows that keep the leading blanks the user typed (120/240 aligned by hand).
bool KeepsLeadingBlanks(int32_t itemType, const EditorRow &row)
{
    // ReadRecordFromControls writes these rows with SetFixedTextUntrimmed. Every other text row
    // goes through WriteItemText.
    return (itemType == 14 && row.Caption == QStringLiteral("Volts:")) ||
           (itemType == 28 && row.Caption == QStringLiteral("Frame:")) ||
           (itemType == 64 && row.Caption == QStringLiteral("Status:"));
}

// Returns the start of text field 1 to 20 inside the record. Any other index returns null, but
// width is set from ItemTextFieldWidth before the range check either way.
char *TextFieldPointer(InventoryRecord &record, int32_t index, int32_t &width)
{
    // Offsets follow the record layout; ItemTextFieldWidth gives each field's width.
    static const std::size_t offsets[21] = {0,
                                            offsetof(InventoryRecord, Description),
                                            offsetof(InventoryRecord, Name),
                                            offsetof(InventoryRecord, Text30a),
                                            offsetof(InventoryRecord, Text30b),
                                            offsetof(InventoryRecord, Text25a),
                                            offsetof(InventoryRecord, Text25b),
                                            offsetof(InventoryRecord, Text25c),
                                            offsetof(InventoryRecord, Text20a),
                                            offsetof(InventoryRecord, Text20b),
                                            offsetof(InventoryRecord, Text20c),
                                            offsetof(InventoryRecord, Text20d),
                                            offsetof(InventoryRecord, Text20e),
                                            offsetof(InventoryRecord, Text15a),
                                            offsetof(InventoryRecord, Text15b),
                                            offsetof(InventoryRecord, Text15c),
                                            offsetof(InventoryRecord, Text15d),
                                            offsetof(InventoryRecord, Text15e),
                                            offsetof(InventoryRecord, Text10a),
                                            offsetof(InventoryRecord, Text10b),
                                            offsetof(InventoryRecord, Text2)};
    width = ItemTextFieldWidth(index);
    if (index < 1 || index > 20)
        return nullptr;
    return reinterpret_cast<char *>(&record) + offsets[index];
}

QString TagField(const QWidget *w, int n)
{
    // The Tag property holds comma-separated values, and n counts from 1. Example: a drop-down's
    // tag "0,30,Colors" gives 30 for n = 2 and Colors for n = 3. A text box's tag holds its check
    // code and, for code 1, its allowed characters.
    return w->property("Tag").toString().section(u',', n - 1, n - 1);
}

QString NumberText(float value, int32_t decimals)
{
    // Zero decimals truncates toward zero, so 2.7 shows as 2. Otherwise SingleText formats in the
    // current locale. Only an exponent result is rewritten in fixed notation, with 4 places when
    // decimals is negative.
    if (decimals == 0)
        return QString::number(int64_t(value));
    QString text = SingleText(value, QLocale());
    if (text.contains(u'e', Qt::CaseInsensitive)) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        text = locale.toString(double(value), 'f', decimals < 0 ? 4 : decimals);
    }
    return text;
}

double NumberValue(const QLineEdit *box)
{
    QLocale locale;
    bool ok = false;
    const double v = locale.toDouble(box->text().trimmed(), &ok);
    if (ok)
        return v;
    return box->text().trimmed().toDouble();
}

// Whether a number row's text can still become a valid value while typing.
QValidator *NumberValidator(int32_t digits, int32_t decimals, QObject *parent)
{
    // The locale's decimal point is escaped because it may be a pattern character such as '.'.
    const QString point = QRegularExpression::escape(QLocale().decimalPoint());
    // Example: digits 5 and decimals 2, in a locale with a dot, give \d{0,5}(\.\d{0,2})?. So
    // 12345.67 is accepted and 123456 is not. Empty text also matches, and no sign is allowed.
    // Digits below 1 still allow one digit.
    QString pattern = QStringLiteral("\\d{0,%1}").arg(std::max(1, digits));
    if (decimals != 0)
        pattern += QStringLiteral("(%1\\d{0,%2})?").arg(point).arg(decimals < 0 ? 4 : decimals);
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

void ShowUpdateReport(uint32_t flags, const QString &reason)
{
    // The system's reason, when there is one, follows the sentence.
    const QString why = reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason;
    // NotFound is checked first, then AccessError, then OtherError. Flags of 0 show nothing, and
    // only the access error adds the reason.
    if (flags & UpdateFlag::NotFound)
        ShowMessage(QStringLiteral("The record could not be updated because it could not be found "
                                   "in the database. The item may have been deleted from the "
                                   "datatbase after it was used to the project."),
                    MsgFlags::Information, QStringLiteral("Database Item Not Found"));
    else if (flags & UpdateFlag::AccessError)
        ShowMessage(QStringLiteral("An error occurred while accessing the database. The database "
                                   "may not have been updated") +
                        why,
                    MsgFlags::Information, QStringLiteral("Update Error"));
    else if (flags & UpdateFlag::OtherError)
        ShowMessage(QStringLiteral("An error occurred while trying to update the database. The "
                                   "database may not have been updated"),
                    MsgFlags::Exclamation, QStringLiteral("Update Error"));
}

} // namespace

// ---- Checks
// ----------------------------------------------------------------------------------------

QString BaseCategoryOfItemFile(const QString &dataFileName)
{
    // Example: "LIGHTS_INDOOR.kvi" gives LIGHTS. A name without an underscore comes back whole,
    // less the .kvi.
    QString name = dataFileName.trimmed();
    if (name.endsWith(QStringLiteral(".kvi"), Qt::CaseInsensitive))
        name.chop(4);
    return name.section(u'_', 0, 0);
}

uint32_t UpdateDatabaseFromRecord(QString *reason)
{
    // Writes the edited project item over its record in its item file and returns 0 or an
    // UpdateFlag. reason is set only when the open or the write failed.
    const ProjectItem &item = EditedProjectItem();
    const QString name = ItemFileNameOf(FixedText(item.DataFileName));
    // Only a bare item file name of the Database folder is written: the name comes from a
    // project file.
    if (name.isEmpty() || !IsBareItemFileName(name))
        return UpdateFlag::AccessError;
    ErrorResult r;
    DatabaseFile file =
        OpenDatabaseFile(JoinPath(Settings().DatabaseFolder, name), FileAccess::ReadWrite,
                         FileShare::Read, FileCreation::OpenExisting, r);
    if (file) {
        // The record is found by its id, not by position. A result below 1 means no record has
        // that id.
        const int32_t n = FindRecordById(*file, item.RecordId);
        if (n < 1)
            return UpdateFlag::NotFound;
        int32_t at = n;
        if ((r = WriteInventoryRecord(*file, at, ProjectItemToRecord(item))).ok())
            return 0;
    }
    // Reaching here means the open or the write failed, and r holds that error.
    if (reason)
        *reason = r.ErrorText;
    return UpdateFlag::AccessError;
}

// ---- The window
// ------------------------------------------------------------------------------------

struct frmDatabaseRecord::RowControl
{
    // The row description copied from ItemEditorRows, giving the field, kind, width and check
    // code.
    EditorRow Row;
    QWidget *Input = nullptr; // the text box, number box or drop-down
    int32_t TabIndex = 0;
    // ReadRecordFromControls compares the current text with this to leave untouched rows alone.
    QString Filled; // the text the last fill put in
};

// The dialog is built empty. Setup creates all its controls and must run before exec.
frmDatabaseRecord::frmDatabaseRecord(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDatabaseRecord"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
}

frmDatabaseRecord::~frmDatabaseRecord()
{
    // RowControl objects are not QObjects, so they are freed here. The widgets belong to the
    // dialog.
    qDeleteAll(m_rows);
}

void frmDatabaseRecord::Setup(int32_t setup_type, const QString &base_categoryname,
                              const QString &form_caption, int32_t form_setup,
                              int32_t db_recordindex)
{
    // A non-zero form_setup picks the wider panel form with the two database buttons.
    // db_recordindex is the project inventory index that the update button reads from.
    SetupType = setup_type;
    BaseCategoryName = base_categoryname.trimmed();
    RecordIndex = db_recordindex;
    FormSetup = form_setup != 0 ? 1 : 0;
    PRV_Canceled = false;
    setWindowTitle(form_caption);

    const int formWidth = FormSetup ? 7380 : 6900;
    const int inner = formWidth - 120;
    lblDescription = new QLabel(QStringLiteral("Description"), this);
    lblDescription->setAlignment(Qt::AlignCenter);
    txtDescription = new QPlainTextEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setTabChangesFocus(true);
    txtDescription->installEventFilter(this);
    // Index 0 is Save, 1 Cancel and 2 Save And Update Database; Command1Click acts on that index.
    const char *captions[3] = {"Save", "Cancel", "Save And Update Database"};
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        Command1[i]->setAutoDefault(false);
        Command1[i]->setProperty("role", i == 1 ? CancelRole : QString());
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1Click(i); });
    }
    ctcmdUpdateInfo =
        new QPushButton(QStringLiteral("Update This Record From The Database..."), this);
    ctcmdUpdateInfo->setAutoDefault(false);
    {
        QPalette p = ctcmdUpdateInfo->palette();
        SetEnabledTextColor(p, QPalette::ButtonText, ColorTableColor(12));
        ctcmdUpdateInfo->setPalette(p);
    }
    connect(ctcmdUpdateInfo, &QPushButton::clicked, this, &frmDatabaseRecord::UpdateInfoClick);

    // Rows.
    int top = -90;
    int tab = 0;
    const QVector<EditorRow> &rows = ItemEditorRows(setup_type);
    for (const EditorRow &row : rows) {
        top += 300 + 120;
        auto *label = new QLabel(row.Caption, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(Px(255), Px(top), Px(2115), Px(300));
        Label1.append(label);
        auto *rc = new RowControl;
        rc->Row = row;
        rc->TabIndex = tab;
        // A list row takes two tab stops, for the drop-down and its ... button; other rows take
        // one. The TabIndex values stay consecutive, which FocusNextField relies on.
        if (row.Kind == EditorRowKind::List) {
            auto *combo = new QComboBox(this);
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setGeometry(Px(2415), Px(top - 30), Px(3435), Px(315) + 4);
            combo->lineEdit()->setMaxLength(row.ListWidth);
            // Field 2 of the tag is the record width of the list file, and field 3 the list name
            // that goes into its file name.
            combo->setProperty("Tag",
                               QStringLiteral("0,%1,%2").arg(row.ListWidth).arg(row.ListName));
            combo->setProperty("TabIndex", tab);
            combo->installEventFilter(this);
            combo->lineEdit()->installEventFilter(this);
            auto *button = new QToolButton(this);
            button->setText(QStringLiteral("..."));
            button->setToolTip(QStringLiteral("Manage The Selection List"));
            button->setGeometry(Px(2415 + 3435 + 15), Px(top - 30), Px(315) + 2, Px(315) + 4);
            button->setFocusPolicy(Qt::StrongFocus);
            button->setProperty("TabIndex", tab + 1);
            button->setEnabled(false);
            button->installEventFilter(this); // Enter moves on, as in the rows
            // listRow is the index the drop-down gets in ctCombo1 just below, so the lambda and
            // cmdOpenEditor refer to the same row.
            const int listRow = int(ctCombo1.size());
            connect(button, &QToolButton::clicked, this,
                    [this, listRow] { OpenListEditor(listRow); });
            ctCombo1.append(combo);
            cmdOpenEditor.append(button);
            // The tag must be set before this load, which reads it. The ... button is enabled only
            // when the list file gave entries.
            LoadSelectionListCombo(combo);
            button->setEnabled(combo->count() > 0);
            rc->Input = combo;
            m_tabOrder << combo << button;
            tab += 2;
        } else {
            auto *box = new QLineEdit(this);
            box->setGeometry(Px(2415), Px(top - 30), Px(3750), Px(315) + 4);
            box->setProperty("TabIndex", tab);
            box->installEventFilter(this);
            if (row.Kind == EditorRowKind::Text) {
                // The box can hold no more than the record field's width, so typed text fits the
                // field.
                box->setMaxLength(ItemTextFieldWidth(row.Field.Index));
                box->setProperty("Tag", row.CheckCode);
                Text1.append(box);
            } else {
                // Number boxes carry no tag and are not in Text1, so eventFilter's key checks
                // leave them to the validator.
                box->setValidator(NumberValidator(row.Digits, row.Decimals, box));
                box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                ctNEdit1.append(box);
            }
            rc->Input = box;
            m_tabOrder << box;
            tab += 1;
        }
        m_rows.append(rc);
    }

    // Description and buttons.
    lblDescription->setGeometry(Px((inner - 5550) / 2), Px(top + 450), Px(5550), Px(255));
    const int descTop = top + 450 + 255 + 75;
    txtDescription->setGeometry(Px(540), Px(descTop), Px(inner - 1080), Px(660));
    txtDescription->setProperty("TabIndex", tab);
    m_tabOrder << txtDescription;
    int buttonTop = descTop + 660 + 300;
    // Without FormSetup, Save And Update and the update-from-database button stay hidden and only
    // Save and Cancel are placed.
    Command1[2]->setVisible(FormSetup != 0);
    ctcmdUpdateInfo->setVisible(FormSetup != 0);
    if (FormSetup) {
        ctcmdUpdateInfo->setGeometry(Px((inner - 3945) / 2), Px(descTop + 660 + 180), Px(3945),
                                     Px(360));
        buttonTop = descTop + 660 + 180 + 360 + 300;
        // Example: inner is 7380 - 120 = 7260 and total is 6570, so Save starts at 345. Save And
        // Update and Cancel follow it with 180-twip gaps.
        const int total = 1620 + 240 + 1620 + 180 + 2910;
        const int save = (inner - total) / 2;
        Command1[0]->setGeometry(Px(save), Px(buttonTop), Px(1620), Px(435));
        Command1[2]->setGeometry(Px(save + 1620 + 180), Px(buttonTop), Px(2910), Px(435));
        Command1[1]->setGeometry(Px(save + 1620 + 180 + 2910 + 180), Px(buttonTop), Px(1620),
                                 Px(435));
        m_tabOrder << ctcmdUpdateInfo;
    } else {
        // Example: inner is 6900 - 120 = 6780 and total is 3615, so Save starts at 1582 and Cancel
        // 375 twips after Save ends.
        const int total = 1620 + 375 + 1620;
        const int save = (inner - total) / 2;
        Command1[0]->setGeometry(Px(save), Px(buttonTop), Px(1620), Px(435));
        Command1[1]->setGeometry(Px(save + 1620 + 375), Px(buttonTop), Px(1620), Px(435));
    }
    // The button tab indices follow the description's in the order Save, Save And Update, Cancel.
    // Cancel's is the last FocusNextField tries, even when Save And Update is hidden.
    Command1[0]->setProperty("TabIndex", tab + 1);
    Command1[2]->setProperty("TabIndex", tab + 2);
    Command1[1]->setProperty("TabIndex", tab + 3);
    m_tabOrder << Command1[0] << Command1[2] << Command1[1];
    // Qt's own tab chain follows the same order as the TabIndex values.
    for (int i = 1; i < m_tabOrder.size(); ++i)
        QWidget::setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);
    setFixedSize(Px(formWidth), Px(buttonTop + 1200 - 400));

    // The controls are filled from EditedProjectItem, so callers set it before Setup.
    WriteRecordToControls(setup_type, EditedProjectItem());
}

void frmDatabaseRecord::WriteRecordToControls(int32_t itemType, const ProjectItem &item)
{
    // Rows only exist for SetupType, so another type fills nothing and keeps m_filledFrom as it
    // was.
    if (itemType != SetupType)
        return; // the rows were built for another type
    // The whole item is kept so ReadRecordFromControls can start from it and keep the fields that
    // have no row.
    m_filledFrom = item;
    for (RowControl *rc : std::as_const(m_rows)) {
        const ItemFieldRef f = rc->Row.Field;
        QString text;
        if (f.FieldKind == ItemFieldRef::Text)
            text = ReadItemText(item, f);
        else if (f.FieldKind == ItemFieldRef::Long)
            text = QString::number(ReadItemLong(item, f));
        else if (f.FieldKind == ItemFieldRef::Single)
            text = NumberText(ReadItemSingle(item, f), rc->Row.Decimals);
        const QSignalBlocker quiet(rc->Input);
        if (auto *combo = qobject_cast<QComboBox *>(rc->Input)) {
            combo->setEditText(text);
            // Filled is read back from the widget after the set, so a row left alone compares
            // equal even if the widget altered the text.
            rc->Filled = combo->currentText();
        } else {
            static_cast<QLineEdit *>(rc->Input)->setText(text);
            rc->Filled = static_cast<QLineEdit *>(rc->Input)->text();
        }
    }
    txtDescription->setPlainText(FixedText(item.Description));
    m_filledDescription = txtDescription->toPlainText();
}

ProjectItem frmDatabaseRecord::ReadRecordFromControls(int32_t itemType, int32_t recordId,
                                                      const QString &dataFileName) const
{
    // Every field the rows do not show keeps what was read; rows are a subset of the type's
    // fields, and a Save must not erase the others.
    ProjectItem item = m_filledFrom;
    // For another item type the copy is cleared, so no field of the old type carries over. Then no
    // row is read and only the description is written.
    if (itemType != SetupType)
        ClearProjectItem(item);
    item.ItemType = itemType;
    item.RecordVersion = InventoryRecordVersion;
    item.RecordId = recordId;
    SetFixedText(item.DataFileName, dataFileName.trimmed());
    if (itemType == SetupType) {
        for (const RowControl *rc : m_rows) {
            const ItemFieldRef f = rc->Row.Field;
            QString text;
            if (auto *combo = qobject_cast<QComboBox *>(rc->Input))
                text = combo->currentText();
            else
                text = static_cast<QLineEdit *>(rc->Input)->text();
            if (text == rc->Filled)
                continue; // untouched: the field keeps its value to the last bit
            if (f.FieldKind == ItemFieldRef::Text) {
                if (KeepsLeadingBlanks(itemType, rc->Row)) {
                    int32_t width = 0;
                    // A field index outside 1 to 20 writes nothing. The text is cut to the field's
                    // width.
                    if (char *p = TextFieldPointer(item, f.Index, width))
                        SetFixedTextUntrimmed(p, width, text.left(width));
                } else {
                    WriteItemText(item, f, text);
                }
            } else if (f.FieldKind == ItemFieldRef::Long) {
                // Halves go to the even neighbour.
                WriteItemLong(
                    item, f,
                    int32_t(std::nearbyint(NumberValue(static_cast<QLineEdit *>(rc->Input)))));
            } else if (f.FieldKind == ItemFieldRef::Single) {
                WriteItemSingle(item, f, float(NumberValue(static_cast<QLineEdit *>(rc->Input))));
            }
        }
    }
    // The description is written trimmed and cut to 100 characters, and only when it changed or
    // the type differs.
    if (itemType != SetupType || txtDescription->toPlainText() != m_filledDescription)
        SetFixedText(item.Description, txtDescription->toPlainText().trimmed().left(100));
    return item;
}

bool frmDatabaseRecord::RowTextChanged(const QLineEdit *box) const
{
    // A box not in m_rows counts as changed, so Command1Click always checks it.
    for (const RowControl *rc : m_rows)
        if (rc->Input == box)
            return box->text() != rc->Filled;
    return true;
}

QString frmDatabaseRecord::SelectionListFileName(const QString &listName) const
{
    // Example: base LIGHTS and list Colors give LIGHTS_Colors.kvl. The base was trimmed in Setup.
    return BaseCategoryName + u'_' + listName.trimmed() + QStringLiteral(".kvl");
}

ErrorResult frmDatabaseRecord::LoadSelectionListCombo(QComboBox *combo)
{
    // The typed text is kept across the clear. A missing file or a width of 0 or less leaves the
    // list empty and is not an error.
    const QString text = combo->currentText();
    combo->clear();
    combo->setEditText(text);
    const int32_t width = TagField(combo, 2).toInt();
    const QString path =
        JoinPath(Settings().DatabaseFolder, SelectionListFileName(TagField(combo, 3)));
    if (width <= 0 || !QFileInfo::exists(ResolveFileNameCase(path)))
        return {};
    ErrorResult r;
    DatabaseFile file = OpenSelectionListFile(path, FileAccess::Read, FileShare::Read,
                                              FileCreation::OpenExisting, r);
    if (!file)
        return r;
    // The record count is the file size divided by the width, so a partial last record is not
    // read. Records are numbered from 1, and reading stops at the first failure, whose error is
    // returned.
    const int32_t count = int32_t(file->size() / width);
    for (int32_t n = 1; n <= count; ++n) {
        QString value;
        r = ReadTextRecord(*file, width, n, value);
        if (!r.ok())
            break;
        combo->addItem(value.trimmed());
    }
    combo->setEditText(text);
    return r;
}

void frmDatabaseRecord::FocusNextField(int32_t tabIndex)
{
    // Tries each TabIndex after tabIndex up to Cancel's and focuses the first visible, enabled,
    // focusable control. -1 starts at 0, the first row, and past Cancel nothing happens.
    int32_t wanted = tabIndex + 1;
    const int32_t last = Command1[1]->property("TabIndex").toInt();
    while (wanted <= last) {
        QWidget *found = nullptr;
        for (QWidget *w : std::as_const(m_tabOrder))
            if (w->property("TabIndex").toInt() == wanted) {
                found = w;
                break;
            }
        if (found && found->isVisible() && found->isEnabled() &&
            found->focusPolicy() != Qt::NoFocus) {
            found->setFocus(Qt::TabFocusReason);
            return;
        }
        ++wanted;
    }
}

bool frmDatabaseRecord::CheckTextBox(QLineEdit *box)
{
    // Empty text passes. Only code 3 (measurement) and code 4 (wire size) are checked here; codes
    // 1 and 2 are held to while typing, in eventFilter.
    const QString code = TagField(box, 1);
    const QString text = box->text();
    if (text.trimmed().isEmpty())
        return true;
    if (code == QStringLiteral("3")) {
        if (!ItemTextPassesCheck(code, text)) {
            ShowMessage(QStringLiteral("The value you entered is not in a valid measurement "
                                       "format.\n\nAny common measurement format can be used such "
                                       "as 2 Feet 3 Inches, 2' 3\", 27.25 Inches, 450 mm, 450 "
                                       "millimeters, etc.."),
                        MsgFlags::Information, QStringLiteral("Measurement Error"));
            box->setFocus();
            return false;
        }
    } else if (code == QStringLiteral("4")) {
        if (!ItemTextPassesCheck(code, text)) {
            ShowMessage(QStringLiteral("The size you entered is not in a valid wire size format."
                                       "\n\nAny common wire size format can be used such as 10 "
                                       "Awg, 4/0 awg, 4 mm², 6 mm2, 16 Square Millimeters, 250 "
                                       "MCM, etc.."),
                        MsgFlags::Information, QStringLiteral("Wire Size Error"));
            box->setFocus();
            return false;
        }
    }
    return true;
}

void frmDatabaseRecord::LearnComboValue(QComboBox *combo)
{
    const QString text = combo->currentText();
    if (text.trimmed().isEmpty())
        return;
    const int32_t width = TagField(combo, 2).toInt();
    ErrorResult r;
    // The list file is opened for exclusive writing and created if missing.
    DatabaseFile file = OpenSelectionListFile(
        JoinPath(Settings().DatabaseFolder, SelectionListFileName(TagField(combo, 3))),
        FileAccess::ReadWrite, FileShare::None, FileCreation::OpenAlways, r);
    if (!file)
        return;
    QString wanted = text;
    wanted.remove(u' ');
    int32_t index = 0;
    // Compare without blanks and without regard to case.
    QStringList values;
    r = ReadTextRecordFile(*file, width, values);
    if (!r.ok())
        return;
    // Entry 0 of values is never compared, so an index of 0 means no match.
    for (int i = 1; i < values.size(); ++i) {
        QString v = values[i];
        v.remove(u' ');
        if (v.compare(wanted, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    if (index != 0)
        return;
    // The trimmed text is added to the drop-down, and its ... button enabled, only after the list
    // file took it.
    if (!WriteSelectionListRecord(*file, width, 0, text.trimmed()).ok())
        return;
    combo->addItem(text.trimmed());
    const int i = int(ctCombo1.indexOf(combo));
    if (i >= 0)
        cmdOpenEditor[i]->setEnabled(true);
}

void frmDatabaseRecord::OpenListEditor(int32_t listRow)
{
    // An out-of-range row does nothing.
    if (listRow < 0 || listRow >= ctCombo1.size())
        return;
    QComboBox *combo = ctCombo1[listRow];
    QString kept = combo->currentText();
    kept.remove(u' ');
    frmDatabaseListManager manager(this);
    manager.Setup(SelectionListFileName(TagField(combo, 3)), TagField(combo, 2).toInt());
    manager.exec();
    // The drop-down is reloaded from the file after the manager closes, and the ... button follows
    // whether the list still has entries. The text put back has its blanks removed.
    LoadSelectionListCombo(combo);
    cmdOpenEditor[listRow]->setEnabled(combo->count() > 0);
    QCoreApplication::processEvents();
    combo->setEditText(kept);
    combo->setFocus();
}

// Whether every checked box holds a valid value: Save must not store a text the checks refuse.
static bool AllChecksPass(const QVector<QLineEdit *> &boxes,
                          const std::function<bool(QLineEdit *)> &check)
{
    // Stops at the first failing box, so at most one message is shown.
    for (QLineEdit *box : boxes)
        if (!check(box))
            return false;
    return true;
}

void frmDatabaseRecord::Command1Click(int32_t index)
{
    // Once closing has begun, further clicks do nothing.
    if (m_closing)
        return;
    if (index == 1) {
        PRV_Canceled = true;
        CloseEditor();
        return;
    }
    // A box left as it was filled keeps its field as read, so only what was typed is checked.
    if (!AllChecksPass(
            Text1, [this](QLineEdit *box) { return !RowTextChanged(box) || CheckTextBox(box); }))
        return;
    // Save And Update needs a Yes, and No returns to the editor with nothing saved.
    if (index == 2 &&
        ShowMessage(QStringLiteral("Do you wish to save this information in the project and also "
                                   "update the database record? If you do, the current "
                                   "information in the database record will be overwritten with "
                                   "this new information."),
                    MsgFlags::YesNo | MsgFlags::Question,
                    QStringLiteral("Update The Database")) != MsgResult::Yes)
        return;
    // The record id and the data file name come from the item being edited, so they survive the
    // save.
    const ProjectItem &old = EditedProjectItem();
    EditedProjectItem() =
        ReadRecordFromControls(SetupType, old.RecordId, FixedText(old.DataFileName));
    PRV_Canceled = false;
    // The project item is saved first, then the database record is written. The properties panel
    // is refreshed and the report shown, whatever the result, before the dialog closes.
    if (index == 2) {
        DatabaseUpdateRan = true;
        QString reason;
        DatabaseUpdateFlags = UpdateDatabaseFromRecord(&reason);
        RefreshPropertiesPanel();
        ShowUpdateReport(DatabaseUpdateFlags, reason);
    }
    CloseEditor();
}

uint32_t frmDatabaseRecord::UpdateRecordFromDatabase(int32_t index)
{
    // index is a project inventory index from 1. Anything else, including the 0 that Setup gets
    // outside the panel form, is an access error.
    const auto &inventory = ProjectInventory();
    if (index < 1 || index >= int32_t(inventory.size()))
        return UpdateFlag::AccessError;
    const ProjectItem &entry = inventory[std::size_t(index)];
    const QString name = ItemFileNameOf(FixedText(entry.DataFileName));
    if (name.isEmpty() || !IsBareItemFileName(name))
        return UpdateFlag::AccessError;
    ErrorResult r;
    // A reload never creates the item file: a missing one is a record not found.
    const QString path = JoinPath(Settings().DatabaseFolder, name);
    if (!QFileInfo::exists(ResolveFileNameCase(path)))
        return UpdateFlag::NotFound;
    DatabaseFile file =
        OpenDatabaseFile(path, FileAccess::Read, FileShare::Read, FileCreation::OpenExisting, r);
    if (!file)
        return UpdateFlag::AccessError;
    // The record is looked up by the entry's id and read whole; a failed read is an access error.
    const int32_t n = FindRecordById(*file, entry.RecordId);
    if (n < 1)
        return UpdateFlag::NotFound;
    InventoryRecord record;
    if (!ReadInventoryRecord(*file, n, record).ok())
        return UpdateFlag::AccessError;
    // The database's record in full (the project item's own file name and reserved fields
    // stay), so a Save keeps its fields that have no row.
    ProjectItem fresh = m_filledFrom;
    // Assigning through the InventoryRecord base replaces only that part of the copy. The controls
    // are refilled, and nothing is stored until Save.
    static_cast<InventoryRecord &>(fresh) = record;
    WriteRecordToControls(SetupType, fresh);
    return 0;
}

void frmDatabaseRecord::UpdateInfoClick()
{
    if (ShowMessage(QStringLiteral("Do you wish to update this information from the record in the "
                                   "database?"),
                    MsgFlags::YesNo | MsgFlags::Question,
                    QStringLiteral("Update Information")) != MsgResult::Yes)
        return;
    // Only NotFound gets its own message. Any other non-zero flag shows the general error.
    const uint32_t flags = UpdateRecordFromDatabase(RecordIndex);
    if (flags & UpdateFlag::NotFound)
        ShowMessage(QStringLiteral("The information could not be updated because the record could "
                                   "not be found in the database. The record may have been deleted "
                                   "from the datatbase after it was used in the project."),
                    MsgFlags::Information, QStringLiteral("Database Record Not Found"));
    else if (flags != 0)
        ShowMessage(QStringLiteral("An error occurred while trying to update this information "
                                   "from the record in the database."),
                    MsgFlags::Exclamation, QStringLiteral("Update Error"));
}

void frmDatabaseRecord::CloseEditor()
{
    // m_closing is set first, so the focus-out checks and further clicks ignore the close. Pending
    // events are then handled while the dialog is hidden, before it ends.
    m_closing = true;
    hide();
    QCoreApplication::processEvents();
    if (PRV_Canceled)
        QDialog::reject();
    else
        QDialog::accept();
}

void frmDatabaseRecord::reject()
{
    // Escape and the close box cancel.
    if (m_closing)
        return;
    // Escape and the close box both end the dialog as a cancel through CloseEditor.
    PRV_Canceled = true;
    CloseEditor();
}

void frmDatabaseRecord::closeEvent(QCloseEvent *event)
{
    // A close not started by CloseEditor is ignored and turned into a cancel, and CloseEditor then
    // ends the dialog.
    if (!m_closing) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

void frmDatabaseRecord::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The zero-delay call places the focus on the first focusable control once the dialog is on
    // screen.
    QTimer::singleShot(0, this, [this] { FocusNextField(-1); });
}

bool frmDatabaseRecord::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return QDialog::eventFilter(watched, event);
    // A drop-down's key events reach its line edit; both map to the drop-down.
    QWidget *control = widget;
    if (auto *combo = qobject_cast<QComboBox *>(widget->parentWidget());
        combo && combo->lineEdit() == widget)
        control = combo;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Keys in the description pass unchanged, so Enter starts a new line there.
        if (control == txtDescription)
            return QDialog::eventFilter(watched, event);
        // Enter moves to the next control instead of pressing a button.
        if (enter) {
            FocusNextField(control->property("TabIndex").toInt());
            return true;
        }
        // Typed keys in text rows: code 1 accepts only the printable characters in tag field 2,
        // and code 2 only digits and a single slash. Backspace and keys without text pass, and
        // returning true swallows the key.
        if (auto *box = qobject_cast<QLineEdit *>(control); box && Text1.contains(box) &&
                                                            !key->text().isEmpty() &&
                                                            key->key() != Qt::Key_Backspace) {
            const QString code = TagField(box, 1);
            const QString typed = key->text();
            if (code == QStringLiteral("1")) {
                const QString allowed = TagField(box, 2);
                for (QChar c : typed)
                    if (c.isPrint() && !allowed.contains(c))
                        return true;
            } else if (code == QStringLiteral("2")) {
                for (QChar c : typed) {
                    if (c == u'/' ? box->text().contains(u'/') : (c.isPrint() && !c.isDigit()))
                        return true;
                }
            }
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Selecting all is queued so it runs after the focus change, which would otherwise reset
        // the selection. A drop-down's line edit is skipped here because control is then the
        // drop-down.
        if (auto *box = qobject_cast<QLineEdit *>(control); box && control == widget)
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        else if (control == txtDescription)
            QTimer::singleShot(0, txtDescription, [this] { txtDescription->selectAll(); });
    } else if (event->type() == QEvent::FocusOut && !m_closing) {
        // Moving to Cancel skips learning and checks, so a bad value does not block cancelling.
        // Focus going to the control's own child does not count as leaving.
        QWidget *next = QApplication::focusWidget();
        const bool toCancel = next == Command1[1];
        const bool leavingControl = !next || (next != control && next->parentWidget() != control);
        if (!toCancel && leavingControl && isVisible()) {
            if (auto *combo = qobject_cast<QComboBox *>(control)) {
                LearnComboValue(combo);
            } else if (auto *box = qobject_cast<QLineEdit *>(control); box && Text1.contains(box)) {
                const QString code = TagField(box, 1);
                if ((code == QStringLiteral("3") || code == QStringLiteral("4")) && !m_checking) {
                    // After the focus change has settled: a message box must not open inside it.
                    QTimer::singleShot(0, this, [this, box] {
                        if (m_closing || m_checking || QApplication::focusWidget() == Command1[1])
                            return;
                        // m_checking stops a second check from starting while the message box's
                        // own focus change fires another FocusOut.
                        m_checking = true;
                        CheckTextBox(box);
                        m_checking = false;
                    });
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Entry points
// ------------------------------------------------------------------------------------

bool EditInventoryItem(QWidget *parent, const QString &caption, int32_t itemType,
                       const QString &baseCategory, ProjectItem &item)
{
    // EditedProjectItem and RecordEditorOpen are saved and put back after the edit, so a call made
    // while another editor is open leaves that editor's state alone. item changes only when the
    // edit was saved.
    const bool wasOpen = RecordEditorOpen();
    RecordEditorOpen() = true;
    const ProjectItem kept = EditedProjectItem();
    EditedProjectItem() = item;
    frmDatabaseRecord editor(parent);
    editor.Setup(itemType, baseCategory, caption, 0, 0);
    editor.exec();
    const bool saved = !editor.PRV_Canceled;
    if (saved)
        item = EditedProjectItem();
    EditedProjectItem() = kept;
    RecordEditorOpen() = wasOpen;
    return saved;
}

ProjectItemEditResult EditProjectItem(QWidget *parent, int32_t projectIndex,
                                      ProjectItemEditForm form)
{
    ProjectItemEditResult result;
    auto &inventory = ProjectInventory();
    // A valid projectIndex runs from 1 to the inventory's size less one. Otherwise the item
    // already in EditedProjectItem is edited and no inventory entry changes.
    const bool fromInventory = projectIndex >= 1 && projectIndex < int32_t(inventory.size());
    const bool panel = form == ProjectItemEditForm::Panel;
    // The list's edit leaves the item a window may have chosen before as it was.
    const ProjectItem kept = EditedProjectItem();
    if (fromInventory)
        EditedProjectItem() = inventory[std::size_t(projectIndex)];
    const ProjectItem &item = EditedProjectItem();
    const bool wasOpen = RecordEditorOpen();
    RecordEditorOpen() = true;
    frmDatabaseRecord editor(parent);
    editor.Setup(item.ItemType, BaseCategoryOfItemFile(FixedText(item.DataFileName)),
                 QStringLiteral("Edit Inventory Item"), panel ? 1 : 0,
                 panel && fromInventory ? projectIndex : 0);
    editor.exec();
    RecordEditorOpen() = wasOpen;
    // On save, the inventory entry is replaced. DatabaseUpdated is true only when Save And Update
    // ran and gave no flags.
    if (!editor.PRV_Canceled) {
        result.Saved = true;
        if (fromInventory)
            inventory[std::size_t(projectIndex)] = EditedProjectItem();
        result.UpdateFlags = editor.DatabaseUpdateFlags;
        result.DatabaseUpdated = editor.DatabaseUpdateRan && editor.DatabaseUpdateFlags == 0;
    }
    // The list form puts back the previous EditedProjectItem. The panel form, or an index outside
    // the inventory, leaves the edited item in place.
    if (!panel && fromInventory)
        EditedProjectItem() = kept;
    return result;
}
