// The selection-list manager "List Manager": moves and deletes the values of one selection list
// file, writing every change to the file at once.
#include "core/colortable.h"
#include "core/messagebox.h"
#include "core/pathroutines.h"
#include "core/settings.h"
#include "inventory/inventoryfiles.h"
#include "inventory/inventorylists.h"
#include "inventorywindows/frmdatabaserecord.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmDatabaseListManager::frmDatabaseListManager(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDatabaseListManager"));
    setWindowTitle(QStringLiteral("List Manager"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *column = new QVBoxLayout(this);
    List1 = new QListWidget(this);
    // Key presses on the list pass through eventFilter first, so the Delete key can act as the
    // Delete Item button.
    List1->installEventFilter(this);
    column->addWidget(List1, 1);
    auto *row = new QHBoxLayout;
    const char *captions[3] = {"Move Item Up", "Move Item Down", "Delete Item"};
    for (int i = 0; i < 3; ++i) {
        ctcmdItemButtons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        // With auto-default off, Enter in the list does not press one of these buttons.
        ctcmdItemButtons[i]->setAutoDefault(false);
        connect(ctcmdItemButtons[i], &QPushButton::clicked, this, [this, i] { ctcmdItem(i); });
        row->addWidget(ctcmdItemButtons[i]);
    }
    column->addLayout(row);
    Command1 = new QPushButton(QStringLiteral("Close"), this);
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] {
        // The window leaves the screen and pending events (such as the repaint of what was under
        // it) run before accept() ends the dialog.
        hide();
        QCoreApplication::processEvents();
        accept();
    });
    column->addWidget(Command1, 0, Qt::AlignHCenter);
    connect(List1, &QListWidget::itemSelectionChanged, this,
            &frmDatabaseListManager::UpdateListCommands);
    resize(360, 320);
}

namespace {

QString ListFileError(const QString &fileName, const ErrorResult &r)
{
    return QStringLiteral(
               "The following error occurred while accessing the selection list file '") +
           fileName + QStringLiteral("':\n\n") + r.ErrorText;
}

} // namespace

// Record n (counted from 1) holds `width` characters, so the record count is the file size divided
// by the width, with any partial tail left out: 250 bytes at width 50 gives records 1 to 5. The
// loop stops at the first failed read and keeps the values read up to then. A missing file or a
// width of 0 or less leaves the list empty and shows no message.
void frmDatabaseListManager::Setup(const QString &fileName, int32_t width)
{
    m_fileName = fileName;
    m_width = width;
    for (QPushButton *b : ctcmdItemButtons) {
        QPalette p = b->palette();
        // Each of the three item buttons gets its enabled text colour from colour table entry 12.
        SetEnabledTextColor(p, QPalette::ButtonText, ColorTableColor(12));
        b->setPalette(p);
    }
    List1->clear();
    const QString path = JoinPath(Settings().DatabaseFolder, fileName);
    if (QFileInfo::exists(ResolveFileNameCase(path)) && width > 0) {
        ErrorResult r;
        DatabaseFile file = OpenSelectionListFile(path, FileAccess::ReadWrite, FileShare::None,
                                                  FileCreation::OpenExisting, r);
        if (file) {
            const int32_t count = int32_t(file->size() / width);
            for (int32_t n = 1; n <= count && r.ok(); ++n) {
                QString value;
                r = ReadTextRecord(*file, width, n, value);
                // The list shows each value without its surrounding whitespace. Each move or
                // delete works on the file by row number, not on this text.
                if (r.ok())
                    List1->addItem(value.trimmed());
            }
        }
        if (!r.ok())
            ShowMessage(ListFileError(fileName, r), MsgFlags::Exclamation,
                        QStringLiteral("Selection List Error"));
    }
    UpdateListCommands();
}

// Up needs a row above the selected one and Down needs a row below it. With 3 rows and row 2 (the
// last) selected, Up and Delete are on and Down is off. Nothing selected turns all three off.
void frmDatabaseListManager::UpdateListCommands()
{
    const int row = List1->currentRow();
    const bool selected = row >= 0 && List1->currentItem() && List1->currentItem()->isSelected();
    ctcmdItemButtons[0]->setEnabled(selected && row > 0);
    ctcmdItemButtons[1]->setEnabled(selected && row < List1->count() - 1);
    ctcmdItemButtons[2]->setEnabled(selected);
}

// Index 0 moves the selected value up, 1 moves it down and 2 deletes it. The row is written to the
// file first, and the list changes only after the file has accepted the change. List row r is file
// record r + 1.
void frmDatabaseListManager::ctcmdItem(int32_t index)
{
    if (index < 0 || index > 2 || !ctcmdItemButtons[index]->isEnabled())
        return;
    // While the file work runs, the button is off, so a second call for the same index returns at
    // the check above.
    ctcmdItemButtons[index]->setEnabled(false);
    const QString path = JoinPath(Settings().DatabaseFolder, m_fileName);
    const int r = List1->currentRow();
    if (QFileInfo::exists(ResolveFileNameCase(path)) && r >= 0) {
        ErrorResult e;
        DatabaseFile file = OpenSelectionListFile(path, FileAccess::ReadWrite, FileShare::None,
                                                  FileCreation::OpenExisting, e);
        if (file && index <= 1) {
            // The enabled rules in UpdateListCommands keep `other` inside the list. Moving row 2
            // up swaps records 3 and 2, and the selection then follows the value to row 1.
            const int other = index == 0 ? r - 1 : r + 1;
            QString a, b;
            e = ReadTextRecord(*file, m_width, r + 1, a);
            if (e.ok())
                e = ReadTextRecord(*file, m_width, other + 1, b);
            if (e.ok())
                e = WriteSelectionListRecord(*file, m_width, r + 1, b);
            if (e.ok()) {
                e = WriteSelectionListRecord(*file, m_width, other + 1, a);
                // The first write already landed: put its value back so no value is lost.
                if (!e.ok())
                    WriteSelectionListRecord(*file, m_width, r + 1, a);
            }
            if (e.ok()) {
                List1->item(r)->setText(b.trimmed());
                List1->item(other)->setText(a.trimmed());
                List1->setCurrentRow(other);
            }
        } else if (file) {
            // After a delete, the same row stays selected, or the new last row if the last row
            // went. With 3 rows, deleting row 2 leaves 2 rows and selects row 1.
            e = DeleteTextRecord(*file, m_width, r + 1);
            if (e.ok()) {
                delete List1->takeItem(r);
                if (List1->count() > 0)
                    List1->setCurrentRow(std::min(r, List1->count() - 1));
            }
        }
        // The file was opened with FileShare::None. Closing it here stops that exclusive open from
        // lasting while the message box waits for the user.
        file.reset();
        if (!e.ok())
            ShowMessage(ListFileError(m_fileName, e), MsgFlags::Exclamation,
                        QStringLiteral("Selection List File Error"));
    }
    // The button is turned back on here, and UpdateListCommands then sets the real state for the
    // new selection.
    ctcmdItemButtons[index]->setEnabled(true);
    UpdateListCommands();
}

bool frmDatabaseListManager::eventFilter(QObject *watched, QEvent *event)
{
    // The Delete key is always consumed, even when nothing is selected and no delete happens.
    if (watched == List1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        UpdateListCommands();
        if (ctcmdItemButtons[2]->isEnabled())
            ctcmdItem(2);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmDatabaseListManager::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (List1->count() > 0)
        List1->setFocus();
    else
        Command1->setFocus();
}
