// The program's own open, save and folder dialog frmLoad: a folder tree and a file list
// (QFileSystemModel views), a file type list, the name box with completion, and the "Browser"
// settings section. Its rules without a window are in core/frmloadlogic.h.
#pragma once

#include "core/frmloadlogic.h"

#include <QDialog>
#include <QModelIndexList>
#include <QSet>
#include <QStackedWidget>
#include <QString>
#include <cstdint>
#include <vector>

class QAbstractItemView;
class QActionGroup;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QItemSelectionModel;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPushButton;
class QRubberBand;
class QTimer;
class QToolBar;
class QTreeView;

// The file list: one model of the files of a folder shown in five view styles (style 1 has
// four columns), sharing one selection.
class FileListView : public QStackedWidget
{
    Q_OBJECT
public:
    explicit FileListView(QFileSystemModel *model, QWidget *parent = nullptr);

    void SetViewStyle(int style); // 0 to 4; any other value shows style 3 (list)
    int ViewStyle() const { return m_style; }
    std::array<int, 4> ColumnWidths() const;
    void SetColumnWidths(const std::array<int, 4> &widths);

    void SetRootIndex(const QModelIndex &root);
    // The shown names in list order, and the full path of item i.
    QStringList ItemNames() const;
    QString ItemPath(int i) const;
    int ItemCount() const;
    int SelectedCount() const;
    QModelIndexList SelectedItems() const;
    void SelectItem(int i); // selects it alone and scrolls it into view
    void ClearSelection();
    QItemSelectionModel *SelectionModel() const;
    // The view shown now (for tests and events).
    QAbstractItemView *CurrentView() const;
    QListView *ListView() const { return m_list; }
    QTreeView *DetailView() const { return m_detail; }

signals:
    void ItemDoubleClicked();

private:
    QFileSystemModel *m_model;
    QListView *m_list;
    QTreeView *m_detail;
    int m_style = 0;
};

class frmLoad : public QDialog
{
    Q_OBJECT
public:
    explicit frmLoad(QWidget *parent = nullptr);
    ~frmLoad() override;

    // dialog_type 0 opens, any other value saves; display_items 1 folders, 2 files, 3 both;
    // flags bit 2 asks before overwriting, bit 4096 wants a listed file. `valid_filetype` is
    // not used.
    void CustomSettings(const QString &caption, int32_t dialog_type, int32_t display_items,
                        int32_t flags, const QString &filter_string, const QString &default_filter,
                        const QString &valid_filetype, const QString &button1_caption,
                        const QString &button2_caption, bool allow_useractions,
                        bool mustuse_defaultext);

    // Prepares the window (SetupWindow) and shows it modally; returns when it has closed.
    // `owner`, `number` and `disable_windows` are not used; an empty `temp_path` starts in the
    // application-data folder.
    void Setup(QWidget *owner, int32_t number, QString &temp_path, QString &temp_name,
               bool disable_windows, bool canreturnempty_flag);
    // Everything of Setup but the modal loop (the caller shows the window).
    void SetupWindow(const QString &temp_path, const QString &temp_name, bool canreturnempty_flag);

    // Results.
    QString PRV_RetPath;
    QString PRV_RetName;
    int32_t PRV_RetFileFormatIndex = -1;
    QString PRV_DefaultExt;
    bool PRV_Cancel = false;

    // True while the file list is filling.
    bool IsBusy() const { return m_busy; }
    // True once the listing of the listed folder has ended. A listing that is slow to report its
    // end frees the dialog before (see IsBusy); its files and the start name come when it ends.
    bool IsListed() const { return m_loadedFolders.contains(m_listFolder); }
    // The folder the folder view has as current one.
    QString CurrentFolder() const;
    // Makes `path` the current folder, as a click in the folder view does.
    void OpenFolder(const QString &path);
    int DividerTop() const { return m_dividerTop; }
    int ViewStyleNumber() const { return m_viewStyle; }

    // The controls.
    QTreeView *Dir1 = nullptr;
    FileListView *File1 = nullptr;
    QFrame *picHDivider = nullptr;
    QFrame *Picture1[2] = {nullptr, nullptr};
    QToolBar *ctToolbar1 = nullptr;
    QActionGroup *ViewButtons = nullptr; // the five view-style buttons, checkable
    QLabel *lblFileType = nullptr;
    QComboBox *ctcomboFileType = nullptr;
    QLabel *lblFileName = nullptr;
    QLineEdit *txtFileName = nullptr;
    QPushButton *Command1[2] = {nullptr, nullptr};
    QTimer *Timer1 = nullptr;

    void done(int r) override;
    void reject() override;

    // A click on view-style button 1 to 5.
    void ViewStyleClicked(int button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void layOut();
    void okClicked();
    void cancelClicked();
    void updateOkState();
    void nameEdited(const QString &text);
    void listSelectionChanged();
    void fileTypeChosen(int index);
    void folderChanged();
    void setListFolder(const QString &path);
    void directoryLoaded(const QString &path);
    // Opens the folder tree down to the folder, selects it and scrolls it into view; again
    // (folderTreeLoaded) as the tree's folders arrive, which they do after the dialog is laid
    // out.
    void revealFolder(const QString &path);
    void folderTreeLoaded(const QString &path);
    void beginBusy();
    void endBusy(bool listed = true);
    void applyStartName();
    int matchTypedName(const QString &typed); // selects the match; -1 none
    void showUserActionMenu(QAbstractItemView *view, QFileSystemModel *model, const QPoint &pos);
    void unload();
    int typeBarHeight() const;
    int nameBarHeight() const;
    DividerRange dividerRange() const;

    // From CustomSettings.
    QString m_caption;
    int32_t m_dialogType = 0;
    int32_t m_displayItems = 3;
    int32_t m_flags = 0;
    QString m_filter;
    QString m_defaultFilter;
    QString m_buttonCaptions[2];
    bool m_userActions = false;
    bool m_mustUseDefaultExt = false;
    // From Setup.
    bool m_canReturnEmpty = false;

    std::vector<FileTypeEntry> m_types;
    int m_viewStyle = 1;
    int m_dividerTop = 0;
    bool m_lastKeyBackspace = false;
    bool m_guard = false;
    bool m_laidOut = false;
    bool m_unloaded = false;
    bool m_busy = false;
    QString m_startName; // matched once the first listing is complete
    bool m_startPending = false;

    QFileSystemModel *m_dirModel = nullptr;
    QFileSystemModel *m_fileModel = nullptr;
    QString m_listFolder;
    QString m_revealFolder; // the folder the tree keeps in view while its parents load
    QTimer *m_revealTimer = nullptr;
    QSet<QString> m_loadedFolders;
    QTimer *m_busyLimit = nullptr;
    QRubberBand *m_dragOutline = nullptr;
    int m_dragStartY = -1;
    int m_dragTop = 0;
};
