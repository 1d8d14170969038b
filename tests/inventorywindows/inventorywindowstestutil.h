// Shared by the inventory window tests: answering the text and number boxes the windows open,
// a private Inventory Groups folder, group files, and clicks on tool bars and list rows.
#pragma once

#include "core/inputdialogs.h"
#include "core/settings.h"
#include "inventory/inventorygroups.h"
#include "inventory/inventorytestutil.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace windowtest {

// Answers the next text or number boxes with the given texts, in order, and cancels (or closes)
// the boxes that come after them.
class InputAnswerer
{
public:
    explicit InputAnswerer(QStringList answers) : m_answers(std::move(answers))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<InputDialogFrame *>(QApplication::activeModalWidget());
            if (!box)
                return;
            Captions.append(box->windowTitle());
            if (m_answers.isEmpty()) {
                box->close();
                return;
            }
            const QString answer = m_answers.takeFirst();
            QLineEdit *entry = nullptr;
            if (auto *text = qobject_cast<frmTextInput *>(box))
                entry = text->Text1;
            else if (auto *number = qobject_cast<frmNumberInput *>(box))
                entry = number->ctNEdit1;
            Starts.append(entry->text());
            entry->selectAll();
            QTest::keyClick(entry, Qt::Key_Delete);
            QTest::keyClicks(entry, answer);
            QTest::mouseClick(box->Command1[0], Qt::LeftButton);
        });
        m_timer.start(5);
    }
    QStringList Captions; // of every box met
    QStringList Starts;   // the text each answered box started with

private:
    QStringList m_answers;
    QTimer m_timer;
};

// A private Inventory Groups folder under the Database fixture's home.
class GroupsFolderFixture
{
public:
    explicit GroupsFolderFixture(const QString &home)
        : m_guard(Settings().InventoryGroupsFolder, home + QStringLiteral("/Inventory Groups"))
    {
        QDir().mkpath(Settings().InventoryGroupsFolder);
    }
    QString Folder() const { return Settings().InventoryGroupsFolder; }
    QString Path(const QString &name) const { return InventoryGroupPath(name); }
    QStringList Files() const { return QDir(Folder()).entryList(QDir::Files, QDir::Name); }

private:
    testsupport::ScopedOverride<QString> m_guard;
};

// An item of an item file as a group or the project holds it.
inline ProjectItem Item(int32_t type, const QString &name, int32_t id, const QString &file,
                        int32_t quantity = 1)
{
    ProjectItem item = RecordToProjectItem(inventorytest::MakeRecord(type, name, id), file);
    item.Quantity = quantity;
    return item;
}

// Writes a group: the main item (a default item for none) and the additional items.
inline void WriteGroup(const QString &name, const ProjectItem &main,
                       const QVector<ProjectItem> &additional)
{
    QVector<ProjectItem> items(2);
    items[1] = main;
    items += additional;
    WriteInventoryGroupFile(InventoryGroupPath(name), items);
}

inline QVector<ProjectItem> ReadGroup(const QString &name)
{
    QVector<ProjectItem> items;
    ReadInventoryGroupFile(InventoryGroupPath(name), items);
    return items;
}

inline void Click(QToolBar *bar, QAction *action)
{
    QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
    QApplication::processEvents();
}

inline void ClickRow(QListWidget *list, int row, Qt::KeyboardModifiers keys = {})
{
    QListWidgetItem *item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualItemRect(item).center());
    QApplication::processEvents();
}

inline void ClickRow(QTreeWidget *list, int row, Qt::KeyboardModifiers keys = {})
{
    QTreeWidgetItem *item = list->topLevelItem(row);
    list->scrollToItem(item);
    // Near the row's left end: a wide row reaches past the list's right edge.
    const QRect at = list->visualItemRect(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys,
                      QPoint(at.left() + 10, at.center().y()));
    QApplication::processEvents();
}

} // namespace windowtest
