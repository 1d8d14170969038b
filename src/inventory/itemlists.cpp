// Pairing the ';' lists of additional items and their quantities.
#include "inventory/itemlists.h"

#include "core/settingsconvert.h"

#include <QString>
#include <cmath>

namespace {

// Calls `visit` with each element of a ';' list (trimmed), with its position.
template <class Visit> void ForEachElement(QStringView list, Visit &&visit)
{
    // A blank or all-space list gives no elements at all. Otherwise n semicolons always give n+1
    // elements, empty ones included, so positions line up between the two lists.
    if (list.trimmed().isEmpty())
        return;
    qsizetype start = 0;
    int32_t position = 0;
    // Running up to list.size() inclusive lets the end of the text close the last element. For
    // example, "4;" gives "4" at position 0 and "" at position 1.
    for (qsizetype at = 0; at <= list.size(); ++at)
        if (at == list.size() || list[at] == u';') {
            visit(position++, list.mid(start, at - start).trimmed());
            start = at + 1;
        }
}

int32_t WholeNumber(QStringView text)
{
    bool whole = false;
    const int32_t value = text.toInt(&whole);
    // A text that is not a plain integer, such as "7.6", falls back to LeadingNumber's value
    // rounded to the nearest whole number.
    return whole ? value : int32_t(std::lround(LeadingNumber(text.toString())));
}

} // namespace

std::optional<double> PairedItem::QuantityNumber() const
{
    bool ok = false;
    const int whole = Quantity.toInt(&ok);
    if (ok)
        return whole;
    const double value = Quantity.toDouble(&ok);
    // Integer text is tried first. Otherwise any finite double is accepted, and an infinite or NaN
    // value gives nothing.
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::vector<PairedItem> PairItemLists(QStringView indexes, QStringView quantities)
{
    std::vector<QStringView> counts;
    // Empty quantity elements are kept so that each index position finds its own quantity.
    ForEachElement(quantities, [&](int32_t, QStringView q) { counts.push_back(q); });
    std::vector<PairedItem> items;
    ForEachElement(indexes, [&](int32_t position, QStringView text) {
        if (text.isEmpty())
            return;
        PairedItem item;
        item.IndexText = text;
        item.Index = WholeNumber(text);
        // Paired is set even when that quantity text is empty. An index past the end of the
        // quantity list stays unpaired, with an empty Quantity.
        if (size_t(position) < counts.size()) {
            item.Quantity = counts[size_t(position)];
            item.Paired = true;
        }
        items.push_back(item);
    });
    return items;
}
