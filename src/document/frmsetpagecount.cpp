// The page count dialog and its pure rules: layout items per count and the grid of a layout.
#include "document/frmsetpagecount.h"

#include "core/fonthelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// Items are indexed as GetLayoutIndex and PageGridFromLayout expect: 0 vertical, 1 horizontal, 2
// and 3 the grids. Counts other than 4, 6, 8 and 9 get only the first two. For example, 6 gives
// four items, with 2x3 at index 2 and 3x2 at index 3.
QStringList PageLayoutItems(int32_t count)
{
    if (count < 2)
        return {};
    QStringList items{QStringLiteral("Vertically"), QStringLiteral("Horizontally")};
    switch (count) {
    case 4:
        items << QStringLiteral("2 Rows x 2 Columns");
        break;
    case 6:
        items << QStringLiteral("2 Rows x 3 Columns") << QStringLiteral("3 Rows x 2 Columns");
        break;
    case 8:
        items << QStringLiteral("2 Rows x 4 Columns") << QStringLiteral("4 Rows x 2 Columns");
        break;
    case 9:
        items << QStringLiteral("3 Rows x 3 Columns");
        break;
    default:
        break;
    }
    return items;
}

// Inverse of PageGridFromLayout. One column maps to 0, one row to 1, the wider grids to 2, and the
// taller 3x2 and 4x2 to 3. For example, 3 rows by 2 columns gives 3, the "3 Rows x 2 Columns" item
// for six pages, and 1 x 1 gives -1.
int32_t GetLayoutIndex(int32_t rows, int32_t columns)
{
    if (rows * columns < 2)
        return -1;
    if (columns == 1)
        return 0;
    if (rows == 1)
        return 1;
    if ((rows == 2 && columns == 2) || (rows == 2 && columns == 3) || (rows == 2 && columns == 4) ||
        (rows == 3 && columns == 3))
        return 2;
    if ((rows == 3 && columns == 2) || (rows == 4 && columns == 2))
        return 3;
    return -1;
}

// Both outputs start at 0, so any pair that matches no branch stays 0 x 0. A count of 1 gives 1 x
// 1 whatever the layout. For example, count 8 with layout 3 gives 4 rows by 2 columns, while count
// 5 with layout 2 stays 0 x 0.
void PageGridFromLayout(int32_t count, int32_t layoutIndex, int32_t &rows, int32_t &columns)
{
    rows = columns = 0;
    if (count == 1) {
        rows = columns = 1;
    } else if (count < 2 || count > 9) {
        return;
    } else if (layoutIndex == 0) {
        rows = count;
        columns = 1;
    } else if (layoutIndex == 1) {
        rows = 1;
        columns = count;
    } else if (count == 4 && layoutIndex == 2) {
        rows = columns = 2;
    } else if (count == 6 && (layoutIndex == 2 || layoutIndex == 3)) {
        rows = layoutIndex == 2 ? 2 : 3;
        columns = layoutIndex == 2 ? 3 : 2;
    } else if (count == 8 && (layoutIndex == 2 || layoutIndex == 3)) {
        rows = layoutIndex == 2 ? 2 : 4;
        columns = layoutIndex == 2 ? 4 : 2;
    } else if (count == 9 && layoutIndex == 2) {
        rows = columns = 3;
    }
}

frmSetPageCount::frmSetPageCount(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSetPageCount"));
    setWindowTitle(QStringLiteral("Set Number Of Pages"));
    // The custom hints leave the title bar with only its close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    lbDescription0 = new QLabel(QStringLiteral("Number Of Pages:"), this);
    ctComboPageCount = new QComboBox(this);
    ctComboPageCount->setObjectName(QStringLiteral("ctComboPageCount"));
    lblDescription1 = new QLabel(QStringLiteral("Page Layout:"), this);
    ctcomboLayout = new QComboBox(this);
    ctcomboLayout->setObjectName(QStringLiteral("ctcomboLayout"));
    Command1[0] = new QPushButton(QStringLiteral("OK"), this);
    Command1[0]->setObjectName(QStringLiteral("Command1_0"));
    Command1[1] = new QPushButton(QStringLiteral("Cancel"), this);
    Command1[1]->setObjectName(QStringLiteral("Command1_1"));
    // Auto-default is off so that Enter does not press either button on its own.
    Command1[0]->setAutoDefault(false);
    Command1[1]->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(lbDescription0, 0, 0);
    grid->addWidget(ctComboPageCount, 0, 1);
    grid->addWidget(lblDescription1, 1, 0);
    grid->addWidget(ctcomboLayout, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1[0]);
    buttons->addSpacing(25);
    buttons->addWidget(Command1[1]);
    buttons->addStretch();
    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addSpacing(10);
    main->addLayout(buttons);
    setTabOrder(Command1[0], Command1[1]);
    // Wide enough for the title bar to show the whole caption.
    setMinimumWidth(std::max(main->sizeHint().width(), CaptionWidth(*this)));

    // Changing the count refills the layout list. Setup blocks this through m_settingUp so that
    // its own layout choice is not reset to the first item.
    connect(ctComboPageCount, &QComboBox::currentIndexChanged, this,
            &frmSetPageCount::PageCountChanged);
    connect(Command1[0], &QPushButton::clicked, this, &frmSetPageCount::OkClicked);
    connect(Command1[1], &QPushButton::clicked, this, &frmSetPageCount::reject);
}

// The layout combo and its label are enabled only when the count offers layouts, that is for 2
// pages or more.
void frmSetPageCount::FillLayoutList(int32_t count)
{
    ctcomboLayout->clear();
    ctcomboLayout->addItems(PageLayoutItems(count));
    const bool any = ctcomboLayout->count() > 0;
    ctcomboLayout->setEnabled(any);
    lblDescription1->setEnabled(any);
}

// The starting choice comes from the product of the grid: 2 x 3 selects count "6" and layout 2.
// The count combo's clear and select fire currentIndexChanged, which m_settingUp turns away. A
// product outside 1-9 leaves no count selected. The flags are reset so that an earlier result does
// not carry over.
void frmSetPageCount::Setup(int32_t row_number, int32_t column_number)
{
    m_settingUp = true;
    const int32_t n = row_number * column_number;
    FillLayoutList(n);
    ctComboPageCount->clear();
    for (int i = 1; i <= 9; ++i)
        ctComboPageCount->addItem(QString::number(i));
    // Combo item k shows the number k + 1, hence n - 1.
    ctComboPageCount->setCurrentIndex(n >= 1 && n <= 9 ? n - 1 : -1);
    // A single page has no layouts to select.
    if (n >= 2)
        ctcomboLayout->setCurrentIndex(GetLayoutIndex(row_number, column_number));
    PRV_Cancel = false;
    m_accepted = false;
    m_settingUp = false;
}

void frmSetPageCount::PageCountChanged(int index)
{
    if (m_settingUp)
        return;
    // Combo index 0 is one page, so index + 1 is the count. The first layout, "Vertically", is
    // chosen whenever any exist.
    FillLayoutList(index + 1);
    if (ctcomboLayout->count() > 0)
        ctcomboLayout->setCurrentIndex(0);
}

// The count is read back from the combo text. Text that does not parse passes 0, which gives a 0 x
// 0 grid in PRV_RowNumber and PRV_ColNumber.
void frmSetPageCount::OkClicked()
{
    bool ok = false;
    const int32_t count = ctComboPageCount->currentText().toInt(&ok);
    PageGridFromLayout(ok ? count : 0, ctcomboLayout->currentIndex(), PRV_RowNumber, PRV_ColNumber);
    PRV_Cancel = false;
    m_accepted = true;
    accept();
}

void frmSetPageCount::reject()
{
    PRV_Cancel = true;
    QDialog::reject();
}

// Closing through the title bar counts as a cancel unless OK has already accepted.
void frmSetPageCount::closeEvent(QCloseEvent *event)
{
    if (!m_accepted)
        PRV_Cancel = true;
    QDialog::closeEvent(event);
}
