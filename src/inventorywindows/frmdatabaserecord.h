// The record editor frmDatabaseRecord: one captioned row per field of an item type, the
// description box and the Save / Save And Update Database / Cancel buttons, with the field checks
// and the drop-down selection lists that learn the values the user types.
#pragma once

#include "inventory/inventoryrecord.h"
#include "inventory/itemeditorrows.h"
#include "platform/errorresult.h"

#include <QDialog>
#include <QString>
#include <QVector>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// Update flags of the database write-back and reload: bit 0 the record was not found by its
// RecordId, bit 1 the file or the record could not be used (or the index is out of range),
// bit 2 any other failure.
namespace UpdateFlag {
constexpr uint32_t NotFound = 1u << 0;
constexpr uint32_t AccessError = 1u << 1;
constexpr uint32_t OtherError = 1u << 2;
} // namespace UpdateFlag

// What the editor did when it was opened on a project item.
struct ProjectItemEditResult
{
    bool Saved = false;           // the project's copy (EditedProjectItem) was replaced
    bool DatabaseUpdated = false; // its record in the item file was written too
    uint32_t UpdateFlags = 0;     // of the database write-back (0 when not asked or when it worked)
};

// ---- Entry points ------------------------------------------------------------------------------

// Opens the editor modally on an item of an item file ("New Inventory Item" or "Edit Inventory
// Item"); the item's RecordId and DataFileName are kept. True when the user saved: `item` then
// holds the edited values. `baseCategory` is the item's main category (the selection lists'
// prefix).
bool EditInventoryItem(QWidget *parent, const QString &caption, int32_t itemType,
                       const QString &baseCategory, ProjectItem &item);

// The two places a project item is edited from, and the editor's form for each.
enum class ProjectItemEditForm {
    // The properties panel: project mode, the editor knows the entry, so "Save And Update
    // Database" and "Update This Record From The Database..." are offered.
    Panel,
    // The Project Inventory window: the item alone (project mode off, no entry).
    List,
};

// The one edit of a project item: opens the editor modally on ProjectInventory() entry
// `projectIndex` (the item is read from and, when saved, written back to that entry; in the
// panel's form "Save And Update Database" also writes it over its record in its item file).
// The category is the item file's main category. With `projectIndex` 0 the item passed in
// EditedProjectItem() is edited instead and left there.
ProjectItemEditResult EditProjectItem(QWidget *parent, int32_t projectIndex,
                                      ProjectItemEditForm form = ProjectItemEditForm::Panel);

// The main category of an item file name: the text before its first "_" (or before ".kvi").
QString BaseCategoryOfItemFile(const QString &dataFileName);

// ---- Routines of the editor
// ----------------------------------------------------------------------

// Writes EditedProjectItem() over its record (found by RecordId) in its item file. With an
// access error, `reason` (when given) says why in the system's words.
uint32_t UpdateDatabaseFromRecord(QString *reason = nullptr);

class frmDatabaseRecord : public QDialog
{
    Q_OBJECT
public:
    explicit frmDatabaseRecord(QWidget *parent = nullptr);
    ~frmDatabaseRecord() override;

    // Builds the rows of the item type and fills them from EditedProjectItem(); `form_setup`
    // nonzero is the project mode (with "Save And Update Database" and "Update This Record From
    // The Database..."), `db_recordindex` the item's ProjectInventory() index there. The caller
    // shows the dialog modally and reads PRV_Canceled, then EditedProjectItem().
    void Setup(int32_t setup_type, const QString &base_categoryname, const QString &form_caption,
               int32_t form_setup, int32_t db_recordindex);

    // Fill and read of the rows (texts trimmed, decimals kept, whole numbers rounded). The read
    // starts from the item the rows were last filled from and writes only the rows whose text
    // changed: the fields the type's rows do not show, and the rows left alone, keep their bytes.
    void WriteRecordToControls(int32_t itemType, const ProjectItem &item);
    ProjectItem ReadRecordFromControls(int32_t itemType, int32_t recordId,
                                       const QString &dataFileName) const;
    // Reads the record of ProjectInventory() entry `index` into the rows (nothing else changes).
    uint32_t UpdateRecordFromDatabase(int32_t index);
    ErrorResult LoadSelectionListCombo(QComboBox *combo);
    QString SelectionListFileName(const QString &listName) const;
    // Moves the focus to the first focusable row control after tab index `tabIndex`.
    void FocusNextField(int32_t tabIndex);

    // Button 0 Save, 1 Cancel, 2 Save And Update Database.
    void Command1Click(int32_t index);
    void UpdateInfoClick();
    void OpenListEditor(int32_t listRow);

    bool PRV_Canceled = true;
    // Set by "Save And Update Database": the flags of the write-back and whether it ran.
    bool DatabaseUpdateRan = false;
    uint32_t DatabaseUpdateFlags = 0;

    int32_t SetupType = 0;
    QString BaseCategoryName;
    int32_t RecordIndex = 0;
    int32_t FormSetup = 0;

    // Row controls in row order (element k is the k-th row of its kind, from 0).
    QVector<QLabel *> Label1;
    QVector<QLineEdit *> Text1;
    QVector<QLineEdit *> ctNEdit1;
    QVector<QComboBox *> ctCombo1;
    QVector<QToolButton *> cmdOpenEditor;
    QLabel *lblDescription = nullptr;
    QPlainTextEdit *txtDescription = nullptr;
    QPushButton *Command1[3] = {nullptr, nullptr, nullptr};
    QPushButton *ctcmdUpdateInfo = nullptr;

    // The focusable controls in tab order (rows, description, buttons).
    QVector<QWidget *> TabOrder() const { return m_tabOrder; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    struct RowControl;
    void AddRow(int32_t rowIndex);
    bool CheckTextBox(QLineEdit *box);
    // Whether a text row's box holds other text than the fill put in.
    bool RowTextChanged(const QLineEdit *box) const;
    void LearnComboValue(QComboBox *combo);
    void CloseEditor();

    QVector<RowControl *> m_rows;
    QVector<QWidget *> m_tabOrder;
    ProjectItem m_filledFrom{}; // the item the rows were last filled from
    QString m_filledDescription;
    bool m_closing = false;
    bool m_checking = false;
};

// The selection-list manager: reorders and deletes the values of one selection list file.
class frmDatabaseListManager : public QDialog
{
    Q_OBJECT
public:
    explicit frmDatabaseListManager(QWidget *parent = nullptr);

    // The list file (in the Database folder) and its record width; loads the list.
    void Setup(const QString &fileName, int32_t width);
    void ctcmdItem(int32_t index);
    void UpdateListCommands();

    class QListWidget *List1 = nullptr;
    QPushButton *ctcmdItemButtons[3] = {nullptr, nullptr, nullptr};
    QPushButton *Command1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString m_fileName;
    int32_t m_width = 0;
};
