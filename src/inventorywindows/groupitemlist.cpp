// The shared look of a group's items in the groups panel and the group browser.
#include "inventorywindows/groupitemlist.h"

#include "inventory/inventoryfiles.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

// Takes the item's data file name through FixedText and ItemFileNameOf, drops the folder and the
// last extension with completeBaseName, and splits the rest at every underscore. For example, a
// file named A_B.dat gives the names A and B.
QStringList GroupItemCategoryNames(const ProjectItem &item)
{
    return QFileInfo(ItemFileNameOf(FixedText(item.DataFileName))).completeBaseName().split(u'_');
}

// Both widgets are cleared first, so an array with fewer than two elements leaves the label empty
// and the list without rows. Element 0 is never shown.
void ShowGroupItemRows(const QVector<ProjectItem> &items, ItemDescriber describe, QLabel *mainText,
                       QListWidget *list, QLabel *total)
{
    mainText->clear();
    list->clear();
    if (items.size() >= 2) {
        const ProjectItem &main = items.at(1);
        // A group has its main item exactly when the item names its file.
        mainText->setText(!FixedText(main.DataFileName).isEmpty()
                              ? describe(main, GroupItemCategoryNames(main))
                              : MainInventoryNotSelected);
    }
    // Only elements from index 2 onward become rows. Each row is the quantity, a line feed, then
    // the describer's text, which is the form GroupItemsDelegate splits again.
    for (qsizetype i = 2; i < items.size(); ++i) {
        const ProjectItem &item = items.at(i);
        list->addItem(QString::number(item.Quantity) + u'\n' +
                      describe(item, GroupItemCategoryNames(item)));
    }
    // The count is read back from the list, so for two or more elements it equals items.size() -
    // 2.
    total->setText(QStringLiteral("Total Items: ") + QString::number(list->count()));
}

void GroupItemsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The row's own text: the option's copy has its line feed turned into a line separator.
    const QString text = index.data(Qt::DisplayRole).toString();
    // The text is cleared so the style paints only the background, selection and focus. The two
    // columns are then drawn by hand over it without overlapping.
    opt.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    // Only the first line feed splits the text. A row without one gets an empty quantity and shows
    // all of its text as the description.
    const qsizetype cut = text.indexOf(u'\n');
    const QString quantity = cut < 0 ? QString() : text.left(cut);
    const QString description = cut < 0 ? text : text.mid(cut + 1);
    painter->save();
    painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                         : QPalette::Text));
    // With a 4-pixel inset, the quantity sits right-aligned in 48 - 12 = 36 pixels. The
    // description starts 48 pixels in, leaving a 12-pixel gap.
    QRect r = opt.rect.adjusted(4, 0, -4, 0);
    QRect qty(r.left(), r.top(), QuantityWidth - 12, r.height());
    painter->drawText(qty, Qt::AlignRight | Qt::AlignVCenter, quantity);
    QRect rest = r.adjusted(QuantityWidth, 0, 0, 0);
    painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                      opt.fontMetrics.elidedText(description, Qt::ElideRight, rest.width()));
    painter->restore();
}

// The width adds QuantityWidth to the advance of the whole stored text, line feed included. The
// height is one text line plus 6 pixels, because the row is painted on a single line.
QSize GroupItemsDelegate::sizeHint(const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const QString text = index.data().toString();
    return QSize(QuantityWidth + option.fontMetrics.horizontalAdvance(text),
                 option.fontMetrics.height() + 6);
}

// The margins, the 36-pixel right-aligned "Qty" label and the 12-pixel spacing mirror the
// delegate's inset and columns. This keeps the captions lined up over the quantities and
// descriptions.
QWidget *MakeGroupItemsHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(4, 1, 4, 1);
    row->setSpacing(0);
    auto *qty = new QLabel(QStringLiteral("Qty"), header);
    qty->setFixedWidth(GroupItemsDelegate::QuantityWidth - 12);
    qty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(qty);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("Description"), header), 1);
    return header;
}
