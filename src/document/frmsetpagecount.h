// The page count dialog ("Set Number Of Pages"): a count of 1 to 9 pages and a layout of them,
// given back as rows and columns.
#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;

// The layout items offered for a page count: none for 0 or 1 page, else "Vertically",
// "Horizontally" and the grids that hold exactly that count.
QStringList PageLayoutItems(int32_t count);
// The layout item that shows a grid (-1 for fewer than 2 pages or a grid the list lacks).
int32_t GetLayoutIndex(int32_t rows, int32_t columns);
// Rows and columns for a count and the chosen layout item; a count and layout that do not fit
// each other give 0 x 0.
void PageGridFromLayout(int32_t count, int32_t layoutIndex, int32_t &rows, int32_t &columns);

class frmSetPageCount : public QDialog
{
    Q_OBJECT
public:
    explicit frmSetPageCount(QWidget *parent = nullptr);

    // Fills the dialog for the current grid.
    void Setup(int32_t row_number, int32_t column_number);

    bool PRV_Cancel = false;
    int32_t PRV_RowNumber = 0;
    int32_t PRV_ColNumber = 0;

    QLabel *lbDescription0 = nullptr;
    QComboBox *ctComboPageCount = nullptr;
    QLabel *lblDescription1 = nullptr;
    QComboBox *ctcomboLayout = nullptr;
    QPushButton *Command1[2] = {};

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void FillLayoutList(int32_t count);
    void PageCountChanged(int index);
    void OkClicked();
    bool m_settingUp = false;
    bool m_accepted = false;
};
