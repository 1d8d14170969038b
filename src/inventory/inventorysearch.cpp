// Word search over item records.
#include "inventory/inventorysearch.h"

#include <QStringList>

QVector<int32_t> FindRecordsByWords(const QVector<InventoryRecord> &records, const QString &words)
{
    QVector<int32_t> found;
    // Splitting on single spaces with empty parts skipped makes "a  b" two words, and a string of
    // only blanks gives none.
    const QStringList wanted = words.split(u' ', Qt::SkipEmptyParts);
    if (wanted.isEmpty())
        return found;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const InventoryRecord &r = records.at(i);
        // The newline between Name and Description keeps a word without a newline from matching
        // text that runs across the end of one field into the other.
        const QString text = FixedText(r.Name) + u'\n' + FixedText(r.Description);
        bool all = true;
        // The first word that is missing ends the checks for this record.
        for (const QString &word : wanted)
            if (!text.contains(word, Qt::CaseInsensitive)) {
                all = false;
                break;
            }
        if (all)
            found.append(int32_t(i));
    }
    return found;
}
