// How an inventory group's items look in the groups panel and the group browser: the main
// item's one-line text, the additional items in a "Qty" and a "Description" column, the count.
#pragma once

#include "inventory/inventoryrecord.h"

#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVector>

class QLabel;
class QListWidget;

inline const QString MainInventoryNotSelected = QStringLiteral("< Main Inventory Not Selected >");

// The category names of the item file an item came from: its name without folder and
// extension, blanks removed, split at "_".
QStringList GroupItemCategoryNames(const ProjectItem &item);

using ItemDescriber = QString (*)(const ProjectItem &, const QStringList &);

// Shows a group's items (element 1 the main item, 2.. the additional items): the label gets the
// main item's text or the placeholder, the list one row "quantity\ndescription" per additional
// item, the total "Total Items: " and the number of rows. An empty array (no group) leaves
// the label empty.
void ShowGroupItemRows(const QVector<ProjectItem> &items, ItemDescriber describe, QLabel *mainText,
                       QListWidget *list, QLabel *total);

// Paints a row "quantity\ndescription" as two columns on one line.
class GroupItemsDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int QuantityWidth = 48;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The column captions "Qty" and "Description" over such a list.
QWidget *MakeGroupItemsHeader(QWidget *parent);
