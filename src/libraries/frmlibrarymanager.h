// The "Library Organizer" window: makes, orders, overwrites and deletes the library organizers
// of one category, with a viewer of the chosen library's symbols. The callers reread the
// organizer file after it closes.
#pragma once

#include "libraries/mainlibrarysymbols.h"
#include "libraries/organizers.h"

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace engine {
class DrawingView;
}

// The viewer's layout: one cell is 10 drawing units and 37 pixels square, 6 cells show at once.
namespace OrganizerViewer {
constexpr double CellSide = 10.0;
constexpr int CellPixels = 37;
constexpr int VisibleCells = 6;
} // namespace OrganizerViewer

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

    // The viewer: the column of the library last chosen in either library list, symbol 1
    // lowest, scrolled a cell at a time by its two buttons; its view and document are made once.
    QFrame *picSubLibrary = nullptr;
    engine::DrawingView *VDSubLibrary = nullptr;
    QToolButton *cmdSubLibScroll[2] = {nullptr, nullptr};
    QLabel *lblViewerCaption = nullptr; // the shown library's name
    // What the viewer shows: library name, stored drawing lengths, symbol count, visible cells.
    const LibraryViewState &Viewer() const { return m_viewer; }
    // Shows the library of `row` of a library list in the viewer; the same library as shown
    // keeps the viewer as it is. The focus goes back to the list.
    void ShowRowInViewer(QListWidget *list, int row);
    // Loads library `name` (base name) from the libraries folder into the viewer after the
    // checks of its data file; a blank name only empties and hides it. A failure leaves the
    // box shown empty and names the file and the fault.
    ErrorResult LoadViewer(const QString &name);
    // Hides the viewer and forgets what it showed.
    void HideViewer();
    // Moves the column one cell: button 0 towards the last symbol, 1 towards the first.
    void ScrollViewer(int button);

    bool Modified() const { return m_modified; }
    int CurrentRow() const { return m_current; }
    // Item types of the chosen libraries, in order.
    QList<int32_t> ChosenItemTypes() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    // Enter in a library list adds or removes its selected rows.
    bool eventFilter(QObject *watched, QEvent *event) override;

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
    LibraryViewState m_viewer;
    QString m_viewerLibrary; // the library last asked of the viewer, "" for none
};
