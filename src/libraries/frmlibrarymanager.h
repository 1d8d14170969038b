// The "Library Organizer" window: makes, orders, overwrites and deletes the library organizers
// of one category. The callers reread the organizer file after it closes.
#pragma once

#include "libraries/organizers.h"

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmLibraryManager : public QDialog
{
    Q_OBJECT
public:
    explicit frmLibraryManager(QWidget *parent = nullptr);
    ~frmLibraryManager() override;

    // 0, or -1 when the organizer file could not be read (after a message).
    int32_t Setup(int32_t mainCategory, int32_t subCategory);
    // 0 saved; -1 no name; -2 overwrite declined; -3 search failed; -4 write failed.
    int32_t SaveRecord();

    // The user's answer to a question (tests answer it); the default asks in a message box.
    std::function<QMessageBox::StandardButton(const QString &text, const QString &title,
                                              QMessageBox::StandardButtons buttons)>
        Ask;
    // A message to the user; the default shows a message box.
    std::function<void(const QString &text, const QString &title)> Tell;

    // The window's actions, as its buttons call them.
    void ShowOrganizer(int row);
    void SaveClicked();
    void ClearClicked();
    // Whether the window may close (asks about unsaved changes).
    bool CloseRequested();
    void DeleteClicked();
    void AddSelected();
    void RemoveSelected();
    void MoveSelected(int direction); // -1 up, 1 down
    void NameEdited();

    QLineEdit *txtOrganizerName = nullptr;
    QListWidget *ctListNames = nullptr;
    QListWidget *ctListSelected = nullptr;
    QListWidget *ctListAvailable = nullptr;
    QPushButton *cmdDelete = nullptr, *cmdAdd = nullptr, *cmdRemove = nullptr, *cmdUp = nullptr,
                *cmdDown = nullptr, *cmdClear = nullptr, *cmdSave = nullptr, *cmdClose = nullptr;
    QLabel *lblSelected = nullptr, *lblAvailable = nullptr;
    bool Modified() const { return m_modified; }
    int CurrentRow() const { return m_current; }
    // Item types of the chosen libraries, in order.
    QList<int32_t> ChosenItemTypes() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    struct Library
    {
        int32_t Main = 0, Sub = 0, ItemType = 0;
        QString Name;
    };
    void fillAvailable();
    void refillNames();
    void updateButtons();
    void setModified(bool on);
    int32_t askSave();
    void moveRows(QListWidget *from, QListWidget *to, bool sort);
    int32_t m_main = 0, m_sub = 0;
    int m_current = -1;
    bool m_modified = false;
    bool m_loading = false;
    QList<Library> m_libraries;
    QList<OrganizerRow> m_nameRows;
    IdTextList m_nameList;
};
