// The "Library Symbol Selection" window: a tree of the floor-plan sub libraries, a column of
// the chosen library's symbols and a preview; the caller reads the choice from its PRV_
// members after the window closes.
#pragma once

#include "platform/errorresult.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace engine {
class DrawingView;
}

class frmLibrarySymbolSelection : public QDialog
{
    Q_OBJECT
public:
    explicit frmLibrarySymbolSelection(QWidget *parent = nullptr);
    ~frmLibrarySymbolSelection() override;

    // The sub category to open and the type text of the sub library to select at start.
    void Setup(int32_t initialSubCategory, const QString &initialSubLibrary);

    // Fills the tree with one group per floor-plan sub category and its sub libraries.
    ErrorResult FillLibraryTree();

    // Results, read after the window has closed.
    bool PRV_Cancelled = false;
    int32_t PRV_MainCat = 0;
    int32_t PRV_SubCat = 0;
    int32_t PRV_ItemType = 0;
    QString PRV_SymbolName;
    int32_t PRV_LibraryIndex = 0;
    QString PRV_LibraryPath;
    QString PRV_SymbolCategory;
    QString PRV_SymbolType;

    // Inputs stored by Setup.
    int32_t PRV_IniSubCat = 0;
    QString PRV_IniSubCatDesc;

    // The window's parts and actions, as its events call them.
    QTreeWidget *tree() const;
    engine::DrawingView *column() const;
    QPushButton *okButton() const;
    int32_t SymbolCount() const;
    int32_t HoveredSymbol() const;
    bool ScrollButtonsShown() const;
    void OpenNode(QTreeWidgetItem *node);
    void HoverAt(double y);
    void ScrollColumn(int button); // 0 up (higher numbers), 1 down
    void ChooseHovered();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
